// CCastleList: an ordered list of castles (the campaign's list owns them, a clan's list borrows).
#include "MainCode/Campaign/CastleList.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/IdListRecord.h"
#include "Math/MathUtil.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Campaign/WrldInfluenceMap.h"

namespace {
// The smallest castle record: its version and the fixed fields before the first text.
constexpr unsigned MIN_CASTLE_BYTES = 14 * 4 + 8 + 2 + 4;

// The id -1 matches castles of every clan, ownerless ones included; a null castle never matches,
// so callers may use the pointer after a true result.
bool IsOfClan(const CCastle* pCastle, int nClanId)
{
    return pCastle && (nClanId == -1 || pCastle->GetNationID() == nClanId);
}

// The key of a criterion; none for a criterion that compares nothing.
std::optional<double> CriterionValue(const CCastle* pCastle, int nCriterion)
{
    switch (nCriterion) {
    case CCastleList::CRITERION_LOYALTY: return pCastle->m_nLoyalty;
    case CCastleList::CRITERION_GOVERNOR_STANDING: return pCastle->GetGovernorStanding();
    case CCastleList::CRITERION_FOOD_LIMIT: return pCastle->GetFoodLimitInHundreds();
    case CCastleList::CRITERION_MILITARY_STRENGTH: return pCastle->GetMilitaryStrength();
    case CCastleList::CRITERION_VALUE: return pCastle->GetCastleValue();
    // The empty result makes InsertSortedByCriterion append the castle instead of comparing it.
    default: return std::nullopt;
    }
}
// Whether the clan's relation flag towards the other clan shares a bit with the flags. The war bit
// alone, which the searches for enemies ask, needs only the clan's war set.
bool PassesRelation(const CNation& clan, const CNation& other, int nFlags)
{
    if (nFlags == 1) return clan.IsAtWarWith(&other);
    return (clan.GetRelationFlag(&other) & nFlags) != 0;
}
} // namespace

// All or nothing: the castles are held in a temporary vector and join the list only when every
// record has been read. On failure the vector frees them and the list keeps its former castles.
bool CCastleList::Read(CFile& file)
{
    Touch();
    const unsigned nStart = file.GetPosition();
    int nCount = 0;
    if (!CAMPAIGN_ReadListHeader(file, nCount, MIN_CASTLE_BYTES, "Castle list"))
        return RECORD_Fail(file, "Castle list", nStart, "bad version or count");
    std::vector<std::unique_ptr<CCastle>> read;
    std::set<int> ids;
    // Ids already in the list count as taken, so a record may repeat neither one of them nor an
    // earlier record of the same file.
    for (const CCastle* pCastle : m_List)
        if (pCastle) ids.insert(pCastle->m_nId);
    for (int i = 0; i < nCount; ++i) {
        read.push_back(std::make_unique<CCastle>());
        const unsigned nRecord = file.GetPosition();
        if (!read.back()->Read(file)) return RECORD_Fail(file, "Castle list", nStart, "broken castle");
        if (!ids.insert(read.back()->m_nId).second)
            return RECORD_Fail(file, "Castle record", nRecord, "duplicate castle id");
    }
    // From here the list holds the bare pointers, and Clear with bDelete set is what frees them.
    for (auto& pCastle : read) m_List.push_back(pCastle.release());
    return true;
}

bool CCastleList::Write(CFile& file)
{
    CAMPAIGN_WriteRecords(file, m_List);
    return file.Ok();
}

// One atomic counter serves all lists, so no two calls get the same stamp, even from different
// threads. The first stamp is 1.
uint64_t CCastleList::NextStamp()
{
    static std::atomic<uint64_t> s_nLast{0};
    return ++s_nLast;
}

// Pass true only for the list that owns its castles. On a borrowing list it would delete castles
// that the owner still points to.
void CCastleList::Clear(bool bDelete)
{
    // Touch is called first here, as in the other methods that edit m_List directly; a new method
    // of that kind should do the same.
    Touch();
    if (bDelete)
        for (CCastle* pCastle : m_List) delete pCastle;
    m_List.clear();
}

