// CNationList: an ordered list of clans (the campaign's list owns them) with its record, look-ups,
// filters, sorts and the hand-out of colours and banners.
#include "MainCode/Campaign/NationList.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/CastleList.h"
#include "MainCode/Campaign/IdListRecord.h"
#include "Math/IntList.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"
#include "MainCode/Campaign/WorldArmy.h"

namespace {
// The smallest clan record: version, id and two int lists.
constexpr unsigned MIN_NATION_BYTES = 4 + 4 + 2 * 8;
// This range limits only the random draw in AssignBanners; a clan may keep a banner number outside
// it.
constexpr int FIRST_FREE_BANNER = 24;
constexpr int LAST_FREE_BANNER = 60;

int CastleStrength(const CNation* p)
{
    return p->m_Assessment.GetCastleStrength();
}

// Counts the clan's own army list plus the armies at home in its castles, skipping null castles.
int ArmyCount(const CNation* p)
{
    long long n = static_cast<long long>(p->m_ArmyList.size());
    for (const CCastle* pCastle : p->m_Castles)
        if (pCastle) n += static_cast<long long>(pCastle->m_ArmiesHome.size());
    return CAMPAIGN_Trunc(static_cast<double>(n));
}

// Adds up what CountCommanders reports for the residents of each castle.
int PersonCount(const CNation* p)
{
    int n = 0;
    for (const CCastle* pCastle : p->m_Castles)
        if (pCastle)
            n += pCastle->m_Residents.CountCommanders(0, true);
    return n;
}

// A clan without a ruler has an empty name and so comes first in ascending order.
std::u16string RulerName(const CNation* p)
{
    return p->m_pRuler ? p->m_pRuler->GetDisplayName() : std::u16string();
}

// A clan missing from the map counts as strength 0, so callers need not list every clan.
int Strength(const std::map<int, int>& strengths, const CNation* p)
{
    const auto it = strengths.find(p->m_nId);
    return it == strengths.end() ? 0 : it->second;
}

// Both -1 and WHITE mean that the clan has no colour of its own.
bool HasColour(const CNation* p)
{
    return p->m_nColourId != -1 && p->m_nColourId != CNationList::WHITE;
}

bool HasBanner(const CNation* p)
{
    return p->m_nFlagNumber != -1 && p->m_nFlagNumber != CNationList::NO_BANNER;
}

// Re-inserts every clan in its former order before the first clan that it must precede.
template <typename TPrecedes>
void InsertionSort(std::list<CNation*>& list, TPrecedes precedes)
{
    // Works on a copy of the old order, because the list is emptied and built up again. The
    // predicates in this file dereference their clans, so a list to be sorted must not contain
    // null.
    const std::vector<CNation*> old(list.begin(), list.end());
    list.clear();
    for (CNation* pNew : old) {
        auto it = list.begin();
        while (it != list.end() && !precedes(pNew, *it)) ++it;
        list.insert(it, pNew);
    }
}

// Stable orders by a key: descending puts a clan before the first with a smaller key.
template <typename TKeyFn>
void StableByKey(std::list<CNation*>& list, TKeyFn key, bool bDescending)
{
    // Equal keys precede in neither direction, so the later clan walks past the earlier one and
    // their order is kept. The key is computed anew for both clans at each comparison, which makes
    // keys that loop over castles costly.
    InsertionSort(list, [&key, bDescending](const CNation* a, const CNation* b) {
        return bDescending ? key(b) < key(a) : key(a) < key(b);
    });
}
} // namespace

// Appends the clans of the record to those already in the list. It is all or nothing: on a failure
// m_List is unchanged.
bool CNationList::Read(CFile& file)
{
    const unsigned nStart = file.GetPosition();
    int nCount = 0;
    if (!CAMPAIGN_ReadListHeader(file, nCount, MIN_NATION_BYTES, "Clan list"))
        return RECORD_Fail(file, "Clan list", nStart, "bad version or count");
    // Owns the new clans until the whole record has been read, so an early return frees them.
    std::vector<std::unique_ptr<CNation>> read;
    std::set<int> ids;
    // Ids already in the list count as taken too, so a record cannot bring in a second clan with
    // the id of a present one.
    for (const CNation* pNation : m_List)
        if (pNation) ids.insert(pNation->m_nId);
    for (int i = 0; i < nCount; ++i) {
        read.push_back(std::make_unique<CNation>());
        const unsigned nRecord = file.GetPosition();
        if (!read.back()->Read(file)) return RECORD_Fail(file, "Clan list", nStart, "broken clan");
        if (!ids.insert(read.back()->m_nId).second)
            return RECORD_Fail(file, "Clan record", nRecord, "duplicate clan id");
    }
    // From here on the list holds plain pointers, and somebody has to call Clear(true) to delete
    // the clans.
    for (auto& pNation : read) m_List.push_back(pNation.release());
    return true;
}

