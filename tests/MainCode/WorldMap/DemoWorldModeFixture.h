// The world map started on a campaign of the demo data's master list, as the game starts a new campaign:
// the mode made from it and a test fixture that owns the mode, started with the main stream seeded 7.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Common/DemoDataFolder.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/ModeTransition.h"
#include "MainCode/Shell/WrldModeStartInfo.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "Math/RandStream.h"
#include "System/Log.h"

// The mode for campaign N of the master list (null when the list lacks it).
inline std::unique_ptr<CDDModeWrld> NewDemoWorldMode(int nCampaignId)
{
    CCampaignDataList list;
    EXPECT_TRUE(list.ReadFile(FILE_MapFileName(FILE_GetFileName(CDDModeWrld::FILEID_MASTER_LIST)).c_str(), nullptr));
    CCampaignData* pCampaign = list.FindByID(nCampaignId);
    if (!pCampaign) return nullptr;
    list.Remove(pCampaign->m_nCampaignID, false);
    auto pStart = std::make_unique<CWrldModeStartInfo>();
    pStart->m_nType = WRLD_START_NEW;
    pStart->m_Campaigns.push_back(std::unique_ptr<CCampaignData>(pCampaign));
    return std::make_unique<CDDModeWrld>(std::make_unique<CModeTransition>(std::move(pStart)));
}

// Campaign N's map, initialised, in a fresh copy of the demo data.
template <int CAMPAIGN_ID>
class CDemoWorldModeTest : public CDemoDataFolderTest<> {
protected:
    void SetUp() override
    {
        CDemoDataFolderTest<>::SetUp();
        if (IsSkipped()) return;
        MATH_SeedRandom(RAND_STREAM_MAIN, 7);
        m_pMode = NewDemoWorldMode(CAMPAIGN_ID);
        ASSERT_NE(m_pMode, nullptr);
        ASSERT_EQ(m_pMode->Init(), S_OK);
        ASSERT_FALSE(m_pMode->IsFinished());
        m_nDraws = MATH_GetRandomDrawCount();
    }
    void TearDown() override
    {
        m_pMode.reset();
        LOG_Close();
        CDemoDataFolderTest<>::TearDown();
    }

    std::unique_ptr<CDDModeWrld> m_pMode;
    int m_nDraws = 0;   // the main stream's draws once the map has started
};
