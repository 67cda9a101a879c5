// CNation: the clan's ratings (each mapped to 0..1) and figures: government, tax, gold demand, religion,
// missions and table names.
#include "MainCode/Campaign/Nation.h"

#include <algorithm>

#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/SpecialItem.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"

namespace {
// Population-weighted sums over the clan's castles; false without people.
template <typename TValueFn>
bool WeightedAverage(const CCastleList& castles, TValueFn value, double& dAverage)
{
    // The value function must already include the population weight, as this adds its results and
    // divides once. Castles with 1000 people at loyalty 50 and 3000 at 90 give 320000 / 4000 = 80.
    double dWeighted = 0.0;
    double dPopulation = 0.0;
    for (const CCastle* pCastle : castles) {
        if (!pCastle) continue;
        dWeighted += value(pCastle);
        dPopulation += pCastle->GetPopulation();
    }
    // Without people the output is left untouched, so callers test the result and return 0
    // themselves.
    if (dPopulation <= 0.0) return false;
    dAverage = dWeighted / dPopulation;
    return true;
}
} // namespace

// The stock goes in unweighted, which makes this total stock per head, cut at 1: 500 stock for
// 1000 people rates 0.5.
double CNation::GetStockRating() const
{
    double s = 0.0;
    if (!WeightedAverage(m_Castles, [](const CCastle* p) { return static_cast<double>(p->m_nStock); }, s)) return 0.0;
    return s < 1.0 ? s : 1.0;
}

double CNation::GetLoyaltyRating() const
{
    double x = 0.0;
    if (!WeightedAverage(
            m_Castles, [](const CCastle* p) { return static_cast<double>(p->m_nLoyalty) * p->GetPopulation(); }, x))
        return 0.0;
    if (x >= 100) x = 100;
    // Maps 0.01..100 onto 0..1, the factor being 1 / 99.99; an average loyalty of 80 rates about
    // 0.8.
    return (std::max(x, 0.01) - 0.01) * 0.010001000100010001;
}

double CNation::GetOutputRating() const
{
    double x = 0.0;
    // The output of a castle counts as the truncated product of its output rate and population.
    if (!WeightedAverage(
            m_Castles,
            [](const CCastle* p) {
                return static_cast<double>(CAMPAIGN_Trunc(p->m_Resource.m_dOutputRate * p->GetPopulation()));
            },
            x))
        return 0.0;
    // Output per head is held between 0.001 and 0.14 and stretched to 0..1 by 1 / 0.139, so 0.07
    // rates about 0.496.
    if (x >= 0.14) x = 0.14;
    return (std::max(x, 0.001) - 0.001) * 7.194244604316546;
}

double CNation::GetMilitaryRating() const
{
    const int n = GetCastleStrength();
    // Strengths of 100000 and more rate 1, those of 1 or less rate 0, and 50000 rates about 0.5.
    if (n >= 100000) return (100000 - 1) * 1.000010000100001e-05;
    return (std::max(n, 1) - 1) * 1.000010000100001e-05;
}

double CNation::GetLeaderTraitFactor() const
{
    // Without a ruler the factor is 0.5, so FormCastleGroups can still roll for an offensive.
    return m_pRuler ? m_pRuler->GetTraitFactor() : 0.5;
}

namespace {
double SkillOf(const CPerson* pPerson)
{
    return pPerson ? pPerson->m_nPoliticalSkill * 0.01 : 0.0;
}

// The ruler's and the prime minister's skill count a quarter while they are not present and able.
double LeaderSkillOf(const CPerson* pPerson)
{
    const double d = SkillOf(pPerson);
    return pPerson && !pPerson->IsActive() ? d * 0.25 : d;
}
} // namespace

// The ruler and the prime minister weigh a quarter each and the minister for the kind a half, on a
// base of 0.1. Skills of 80, 60 and 70 give (0.35 + 0.35) * 0.9 + 0.1 = 0.73. Kinds without a
// minister keep m at zero.
double CNation::GetGovernmentRating(int nKind) const
{
    double m = 0.0;
    switch (nKind) {
    case 0:
    case 4: m = SkillOf(m_pCultureMinister); break;
    case 5: m = SkillOf(m_pEconomicMinister); break;
    case 6: m = SkillOf(m_pMilitaryMinister); break;
    case 8: m = (SkillOf(m_pCultureMinister) + SkillOf(m_pEconomicMinister) + SkillOf(m_pMilitaryMinister)) / 3; break;
    default: break;
    }
    const double r = LeaderSkillOf(m_pRuler);
    const double f = LeaderSkillOf(m_pPrimeMinister);
    return ((r + f) * 0.25 + m * 0.5) * 0.9 + 0.1;
}

// Gives the bare skill of one minister, without the leaders' part that GetGovernmentRating adds.
double CNation::GetRating(int nKind) const
{
    if (nKind == 4) return SkillOf(m_pCultureMinister);
    if (nKind == 5) return SkillOf(m_pEconomicMinister);
    return 0.0;
}