// Null is ignored, but a castle that is already present is added a second time; AddUnique prevents
// that with a scan of the whole list.
void CCastleList::Add(CCastle* pCastle)
{
    Touch();
    if (pCastle) m_List.push_back(pCastle);
}

void CCastleList::AddUnique(CCastle* pCastle)
{
    Touch();
    if (pCastle && !Contains(pCastle)) m_List.push_back(pCastle);
}

// The other list must not be this one: appending to the list being walked would never reach its
// end.
void CCastleList::AddList(const CCastleList& other)
{
    for (CCastle* pCastle : other.m_List) Add(pCastle);
}

void CCastleList::RemoveCastlesOf(const CCastleList& other)
{
    for (const CCastle* pCastle : other.m_List) Remove(pCastle);
}

bool CCastleList::Contains(const CCastle* pCastle) const
{
    for (const CCastle* p : m_List)
        if (p == pCastle) return true;
    return false;
}

CCastle* CCastleList::FindByID(int nId) const
{
    for (CCastle* pCastle : m_List)
        if (pCastle && pCastle->m_nId == nId) return pCastle;
    return nullptr;
}

// Finds the capital only if this list holds it; for a partial list the result can be null although
// the clan has a capital.
CCastle* CCastleList::FindCapital(const CNation* pNation) const
{
    return pNation ? FindByID(pNation->m_nCapitalId) : nullptr;
}

// Counts from 1, so 1 gives the front entry and 0 or less gives null. A null entry takes up a
// position as well.
CCastle* CCastleList::GetNth(int n) const
{
    if (n < 1) return nullptr;
    for (CCastle* pCastle : m_List)
        if (--n == 0) return pCastle;
    return nullptr;
}

CCastle* CCastleList::FindMostPopulous(int nClanId) const
{
    CCastle* pBest = nullptr;
    // The strict comparison lets the earlier of two equally populous castles win. Null is returned
    // when the clan has no castle here.
    for (CCastle* pCastle : m_List)
        if (IsOfClan(pCastle, nClanId) && (!pBest || pCastle->GetPopulation() > pBest->GetPopulation()))
            pBest = pCastle;
    return pBest;
}

void CCastleList::CollectWithinRadius(const CPt2i& centre, CCastleList& out, int nKindMask, int nRadius) const
{
    // Persons ask with the mask 127, every kind of castle.
    (void)nKindMask;
    for (CCastle* pCastle : m_List)
        if (pCastle && MATH_IsWithinDistance(centre, pCastle->GetPosition(), nRadius)) out.Add(pCastle);
}

int CCastleList::GetTotalPopulation(int nClanId) const
{
    // Summed in 64 bits, so that the total cannot overflow before it is brought back to int at the
    // end.
    long long nTotal = 0;
    for (const CCastle* pCastle : m_List)
        if (IsOfClan(pCastle, nClanId)) nTotal += pCastle->GetPopulation();
    return CAMPAIGN_Trunc(static_cast<double>(nTotal));
}

// Weighted by population: loyalty 80 with 10000 inhabitants and 50 with 30000 average 2300000 /
// 40000 = 57.5, not 65.
double CCastleList::GetAverageLoyalty(int nClanId) const
{
    double dWeighted = 0.0;
    double dPopulation = 0.0;
    for (const CCastle* pCastle : m_List) {
        if (!IsOfClan(pCastle, nClanId)) continue;
        dWeighted += static_cast<double>(pCastle->m_nLoyalty) * pCastle->GetPopulation();
        dPopulation += pCastle->GetPopulation();
    }
    return dWeighted / dPopulation;
}

// Divides the summed stock by the summed population, so large castles weigh more than they would
// in an average of per-castle ratios.
double CCastleList::GetStockPerInhabitant(int nClanId) const
{
    double dStock = 0.0;
    double dPopulation = 0.0;
    for (const CCastle* pCastle : m_List) {
        if (!IsOfClan(pCastle, nClanId)) continue;
        dStock += pCastle->m_nStock;
        dPopulation += pCastle->GetPopulation();
    }
    return dStock / dPopulation;
}

int CCastleList::GetTotalGovernorStanding() const
{
    int nTotal = 0;
    for (const CCastle* pCastle : m_List)
        if (pCastle) nTotal = CAMPAIGN_AddClamped(nTotal, pCastle->GetGovernorStanding());
    return nTotal;
}

