// The world map over a small campaign for the event tests: local texts with a block per key, a dialog recorder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Common/LogFolderTest.h"
#include "DataStructures/StrToIntMap.h"
#include "Engine/LocalTextManager.h"
#include "MainCode/Campaign/CampaignFixture.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "MainCode/WorldMap/WrldDialogRecorder.h"

class CWorldEventTest : public CLogFolderTest {
protected:
    CWorldEventTest() : CLogFolderTest(0) {}

    void SetUp() override
    {
        CLogFolderTest::SetUp();
        auto pStart = std::make_unique<CWrldModeStartInfo>();
        pStart->m_nType = WRLD_START_CONTINUE;
        pStart->m_nValue = 4;
        auto pCampaign = std::make_unique<CCampaignData>(4);
        FillSmallCampaign(*pCampaign);
        pStart->m_Campaigns.push_back(std::move(pCampaign));
        m_pMode = std::make_unique<CDDModeWrld>(std::make_unique<CModeTransition>(std::move(pStart)));
        ASSERT_TRUE(m_pMode->InitData());
        m_pMode->SetDialogSink(&m_Recorder);
    }

    void TearDown() override
    {
        m_pMode.reset();
        GAME_SetTextManager(nullptr, nullptr);
        CLogFolderTest::TearDown();
    }

    // Local texts in which each key has a block of its own, from index 1 on (0 stays the fallback).
    static void UseTexts(const std::vector<std::string>& keys)
    {
        auto pKeys = std::make_unique<CStrToIntMap>();
        for (size_t i = 0; i < keys.size(); ++i) pKeys->Set(keys[i].c_str(), static_cast<int>(i) + 1);
        GAME_SetTextManager(std::make_unique<CLocalTextManager>(static_cast<int>(keys.size()) + 1), std::move(pKeys));
    }

    CCampaignData& Campaign() { return *m_pMode->GetCampaignData(); }

    std::unique_ptr<CDDModeWrld> m_pMode;
    CWrldDialogRecorder m_Recorder;
};
