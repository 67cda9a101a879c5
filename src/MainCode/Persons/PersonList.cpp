// CPersonList: content, lookups, counts, filters, sorted inserts and the stored record.
#include "MainCode/Persons/PersonList.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/IdListRecord.h"
#include "Math/RandStream.h"
#include "MainCode/Persons/Person.h"
#include "System/File.h"
#include "System/Log.h"

namespace {
// No stored person record is shorter than this (its fixed fields alone are longer).
constexpr unsigned MIN_PERSON_RECORD_BYTES = 256;
} // namespace

// The waiting ids go as well, so a later ResolveIds adds nothing from before. With bDelete the
// persons themselves are destroyed, and other lists that hold them are not told.
void CPersonList::Clear(bool bDelete)
{
    if (bDelete)
        for (CPerson* pPerson : m_Nodes) delete pPerson;
    Edit().clear();
    m_PendingIds.clear();
    ForgetIdIndex();
}

// Every entry of the person goes, not just the first. The nodes are changed without Edit, so the
// flat array, the slots and the id index stay usable and each has to be brought in step here.
void CPersonList::Remove(CPerson* pPerson, bool bDelete)
{
    // Reads the person's id, so it has to come before the delete at the end.
    NoteRemoved(pPerson);
    m_Nodes.remove(pPerson);
    if (m_bFlatHot) {
        // The slots of the entries that stay, in step with the flat array's removal below.
        const std::vector<CPerson*>& flat = m_Flat.Entries();
        std::vector<SPersonHot*>& hot = m_pSide->hot;
        size_t nKept = 0;
        // Closes the gaps in place: with flat {A, B, A, C} and A removed, slots 1 and 3 move to 0
        // and 1 and the size becomes 2. It compares against the flat array's old entries, so it
        // must run before m_Flat.NoteRemoved.
        for (size_t i = 0; i < flat.size(); ++i)
            if (flat[i] != pPerson) hot[nKept++] = hot[i];
        hot.resize(nKept);
    }
    m_Flat.NoteRemoved(pPerson);
    if (bDelete) delete pPerson;
}

// GetFlatHot calls GetFlat first, because the slots are taken from the flat array as it stands. An
// empty entry gets a null slot, which keeps position i the same person in both arrays; ScanForId
// depends on that.
void CPersonList::BuildFlatHot() const
{
    const std::vector<CPerson*>& flat = m_Flat.Entries();
    std::vector<SPersonHot*>& hot = Side().hot;
    hot.clear();
    hot.reserve(flat.size());
    for (const CPerson* pPerson : flat) hot.push_back(pPerson ? &pPerson->GetHot() : nullptr);
    m_bFlatHot = true;
}

// Only the pointers are copied, so both lists then name the same persons. Ids still waiting in the
// other list are not taken over.
void CPersonList::Append(const CPersonList& other)
{
    Edit().insert(m_Nodes.end(), other.m_Nodes.begin(), other.m_Nodes.end());
    ForgetIdIndex();
}

CPersonList& CPersonList::Assign(const CPersonList& other)
{
    // Edit is skipped on self-assignment, so the flat array survives it. Waiting ids of either
    // list stay as they were.
    if (this != &other) Edit() = other.m_Nodes;
    ForgetIdIndex();
    return *this;
}

// The person is taken off the list but not deleted. Null means an empty list, or an entry that was
// itself null.
CPerson* CPersonList::PopFront()
{
    if (m_Nodes.empty()) return nullptr;
    CPerson* pPerson = m_Nodes.front();
    Edit().pop_front();
    ForgetIdIndex();
    return pPerson;
}

bool CPersonList::Contains(const CPerson* pPerson) const
{
    // Uses the flat array when it is there but does not build it for one search; both forms hold
    // the same entries, so the answer is the same.
    if (m_Flat.IsValid()) {
        const std::vector<CPerson*>& flat = m_Flat.Entries();
        return std::find(flat.begin(), flat.end(), pPerson) != flat.end();
    }
    return std::find(m_Nodes.begin(), m_Nodes.end(), pPerson) != m_Nodes.end();
}

