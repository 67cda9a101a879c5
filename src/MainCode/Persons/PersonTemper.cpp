// CPerson: satisfaction, loyalty, popularity, identities and the monthly job check.
#include <climits>
#include <set>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/Castle.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "System/Log.h"

namespace {
// Turns events into changes of a person's satisfaction, loyalty and popularity, and picks the
// identity a ruler may claim next. AdjustSatisfaction is the hub: it records the change, then
// passes a share on to the popularity of the ruler and prime minister and to the person's own
// loyalty. CheckJobSatisfaction feeds it from job history, superiors and random rolls, and stores
// the resulting complaint flags in m_Memory. Popularity changes go through AdjustPopularity, which
// keeps the value within 1 to 5000; SetNation instead halves the field directly.
constexpr int COMPLAINT_NOT_ENOUGH_REWARD = 0x800;
constexpr int COMPLAINT_DEMOTED = 8;
constexpr int COMPLAINT_WEAK_RULER = 0x10000000;
constexpr int COMPLAINT_KEPT_BITS = 0x0FC00000;

// The loyalty change of a satisfaction change by steadiness (tens 0..9).
int LoyaltyChange(int nSteadiness, int nAmount)
{
    // Integer division makes bands of ten: steadiness 23 is band 2, so a change of -4 costs 16
    // loyalty, while at 65 it costs 3. Negative steadiness counts as band 0; 90 and above reaches
    // the default and moves nothing.
    const int nBand = nSteadiness < 0 ? 0 : nSteadiness / 10;
    if (nAmount < 0) {
        switch (nBand) {
        case 0: return 6 * nAmount;
        case 1: return 5 * nAmount;
        case 2: return 4 * nAmount;
        case 3: return 3 * nAmount;
        case 4: return 2 * nAmount;
        case 5: return nAmount;
        case 6: return MATH_Round(nAmount * 0.75);
        case 7: return MATH_Round(nAmount * 0.5);
        case 8: return MATH_Round(nAmount * 0.25);
        default: return 0;
        }
    }
    switch (nBand) {
    case 0: return CAMPAIGN_Trunc(nAmount * 1.8);
    case 1: return MATH_Round(nAmount * 1.6);
    case 2: return MATH_Round(nAmount * 1.4);
    case 3: return MATH_Round(nAmount * 1.25);
    case 4:
    case 5: return nAmount;
    case 6: return MATH_Round(nAmount * 0.85);
    case 7: return MATH_Round(nAmount * 0.8);
    case 8: return MATH_Round(nAmount * 0.75);
    default: return 0;
    }
}
} // namespace

// Satisfaction stays within 1 to 100 and changes even without a clan; the effects on others and on
// loyalty need a clan with a ruler. The order matters, because the popularity step tests the
// satisfaction already changed.
void CPerson::AdjustSatisfaction(int nAmount, int nCause)
{
    if (nAmount == 0 || IsChild(true)) return;
    const int a = CAMPAIGN_Clamp(nAmount, -100, 100);
    m_Memory.AddSatisfactionChange(nCause, a);
    LOG_Write(LOG_LEVEL_ERROR, "CPerson::AdjustSatisfaction(id:%d, name:%s, amount:%d, cause:%d)\n", m_nId,
              m_szFullName, a, nCause);
    m_nSatisfaction = CAMPAIGN_Clamp(CAMPAIGN_AddClamped(m_nSatisfaction, a), 1, 100);
    // Loyalty and popularity follow satisfaction only within a clan that has a ruler.
    CNation* pNation = GetNation();
    if (!pNation || !pNation->m_pRuler) return;
    // The 5 added to the castle count avoids a division by zero and softens the effect in small
    // clans. With 5 castles a gain of 20 gives 20 / 10 = 2, and a popularity of 1000 multiplies
    // that by 4 to 8. A satisfaction of exactly 70 passes nothing on.
    const int nCastles = pNation->GetCastleCount() + 5;
    int p = 0;
    if (a > 0 && m_nSatisfaction > 70)
        p = std::max(a / nCastles, 1);
    else if (a < 0 && m_nSatisfaction < 70)
        p = CAMPAIGN_Clamp(a / nCastles, -5, -1);
    p = CAMPAIGN_Trunc(static_cast<double>(p) * (GetPopularity() / 250));
    // A ruler's own mood does not move his own popularity, and a prime minister's moves the
    // ruler's but not his own.
    if (m_nJob != JOB_RULER) {
        CPerson* pRuler = pNation->m_pRuler;
        pRuler->AdjustPopularity(p, 4, __FILE__, __LINE__);
        LOG_Write(LOG_LEVEL_ERROR,
                  "CPerson::AdjustSatisfaction(ID:%d, Name:%s, Adj amount:%d, Job: %d, Popularity: %d, "
                  "Ambition: %d, Cause:%d, Ruler:%s, Adjust pop:%d)\n",
                  m_nId, m_szFullName, a, static_cast<int>(m_nJob), m_nPopularity, m_nAmbition, nCause, pRuler->m_szFullName, p);
        if (m_nJob != JOB_PRIME_MINISTER && pNation->m_pPrimeMinister) {
            pNation->m_pPrimeMinister->AdjustPopularity(p, 4, __FILE__, __LINE__);
            LOG_Write(LOG_LEVEL_ERROR, "Also(PM:%s, adjust pop:%d)\n", pNation->m_pPrimeMinister->m_szFullName, p);
        }
    }
    // Gains cannot lift loyalty past 75, except that a steadiness of 90 or more jumps to 100 once
    // loyalty is already at 75. Losses skip this branch and work at any loyalty.
    if (a > 0 && m_nLoyalty >= 75) {
        if (m_nSteadiness >= 90) m_nLoyalty = 100;
        return;
    }
    const int nChange = LoyaltyChange(m_nSteadiness, a);
    if (nChange != 0) AdjustLoyalty(nChange);
    // Cuts off an overshoot: loyalty 72 with steadiness 15 and a gain of 5 would reach 80, and
    // ends at 75.
    if (a > 0 && m_nLoyalty > 75) m_nLoyalty = 75;
}

