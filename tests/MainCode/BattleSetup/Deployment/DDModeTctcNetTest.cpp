// Tests of the exchange before a battle between two players: two deployment screens that pass their messages
// by hand (acknowledgements, sending again, the ten waiting places, what of a peer's description is taken,
// chat, a departed opponent), then two screens over real sessions on 127.0.0.1 that enter the same battle.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "MainCode/BattleSetup/Deployment/DeploymentFixture.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DDDlgPersonnelInfo.h"
#include "MainCode/Multiplayer/MultiPlayerInfo.h"
#include "MainCode/Multiplayer/NetMessageCatalogue.h"
#include "MainCode/Multiplayer/RecordingNetTransport.h"
#include "Math/RandStream.h"
#include "Platform/Cursor.h"
#include "Platform/NetSession.h"
#include "System/GameFlags.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Takes deployment screens through the handshake that precedes a network battle: each side sends
// its battle description and formation set, confirms what it receives, and leaves once both are
// through. In the tests that pass messages by hand, a recording transport collects what a screen
// sends and TctcDeliver feeds it to the other. HandleNetMessage merely queues it, and Action reads
// the queue on the next frame, so the bytes must outlive that frame. The last test puts real
// sessions in place of the recording transports.
constexpr uint32_t TCTC_HOST_ID = 11;
constexpr uint32_t TCTC_JOINER_ID = 22;
constexpr uint32_t TCTC_SEED = 4242;

// The screen takes the battle's seed from its seconds clock, so a clock that stands still makes
// the seed known beforehand: 4242.
uint32_t TctcTestSeconds()
{
    return TCTC_SEED;
}

// Hands bytes to a screen in the form a session uses. The receive record points into the bytes
// without copying them, so the caller keeps them alive until the screen's next Action.
// NET_S_PENDING means that the screen has queued the message, S_OK that it holds nothing of it.
HRESULT TctcDeliver(CDDModeTctc& mode, uint32_t nSender, const Bytes& bytes)
{
    NetMsgReceive receive;
    receive.m_nSenderId = nSender;
    receive.m_pReceiveData = bytes.data();
    receive.m_dwReceiveDataSize = static_cast<uint32_t>(bytes.size());
    return mode.HandleNetMessage(nullptr, NET_MSGID_RECEIVE, &receive);
}

} // namespace

class DDModeTctcNetTest : public CDeploymentTest {
protected:
    void SetUp() override
    {
        CDeploymentTest::SetUp();
        CDDModeTctc::SetSecondsClock(TctcTestSeconds);
        WritePersons(5, 8);
        WriteFormationFiles();
    }
    void TearDown() override
    {
        // The screens go first, since messages still in their queues may point into m_Kept. The
        // clock is a static setting of the class and would otherwise reach into later tests.
        m_pHost.reset();
        m_pJoiner.reset();
        m_Kept.clear();
        CDDModeTctc::SetSecondsClock(nullptr);
        CDeploymentTest::TearDown();
    }

    // The lobby's hand-over as one of the two machines sees it: side 0 the host's, side 1 the joiner's.
    std::unique_ptr<CEngagementData> MakeNetEngagement(bool bHost, uint32_t nHostId, uint32_t nJoinerId)
    {
        std::unique_ptr<CEngagementData> pEngagement = MakeEngagement();
        CEngagementData& e = *pEngagement;
        e.m_nEngagementKind = CEngagementData::KIND_MULTIPLAYER;
        e.m_Players.m_bIsHost = bHost;
        e.m_Players.m_strPlayerName = bHost ? u"Hana" : u"Jiro";
        for (int s = 0; s < 2; ++s) {
            CPlayer& player = *e.m_SidePlayers.GetAt(s);
            player.m_nControllerKind = CPlayer::CONTROLLER_HUMAN;
            // Two numberings meet here: the player's number is the side, 0 or 1, while the
            // connected record carries the network id. The joiner is player 1 with record id 22 on
            // side 1.
            player.m_nPlayerId = s;
            auto pRecord = std::make_shared<CMultiPlayerInfo>();
            pRecord->m_nPlayerId = static_cast<int32_t>(s == 0 ? nHostId : nJoinerId);
            pRecord->m_nSlot = s;
            pRecord->m_nBattleSide = s;
            pRecord->m_pPlayerInfo = std::make_unique<NetPlayerInfo>();
            pRecord->m_pPlayerInfo->m_strName = s == 0 ? u"Hana" : u"Jiro";
            // The host flag goes with side 0 on both machines. What differs between them is
            // m_bIsHost and the local player's name.
            if (s == 0) pRecord->m_pPlayerInfo->m_dwPlayerFlags = NET_PLAYER_HOST;
            e.m_Players.m_ConnectedPlayers.InsertSorted(pRecord);
        }
        return pEngagement;
    }

