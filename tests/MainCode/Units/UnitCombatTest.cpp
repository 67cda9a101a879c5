// Tests of the search for an enemy to strike: nearest first, sight, level, attacker room and the frontal arc.
#include <gtest/gtest.h>

#include "DataStructures/PathMapInformation.h"
#include "MainCode/Units/UnitFixture.h"

namespace {

// A soldier of army 0 at (1000, 1000) facing north and enemies of army 1 placed by the test, on the small
// field with a wall of blocked path cells in column 13 from row 5 to row 8.
struct SSearchScene {
    CBattlefield field;
    SUnitForce own{0};
    SUnitForce enemy{1, 6, 0};
    CBattalion* pEnemyBattalion = nullptr;
    CUnit* pSelf = nullptr;

    SSearchScene()
    {
        TEST_ResetBattleClock();
        TEST_InitSmallField(field, [](int x, int y) {
            return x == 13 && y >= 5 && y <= 8 ? CPathMapInformation::CELL_BLOCKED : 1;
        });
        pSelf = &own.AddUnit(own.AddBattalion(0), &field, CPt2i(1000, 1000), 4);
        pEnemyBattalion = &enemy.AddBattalion(0);
    }
    CUnit& AddEnemy(const CPt2i& at)
    {
        CUnit& unit = enemy.AddUnit(*pEnemyBattalion, &field, at, 4);
        unit.SetPosition(CVector2D(at), true, true);
        return unit;
    }
};

} // namespace

TEST(UnitCombat, FindEnemyTargetTakesTheNearestQualifyingEnemyAndKeepsTheEarlierOfEquals)
{
    SSearchScene scene;
    CUnit& general = scene.AddEnemy(CPt2i(1000, 900));
    CUnit& far = scene.AddEnemy(CPt2i(1000, 1080));
    CUnit& tieA = scene.AddEnemy(CPt2i(940, 1000));
    CUnit& tieB = scene.AddEnemy(CPt2i(1060, 1000));
    ASSERT_TRUE(general.IsArmyGeneral());
    CUnit& self = *scene.pSelf;
    EXPECT_EQ(self.FindEnemyTargetAround(self.GetPosition(), 150, true), &tieA);
    EXPECT_EQ(self.FindEnemyTargetAround(self.GetPosition(), 60, true), nullptr);
    tieA.m_nHitPoints = 0;
    EXPECT_EQ(self.FindEnemyTargetAround(self.GetPosition(), 150, true), &tieB);
    tieB.m_bActive = false;
    EXPECT_EQ(self.FindEnemyTargetAround(self.GetPosition(), 150, true), &far);
    far.m_dHeight = 101.0;
    EXPECT_EQ(self.FindEnemyTargetAround(self.GetPosition(), 150, true), &general);
    far.m_dHeight = 100.9;
    EXPECT_EQ(self.FindEnemyTargetAround(self.GetPosition(), 150, true), &far);

    // Room among the attackers: a general admits 10, every other unit 5.
    for (int k = 0; k < 5; ++k) far.m_FirstAttackers.Add(scene.pSelf);
    EXPECT_EQ(self.FindEnemyTargetAround(self.GetPosition(), 150, true), &general);
    for (int k = 0; k < 9; ++k) general.m_FirstAttackers.Add(scene.pSelf);
    EXPECT_EQ(self.FindEnemyTargetAround(self.GetPosition(), 150, true), &general);
    general.m_FirstAttackers.Add(scene.pSelf);
    EXPECT_EQ(self.FindEnemyTargetAround(self.GetPosition(), 150, true), nullptr);
    far.m_FirstAttackers.Clear();
    general.m_FirstAttackers.Clear();
}

TEST(UnitCombat, FindEnemyTargetSkipsEnemiesOutOfSightAndMissileUnitsSeeEveryLevel)
{
    SSearchScene scene;
    CUnit& behindWall = scene.AddEnemy(CPt2i(1450, 650));
    CUnit& inOpen = scene.AddEnemy(CPt2i(1000, 1500));
    CUnit& self = *scene.pSelf;
    EXPECT_EQ(self.FindEnemyTargetAround(self.GetPosition(), 800, false), &inOpen);
    // From (1500, 1000) the line to the enemy behind the wall is clear, but not from the unit itself.
    EXPECT_EQ(self.FindEnemyTargetAround(CPt2i(1450, 1000), 400, false), nullptr);
    inOpen.SetPosition(CVector2D(CPt2i(1000, 1450)), true, true);
    EXPECT_EQ(self.FindEnemyTargetAround(CPt2i(1000, 1000), 600, true), &inOpen);
    // The line from the point is tested only when asked.
    self.m_ptPosition = CPt2i(1450, 1000);
    EXPECT_EQ(self.FindEnemyTargetAround(CPt2i(1000, 650), 460, false), &behindWall);
    EXPECT_EQ(self.FindEnemyTargetAround(CPt2i(1000, 650), 460, true), nullptr);
    self.m_ptPosition = CPt2i(1000, 1000);
    inOpen.m_dHeight = 300.0;
    EXPECT_EQ(self.FindEnemyTargetAround(self.GetPosition(), 600, true), nullptr);
    self.m_nUnitType = 6;
    EXPECT_EQ(self.FindEnemyTargetAround(self.GetPosition(), 600, true), &inOpen);
}

TEST(UnitCombat, FindEnemyTargetWithTheFacingTestTakesEnemiesOutsideTheArcOnlyWhenNear)
{
    struct SCase {
        CPt2i at;
        int nMaxSectors;
        int nNear;
        bool bTaken;
    };
    // The unit's action faces east; the arc is taken about the action's facing.
    const SCase cases[] = {
        {{1100, 1000}, 3, 0, true},   {{1070, 930}, 3, 0, true},  {{1000, 900}, 3, 0, false},
        {{900, 1000}, 3, 0, false},   {{1100, 1000}, 1, 35, true}, {{1000, 970}, 1, 35, true},
        {{1000, 960}, 1, 35, false},  {{1000, 960}, 1, 40, false}, {{1000, 960}, 1, 41, true},
    };
    for (const SCase& c : cases) {
        SSearchScene scene;
        CUnit& enemy = scene.AddEnemy(c.at);
        CUnit& self = *scene.pSelf;
        self.m_Action.m_Facing = COrientation(360, 90);
        CUnit* pFound = self.FindEnemyTarget(self.GetPosition(), 150, true, false, COrientation(), c.nMaxSectors,
                                             c.nNear);
        EXPECT_EQ(pFound == &enemy, c.bTaken) << c.at.x << "," << c.at.y << " sectors " << c.nMaxSectors;
    }
}