int CPerson::AdjustLoyalty(int nAmount)
{
    m_nLoyalty = CAMPAIGN_Clamp(CAMPAIGN_AddClamped(m_nLoyalty, nAmount), 0, 100);
    return m_nLoyalty;
}

// Moves loyalty one point per call, so a gap of 10 takes ten calls to close if nothing else
// intervenes. The result is 0 in every case and carries no information.
int CPerson::DriftLoyaltyTowardSatisfaction()
{
    if (m_nLoyalty < m_nSatisfaction)
        ++m_nLoyalty;
    else if (m_nLoyalty > m_nSatisfaction)
        --m_nLoyalty;
    m_nLoyalty = CAMPAIGN_Clamp(m_nLoyalty, 0, 100);
    return 0;
}

void CPerson::SetNation(int nNationId)
{
    const int nFormer = m_nNationId;
    m_nNationId = nNationId;
    // Without a campaign, or when the clan stays the same, only the id is stored; the resets below
    // would otherwise wipe memory and halve popularity for no move.
    if (!m_pCampaign || nFormer == nNationId) return;
    const CNation* pNation = m_pCampaign->m_NationList.FindByID(nNationId);
    const CPerson* pRuler = pNation ? pNation->m_pRuler : nullptr;
    if (pRuler) {
        const int r = pRuler->m_nSteadiness;
        const int s = m_nSteadiness;
        // The strictest pair must come first, since two values above 90 also pass the test for 75.
        // Ruler 95 and person 92 give loyalty 92 and satisfaction 72; ruler 80 and person 85 give
        // 80 and 65.
        if (r > 90 && s > 90) {
            m_nLoyalty = s;
            m_nSatisfaction = s - 20;
        } else if (r > 75 && s > 75) {
            m_nLoyalty = r;
            // From here a steady person under an unsteady ruler stays loyal but takes the ruler's
            // low steadiness as satisfaction: person 95 under ruler 40 gets loyalty 91 and
            // satisfaction 40.
            m_nSatisfaction = r - 15;
        } else if (s > 90 && r < 50) {
            m_nLoyalty = 91;
            m_nSatisfaction = r;
        } else if (s > 75 && r < 25) {
            m_nLoyalty = 61;
            m_nSatisfaction = r;
        } else {
            m_nSatisfaction = 61;
            m_nLoyalty = CAMPAIGN_Clamp(r - 10, 65, 90);
        }
    }
    // These resets also apply when the new clan is unknown or has no ruler; loyalty and
    // satisfaction then keep their old values.
    m_Memory.Clear();
    m_dateJoinedNation = m_pCampaign->m_CampaignMonth;
    m_nPopularity /= 2;
    m_nFame /= 2;
    // Setting the rank directly avoids the loss of 500 popularity per rank that AdjustRewardStars
    // would apply on top of the halving.
    m_Reward.SetTitleRank(0);
    RememberFormerNation(nFormer);
}

