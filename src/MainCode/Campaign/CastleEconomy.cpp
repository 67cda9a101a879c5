// CCastle: the economy of one castle: production rates, religion, loyalty, stock, food and tax, troop
// production and building projects, with the rates and factors that other rules read.
#include <algorithm>
#include <cmath>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"

namespace {
constexpr int KIND_FOOD = 5;
// The troop-count index of the home armies' soldiers for production kinds 0 to 4.
constexpr int ARMY_INDEX_OF_KIND[5] = {1, 0, 2, 3, 6};

// Points at the counter of finished buildings for projects 0 to 4. Projects 5 and 6 have no
// counter here and give null, so a caller that could pass them has to check.
int* BuildingCountOf(CCastleResource& r, int nProject)
{
    int* apCounts[5] = {&r.m_nImprovementDone0, &r.m_nImprovementDone1, &r.m_nImprovementDone2,
                        &r.m_nImprovementDone3, &r.m_nImprovementDone4};
    return nProject >= 0 && nProject < 5 ? apCounts[nProject] : nullptr;
}

// The ruler, then the prime minister (each when there is one), then the governor.
void AdjustLeadersPopularity(const CNation* pNation, CPerson* pGovernor, int nRuler, int nMinister, int nGovernor)
{
    if (pNation && pNation->m_pRuler) pNation->m_pRuler->AdjustPopularity(nRuler, 8);
    if (pNation && pNation->m_pPrimeMinister) pNation->m_pPrimeMinister->AdjustPopularity(nMinister, 8);
    if (pGovernor) pGovernor->AdjustPopularity(nGovernor, 8);
}
} // namespace

// Without a person the factor is a neutral 1.0; otherwise each skill point adds a tenth, so skill
// 5 gives 1.5. Food goes by political skill, the troop kinds by the skill for that unit type.
double CCastle::GetPersonSkillFactor(const CPerson* pPerson, int nKind)
{
    if (!pPerson) return 1.0;
    if (nKind == KIND_FOOD) return 1 + 0.1 * pPerson->m_nPoliticalSkill;
    if (nKind < 0 || nKind > KIND_FOOD) return 1.0;
    return 1 + 0.1 * pPerson->GetUnitTypeSkill(nKind);
}

double CCastle::GetBaseProductionRate() const
{
    return m_pNation && m_pNation->IsComputerControlled() ? 0.45 : 0.3;
}

double CCastle::GetProductionRate(int nKind) const
{
    // A blocked castle still reports a tiny positive rate rather than zero.
    if (m_nStateFlags & STATE_BLOCKED) return 0.00001;
    const double dBase = GetBaseProductionRate();
    // Used for ashigaru and archers only: their term w * 0.5 + 0.75 runs from 0.75 to 1.25 and is
    // exactly 1 at the 0.5 taken for a religion outside 0 to 2.
    const double w = m_nReligion == 1 ? m_adReligionShare[1]
                     : m_nReligion == 0 || m_nReligion == 2 ? m_adReligionShare[0]
                                                            : 0.5;
    const CCastleResource& r = m_Resource;
    switch (nKind) {
    case 0: return dBase * r.m_dSamuraiProductionRate;
    case 1: return dBase * (w * 0.5 + 0.75) * r.m_dAshigaruProductionRate;
    case 2: return dBase * r.m_dCavalryProductionRate;
    case 3: return dBase * (w * 0.5 + 0.75) * r.m_dArcherProductionRate;
    case 4: return dBase * (m_adReligionShare[2] + 0.9) * r.m_dRifleProductionRate;
    case 5: return dBase * r.m_dFoodProductionRate;
    default: return 1.0;
    }
}

double CCastle::GetReligionFactor() const
{
    return m_adReligionShare[0] + m_adReligionShare[1] + m_adReligionShare[2] > 0 ? 1.0 : 0.5;
}

// The change is relative: with shares 0.4, 0.3 and 0.3, a change of 0.25 on the first makes it
// 0.5, and the others are scaled by 0.5 / 0.6 to 0.25 each. Shares that summed to 1 still do. A
// share of 0 stays 0, since it is multiplied.
void CCastle::AdjustReligionShare(int nIndex, double dChange)
{
    if (nIndex < 0 || nIndex > 2 || dChange == 0.0) return;
    const double dOld = m_adReligionShare[nIndex];
    const double dNew = std::clamp((1 + dChange) * dOld, 0.0, 1.0);
    m_adReligionShare[nIndex] = dNew;
    for (int j = 0; j < 3; ++j) {
        if (j == nIndex) continue;
        // An old share of 1 would make the scaling divide by zero, so the other two split the
        // freed part evenly.
        m_adReligionShare[j] = dOld >= 1.0 ? (1 - dNew) / 2 : m_adReligionShare[j] / (1 - dOld) * (1 - dNew);
    }
}

