// CDDModeTctc: the exchange of a battle between two players before it starts. Each machine sends its battle
// description (4) and its formation set (5) when its player presses start, again every five seconds until
// acknowledged; it enters the battle once both are acknowledged and the opponent's two have arrived. Of a
// received description only the sender's own side is taken (and, on a joiner, the seeds and the computer
// sides of the host's); every general it names must be a person of this screen under that side's lord.
// The network thread only queues messages (ten at most), notes acknowledgements and departures.
#include "MainCode/BattleSetup/DDModeTctc.h"

#include "Engine/DDScene.h"
#include "Engine/Renderer.h"
#include "MainCode/BattleSetup/DeployedBattleInfo.h"
#include "MainCode/Multiplayer/MultiPlayerInfo.h"
#include "MainCode/Multiplayer/NetMessageCatalogue.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/NetworkHooks.h"
#include "Platform/Cursor.h"
#include "Platform/PathResolver.h"
#include "System/AtomicWrite.h"
#include "System/File.h"
#include "System/Log.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>

namespace {

// The narrowing to 32 bits is harmless for its use here, which is to give the host a random seed.
uint32_t TctcSystemSeconds()
{
    return static_cast<uint32_t>(std::time(nullptr));
}

constexpr const char* TCTC_OPPONENT_FORMATIONS_FILE = "data\\cmn\\cmn_data_Multiplay_OpponentWithArmyID%dFormationLists.fed";

} // namespace

// Both hooks start with their real functions, and their setters put those back when given null, so
// callers need no null check.
CDDModeTctc::SecondsClock CDDModeTctc::s_pfnSecondsClock = TctcSystemSeconds;
CDDModeTctc::SessionReinit CDDModeTctc::s_pfnSessionReinit = GAME_ReinitDirectPlay;

void CDDModeTctc::SetSessionReinit(SessionReinit pfnReinit)
{
    s_pfnSessionReinit = pfnReinit ? pfnReinit : GAME_ReinitDirectPlay;
}

void CDDModeTctc::SetSecondsClock(SecondsClock pfnClock)
{
    s_pfnSecondsClock = pfnClock ? pfnClock : TctcSystemSeconds;
}

// Once a session is given, its transport, player id and host role replace those of
// g_pDPlayManager, even if the transport is null. InitNetworkPlayers then leaves id and role
// alone, so this has to be called before it to take effect.
void CDDModeTctc::SetNetSession(INetTransport* pTransport, uint32_t nLocalPlayerId, bool bHost,
                                CBattleNetQueue::ReturnBufferFunction fnReturn)
{
    m_fnReturnBuffer = std::move(fnReturn);
    m_pNetTransport = pTransport;
    m_nLocalPlayerId = nLocalPlayerId;
    m_bNetHost = bHost;
    m_bNetSessionGiven = true;
}

bool CDDModeTctc::IsNetworkGame() const
{
    return m_Engagement.m_nEngagementKind == CEngagementData::KIND_MULTIPLAYER;
}

INetTransport* CDDModeTctc::GetNetTransport() const
{
    if (m_bNetSessionGiven) return m_pNetTransport;
    return g_pDPlayManager.get();
}

// Id 0 matches nobody, so an unset m_nEarlyDepartedId or m_nHostPlayerId can be looked up without
// a special case. The pointer refers into m_NetOpponents and is valid only until that list
// changes.
const CDDModeTctc::SNetOpponent* CDDModeTctc::FindOpponentById(uint32_t nPlayerId) const
{
    for (const SNetOpponent& opponent : m_NetOpponents)
        if (nPlayerId != 0 && opponent.nPlayerId == nPlayerId) return &opponent;
    return nullptr;
}

const CDDModeTctc::SNetOpponent* CDDModeTctc::FindOpponentBySlot(int nSlot) const
{
    for (const SNetOpponent& opponent : m_NetOpponents)
        if (opponent.nSlot == nSlot) return &opponent;
    return nullptr;
}

