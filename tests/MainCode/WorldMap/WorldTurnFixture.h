// A world map running the small campaign headless, with a recorder of the dialogs it raises.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/LogFolderTest.h"
#include "MainCode/Campaign/CampaignFixture.h"
#include "MainCode/Shell/ModeTransition.h"
#include "MainCode/Shell/WrldModeStartInfo.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "MainCode/WorldMap/WrldDialogRecorder.h"
#include "Math/RandStream.h"

// Clans 3 (castles 1 and 2, capital 1) and 9 (castles 3 and 4, capital 3, the player's) at war.
class CWorldTurnFixture : public CLogFolderTest {
protected:
    void SetUp() override
    {
        CLogFolderTest::SetUp();
        StartMode();
    }

    // A fresh mode on a fresh copy of the campaign, the main stream seeded and the recorder emptied.
    void StartMode()
    {
        m_Recorder.Clear();
        auto pStart = std::make_unique<CWrldModeStartInfo>();
        pStart->m_nType = WRLD_START_CONTINUE;
        auto pCampaign = std::make_unique<CCampaignData>(4);
        FillSmallCampaign(*pCampaign);
        pStart->m_Campaigns.push_back(std::move(pCampaign));
        m_pMode = std::make_unique<CDDModeWrld>(std::make_unique<CModeTransition>(std::move(pStart)));
        ASSERT_TRUE(m_pMode->InitData());
        m_pMode->SetDialogSink(&m_Recorder);
        MATH_SeedRandom(RAND_STREAM_MAIN, 1234);
    }

    void TearDown() override
    {
        m_pMode.reset();
        CLogFolderTest::TearDown();
    }

    CCampaignData& Campaign() { return *m_pMode->GetCampaignData(); }
    CNation* Clan(int nId) { return Campaign().m_NationList.FindByID(nId); }
    CCastle* Castle(int nId) { return Campaign().m_CastleList.FindByID(nId); }
    CPerson* Person(int nId) { return Campaign().m_PersonList.FindById(nId); }
    std::vector<std::string> Keys() const
    {
        std::vector<std::string> keys;
        for (const auto& raised : m_Recorder.GetRaised()) keys.push_back(raised.m_strKey);
        return keys;
    }

    std::unique_ptr<CDDModeWrld> m_pMode;
    CWrldDialogRecorder m_Recorder;
};
