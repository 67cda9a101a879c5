// CCastle: the world armies near a castle and the threat around it, its trade with other castles, its
// tax and total income, and the problem bits of the advice about it.
#include <algorithm>
#include <vector>

#include "DataStructures/PathMapInformation.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Campaign/WrldInfluenceMap.h"
#include "MainCode/Persons/Person.h"
#include "Math/MathUtil.h"

namespace {
constexpr int FLAG_SELF = 0x20;
constexpr int FLAG_WAR = 0x1;
} // namespace

// 0x20 for an army of the owner's own clan that is close and bound for this castle, 0x1 for a close
// army of a clan at war with the owner, 0 otherwise.
int CCastle::ClassifyArmy(const CWorldArmy& army, int nRange) const
{
    const CNation* pClan = army.GetNation();
    if (!m_pNation || !pClan) return 0;
    const int f = m_pNation->GetRelationFlag(pClan);
    // The travel-cost tables are large: only the own clan's and the enemies' armies need a look-up.
    if (!(f & (FLAG_SELF | FLAG_WAR))) return 0;
    const bool bClose = GetMoveCostToPoint(this, army.GetPosition()) <= nRange * 300;
    if ((f & FLAG_SELF) && bClose && GetMoveCostToPoint(this, army.m_ptDestination) <= 40) return FLAG_SELF;
    if ((f & FLAG_WAR) && bClose) return FLAG_WAR;
    return 0;
}

namespace {
// Whether the list holds, in order, exactly the armies of the range that the classification gives the kind.
template <typename TArmies, typename TClassify>
bool HoldsArmiesOfKind(const CWorldArmyList& list, const TArmies& armies, int nKind, TClassify classify)
{
    auto it = list.begin();
    for (CWorldArmy* pArmy : armies) {
        if (!pArmy || classify(*pArmy) != nKind) continue;
        if (it == list.end() || *it != pArmy) return false;
        ++it;
    }
    return it == list.end();
}

// Hostile armies into the first list, the own clan's coming ones into the second, in the range's order.
// A list that already holds them is left alone, so a refresh that finds what it found before allocates
// nothing; the classification is a pure look-up and may run twice.
template <typename TArmies, typename TClassify>
void RefreshArmyLists(CWorldArmyList& hostile, CWorldArmyList& friendly, const TArmies& armies, TClassify classify)
{
    const bool bHostileKept = HoldsArmiesOfKind(hostile, armies, FLAG_WAR, classify);
    const bool bFriendlyKept = HoldsArmiesOfKind(friendly, armies, FLAG_SELF, classify);
    if (bHostileKept && bFriendlyKept) return;
    if (!bHostileKept) hostile.Clear(false);
    if (!bFriendlyKept) friendly.Clear(false);
    for (CWorldArmy* pArmy : armies) {
        const int nKind = pArmy ? classify(*pArmy) : 0;
        if (nKind == FLAG_WAR && !bHostileKept) hostile.Add(pArmy);
        if (nKind == FLAG_SELF && !bFriendlyKept) friendly.Add(pArmy);
    }
}
} // namespace

void CCastle::RefreshNearbyArmies(int nRange)
{
    if (!m_pNation || !m_pCampaign) {
        m_ArmiesB.Clear(false);
        m_ArmiesC.Clear(false);
        return;
    }
    RefreshArmyLists(m_ArmiesB, m_ArmiesC, m_pCampaign->m_ArmyList,
                     [&](const CWorldArmy& army) { return ClassifyArmy(army, nRange); });
}

void CCastle::RefreshNearbyArmiesAmong(const std::vector<CWorldArmy*>& candidates, int nRange)
{
    if (!m_pNation || !m_pCampaign) {
        m_ArmiesB.Clear(false);
        m_ArmiesC.Clear(false);
        return;
    }
    RefreshArmyLists(m_ArmiesB, m_ArmiesC, candidates,
                     [&](const CWorldArmy& army) { return ClassifyArmy(army, nRange); });
}