// Builds the opponent table from the engagement's connected players and finds the local side, the
// local slot and the host. The slot is the index into the acknowledgement, send time, departure
// and received arrays, so it is checked here once and used unchecked elsewhere.
void CDDModeTctc::InitNetworkPlayers()
{
    m_NetOpponents.clear();
    m_nHostPlayerId = 0;
    if (!m_bNetSessionGiven) {
        m_nLocalPlayerId = g_pDPlayManager ? g_pDPlayManager->GetLocalPlayerID() : 0;
        m_bNetHost = g_pDPlayManager ? g_pDPlayManager->IsHost() : m_Engagement.m_Players.m_bIsHost;
    }
    // Which way a buffer goes back is decided when it is returned, not now: through the given
    // function if a session was given, otherwise through g_pDPlayManager.
    m_NetQueue.SetReturnBuffer([this](NetBufferHandle hBuffer) {
        if (m_bNetSessionGiven) {
            if (m_fnReturnBuffer) m_fnReturnBuffer(hBuffer);
        } else if (g_pDPlayManager) {
            g_pDPlayManager->ReturnBuffer(hBuffer);
        }
    });
    // The opponents' lock is taken before the player list's lock. Code that needs both must keep
    // this order, or the two threads could block each other.
    std::lock_guard netLock(m_NetOpponentsMutex);
    CMultiPlayerInfoList& block = m_Engagement.m_Players;
    std::lock_guard<std::recursive_mutex> lock(block.GetLock());
    for (const auto& pPlayer : block.m_ConnectedPlayers) {
        const auto nId = static_cast<uint32_t>(pPlayer->m_nPlayerId);
        const bool bSideOk = pPlayer->m_nBattleSide >= 0 && pPlayer->m_nBattleSide < CEngagementData::SIDE_COUNT;
        if (nId == m_nLocalPlayerId) {
            m_nLocalSlot = pPlayer->m_nSlot;
            if (bSideOk) m_nLocalSide = pPlayer->m_nBattleSide;
            continue;
        }
        // A record out of range takes no part: its messages are refused.
        if (nId == 0 || pPlayer->m_nSlot < 0 || pPlayer->m_nSlot >= NET_SLOT_COUNT || !bSideOk ||
            FindOpponentBySlot(pPlayer->m_nSlot)) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeTctc: player %u (slot %d, side %d) takes no part\n", nId,
                      pPlayer->m_nSlot, pPlayer->m_nBattleSide);
            continue;
        }
        m_NetOpponents.push_back({pPlayer->m_nSlot, nId, pPlayer->m_nBattleSide});
        const bool bHostFlag = pPlayer->m_pPlayerInfo && (pPlayer->m_pPlayerInfo->m_dwPlayerFlags & NET_PLAYER_HOST) != 0;
        if (bHostFlag) m_nHostPlayerId = nId;
    }
    // Two players: a joiner's opponent is the host.
    if (!m_bNetHost && m_nHostPlayerId == 0 && m_NetOpponents.size() == 1) m_nHostPlayerId = m_NetOpponents[0].nPlayerId;
    // A player may leave before this table exists. HandleNetMessage then had no slot to mark and
    // kept only the id; it is turned into a normal departure here, so that NetworkStep aborts.
    if (const SNetOpponent* pGone = FindOpponentById(m_nEarlyDepartedId)) m_anDepartedIds[pGone->nSlot] = pGone->nPlayerId;
    LOG_Write(LOG_LEVEL_TRACE, "CDDModeTctc: network battle, %s, side %d, %zu opponent(s)\n",
              m_bNetHost ? "host" : "joiner", m_nLocalSide, m_NetOpponents.size());
}

