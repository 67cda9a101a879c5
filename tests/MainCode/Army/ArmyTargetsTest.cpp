// Tests of target selection: the filtered enemy list, the closest and the strongest pickers and the rectangle tests.
#include <gtest/gtest.h>

#include <memory>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Flag.h"
#include "MainCode/Units/DivList.h"
#include "MainCode/Units/Division.h"

namespace {

// Army 0 and its enemy army 1 with divisions placed by the test (no battalions: every strength is 0).
struct STargetScene {
    CArmy own{0};
    CArmy enemy{1};

    // The armies know each other through raw pointers into this same object, so a scene must stay
    // where it was built and cannot be handed around by value.
    STargetScene()
    {
        own.m_apArmies[1] = &enemy;
        enemy.m_apArmies[0] = &own;
    }
    CDivision& AddEnemy(int nNumber, const CPt2i& at, int nClass)
    {
        auto pNew = std::make_unique<CDivision>();
        pNew->m_nNumber = nNumber;
        pNew->m_ptPosition = at;
        pNew->m_nClass = nClass;
        return enemy.AddDivision(std::move(pNew));
    }
};

} // namespace

TEST(ArmyTargets, EnemyDivisionsAreFilteredInListOrderAndNoEnemyArmyGivesNothing)
{
    STargetScene scene;
    CDivision& routed = scene.AddEnemy(1, CPt2i(100, 100), 2);
    CDivision& held = scene.AddEnemy(2, CPt2i(200, 100), 2);
    CDivision& beaten = scene.AddEnemy(3, CPt2i(300, 100), 2);
    CDivision& fresh = scene.AddEnemy(4, CPt2i(400, 100), 2);
    routed.m_bRouted = true;
    held.m_nSpecialState = 500;
    beaten.m_bActive = false;
    struct SCase {
        bool bFree, bAlive, bNotRouted;
        int nCount;
    };
    // Each filter drops one division: bFree the held one, bAlive the inactive one, bNotRouted the
    // routed one. One filter therefore leaves 3, and the three together leave only fresh.
    const SCase cases[] = {{false, false, false, 4}, {true, false, false, 3}, {false, true, false, 3},
                           {false, false, true, 3}, {true, true, true, 1}};
    for (const SCase& c : cases) {
        CDivList out;
        scene.own.GetEnemyDivisions(out, c.bFree, c.bAlive, c.bNotRouted);
        EXPECT_EQ(out.GetCount(), c.nCount);
    }
    CDivList all;
    scene.own.GetEnemyDivisions(all, true, true, true);
    ASSERT_EQ(all.GetCount(), 1);
    EXPECT_EQ(*all.begin(), &fresh);
    // The three unfit divisions lie nearer, at about 141, 224 and 316, so they must be passed
    // over. Fresh is about 412 away, inside a range of 10000 but outside 400.
    EXPECT_EQ(scene.own.FindClosestEnemyDivision(CPt2i(0, 0), true, true, 10000, -1, 360, COrientation()), &fresh);
    EXPECT_EQ(scene.own.FindClosestEnemyDivision(CPt2i(0, 0), true, true, 400, -1, 360, COrientation()), nullptr);

    // No enemy is linked to this army, so the list stays empty and the pickers return null.
    CArmy alone(2);
    CDivList none;
    alone.GetEnemyDivisions(none, false, false, false);
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_EQ(alone.FindEnemyDivisionInRect(CRect(0, 0, 5000, 5000), false, false), nullptr);
    EXPECT_EQ(alone.FindStrongestEnemyDivisionAtStructure(false, false), nullptr);
}

TEST(ArmyTargets, RectanglePickersKeepTheEarlierOfEqualsAndLeaveTheRightAndBottomEdgesOut)
{
    STargetScene scene;
    CDivision& first = scene.AddEnemy(1, CPt2i(100, 100), 1);
    CDivision& second = scene.AddEnemy(2, CPt2i(150, 150), 2);
    // Divisions 3 and 4 sit exactly on x = 1000 and y = 1000, the edges that CRect leaves out,
    // hence the count of 2 below.
    scene.AddEnemy(3, CPt2i(1000, 500), 2);
    scene.AddEnemy(4, CPt2i(500, 1000), 2);
    const CRect rect(0, 0, 1000, 1000);
    // Without battalions both strengths are 0, and the first in list order wins the tie. With the
    // next flag set, division 1 of class 1 is passed over and division 2 of class 2 is taken.
    EXPECT_EQ(scene.own.FindEnemyDivisionInRect(rect, false, false), &first);
    EXPECT_EQ(scene.own.FindEnemyDivisionInRect(rect, true, false), &second);
    CDivList in;
    scene.own.CollectEnemyDivisionsInRect(rect, in, false, false);
    EXPECT_EQ(in.GetCount(), 2);
    // The centre is (500, 500): the second lies nearer.
    EXPECT_EQ(scene.own.FindClosestEnemyDivisionInRect(rect, false, false), &second);
    // Zone 6 reaches only to 120 and so holds first alone. With true the passed rectangle limits
    // the search as well, and (100, 100) lies outside 0 to 50; with false neither that rectangle
    // nor zone 6 keeps second at (150, 150) from being found.
    scene.own.m_rcZone[6] = CRect(0, 0, 120, 120);
    scene.own.m_rcZone[5] = rect;
    EXPECT_EQ(scene.own.FindEnemyInCentreZone(true, CRect(0, 0, 5000, 5000)), &first);
    EXPECT_EQ(scene.own.FindEnemyInCentreZone(true, CRect(0, 0, 50, 50)), nullptr);
    EXPECT_EQ(scene.own.FindEnemyInCentreZone(false, CRect(0, 0, 50, 50)), &second);
}

TEST(ArmyTargets, ObjectiveIsTheNearestEnemyFlagThenTheNearestDivisionThenTheFarCentre)
{
    // Own grid cells: band 3, column 11 and band 2, column 10; the objective's last resort is their joint centre.
    const CRect deep(3000, 0, 3999, 999);
    const CRect beside(2000, 1000, 2999, 1999);
    struct SCase {
        bool bFlag;
        bool bDivision;
        CPt2i expected;
    };
    // In the last row the two cells joined cover 2000 to 3999 by 0 to 1999, whose centre in whole
    // numbers is 5999 / 2 = 2999 and 1999 / 2 = 999.
    const SCase cases[] = {{true, true, CPt2i(5000, 300)}, {false, true, CPt2i(7000, 100)},
                           {false, false, CPt2i(2999, 999)}};
    for (const SCase& c : cases) {
        STargetScene scene;
        scene.own.m_rcSector[3 * CArmy::SECTOR_COLUMNS + 11] = deep;
        scene.own.m_rcSector[2 * CArmy::SECTOR_COLUMNS + 10] = beside;
        CFlag flag(500, 2, CPt2i(5000, 300), &scene.enemy);
        scene.enemy.m_pFlag[0] = c.bFlag ? &flag : nullptr;
        scene.enemy.m_bHasFlags = c.bFlag;
        if (c.bDivision) scene.AddEnemy(1, CPt2i(7000, 100), 1);
        EXPECT_EQ(scene.own.GetEnemyObjectivePoint(CPt2i(0, 0)), c.expected) << c.bFlag << c.bDivision;
    }
}
