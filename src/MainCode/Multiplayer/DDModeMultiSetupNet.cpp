// The lobby's network session: the session's callback (which only records and queues), the received
// messages on the game thread, what may change what, the sends, and the start.
#include "MainCode/Multiplayer/DDModeMultiSetup.h"

#include "Engine/Renderer.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/DPlayManager.h"
#include "MainCode/Shell/GameDefs.h"
#include "Platform/Cursor.h"
#include "System/File.h"
#include "System/Log.h"

#include <algorithm>

namespace {

using PlayerPtr = std::shared_ptr<CMultiPlayerInfo>;
// The start's milestones are written whatever the log's threshold.
constexpr int NET_MILESTONE_LOG_LEVEL = 120;

// Gives the first record with this id, or null when there is none. Entries are dereferenced
// unchecked, so the list must hold no null pointers. For the members' lists the callers hold
// m_csPlayers around the call and the use of the result.
PlayerPtr FindPlayerById(const CMultiPlayerInfoPtrList& list, int32_t nPlayerId)
{
    for (const PlayerPtr& pPlayer : list)
        if (pPlayer->m_nPlayerId == nPlayerId) return pPlayer;
    return nullptr;
}

// The list without the player (the others keep their slot order).
void RemovePlayer(CMultiPlayerInfoPtrList& list, const CMultiPlayerInfo* pGone)
{
    // The list is rebuilt rather than edited: PopFront empties it until it returns null, and
    // InsertSorted puts back each record but the one at pGone's address. The comparison is by
    // pointer, so another record with the same id would stay.
    CMultiPlayerInfoPtrList kept;
    while (PlayerPtr pPlayer = list.PopFront())
        if (pPlayer.get() != pGone) kept.InsertSorted(pPlayer);
    list = kept;
}

// A record without network information, such as a computer player whose m_pPlayerInfo was reset,
// gives an empty name rather than a null access.
std::u16string NameOf(const CMultiPlayerInfo& player)
{
    return player.m_pPlayerInfo ? player.m_pPlayerInfo->m_strName : std::u16string();
}

bool IsHostPlayer(const CMultiPlayerInfo& player)
{
    return player.m_pPlayerInfo && (player.m_pPlayerInfo->m_dwPlayerFlags & NET_PLAYER_HOST) != 0;
}

// Builds one type byte followed by the written list; a list of 40 bytes gives a message of 41. A
// failed size or write gives an empty vector, which SendLobbyMessage refuses, so half a list is
// never sent.
std::vector<uint8_t> ListMessage(uint8_t nType, CMultiPlayerInfoPtrList& list)
{
    std::vector<uint8_t> message(1, nType);
    const int nBytes = list.GetWriteSize();
    if (nBytes <= 0) return {};
    message.resize(1 + size_t(nBytes));
    if (!list.WriteToBuffer(message.data() + 1, nBytes)) return {};
    return message;
}

} // namespace

// Takes the session's events. The results of OnCreatePlayer and OnIndicateConnect go back to the
// session, and the E_FAIL of the latter turns a joining player away; the other known events return
// S_OK. What the screen must react to is left behind as flags such as m_bJoinFailed,
// m_bRefreshRows and m_bPlayerLeft.
HRESULT CDDModeMultiSetup::HandleNetMessage(void*, uint32_t dwMessageId, void* pMessage)
{
    CDPlayManager* pDPlay = GetDPlay();
    if (!pDPlay) return E_FAIL;
    switch (dwMessageId) {
    case NET_MSGID_CONNECT_COMPLETE:
        if (pDPlay->HasConnectTimedOut()) m_bJoinFailed = true;
        return S_OK;
    case NET_MSGID_CREATE_PLAYER:
        return pMessage ? OnCreatePlayer(*static_cast<NetMsgCreatePlayer*>(pMessage)) : S_OK;
    case NET_MSGID_DESTROY_PLAYER:
        if (pMessage) OnDestroyPlayer(static_cast<const NetMsgDestroyPlayer*>(pMessage)->m_nPlayerId);
        return S_OK;
    case NET_MSGID_HOST_MIGRATE:
        // The new host is named by id, so only the machine whose local id matches takes the role;
        // the others leave their state as it is.
        if (pMessage && static_cast<const NetMsgHostMigrate*>(pMessage)->m_nNewHostId == pDPlay->GetLocalPlayerID()) {
            pDPlay->SetHost(true);
            m_bBecameHost = true;
        }
        return S_OK;
    case NET_MSGID_INDICATE_CONNECT: return OnIndicateConnect();
    case NET_MSGID_RECEIVE:
        if (pMessage) OnReceive(*static_cast<const NetMsgReceive*>(pMessage));
        return S_OK;
    default: return S_OK;
    }
}

