// CDDModeBattle3D: the two-player battle: the network handler and its queue, every received message checked,
// the loaded wait, the lockstep exchange around each frame, battle over and army out, and departures, which
// reach the armies only as departure orders run at a frame.
#include "MainCode/Battle3D/DDModeBattle3D.h"

#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "Engine/LocalTextManager.h"
#include "Engine/TextBlock.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Campaign/Player.h"
#include "MainCode/Multiplayer/MultiPlayerInfo.h"
#include "MainCode/Multiplayer/NetMessageCatalogue.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/NetworkHooks.h"
#include "MainCode/Units/Order.h"
#include "MainCode/Units/OrderInformation.h"
#include "Math/RandStream.h"
#include "System/Log.h"
#include "System/Profiler.h"

#include <algorithm>
#include <chrono>

namespace {

// A player's leaving is written to the log whatever its threshold.
constexpr int NET_LEFT_LOG_LEVEL = 120;
constexpr const char* NET_PLAYER_LEFT_TEXT = "LOCALTEXT_MULTISETUP_PLAYER_LEFT";
constexpr const char* NET_CHECKS_TIMER = "CDDModeBattle3D::SpecificAction-MultiplayerChecks";

// Stops the exchange's profiler timer however the step returns.
struct SNetChecksTimer {
    SNetChecksTimer() { PROFILER_StartTimer(NET_CHECKS_TIMER, 0); }
    ~SNetChecksTimer() { PROFILER_StopTimer(NET_CHECKS_TIMER); }
    SNetChecksTimer(const SNetChecksTimer&) = delete;
    SNetChecksTimer& operator=(const SNetChecksTimer&) = delete;
};

// The first frame an order entering the queue now can run at: the next frame step advances the counter, then
// runs what is due by it. Orders that reach the queue between frames carry this frame, so that the replay,
// which queues every order before its frame, runs each where it ran live.
int NetNextRunFrame()
{
    // With the counter at 120 this gives 121.
    return B3D_GetFrameCounter() + 1;
}

// What the exchange sees of the battle mode.
class CNetBattleView : public CBattleLockstep::IBattle {
public:
    // Holds the mode by reference and is built on the stack for a single call into the exchange;
    // the frame cost is fixed at construction.
    CNetBattleView(CDDModeBattle3D& mode, uint32_t nCost) : m_Mode(mode), m_nCost(nCost) {}
    int GetFrameCounter() const override { return B3D_GetFrameCounter(); }
    int GetRandomDrawCount() const override { return MATH_GetRandomDrawCount(); }
    uint32_t GetLastFrameCost() const override { return m_nCost; }
    // The exchange keeps its own order, so a copy is queued. The replay takes the order before
    // release() hands the copy to the queue.
    void ApplyMergedOrder(const COrderInformation& info) override
    {
        auto pCopy = std::make_unique<COrderInformation>();
        pCopy->CopyFrom(info);
        // An order agreed for frame 118 that is applied at counter 120 moves to 121; one for frame
        // 130 keeps its frame.
        pCopy->m_nStartFrame = std::max(pCopy->m_nStartFrame, NetNextRunFrame());
        // Each merged order is recorded once, as it is applied, with the frame it runs at here.
        if (m_Mode.m_BattleInfo.m_bRecordReplay && !m_Mode.m_BattleInfo.m_bPlayReplay) m_Mode.m_ReplayData.AddOrder(*pCopy);
        m_Mode.m_DispatchedOrders.InsertSorted(pCopy.release());
    }

private:
    CDDModeBattle3D& m_Mode;
    uint32_t m_nCost;
};

} // namespace

// A transport set on the mode takes precedence over the global manager. The result can be null, so
// callers test it before they send.
INetTransport* CDDModeBattle3D::GetNetTransport() const
{
    if (m_pNetTransport) return m_pNetTransport;
    return g_pDPlayManager.get();
}

// Searches the remote players only: the local army, or one the computer leads from the start,
// gives null.
const CBattleLockstep::SPeer* CDDModeBattle3D::FindRemoteOfArmy(int nArmySlot) const
{
    for (const CBattleLockstep::SPeer& peer : m_Lockstep.GetRemotes())
        if (peer.nArmySlot == nArmySlot) return &peer;
    return nullptr;
}

// An id of 0 marks an index without a remote player and must never match; TakeOverDepartedPlayers
// writes 0 to cut off a player who left.
int CDDModeBattle3D::NetIndexOfSender(uint32_t nPlayerId) const
{
    for (int i = 0; i < 2; ++i)
        if (nPlayerId != 0 && m_anNetPeerIds[i] == nPlayerId) return i;
    return -1;
}