bool CNationList::Write(CFile& file)
{
    CAMPAIGN_WriteRecords(file, m_List);
    return file.Ok();
}

// Only the list that owns the clans may pass true. Other lists share the same pointers and would
// leave them dangling.
void CNationList::Clear(bool bDelete)
{
    if (bDelete)
        for (CNation* pNation : m_List) delete pNation;
    m_List.clear();
}

void CNationList::AddUnique(CNation* pNation)
{
    if (!Contains(pNation)) m_List.push_back(pNation);
}

// Clans found in both lists end up in this one twice; AddUnique is the call that checks.
void CNationList::AddList(const CNationList& other)
{
    m_List.insert(m_List.end(), other.m_List.begin(), other.m_List.end());
}

void CNationList::Assign(const CNationList& other)
{
    m_List = other.m_List;
}

// Takes the clans out without deleting them. Null entries stay.
void CNationList::RemoveIds(const CIntList& ids)
{
    m_List.remove_if([&ids](const CNation* p) { return p && ids.Contains(p->m_nId); });
}

// Clears the army out of each clan's own list and the three lists of its assessment, so that none
// of them still points to it. The army itself is not deleted.
void CNationList::RemoveArmy(const CWorldArmy* pArmy) const
{
    for (CNation* pNation : m_List) {
        if (!pNation) continue;
        pNation->m_ArmyList.Remove(pArmy);
        pNation->m_Assessment.m_FirstArmies.Remove(pArmy);
        pNation->m_Assessment.m_SecondArmies.Remove(pArmy);
        pNation->m_Assessment.m_ThirdArmies.Remove(pArmy);
    }
}

bool CNationList::Contains(const CNation* pNation) const
{
    for (const CNation* p : m_List)
        if (p == pNation) return true;
    return false;
}

CNation* CNationList::FindByID(int nId) const
{
    for (CNation* pNation : m_List)
        if (pNation && pNation->m_nId == nId) return pNation;
    return nullptr;
}

// Ids of 0 or less and id 61 are passed over, and an empty list gives 0. With a filter other than
// -1 only clans with that id count.
int CNationList::GetHighestId(int nFilterId) const
{
    int nHighest = 0;
    for (const CNation* pNation : m_List) {
        if (!pNation || pNation->m_nId <= 0 || pNation->m_nId == 61) continue;
        if (nFilterId != -1 && pNation->m_nId != nFilterId) continue;
        if (pNation->m_nId > nHighest) nHighest = pNation->m_nId;
    }
    // A highest id of 60 is reported as 62: ids 5, 60 and 61 give 62, while 5 and 61 give 5.
    return nHighest == 60 ? 62 : nHighest;
}

CNation* CNationList::FindByName(const char* pszName) const
{
    // A true result from Compare counts as a match, not a zero as with strcmp.
    for (CNation* pNation : m_List)
        if (pNation && pNation->m_strName.Compare(pszName)) return pNation;
    return nullptr;
}

// Goes round in a circle: after the last clan comes the first, and a clan alone in the list
// follows itself. An id that is not in the list gives null.
CNation* CNationList::GetNextAfter(int nId) const
{
    for (auto it = m_List.begin(); it != m_List.end(); ++it) {
        if (!*it || (*it)->m_nId != nId) continue;
        ++it;
        return it == m_List.end() ? m_List.front() : *it;
    }
    return nullptr;
}

int CNationList::GetMaxCastleStrength(int nExcludedId) const
{
    int nMax = 0;
    for (const CNation* pNation : m_List)
        if (pNation && pNation->m_nId != nExcludedId && CastleStrength(pNation) > nMax)
            nMax = CastleStrength(pNation);
    return nMax;
}