// The factor rises from a floor to 1 with the working level. Project 3, once built, has a floor of
// 0.4, so level 250 of 500 gives 0.4 + 0.6 * 0.5 = 0.7. The method is not const because a working
// level above its maximum is lowered in the project itself.
double CCastle::GetProjectFactor(int nProject)
{
    if (nProject < 0 || nProject >= IMPROVEMENT_COUNT) return 0.0;
    CCastleImprovement& project = m_aImprovements[nProject];
    const bool bBuilt = project.m_nProgress == 100;
    const double dFloor = nProject == 3 ? (bBuilt ? 0.4 : 0.2) : (bBuilt ? 0.1 : 0.0);
    if (project.m_nCurMaxLevel <= 0) return dFloor;
    if (project.m_nCurLevel > project.m_nCurMaxLevel) project.m_nCurLevel = project.m_nCurMaxLevel;
    return dFloor + (1 - dFloor) * project.m_nCurLevel / project.m_nCurMaxLevel;
}

int CCastle::GetProjectMonthlyCost(int nProject)
{
    static const int s_anCosts[IMPROVEMENT_COUNT] = {100, 300, 300, 200, 300, 300, 800};
    return nProject >= 0 && nProject < IMPROVEMENT_COUNT ? s_anCosts[nProject] : 0;
}

int CCastle::GetProjectCost(int nProject) const
{
    if (nProject < 0 || nProject >= IMPROVEMENT_COUNT) return 0;
    return GetProjectMonthlyCost(nProject) * m_aImprovements[nProject].m_nBuildMonths;
}

bool CCastle::IsProjectUnstarted(int nProject) const
{
    if (nProject < 0 || nProject >= IMPROVEMENT_COUNT) return false;
    return m_aImprovements[nProject].m_nProgress <= 0 && !m_aImprovements[nProject].m_bUnderConstruction;
}

int CCastle::MarkBuiltProjects()
{
    ApplyCompletedImprovements();
    return 100;
}

// No governor, or one with political skill 0, gives 0.1; skill 50 gives 0.5 * 0.9 + 0.1 = 0.55.
double CCastle::GetGovernorShare() const
{
    const double a = m_pGovernor ? m_pGovernor->m_nPoliticalSkill * 0.01 : 0.0;
    return a * 0.9 + 0.1;
}

double CCastle::GetClanRating(int nKind) const
{
    return m_pNation ? m_pNation->GetGovernmentRating(nKind) : 0.01;
}

double CCastle::GetRatingBlend(int nKind) const
{
    const double r = GetClanRating(nKind);
    const double f = GetGovernorShare();
    // The product carries most of the weight, so a strong side cannot make up for a weak one: 1
    // and 0.1 give 0.165 + 0.07 = 0.235, while 1 and 1 give 1.
    return (r + f) * 0.15 + r * f * 0.7;
}

double CCastle::GetLoyaltyGovernment() const
{
    // The clan's rate and the castle's own share add up, and the first 0.15 costs nothing: 0.3 +
    // 0.1 = 0.4 leaves a result of 0.75.
    const double t = std::clamp((m_pNation ? m_pNation->m_dTaxRate : 0.0) + m_dTaxShare, 0.0, 1.0);
    return 1 - std::max(0.0, t - 0.15);
}

double CCastle::GetLoyaltyOrder()
{
    const int nPopulation = GetPopulation();
    // Crowding costs nothing up to 250000 inhabitants, then falls in a straight line to 0 at
    // 1000000; 625000 gives 0.5.
    const double e = nPopulation <= 250000 ? 1.0 : std::max(0.0, (1000000.0 - nPopulation) / 750000);
    return GetRatingBlend(0) * e * GetProjectFactor(3);
}

double CCastle::GetLoyaltyFaith() const
{
    return GetRatingBlend(4) * GetReligionFactor() * 0.5;
}

double CCastle::GetOutputRate()
{
    // Even with project 1 at factor 0, 15 percent of the output remains.
    return GetReligionFactor() * (GetProjectFactor(1) * 0.85 + 0.15) * GetRatingBlend(5);
}

double CCastle::UpdateOutputRate()
{
    // The stored rate is per inhabitant; CCastleList::GetAverageOutput multiplies it by the
    // population.
    m_Resource.m_dOutputRate = GetOutputRate() * 0.07;
    return m_Resource.m_dOutputRate;
}

int CCastle::GetArmySizeTotal() const
{
    int nTotal = 0;
    for (const CWorldArmy* pArmy : m_ArmiesHome)
        if (pArmy) nTotal = CAMPAIGN_AddClamped(nTotal, pArmy->GetSoldierTotal());
    if (IsCapital() && m_pNation)
        for (const CWorldArmy* pArmy : m_pNation->m_ArmyList)
            if (pArmy) nTotal = CAMPAIGN_AddClamped(nTotal, pArmy->GetSoldierTotal());
    return nTotal;
}

