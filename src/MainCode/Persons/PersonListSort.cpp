// CPersonList: the sort orders of the panels and of the other callers. Every sort computes each
// person's key once and keeps the order of equal keys (the result of re-inserting every person, in
// the old order, before the first entry that compares after it).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Job.h"
#include "MainCode/Campaign/KeyedOrder.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/PersonList.h"
#include "MainCode/Campaign/WorldArmy.h"

namespace {
using PersonListImpl = CPersonList::CStorage;

// Null entries never reach keyFn: they get the default key, 0 or an empty text, and sort among the
// persons with that key. The key functions passed in may therefore read p without a test of their
// own.
template <typename TKey, typename TKeyFn>
void Sort(CPersonList::CStorage& list, TKeyFn keyFn, bool bDescending)
{
    ORDER_StableByKey<CPerson, TKey>(list, [&keyFn](CPerson* p) { return p ? keyFn(p) : TKey(); }, bDescending);
}

int SpecialCount(const CPerson* p)
{
    return p ? p->CountSpecialAbilities() : 0;
}

// The share of mission jobs among the person's jobs: 3 of 4 gives 0.75. Without jobs the result is
// 0 instead of a division by zero, the same key as for a person whose jobs include no mission.
float MissionSuccess(const CPerson* p)
{
    const int nJobs = p->GetJobCount();
    return nJobs == 0 ? 0.0f : static_cast<float>(p->CountMissionJobs()) / static_cast<float>(nJobs);
}

// Views of the names, which stay where they are while a sort runs: no key is copied.
std::string_view CastleName(const CPerson* p)
{
    const CCastle* pCastle = p ? p->GetCastle() : nullptr;
    // The view points into the castle's own name, so it is valid only while the castle lives and
    // keeps that name. Null persons and persons without a castle share the empty view.
    return pCastle ? std::string_view(pCastle->m_sName.GetText()) : std::string_view();
}

std::u16string_view DisplayName(CPerson* p)
{
    // The result of GetDisplayName is dropped here, as the key is a view of m_wstrName itself. The
    // view is taken after the call, because a change to the string could leave an earlier view
    // dangling.
    if (p->m_wstrName.GetLength() == 0) p->GetDisplayName();
    return p->m_wstrName.GetText();
}

// The display names as sort keys; the persons lie far apart in memory, so a name some entries ahead is
// asked for while the current one is read.
struct SDisplayNameKey {
    // This key goes straight to ORDER_StableByKey without the null test in Sort, so it has to
    // handle null itself.
    std::u16string_view operator()(CPerson* p) const { return p ? DisplayName(p) : std::u16string_view(); }
    void Prefetch(const CPerson* p) const
    {
        // Only the address of the name is computed, p itself is not read, so the hint does not
        // wait for memory.
        if (p) __builtin_prefetch(&p->m_wstrName);
    }
};

// The persons of the campaign by id (the first of equal ids), built once per sort.
std::map<int, CPerson*> PersonsById(const CPersonList::CStorage& list)
{
    // An ordered map gives each lookup by id in O(log n), instead of a walk through the campaign's
    // persons for every entry of the list.
    std::map<int, CPerson*> persons;
    for (const CPerson* p : list) {
        if (!p || !p->m_pCampaign) continue;
        // emplace leaves an existing entry alone, which is what makes the first of equal ids win.
        for (CPerson* pPerson : p->m_pCampaign->m_PersonList)
            if (pPerson) persons.emplace(pPerson->m_nId, pPerson);
        // The first person with a campaign supplies the map for the whole list, so the others are
        // taken to belong to the same campaign. If no person has one, the map stays empty.
        break;
    }
    return persons;
}

// The latest-mission orders: persons of one group go to the front, of another to the end, and the
// keyed ones before the first keyed entry that compares after them (the others are passed over), at
// the end when there is none. An index of the keyed entries finds that entry in O(log n).
template <typename TCompare>
void SortByLatestMission(CPersonList::CStorage& list, bool bDescending)
{
    // The result is built in a second list while the old one is walked, and swapped in at the end.
    CPersonList::CStorage sorted;
    // The index stores positions in sorted, so these iterators must stay valid while other entries
    // are inserted around them, as they do in a linked list.
    std::multimap<uint32_t, CPersonList::CStorage::iterator, TCompare> keyed;
    for (CPerson* p : list) {
        // Null counts as active here, which also keeps it away from GetLatestJob and the key.
        const bool bActive = !p || p->m_nInactiveState <= 0;
        const CJob* pLatest = bActive ? nullptr : p->GetLatestJob();
        if (bActive) {
            // Pushing to the front reverses the group: active persons A, B end up as B, A when
            // ascending, while descending keeps them as A, B.
            bDescending ? sorted.push_back(p) : sorted.push_front(p);
        } else if (!pLatest) {
            // Inactive persons without a latest job go to the end opposite the active ones.
            bDescending ? sorted.push_front(p) : sorted.push_back(p);
        } else {
            const uint32_t nKey = pLatest->m_dwMissionType;
            // upper_bound skips equal keys, so a later person of the same mission type lands
            // behind the earlier ones. Ascending with 3 and 5 present, a new 4 goes before 5 and a
            // new 5 goes to the end of the list.
            const auto itNext = keyed.upper_bound(nKey);
            // The end means the end of the whole list, not of the keyed entries: ascending, a
            // keyed person with the highest key so far lands behind a person without a latest job
            // who was added before.
            const auto itPosition = itNext == keyed.end() ? sorted.end() : itNext->second;
            // The hint itNext saves a second search and puts the new entry behind its equals in
            // the index, matching its place in sorted.
            keyed.insert(itNext, {nKey, sorted.insert(itPosition, p)});
        }
    }
    list.swap(sorted);
}
} // namespace