// The remote half depends on the peer still being in the exchange, so this has to be asked before
// RemovePeer.
int CDDModeBattle3D::ArmySlotOfIndex(int nIndex) const
{
    if (nIndex == m_nLocalPlayerIndex) return m_nLocalArmySlot;
    const CBattleLockstep::SPeer* pPeer = m_Lockstep.FindRemote(nIndex);
    return pPeer ? pPeer->nArmySlot : -1;
}

// Rebuilds the player indexes from the connected players and starts the exchange. Any other game
// kind, and a replay, leave the local index at -1, which AfterNetworkFrame takes as the sign that
// there is no exchange to feed.
void CDDModeBattle3D::InitNetworkPlayers()
{
    m_RemotePlayerIndexes.clear();
    m_pHostPlayer.reset();
    m_nLocalPlayerIndex = -1;
    if (m_BattleInfo.m_nGameKind != GAME_KIND_TWO_PLAYERS || m_BattleInfo.m_bPlayReplay) return;
    CMultiPlayerInfoList& block = m_BattleInfo.m_Players;
    const bool bLocalHost = g_pDPlayManager ? g_pDPlayManager->IsHost() : block.m_bIsHost;
    // Peers are gathered while the list is locked, but the exchange is started from this copy
    // after the lock is released.
    std::vector<CBattleLockstep::SPeer> remotes;
    std::shared_ptr<CMultiPlayerInfo> pLocal;
    {
        std::lock_guard<std::recursive_mutex> lock(block.GetLock());
        for (const auto& pPlayer : block.m_ConnectedPlayers) {
            const bool bHostFlag =
                pPlayer->m_pPlayerInfo && (pPlayer->m_pPlayerInfo->m_dwPlayerFlags & NET_PLAYER_HOST) != 0;
            const bool bLocal = pPlayer->m_nSlot == PLAYER_GetLocalPlayerId();
            if (bLocal) pLocal = pPlayer;
            // A record with the host flag wins, even over a choice made earlier in the loop.
            // Without one, the local player is taken if this machine hosts, otherwise the first
            // remote player accepted below.
            if (bHostFlag || (bLocal && bLocalHost && !m_pHostPlayer)) m_pHostPlayer = pPlayer;
            // A record whose index or army is out of range takes no part: its messages are refused.
            if (bLocal || pPlayer->m_nSlot < 0 || pPlayer->m_nSlot > 1 || pPlayer->m_nBattleSide < 0 ||
                pPlayer->m_nBattleSide >= CBattleInfo::SIDE_COUNT)
                continue;
            remotes.push_back({pPlayer->m_nSlot, static_cast<uint32_t>(pPlayer->m_nPlayerId), pPlayer->m_nBattleSide});
            if (!bLocalHost && !m_pHostPlayer) m_pHostPlayer = pPlayer;
        }
        if (pLocal) m_nLocalPlayerIndex = pLocal->m_nSlot;
    }
    for (const CBattleLockstep::SPeer& peer : remotes) m_RemotePlayerIndexes.push_back(peer.nIndex);
    const int nHostIndex = m_pHostPlayer ? m_pHostPlayer->m_nSlot : -1;
    const uint32_t nHostId = m_pHostPlayer ? static_cast<uint32_t>(m_pHostPlayer->m_nPlayerId) : 0;
    // The function pointer is read at each call, so a clock exchanged later takes effect in the
    // exchange too.
    m_Lockstep.SetClock([] { return s_pfnMillisecondClock(); });
    m_Lockstep.SetTransport(GetNetTransport());
    m_Lockstep.Begin(bLocalHost, m_nLocalPlayerIndex, m_nLocalArmySlot, remotes, nHostIndex, nHostId);
    // The filter above let only indexes 0 and 1 through, which keeps this within the array.
    for (const CBattleLockstep::SPeer& peer : m_Lockstep.GetRemotes()) m_anNetPeerIds[peer.nIndex] = peer.nPlayerId;
    m_nFrameLead = CBattleLockstep::TURN_FRAMES;
    // The manager is looked up when a buffer is returned, not now, since it may be gone by then.
    const auto returnBuffer = [](NetBufferHandle hBuffer) {
        if (g_pDPlayManager) g_pDPlayManager->ReturnBuffer(hBuffer);
    };
    m_NetQueue.SetReturnBuffer(returnBuffer);
    m_ChecksumQueue.SetReturnBuffer(returnBuffer);
}

// Both flags only ever go from false to true, so repeated or late messages do no harm. They are
// changed under the mutex that WaitForOpponent's condition is tested under, so no wake-up is
// missed.
void CDDModeBattle3D::SignalLoaded(int nIndex, bool bLoaded, bool bAcked)
{
    if (nIndex < 0 || nIndex > 1) return;
    {
        std::lock_guard lock(m_Loaded.mutex);
        m_Loaded.abLoaded[nIndex] = m_Loaded.abLoaded[nIndex] || bLoaded;
        m_Loaded.abAcked[nIndex] = m_Loaded.abAcked[nIndex] || bAcked;
    }
    m_Loaded.changed.notify_all();
}

