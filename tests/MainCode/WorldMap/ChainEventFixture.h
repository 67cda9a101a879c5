// The world map over a small campaign in which the event tests place the scenario's clans and persons by id.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "Math/RandStream.h"
#include "WorldEventFixture.h"

class CChainEventTest : public CWorldEventTest {
protected:
    // The texts of a chain: each question Q + name with its answers A + name + "_YES" and "_NO".
    template <size_t N>
    static void UseChainTexts(const std::string& q, const std::string& a, const char* const (&names)[N])
    {
        std::vector<std::string> keys;
        for (const char* pszName : names)
            for (const std::string& key : {q + pszName, a + pszName + "_YES", a + pszName + "_NO"}) keys.push_back(key);
        UseTexts(keys);
    }

    // A clan with a capital (castle id 100 + clan id) of 5000 people and 2000 gold.
    CNation* AddClan(int nId)
    {
        CNation* pClan = Campaign().CreateNewNation(nId);
        auto* pCastle = new CCastle();
        pCastle->m_nId = 100 + nId;
        pCastle->m_Position = CPt2i(300 + 10 * nId, 300);
        pCastle->m_pCampaign = &Campaign();
        pCastle->m_pNation = pClan;
        pCastle->m_nNationId = nId;
        pCastle->m_Resource.m_nPopulation = 5000;
        pCastle->m_Resource.m_nGold = 2000;
        pClan->m_Castles.Add(pCastle);
        pClan->m_nCapitalId = pCastle->m_nId;
        Campaign().m_CastleList.Add(pCastle);
        return pClan;
    }

    CNation* Clan(int nId) { return Campaign().m_NationList.FindByID(nId); }
    CPerson* Person(int nId) { return Campaign().m_PersonList.FindById(nId); }

    // A person living in the clan's capital.
    CPerson* AddPerson(int nId, int nClanId, int nBirthYear, bool bMale = true, int nJob = JOB_GENERAL)
    {
        CCastle* pCastle = Clan(nClanId)->GetCapital();
        CPerson* p = Campaign().CreateNewPerson(nId);
        p->m_nJob = nJob;
        p->m_bMale = bMale ? 1 : 0;
        p->m_nBirthYear = nBirthYear;
        p->m_nNationId = nClanId;
        p->m_pCastle = pCastle;
        p->m_nBaseCastleId = pCastle->m_nId;
        p->m_nInactiveState = 0;
        pCastle->m_Residents.Add(p);
        return p;
    }

    CPerson* AddRuler(int nId, int nClanId, int nBirthYear = 1510)
    {
        CPerson* p = AddPerson(nId, nClanId, nBirthYear, true, JOB_RULER);
        Clan(nClanId)->m_pRuler = p;
        return p;
    }

    void SetDate(int nYear, int nMonth) { Campaign().m_CampaignMonth = CDate(nYear, nMonth); }

    // Seeds the main stream so that the next 1..100 draw gives a value in [lo, hi].
    static void SeedForDraw(int nLo, int nHi)
    {
        for (uint32_t nSeed = 1;; ++nSeed) {
            MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
            const int r = MATH_RandInt(1, 100, RAND_STREAM_MAIN);
            if (r >= nLo && r <= nHi) {
                MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
                return;
            }
        }
    }

    // Answers every dialog open or waiting; the keys raised meanwhile stay in the recorder.
    void Answer(bool bYes) { m_Recorder.AnswerAll(*m_pMode, bYes, 1); }
    bool Raised(const std::string& key) const
    {
        for (const auto& raised : m_Recorder.GetRaised())
            if (raised.m_strKey == key) return true;
        return false;
    }
};
