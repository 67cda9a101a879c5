// The battle mode's frame step: the frame counter first, the due orders in queue order before any army acts,
// army orders run once and deleted, entries for missing armies or divisions dropped, the end tests and the
// move buttons' offsets.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battle3D/DDModeBattle3D.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/OptionsInfo.h"
#include "MainCode/Battlefield/SmallField.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Order.h"
#include "MainCode/Units/OrderInformation.h"
#include "OpenGL/GLRenderer.h"

namespace {

uint32_t s_uNow = 0;

uint32_t TestClock()
{
    return s_uNow;
}

struct SFrameBattle {
    std::unique_ptr<CDDModeBattle3D> pMode;

    SFrameBattle()
    {
        pMode = std::make_unique<CDDModeBattle3D>(std::make_unique<CModeTransition>(std::make_unique<CBattleInfo>()));
        auto pField = std::make_unique<CBattlefield>();
        EXPECT_TRUE(TEST_InitSmallField(*pField, [](int, int) { return 1; }));
        pMode->AdoptBattlefield(std::move(pField));
        pMode->InitEffectIds();
        pMode->BeginBattle();
    }

    // An army of the slot with the relations it holds to the four slots; no division, so no pass acts.
    CArmy& AddArmy(int nSlot, std::vector<int> relations, bool bStanding = true)
    {
        auto pArmy = std::make_unique<CArmy>(nSlot);
        for (int k = 0; k < 4; ++k) pArmy->m_anRelations[k] = relations[static_cast<size_t>(k)];
        pArmy->m_bActive = bStanding;
        CArmy& army = *pArmy;
        pMode->GetBattlefield()->AddArmy(std::move(pArmy));
        return army;
    }

    // An order of the type for the army slot and division (-1: an army order), due at the frame.
    void Queue(int nSlot, int nDivision, int nFrame, int nType)
    {
        auto pOrder = new COrder(nType, CPt2i(0, 0), -1, COrientation());
        pOrder->m_bArmyOrder = nDivision < 0;
        pMode->m_DispatchedOrders.InsertSorted(new COrderInformation(nSlot, nDivision, nFrame, pOrder));
    }
};

} // namespace

TEST(DDModeBattle3DFrameTest, DueOrdersRunInTheirFrameAndNoDueEntryWaitsBehindALaterOne)
{
    SFrameBattle battle;
    battle.AddArmy(0, {1, 3, 0, 0});
    // Inserted out of order: the queue runs them by frame, so the frame-1 entry never waits behind frame 3.
    battle.Queue(0, -1, 3, 0);
    battle.Queue(0, -1, 1, 1);
    battle.Queue(0, -1, 2, 2);
    battle.Queue(0, -1, 2, 11);
    const int anExecuted[] = {1, 3, 4, 4};
    const int anLeft[] = {3, 1, 0, 0};
    for (int i = 0; i < 4; ++i) {
        battle.pMode->ProcessFrame();
        EXPECT_EQ(B3D_GetFrameCounter(), i + 1);
        EXPECT_EQ(battle.pMode->m_nExecutedOrders, anExecuted[i]) << "frame " << i + 1;
        EXPECT_EQ(battle.pMode->m_DispatchedOrders.GetCount(), anLeft[i]) << "frame " << i + 1;
    }
}

TEST(DDModeBattle3DFrameTest, EntriesForAMissingArmyOrDivisionAreDroppedWithoutEffect)
{
    SFrameBattle battle;
    battle.AddArmy(1, {3, 1, 0, 0});
    battle.Queue(0, -1, 1, 0);
    battle.Queue(1, 7, 1, 16);
    battle.Queue(3, 2, 1, 16);
    battle.Queue(1, -1, 1, 0);
    battle.pMode->ProcessFrame();
    EXPECT_EQ(battle.pMode->m_nExecutedOrders, 1);
    EXPECT_EQ(battle.pMode->m_DispatchedOrders.GetCount(), 0);
}

TEST(DDModeBattle3DFrameTest, TheChecksumFollowsTheFrameCounterAndTheQueue)
{
    SFrameBattle battle;
    battle.AddArmy(0, {1, 3, 0, 0});
    const uint32_t uStart = battle.pMode->GetStateChecksum();
    battle.Queue(0, -1, 5, 0);
    const uint32_t uQueued = battle.pMode->GetStateChecksum();
    EXPECT_NE(uStart, uQueued);
    B3D_SetFrameCounter(1);
    EXPECT_NE(battle.pMode->GetStateChecksum(), uQueued);
}