    // Opens one machine's screen, ready to start: session attached, first frame unblocked, army
    // placed. The return function gives buffers back to a real session; messages delivered by hand
    // have no owner to return to and leave it empty.
    std::unique_ptr<CDDModeTctcVRS> OpenNet(bool bHost, INetTransport* pTransport, uint32_t nHostId = TCTC_HOST_ID,
                                            uint32_t nJoinerId = TCTC_JOINER_ID,
                                            CBattleNetQueue::ReturnBufferFunction fnReturn = {})
    {
        auto pMode = std::make_unique<CDDModeTctcVRS>(
            std::make_unique<CModeTransition>(MakeNetEngagement(bHost, nHostId, nJoinerId)));
        // Attached before Init, under the local player's own id: the host's when bHost is set,
        // otherwise the joiner's.
        pMode->SetNetSession(pTransport, bHost ? nHostId : nJoinerId, bHost, std::move(fnReturn));
        EXPECT_EQ(pMode->Init(), S_OK);
        // The first-time help holds the frame step back until it is closed.
        if (pMode->GetDialog()) pMode->CloseDialog();
        pMode->AutoFillSlots();
        return pMode;
    }

    // May be called again within a test: the assignments destroy the earlier pair of screens,
    // which the loop over forged descriptions relies on.
    void OpenBoth()
    {
        m_pHost = OpenNet(true, &m_HostNet);
        m_pJoiner = OpenNet(false, &m_JoinerNet);
    }

    // Everything each screen sent reaches the other (kept alive until read), then each runs a frame.
    void Exchange()
    {
        // Both outboxes are emptied before either screen runs its frame, so what a screen sends
        // during Action reaches the other in the next call. A question and its answer therefore
        // take two rounds.
        for (Bytes& bytes : m_HostNet.Take()) {
            m_Kept.push_back(std::move(bytes));
            TctcDeliver(*m_pJoiner, TCTC_HOST_ID, m_Kept.back());
        }
        for (Bytes& bytes : m_JoinerNet.Take()) {
            m_Kept.push_back(std::move(bytes));
            TctcDeliver(*m_pHost, TCTC_JOINER_ID, m_Kept.back());
        }
        m_pHost->Action();
        m_pJoiner->Action();
    }

    // Gives the battle a finished screen hands on, or null when there is no transition or it
    // carries no battle. Ownership passes to the caller, so call it once for a screen and keep the
    // result.
    static std::unique_ptr<CDeployedBattleInfo> Handed(CDDModeTctc& mode)
    {
        return mode.GetTransition() ? mode.GetTransition()->TakePayload<CDeployedBattleInfo>() : nullptr;
    }

    // Copies the fixed array into a vector, so that a comparison goes by content and a failure
    // prints the ids.
    static std::vector<int> Generals(const CArmyInfo& side)
    {
        return std::vector<int>(side.m_nGeneralIDs, side.m_nGeneralIDs + CArmyInfo::GENERAL_COUNT);
    }

    // The screens hold plain pointers to these transports. Declared before the screens, they are
    // destroyed after them.
    CRecordingNetTransport m_HostNet;
    CRecordingNetTransport m_JoinerNet;
    std::unique_ptr<CDDModeTctcVRS> m_pHost;
    std::unique_ptr<CDDModeTctcVRS> m_pJoiner;
    // Adding at the end of a deque leaves the earlier elements where they are, so queued messages
    // that point at their bytes stay valid while more arrive.
    std::deque<Bytes> m_Kept;
};

