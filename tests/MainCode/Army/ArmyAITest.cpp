// Tests of the army's frame step: the AI clock, the think queue and its draws, the end check, the AI mode and
// level, the morale bonus, the drum's popups, the engagement level and the army's position.
#include <gtest/gtest.h>

#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/DivisionFixture.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/RandStream.h"

namespace {

// Builds a battle of two sides with three divisions apiece and drives one army through it a frame
// at a time. Step sets the shared frame counter before it calls Action, so the army acts on the
// chosen frame. Several tests compare the random draw count before and after a call, because the
// number of draws shows which branches ran; others set fields on divisions and call one
// calculation directly. Divisions are numbered from 1, which leaves number 0 free for the tests
// that add it. Scripted orders are switched off, since a scripted army takes no AI step.
struct SArmyWorld : SDivisionWorld {
    CDivision* apDivisions[2][3] = {};

    SArmyWorld()
    {
        for (int k = 0; k < 2; ++k)
            for (int d = 0; d < 3; ++d)
                apDivisions[k][d] = &AddDivision(k, d + 1, 40, 0, CPt2i(600 + 800 * k, 400 + 500 * d));
        for (auto& pArmy : armies) pArmy->m_bScriptedOrders = false;
    }
    CArmy& Army(int k) { return *armies[k]; }

    // One frame step of the army at the frame.
    void Step(int k, int nFrame)
    {
        B3D_SetFrameCounter(nFrame);
        Army(k).Action();
    }
};

} // namespace

TEST(ArmyAI, TheAITicksInTheArmysSlotOfSixteenFrames)
{
    for (int nSlot : {0, 1, 2, 3}) {
        SArmyWorld world;
        CArmy& army = world.Army(0);
        army.m_nSlot = nSlot;
        std::vector<int> ticks;
        for (int nFrame = 1; nFrame <= 40; ++nFrame) {
            // The tick is compared around the step, so a frame is recorded only when the clock
            // moved during it.
            const int nBefore = army.m_nAITick;
            world.Step(0, nFrame);
            if (army.m_nAITick != nBefore) ticks.push_back(nFrame);
        }
        std::vector<int> expected;
        // Frames start at 1, so slot 0 first comes up at 16 and then 32, while slot 3 gives 3, 19
        // and 35.
        for (int nFrame = nSlot == 0 ? 16 : nSlot; nFrame <= 40; nFrame += 16) expected.push_back(nFrame);
        EXPECT_EQ(ticks, expected) << "slot " << nSlot;
    }
}

TEST(ArmyAI, TheThinkQueueRefillsWithOneDrawPerStandingDivisionAndThinksOnePerFrame)
{
    SArmyWorld world;
    CArmy& army = world.Army(0);
    // Slot 0 keeps the AI tick away from frames 1 to 4, so the draws counted here belong to the
    // queue alone.
    army.m_nSlot = 0;
    world.apDivisions[0][2]->m_bRouted = true;
    const int nBefore = MATH_GetRandomDrawCount();
    world.Step(0, 1);
    EXPECT_EQ(MATH_GetRandomDrawCount() - nBefore, 2) << "the routed division draws nothing";
    ASSERT_EQ(army.m_ThinkQueue.GetCount(), 2);
    // Priorities are drawn from 1 to 1000, so a 0 shows that the routed division was passed over
    // at the refill.
    EXPECT_EQ(world.apDivisions[0][2]->m_nThinkPriority, 0);
    const CDivision* pFirst = *army.m_ThinkQueue.begin();
    const CDivision* pSecond = *(army.m_ThinkQueue.begin() + 1);
    // The queue runs in ascending priority; equal draws are possible, hence no strict comparison.
    EXPECT_LE(pFirst->m_nThinkPriority, pSecond->m_nThinkPriority);
    EXPECT_GE(pFirst->m_nThinkPriority, 1);
    EXPECT_LE(pSecond->m_nThinkPriority, 1000);
    world.Step(0, 2);
    world.Step(0, 3);
    EXPECT_EQ(army.m_ThinkQueue.GetCount(), 0);
    EXPECT_EQ(MATH_GetRandomDrawCount() - nBefore, 2) << "thinking draws nothing";
    world.Step(0, 4);
    // Frame 1 refills, frames 2 and 3 take one division each, and frame 4 finds the queue empty
    // and draws two more.
    EXPECT_EQ(MATH_GetRandomDrawCount() - nBefore, 4) << "a cycle of two divisions lasts three frames";
}

