// Tests of how a battalion splits an order into steps: approach, straight legs, turns about, urgent legs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainCode/Units/BattalionFixture.h"
#include "MainCode/Units/BattleState.h"

namespace {

// Turns a battalion's planned step queue into plain values and compares it with the expected legs.
// PlanSteps takes an order made with new and fills the queue with intermediate steps, ending with
// that very order. Steps copies type, target and facing in queue order, and Describe makes text of
// them so that a failure shows both plans in full. Other tests count steps by type, for long walks
// and for a battalion that cannot get out of its cell.
struct SStep {
    int nType;
    CPt2i target;
    float fFacing;
};

std::vector<SStep> Steps(const CBattalion& battalion)
{
    std::vector<SStep> steps;
    for (int i = 0; i < battalion.m_StepQueue.GetCount(); ++i) {
        const COrder& step = *battalion.m_StepQueue.GetAt(i);
        steps.push_back({step.m_nType, step.m_ptTarget, step.m_Facing.GetAngle()});
    }
    return steps;
}

std::string Describe(const std::vector<SStep>& steps)
{
    std::string text;
    // The angle is cut to whole degrees, so a difference within the same degree does not show.
    for (const SStep& s : steps)
        text += std::to_string(s.nType) + "@" + std::to_string(s.target.x) + "," + std::to_string(s.target.y) + "/" +
                std::to_string(static_cast<int>(s.fFacing)) + " ";
    return text;
}

} // namespace

TEST(BattalionOrderSteps, ShortOrdersAreStepsOfTheirOwnTypeOrTheOrderItself)
{
    const CPt2i start(1000, 1500);
    struct SCase {
        const char* pszName;
        int nType;
        int nDistance;
        float fFacing;
        std::vector<SStep> expected;
    };
    // Facing 0 looks towards smaller y, so from y 1500 an order 1000 ahead ends at y 500. The
    // approach stops its move at 700 and covers the last 200 in its own type. In the turn about,
    // both steps share the target 1250 and only the facing goes from 90 to 180.
    const SCase cases[] = {
        {"approach 299 away: at once", 0x20000, 299, 0.f, {{0x20000, {1000, 1201}, 0.f}}},
        {"approach 1000 away: a move to 200 short", 0x20000, 1000, 0.f,
         {{256, {1000, 700}, 0.f}, {0x20000, {1000, 500}, 0.f}}},
        {"taken unchanged", 4096, 1000, 0.f, {{4096, {1000, 500}, 0.f}}},
        {"400 ahead: one step of 200 of its type", 2, 400, 0.f, {{2, {1000, 1300}, 0.f}, {2, {1000, 1100}, 0.f}}},
        {"250 ahead facing about: a quarter turn first", 2, 250, 180.f,
         {{2, {1000, 1250}, 90.f}, {2, {1000, 1250}, 180.f}}},
        {"straight charge: the order itself", 4, 1000, 0.f, {{4, {1000, 500}, 0.f}}},
    };
    for (const SCase& c : cases) {
        SBattalionFixture fixture;
        CBattalion& battalion = fixture.Make(0, 5, start);
        COrientation facing;
        facing.SetAngle(c.fFacing);
        auto pOrder = new COrder(c.nType, CPt2i(start.x, start.y - c.nDistance), 1, facing);
        ASSERT_TRUE(battalion.PlanSteps(pOrder));
        EXPECT_EQ(Describe(Steps(battalion)), Describe(c.expected)) << c.pszName;
        // Compares pointers, not values: the queue must end with the order passed in, not a copy
        // of it. The battalion holds it from then on, and the test does not delete it.
        EXPECT_EQ(battalion.m_StepQueue.GetAt(battalion.m_StepQueue.GetCount() - 1), pOrder) << c.pszName;
    }
}

TEST(BattalionOrderSteps, LongOrdersWalkInMoveStepsUnlessTheDivisionIsUrgent)
{
    struct SCase {
        bool bUrgent;
        bool bHold;
        int nMoveSteps;
        int nOwnSteps;
    };
    // 5000 away: move steps down to 600, then one step of 200 of its own type and the order.
    for (const SCase& c : {SCase{false, false, 23, 1}, SCase{true, false, 0, 24}, SCase{true, true, 23, 1}}) {
        // Without a field, since a target 5000 away would lie outside the 2000 x 2000 one.
        SBattalionFixture fixture(false);
        CBattalion& battalion = fixture.Make(0, 5, CPt2i(0, 0));
        fixture.pDivision->m_bUrgent = c.bUrgent;
        battalion.m_bHoldActive = c.bHold;
        // The counter is global and keeps the steps of earlier rounds and tests, so only the
        // difference is compared.
        const int nCountedBefore = BATTLE_GetCommandCounts().nSteps;
        ASSERT_TRUE(battalion.PlanSteps(new COrder(2, CPt2i(0, -5000), 1, COrientation())));
        EXPECT_EQ(BATTLE_GetCommandCounts().nSteps - nCountedBefore, battalion.m_StepQueue.GetCount())
            << "every step planned is counted once";
        int nMoves = 0, nOwn = 0;
        for (const SStep& s : Steps(battalion)) (s.nType == 256 ? nMoves : nOwn) += 1;
        EXPECT_EQ(nMoves, c.nMoveSteps) << "urgent " << c.bUrgent << " hold " << c.bHold;
        // The 1 added is the order itself, which also has type 2. Both plans come to 25 entries,
        // 5000 / 200: 23 + 1 + 1 when walking, 24 + 1 when urgent. Holding cancels the effect of
        // urgency.
        EXPECT_EQ(nOwn, c.nOwnSteps + 1) << "urgent " << c.bUrgent << " hold " << c.bHold;
        EXPECT_EQ(battalion.m_StepQueue.GetAt(1)->m_ptTarget, CPt2i(0, -400)) << "steps of 200";
    }
}

TEST(BattalionOrderSteps, AWalledInBattalionEndsWithTheOrderItself)
{
    // One free cell: the steps go back and forth on it; planning stops after 200 with the order.
    SBattalionFixture fixture;
    // Replaces the open field before the battalion is made. With cells 100 wide, (1050, 1550) lies
    // in cell (10, 15), the one left free.
    TEST_InitSmallField(fixture.field, [](int x, int y) { return x == 10 && y == 15 ? 1 : 255; });
    CBattalion& battalion = fixture.Make(0, 5, CPt2i(1050, 1550));
    auto pOrder = new COrder(2, CPt2i(1050, 550), 1, COrientation());
    ASSERT_TRUE(battalion.PlanSteps(pOrder));
    // The 200 steps planned plus the order, which therefore sits at index 200.
    EXPECT_EQ(battalion.m_StepQueue.GetCount(), 201);
    EXPECT_EQ(battalion.m_StepQueue.GetAt(200), pOrder);
    EXPECT_FALSE(battalion.PlanSteps(nullptr));
}