double CCastle::GetThreatRatio(int nRange, int* pnHostile, int* pnFriendly)
{
    int f = GetGarrisonCount(0);
    int h = 0;
    if (nRange == 2) {
        RefreshNearbyArmies(2);
        h = m_ArmiesB.GetTotalStrength(true, true);
        f = CAMPAIGN_AddClamped(f, m_ArmiesC.GetTotalStrength(true, true));
    } else {
        h = 1;
        if (m_pCampaign)
            for (const CWorldArmy* pArmy : m_pCampaign->m_ArmyList) {
                const int nKind = pArmy ? ClassifyArmy(*pArmy, nRange) : 0;
                if (nKind == FLAG_SELF) f = CAMPAIGN_AddClamped(f, pArmy->GetStrength(true, true));
                if (nKind == FLAG_WAR) h = CAMPAIGN_AddClamped(h, pArmy->GetStrength(true, true));
            }
    }
    if (pnHostile) *pnHostile = h;
    if (pnFriendly) *pnFriendly = f;
    // Without a hostile army the friendly strength stands alone, as a hostile strength of 1 would.
    return static_cast<double>(f) / std::max(h, 1);
}

void CCastle::CollectNearbyArmiesOfClan(int nRelationFlags, CWorldArmyList& out, const CPt2i& point, int nLimit,
                                        int nPursuerLimit) const
{
    if (!m_pNation) return;
    for (CWorldArmy* pArmy : m_pNation->m_Assessment.m_FirstArmies) {
        if (!pArmy) continue;
        const CNation* pClan = pArmy->GetNation();
        if (pClan && !MatchesRelation(pClan, nRelationFlags, nullptr, nullptr)) continue;
        if (GetMoveCostBetween(point, pArmy->GetPosition()) > nLimit) continue;
        // An army already pursued by as many of the owner's armies as the limit allows is left out.
        if (nPursuerLimit > 0 && m_pNation->CountArmiesPursuing(pArmy) >= nPursuerLimit) continue;
        out.Add(pArmy);
    }
}

double CCastle::GetTradeRouteLength(const CCastle* pOther) const
{
    if (!pOther || !m_pCampaign) return 0.0;
    const CWrldInfluenceMap& map = m_pCampaign->m_InfluenceMap;
    const int i = map.GetCityIndex(m_nId);
    const int j = map.GetCityIndex(pOther->m_nId);
    if (i < 0 || j < 0) return 0.0;
    // A route is walked once per turn: the lengths are kept until the campaign's date moves on.
    const CDate& month = m_pCampaign->m_CampaignMonth;
    const size_t nCities = static_cast<size_t>(map.GetCityCount());
    if (m_adTradeRouteLength.size() != nCities || m_nTradeRouteYear != month.GetYear() ||
        m_nTradeRouteMonth != month.GetMonth()) {
        m_adTradeRouteLength.assign(nCities, -1.0);
        m_nTradeRouteYear = month.GetYear();
        m_nTradeRouteMonth = month.GetMonth();
    }
    double& dKept = m_adTradeRouteLength[static_cast<size_t>(j)];
    if (dKept < 0) dKept = WalkTradeRoute(i, j);
    return dKept;
}

double CCastle::WalkTradeRoute(int i, int j) const
{
    const CWrldInfluenceMap& map = m_pCampaign->m_InfluenceMap;
    const CPathMapInformation& grid = m_pCampaign->m_LandPathMap;
    const int n = map.GetRouteLength(i, j);
    double dLength = 0.0;
    CPt2i previous = grid.WorldToCell(map.GetRoutePoint(i, j, 0));
    for (int k = 1; k < n; ++k) {
        const CPt2i cell = grid.WorldToCell(map.GetRoutePoint(i, j, k));
        double dStep = 16 * grid.GetStepCost(previous, cell);
        const CCastle* pCity = map.GetCityAtCell(cell, false);
        if (m_pNation && pCity && m_pNation->IsAtWarWith(pCity->m_pNation)) dStep *= 1000000;
        dLength += dStep;
        previous = cell;
    }
    return dLength;
}

int CCastle::GetTradeValue(CCastle* pOther)
{
    if (!pOther || pOther == this) return 0;
    const double w = std::min(1.0, 200 / GetTradeRouteLength(pOther));
    const double t = std::min(0.066, GetReligionFactor() * w * 0.7);
    const double dMine = GetPopulation() * UpdateOutputRate();
    const double dTheirs = pOther->GetPopulation() * pOther->UpdateOutputRate();
    return MATH_Round(std::min(dMine, dTheirs) * t);
}