// Makes the record for a new player, whether it is this machine's own or a remote one. The host
// hands out slot and colour here. A joiner leaves its own slot alone, because TakeHostsPlayers
// sets it later from the host's list.
HRESULT CDDModeMultiSetup::OnCreatePlayer(NetMsgCreatePlayer& message)
{
    CDPlayManager* pDPlay = GetDPlay();
    NetPlayerInfo info;
    // The information is fetched before any list is touched, so a failure returns with the lobby
    // unchanged.
    const HRESULT hr = pDPlay->GetPeerInfo(message.m_nPlayerId, info);
    if (FAILED(hr)) {
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeMultiSetup: no information on player %u\n", message.m_nPlayerId);
        return hr;
    }
    const bool bLocal = (info.m_dwPlayerFlags & NET_PLAYER_LOCAL) != 0;
    const bool bHostPlayer = (info.m_dwPlayerFlags & NET_PLAYER_HOST) != 0;
    const bool bHostSide = pDPlay->IsHost();
    std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
    // A second event for a known id changes nothing, so one player cannot take two slots or two
    // colours.
    if (FindPlayerById(m_ConnectedPlayers, int32_t(message.m_nPlayerId))) return S_OK;
    auto pPlayer = std::make_shared<CMultiPlayerInfo>();
    pPlayer->m_nPlayerId = int32_t(message.m_nPlayerId);
    pPlayer->m_pPlayerInfo = std::make_unique<NetPlayerInfo>(info);
    if (bLocal) {
        pDPlay->SetLocalPlayerID(message.m_nPlayerId);
        m_pLocalPlayer = pPlayer;
        // The host's own record takes slot 0 and colour 0, and the colour is marked used before a
        // remote player can ask for one.
        if (bHostSide) {
            pPlayer->m_nSlot = 0;
            pPlayer->m_nColour = 0;
            m_UsedColours.push_back(0);
        }
    } else if (bHostSide) {
        // The colour must be marked used at once, or the next player to join would get the same
        // one: with only 0 used, this player gets 1 and the next gets 2. The record is not in
        // m_ConnectedPlayers yet, so FindFreeSlot does not count it; with no slot left it gives
        // -1.
        pPlayer->m_nColour = NextFreeColour(-1);
        if (pPlayer->m_nColour >= 0 && pPlayer->m_nColour < COLOUR_COUNT) m_UsedColours.push_back(pPlayer->m_nColour);
        pPlayer->m_nSlot = FindFreeSlot();
        m_bBroadcastPlayers = true;
    }
    if (!bLocal && !bHostPlayer) QueueNotice(info.m_strName, CHAT_NOTICE_JOINED);
    // A joiner learns the game's settings from the data attached to the host's player. They are
    // read into a local object first, so a description that does not read leaves m_SessionInfo as
    // it was.
    if (!bLocal && bHostPlayer && !bHostSide) {
        CMultiplayerGameInfo gameInfo;
        if (gameInfo.ReadFromBuffer(info.m_Data.data(), int(info.m_Data.size()))) {
            m_SessionInfo.m_GameInfo.SetEqualTo(gameInfo);
            m_bGameInfoChanged = true;
        } else {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeMultiSetup: the host's game description does not read\n");
        }
    }
    m_ConnectedPlayers.InsertSorted(pPlayer);
    // The session gets a plain pointer that owns nothing; the shared pointers in the lobby's list
    // and in queued messages are what keep the record alive.
    message.m_pvPlayerContext = pPlayer.get();
    m_bRefreshRows = true;
    return S_OK;
}