void CPersonList::SortByNameAscending()
{
    // The key object is passed directly and not through Sort, whose wrapping lambda would hide its
    // Prefetch method.
    ORDER_StableByKey<CPerson, std::u16string_view>(Edit(), SDisplayNameKey{}, false);
}

void CPersonList::SortByNameDescending()
{
    ORDER_StableByKey<CPerson, std::u16string_view>(Edit(), SDisplayNameKey{}, true);
}

void CPersonList::SortByJobAscending()
{
    Sort<int>(Edit(), [](CPerson* p) { return p->GetJobValue(0); }, false);
}

void CPersonList::SortByJobDescending()
{
    Sort<int>(Edit(), [](CPerson* p) { return p->GetJobValue(0); }, true);
}

void CPersonList::SortByBackgroundAscending()
{
    // The cast makes the order unsigned: a negative background such as -1 becomes 4294967295 and
    // sorts last, not first.
    Sort<uint32_t>(Edit(), [](CPerson* p) { return static_cast<uint32_t>(p->m_nBackground); }, false);
}

void CPersonList::SortByBackgroundDescending()
{
    Sort<uint32_t>(Edit(), [](CPerson* p) { return static_cast<uint32_t>(p->m_nBackground); }, true);
}

void CPersonList::SortByAgeAscending()
{
    Sort<int>(Edit(), [](CPerson* p) { return p->GetAge(PERSON_CURRENT_YEAR); }, false);
}

// The caller chooses the year here, while SortByAgeAscending always uses PERSON_CURRENT_YEAR, so
// the two orders mirror each other only when the same year is given.
void CPersonList::SortByAgeDescending(int nYear)
{
    Sort<int>(Edit(), [nYear](CPerson* p) { return p->GetAge(nYear); }, true);
}

void CPersonList::SortByPoliticalSkillAscending()
{
    Sort<int>(Edit(), [](CPerson* p) { return p->m_nPoliticalSkill; }, false);
}

void CPersonList::SortByPoliticalSkillDescending()
{
    Sort<int>(Edit(), [](CPerson* p) { return p->m_nPoliticalSkill; }, true);
}

void CPersonList::SortByPopularityAscending()
{
    Sort<int>(Edit(), [](CPerson* p) { return p->GetPopularity(); }, false);
}

void CPersonList::SortByPopularityDescending()
{
    Sort<int>(Edit(), [](CPerson* p) { return p->GetPopularity(); }, true);
}

void CPersonList::SortByMoralsAscending()
{
    Sort<int>(Edit(), [](CPerson* p) { return p->m_nMorals; }, false);
}

void CPersonList::SortByMoralsDescending()
{
    Sort<int>(Edit(), [](CPerson* p) { return p->m_nMorals; }, true);
}

// The unnamed parameter has no effect on the order, here and in the descending sort.
void CPersonList::SortByLoyaltyAscending(bool)
{
    Sort<int>(Edit(), [](CPerson* p) { return p->m_nLoyalty; }, false);
}

void CPersonList::SortByLoyaltyDescending(bool)
{
    Sort<int>(Edit(), [](CPerson* p) { return p->m_nLoyalty; }, true);
}