double CCastle::GetFoodSupplyRatio() const
{
    const int n = GetArmySizeTotal();
    const double dFood = m_Resource.m_nFoodInventory;
    // Fewer than 250 soldiers count as 250, and 0.004 is 1 / 250, so an empty castle gets the same
    // ratio as a small garrison: 1000 food gives 4 in both cases.
    return n > 0 ? dFood / std::max(n, 250) : dFood * 0.004;
}

void CCastle::DecayFood()
{
    // Integer division: a stock of 1250 loses 12, and one below 100 loses nothing.
    m_Resource.m_nFoodInventory -= m_Resource.m_nFoodInventory / 100;
}

// Small castles are judged almost wholly by g; the weight of s grows with the population until
// both count a third from 250000 on. With g 0.9, s 0.5 and 60000 inhabitants the target is (0.72 +
// 0.05) * 100 = 77. The first matching band wins, so the bands must stay in rising order.
int CCastle::GetLoyaltyTarget(double g, double s, int nPopulation)
{
    static const struct {
        int nBelow;
        double dG, dS;
    } s_bands[] = {{30000, 0.98, 0.01},   {50000, 0.9, 0.05},    {80000, 0.8, 0.1},     {100000, 0.68, 0.16},
                   {150000, 0.51, 0.245}, {200000, 0.43, 0.285}, {250000, 0.37, 0.315}};
    double T = (g + s) * 33.333333;
    for (const auto& band : s_bands) {
        if (nPopulation < band.nBelow) {
            T = (g * band.dG + s * band.dS) * 100;
            break;
        }
    }
    int t = std::max(MATH_Round(T), 1);
    // Poor government lowers the target further: g 0.25 turns 40 into 25. This follows the minimum
    // of 1, so a target of 1 can still end at 0.
    if (g < 0.5) t = CAMPAIGN_Trunc((g + 1) * t * 0.5);
    return t;
}

int CCastle::BlendLoyalty(int nLoyalty, int nTarget)
{
    // Moves loyalty a quarter of the way to the target: 80 with a target of 40 becomes 60 + 10 =
    // 70. The two parts are rounded separately.
    return MATH_Round(nLoyalty * 0.75) + MATH_Round(nTarget * 0.25);
}

void CCastle::UpdateLoyalty(double dMonths)
{
    (void)dMonths;
    if (!m_pNation) return;
    m_dLoyaltyGovernment = GetLoyaltyGovernment();
    m_dLoyaltyOrder = GetLoyaltyOrder();
    m_dLoyaltyFaith = GetLoyaltyFaith();
    const int nOld = m_nLoyalty;
    const int nNew = BlendLoyalty(nOld, GetLoyaltyTarget(m_dLoyaltyGovernment, m_dLoyaltyOrder + m_dLoyaltyFaith,
                                                         GetPopulation()));
    m_nLoyaltyChange = nNew - nOld;
    m_nLoyalty = nNew;
    // Leaders gain only when loyalty rises and ends at 51 or more, and lose only when it falls and
    // ends below 50. A drop from 60 to 52 leaves them alone.
    const int o = m_nLoyaltyChange >= 1 && nNew >= 51 ? 1 : m_nLoyaltyChange < 0 && nNew < 50 ? -1 : 0;
    AdjustLeadersPopularity(m_pNation, m_pGovernor, o, o, o);
}

void CCastle::UpdateStock(double dMonths)
{
    const double dGain = dMonths * GetReligionFactor() * GetProjectFactor(4) * GetRatingBlend(4) * 0.001 *
                         GetPopulation();
    // Summed in 64 bits so that the clamp to 0 to 5000000 sees the true total before it is
    // narrowed to int.
    const long long nStock = static_cast<long long>(m_nStock) + MATH_Round(dGain);
    m_nStock = static_cast<int>(std::clamp(nStock, 0LL, 5000000LL));
}