// The return value tells who owns a received buffer: NET_S_PENDING means the queue keeps it and
// gives it back later through the return function, while S_OK leaves it with the transport.
// Departures, session end and acknowledgements are only noted as flags, which the frame step
// reads.
HRESULT CDDModeTctc::HandleNetMessage(void*, uint32_t dwMessageId, void* pMessage)
{
    if (!GetNetTransport()) return E_FAIL;
    switch (dwMessageId) {
    // The message carries only a player id. A known opponent is marked at his slot; an unknown one
    // is remembered for InitNetworkPlayers. Both happen under one lock, so a departure cannot fall
    // between the lookup and the building of the table.
    case NET_MSGID_DESTROY_PLAYER: {
        const auto* pDestroy = static_cast<const NetMsgDestroyPlayer*>(pMessage);
        if (!pDestroy) return S_OK;
        // The frame step sees the departure; the network thread changes nothing else.
        std::lock_guard netLock(m_NetOpponentsMutex);
        if (const SNetOpponent* pOpponent = FindOpponentById(pDestroy->m_nPlayerId))
            m_anDepartedIds[pOpponent->nSlot] = pOpponent->nPlayerId;
        else
            m_nEarlyDepartedId = pDestroy->m_nPlayerId;
        return S_OK;
    }
    // Only the machine named as the new host changes its role in the manager. m_bNetHost is not
    // touched, so the battle exchange goes on with the roles it began with.
    case NET_MSGID_HOST_MIGRATE: {
        const auto* pMigrate = static_cast<const NetMsgHostMigrate*>(pMessage);
        if (pMigrate && !m_bNetSessionGiven && g_pDPlayManager &&
            pMigrate->m_nNewHostId == g_pDPlayManager->GetLocalPlayerID())
            g_pDPlayManager->SetHost(true);
        return S_OK;
    }
    case NET_MSGID_TERMINATE_SESSION:
        // The frame step weighs it: a host's own session ending leaves it alone.
        m_bSessionTerminated = true;
        return S_OK;
    case NET_MSGID_RECEIVE: break;
    default: return S_OK;
    }
    const auto* pReceive = static_cast<const NetMsgReceive*>(pMessage);
    if (!pReceive || !pReceive->m_pReceiveData || pReceive->m_dwReceiveDataSize == 0) return S_OK;
    // Acknowledgements are handled at once and take no place in the queue. One must be exactly two
    // bytes, its mark and the acknowledged type, and come from a known opponent. Only types for
    // the description and the formation set are recorded; one for a chat line changes nothing.
    if (pReceive->m_pReceiveData[0] == NETMSG_ACK) {
        std::lock_guard netLock(m_NetOpponentsMutex);
        const SNetOpponent* pSender = FindOpponentById(pReceive->m_nSenderId);
        if (!pSender || pReceive->m_dwReceiveDataSize != 2) return S_OK;
        if (pReceive->m_pReceiveData[1] == NETMSG_BATTLE_INFO) m_abBattleInfoAcked[pSender->nSlot] = true;
        if (pReceive->m_pReceiveData[1] == NETMSG_FORMATION_SET) m_abFormationSetAcked[pSender->nSlot] = true;
        return S_OK;
    }
    // Ten wait at most; what comes beyond is lost here and sent again by its sender until acknowledged.
    if (m_NetQueue.Push(*pReceive)) return NET_S_PENDING;
    LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeTctc: ten messages wait already: type %d from %u dropped\n",
              pReceive->m_pReceiveData[0], pReceive->m_nSenderId);
    return S_OK;
}

void CDDModeTctc::SendAck(uint32_t nPlayerId, uint8_t nType)
{
    const uint8_t ack[2] = {NETMSG_ACK, nType};
    if (INetTransport* pTransport = GetNetTransport()) pTransport->SendDirectPlayMessageToThisPlayer(nPlayerId, ack, 2);
}

// The message goes to all players, so the flags and times of every slot start anew, also for an
// opponent who had acknowledged already; he acknowledges the repeat too. They are reset before
// sending, so that a quick answer is not wiped out. The times are set even if nothing could be
// sent, and IsExchangeDone tries again after NET_RESEND_MS.
void CDDModeTctc::SendTracked(uint8_t nType, const std::vector<uint8_t>& bytes, uint32_t* pSentTimes,
                              std::atomic<bool>* pAcked)
{
    for (int nSlot = 0; nSlot < NET_SLOT_COUNT; ++nSlot) {
        pAcked[nSlot] = false;
        pSentTimes[nSlot] = Now();
    }
    INetTransport* pTransport = GetNetTransport();
    if (!pTransport || bytes.empty()) return;
    if (pTransport->SendDirectPlayMessageToAllPlayers(bytes.data(), static_cast<uint32_t>(bytes.size())) < 0)
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeTctc: message %d was not sent; it goes again\n", nType);
}

