// Loads each battlefield of the demo data (the folder named by TORVASK_DEMO_DATA, written by
// makedemodata) as the engagement briefing does. Skipped without the variable.
#include <gtest/gtest.h>

#include "Common/DemoDataFolder.h"
#include "MainCode/Battlefield/Battlefield.h"

namespace {

using DemoBattlefieldsTest = CDemoDataFolderTest<>;

} // namespace

TEST_F(DemoBattlefieldsTest, EachBattlefieldOfTheBriefingLoads)
{
    const struct {
        const char* pszName;
        int nDirection;
        bool bCastle;
        CPt2i blockedCell;
    } cases[] = {
        {"bttl_data_TerrainData_VRS_River1", -1, false, {49, 10}},
        {"bttl_data_TerrainData_VRS_Plain7_b", 0, false, {32, 26}},
        {"bttl_data_TerrainData_VRS_Plain1_Winter", 2, false, {22, 16}},
        {"bttl_data_TerrainData_VRS_Hill4_b", 4, false, {65, 38}},
        {"bttl_data_TerrainData_VRS_CastleMimowa", 6, true, {75, 35}},
        {"bttl_data_TerrainData_VRS_Plain11_b", -1, false, {22, 57}},
        {"bttl_data_TerrainData_VRS_Castle_Genetic2", 6, true, {75, 35}},
        {"bttl_data_TerrainData_VRS_CastleAzuchi", 6, true, {75, 35}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        CBattlefield field;
        ASSERT_TRUE(field.Init(c.pszName));
        EXPECT_EQ(field.GetBounds(), CRect(0, 0, 20000, 16000));
        EXPECT_EQ(field.GetCellSize(), 200);
        EXPECT_EQ(field.GetDefaultDeployDirection(), c.nDirection);
        EXPECT_EQ(field.GetWeather(), 5);
        EXPECT_EQ(field.IsCastleBattlefield(), c.bCastle);
        const CBattlePathController& controller = field.GetBattlefieldInfo().m_PathController;
        EXPECT_GT(controller.GetGraph().GetVertexCount(), 0);
        EXPECT_FALSE(controller.IsCellPassable(c.blockedCell));
        EXPECT_TRUE(controller.IsCellPassable(CPt2i(5, 5)));
    }
}