// Removes a player's record and frees its colour. An unknown id is ignored. The local pPlayer
// keeps the record alive after RemovePlayer has dropped it from the list, so the comparison with
// m_pLocalPlayer still works.
void CDDModeMultiSetup::OnDestroyPlayer(uint32_t nPlayerId)
{
    std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
    const PlayerPtr pPlayer = FindPlayerById(m_ConnectedPlayers, int32_t(nPlayerId));
    if (!pPlayer) return;
    if (pPlayer != m_pLocalPlayer) QueueNotice(NameOf(*pPlayer), CHAT_NOTICE_LEFT);
    RemovePlayer(m_ConnectedPlayers, pPlayer.get());
    if (pPlayer == m_pLocalPlayer) m_pLocalPlayer.reset();
    // This has to follow the removal, because the used colours are worked out from the players
    // still in the lists.
    RebuildUsedColours();
    m_bRefreshRows = true;
    m_bPlayerLeft = true;
}

// Decides whether one more player may join. Computer players, connected players and closed slots
// each use up a slot, so the lobby is full when their sum reaches SLOT_COUNT. Once a start is
// accepted nobody gets in, since the armies are already being exchanged between the players
// present.
HRESULT CDDModeMultiSetup::OnIndicateConnect()
{
    std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
    const int nEntries = m_ComputerPlayers.GetCount() + m_ConnectedPlayers.GetCount() + int(m_ClosedSlots.size());
    if (nEntries >= SLOT_COUNT || m_bStartAccepted) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeMultiSetup: a player asking to join was refused (%d of %d taken%s)\n",
                  nEntries, SLOT_COUNT, m_bStartAccepted ? ", start under way" : "");
        return E_FAIL;
    }
    return S_OK;
}

// Runs inside the session's callback. Acknowledgements are handled at once; the rest is copied and
// queued for ProcessReceivedQueue, since the received buffer need not outlive the callback.
void CDDModeMultiSetup::OnReceive(const NetMsgReceive& message)
{
    if (!message.m_pReceiveData || message.m_dwReceiveDataSize == 0) return;
    PlayerPtr pSender;
    {
        std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
        pSender = FindPlayerById(m_ConnectedPlayers, int32_t(message.m_nSenderId));
    }
    if (message.m_pReceiveData[0] == NETMSG_ACK) {
        const int nSlot = pSender ? SenderSlot(*pSender) : -1;
        // A sender not found in the list is checked as a joiner in slot -1. Byte 1, the
        // acknowledged type, is read only after the check accepts the message.
        const SNetMsgCheck check = NETMSG_Check(message.m_pReceiveData, message.m_dwReceiveDataSize, ENetMode::Lobby,
                                                pSender && IsHostPlayer(*pSender) ? ENetRole::Host : ENetRole::Joiner,
                                                nSlot, -1);
        if (check.m_eResult == ENetCheck::Accepted)
            m_AckState.OnAck(nSlot, message.m_pReceiveData[1]);
        else
            NETMSG_LogRefused(check, message.m_nSenderId);
        return;
    }
    SLobbyMessage queued;
    queued.m_Data.assign(message.m_pReceiveData, message.m_pReceiveData + message.m_dwReceiveDataSize);
    // The shared pointer keeps the sender's record alive while the message waits, even if
    // OnDestroyPlayer takes the player off the list meanwhile.
    queued.m_pSender = std::move(pSender);
    queued.m_nSenderId = message.m_nSenderId;
    std::lock_guard<std::recursive_mutex> lock(m_csReceived);
    // When the queue is full the newest message is dropped and the waiting ones keep their order.
    // A dropped message is not acknowledged.
    if (m_ReceivedMessages.size() >= MAX_QUEUED_MESSAGES) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeMultiSetup: %zu messages wait; type %d from player %u dropped\n",
                  m_ReceivedMessages.size(), int(queued.m_Data[0]), message.m_nSenderId);
        return;
    }
    m_ReceivedMessages.push_back(std::move(queued));
}

// Gives the slot, or -1 for a value outside 0 to SLOT_COUNT - 1, so that a slot of 0 or more can
// be used as an index.
int CDDModeMultiSetup::SenderSlot(const CMultiPlayerInfo& sender)
{
    std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
    return sender.m_nSlot >= 0 && sender.m_nSlot < SLOT_COUNT ? sender.m_nSlot : -1;
}

