// CWorldArmyList: an ordered list of world-map armies (the campaign's list owns them).
#include "MainCode/Campaign/WorldArmyList.h"

#include <algorithm>
#include <iterator>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <vector>

#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/Castle.h"
#include "Math/Pt2i.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/IdListRecord.h"
#include "MainCode/Persons/Person.h"
#include "System/File.h"
#include "System/Log.h"
#include "MainCode/Campaign/WorldArmy.h"

namespace {
// The smallest whole army record: version, four flags, two doubles and an int before its lists.
constexpr unsigned MIN_ARMY_BYTES = 4 + 4 + 16 + 4;
// The highest id CheckConsistency accepts; 0 is the lowest.
constexpr int MAX_ARMY_ID = 100000;
// Shorter lists are scanned.
constexpr size_t INDEXED_SIZE = 64;
} // namespace

// The index is not taken over, because its iterators point into the other list's nodes. Any index
// of this list is void as well once its entries are replaced.
CWorldArmyList& CWorldArmyList::operator=(const CWorldArmyList& other)
{
    if (this != &other) {
        m_List = other.m_List;
        m_PendingIds = other.m_PendingIds;
        m_bIndexed = false;
    }
    return *this;
}

void CWorldArmyList::Remove(const CWorldArmy* pArmy)
{
    // The current size decides, so a list that shrinks below 64 goes back to scanning. The index
    // is given up then, as the scan erases nodes without marking their entries.
    if (m_List.size() < INDEXED_SIZE) {
        m_bIndexed = false;
        m_List.remove(const_cast<CWorldArmy*>(pArmy));
        return;
    }
    // Only the first removal after another change pays for the sort; further ones find their
    // entries by binary search.
    if (!m_bIndexed) BuildIndex();
    // std::less orders any two pointers, which the plain operator does not promise. Equal
    // addresses lie side by side, so the loop from the first match reaches every duplicate.
    auto first = std::lower_bound(m_Index.begin(), m_Index.end(), pArmy, [](const CPosition& entry, const CWorldArmy* p) {
        return std::less<const CWorldArmy*>()(entry.first, p);
    });
    // The entries stay in the index, marked gone, so that no removal moves the rest of the index.
    for (auto it = first; it != m_Index.end() && it->first == pArmy; ++it) {
        // An entry marked by an earlier removal has no node left, and the list's end must not be
        // erased.
        if (it->second == m_List.end()) continue;
        // Erasing from a std::list leaves iterators to the other nodes valid, so the rest of the
        // index can still be used.
        m_List.erase(it->second);
        it->second = m_List.end();
    }
}

// The index holds iterators into m_List, so every method that changes the list in another way has
// to clear m_bIndexed.
void CWorldArmyList::BuildIndex()
{
    m_Index.clear();
    m_Index.reserve(m_List.size());
    for (auto it = m_List.begin(); it != m_List.end(); ++it) m_Index.emplace_back(*it, it);
    std::sort(m_Index.begin(), m_Index.end(),
              [](const CPosition& a, const CPosition& b) { return std::less<const CWorldArmy*>()(a.first, b.first); });
    m_bIndexed = true;
}

// Without bDelete the armies live on with their owner. With it, an army may be listed only once,
// since each entry is deleted.
void CWorldArmyList::Clear(bool bDelete)
{
    if (bDelete)
        for (CWorldArmy* pArmy : m_List) delete pArmy;
    m_List.clear();
    m_PendingIds.clear();
    m_bIndexed = false;
}

// Appends the entries in order and keeps duplicates. The other list's waiting ids are not taken.
void CWorldArmyList::AddList(const CWorldArmyList& other)
{
    m_bIndexed = false;
    m_List.insert(m_List.end(), other.m_List.begin(), other.m_List.end());
}

// Only addresses are compared, so the pointer may belong to an army that no longer exists;
// CWorldArmy::StillExists depends on this.
bool CWorldArmyList::Contains(const CWorldArmy* pArmy) const
{
    for (const CWorldArmy* p : m_List)
        if (p == pArmy) return true;
    return false;
}

bool CWorldArmyList::ContainsArmyOfClan(int nClanId) const
{
    for (const CWorldArmy* pArmy : m_List)
        if (pArmy && pArmy->GetNationID() == nClanId) return true;
    return false;
}

CWorldArmy* CWorldArmyList::FindByID(int nId) const
{
    for (CWorldArmy* pArmy : m_List)
        if (pArmy && pArmy->m_nId == nId) return pArmy;
    return nullptr;
}

