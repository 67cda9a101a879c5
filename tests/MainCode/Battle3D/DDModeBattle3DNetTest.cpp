// Tests of the two-player demo battle on a recording transport, the other machine played by the test on the
// network thread: the loaded wait, every received message checked against the battle's state, the queue's
// ten places, departures that reach the armies only as orders run at a frame, and each frame's checksum sent.
#include "DemoBattleModeFixture.h"

#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DDDlgLoading.h"
#include "MainCode/Multiplayer/MultiBttlFrameData.h"
#include "MainCode/Multiplayer/MultiPlayerInfo.h"
#include "MainCode/Multiplayer/NetMessageCatalogue.h"
#include "MainCode/Multiplayer/RecordingNetTransport.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Units/OrderInformation.h"
#include "MainCode/Units/Unit.h"
#include "Math/RandStream.h"
#include "Platform/NetSession.h"
#include "Platform/TempFolder.h"
#include "System/GameFlags.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t s_nNetTestNow = 100000;
uint32_t NetTestNow()
{
    return s_nNetTestNow;
}

constexpr uint32_t LOCAL_ID = 11;
constexpr uint32_t OTHER_ID = 22;

class DDModeBattle3DNetDemo : public CDemoBattleModeTest {
protected:
    void SetUp() override
    {
        CDemoBattleModeTest::SetUp();
        if (IsSkipped()) return;
        m_nLocalIdBefore = PLAYER_GetLocalPlayerId();
        PLAYER_SetLocalPlayerId(0);
    }
    void TearDown() override
    {
        if (!IsSkipped()) PLAYER_SetLocalPlayerId(m_nLocalIdBefore);
        CDDModeBattle3D::s_nLoadedWaitMs = CDDModeBattle3D::OPPONENT_WAIT_MS;
        CDemoBattleModeTest::TearDown();
    }

