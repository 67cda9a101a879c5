// Tests of the demo world on the map: castles inland, the port castle's harbour, every army routed; an army
// raised before the map (the opening battle's) on its grid; the clans' purple only in the pictures the map
// recolours.
#include <gtest/gtest.h>

#include "Common/DemoDataFolder.h"
#include <set>
#include <string>

#include "DataStructures/PathMapInformation.h"
#include "Graphics/Image.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "MainCode/WorldMap/WrldClanColors.h"
#include "System/Log.h"

namespace {

class DemoWorldTest : public CDemoDataFolderTest<> {
protected:
    void TearDown() override
    {
        LOG_Close();
        CDemoDataFolderTest<>::TearDown();
    }
};

TEST_F(DemoWorldTest, CampaignZeroStandsOnTheMapWithItsHarbourFleetAndRoutes)
{
    auto pStart = std::make_unique<CWrldModeStartInfo>();
    pStart->m_nType = WRLD_START_FROM_FILE;
    pStart->m_pPair = std::make_unique<std::pair<int, int>>(1, CDDModeWrld::FILEID_MASTER_LIST);
    CDDModeWrld mode(std::make_unique<CModeTransition>(std::move(pStart)));
    ASSERT_TRUE(mode.InitData());
    CCampaignData& campaign = *mode.GetCampaignData();
    EXPECT_EQ(campaign.m_nCampaignID, 1);
    EXPECT_TRUE(CWrldClanColors::CheckCastleCells(campaign.m_CastleList, campaign.m_LandPathMap,
                                                  campaign.m_InfluenceMap));
    const CCastle* pPort = campaign.m_CastleList.FindByID(2);
    ASSERT_NE(pPort, nullptr);
    const CWrldSite* pHarbour = mode.GetGeography().FindHarbour(pPort->m_nPortSiteId);
    ASSERT_NE(pHarbour, nullptr);
    EXPECT_EQ(pHarbour->m_nCastleId, 2);
    int nFleets = 0;
    for (CWorldArmy* pArmy : campaign.m_ArmyList) {
        EXPECT_TRUE(mode.GetGeography().ReplanArmyPath(*pArmy)) << pArmy->m_nId;
        EXPECT_FALSE(pArmy->m_Path.empty()) << pArmy->m_nId;
        if (pArmy->m_nKind != CWorldArmy::KIND_FLEET) continue;
        ++nFleets;
        EXPECT_LT(campaign.m_SeaPathMap.GetCell(campaign.m_SeaPathMap.WorldToCell(pArmy->m_ptTarget)),
                  CPathMapInformation::CELL_BLOCKED_HARD);
    }
    EXPECT_EQ(nFleets, 2) << "the port's fleet and an enemy fleet off its harbour";
}

// The opening battle raises its armies before any map has built its grids; the new campaign's map puts them on
// the land grid and in their cells, so that they move and meet enemies like every other army.
TEST_F(DemoWorldTest, AnArmyRaisedBeforeTheMapMovesAndMeetsEnemiesOnIt)
{
    CCampaignDataList list;
    ASSERT_TRUE(list.ReadFile(FILE_MapFileName(FILE_GetFileName(CDDModeWrld::FILEID_MASTER_LIST)).c_str(), nullptr));
    CCampaignData* pRead = list.FindByID(0);
    ASSERT_NE(pRead, nullptr);
    list.Remove(0, false);
    CCastle* pCapital = pRead->m_NationList.FindByID(22)->GetCapital();
    CWorldArmy* pArmy = pCapital->RaiseArmy(0, 5, 4, 16, false, 0, false, -1, 0, false);
    ASSERT_NE(pArmy, nullptr);
    ASSERT_EQ(pArmy->m_pGrid, nullptr) << "raised before the map";
    auto pStart = std::make_unique<CWrldModeStartInfo>();
    pStart->m_nType = WRLD_START_NEW;
    pStart->m_Campaigns.push_back(std::unique_ptr<CCampaignData>(pRead));
    CDDModeWrld mode(std::make_unique<CModeTransition>(std::move(pStart)));
    ASSERT_TRUE(mode.InitData());
    CCampaignData& campaign = *mode.GetCampaignData();
    ASSERT_EQ(pArmy->m_pGrid, &campaign.m_LandPathMap);
    CWorldArmyList here;
    ASSERT_TRUE(campaign.GetArmiesInCell(pArmy->GetCellIndex(), here));
    EXPECT_TRUE(here.Contains(pArmy));
    EXPECT_TRUE(mode.GetGeography().FindArmyPath(*pArmy, pArmy->GetPosition() + CPt2i(80, 0), false));
    EXPECT_FALSE(pArmy->m_Path.empty());
}

// A picture the map draws as it is (portrait marks, flags, clouds, city icons) must not show the purple
// that only the recoloured army pictures carry.
TEST_F(DemoWorldTest, OnlyThePicturesTheMapRecoloursCarryTheClanPurple)
{
    const std::string recoloured = "images\\wrld\\ColoredNationImages\\";
    std::set<std::string> seen;
    // The colour plates, the territory sheet and the harbours hold a cell per clan colour, purple's among them.
    const auto isPerColour = [](int nId) { return nId == 2406 || nId == 2739 || (nId >= 2407 && nId < 2407 + 18); };
    CDDModeWrld::ListImageSets([&](const std::string& path, int nId, int, int) {
        if (path.empty() || isPerColour(nId) || !seen.insert(path).second) return;
        CMyImage picture;
        ASSERT_TRUE(SUCCEEDED(picture.LoadBmp(path.c_str()))) << path;
        int nPurple = 0;
        for (int y = 0; y < picture.GetHeight(); ++y)
            for (int x = 0; x < picture.GetWidth(); ++x)
                nPurple += picture.GetPixelColour(x, y) == static_cast<uint32_t>(CWrldClanColors::SOURCE_PURPLE);
        EXPECT_EQ(nPurple > 0, path.rfind(recoloured, 0) == 0) << path << ": " << nPurple << " purple pixels";
    });
    EXPECT_GT(seen.size(), 100u);
}

} // namespace
