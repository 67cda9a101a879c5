// The engagement briefing without a battle to build: no campaign handed in, or a campaign without the
// clans the battle needs, ends in the main menu with a log line and no hand-over.
#include <gtest/gtest.h>

#include "Common/LogFolderTest.h"

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Shell/BriefingStartInfo.h"
#include "MainCode/Shell/DDModeDebriefMenuVRS.h"

namespace {

class EngagementBriefingTest : public CLogFolderTest {
protected:
    EngagementBriefingTest() : CLogFolderTest(0) {}
    bool LogContains(const char* pszText) const
    {
        LOG_Close();
        return LogText().find(pszText) != std::string::npos;
    }

    // A campaign that holds only the player's clan 12 with its capital.
    static std::unique_ptr<CCampaignData> LoneClanCampaign(int nCampaignNumber)
    {
        auto pCampaign = std::make_unique<CCampaignData>(0);
        CNation* pClan = pCampaign->CreateNewNation(12);
        auto* pCastle = new CCastle();
        pCastle->m_nId = 1;
        pCastle->m_pCampaign = pCampaign.get();
        pCastle->m_pNation = pClan;
        pCastle->m_nNationId = 12;
        pClan->m_Castles.Add(pCastle);
        pClan->m_nCapitalId = 1;
        pCampaign->m_CastleList.Add(pCastle);
        pCampaign->m_nStartChoice = nCampaignNumber;
        return pCampaign;
    }

    static int NextModeFor(std::unique_ptr<CBriefingStartInfo> pStart, bool& bHandedOver)
    {
        auto pTransition = pStart ? std::make_unique<CModeTransition>(std::move(pStart)) : nullptr;
        CDDModeDebriefMenuVRS mode(std::move(pTransition));
        bHandedOver = mode.GetTransition()->GetPayload() != nullptr;
        return mode.GetTransition()->GetNextMode();
    }
};

} // namespace

TEST_F(EngagementBriefingTest, WithoutAStartingCampaignTheMainMenuFollows)
{
    bool bHandedOver = true;
    EXPECT_EQ(NextModeFor(nullptr, bHandedOver), MODE_MAIN_MENU);
    EXPECT_FALSE(bHandedOver);
    EXPECT_TRUE(LogContains("Error: invalid prevmodedata passed in"));
    EXPECT_TRUE(LogContains("no starting campaign was handed in"));
}

TEST_F(EngagementBriefingTest, AnEnemyClanMissingFromTheCampaignEndsInTheMainMenu)
{
    // Campaign 3 fights clan 12 with clan 22, which this campaign lacks; the others draw an enemy
    // among 24 clans, none of which exists beside the player's.
    for (int nCampaignNumber : {1, 3}) {
        auto pStart = std::make_unique<CBriefingStartInfo>();
        pStart->m_pCampaign = LoneClanCampaign(nCampaignNumber);
        bool bHandedOver = true;
        EXPECT_EQ(NextModeFor(std::move(pStart), bHandedOver), MODE_MAIN_MENU) << nCampaignNumber;
        EXPECT_FALSE(bHandedOver);
    }
    EXPECT_TRUE(LogContains("does not exist in the campaign"));
    EXPECT_TRUE(LogContains("no engagement could be built: back to the main menu"));
}
