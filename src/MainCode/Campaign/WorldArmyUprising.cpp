// CWorldArmy: the uprising of the second religion's believers against an army at war with their clan.
#include <algorithm>

#include "MainCode/Campaign/BattleResult.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "Math/RandStream.h"

namespace {
// Decides whether believers around a castle rise against an army and works out the fight.
// CheckReligiousUprising filters by war and immunity, then rolls for each castle in turn until one
// succeeds with this army nearby. StrikeByUprising then fights that single battle. The army's
// losses are only reported through the optional pointers; the lasting change made here is to the
// castle's religion share.
constexpr int RELIGIOUS_CLAN_ID = 2;
constexpr int IMMUNE_TO_UPRISING = 0x4000000;

// Leadership 80 at fortification 1.0 gives 0.85; without a person the factor is the bare 0.25.
double LeaderFactor(const CPerson* pPerson, double dFortification)
{
    return pPerson ? pPerson->m_nLeadership * dFortification * 0.0075 + 0.25 : 0.25;
}
} // namespace

bool CWorldArmy::CheckReligiousUprising(int* pnTroopsLost, double* pdLossRatio, double* pdBattleRatio,
                                        bool* pbArmyWins)
{
    const CNation* pReligious = m_pCampaign ? m_pCampaign->m_NationList.FindByID(RELIGIOUS_CLAN_ID) : nullptr;
    const CPerson* pLeader = GetLeader();
    const bool bImmune = pLeader && (pLeader->GetSpecialAbilityFlags() & IMMUNE_TO_UPRISING);
    // Cleared before any early return, so the loss ratio is valid even when nothing happens. The
    // other outputs are written only once a strike is made.
    if (pdLossRatio) *pdLossRatio = 0.0;
    const CNation* pClan = GetNation();
    if (!pReligious || !pClan || !pClan->IsAtWarWith(pReligious) || bImmune) return false;
    const CCastle* pReligiousCapital = pReligious->GetCapital();
    const double m = pReligiousCapital && pReligiousCapital->m_nId == 3 ? 1.0 : 0.25;
    for (CCastle* pCastle : m_pCampaign->m_CastleList) {
        if (!pCastle) continue;
        const double s = pCastle->m_adReligionShare[1];
        const int p = CAMPAIGN_Trunc(s * 100);
        // The chance grows with the square of the share: at 0.5, p is 50 and a roll must be below
        // 2500. The roll comes before the search for nearby armies, so moving it would change how
        // many numbers are drawn from the main stream.
        if (MATH_RandInt(1, 10000, RAND_STREAM_MAIN) >= p * p) continue;
        CWorldArmyList near;
        pCastle->CollectNearbyArmiesOfClan(1, near, pCastle->GetPosition(), 375, -1);
        if (!near.Contains(this)) continue;
        StrikeByUprising(*pCastle, s, m, pnTroopsLost, pdLossRatio, pdBattleRatio, pbArmyWins);
        // Returned even if the strike found no strength on one side and no battle took place.
        return true;
    }
    return false;
}

void CWorldArmy::StrikeByUprising(CCastle& castle, double s, double m, int* pnTroopsLost, double* pdLossRatio,
                                  double* pdBattleRatio, bool* pbArmyWins)
{
    const int A = GetStrength(true, false);
    // A population of 10000 with a share of 0.4 and m at 0.25 raises about 1500.
    const int B = CAMPAIGN_Trunc(castle.GetPopulation() * s * m * 1.5);
    if (pbArmyWins) *pbArmyWins = false;
    // Without strength on either side there is no fight: nothing is lost and no ratio is drawn.
    if (A <= 0 || B <= 0) {
        // The loss ratio is not written on this path; it keeps the 0 set by
        // CheckReligiousUprising.
        if (pnTroopsLost) *pnTroopsLost = 0;
        if (pdBattleRatio) *pdBattleRatio = 0.0;
        return;
    }
    const CPerson* pLeader = GetLeader();
    const double a = pLeader ? pLeader->m_nLeadership * 0.0075 + 0.25 : 0.25;
    const CPerson* pDefender = castle.m_pGovernor;
    // The ruler of the castle's nation stands in when there is no governor. Only this side's
    // factor is scaled by the fortification.
    if (!pDefender && castle.m_pNation) pDefender = castle.m_pNation->m_pRuler;
    const double b = LeaderFactor(pDefender, castle.m_dFortification);
    int nSurvivorsA = 0;
    int nSurvivorsB = 0;
    double dRatio = 0.0;
    double dInverse = 0.0;
    bool bArmyWins = false;
    GAME_ComputeBattleResult(A, B, a, b, false, nSurvivorsA, nSurvivorsB, dRatio, dInverse, bArmyWins);
    if (pbArmyWins) *pbArmyWins = bArmyWins;
    // Strength loss is turned into soldiers. With A at 999, 749 surviving and 2000 soldiers, 500
    // are lost; the added 1 keeps even a total defeat just below the full number.
    if (pnTroopsLost)
        *pnTroopsLost = CAMPAIGN_Trunc(static_cast<double>(GetSoldierTotal()) * (A - nSurvivorsA) / (A + 1.0));
    if (pdLossRatio) *pdLossRatio = static_cast<double>(A - nSurvivorsA) / A;
    if (pdBattleRatio) *pdBattleRatio = dRatio;
    const double q = static_cast<double>(B - nSurvivorsB) / B;
    // The believers' share shrinks by a quarter of their loss ratio, so losing half of them passes
    // -0.125.
    if (q > 0) castle.AdjustReligionShare(1, q * -0.25);
}