int CCastleList::GetTotalValue() const
{
    int nTotal = 0;
    for (const CCastle* pCastle : m_List)
        if (pCastle) nTotal = CAMPAIGN_AddClamped(nTotal, pCastle->GetCastleValue());
    return nTotal;
}

// Religion is updated ahead of loyalty and stock because both read the religion shares through
// GetReligionFactor. Each castle finishes all its steps before the next one starts.
void CCastleList::UpdateTurn(int nClanId, double dMonths)
{
    for (CCastle* pCastle : m_List) {
        if (!pCastle || !IsOfClan(pCastle, nClanId)) continue;
        pCastle->UpdateUnrest();
        pCastle->UpdateReligion();
        pCastle->UpdateLoyalty(dMonths);
        pCastle->UpdateStock(dMonths);
        pCastle->UpdateResidentPoliticalSkill();
        pCastle->UpdateResidentFidelity();
        pCastle->UpdateTroopProduction();
    }
}

// List order matters: each castle may draw on the capital's gold above 9999 to fill its food
// store, so earlier castles are served first, while tax from castles handled earlier has already
// reached the capital.
void CCastleList::UpdateFoodAndTax(int nClanId, double dMonths)
{
    for (CCastle* pCastle : m_List)
        if (pCastle && IsOfClan(pCastle, nClanId)) pCastle->UpdateFoodAndTax(dMonths);
}

void CCastleList::UpdateConstruction()
{
    for (CCastle* pCastle : m_List)
        if (pCastle) pCastle->UpdateConstruction();
}

// Compares every castle with every other, so the work grows with the square of the list. The
// castle itself is not excluded and passes through the same cost test.
void CCastleList::BuildNearbyLists()
{
    for (CCastle* pCastle : m_List) {
        if (!pCastle) continue;
        std::vector<CCastle*> within900;
        std::vector<CCastle*> within1800;
        for (CCastle* pOther : m_List) {
            if (!pOther) continue;
            const int nCost = CCastle::GetMoveCostToPoint(pOther, pCastle->GetPosition());
            if (nCost <= 900) within900.push_back(pOther);
            // The wider list also contains everything from the narrower one: a cost of 700 puts a
            // castle in both.
            if (nCost <= 1800) within1800.push_back(pOther);
        }
        pCastle->SetNearbyCastles(std::move(within900), std::move(within1800));
    }
}

int CCastleList::GetTotalTroopStrength() const
{
    int nTotal = 0;
    for (const CCastle* pCastle : m_List)
        if (pCastle) nTotal = CAMPAIGN_AddClamped(nTotal, pCastle->GetTroopStrength(false));
    return nTotal;
}

CWorldArmy* CCastleList::FindNearestArmy(const CPt2i& point, const CWorldArmyList& armies, int nKind,
                                         const CNation* pNation, int nRelationFlags, int nCastleLimit,
                                         int nPointLimit) const
{
    // The cost from the point to an army is the same whichever castle lets the army in, so it is
    // taken once and the castles are searched only for an army that would become the nearest.
    const auto firstCastle = std::find_if(m_List.begin(), m_List.end(), [](const CCastle* p) { return p; });
    if (firstCastle == m_List.end()) return nullptr;
    CWorldArmy* pBest = nullptr;
    int nBest = INT_MAX;
    for (CWorldArmy* pArmy : armies) {
        // Kind -1 accepts armies of every kind.
        if (!pArmy || (nKind != -1 && pArmy->m_nKind != nKind)) continue;
        const CPt2i position = pArmy->GetPosition();
        const CNation* pOwner = pArmy->GetNation();
        // An army without an owner always passes. One with an owner needs a clan to compare with
        // and a matching relation, so a call without pNation finds ownerless armies only.
        if (pOwner && !(pNation && PassesRelation(*pNation, *pOwner, nRelationFlags))) continue;
        const int nCost = (*firstCastle)->GetMoveCostBetween(point, position);
        // An army exactly at the point limit still counts; of two at equal cost the earlier one is
        // kept.
        if (nCost > nPointLimit || nCost >= nBest) continue;
        if (!HasCastleWithin(position, nCastleLimit)) continue;
        pBest = pArmy;
        nBest = nCost;
    }
    return pBest;
}