// Called with m_csPlayers held, so the order of locks is players first, then m_csReceived. Code
// that holds m_csReceived must not go on to take m_csPlayers, or the two threads could block each
// other.
void CDDModeMultiSetup::QueueNotice(const std::u16string& strName, int nTextIndex)
{
    std::lock_guard<std::recursive_mutex> lock(m_csReceived);
    if (m_ChatNotices.size() >= MAX_QUEUED_NOTICES) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeMultiSetup: %zu chat notices wait; one dropped\n", m_ChatNotices.size());
        return;
    }
    m_ChatNotices.push_back({strName, nTextIndex});
}

// Works the used colours out afresh from both lists, each colour once and without those out of
// range. Connected players with 0 and 2 and computer players with 2 and -1 give 0 and 2.
void CDDModeMultiSetup::RebuildUsedColours()
{
    std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
    m_UsedColours.clear();
    for (const CMultiPlayerInfoPtrList* pList : {&m_ConnectedPlayers, &m_ComputerPlayers})
        for (const PlayerPtr& pPlayer : *pList)
            if (pPlayer->m_nColour >= 0 && pPlayer->m_nColour < COLOUR_COUNT &&
                std::find(m_UsedColours.begin(), m_UsedColours.end(), pPlayer->m_nColour) == m_UsedColours.end())
                m_UsedColours.push_back(pPlayer->m_nColour);
}

// Empties both queues by swapping them with local ones, so m_csReceived is held only for the swap.
// The handlers below take m_csPlayers and must run without it. Notices come before messages, so a
// player's arrival is shown ahead of its first chat line.
void CDDModeMultiSetup::ProcessReceivedQueue()
{
    std::deque<SLobbyMessage> messages;
    std::deque<SLobbyNotice> notices;
    {
        std::lock_guard<std::recursive_mutex> lock(m_csReceived);
        messages.swap(m_ReceivedMessages);
        notices.swap(m_ChatNotices);
    }
    for (const SLobbyNotice& notice : notices) {
        // While the start's wait cursor is up, a departure goes through ShowOnlyNotice instead of
        // the usual chat notice.
        if (notice.m_nTextIndex == CHAT_NOTICE_LEFT && m_bStartCursorPushed)
            ShowOnlyNotice(notice.m_strName, notice.m_nTextIndex);
        else
            AddChatNotice(notice.m_strName, notice.m_nTextIndex);
    }
    for (const SLobbyMessage& message : messages) ProcessReceivedMessage(message);
}

// Answers with two bytes, NETMSG_ACK and the type received. The other side's OnAck files it by
// slot and type; until then its ResendUnacknowledged may send that type again.
void CDDModeMultiSetup::Acknowledge(uint32_t nSenderId, uint8_t nType)
{
    const uint8_t ack[2] = {NETMSG_ACK, nType};
    if (CDPlayManager* pDPlay = GetDPlay()) pDPlay->SendDirectPlayMessageToThisPlayer(nSenderId, ack, sizeof ack);
}

// Checks a queued message against the lobby as it is now, then hands its body to the handler for
// its type. The handlers rely on the sender being present and on the check having accepted the
// message.
void CDDModeMultiSetup::ProcessReceivedMessage(const SLobbyMessage& message)
{
    if (message.m_Data.empty()) return;
    int nSlot = -1;
    ENetRole eRole = ENetRole::Joiner;
    {
        std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
        // The player may have left between the receipt and this call, so being in the list is
        // tested again by id; the pointer alone would still be valid.
        if (!message.m_pSender || !FindPlayerById(m_ConnectedPlayers, message.m_pSender->m_nPlayerId)) {
            LOG_Write(LOG_LEVEL_WARNING, "CDDModeMultiSetup: type %d from player %u, who left, dropped\n",
                      int(message.m_Data[0]), message.m_nSenderId);
            return;
        }
        // Slot and role are read now and not stored at receipt, since a message handled earlier in
        // the same queue can have changed the slot.
        nSlot = SenderSlot(*message.m_pSender);
        eRole = IsHostPlayer(*message.m_pSender) ? ENetRole::Host : ENetRole::Joiner;
    }
    const uint8_t* pData = message.m_Data.data();
    const int nSize = int(message.m_Data.size());
    const SNetMsgCheck check = NETMSG_Check(pData, message.m_Data.size(), ENetMode::Lobby, eRole, nSlot, -1);
    if (check.m_eResult != ENetCheck::Accepted) {
        NETMSG_LogRefused(check, message.m_nSenderId);
        return;
    }
    switch (pData[0]) {
    case NETMSG_COMPUTER_PLAYERS: ReceiveComputerPlayers(message, pData + 1, nSize - 1); break;
    case NETMSG_HUMAN_PLAYERS: ReceiveHumanPlayers(message, pData + 1, nSize - 1); break;
    case NETMSG_CLOSED_SLOTS: ReceiveClosedSlots(message, pData + 1, nSize - 1); break;
    case NETMSG_GENERALS: ReceiveGenerals(message, nSlot, pData + 1, nSize - 1); break;
    case NETMSG_START: ReceiveStart(message); break;
    case NETMSG_CHAT: ReceiveChat(message, pData + 1, check.m_nCount); break;
    default: break;
    }
}