TEST_F(DDModeTctcNetTest, BothScreensEnterTheSameBattleOnceEachHasTheOthersArmyWithTheHostsSeed)
{
    OpenBoth();
    ASSERT_EQ(m_pHost->GetLocalSide(), 0);
    ASSERT_EQ(m_pJoiner->GetLocalSide(), 1);
    const int nCursor = m_pRenderer->GetCursorName();
    // Without this the check that the cursor comes back at the end would prove nothing.
    ASSERT_NE(nCursor, PLAT_CURSOR_WAIT);
    m_pHost->StartNetworkBattle();
    EXPECT_TRUE(m_pHost->IsInputBlocked());
    // The player waits for the other machine under the wait cursor.
    EXPECT_EQ(m_pRenderer->GetCursorName(), PLAT_CURSOR_WAIT);
    EXPECT_EQ(m_HostNet.Count(NETMSG_BATTLE_INFO), 1);
    EXPECT_EQ(m_HostNet.Count(NETMSG_FORMATION_SET), 1);
    // The joiner still deploys: the host waits with its messages acknowledged.
    for (int i = 0; i < 3; ++i) Exchange();
    EXPECT_EQ(m_JoinerNet.Count(NETMSG_ACK), 0);
    EXPECT_FALSE(m_pHost->IsFinished());
    EXPECT_FALSE(m_pJoiner->IsFinished());
    m_pJoiner->StartNetworkBattle();
    // The joiner's messages reach the host in the first round and the host's confirmations come
    // back in the second, so the two screens need not finish in the same one. The limit of four
    // ends the loop if they never do.
    for (int i = 0; i < 4 && !(m_pHost->IsFinished() && m_pJoiner->IsFinished()); ++i) Exchange();
    ASSERT_TRUE(m_pHost->IsFinished());
    ASSERT_TRUE(m_pJoiner->IsFinished());
    EXPECT_EQ(m_pRenderer->GetCursorName(), nCursor);
    EXPECT_EQ(m_pHost->GetTransition()->GetNextMode(), MODE_BATTLE3D);
    std::unique_ptr<CDeployedBattleInfo> pHost = Handed(*m_pHost);
    std::unique_ptr<CDeployedBattleInfo> pJoiner = Handed(*m_pJoiner);
    ASSERT_TRUE(pHost && pJoiner);
    EXPECT_EQ(pHost->m_nRandomSeed, static_cast<int>(TCTC_SEED));
    EXPECT_EQ(pJoiner->m_nRandomSeed, static_cast<int>(TCTC_SEED));
    // Side numbers mean the same on both machines: side 0 is the host's army in either battle, not
    // the local one.
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        const CArmyInfo& a = pHost->m_Sides[s];
        const CArmyInfo& b = pJoiner->m_Sides[s];
        EXPECT_EQ(Generals(a), Generals(b));
        EXPECT_EQ(a.m_nArmyFormationID, b.m_nArmyFormationID);
        EXPECT_EQ(a.m_ptPosition, b.m_ptPosition);
        EXPECT_FALSE(a.m_bShouldUseDefaultArmyFormList);
        EXPECT_EQ(a.m_Persons.size(), b.m_Persons.size());
        EXPECT_EQ(a.m_nGeneralIDs[0], s == 0 ? LORD : ENEMY_LORD);
    }
    EXPECT_EQ(pHost->m_Players.m_ConnectedPlayers.GetCount(), 2);
    // Each machine keeps the other's formation set for the battle.
    EXPECT_TRUE(PLAT_FileExists(FILE_MapFileName("data\\cmn\\cmn_data_Multiplay_OpponentWithArmyID1FormationLists.fed").c_str()));
}