namespace {
// With bLordsOnly only rulers and governors are sorted by castle name; the others follow them
// (ascending) or precede them in reverse order (descending). A person without a castle has an empty
// castle name.
void SortByLocation(CPersonList::CStorage& list, bool bLordsOnly, bool bDescending)
{
    // Without the restriction the whole list is sorted by castle name, and null entries and
    // persons without a castle share the empty key.
    if (!bLordsOnly) {
        Sort<std::string_view>(list, CastleName, bDescending);
        return;
    }
    CPersonList::CStorage lords;
    std::vector<CPerson*> others;
    for (CPerson* p : list) {
        const CCastle* pCastle = p ? p->GetCastle() : nullptr;
        // A lord either has the JOB_RULER bit in m_nJob, whatever other bits are set, or is the
        // governor of the castle he is in. Null is never a lord and goes with the others.
        const bool bLord = p && ((p->m_nJob & JOB_RULER) || (pCastle && pCastle->GetGovernor() == p));
        if (bLord)
            lords.push_back(p);
        else
            others.push_back(p);
    }
    Sort<std::string_view>(lords, CastleName, bDescending);
    // Both groups already hold the pointers, so the list can be emptied and refilled in its new
    // order.
    list.clear();
    // For lords A and B, sorted by castle in that order, and others x and y, ascending gives A, B,
    // x, y and descending gives y, x, B, A.
    if (bDescending)
        for (auto it = others.rbegin(); it != others.rend(); ++it) list.push_back(*it);
    // splice moves the nodes of lords over without copying them and leaves lords empty.
    list.splice(list.end(), lords);
    if (!bDescending) list.insert(list.end(), others.begin(), others.end());
}
} // namespace

void CPersonList::SortByLocationAscending(bool bLordsOnly)
{
    SortByLocation(Edit(), bLordsOnly, false);
}

void CPersonList::SortByLocationDescending(bool bLordsOnly)
{
    SortByLocation(Edit(), bLordsOnly, true);
}

void CPersonList::SortByFamily(const CPerson* pPerson, bool bRelativesFirst)
{
    // With bRelativesFirst false the test is inverted: everyone who is not a close relative meets
    // it, null entries included.
    ORDER_FrontOrBack(Edit(), [pPerson, bRelativesFirst](const CPerson* p) {
        const bool bRelative = p && p->IsCloseRelativeOf(pPerson);
        return bRelative == bRelativesFirst;
    });
}

namespace {
// 0 inactive, 1 serving in a world army of the campaign, 2 the others.
void SortByStatus(CPersonList::CStorage& list, bool bDescending)
{
    // The ids of the armies' persons, marked once in a table by id (a sorted list searched per person when an
    // id is negative or too large for a table).
    constexpr int MAX_MARKED_ID = 1 << 22;
    // The ids are collected first, because the size of the table and whether a table can be used
    // are known only after the last army.
    std::vector<int> inArmies;
    int nHighest = -1;
    bool bTable = true;
    for (const CPerson* p : list) {
        if (!p || !p->m_pCampaign) continue;
        for (const CWorldArmy* pArmy : p->m_pCampaign->m_ArmyList)
            if (pArmy)
                for (const CPerson* pGeneral : pArmy->m_Persons)
                    if (pGeneral) {
                        inArmies.push_back(pGeneral->m_nId);
                        nHighest = std::max(nHighest, pGeneral->m_nId);
                        // A single id below 0 or above 4194304 switches the whole sort to the
                        // binary search. The limit keeps the table to about 4 MB, one byte per id.
                        bTable = bTable && pGeneral->m_nId >= 0 && pGeneral->m_nId <= MAX_MARKED_ID;
                    }
        // As in PersonsById, the armies come from the campaign of the first person who has one.
        break;
    }
    std::vector<uint8_t> marked;
    if (bTable) {
        // Ids 3 and 7 make a table of 8 entries. Without any army person nHighest is still -1 and
        // the table is empty.
        marked.assign(static_cast<size_t>(nHighest + 1), 0);
        for (int nId : inArmies) marked[static_cast<size_t>(nId)] = 1;
    } else {
        // binary_search in serves needs the ids sorted; duplicates do no harm.
        std::sort(inArmies.begin(), inArmies.end());
    }
    const auto serves = [&](int nId) {
        if (!bTable) return std::binary_search(inArmies.begin(), inArmies.end(), nId);
        // The range test must come before the index, as the ids of the listed persons can lie
        // outside the table even when those of the army persons do not.
        return nId >= 0 && nId <= nHighest && marked[static_cast<size_t>(nId)] != 0;
    };
    Sort<int>(
        list,
        [&serves](CPerson* p) {
            // The inactive test comes first, so an inactive person who is still listed in an army
            // gets 0. Null entries get 0 as well, through Sort.
            if (p->m_nInactiveState >= 1) return 0;
            return serves(p->m_nId) ? 1 : 2;
        },
        bDescending);
}
} // namespace