// The description is serialized once and the same bytes are used for each repeat, so m_pPrepared
// must be complete, seed included, before the first call.
void CDDModeTctc::SendBattleInfo()
{
    if (!m_pPrepared) {
        LOG_Write(LOG_LEVEL_ERROR, "CDDModeTctc::SendBattleInfo- A NULL battle info was passed\n");
        return;
    }
    if (m_BattleInfoBytes.empty()) {
        const int nSize = m_pPrepared->GetSerializedSize();
        // The buffer is one byte longer than the content and filled with the type, so byte 0
        // already holds it and the content follows from byte 1. With a size of 100 that makes 101
        // bytes.
        m_BattleInfoBytes.assign(static_cast<size_t>(std::max(0, nSize)) + 1, NETMSG_BATTLE_INFO);
        if (nSize <= 0 || !m_pPrepared->WriteToBuffer(m_BattleInfoBytes.data() + 1, nSize)) {
            LOG_Write(LOG_LEVEL_ERROR, "CDDModeTctc: the battle description could not be written\n");
            // Emptying the buffer makes the next resend serialize again instead of sending a
            // half-written message; SendTracked sends nothing for an empty one.
            m_BattleInfoBytes.clear();
        }
    }
    SendTracked(NETMSG_BATTLE_INFO, m_BattleInfoBytes, m_anBattleInfoSentTime, m_abBattleInfoAcked);
}

// Works like SendBattleInfo with its own cached bytes, times and flags. Changes made to
// m_FormationSet after the first successful call do not reach the opponent.
void CDDModeTctc::SendFormationSet()
{
    if (m_FormationSetBytes.empty()) {
        const int nSize = m_FormationSet.GetSerializedSize();
        m_FormationSetBytes.assign(static_cast<size_t>(std::max(0, nSize)) + 1, NETMSG_FORMATION_SET);
        if (nSize <= 0 || !m_FormationSet.WriteToBuffer(m_FormationSetBytes.data() + 1, nSize)) {
            LOG_Write(LOG_LEVEL_ERROR, "CDDModeTctc: the formation set could not be written\n");
            m_FormationSetBytes.clear();
        }
    }
    SendTracked(NETMSG_FORMATION_SET, m_FormationSetBytes, m_anFormationSetSentTime, m_abFormationSetAcked);
}

// The message has a fixed size, whatever the length of the line. The rest of the array is zero,
// and a longer line is cut so that at least one zero unit remains as its end. Chat is sent once,
// without tracking.
void CDDModeTctc::SendChatLine(const std::u16string& line)
{
    if (line.empty() || m_NetOpponents.empty()) return;
    uint8_t bytes[NETMSG_CHAT_BYTES_DEPLOY] = {NETMSG_CHAT};
    const size_t nUnits = std::min<size_t>(line.size(), (NETMSG_CHAT_BYTES_DEPLOY - 1) / 2 - 1);
    for (size_t i = 0; i < nUnits; ++i) {
        // Each unit goes low byte first, independent of the machine: U+20AC becomes AC, then 20.
        // HandleReceivedMessage puts it together in the same order.
        bytes[1 + 2 * i] = static_cast<uint8_t>(line[i] & 0xFF);
        bytes[2 + 2 * i] = static_cast<uint8_t>(line[i] >> 8);
    }
    if (INetTransport* pTransport = GetNetTransport())
        pTransport->SendDirectPlayMessageToAllPlayers(bytes, static_cast<uint32_t>(sizeof bytes));
}

// Prepares the local description, sends it and leaves the rest to NetworkStep. A set m_pPrepared
// means that start was pressed, so a second press does nothing, nor does one after the exchange
// has finished or been aborted. Without opponents nothing is sent and the next step finds the
// exchange done.
void CDDModeTctc::StartNetworkBattle()
{
    if (m_pPrepared || m_bNetFinished || m_bNetAborted) return;
    // The opponent gets our formation set whatever it holds: the description says so.
    m_bUsingDefaultFormationLists = false;
    m_pPrepared = PrepareBattleInfo();
    if (!m_NetOpponents.empty()) SendFormationSet();
    if (m_bNetHost) {
        // The host's seed must be in place before SendBattleInfo, which freezes the bytes. A
        // joiner takes this value over in MergeOpponentArmies, so that both battles draw from the
        // same seed.
        m_pPrepared->m_nRandomSeed = static_cast<int>(s_pfnSecondsClock());
        LOG_Write(LOG_LEVEL_TRACE, "Host: created RSTREAM1 seed %u\n", static_cast<unsigned>(m_pPrepared->m_nRandomSeed));
    }
    if (!m_NetOpponents.empty()) SendBattleInfo();
    m_bInputBlocked = true;
    if (!m_NetOpponents.empty()) ShowNetWaitBox(true);
    PushNetWaitCursor();
}

