// CPerson: the rebellion decisions (loyalty test, chance to follow a rebel, allies).
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/Castle.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Persons/Person.h"
#include "System/Log.h"

namespace {
constexpr int RELATION_FLAG_AT_WAR = 1;

// Fewer than 2 followers, or a capital of a clan with at most one castle, keeps a person loyal.
bool HasRebelBacking(const CPerson* pPerson, const CNation* pNation)
{
    if (!pNation || pNation->GetCastleCount() < 2) return false;
    CPersonList followers;
    pNation->CollectRebelFollowers(pPerson, followers);
    return followers.size() >= 2;
}
} // namespace

// Away from the capital, failing the loyalty test is enough to turn a person; in the capital they
// also need followers. Loyalty equal to the threshold does not protect: at 50, a loyalty of 51
// does.
bool CPerson::WillStayLoyal(int nThreshold, bool bOfficeOnly) const
{
    if (bOfficeOnly && (m_nJob & JOB_MASK_GOVERNMENT) == 0) return true;
    if (nThreshold < m_nLoyalty || m_nSteadiness > 90) return true;
    const CCastle* pCastle = GetCastle();
    if (!m_pCampaign || !pCastle) return true;
    if (!pCastle->IsCapital()) return false;
    return !HasRebelBacking(this, GetNation());
}

// Gives 0..100. A positive party bonus or a wavering office holder opens the way; then three
// factors, none below 0, are multiplied, so a single 0 rules out joining.
int CPerson::GetChancesToJoinRebel(const CPerson* pLeader, int nSpare, double dPartyBonus) const
{
    (void)nSpare;
    if (pLeader == this) return 100;
    const CCastle* pCastle = GetCastle();
    const CNation* pNation = GetNation();
    bool bProceed = dPartyBonus > 0;
    if ((m_nJob & JOB_MASK_GOVERNMENT) && m_nLoyalty <= 89 && m_nSteadiness <= 90 && pCastle) {
        if (!pCastle->IsCapital() || HasRebelBacking(this, pNation)) bProceed = true;
    }
    if (!bProceed || !pLeader) return 0;
    const CPerson* pRuler = pNation ? pNation->m_pRuler : nullptr;
    if (!pRuler || !pRuler->IsActive()) return 0;
    // The + 1 keeps the divisor above 0 for people without popularity. A leader with 600 against a
    // ruler with 400 and a person with 199 gives 600 / 600 = 1.
    double dFollow = pLeader->m_nPopularity /
                     (static_cast<double>(pRuler->GetPopularity()) + m_nPopularity + 1);
    if (dFollow > 10) dFollow = 10;
    // Loyalty 60 without a bonus gives 30 / 30 = 1; from 90 up nothing is left.
    double dRebel = (90.0 - m_nLoyalty) * (dPartyBonus + 1.0) / 30;
    double dDistance = 1.0;
    const CCastle* pCapital = pNation->GetCapital();
    if (pCastle && pCapital && m_pCampaign) {
        const CPt2i cell = m_pCampaign->m_LandPathMap.WorldToCell(pCapital->GetPosition());
        // A move cost of 40 gives 0.4, and with two other factors of 1 a chance of 40.
        dDistance = m_pCampaign->m_InfluenceMap.GetMoveCost(pCastle->m_nId, cell) * 0.01;
        if (dDistance > 1) dDistance = 1;
    }
    dFollow = dFollow < 0 ? 0 : dFollow;
    dRebel = dRebel < 0 ? 0 : dRebel;
    dDistance = dDistance < 0 ? 0 : dDistance;
    const double dTotal = dFollow * dRebel * dDistance;
    LOG_Write(LOG_LEVEL_ERROR,
              "GetChancesToJoinRebel(personid%d): total:%f, followcontribution:%f, rebelcontribution:%f, "
              "distcontribution:%f, partybonuscontribution:%d\n",
              m_nId, dTotal, dFollow, dRebel, dDistance, 0);
    return MATH_Round(std::min(dTotal * 100, 100.0));
}

bool CPerson::DecidesToJoinRebel(const CPerson* pLeader, double dRebelStrength, double dLoyalStrength,
                                 int nSpare) const
{
    if (pLeader == this) return true;
    if (m_nSteadiness >= 90) return false;
    const double dTotal = dRebelStrength + dLoyalStrength;
    const double dShare = dTotal == 0 ? 0.0 : dRebelStrength / dTotal;
    const int k = CAMPAIGN_Trunc((dShare + m_fTrait2Factor) * 50);
    const int c = GetChancesToJoinRebel(pLeader, nSpare, 0);
    // The certain cases return before the draw and leave the random stream untouched.
    if (c > 99) return true;
    if (c <= 0) return false;
    const int nDraw = MATH_RandInt(1, 100, RAND_STREAM_MAIN);
    // A trait 5 below 25 needs just the draw. Others must also pass the sum: a share of 0.6 and a
    // factor of 0.4 make k 50, so steadiness must be at least 51.
    return nDraw <= c && (m_nTrait5 < 25 || static_cast<long long>(m_nSteadiness) + k > 100);
}