int CPerson::CheckJobSatisfaction()
{
    // Only the kept bits survive from the last check; the other complaints are worked out anew.
    // The early return below leaves the stored flags as they were.
    int nResult = m_Memory.m_nComplaintFlags & COMPLAINT_KEPT_BITS;
    if (m_Memory.m_CastleHistory.empty() || GetYearsSinceJoining(PERSON_CURRENT_YEAR) <= 1) return 0;
    // A negative d means the present job is worth less than the best recent one. Higher ambition
    // gives a smaller divisor k and so a stronger reaction: ambition 50 gives k = 5, and d = -1000
    // becomes -1000 / 5 / 100 = -2.
    const int d = GetJobValue(0) - GetJobValue(m_Memory.GetBestRecentJob(3));
    const int k = std::max((101 - m_nAmbition) / 10, 1);
    if (d < -100) {
        nResult |= COMPLAINT_DEMOTED;
        // The complaint is flagged at once, but satisfaction suffers only when at least a month
        // has passed since the best job.
        if (m_Memory.GetMonthsSinceBestJob() >= 1) {
            const int nLostValue = GetJobValue(m_Memory.GetBestRecentJob(3));
            AdjustSatisfaction(d / k / 100, 1);
            // Residents react to the demotion of a popular person: popularity 1000 gives -2, and
            // anything up to 250 fails the test for -0.5.
            const double x = GetPopularity() * -10 * 0.0002;
            const CNation* pNation = GetNation();
            if (nLostValue >= 500 && x < -0.5 && pNation)
                pNation->m_Castles.AdjustResidentSatisfactionBelow(MATH_RoundF(static_cast<float>(x)), m_nPopularity,
                                                                   4);
        }
    } else if (d > 100 && m_Memory.GetMonthsSinceBestJob() >= 1) {
        AdjustSatisfaction(d / k / 100, 1);
    }
    const CPerson* pSuperior = GetSuperior();
    if (m_nAmbition > 25 && m_nSteadiness < 75 && pSuperior) {
        const long long nOwn = static_cast<long long>(GetPopularity()) + m_nPoliticalSkill + m_nAmbition;
        const long long nTheirs = static_cast<long long>(pSuperior->GetPopularity()) + pSuperior->m_nPoliticalSkill + 200;
        // The superior has a lead of 200. Popularity 900, skill 80 and ambition 70 make 1050,
        // which beats 700 + 60 + 200 = 960. With ambition 26 to 32 the division gives 0, so the
        // flag is set without a loss.
        if (nOwn > nTheirs) {
            AdjustSatisfaction(m_nAmbition / -33, 8);
            nResult |= COMPLAINT_WEAK_RULER;
        }
    }
    const CNation* pNation = GetNation();
    if (pNation && pNation->m_pRuler) {
        const long long r = pNation->m_pRuler->GetPopularity();
        const long long o = GetPopularity();
        // The wider the ruler's lead in popularity, the likelier a gain of one point: 3000 against
        // 1000 gives a limit of 400, so 399 rolls in 5000 succeed.
        if (MATH_RandInt(1, 5000, RAND_STREAM_MAIN) < (r - o) / 5) AdjustSatisfaction(1, 8);
    }
    if (GetPopularity() >= 250 && !IsRuler() && m_nSteadiness < 80 && m_nAmbition > 60 &&
        GetYearsSinceJoining(PERSON_CURRENT_YEAR) > 2 && GetAge(PERSON_CURRENT_YEAR) > 20 && !CheckGovernorJob()) {
        // The roll succeeds for 1 to 24, a chance of 24 in 100.
        if (MATH_RandInt(1, 100, RAND_STREAM_MAIN) < 25) {
            AdjustSatisfaction(m_nAmbition / -33, 8);
            if (m_nAmbition / 33 > 0) nResult |= COMPLAINT_NOT_ENOUGH_REWARD;
        }
    }
    m_Memory.m_nComplaintFlags = nResult;
    return nResult;
}

void CPerson::AdjustPopularity(int nAmount, int nCause, const char* pszFile, int nLine)
{
    (void)pszFile;
    (void)nLine;
    m_Memory.AddPopularityChange(nCause, nAmount);
    if (nAmount > 0) nAmount = CAMPAIGN_Trunc(nAmount * (0.75 + 0.005 * m_nTrait3));
    m_nPopularity = CAMPAIGN_Clamp(CAMPAIGN_AddClamped(m_nPopularity, nAmount), 0, 5000);
    if (m_nPopularity == 0) m_nPopularity = 1;
}

// The factor is the share to add, not a multiplier of the total: -0.1 at popularity 2000 takes
// away 200.
void CPerson::AdjustPopularityByFactor(double dFactor, int nCause, const char* pszFile, int nLine)
{
    AdjustPopularity(MATH_Round(m_nPopularity * dFactor), nCause, pszFile, nLine);
}

void CPerson::GainPopularity(int nAmount)
{
    AdjustPopularity(nAmount, 5, __FILE__, __LINE__);
    AdjustSatisfaction(m_nAmbition / 5, 2);
}