void CDDModeTctc::PushNetWaitCursor()
{
    // The cursor object is made once, however often this is called; PopNetWaitCursor may likewise
    // be called without one.
    if (!m_NetWaitCursor) m_NetWaitCursor.emplace();
}

void CDDModeTctc::PopNetWaitCursor()
{
    m_NetWaitCursor.reset();
}

// Runs on the frame step for each queued message. NETMSG_Check judges the bytes against the
// sender's role, slot and side, with -1 for a sender who is no opponent. Only an accepted message
// from an opponent is looked at further.
void CDDModeTctc::HandleReceivedMessage(const CBattleNetQueue::SEntry& entry)
{
    const SNetOpponent* pSender = FindOpponentById(entry.nSenderId);
    const SNetMsgCheck check =
        NETMSG_Check(entry.pData, entry.nSize, ENetMode::Deploy,
                     pSender && pSender->nPlayerId == m_nHostPlayerId ? ENetRole::Host : ENetRole::Joiner,
                     pSender ? pSender->nSlot : -1, pSender ? pSender->nSide : -1);
    if (check.m_eResult == ENetCheck::Refused) NETMSG_LogRefused(check, entry.nSenderId);
    if (check.m_eResult != ENetCheck::Accepted) return;
    if (!pSender) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeTctc: type %d from %u, who is no opponent: dropped\n", check.m_nType,
                  entry.nSenderId);
        return;
    }
    const int nSlot = pSender->nSlot;
    switch (entry.pData[0]) {
    case NETMSG_BATTLE_INFO: {
        // The acknowledgement goes out before the test for a copy already held. If an earlier one
        // was lost, the sender repeats his message and must be answered again, though the first
        // description read is the one kept.
        SendAck(entry.nSenderId, NETMSG_BATTLE_INFO);
        if (m_pReceivedBattleInfo[nSlot]) return;
        auto pInfo = std::make_unique<CBattleInfo>();
        if (!pInfo->ReadFromBuffer(entry.pData + 1, static_cast<int>(entry.nSize - 1))) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeTctc: the battle description of %u does not read\n", entry.nSenderId);
            return;
        }
        m_pReceivedBattleInfo[nSlot] = std::move(pInfo);
        return;
    }
    case NETMSG_FORMATION_SET: {
        SendAck(entry.nSenderId, NETMSG_FORMATION_SET);
        if (m_pReceivedFormationSet[nSlot]) return;
        auto pSet = std::make_unique<CFormationSet>();
        if (!pSet->ReadFromBuffer(entry.pData + 1, static_cast<int>(entry.nSize - 1))) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeTctc: the formation set of %u does not read\n", entry.nSenderId);
            return;
        }
        m_pReceivedFormationSet[nSlot] = std::move(pSet);
        return;
    }
    case NETMSG_CHAT: {
        SendAck(entry.nSenderId, NETMSG_CHAT);
        // The checked count is where the line's zero stands; what is no printable character shows as a space.
        std::u16string line;
        // The bytes of each unit are joined low byte first: 41 and 00 give U+0041. Units below 32
        // and 127 become spaces, so a line break or tab cannot disturb the display.
        for (int i = 0; i < check.m_nCount; ++i) {
            const char16_t c = static_cast<char16_t>(entry.pData[1 + 2 * i] | (entry.pData[2 + 2 * i] << 8));
            line += c < 32 || c == 127 ? u' ' : c;
        }
        std::u16string name;
        {
            std::lock_guard<std::recursive_mutex> lock(m_Engagement.m_Players.GetLock());
            for (const auto& pPlayer : m_Engagement.m_Players.m_ConnectedPlayers)
                if (static_cast<uint32_t>(pPlayer->m_nPlayerId) == entry.nSenderId && pPlayer->m_pPlayerInfo)
                    name = pPlayer->m_pPlayerInfo->m_strName;
        }
        OnChatReceived(name, line);
        return;
    }
    default: return;
    }
}