// The result is true in every case, so a failed write has to be looked for in the file's own
// state, as WriteWholeToMemory does. In the id form the ids not yet resolved are handed over along
// with the persons.
bool CPersonList::Write(CFile& file, bool bIdsOnly) const
{
    if (bIdsOnly)
        CAMPAIGN_WriteRecordIds(file, m_Nodes, m_PendingIds, [](const CPerson& record) { return record.m_nId; });
    else
        CAMPAIGN_WriteRecords(file, m_Nodes);
    return true;
}

bool CPersonList::Read(CFile& file, bool bIdsOnly)
{
    if (bIdsOnly) return CAMPAIGN_ReadIdList(file, m_PendingIds, "Person id list");
    int nCount = 0;
    // The header is judged before the reserve below, so a refused count never leads to an
    // allocation.
    if (!CAMPAIGN_ReadListHeader(file, nCount, MIN_PERSON_RECORD_BYTES, "Person list")) return false;
    // Persons are held here until the last one has read. A failure on the way destroys those
    // already read and leaves the list untouched.
    std::vector<std::unique_ptr<CPerson>> read;
    read.reserve(static_cast<size_t>(nCount));
    for (int i = 0; i < nCount; ++i) {
        read.push_back(CPerson::ReadNew(file));
        if (!read.back()) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "Person list in \"%s\": person %d of %d does not read; the list is refused\n",
                      file.GetPath().c_str(), i + 1, nCount);
            file.SetFailed();
            return false;
        }
    }
    // Ownership ends here: the list holds plain pointers and its destructor deletes no person, so
    // somebody has to do it, for example through Clear(true).
    for (auto& pPerson : read) Edit().push_back(pPerson.release());
    ForgetIdIndex();
    return true;
}

// With 5, 9 and 7 waiting and only 5 and 7 in the map, 5 and 7 are appended in that order and 9 is
// logged. The waiting ids are cleared either way, so a second call cannot pick up 9.
void CPersonList::ResolveIds(const std::map<int, CPerson*>& persons)
{
    for (int nId : m_PendingIds) {
        const auto it = persons.find(nId);
        if (it == persons.end() || !it->second) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "Person list: no person with id %d; the link is dropped\n", nId);
            continue;
        }
        Edit().push_back(it->second);
    }
    m_PendingIds.clear();
    ForgetIdIndex();
}

CPerson* CPersonList::FindById(int nId) const
{
    // Up to 63 entries are scanned; from 64 on the index answers. The index may be missing at this
    // point, since changes that cannot patch it only clear its flag.
    if ((m_Flat.IsValid() ? m_Flat.Entries().size() : m_Nodes.size()) < INDEXED_SIZE) return ScanForId(nId);
    if (!m_bIdIndexed) BuildIdIndex();
    const auto it = std::lower_bound(m_IdIndex.begin(), m_IdIndex.end(), nId,
                                     [](const CIdEntry& entry, int n) { return entry.first < n; });
    // A missing id is answered without a scan, so any change to the nodes must either note the
    // person in the index or forget the index; otherwise a listed person would not be found.
    if (it == m_IdIndex.end() || it->first != nId) return nullptr;
    // A null person marks an id shared by several persons, and only list order can tell which of
    // them is first.
    return it->second ? it->second : ScanForId(nId);
}

// Takes the cheapest form at hand: the slots, then the flat array, then the nodes. All three are
// in list order, so the first match is the same person.
CPerson* CPersonList::ScanForId(int nId) const
{
    if (m_bFlatHot) {
        // The ids in the persons' slots, without their records.
        const std::vector<SPersonHot*>& hot = m_pSide->hot;
        for (size_t i = 0; i < hot.size(); ++i)
            if (hot[i] && hot[i]->nId == nId) return m_Flat.Entries()[i];
        return nullptr;
    }
    auto scan = [nId](const auto& persons) -> CPerson* {
        for (CPerson* pPerson : persons)
            if (pPerson && pPerson->m_nId == nId) return pPerson;
        return nullptr;
    };
    return m_Flat.IsValid() ? scan(m_Flat.Entries()) : scan(m_Nodes);
}

