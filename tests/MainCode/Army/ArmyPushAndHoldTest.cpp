// Tests of two steps the battle plans' selectors share, run on a whole army: the push with the centre (engaged
// above 0.2, the army's place in the forward zone, the centre stronger by 1.5) and the hold by the anchor's
// distance to the fronts.
#include <gtest/gtest.h>

#include "FormationWorld.h"

namespace {

constexpr int NOT_ADVANCED = -12345;

// Army 0 facing east on the 2000 x 2000 field on a root formation of the given id, with its centre divisions
// 1, 4 and 8; its flags (the anchor) at x = nAnchorX. Sectors: own attack in column nOwnColumn and hostile attack
// in column nEnemyColumn of every band, so that the fronts stand there; no check of places passes unless asked.
struct SPushHoldWorld : SFormationWorld {
    SPushHoldWorld(int nRootId, int nAnchorX, int nOwnColumn = 4, int nEnemyColumn = 9)
    {
        auto pRoot = std::make_unique<CArmyFormation>(nRootId);
        list.Add(std::move(pRoot));
        army().m_pFormation = list.FindById(nRootId);
        for (int n : {1, 4, 8}) Line(n, CPt2i(700, 700 + 100 * n));
        PlantFlag(0, 0, CPt2i(nAnchorX, 800));
        PlantFlag(0, 1, CPt2i(nAnchorX, 1200));
        army().m_bHasFlags = true;
        army().m_nAIMode = 2;
        army().m_nTemperament = 2;
        army().m_nSituation = 1;
        army().m_bEngaged = false;
        army().m_dEngagementLevel = 0.0;
        army().m_nLastAdvanceDistance = NOT_ADVANCED;
        army().m_nInPlacePatience = 50;
        army().m_nInPlaceCalls = 0;
        army().InitSectors();
        army().m_nSectorOwnAttack.fill(0);
        army().m_nSectorOwnDefence.fill(0);
        army().m_nSectorEnemyAttack.fill(0);
        army().m_nSectorEnemyDefence.fill(0);
        for (int b = 0; b < CArmy::SECTOR_BANDS; ++b) {
            army().m_nSectorOwnAttack[Sector(b, nOwnColumn)] = 500;
            army().m_nSectorEnemyAttack[Sector(b, nEnemyColumn)] = 500;
        }
    }
    static size_t Sector(int b, int c) { return static_cast<size_t>(b * CArmy::SECTOR_COLUMNS + c); }
    // The next check of places passes.
    void InPlace() { army().m_nInPlaceCalls = 100; }
};

} // namespace

// Root -812 unengaged with a front gap of 300 or more holds: with w = 2000, forward 300 while the anchor stands
// less than 2w/3 = 1333 from the enemy front (or in contact), back 300 beyond 1333 + 500 while the own front is more
// than w/8 = 250 ahead of it, and only when the divisions are in place.
TEST(ArmyPushAndHoldTest, TheHoldStepsByTheAnchorsDistanceToTheFronts)
{
    // Columns of 166 (the last to the edge): the fronts in columns 4 and 9 stand at 746 and 1576, in columns 0
    // and 10 at 82 and 1742.
    {
        SPushHoldWorld world(-812, 300);
        ASSERT_EQ(world.army().GetOwnFrontLine(0, 5), 746);
        ASSERT_EQ(world.army().GetEnemyFrontLine(0, 5), 1576);
        SPushHoldWorld wide(-812, 300, 0, 10);
        ASSERT_EQ(wide.army().GetOwnFrontLine(0, 5), 82);
        ASSERT_EQ(wide.army().GetEnemyFrontLine(0, 5), 1742);
    }
    const struct {
        int nAnchorX;
        int nOwnColumn;
        int nEnemyColumn;
        int nSituation;
        bool bInPlace;
        int nExpected;
    } cases[] = {
        {300, 4, 9, 1, true, 300},            // a = 1276
        {244, 4, 9, 1, true, 300},            // a = 1332
        {243, 4, 9, 1, true, NOT_ADVANCED},   // a = 1333
        {243, 4, 9, 4, true, 300},            // in contact
        {300, 4, 9, 1, false, NOT_ADVANCED},  // not in place
        {-258, 4, 9, 1, true, -300},          // a = 1834, the own front 1004 ahead
        {-257, 4, 9, 1, true, NOT_ADVANCED},  // a = 1833
        {-258, 4, 9, 1, false, NOT_ADVANCED}, // not in place
        {-169, 0, 10, 1, true, -300},         // a = 1911, the own front 251 ahead
        {-168, 0, 10, 1, true, NOT_ADVANCED}, // a = 1910, the own front 250 ahead
    };
    for (const auto& c : cases) {
        SPushHoldWorld world(-812, c.nAnchorX, c.nOwnColumn, c.nEnemyColumn);
        world.army().m_nSituation = c.nSituation;
        if (c.bInPlace) world.InPlace();
        const int nDraws = SFormationWorld::Draws([&] { world.army().SelectPlanForRoot(-812); });
        EXPECT_EQ(nDraws, 0);
        EXPECT_EQ(world.army().m_nLastAdvanceDistance, c.nExpected) << c.nAnchorX << " " << c.nSituation;
    }
}

// Root -999 engaged and in contact: no division in place, no flank stronger (so the flank holds give no orders to
// the absent flank divisions); the push then runs the centre's routine, which orders divisions 1, 4 and 8.
TEST(ArmyPushAndHoldTest, ThePushRunsTheCentreWhenEngagedInTheForwardZoneAndStronger)
{
    const CRect zone(1000, 500, 1400, 1500);
    const struct {
        double dLevel;
        int x;
        int nEnemyDefence; // against a weighted own attack of 150 in the centre: 150 / (d + 1) > 1.5
        int nOrders;
    } cases[] = {
        {0.21, 1000, 98, 3}, {0.2, 1000, 98, 0},  {0.21, 1399, 98, 3},
        {0.21, 1400, 98, 0}, {0.21, 999, 98, 0},  {0.21, 1000, 99, 0},
    };
    for (const auto& c : cases) {
        SPushHoldWorld world(-999, 300, 1, 9); // the own front in column 1, outside the centre's sum
        CArmy& army = world.army();
        army.m_nSituation = 4;
        army.m_dEngagementLevel = c.dLevel;
        army.m_rcZone[4] = zone;
        army.m_ptPosition = CPt2i(c.x, 1000);
        army.m_nSectorOwnAttack[SPushHoldWorld::Sector(2, 5)] = 100; // weight 1.5 in column 5
        army.m_nSectorEnemyDefence[SPushHoldWorld::Sector(3, 5)] = c.nEnemyDefence;
        const int nBefore = army.m_nOrdersTaken;
        army.SelectPlanForRoot(-999);
        EXPECT_EQ(army.m_nOrdersTaken - nBefore, c.nOrders) << c.dLevel << " " << c.x << " " << c.nEnemyDefence;
        EXPECT_EQ(army.m_nLastAdvanceDistance, NOT_ADVANCED) << "no division in place";
    }
}
