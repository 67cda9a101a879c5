// The demo data folder named by TORVASK_DEMO_DATA holds a name list for the region of every demo
// castle, from which a person made at the castle takes his names. Skipped without the variable.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "CampaignTestData.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/RegionNameList.h"
#include "MainCode/Persons/Person.h"

class DemoCampaignNameListsTest : public CCampaignTempDir {};

TEST_F(DemoCampaignNameListsTest, EveryCastleRegionHasItsListAndNamesItsPersons)
{
    const char* pszFolder = std::getenv("TORVASK_DEMO_DATA");
    if (!pszFolder) GTEST_SKIP() << "TORVASK_DEMO_DATA names no demo data folder";
    const std::string cmn = std::string(pszFolder) + "/data/cmn";
    const std::string master = std::string(pszFolder) + "/data/wrld/wrld_data_CampaignStartMasterList.ste";
    const std::set<int> wanted = {0};
    CCampaignDataList list;
    ASSERT_TRUE(list.ReadFile(master.c_str(), &wanted));
    CCampaignData* pCampaign = list.FindByID(0);
    ASSERT_NE(pCampaign, nullptr);
    for (CCastle* pCastle : pCampaign->m_CastleList) {
        uint8_t bRoman = 0;
        int nCode = 0;
        const std::string name = GetRegionNameList(pCastle->m_nRegion, bRoman, nCode);
        ASSERT_FALSE(name.empty()) << pCastle->m_nId;
        EXPECT_TRUE(std::filesystem::exists(cmn + "/" + name)) << name;
        CPerson* pPerson = pCampaign->CreateNewPerson(-1);
        ASSERT_TRUE(pPerson->GenerateRandom(pPerson->m_nId, cmn.c_str(), pCastle, pCampaign, -1, false, "", -1, -1,
                                            nullptr))
            << pCastle->m_nId;
        EXPECT_NE(pPerson->m_szGivenName[0], 0) << pCastle->m_nId;
    }
}