// Runs apart from the game thread, so it touches no army: it sets flags, answers the loaded
// message and queues the rest for MP_ProcessReceivedMessages. The return value decides who keeps
// the receive buffer: NET_S_PENDING once a queue has taken it, S_OK when the network layer may
// have it back.
HRESULT CDDModeBattle3D::HandleNetMessage(void*, uint32_t dwMessageId, void* pMessage)
{
    if (!GetNetTransport()) return E_FAIL;
    switch (dwMessageId) {
    case NET_MSGID_DESTROY_PLAYER: {
        const auto* pDestroy = static_cast<const NetMsgDestroyPlayer*>(pMessage);
        // The game thread takes the army over at its next frame: the armies are its own.
        const int nIndex = pDestroy ? NetIndexOfSender(pDestroy->m_nPlayerId) : -1;
        if (nIndex != -1) {
            // TakeOverDepartedPlayers picks this flag up. The player also counts as loaded and
            // acknowledged, so that a WaitForOpponent still running does not wait for someone who
            // is gone.
            m_abDeparted[nIndex] = true;
            SignalLoaded(nIndex, true, true);
        }
        return S_OK;
    }
    case NET_MSGID_HOST_MIGRATE: {
        const auto* pMigrate = static_cast<const NetMsgHostMigrate*>(pMessage);
        if (pMigrate) {
            // The id is stored before the flag is raised, because MultiplayerChecks reads the id
            // as soon as it sees the flag.
            m_nMigratedHostId = pMigrate->m_nNewHostId;
            m_bHostMigrated = true;
            if (g_pDPlayManager && pMigrate->m_nNewHostId == g_pDPlayManager->GetLocalPlayerID())
                g_pDPlayManager->SetHost(true);
        }
        return S_OK;
    }
    case NET_MSGID_TERMINATE_SESSION: {
        {
            std::lock_guard lock(m_Loaded.mutex);
            m_Loaded.bSessionEnded = true;
        }
        m_Loaded.changed.notify_all();
        for (int i = 0; i < 2; ++i)
            if (m_anNetPeerIds[i] != 0) m_abDeparted[i] = true;
        return S_OK;
    }
    case NET_MSGID_RECEIVE: break;
    default: return S_OK;
    }
    const auto* pReceive = static_cast<const NetMsgReceive*>(pMessage);
    if (!pReceive || pReceive->m_pReceiveData == nullptr || pReceive->m_dwReceiveDataSize == 0) return S_OK;
    const uint8_t* pData = pReceive->m_pReceiveData;
    const int nIndex = NetIndexOfSender(pReceive->m_nSenderId);
    // Answered here and not queued, because WaitForOpponent blocks the game thread without
    // draining the queues; two machines waiting for each other would otherwise never get their
    // acknowledgements.
    if (pData[0] == NETMSG_LOADED) {
        if (pReceive->m_dwReceiveDataSize == 1 && nIndex != -1) {
            GAME_SendAck(static_cast<int>(pReceive->m_nSenderId), NETMSG_LOADED);
            SignalLoaded(nIndex, true, false);
        }
        return S_OK;
    }
    if (pData[0] == NETMSG_ACK) {
        // An acknowledgement is exactly two bytes: its own type, then the type of the message it
        // answers.
        if (pReceive->m_dwReceiveDataSize != 2 || nIndex == -1) return S_OK;
        switch (pData[1]) {
        case NETMSG_LOADED: SignalLoaded(nIndex, false, true); break;
        case NETMSG_BATTLE_OVER: m_abBattleOverAcked[nIndex] = true; break;
        case NETMSG_CHAT: m_abChatAcked[nIndex] = true; break;
        case NETMSG_ARMY_FLAG_RESET: m_abArmyOutAcked[nIndex] = true; break;
        default: break;
        }
        return S_OK;
    }
    // Checksums wait in a queue of their own, so a backlog of them takes no room from orders and
    // frame records.
    CBattleNetQueue& queue = pData[0] == NETMSG_FRAME_CHECKSUMS ? m_ChecksumQueue : m_NetQueue;
    // From here the queue holds the buffer and gives it back through the function set in
    // InitNetworkPlayers.
    if (queue.Push(*pReceive)) return NET_S_PENDING;
    LOG_Write(LOG_LEVEL_BAD_INPUT, "Network message of type %d from player %u dropped: %d messages wait\n", pData[0],
              pReceive->m_nSenderId, CBattleNetQueue::CAPACITY);
    return S_OK;
}

