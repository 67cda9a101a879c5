// The world map over a small campaign for the event tests: local texts with a block per key, a dialog recorder.
#pragma once

#include <cstdio>
#include <initializer_list>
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
#include "Math/RandStream.h"

class CWorldEventTest : public CLogFolderTest {
protected:
    CWorldEventTest() : CLogFolderTest(0) {}

    void SetUp() override
    {
        CLogFolderTest::SetUp();
        StartMode();
    }

    // A fresh mode on a fresh copy of the small campaign; the recorder emptied.
    virtual void StartMode()
    {
        m_pMode.reset();
        m_Recorder.Clear();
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
    CNation* Clan(int nId) { return Campaign().m_NationList.FindByID(nId); }
    CCastle* Castle(int nId) { return Campaign().m_CastleList.FindByID(nId); }
    CPerson* Person(int nId) { return Campaign().m_PersonList.FindById(nId); }

    // A clan with castles of the given ids (the first its capital), each of 1000 people.
    CNation* AddClan(int nId, std::initializer_list<int> castleIds)
    {
        CNation* pClan = Campaign().CreateNewNation(nId);
        pClan->m_strName = ("Clan" + std::to_string(nId)).c_str();
        for (int nCastleId : castleIds) {
            auto* pCastle = new CCastle();
            pCastle->m_nId = nCastleId;
            pCastle->m_Position = CPt2i(100 * nCastleId, 300);
            pCastle->m_Resource.m_nPopulation = 1000;
            pCastle->m_pCampaign = &Campaign();
            pCastle->m_pNation = pClan;
            pCastle->m_nNationId = nId;
            pClan->m_Castles.Add(pCastle);
            Campaign().m_CastleList.Add(pCastle);
        }
        pClan->m_nCapitalId = *castleIds.begin();
        return pClan;
    }

    // A person of the clan born in 1510, living in the castle (the clan's capital by default).
    CPerson* AddPerson(int nId, int nClanId, int nJob, int nCastleId = -1)
    {
        CNation* pClan = Clan(nClanId);
        CCastle* pCastle = nCastleId == -1 ? pClan->GetCapital() : Castle(nCastleId);
        CPerson* pPerson = Campaign().CreateNewPerson(nId);
        pPerson->m_nJob = nJob;
        pPerson->m_nBirthYear = 1510;
        pPerson->m_nNationId = nClanId;
        pPerson->m_pCastle = pCastle;
        pPerson->m_nBaseCastleId = pCastle->m_nId;
        pPerson->m_nInactiveState = 0;
        pPerson->m_nLoyalty = 60;
        std::snprintf(pPerson->m_szFullName, sizeof pPerson->m_szFullName, "Person %d", nId);
        pCastle->m_Residents.Add(pPerson);
        if (nJob == JOB_RULER) pClan->m_pRuler = pPerson;
        return pPerson;
    }

    // Seeds the main stream so that its next draw from 1 to 100 passes the test.
    template <typename TTest>
    static void SeedForDraw(TTest test)
    {
        for (unsigned nSeed = 1;; ++nSeed) {
            MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
            if (!test(MATH_RandInt(1, 100, RAND_STREAM_MAIN))) continue;
            MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
            return;
        }
    }

    std::unique_ptr<CDDModeWrld> m_pMode;
    CWrldDialogRecorder m_Recorder;
};