    // The demo battle between two players, this machine the host with army 0, the other index 1 with army 1.
    // The other machine answers the loaded wait from the network thread unless bSilent.
    std::unique_ptr<CDDModeBattle3D> StartTwoPlayerBattle(bool bRecord = false, bool bScene = false, bool bSilent = false)
    {
        std::string reason;
        std::unique_ptr<CBattleInfo> pInfo = CBattleScenario::MakeDemoBattleInfo(false, reason);
        if (!pInfo) return nullptr;
        pInfo->m_nGameKind = CDDModeBattle3D::GAME_KIND_TWO_PLAYERS;
        pInfo->m_bRecordReplay = bRecord;
        pInfo->m_nRandomSeed = 4242;
        for (int nSlot : {0, 1}) {
            pInfo->m_Sides[nSlot].m_Player.m_nControllerKind = CPlayer::CONTROLLER_HUMAN;
            pInfo->m_Sides[nSlot].m_Player.m_nPlayerId = nSlot;
            auto pPlayer = std::make_shared<CMultiPlayerInfo>();
            pPlayer->m_nPlayerId = static_cast<int32_t>(nSlot == 0 ? LOCAL_ID : OTHER_ID);
            pPlayer->m_nSlot = nSlot;
            pPlayer->m_nBattleSide = nSlot;
            pPlayer->m_pPlayerInfo = std::make_unique<NetPlayerInfo>();
            pPlayer->m_pPlayerInfo->m_dwPlayerFlags = nSlot == 0 ? NET_PLAYER_HOST | NET_PLAYER_LOCAL : 0;
            pInfo->m_Players.m_ConnectedPlayers.InsertSorted(pPlayer);
        }
        pInfo->m_Players.m_bIsHost = true;
        auto pMode = std::make_unique<CDDModeBattle3D>(std::make_unique<CModeTransition>(std::move(pInfo)));
        pMode->SetNetTransport(&m_Net);
        if (bScene) pMode->AdoptScene(std::make_unique<C3DScrollScene>(nullptr));
        std::atomic<bool> bDone{false};
        std::thread other([&] {
            while (!bDone && !bSilent) {
                Receive(*pMode, {NETMSG_LOADED});
                Receive(*pMode, {NETMSG_ACK, NETMSG_LOADED});
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        EXPECT_EQ(pMode->Init(), S_OK);
        bDone = true;
        other.join();
        return pMode;
    }
    // A message of the other machine (or of nSender) through the network handler; its answer.
    static HRESULT Receive(CDDModeBattle3D& mode, Bytes bytes, uint32_t nSender = OTHER_ID)
    {
        NetMsgReceive message;
        message.m_nSenderId = nSender;
        message.m_pReceiveData = bytes.data();
        message.m_dwReceiveDataSize = static_cast<uint32_t>(bytes.size());
        // The handler keeps queued bytes: the test keeps them alive in its store.
        s_Kept.push_back(std::move(bytes));
        message.m_pReceiveData = s_Kept.back().data();
        return mode.HandleNetMessage(nullptr, NET_MSGID_RECEIVE, &message);
    }
    static void Drain(CDDModeBattle3D& mode) { mode.MP_ProcessReceivedMessages(); }

    CRecordingNetTransport m_Net;
    int32_t m_nLocalIdBefore = 1;
    static inline std::deque<Bytes> s_Kept;
};

Bytes NetDemoChat(const char16_t* pszLine)
{
    Bytes bytes(NETMSG_CHAT_BYTES_BATTLE, 0);
    bytes[0] = NETMSG_CHAT;
    for (int i = 0; pszLine[i] != 0; ++i) {
        bytes[1 + 2 * i] = static_cast<uint8_t>(pszLine[i] & 0xFF);
        bytes[2 + 2 * i] = static_cast<uint8_t>(pszLine[i] >> 8);
    }
    return bytes;
}

}  // namespace

TEST_F(DDModeBattle3DNetDemo, TheHostFindsTheOtherPlayerWaitsForItsLoadedMessageAndTellsItsOwnOnce)
{
    auto pMode = StartTwoPlayerBattle();
    ASSERT_TRUE(pMode);
    EXPECT_EQ(pMode->GetLocalPlayerIndex(), 0);
    EXPECT_EQ(pMode->m_nLocalArmySlot, 0);
    EXPECT_EQ(pMode->m_RemotePlayerIndexes, std::vector<int>{1});
    EXPECT_TRUE(pMode->m_Lockstep.IsHost());
    EXPECT_TRUE(pMode->HasRemotePlayer());
    ASSERT_NE(pMode->m_pHostPlayer, nullptr);
    EXPECT_EQ(pMode->m_pHostPlayer->m_nSlot, 0);
    EXPECT_GE(m_Net.Count(NETMSG_LOADED), 1);
}

// While this machine waits for the other one, a box over the loading bar says so; his loaded message closes it.
TEST_F(DDModeBattle3DNetDemo, TheLoadingBarSaysItWaitsForTheOpponentUntilHisLoadedMessageComes)
{
    auto pMode = StartTwoPlayerBattle(false, true);
    ASSERT_TRUE(pMode);
    const CDDDialog* pLoading = pMode->GetDialog();
    ASSERT_NE(pLoading, nullptr);
    EXPECT_EQ(pLoading->GetDialogID(), DIALOG_ID_LOADING);
    const auto* pBox = dynamic_cast<const CDDDlgClickableImage*>(pLoading->GetChild());
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->m_strTextKey, "LOCALTEXT_MULTIPLAY_WAITING_FOR_OPPONENT_DN");
    EXPECT_TRUE(pBox->IsClosing());
}

TEST_F(DDModeBattle3DNetDemo, AnOpponentNotLoadedWithinTheWaitAbortsTheGameThroughItsBoxToTheMainMenu)
{
    CDDModeBattle3D::s_nLoadedWaitMs = 1500;
    for (const bool bScene : {true, false}) {
        SCOPED_TRACE(bScene ? "on the screen" : "headless");
        auto pMode = StartTwoPlayerBattle(false, bScene, true);
        ASSERT_TRUE(pMode);
        // Our loaded message went again each second of the wait.
        EXPECT_GE(m_Net.Count(NETMSG_LOADED), 2);
        if (!bScene) {
            // No screen to show the box on: straight to the main menu.
            EXPECT_TRUE(pMode->IsFinished());
            EXPECT_EQ(pMode->GetTransition()->GetNextMode(), MODE_MAIN_MENU);
            continue;
        }
        EXPECT_FALSE(pMode->IsFinished());
        ASSERT_TRUE(pMode->IsGameAbortedShown());
        const auto* pBox = dynamic_cast<const CDDDlgClickableImage*>(pMode->GetDialog());
        ASSERT_NE(pBox, nullptr);
        EXPECT_EQ(pBox->m_strTextKey, "LOCALTEXT_MULTIPLAY_GAME_ABORTED");
        // The battle does not run under it.
        pMode->Action();
        EXPECT_EQ(B3D_GetFrameCounter(), 0);
        EXPECT_FALSE(pMode->IsFinished());
        const CPt2i at(400, 300);
        pMode->HandleMessage(nullptr, MSG_MOUSEMOVE, 0, PLAT_MakePointParam(at.x, at.y));
        pMode->HandleMessage(nullptr, MSG_LBUTTONDOWN, 0, PLAT_MakePointParam(at.x, at.y));
        pMode->HandleMessage(nullptr, MSG_LBUTTONUP, 0, PLAT_MakePointParam(at.x, at.y));
        pMode->Action();
        EXPECT_FALSE(pMode->IsGameAbortedShown());
        ASSERT_TRUE(pMode->IsFinished());
        EXPECT_EQ(pMode->GetTransition()->GetNextMode(), MODE_MAIN_MENU);
    }
}

TEST_F(DDModeBattle3DNetDemo, MessagesAreCheckedAgainstTheSenderAndTheBattlesStateBeforeAnyIsRead)
{
    auto pMode = StartTwoPlayerBattle();
    ASSERT_TRUE(pMode);
    CArmy* pLocal = pMode->GetBattlefield()->GetArmies().FindBySlot(0);
    ASSERT_NE(pLocal, nullptr);
    const struct {
        Bytes bytes;
        uint32_t nSender;
        bool bRefused;
    } cases[] = {
        {{NETMSG_BATTLE_OVER}, 99, true},          // not a player of the battle
        {{NETMSG_ARMY_FLAG_RESET}, OTHER_ID, true}, // our army is not beaten here
        {{NETMSG_FRAME_REQUEST, 1, 0}, OTHER_ID, true},
        {{NETMSG_ESC_MENU, 2}, OTHER_ID, true},
        {{NETMSG_START}, OTHER_ID, false},         // the lobby's: dropped quietly
        {NetDemoChat(u"%s%n hello"), OTHER_ID, false},    // a line of text, never a format
        {{NETMSG_ESC_MENU, 1}, OTHER_ID, false},
    };
    for (const auto& c : cases) {
        const int nBefore = pMode->m_nRefusedMessages;
        EXPECT_EQ(Receive(*pMode, c.bytes, c.nSender), NET_S_PENDING);
        Drain(*pMode);
        EXPECT_EQ(pMode->m_nRefusedMessages - nBefore, c.bRefused ? 1 : 0) << int(c.bytes[0]);
    }
    EXPECT_FALSE(pMode->m_bBattleOver);
    EXPECT_TRUE(pLocal->m_bActive);
    EXPECT_TRUE(pMode->m_bOpponentPaused);
    pLocal->m_bDefeated = true;
    Receive(*pMode, {NETMSG_ARMY_FLAG_RESET});
    Receive(*pMode, {NETMSG_BATTLE_OVER});
    Drain(*pMode);
    EXPECT_FALSE(pLocal->m_bActive);
    EXPECT_TRUE(pMode->m_bBattleOver);
}

TEST_F(DDModeBattle3DNetDemo, TheQueueKeepsTenMessagesAndHandsTheEleventhBackAtOnce)
{
    auto pMode = StartTwoPlayerBattle();
    ASSERT_TRUE(pMode);
    for (int i = 0; i < CBattleNetQueue::CAPACITY; ++i) EXPECT_EQ(Receive(*pMode, {NETMSG_ESC_MENU, 1}), NET_S_PENDING);
    EXPECT_EQ(Receive(*pMode, {NETMSG_ESC_MENU, 0}), S_OK);
    // The other machine's checksums wait apart: a full queue drops no frame's comparison.
    Bytes checksums{NETMSG_FRAME_CHECKSUMS, 1, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0, 9, 0, 0, 0};
    EXPECT_EQ(Receive(*pMode, checksums), NET_S_PENDING);
    Drain(*pMode);
    EXPECT_TRUE(pMode->m_bOpponentPaused);
    EXPECT_EQ(pMode->m_NetQueue.GetCount(), 0);
    EXPECT_EQ(pMode->m_ChecksumQueue.GetCount(), 0);
    EXPECT_EQ(pMode->m_nRefusedMessages, 0);
    // Acknowledgements are noted on the network thread; one from a stranger changes nothing.
    Receive(*pMode, {NETMSG_ACK, NETMSG_BATTLE_OVER}, 99);
    EXPECT_FALSE(pMode->m_abBattleOverAcked[1]);
    Receive(*pMode, {NETMSG_ACK, NETMSG_BATTLE_OVER});
    EXPECT_TRUE(pMode->m_abBattleOverAcked[1]);
}

TEST_F(DDModeBattle3DNetDemo, ALostPlayersArmyGoesToTheComputerByAnOrderAtTheNextFrameAndOrdersNotSentRunHere)
{
    auto pMode = StartTwoPlayerBattle(true);
    ASSERT_TRUE(pMode);
    CArmy* pOther = pMode->GetBattlefield()->GetArmies().FindBySlot(1);
    ASSERT_NE(pOther, nullptr);
    EXPECT_TRUE(pOther->m_Player.IsHuman());
    const CArmy* pLocal = pMode->GetBattlefield()->GetArmies().FindBySlot(0);
    ASSERT_TRUE(pLocal && !pLocal->GetDivisions().empty());
    const int nRecorded = pMode->m_ReplayData.m_Orders.GetCount();
    const int nDivision = pLocal->GetDivisions().front()->m_nNumber;
    auto pOrder = std::make_unique<COrderInformation>(0, nDivision, pMode->GetPlayerOrderStartFrame(),
                                                      new COrder(16, CPt2i(500, 500), -1, COrientation()));
    pMode->RoutePlayerOrder(std::move(pOrder));
    ASSERT_NE(pMode->m_Lockstep.GetOutgoing(), nullptr);

    NetMsgDestroyPlayer destroy;
    destroy.m_nPlayerId = OTHER_ID;
    EXPECT_EQ(pMode->HandleNetMessage(nullptr, NET_MSGID_DESTROY_PLAYER, &destroy), S_OK);
    // The network thread changed no army.
    EXPECT_TRUE(pOther->m_Player.IsHuman());
    bool bProcess = true;
    pMode->MultiplayerChecks(bProcess);
    EXPECT_TRUE(bProcess);
    EXPECT_FALSE(pMode->HasRemotePlayer());
    // He went without his departure: the link was lost, and the battle says so.
    EXPECT_TRUE(pMode->IsPeerLost());
    EXPECT_EQ(pMode->m_Lockstep.GetOutgoing(), nullptr);
    EXPECT_EQ(pMode->m_DispatchedOrders.GetCount(), 2);
    // Both run at the next frame, and the replay keeps them there.
    for (const auto& pInfo : pMode->m_DispatchedOrders) EXPECT_GE(pInfo->m_nStartFrame, B3D_GetFrameCounter() + 1);
    const int nExecuted = pMode->m_nExecutedOrders;
    for (int i = 0; i < 12; ++i) pMode->ProcessFrame();
    EXPECT_EQ(pMode->m_nExecutedOrders - nExecuted, 2);
    EXPECT_FALSE(pOther->m_Player.IsHuman());
    EXPECT_EQ(pMode->m_BattleInfo.m_Sides[1].m_Player.m_nControllerKind, CPlayer::CONTROLLER_COMPUTER);
    // The replay holds both, once each.
    EXPECT_EQ(pMode->m_ReplayData.m_Orders.GetCount() - nRecorded, 2);
    // It starts as the battle did, the army still the other player's: the departure it keeps hands it over.
    CTempFolder folder;
    pMode->SetReplayFolder(folder.Path() + "/");
    std::snprintf(pMode->m_BattleInfo.m_szReplayName, sizeof pMode->m_BattleInfo.m_szReplayName, "left");
    ASSERT_TRUE(pMode->WriteReplay());
    CReplayBttlData written;
    ASSERT_TRUE(written.ReadFile(CReplayBttlData::MakeFileName(folder.Path() + "/", "left")));
    EXPECT_TRUE(written.m_Sides[1].m_Player.IsHuman());
    {
        std::lock_guard<std::recursive_mutex> lock(pMode->m_BattleInfo.m_Players.GetLock());
        EXPECT_EQ(pMode->m_BattleInfo.m_Players.m_ConnectedPlayers.GetCount(), 1);
        EXPECT_EQ(pMode->m_BattleInfo.m_Players.m_ComputerPlayers.GetCount(), 1);
    }
}

TEST_F(DDModeBattle3DNetDemo, EachProcessedFrameSendsItsChecksumAtTheNextTurnAndWaitsForTheMergedRecord)
{
    CDDModeBattle3D::SetMillisecondClock(NetTestNow);
    auto pMode = StartTwoPlayerBattle();
    ASSERT_TRUE(pMode);
    pMode->m_nTickInterval = 0;
    for (int i = 0; i < 5; ++i) pMode->SpecificAction();
    EXPECT_EQ(B3D_GetFrameCounter(), 5);
    // Frame 5 needs the merged record of frame 5, which needs the other machine's record.
    pMode->SpecificAction();
    EXPECT_EQ(B3D_GetFrameCounter(), 5);
    EXPECT_EQ(m_Net.Count(NETMSG_FRAME_CHECKSUMS), 1);
    CMultiBttlFrameData record;
    record.m_nFrameNumber = 5;
    Bytes bytes{NETMSG_FRAME_DATA};
    record.AppendTo(bytes);
    Receive(*pMode, bytes);
    pMode->SpecificAction();
    EXPECT_EQ(B3D_GetFrameCounter(), 6);
    EXPECT_EQ(m_Net.Count(NETMSG_FRAME_DATA), 1);
    // From now on the agreed 100 ms, give or take 50, lie between two frames.
    EXPECT_EQ(pMode->m_Lockstep.GetTargetFrameInterval(), 100);
    s_nNetTestNow += 49;
    pMode->SpecificAction();
    EXPECT_EQ(B3D_GetFrameCounter(), 6);
    s_nNetTestNow += 102;
    pMode->SpecificAction();
    EXPECT_EQ(B3D_GetFrameCounter(), 7);
    CDDModeBattle3D::SetMillisecondClock(nullptr);
}

TEST_F(DDModeBattle3DNetDemo, TheMainMenuAskedForIsADepartureSentAsTheLastOrderAndLeftWhenItRunsOrAfterItsWait)
{
    CDDModeBattle3D::SetMillisecondClock(NetTestNow);
    for (const bool bRuns : {true, false}) {
        auto pMode = StartTwoPlayerBattle();
        ASSERT_TRUE(pMode);
        ASSERT_TRUE(pMode->SetNextMode(MODE_MAIN_MENU));
        EXPECT_TRUE(pMode->IsLeaving());
        ASSERT_TRUE(pMode->IsModeRequestAllowed());
        const CMultiBttlFrameData* pOutgoing = pMode->m_Lockstep.GetOutgoing();
        ASSERT_NE(pOutgoing, nullptr);
        ASSERT_EQ(pOutgoing->m_Orders.GetCount(), 1);
        const COrderInformation& departure = **pOutgoing->m_Orders.begin();
        EXPECT_EQ(departure.m_nArmySlot, 0);
        EXPECT_EQ(departure.m_pOrder->m_nType, CDDModeBattle3D::ARMY_ORDER_DEPARTURE);
        EXPECT_TRUE(departure.m_pOrder->m_bArmyOrder);
        // No order after it.
        pMode->RoutePlayerOrder(std::make_unique<COrderInformation>(0, 1, 20, new COrder(16, CPt2i(1, 1), -1, COrientation())));
        EXPECT_EQ(pMode->m_Lockstep.GetOutgoing()->m_Orders.GetCount(), 1);
        if (bRuns) {
            pMode->ExecuteArmyOrder(pMode->GetBattlefield()->GetArmies().FindBySlot(0), departure.m_pOrder.get());
            EXPECT_FALSE(pMode->GetBattlefield()->GetArmies().FindBySlot(0)->m_Player.IsHuman());
        } else {
            // A slow peer (a loaded machine) is waited for as long as its link lives: leaving sooner would end
            // this battle without the departure that the other machine runs and records.
            s_nNetTestNow += CNetSession::LINK_LOST_MS;
            pMode->SpecificAction();
            EXPECT_TRUE(pMode->IsModeRequestAllowed()) << "left before a live peer's link could be lost";
            s_nNetTestNow += CDDModeBattle3D::DEPARTURE_WAIT_MS - 1 - CNetSession::LINK_LOST_MS;
            pMode->SpecificAction();
            EXPECT_TRUE(pMode->IsModeRequestAllowed());
            s_nNetTestNow += 1;
        }
        pMode->SpecificAction();
        EXPECT_FALSE(pMode->IsModeRequestAllowed());
        EXPECT_EQ(pMode->GetTransition()->GetNextMode(), MODE_MAIN_MENU);
    }
    CDDModeBattle3D::SetMillisecondClock(nullptr);
}

TEST_F(DDModeBattle3DNetDemo, TheOtherPlayersDepartureRunAtItsFrameEndsHisPartIsToldAndOurMainMenuThenLeavesWithoutAnOrder)
{
    CDDModeBattle3D::SetMillisecondClock(NetTestNow);
    auto pMode = StartTwoPlayerBattle(true);
    ASSERT_TRUE(pMode);
    CArmy* pOther = pMode->GetBattlefield()->GetArmies().FindBySlot(1);
    ASSERT_NE(pOther, nullptr);
    const int nRecorded = pMode->m_ReplayData.m_Orders.GetCount();
    // His departure, merged into the record of a frame, runs here as it runs on his machine.
    auto pDeparture = std::make_unique<COrder>(CDDModeBattle3D::ARMY_ORDER_DEPARTURE, CPt2i(0, 0), -1, COrientation());
    pDeparture->m_bArmyOrder = true;
    pMode->ExecuteArmyOrder(pOther, pDeparture.get());
    EXPECT_FALSE(pOther->m_Player.IsHuman());
    // His machine stops at once: we wait for nothing of his from the next frame on, though the network has
    // not told us he went, and no second departure of his is queued.
    bool bProcess = true;
    pMode->MultiplayerChecks(bProcess);
    EXPECT_TRUE(bProcess);
    EXPECT_FALSE(pMode->HasRemotePlayer());
    EXPECT_FALSE(pMode->m_Lockstep.IsActive());
    EXPECT_EQ(pMode->m_DispatchedOrders.GetCount(), 0);
    // He left; nothing was lost. The screen says that he left, and the checksums his machine sent before it
    // went are his, dropped without a word; a stranger's are still refused.
    EXPECT_FALSE(pMode->IsPeerLost());
    EXPECT_EQ(pMode->m_ChatLines.size(), 1u);
    const Bytes checksums{NETMSG_FRAME_CHECKSUMS, 1, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0, 9, 0, 0, 0};
    const int nRefused = pMode->m_nRefusedMessages;
    Receive(*pMode, checksums);
    Drain(*pMode);
    EXPECT_EQ(pMode->m_nRefusedMessages, nRefused);
    Receive(*pMode, checksums, 99);
    Drain(*pMode);
    EXPECT_EQ(pMode->m_nRefusedMessages, nRefused + 1);
    // The main menu leaves straight away: no departure of ours, which his replay never had, enters ours.
    ASSERT_TRUE(pMode->SetNextMode(MODE_MAIN_MENU));
    EXPECT_FALSE(pMode->IsModeRequestAllowed());
    EXPECT_EQ(pMode->GetTransition()->GetNextMode(), MODE_MAIN_MENU);
    EXPECT_EQ(pMode->m_ReplayData.m_Orders.GetCount(), nRecorded);
    CDDModeBattle3D::SetMillisecondClock(nullptr);
}

TEST_F(DDModeBattle3DNetDemo, TheBattleEndedHereIsHandedOverOnceTheOtherMachineAcknowledgesItLeavesOrThirtySecondsPass)
{
    CDDModeBattle3D::SetMillisecondClock(NetTestNow);
    enum EEnd { ACKNOWLEDGED, SILENT, LEFT };
    for (const EEnd eEnd : {ACKNOWLEDGED, SILENT, LEFT}) {
        SCOPED_TRACE(eEnd);
        m_Net.m_Sent.clear();
        auto pMode = StartTwoPlayerBattle();
        ASSERT_TRUE(pMode);
        // The other player's army is beaten; the end button ends the battle here.
        pMode->GetBattlefield()->GetArmies().FindBySlot(1)->m_bDefeated = true;
        pMode->OnEndButtonClicked();
        pMode->SpecificAction();
        EXPECT_TRUE(pMode->IsModeRequestAllowed()) << "no hand-over before the acknowledgements";
        EXPECT_EQ(m_Net.Count(NETMSG_BATTLE_OVER), 1);
        EXPECT_EQ(m_Net.Count(NETMSG_ARMY_FLAG_RESET), 1);
        // Both repeated every five seconds while not acknowledged.
        s_nNetTestNow += CDDModeBattle3D::RESEND_MS - 1;
        pMode->SpecificAction();
        EXPECT_EQ(m_Net.Count(NETMSG_BATTLE_OVER), 1);
        s_nNetTestNow += 1;
        pMode->SpecificAction();
        EXPECT_EQ(m_Net.Count(NETMSG_BATTLE_OVER), 2);
        EXPECT_EQ(m_Net.Count(NETMSG_ARMY_FLAG_RESET), 2);
        // Messages that come meanwhile are answered: the other machine may wait for us.
        Receive(*pMode, NetDemoChat(u"ok"));
        pMode->SpecificAction();
        EXPECT_EQ(pMode->m_NetQueue.GetCount(), 0);
        EXPECT_EQ(pMode->m_ChatLines.size(), 1u);
        switch (eEnd) {
        case ACKNOWLEDGED:
            Receive(*pMode, {NETMSG_ACK, NETMSG_BATTLE_OVER});
            pMode->SpecificAction();
            EXPECT_TRUE(pMode->IsModeRequestAllowed()) << "the army-out message is not acknowledged yet";
            Receive(*pMode, {NETMSG_ACK, NETMSG_ARMY_FLAG_RESET});
            break;
        case SILENT:
            s_nNetTestNow += CDDModeBattle3D::OPPONENT_WAIT_MS - CDDModeBattle3D::RESEND_MS - 1;
            pMode->SpecificAction();
            EXPECT_TRUE(pMode->IsModeRequestAllowed());
            s_nNetTestNow += 1;
            break;
        case LEFT: {
            NetMsgDestroyPlayer destroy;
            destroy.m_nPlayerId = OTHER_ID;
            pMode->HandleNetMessage(nullptr, NET_MSGID_DESTROY_PLAYER, &destroy);
            break;
        }
        }
        pMode->SpecificAction();
        EXPECT_FALSE(pMode->IsModeRequestAllowed());
        EXPECT_EQ(pMode->GetTransition()->GetNextMode(), MODE_AFTER_BATTLE);
    }
    // A battle the other machine ended waits for nothing.
    auto pMode = StartTwoPlayerBattle();
    ASSERT_TRUE(pMode);
    Receive(*pMode, {NETMSG_BATTLE_OVER});
    pMode->SpecificAction();
    EXPECT_TRUE(pMode->m_bBattleOver);
    pMode->SpecificAction();
    EXPECT_FALSE(pMode->IsModeRequestAllowed());
    CDDModeBattle3D::SetMillisecondClock(nullptr);
}

TEST_F(DDModeBattle3DNetDemo, TheDecisiveArmyIsTheFirstOfTheStrongestStillStandingAndNotBeaten)
{
    auto pMode = StartTwoPlayerBattle();
    ASSERT_TRUE(pMode);
    CBattlefield& field = *pMode->GetBattlefield();
    ASSERT_EQ(field.GetArmies().GetCount(), 2);
    CArmy* apArmies[2] = {field.GetArmies().FindBySlot(0), field.GetArmies().FindBySlot(1)};
    ASSERT_TRUE(apArmies[0] && apArmies[1]);
    const int s0 = apArmies[0]->GetStrength(true, true), s1 = apArmies[1]->GetStrength(true, true);
    ASSERT_TRUE(s0 > 0 && s1 > 0);
    const int nFirst = (*field.GetArmies().begin())->m_nSlot;
    const struct {
        const char* pszWhat;
        bool abRouted[2];
        bool bBeaten0;
        bool bGone1;
        int nSlot;
    } cases[] = {
        {"both fight: the stronger", {false, false}, false, false, s1 > s0 ? 1 : 0},
        {"the first routed counts nothing", {true, false}, false, false, 1},
        {"the second routed", {false, true}, false, false, 0},
        {"a tie keeps the earlier", {true, true}, false, false, nFirst},
        {"a beaten army never decides", {false, true}, true, false, 1},
        {"none standing and not beaten", {false, false}, true, true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        for (CUnit* pUnit : field.GetUnits())
            if (pUnit->m_nArmySlot == 0 || pUnit->m_nArmySlot == 1) pUnit->m_bRouted = c.abRouted[pUnit->m_nArmySlot];
        apArmies[0]->m_bDefeated = c.bBeaten0;
        apArmies[1]->m_bActive = !c.bGone1;
        pMode->PickDecisiveEnemyArmy();
        EXPECT_EQ(pMode->m_pDecisiveArmy ? pMode->m_pDecisiveArmy->m_nSlot : -1, c.nSlot);
    }
}

TEST_F(DDModeBattle3DNetDemo, AComputersDecisiveArmyEndsTheBattleAtOnceAHumansGetsItsPlayerAloneTheEndBox)
{
    const struct {
        const char* pszWhat;
        int nBeaten;
        bool bOtherComputer;
        bool bOverAtOnce;
        bool bBox;
    } cases[] = {
        {"ours decides", 1, false, false, true},
        {"the other player's decides", 0, false, false, false},
        {"the computer's decides", 0, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        auto pMode = StartTwoPlayerBattle(false, true);
        ASSERT_TRUE(pMode);
        pMode->CloseDialog();
        const CArmyList& armies = pMode->GetBattlefield()->GetArmies();
        armies.FindBySlot(c.nBeaten)->m_bDefeated = true;
        if (c.bOtherComputer) armies.FindBySlot(1)->m_Player.m_nControllerKind = CPlayer::CONTROLLER_COMPUTER;
        pMode->WatchForEndBox(5000);
        EXPECT_EQ(pMode->m_bBattleOver, c.bOverAtOnce);
        pMode->WatchForEndBox(20001);
        EXPECT_EQ(pMode->GetDialog() != nullptr, c.bBox);
        EXPECT_EQ(pMode->m_bEndDialogShown, c.bBox);
    }
}

TEST_F(DDModeBattle3DNetDemo, ThePausedPictureShowsWhileTheOtherPlayersMenuIsOpenUntilHeLeaves)
{
    auto pMode = StartTwoPlayerBattle(false, true);
    ASSERT_TRUE(pMode);
    const CDDSprite* pPaused = pMode->GetScene()->GetSprite(CDDModeBattle3D::OPPONENT_PAUSED_SPRITE);
    ASSERT_NE(pPaused, nullptr);
    EXPECT_TRUE(pPaused->IsHidden());
    // The whole sign stands on the screen, at its place by the right edge.
    EXPECT_GT(pPaused->GetWidth(), 0);
    EXPECT_LE(pPaused->GetRect().right, 1024);
    EXPECT_LE(pPaused->GetRect().bottom, 768);
    const int nFrame = B3D_GetFrameCounter();
    for (const uint8_t nOpen : {1, 0, 1}) {
        Receive(*pMode, {NETMSG_ESC_MENU, nOpen});
        Drain(*pMode);
        EXPECT_EQ(pPaused->IsHidden(), nOpen == 0);
    }
    // The picture pauses nothing here.
    EXPECT_EQ(B3D_GetFrameCounter(), nFrame);
    pMode->m_nTickInterval = 0;
    pMode->SpecificAction();
    EXPECT_EQ(B3D_GetFrameCounter(), nFrame + 1);
    NetMsgDestroyPlayer destroy;
    destroy.m_nPlayerId = OTHER_ID;
    pMode->HandleNetMessage(nullptr, NET_MSGID_DESTROY_PLAYER, &destroy);
    bool bProcess = true;
    pMode->MultiplayerChecks(bProcess);
    EXPECT_TRUE(pPaused->IsHidden());
}

TEST_F(DDModeBattle3DNetDemo, ALineReceivedOrSentAfterTheFramesClockWasReadIsShownAndNotRepeatedAtOnce)
{
    // The frame reads its clock before it handles the network's messages; the chat's steps come after, with
    // that earlier time.
    CDDModeBattle3D::SetMillisecondClock(NetTestNow);
    auto pMode = StartTwoPlayerBattle();
    ASSERT_TRUE(pMode);
    const uint32_t dwFrameNow = s_nNetTestNow;
    s_nNetTestNow += 3;
    Receive(*pMode, NetDemoChat(u"Ann: hi"));
    Drain(*pMode);
    ASSERT_EQ(pMode->m_ChatLines.size(), 1u);
    pMode->m_szChatSent = u"Hana: hi";
    pMode->SendChatLine();
    pMode->ProcessChat(dwFrameNow);
    EXPECT_EQ(pMode->m_ChatLines.size(), 1u) << "the line received is shown for its two seconds";
    EXPECT_EQ(m_Net.Count(NETMSG_CHAT), 1) << "the line sent waits five seconds for its acknowledgement";
    s_nNetTestNow = dwFrameNow + CDDModeBattle3D::CHAT_LINE_LIFE + 3;
    pMode->ProcessChat(s_nNetTestNow);
    EXPECT_TRUE(pMode->m_ChatLines.empty());
    CDDModeBattle3D::SetMillisecondClock(nullptr);
}

TEST_F(DDModeBattle3DNetDemo, AChatLineIsRepeatedEveryFiveSecondsToAPlayerUntilHeAcknowledgesIt)
{
    CDDModeBattle3D::SetMillisecondClock(NetTestNow);
    auto pMode = StartTwoPlayerBattle();
    ASSERT_TRUE(pMode);
    pMode->m_szChatSent = u"Hana: hi";
    pMode->SendChatLine();
    EXPECT_EQ(m_Net.Count(NETMSG_CHAT), 1);
    const struct {
        uint32_t nAfter;
        bool bAck;
        bool bNewLine;
        int nSent;
    } steps[] = {
        {CDDModeBattle3D::RESEND_MS - 1, false, false, 1},
        {1, false, false, 2},
        {CDDModeBattle3D::RESEND_MS, false, false, 3},
        // Acknowledged: no more.
        {CDDModeBattle3D::RESEND_MS, true, false, 3},
        {3 * CDDModeBattle3D::RESEND_MS, false, false, 3},
        // A new line clears the acknowledgement: it is repeated in its turn.
        {0, false, true, 4},
        {CDDModeBattle3D::RESEND_MS, false, false, 5},
    };
    for (const auto& step : steps) {
        s_nNetTestNow += step.nAfter;
        if (step.bAck) Receive(*pMode, {NETMSG_ACK, NETMSG_CHAT});
        if (step.bNewLine) {
            pMode->m_szChatSent = u"Hana: again";
            pMode->SendChatLine();
        }
        pMode->ProcessChat(s_nNetTestNow);
        EXPECT_EQ(m_Net.Count(NETMSG_CHAT), step.nSent) << "at " << s_nNetTestNow;
    }
    {
        std::lock_guard lock(m_Net.m_Mutex);
        const Bytes& last = m_Net.m_Sent.back();
        // The whole message, as the receiver's check asks.
        ASSERT_EQ(last.size(), NETMSG_CHAT_BYTES_BATTLE);
        EXPECT_EQ(last[0], NETMSG_CHAT);
        EXPECT_EQ(last[1], 'H');
    }
    // A player who left hears no more repeats.
    NetMsgDestroyPlayer destroy;
    destroy.m_nPlayerId = OTHER_ID;
    pMode->HandleNetMessage(nullptr, NET_MSGID_DESTROY_PLAYER, &destroy);
    bool bProcess = true;
    pMode->MultiplayerChecks(bProcess);
    s_nNetTestNow += CDDModeBattle3D::RESEND_MS;
    pMode->ProcessChat(s_nNetTestNow);
    EXPECT_EQ(m_Net.Count(NETMSG_CHAT), 5);
    CDDModeBattle3D::SetMillisecondClock(nullptr);
}

TEST_F(DDModeBattle3DNetDemo, ALinkLostWithoutADepartureShowsTheGameAbortedBoxWhileTheComputerLeadsHisArmy)
{
    auto pMode = StartTwoPlayerBattle(false, true);
    ASSERT_TRUE(pMode);
    NetMsgDestroyPlayer destroy;
    destroy.m_nPlayerId = OTHER_ID;
    pMode->HandleNetMessage(nullptr, NET_MSGID_DESTROY_PLAYER, &destroy);
    bool bProcess = true;
    pMode->MultiplayerChecks(bProcess);
    EXPECT_TRUE(pMode->IsPeerLost());
    ASSERT_TRUE(pMode->IsGameAbortedShown());
    const auto* pBox = dynamic_cast<const CDDDlgClickableImage*>(pMode->GetDialog());
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->m_strTextKey, "LOCALTEXT_MULTIPLAY_GAME_ABORTED");
    EXPECT_TRUE(pMode->HasDepartureOf(1));
    EXPECT_FALSE(pMode->IsFinished());
}

namespace {

// A clock that moves on by s_nNetTestStep at every reading: each frame costs what its readings add up to.
uint32_t s_nNetTestStep = 0;
uint32_t NetTestTicking()
{
    s_nNetTestNow += s_nNetTestStep;
    return s_nNetTestNow;
}

// The agreed interval of the merged record the host sent last.
int LastAgreedInterval(CRecordingNetTransport& net)
{
    const Bytes sent = net.Last(NETMSG_FRAME_DATA);
    CMultiBttlFrameData merged;
    if (sent.empty() || !merged.ReadFromBuffer(sent.data() + 1, static_cast<int>(sent.size() - 1), ORDER_ALL_SLOTS, true))
        return -1;
    return merged.m_nTicksBetweenFrames;
}

} // namespace

TEST_F(DDModeBattle3DNetDemo, TheSlowerMachinesMeasuredFrameCostSetsThePaceOnBoth)
{
    const struct {
        uint32_t nStep;       // ms the clock moves at each reading here
        int32_t nOtherCost;   // the cost the other machine sends
        bool bHostSlower;
    } cases[] = {{0, 700, false}, {150, 100, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nStep);
        s_nNetTestStep = 0;
        CDDModeBattle3D::SetMillisecondClock(NetTestTicking);
        auto pMode = StartTwoPlayerBattle();
        ASSERT_TRUE(pMode);
        pMode->m_nTickInterval = 0;
        s_nNetTestStep = c.nStep;
        for (int i = 0; i < 5; ++i) pMode->SpecificAction();
        ASSERT_EQ(B3D_GetFrameCounter(), 5);
        // What the frames cost here, drawing included, at least 100 ms.
        const uint32_t nOwnCost = pMode->m_dwLastFrameProcessingTime;
        EXPECT_EQ(nOwnCost > CDDModeBattle3D::NET_MIN_FRAME_COST_MS, c.bHostSlower);
        CMultiBttlFrameData record;
        record.m_nFrameNumber = 5;
        record.m_nRequestedTicksBetweenFrames = c.nOtherCost;
        Bytes bytes{NETMSG_FRAME_DATA};
        record.AppendTo(bytes);
        Receive(*pMode, bytes);
        pMode->SpecificAction();
        ASSERT_EQ(B3D_GetFrameCounter(), 6);
        // The merged record tells the other machine the pace this one keeps: the slower machine's cost.
        const int nAgreed = std::min(static_cast<int>(std::max<uint32_t>(nOwnCost, static_cast<uint32_t>(c.nOtherCost))),
                                     CMultiBttlFrameData::MAX_TICKS_BETWEEN_FRAMES);
        EXPECT_EQ(LastAgreedInterval(m_Net), nAgreed);
        EXPECT_EQ(pMode->m_Lockstep.GetTargetFrameInterval(), nAgreed);
        // No frame before the agreed interval has passed, give or take 50 ms.
        s_nNetTestStep = 0;
        s_nNetTestNow += static_cast<uint32_t>(nAgreed) - 51;
        pMode->SpecificAction();
        EXPECT_EQ(B3D_GetFrameCounter(), 6);
        s_nNetTestNow += 102;
        pMode->SpecificAction();
        EXPECT_EQ(B3D_GetFrameCounter(), 7);
        CDDModeBattle3D::SetMillisecondClock(nullptr);
    }
}

TEST_F(DDModeBattle3DNetDemo, TheFlagsOfOneMachinesDatabaseDecideNothingInATwoPlayerBattle)
{
    // One machine's deployment may leave the database flags set where the other's cleared them (its database
    // full): the battle's first frames, where both human armies' AI runs, come out the same either way.
    CDDModeBattle3D::SetMillisecondClock(NetTestNow);
    std::vector<uint32_t> checksums;
    std::vector<int> nextDraws;
    for (const uint32_t nFlags : {0u, GAME_FLAG_RECORD_DATABASE | GAME_FLAG_CONSULT_DATABASE}) {
        SCOPED_TRACE(nFlags);
        SYS_SetGameFlags(GAME_FLAG_RUNNING | nFlags);
        auto pMode = StartTwoPlayerBattle();
        ASSERT_TRUE(pMode);
        pMode->m_nTickInterval = 0;
        for (int i = 0; i < 5; ++i) pMode->SpecificAction();
        ASSERT_EQ(B3D_GetFrameCounter(), 5);
        checksums.push_back(pMode->GetStateChecksum());
        nextDraws.push_back(MATH_RandInt(0, 1 << 30, RAND_STREAM_MAIN));
    }
    EXPECT_EQ(checksums[0], checksums[1]);
    EXPECT_EQ(nextDraws[0], nextDraws[1]);
    SYS_SetGameFlags(GAME_FLAG_RUNNING);
    CDDModeBattle3D::SetMillisecondClock(nullptr);
}