// Sorts the clan's castles by whether their likely governors would follow, weighs both sides by
// strength, and if that is not enough adds an ally. bForce skips the loyalty test, not the
// weighing.
bool CPerson::WantsToRebel(int nThreshold, bool bForce, bool bOfficeOnly, CLordCandidates* pCandidates) const
{
    if (!bForce && WillStayLoyal(nThreshold, bOfficeOnly)) return false;
    if (!bForce && m_nTrait5 < 15) return true;
    const CNation* pNation = GetNation();
    if (!pNation) return false;
    const int t = m_nTrait2;
    CCastleList rebels;
    CCastleList loyal;
    for (CCastle* pCastle : pNation->m_Castles) {
        if (!pCastle) continue;
        bool bJoins = false;
        if (!pCastle->IsCapital()) {
            const CPerson* pCandidate =
                pCandidates ? pCandidates->For(*pCastle) : pCastle->ChooseBestGovernorCandidate();
            const int m = pCandidate ? pCandidate->GetChancesToJoinRebel(this, 50, 0) : 0;
            // The higher trait 2 is, the weaker the candidate's chance may be: 70 asks for more
            // than 50, and 50 or less asks for more than 70.
            bJoins = (t > 85 && m > 40) || (t > 65 && m > 50) || (t > 50 && m > 60) || m > 70;
        }
        (bJoins ? rebels : loyal).Add(pCastle);
    }
    if (rebels.empty()) return false;
    const double L = loyal.GetTotalStrength();
    const double R = rebels.GetTotalStrength();
    const double x = L * L + 1;
    // The strengths count squared: R = 50 against L = 100 gives 24, so t must exceed 76. The + 1
    // in x allows for a loyal side without strength.
    const int m = CAMPAIGN_Trunc(R * R * 100 / x);
    if (t > 100 - m) return true;
    if (bForce) {
        const CCastle* pCastle = GetCastle();
        // These are the conditions under which WillStayLoyal(100, true) returns true. A lower bar
        // then applies: with t = 20, m = 31 is enough.
        const bool bDirect = (m_nJob & JOB_MASK_GOVERNMENT) == 0 || m_nLoyalty > 100 || m_nSteadiness > 90 ||
                             !m_pCampaign || !pCastle || (pCastle->IsCapital() && !HasRebelBacking(this, pNation));
        if (bDirect && m > 50 - t) return true;
    }
    const CNation* pAlly = FindRebelAlly();
    if (!pAlly) return false;
    // An ally of strength 100 with R = 50 makes 135, and against L = 100 u becomes 182. From 35 to
    // 75 trait 2 decides: u = 60 asks for more than 40.
    int u = CAMPAIGN_Trunc(pAlly->m_Castles.GetTotalStrength() * 0.85 + R);
    u = CAMPAIGN_Trunc(static_cast<double>(u) * u * 100 / x);
    if (u < 35) return false;
    return u > 75 || t > 100 - u;
}

bool CPerson::MightRebelAfterJobChange(int nNewJob, int nOldJob, const CCastle* pCastle, bool bSkipClanCheck,
                                       int nThreshold) const
{
    if (WillStayLoyal(nThreshold, true)) return false;
    // For unrelated jobs a demotion gives the cause; for related ones it is a move to a castle
    // that is not larger.
    if ((nNewJob & nOldJob) == 0) {
        if (!IsDemotion(nNewJob, nOldJob)) return false;
    } else if (IsMoveToLargerCastle(pCastle)) {
        return false;
    }
    return bSkipClanCheck || WantsToRebel(nThreshold, false, true);
}

CNation* CPerson::FindRebelAlly() const
{
    const CNation* pNation = GetNation();
    if (!pNation || !m_pCampaign) return nullptr;
    CNationList candidates;
    pNation->CollectRelatedNations(candidates, RELATION_FLAG_AT_WAR);
    if (candidates.empty()) return nullptr;
    if (pNation->m_pRuler && pNation->m_pRuler->m_nId == 367 && GetCampaignYear() < 1552) {
        CNation* pClan22 = candidates.FindByID(22);
        if (pClan22 && pClan22->m_pRuler && pClan22->m_pRuler->m_nId == 495) return pClan22;
    }
    const int nDraw = MATH_RandInt(1, 100, RAND_STREAM_MAIN);
    // The draw gives 14 in 100 to this choice, 60 to the nearest capital, 20 to the second sorting
    // and 6 to no ally.
    if (nDraw <= 14) {
        candidates.SortByPopulation();
        return candidates.front();
    }
    if (nDraw <= 74) {
        const CCastle* pCastle = GetCastle();
        if (!pCastle) return nullptr;
        CCastle* pCapital = candidates.FindNearestCapital(pCastle->GetPosition(), -1);
        return pCapital ? pCapital->GetNation() : nullptr;
    }
    if (nDraw <= 94) {
        candidates.SortByPopulationSum();
        return candidates.front();
    }
    return nullptr;
}