TEST(ArmyAI, ADivisionRoutedWhileQueuedIsDroppedWithoutSensing)
{
    SArmyWorld world;
    CArmy& army = world.Army(0);
    army.m_nSlot = 0;
    world.Step(0, 1);
    CDivision& first = **army.m_ThinkQueue.begin();
    // The added unit serves as a marker: sensing would lay the list out afresh, so a size still at
    // 1 proves it was skipped.
    first.GetZoneList(0, 0, false).Add((*first.m_Battalions.begin())->m_Units.GetAt(0));
    first.m_bRouted = true;
    world.Step(0, 2);
    EXPECT_EQ(first.GetZoneList(0, 0, false).GetSize(), 1) << "its lists were not laid out afresh";
    // Three were queued at frame 1. Only the routed one has gone, so dropping it uses up the
    // frame's turn.
    EXPECT_EQ(army.m_ThinkQueue.GetCount(), 2);
}

TEST(ArmyAI, AHumanArmyRunsOnlyTheAssessmentAndAScriptedOneNoAIStep)
{
    // Case 0 is a scripted army, case 1 a human one and case 2 a computer one.
    for (int nCase = 0; nCase < 3; ++nCase) {
        SArmyWorld world;
        CArmy& army = world.Army(1);
        army.m_bScriptedOrders = nCase == 0;
        army.m_Player.m_nControllerKind = nCase == 1 ? CPlayer::CONTROLLER_HUMAN : CPlayer::CONTROLLER_COMPUTER;
        army.m_nAIMode = 1;
        army.m_nAILevel = 0;
        const int nDraws = MATH_GetRandomDrawCount();
        // Army 1 keeps the slot it was set up with, and the tick count below relies on frame 1
        // falling in that slot.
        world.Step(1, 1);
        if (nCase == 0) {
            EXPECT_EQ(army.m_nAITick, 0);
            EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws) << "a scripted side draws nothing";
            continue;
        }
        ASSERT_EQ(army.m_nAITick, 1);
        EXPECT_EQ(army.m_nSituation, 2) << "the first situation for every army; level 0 without a draw";
        if (nCase == 1) EXPECT_EQ(army.m_nEngageGap, 800);
        else EXPECT_TRUE(army.m_nEngageGap >= 1200 && army.m_nEngageGap <= 2200) << army.m_nEngageGap;
        // Three refill draws, and the computer's engage gap.
        EXPECT_EQ(MATH_GetRandomDrawCount() - nDraws, nCase == 1 ? 3 : 4);
    }
}

TEST(ArmyAI, TheEndCheckKeepsAnArmyWithALeaderOnTheFieldActive)
{
    SArmyWorld world;
    CArmy& army = world.Army(0);
    // Slot 3 keeps frames 1 and 2 free of AI ticks, so the tick count is still 0 when the last
    // step is checked.
    army.m_nSlot = 3;
    for (CDivision* pDivision : world.apDivisions[0]) pDivision->m_bRouted = true;
    world.Step(0, 1);
    EXPECT_TRUE(army.m_bDefeated);
    EXPECT_TRUE(army.m_bActive) << "routed divisions' leaders are still on the field";
    // Special state -2 takes the leaders off the field, which is what finally makes the army
    // inactive; routing alone only marks it defeated.
    for (CDivision* pDivision : world.apDivisions[0]) pDivision->m_nSpecialState = -2;
    world.Step(0, 2);
    EXPECT_FALSE(army.m_bActive);
    const int nDraws = MATH_GetRandomDrawCount();
    // With slot 0, frame 16 would be a tick frame for an active army, so an unchanged count shows
    // that the step stopped early.
    army.m_nSlot = 0;
    world.Step(0, 16);
    EXPECT_EQ(army.m_nAITick, 0) << "an army out of the battle does nothing";
    EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws);
}

