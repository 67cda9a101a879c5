// CNation: how one clan stands towards another: relation values and kinds, treaty and war questions,
// distances and strength between clans, the wish to join another clan and the envoys' rolls.
#include <algorithm>
#include <climits>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/ClanDistanceScope.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Persons/Person.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"

// Returns this clan's own view of the other on a scale from 0 to 100. A null clan or one without
// an entry counts as 50, the same value InitRelations gives out.
int CNation::GetRelation(const CNation* pOther) const
{
    if (!pOther) return 50;
    int32_t nValue = 50;
    m_RelationValues.Lookup(static_cast<uint32_t>(pOther->m_nId), nValue);
    return nValue;
}

// Works out the new value from this clan's view and stores it on both sides, so the other clan's
// own view is overwritten. If this clan holds 60, the other 40 and the change is 10, both end at
// 70.
void CNation::AdjustRelation(CNation* pOther, int nChange, int nReason)
{
    (void)nReason;
    if (!pOther || pOther == this) return;
    // The sum is limited to 0 to 100: 95 with a change of 10 gives 100, and the surplus of 5 is
    // lost for later changes.
    const int nValue = CAMPAIGN_Clamp(CAMPAIGN_AddClamped(GetRelation(pOther), nChange), 0, 100);
    m_RelationValues.Set(static_cast<uint32_t>(pOther->m_nId), nValue);
    pOther->m_RelationValues.Set(static_cast<uint32_t>(m_nId), nValue);
}

void CNation::AdjustRelationWithAll(const CNationList& nations, int nChange, int nReason)
{
    // Each change starts from the other clan's view of this one, since the call is made on the
    // other clan. This clan may be in the list, as AdjustRelation ignores a clan paired with
    // itself.
    for (CNation* pOther : nations)
        if (pOther) pOther->AdjustRelation(this, nChange, nReason);
}

// Puts both directions back to 50 for each clan in the campaign, replacing whatever values were
// there.
void CNation::InitRelations()
{
    if (!m_pCampaign) return;
    for (CNation* pOther : m_pCampaign->m_NationList) {
        if (!pOther) continue;
        m_RelationValues.Set(static_cast<uint32_t>(pOther->m_nId), 50);
        pOther->m_RelationValues.Set(static_cast<uint32_t>(m_nId), 50);
    }
}

// Asks this clan's enemy set alone. DeclareWar enters a war in both sets and MakePeace takes it
// out of both, so either side gives the same answer afterwards.
bool CNation::IsAtWarWith(const CNation* pOther) const
{
    return pOther && pOther->m_nId != m_nId && m_Enemies.Contains(pOther->m_nId);
}

bool CNation::IsAtWarWithId(int nId) const
{
    return nId != m_nId && m_Enemies.Contains(nId);
}

bool CNation::IsMilitaryAlly(const CNation* pOther) const
{
    return pOther && m_MilitaryTreaties.Contains(pOther->m_nId);
}

bool CNation::HasTradeTreatyWith(const CNation* pOther) const
{
    return pOther && m_TradeTreaties.Contains(pOther->m_nId);
}

bool CNation::HasPoliticalTreatyWith(const CNation* pOther) const
{
    return pOther && m_PoliticalTreaties.Contains(pOther->m_nId);
}

// A military or political treaty makes a clan friendly whatever the relation value. A trade treaty
// does not count. Without the first two, the value must be above 70 with no war on: 70 is not
// enough, 71 is.
bool CNation::IsFriendlyWith(int nId) const
{
    if (nId == m_nId) return false;
    if (m_MilitaryTreaties.Contains(nId) || m_PoliticalTreaties.Contains(nId)) return true;
    int32_t nValue = 50;
    m_RelationValues.Lookup(static_cast<uint32_t>(nId), nValue);
    return nValue > 70 && !IsAtWarWithId(nId);
}

namespace {
// Whether the clan is friendly with some clan of the enemy set.
bool IsFriendOfAny(const CNation& nation, const CIntSet& enemies)
{
    for (int nEnemyId : enemies)
        if (nation.IsFriendlyWith(nEnemyId)) return true;
    return false;
}
} // namespace

// True for an enemy as well as for a friend of one of our enemies. A clan friendly with us is let
// off, even if it is friendly with our enemy too.
bool CNation::IsEnemyFriend(const CNation* pOther) const
{
    if (!pOther) return false;
    if (IsAtWarWith(pOther)) return true;
    return !IsFriendlyWith(pOther) && IsFriendOfAny(*pOther, m_Enemies);
}

