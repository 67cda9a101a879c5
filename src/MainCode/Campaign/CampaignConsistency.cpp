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

// Entries looked up by id, built once per check; of several entries with the id, the first one listed
// is found. The campaign numbers its clans, armies and persons from 0 or 1 up, so the ids usually fill
// a table indexed by id, a few bytes per id, which answers without a search; ids spread wider (or below
// 0) are kept as pairs sorted by id and searched by halving.
template <typename T>
class CIdLookup {
public:
    void Add(int nId, T value) { m_Entries.emplace_back(nId, value); }
    // Values are never T(), which stands for not found. A table is used while the highest id stays
    // below nTableLimit.
    void Build(size_t nTableLimit)
    {
        if (m_Entries.empty()) return;
        int nMin = m_Entries.front().first;
        int nMax = nMin;
        for (const auto& entry : m_Entries) {
            nMin = std::min(nMin, entry.first);
            nMax = std::max(nMax, entry.first);
        }
        if (nMin >= 0 && static_cast<size_t>(nMax) < nTableLimit) {
            m_Table.assign(static_cast<size_t>(nMax) + 1, T());
            for (const auto& entry : m_Entries) {
                T& slot = m_Table[static_cast<size_t>(entry.first)];
                if (slot == T()) slot = entry.second;
            }
            m_Entries.clear();
            m_bTable = true;
            return;
        }
        std::stable_sort(m_Entries.begin(), m_Entries.end(),
                         [](const CEntry& a, const CEntry& b) { return a.first < b.first; });
    }
    T Find(int nId) const
    {
        if (m_bTable) return static_cast<size_t>(nId) < m_Table.size() ? m_Table[static_cast<size_t>(nId)] : T();
        const auto it = std::lower_bound(m_Entries.begin(), m_Entries.end(), nId,
                                         [](const CEntry& entry, int n) { return entry.first < n; });
        return it == m_Entries.end() || it->first != nId ? T() : it->second;
    }

private:
    using CEntry = std::pair<int, T>;
    std::vector<CEntry> m_Entries;
    std::vector<T> m_Table;
    bool m_bTable = false;
};

// Look-ups built once per check, so that the pass over the persons stays linear. They are tables or
// sorted vectors rather than hash maps: a check builds them afresh, and the persons are large records,
// so every pass that reads them or allocates per entry costs cache and page misses. Whether a person is
// listed among his own castle's residents is marked on the person, under the check's own number.
struct CCampaignData::SCheckIndex {
    CIdLookup<CWorldArmy*> armiesById;
    CIdLookup<uint8_t> listedInArmy; // 1 for the id of a person some army lists
    CIdLookup<const CNation*> nationsById;
    const CPersonList& personList;
    uint32_t nCheck = ++s_nLastCheck;

    explicit SCheckIndex(const CCampaignData& campaign) : personList(campaign.m_PersonList)
    {
        const std::vector<CPerson*>& persons = campaign.m_PersonList.GetFlat();
        size_t nArmies = 0;
        size_t nListed = 0;
        for (CWorldArmy* pArmy : campaign.m_ArmyList) {
            if (!pArmy) continue;
            armiesById.Add(pArmy->m_nId, pArmy);
            ++nArmies;
            for (const SPersonHot* pHot : pArmy->m_Persons.GetFlatHot())
                if (pHot) {
                    listedInArmy.Add(pHot->nId, 1);
                    ++nListed;
                }
        }
        size_t nNations = 0;
        for (const CNation* pNation : campaign.m_NationList)
            if (pNation) {
                nationsById.Add(pNation->m_nId, pNation);
                ++nNations;
            }
        armiesById.Build(TableLimit(nArmies));
        listedInArmy.Build(TableLimit(std::max(nListed, persons.size())));
        nationsById.Build(TableLimit(nNations));
    }

    // The residents of the castle that live there; taken for each castle before any repair moves a person.
    void NoteHoused(const CCastle& castle) const
    {
        for (SPersonHot* pHot : castle.m_Residents.GetFlatHot())
            if (pHot && pHot->GetCastle() == &castle) pHot->nHousedCheck = nCheck;
    }
    bool IsHoused(const SPersonHot& hot) const { return hot.nHousedCheck == nCheck; }