CWorldArmy* CWorldArmyList::FindByLeader(int nPersonId) const
{
    for (CWorldArmy* pArmy : m_List)
        if (pArmy && pArmy->m_nLeaderId == nPersonId) return pArmy;
    return nullptr;
}

CWorldArmy* CWorldArmyList::FindByPerson(int nPersonId) const
{
    for (CWorldArmy* pArmy : m_List)
        if (pArmy && pArmy->m_Persons.FindById(nPersonId)) return pArmy;
    return nullptr;
}

// Null entries count as places too. For n = 2 the first entry lowers n to 1 and the second to 0,
// and that one is returned.
CWorldArmy* CWorldArmyList::GetNth(int n) const
{
    if (n < 1) return nullptr;
    for (CWorldArmy* pArmy : m_List)
        if (--n == 0) return pArmy;
    return nullptr;
}

int CWorldArmyList::CountOfKind(int nKind) const
{
    int nCount = 0;
    for (const CWorldArmy* pArmy : m_List)
        if (pArmy && pArmy->m_nKind == nKind) ++nCount;
    return nCount;
}

int CWorldArmyList::GetMaxId() const
{
    int nMax = 0;
    for (const CWorldArmy* pArmy : m_List)
        if (pArmy && pArmy->m_nId > nMax) nMax = pArmy->m_nId;
    return nMax;
}

// The leaders are sorted into a temporary list, highest first, and its head is the answer. Armies
// without a leader add nothing, so the result can be null for a list that isn't empty.
CPerson* CWorldArmyList::GetHighestRankingLeader() const
{
    CPersonList leaders;
    for (const CWorldArmy* pArmy : m_List)
        if (CPerson* pLeader = pArmy ? pArmy->GetLeader() : nullptr) leaders.InsertSortedByJobValueDescending(pLeader);
    return leaders.empty() ? nullptr : *leaders.begin();
}

void CWorldArmyList::CollectByRelation(CWorldArmyList& out, int nFlags, const CNation* pNation, int nKind) const
{
    if (!pNation) return;
    for (CWorldArmy* pArmy : m_List) {
        if (!pArmy || (nKind != -1 && pArmy->m_nKind != nKind)) continue;
        const CNation* pOwner = pArmy->GetNation();
        // One common bit is enough: flags 6 match a relation of 2 as well as one of 4. An army
        // without a nation is never selected.
        if (pOwner && (pNation->GetRelationFlag(pOwner) & nFlags)) out.Add(pArmy);
    }
}

void CWorldArmyList::CollectByAIFlags(CWorldArmyList& out, int nFlags, int nKind) const
{
    for (CWorldArmy* pArmy : m_List)
        if (pArmy && (nKind == -1 || pArmy->m_nKind == nKind) && (pArmy->m_nAIFlags & nFlags)) out.Add(pArmy);
}

CWorldArmy* CWorldArmyList::FindNearestArmy(const CPt2i& point, int nFlags, const CNation* pNation, int nKind) const
{
    CWorldArmyList candidates;
    CollectByRelation(candidates, nFlags, pNation, nKind);
    CWorldArmy* pNearest = nullptr;
    long long nBest = 0;
    for (CWorldArmy* pArmy : candidates) {
        // Squared distances in 64 bits rank the armies without a square root and without
        // overflowing int: offsets 3 and 4 compare as 25.
        const long long dx = static_cast<long long>(pArmy->GetPosition().x) - point.x;
        const long long dy = static_cast<long long>(pArmy->GetPosition().y) - point.y;
        // The first candidate is taken whatever nBest holds; after that only a strictly smaller
        // distance replaces it, so the earlier of two equals stays.
        if (!pNearest || dx * dx + dy * dy < nBest) {
            pNearest = pArmy;
            nBest = dx * dx + dy * dy;
        }
    }
    return pNearest;
}

// The army itself is not excluded from the search. Whether it can be found depends on its nation's
// relation flag towards itself.
CWorldArmy* CWorldArmyList::FindNearestTo(const CWorldArmy* pArmy, int nFlags, int nKind) const
{
    return pArmy ? FindNearestArmy(pArmy->GetPosition(), nFlags, pArmy->GetNation(), nKind) : nullptr;
}

void CWorldArmyList::AddFortifyProgress(double dAmount) const
{
    for (CWorldArmy* pArmy : m_List)
        if (pArmy) pArmy->m_dFortifyProgress += dAmount;
}

// The amount is cut to a whole number before it is added, so 0.9 changes nothing.
void CWorldArmyList::AddMoraleToAll(double dAmount) const
{
    for (CWorldArmy* pArmy : m_List)
        if (pArmy) pArmy->AddMorale(CAMPAIGN_Trunc(dAmount));
}

