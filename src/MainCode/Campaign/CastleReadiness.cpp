// CCastle: what troops cost, whether the castle can and should raise an army, its wanted garrison,
// readiness for war, the sharing of troops among generals, and the small policy and band values.
#include <algorithm>
#include <climits>
#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "Math/MathUtil.h"

namespace {
// With this bit the garrison follows the number of land armies at home instead of their troops,
// and CanRaiseArmyNow derives its kept share from that number too.
constexpr int GARRISON_HOME_ARMIES = 0x400;

// The ruler's factor on garrisons: 75 / his trait 2, held within 0.25 and 1.75 (trait 0 gives 1.75).
double RulerGarrisonFactor(const CPerson* pRuler)
{
    // Leaving early also avoids a division by zero. Trait 100 gives 0.75; trait 40 would give
    // 1.875 and is cut to 1.75.
    if (!pRuler || pRuler->m_nTrait2 <= 0) return 1.75;
    return std::clamp(75.0 / pRuler->m_nTrait2, 0.25, 1.75);
}

int CountArmiesOfKind(const CWorldArmyList& armies, int nKind)
{
    int nCount = 0;
    for (const CWorldArmy* pArmy : armies)
        if (pArmy && pArmy->m_nKind == nKind) ++nCount;
    return nCount;
}
} // namespace

// Type -1 costs nothing and other values out of range cost 1. The castle kinds with special prices
// are tested before the base table is used. Kind 8 gives 0 for type 0, so a caller that divides by
// the cost must raise it to at least 1, as DistributeTroops does.
int CCastle::GetTroopUnitCost(int nUnitType, int nCastleKind)
{
    static const int s_anBase[9] = {1, 2, 10, 6, 1, 25, 50, 60, 180};
    if (nUnitType == -1) return 0;
    if (nUnitType < 0 || nUnitType > 8 || nCastleKind < 1 || nCastleKind > 9) return 1;
    if (nCastleKind == 9) return nUnitType > 4 ? 1 : nUnitType == 3 ? 30 : s_anBase[nUnitType];
    if (nCastleKind == 2 && nUnitType == 8) return 90;
    if (nCastleKind == 3 && nUnitType == 2) return 8;
    if (nCastleKind == 7 && (nUnitType == 2 || nUnitType == 3)) return 30;
    if (nCastleKind == 8 && nUnitType == 0) return 0;
    return s_anBase[nUnitType];
}

double CCastle::GetKindGrowthFactor(int nCastleKind)
{
    if (nCastleKind >= 1 && nCastleKind <= 6) return 1.0;
    if (nCastleKind == 7) return 0.05;
    if (nCastleKind == 8) return 0.25;
    if (nCastleKind == 9) return 1.15;
    return 0.0;
}

// Values outside 0 to 100 land in band 1, so 100 gives 4 but 101 gives 1.
int CCastle::GetLoyaltyBand(int nValue)
{
    if (nValue >= 0 && nValue <= 25) return 1;
    if (nValue >= 26 && nValue <= 50) return 2;
    if (nValue >= 51 && nValue <= 75) return 3;
    if (nValue >= 76 && nValue <= 100) return 4;
    return 1;
}

// The flags are stored even when the result is false; the result only tells whether they yield a
// size factor that is not negative.
bool CCastle::SetArmyPolicy(int nFlags)
{
    m_nArmyPolicy = nFlags;
    return GetSizeFactor(nFlags) >= 0;
}

// The need is 1280 times the size factor, lowered by the share dKeep. A factor of 0.5 with dKeep
// 0.25 asks for 480 troops, and exactly 480 left after the reserve is enough.
bool CCastle::CanRaiseArmy(int nFlags, double dKeep, int nReserve) const
{
    const CCastleResource& r = m_Resource;
    const int nNeed = CAMPAIGN_Trunc(GetSizeFactor(nFlags) * 1280);
    // Summed in 64 bits so that six large stores cannot overflow.
    const long long nTotal = static_cast<long long>(r.m_nSamuraiInventory) + r.m_nCavalryInventory +
                             r.m_nAshigaruInventory + r.m_nType6Inventory + r.m_nArcherInventory + r.m_nRifleInventory -
                             nReserve;
    // Each policy bit demands a minimum of one troop type. These are compared with the full store;
    // the reserve is taken from the total alone.
    static const struct {
        int nBit;
        int nMinimum;
        int CCastleResource::*pAmount;
    } s_minimums[] = {{0x80000, 10, &CCastleResource::m_nSamuraiInventory},
                      {0x100000, 10, &CCastleResource::m_nAshigaruInventory},
                      {0x200000, 5, &CCastleResource::m_nCavalryInventory},
                      {0x400000, 1, &CCastleResource::m_nType6Inventory},
                      {0x800000, 10, &CCastleResource::m_nArcherInventory},
                      {0x1000000, 10, &CCastleResource::m_nRifleInventory}};
    for (const auto& minimum : s_minimums)
        if ((nFlags & minimum.nBit) && r.*minimum.pAmount < minimum.nMinimum) return false;
    return !(nNeed * (1 - dKeep) > nTotal);
}

