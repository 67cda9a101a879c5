// CCastle: the steps of a castle's turn that draw from the main stream: religion, unrest and revolt,
// and the residents' political skill and fidelity; the lists of castles within fixed travel costs.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"

namespace {
// Moves one castle through its turn: religious shares grow and spill over to neighbours, unrest
// rises and is pressed down by troops, and residents may gain skill or change steadiness.
// Neighbours are reached through ForCastlesWithin, which uses prepared lists or measures travel
// costs itself. UpdateUnrest joins the regional unrest, the garrison and the allied armies into
// one figure that starts or ends a revolt. The random draws share a stream, so adding, dropping or
// reordering one shifts the results of those after it.
constexpr int NEAR_COST = 900;
constexpr int REGION_COST = 1800;
} // namespace

void CCastle::SetNearbyCastles(std::vector<CCastle*> within900, std::vector<CCastle*> within1800)
{
    // The lists must match the limits 900 and 1800 and hold no null pointers, since
    // ForCastlesWithin hands their entries on unchecked. Once the flag is set, even an empty list
    // is taken as the answer.
    m_apWithin900 = std::move(within900);
    m_apWithin1800 = std::move(within1800);
    m_bNearbyListsReady = true;
}

template <typename TFn>
void CCastle::ForCastlesWithin(int nLimit, TFn fn) const
{
    if (m_bNearbyListsReady && (nLimit == NEAR_COST || nLimit == REGION_COST)) {
        for (CCastle* pCastle : nLimit == NEAR_COST ? m_apWithin900 : m_apWithin1800) fn(pCastle);
        return;
    }
    if (!m_pCampaign) return;
    // Measured from the other castle to this one. This castle can be among those visited, so
    // callbacks that must leave it out test for it.
    for (CCastle* pCastle : m_pCampaign->m_CastleList)
        if (pCastle && GetMoveCostToPoint(pCastle, m_Position) <= nLimit) fn(pCastle);
}

void CCastle::UpdateReligion()
{
    // Clamped because the religion serves as an array index here. The share is remembered before
    // the owner can change the religion below.
    const int nLeadingBefore = std::clamp(m_nReligion, 0, 2);
    const double dOld = m_adReligionShare[nLeadingBefore];
    const bool bClan2 = m_pNation && m_pNation->m_nId == 2;
    if (bClan2)
        m_nReligion = 1;
    else if (m_pNation && m_pNation->m_pRuler)
        m_nReligion = m_pNation->m_pRuler->m_nReligion;
    const bool bClan2Exists = m_pCampaign && m_pCampaign->m_NationList.FindByID(2);
    double adLimit[3] = {1.0, 1.0, 1.0};
    if (m_nReligion == 1 || bClan2) {
        adLimit[0] = 0.5;
        adLimit[2] = 0.1;
    } else if (m_nReligion == 0) {
        adLimit[1] = m_pCampaign && (m_pCampaign->m_EventWords[1] & 0x80) ? 0.1 : 0.2;
        adLimit[2] = 0.1;
    } else if (m_nReligion == 2) {
        adLimit[1] = 0.25;
        adLimit[2] = 0.25;
    }
    // Comes after the choice by religion so that it overrides the limit of 0.1 set there.
    if (m_nId == 4 || m_nId == 5) adLimit[2] = 0.25;
    bool abGrew[3] = {};
    for (int n = 0; n < 3; ++n) {
        double& dShare = m_adReligionShare[n];
        if (dShare >= adLimit[n] || (n == 1 && !bClan2Exists)) {
            dShare = adLimit[n];
            continue;
        }
        // Growth is a multiplication, so a share of 0 would stay 0 for good without this floor.
        if (dShare < 0.005) dShare = 0.005;
        // The castle's own religion grows by about 3 percent; the others move by -0.5, 0 or 0.5
        // percent.
        const double d = n == m_nReligion ? MATH_RandNormal(0.03, 0.0015, false, true, 0.021, 0.039)
                                          : MATH_RandInt(-1, 1, RAND_STREAM_MAIN) * 0.005;
        dShare *= 1 + d;
        abGrew[n] = true;
    }
    if (abGrew[2] || abGrew[1]) SpreadReligion(abGrew[2], abGrew[1], bClan2);
    // Guarantees small shares visible progress: 0.30 growing by 3 percent reaches 0.309, a gain
    // under 0.01, so it is raised to 0.319.
    if ((m_nReligion == 0 || m_nReligion == 1) && m_adReligionShare[m_nReligion] - dOld < 0.01 &&
        m_adReligionShare[m_nReligion] < 1.0)
        m_adReligionShare[m_nReligion] += 0.01;
    const double dSum = m_adReligionShare[0] + m_adReligionShare[1] + m_adReligionShare[2];
    // Brings the shares back to a sum of 1: 0.6, 0.3 and 0.3 become 0.5, 0.25 and 0.25. Neighbours
    // that SpreadReligion has just raised are evened out in their own UpdateReligion.
    if (dSum > 0)
        for (double& dShare : m_adReligionShare) dShare /= dSum;
}