TEST(ArmyAI, TheAIModeAndLevelDrawOnlyWhereTheyChoose)
{
    SArmyWorld world;
    CArmy& attacker = world.Army(0);
    CArmy& defender = world.Army(1);
    defender.m_bDefender = true;
    const int nBefore = MATH_GetRandomDrawCount();
    // Mode 3 goes to the defender and mode 4 to the army facing one, both fixed. Once neither side
    // defends, the attacker draws between 1 and 2.
    defender.ChooseAIMode();
    attacker.ChooseAIMode();
    EXPECT_EQ(defender.m_nAIMode, 3);
    EXPECT_EQ(attacker.m_nAIMode, 4);
    EXPECT_EQ(MATH_GetRandomDrawCount(), nBefore);
    defender.m_bDefender = false;
    attacker.ChooseAIMode();
    EXPECT_EQ(MATH_GetRandomDrawCount(), nBefore + 1);
    EXPECT_TRUE(attacker.m_nAIMode == 1 || attacker.m_nAIMode == 2);
    struct SLevel {
        int nLevel, nMode, nModeAfter, nMaxTemper;
    };
    // The temperament is drawn from 1 up to the level, but the upper bound never falls below 2.
    // Level 1 also turns mode 2 into 1, yet leaves mode 4 alone.
    for (const SLevel& c : {SLevel{5, 2, 2, 5}, SLevel{4, 2, 2, 4}, SLevel{3, 2, 2, 3}, SLevel{2, 2, 2, 2},
                            SLevel{1, 2, 1, 2}, SLevel{1, 4, 4, 2}, SLevel{0, 3, 3, 2}}) {
        for (int i = 0; i < 20; ++i) {
            // The mode is set again on each round because level 1 changes it, and the next round
            // would otherwise start from mode 1.
            attacker.m_nAIMode = c.nMode;
            const int nDraws = MATH_GetRandomDrawCount();
            attacker.SetAILevel(c.nLevel);
            EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws + 1);
            EXPECT_EQ(attacker.m_nAIMode, c.nModeAfter);
            EXPECT_TRUE(attacker.m_nTemperament >= 1 && attacker.m_nTemperament <= c.nMaxTemper);
        }
    }
}

TEST(ArmyAI, TheMoraleBonusFollowsTheUnitRatioUpToItsCap)
{
    SArmyWorld world;
    CArmy& army = world.Army(0);
    world.AddDivision(0, 0, 40, 0, CPt2i(500, 1600));
    ASSERT_NE(army.GetGeneralUnit(false), nullptr);
    const int f = army.CountFriendlyUnits(true, true);
    const int e = army.CountEnemyUnits(true, true);
    army.UpdateMoraleBonus();
    // The formula holds only below the cap, which a ratio of 5/3 reaches: 1.5 * 5/3 * 1200 = 3000.
    // The division is done in float before widening, so the expected value is rounded the same
    // way.
    EXPECT_DOUBLE_EQ(army.m_dMoraleBonus,
                     1.5 * static_cast<double>(static_cast<float>(f) / static_cast<float>(e + 1)) * 1200.0);
    for (CDivision* pDivision : world.apDivisions[1])
        for (CBattalion* pBattalion : pDivision->m_Battalions) pBattalion->m_nUnitsInPlay = 0;
    army.UpdateMoraleBonus();
    EXPECT_DOUBLE_EQ(army.m_dMoraleBonus, 3000.0) << "a ratio past 20 counts as 20, the bonus stops at 3000";
}

TEST(ArmyAI, TheDrumsAnswersMakeTheirPopups)
{
    // The values sit on both sides of each threshold: above 700 gives 6, 301 to 700 gives 7, 1 to
    // 300 gives 8, and from 0 down each value has its own answer until -3 gives -1.
    const int anCases[][2] = {{701, 6}, {700, 7}, {301, 7}, {300, 8}, {1, 8}, {0, 9}, {-1, 10}, {-2, 11}, {-3, -1}};
    for (const auto& c : anCases) EXPECT_EQ(CArmy::GetDrumPopupType(c[0]), c[1]) << c[0];
}