bool CCastle::HasEnoughNavyTroops(int nFlags, double dKeep, int nReserve) const
{
    // A reserve larger than the store counts as an empty store. With a size factor of 1 and dKeep
    // 0.25, 12 navy troops are needed.
    return MATH_Round(GetSizeFactor(nFlags) * 16) * (1 - dKeep) <= std::max(0, m_Resource.m_nNavyInventory - nReserve);
}

bool CCastle::ShouldRaiseArmy() const
{
    const double dKeep = m_pGovernor ? m_pGovernor->GetTraitFactor() * 2 / 3 : 0.25;
    return m_aImprovements[6].m_nProgress > 99 && HasEnoughNavyTroops(m_nArmyPolicy, dKeep, 0);
}

int CCastle::GetWantedGarrison() const
{
    // Three land armies give 3 * 250 / 4 = 187; multiplying first keeps the fraction until the
    // end.
    if (m_nGarrisonPolicy & GARRISON_HOME_ARMIES)
        return CountArmiesOfKind(m_ArmiesHome, CWorldArmy::KIND_LAND) * 250 / 4;
    long long n = m_ArmiesHome.GetTotalTroops(-1);
    if (IsCapital() && m_pNation) {
        n += m_pNation->m_ArmyList.GetTotalTroops(-1);
        // Tested for a ruler here, since RulerGarrisonFactor would answer 1.75 for none and raise
        // the number.
        if (m_pNation->m_pRuler) n = CAMPAIGN_Trunc(n * RulerGarrisonFactor(m_pNation->m_pRuler));
    }
    long long nWanted = n + 250;
    // The largest multiple is tested first and wins when several bits are set. For n = 1000 the
    // branches give 5250, 3250, 2250 and 1750, and 1250 if no bit matches.
    if (m_nGarrisonPolicy & 0x80)
        nWanted = n * 5 + 250;
    else if (m_nGarrisonPolicy & 0xC)
        nWanted = n * 3 + 250;
    else if (m_nGarrisonPolicy & 0x4000)
        nWanted = n * 2 + 250;
    else if (m_nGarrisonPolicy & 0x3)
        nWanted = MATH_Round(n * 1.5) + 250;
    return static_cast<int>(std::min<long long>(nWanted, INT_MAX));
}

double CCastle::GetArmySupplyRatio() const
{
    double dWeighted = 0.0;
    double dStrength = 0.0;
    for (const CWorldArmy* pArmy : m_ArmiesHome) {
        if (!pArmy) continue;
        const int nStrength = pArmy->GetStrength(false, true);
        dWeighted += pArmy->GetSupplyRatio() * nStrength;
        dStrength += nStrength;
    }
    // A mean weighted by strength. The added 1 prevents a division by zero without armies and
    // pulls the result down slightly: strengths 100 and 300 with ratios 1.0 and 0.5 give 250 /
    // 401, about 0.62.
    return dWeighted / (dStrength + 1);
}

// Compares stores, supply and strength with thresholds that fall as dRisk rises. Troops already in
// home armies count towards their type's limit, so raising an army does not by itself make the
// castle look less ready.
bool CCastle::IsReadyForWar(double dRisk) const
{
    const CCastleResource& r = m_Resource;
    // A ratio over an empty store or limit counts as 0, which is never ready.
    auto ratio = [](double dValue, double dLimit) { return dLimit > 0 ? dValue / dLimit : 0.0; };
    // A dRisk of 0.4 gives 0.6, which asks for a samurai ratio above 0.66; the floor of 0.1 stops
    // the thresholds falling further.
    const double B = std::max(0.1, 1 - dRisk);
    const double C = ratio(GetTroopStrength(false), r.GetTroopStrength(false, false, 0));
    const double A = GetArmySupplyRatio();
    // With this policy bit two low thresholds are enough, 0.24 each when B is 0.6, and the
    // individual stores are not looked at.
    if ((m_nPolicyFlagsB & 0x10000) && C > (B + 1) * 0.15 && A > (B + 1) * 0.15) return true;
    return ratio(r.m_nSamuraiInventory + m_ArmiesHome.GetTotalTroops(1), r.m_nSamuraiMaxInventory) > 0.6 * B + 0.3 &&
           ratio(r.m_nAshigaruInventory + m_ArmiesHome.GetTotalTroops(0), r.m_nAshigaruMaxInventory) > 0.3 * B + 0.6 &&
           ratio(r.m_nCavalryInventory + m_ArmiesHome.GetTotalTroops(2), r.m_nCavalryMaxInventory) > 0.5 * B + 0.4 &&
           ratio(r.m_nArcherInventory + m_ArmiesHome.GetTotalTroops(3), r.m_nArcherMaxInventory) > 0.3 * B + 0.2 &&
           ratio(r.m_nFoodInventory, r.m_nFoodMaxInventory) > 0.35 * B + 0.6 && A > 0.65 * B + 0.3 && C > 0.5 * B + 0.5;
}