// Goes through the opponents and is true only if none has anything outstanding. For each, the
// first open point counts: our description acknowledged, then our formation set if the description
// announces one, then his own messages. Overdue messages are sent again on the way. Sides played
// by the computer are passed over, and an empty opponent list is done at once.
bool CDDModeTctc::IsExchangeDone()
{
    bool bDone = true;
    for (const SNetOpponent& opponent : m_NetOpponents) {
        const int s = opponent.nSlot;
        const CPlayer* pSide = m_Engagement.m_SidePlayers.GetAt(opponent.nSide);
        if (pSide && !pSide->IsHuman()) continue;
        const uint32_t nNow = Now();
        if (!m_abBattleInfoAcked[s]) {
            bDone = false;
            // The difference is unsigned, so it stays right when the millisecond count wraps: sent
            // at 4294967000 and now at 704 gives 1000. A resend renews the times of all slots, so
            // a second opponent in the same pass does not trigger another.
            if (m_pPrepared && m_anBattleInfoSentTime[s] != NET_NEVER && nNow - m_anBattleInfoSentTime[s] >= NET_RESEND_MS)
                SendBattleInfo();
        } else if (m_pPrepared && !m_pPrepared->m_Sides[m_nLocalSide].m_bShouldUseDefaultArmyFormList &&
                   !m_abFormationSetAcked[s]) {
            bDone = false;
            if (m_anFormationSetSentTime[s] != NET_NEVER && nNow - m_anFormationSetSentTime[s] >= NET_RESEND_MS)
                SendFormationSet();
        } else if (!m_pReceivedBattleInfo[s] ||
                   (!m_pReceivedBattleInfo[s]->m_Sides[opponent.nSide].m_bShouldUseDefaultArmyFormList &&
                    !m_pReceivedFormationSet[s])) {
            bDone = false;
        }
    }
    return bDone;
}

// The queue is emptied first, even after an abort or a finish, so that buffers keep going back to
// the transport. A departure is weighed before completion: if the opponent has left, the battle is
// not entered even when all messages are there.
void CDDModeTctc::NetworkStep()
{
    m_NetQueue.Drain([this](const CBattleNetQueue::SEntry& entry) { HandleReceivedMessage(entry); });
    if (m_bNetAborted || m_bNetFinished) return;
    // The end of the session counts as the opponent leaving only on a joiner. A marked departure
    // counts on both machines.
    bool bLeft = m_bSessionTerminated && !m_bNetHost;
    for (const std::atomic<uint32_t>& nDeparted : m_anDepartedIds) bLeft = bLeft || nDeparted != 0;
    if (bLeft) {
        AbortNetworkBattle();
        return;
    }
    if (m_pPrepared && IsExchangeDone()) FinishNetworkBattleSetup();
}

// The flag stops later steps and a new start, and dropping m_pPrepared ends the exchange. Input is
// blocked here as well, because the opponent may leave before the local player has pressed start.
void CDDModeTctc::AbortNetworkBattle()
{
    LOG_Write(LOG_LEVEL_WARNING, "CDDModeTctc: the opponent left before the battle: the game is aborted\n");
    m_bNetAborted = true;
    m_pPrepared.reset();
    PopNetWaitCursor();
    m_bInputBlocked = true;
    // The names come from the connected players, so they must be shown before EmptyPlayerLists
    // clears them.
    ShowDepartedOpponents();
    EmptyPlayerLists();
    ShowNetWaitBox(false);
    ShowGameAborted();
}