TEST_F(DDModeTctcNetTest, UnacknowledgedMessagesGoAgainEveryFiveSecondsAndASecondCopyIsOnlyAcknowledged)
{
    OpenBoth();
    m_pHost->StartNetworkBattle();
    // One millisecond short of the interval nothing goes again; the next millisecond brings the
    // second copy.
    s_nNow += CDDModeTctc::NET_RESEND_MS - 1;
    m_pHost->Action();
    EXPECT_EQ(m_HostNet.Count(NETMSG_BATTLE_INFO), 1);
    s_nNow += 1;
    m_pHost->Action();
    EXPECT_EQ(m_HostNet.Count(NETMSG_BATTLE_INFO), 2);
    // Acknowledged, the description goes no more; the formation set is due next.
    m_Kept.push_back({NETMSG_ACK, NETMSG_BATTLE_INFO});
    // An acknowledgement is two bytes, its own type and then the type it confirms. It counts from
    // the next Action, when the queue is read.
    TctcDeliver(*m_pHost, TCTC_JOINER_ID, m_Kept.back());
    s_nNow += CDDModeTctc::NET_RESEND_MS;
    m_pHost->Action();
    EXPECT_EQ(m_HostNet.Count(NETMSG_BATTLE_INFO), 2);
    // Two and not three: when the first interval ran out the description alone went again. One
    // waiting message is repeated per interval, and the formation set had its turn in the second.
    EXPECT_EQ(m_HostNet.Count(NETMSG_FORMATION_SET), 2);

    // The joiner reads the host's first copy and acknowledges each.
    const Bytes info = m_HostNet.Last(NETMSG_BATTLE_INFO);
    // The same buffer may be delivered twice because it lives to the end of the test. Both copies
    // are queued, and one Action answers both.
    ASSERT_EQ(TctcDeliver(*m_pJoiner, TCTC_HOST_ID, info), NET_S_PENDING);
    ASSERT_EQ(TctcDeliver(*m_pJoiner, TCTC_HOST_ID, info), NET_S_PENDING);
    m_pJoiner->Action();
    EXPECT_EQ(m_JoinerNet.Count(NETMSG_ACK), 2);
}

TEST_F(DDModeTctcNetTest, TenMessagesWaitForTheFrameAndAnEleventhIsLeftToItsSender)
{
    OpenBoth();
    // Byte 0 of a message is its type and the chat text starts at byte 1. The buffer has the full
    // fixed length of a chat message.
    const Bytes chat(NETMSG_CHAT_BYTES_DEPLOY, 0);
    Bytes line = chat;
    line[0] = NETMSG_CHAT;
    line[1] = 'a';
    for (int i = 0; i < CBattleNetQueue::CAPACITY; ++i) EXPECT_EQ(TctcDeliver(*m_pHost, TCTC_JOINER_ID, line), NET_S_PENDING);
    // S_OK in place of NET_S_PENDING: the queue is full and the message is not kept. It gets no
    // acknowledgement either, so ten are counted below, and its sender will send it again.
    EXPECT_EQ(TctcDeliver(*m_pHost, TCTC_JOINER_ID, line), S_OK);
    EXPECT_EQ(m_pHost->GetPendingNetMessages(), CBattleNetQueue::CAPACITY);
    m_pHost->Action();
    EXPECT_EQ(m_pHost->GetPendingNetMessages(), 0);
    EXPECT_EQ(m_HostNet.Count(NETMSG_ACK), CBattleNetQueue::CAPACITY);
}