bool CNation::IsValidWarTarget(const CNation* pOther) const
{
    return pOther && pOther != this && !IsFriendlyWith(pOther) && !IsFriendOfAny(*pOther, pOther->m_Enemies) &&
           !IsAtWarWith(pOther) && !IsMilitaryAlly(pOther);
}

// Here pOther is the enemy in question and pThird the clan that may share it: pOther must stand in
// the enemy sets of both.
bool CNation::IsCommonEnemy(const CNation* pOther, const CNation* pThird) const
{
    return pOther && pThird && pOther != this && m_Enemies.Contains(pOther->m_nId) && pOther != pThird &&
           pThird->m_Enemies.Contains(pOther->m_nId);
}

// Goes by the signing date, which BreakTreaty erases on both sides, so a broken treaty no longer
// counts. A treaty without a date entry counts as not recent.
bool CNation::HasRecentMilitaryTreaty(const CNation* pOther, int nYears) const
{
    if (!pOther || !m_pCampaign) return false;
    const auto it = m_MilitaryTreatyDates.find(pOther->m_nId);
    if (it == m_MilitaryTreatyDates.end()) return false;
    // The last month is included: with two years, a treaty signed 24 months ago is still recent
    // and one of 25 months is not.
    return static_cast<long long>(m_pCampaign->m_CampaignMonth.GetMonthsSince(it->second)) <= 12LL * nYears;
}

// Returns 5 for the clan itself, 0 for war, 4 for a military ally, 3 for a friend, 1 for a friend
// of an enemy and 2 for the rest. The order matters: an ally also passes IsFriendlyWith, and an
// enemy also passes IsEnemyFriend, so the narrower tests come first.
int CNation::GetRelationKind(const CNation* pOther) const
{
    if (pOther == this) return 5;
    if (!pOther) return 2;
    if (IsAtWarWith(pOther)) return 0;
    if (IsMilitaryAlly(pOther)) return 4;
    if (IsFriendlyWith(pOther)) return 3;
    if (IsEnemyFriend(pOther)) return 1;
    return 2;
}

int CNation::GetMinCastleDistance(const CNation* pOther) const
{
    // INT_MAX keeps a missing clan outside each limit that callers test with "less than", as
    // IsAdjacent does.
    if (!pOther) return INT_MAX;
    return CClanDistanceScope::GetMinCastleDistance(m_pCampaign, m_Castles, pOther->m_Castles);
}

bool CNation::IsAdjacent(const CNation* pOther) const
{
    return GetMinCastleDistance(pOther) < 1200;
}

bool CNation::IsDistant(const CNation* pOther, int nLimit) const
{
    if (!pOther) return false;
    // A clan without castles of its own finds each other clan distant. This is tested first, so it
    // also holds when neither clan has castles.
    if (m_Castles.empty()) return true;
    // A clan without castles lies at no distance at all, whatever the limit.
    if (pOther->m_Castles.empty()) return false;
    int nBest = INT_MAX;
    for (const CCastle* pMine : m_Castles) {
        if (!pMine) continue;
        for (const CCastle* pTheirs : pOther->m_Castles) {
            if (!pTheirs) continue;
            const int nCost = CAMPAIGN_Trunc(pMine->GetMoveCostFrom(pTheirs));
            // One pair of castles with a move cost under 2400 settles the answer, and the
            // remaining pairs are not looked at.
            if (nCost < 2400) return false;
            nBest = std::min(nBest, nCost);
        }
        // With INT_MAX as the limit, which WantsMilitaryTreatyWith passes, this never applies, and
        // the 2400 test alone decides.
        if (nBest > nLimit) return false;
    }
    return true;
}

bool CNation::IsThreatenedBy(const CNation* pOther, int nLimit) const
{
    // The other clan must have more than twice our strength: against 100, a strength of 200 is no
    // threat yet, 201 is. The distance comes last because it need not be worked out when the
    // strengths already rule it out.
    return pOther && 2LL * GetBlendedStrength() < pOther->GetBlendedStrength() && GetMinCastleDistance(pOther) < nLimit;
}