void CDDModeTctc::ShowDepartedOpponents()
{
    // The name is copied under the lock and shown after it is released, so the display does not
    // hold up a thread that needs the player list. If several left, the last one found is shown.
    std::u16string name;
    {
        CMultiPlayerInfoList& block = m_Engagement.m_Players;
        std::lock_guard<std::recursive_mutex> lock(block.GetLock());
        for (const std::atomic<uint32_t>& nDeparted : m_anDepartedIds) {
            if (nDeparted == 0 || nDeparted == m_nLocalPlayerId) continue;
            for (const auto& pPlayer : block.m_ConnectedPlayers)
                if (static_cast<uint32_t>(pPlayer->m_nPlayerId) == nDeparted && pPlayer->m_pPlayerInfo)
                    name = pPlayer->m_pPlayerInfo->m_strName;
        }
    }
    if (!name.empty()) ShowOpponentLeft(name);
}

void CDDModeTctc::EmptyPlayerLists()
{
    CMultiPlayerInfoList& block = m_Engagement.m_Players;
    std::lock_guard<std::recursive_mutex> lock(block.GetLock());
    block.m_ConnectedPlayers.Clear();
    block.m_ComputerPlayers.Clear();
}

// The main menu is entered only once the session has been set up anew. If that fails, the screen
// stays, m_bReinitFailed is set and the player gets a message.
void CDDModeTctc::LeaveNetworkBattle()
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDModeTctc: the network battle is left\n");
    m_pPrepared.reset();
    EmptyPlayerLists();
    if (FAILED(s_pfnSessionReinit())) {
        m_bReinitFailed = true;
        ShowMessage("LOCALTEXT_MULTISETUP_REINT_DP_FAILED");
        return;
    }
    SetNextMode(MODE_MAIN_MENU);
}

// A general stays only if he is the side's lord or serves under him, and has not been placed
// already. For lord 12, person 40 with lord id 12 passes; a second 40 becomes -1, an empty place.
// The list is shared by all sides of one merge, so nobody can stand in two armies.
void CDDModeTctc::CheckSideGenerals(CArmyInfo& side, int nSide, std::vector<const CPerson*>& used) const
{
    const int nLord = m_Engagement.m_nLordIDs[nSide];
    for (int& nId : side.m_nGeneralIDs) {
        if (nId == -1) continue;
        const CPerson* pPerson = m_Persons.FindById(nId);
        const bool bOfSide = pPerson && (pPerson->m_nId == nLord || pPerson->m_nLordId == nLord);
        if (!bOfSide || std::find(used.begin(), used.end(), pPerson) != used.end()) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeTctc: general %d of side %d is no person of that side here: dropped\n",
                      nId, nSide);
            nId = -1;
            continue;
        }
        used.push_back(pPerson);
    }
}