// Const, but it rewrites mutable members, so look-ups on one list must not run at the same time
// from several threads.
void CPersonList::BuildIdIndex() const
{
    m_IdIndex.clear();
    m_IdIndex.reserve(m_Nodes.size());
    for (CPerson* pPerson : m_Nodes)
        if (pPerson) m_IdIndex.emplace_back(pPerson->m_nId, pPerson);
    std::stable_sort(m_IdIndex.begin(), m_IdIndex.end(),
                     [](const CIdEntry& a, const CIdEntry& b) { return a.first < b.first; });
    // One entry per id; an id of two persons is left to a scan, which finds the first in list order.
    auto out = m_IdIndex.begin();
    // Sorted entries (3,A) (5,B) (5,C) (7,D) (7,D) become (3,A) (5,null) (7,D): 5 belongs to two
    // persons, while 7 is one person listed twice. The writing position never passes the reading
    // one, so the work is done in place.
    for (auto it = m_IdIndex.begin(); it != m_IdIndex.end();) {
        auto next = it + 1;
        bool bShared = false;
        for (; next != m_IdIndex.end() && next->first == it->first; ++next) bShared |= next->second != it->second;
        *out++ = CIdEntry(it->first, bShared ? nullptr : it->second);
        it = next;
    }
    m_IdIndex.erase(out, m_IdIndex.end());
    m_bIdIndexed = true;
}

void CPersonList::NoteAddedAtEnd(CPerson* pPerson)
{
    // Add has already extended the flat array, so the slot goes to the same position. When the
    // flag is set, BuildFlatHot has run and m_pSide exists.
    if (m_bFlatHot) m_pSide->hot.push_back(pPerson ? &pPerson->GetHot() : nullptr);
    NoteAdded(pPerson);
}

// The place in the list does not matter to the index, so front, middle and sorted inserts can all
// be noted here. Without an index there is nothing to do, as the next build reads all nodes.
void CPersonList::NoteAdded(CPerson* pPerson)
{
    if (!m_bIdIndexed || !pPerson) return;
    const auto it = std::lower_bound(m_IdIndex.begin(), m_IdIndex.end(), pPerson->m_nId,
                                     [](const CIdEntry& entry, int n) { return entry.first < n; });
    // A new id gets its own entry at its sorted place. A known id held by another person turns
    // null, and one already null stays so; the same person added again changes nothing.
    if (it == m_IdIndex.end() || it->first != pPerson->m_nId)
        m_IdIndex.emplace(it, pPerson->m_nId, pPerson);
    else if (it->second != pPerson)
        it->second = nullptr;
}

// The entries of the person go; a person listed under another id than he has now leaves the index
// to be built anew.
void CPersonList::NoteRemoved(const CPerson* pPerson)
{
    if (!m_bIdIndexed || !pPerson) return;
    const auto it = std::lower_bound(m_IdIndex.begin(), m_IdIndex.end(), pPerson->m_nId,
                                     [](const CIdEntry& entry, int n) { return entry.first < n; });
    // Three outcomes: the person's own entry is erased; a null entry of a shared id stays, and
    // look-ups of it go on scanning; a missing entry or one naming somebody else means the index
    // no longer fits, so it is dropped.
    if (it != m_IdIndex.end() && it->first == pPerson->m_nId && it->second == pPerson)
        m_IdIndex.erase(it);
    else if (it == m_IdIndex.end() || it->first != pPerson->m_nId || it->second)
        ForgetIdIndex();
}

// A nation of -1 stands for all nations. The index holds no nations, so it can serve that case
// only. The result never falls below 0, which is also the answer when nobody matches.
int CPersonList::GetHighestPersonId(int nNationId) const
{
    if (nNationId == -1 && m_bIdIndexed) return m_IdIndex.empty() ? 0 : std::max(0, m_IdIndex.back().first);
    int nHighest = 0;
    for (const CPerson* pPerson : m_Nodes)
        if (pPerson && (nNationId == -1 || pPerson->m_nNationId == nNationId) && pPerson->m_nId > nHighest)
            nHighest = pPerson->m_nId;
    return nHighest;
}