void CCastle::SpreadReligion(bool bChristian, bool bIkko, bool bOwnedByClan2)
{
    // Both amounts are fixed before the loop, because this castle's own share can rise during it
    // and would otherwise enlarge what later castles receive.
    const double dChristian = m_adReligionShare[2] * 0.02;
    const double dIkko = m_adReligionShare[1] * 0.02;
    ForCastlesWithin(NEAR_COST, [&](CCastle* pCastle) {
        if (bChristian && !(pCastle == this && bOwnedByClan2)) pCastle->m_adReligionShare[2] += dChristian;
        if (bIkko && pCastle != this) pCastle->m_adReligionShare[1] += dIkko;
    });
}

int CCastle::GetRegionalUnrest() const
{
    double dWeighted = 0.0;
    double dPopulation = 0.0;
    ForCastlesWithin(REGION_COST, [&](const CCastle* pCastle) {
        // The mean is weighted by population and takes in castles of the same nation: unrest 40
        // among 1000 people and 20 among 3000 gives 100000 / 4000 = 25.
        if (pCastle->m_pNation != m_pNation) return;
        dWeighted += static_cast<double>(pCastle->m_nUnrest) * pCastle->GetPopulation();
        dPopulation += pCastle->GetPopulation();
    });
    if (dPopulation <= 0 || dWeighted <= 0) return 0;
    return MATH_Round(dWeighted / dPopulation);
}

int CCastle::GetGarrisonCount(int nMode) const
{
    const CCastleResource& r = m_Resource;
    if (nMode != 0 && nMode != 1) return 0;
    // With a commander at hand the garrison counts as the strength he gives its troops, not as heads. A kind
    // the castle holds none of counts nothing: his strength alone, which a led amount of 0 gives, would count
    // him once for every empty kind.
    CPerson* pCandidate = ChooseBestGovernorCandidate();
    const auto led = [pCandidate](int nKind, int nAmount) {
        return pCandidate && nAmount > 0 ? pCandidate->GetUnitStrength(nKind, nAmount) : nAmount;
    };
    if (nMode == 1) return led(5, r.m_nNavyInventory);
    const std::pair<int, int> troops[] = {{0, r.m_nAshigaruInventory},
                                          {1, r.m_nSamuraiInventory},
                                          {2, r.m_nCavalryInventory},
                                          {4, r.m_nArcherInventory},
                                          {3, r.m_nRifleInventory}};
    // Summed in 64 bits and capped at the end, so large led strengths cannot overflow the int
    // result.
    long long nTotal = 0;
    for (const auto& [nKind, nAmount] : troops) nTotal += led(nKind, nAmount);
    return static_cast<int>(std::min<long long>(nTotal, INT_MAX));
}

int CCastle::GetNearbyAlliedStrength() const
{
    if (!m_pNation) return 0;
    int nTotal = 0;
    for (const CWorldArmy* pArmy : m_pNation->m_Assessment.m_FirstArmies) {
        if (!pArmy) continue;
        const CNation* pClan = pArmy->GetNation();
        // An army without a nation passes this test and is counted if it is near enough.
        if (pClan && !MatchesRelation(pClan, 0x30, nullptr, nullptr)) continue;
        // The limit applies to the scaled cost, not to the raw one of the influence map.
        if (GetMoveCostBetween(m_Position, pArmy->GetPosition()) > 40) continue;
        nTotal = CAMPAIGN_AddClamped(nTotal, pArmy->GetStrength(true, true));
    }
    return nTotal;
}

