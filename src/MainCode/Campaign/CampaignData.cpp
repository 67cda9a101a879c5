// CCampaignData: one campaign's whole state (the fields and operations the model keeps so far).
#include "CampaignData.h"

#include <algorithm>

#include "CampaignNullListener.h"
#include "CastleSite.h"
#include "Castle.h"
#include "History.h"
#include "Job.h"
#include "Nation.h"
#include "Person.h"
#include "SpecialItem.h"
#include "WorldArmy.h"

CCampaignData::CCampaignData(int nCampaignId) : m_nCampaignID(nCampaignId)
{
    Clear(false);
}

CCampaignData::~CCampaignData()
{
    Clear(true);
    m_SpecialItemList.Clear(true);
    m_RelationEvents.Clear(true);
}

void CCampaignData::Clear(bool bDelete)
{
    SetListener(nullptr, false);
    m_CampaignMonth = CDate(1548, 0);
    m_nPlayerNationID = -1;
    m_nPendingDeathID = -1;
    m_nLastPersonID = 10000;
    m_ChangedPersons.Clear(false);
    m_CastleList.Clear(bDelete);
    m_PersonList.Clear(bDelete);
    m_NationList.Clear(bDelete);
    m_SiteList.Clear(bDelete);
    m_JobList.Clear(bDelete);
    m_ArmyList.Clear(bDelete);
    m_HistoryList.Clear(bDelete);
}

CCampaignListener* CCampaignData::GetListener()
{
    if (!m_pListener) {
        m_pListener = new CCampaignNullListener();
        m_bOwnsListener = true;
    }
    return m_pListener;
}

void CCampaignData::SetListener(CCampaignListener* pListener, bool bOwned)
{
    if (m_bOwnsListener) delete m_pListener;
    m_pListener = pListener;
    m_bOwnsListener = bOwned;
}

CPerson* CCampaignData::CreateNewPerson(int nId)
{
    int nNewId = nId == -1 ? m_nLastPersonID + 1 : nId;
    const int nHighest = m_PersonList.GetHighestPersonId(-1);
    if (nHighest > m_nLastPersonID) nNewId = nHighest + 1;
    m_nLastPersonID = std::max(m_nLastPersonID, nNewId);
    CPerson* pPerson = new CPerson(true);
    pPerson->m_pCampaign = this;
    pPerson->m_nId = nNewId;
    m_PersonList.Add(pPerson);
    return pPerson;
}

void CCampaignData::DestroyWorldArmy(CWorldArmy* pArmy)
{
    if (!pArmy) return;
    pArmy->m_Persons.Clear(false);
    GetListener()->OnWorldArmyRemoved(pArmy);
    if (pArmy->m_pBaseCastle) pArmy->m_pBaseCastle->m_ArmiesHome.Remove(pArmy);
    for (CCastle* pCastle : m_CastleList)
        if (pCastle) pCastle->m_ArmiesHome.Remove(pArmy);
    for (CNation* pNation : m_NationList)
        if (pNation) pNation->m_ArmyList.Remove(pArmy);
    m_ArmyList.Remove(pArmy);
    delete pArmy;
}

void CCampaignData::ConvertLinkIDsToRealPointers()
{
    std::map<int, CPerson*> persons;
    std::map<int, CCastle*> castles;
    std::map<int, CHistory*> histories;
    std::map<int, CJob*> jobs;
    std::map<int, CSpecialItem*> items;
    for (CPerson* pPerson : m_PersonList)
        if (pPerson) persons.emplace(pPerson->m_nId, pPerson);
    for (CCastle* pCastle : m_CastleList)
        if (pCastle) castles.emplace(pCastle->m_nId, pCastle);
    for (CHistory* pHistory : m_HistoryList)
        if (pHistory) histories.emplace(pHistory->m_nID, pHistory);
    for (CJob* pJob : m_JobList)
        if (pJob) jobs.emplace(pJob->m_nID, pJob);
    for (CSpecialItem* pItem : m_SpecialItemList)
        if (pItem) {
            pItem->m_pCampaign = this;
            items.emplace(pItem->m_nId, pItem);
        }
    for (CCastle* pCastle : m_CastleList) {
        if (!pCastle) continue;
        pCastle->m_pCampaign = this;
        pCastle->m_Residents.ResolveIds(persons);
        pCastle->m_Generals.ResolveIds(persons);
    }
    for (CJob* pJob : m_JobList)
        if (pJob) pJob->m_pCampaignData = this;
    for (CCastleSite* pSite : m_SiteList)
        if (pSite) pSite->m_pSiteCampaign = this;
    for (CPerson* pPerson : m_PersonList) {
        if (!pPerson) continue;
        pPerson->m_pCampaign = this;
        pPerson->ConvertLinkIDsToRealPointers(castles, histories, jobs);
    }
}