// Of the joiner's description the host takes the joiner's own side only, and of it only generals that are
// persons of the joiner's lord, each once; the seed stays the host's.
TEST_F(DDModeTctcNetTest, APeersDescriptionGivesOnlyItsOwnSidesGeneralsThatAreItsPersons)
{
    // One forged entry: nId is written into place nIndex of side nSide in the joiner's
    // description, and nExpected is what the host's battle must hold there afterwards.
    struct SCase {
        const char* pszName;
        int nSide;
        int nIndex;
        int nId;
        int nExpected;
    };
    // A refused general leaves his place at -1. The lord already stands in place 0, so ENEMY_LORD
    // in place 3 is a repeat and is dropped. In the first case the host's own general, LORD + 3,
    // stays, because side 0 is not the joiner's to describe.
    const SCase cases[] = {
        {"the host's side is not his", 0, 3, ENEMY_LORD + 2, LORD + 3},
        {"no person of this game", 1, 3, 999, -1},
        {"a general of the host's lord", 1, 3, LORD + 1, -1},
        {"the same general twice", 1, 3, ENEMY_LORD, -1},
        {"his own follower", 1, 3, ENEMY_LORD + 8, ENEMY_LORD + 8},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Empties what the previous case sent, so that Last below finds this case's messages.
        m_HostNet.Take();
        m_JoinerNet.Take();
        OpenBoth();
        m_pJoiner->StartNetworkBattle();
        CBattleInfo forged;
        const Bytes sent = m_JoinerNet.Last(NETMSG_BATTLE_INFO);
        // The description begins after the type byte, hence the + 1 on the address and the - 1 on
        // the size.
        ASSERT_TRUE(forged.ReadFromBuffer(sent.data() + 1, static_cast<int>(sent.size() - 1)));
        forged.m_Sides[c.nSide].m_nGeneralIDs[c.nIndex] = c.nId;
        forged.m_nRandomSeed = 7;
        // Filling the buffer with the type sets byte 0; the serialised description then overwrites
        // the rest.
        Bytes bytes(static_cast<size_t>(forged.GetSerializedSize()) + 1, NETMSG_BATTLE_INFO);
        ASSERT_TRUE(forged.WriteToBuffer(bytes.data() + 1, static_cast<int>(bytes.size() - 1)));
        m_Kept.push_back(bytes);
        TctcDeliver(*m_pHost, TCTC_JOINER_ID, m_Kept.back());
        // The joiner's formation set goes over unaltered, so the description is the one thing
        // forged.
        m_Kept.push_back(m_JoinerNet.Last(NETMSG_FORMATION_SET));
        TctcDeliver(*m_pHost, TCTC_JOINER_ID, m_Kept.back());
        m_pHost->StartNetworkBattle();
        // The acknowledgements are made by hand, since the joiner's screen runs no frame here.
        // With both armies' messages queued and both confirmations in, a single Action finishes
        // the host.
        for (const uint8_t nType : {NETMSG_BATTLE_INFO, NETMSG_FORMATION_SET}) {
            m_Kept.push_back({NETMSG_ACK, nType});
            TctcDeliver(*m_pHost, TCTC_JOINER_ID, m_Kept.back());
        }
        m_pHost->Action();
        ASSERT_TRUE(m_pHost->IsFinished());
        std::unique_ptr<CDeployedBattleInfo> pInfo = Handed(*m_pHost);
        ASSERT_TRUE(pInfo);
        EXPECT_EQ(pInfo->m_Sides[c.nSide].m_nGeneralIDs[c.nIndex], c.nExpected);
        EXPECT_EQ(pInfo->m_nRandomSeed, static_cast<int>(TCTC_SEED));
        for (const CPerson* pPerson : pInfo->m_Sides[1].m_Persons)
            EXPECT_TRUE(pPerson->m_nId == ENEMY_LORD || pPerson->m_nLordId == ENEMY_LORD);
    }
}

TEST_F(DDModeTctcNetTest, ChatFromTheOpponentIsShownAsTextAndOthersAreNotHeard)
{
    OpenBoth();
    // The control character must arrive as a space, and %s must stay as typed: the line is shown
    // as text and not used as a format.
    m_pJoiner->SendChatLine(u"hi\u0007there%s");
    Bytes line = m_JoinerNet.Last(NETMSG_CHAT);
    ASSERT_EQ(line.size(), NETMSG_CHAT_BYTES_DEPLOY);
    m_Kept.push_back(line);
    TctcDeliver(*m_pHost, TCTC_JOINER_ID, m_Kept.back());
    // The same bytes from id 33, who is not in this game: they add nothing to the log and get no
    // acknowledgement, so the count below is 1.
    TctcDeliver(*m_pHost, 33, m_Kept.back());
    m_pHost->Action();
    EXPECT_EQ(m_pHost->GetChatLog(), u"Jiro:\n\"hi there%s\"\n");
    EXPECT_EQ(m_HostNet.Count(NETMSG_ACK), 1);
}