// Counts from 1, so n = 1 is the front; 0, negative and too large numbers give null. It walks n -
// 1 nodes, which makes a loop over GetNth quadratic.
CPerson* CPersonList::GetNth(int n) const
{
    if (n <= 0 || static_cast<size_t>(n) > m_Nodes.size()) return nullptr;
    return *std::next(m_Nodes.begin(), n - 1);
}

CPerson* CPersonList::GetRandom() const
{
    if (m_Nodes.empty()) return nullptr;
    // A single entry is returned as it is, without the id check below and without a draw from the
    // random stream.
    if (m_Nodes.size() == 1) return m_Nodes.front();
    // The draw is repeated while it names a person with id -1; a list of such persons only would
    // never end, so it gives none (and draws nothing).
    const std::vector<CPerson*> persons(m_Nodes.begin(), m_Nodes.end());
    if (std::none_of(persons.begin(), persons.end(), [](const CPerson* p) { return p && p->m_nId != -1; }))
        return nullptr;
    for (;;) {
        // Both bounds are inclusive. Rejected draws also advance the main stream, so the number of
        // draws used depends on the list's content.
        CPerson* pPerson = persons[MATH_RandInt(0, static_cast<int>(persons.size()) - 1, RAND_STREAM_MAIN)];
        if (pPerson && pPerson->m_nId != -1) return pPerson;
    }
}

CPerson* CPersonList::FindHighestMorals() const
{
    CPerson* pBest = nullptr;
    // Only a strictly higher value replaces the best, so the first in list order wins a tie.
    for (CPerson* pPerson : m_Nodes)
        if (pPerson && (!pBest || pPerson->m_nMorals > pBest->m_nMorals)) pBest = pPerson;
    return pBest;
}

// Starts from the first person able to lead the type, or from the last entry when nobody is, then
// looks for a higher worth among the able ones. The fallback is still held to the soldier minimum.
CPerson* CPersonList::PickBestForUnitType(int nUnitType, int nMinimumSoldiers) const
{
    if (m_Nodes.empty()) return nullptr;
    CPerson* pCandidate = nullptr;
    for (CPerson* pPerson : m_Nodes)
        if (pPerson && pPerson->CanLeadUnitType(nUnitType, 0.7, 1)) {
            pCandidate = pPerson;
            break;
        }
    if (!pCandidate) pCandidate = m_Nodes.back();
    if (!pCandidate) return nullptr;
    for (CPerson* pPerson : m_Nodes) {
        if (!pPerson || !pPerson->CanLeadUnitType(nUnitType, 0.7, 1)) continue;
        // The >= lets a later person win a tie.
        if (pPerson->GetBattleWorth(nUnitType, 1) >= pCandidate->GetBattleWorth(nUnitType, 1)) pCandidate = pPerson;
    }
    // The minimum is tested on the winner only, with no second choice: worth 60 with 100 soldiers
    // beats worth 40 with 500, and a minimum of 200 then gives null.
    return pCandidate->m_nSoldiers < nMinimumSoldiers ? nullptr : pCandidate;
}

int CPersonList::CountAlive(bool bFilter, bool bActiveOnly) const
{
    // Without the filter this is the plain list size, dead and empty entries included, and
    // bActiveOnly has no effect.
    if (!bFilter) return static_cast<int>(m_Nodes.size());
    int nCount = 0;
    for (const CPerson* pPerson : m_Nodes) {
        if (!pPerson || !pPerson->m_bAlive) continue;
        if (bActiveOnly && !(pPerson->IsAliveAdult() && pPerson->m_nInactiveState == 0)) continue;
        ++nCount;
    }
    return nCount;
}