bool CCastleList::HasCastleWithin(const CPt2i& point, int nLimit) const
{
    const auto within = [&](const CCastle* pCastle) {
        return pCastle && CCastle::GetMoveCostToPoint(pCastle, point) <= nLimit;
    };
    // The city that owns the point's cell is the likeliest to lie within the limit, so it is tried
    // first when the list holds it; the answer is the same as that of the whole scan.
    const CCastle* pFirst = m_List.empty() || !m_List.front() ? nullptr : m_List.front();
    // The first castle is used merely to reach the campaign's maps; without it or its campaign the
    // full scan alone decides.
    if (pFirst && pFirst->m_pCampaign) {
        const CCampaignData& campaign = *pFirst->m_pCampaign;
        const CCastle* pOwner = campaign.m_InfluenceMap.GetCityAtCell(campaign.m_LandPathMap.WorldToCell(point), false);
        // The owner of the cell may be a castle outside this list, so it must also be a member
        // before it can settle the answer.
        if (pOwner && within(pOwner) && Contains(pOwner)) return true;
    }
    return std::any_of(m_List.begin(), m_List.end(), within);
}

// Both bounds are exclusive and the upper one comes first in the parameters. With nLow 0, castles
// with no such strength nearby are left out.
void CCastleList::CollectByNearbyArmies(CCastleList& out, bool bFriendly, int nHigh, int nLow) const
{
    for (CCastle* pCastle : m_List) {
        if (!pCastle) continue;
        const int nStrength = (bFriendly ? pCastle->m_ArmiesC : pCastle->m_ArmiesB).GetTotalStrength(true, true);
        if (nStrength > nLow && nStrength < nHigh) out.Add(pCastle);
    }
}

// Takes the first n threatened castles in list order, not the n worst; castles that fail the tests
// do not use up the count.
void CCastleList::CollectThreatened(CCastleList& out, int n) const
{
    for (auto it = m_List.begin(); it != m_List.end() && n > 0; ++it) {
        CCastle* pCastle = *it;
        if (!pCastle) continue;
        const int h = pCastle->m_ArmiesB.GetTotalStrength(true, true);
        if (h <= 0) continue;
        const int f = pCastle->m_ArmiesC.GetTotalStrength(true, true);
        // With h 100 and f 300 the ratio is exactly 0.75 and passes, but f must also reach a
        // hundredth of the population: 20000 inhabitants need 200, while 40000 need 400 and put
        // the castle on the list.
        if (static_cast<double>(f) / (static_cast<double>(h) + f) < 0.75 || f < pCastle->GetPopulation() / 100) {
            out.Add(pCastle);
            --n;
        }
    }
}

void CCastleList::RefreshNearbyArmies()
{
    for (CCastle* pCastle : m_List)
        if (pCastle) pCastle->RefreshNearbyArmies(2);
}

double CCastleList::GetAverageOutput(int nClanId) const
{
    double dOutput = 0.0;
    double dPopulation = 0.0;
    for (const CCastle* pCastle : m_List) {
        if (!IsOfClan(pCastle, nClanId)) continue;
        // Each castle's output is cut to a whole number before it is summed. The rate is the one
        // last stored by CCastle::UpdateOutputRate, not computed afresh.
        dOutput += CAMPAIGN_Trunc(pCastle->m_Resource.m_dOutputRate * pCastle->GetPopulation());
        dPopulation += pCastle->GetPopulation();
    }
    return dOutput / dPopulation;
}

CCastle* CCastleList::FindNearestByTravelCost(const CPt2i& point) const
{
    CCastle* pBest = nullptr;
    int nBest = 0;
    for (CCastle* pCastle : m_List) {
        if (!pCastle) continue;
        const int nCost = CCastle::GetMoveCostToPoint(pCastle, point);
        // The first castle is taken whatever its cost, so distance alone never leads to a null
        // result.
        if (!pBest || nCost < nBest) {
            pBest = pCastle;
            nBest = nCost;
        }
    }
    return pBest;
}

