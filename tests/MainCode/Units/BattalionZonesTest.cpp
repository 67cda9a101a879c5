// Tests of the battalion's sensing zones: the recipes by kind, order and division formation, and the layouts
// that keep or empty the zone lists.
#include <gtest/gtest.h>

#include <memory>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/DivFormation.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"

namespace {

// A battalion facing north (idle, so it looks along its facing) in a division of an army at visibility 1.0.
class BattalionZonesTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_division.m_pArmy = &m_army;
        m_battalion.m_pDivision = &m_division;
        m_battalion.m_pArmy = &m_army;
    }

    // The zone's three parts as the layout must store them.
    void ExpectZone(int nZone, const CRect& zone) const
    {
        CRect parts[3];
        CBattlefield::SplitRectByFacing(zone, m_battalion.m_Facing, parts[0], parts[1], parts[2]);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(m_battalion.m_ZoneRects[nZone][k], parts[k]) << "zone " << nZone << " part " << k;
    }

    CArmy m_army;
    CDivision m_division;
    CBattalion m_battalion;
};

// 300 wide, 200 high: never grown.
const CRect BASE(1000, 1000, 1300, 1200);

struct SRecipeCase {
    int nKind;
    int nOrderType;
    int nDivFormation; // 0: none
    int nZone;
    CRect expected;
};

TEST_F(BattalionZonesTest, ZonesFollowTheRecipeOfKindOrderAndFormation)
{
    const SRecipeCase cases[] = {
        // Foot attacking: the far front 1.6 F = 1.76 joined; 200 x 1.76 x 1.1 = 387 ahead.
        {0, 2, 0, 3, CRect(1000, 613, 1300, 1000)},
        // Formation 8 shortens the rear to 0.6 x 0.22 and the sides to 0.7 x 0.22.
        {0, 2, 8, 2, CRect(1000, 1029, 1300, 1400)},
        {0, 2, 8, 4, CRect(700, 1000, 1250, 1200)},
        // Formation 19: the sides 0.7 x 0.33 = 0.231, 76 beside.
        {0, 2, 19, 5, CRect(1076, 1000, 1600, 1200)},
        // A move replaces the far front by the far rectangle alone, whatever the weather.
        {0, 32, 0, 3, CRect(1000, 890, 1300, 1090)},
        // Mounted: 6.0 ahead, joined with the once-moved base.
        {3, 2, 0, 3, CRect(1000, -320, 1300, 1000)},
        // Kind 7 takes the recipe of kinds 2 and 4: the front 1.4 F.
        {7, 2, 0, 0, CRect(1000, 662, 1300, 1000)},
        // Order 0x20000 takes the recipe of 4: the rear 0.5 R = 0.55 for foot.
        {1, 0x20000, 0, 2, CRect(1000, 1121, 1300, 1400)},
        // The close zone is the base itself when it is not narrow.
        {0, 2, 0, 1, BASE},
    };
    for (const SRecipeCase& c : cases) {
        CDivFormation formation(c.nDivFormation);
        m_division.m_pFormation = c.nDivFormation != 0 ? &formation : nullptr;
        m_battalion.m_nKind = c.nKind;
        m_battalion.m_CurrentOrder.m_nType = c.nOrderType;
        m_battalion.LayOutZones(BASE);
        ExpectZone(c.nZone, c.expected);
    }
}

TEST_F(BattalionZonesTest, FogShortensTheZonesThatReachWithTheWeather)
{
    struct SFogCase {
        float fFogDensity;
        int nKind;
        int nZone;
        CRect expected;
    };
    // Density 0.00002 is a clear day (visibility 1.0, F = 1.1); 0.0002425 gives visibility 0.555, cut to
    // 0.55 (F = 0.65).
    const SFogCase cases[] = {
        {0.00002f, 0, 3, CRect(1000, 613, 1300, 1000)},
        {0.0002425f, 0, 3, CRect(1000, 772, 1300, 1000)}, // 200 x 1.6 x 0.65 x 1.1 = 228 ahead
        {0.00002f, 0, 0, CRect(1000, 758, 1300, 1000)},   // 242 ahead
        {0.0002425f, 0, 0, CRect(1000, 800, 1300, 1057)}, // 143 ahead, short of the once-moved base
        {0.0002425f, 3, 3, CRect(1000, -320, 1300, 1000)}, // mounted: 6.0 whatever the weather
    };
    CBattlefield field;
    m_army.m_pBattlefield = &field;
    for (const SFogCase& c : cases) {
        CWeatherParamSet& weather = field.GetWeatherParams().GetCurrentSet();
        weather.m_fFogDensity = c.fFogDensity;
        weather.ComputeVisibility();
        m_battalion.m_nKind = c.nKind;
        m_battalion.m_CurrentOrder.m_nType = 2;
        m_battalion.LayOutZones(BASE);
        ExpectZone(c.nZone, c.expected);
    }
    m_army.m_pBattlefield = nullptr;
}

TEST_F(BattalionZonesTest, NarrowBasesGrowAroundAndAhead)
{
    // 120 x 100 grows by 40 and 50 on each side around the battalion.
    EXPECT_EQ(m_battalion.GetAroundZoneRect(CRect(1000, 1000, 1120, 1100)), CRect(960, 950, 1160, 1150));
    // Facing east with replace clear: the union of the grown base moved by W and by 1.1 x scale x W.
    m_battalion.m_Facing.SetAngle(90.0f);
    EXPECT_EQ(m_battalion.GetDirectionalZoneRect(COrientation(), 1.0, false, CRect(1000, 1000, 1120, 1100)),
              CRect(960 + 200, 950, 1160 + 220, 1150));
}

TEST_F(BattalionZonesTest, KindWithoutZonesAndOutOfPlayBattalions)
{
    CUnit enemy;
    m_battalion.m_nKind = 0;
    m_battalion.LayOutZones(BASE);
    const CRect laidOut = m_battalion.m_ZoneRects[3][1];
    m_battalion.m_ZoneUnits[3][1].Add(&enemy);

    m_battalion.m_bOutOfPlay = true;
    m_battalion.LayOutZones(CRect(0, 0, 10, 10));
    EXPECT_EQ(m_battalion.m_ZoneUnits[3][1].GetSize(), 1);
    EXPECT_EQ(m_battalion.m_ZoneRects[3][1], laidOut);

    m_battalion.m_bOutOfPlay = false;
    m_battalion.m_nKind = 5;
    m_battalion.LayOutZones(CRect(0, 0, 10, 10));
    EXPECT_EQ(m_battalion.m_ZoneUnits[3][1].GetSize(), 0);
    EXPECT_EQ(m_battalion.m_ZoneRects[3][1], laidOut);
}

} // namespace
