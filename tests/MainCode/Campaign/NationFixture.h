// Four clans (1, 2, 3 and 6) with one castle each on a small travel grid, for the clan tests.
#pragma once

#include <gtest/gtest.h>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "Math/RandStream.h"

// Clans 1, 2, 3 and 6 with one castle each on a 4 x 3 grid of 150-unit cells; the travel tables
// hold 10 everywhere until a test sets its own costs.
class CNationFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        MATH_SeedRandom(RAND_STREAM_MAIN, 99);
        m_Data.m_CampaignMonth = CDate(1550, 0);
        int nCastle = 1;
        for (int nId : {1, 2, 3, 6}) {
            CNation* pNation = m_Data.CreateNewNation(nId);
            m_apNation[nId] = pNation;
            auto* pCastle = new CCastle();
            pCastle->m_nId = nCastle++;
            pCastle->m_Position = CPt2i(150 * (pCastle->m_nId - 1) + 75, 75);
            pCastle->m_pCampaign = &m_Data;
            pCastle->m_pNation = pNation;
            pCastle->m_Resource.m_nPopulation = 1000;
            pNation->m_Castles.Add(pCastle);
            pNation->m_nCapitalId = pCastle->m_nId;
            m_Data.m_CastleList.Add(pCastle);
        }
        m_Data.m_LandPathMap.Init(600, 450, 150, 150, 2, true, 16);
        m_Data.m_InfluenceMap.Init(&m_Data.m_LandPathMap, &m_Data.m_NationList, &m_Data.m_CastleList);
        for (int nCity = 0; nCity < 4; ++nCity)
            for (int nCell = 0; nCell < 12; ++nCell) m_Data.m_InfluenceMap.SetMoveCostByIndex(nCity, nCell, 10);
    }

    CNation& N(int nId) { return *m_apNation[nId]; }
    CCastle& CastleOf(int nId) { return *N(nId).GetCapital(); }

    CPerson* AddRuler(int nClanId, int nId)
    {
        CPerson* pRuler = m_Data.CreateNewPerson(nId);
        pRuler->m_nJob = JOB_RULER;
        pRuler->m_nBirthYear = 1500;
        pRuler->m_nNationId = nClanId;
        pRuler->m_pCastle = &CastleOf(nClanId);
        pRuler->m_nBaseCastleId = CastleOf(nClanId).m_nId;
        CastleOf(nClanId).m_Residents.Add(pRuler);
        N(nClanId).m_pRuler = pRuler;
        return pRuler;
    }

    // A person of the clan born in 1510, living (and based) in the castle.
    CPerson* AddResident(int nClanId, CCastle& castle, int nId, int nJob)
    {
        CPerson* pPerson = m_Data.CreateNewPerson(nId);
        pPerson->m_nJob = nJob;
        pPerson->m_nBirthYear = 1510;
        pPerson->m_nNationId = nClanId;
        pPerson->m_pCastle = &castle;
        pPerson->m_nBaseCastleId = castle.m_nId;
        pPerson->m_nInactiveState = 0;
        castle.m_Residents.Add(pPerson);
        return pPerson;
    }

    // An army of the castle, standing at it, led by the person.
    CWorldArmy* AddArmy(CCastle& home, CPerson* pLeader)
    {
        CWorldArmy* pArmy = m_Data.CreateNewWorldArmy(-1);
        pArmy->m_pBaseCastle = &home;
        pArmy->m_Position = home.GetPosition();
        pArmy->AddPerson(pLeader, true, false);
        home.m_ArmiesHome.Add(pArmy);
        return pArmy;
    }

    // A further castle of the clan (not its capital) at the point, of the population.
    CCastle* AddCastle(int nClanId, int nId, const CPt2i& position, int nPopulation)
    {
        auto* pCastle = new CCastle();
        pCastle->m_nId = nId;
        pCastle->m_Position = position;
        pCastle->m_pCampaign = &m_Data;
        pCastle->m_pNation = &N(nClanId);
        pCastle->m_Resource.m_nPopulation = nPopulation;
        N(nClanId).m_Castles.Add(pCastle);
        m_Data.m_CastleList.Add(pCastle);
        return pCastle;
    }

    // Castles 100 + n, ... of the clan beside its capital, each of the population.
    void AddCastles(int nClanId, int nCount, int nPopulation)
    {
        for (int i = 0; i < nCount; ++i)
            AddCastle(nClanId, 100 + static_cast<int>(m_Data.m_CastleList.size()), CastleOf(nClanId).m_Position,
                      nPopulation);
    }

    CCampaignData m_Data;
    CNation* m_apNation[7] = {};
};