// Turns the local description into the common one: each opponent's own side from his message, then
// on a joiner the seeds and computer sides from the host. The generals are checked last, when all
// sides have their final entries.
void CDDModeTctc::MergeOpponentArmies(CBattleInfo& info)
{
    const CBattleInfo* pHostInfo = nullptr;
    for (const SNetOpponent& opponent : m_NetOpponents) {
        const CBattleInfo* pReceived = m_pReceivedBattleInfo[opponent.nSlot].get();
        if (!pReceived) continue;
        if (opponent.nPlayerId == m_nHostPlayerId) pHostInfo = pReceived;
        // Only what the sender deployed of his own side: who he is stays as the engagement says.
        const CArmyInfo& theirs = pReceived->m_Sides[opponent.nSide];
        CArmyInfo& side = info.m_Sides[opponent.nSide];
        side.m_nArmyFormationID = theirs.m_nArmyFormationID;
        side.m_Facing = theirs.m_Facing;
        side.m_ptPosition = theirs.m_ptPosition;
        side.m_nFormationIdBase = theirs.m_nFormationIdBase;
        side.m_bShouldUseDefaultArmyFormList = theirs.m_bShouldUseDefaultArmyFormList;
        for (int i = 0; i < CArmyInfo::GENERAL_COUNT; ++i) side.m_nGeneralIDs[i] = theirs.m_nGeneralIDs[i];
        CFormationSet* pSet = m_pReceivedFormationSet[opponent.nSlot].get();
        // With the default list there is no formation set to store. Otherwise it is written to a
        // file named after the side, for side 1 with "ArmyID1" in its name.
        if (side.m_bShouldUseDefaultArmyFormList) continue;
        char szName[128];
        std::snprintf(szName, sizeof szName, TCTC_OPPONENT_FORMATIONS_FILE, opponent.nSide);
        const std::string path = FILE_MapFileName(szName);
        if (!pSet || !PLAT_CreateFoldersFor(path.c_str()) ||
            !FILE_WriteAtomically(path.c_str(), [pSet](CFile& file) { return pSet->Write(file); })) {
            LOG_Write(LOG_LEVEL_ERROR, "CDDModeTctc: %s was not written: the army takes the default formations\n",
                      path.c_str());
            // Without the file the side must not claim a formation list of its own, so the flag is
            // turned back to the default formations.
            side.m_bShouldUseDefaultArmyFormList = true;
            continue;
        }
        LOG_Write(LOG_LEVEL_TRACE, "TCTC: received army %d's cust formation list with size %d\n", opponent.nSide,
                  pSet->GetArmyFormations().GetCount());
    }
    // A joiner fights with the host's seeds and the computer's sides as the host deployed them.
    if (!m_bNetHost && pHostInfo) {
        info.m_nRandomSeed = pHostInfo->m_nRandomSeed;
        info.m_nValue7 = pHostInfo->m_nValue7;
        LOG_Write(LOG_LEVEL_TRACE, "Client: RSTREAM%d seed received %u\n", 1, static_cast<unsigned>(info.m_nRandomSeed));
        LOG_Write(LOG_LEVEL_TRACE, "Client: RSTREAM%d seed received %u\n", 2, static_cast<unsigned>(info.m_nValue7));
        for (int nSide = 0; nSide < CBattleInfo::SIDE_COUNT; ++nSide) {
            const CPlayer* pPlayer = m_Engagement.m_SidePlayers.GetAt(nSide);
            // Unused sides and those of human players are left as they are; only computer sides
            // follow the host, so both machines place them alike.
            if (m_Engagement.m_nNationIDs[nSide] == -1 || !pPlayer || pPlayer->IsHuman()) continue;
            const CArmyInfo& theirs = pHostInfo->m_Sides[nSide];
            CArmyInfo& side = info.m_Sides[nSide];
            side.m_nArmyFormationID = theirs.m_nArmyFormationID;
            side.m_Facing = theirs.m_Facing;
            side.m_ptPosition = theirs.m_ptPosition;
            side.m_nFormationIdBase = theirs.m_nFormationIdBase;
            for (int i = 0; i < CArmyInfo::GENERAL_COUNT; ++i) side.m_nGeneralIDs[i] = theirs.m_nGeneralIDs[i];
        }
    }
    std::vector<const CPerson*> used;
    // Every side in use is checked, the local one included, in ascending order. If two sides name
    // the same person, the lower side keeps him.
    for (int nSide = 0; nSide < CBattleInfo::SIDE_COUNT; ++nSide)
        if (m_Engagement.m_nNationIDs[nSide] != -1) CheckSideGenerals(info.m_Sides[nSide], nSide, used);
}

// Called by NetworkStep once the exchange is done. Moving m_pPrepared out leaves it null, and
// m_bNetFinished keeps further steps from coming here again. The merge must precede the handover,
// which gives the description away.
void CDDModeTctc::FinishNetworkBattleSetup()
{
    std::unique_ptr<CDeployedBattleInfo> pInfo = std::move(m_pPrepared);
    MergeOpponentArmies(*pInfo);
    // The player list is copied after the merge, so the battle starts with the players as the
    // engagement holds them and not as a message described them.
    pInfo->m_Players.SetEqualTo(m_Engagement.m_Players);
    m_bNetFinished = true;
    PopNetWaitCursor();
    if (GetScene()) CDDScene::ShowCursor(false);
    ShowNetWaitBox(false);
    HandOverBattleInfo(std::move(pInfo));
    CDDMode::SetNextMode(MODE_BATTLE3D);
}

// This and the two below do nothing here, so the exchange runs the same without any display of
// chat, waiting or departure.
void CDDModeTctc::OnChatReceived(const std::u16string&, const std::u16string&) {}

void CDDModeTctc::ShowNetWaitBox(bool) {}

void CDDModeTctc::ShowOpponentLeft(const std::u16string&) {}
