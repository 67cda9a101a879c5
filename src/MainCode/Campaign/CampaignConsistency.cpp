// CCampaignData: the consistency check that repairs clans, castles, persons and items that drifted
// out of line, and logs what it leaves.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/SpecialItem.h"
#include "System/Log.h"

namespace {
constexpr int EXEMPT_COLOUR = 10;
constexpr int MAX_POPULARITY = 5000;
// How many persons ahead the pass over the persons asks for their records.
constexpr size_t PREFETCH_AHEAD = 8;
const CPt2i NO_POINT(-1000, -1000);
// Each check numbers its marks of the housed persons anew, so no pass has to clear them.
std::atomic<uint32_t> s_nLastCheck{0};
} // namespace

// Look-ups built once per check, so that the pass over the persons stays linear. They are sorted
// vectors rather than hash maps: a check builds them afresh, and the persons are large records, so
// every pass that reads them or allocates per entry costs cache and page misses. Whether a person is
// listed among his own castle's residents is marked on the person, under the check's own number.
struct CCampaignData::SCheckIndex {
    template <typename T>
    using CById = std::vector<std::pair<int, T>>;

    CById<CWorldArmy*> armiesById;
    CById<CWorldArmy*> armyOfPerson;
    CById<const CNation*> nationsById;
    std::vector<CPerson*> persons; // the campaign's persons in list order
    uint32_t nCheck = ++s_nLastCheck;

    explicit SCheckIndex(const CCampaignData& campaign)
    {
        for (CWorldArmy* pArmy : campaign.m_ArmyList) {
            if (!pArmy) continue;
            armiesById.emplace_back(pArmy->m_nId, pArmy);
            for (const CPerson* pPerson : pArmy->m_Persons.GetFlat())
                if (pPerson) armyOfPerson.emplace_back(pPerson->m_nId, pArmy);
        }
        persons = campaign.m_PersonList.GetFlat();
        for (const CNation* pNation : campaign.m_NationList)
            if (pNation) nationsById.emplace_back(pNation->m_nId, pNation);
        SortById(armiesById);
        SortById(armyOfPerson);
        SortById(nationsById);
    }

    // The residents of the castle that live there; taken for each castle before any repair moves a person.
    void NoteHoused(const CCastle& castle) const
    {
        for (CPerson* pPerson : castle.m_Residents.GetFlat())
            if (pPerson && pPerson->GetCastle() == &castle) pPerson->MarkHoused(nCheck);
    }
    bool IsHoused(const CPerson& person) const { return person.IsMarkedHoused(nCheck); }

    // Built on the first question: only an adult still kept in a household asks.
    CPerson* FindPerson(int nId) const
    {
        if (!bPersonsIndexed) {
            for (CPerson* pPerson : persons)
                if (pPerson) personsById.emplace_back(pPerson->m_nId, pPerson);
            SortById(personsById);
            bPersonsIndexed = true;
        }
        return Find(personsById, nId);
    }

    // Of several entries with the id, the first one listed.
    template <typename T>
    static T Find(const CById<T>& entries, int nId)
    {
        const auto it = std::lower_bound(entries.begin(), entries.end(), nId,
                                         [](const std::pair<int, T>& entry, int n) { return entry.first < n; });
        return it == entries.end() || it->first != nId ? nullptr : it->second;
    }

private:
    template <typename T>
    static void SortById(CById<T>& entries)
    {
        std::stable_sort(entries.begin(), entries.end(),
                         [](const std::pair<int, T>& a, const std::pair<int, T>& b) { return a.first < b.first; });
    }

    mutable CById<CPerson*> personsById;
    mutable bool bPersonsIndexed = false;
};

namespace {
bool IsInArmyOfCastle(const CCastle& castle, const CPerson* pPerson)
{
    for (const CWorldArmy* pArmy : castle.m_ArmiesHome)
        if (pArmy && pArmy->m_Persons.Contains(pPerson)) return true;
    return false;
}

void RestorePolicyWord(int& nWord)
{
    if (nWord & 0x10000) nWord = 0x8000;
}
} // namespace