// Blocks until each side has loaded and knows that the other has. Returns true at once without a
// remote player, and false only when the time runs out.
bool CDDModeBattle3D::WaitForOpponent()
{
    if (!HasRemotePlayer()) return true;
    std::vector<uint8_t> loaded{NETMSG_LOADED};
    INetTransport* pTransport = GetNetTransport();
    const auto sendLoaded = [&] {
        if (pTransport) pTransport->SendDirectPlayMessageToAllPlayers(loaded.data(), 1);
    };
    sendLoaded();
    ShowOpponentWaitBox(true);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(s_nLoadedWaitMs);
    std::unique_lock lock(m_Loaded.mutex);
    // Must be called with the mutex held. A session that ended counts as settled, so the battle
    // starts and the departure is dealt with at its first frame.
    const auto settled = [&] {
        if (m_Loaded.bSessionEnded) return true;
        for (int nIndex : m_RemotePlayerIndexes)
            if (!m_Loaded.abLoaded[nIndex] || !m_Loaded.abAcked[nIndex]) return false;
        return true;
    };
    while (!settled()) {
        // Our loaded message is sent again each second until it is acknowledged.
        if (m_Loaded.changed.wait_for(lock, std::chrono::seconds(1), settled)) break;
        // Tested only after a full second without success, so the wait can run past the limit by
        // about that long.
        if (std::chrono::steady_clock::now() >= deadline) {
            LOG_Write(LOG_LEVEL_ERROR, "CDDModeBattle3D: the opponent did not load within %u ms\n", s_nLoadedWaitMs);
            return false;
        }
        // The lock is released while sending, so that the network handler can set the flags in the
        // meantime.
        lock.unlock();
        sendLoaded();
        lock.lock();
    }
    lock.unlock();
    ShowOpponentWaitBox(false);
    return true;
}

// Game thread only. Frame records and orders are handled before the checksums that were waiting at
// the same time.
void CDDModeBattle3D::MP_ProcessReceivedMessages()
{
    const auto handle = [this](const CBattleNetQueue::SEntry& entry) {
        MP_HandleMessage(entry.pData, entry.nSize, entry.nSenderId);
    };
    m_NetQueue.Drain(handle);
    m_ChecksumQueue.Drain(handle);
}

// A message passes three gates: its form and the sender's role in NETMSG_Check, the sender being a
// player of this battle, and finally the state of the exchange or the armies. Leftovers from a
// player who has gone are dropped before that and do not count as refused.
void CDDModeBattle3D::MP_HandleMessage(const uint8_t* pData, uint32_t nSize, uint32_t nSenderId)
{
    const CBattleLockstep::SPeer* pSender = m_Lockstep.FindRemoteById(nSenderId);
    if (!pSender && IsLeftPlayer(nSenderId)) {
        LOG_Write(LOG_LEVEL_TRACE, "Network message of type %d from player %u, who left the battle: dropped\n", pData[0],
                  nSenderId);
        return;
    }
    // An unknown sender goes through the check with -1 for index and army and as a joiner, and is
    // turned away after it at the latest.
    const int nIndex = pSender ? pSender->nIndex : -1;
    const int nArmy = pSender ? pSender->nArmySlot : -1;
    const bool bFromHost = pSender && nIndex == m_Lockstep.GetHostIndex();
    const SNetMsgCheck check =
        NETMSG_Check(pData, nSize, ENetMode::Battle, bFromHost ? ENetRole::Host : ENetRole::Joiner, nIndex, nArmy);
    if (check.m_eResult != ENetCheck::Accepted) {
        // Only a Refused result raises the counter; other results short of Accepted are just
        // logged.
        if (check.m_eResult == ENetCheck::Refused) ++m_nRefusedMessages;
        NETMSG_LogRefused(check, nSenderId);
        return;
    }
    // Everything below comes from the other human of the battle only.
    if (!pSender) {
        ++m_nRefusedMessages;
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Network message of type %d from player %u, not a player of the battle\n",
                  pData[0], nSenderId);
        return;
    }
    const int nFrame = B3D_GetFrameCounter();
    bool bAccepted = true;
    switch (pData[0]) {
    case NETMSG_BATTLE_OVER:
        // Acknowledged each time it arrives: the sender repeats the message until an
        // acknowledgement gets through, and setting the flag again changes nothing.
        GAME_SendAck(static_cast<int>(nSenderId), NETMSG_BATTLE_OVER);
        m_bBattleOver = true;
        break;
    case NETMSG_FRAME_DATA: bAccepted = m_Lockstep.OnFrameRecord(pData, nSize, nIndex, nSenderId, nFrame); break;
    case NETMSG_FRAME_REQUEST: bAccepted = m_Lockstep.OnFrameRequest(pData, nSize, nIndex, nSenderId); break;
    case NETMSG_FRAME_CHECKSUMS: bAccepted = m_Lockstep.OnChecksums(pData, nSize, nIndex); break;
    case NETMSG_ESC_MENU:
        LOG_Write(LOG_LEVEL_TRACE, "OPTS rece %d\n", pData[1]);
        ShowOpponentPaused(pData[1] == 1);
        break;
    case NETMSG_CHAT: {
        GAME_SendAck(static_cast<int>(nSenderId), NETMSG_CHAT);
        // The check found the line's zero; the chat shows the line as text.
        OnChatMessage(pData, nSize);
        break;
    }
    case NETMSG_ROUND_TRIP: GAME_SendAck(static_cast<int>(nSenderId), NETMSG_ROUND_TRIP); break;
    case NETMSG_ARMY_FLAG_RESET: {
        // Only the machine that sees our army beaten may say so; the acknowledgement stops its repeats.
        GAME_SendAck(static_cast<int>(nSenderId), NETMSG_ARMY_FLAG_RESET);
        CArmy* pLocal = m_pBattlefield ? m_pBattlefield->GetArmies().FindBySlot(m_nLocalArmySlot) : nullptr;
        // Our own battle must already have the army beaten; otherwise the message counts as
        // refused and the army plays on.
        if (pLocal && pLocal->m_bDefeated) pLocal->m_bActive = false;
        else bAccepted = false;
        break;
    }
    default: break;
    }
    if (!bAccepted) {
        ++m_nRefusedMessages;
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Network message of type %d from player %u refused by the battle's state\n",
                  pData[0], nSenderId);
    }
}