// Starting from -1 lets a clan with strength 0 be found. Among equals the first in the list wins.
CNation* CNationList::FindStrongest(int nExcludedId) const
{
    CNation* pBest = nullptr;
    int nBest = -1;
    for (CNation* pNation : m_List)
        if (pNation && pNation->m_nId != nExcludedId && CastleStrength(pNation) > nBest) {
            pBest = pNation;
            nBest = CastleStrength(pNation);
        }
    return pBest;
}

// The counterpart of FindStrongest, again with the first of equals winning; null if no clan but
// the excluded one is there.
CNation* CNationList::FindWeakest(int nExcludedId) const
{
    CNation* pBest = nullptr;
    int nBest = INT_MAX;
    for (CNation* pNation : m_List)
        if (pNation && pNation->m_nId != nExcludedId && CastleStrength(pNation) < nBest) {
            pBest = pNation;
            nBest = CastleStrength(pNation);
        }
    return pBest;
}

int CNationList::SumCastleStrength() const
{
    int nSum = 0;
    for (const CNation* pNation : m_List)
        if (pNation) nSum = CAMPAIGN_AddClamped(nSum, CastleStrength(pNation));
    return nSum;
}

// Compares squared distances, which rank the same as real ones without a root: from (0, 0) a
// capital at (3, 4) scores 25 and beats one at (5, 1) with 26. Clans without a capital are
// skipped.
CCastle* CNationList::FindNearestCapital(const CPt2i& point, int nExcludedId) const
{
    CCastle* pNearest = nullptr;
    int64_t nBest = 0;
    for (const CNation* pNation : m_List) {
        if (!pNation || pNation->m_nId == nExcludedId) continue;
        CCastle* pCapital = pNation->GetCapital();
        if (!pCapital) continue;
        // Widened before the subtraction, so that neither the difference nor its square is
        // computed in int.
        const int64_t dx = static_cast<int64_t>(pCapital->GetPosition().x) - point.x;
        const int64_t dy = static_cast<int64_t>(pCapital->GetPosition().y) - point.y;
        const int64_t nDistance = dx * dx + dy * dy;
        // nBest has no meaning until a first capital is found, hence the test for null.
        if (!pNearest || nDistance < nBest) {
            pNearest = pCapital;
            nBest = nDistance;
        }
    }
    return pNearest;
}

// Adds to whatever out already holds, unlike GetNationsWithRelation, which empties it first.
void CNationList::GetNationsWithRelationKind(CNationList& out, const CNation* pNation, int nKind) const
{
    if (!pNation) return;
    for (CNation* pOther : m_List)
        if (pOther && pNation->GetRelationKind(pOther) == nKind) out.Add(pOther);
}

void CNationList::GetNationsWithRelation(CNationList& out, const CNation* pNation, int nMask) const
{
    // Done even when pNation is null, so the caller never sees old entries. For the same reason
    // out must not be this list itself.
    out.Clear(false);
    if (!pNation) return;
    for (CNation* pOther : m_List)
        if (pOther && (pNation->GetRelationFlag(pOther) & nMask)) out.Add(pOther);
}

// One shared bit between the relation flag and nMask is enough; IsPreyWithin then decides with
// nLimit. The results are added to out without clearing it.
void CNationList::GetWeakNationsNear(CNationList& out, const CNation* pNation, int nMask, int nLimit) const
{
    if (!pNation) return;
    for (CNation* pOther : m_List)
        if (pOther && (pNation->GetRelationFlag(pOther) & nMask) && pNation->IsPreyWithin(pOther, nLimit))
            out.Add(pOther);
}

// Like GetWeakNationsNear, but with IsThreatenedBy as the test.
void CNationList::GetStrongNationsNear(CNationList& out, const CNation* pNation, int nMask, int nLimit) const
{
    if (!pNation) return;
    for (CNation* pOther : m_List)
        if (pOther && (pNation->GetRelationFlag(pOther) & nMask) && pNation->IsThreatenedBy(pOther, nLimit))
            out.Add(pOther);
}