bool CCampaignData::CheckConsistency()
{
    CheckClans();
    SCheckIndex index(*this);
    const std::vector<CCastle*> castles(m_CastleList.begin(), m_CastleList.end());
    // Each castle's housed residents are noted in the castles' pass while that castle's residents are at
    // hand; before the first repair that moves a person, those of all castles not reached yet.
    size_t nNoted = 0;
    auto noteUpTo = [&](size_t nEnd) {
        for (; nNoted < nEnd; ++nNoted)
            if (castles[nNoted]) index.NoteHoused(*castles[nNoted]);
    };
    std::vector<CPerson*> residents;
    std::vector<const CPerson*> generals;
    for (size_t i = 0; i < castles.size(); ++i) {
        CCastle* pCastle = castles[i];
        if (!pCastle) continue;
        // The residents of a castle two places ahead are asked for while this one is worked on.
        if (i + 2 < castles.size() && castles[i + 2])
            for (const CPerson* pAhead : castles[i + 2]->m_Residents.GetFlat())
                if (pAhead) pAhead->PrefetchCheckFields();
        noteUpTo(i + 1);
        if (pCastle->m_Resource.m_nFoodInventory < 0) pCastle->m_Resource.m_nFoodInventory = 0;
        residents = pCastle->m_Residents.GetFlat();
        // The castle's generals as a plain array, kept in step with the list, to look them up in.
        const std::vector<CPerson*>& listed = pCastle->m_Generals.GetFlat();
        generals.assign(listed.begin(), listed.end());
        for (CPerson* pPerson : residents)
            if (pPerson && pPerson->m_nJob == JOB_GENERAL &&
                std::find(generals.begin(), generals.end(), pPerson) == generals.end() &&
                !SCheckIndex::Find(index.armyOfPerson, pPerson->m_nId)) {
                pCastle->m_Generals.Add(pPerson);
                generals.push_back(pPerson);
            }
        RestorePolicyWord(pCastle->m_nGarrisonPolicy);
        RestorePolicyWord(pCastle->m_nDefencePolicy);
        CPerson* pGovernor = pCastle->GetGovernor();
        if (pGovernor && pGovernor->m_nBaseCastleId != pCastle->m_nId) {
            noteUpTo(castles.size());
            pCastle->SendPersonTo(pGovernor, pCastle, NO_POINT, true);
        }
    }
    noteUpTo(castles.size());
    std::vector<int> removed;
    // The castles' repairs above move persons but never add or remove one: the index's copy of the
    // list still holds.
    const std::vector<CPerson*>& persons = index.persons;
    for (size_t i = 0; i < persons.size(); ++i) {
        if (i + PREFETCH_AHEAD < persons.size() && persons[i + PREFETCH_AHEAD])
            persons[i + PREFETCH_AHEAD]->PrefetchCheckFields();
        CPerson* pPerson = persons[i];
        if (pPerson && pPerson->m_bAlive && pPerson->m_nId != m_nPendingDeathID) CheckPerson(*pPerson, removed, index);
    }
    LetDie(removed, 0);
    CheckSpecialItems();
    m_ArmyList.CheckConsistency();
    return true;
}

void CCampaignData::CheckClans()
{
    std::map<int, std::string> namesByColour;
    for (CNation* pNation : m_NationList) {
        if (!pNation) continue;
        const std::string& name = pNation->m_strName.GetText();
        if (pNation->m_nColourId != EXEMPT_COLOUR) {
            const auto it = namesByColour.find(pNation->m_nColourId);
            if (it != namesByColour.end())
                LOG_Write(100, "Both nations %s and %s in campaign %d have been assigned color %d\n",
                          it->second.c_str(), name.c_str(), m_nCampaignID, pNation->m_nColourId);
            else
                namesByColour.emplace(pNation->m_nColourId, name);
        }
        pNation->m_ListedPersons.Remove(nullptr, false);
    }
}