TEST_F(DDModeTctcNetTest, AnOpponentLeavingAbortsTheGameAndItsBoxLeadsToTheMainMenu)
{
    OpenBoth();
    const int nCursor = m_pRenderer->GetCursorName();
    m_pHost->StartNetworkBattle();
    // A departure counts if it is the opponent's. Id 33 leaving changes nothing, id 22 leaving
    // aborts.
    NetMsgDestroyPlayer stranger{33, nullptr};
    m_pHost->HandleNetMessage(nullptr, NET_MSGID_DESTROY_PLAYER, &stranger);
    m_pHost->Action();
    EXPECT_FALSE(m_pHost->IsNetAborted());
    NetMsgDestroyPlayer gone{TCTC_JOINER_ID, nullptr};
    m_pHost->HandleNetMessage(nullptr, NET_MSGID_DESTROY_PLAYER, &gone);
    m_pHost->Action();
    ASSERT_TRUE(m_pHost->IsNetAborted());
    EXPECT_EQ(m_pRenderer->GetCursorName(), nCursor);
    // The chat log says who left.
    const CTextBlock* pLog = m_pHost->GetScene()->GetText(CDDModeTctcVRS::CHAT_LOG_TEXT_ID);
    ASSERT_NE(pLog, nullptr);
    ASSERT_NE(pLog->GetText(), nullptr);
    // With a start position of 0, rfind can match at the beginning alone, so this asks whether the
    // log starts with the name.
    EXPECT_EQ(std::u16string(pLog->GetText()).rfind(u"Jiro\n", 0), 0u);
    EXPECT_FALSE(m_pHost->IsFinished());
    EXPECT_EQ(m_pHost->GetLastMessageKey(), "");
    ASSERT_NE(m_pHost->GetDialog(), nullptr);
    // The screen waits under its message box. The click dismisses the box, and the next frame
    // leaves for the menu without a battle to hand on.
    ClickMode(*m_pHost, CPt2i(400, 300));
    m_pHost->Action();
    ASSERT_TRUE(m_pHost->IsFinished());
    EXPECT_EQ(m_pHost->GetTransition()->GetNextMode(), MODE_MAIN_MENU);
    EXPECT_EQ(Handed(*m_pHost), nullptr);

    // Gone while the screen was still being made: the game is aborted as soon as it runs.
    auto pLate = std::make_unique<CDDModeTctcVRS>(
        std::make_unique<CModeTransition>(MakeNetEngagement(false, TCTC_HOST_ID, TCTC_JOINER_ID)));
    pLate->SetNetSession(&m_JoinerNet, TCTC_JOINER_ID, false);
    // This time the host goes and the joiner's screen is told, so both roles are covered.
    NetMsgDestroyPlayer host{TCTC_HOST_ID, nullptr};
    pLate->HandleNetMessage(nullptr, NET_MSGID_DESTROY_PLAYER, &host);
    ASSERT_EQ(pLate->Init(), S_OK);
    if (pLate->GetDialog()) pLate->CloseDialog();
    pLate->Action();
    EXPECT_TRUE(pLate->IsNetAborted());
}

namespace {

// Given to SetSessionReinit, this and the next function let the test choose how the restart of the
// session ends.
HRESULT TctcReinitFails()
{
    return E_FAIL;
}

HRESULT TctcReinitWorks()
{
    return S_OK;
}

} // namespace

TEST_F(DDModeTctcNetTest, QuitForgetsThePlayersAndLeavesForTheMenuOnceTheSessionRestarts)
{
    for (const bool bRestarts : {true, false}) {
        SCOPED_TRACE(bRestarts);
        CDDModeTctc::SetSessionReinit(bRestarts ? TctcReinitWorks : TctcReinitFails);
        m_pHost = OpenNet(true, &m_HostNet);
        const CDDSprite* pQuit = m_pHost->GetScene()->GetSprite(CDDModeTctcVRS::QUIT_BUTTON_ID);
        ASSERT_FALSE(pQuit->IsHidden());
        ClickMode(*m_pHost, CPt2i(pQuit->GetX() + 1, pQuit->GetY() + 1));
        // The players are forgotten whether or not the restart succeeds.
        EXPECT_TRUE(m_pHost->GetEngagement().m_Players.m_ConnectedPlayers.empty());
        EXPECT_EQ(m_pHost->IsReinitFailed(), !bRestarts);
        // After a failed restart a box holds the screen, and the way to the main menu opens once
        // it is closed. After a successful one the next frame leaves directly.
        if (!bRestarts) {
            const auto* pBox = dynamic_cast<const CDDDlgClickableImage*>(m_pHost->GetDialog());
            ASSERT_NE(pBox, nullptr);
            EXPECT_EQ(pBox->m_strTextKey, "LOCALTEXT_MULTISETUP_REINT_DP_FAILED");
            EXPECT_FALSE(m_pHost->IsFinished());
            m_pHost->CloseDialog();
        }
        m_pHost->Action();
        ASSERT_TRUE(m_pHost->IsFinished());
        EXPECT_EQ(m_pHost->GetTransition()->GetNextMode(), MODE_MAIN_MENU);
        EXPECT_EQ(Handed(*m_pHost), nullptr);
        m_pHost.reset();
    }
    // The restart function is a static setting, so it is taken back for the tests that follow.
    CDDModeTctc::SetSessionReinit(nullptr);
}