// Keeps out sorted from strongest to weakest while it fills. Clans already in out count towards n
// and must be in that order, since only the last one is compared once it is full.
void CNationList::KeepStrongest(int n, CNationList& out) const
{
    auto insert = [&out](CNation* pNation) {
        auto it = out.m_List.begin();
        while (it != out.m_List.end() && CastleStrength(*it) > CastleStrength(pNation)) ++it;
        out.m_List.insert(it, pNation);
    };
    for (CNation* pNation : m_List) {
        if (!pNation) continue;
        // With n = 2 and strengths 5, 9 and 7, out goes from 5 to 9, 5; then 7 beats the last
        // entry and leaves 9, 7. An equal strength does not replace it, and with n at 0 an empty
        // out stays empty.
        if (static_cast<int>(out.m_List.size()) < n) {
            insert(pNation);
        } else if (!out.m_List.empty() && CastleStrength(out.m_List.back()) < CastleStrength(pNation)) {
            out.m_List.pop_back();
            insert(pNation);
        }
    }
}

void CNationList::Sort()
{
    // Before the first clan that is not stronger: equal clans end reversed.
    InsertionSort(m_List, [](const CNation* a, const CNation* b) {
        // A test with >= is no strict weak ordering, so it must not be given to std::list::sort;
        // InsertionSort copes with it.
        return a->GetBlendedStrength() >= b->GetBlendedStrength();
    });
}

void CNationList::SortByRelation(const CNation* pNation)
{
    // The key is each listed clan's relation to pNation, not the relation seen from pNation's
    // side.
    StableByKey(m_List, [pNation](const CNation* p) { return p->GetRelation(pNation); }, true);
}

void CNationList::SortByCastleStrength()
{
    StableByKey(m_List, CastleStrength, true);
}

void CNationList::SortByAlliedCastleStrength()
{
    StableByKey(
        m_List,
        [](const CNation* p) {
            // Added as long long, so that two large strengths cannot overflow int.
            return static_cast<long long>(CastleStrength(p)) + p->m_Assessment.m_anCastleStrength[4];
        },
        true);
}

void CNationList::SortByNameAscending()
{
    StableByKey(m_List, [](const CNation* p) { return p->m_strName.GetText(); }, false);
}

void CNationList::SortByNameDescending()
{
    StableByKey(m_List, [](const CNation* p) { return p->m_strName.GetText(); }, true);
}

void CNationList::SortByRulerNameAscending()
{
    StableByKey(m_List, RulerName, false);
}

void CNationList::SortByRulerNameDescending()
{
    StableByKey(m_List, RulerName, true);
}

void CNationList::SortByCastleCountAscending()
{
    StableByKey(m_List, [](const CNation* p) { return p->GetCastleCount(); }, false);
}

void CNationList::SortByCastleCountDescending()
{
    StableByKey(m_List, [](const CNation* p) { return p->GetCastleCount(); }, true);
}

void CNationList::SortByArmyCountAscending()
{
    StableByKey(m_List, ArmyCount, false);
}

void CNationList::SortByArmyCountDescending()
{
    StableByKey(m_List, ArmyCount, true);
}

void CNationList::SortByPersonCountAscending()
{
    StableByKey(m_List, PersonCount, false);
}

void CNationList::SortByPersonCountDescending()
{
    StableByKey(m_List, PersonCount, true);
}

void CNationList::SortByPopulation(const CCastleList& castles, int nUnused, bool bColouredFirst)
{
    (void)nUnused;
    StableByKey(
        m_List,
        [&castles, bColouredFirst](const CNation* p) {
            // Pairs compare by their first part, then their second: a coloured clan with 100
            // people comes before an uncoloured one with 500. Without bColouredFirst the first
            // part is 0 for all and only population counts.
            return std::make_pair(bColouredFirst && HasColour(p) ? 1 : 0, castles.GetTotalPopulation(p->m_nId));
        },
        true);
}

void CNationList::SortByPopulation()
{
    StableByKey(m_List, [](const CNation* p) { return p->GetPopulation(); }, true);
}

// Differs from SortByPopulation in that the second population is added to the key.
void CNationList::SortByPopulationSum()
{
    StableByKey(
        m_List, [](const CNation* p) { return CAMPAIGN_AddClamped(p->GetPopulation(), p->m_nSecondPopulation); },
        true);
}

