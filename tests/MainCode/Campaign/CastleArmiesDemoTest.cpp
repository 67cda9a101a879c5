// Raises an army at every clan's capital of the demo campaign (the demo data folder named by
// TORVASK_DEMO_DATA, written by makedemodata), as the engagement briefing does. Skipped without it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "CampaignData.h"
#include "CampaignDataList.h"
#include "CampaignTestData.h"
#include "Castle.h"
#include "Nation.h"
#include "Person.h"
#include "WorldArmy.h"

// Runs the real raising path over a whole campaign instead of a hand-built castle. The fixture
// takes the data folder from the environment, and the test loads campaign 0 from it. For clan ids
// 0 to 23 it then overwrites the capital's stores, raises one army with the clan's ruler as named
// leader, and checks persons, strength, nation, leader and base castle. The armies stay in the
// campaign, so the closing list check covers all of them together.
class DemoCampaignArmiesTest : public CCampaignTempDir {
protected:
    void SetUp() override
    {
        const char* pszFolder = std::getenv("TORVASK_DEMO_DATA");
        // GTEST_SKIP returns from SetUp at once, so the base SetUp is not reached and the test
        // body does not run.
        if (!pszFolder) GTEST_SKIP() << "TORVASK_DEMO_DATA names no demo data folder";
        m_folder = pszFolder;
        CCampaignTempDir::SetUp();
    }

    std::string m_folder;
};

TEST_F(DemoCampaignArmiesTest, EveryClanRaisesAnArmyWithPersonsAtItsCapital)
{
    const std::string path = m_folder + "/data/wrld/wrld_data_CampaignStartMasterList.ste";
    const std::set<int> wanted = {0};
    CCampaignDataList list;
    ASSERT_TRUE(list.ReadFile(path.c_str(), &wanted));
    CCampaignData* pCampaign = list.FindByID(0);
    ASSERT_NE(pCampaign, nullptr);
    for (int nClanId = 0; nClanId <= 23; ++nClanId) {
        CNation* pClan = pCampaign->m_NationList.FindByID(nClanId);
        ASSERT_NE(pClan, nullptr) << nClanId;
        CCastle* pCapital = pClan->GetCapital();
        ASSERT_NE(pCapital, nullptr) << nClanId;
        ASSERT_NE(pClan->m_pRuler, nullptr) << nClanId;
        const int anStores[5] = {80, 2000, 160, 80, 0};
        // The array is indexed by the resource kind, not by unit type. Maximum and inventory are
        // both overwritten, so the result does not depend on what the demo data stored here.
        for (int nKind = CCastleResource::KIND_SAMURAI; nKind <= CCastleResource::KIND_RIFLES; ++nKind) {
            *pCapital->m_Resource.GetMaxInventoryOfKind(nKind) = 9999;
            *pCapital->m_Resource.GetInventoryOfKind(nKind) = anStores[nKind];
        }
        // The ruler is passed by id as the leader, and the leader check below relies on it.
        CWorldArmy* pArmy = pCapital->RaiseArmy(0, 5, 4, 16, false, 0, false, pClan->m_pRuler->m_nId, 0, false);
        ASSERT_NE(pArmy, nullptr) << nClanId;
        EXPECT_FALSE(pArmy->m_Persons.empty()) << nClanId;
        EXPECT_GT(pArmy->GetStrength(true, true), 0) << nClanId;
        EXPECT_GT(pArmy->GetTroopCount(-1), 0) << nClanId;
        EXPECT_EQ(pArmy->GetNationID(), nClanId);
        ASSERT_NE(pArmy->GetLeader(), nullptr) << nClanId;
        EXPECT_EQ(pArmy->GetLeader(), pClan->m_pRuler) << nClanId;
        EXPECT_EQ(pArmy->m_pBaseCastle, pCapital) << nClanId;
        EXPECT_GE(pArmy->m_pBaseCastle->GetCastleType(), 1) << nClanId;
    }
    EXPECT_TRUE(pCampaign->m_ArmyList.CheckConsistency());
}