void CPerson::GainMonthlyPopularity()
{
    AdjustPopularity(1, 8, __FILE__, __LINE__);
    const CCastle* pCastle = GetCastle();
    if (!pCastle) return;
    // A governor or ruler also gains from the castle's stock: 1000 in store gives 1000 / 250 + 1 =
    // 5, and an empty store still gives 1.
    if (CheckGovernorJob() || IsRuler())
        AdjustPopularity((*pCastle->m_Resource.GetInventoryOfKind(5)) / 250 + 1, 2, __FILE__, __LINE__);
}

void CPerson::AdjustRewardStars(int nDelta)
{
    const int nOld = m_Reward.GetTitleRank();
    const int nNew = CAMPAIGN_Clamp(CAMPAIGN_AddClamped(nOld, nDelta), 0, CReward::MAX_TITLE_RANK);
    m_Reward.SetTitleRank(nNew);
    if (nNew == nOld) return;
    // Counts the ranks really moved after clamping, so going from 1 to 3 gives 1000 before scaling
    // and a raise at the top rank gives nothing.
    AdjustPopularity((nNew - nOld) * 500, 1, __FILE__, __LINE__);
    if (IsWorldMapRunning()) MarkForRefresh();
}

int CPerson::GetPopularityPercent() const
{
    return CAMPAIGN_Clamp(MATH_Round(GetPopularity() * 0.0002 * 100), 0, 100);
}

int CPerson::GetRewardPercent() const
{
    const int nPercent = m_Reward.GetValue() / 10;
    return CAMPAIGN_Clamp(nPercent, 0, 100);
}

// Returns 50 for no change, and more or less as steadiness rises or falls against the reference.
// Reference 40 and steadiness 60 give 50 + 20 / 40 * 50 = 75. A reference outside 0 to 100 is
// replaced by the present steadiness on the first call, which is why the method is not const.
int CPerson::GetSteadinessTrend()
{
    if (m_nSteadinessRef < 0 || m_nSteadinessRef > 100) {
        m_nSteadinessRef = m_nSteadiness;
        return 50;
    }
    // A reference of 0 gives the lowest trend rather than a division by zero.
    if (m_nSteadinessRef == 0) return 0;
    const double dTrend = static_cast<double>(m_nSteadiness - m_nSteadinessRef) / m_nSteadinessRef * 50;
    return CAMPAIGN_Clamp(CAMPAIGN_AddClamped(50, MATH_Round(dTrend)), 0, 100);
}

int CPerson::GetIdentityPopularity(int nIdentity)
{
    switch (nIdentity) {
    case 1: return 3000;
    case 2:
    case 3:
    case 5: return 1000;
    case 4: return 2000;
    case 6: return 500;
    case 7: return 50;
    default: return 0;
    }
}

// Gives the imperial favour that GetBestAvailableIdentity demands. Codes without a case get
// INT_MAX, which keeps them out of reach.
int CPerson::GetIdentityRequirement(int nIdentity) const
{
    switch (nIdentity) {
    case 1: {
        const CNation* pNation = GetNation();
        // A requirement of 101 is passed only by a favour above 100.
        if (!pNation || pNation->m_nId == 2) return 101;
        const int nCastles = pNation->GetCastleCount();
        if (pNation->m_nCapitalId == 5 && nCastles > 10) return 95;
        return nCastles > 30 ? 100 : 101;
    }
    case 4: return 85;
    case 5: return 70;
    case 6: return 60;
    case 7: return 50;
    case 8: return 0;
    default: return INT_MAX;
    }
}

int CPerson::GetBestAvailableIdentity() const
{
    // Returns -1 for anyone but a ruler, and also when no better identity is free and affordable.
    // With identity 7, favour 72 and code 5 free, codes 1 and 4 ask too much and 5 asks 70, so the
    // result is 5.
    if (m_nJob != JOB_RULER || !m_pCampaign) return -1;
    std::set<int> available = {0, 1, 4, 5, 6, 7, 8};
    // An identity held by any ruler, this one included, is taken.
    for (const CNation* pNation : m_pCampaign->m_NationList)
        if (pNation && pNation->m_pRuler) available.erase(pNation->m_pRuler->m_nIdentity);
    available.erase(0);
    const CNation* pNation = GetNation();
    const int nFavour = pNation ? pNation->m_nImperialFavour : 0;
    // The highest title he qualifies for (the lowest code) among those below his own.
    for (int nIdentity = 1; nIdentity <= m_nIdentity - 1; ++nIdentity)
        if (available.count(nIdentity) && GetIdentityRequirement(nIdentity) <= nFavour) return nIdentity;
    return -1;
}

void CPerson::RecordMonthInMemory()
{
    m_Memory.RecordMonth(m_pCampaign, this);
}