// Replaces the computer players as a whole. The acknowledgement goes out before the list is read,
// so a list that does not read is not asked for again; the present one then stays.
void CDDModeMultiSetup::ReceiveComputerPlayers(const SLobbyMessage& message, const uint8_t* pBody, int nBody)
{
    Acknowledge(message.m_nSenderId, NETMSG_COMPUTER_PLAYERS);
    CMultiPlayerInfoPtrList received;
    if (!received.ReadFromBuffer(pBody, nBody)) return;
    std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
    m_ComputerPlayers.Clear();
    while (PlayerPtr pPlayer = received.PopFront()) {
        // Network information and id are wiped, so whatever the message carried, a computer player
        // cannot pass for a connected one.
        pPlayer->m_pPlayerInfo.reset();
        pPlayer->m_nPlayerId = -1;
        m_ComputerPlayers.InsertSorted(pPlayer);
    }
    RebuildUsedColours();
    m_bRefreshRows = true;
}

// Merges a list of connected players, with the sender's role deciding how much of it counts: from
// the host the whole list, from anyone else only the sender's own record. On the host's machine
// the second branch always applies.
void CDDModeMultiSetup::ReceiveHumanPlayers(const SLobbyMessage& message, const uint8_t* pBody, int nBody)
{
    Acknowledge(message.m_nSenderId, NETMSG_HUMAN_PLAYERS);
    CMultiPlayerInfoPtrList received;
    if (!received.ReadFromBuffer(pBody, nBody)) return;
    {
        std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
        if (IsHostPlayer(*message.m_pSender) && !IsHost())
            TakeHostsPlayers(received);
        else
            TakeSendersOwnRecord(*message.m_pSender, received);
        RebuildUsedColours();
        m_bRefreshRows = true;
    }
    // A local slot means the host's list has placed this player, so the wait for it is over and
    // the army can go out under that slot.
    if (GetLocalSlot() >= 0) PopHandedWaitCursor();
    SendGenerals(-1);
}

// Other players are copied from the host's records. Of the local player only the slot is taken,
// and the colour if it has none yet (-1), so that team, clan and readiness chosen here are not
// undone by an older list. Records of players not connected are skipped; none are added. The
// caller holds m_csPlayers.
void CDDModeMultiSetup::TakeHostsPlayers(const CMultiPlayerInfoPtrList& received)
{
    const int32_t nLocalId = m_pLocalPlayer ? m_pLocalPlayer->m_nPlayerId : -1;
    for (const PlayerPtr& pRecord : received) {
        if (pRecord->m_nPlayerId != nLocalId) {
            if (const PlayerPtr pPlayer = FindPlayerById(m_ConnectedPlayers, pRecord->m_nPlayerId))
                pPlayer->SetEqualTo(*pRecord);
            continue;
        }
        // Without a local player nLocalId is -1, so a record with id -1 gets this far and must be
        // skipped.
        if (!m_pLocalPlayer) continue;
        m_pLocalPlayer->m_nSlot = pRecord->m_nSlot;
        if (m_pLocalPlayer->m_nColour == -1) m_pLocalPlayer->m_nColour = pRecord->m_nColour;
    }
}

