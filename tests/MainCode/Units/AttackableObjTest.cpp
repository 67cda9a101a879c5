// Tests of the attackable object base (attack points, releasing attackers) and of the battalion list.
#include <gtest/gtest.h>

#include <memory>

#include "MainCode/Units/AttackableObj.h"
#include "MainCode/Units/BattList.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/RandStream.h"

TEST(AttackableObjTest, AttackPointsAndTheirDraws)
{
    CAttackableObj obj;
    obj.m_ptPosition = CPt2i(7, 8);
    MATH_SeedRandom(RAND_STREAM_MAIN, 9);
    // Without attack points both calls fall back to the object's own position.
    EXPECT_EQ(obj.GetNearestAttackPoint(CPt2i(0, 0)), CPt2i(7, 8));
    EXPECT_EQ(obj.GetRandomAttackPoint(), CPt2i(7, 8));
    EXPECT_EQ(MATH_GetRandomDrawCount(), 0) << "no draw without points";
    obj.m_AttackPoints.push_back(CPt2i(100, 0));
    EXPECT_EQ(obj.GetRandomAttackPoint(), CPt2i(100, 0));
    EXPECT_EQ(MATH_GetRandomDrawCount(), 1) << "one draw even for a single point";
    obj.m_AttackPoints.push_back(CPt2i(0, 50));
    obj.m_AttackPoints.push_back(CPt2i(-50, 0));
    // (0, 50) and (-50, 0) are both 50 away from the origin and (100, 0) is 100 away.
    EXPECT_EQ(obj.GetNearestAttackPoint(CPt2i(0, 0)), CPt2i(0, 50)) << "the first of equals";

    CUnit a;
    CUnit b;
    CUnit stray;
    // The third argument chooses the list: a goes into m_FirstAttackers, b into m_SecondAttackers.
    ASSERT_TRUE(a.m_Action.SetTarget(&a, &obj, true, true));
    ASSERT_TRUE(b.m_Action.SetTarget(&b, &obj, false, true));
    // This unit is listed without aiming at the object, so its own action has no target to drop.
    // The release must empty the lists itself and cannot count on units taking themselves out.
    obj.m_SecondAttackers.Add(&stray);
    obj.ReleaseAttackers();
    EXPECT_EQ(a.m_Action.m_pTarget, nullptr);
    EXPECT_EQ(b.m_Action.m_pTarget, nullptr);
    EXPECT_EQ(obj.m_FirstAttackers.GetSize() + obj.m_SecondAttackers.GetSize(), 0) << "a stray entry goes too";
    ASSERT_TRUE(a.m_Action.SetTarget(&a, &obj, true, true)) << "a released unit may aim again";
    EXPECT_EQ(obj.m_FirstAttackers.GetSize(), 1);
}

TEST(BattListTest, FindsCountsAndTakes)
{
    CBattalion first;
    CBattalion second;
    CBattalion third;
    first.m_nBattalionNo = 3;
    first.m_bOutOfPlay = true;
    first.m_ptPosition = CPt2i(0, 0);
    second.m_nBattalionNo = 3;
    second.m_ptPosition = CPt2i(100, 0);
    third.m_nBattalionNo = 1;
    third.m_bHoldActive = true;
    third.m_ptPosition = CPt2i(100, 0);
    CBattList list;
    for (CBattalion* p : {&first, &second, &third})
        list.Add(p);
    // Only the first battalion with the number is looked at. It is out of play, so the result is
    // null although the second one also has number 3 and is in play.
    EXPECT_EQ(list.FindByNumber(3, true, true), nullptr) << "the first with the number is out of play";
    EXPECT_EQ(list.FindByNumber(3, false, true), &first);
    EXPECT_EQ(list.FindByNumber(1, false, false), nullptr) << "holding";
    // Leaves out the first battalion only; the holding third one still counts.
    EXPECT_EQ(list.Count(true), 2);
    // The distance must be below the limit: the first battalion lies at distance 0, which a limit
    // of 0 refuses and a limit of 10 accepts.
    EXPECT_EQ(list.FindNearest(CPt2i(0, 0), false, 0), nullptr);
    EXPECT_EQ(list.FindNearest(CPt2i(0, 0), false, 10), &first);
    EXPECT_EQ(list.FindNearest(CPt2i(0, 0), true, 1000), &second) << "ties keep the earlier";
    // Passes over the first battalion, which is nearer but out of play, and takes the second off
    // the list. The first and the third remain.
    EXPECT_EQ(list.TakeNearest(CPt2i(0, 0), 1000), &second);
    EXPECT_EQ(list.Count(false), 2);
}