TEST(ArmyAI, TheEngagementLevelWeighsDivisionsByTheirUnits)
{
    SArmyWorld world;
    CArmy& army = world.Army(0);
    EXPECT_DOUBLE_EQ(army.GetEngagementLevel(), 0.0);
    EXPECT_FALSE(army.m_bEngaged);
    world.apDivisions[0][0]->m_nThreatLevel = 3;
    world.apDivisions[0][1]->m_nThreatLevel = 3;
    // Special state 5 takes this division out of both the weighted sum and the unit total, despite
    // its threat level of 3.
    world.apDivisions[0][1]->m_nSpecialState = 5;
    army.CalculateEngagementLevel();
    const double n0 = world.apDivisions[0][0]->CountUnits();
    const double n2 = world.apDivisions[0][2]->CountUnits();
    // With equal unit counts of 40 this would be 3 * 40 / 80 = 1.5.
    EXPECT_DOUBLE_EQ(army.GetEngagementLevel(), 3.0 * n0 / (n0 + n2));
    EXPECT_TRUE(army.m_bEngaged);
    world.apDivisions[0][0]->m_nThreatLevel = 0;
    army.CalculateEngagementLevel();
    EXPECT_TRUE(army.m_bEngaged) << "once engaged, always engaged";
}

TEST(ArmyAI, ThePositionFollowsTheLineDivisionsTargets)
{
    SArmyWorld world;
    CArmy& army = world.Army(0);
    army.m_ptOrigin = CPt2i(800, 800);
    CDivision& a = *world.apDivisions[0][0];
    CDivision& b = *world.apDivisions[0][1];
    CDivision& c = *world.apDivisions[0][2];
    a.m_CurrentOrder.m_ptTarget = a.GetPosition() + CPt2i(100, 0);
    b.m_CurrentOrder.m_ptTarget = b.GetPosition() + CPt2i(300, 0);
    c.m_CurrentOrder.m_ptTarget = c.GetPosition();
    // Plan flag 0x1 marks the division as held, which keeps it out of the mean when no division is
    // moving into formation.
    c.m_nPlanFlags = 0x1;
    a.m_bFormationFlag = b.m_bFormationFlag = true;
    // Moving into the formation: both axes of the shift, the position its mean target less the mean way left.
    const CPt2i meanTarget((a.GetPosition().x + b.GetPosition().x + 400) / 2,
                           (a.GetPosition().y + b.GetPosition().y) / 2);
    const CRect inner(750, 750, 1250, 1250);
    // The ways left are 100 and 300, so their mean is 200. With a at (600, 400) and b at (600,
    // 900), the mean target is (800, 650), less the way left (600, 650), clamped to (750, 750).
    EXPECT_EQ(army.CalculatePosition(), inner.ClampPoint(meanTarget - CPt2i(200, 0)));
    EXPECT_EQ(army.m_ptFormationShift, meanTarget - army.m_ptOrigin);
    // None moving: the not-held divisions, only the depth axis (x for an army facing east) shifted.
    a.m_bFormationFlag = b.m_bFormationFlag = false;
    // The shift is cleared so that the depth value left by the first calculation can't pass for a
    // new one, nor its other axis spoil the expected 0.
    army.m_ptFormationShift = CPt2i(0, 0);
    army.CalculatePosition();
    EXPECT_EQ(army.m_ptFormationShift, CPt2i(meanTarget.x - 800, 0));
    // No line division standing: division 0's place when it has one, else the origin, kept 750 inside the field.
    for (CDivision* p : {&a, &b, &c}) p->m_bRouted = true;
    EXPECT_EQ(army.CalculatePosition(), CPt2i(800, 800));
    // An x of 300 lies outside the inner rectangle, so the clamp has to raise it to 750.
    const CDivision& general = world.AddDivision(0, 0, 20, 0, CPt2i(300, 1000));
    EXPECT_EQ(army.CalculatePosition(), inner.ClampPoint(general.GetPosition()));
    EXPECT_EQ(army.m_ptPosition.x, 750);
}