// Takes team, clan, readiness and perhaps colour from the one record bearing the sender's id. A
// different slot is logged and ignored while the rest still counts, since slots are the host's to
// give. The caller holds m_csPlayers.
void CDDModeMultiSetup::TakeSendersOwnRecord(CMultiPlayerInfo& sender, const CMultiPlayerInfoPtrList& received)
{
    const PlayerPtr pRecord = FindPlayerById(received, sender.m_nPlayerId);
    if (!pRecord) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeMultiSetup: players from player %d without its own record refused\n",
                  sender.m_nPlayerId);
        return;
    }
    if (pRecord->m_nSlot != sender.m_nSlot)
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeMultiSetup: player %d may not take slot %d; it keeps slot %d\n",
                  sender.m_nPlayerId, pRecord->m_nSlot, sender.m_nSlot);
    sender.m_nTeam = pRecord->m_nTeam;
    sender.m_bReady = pRecord->m_bReady;
    sender.m_nClan = pRecord->m_nClan;
    if (pRecord->m_nColour == sender.m_nColour) return;
    // A colour is refused when it is out of range or held by anyone else in either list. If the
    // sender has 3 and asks for 5 while a computer player has 5, it keeps 3, yet its new team,
    // clan and readiness stand.
    bool bTaken = pRecord->m_nColour < 0 || pRecord->m_nColour >= COLOUR_COUNT;
    for (const CMultiPlayerInfoPtrList* pList : {&m_ConnectedPlayers, &m_ComputerPlayers})
        for (const PlayerPtr& pPlayer : *pList)
            if (pPlayer.get() != &sender && pPlayer->m_nColour == pRecord->m_nColour) bTaken = true;
    if (bTaken) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeMultiSetup: player %d may not take colour %d; it keeps colour %d\n",
                  sender.m_nPlayerId, pRecord->m_nColour, sender.m_nColour);
        return;
    }
    sender.m_nColour = pRecord->m_nColour;
}

// Reads what SendClosedSlots writes after the type: a version, a count and that many slot numbers,
// all 32-bit. The values 1, 2, 1, 2 thus mean version 1 with two closed slots, 1 and 2. The result
// replaces the old list.
void CDDModeMultiSetup::ReceiveClosedSlots(const SLobbyMessage& message, const uint8_t* pBody, int nBody)
{
    Acknowledge(message.m_nSenderId, NETMSG_CLOSED_SLOTS);
    CFile file;
    file.OpenMemory(pBody, size_t(nBody));
    int32_t nVersion = 0, nCount = 0;
    file.ReadValue(nVersion);
    file.ReadValue(nCount);
    CIntList slots;
    // The loop also ends at the first failed read, so a count larger than the data cannot keep it
    // running.
    for (int i = 0; i < nCount && file.Ok(); ++i) {
        int32_t nSlot = -1;
        if (file.ReadValue(nSlot)) slots.push_back(nSlot);
    }
    std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
    m_ClosedSlots = slots;
    m_bRefreshRows = true;
}

// Stores a player's army for the start. Unlike the other handlers it acknowledges only at the end,
// and only an army with someone in it, so a refused or empty army stays unacknowledged at the
// sender.
void CDDModeMultiSetup::ReceiveGenerals(const SLobbyMessage& message, int nSlot, const uint8_t* pBody, int nBody)
{
    CFile file;
    file.OpenMemory(pBody, size_t(nBody));
    CPersonList army;
    if (!army.Read(file, false)) return;
    // Each slot owns a block of SLOT_ID_RANGE ids. If the range were 1000, slot 2 would own 2000
    // to 2999, and a single general outside it, or a null entry, refuses the whole army. That
    // keeps ids from clashing between players.
    const int nLow = nSlot * SLOT_ID_RANGE;
    for (const CPerson* pPerson : army) {
        if (pPerson && pPerson->m_nId >= nLow && pPerson->m_nId < nLow + SLOT_ID_RANGE) continue;
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeMultiSetup: generals from player %u refused: id %d is not of slot %d\n",
                  message.m_nSenderId, pPerson ? pPerson->m_nId : -1, nSlot);
        army.Clear(true);
        return;
    }
    const bool bAny = !army.empty();
    {
        std::lock_guard<std::recursive_mutex> lock(m_csArmies);
        // The old generals are deleted first. The assignment then copies the pointers, so the
        // local list must let go of them with Clear(false), or both lists would own the same
        // generals.
        m_ReceivedArmies[nSlot].Clear(true);
        m_ReceivedArmies[nSlot] = army;
        army.Clear(false);
    }
    if (bAny) Acknowledge(message.m_nSenderId, NETMSG_GENERALS);
}