    // Built on the first question: only an adult still kept in a household asks.
    CPerson* FindPerson(int nId) const
    {
        if (!bPersonsIndexed) {
            const std::vector<CPerson*>& persons = personList.GetFlat();
            const std::vector<SPersonHot*>& hot = personList.GetFlatHot();
            for (size_t i = 0; i < persons.size(); ++i)
                if (persons[i]) personsById.Add(hot[i]->nId, persons[i]);
            personsById.Build(TableLimit(personList.size()));
            bPersonsIndexed = true;
        }
        return personsById.Find(nId);
    }

private:
    // Ids up to twice the count (and a margin) are kept in a table.
    static size_t TableLimit(size_t nCount) { return 2 * nCount + 1024; }

    mutable CIdLookup<CPerson*> personsById;
    mutable bool bPersonsIndexed = false;
};

namespace {
// Asks for the lines of a castle the castles' pass reads: the id, policies, governor and residents' array,
// the generals' array and the food store.
void PrefetchCheckedFields(const CCastle& castle)
{
    __builtin_prefetch(&castle.m_nId);
    __builtin_prefetch(&castle.m_Generals);
    __builtin_prefetch(&castle.m_Resource.m_nFoodInventory);
}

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
    CPersonHotSlot::ForgetPortraitsAfterWrites();
    CheckClans();
    SCheckIndex index(*this);
    // The repairs move persons, never castles: the list's array stays as it is.
    const std::vector<CCastle*>& castles = m_CastleList.GetFlat();
    // Each castle's housed residents are noted in the castles' pass while that castle's residents are at
    // hand; before the first repair that moves a person, those of all castles not reached yet.
    size_t nNoted = 0;
    auto noteUpTo = [&](size_t nEnd) {
        for (; nNoted < nEnd; ++nNoted)
            if (castles[nNoted]) index.NoteHoused(*castles[nNoted]);
    };
    for (size_t i = 0; i < castles.size(); ++i) {
        CCastle* pCastle = castles[i];
        if (!pCastle) continue;
        // Asked for ahead: what the pass reads of the castle four places on, and the residents and the
        // governor's record of the castle two places on.
        if (i + 4 < castles.size() && castles[i + 4]) PrefetchCheckedFields(*castles[i + 4]);
        if (i + 2 < castles.size() && castles[i + 2]) {
            const CCastle& ahead = *castles[i + 2];
            for (const SPersonHot* pAhead : ahead.m_Residents.GetFlatHot())
                if (pAhead) __builtin_prefetch(pAhead);
            if (const CPerson* pGovernor = ahead.GetGovernor()) __builtin_prefetch(&pGovernor->m_nBaseCastleId);
        }
        noteUpTo(i + 1);
        if (pCastle->m_Resource.m_nFoodInventory < 0) pCastle->m_Resource.m_nFoodInventory = 0;
        // Only the castle's generals change in this walk over its residents; an addition keeps the
        // generals' array in step.
        const std::vector<CPerson*>& residents = pCastle->m_Residents.GetFlat();
        const std::vector<SPersonHot*>& residentsHot = pCastle->m_Residents.GetFlatHot();
        for (size_t r = 0; r < residents.size(); ++r)
            if (const SPersonHot* pHot = residentsHot[r];
                pHot && pHot->nJob == JOB_GENERAL && !index.listedInArmy.Find(pHot->nId)) {
                CPerson* pPerson = residents[r];
                const std::vector<CPerson*>& generals = pCastle->m_Generals.GetFlat();
                if (std::find(generals.begin(), generals.end(), pPerson) == generals.end())
                    pCastle->m_Generals.Add(pPerson);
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
    // The repairs move persons but never add or remove one: the list's arrays stay as they are. The pass
    // reads the persons' slots, and a record only where it acts on the person.
    const std::vector<CPerson*>& persons = m_PersonList.GetFlat();
    const std::vector<SPersonHot*>& hot = m_PersonList.GetFlatHot();
    for (size_t i = 0; i < persons.size(); ++i) {
        if (i + PREFETCH_AHEAD < hot.size() && hot[i + PREFETCH_AHEAD]) __builtin_prefetch(hot[i + PREFETCH_AHEAD]);
        SPersonHot* pHot = hot[i];
        if (pHot && pHot->bAlive && pHot->nId != m_nPendingDeathID) CheckPerson(*persons[i], *pHot, removed, index);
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

// Passes 3a to 3i over one living person; persons to remove are collected. What the passes read is read in
// the person's slot (the same fields as the record's), the record only for a repair or a log line.
void CCampaignData::CheckPerson(CPerson& person, SPersonHot& hot, std::vector<int>& removed,
                                const SCheckIndex& index)
{
    // Asked only of rulers and household members, before any repair: the clan's ruler's id.
    int nRulerId = 0;
    bool bRulerFound = false;
    auto rulerId = [&]() {
        if (!bRulerFound) {
            const CNation* pNation = index.nationsById.Find(hot.nNationId);
            nRulerId = pNation && pNation->m_pRuler ? pNation->m_pRuler->m_nId : -1;
            bRulerFound = true;
        }
        return nRulerId;
    };
    if (hot.nJob == JOB_RULER) {
        if (hot.nId != rulerId())
            LOG_Write(100,
                      "cmpgn:%d: person(id:%d, jobid:%d) %s has job flag == ruler, but nation's rulerid == %d "
                      "(!= person's id)\n",
                      m_nCampaignID, hot.nId, static_cast<int>(hot.nJob), person.m_szFullName, nRulerId);
    }
    if (hot.nSpouseId == 0) hot.nSpouseId = -1;
    CCastle* pCastle = hot.GetCastle();
    if ((hot.nJob & JOB_HOUSEHOLD) && !hot.IsChild(true) && hot.nSpouseId != rulerId())
        ReleaseFromHousehold(person, pCastle, index.FindPerson(hot.nSpouseId));
    // The record's portrait name is read once after every write of any portrait name.
    if (hot.nPortrait == SPersonHot::PORTRAIT_UNKNOWN)
        hot.nPortrait = std::as_const(person).m_szPortraitFile[0] ? SPersonHot::PORTRAIT_NAMED : SPersonHot::PORTRAIT_EMPTY;
    if (hot.nPortrait == SPersonHot::PORTRAIT_EMPTY)
        LOG_Write(100, "Warning: Person id:%d name:%s in campaign:%d has no portrait\n", hot.nId,
                  person.m_szFullName, m_nCampaignID);
    if (hot.nPopularity > MAX_POPULARITY)
        LOG_Write(100, "Warning: Person id:%d name:%s in campaign:%d has popularity(%d) > MAX_POPULARITY(%d)\n",
                  hot.nId, person.m_szFullName, m_nCampaignID, hot.nPopularity, MAX_POPULARITY);
    if (hot.nJob == JOB_HOUSEHOLD) {
        if (hot.IsAdult() && hot.nSpouseId != rulerId() && !hot.bHistorical)
            removed.push_back(hot.nId);
        else if (!hot.IsAdult() && hot.nSpouseId != -1)
            LOG_Write(100, "Person (id:%d, campaign:%d) %s is a child but has a spouse\n", hot.nId, m_nCampaignID,
                      person.m_szFullName);
    }
    if (pCastle && !index.IsHoused(hot) && !pCastle->m_Residents.Contains(&person))
        pCastle->m_Residents.Add(&person);
    if (hot.nLevel <= 0) person.SetLevel(1);
    if (hot.nAvailablePoints < 0) person.SetAvailablePoints(0);
    if (hot.nWorldArmyId != -1) {
        // CheckPersonsArmy leaves a person whose army is found and based at his castle as he is.
        CWorldArmy* pArmy = index.armiesById.Find(hot.nWorldArmyId);
        if (!pArmy || (pCastle && pArmy->m_pBaseCastle != pCastle)) CheckPersonsArmy(person, pCastle, pArmy);
    }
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
