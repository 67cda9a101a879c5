// Tests of army supply: the share formula in integers, the supply list along the supply path with the
// enemy's zone of control and foreign cities, the stock of 0, and the supply line drawn for the army.
#include "MainCode/WorldMap/WrldSupply.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Engine/DDScene.h"
#include "MainCode/Campaign/CampaignFixture.h"
#include "WorldMapFixture.h"

namespace {

using namespace WorldMapFixture;

CPt2i Centre(int x, int y) { return CPt2i(x * CELL + CELL / 2, y * CELL + CELL / 2); }

std::vector<int> Entries(const CIntList& list) { return std::vector<int>(list.begin(), list.end()); }

// The small campaign on a 30 x 6 grid of plain cells (cost 2); each cell belongs to the nearest castle
// by column (castles 1 and 2 of clan 3 at columns 6 and 13, castles 3 and 4 of clan 9 at 20 and 26).
// Clan 9's army, based at castle 4, stands at column 26.
class WrldSupplyTest : public CLogFolderTest {
protected:
    void SetUp() override
    {
        CLogFolderTest::SetUp();
        FillSmallCampaign(m_campaign);
        InitGrid(m_campaign.m_LandPathMap, 30, 6);
        CPathMapInformation& grid = m_campaign.m_LandPathMap;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 30; ++x) grid.SetCell(CPt2i(x, y), 2);
        CWrldInfluenceMap& map = m_campaign.m_InfluenceMap;
        map.Init(&grid, &m_campaign.m_NationList, &m_campaign.m_CastleList);
        for (int k = 0; k < map.GetCityCount(); ++k) {
            const int nCastleColumn = grid.WorldToCell(map.GetCity(k)->GetPosition()).x;
            for (int nCell = 0; nCell < map.GetCellCount(); ++nCell)
                map.SetMoveCostByIndex(k, nCell, static_cast<uint16_t>(std::abs(nCell % 30 - nCastleColumn)));
        }
        map.ComputeNearestCities();
        m_pArmy = m_campaign.m_ArmyList.GetFirst();
        m_pArmy->m_pGrid = &grid;
        m_pCastle = m_pArmy->m_pBaseCastle;
    }
    // A supply path through the cells of row 3.
    void SetPath(const std::vector<int>& columns)
    {
        m_pArmy->m_PointsB.clear();
        for (int x : columns) m_pArmy->m_PointsB.push_back(Centre(x, 3));
    }

    CCampaignData m_campaign;
    CWorldArmy* m_pArmy = nullptr;
    CCastle* m_pCastle = nullptr;
};

TEST(WrldSupplyShareTest, ShareIsComputedInIntegersTruncatingEachDivision)
{
    struct Case {
        int nStock, nArmies, nStrength;
        int64_t nTotal;
        int64_t nExpected;
    };
    const Case cases[] = {
        {100, 1, 10, 40, 100},   // 100 / 1 / 4 + 10 x 100 x 3 / 40
        {150, 1, 7, 28, 149},    // 37 + 112: both divisions truncate
        {101, 2, 5, 60, 37},     // 50 / 4 = 12, then 1515 / 60 = 25
        {0, 3, 9, 120, 0},
        {100, 1, 0, 0, 25},      // no strength: T is at least 1
        {INT_MAX, 1, INT_MAX, 4 * int64_t(INT_MAX), INT_MAX / 4 + int64_t(INT_MAX) * 3 / 4},
        {100, 0, 10, 40, 0},     // no armies: nothing to share
    };
    for (const Case& c : cases)
        EXPECT_EQ(CWrldSupply::GetSupplyShare(c.nStock, c.nArmies, c.nStrength, c.nTotal), c.nExpected)
            << c.nStock << " " << c.nArmies << " " << c.nStrength;
}