// A joiner's side of the start. Without a slot it does not even acknowledge, so the start stays
// due at the sender and can come again once a slot is known. CheckTeams returning true means a
// problem, and the start is then refused here.
void CDDModeMultiSetup::ReceiveStart(const SLobbyMessage& message)
{
    if (GetLocalSlot() < 0) return;
    Acknowledge(message.m_nSenderId, NETMSG_START);
    if (CheckTeams()) {
        LOG_Write(NET_MILESTONE_LOG_LEVEL, "lobby start refused: the teams\n");
        m_bStartAccepted = false;
        return;
    }
    m_bStartAccepted = true;
    SendGenerals(-1);
    PushStartCursor();
}

void CDDModeMultiSetup::ReceiveChat(const SLobbyMessage& message, const uint8_t* pBody, int nUnits)
{
    Acknowledge(message.m_nSenderId, NETMSG_CHAT);
    std::u16string line;
    // Each UTF-16 unit arrives low byte first, so 0x41 0x00 becomes the letter A. The line is cut
    // at CHAT_MAX_CHARS.
    for (int i = 0; i < nUnits && i < CHAT_MAX_CHARS; ++i)
        line.push_back(char16_t(pBody[2 * i] | (pBody[2 * i + 1] << 8)));
    AddChatLine(NameOf(*message.m_pSender), line);
}

// The flag makes a repeated call harmless: a start message can arrive again when its
// acknowledgement is lost, and a second push would leave one cursor too many on the stack.
void CDDModeMultiSetup::PushStartCursor()
{
    if (m_bStartCursorPushed) return;
    m_bStartCursorPushed = true;
    if (CRenderer* pRenderer = GAME_GetRenderer()) pRenderer->PushCursor(PLAT_CURSOR_WAIT);
}

bool CDDModeMultiSetup::HasOtherHuman()
{
    std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
    for (const PlayerPtr& pPlayer : m_ConnectedPlayers)
        if (pPlayer != m_pLocalPlayer) return true;
    return false;
}

// The common way out for lobby messages. A negative slot addresses everyone, otherwise the slot
// must hold a connected player. False means nothing was handed over: the message is empty, nobody
// else is here, or the slot has no human. m_AckState sends the message and later names what is due
// again.
bool CDDModeMultiSetup::SendLobbyMessage(int nSlot, const std::vector<uint8_t>& message)
{
    if (message.empty() || !HasOtherHuman()) return false;
    uint32_t nPlayerId = NET_ID_ALL_PLAYERS;
    if (nSlot >= 0 && !GetPlayerIdOfSlot(nSlot, nPlayerId)) return false;
    return m_AckState.Send(GetDPlay(), nSlot, nPlayerId, message);
}

// A joiner sends the whole list too; the receiver picks out the sender's own record. The lock
// covers only the building of the message, not the sending.
bool CDDModeMultiSetup::SendHumanPlayers(int nSlot)
{
    std::vector<uint8_t> message;
    {
        std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
        message = ListMessage(NETMSG_HUMAN_PLAYERS, m_ConnectedPlayers);
    }
    return SendLobbyMessage(nSlot, message);
}

bool CDDModeMultiSetup::SendComputerPlayers(int nSlot)
{
    std::vector<uint8_t> message;
    {
        std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
        message = ListMessage(NETMSG_COMPUTER_PLAYERS, m_ComputerPlayers);
    }
    return SendLobbyMessage(nSlot, message);
}

bool CDDModeMultiSetup::SendClosedSlots(int nSlot)
{
    CFile file;
    file.OpenMemoryWrite();
    file.WriteValue(NETMSG_CLOSED_SLOTS);
    {
        std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
        // The version comes before the count because ReceiveClosedSlots reads them in that order.
        // Both sides must change together.
        file.WriteValue(int32_t(1));
        file.WriteValue(int32_t(m_ClosedSlots.size()));
        for (int nClosed : m_ClosedSlots) file.WriteValue(int32_t(nClosed));
    }
    return SendLobbyMessage(nSlot, file.GetMemory());
}

bool CDDModeMultiSetup::SendStart()
{
    return SendLobbyMessage(-1, std::vector<uint8_t>(1, NETMSG_START));
}