TEST_F(DDModeTctcNetTest, AGeneralsSheetInANetworkBattleShowsNoCampaignPerson)
{
    m_pHost = OpenNet(true, &m_HostNet);
    // Division 1 has a person because OpenNet filled the slots.
    m_pHost->ShowPersonnelInfo(m_pHost->GetDivision(1).m_pPerson);
    const auto* pSheet = dynamic_cast<const CDDDlgPersonnelInfo*>(m_pHost->GetDialog());
    ASSERT_NE(pSheet, nullptr);
    EXPECT_EQ(pSheet->m_bNotCampaignPerson, 1);
    EXPECT_EQ(pSheet->m_pCampaign, nullptr);
}

TEST_F(DDModeTctcNetTest, ANetworkDeploymentNeitherConsultsNorTeachesTheLocalDatabase)
{
    // A database formation for side 1's terrain and facing, which a battle of one player takes with this seed.
    CFormationSet database;
    auto pFormation = std::make_unique<CArmyFormation>(700);
    pFormation->m_nRecordedTerrain = 5;
    pFormation->m_RecordedFacing.SetAngle(180.0f);
    database.GetArmyFormations().Add(std::move(pFormation));
    // The database is written before the screen opens, so formation 700 could be found if the
    // screen looked for it.
    ASSERT_TRUE(WriteFile(CDDModeTctc::FILEID_FORMATION_DATABASE, [&](CFile& file) { return database.Write(file); }));
    GAME_SetFlags(GAME_FLAG_RECORD_DATABASE | GAME_FLAG_CONSULT_DATABASE);
    m_pHost = OpenNet(true, &m_HostNet);
    // Both flags were set just before; opening a network screen clears them.
    EXPECT_EQ(GAME_GetFlags() & (GAME_FLAG_RECORD_DATABASE | GAME_FLAG_CONSULT_DATABASE), 0u);
    CBattleInfo info;
    m_pHost->FillBattleInfoFromEngagement(&info);
    // Fixes the random stream, so the outcome does not hang on what ran earlier.
    MATH_SeedRandom(RAND_STREAM_MAIN, 99);
    m_pHost->AutoDeploySide(1, &info);
    // The side's base id is the default one and not 700, the formation waiting in the database.
    EXPECT_EQ(info.m_Sides[1].m_nFormationIdBase, CDDModeTctc::DEFAULT_DATABASE_HIGHEST_ID);
    CFile pick;
    EXPECT_FALSE(FILE_OpenFile(&pick, CDDModeTctc::FILEID_DATABASE_PICK, "rb"));
}

// --- Two screens over real sessions on 127.0.0.1 ---

namespace {

// The host announces this id and the joiner asks for it, so both must use the same one.
const NetGuid TCTC_NET_APP = {0x54, 0x63, 0x74, 0x63, 0x4e, 0x65, 0x74, 0x31, 1, 2, 3, 4, 5, 6, 7, 9};

// Joins a screen to a real session: what the screen sends goes out through the session, and what
// the session reports goes to the screen. The session may call Handler from a thread of its own,
// so the members that Handler shares with the test are atomic.
class CTctcSessionPeer : public INetTransport {
public:
    CTctcSessionPeer() { EXPECT_EQ(m_Session.Initialize(this, Handler), S_OK); }
    ~CTctcSessionPeer() override { m_Session.Close(); }
    HRESULT SendDirectPlayMessageToAllPlayers(const uint8_t* pData, uint32_t nSize) override
    {
        return m_Session.Send(NET_ID_ALL_PLAYERS, pData, nSize);
    }
    HRESULT SendDirectPlayMessageToThisPlayer(uint32_t nPlayerId, const uint8_t* pData, uint32_t nSize) override
    {
        return m_Session.Send(nPlayerId, pData, nSize);
    }
    static HRESULT Handler(void* pvContext, uint32_t dwMessageId, void* pMessage)
    {
        auto* pPeer = static_cast<CTctcSessionPeer*>(pvContext);
        if (dwMessageId == NET_MSGID_CONNECT_COMPLETE) pPeer->m_bConnected = true;
        if (dwMessageId == NET_MSGID_CREATE_PLAYER) ++pPeer->m_nPlayers;
        // Loaded once, so the test for null and the call use the same pointer even if the test
        // clears it in between. With no screen set, a message is answered with S_OK and nothing is
        // kept.
        CDDModeTctc* pMode = pPeer->m_pMode.load();
        return pMode ? pMode->HandleNetMessage(nullptr, dwMessageId, pMessage) : S_OK;
    }
    CNetSession m_Session;
    std::atomic<CDDModeTctc*> m_pMode{nullptr};
    std::atomic<bool> m_bConnected{false};
    std::atomic<int> m_nPlayers{0};
};

} // namespace

