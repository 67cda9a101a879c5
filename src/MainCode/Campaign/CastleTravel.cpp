// CCastle: the manager's standing and the castle's value; travel costs and days over the influence map,
// and the relation test of the owner.
#include "MainCode/Campaign/Castle.h"

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/CastleList.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WrldInfluenceMap.h"
#include "MainCode/Persons/Person.h"
#include "Math/MathUtil.h"

namespace {
// Works out what a journey costs by turning its start into a city index and its end into a map
// cell, then reading the influence map's cost for that pair. RawCost does the lookup for the cost
// and day methods. The costs multiply its result by COST_FACTOR, while the days are derived from
// the unscaled figure. The standing of the castle rests on GetManager and feeds the castle's
// value.
constexpr int COST_FACTOR = CWrldInfluenceMap::TRAVEL_COST_FACTOR;

int RawCost(const CCampaignData* pCampaign, int nCityIndex, const CPt2i& point)
{
    if (!pCampaign) return CWrldInfluenceMap::NO_COST;
    const CWrldInfluenceMap& map = pCampaign->m_InfluenceMap;
    if (nCityIndex < 0) return CWrldInfluenceMap::NO_COST;
    const int nCell = map.GetCellIndex(pCampaign->m_LandPathMap.WorldToCell(point));
    return map.GetMoveCostByIndex(nCityIndex, nCell);
}

int RawCostFromCastle(const CCastle* pCastle, const CPt2i& point)
{
    if (!pCastle || !pCastle->m_pCampaign) return CWrldInfluenceMap::NO_COST;
    const CCampaignData* pCampaign = pCastle->m_pCampaign;
    return RawCost(pCampaign, pCampaign->m_InfluenceMap.GetCityIndex(pCastle->m_nId), point);
}
} // namespace

int CCastle::GetMoveCostToPoint(const CCastle* pCastle, const CPt2i& point)
{
    // NO_COST is scaled like a real cost, so an unreachable point gives COST_FACTOR * NO_COST
    // here, the same as in GetMoveCostBetween.
    return COST_FACTOR * RawCostFromCastle(pCastle, point);
}

double CCastle::GetMoveCostFrom(const CCastle* pOther) const
{
    return GetMoveCostToPoint(pOther, m_Position);
}

int CCastle::GetMoveCostBetween(const CPt2i& a, const CPt2i& b) const
{
    if (!m_pCampaign) return COST_FACTOR * CWrldInfluenceMap::NO_COST;
    const CWrldInfluenceMap& map = m_pCampaign->m_InfluenceMap;
    const int nCity = map.GetCityIndexAtCell(m_pCampaign->m_LandPathMap.WorldToCell(a));
    return COST_FACTOR * RawCost(m_pCampaign, nCity, b);
}

int CCastle::GetTravelDays(const CCastle* pFrom, const CPt2i& point) const
{
    // Rounds before multiplying, so the result is a multiple of 3: a raw cost of 40 gives 1.78,
    // rounded to 2, hence 6.
    return 3 * MATH_Round(RawCostFromCastle(pFrom, point) / 22.5);
}

int CCastle::GetTravelTimeToPoint(const CCastle*, const CPt2i& point) const
{
    // The journey starts at this castle, whichever castle is passed; the integer division turns a
    // raw cost of 45 into 2.
    return RawCostFromCastle(this, point) / 22;
}

int CCastle::GetTravelDaysBetween(const CPt2i& a, const CPt2i& b) const
{
    const CCastle* pNearest = m_pCampaign ? m_pCampaign->m_CastleList.FindNearestByTravelCost(a) : nullptr;
    return GetTravelDays(pNearest, b);
}

bool CCastle::MatchesRelation(const CNation* pNation, int nFlags, int* pBits, const CNation* pOther) const
{
    // Cleared before the early return, so the caller never reads stale bits.
    if (pBits) *pBits = 0;
    if (!m_pNation || !pNation) return false;
    const int nBit = pNation->GetRelationFlag(pOther ? pOther : m_pNation) & nFlags;
    if (pBits) *pBits = nBit;
    return nBit != 0;
}

CPerson* CCastle::GetManager() const
{
    if (IsCapital() && m_pNation) return m_pNation->m_pRuler;
    return m_pGovernor;
}

int CCastle::GetGovernorStanding() const
{
    const CPerson* pManager = GetManager();
    // A popularity of 57 gives 5; a castle without a manager counts as 1.
    return pManager ? pManager->GetPopularity() / 10 : 1;
}

double CCastle::GetGovernorStandingPerInhabitant() const
{
    // Needs a population above 0; UpdateResidentPoliticalSkill tests that before it calls.
    return static_cast<double>(GetGovernorStanding()) / GetPopulation();
}

int CCastle::GetCastleValue() const
{
    return CAMPAIGN_AddClamped(CAMPAIGN_AddClamped(GetFoodLimitInHundreds(), GetMilitaryStrength()),
                               GetGovernorStanding());
}