bool CCastle::CanRaiseArmyNow(bool bReserve, bool bForClan)
{
    // A castle without a valid target raises nothing while its threat ratio is above 3.
    if (m_pCampaign && !m_pCampaign->m_CastleList.FindByID(m_nTargetId) && GetThreatRatio(3, nullptr, nullptr) > 3)
        return false;
    const CPerson* pCommander = ChooseBestGovernorCandidate();
    // For the clan or at the capital, the nation's person in charge replaces the local candidate,
    // so that person's trait sets the kept share.
    if ((bForClan && m_pNation) || (IsCapital() && m_pNation)) pCommander = m_pNation->GetPersonInCharge(true);
    double dKeep = pCommander ? pCommander->GetTraitFactor() * 2 / 3 : 0.25;
    const CPerson* pGovernor = IsCapital() ? nullptr : m_pGovernor;
    const double m = GetBaseProductionRate() * m_Resource.m_dFoodProductionRate *
                     GetPersonSkillFactor(GetManager(), 5) * GetPersonSkillFactor(pGovernor, 5);
    const CCastleResource& r = m_Resource;
    int nReserve = 0;
    // This mode asks that half the food production cover the armies' upkeep, against a third in
    // the other mode, and then checks the stores.
    if (m_nPolicyFlags & 0x1) {
        if (CAMPAIGN_Trunc(m / 2) < r.m_nArmyFoodUpkeep) return false;
        auto ratio = [](int nAmount, int nLimit) { return nLimit > 0 ? static_cast<double>(nAmount) / nLimit : 0.0; };
        const double dFood = ratio(r.m_nFoodInventory, r.m_nFoodMaxInventory);
        const int nHome = static_cast<int>(m_ArmiesHome.size());
        // The smaller the food limit, the fuller the store must be and the fewer home armies are
        // allowed. A limit of 1500 with 900 in store and one home army passes all three tests.
        if (r.m_nFoodMaxInventory < 1000 && (dFood < 0.8 || nHome > 0)) return false;
        if (r.m_nFoodMaxInventory < 2000 && (dFood < 0.5 || nHome > 1)) return false;
        if (r.m_nFoodMaxInventory < 3000 && (dFood < 0.3 || nHome > 2)) return false;
        const double dCavalry = ratio(r.m_nCavalryInventory, r.m_nCavalryMaxInventory);
        const double dAshigaru = ratio(r.m_nAshigaruInventory, r.m_nAshigaruMaxInventory);
        // A low ratio alone does not refuse; the absolute number must be low as well, so large
        // castles may go under half.
        if ((dCavalry < 0.5 && r.m_nCavalryInventory < 120) || (dAshigaru < 0.5 && r.m_nAshigaruInventory < 240))
            return false;
    } else {
        if (CAMPAIGN_Trunc(m / 3) < r.m_nArmyFoodUpkeep) return false;
        if (bReserve) {
            nReserve = GetGarrisonReserve(0);
            if (IsCapital() && !bForClan && m_pNation)
                nReserve = CAMPAIGN_Trunc(nReserve * RulerGarrisonFactor(m_pNation->m_pRuler));
        }
        dKeep *= 1.5;
        // Replaces the share computed above: no land army gives 0.75, two give 0.5. The more
        // armies stand at home, the more troops CanRaiseArmy demands for the next.
        if ((m_nGarrisonPolicy & GARRISON_HOME_ARMIES) && (!IsCapital() || m_pNation->GetCastleCount() < 5))
            dKeep = 3.0 / (CountArmiesOfKind(m_ArmiesHome, CWorldArmy::KIND_LAND) + 4);
        if (r.m_nFoodInventory < GetWantedGarrison()) return false;
    }
    return CanRaiseArmy(m_nArmyPolicy, dKeep, nReserve);
}