// Covers a departure that has run as well as one still queued, so that an army never gets a second
// one.
bool CDDModeBattle3D::HasDepartureOf(int nArmySlot) const
{
    if (nArmySlot < 0 || nArmySlot >= CBattleInfo::SIDE_COUNT) return false;
    if (m_abDepartureRun[nArmySlot]) return true;
    for (const auto& pInfo : m_DispatchedOrders)
        if (pInfo->m_pOrder && pInfo->m_pOrder->m_bArmyOrder && pInfo->m_pOrder->m_nType == ARMY_ORDER_DEPARTURE &&
            pInfo->m_nArmySlot == nArmySlot)
            return true;
    return false;
}

// Does nothing if the army already has a departure. The range is tested here too, since
// HasDepartureOf answers false for a slot out of range.
void CDDModeBattle3D::QueueDeparture(int nArmySlot)
{
    if (nArmySlot < 0 || nArmySlot >= CBattleInfo::SIDE_COUNT || HasDepartureOf(nArmySlot)) return;
    auto pOrder = new COrder(ARMY_ORDER_DEPARTURE, CPt2i(0, 0), -1, COrientation());
    pOrder->m_bArmyOrder = true;
    auto pInfo = std::make_unique<COrderInformation>(nArmySlot, 0, NetNextRunFrame(), pOrder);
    // Recorded like any other order, so that the replay hands the army to the computer at the same
    // frame.
    if (m_BattleInfo.m_bRecordReplay && !m_BattleInfo.m_bPlayReplay) m_ReplayData.AddOrder(*pInfo);
    m_DispatchedOrders.InsertSorted(pInfo.release());
}

// Turns the flags set by the network handler and by RunDeparture into changes on the game thread.
// The order of the steps matters: whatever needs the peer or his connected record comes before
// these are removed.
void CDDModeBattle3D::TakeOverDepartedPlayers()
{
    for (int nIndex = 0; nIndex < 2; ++nIndex) {
        // Reading and clearing in one step means a departure is handled once, and one flagged
        // meanwhile is kept for the next frame.
        if (!m_abDeparted[nIndex].exchange(false)) continue;
        const int nArmySlot = ArmySlotOfIndex(nIndex);
        const CBattleLockstep::SPeer* pGone = m_Lockstep.FindRemote(nIndex);
        if (nIndex == m_nLocalPlayerIndex || !pGone) continue;
        LOG_Write(NET_LEFT_LOG_LEVEL, "The player of index %d left; the computer leads army %d\n", nIndex, nArmySlot);
        // Remembered so that messages still queued from him are dropped quietly instead of being
        // counted as refused.
        m_anLeftPeerIds[nIndex] = pGone->nPlayerId;
        // Needs his name from the connected players, so it must come before the list is rebuilt
        // below.
        ShowPlayerLeft(nIndex);
        m_Lockstep.RemovePeer(nIndex);
        // A player who left in his ESC menu no longer pauses anything.
        ShowOpponentPaused(false);
        m_anNetPeerIds[nIndex] = 0;
        std::erase(m_RemotePlayerIndexes, nIndex);
        {
            CMultiPlayerInfoList& block = m_BattleInfo.m_Players;
            std::lock_guard<std::recursive_mutex> lock(block.GetLock());
            // The connected list is built anew and swapped in under the lock; the player's record
            // moves to the computer players.
            CMultiPlayerInfoPtrList kept;
            for (const auto& pPlayer : block.m_ConnectedPlayers) {
                if (pPlayer->m_nSlot == nIndex) block.m_ComputerPlayers.InsertSorted(pPlayer);
                else kept.InsertSorted(pPlayer);
            }
            block.m_ConnectedPlayers = std::move(kept);
        }
        // The last opponent gone: what both machines agreed on runs as agreed, then the orders not yet sent run
        // here, due no earlier than now.
        if (!m_Lockstep.IsActive()) {
            CNetBattleView view(*this, 0);
            // May itself queue the departure he sent before going, so it has to run before the
            // test for one below; otherwise a player who left by the menu would be reported as
            // lost.
            m_Lockstep.ApplyRemaining(view);
        }
        // A player who left by the menu sent his departure before he went; one gone without it was lost.
        if (!HasDepartureOf(nArmySlot) && !m_bBattleOver) ReportPeerLost(nIndex);
        // Has no effect if his own departure has run or is waiting.
        QueueDeparture(nArmySlot);
        if (!m_Lockstep.IsActive())
            if (std::unique_ptr<CMultiBttlFrameData> pLeft = m_Lockstep.TakeOutgoing())
                while (std::unique_ptr<COrderInformation> pInfo = pLeft->m_Orders.PopFront()) {
                    // Nobody is left to agree a frame with, so an order due at or before the
                    // current frame, say 118 at counter 120, runs at 121.
                    pInfo->m_nStartFrame = std::max(pInfo->m_nStartFrame, NetNextRunFrame());
                    if (m_BattleInfo.m_bRecordReplay && !m_BattleInfo.m_bPlayReplay) m_ReplayData.AddOrder(*pInfo);
                    m_DispatchedOrders.InsertSorted(pInfo.release());
                }
    }
}

