// Loads the campaign lists of the demo data folder named by TORVASK_DEMO_DATA (written by
// makedemodata) with the campaign's own readers. Skipped without the variable.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "CampaignTestData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Campaign/WorldArmy.h"

class DemoCampaignTest : public CCampaignTempDir {
protected:
    void SetUp() override
    {
        const char* pszFolder = std::getenv("TORVASK_DEMO_DATA");
        if (!pszFolder) GTEST_SKIP() << "TORVASK_DEMO_DATA names no demo data folder";
        m_folder = pszFolder;
        CCampaignTempDir::SetUp();
    }

    // Campaign 0 of the start list FILE of the demo data, read into m_List (null when it cannot be read).
    CCampaignData* ReadCampaignZero(const char* pszFile)
    {
        const std::string path = m_folder + "/data/wrld/" + pszFile;
        const std::set<int> wanted = {0};
        m_List.Clear(true);
        return m_List.ReadFile(path.c_str(), &wanted) ? m_List.FindByID(0) : nullptr;
    }

    std::string m_folder;
    CCampaignDataList m_List;
};

TEST_F(DemoCampaignTest, StartListsHoldCampaignZeroWithThePlayableClansAndNeedNoRepairs)
{
    for (const char* pszName : {"wrld_data_CampaignStartMasterList.ste",
                                "wrld_data_Vorsan_2_Public_Demo_CampaignStartMasterList_M1.ste",
                                "wrld_data_Vorsan_2_Public_Demo_CampaignStartMasterList_M2.ste",
                                "wrld_data_Vorsan_2_Public_Demo_CampaignStartMasterList_M3.ste"}) {
        const CCampaignData* pCampaign = ReadCampaignZero(pszName);
        ASSERT_NE(pCampaign, nullptr) << pszName;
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

// Every clan's capital raises an army as the engagement briefing does.
TEST_F(DemoCampaignTest, EveryClanRaisesAnArmyWithPersonsAtItsCapital)
{
    CCampaignData* pCampaign = ReadCampaignZero("wrld_data_CampaignStartMasterList.ste");
    ASSERT_NE(pCampaign, nullptr);
    for (int nClanId = 0; nClanId <= 23; ++nClanId) {
        CNation* pClan = pCampaign->m_NationList.FindByID(nClanId);
        ASSERT_NE(pClan, nullptr) << nClanId;
        CCastle* pCapital = pClan->GetCapital();
        ASSERT_NE(pCapital, nullptr) << nClanId;
        ASSERT_NE(pClan->m_pRuler, nullptr) << nClanId;
        const int anStores[5] = {80, 2000, 160, 80, 0};
        for (int nKind = CCastleResource::KIND_SAMURAI; nKind <= CCastleResource::KIND_RIFLES; ++nKind) {
            *pCapital->m_Resource.GetMaxInventoryOfKind(nKind) = 9999;
            *pCapital->m_Resource.GetInventoryOfKind(nKind) = anStores[nKind];
        }
        // A ruler already at the head of an army leaves the new one to a general.
        const bool bRulerLeads = pCampaign->m_ArmyList.FindByLeader(pClan->m_pRuler->m_nId) != nullptr;
        const int nLeaderId = bRulerLeads ? -1 : pClan->m_pRuler->m_nId;
        CWorldArmy* pArmy = pCapital->RaiseArmy(0, 5, 4, 16, false, 0, false, nLeaderId, 0, false);
        ASSERT_NE(pArmy, nullptr) << nClanId;
        EXPECT_FALSE(pArmy->m_Persons.empty()) << nClanId;
        EXPECT_GT(pArmy->GetStrength(true, true), 0) << nClanId;
        EXPECT_GT(pArmy->GetTroopCount(-1), 0) << nClanId;
        EXPECT_EQ(pArmy->GetNationID(), nClanId);
        ASSERT_NE(pArmy->GetLeader(), nullptr) << nClanId;
        EXPECT_EQ(pArmy->GetLeader() == pClan->m_pRuler, !bRulerLeads) << nClanId;
        EXPECT_EQ(pArmy->m_pBaseCastle, pCapital) << nClanId;
        EXPECT_GE(pArmy->m_pBaseCastle->GetCastleType(), 1) << nClanId;
    }
    EXPECT_TRUE(pCampaign->m_ArmyList.CheckConsistency());
}

// Every army of every demo campaign passes the check the world map runs at its start: a leader, soldiers
// and persons housed at the army's base castle.
TEST_F(DemoCampaignTest, EveryArmyOfEveryCampaignPassesTheMapsStartCheck)
{
    for (const char* pszName : {"wrld_data_CampaignStartMasterList.ste",
                                "wrld_data_Vorsan_2_Public_Demo_CampaignStartMasterList_M1.ste"}) {
        const std::string path = m_folder + "/data/wrld/" + pszName;
        CCampaignDataList list;
        ASSERT_TRUE(list.ReadFile(path.c_str(), nullptr)) << path;
        ASSERT_FALSE(list.empty()) << path;
        for (const CCampaignData* pCampaign : list) {
            for (const CWorldArmy* pArmy : pCampaign->m_ArmyList) {
                const std::string where = std::string(pszName) + " campaign " +
                                          std::to_string(pCampaign->m_nCampaignID) + " army " +
                                          std::to_string(pArmy->m_nId);
                EXPECT_NE(pArmy->GetLeader(), nullptr) << where;
                EXPECT_GT(pArmy->GetSoldierTotal(), 0) << where;
            }
            EXPECT_TRUE(pCampaign->m_ArmyList.CheckConsistency()) << pszName << " " << pCampaign->m_nCampaignID;
        }
    }
    const std::string log = LogText();
    EXPECT_EQ(log.find("different base castle"), std::string::npos) << log;
}

// The lobby offers a clan's historical persons as generals; in a two-player battle they stand without their
// clan, so their flags are found by their own names, not by the clan's colour.
TEST_F(DemoCampaignTest, EveryHistoricalPersonHasHisOwnGeneralAndCaptainFlags)
{
    const CCampaignData* pCampaign = ReadCampaignZero("wrld_data_Vorsan_2_Public_Demo_CampaignStartMasterList_M3.ste");
    ASSERT_NE(pCampaign, nullptr);
    int nHistorical = 0;
    for (const CPerson* pPerson : pCampaign->m_PersonList) {
        if (!pPerson->m_bHistorical) continue;
        ++nHistorical;
        const std::string name = std::string(pPerson->m_szFamilyName) + "_" + pPerson->m_szGivenName + ".bmp";
        for (const char* pszPrefix : {"MeshTex_flagGeneral_", "MeshTex_flagCaptain_"})
            EXPECT_TRUE(std::filesystem::exists(m_folder + "/terrain/" + pszPrefix + name)) << pszPrefix << name;
    }
    EXPECT_GE(nHistorical, 20);
}