TEST(WrldSupplyShareTest, WhatIsLeftIsRoundedAndNeverNegative)
{
    EXPECT_EQ(CWrldSupply::GetSupplyLeft(100, 0.0), 100);
    EXPECT_EQ(CWrldSupply::GetSupplyLeft(149, 2.0), 147);  // 149 - 2.133 + 0.5
    EXPECT_EQ(CWrldSupply::GetSupplyLeft(149, 6.0), 143);
    EXPECT_EQ(CWrldSupply::GetSupplyLeft(10, 15.0), 0);
    EXPECT_EQ(CWrldSupply::GetSupplyLeft(int64_t(1) << 40, 0.0), INT_MAX);
    EXPECT_EQ(CWrldSupply::GetSupplyLeft(100, std::nan("")), 0);
}

TEST_F(WrldSupplyTest, EachStepOfThePathLeavesLessAndForeignOrThreatenedStepsCostMore)
{
    m_pCastle->m_Resource.m_nFoodInventory = 150;
    // One army takes 150 / 4 + 3/4 of 150 = 149 whatever its strength.
    SetPath({26, 25, 24, 23});
    CWrldSupply::ComputeCastleSupply(m_campaign, *m_pCastle);
    EXPECT_EQ(Entries(m_pArmy->m_TempIds), (std::vector<int>{147, 145, 143}));

    // Columns 16 and below belong to clan 3's castle 2: each step there counts twice.
    SetPath({18, 17, 16, 15});
    CWrldSupply::ComputeCastleSupply(m_campaign, *m_pCastle);
    EXPECT_EQ(Entries(m_pArmy->m_TempIds), (std::vector<int>{147, 143, 138}));

    // An army of clan 3 (at war with clan 9) whose reach holds column 17 at cost 3: four times there.
    CWorldArmy* pEnemy = m_campaign.CreateNewWorldArmy(-1);
    pEnemy->m_pBaseCastle = m_campaign.m_CastleList.FindByID(2);
    pEnemy->m_pGrid = &m_campaign.m_LandPathMap;
    pEnemy->m_Position = Centre(17, 0);
    pEnemy->m_ReachMap.Set(static_cast<uint32_t>(17 + 30 * 3), 3);
    CWrldSupply::ComputeCastleSupply(m_campaign, *m_pCastle);
    EXPECT_EQ(Entries(m_pArmy->m_TempIds), (std::vector<int>{140, 136, 132}));
}

TEST_F(WrldSupplyTest, AShortPathOrAnEmptyStockLeavesZeros)
{
    m_pCastle->m_Resource.m_nFoodInventory = 500;
    SetPath({26});
    CWrldSupply::ComputeCastleSupply(m_campaign, *m_pCastle);
    EXPECT_EQ(Entries(m_pArmy->m_TempIds), std::vector<int>{0});

    m_pCastle->m_Resource.m_nFoodInventory = 0;
    SetPath({26, 25, 24});
    CWrldSupply::ComputeAllCastleSupply(m_campaign, 9);
    EXPECT_EQ(Entries(m_pArmy->m_TempIds), (std::vector<int>{0, 0}));
}

TEST_F(WrldSupplyTest, AllCastleSupplyTakesOnlyTheClansCastles)
{
    m_pCastle->m_Resource.m_nFoodInventory = 150;
    SetPath({26, 25});
    CWrldSupply::ComputeAllCastleSupply(m_campaign, 3);
    EXPECT_TRUE(m_pArmy->m_TempIds.empty());
    CWrldSupply::ComputeAllCastleSupply(m_campaign, -1);
    EXPECT_EQ(Entries(m_pArmy->m_TempIds), std::vector<int>{147});
}