int CPersonList::GetTotalBattleWorth() const
{
    int nTotal = 0;
    for (CPerson* pPerson : m_Nodes)
        if (pPerson && pPerson->m_bAlive)
            nTotal = CAMPAIGN_AddClamped(nTotal, pPerson->GetBattleWorth(pPerson->m_nUnitType, -1));
    return nTotal;
}

int CPersonList::GetSoldiersOfHighStanding(bool bActiveOnly) const
{
    int nTotal = 0;
    for (const CPerson* pPerson : m_Nodes) {
        if (!pPerson || !pPerson->m_bAlive || !pPerson->HasHighStanding()) continue;
        if (bActiveOnly && !(pPerson->IsAliveAdult() && pPerson->m_nInactiveState == 0)) continue;
        nTotal = CAMPAIGN_AddClamped(nTotal, pPerson->m_nSoldiers);
    }
    return nTotal;
}

int CPersonList::CountCommanders(int nMinimumSoldiers, bool bActiveOnly) const
{
    int nCount = 0;
    for (const CPerson* pPerson : m_Nodes) {
        // Age 15 is the first that counts, the same border as in CollectFollowersOf. The dead are
        // left out only by the bActiveOnly test below.
        if (!pPerson || pPerson->GetAge(PERSON_CURRENT_YEAR) <= 14 || pPerson->m_nSoldiers < nMinimumSoldiers) continue;
        if (bActiveOnly && (!pPerson->m_bAlive || pPerson->m_nInactiveState != 0)) continue;
        // The job is a set of bits; a person with several of these posts still counts once.
        if (pPerson->m_nJob & (JOB_GENERAL | JOB_RULER | JOB_GOVERNOR)) ++nCount;
    }
    return nCount;
}

void CPersonList::AdjustSatisfactionAll(int nAmount, int nCause)
{
    if (nAmount == 0) return;
    // Walks a copy, so a change to this list during an adjustment cannot break the loop. The copy
    // shares the persons, so they must stay allocated until it ends.
    for (CPerson* pPerson : CPersonList(*this))
        if (pPerson) pPerson->AdjustSatisfaction(nAmount, nCause);
}

void CPersonList::AdjustSatisfactionBelowPopularity(int nAmount, int nThreshold, int nCause)
{
    if (nAmount == 0) return;
    // The border is strict: with a threshold of 50, popularity 49 is adjusted and 50 is not. This
    // reads the stored field, whereas InsertSortedByPopularityDescending goes by GetPopularity().
    for (CPerson* pPerson : CPersonList(*this))
        if (pPerson && pPerson->m_nPopularity < nThreshold) pPerson->AdjustSatisfaction(nAmount, nCause);
}

void CPersonList::RefreshTraitDerivedValues()
{
    // The persons a few places on are asked for (the temper in the record's first line, the derived values in
    // the line of the title) while one is refreshed; refreshing changes no list.
    constexpr size_t AHEAD = 8;
    // A reference to the list's own array, not a copy: it would go stale if the list changed
    // inside the loop.
    const std::vector<CPerson*>& persons = GetFlat();
    for (size_t i = 0; i < persons.size(); ++i) {
        // With 10 persons, only places 0 and 1 look ahead, to 8 and 9; the last eight rounds ask
        // for nothing.
        if (i + AHEAD < persons.size())
            if (const CPerson* pAhead = persons[i + AHEAD]) {
                __builtin_prefetch(pAhead);
                // Only the address of the field is formed, nothing is read through it. The 1
                // announces a write.
                __builtin_prefetch(&pAhead->m_fTrait2Factor, 1);
            }
        if (persons[i]) persons[i]->RefreshTraitDerivedValues();
    }
}

bool CPersonList::DamageAll(double dFraction, int nCause)
{
    bool bAny = false;
    const CPersonList copy(*this);
    // TakeDamage is called for each person even after bAny is set. The walk is over a copy because
    // a death may change this list.
    for (CPerson* pPerson : copy)
        if (pPerson && pPerson->TakeDamage(dFraction, nCause != 0)) bAny = true;
    return bAny;
}