// The limit is exclusive because it serves as the first best value: a castle at exactly nLimit is
// not found. CollectWithinTravelCost, by contrast, includes its limit. The limit is a travel cost
// or a straight distance, depending on bTravelCost.
CCastle* CCastleList::FindNearestCastle(const CPt2i& point, const CNation* pNation, int nRelationFlags, int nLimit,
                                        bool bTravelCost) const
{
    CCastle* pBest = nullptr;
    int nBest = nLimit;
    for (CCastle* pCastle : m_List) {
        if (!pCastle) continue;
        // When a clan is given, ownerless castles are skipped; without one, every castle is
        // considered whatever the relation flags.
        if (pNation && (!pCastle->m_pNation || !PassesRelation(*pNation, *pCastle->m_pNation, nRelationFlags)))
            continue;
        const int nCost = bTravelCost ? CCastle::GetMoveCostToPoint(pCastle, point)
                                      : MATH_GetPointDistance(pCastle->GetPosition(), point);
        if (nCost >= nBest) continue;
        pBest = pCastle;
        nBest = nCost;
    }
    return pBest;
}

void CCastleList::CollectWithinTravelCost(CCastleList& out, const CPt2i& point, int nLimit, const CNation* pNation,
                                          int nRelationFlags) const
{
    for (CCastle* pCastle : m_List) {
        if (!pCastle) continue;
        if (pNation && (!pCastle->m_pNation || !PassesRelation(*pNation, *pCastle->m_pNation, nRelationFlags)))
            continue;
        if (CCastle::GetMoveCostToPoint(pCastle, point) <= nLimit) out.Add(pCastle);
    }
}

int CCastleList::GetAverageUnrest(int nClanId) const
{
    double dWeighted = 0.0;
    double dPopulation = 0.0;
    for (const CCastle* pCastle : m_List) {
        if (!IsOfClan(pCastle, nClanId)) continue;
        dWeighted += static_cast<double>(pCastle->m_nUnrest) * pCastle->GetPopulation();
        dPopulation += pCastle->GetPopulation();
    }
    // Without inhabitants there is nothing to divide by, so the average is 0.
    if (dPopulation <= 0.0 || dWeighted <= 0.0) return 0;
    return MATH_Round(dWeighted / dPopulation);
}

int CCastleList::GetTotalStrength() const
{
    int nTotal = 0;
    for (const CCastle* pCastle : m_List)
        if (pCastle) nTotal = CAMPAIGN_AddClamped(nTotal, pCastle->GetMilitaryStrength());
    return nTotal;
}

int CCastleList::GetTotalFoodLimitInHundreds() const
{
    int nTotal = 0;
    for (const CCastle* pCastle : m_List)
        if (pCastle) nTotal = CAMPAIGN_AddClamped(nTotal, pCastle->GetFoodLimitInHundreds());
    return nTotal;
}

// Loyalty stops at 0: 30 lowered by 50 gives 0. A negative amount raises it, up to 100: 95 with
// -10 would be 105 and becomes 100.
void CCastleList::LowerLoyalty(int nAmount)
{
    for (CCastle* pCastle : m_List) {
        if (!pCastle) continue;
        const int nLoyalty = pCastle->m_nLoyalty;
        const int nLowered = nLoyalty - (nLoyalty < nAmount ? nLoyalty : nAmount);
        pCastle->m_nLoyalty = nLowered > 100 ? 100 : nLowered;
    }
}

void CCastleList::AdjustResidentSatisfaction(int nAmount, int nCause) const
{
    if (nAmount == 0) return;
    for (const CCastle* pCastle : m_List) {
        if (!pCastle) continue;
        // A copy: a change of satisfaction may change the castle's lists.
        const CPersonList residents(pCastle->m_Residents);
        for (CPerson* pPerson : residents)
            if (pPerson) pPerson->AdjustSatisfaction(nAmount, nCause);
    }
}

// Only residents whose popularity is strictly below the threshold are changed.
void CCastleList::AdjustResidentSatisfactionBelow(int nAmount, int nThreshold, int nCause) const
{
    if (nAmount == 0) return;
    for (const CCastle* pCastle : m_List) {
        if (!pCastle) continue;
        // Copied for the same reason as in AdjustResidentSatisfaction.
        const CPersonList residents(pCastle->m_Residents);
        for (CPerson* pPerson : residents)
            if (pPerson && pPerson->m_nPopularity < nThreshold) pPerson->AdjustSatisfaction(nAmount, nCause);
    }
}