// First ranks the clans and turns those beyond the number of free colours WHITE, then lets the
// others keep a colour nobody ranked above them has, and finally hands out colours to the rest.
// With bKeepColoured, clans that have a colour rank ahead of stronger ones without.
void CNationList::AssignColours(const std::map<int, int>& strengths, bool bKeepColoured,
                                const std::set<int>& freeColours)
{
    std::list<CNation*> a;
    std::list<CNation*> b;
    auto precedes = [&strengths, bKeepColoured](const CNation* x, const CNation* y) {
        if (bKeepColoured && HasColour(x) != HasColour(y)) return HasColour(x);
        return Strength(strengths, x) > Strength(strengths, y);
    };
    for (CNation* pNation : m_List) {
        if (!pNation) continue;
        auto it = a.begin();
        while (it != a.end() && !precedes(pNation, *it)) ++it;
        a.insert(it, pNation);
        // The list never stays longer than the number of free colours: with 3 colours and 5 clans
        // the two ranked last drop out into b.
        if (a.size() > freeColours.size()) {
            b.push_back(a.back());
            a.pop_back();
        }
    }
    for (CNation* pNation : b) pNation->m_nColourId = WHITE;
    b.clear();
    // WHITE is taken from the start, so it is never handed out as a clan's own colour, even if
    // freeColours contains it.
    std::set<int> taken = {WHITE};
    for (CNation* pNation : a) {
        // Clans are visited in rank order, so of two with the same colour the higher ranked keeps
        // it.
        if (!HasColour(pNation) || taken.count(pNation->m_nColourId)) {
            // Clans whose preferred colour is on offer go to the front, so that it is not given to
            // a clan without such a wish before their turn.
            if (freeColours.count(pNation->m_nPreferredColour))
                b.push_front(pNation);
            else
                b.push_back(pNation);
            // A repeated colour is handed out anew below.
            if (HasColour(pNation)) pNation->m_nColourId = -1;
        } else {
            taken.insert(pNation->m_nColourId);
        }
    }
    for (CNation* pNation : b) {
        // Small clans stay WHITE even if colours are left: strength 9999 with 2 castles gets none,
        // while a third castle or a strength of 10000 is enough.
        if (pNation->GetBlendedStrength() < 10000 && pNation->GetCastleCount() < 3) {
            pNation->m_nColourId = WHITE;
            continue;
        }
        if (freeColours.count(pNation->m_nPreferredColour) && !taken.count(pNation->m_nPreferredColour)) {
            pNation->m_nColourId = pNation->m_nPreferredColour;
            taken.insert(pNation->m_nColourId);
        }
        // No clan in b has a colour when its turn comes, so this is true only if the preferred one
        // was just given.
        if (HasColour(pNation)) continue;
        pNation->m_nColourId = -1;
        // A std::set runs in ascending order, so the lowest colour still free is given. If none is
        // left, the clan keeps -1.
        for (int nColour : freeColours)
            if (!taken.count(nColour)) {
                pNation->m_nColourId = nColour;
                taken.insert(nColour);
                break;
            }
    }
}

void CNationList::AssignBanners(const std::map<int, int>& strengths, int nUnused, const CCastleList& castles)
{
    (void)nUnused;
    (void)castles;
    // Ranks a copy, so the order of m_List is not changed. Nulls must go first, because the
    // comparison dereferences both clans.
    std::list<CNation*> ranked(m_List.begin(), m_List.end());
    ranked.remove(nullptr);
    // Clans that already have a banner come first, so those without one choose only after them.
    InsertionSort(ranked, [&strengths](const CNation* x, const CNation* y) {
        if (HasBanner(x) != HasBanner(y)) return HasBanner(x);
        return Strength(strengths, x) > Strength(strengths, y);
    });
    std::set<int> given;
    for (CNation* pNation : ranked) {
        int nBanner = NO_BANNER;
        // In order of preference: the present banner, the second banner, then a random one from
        // the free range. The first two count only if no clan before this one was given the same
        // number.
        if (HasBanner(pNation) && !given.count(pNation->m_nFlagNumber)) {
            nBanner = pNation->m_nFlagNumber;
        } else if (pNation->m_nSecondBannerId != -1 && pNation->m_nSecondBannerId != NO_BANNER &&
                   !given.count(pNation->m_nSecondBannerId)) {
            nBanner = pNation->m_nSecondBannerId;
        } else {
            CIntList free;
            for (int n = FIRST_FREE_BANNER; n <= LAST_FREE_BANNER; ++n)
                if (!given.count(n)) free.push_back(n);
            // If the whole range has been given out, the clan ends with NO_BANNER.
            if (!free.empty()) nBanner = free.GetRandom();
        }
        pNation->m_nFlagNumber = nBanner;
        given.insert(nBanner);
    }
}