TEST_F(WrldSupplyTest, DemoralisedArmiesOfTheClanLoseATenth)
{
    CPerson* pGeneral = m_pArmy->GetLeader();
    ASSERT_NE(pGeneral, nullptr);
    // Three months of upkeep is more than the supplies here.
    ASSERT_GE(3 * m_pArmy->GetMonthlyUpkeep(), 6);
    m_pArmy->m_nSupplies = 6;
    m_pArmy->m_nMorale = 1;
    CWrldSupply::ApplyDemoralisedAttrition(m_campaign, -1);
    EXPECT_EQ(m_pArmy->m_nSupplies, 6);
    EXPECT_EQ(pGeneral->m_nSoldiers, 200);

    m_pArmy->m_nMorale = 0;
    CWrldSupply::ApplyDemoralisedAttrition(m_campaign, 3);
    EXPECT_EQ(m_pArmy->m_nSupplies, 6);
    CWrldSupply::ApplyDemoralisedAttrition(m_campaign, 9);
    EXPECT_EQ(m_pArmy->m_nSupplies, 5);  // floor(5.4 + 0.5)
    EXPECT_EQ(pGeneral->m_nSoldiers, 180);
    // With troops lost the supplies are held to three months of upkeep.
    m_pArmy->m_nSupplies = 1000000;
    CWrldSupply::ApplyDemoralisedAttrition(m_campaign, -1);
    EXPECT_EQ(m_pArmy->m_nSupplies, 3 * m_pArmy->GetMonthlyUpkeep());
}

TEST(WrldSupplyLineTest, ColourGrowsWithTheSuppliesUpToFull)
{
    struct Case {
        int s, u;
        uint32_t nExpected;
    };
    const Case cases[] = {
        {10, 10, 0xFF0000}, {11, 10, 0xFF0000}, {0, 10, 0}, {5, 10, 127u * 65536u},
        {INT_MAX - 1, INT_MAX, 254u * 65536u},
    };
    for (const Case& c : cases) EXPECT_EQ(CWrldSupply::GetSupplyLineColour(c.s, c.u), c.nExpected) << c.s;
}

TEST_F(WrldSupplyTest, SupplyLineHasOneFieldLinePerStepAndReplacesTheLastOne)
{
    CDDScene scene(SCENE_TYPE_SCROLL);
    int nCount = 0;
    SetPath({26, 25, 24, 23});
    const int u = m_pArmy->GetMonthlyUpkeep();
    m_pArmy->m_TempIds.clear();
    for (int s : {u, u / 2, 0}) m_pArmy->m_TempIds.push_back(s);

    CWrldSupply::ShowSupplyLine(scene, m_pArmy, false, nCount);
    EXPECT_EQ(nCount, 0);
    CWrldSupply::ShowSupplyLine(scene, m_pArmy, true, nCount);
    ASSERT_EQ(nCount, 3);
    // Drawn again for a shorter path, the old lines go.
    SetPath({26, 25});
    CWrldSupply::ShowSupplyLine(scene, m_pArmy, true, nCount);
    ASSERT_EQ(nCount, 1);
    EXPECT_EQ(scene.DeleteLine(10002, false), nullptr);
    std::unique_ptr<CDDLine> pLine = scene.DeleteLine(10001, false);
    ASSERT_NE(pLine, nullptr);
    EXPECT_EQ(pLine->GetStart(), Centre(26, 3));
    EXPECT_EQ(pLine->GetEnd(), Centre(25, 3));
    EXPECT_EQ(pLine->GetColour(), 0xFF0000u);
    EXPECT_EQ(pLine->GetLayer(), 18433);
    EXPECT_TRUE(pLine->HasFlags(RENDER_FLAG_FIELD));

    // An empty supply list draws every step black; no army clears the line.
    m_pArmy->m_TempIds.clear();
    SetPath({26, 25, 24});
    CWrldSupply::ShowSupplyLine(scene, m_pArmy, true, nCount);
    ASSERT_EQ(nCount, 2);
    EXPECT_EQ(scene.DeleteLine(10002, false)->GetColour(), 0u);
    CWrldSupply::ShowSupplyLine(scene, nullptr, true, nCount);
    EXPECT_EQ(nCount, 0);
    EXPECT_EQ(scene.DeleteLine(10001, false), nullptr);
}

} // namespace