// Searches connected players only, so open, closed and computer slots give false, and nPlayerId is
// then left untouched.
bool CDDModeMultiSetup::GetPlayerIdOfSlot(int nSlot, uint32_t& nPlayerId)
{
    std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
    for (const PlayerPtr& pPlayer : m_ConnectedPlayers)
        if (pPlayer->m_nSlot == nSlot && pPlayer->m_nPlayerId >= 0) {
            nPlayerId = uint32_t(pPlayer->m_nPlayerId);
            return true;
        }
    return false;
}

// Sends again whatever the other slots have not acknowledged in time. List messages are built anew
// from the present state, so a late receiver gets the current lists rather than the ones first
// sent.
void CDDModeMultiSetup::ResendUnacknowledged()
{
    const int nLocalSlot = GetLocalSlot();
    for (int nSlot = 0; nSlot < SLOT_COUNT; ++nSlot) {
        uint32_t nPlayerId = 0;
        if (nSlot == nLocalSlot || !GetPlayerIdOfSlot(nSlot, nPlayerId)) continue;
        for (uint8_t nType : m_AckState.GetDue(nSlot)) {
            switch (nType) {
            case NETMSG_GENERALS:
                // Armies are repeated only while a start is under way; before that an
                // unacknowledged army is left alone.
                if (m_bStartAccepted) SendGenerals(nSlot);
                break;
            case NETMSG_COMPUTER_PLAYERS: SendComputerPlayers(nSlot); break;
            case NETMSG_HUMAN_PLAYERS: SendHumanPlayers(nSlot); break;
            case NETMSG_CLOSED_SLOTS: SendClosedSlots(nSlot); break;
            case NETMSG_START: SendLobbyMessage(nSlot, std::vector<uint8_t>(1, NETMSG_START)); break;
            case NETMSG_CHAT: SendChatLineTo(nSlot); break;
            default: break;
            }
        }
    }
}

// Begins the start: everyone connected must be ready and at least two players, human or computer,
// must be present. The start message goes out before the local team check; each receiver runs
// CheckTeams on its own lists in ReceiveStart.
void CDDModeMultiSetup::StartGame()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
        for (const PlayerPtr& pPlayer : m_ConnectedPlayers)
            if (!pPlayer->m_bReady) {
                LOG_Write(NET_MILESTONE_LOG_LEVEL, "lobby start refused: not everyone is ready\n");
                OpenMessageBox("LOCALTEXT_MULTISETUP_NOT_EVERYONE_IS_READY");
                return;
            }
        if (m_ConnectedPlayers.GetCount() + m_ComputerPlayers.GetCount() <= 1) {
            OpenMessageBox("LOCALTEXT_MULTISETUP_ONLY_ONE_PLAYER");
            return;
        }
    }
    SendStart();
    if (CheckTeams()) {
        LOG_Write(NET_MILESTONE_LOG_LEVEL, "lobby start refused: the teams\n");
        m_bStartAccepted = false;
        return;
    }
    LOG_Write(NET_MILESTONE_LOG_LEVEL, "lobby start\n");
    m_bStartAccepted = true;
    {
        std::lock_guard<std::recursive_mutex> lock(m_csArmies);
        // Armies from before the start are deleted, so IsStartComplete counts only those that
        // arrive from here on. The joiners send theirs in answer to the start message.
        for (CPersonList& army : m_ReceivedArmies) army.Clear(true);
    }
    SendGenerals(-1);
    PushStartCursor();
}

// True once each other connected player has acknowledged this machine's army and its own army has
// arrived. Computer players are not waited for, and with no other human present the answer is true
// at once.
bool CDDModeMultiSetup::IsStartComplete()
{
    const int nLocalSlot = GetLocalSlot();
    // The slots are gathered before m_csArmies is taken, because GetPlayerIdOfSlot locks
    // m_csPlayers. ChangeRowSetting takes the players' lock first and the armies' second, and the
    // reverse order here could block both threads.
    std::vector<int> waitedFor;
    for (int nSlot = 0; nSlot < SLOT_COUNT; ++nSlot) {
        uint32_t nPlayerId = 0;
        if (nSlot != nLocalSlot && GetPlayerIdOfSlot(nSlot, nPlayerId)) waitedFor.push_back(nSlot);
    }
    std::lock_guard<std::recursive_mutex> lock(m_csArmies);
    for (int nSlot : waitedFor)
        if (!m_AckState.IsAcknowledged(NETMSG_GENERALS, nSlot) || m_ReceivedArmies[nSlot].empty()) return false;
    return true;
}