// Passes 3a to 3i over one living person; persons to remove are collected.
void CCampaignData::CheckPerson(CPerson& person, std::vector<int>& removed, const SCheckIndex& index)
{
    const CNation* pNation = SCheckIndex::Find(index.nationsById, person.m_nNationId);
    const int nRulerId = pNation && pNation->m_pRuler ? pNation->m_pRuler->m_nId : -1;
    if (person.m_nJob == JOB_RULER && person.m_nId != nRulerId)
        LOG_Write(100,
                  "cmpgn:%d: person(id:%d, jobid:%d) %s has job flag == ruler, but nation's rulerid == %d "
                  "(!= person's id)\n",
                  m_nCampaignID, person.m_nId, person.m_nJob, person.m_szFullName, nRulerId);
    if (person.m_nSpouseId == 0) person.m_nSpouseId = -1;
    CCastle* pCastle = person.GetCastle();
    if ((person.m_nJob & JOB_HOUSEHOLD) && !person.IsChild(true) && person.m_nSpouseId != nRulerId)
        ReleaseFromHousehold(person, pCastle, index.FindPerson(person.m_nSpouseId));
    if (!person.m_szPortraitFile[0])
        LOG_Write(100, "Warning: Person id:%d name:%s in campaign:%d has no portrait\n", person.m_nId,
                  person.m_szFullName, m_nCampaignID);
    if (person.m_nPopularity > MAX_POPULARITY)
        LOG_Write(100, "Warning: Person id:%d name:%s in campaign:%d has popularity(%d) > MAX_POPULARITY(%d)\n",
                  person.m_nId, person.m_szFullName, m_nCampaignID, person.m_nPopularity, MAX_POPULARITY);
    if (person.m_nJob == JOB_HOUSEHOLD) {
        if (person.IsAdult() && person.m_nSpouseId != nRulerId && !person.m_bHistorical)
            removed.push_back(person.m_nId);
        else if (!person.IsAdult() && person.m_nSpouseId != -1)
            LOG_Write(100, "Person (id:%d, campaign:%d) %s is a child but has a spouse\n", person.m_nId,
                      m_nCampaignID, person.m_szFullName);
    }
    if (pCastle && !index.IsHoused(person) && !pCastle->m_Residents.Contains(&person))
        pCastle->m_Residents.Add(&person);
    if (person.GetLevel() <= 0) person.SetLevel(1);
    if (person.GetAvailablePoints() < 0) person.SetAvailablePoints(0);
    if (person.m_nWorldArmyId != -1)
        CheckPersonsArmy(person, pCastle, SCheckIndex::Find(index.armiesById, person.m_nWorldArmyId));
}

// An adult still kept as a child of the household: sent to a ruler spouse of another clan, else a general.
void CCampaignData::ReleaseFromHousehold(CPerson& person, CCastle* pCastle, const CPerson* pSpouse)
{
    if (pSpouse && pSpouse->m_bAlive && pSpouse->IsRuler()) {
        if (pSpouse->m_nNationId != person.m_nNationId && pCastle && pSpouse->GetCastle())
            pCastle->SendPersonTo(&person, pSpouse->GetCastle(), NO_POINT, false);
        return;
    }
    person.SetJobFlag(JOB_GENERAL);
    person.MarkForRefresh();
    if (pCastle && !pCastle->m_Generals.Contains(&person) && !IsInArmyOfCastle(*pCastle, &person))
        pCastle->m_Generals.Add(&person);
}

void CCampaignData::CheckPersonsArmy(CPerson& person, CCastle* pCastle, CWorldArmy* pArmy)
{
    if (person.m_nWorldArmyId == -1) return;
    if (!pArmy) {
        person.m_nWorldArmyId = -1;
        return;
    }
    if (pArmy->m_pBaseCastle == pCastle || !pCastle) return;
    const int nJob = person.m_nJob;
    pArmy->RemovePerson(&person, false);
    pCastle->SendPersonTo(&person, pCastle, pCastle->GetPosition(), true);
    person.SetJobFlag(nJob);
    person.MarkForRefresh();
}

void CCampaignData::CheckSpecialItems()
{
    const CNation* pPlayer = m_NationList.FindByID(m_nPlayerNationID);
    for (CSpecialItem* pItem : m_SpecialItemList) {
        if (!pItem || pItem->m_nPersonId == -1) continue;
        CPerson* pOwner = m_PersonList.FindById(pItem->m_nPersonId);
        if (pOwner) {
            pItem->m_nCastleId = pOwner->m_nBaseCastleId;
            pItem->m_nNationId = pOwner->m_nNationId;
            pOwner->m_nSpecialAbilities |= pItem->m_nEffectFlags;
        } else {
            pItem->MoveToCastle(pPlayer ? pPlayer->m_nCapitalId : -1);
        }
    }
}