void CPersonList::SortByStatusAscending()
{
    SortByStatus(Edit(), false);
}

void CPersonList::SortByStatusDescending()
{
    SortByStatus(Edit(), true);
}

void CPersonList::SortByKsamSkillAscending()
{
    Sort<int>(Edit(), [](CPerson* p) { return p->m_Abilities.m_nSamuraiSkill; }, false);
}

void CPersonList::SortByKsamSkillDescending()
{
    // Descending is not the ascending result reversed: with A 5, B 5 and C 7 it gives C, A, B,
    // with A still before B.
    Sort<int>(Edit(), [](CPerson* p) { return p->m_Abilities.m_nSamuraiSkill; }, true);
}

void CPersonList::SortByAshiSkillAscending()
{
    Sort<int>(Edit(), [](CPerson* p) { return p->m_Abilities.m_nAshigaruSkill; }, false);
}

void CPersonList::SortByAshiSkillDescending()
{
    Sort<int>(Edit(), [](CPerson* p) { return p->m_Abilities.m_nAshigaruSkill; }, true);
}

void CPersonList::SortByYumiSkillAscending()
{
    Sort<int>(Edit(), [](CPerson* p) { return p->m_Abilities.m_nArcherSkill; }, false);
}

void CPersonList::SortByYumiSkillDescending()
{
    Sort<int>(Edit(), [](CPerson* p) { return p->m_Abilities.m_nArcherSkill; }, true);
}

void CPersonList::SortByRifleSkillAscending()
{
    Sort<int>(Edit(), [](CPerson* p) { return p->m_Abilities.m_nRifleSkill; }, false);
}

void CPersonList::SortByRifleSkillDescending()
{
    Sort<int>(Edit(), [](CPerson* p) { return p->m_Abilities.m_nRifleSkill; }, true);
}

void CPersonList::SortByKisSkillAscending()
{
    Sort<int>(Edit(), [](CPerson* p) { return p->m_Abilities.m_nCavalrySkill; }, false);
}

void CPersonList::SortByKisSkillDescending()
{
    Sort<int>(Edit(), [](CPerson* p) { return p->m_Abilities.m_nCavalrySkill; }, true);
}

void CPersonList::SortByLeadershipAscending()
{
    Sort<int>(Edit(), [](CPerson* p) { return p->m_nLeadership; }, false);
}

void CPersonList::SortByLeadershipDescending()
{
    Sort<int>(Edit(), [](CPerson* p) { return p->m_nLeadership; }, true);
}

void CPersonList::SortByBraveryAscending()
{
    Sort<int>(Edit(), [](CPerson* p) { return p->m_Reward.GetValue(); }, false);
}

void CPersonList::SortByBraveryDescending()
{
    Sort<int>(Edit(), [](CPerson* p) { return p->m_Reward.GetValue(); }, true);
}

void CPersonList::SortByBattlesAscending()
{
    // The key is the number of battles fought, won or lost: 3 won and 2 lost gives 5. The sum is
    // formed in 64 bits so that two large int counts cannot overflow.
    Sort<int64_t>(Edit(), [](CPerson* p) { return int64_t(p->m_Reward.GetBattlesWon()) + p->m_Reward.GetBattlesLost(); }, false);
}

void CPersonList::SortByBattlesDescending()
{
    Sort<int64_t>(Edit(), [](CPerson* p) { return int64_t(p->m_Reward.GetBattlesWon()) + p->m_Reward.GetBattlesLost(); }, true);
}

void CPersonList::SortByFlagsAscending()
{
    Sort<int>(Edit(), [](CPerson* p) { return p->m_Reward.GetFlagCount(); }, false);
}

void CPersonList::SortByFlagsDescending()
{
    Sort<int>(Edit(), [](CPerson* p) { return p->m_Reward.GetFlagCount(); }, true);
}

void CPersonList::SortByHeadsAscending()
{
    // Deeds 12 and 13 count as one sum, widened to 64 bits before the addition as in the sorts by
    // battles.
    Sort<int64_t>(Edit(), [](CPerson* p) { return int64_t(p->m_Reward.GetDeed(12)) + p->m_Reward.GetDeed(13); }, false);
}

