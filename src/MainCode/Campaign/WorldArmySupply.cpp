// CWorldArmy: the army's fill of strength, its monthly upkeep, its supplies and its morale decay.
#include <algorithm>
#include <climits>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/CastleList.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "Math/MathUtil.h"

namespace {
// Works out what an army eats, what it carries and how hunger or plenty moves its morale.
// GetMonthlyUpkeep is the measure behind the rest: supply ratio, fill, march need and the
// three-month cap are all expressed in it. It depends on the army's position and camp, so the same
// supplies can last longer beside a castle than in the field. Supplies come from a castle's food
// inventory through ResupplyForMarch or TopUpSupplies and are used up by ConsumeMonthlySupplies.
constexpr int OWN_OR_ALLIED = 48;
} // namespace

double CWorldArmy::GetStrengthFill() const
{
    const int nFull = GetFullStrength(true, true);
    // An army without persons (or without a leader) has no strength to fill.
    return nFull > 0 ? static_cast<double>(GetStrength(true, true)) / nFull : 0.0;
}

// The castle serves to price the troops by its type, so an army without a base can borrow the
// first castle of the campaign.
const CCastle* CWorldArmy::GetUpkeepCastle() const
{
    if (m_pBaseCastle) return m_pBaseCastle;
    if (!m_pCampaign || m_pCampaign->m_CastleList.empty()) return nullptr;
    return *m_pCampaign->m_CastleList.begin();
}

int CWorldArmy::GetMonthlyUpkeep() const
{
    const CCastle* pCastle = GetUpkeepCastle();
    if (!pCastle) return 1;
    const int nKind = pCastle->GetCastleType();
    // Ashigaru cost nothing at castle kind 8; they count as 1 here so the upkeep stays finite.
    auto cost = [nKind](int nUnitType) { return std::max(1, CCastle::GetTroopUnitCost(nUnitType, nKind)); };
    // Dividing by the cost of unit type 0 makes the upkeep relative to that unit. With a growth
    // factor of 1, 800 soldiers of type 0 need 90 in the open field.
    const double k = 9.0 / (80 * cost(0));
    long long N = 0;
    for (const CPerson* pPerson : m_Persons)
        if (pPerson) N += static_cast<long long>(cost(pPerson->m_nUnitType)) * pPerson->m_nSoldiers;
    const CNation* pClan = GetNation();
    const CCastle* pNearest = nullptr;
    if (m_pCampaign && pClan)
        pNearest = m_pCampaign->m_CastleList.FindNearestCastle(m_Position, pClan, OWN_OR_ALLIED, 120, true);
    long long n = N;
    // The null test matters because an army with no base and no castle nearby would otherwise
    // match here. The 800 soldiers above need 9 near their base, 18 near another castle and 45
    // when fortified away from both.
    if (pNearest == m_pBaseCastle && pNearest)
        n = N / 10;
    else if (pNearest)
        n = N / 5;
    else if (m_bFortified)
        n = N / 2;
    const long long nUpkeep = MATH_Round(CCastle::GetKindGrowthFactor(nKind) * static_cast<double>(n) * k);
    // The floor of 1 lets callers divide by the upkeep, even for an army without soldiers.
    return static_cast<int>(std::clamp<long long>(nUpkeep, 1, INT_MAX));
}

double CWorldArmy::GetSupplyRatio() const
{
    return std::min(3.0, static_cast<double>(m_nSupplies) / GetMonthlyUpkeep());
}

double CWorldArmy::GetSupplyFill() const
{
    const double dFull = 3.0 * GetMonthlyUpkeep();
    return dFull != 0 ? m_nSupplies / dFull : 1.0;
}

int CWorldArmy::GetMarchSupplyNeed() const
{
    if (m_Persons.empty()) return 0;
    // The need is the rounded path cost plus one month of upkeep.
    return CAMPAIGN_AddClamped(MATH_Round(GetPathCost()), GetMonthlyUpkeep());
}

