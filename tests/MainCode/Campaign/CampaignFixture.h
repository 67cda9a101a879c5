// A small campaign built in memory for the campaign record and file tests.
#pragma once

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/History.h"
#include "MainCode/Campaign/Job.h"
#include "Math/RandStream.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Campaign/WorldArmy.h"

// Two clans (3 and 9) with two castles each, a ruler, a governor and a general per clan, an army of
// clan 9 led by its general, a job and the rulers' reign records.
inline void FillSmallCampaign(CCampaignData& campaign)
{
    // Restarts the main random stream, so that draws made while filling repeat from run to run. A
    // caller that wants another seed must set it after this call.
    MATH_SeedRandom(RAND_STREAM_MAIN, 4321);
    campaign.m_CampaignMonth = CDate(1550, 3);
    campaign.m_nPlayerNationID = 9;
    // Runs on across both clans: clan 3 gets castles 1 and 2, clan 9 gets castles 3 and 4.
    // Positions and populations derive from the id, so castle 4 lies at (400, 50) with 4000
    // people.
    int nCastleId = 1;
    for (int nClanId : {3, 9}) {
        CNation* pClan = campaign.CreateNewNation(nClanId);
        pClan->m_strName = nClanId == 3 ? "North" : "South";
        pClan->m_nColourId = nClanId == 3 ? 1 : 4;
        CCastle* apCastles[2] = {};
        for (CCastle*& pCastle : apCastles) {
            pCastle = new CCastle();
            pCastle->m_nId = nCastleId++;
            pCastle->m_nCastleType = pCastle->m_nId;
            pCastle->m_Position = CPt2i(100 * pCastle->m_nId, 50);
            pCastle->m_Resource.m_nPopulation = 1000 * pCastle->m_nId;
            pCastle->m_pCampaign = &campaign;
            // The clan is held both as a pointer and as an id, and the castle is listed by the
            // clan and by the campaign. These must agree.
            pCastle->m_pNation = pClan;
            pCastle->m_nNationId = nClanId;
            pClan->m_Castles.Add(pCastle);
            campaign.m_CastleList.Add(pCastle);
        }
        pClan->m_nCapitalId = apCastles[0]->m_nId;
        // Makes a person living in the given castle, with the link set from both sides. It does
        // not enter him as governor or general; the code below does that.
        auto addPerson = [&](int nId, CCastle* pCastle, int nJob) {
            CPerson* p = campaign.CreateNewPerson(nId);
            p->m_nJob = nJob;
            p->m_nBirthYear = 1510;
            p->m_nNationId = nClanId;
            p->m_nBaseCastleId = pCastle->m_nId;
            p->m_pCastle = pCastle;
            p->m_nSoldiers = 200;
            std::snprintf(p->m_szFullName, sizeof p->m_szFullName, "Person %d", nId);
            pCastle->m_Residents.Add(p);
            return p;
        };
        // Ids are ten times the clan's plus 0, 1 or 2: ruler 30, governor 31 and general 32 for
        // clan 3, and 90, 91 and 92 for clan 9.
        CPerson* pRuler = addPerson(nClanId * 10, apCastles[0], JOB_RULER);
        pClan->m_pRuler = pRuler;
        CPerson* pGovernor = addPerson(nClanId * 10 + 1, apCastles[1], JOB_GOVERNOR);
        apCastles[1]->m_pGovernor = pGovernor;
        CPerson* pGeneral = addPerson(nClanId * 10 + 2, apCastles[1], JOB_GENERAL);
        if (nClanId == 3) {
            apCastles[1]->m_Generals.Add(pGeneral);
        } else {
            CWorldArmy* pArmy = campaign.CreateNewWorldArmy(-1);
            pArmy->m_pBaseCastle = apCastles[1];
            pArmy->m_Position = apCastles[1]->GetPosition();
            pArmy->AddPerson(pGeneral, true, false);
            apCastles[1]->m_ArmiesHome.Add(pArmy);
        }
        auto* pReign = new CHistory();
        // Taken before the record is listed, so the id is one above those present.
        pReign->m_nID = campaign.m_HistoryList.GetHighestID() + 1;
        pReign->m_nPersonID = pRuler->m_nId;
        pReign->m_nNationID = nClanId;
        pReign->m_StartDate = CDate(1549, 0);
        campaign.m_HistoryList.PushFront(pReign);
        // The campaign's list and the ruler's list hold the same record, not two copies.
        pRuler->m_HistoryRefs.PushFront(pReign);
    }
    // Enmity is entered on both sides, which needs both clans and so waits until the loop has
    // ended.
    campaign.m_NationList.FindByID(3)->m_Enemies.Insert(9);
    campaign.m_NationList.FindByID(9)->m_Enemies.Insert(3);
    // Person 31 is clan 3's governor, made in the loop's first pass.
    CPerson* pNinja = campaign.m_PersonList.FindById(31);
    CJob* pJob = campaign.CreateNewJob(pNinja, static_cast<int>(NINJA_ACTION_CASTLE_SPY), 3, -1);
    pJob->m_dwResultType = JOB_RESULTS_SUCCESS;
    pNinja->m_Jobs.PushFront(pJob);
    campaign.m_nRandomSeed = 17;
    campaign.m_sText1 = "first";
    campaign.m_Texts[9][3] = "last";
    campaign.m_RandomOrder.push_back(3);
}