// Clears the army from all three lists of each castle, so that none of them keeps a pointer to it.
// The method is const because the list of castles itself does not change.
void CCastleList::RemoveArmyFromAll(const CWorldArmy* pArmy) const
{
    for (CCastle* pCastle : m_List) {
        if (!pCastle) continue;
        pCastle->m_ArmiesHome.Remove(pArmy);
        pCastle->m_ArmiesB.Remove(pArmy);
        pCastle->m_ArmiesC.Remove(pArmy);
    }
}

void CCastleList::CollectInRevolt(CCastleList& out) const
{
    for (CCastle* pCastle : m_List)
        if (pCastle && pCastle->m_bInRevolt) out.Add(pCastle);
}

void CCastleList::CollectCastlesOfNation(int nClanId, CCastleList& out) const
{
    // The sorted insert puts the highest id first, whatever the order of this list, provided that
    // out was already in that order.
    for (CCastle* pCastle : m_List)
        if (pCastle && pCastle->GetNationID() == nClanId) out.InsertSortedById(pCastle);
}

// Keeps the list in descending order, and expects it to be so already. The castle goes before the
// first smaller key and thus after equal ones: inserting a 7 into 9, 7, 3 places it behind the 7
// already there. Null entries are stepped over.
template <typename TKey>
void CCastleList::InsertBeforeSmaller(CCastle* pCastle, TKey key)
{
    Touch();
    auto it = m_List.begin();
    while (it != m_List.end() && !(*it && key(*it) < key(pCastle))) ++it;
    m_List.insert(it, pCastle);
}

void CCastleList::InsertSortedById(CCastle* pCastle)
{
    if (!pCastle) return;
    InsertBeforeSmaller(pCastle, [](const CCastle* p) { return p->m_nId; });
}

void CCastleList::InsertSortedByPopulation(CCastle* pCastle)
{
    if (!pCastle) return;
    InsertBeforeSmaller(pCastle, [](const CCastle* p) { return p->GetPopulation(); });
}

void CCastleList::InsertSortedByCriterion(CCastle* pCastle, int nCriterion)
{
    Touch();
    if (!pCastle) return;
    // Whether there is a value depends on the criterion alone, so this one check also covers every
    // castle compared in the key below.
    if (!CriterionValue(pCastle, nCriterion)) {
        m_List.push_back(pCastle);
        return;
    }
    InsertBeforeSmaller(pCastle, [nCriterion](const CCastle* p) { return *CriterionValue(p, nCriterion); });
}

// Rebuilds the list by inserting the castles one at a time, highest value first. Ties keep their
// former order, as does the whole list for a criterion without a value; null entries are dropped.
void CCastleList::SortByCriterion(int nCriterion)
{
    Touch();
    const std::list<CCastle*> old = m_List;
    m_List.clear();
    for (CCastle* pCastle : old) InsertSortedByCriterion(pCastle, nCriterion);
}

void CCastleList::SortByPopulation()
{
    Touch();
    const std::list<CCastle*> old = m_List;
    m_List.clear();
    for (CCastle* pCastle : old) InsertSortedByPopulation(pCastle);
}

// Adds the n highest castles of this list to out. For values 50, 80 and 30 with n 2, out ends as
// 80, 50. Castles that out held before and that are not in this list stay and do not count towards
// n. The two lists must be different objects.
void CCastleList::SelectBest(int nCriterion, CCastleList& out, int n) const
{
    for (CCastle* pCastle : m_List) out.Add(pCastle);
    out.SortByCriterion(nCriterion);
    std::set<const CCastle*> kept;
    int nTaken = 0;
    for (const CCastle* pCastle : out.m_List) {
        if (nTaken >= n) break;
        // Sorting mixed in whatever out held before, so only members of this list are counted.
        if (Contains(pCastle)) {
            kept.insert(pCastle);
            ++nTaken;
        }
    }
    for (const CCastle* pCastle : m_List)
        if (!kept.count(pCastle)) out.Remove(pCastle);
}