// One common bit is enough to match. Matches are appended to what out already holds, without a
// check for duplicates; out must not be this list, or the walk would chase its own additions.
void CPersonList::CollectByJobMask(int nMask, CPersonList& out) const
{
    for (CPerson* pPerson : m_Nodes)
        if (pPerson && (pPerson->m_nJob & nMask)) out.Add(pPerson);
}

void CPersonList::CollectByAIMarks(int nMask, CPersonList& out) const
{
    for (CPerson* pPerson : m_Nodes)
        if (pPerson && (pPerson->m_nAIMarks & nMask)) out.Add(pPerson);
}

void CPersonList::CollectByUnitType(CPersonList& out, int nUnitType) const
{
    // The order holds only if out was empty or already sorted by worth for the same unit type.
    for (CPerson* pPerson : m_Nodes)
        if (pPerson && pPerson->m_nUnitType == nUnitType) out.InsertSortedByBattleWorthDescending(pPerson, nUnitType);
}

void CPersonList::CollectFollowersOf(const CPerson* pLeader, CPersonList& out, int nYear,
                                     bool bMiddleStandingOnly) const
{
    if (!pLeader) return;
    for (CPerson* pPerson : m_Nodes) {
        if (!pPerson || pPerson == pLeader || pPerson->m_nLordId != pLeader->m_nId) continue;
        // Age is taken for nYear, but being alive is judged by the present state.
        if (pPerson->GetAge(nYear) < 15 || !pPerson->m_bAlive) continue;
        if (bMiddleStandingOnly && !pPerson->HasMiddleStanding()) continue;
        out.InsertSortedByJobValueDescending(pPerson);
    }
}

// Unlike CollectFollowersOf, this does not leave out the dead or the young. The limit applies to
// all of out, earlier entries included: with 5 entries and a maximum of 3, the two of lowest job
// value go. A negative maximum empties it.
void CPersonList::CollectTopFollowers(int nLordId, int nMaximum, CPersonList& out) const
{
    for (CPerson* pPerson : m_Nodes)
        if (pPerson && pPerson->m_nLordId == nLordId && pPerson->m_nId != nLordId)
            out.InsertSortedByJobValueDescending(pPerson);
    while (!out.Edit().empty() && static_cast<int>(out.Edit().size()) > nMaximum) out.Edit().pop_back();
    // The trimming works on the nodes directly and notes no removal, so the index may still name
    // dropped persons.
    out.ForgetIdIndex();
}

void CPersonList::CollectSubordinatesOf(int nLordId, int nMaximum, CPersonList& out) const
{
    for (CPerson* pPerson : m_Nodes)
        if (pPerson && pPerson->m_nLordId == nLordId && pPerson->m_nId != nLordId) out.Add(pPerson);
    while (!out.Edit().empty() && static_cast<int>(out.Edit().size()) > std::max(0, nMaximum)) out.Edit().pop_back();
    out.ForgetIdIndex();
}

void CPersonList::CollectWithLoyaltyAbove(CPersonList& out, bool bActiveOnly, bool bIncludeUnaffiliatedAndNinjas,
                                          int nMinimum) const
{
    for (CPerson* pPerson : m_Nodes) {
        // Strictly above the minimum: with 50, a loyalty of 51 is the first to pass.
        if (!pPerson || pPerson->m_nLoyalty <= nMinimum) continue;
        if (bActiveOnly && !(pPerson->IsAliveAdult() && pPerson->m_nInactiveState == 0)) continue;
        // The job is compared as a whole here, not by bit, so a ninja who also holds another post
        // is not excluded by this test.
        if (!bIncludeUnaffiliatedAndNinjas && (pPerson->IsUnaffiliated() || pPerson->m_nJob == JOB_NINJA)) continue;
        out.Add(pPerson);
    }
}

void CPersonList::CollectHistoricalOfNation(CPersonList& out, int nNationId, bool bAdultsOnly) const
{
    for (CPerson* pPerson : m_Nodes)
        if (pPerson && pPerson->m_bHistorical && pPerson->m_nNationId == nNationId &&
            (!bAdultsOnly || pPerson->IsAdult()))
            out.Add(pPerson);
}