void CPersonList::SortByHeadsDescending()
{
    Sort<int64_t>(Edit(), [](CPerson* p) { return int64_t(p->m_Reward.GetDeed(12)) + p->m_Reward.GetDeed(13); }, true);
}

void CPersonList::SortWithSpecialAbilitiesFirst()
{
    // SpecialCount gives 0 for null, so null entries are grouped with the persons without special
    // abilities.
    ORDER_FrontOrBack(Edit(), [](const CPerson* p) { return SpecialCount(p) != 0; });
}

void CPersonList::SortWithoutSpecialAbilitiesFirst()
{
    ORDER_FrontOrBack(Edit(), [](const CPerson* p) { return SpecialCount(p) == 0; });
}

void CPersonList::SortWithTwoSpecialAbilitiesFirst()
{
    // Exactly two are wanted: a person with three special abilities does not meet the test.
    ORDER_FrontOrBack(Edit(), [](const CPerson* p) { return SpecialCount(p) == 2; });
}

void CPersonList::SortWithTwoSpecialAbilitiesLast()
{
    ORDER_FrontOrBack(Edit(), [](const CPerson* p) { return SpecialCount(p) != 2; });
}

void CPersonList::SortWithThreeSpecialAbilitiesFirst()
{
    // Unlike the sorts for two, this one takes three or more.
    ORDER_FrontOrBack(Edit(), [](const CPerson* p) { return SpecialCount(p) >= 3; });
}

void CPersonList::SortByCombatSkillAscending()
{
    Sort<int>(Edit(), [](CPerson* p) { return p->m_nCombatSkill; }, false);
}

void CPersonList::SortByCombatSkillDescending()
{
    Sort<int>(Edit(), [](CPerson* p) { return p->m_nCombatSkill; }, true);
}

void CPersonList::SortByMissionSuccessAscending()
{
    Sort<float>(Edit(), MissionSuccess, false);
}

void CPersonList::SortByMissionSuccessDescending()
{
    Sort<float>(Edit(), MissionSuccess, true);
}

void CPersonList::SortByLatestMissionAscending()
{
    // The comparison and the flag have to agree: the first orders the keyed persons, the second
    // decides which ends the active persons and those without a latest job go to. The descending
    // sort pairs greater with true.
    SortByLatestMission<std::less<uint32_t>>(Edit(), false);
}

void CPersonList::SortByLatestMissionDescending()
{
    SortByLatestMission<std::greater<uint32_t>>(Edit(), true);
}

void CPersonList::SortByTrait3Ascending()
{
    Sort<int>(Edit(), [](CPerson* p) { return p->m_nTrait3; }, false);
}

namespace {
void SortBySpouseName(CPersonList::CStorage& list, bool bDescending)
{
    // The map must outlive the sort below, as spouseName holds it by reference.
    const std::map<int, CPerson*> persons = PersonsById(list);
    auto spouseName = [&persons](CPerson* p) -> std::optional<std::u16string> {
        if (!p) return std::nullopt;
        const auto it = persons.find(p->m_nSpouseId);
        // A spouse id that matches no person of the campaign gives no key, which is different from
        // an empty name.
        if (it == persons.end()) return std::nullopt;
        return it->second->GetDisplayName();
    };
    ORDER_KeyedWithKeylessAtEnds<CPerson, std::u16string>(list, spouseName, bDescending);
}
} // namespace

void CPersonList::SortBySpouseNameAscending()
{
    SortBySpouseName(Edit(), false);
}

void CPersonList::SortBySpouseNameDescending()
{
    SortBySpouseName(Edit(), true);
}

void CPersonList::SortByTotalMilitarySkillAscending()
{
    Sort<int>(Edit(), [](CPerson* p) { return p->GetTotalMilitarySkill(); }, false);
}

void CPersonList::SortByTotalMilitarySkillDescending()
{
    Sort<int>(Edit(), [](CPerson* p) { return p->GetTotalMilitarySkill(); }, true);
}

void CPersonList::SortByYearsSinceJoiningDescending()
{
    Sort<int>(Edit(), [](CPerson* p) { return p->GetYearsSinceJoining(PERSON_CURRENT_YEAR); }, true);
}

void CPersonList::SortByFameDescending()
{
    Sort<int>(Edit(), [](CPerson* p) { return p->m_nFame; }, true);
}

void CPersonList::SortByOwnBattleWorth(bool bDescending)
{
    // Each person is valued for his own unit type, so the keys compared may belong to different
    // unit types.
    Sort<int>(Edit(), [](CPerson* p) { return p->GetBattleWorth(p->m_nUnitType, -1); }, bDescending);
}