TEST_F(DDModeTctcNetTest, TwoScreensOverLoopbackSessionsHandTheSameBattleOver)
{
    CTctcSessionPeer host;
    CTctcSessionPeer joiner;
    // However the test ends: no message reaches a screen any more, then the screens go while the sessions
    // that keep their buffers are still there.
    const auto stop = [&] {
        host.m_pMode = nullptr;
        joiner.m_pMode = nullptr;
        host.m_Session.Close();
        joiner.m_Session.Close();
        m_pHost.reset();
        m_pJoiner.reset();
    };
    // A failed ASSERT returns from the test at once, so the shutdown sits in a destructor. The
    // object is declared after both peers and therefore runs before theirs.
    struct SStop {
        std::function<void()> fn;
        ~SStop() { fn(); }
    } stopper{stop};
    NetAppDesc desc;
    desc.m_guidApplication = TCTC_NET_APP;
    desc.m_dwMaxPlayers = 2;
    // Port 0 leaves the choice to the system; the joiner asks the host's session for the port it
    // got.
    ASSERT_EQ(host.m_Session.Host(desc, 0), S_OK);
    ASSERT_EQ(joiner.m_Session.Connect(TCTC_NET_APP, CNetAddress::Loopback(host.m_Session.GetLocalPort())), NET_S_PENDING);
    // The host's session counts itself as a player too, so 2 means that the joiner has arrived.
    const auto connected = [&] { return joiner.m_bConnected.load() && host.m_nPlayers.load() == 2; };
    for (int i = 0; i < 5000 && !connected(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(connected());
    // Real sessions give out their own ids, so these take the place of the fixed 11 and 22 in the
    // engagement.
    const uint32_t nHostId = host.m_Session.GetLocalPlayerId();
    const uint32_t nJoinerId = joiner.m_Session.GetLocalPlayerId();
    // Each screen returns its buffers to the session they came from, once it has read them.
    m_pHost = OpenNet(true, &host, nHostId, nJoinerId, [&](NetBufferHandle h) { host.m_Session.ReturnBuffer(h); });
    m_pJoiner = OpenNet(false, &joiner, nHostId, nJoinerId, [&](NetBufferHandle h) { joiner.m_Session.ReturnBuffer(h); });
    // Set after OpenNet has finished, so no message reaches a screen that is still being
    // initialised. From here on messages may arrive between any two lines.
    host.m_pMode = m_pHost.get();
    joiner.m_pMode = m_pJoiner.get();
    m_pJoiner->StartNetworkBattle();
    m_pHost->StartNetworkBattle();
    const auto start = std::chrono::steady_clock::now();
    // Bounded by real time, so a lost handshake fails the assertions below and does not hang the
    // run.
    while (!(m_pHost->IsFinished() && m_pJoiner->IsFinished()) &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
        m_pHost->Action();
        m_pJoiner->Action();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Cuts the sessions off from the screens before their results are taken out.
    host.m_pMode = nullptr;
    joiner.m_pMode = nullptr;
    ASSERT_TRUE(m_pHost->IsFinished());
    ASSERT_TRUE(m_pJoiner->IsFinished());
    std::unique_ptr<CDeployedBattleInfo> pHost = Handed(*m_pHost);
    std::unique_ptr<CDeployedBattleInfo> pJoiner = Handed(*m_pJoiner);
    ASSERT_TRUE(pHost && pJoiner);
    EXPECT_EQ(pJoiner->m_nRandomSeed, static_cast<int>(TCTC_SEED));
    for (int s = 0; s < 2; ++s) EXPECT_EQ(Generals(pHost->m_Sides[s]), Generals(pJoiner->m_Sides[s]));
}