void CCastle::UpdateFoodAndTax(double dMonths)
{
    (void)dMonths;
    if (!m_pNation || m_bInRevolt || (m_nStateFlags & STATE_BLOCKED)) return;
    // GetLoyaltyGovernment adds this share to the clan's tax rate, so changing it also moves
    // loyalty.
    m_dTaxShare = 0.1;
    const int nFood = CAMPAIGN_Trunc(GetBaseProductionRate() * m_Resource.m_dFoodProductionRate *
                                     GetPersonSkillFactor(GetManager(), KIND_FOOD));
    m_Resource.AddInventory(nFood, KIND_FOOD);
    const int nTax = MATH_Round(nFood * m_dTaxShare);
    CCastle* pCapital = m_pNation->GetCapital();
    m_Resource.m_nGold = CAMPAIGN_AddClamped(m_Resource.m_nGold, nTax);
    // The capital's own tax reaches its gold once; other castles' tax reaches their own and the capital's.
    if (pCapital && pCapital != this)
        pCapital->m_Resource.m_nGold = CAMPAIGN_AddClamped(pCapital->m_Resource.m_nGold, nTax);
    m_pNation->m_nTaxIncomeTotal = CAMPAIGN_AddClamped(m_pNation->m_nTaxIncomeTotal, nTax);
    if (m_pNation->m_nTreasuryTally < 0 && pCapital) m_pNation->m_nTreasuryTally = pCapital->m_Resource.m_nGold;
    m_pNation->m_nTreasuryTally = CAMPAIGN_AddClamped(m_pNation->m_nTreasuryTally, nTax);
    // A capital with at least 10000 gold pays for food to fill this castle's store, one gold for
    // each unit. At least 9999 gold stays behind: with 12000 gold and room for 5000, only 2001 are
    // moved.
    if (!pCapital || pCapital->m_Resource.m_nGold < 10000) return;
    const int nFoodNow = m_Resource.m_nFoodInventory;
    if (nFoodNow >= m_Resource.m_nFoodMaxInventory) return;
    const int nMoved = std::min(m_Resource.m_nFoodMaxInventory - nFoodNow, pCapital->m_Resource.m_nGold - 9999);
    m_Resource.AddInventory(nMoved, KIND_FOOD);
    pCapital->m_Resource.m_nGold -= nMoved;
}

void CCastle::UpdateTroopProduction()
{
    if (m_nStateFlags & STATE_BLOCKED) return;
    const CPerson* pManager = GetManager();
    for (int nKind : {1, 3, 0, 2, 4}) {
        // The rifle rate has to be adjusted before GetProductionRate reads it for this kind.
        if (nKind == 4) AdjustRifleRate();
        const int* pAmount = m_Resource.GetInventoryOfKind(nKind);
        const int* pLimit = m_Resource.GetMaxInventoryOfKind(nKind);
        // Soldiers already serving in the home armies use up the limit too: a limit of 1000 with
        // 300 in stock and 600 in armies leaves room for 100, so 150 made are cut to 100.
        const long long nRoom = static_cast<long long>(*pLimit) - *pAmount -
                                m_ArmiesHome.GetTotalTroops(ARMY_INDEX_OF_KIND[nKind]);
        const int nMade = CAMPAIGN_Trunc(GetProductionRate(nKind) * GetPersonSkillFactor(pManager, nKind));
        // The room can be negative; raising it to 0 keeps the upper bound of the clamp from
        // falling below the lower one.
        m_Resource.AddInventory(static_cast<int>(std::clamp<long long>(nMade, 0, std::max(nRoom, 0LL))), nKind);
    }
    if (m_Resource.m_nFoodInventory < 0) m_Resource.m_nFoodInventory = 0;
}

// Below 1 the rate grows by 7 percent a call, as from 0.5 to 0.535. A rate under 0.025 restarts at
// a twentieth of the maximum, but at no less than 0.025, and a rate that reaches 1 is replaced by
// the maximum.
void CCastle::AdjustRifleRate()
{
    double& R = m_Resource.m_dRifleProductionRate;
    const double M = m_Resource.m_dRifleMaxProductionRate;
    if (R < 1) R *= 1.07;
    if (R <= 0 || R < 0.025) R = M * 0.05;
    if (R <= 0.025) R = 0.025;
    if (R >= 1) R = M;
}

void CCastle::UpdateConstruction()
{
    if (!m_pCampaign) return;
    // Only the projects that have a counter in BuildingCountOf are advanced, which is why its
    // result is used below without a null check.
    for (int nProject : {0, 3, 1, 4, 2}) {
        CCastleImprovement& project = m_aImprovements[nProject];
        if (!project.m_bUnderConstruction) continue;
        // A project without building time is finished at once; the percentage below would divide
        // by zero.
        if (project.m_nBuildMonths == 0) {
            project.m_nProgress = 100;
        } else {
            const long long nMonths = m_pCampaign->m_CampaignMonth.GetMonthsSince(project.m_StartMonth);
            // Whole percent: 2 of 3 months give 66, and the third gives 100.
            project.m_nProgress = static_cast<int>(std::clamp(nMonths * 100 / project.m_nBuildMonths,
                                                              static_cast<long long>(INT_MIN), 1000000LL));
        }
        if (project.m_nProgress < 100) continue;
        // Built is 100 whenever it was finished, as the link pass sets it for a built project.
        project.m_nProgress = 100;
        int* pCount = BuildingCountOf(m_Resource, nProject);
        *pCount = CAMPAIGN_AddClamped(*pCount, 1);
        // Without clearing the flag, every later call would count the same building again.
        project.m_bUnderConstruction = false;
    }
}