bool CDDModeBattle3D::IsLeftPlayer(uint32_t nPlayerId) const
{
    // The test for 0 keeps an entry that was never filled from matching.
    return nPlayerId != 0 && (m_anLeftPeerIds[0] == nPlayerId || m_anLeftPeerIds[1] == nPlayerId);
}

// Builds the chat line from the name and the translated text, joined by a space only if there is a
// name. Either part may be missing; the line is cut to what the chat takes.
void CDDModeBattle3D::ShowPlayerLeft(int nIndex)
{
    std::u16string line;
    {
        CMultiPlayerInfoList& block = m_BattleInfo.m_Players;
        std::lock_guard<std::recursive_mutex> lock(block.GetLock());
        for (const auto& pPlayer : block.m_ConnectedPlayers)
            if (pPlayer->m_nSlot == nIndex && pPlayer->m_pPlayerInfo) line = pPlayer->m_pPlayerInfo->m_strName;
    }
    CLocalTextManager* pTexts = GAME_GetTextManager();
    const CTextBlock* pText =
        pTexts && pTexts->HasTextKey(NET_PLAYER_LEFT_TEXT) ? pTexts->GetTextBlockByTag(NET_PLAYER_LEFT_TEXT) : nullptr;
    if (pText && pText->GetText()) line += (line.empty() ? u"" : u" ") + std::u16string(pText->GetText());
    if (line.size() > CHAT_MAX_CHARS) line.resize(CHAT_MAX_CHARS);
    AddChatLine(line);
}

void CDDModeBattle3D::ReportPeerLost(int nIndex)
{
    m_bPeerLost = true;
    LOG_Write(LOG_LEVEL_BAD_INPUT, "The connection to the player of index %d was lost at frame %d\n", nIndex,
              B3D_GetFrameCounter());
    // On screen the game-aborted box says so; its closing goes to the main menu. The computer leads the army
    // meanwhile, and headless the battle plays on.
    if (GetScene() != nullptr) ShowGameAborted();
}

// Runs before each frame of a two-player battle and clears bProcess if the frame has to wait.
// Messages come first, so that the migration, the departures and the exchange all see what has
// arrived.
void CDDModeBattle3D::MultiplayerChecks(bool& bProcess)
{
    if (m_BattleInfo.m_nGameKind != GAME_KIND_TWO_PLAYERS || m_BattleInfo.m_bPlayReplay) return;
    MP_ProcessReceivedMessages();
    const SNetChecksTimer timer;
    // Host migration is settled before departures, while a departed peer can still be found in the
    // exchange.
    if (m_bHostMigrated.exchange(false)) {
        const uint32_t nNewHost = m_nMigratedHostId;
        const bool bLocal = g_pDPlayManager && nNewHost == g_pDPlayManager->GetLocalPlayerID();
        const CBattleLockstep::SPeer* pPeer = m_Lockstep.FindRemoteById(nNewHost);
        CNetBattleView view(*this, GetNetFrameCost(m_dwLastFrameProcessingTime));
        // The index is -1 if the new host is neither this machine nor a known peer.
        m_Lockstep.OnHostMigrated(view, bLocal, bLocal ? m_nLocalPlayerIndex : pPeer ? pPeer->nIndex : -1, nNewHost);
    }
    TakeOverDepartedPlayers();
    // Once the last opponent has been taken out, neither pacing nor exchange holds a frame back.
    if (!m_Lockstep.IsActive()) return;
    // The pace the slower machine sets, give or take the stall's draw; before the exchange, so that a merged
    // record is applied only with the frame it belongs to.
    const int nInterval = m_Lockstep.GetTargetFrameInterval();
    // With an interval of 100 ms and a jitter of -50 to 50, the frame waits until 50 to 150 ms
    // have passed since the last one. The comparison is signed because a short interval plus a
    // negative jitter can fall below zero.
    if (bProcess && nInterval > 0 &&
        static_cast<int64_t>(s_pfnMillisecondClock() - m_dwLastProcessTime) < nInterval + m_nStallJitter)
        bProcess = false;
    CNetBattleView view(*this, GetNetFrameCost(m_dwLastFrameProcessingTime));
    // Called even when the pacing holds the frame back, so that records and requests keep flowing.
    m_Lockstep.Check(view, bProcess);
}