namespace {
// Inserts before the first entry whose key is lower than the person's own, else at the end.
template <typename TKeyFn>
void InsertDescending(CPersonList::CStorage& list, CPerson* pPerson, TKeyFn keyFn)
{
    const auto nKey = keyFn(pPerson);
    // Equal keys stay in order of arrival: 7 put into 9, 7, 7, 4 lands just before the 4. The list
    // must already be in descending order of the same key, as the search stops at the first lower
    // one.
    const auto it = std::find_if(list.begin(), list.end(), [&](CPerson* p) { return keyFn(p) < nKey; });
    list.insert(it, pPerson);
}
} // namespace

void CPersonList::InsertSortedByJobValueDescending(CPerson* pPerson)
{
    InsertDescending(Edit(), pPerson, [](const CPerson* p) { return p ? p->GetJobValue(0) : 0; });
    NoteAdded(pPerson);
}

void CPersonList::InsertSortedByIdDescending(CPerson* pPerson)
{
    InsertDescending(Edit(), pPerson, [](const CPerson* p) { return p ? p->m_nId : 0; });
    NoteAdded(pPerson);
}

void CPersonList::InsertSortedByBattleWorthDescending(CPerson* pPerson, int nUnitType)
{
    InsertDescending(Edit(), pPerson,
                     [nUnitType](CPerson* p) { return p ? p->GetBattleWorth(nUnitType, -1) : 0; });
    NoteAdded(pPerson);
}

void CPersonList::InsertSortedByAgeDescending(CPerson* pPerson, int nYear)
{
    InsertDescending(Edit(), pPerson, [nYear](const CPerson* p) { return p ? p->GetAge(nYear) : 0; });
    NoteAdded(pPerson);
}

void CPersonList::InsertSortedByPopularityDescending(CPerson* pPerson)
{
    InsertDescending(Edit(), pPerson, [](const CPerson* p) { return p ? p->GetPopularity() : 0; });
    NoteAdded(pPerson);
}

void CPersonList::InsertSortedByCombatSkillDescending(CPerson* pPerson)
{
    InsertDescending(Edit(), pPerson, [](const CPerson* p) { return p ? p->m_nCombatSkill : 0; });
    NoteAdded(pPerson);
}

// Write is virtual, so a derived list stores its own form here. The bytes are handed over even
// when the file reports a failure; only the result tells.
bool CPersonList::WriteWholeToMemory(std::vector<unsigned char>& bytes) const
{
    CFile file;
    if (!file.OpenMemoryWrite()) return false;
    Write(file, false);
    bytes.assign(file.GetMemory().begin(), file.GetMemory().end());
    return file.Ok();
}

// Writes the whole list just to measure it, so it costs as much as WriteToBuffer. The size holds
// only while the list and its persons stay unchanged.
int CPersonList::GetBufferSize() const
{
    std::vector<unsigned char> bytes;
    WriteWholeToMemory(bytes);
    return static_cast<int>(bytes.size());
}

bool CPersonList::WriteToBuffer(void* pBuffer, int nSize) const
{
    std::vector<unsigned char> bytes;
    if (!pBuffer || nSize < 0 || !WriteWholeToMemory(bytes)) return false;
    // A block that is too small gets the beginning and the result is false: of 1000 bytes with
    // room for 600, 600 are copied.
    const size_t nCopied = std::min(bytes.size(), static_cast<size_t>(nSize));
    std::memcpy(pBuffer, bytes.data(), nCopied);
    return nCopied == bytes.size();
}

// The persons read are new objects appended to the present entries; a caller that wants a
// replacement has to clear the list first.
bool CPersonList::ReadFromBuffer(const void* pBuffer, int nSize)
{
    CFile file;
    if (!pBuffer || nSize <= 0 || !file.OpenMemory(pBuffer, static_cast<size_t>(nSize))) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Person list block: no bytes to read\n");
        return false;
    }
    return Read(file, false);
}
