// The computer's turns over the demo campaign of the folder named by TORVASK_DEMO_DATA: the draws of
// one turn are pinned, and the same seed plays the same campaign. Skipped without the variable.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/PersonList.h"
#include "Math/RandStream.h"
#include "System/File.h"

namespace {
// Every clan's turn update, foreign policy, castle policy countdowns, ninja missions and army decisions
// of the first turn from seed 1. A change to the demo campaign or to any of them moves the count.
constexpr int DEMO_TURN_DRAWS = 1858;

class DemoCampaignAITest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* pszFolder = std::getenv("TORVASK_DEMO_DATA");
        if (!pszFolder) GTEST_SKIP() << "TORVASK_DEMO_DATA names no demo data folder";
        m_folder = pszFolder;
    }

    // The demo campaign 0 with its travel costs, as the world map sets it up, and the main stream seeded.
    CCampaignData* Load(CCampaignDataList& list, uint32_t uSeed) const
    {
        if (!list.ReadFile((m_folder + "/data/wrld/wrld_data_CampaignStartMasterList.ste").c_str(), nullptr))
            return nullptr;
        CCampaignData* pCampaign = list.FindByID(0);
        const std::string costPath = m_folder + "/data/wrld/CampaignLong/wrld_data_MoveCostTable0.tbl";
        CFile costs;
        if (!pCampaign || !costs.Open(costPath.c_str(), "rb")) return nullptr;
        pCampaign->m_InfluenceMap.Init(&pCampaign->m_LandPathMap, &pCampaign->m_NationList, &pCampaign->m_CastleList);
        if (!pCampaign->m_InfluenceMap.ReadAll(costs)) return nullptr;
        pCampaign->m_InfluenceMap.ComputeNearestCities();
        pCampaign->m_CastleList.BuildNearbyLists();
        MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
        return pCampaign;
    }

    static void PlayTurn(CCampaignData& campaign)
    {
        campaign.m_CastleList.UpdateFoodAndTax(-1, 1.0);
        campaign.m_CastleList.UpdateTurn(-1, 1.0);
        campaign.RunComputerTurn(true);
        campaign.AdvanceMonths(3);
        campaign.m_CastleList.UpdateConstruction();
    }

    static std::vector<uint8_t> Bytes(CCampaignData& campaign)
    {
        CFile file;
        file.OpenMemoryWrite();
        EXPECT_TRUE(campaign.Write(file));
        return file.GetMemory();
    }

    std::string m_folder;
};

TEST_F(DemoCampaignAITest, OneComputerTurnOfTheDemoCampaignTakesItsPinnedDraws)
{
    CCampaignDataList list;
    CCampaignData* pCampaign = Load(list, 1);
    ASSERT_NE(pCampaign, nullptr);
    pCampaign->m_CastleList.UpdateFoodAndTax(-1, 1.0);
    pCampaign->m_CastleList.UpdateTurn(-1, 1.0);
    const int nBefore = MATH_GetRandomDrawCount();
    pCampaign->RunComputerTurn(true);
    EXPECT_EQ(MATH_GetRandomDrawCount() - nBefore, DEMO_TURN_DRAWS);
}

TEST_F(DemoCampaignAITest, TwentyTurnsFromTheSameSeedGiveTheSameCampaign)
{
    std::vector<uint8_t> runs[2];
    for (std::vector<uint8_t>& bytes : runs) {
        CCampaignDataList list;
        CCampaignData* pCampaign = Load(list, 7);
        ASSERT_NE(pCampaign, nullptr);
        for (int nTurn = 0; nTurn < 20; ++nTurn) PlayTurn(*pCampaign);
        bytes = Bytes(*pCampaign);
    }
    EXPECT_FALSE(runs[0].empty());
    EXPECT_TRUE(runs[0] == runs[1]) << "the two runs' campaigns differ";
}

// The marriage checks ask whether a person belongs to a royal family without listing the family: the
// answer must be the list's, for every clan, person and switch, also after turns of births and deaths.
TEST_F(DemoCampaignAITest, TheRoyalFamilyTestAgreesWithTheFamilyList)
{
    CCampaignDataList list;
    CCampaignData* pCampaign = Load(list, 3);
    ASSERT_NE(pCampaign, nullptr);
    for (int nTurn = 0; nTurn < 6; ++nTurn) PlayTurn(*pCampaign);
    int nMembers = 0;
    for (const CNation* pClan : pCampaign->m_NationList)
        for (int nSwitches = 0; nSwitches < 16; ++nSwitches) {
            const bool b[4] = {(nSwitches & 1) != 0, (nSwitches & 2) != 0, (nSwitches & 4) != 0, (nSwitches & 8) != 0};
            CPersonList family;
            pClan->GetRoyalFamily(b[0], 0, family, b[1], b[2], b[3]);
            for (const CPerson* pPerson : pCampaign->m_PersonList) {
                const bool bListed = family.Contains(pPerson);
                nMembers += bListed ? 1 : 0;
                EXPECT_EQ(pClan->IsInRoyalFamily(pPerson, b[0], b[1], b[2], b[3]), bListed)
                    << "clan " << pClan->m_nId << " person " << pPerson->m_nId << " switches " << nSwitches;
            }
        }
    EXPECT_GT(nMembers, 0);
}
} // namespace