void CCastle::UpdateUnrest()
{
    if (!m_pNation) return;
    const int u0 = m_nUnrest;
    long long u = m_nUnrest;
    if (!m_bInRevolt) {
        // With loyalty 60 the step is 40 * 40 * 0.0015 = 2.4, rounded to 2; the policy flag halves
        // the factor, giving 1.2, rounded to 1.
        const double k = (m_nPolicyFlags & 0x80000) ? 0.00075 : 0.0015;
        u = std::min<long long>(u + MATH_Round((100.0 - m_nLoyalty) * (100.0 - m_nLoyalty) * k), 100);
        u = std::min<long long>(u + GetRegionalUnrest() / 5, 100);
    }
    if (u > 0) {
        u = MATH_Round(u * 0.95);
        const int g = MATH_Round(GetGarrisonCount(0) * 0.25);
        const long long s = MATH_Round(g * 2.25) + 5LL * GetNearbyAlliedStrength();
        const long long t = MATH_RoundF(static_cast<float>(s) * 5.0f);
        const long long p = std::max(GetPopulation(), 100);
        // Unrest is turned into a number of people, reduced by the troops' effect and turned back.
        // With u = 50, p = 10000 and a garrison of 400 without allies, t is 1125, so (5000 - 1125)
        // * 100 / 10000 leaves 38. The minimum of 100 for p rules out a division by zero.
        u = std::clamp((u * p / 100 - t) * 100 / p, 0LL, 100LL);
    }
    m_nUnrest = static_cast<int>(u);
    // The chance grows with the square of unrest: about 18 percent at 60 and half at 100. The draw
    // is made only when the first two conditions hold.
    if (m_nUnrest > 50 && !m_bInRevolt && MATH_RandInt(0, 20000, RAND_STREAM_MAIN) <= m_nUnrest * m_nUnrest)
        m_bInRevolt = 1;
    if (!m_bInRevolt) return;
    // The upper bound is at least 1, so the range stays valid when the turn began without unrest.
    MATH_RandInt(1, std::max(u0, 1), RAND_STREAM_MAIN); // drawn for its place in the stream only
    if (m_pNation->m_pRuler) m_pNation->m_pRuler->AdjustPopularity(-3, 8);
    if (m_pNation->m_pPrimeMinister) m_pNation->m_pPrimeMinister->AdjustPopularity(-2, 8);
    if (m_pGovernor) m_pGovernor->AdjustPopularity(-1, 8);
    // At unrest 20 a draw of 21 to 50 ends the revolt, a chance of 60 percent. A revolt that broke
    // out in this call cannot end in it, as its unrest is above 50.
    if (m_nUnrest < 30 && MATH_RandInt(1, 50, RAND_STREAM_MAIN) > m_nUnrest) {
        m_bInRevolt = 0;
        m_nUnrest -= m_nUnrest / 2;
    }
}

bool CCastle::IsNearRevolt() const
{
    // Every 20 points of allied strength offset one point of unrest, up to 50: unrest 85 against
    // strength 400 leaves 65, which is near revolt.
    return m_nUnrest - std::min(GetNearbyAlliedStrength(), 1000) / 20 > 60;
}

void CCastle::UpdateResidentPoliticalSkill()
{
    const double x = GetPopulation() > 0 ? std::min(GetGovernorStandingPerInhabitant(), 1.0) : 1.0;
    // One draw decides for the whole castle; if it fails, no resident takes a draw.
    if (!(MATH_RandInt(1, 100, RAND_STREAM_MAIN) < x * 100)) return;
    for (CPerson* pPerson : m_Residents) {
        if (!pPerson) continue;
        // The draw precedes the test against m_nTrait5, so a resident already at his limit still
        // uses one.
        if (MATH_RandInt(1, 5000, RAND_STREAM_MAIN) >= pPerson->GetJobValue(0)) continue;
        if (pPerson->m_nPoliticalSkill + 1 <= pPerson->m_nTrait5)
            pPerson->m_nPoliticalSkill = std::clamp(pPerson->m_nPoliticalSkill + 1, 0, 100);
    }
}

void CCastle::UpdateResidentFidelity()
{
    // Governor and religion can cancel out: steadiness 70 gives 20, a religion factor of 0.9 gives
    // -20, and the method ends without a draw.
    int a = m_pGovernor ? m_pGovernor->m_nSteadiness - 50 : 0;
    a += 2 * MATH_Round((GetReligionFactor() - 1) * 100);
    if (a == 0) return;
    for (CPerson* pPerson : m_Residents) {
        if (!pPerson || pPerson->m_nJob != JOB_GENERAL) continue;
        const int t = pPerson->m_nSteadiness;
        if (t < 10 || t > 90) continue;
        if (MATH_RandInt(1, 500, RAND_STREAM_MAIN) > std::abs(a)) continue;
        // Values far from 50 move less readily: at 50 this draw always succeeds, at 80 in 7200 of
        // 8100 cases.
        if (MATH_RandInt(1, 8100, RAND_STREAM_MAIN) > (t - 50) * (t - 50)) pPerson->AdjustSteadiness(a < 1 ? -1 : 1);
    }
}