bool CWorldArmyList::ApplyLossesToAll(double dFraction, int nCause)
{
    bool bAny = false;
    // Losses can destroy armies and take them out of m_List, so the walk runs over a copy and
    // looks each army up again before using it.
    const CStorage armies(m_List);
    for (CWorldArmy* pArmy : armies) {
        // An army destroyed by an earlier army's losses has left the lists it was registered in.
        if (!pArmy || std::find(m_List.begin(), m_List.end(), pArmy) == m_List.end()) continue;
        if (pArmy->ApplyLosses(dFraction, nCause)) bAny = true;
    }
    return bAny;
}

void CWorldArmyList::DistributeBattleResult(double dFactor, int nLoss, int nGain, bool bWon, bool bShare) const
{
    (void)dFactor;
    // Summed in 64 bits, since many strong armies together could exceed an int.
    long long nTotal = 0;
    for (const CWorldArmy* pArmy : m_List)
        if (pArmy) nTotal += pArmy->GetStrength(false, false);
    for (CWorldArmy* pArmy : m_List) {
        if (!pArmy) continue;
        // Armies without strength share nothing.
        const double dShare = nTotal > 0 ? pArmy->m_Persons.GetTotalBattleWorth() / static_cast<double>(nTotal) : 0.0;
        // With a total of 1200, an army with a battle worth of 300 has a share of 0.25 and gets
        // 250 of a gain of 1000. A share of 0 still counts the battle as won or lost for its
        // persons.
        pArmy->ApplyBattleExperience(CAMPAIGN_Trunc(nGain * dShare), CAMPAIGN_Trunc(nLoss * dShare), bWon, bShare);
    }
}

bool CWorldArmyList::Write(CFile& file, bool bIdsOnly) const
{
    // Ids still waiting to be resolved are handed over along with those of the entries, so a list
    // saved before its links are restored keeps them.
    if (bIdsOnly)
        CAMPAIGN_WriteRecordIds(file, m_List, m_PendingIds, [](const CWorldArmy& record) { return record.m_nId; });
    else
        CAMPAIGN_WriteRecords(file, m_List);
    return file.Ok();
}

bool CWorldArmyList::Read(CFile& file, bool bIdsOnly)
{
    // Nothing is looked up yet, as the armies may not have been read; the ids stay in
    // m_PendingIds.
    if (bIdsOnly) return CAMPAIGN_ReadIdList(file, m_PendingIds, "World army id list");
    int nCount = 0;
    if (!CAMPAIGN_ReadListHeader(file, nCount, MIN_ARMY_BYTES, "World army list")) return false;
    // The new armies are held here until the last one has been read. If one fails, the earlier
    // ones are deleted on return and m_List is unchanged.
    std::vector<std::unique_ptr<CWorldArmy>> read;
    for (int i = 0; i < nCount; ++i) {
        read.push_back(std::make_unique<CWorldArmy>());
        if (!read.back()->Read(file)) return false;
    }
    m_bIndexed = false;
    // Ownership passes to the list, which holds plain pointers; from here on Clear with bDelete
    // frees the armies.
    for (auto& pArmy : read) m_List.push_back(pArmy.release());
    return true;
}

// To be called once the armies exist. The found ones are appended behind any present entries, and
// the ids are cleared, so a second call adds nothing.
void CWorldArmyList::ConvertLinkIDsToRealPointers(const std::map<int, CWorldArmy*>& armies)
{
    m_bIndexed = false;
    for (int nId : m_PendingIds) {
        const auto it = armies.find(nId);
        if (it != armies.end() && it->second) m_List.push_back(it->second);
    }
    m_PendingIds.clear();
}