// Works in two passes: an equal part of the pool for each general, then the remainder in list
// order. nPool is reduced in place, so the caller sees what is left. With a pool of 100, cost 10
// and three generals with room, each gets 3 and the first gets 1 more.
void CCastle::DistributeTroops(CPersonList& generals, int& nPool, int nPercent, int nCastleKind)
{
    if (generals.empty()) return;
    const int nPer = nPool / static_cast<int>(generals.size());
    std::vector<int> given;
    given.reserve(generals.size());
    for (CPerson* pGeneral : generals) {
        // Ashigaru cost nothing at castle kind 8; they count as 1 here so the pool stays finite.
        const int nCost = std::max(1, GetTroopUnitCost(pGeneral->m_nUnitType, nCastleKind));
        const int nSize = GetMaxDivisionSize(pGeneral->m_nUnitType);
        const int nCap = std::max(1, nPercent * nSize / 100);
        // The floor of 0 matters for a general already above his division size: a negative share
        // would take soldiers from him.
        const int nShare = std::max(0, std::min({nPer / nCost, nSize - pGeneral->m_nSoldiers, nCap}));
        nPool -= nShare * nCost;
        pGeneral->m_nSoldiers += nShare;
        given.push_back(nShare);
    }
    size_t n = 0;
    for (CPerson* pGeneral : generals) {
        const int nCost = std::max(1, GetTroopUnitCost(pGeneral->m_nUnitType, nCastleKind));
        const int nSize = GetMaxDivisionSize(pGeneral->m_nUnitType);
        const int nCap = std::max(1, nPercent * nSize / 100);
        int nShare = std::min(nPool / nCost, nSize - pGeneral->m_nSoldiers);
        // The cap covers both passes together, so the first share is counted against it. given is
        // read by position, so both loops must walk the generals in the same order.
        if (nCap < nShare + given[n]) nShare = nCap - given[n];
        nShare = std::max(nShare, 0);
        nPool -= nShare * nCost;
        pGeneral->m_nSoldiers += nShare;
        given[n++] += nShare;
    }
}

bool CCastle::IsComputerManaged() const
{
    const bool bPlayer = m_pNation && m_pCampaign && m_pNation->m_nId == m_pCampaign->m_nPlayerNationID;
    // Either bit hands a player's castle to the computer; a castle without nation or campaign
    // counts as computer managed too.
    return (m_nPolicyFlags & 0x80000) || (m_nPolicyFlags & 0x100000) || !bPlayer;
}

void CCastle::SetPolicyMode(int nBits)
{
    // The old mode bits are cleared first so that two modes cannot mix: flags 0x80045 with nBits
    // 0x2 become 0x42. Other bits stay.
    m_nPolicyFlags = nBits | (m_nPolicyFlags & ~(0x7 | 0x80000 | 0x100000));
}

void CCastle::ApplyGarrisonPolicyToArmies()
{
    // Armies with bit 0x10000 keep their own flags. The bit is masked out of the copy, or the
    // armies would ignore later policy changes.
    for (CWorldArmy* pArmy : m_ArmiesHome)
        if (pArmy && !(pArmy->m_nAIFlags & 0x10000)) pArmy->m_nAIFlags = m_nGarrisonPolicy & ~0x10000;
}

int CCastle::GetValueWithResidents() const
{
    int nValue = GetResidentsValue();
    // Improvements 0 to 4 count everywhere, number 6 only with a port site; number 5 is left out.
    for (int n = 0; n < 5; ++n) nValue = CAMPAIGN_AddClamped(nValue, m_aImprovements[n].m_nLevel);
    if (m_nPortSiteId != -1) nValue = CAMPAIGN_AddClamped(nValue, m_aImprovements[6].m_nLevel);
    return nValue;
}

void CCastle::RecruitOfficers(bool bAvailableOnly)
{
    // One officer per 80 strength: 400 asks for 5, so with 3 present two are created. The loop
    // stops at the first failure instead of trying on.
    const int n = GetTroopStrength(false) / 80;
    CPersonList officers;
    CollectByJob(officers, 0x4771);
    int k = 0;
    for (const CPerson* pPerson : officers)
        if (!bAvailableOnly || pPerson->m_nInactiveState == 0) ++k;
    for (int i = k; i < n; ++i)
        if (!CreatePersonForPost(-1, JOB_GENERAL, 0.0)) break;
}

void CCastle::UpdateArmiesMonthly()
{
    RecruitOfficers(false);
    const bool bPlayer = m_pNation && m_pCampaign && m_pNation->m_nId == m_pCampaign->m_nPlayerNationID;
    if ((m_nPolicyFlags & 0x180000) || !bPlayer) m_nDefencePolicy = m_nGarrisonPolicy;
    CWorldArmyList enemies;
    if (m_pCampaign && m_pNation)
        m_pCampaign->m_ArmyList.CollectNearby(enemies, 0x1, m_pNation, CWorldArmy::KIND_LAND, 300, m_Position);
    // A population of 10000 tolerates 1000 hostile troops; 1001 block the castle, and its armies
    // get no reinforcement this month. Without nation or campaign the list stays empty.
    if (enemies.GetTotalTroops(-1) > GetPopulation() / 10) {
        m_nStateFlags |= STATE_BLOCKED;
    } else {
        m_nStateFlags &= ~STATE_BLOCKED;
        ReinforceArmies();
    }
    ResyncResidentsWithArmies();
}