int CNation::GetNationalTaxIncome(int nUnused, double dFactor) const
{
    (void)nUnused;
    int nIncome = 0;
    for (const CCastle* pCastle : m_Castles) {
        if (!pCastle) continue;
        const int a = CAMPAIGN_Trunc(pCastle->m_Resource.m_dOutputRate * pCastle->GetPopulation() * dFactor);
        const int c = MATH_Round(a * pCastle->m_dTaxShare);
        const int d = MATH_Round(a * m_dTaxRate);
        // The clan gets its tax, but no more than the castle's share leaves. An output of 1000
        // with a castle share of 0.9 and a tax rate of 0.15 yields min(150, 100) = 100.
        nIncome = CAMPAIGN_AddClamped(nIncome, std::min(d, CAMPAIGN_AddClamped(a, -c)));
    }
    return nIncome;
}

// The demand is half the other capital's gold, scaled by this clan's part of the combined strength
// and never below 3000. With 20000 gold and strengths of 300 against 100 it is 7500.
int CNation::GetGoldDemand(const CNation* pOther) const
{
    const CCastle* pCapital = pOther ? pOther->GetCapital() : nullptr;
    if (!pCapital) return 3000;
    const double dBoth = static_cast<double>(GetBlendedStrength()) + pOther->GetBlendedStrength();
    // Two clans without strength would divide by zero below, so they get the minimum.
    if (dBoth == 0.0) return 3000;
    const int g = MATH_Round(pCapital->m_Resource.m_nGold * static_cast<double>(GetBlendedStrength()) * 0.5 / dBoth);
    return std::max(g, 3000);
}

double CNation::GetReligionShare(int nIndex) const
{
    if (nIndex < 0 || nIndex > 2) return 0.0;
    double dShare = 0.0;
    if (!WeightedAverage(
            m_Castles, [nIndex](const CCastle* p) { return p->GetPopulation() * p->m_adReligionShare[nIndex]; },
            dShare))
        return 0.0;
    return dShare;
}

int CNation::GetMainReligion() const
{
    // Stays -1 when no share is above zero. On a tie the lower index wins, since a later share
    // must be strictly larger.
    int nMain = -1;
    double dBest = 0.0;
    for (int n = 0; n < 3; ++n) {
        const double dShare = GetReligionShare(n);
        if (dShare > dBest) {
            dBest = dShare;
            nMain = n;
        }
    }
    return nMain;
}

void CNation::CollectCastlesByReligion(CCastleList& out, int nIndex, int nThreshold) const
{
    if (nIndex < 0 || nIndex > 2) return;
    for (CCastle* pCastle : m_Castles)
        if (pCastle && pCastle->m_adReligionShare[nIndex] >= nThreshold) out.Add(pCastle);
}

// True when the campaign has at least one set piece and all of them lie in this clan's treasury;
// the first one found elsewhere settles it.
bool CNation::HoldsTreatyItems() const
{
    if (!m_pCampaign) return false;
    bool bAny = false;
    for (const CSpecialItem* pItem : m_pCampaign->m_SpecialItemList) {
        if (!pItem || !pItem->IsSetPiece()) continue;
        if (!pItem->IsInTreasury(m_nId)) return false;
        bAny = true;
    }
    return bAny;
}

bool CNation::CanAffordMission(int nKindBits) const
{
    const CCastle* pCapital = GetCapital();
    const int nGold = pCapital ? pCapital->m_Resource.m_nGold : 0;
    static const struct {
        int nBit;
        int nCost;
    } s_costs[] = {{0x1, 40},   {0x2, 100},  {0x8, 100},  {0x10, 200},
                   {0x20, 100}, {0x40, 100}, {0x100, 100}, {0x200, 200}};
    // The first table entry whose bit is set decides alone and costs are not added: 0x3 needs 40
    // gold, not 140. Bits outside the table give false.
    for (const auto& cost : s_costs)
        if (nKindBits & cost.nBit) return nGold >= cost.nCost;
    return false;
}

bool CNation::IsRulerOfLowFamily() const
{
    return m_pRuler && m_pRuler->m_nNationId <= 4;
}

int CNation::RollRulerMood(int nUnused) const
{
    (void)nUnused;
    const int r = MATH_RandInt(1, 100, RAND_STREAM_MAIN);
    // Rolls of 10 and more give mood 1 whatever the ruler is like; his trait 3 matters for rolls 1
    // to 9, where a missing ruler counts as 0.
    if (r >= 10) return 1;
    const int nTrait3 = m_pRuler ? m_pRuler->m_nTrait3 : 0;
    return nTrait3 > 70 ? 2 : nTrait3 > 40 ? 1 : 0;
}

const char* CNation::GetTableName(int nId)
{
    static const char* const s_apszNames[24] = {
        "Arvane", "Beloth",  "Corrin", "Dathmar", "Elvory", "Fennick", "Galdur", "Hollin",
        "Istral", "Kesrith", "Joral",  "Lunmere", "Vorsan", "Marrow",  "Nesk",   "Orlaith",
        "Pellan", "Quorra",  "Rathe",  "Sorvik",  "Tamsin", "Ulvane",  "Duvane Arvel", "Wrenna"};
    if (nId >= 0 && nId < 24) return s_apszNames[nId];
    // Id 61 lies outside the table and has its own name; GetHighestId in CNationList leaves the
    // same id out.
    if (nId == 61) return "Yskarra";
    return "Unknown Nation";
}