bool CNation::IsPreyWithin(const CNation* pOther, int nLimit) const
{
    // The reverse of IsThreatenedBy with a wider margin: the other clan must have less than a
    // third of our strength.
    return pOther && 3LL * pOther->GetBlendedStrength() < GetBlendedStrength() && GetMinCastleDistance(pOther) < nLimit;
}

namespace {
// O holds at least 95 % of the campaign's castles and of their value.
bool HoldsNearlyAll(const CCampaignData* pCampaign, const CNation& other)
{
    if (!pCampaign || pCampaign->m_CastleList.empty()) return false;
    const long long nCount = static_cast<long long>(pCampaign->m_CastleList.size());
    // The percentage is cut to a whole number: 57 of 60 castles give 95 and pass, 56 give 93 and
    // fail.
    if (other.GetCastleCount() * 100LL / nCount < 95) return false;
    const long long nAll = pCampaign->m_CastleList.GetTotalValue();
    return nAll != 0 && other.m_Castles.GetTotalValue() * 100LL / nAll >= 95;
}

int RulerStanding(const CPerson* pRuler)
{
    // Counts full hundreds of popularity, so WantsToJoin, which asks for more than 5, needs at
    // least 600 from the other ruler.
    return pRuler ? pRuler->GetPopularity() / 100 : 0;
}
} // namespace

// Two short cuts can settle the wish: a fixed pair of clans and an other clan that holds nearly
// everything. Otherwise the clan must be an ally or an enemy, lie near and be far outclassed in
// castle strength and ruler's popularity. Even a settled wish is voiced only in the clan's own
// month of five.
bool CNation::WantsToJoin(const CNation* pOther, int nUnused) const
{
    (void)nUnused;
    if (!pOther || !m_pCampaign) return false;
    bool bDecide = false;
    // The draw is made only when ids and castle counts fit, so other clans take nothing from the
    // main random stream here. A relation of 60 or less never passes it.
    if (m_nId == 14 && GetCastleCount() == 1 && pOther->m_nId == 22 && pOther->GetCastleCount() > 1)
        bDecide = MATH_RandInt(60, 80, RAND_STREAM_MAIN) < GetRelation(pOther);
    if (!bDecide && HoldsNearlyAll(m_pCampaign, *pOther) && GetCastleCount() <= 3) bDecide = true;
    if (!bDecide) {
        double dFactor = 1.0;
        if (m_pRuler && pOther->m_pRuler) {
            if (m_pRuler->m_Memory.m_DisfavouredIds.Contains(pOther->m_pRuler->m_nId))
                dFactor = 20.0;
            else if (m_pRuler->m_Memory.m_FavouredIds.Contains(pOther->m_pRuler->m_nId))
                dFactor = 0.75;
        }
        // A low score makes joining easier. With a factor of 1, a relation of 50 gives 2 and one
        // of 100 gives 1; a disfavoured ruler makes that 40 and 20. The floor of 1 keeps a
        // relation of 0 from dividing by zero.
        double dScore = dFactor / std::max(GetRelation(pOther), 1) * 100;
        if (IsAtWarWith(pOther)) dScore *= 1.5;
        const bool bAlly = IsMilitaryAlly(pOther);
        if (!bAlly && !IsAtWarWith(pOther)) return false;
        if (bAlly && GetRelation(pOther) <= MATH_RandInt(75, 100, RAND_STREAM_MAIN)) return false;
        const CCastle* pCapital = GetCapital();
        const CCastle* pNearest =
            pCapital ? pOther->m_Castles.FindNearestByTravelCost(pCapital->GetPosition()) : nullptr;
        // Without a capital pNearest is null, so the first test also guards the use of pCapital in
        // the second.
        if (!pNearest || MATH_GetPointDistance(pCapital->GetPosition(), pNearest->GetPosition()) >= 1000) return false;
        const double pThis = GetCastleStrength();
        const double pO = pOther->GetCastleStrength();
        const int hThis = RulerStanding(m_pRuler);
        const int hO = RulerStanding(pOther->m_pRuler);
        // For an ally with relation 100 the score is 1, so the other clan needs more than three
        // times our castle strength and our ruler's standing. A favoured ruler lowers the score to
        // 0.75, but strength still needs the factor 3, while standing drops to 2.25.
        if (!(pThis * std::max(3 * dScore, 3.0) < pO && hThis * std::max(3 * dScore, 2.0) < hO && hO > 5)) return false;
    }
    // Spreads the joining over time: clan 14 can answer yes only in months whose count leaves 4
    // when divided by 5. The start date far in the past keeps the count positive for any ordinary
    // campaign date.
    const int nMonths = m_pCampaign->m_CampaignMonth.GetMonthsSince(CDate(-50000, 0));
    return nMonths % 5 == m_nId % 5;
}