// Hands the exchange the finished frame's number, state checksum and draw count, the values on
// which both machines have to agree.
void CDDModeBattle3D::AfterNetworkFrame()
{
    if (m_nLocalPlayerIndex == -1) return;
    m_Lockstep.OnFrameProcessed(B3D_GetFrameCounter(), GetStateChecksum(),
                                static_cast<uint32_t>(MATH_GetRandomDrawCount()));
    // The pacing is the machine's own: stream 1.
    m_nStallJitter = MATH_RandInt(-50, 50, RAND_STREAM_EFFECTS);
}

// Meant to be called repeatedly: each call sends only to peers who have not acknowledged and whose
// last message is at least RESEND_MS old.
void CDDModeBattle3D::MP_SendBattleOver()
{
    const uint8_t message = NETMSG_BATTLE_OVER;
    const uint32_t dwNow = s_pfnMillisecondClock();
    for (int i = 0; i < 2; ++i) {
        if (!m_Lockstep.FindRemote(i) || m_abBattleOverAcked[i]) continue;
        if (m_adwBattleOverSendTime[i] != CBattleLockstep::NEVER && dwNow - m_adwBattleOverSendTime[i] < RESEND_MS) continue;
        if (INetTransport* pTransport = GetNetTransport())
            pTransport->SendDirectPlayMessageToThisPlayer(m_Lockstep.FindRemote(i)->nPlayerId, &message, 1);
        m_adwBattleOverSendTime[i] = dwNow;
    }
}

// Polled by the machine whose player ended the battle, and true while an answer is outstanding.
// The wait is limited by OPPONENT_WAIT_MS, counted from the first call.
bool CDDModeBattle3D::IsWaitingForBattleOverAcks()
{
    if (!m_bEndedByLocalPlayer || !HasRemotePlayer() || m_BattleInfo.m_bPlayReplay) return false;
    const uint32_t dwNow = s_pfnMillisecondClock();
    if (m_dwBattleOverWaitStart == CBattleLockstep::NEVER) m_dwBattleOverWaitStart = dwNow;
    // The other machine may be waiting for us too: its messages are answered meanwhile.
    MP_ProcessReceivedMessages();
    bool bWaiting = false;
    for (const CBattleLockstep::SPeer& peer : m_Lockstep.GetRemotes()) {
        // A player who left, or a session that ended, acknowledges nothing.
        if (m_abDeparted[peer.nIndex]) continue;
        if (!m_abBattleOverAcked[peer.nIndex]) bWaiting = true;
        // An army-out message is awaited only if one was sent to this peer.
        if (m_adwArmyOutSendTime[peer.nIndex] != CBattleLockstep::NEVER && !m_abArmyOutAcked[peer.nIndex]) bWaiting = true;
    }
    if (!bWaiting) return false;
    if (dwNow - m_dwBattleOverWaitStart < OPPONENT_WAIT_MS) return true;
    LOG_Write(LOG_LEVEL_WARNING, "CDDModeBattle3D: the end of the battle was not acknowledged within %u ms\n",
              OPPONENT_WAIT_MS);
    return false;
}

void CDDModeBattle3D::MP_SendArmyDefeated(uint32_t nPlayerId, int nIndex)
{
    const uint8_t message = NETMSG_ARMY_FLAG_RESET;
    // Cleared before sending, because the answer may arrive on the network thread before the send
    // returns.
    m_abArmyOutAcked[nIndex] = false;
    if (INetTransport* pTransport = GetNetTransport()) pTransport->SendDirectPlayMessageToThisPlayer(nPlayerId, &message, 1);
    m_adwArmyOutSendTime[nIndex] = s_pfnMillisecondClock();
}

