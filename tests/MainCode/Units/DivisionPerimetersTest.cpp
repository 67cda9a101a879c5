// Tests of division perimeters: the core, projected and contact rectangles, the threat tests and threat level.
#include <gtest/gtest.h>

#include "DivisionFixture.h"
#include "MainCode/Units/Unit.h"
#include "Math/Vector2D.h"

TEST(DivisionPerimetersTest, CoreIsAtMost500SquareAndProjectionsFollowTheSector)
{
    SDivisionWorld world;
    CDivision& division = world.AddDivision(0, 1, 20, 0, CPt2i(1000, 1000));
    CBattalion& battalion = **division.m_Battalions.begin();
    ASSERT_EQ(division.m_Battalions.Count(true), 1);
    for (CUnit* pUnit : battalion.m_Units) pUnit->SetPosition(CVector2D(1000, 1000), true, true);
    battalion.m_Units.GetAt(0)->SetPosition(CVector2D(550, 850), true, true);
    battalion.m_Units.GetAt(1)->SetPosition(CVector2D(1450, 1150), true, true);
    const CRect wide = battalion.GetBattalionConcentrationRect();
    const CRect core = division.GetCoreRect();
    EXPECT_LE(core.GetWidth(), 501);
    EXPECT_LE(core.GetHeight(), 501);
    EXPECT_EQ(core.GetCenter().x, wide.GetCenter().x);

    division.m_CurrentOrder.m_ptTarget = CPt2i(1900, 1000);
    division.m_ptPosition = CPt2i(1000, 1000);
    const CRect given(0, 0, 300, 100);
    const CRect near = division.GetProjectedRect(0, 1.0, false, given);
    EXPECT_EQ(near, CRect(300, -75, 630, 175)) << near.ToString();
    EXPECT_EQ(division.GetProjectedRect(0, 1.0, true, given), CRect(330, -75, 630, 175));
    EXPECT_EQ(division.GetProjectedRect(180, 2.0, true, given), CRect(-660, -75, -360, 175));
    EXPECT_EQ(division.GetContactRect(CRect(0, 0, 100, 300)), CRect(-50, 0, 150, 300));
}

TEST(DivisionPerimetersTest, ZoneThreatNeedsThreeEnemiesAgainstFewOwnUnits)
{
    SDivisionWorld world;
    CDivision& division = world.AddDivision(0, 1, 20, 0, CPt2i(1000, 1000));
    std::vector<std::unique_ptr<CUnit>> units;
    const auto Fill = [&](int nEnemies, int nOwn) {
        for (int k = 0; k < 3; ++k) {
            division.GetZoneList(1, k, true).Clear();
            division.GetZoneList(1, k, false).Clear();
        }
        units.clear();
        for (int i = 0; i < nEnemies + nOwn; ++i) {
            units.push_back(std::make_unique<CUnit>(i, nullptr, CPt2i(0, 0), COrientation(), 0, nullptr));
            division.GetZoneList(1, i % 3, i < nEnemies).Add(units.back().get());
        }
    };
    const struct {
        int nEnemies, nOwn, nPlan;
        bool bThreat;
    } cases[] = {{2, 0, 0, false}, {3, 35, 0, true}, {3, 36, 0, false}, {20, 70, 0, true},
                 {20, 71, 0, false}, {1, 0, 0x100, true}, {0, 0, 0x100, false}};
    for (const auto& c : cases) {
        Fill(c.nEnemies, c.nOwn);
        division.m_nPlanFlags = c.nPlan;
        EXPECT_EQ(division.IsThreatenedInContact(), c.bThreat) << c.nEnemies << "/" << c.nOwn << "/" << c.nPlan;
    }
    const struct {
        int nEnemies;
        int nLevel;
    } levels[] = {{0, 0}, {5, 1}, {20, 2}, {25, 3}};
    for (const auto& l : levels) {
        Fill(l.nEnemies, 0);
        division.UpdateThreatLevel();
        EXPECT_EQ(division.m_nThreatLevel, l.nLevel) << l.nEnemies;
    }
    for (CBattalion* p : division.m_Battalions)
        for (CUnit* pUnit : p->m_Units) pUnit->m_bRouted = true;
    Fill(0, 0);
    division.UpdateThreatLevel();
    EXPECT_EQ(division.m_nThreatLevel, 3) << "no units and no enemies";
}

TEST(DivisionPerimetersTest, SetPerimetersLaysZonesAroundTheCoreAndTheHotspotFollowsTheEnemies)
{
    SDivisionWorld world;
    CDivision& division = world.AddDivision(0, 1, 80, 0, CPt2i(1000, 1000));
    division.SetPerimeters(CRect());
    EXPECT_TRUE(division.GetGroupRect(1).GetWidth() >= 150);
    EXPECT_GT(division.GetGroupRect(3).GetCenter().x, division.GetGroupRect(1).GetCenter().x) << "far front east";
    EXPECT_EQ(division.GetFarFrontHotspot(), division.GetGroupRect(3).GetCenter());
    CUnit enemy(0, nullptr, CPt2i(0, 0), COrientation(), 0, nullptr);
    division.GetZoneList(3, 2, true).Add(&enemy);
    EXPECT_EQ(division.GetFarFrontHotspot(), division.GetZoneRect(3, 2).GetCenter());
    division.GetZoneList(3, 2, true).Clear();
    division.m_nClass = 9;
    const CRect before = division.GetZoneRect(0, 0);
    division.SetPerimeters(CRect(0, 0, 50, 50));
    EXPECT_EQ(division.GetZoneRect(0, 0), before) << "a wrong class recomputes nothing";
}
