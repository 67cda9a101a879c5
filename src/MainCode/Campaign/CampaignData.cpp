// CCampaignData: one campaign's whole state: castles, persons, clans, armies, jobs, history, items,
// events, the date and the small values the modes keep between turns; its record and link pass.
#include "MainCode/Campaign/CampaignData.h"

#include <algorithm>
#include <atomic>
#include <set>

#include "MainCode/Campaign/ArmyDecisionScope.h"
#include "MainCode/Campaign/CampaignNullListener.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/History.h"
#include "MainCode/Campaign/Job.h"
#include "Math/RandStream.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/SpecialItem.h"
#include "System/Log.h"
#include "MainCode/Campaign/WorldArmy.h"

namespace {
// Lies inside the range 0 to 17, so RemoveNation and the loop over free colours both have to step
// over it; 17 colours are left to hand out.
constexpr int NO_COLOUR = 10;
constexpr int COLOUR_COUNT = 18;
// Inclusive: a colour released in month 100 is still held back in month 103 and is free again from
// month 104.
constexpr int COLOUR_KEPT_MONTHS = 3;
} // namespace

CCampaignData::CCampaignData(int nCampaignId) : m_nCampaignID(nCampaignId)
{
    m_SpecialItemList.Clear(true);
    Clear(false);
}

CCampaignData::~CCampaignData()
{
    Clear(true);
    m_SpecialItemList.Clear(true);
    m_RelationEvents.Clear(true);
}

// With bDelete false the objects are only dropped from the lists, as in the constructor, where
// there are none yet. The special items and the relation events are left alone, so the destructor
// empties those two lists itself.
void CCampaignData::Clear(bool bDelete)
{
    SetListener(nullptr, false);
    m_CampaignMonth = CDate(1548, 0);
    m_nPlayerNationID = -1;
    m_nCurrentNationID = -1;
    m_nLastNationID = -1;
    m_nPendingDeathID = -1;
    m_nLastPersonID = FIRST_PLAYED_PERSON_ID;
    m_CastleList.Clear(bDelete);
    m_PersonList.Clear(bDelete);
    m_NationList.Clear(bDelete);
    m_SiteList.Clear(bDelete);
    m_JobList.Clear(bDelete);
    m_ArmyList.Clear(bDelete);
    m_HistoryList.Clear(bDelete);
    m_EventDatabase.Clear(bDelete);
    m_sText1 = "";
    m_sText2 = "";
    for (auto& group : m_Texts)
        for (CMyString& text : group) text = "";
    m_ArmiesByCell.clear();
    m_SpareArmyCells.clear();
    NoteArmyCellChange();
    m_ReleasedColors.Clear();
}