TEST(DDModeBattle3DFrameTest, EndTestsTakeSlotZerosViewWithoutALocalArmy)
{
    struct SCase {
        bool bEnemyStanding;
        bool bFriendStanding;
        bool bEnemiesGone;
        bool bFriendsGone;
    };
    const SCase cases[] = {
        {true, true, false, false},
        {false, true, true, false},
        {true, false, false, true},
    };
    for (const SCase& c : cases) {
        SFrameBattle battle;
        battle.AddArmy(0, {1, 3, 1, 3}, c.bFriendStanding);
        battle.AddArmy(1, {3, 1, 3, 1}, c.bEnemyStanding);
        EXPECT_EQ(battle.pMode->AreAllEnemiesGone(), c.bEnemiesGone);
        EXPECT_EQ(battle.pMode->AreAllFriendsGone(), c.bFriendsGone);
    }
}

TEST(DDModeBattle3DFrameTest, MoveButtonOffsetsTurnWithTheArmysFacing)
{
    struct SCase {
        int nCompass;
        CPt2i offset;
        CPt2i turned;
    };
    const SCase cases[] = {
        {0, CPt2i(0, 10000), CPt2i(0, -10000)},   {1, CPt2i(0, 10000), CPt2i(10000, 0)},
        {2, CPt2i(0, 10000), CPt2i(0, 10000)},    {3, CPt2i(0, 10000), CPt2i(-10000, 0)},
        {0, CPt2i(10000, 0), CPt2i(-10000, 0)},   {1, CPt2i(-10000, 0), CPt2i(0, 10000)},
        {3, CPt2i(10000, 0), CPt2i(0, 10000)},
    };
    for (const SCase& c : cases) {
        const CPt2i turned = CDDModeBattle3D::TurnArmyOffset(c.nCompass, c.offset);
        EXPECT_EQ(turned.x, c.turned.x) << c.nCompass;
        EXPECT_EQ(turned.y, c.turned.y) << c.nCompass;
    }
}

TEST(DDModeBattle3DFrameTest, ACallRunsItsFramesOnlyOnceTheTickIntervalHasPassed)
{
    CDDModeBattle3D::SetMillisecondClock(TestClock);
    SFrameBattle battle;
    battle.pMode->m_nTickInterval = 150;
    battle.pMode->m_nActionsPerRender = 3;
    const struct {
        uint32_t uNow;
        int nFrame;
    } calls[] = {{1000, 3}, {1100, 3}, {1149, 3}, {1150, 6}, {1200, 6}, {1400, 9}};
    for (const auto& call : calls) {
        s_uNow = call.uNow;
        battle.pMode->SpecificAction();
        EXPECT_EQ(B3D_GetFrameCounter(), call.nFrame) << "at " << call.uNow;
    }
    CDDModeBattle3D::SetMillisecondClock(nullptr);
}

// A battle played a frame a call (a replay, a headless battle) runs one more frame in the call that sees a side
// gone; the drawn battle does so whatever its clock says, so that both end on the same frame. Two armies without
// divisions are both gone after the first frame.
TEST(DDModeBattle3DFrameTest, TheCallThatSeesASideGoneRunsItsFrameWhateverTheClock)
{
    CDDModeBattle3D::SetMillisecondClock(TestClock);
    for (const uint32_t uNext : {1010u, 1150u, 5000u}) {
        SCOPED_TRACE(uNext);
        SFrameBattle battle;
        battle.AddArmy(0, {1, 3, 0, 0});
        battle.AddArmy(1, {3, 1, 0, 0});
        battle.pMode->m_nTickInterval = 150;
        battle.pMode->m_nActionsPerRender = 3;
        s_uNow = 1000;
        battle.pMode->SpecificAction();
        // Several frames a call stop after the frame that leaves a side gone.
        EXPECT_EQ(B3D_GetFrameCounter(), 1);
        EXPECT_FALSE(battle.pMode->m_bBattleOver);
        s_uNow = uNext;
        battle.pMode->SpecificAction();
        EXPECT_EQ(B3D_GetFrameCounter(), 2);
        EXPECT_TRUE(battle.pMode->m_bBattleOver);
    }
    CDDModeBattle3D::SetMillisecondClock(nullptr);
}

// The battle starts with the player's video options in the OpenGL renderer, not only after an escape menu.
TEST(DDModeBattle3DOptionsTest, StartCopiesTheVideoOptionsIntoTheRenderer)
{
    auto pOptions = std::make_unique<COptionsInfo>();
    pOptions->m_bAnisotropicFiltering = 0;
    pOptions->m_bFog = 0;
    pOptions->m_bTextureCompression = 0;
    GAME_SetOptions(std::move(pOptions));
    auto pRenderer = std::make_unique<CGLRenderer>();
    const CGLRenderer& renderer = *pRenderer;
    GAME_SetRenderer(std::move(pRenderer));
    ASSERT_TRUE(renderer.IsAnisotropicOn());
    {
        CDDModeBattle3D mode(std::make_unique<CModeTransition>(std::make_unique<CBattleInfo>()));
        EXPECT_FALSE(renderer.IsAnisotropicOn());
        EXPECT_FALSE(renderer.IsFogOn());
        EXPECT_TRUE(renderer.IsCompressionOff());
    }
    GAME_SetRenderer(nullptr);
    GAME_SetOptions(nullptr);
}