void CWorldArmy::ConsumeMonthlySupplies()
{
    const int u = GetMonthlyUpkeep();
    m_nSupplies = CAMPAIGN_AddClamped(m_nSupplies, -u);
    if (m_pBaseCastle) {
        // The base castle is charged the full upkeep in its tally, whether or not the army's
        // supplies covered it.
        int& nUpkeep = m_pBaseCastle->m_Resource.m_nArmyFoodUpkeep;
        nUpkeep = CAMPAIGN_AddClamped(nUpkeep, u);
    }
    m_nSupplies = std::min(m_nSupplies, 3 * GetMonthlyUpkeep());
    if (m_nSupplies >= 0) {
        // A fed army regains a tenth of its gap to 100 while below 74, so 50 rises to 55.
        if (m_nMorale < 74) m_nMorale = std::clamp(m_nMorale + (100 - m_nMorale) / 10, 0, 100);
        return;
    }
    const bool bNear = m_pBaseCastle && m_pBaseCastle->GetTravelDays(m_pBaseCastle, m_Position) <= 1;
    const int f = bNear ? 5 : 20;
    // The loss grows with the unpaid part of the upkeep. With an upkeep of 100 and 60 missing,
    // morale falls by 12, or by 3 within a day of the base. A tiny shortage that truncates to 0
    // still costs 1.
    const int d = std::min(CAMPAIGN_Trunc(static_cast<double>(f) * m_nSupplies / u), -1);
    m_nMorale = std::clamp(m_nMorale + d, 0, 100);
    m_nSupplies = 0;
}

void CWorldArmy::ResupplyForMarch(CCastle* pCastle)
{
    // Nothing is asked for while the list of wanted supplies is empty.
    if (!pCastle || m_TempIds.empty()) return;
    const int nWanted = m_TempIds.back();
    // An army may hold three months of upkeep; if it already has more, the room is negative and
    // the take becomes 0.
    const int nRoom = 3 * GetMonthlyUpkeep() - m_nSupplies;
    int nTake = std::min(nWanted, nRoom);
    int nCost = 0;
    if (nTake < 0) nTake = 0;
    // The castle pays for the route as well as the load. Taking 150 over a path costing 30 removes
    // 180 from its food, while the army gains 150.
    if (nTake != 0) nCost = CAMPAIGN_AddClamped(MATH_Round(GetPathCost()), nTake);
    int& nFood = pCastle->m_Resource.m_nFoodInventory;
    nTake = std::min(nTake, nFood);
    nCost = std::min(nCost, nFood);
    nFood = std::max(0, nFood - nCost);
    m_nSupplies = std::max(0, CAMPAIGN_AddClamped(m_nSupplies, nTake));
}

void CWorldArmy::TopUpSupplies(double dMonths, CCastle* pCastle)
{
    const int nWant = CAMPAIGN_Trunc(GetMonthlyUpkeep() * dMonths);
    const CNation* pClan = GetNation();
    if (m_nSupplies < nWant && pClan) {
        CCastle* pSource = pCastle;
        if (!pSource && m_pCampaign)
            pSource = m_pCampaign->m_CastleList.FindNearestCastle(m_Position, pClan, OWN_OR_ALLIED, 120, false);
        if (pSource) {
            // With 50 in hand, 200 wanted and 120 in the castle, 120 moves across. The floor of 0
            // stops a negative stock from drawing supplies out of the army.
            const int t = std::max(0, std::min(pSource->m_Resource.m_nFoodInventory, nWant - m_nSupplies));
            pSource->m_Resource.m_nFoodInventory -= t;
            m_nSupplies += t;
        }
    }
    m_nSupplies = std::max(m_nSupplies, 0);
}

void CWorldArmy::DecayHighMorale()
{
    const CPerson* pLeader = GetLeader();
    // A better leader slows the decay: leadership 80 loses 5 a call, no leader 20. The drop stops
    // at 75, so 78 falls only to 75.
    const int d = pLeader ? (105 - pLeader->m_nLeadership) / 5 : 20;
    if (m_nMorale > 75) m_nMorale = std::max(m_nMorale - d, 75);
}
