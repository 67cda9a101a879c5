// Loads the campaign lists of the demo data folder named by TORVASK_DEMO_DATA (written by
// makedemodata) with the campaign's own readers. Skipped without the variable.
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

class DemoCampaignTest : public CCampaignTempDir {
protected:
    void SetUp() override
    {
        const char* pszFolder = std::getenv("TORVASK_DEMO_DATA");
        if (!pszFolder) GTEST_SKIP() << "TORVASK_DEMO_DATA names no demo data folder";
        m_folder = pszFolder;
        CCampaignTempDir::SetUp();
    }

    std::string m_folder;
};

TEST_F(DemoCampaignTest, StartListsHoldCampaignZeroWithThePlayableClansAndNeedNoRepairs)
{
    for (const char* pszName : {"wrld_data_CampaignStartMasterList.ste",
                                "wrld_data_Vorsan_2_Public_Demo_CampaignStartMasterList_M1.ste",
                                "wrld_data_Vorsan_2_Public_Demo_CampaignStartMasterList_M2.ste",
                                "wrld_data_Vorsan_2_Public_Demo_CampaignStartMasterList_M3.ste"}) {
        const std::string path = m_folder + "/data/wrld/" + pszName;
        const std::set<int> wanted = {0};
        CCampaignDataList list;
        ASSERT_TRUE(list.ReadFile(path.c_str(), &wanted)) << path;
        const CCampaignData* pCampaign = list.FindByID(0);
        ASSERT_NE(pCampaign, nullptr) << path;
        for (int nClan : {12, 9, 22}) {
            const CNation* pClan = pCampaign->m_NationList.FindByID(nClan);
            ASSERT_NE(pClan, nullptr) << nClan;
            ASSERT_NE(pClan->m_pRuler, nullptr) << nClan;
            EXPECT_EQ(pClan->m_pRuler->GetCastle(), pClan->GetCapital()) << "the ruler lives in the capital";
            EXPECT_EQ(pClan->GetCastleCount(), 2) << nClan;
        }
        int nPorts = 0;
        for (const CCastle* pCastle : pCampaign->m_CastleList) nPorts += pCastle->m_Resource.m_nNavyMaxInventory > 0;
        EXPECT_EQ(nPorts, 1);
        EXPECT_EQ(pCampaign->m_SiteList.size(), 1u);
        EXPECT_TRUE(pCampaign->m_ArmyList.CheckConsistency());
    }
    const std::string log = LogText();
    EXPECT_EQ(log.find("is the ruler but"), std::string::npos) << log;
    EXPECT_EQ(log.find("job flag not valid"), std::string::npos) << log;
    EXPECT_EQ(log.find("wasn't general"), std::string::npos) << log;
}