bool CWorldArmyList::CheckConsistency(size_t nFirst, size_t nCount) const
{
    // A slice that starts behind the end has nothing to check and passes. This also keeps the
    // subtraction below from wrapping around.
    if (nFirst >= m_List.size()) return true;
    // With 70 armies, a slice of 20 from place 60 is cut to 10.
    nCount = std::min(nCount, m_List.size() - nFirst);
    // The list's nodes lie together in its pool: stepping over those before the slice costs little.
    auto it = std::next(m_List.begin(), ptrdiff_t(nFirst));
    for (; nCount > 0; --nCount, ++it) {
        const CWorldArmy* pArmy = *it;
        if (!pArmy || pArmy->m_nId < 0 || pArmy->m_nId > MAX_ARMY_ID) return false;
        // An army must have soldiers and a leader, so an emptied army left in the list fails the
        // check.
        if (pArmy->GetSoldierTotal() == 0 || !pArmy->GetLeader()) return false;
        // The persons' slots are read, a record only for the log line.
        const std::vector<CPerson*>& persons = pArmy->m_Persons.GetFlat();
        // Runs parallel to persons: slot i belongs to person i.
        const std::vector<SPersonHot*>& slots = pArmy->m_Persons.GetFlatHot();
        for (size_t i = 0; i < persons.size(); ++i) {
            const CPerson* pPerson = persons[i];
            if (!pPerson) return false;
            const CCastle* pHome = slots[i]->GetCastle();
            if (pHome != pArmy->m_pBaseCastle) {
                LOG_Write(LOG_LEVEL_ERROR,
                          "Person(id:%d)%s has different base castle(%d) than his/her army's base castle(%d)\n",
                          pPerson->m_nId, pPerson->m_szFullName, pHome ? pHome->m_nId : -1,
                          pArmy->m_pBaseCastle ? pArmy->m_pBaseCastle->m_nId : -1);
                return false;
            }
            // Looking the id up must lead back to the same person; two persons sharing an id, or
            // an outdated lookup, fail here.
            if (pArmy->m_Persons.FindById(slots[i]->nId) != pPerson) return false;
        }
    }
    return true;
}

// This total and the two below add with clamping, so a huge sum stops at the limit instead of
// wrapping to a negative number.
int CWorldArmyList::GetTotalTroops(int nIndex) const
{
    int nTotal = 0;
    for (const CWorldArmy* pArmy : m_List)
        if (pArmy) nTotal = CAMPAIGN_AddClamped(nTotal, pArmy->GetTroopCount(nIndex));
    return nTotal;
}

int CWorldArmyList::GetTotalStrength(bool bMorale, bool bLeader) const
{
    int nTotal = 0;
    for (const CWorldArmy* pArmy : m_List)
        if (pArmy) nTotal = CAMPAIGN_AddClamped(nTotal, pArmy->GetStrength(bMorale, bLeader));
    return nTotal;
}

int CWorldArmyList::GetTotalMarchSupplyNeed() const
{
    int nTotal = 0;
    for (const CWorldArmy* pArmy : m_List)
        if (pArmy) nTotal = CAMPAIGN_AddClamped(nTotal, pArmy->GetMarchSupplyNeed());
    return nTotal;
}

// Expects a list already ordered from strong to weak. Into 90, 70, 50 a new 70 goes before the 50,
// behind its equal. Null entries are stepped over.
void CWorldArmyList::InsertByStrength(CWorldArmy* pArmy)
{
    if (!pArmy) return;
    const int nStrength = pArmy->GetStrength(true, true);
    const auto it = std::find_if(m_List.begin(), m_List.end(), [nStrength](const CWorldArmy* p) {
        return p && p->GetStrength(true, true) < nStrength;
    });
    m_bIndexed = false;
    m_List.insert(it, pArmy);
}

// Strongest first. The list is refilled from the sorted pairs, and null entries are dropped on the
// way.
void CWorldArmyList::SortByStrength()
{
    std::vector<std::pair<int, CWorldArmy*>> keyed;
    keyed.reserve(m_List.size());
    for (CWorldArmy* pArmy : m_List)
        if (pArmy) keyed.emplace_back(pArmy->GetStrength(true, true), pArmy);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    m_bIndexed = false;
    m_List.clear();
    for (const auto& entry : keyed) m_List.push_back(entry.second);
}

void CWorldArmyList::CollectNearby(CWorldArmyList& out, int nFlags, const CNation* pNation, int nKind, int nLimit,
                                   const CPt2i& point) const
{
    if (!pNation) return;
    for (CWorldArmy* pArmy : m_List) {
        if (!pArmy || (nKind != -1 && pArmy->m_nKind != nKind)) continue;
        const CNation* pOwner = pArmy->GetNation();
        const CCastle* pBase = pArmy->m_pBaseCastle;
        if (!pOwner || !(pNation->GetRelationFlag(pOwner) & nFlags) || !pBase) continue;
        // The cost is asked of the army's own base castle, so armies without one are passed over
        // above. A cost equal to the limit is already too far.
        if (pBase->GetMoveCostBetween(point, pArmy->GetPosition()) < nLimit) out.Add(pArmy);
    }
}

// The army's cell decides, not its kind.
void CWorldArmyList::CollectAtSea(CWorldArmyList& out) const
{
    for (CWorldArmy* pArmy : m_List)
        if (pArmy && pArmy->IsOnMarkedCell()) out.Add(pArmy);
}