// Sent once, without acknowledgement or repeat.
void CDDModeBattle3D::MP_SendEscMenuState(bool bOpened)
{
    if (!HasRemotePlayer()) return;
    const uint8_t message[2] = {NETMSG_ESC_MENU, static_cast<uint8_t>(bOpened ? 1 : 0)};
    if (INetTransport* pTransport = GetNetTransport()) pTransport->SendDirectPlayMessageToAllPlayers(message, 2);
}

void CDDModeBattle3D::ShowOpponentPaused(bool bPaused)
{
    m_bOpponentPaused = bPaused;
    if (CDDScene* pScene = GetScene())
        if (CDDSprite* pSprite = pScene->GetSprite(OPPONENT_PAUSED_SPRITE)) pSprite->SetVisible(bPaused);
}

void CDDModeBattle3D::OnEscMenuOpened()
{
    MP_SendEscMenuState(true);
}

// Takes each beaten army out here and tells the player who leads it, repeating until he
// acknowledges. A defeat of the local army matches no peer and sends nothing.
void CDDModeBattle3D::EndDefeatedArmies()
{
    if (!m_pBattlefield) return;
    const uint32_t dwNow = s_pfnMillisecondClock();
    for (CArmy* pArmy : m_pBattlefield->GetArmies()) {
        if (pArmy->m_bDefeated) pArmy->m_bActive = false;
        if (!HasRemotePlayer() || !pArmy->m_bDefeated) continue;
        for (const CBattleLockstep::SPeer& peer : m_Lockstep.GetRemotes()) {
            if (peer.nArmySlot != pArmy->m_nSlot || m_abArmyOutAcked[peer.nIndex]) continue;
            const uint32_t dwSent = m_adwArmyOutSendTime[peer.nIndex];
            // The unsigned difference stays right when the millisecond clock wraps: sent at
            // 0xFFFFFFF0 and now at 0x10 gives 32 ms.
            if (dwSent == CBattleLockstep::NEVER || dwNow - dwSent >= RESEND_MS) MP_SendArmyDefeated(peer.nPlayerId, peer.nIndex);
        }
    }
}

// Only the first call counts. With an opponent the player does not go at once: his departure
// travels through the exchange as an order, so that both machines hand his army over at the same
// frame, and IsLeaveDone tells when he may go.
void CDDModeBattle3D::LeaveNetworkBattle()
{
    if (m_bLeaving) return;
    m_bLeaving = true;
    m_dwLeaveTime = s_pfnMillisecondClock();
    if (!HasRemotePlayer() || m_nLocalArmySlot < 0) {
        SetNextMode(MODE_MAIN_MENU);
        return;
    }
    auto pOrder = new COrder(ARMY_ORDER_DEPARTURE, CPt2i(0, 0), -1, COrientation());
    pOrder->m_bArmyOrder = true;
    m_Lockstep.AddLocalOrder(std::make_unique<COrderInformation>(m_nLocalArmySlot, 0, GetPlayerOrderStartFrame(), pOrder));
    // Comes after the order has been added, so that the departure is already among the outgoing
    // orders when it is marked.
    m_Lockstep.MarkDeparture();
}

bool CDDModeBattle3D::IsLeaveDone() const
{
    if (!m_bLeaving) return false;
    // The slot test comes first because it guards the array index. The time limit lets the player
    // go even if the opponent no longer answers and the order never runs.
    return m_nLocalArmySlot < 0 || m_abDepartureRun[m_nLocalArmySlot] ||
           s_pfnMillisecondClock() - m_dwLeaveTime >= DEPARTURE_WAIT_MS;
}

void CDDModeBattle3D::RunDeparture(CArmy& army)
{
    if (army.m_nSlot < 0 || army.m_nSlot >= CBattleInfo::SIDE_COUNT) return;
    // Ends the wait in IsLeaveDone on the leaver's machine and keeps QueueDeparture from adding
    // another for this army.
    m_abDepartureRun[army.m_nSlot] = true;
    army.m_Player.m_nControllerKind = CPlayer::CONTROLLER_COMPUTER;
    army.m_bHuman = false;
    army.m_bLocalHuman = false;
    // The battle info holds its own copy of the side's player, which has to change along with the
    // army's.
    m_BattleInfo.m_Sides[army.m_nSlot].m_Player.m_nControllerKind = CPlayer::CONTROLLER_COMPUTER;
    LOG_Write(LOG_LEVEL_WARNING, "The computer leads army %d from frame %d\n", army.m_nSlot, B3D_GetFrameCounter());
    // The other player sends and merges nothing after his departure: he is gone from this frame on, on both
    // machines alike, not only once his leaving reaches the network. The next frame takes him out as a lost
    // player (his departure has run: none is queued again): nothing waits for him, and a main menu asked for
    // here afterwards leaves at once, without a departure of ours that his machine's replay never saw.
    if (const CBattleLockstep::SPeer* pPeer = FindRemoteOfArmy(army.m_nSlot)) m_abDeparted[pPeer->nIndex] = true;
}