int CCastle::GetTradeIncome()
{
    if (!m_pCampaign || m_aImprovements[1].m_nProgress < 100) return 0;
    int nIncome = 0;
    for (CCastle* pOther : m_pCampaign->m_CastleList) {
        if (!pOther || pOther == this || pOther->m_aImprovements[1].m_nProgress < 100) continue;
        const bool bPartners = pOther->m_pNation == m_pNation ||
                               (m_pNation && pOther->m_pNation && m_pNation->HasTradeTreatyWith(pOther->m_pNation));
        if (bPartners) nIncome = CAMPAIGN_AddClamped(nIncome, GetTradeValue(pOther));
    }
    return nIncome;
}

int CCastle::GetTaxIncome(bool bWithTrade, double dFactor)
{
    if (IsCapital()) return m_pNation->GetNationalTaxIncome(1, 1.0);
    const int nBase = CAMPAIGN_Trunc(GetPopulation() * UpdateOutputRate() * dFactor);
    int nTax = MATH_Round((static_cast<double>(nBase) + m_aImprovements[1].m_nLevel) * m_dTaxShare);
    if (bWithTrade) nTax = CAMPAIGN_AddClamped(nTax, GetTradeIncome());
    return nTax;
}

int CCastle::GetTotalIncome()
{
    int nIncome = CAMPAIGN_AddClamped(GetTaxIncome(false, 1.0), GetTradeIncome());
    if (IsCapital()) nIncome = CAMPAIGN_AddClamped(nIncome, m_pNation->GetNationalTaxIncome(0, 1.0));
    return nIncome;
}

int CCastle::GetResidentsValue() const
{
    CPersonList residents;
    CollectPersons(residents, true, true, -1, true);
    int nValue = 0;
    for (const CPerson* pPerson : residents)
        nValue = CAMPAIGN_AddClamped(nValue, MATH_Round(std::max(1, pPerson->GetJobValue(0) / 40) *
                                                        m_dPersonValueFactor));
    return nValue;
}

int CCastle::GetProblemFlags(const CPerson* pAdviser, int nFlags)
{
    if (!pAdviser) return nFlags;
    auto setBit = [&nFlags](int nBit, bool bSet) { nFlags = bSet ? (nFlags | nBit) : (nFlags & ~nBit); };
    // A zero divisor leaves a bit clear unless the dividend is negative.
    auto below1 = [](double dValue, double dDivisor) {
        return dDivisor != 0.0 ? dValue / dDivisor < 1.0 : dValue < 0.0;
    };
    setBit(0x10, GetFoodSupplyRatio() < 1.0);
    setBit(0x20, below1(m_Resource.GetTroopStrength(false, false, 0), GetGarrisonReserve(0)));
    const double dTax = GetTaxIncome(false, 1.0);
    double dLevels = 0.0;
    for (const CCastleImprovement& project : m_aImprovements) dLevels += project.m_nLevel;
    const bool bPoor = m_Resource.m_nGold < 500;
    setBit(0x80, below1(dTax, dLevels) && bPoor);
    setBit(0x100, below1(dTax, GetResidentsValue()) && bPoor);
    setBit(0x200, m_dLoyaltyGovernment < 0.95 && m_nLoyalty < 50);
    setBit(0x400, m_dLoyaltyOrder < 0.5 && m_nLoyalty < 50);
    setBit(0x800, m_dLoyaltyFaith < 0.5 && m_nLoyalty < 50);
    return nFlags;
}

bool CCastle::CanBuild(int nProject) const
{
    return IsProjectUnstarted(nProject);
}

bool CCastle::IsBudgetBelow(int nProject, double dShareOfTarget) const
{
    if (nProject < 0 || nProject >= IMPROVEMENT_COUNT) return false;
    const CCastleImprovement& project = m_aImprovements[nProject];
    return project.m_nCurLevel < dShareOfTarget * project.m_nCurMaxLevel;
}