// A draw of 0 refuses, 1 accepts for gold and 2 accepts for nothing. A refusal lowers the relation
// by 10 and leaves nGold as the caller set it.
bool CNation::AnswerJointAttackRequest(CNation* pOther, int nUnused, int& nGold, int& nRelationChange)
{
    (void)nUnused;
    const int r = MATH_RandInt(0, 2, RAND_STREAM_MAIN);
    nRelationChange = 0;
    // A clan already bound to a joint attack, or without a military treaty with the asker, refuses
    // whatever was drawn.
    if (r == 0 || m_nJointPartnerId != -1 || !HasMilitaryTreatyWith(pOther)) {
        nRelationChange = -10;
        AdjustRelation(pOther, -10, 21);
        return false;
    }
    nGold = 0;
    if (r == 1) {
        static const int s_anLimits[] = {50000, 150000, 200000, 250000, 300000, 350000, 400000, 450000};
        const int nPopulation = pOther->GetPopulation();
        nGold = 10000;
        for (int n = 0; n < 8; ++n) {
            // The price grows with the asker's population by the first limit not exceeded: 120000
            // people pass the 50000 step, stop at 150000 and pay 2000.
            if (nPopulation <= s_anLimits[n]) {
                nGold = 1000 * (n + 1);
                break;
            }
        }
        // Fills the step between the table's end and 500000: 480000 people pay 9000, half a
        // million or more pay 10000.
        if (nGold == 10000 && nPopulation < 500000) nGold = 9000;
    }
    return true;
}

double CNation::GetEnvoyChance(const CPerson* pEnvoy, const CNation* pOther) const
{
    if (!pEnvoy || !pOther) return 0.0;
    int nRefusals = 0;
    for (int nId : m_ReignHistory.m_RefusalList)
        if (nId == pOther->m_nId) ++nRefusals;
    const double dChance = GetChanceOfSigningTreatySuccessfully(pOther, 1, nullptr, 0, nullptr);
    // The result is in percent and is not limited to 0 to 100. With a treaty chance of 0.4, a
    // trait of 60 and two refusals on record it is 0.4 + 0.3 + 0.1 - 0.15, or 65. Each refusal of
    // this clan costs 7.5 points.
    return (dChance + ((pEnvoy->m_nTrait3 / 2) * 0.01 + 0.1) - 0.075 * nRefusals) * 100;
}

bool CNation::RollEnvoy(const CNation* pOther, const CPerson* pEnvoy) const
{
    if (pOther == this) return true;
    return MATH_RandInt(0, 100, RAND_STREAM_MAIN) <= CAMPAIGN_Trunc(GetEnvoyChance(pEnvoy, pOther));
}

bool CNation::RollNinjaReception(const CNation* pOther, const CPerson* pNinja) const
{
    if (!pNinja) return false;
    // Unlike GetRelation, a missing entry counts as 0 here. The value read is the other clan's
    // view of this one.
    int32_t nRelation = 0;
    if (pOther) pOther->m_RelationValues.Lookup(static_cast<uint32_t>(m_nId), nRelation);
    const CPerson* pRuler = GetPersonInCharge(true);
    if (!pRuler) return MATH_RandInt(1, 100, RAND_STREAM_MAIN) < nRelation + 50;
    // The factors multiply, so a relation of 0 brings the whole product to 0. The floors of 1 keep
    // the divisions defined when a trait or the popularity of the ninja would make a divisor 0.
    const double dChance = static_cast<double>(pRuler->m_nAmbition) / std::max(100 - pNinja->m_nTrait5, 1) *
                           nRelation * (100 - pRuler->m_nTrait3) * 0.01 * pRuler->m_nTrait5 /
                           std::max(pNinja->m_nTrait5, 1) * pRuler->GetPopularity() /
                           std::max(pNinja->GetPopularity(), 1);
    // The added 10 leaves a small chance when the product is 0: draws of 1 to 9 still succeed.
    return MATH_RandInt(1, 100, RAND_STREAM_MAIN) < CAMPAIGN_AddClamped(CAMPAIGN_Trunc(dChance), 10);
}