// One counter serves all campaigns and starts at 1, so no number is handed out twice and none
// equals the member's initial 0. Relaxed order is enough because only the uniqueness of the number
// matters.
void CCampaignData::NoteArmyCellChange()
{
    static std::atomic<uint64_t> s_nNextRevision{1};
    m_nArmyCellRevision = s_nNextRevision.fetch_add(1, std::memory_order_relaxed);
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

// The counter does not fall when a person is removed, so his id is not issued again. If the list
// has run ahead of the counter, the list wins: with the counter at 10000 and a highest id of
// 10040, the new person gets 10041.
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

CNation* CCampaignData::CreateNewNation(int nId)
{
    int nNewId = nId;
    // An explicit id that a clan already has would give two clans one id: the next free id is
    // issued instead.
    if (nId != -1 && m_NationList.FindByID(nId)) {
        LOG_Write(LOG_LEVEL_ERROR, "CreateNewNation: clan id %d is taken; the next free id is used\n", nId);
        nNewId = -1;
    }
    // The counter remembers clans already removed, the list those added without raising the
    // counter; a counter of 12 and a highest id of 15 give 16.
    if (nNewId == -1) nNewId = std::max(m_nLastNationID, m_NationList.GetHighestId(-1)) + 1;
    m_nLastNationID = std::max(m_nLastNationID, nNewId);
    auto* pNation = new CNation();
    pNation->m_nId = nNewId;
    pNation->m_pCampaign = this;
    m_NationList.Add(pNation);
    pNation->m_Assessment.Reset();
    pNation->m_Assessment.SetCampaignLists(&m_PersonList, &m_NationList, &m_SiteList, &m_CastleList);
    return pNation;
}

// Ids come from the armies present now, not from a counter: with armies 1, 2 and 3, destroying 3
// lets the next one be 3 again, so references to a destroyed army must be cleared. The new army
// stands in no cell until AddArmyToCell is called.
CWorldArmy* CCampaignData::CreateNewWorldArmy(int nId)
{
    auto* pArmy = new CWorldArmy();
    pArmy->m_pCampaign = this;
    pArmy->m_nId = nId == -1 ? m_ArmyList.GetMaxId() + 1 : nId;
    m_ArmyList.Add(pArmy);
    ++m_nArmiesMade;
    CArmyDecisionScope::NoteChange(*this);
    return pArmy;
}

CJob* CCampaignData::CreateNewJob(CPerson* pPerson, int nMissionType, int nTargetId, int nId)
{
    auto* pJob = new CJob(pPerson ? pPerson->m_nId : -1, static_cast<uint32_t>(nMissionType), nTargetId);
    pJob->m_pCampaignData = this;
    pJob->m_nID = nId == -1 ? m_JobList.GetHighestID() + 1 : nId;
    m_JobList.PushFront(pJob);
    return pJob;
}

int CCampaignData::GetAbsoluteMonth(const CDate& date)
{
    return date.GetMonthsSince(CDate(-50000, 0));
}

// Castles and armies are not handed over here. Persons take the clan their castle has at this
// moment, so the castles need their new owner before the call; persons without a castle end up
// with clan -1.
void CCampaignData::RemoveNation(CNation* pNation, CNation* pConqueror)
{
    if (!pNation) return;
    if (pConqueror && pConqueror->m_pRuler)
        if (CHistory* pReign = pConqueror->m_pRuler->m_HistoryRefs.FindLatestForSubject(pConqueror->m_nId))
            ++pReign->m_nCounters[HISTORY_NATIONS_ELIMINATED];
    // The successor has to be looked up while the clan is still in the list.
    if (m_nCurrentNationID == pNation->m_nId) {
        const CNation* pNext = m_NationList.GetNextAfter(pNation->m_nId);
        m_nCurrentNationID = pNext ? pNext->m_nId : -1;
    }
    for (CPerson* pPerson : m_PersonList) {
        if (!pPerson || pPerson->m_nNationId != pNation->m_nId) continue;
        const CCastle* pCastle = pPerson->GetCastle();
        pPerson->SetNation(pCastle ? pCastle->GetNationID() : -1);
    }
    const int nId = pNation->m_nId;
    CArmyDecisionScope::NoteChange(*this);
    for (CNation* pOther : m_NationList) {
        if (!pOther) continue;
        pOther->m_Enemies.Remove(nId);
        pOther->m_MilitaryTreaties.Remove(nId);
        pOther->m_PoliticalTreaties.Remove(nId);
        pOther->m_TradeTreaties.Remove(nId);
        CNationAssessment& assessment = pOther->m_Assessment;
        if (assessment.m_nFirstWarTarget == nId) {
            pOther->m_nJointTargetId = -1;
            if (pOther->m_bComputerLed) {
                pOther->m_nPolicyFlags &= ~0x80000;
                assessment.m_nFirstWarTarget = -1;
                pOther->m_anTargetCastleIds[0] = -1;
            }
        }
        if (assessment.m_nSecondWarTarget == nId) {
            assessment.m_nSecondWarTarget = -1;
            pOther->m_anTargetCastleIds[1] = -1;
        }
    }
    if (pNation->m_nColourId != NO_COLOUR)
        m_ReleasedColors.Set(static_cast<uint32_t>(pNation->m_nColourId), GetAbsoluteMonth(m_CampaignMonth));
    m_NationList.Remove(pNation);
    delete pNation;
}

// The listener hears of the army while it is still whole and linked, and the delete comes last.
// The member is tested directly because GetListener would make a null listener just for this
// report.
void CCampaignData::DestroyWorldArmy(CWorldArmy* pArmy)
{
    if (!pArmy) return;
    CArmyDecisionScope::NoteChange(*this);
    if (m_pListener) m_pListener->OnWorldArmyRemoved(pArmy);
    if (CCastle* pCastle = pArmy->m_pBaseCastle) {
        CNation* pOwner = pCastle->GetNation();
        if (pArmy->m_bServesClan && pOwner)
            pOwner->m_ArmyList.Remove(pArmy);
        else
            pCastle->m_ArmiesHome.Remove(pArmy);
    }
    // Removing from every cell list as well catches an army entered under another grid's cell.
    RemoveArmyFromCell(pArmy, CWorldArmy::GetCellIndexIn(m_LandPathMap, pArmy->GetPosition()));
    for (auto& [nCell, pList] : m_ArmiesByCell) pList->Remove(pArmy);
    NoteArmyCellChange();
    m_CastleList.RemoveArmyFromAll(pArmy);
    m_NationList.RemoveArmy(pArmy);
    for (CPerson* pPerson : pArmy->m_Persons)
        if (pPerson && pPerson->m_nWorldArmyId == pArmy->m_nId) pPerson->m_nWorldArmyId = -1;
    m_ArmyList.Remove(pArmy);
    delete pArmy;
}

// Does not take the army out of its former cell, so a move needs RemoveArmyFromCell first. The
// latest arrival stands at the front.
void CCampaignData::AddArmyToCell(CWorldArmy* pArmy, int nCell)
{
    if (!pArmy) return;
    if (nCell == -1) nCell = pArmy->GetCellIndex();
    auto it = m_ArmiesByCell.find(nCell);
    if (it == m_ArmiesByCell.end()) {
        if (m_SpareArmyCells.empty()) {
            it = m_ArmiesByCell.emplace(nCell, std::make_unique<CWorldArmyList>()).first;
        } else {
            // An extracted map node can be given a new key and put back without allocating. Its
            // list is empty, since RemoveArmyFromCell sets aside only emptied ones.
            CArmyCellIndex::node_type entry = std::move(m_SpareArmyCells.back());
            m_SpareArmyCells.pop_back();
            entry.key() = nCell;
            it = m_ArmiesByCell.insert(std::move(entry)).position;
        }
    }
    it->second->AddFront(pArmy);
    NoteArmyCellChange();
}

void CCampaignData::RemoveArmyFromCell(CWorldArmy* pArmy, int nCell)
{
    if (!pArmy) return;
    if (nCell == -1) nCell = pArmy->GetCellIndex();
    NoteArmyCellChange();
    // An entry for the cell ends the search even when the army is not in it; only a cell without
    // an entry leads to the sweep over all lists below.
    const auto it = m_ArmiesByCell.find(nCell);
    if (it != m_ArmiesByCell.end()) {
        it->second->Remove(pArmy);
        if (it->second->empty()) m_SpareArmyCells.push_back(m_ArmiesByCell.extract(it));
        return;
    }
    for (auto& [nKey, pList] : m_ArmiesByCell) pList->Remove(pArmy);
}

// True means that the cell has an entry, not that an army stands there: the sweeps in
// RemoveArmyFromCell and DestroyWorldArmy can leave an empty list behind. The armies are added to
// what out already holds.
bool CCampaignData::GetArmiesInCell(int nCell, CWorldArmyList& out) const
{
    const auto it = m_ArmiesByCell.find(nCell);
    if (it == m_ArmiesByCell.end()) return false;
    out.AddList(*it->second);
    return true;
}

// Only the order changes, and the front army moves to the back at each step. From A, B, C a
// forward step gives B, C, A; a backward one is done as two forward steps and gives C, A, B. With
// pArmy the list turns until he is in front, and the direction is ignored.
void CCampaignData::CycleArmiesInCell(int nCell, CWorldArmy* pArmy, bool bBackwards)
{
    const auto it = m_ArmiesByCell.find(nCell);
    if (it == m_ArmiesByCell.end() || it->second->empty()) return;
    NoteArmyCellChange();
    CWorldArmyList& list = *it->second;
    auto rotate = [&list]() {
        CWorldArmy* pFront = list.GetFirst();
        list.Remove(pFront);
        list.Add(pFront);
    };
    if (pArmy) {
        if (!list.Contains(pArmy)) return;
        // Removing a front that the list holds twice would lose an entry: rotate by count instead.
        for (size_t i = 0; i < list.size() && list.GetFirst() != pArmy; ++i) rotate();
        return;
    }
    if (!bBackwards) {
        rotate();
        return;
    }
    for (size_t i = 1; i < list.size(); ++i) rotate();
}

void CCampaignData::RefreshNationColors()
{
    std::map<int, int> strengths;
    for (const CNation* pNation : m_NationList)
        if (pNation) strengths[pNation->m_nId] = pNation->GetBlendedStrength();
    const int nNow = GetAbsoluteMonth(m_CampaignMonth);
    std::vector<uint32_t> expired;
    // A negative age means the date now lies before the release, so the entry no longer says
    // anything. Expired colours are collected first because removing them here would change the
    // map under the loop.
    for (const auto& [nColour, nMonth] : m_ReleasedColors)
        if (nNow - nMonth < 0 || nNow - nMonth > COLOUR_KEPT_MONTHS) expired.push_back(nColour);
    for (uint32_t nColour : expired) m_ReleasedColors.Remove(nColour);
    std::set<int> freeColours;
    for (int nColour = 0; nColour < COLOUR_COUNT; ++nColour) {
        int32_t nMonth = 0;
        if (nColour != NO_COLOUR && !m_ReleasedColors.Lookup(static_cast<uint32_t>(nColour), nMonth))
            freeColours.insert(nColour);
    }
    m_NationList.AssignColours(strengths, true, freeColours);
    m_NationList.AssignBanners(strengths, 1, m_CastleList);
}

// Seeds the stream anew at each call, so the same bounds give the same number until the campaign's
// seed changes. Several calls under one seed are therefore not independent draws, and the shared
// stream is set back for its other users too.
int CCampaignData::TurnRandom(int nLo, int nHi) const
{
    MATH_SeedRandom(RAND_STREAM_CAMPAIGN, static_cast<uint32_t>(m_nRandomSeed));
    return MATH_RandInt(nLo, nHi, RAND_STREAM_CAMPAIGN);
}
