// CNation: breaking treaties, war and peace, the chances of agreements and the signing of military,
// political and trade treaties, joint attacks and marriages.
#include <algorithm>
#include <climits>
#include <functional>
#include <vector>

#include "MainCode/Campaign/ArmyDecisionScope.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/History.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {
// Constants of one kind of treaty break.
struct SBreakRule {
    // Onlookers react only if the relation with the partner was above this value before the break.
    int nThreshold;
    // Taken off the relation before the division by nOnlookerDivisor. With the military rule, a
    // relation of 90 gives (90 - 50) / -5, so onlookers lose 8.
    int nOnlookerBase;
    int nOnlookerDivisor; // 0: the onlooker delta is -1
    int nOnlookerCause;
    // Passed to AdjustRelation, so breaker and partner both end with the lowered value.
    int nPartnerDelta;
    int nHistoryCounter;
};

// Above 75 the loss with onlookers runs from 5 at a relation of 76 to 10 at 100.
constexpr SBreakRule BREAK_MILITARY{75, 50, -5, 18, -25, HISTORY_MILITARY_TREATIES_BROKEN};
// The political rule is milder: a relation of 81 costs 1 with the onlookers and one of 100 costs
// 3.
constexpr SBreakRule BREAK_POLITICAL{80, 70, -10, 19, -15, HISTORY_POLITICAL_TREATIES_BROKEN};
// The divisor of 0 selects the flat loss of 1, so the base of 0 is not used.
constexpr SBreakRule BREAK_TRADE{90, 0, 0, 20, -10, HISTORY_TRADE_TREATIES_BROKEN};

// Rewards and penalties of one kind of agreement.
struct SSignRule {
    // Applied once by each side that signs. Where the partner signs in return through the same
    // method, the relation rises by twice this amount.
    int nRelationSuccess;
    int nRelationFailure;
    int anPopularity[3]; // ruler, prime minister, negotiator
    int anDiplomacy[3];
    // Negative shares for AdjustPopularityByFactor after a failed attempt. In each rule below the
    // one for the player is larger than the one for computer clans.
    double dPlayerFraction;
    double dComputerFraction;
    int nOfficialDrawRange; // the ruler's and prime minister's diplomacy draw; the negotiator's is 1..500
    int nHistoryCounter;    // -1: none
};

constexpr SSignRule SIGN_MILITARY{10, -15, {18, 36, 18}, {2, 2, 2}, -0.03, -0.008, 500,
                                  HISTORY_MILITARY_TREATIES_SIGNED};
constexpr SSignRule SIGN_POLITICAL{5, -10, {9, 18, 9}, {1, 2, 1}, -0.02, -0.006, 500,
                                   HISTORY_POLITICAL_TREATIES_SIGNED};
constexpr SSignRule SIGN_TRADE{3, -3, {3, 6, 3}, {1, 2, 1}, -0.01, -0.003, 500, HISTORY_TRADE_TREATIES_SIGNED};
// The draw range of 100 instead of 500 makes ruler and prime minister about five times as likely
// to lose diplomacy after a failure as under the other rules.
constexpr SSignRule SIGN_JOINT_ATTACK{10, -5, {30, 60, 30}, {1, 2, 1}, -0.05, -0.01, 100, -1};
// The relation gain is 0 because ArrangeMarriage changes the relation itself, by what already
// stands between the clans.
constexpr SSignRule SIGN_MARRIAGE{0, -15, {18, 36, 18}, {2, 2, 2}, -0.03, -0.008, 500, -1};

// The chance is turned into whole percent and compared with a draw from 1 to 100: 1.0 or more
// always succeeds, and anything below 0.01, negative values included, always fails. The draw is
// made even then, so a certain signing still takes a number from the main stream.
bool RollChance(double dChance)
{
    return MATH_RandInt(1, 100, RAND_STREAM_MAIN) <= CAMPAIGN_Trunc(dChance * 100);
}

void AdjustDiplomacy(CPerson& person, int nDelta)
{
    person.AdjustTrait2(nDelta);
}

// The ruler's and the prime minister's, then the negotiator's share of a signing.
void RewardSigners(CNation& nation, CPerson* pNegotiator, const SSignRule& rule)
{
    // Vacant posts are skipped. A negotiator who is also ruler or prime minister stands in the
    // list twice and gets both shares.
    CPerson* apSigners[3] = {nation.m_pRuler, nation.m_pPrimeMinister, pNegotiator};
    for (int n = 0; n < 3; ++n) {
        CPerson* pPerson = apSigners[n];
        if (!pPerson) continue;
        pPerson->AdjustPopularity(rule.anPopularity[n], 0);
        pPerson->m_nFame = CAMPAIGN_AddClamped(pPerson->m_nFame, rule.anPopularity[n]);
        AdjustDiplomacy(*pPerson, rule.anDiplomacy[n]);
    }
    if (rule.nHistoryCounter >= 0) nation.CountInReignHistory(rule.nHistoryCounter);
}

void PenaliseSigners(CNation& nation, CPerson* pNegotiator, const SSignRule& rule)
{
    const double dFraction = nation.IsComputerControlled() ? rule.dComputerFraction : rule.dPlayerFraction;
    CPerson* apSigners[3] = {nation.m_pRuler, nation.m_pPrimeMinister, pNegotiator};
    for (int n = 0; n < 3; ++n) {
        CPerson* pPerson = apSigners[n];
        if (!pPerson) continue;
        pPerson->AdjustPopularityByFactor(dFraction, 0);
        // Diplomacy falls by 1 only if the draw lies below the person's trait. A ruler with 80
        // loses it on draws 1 to 79, out of 500 or, for a joint attack, out of 100. A trait of 35
        // or less is spared, so failures don't wear it down further.
        const int nDraw = MATH_RandInt(1, n < 2 ? rule.nOfficialDrawRange : 500, RAND_STREAM_MAIN);
        if (nDraw < pPerson->m_nTrait2 && pPerson->m_nTrait2 > 35) AdjustDiplomacy(*pPerson, -1);
    }
}

// A missing ruler counts as not listed, so callers need not test for one.
bool ListsRuler(const CIntList& ids, const CPerson* pRuler)
{
    return pRuler && ids.Contains(pRuler->m_nId);
}
} // namespace

// The counters belong to the history record that the present ruler holds for this clan. Without a
// ruler or such a record the event is not counted.
void CNation::CountInReignHistory(int nCounter)
{
    if (!m_pRuler || nCounter < 0 || nCounter >= CHistory::COUNTER_COUNT) return;
    CHistory* pRecord = m_pRuler->m_HistoryRefs.FindLatestForSubject(m_nId);
    if (pRecord) ++pRecord->m_nCounters[nCounter];
}

// One break of a treaty of the kind. The partner, who did not break it, only loses the treaty from
// its own sets: it is neither remembered as a breaker nor charged the relation a second time.
void CNation::BreakTreaty(CNation* pPartner, int nKind, bool bTellOthers)
{
    // The kind is 0 for military, 1 for political and 2 for trade. It indexes this table and all
    // the arrays below, so they must keep the same order.
    static const SBreakRule* const s_apRules[] = {&BREAK_MILITARY, &BREAK_POLITICAL, &BREAK_TRADE};
    if (!pPartner || nKind < 0 || nKind > 2) return;
    CIntSet* apSets[] = {&m_MilitaryTreaties, &m_PoliticalTreaties, &m_TradeTreaties};
    CIntSet* apBroken[] = {&m_BrokenMilitaryTreaties, &m_BrokenPoliticalTreaties, &m_BrokenTradeTreaties};
    std::map<int, CDate>* apDates[] = {&m_MilitaryTreatyDates, &m_PoliticalTreatyDates, &m_TradeTreatyDates};
    const SBreakRule& rule = *s_apRules[nKind];
    const int nPartnerId = pPartner->m_nId;
    // Without a treaty of this kind nothing happens and nobody is charged. EndTreatiesForWar
    // relies on this when it breaks all three kinds without asking.
    if (!apSets[nKind]->Contains(nPartnerId)) return;
    apBroken[nKind]->Insert(nPartnerId);
    // Only a broken military treaty enters the reign's list, the one that the signing chances read
    // later, where it weighs heavily against any agreement.
    if (nKind == 0) m_ReignHistory.m_BrokenTreatyList.push_back(nPartnerId);
    // The relation is read before the partner's penalty below, since the onlookers judge by how
    // close the two clans were until now.
    const int r = GetRelation(pPartner);
    if (bTellOthers && r > rule.nThreshold && m_pCampaign) {
        const int nDelta = rule.nOnlookerDivisor ? (r - rule.nOnlookerBase) / rule.nOnlookerDivisor : -1;
        const CNationList onlookers = m_pCampaign->m_NationList;
        for (CNation* pOther : onlookers) {
            if (!pOther || pOther == this || pOther == pPartner) continue;
            // Our other military allies do not hold the break of a military treaty against us. For
            // political and trade treaties they react like everyone else.
            if (nKind == 0 && (IsMilitaryAlly(pOther) || pOther->IsMilitaryAlly(this))) continue;
            pOther->AdjustRelation(this, nDelta, rule.nOnlookerCause);
        }
    }
    apSets[nKind]->Remove(nPartnerId);
    apDates[nKind]->erase(nPartnerId);
    AdjustRelation(pPartner, rule.nPartnerDelta, 2);
    CIntSet* apPartnerSets[] = {&pPartner->m_MilitaryTreaties, &pPartner->m_PoliticalTreaties,
                                &pPartner->m_TradeTreaties};
    std::map<int, CDate>* apPartnerDates[] = {&pPartner->m_MilitaryTreatyDates, &pPartner->m_PoliticalTreatyDates,
                                              &pPartner->m_TradeTreatyDates};
    apPartnerSets[nKind]->Remove(m_nId);
    apPartnerDates[nKind]->erase(m_nId);
    CountInReignHistory(rule.nHistoryCounter);
}

void CNation::BreakMilitaryTreaty(CNation* pPartner, int nCause, int nUnused, bool bTellOthers)
{
    (void)nCause;
    (void)nUnused;
    // The cause has no effect on the outcome: kind and bTellOthers alone decide what the break
    // costs.
    BreakTreaty(pPartner, 0, bTellOthers);
}

void CNation::BreakPoliticalTreaty(CNation* pPartner, int nUnused, bool bTellOthers)
{
    (void)nUnused;
    BreakTreaty(pPartner, 1, bTellOthers);
}

void CNation::BreakTradeTreaty(CNation* pPartner, int nUnused, bool bTellOthers)
{
    (void)nUnused;
    BreakTreaty(pPartner, 2, bTellOthers);
}

// The declarer's reputation with the campaign's clans; whether anyone changed his view.
bool CNation::ApplyWarReputation(CNation* pTarget, CNation* pInstigator)
{
    // The clan that is blamed is the instigator if there is one. When that is another clan, this
    // clan counts as the one wronged; otherwise the target does.
    CNation* pJudged = pInstigator ? pInstigator : this;
    CNation* pVictim = pInstigator && pInstigator != this ? this : pTarget;
    const bool bRecent = pJudged->HasRecentMilitaryTreaty(pVictim, 2);
    const bool bFriendly = pJudged->IsFriendlyWith(pVictim);
    // Attacking a partner whose military treaty was signed within the last two years costs 35
    // instead of 10.
    int nPenalty = bRecent ? -35 : -10;
    // Only the player's clan pays for having its armies in place: one of them within 60 of a
    // target's castle adds 25, which makes 35 or 60 in all.
    if (m_pCampaign && m_nId == m_pCampaign->m_nPlayerNationID) {
        bool bFound = false;
        for (const CCastle* pCastle : pTarget->m_Castles) {
            if (!pCastle || bFound) continue;
            for (const CWorldArmy* pArmy : m_pCampaign->m_ArmyList)
                if (pArmy && pArmy->GetNation() == this &&
                    MATH_IsWithinDistance(pArmy->GetPosition(), pCastle->GetPosition(), 60)) {
                    bFound = true;
                    break;
                }
        }
        if (bFound) nPenalty -= 25;
    }
    // The penalty worked out above applies only if the blamed clan broke faith, by a recent treaty
    // or by being friendly. A war between clans that were neither costs no reputation.
    if (!(bRecent || bFriendly) || !m_pCampaign) return false;
    const CNationList clans = m_pCampaign->m_NationList;
    // All clans except the blamed one react, the attacked clan included.
    for (CNation* pOther : clans)
        if (pOther && pOther != pJudged) pOther->AdjustRelation(pJudged, nPenalty, 14);
    return true;
}

// A strong clan bullying a weak one: its neighbours think less of it and close ranks.
void CNation::ApplyBullyingEffects(CNation* pTarget)
{
    CNationList neighbours;
    GetNeighbours(neighbours, 95);
    for (CNation* pNeighbour : neighbours) {
        if (!pNeighbour) continue;
        // A neighbour already at war with the target welcomes the attack and is not drawn into the
        // loss below.
        if (pNeighbour != pTarget && pNeighbour->m_Enemies.Contains(pTarget->m_nId)) {
            AdjustRelation(pNeighbour, 10, 15);
            continue;
        }
        // The loss grows with the distance from 74 and is cut towards zero: a relation of 50 costs
        // 6, 70 costs 1, and 71 to 74 cost nothing. Military allies are left out.
        const int nRel = pNeighbour->GetRelation(this);
        if (pNeighbour != this && nRel < 75 && !m_MilitaryTreaties.Contains(pNeighbour->m_nId))
            AdjustRelation(pNeighbour, (nRel - 74) / 4, 15);
    }
    // The clans raised so far, kept sorted for the look-ups only.
    std::vector<const CNation*> raised;
    // The search needs the vector sorted by the same std::less that the insertion below uses. The
    // loops walk the neighbour list and not this vector, so the order of the pointers in memory
    // does not affect the result.
    auto isRaised = [&raised](const CNation* p) {
        return std::binary_search(raised.begin(), raised.end(), p, std::less<const CNation*>());
    };
    for (CNation* pFirst : neighbours) {
        if (!pFirst || pFirst == this) continue;
        for (CNation* pSecond : neighbours) {
            if (!pSecond || pSecond == pFirst || isRaised(pSecond)) continue;
            // AdjustRelation changes both sides, so one call per pair is enough. Marking pFirst as
            // raised keeps it from coming up later as pSecond: with A, B and C, the pairs A-B and
            // A-C are raised on A's turn and B-C on B's.
            if (pSecond->GetRelation(pFirst) > 15 && !pSecond->m_Enemies.Contains(pFirst->m_nId)) {
                pSecond->AdjustRelation(pFirst, 15, 15);
                if (!isRaised(pFirst))
                    raised.insert(std::upper_bound(raised.begin(), raised.end(), pFirst, std::less<const CNation*>()),
                                  pFirst);
            }
        }
    }
}

// Called for each side in turn by DeclareWar. The first call also removes the treaties from the
// partner's sets, so the second finds none to break and only the side that declares war is counted
// as the breaker.
void CNation::EndTreatiesForWar(CNation* pTarget)
{
    BreakMilitaryTreaty(pTarget, 20, 0, true);
    BreakTradeTreaty(pTarget, 0, true);
    BreakPoliticalTreaty(pTarget, 0, true);
    // A treaty ended by war is not kept in the three broken sets, but a military one stays in the
    // reign's m_BrokenTreatyList.
    for (CIntSet* pSet : {&m_BrokenMilitaryTreaties, &m_BrokenPoliticalTreaties, &m_BrokenTradeTreaties})
        pSet->Remove(pTarget->m_nId);
    // This sets one direction only. The call made on the target sets the other, and it must come
    // after the breaks, which still change the value.
    m_RelationValues.Set(static_cast<uint32_t>(pTarget->m_nId), 0);
}

// Settles the reputation, ends the treaties, enters the war on both sides and then makes clans
// allied to both choose one. The reputation step must come before the treaties end, because it
// reads the treaty dates and relations that EndTreatiesForWar wipes out.
void CNation::DeclareWar(CNation* pTarget, int nReason, CPerson* pPerson, bool* pbNotified, CNation* pInstigator)
{
    (void)pPerson;
    LOG_Write(25, "Entering CNation::DeclareWar():\n");
    // A war standing in either set is enough to stop here. In that case pbNotified keeps the value
    // the caller gave it.
    if (!pTarget || pTarget == this || pTarget->m_Enemies.Contains(m_nId) || m_Enemies.Contains(pTarget->m_nId))
        return;
    if (pbNotified) *pbNotified = false;
    if (ApplyWarReputation(pTarget, pInstigator) && pbNotified) *pbNotified = true;
    // Takes more than three times the target's castle strength: 300 against 100 is not bullying
    // yet, 301 is.
    if (GetCastleStrength() > 3LL * pTarget->GetCastleStrength()) ApplyBullyingEffects(pTarget);
    EndTreatiesForWar(pTarget);
    pTarget->EndTreatiesForWar(this);
    m_Enemies.Insert(pTarget->m_nId);
    pTarget->m_Enemies.Insert(m_nId);
    if (m_pCampaign) CArmyDecisionScope::NoteChange(*m_pCampaign);
    if (m_pCampaign) {
        const CNationList clans = m_pCampaign->m_NationList;
        for (CNation* pBound : clans) {
            // Picks the clans that have a military treaty with both sides. The two wars must
            // already be entered at this point, but these clans are not yet part of either.
            if (!pBound || pBound->GetRelationKind(this) != 4 || !pBound->m_MilitaryTreaties.Contains(pTarget->m_nId))
                continue;
            // Both chances are taken before any treaty is broken, as a break would change them.
            // The ally drops the side it is more inclined to fight, and on a tie it drops the
            // declarer.
            const int a = pBound->GetChanceToDeclareWar(pTarget);
            const int b = pBound->GetChanceToDeclareWar(this);
            CNation* pDropped = a > b ? pTarget : this;
            CNation* pKept = a > b ? this : pTarget;
            pBound->BreakMilitaryTreaty(pDropped, 20, 0, true);
            // Comes on top of the 25 that the break itself takes from the relation.
            pBound->AdjustRelation(pDropped, -10, 16);
            pBound->AdjustRelation(pKept, 25, 16);
        }
        m_pCampaign->m_RelationEvents.AddDeclarationOfWar(m_nId, pTarget->m_nId, pTarget->m_bComputerLed, nReason);
    }
    if (m_pRuler && pTarget->m_pRuler) {
        // The rulers stop favouring each other. A name left in the list would make
        // GetChanceToDeclareWar return 0 and a signing chance 1.0 for this pair.
        m_pRuler->m_Memory.m_FavouredIds.remove(pTarget->m_pRuler->m_nId);
        pTarget->m_pRuler->m_Memory.m_FavouredIds.remove(m_pRuler->m_nId);
    }
    LOG_Write(25, "Leaving CNation::DeclareWar()\n");
}

// A negative dChance asks the method to work the chance out; callers that have already settled the
// peace pass 1.0. Rewards and penalties go to the other clan's ruler, and this clan's own ruler
// gets his share when the other side makes peace in return.
bool CNation::MakePeace(CNation* pOther, int nCause, CPerson* pNegotiator, double dChance, double dBonus)
{
    (void)nCause;
    if (!pOther) return false;
    // The items make the peace certain and lift the relation to 100 first, replacing even a chance
    // the caller passed in.
    if (HoldsTreatyItems()) {
        dChance = 1.0;
        AdjustRelation(pOther, 100, 1);
        pOther->AdjustRelation(this, 100, 1);
    } else if (dChance < 0) {
        dChance = GetChanceOfSigningTreatySuccessfully(pOther, 4, pNegotiator, dBonus, nullptr);
    }
    const int nDraw = MATH_RandInt(1, 100, RAND_STREAM_MAIN);
    CPerson* pOtherRuler = pOther->m_pRuler;
    // A chance of 1.0 passes each draw from 1 to 100. Nothing about the war has been changed yet,
    // so a failure costs only popularity and diplomacy.
    if (!(dChance * 100 >= nDraw)) {
        if (pOtherRuler) {
            pOtherRuler->AdjustPopularityByFactor(-0.05, 0);
            AdjustDiplomacy(*pOtherRuler, -1);
        }
        if (pNegotiator) {
            pNegotiator->AdjustPopularityByFactor(-0.01, 0);
            AdjustDiplomacy(*pNegotiator, -1);
        }
        return false;
    }
    // Must come before the return call below. The other clan's MakePeace then no longer finds
    // itself among our enemies and does not call back again.
    m_Enemies.Remove(pOther->m_nId);
    if (m_pCampaign) CArmyDecisionScope::NoteChange(*m_pCampaign);
    AdjustRelation(pOther, 25, 17);
    // The return call adds another 25 to the relation, so a war that stood at 0 ends at 50. It
    // passes no negotiator, which keeps him from being rewarded twice.
    if (pOther->m_Enemies.Contains(m_nId)) pOther->MakePeace(this, 8, nullptr, 1.0, 0.0);
    // While the clan stands in this list, GetChanceToDeclareWar returns 0 for it unless the other
    // ruler's memory decides first.
    m_ReignHistory.m_PeaceList.push_back(pOther->m_nId);
    if (pOtherRuler) {
        LOG_Write(100, "Adjusting popularity of ruler %s by %d\n", pOtherRuler->m_szFullName, 3);
        pOtherRuler->AdjustPopularity(3, 0);
        pOtherRuler->m_nFame = CAMPAIGN_AddClamped(pOtherRuler->m_nFame, 3);
        AdjustDiplomacy(*pOtherRuler, 1);
    }
    if (pNegotiator) {
        pNegotiator->AdjustPopularity(3, 0);
        pNegotiator->m_nFame = CAMPAIGN_AddClamped(pNegotiator->m_nFame, 3);
        AdjustDiplomacy(*pNegotiator, 1);
    }
    return true;
}

// Adds up strength, treaties, relation and recent alliance. The sum is not limited to 0 to 100: it
// can be negative or above 100, and callers compare two such values or test the sign.
int CNation::GetChanceToDeclareWar(const CNation* pOther) const
{
    if (!pOther) return 0;
    const CPerson* pR1 = m_pRuler;
    const CPerson* pR2 = pOther->m_pRuler;
    // A military treaty signed within the last year keeps the other ruler's likes and dislikes
    // from deciding alone.
    if (!HasRecentMilitaryTreaty(pOther, 1) && pR2) {
        if (ListsRuler(pR2->m_Memory.m_DisfavouredIds, pR1)) return 100;
        if (ListsRuler(pR2->m_Memory.m_FavouredIds, pR1)) return 0;
    }
    if (m_ReignHistory.m_PeaceList.Contains(pOther->m_nId)) return 0;
    int nByRecent = 0;
    // The shortest span is tested first, because a treaty from the last year would also pass the
    // tests for two and three years.
    if (HasRecentMilitaryTreaty(pOther, 1))
        nByRecent = -90;
    else if (HasRecentMilitaryTreaty(pOther, 2))
        nByRecent = -40;
    else if (HasRecentMilitaryTreaty(pOther, 3))
        nByRecent = -10;
    const int nByFriend = 100 - GetRelation(pOther);
    const long long s = GetBlendedStrength();
    const long long t = pOther->GetBlendedStrength();
    if (s + t == 0) return 0;
    const double dFactor = (pR1 ? pR1->GetTraitFactor() : 1.0) + 0.5;
    // Both parts are cut to whole numbers before they are multiplied. Without a ruler the factor
    // 1.5 counts as 1, and strengths of 300 against 100 give 30000 / 401, cut to 74.
    const int nByStr = CAMPAIGN_Trunc(dFactor) * CAMPAIGN_Trunc(s * 100.0 / static_cast<double>(s + t + 1));
    int nByTreaty = 0;
    if (m_MilitaryTreaties.Contains(pOther->m_nId)) nByTreaty -= 60;
    if (m_PoliticalTreaties.Contains(pOther->m_nId)) nByTreaty -= 25;
    if (m_TradeTreaties.Contains(pOther->m_nId)) nByTreaty -= 10;
    // With that 74, a trade treaty and a relation of 40, the total is 74 - 10 + 60, or 124.
    const int nTotal = nByStr + nByTreaty + nByFriend + nByRecent;
    LOG_Write(100,
              "Getting Chance for nation %d to declare war on nation %d: (byFriend:%d, byStr:%d, byTreaty:%d) "
              "Total:%d\n",
              m_nId, pOther->m_nId, nByFriend, nByStr, nByTreaty, nTotal);
    return nTotal;
}

// Returns a fraction, not a percentage, and it may lie below 0 or above 1. The callers here use
// kind 1 for military, 2 for political and 3 for trade treaties, 4 for peace, 6 for a joint attack
// and 7 for marriage.
double CNation::GetChanceOfSigningTreatySuccessfully(const CNation* pOther, int nKind, const CPerson* pNegotiator,
                                                     double dBonus, const CPerson* pSpouse) const
{
    if (!pOther) return 0.0;
    const CPerson* pR1 = m_pRuler;
    const CPerson* pR2 = pOther->m_pRuler;
    // It is the memory of the ruler being asked that counts, and his dislike is looked at before
    // his favour.
    if (pR2 && ListsRuler(pR2->m_Memory.m_DisfavouredIds, pR1)) return 0.0;
    if (pR2 && ListsRuler(pR2->m_Memory.m_FavouredIds, pR1)) return 1.0;
    if (nKind == 0 || nKind == 5) return 1.0;
    // A joint attack is judged by the partner's own wish for war on the first war target. If no
    // such target is found, the general reckoning below applies.
    if (nKind == 6 && m_Assessment.m_nFirstWarTarget > 0 && m_pCampaign) {
        const CNation* pTarget = m_pCampaign->m_NationList.FindByID(m_Assessment.m_nFirstWarTarget);
        if (pTarget) {
            const int g = pOther->GetChanceToDeclareWar(pTarget);
            const int a = pOther->GetChanceToDeclareWar(this);
            // If the partner's chance of war is 80 against the target and 30 against us, the
            // result is 0.5. A partner with no wish to fight the target gives 0.
            return g > 0 ? (g - a) * 0.01 : 0.0;
        }
    }
    LOG_Write(25, "Entering CNation::GetChanceOfSigningTreatySuccessfully():\n");
    double dBase = 0.1;
    if (nKind == 1) dBase = 0.35;
    if (nKind == 6) dBase = 0.05;
    // A marriage starts from the spouse's trait: 60 gives 0.6.
    if (nKind == 7) dBase = pSpouse ? pSpouse->m_nTrait3 * 0.01 : 0.1;
    if (nKind == 4) {
        const bool bBlended = pR2 && pR2->m_nTrait3 >= 50;
        const double dOther = bBlended ? pOther->GetBlendedStrength() : pOther->m_Castles.GetTotalStrength();
        const double dMine = bBlended ? GetBlendedStrength() : m_Castles.GetTotalStrength();
        // For peace the base is the other clan's share of the combined strength, so the weaker
        // side asks with better prospects. The cap of 0.95 applies before the bonus, and two clans
        // without strength give 0.
        dBase = dMine + dOther > 0 ? std::min(dOther / (dMine + dOther), 0.95) : 0.0;
    }
    dBase += dBonus;
    if (m_MilitaryTreaties.Contains(pOther->m_nId)) dBase += 0.25;
    // It does not matter which of the two broke the treaty. The loss of 1.0 outweighs the bases
    // set above unless a bonus or a treaty makes up for it.
    if (m_ReignHistory.m_BrokenTreatyList.Contains(pOther->m_nId) ||
        pOther->m_ReignHistory.m_BrokenTreatyList.Contains(m_nId))
        dBase -= 1.0;
    // A relation of 50 leaves the base unchanged, 100 doubles it and 0 cancels it. For a military
    // treaty at relation 60, 0.35 becomes 0.42.
    const double dValue = GetRelation(pOther) * dBase * 0.02;
    double n = 0.0;
    if (pNegotiator) {
        n = pNegotiator->m_nPoliticalSkill * 0.01;
        if (pNegotiator->m_nJob == JOB_NINJA && (pNegotiator->m_nSpecialAbilities & 0x800)) n += 0.25;
    }
    int nSkill = pR2 ? pR2->m_nPoliticalSkill : 0;
    // The negotiator faces the better of the other clan's ruler and prime minister.
    if (pOther->m_pPrimeMinister) nSkill = std::max(nSkill, pOther->m_pPrimeMinister->m_nPoliticalSkill);
    const double d = nSkill * 0.01;
    LOG_Write(25, "Leaving CNation::GetChanceOfSigningTreatySuccessfully()\n");
    // Skill shifts the result only slightly: 80 against 50 adds 0.06. Without a negotiator n is 0,
    // and the other side's skill counts fully against the signing.
    return dValue + (n - d) * 0.2;
}

// Weighs a new alliance against those that it would endanger. The list conflicting is an output:
// it returns the allies that SignMilitaryTreaty later drops in favour of the new partner, and it
// is emptied even when the answer is 0.
double CNation::GetChanceOfSigningMilitaryTreatyOverOtherAllies(const CNation* pOther, CNationList& conflicting) const
{
    conflicting.Clear(false);
    if (!pOther || !m_pCampaign) return 0.0;
    if (m_ReignHistory.m_BrokenTreatyList.Contains(pOther->m_nId) ||
        pOther->m_ReignHistory.m_BrokenTreatyList.Contains(m_nId))
        return 0.0;
    LOG_Write(25, "Entering CNation::GetChanceOfSigningMilitaryTreatyOverOtherAllies():\n");
    double dResult = 0.0;
    CNationList commonEnemies;
    GetCommonEnemies(pOther, commonEnemies);
    // A shared enemy alone gives more than the 1.0 that WantsMilitaryTreatyWith asks for. Without
    // one the result cannot rise above 0.
    if (!commonEnemies.empty()) dResult = 1.05;
    CNationList allies;
    for (CNation* pClan : m_pCampaign->m_NationList)
        if (pClan && pClan != this && pClan->GetRelationFlag(this) == 16) allies.Add(pClan);
    // An ally conflicts if it is at war with the candidate and we would sooner fight that ally
    // than the candidate. Other allies at war with the candidate are not listed.
    for (CNation* pAlly : allies)
        if (pAlly != pOther && pAlly->m_Enemies.Contains(pOther->m_nId) &&
            GetChanceToDeclareWar(pAlly) > GetChanceToDeclareWar(pOther))
            conflicting.Add(pAlly);
    if (!allies.empty()) {
        // Relation times strength serves as the worth of an ally. One conflicting ally worth more
        // than the candidate turns 1.05 into 0.20.
        const double v = static_cast<double>(GetRelation(pOther)) * pOther->GetBlendedStrength();
        double dSum = 0.0;
        for (const CNation* pClan : conflicting) {
            dSum += pClan->GetBlendedStrength();
            if (static_cast<double>(GetRelation(pClan)) * pClan->GetBlendedStrength() > v) dResult -= 0.85;
        }
        // Taken off once more if the conflicting allies together are stronger than the candidate,
        // so both deductions turn 1.05 into -0.65.
        if (dSum > pOther->GetBlendedStrength()) dResult -= 0.85;
    }
    LOG_Write(25, "Leaving CNation::GetChanceOfSigningMilitaryTreatyOverOtherAllies():\n");
    return dResult;
}

// The ruler's likes decide first, then the policy, then relation and situation. The caller asks
// the clan that would receive the offer, and a yes makes the signing certain.
bool CNation::WantsMilitaryTreatyWith(const CNation* pOther) const
{
    if (!pOther || !m_pCampaign) return false;
    if (m_pRuler && ListsRuler(m_pRuler->m_Memory.m_DisfavouredIds, pOther->m_pRuler)) return false;
    if (m_pRuler && ListsRuler(m_pRuler->m_Memory.m_FavouredIds, pOther->m_pRuler)) return true;
    // These four bits match the four situations worked out below, so a policy that covers them all
    // agrees at once.
    if ((m_nPolicyFlags & 0xF) == 0xF) return true;
    int nThreshold = 75;
    // The first of the strongest, as the front of the list sorted by castle strength.
    const CNation* pFirst = m_pCampaign->m_NationList.FindStrongest(-1);
    const size_t nAll = m_pCampaign->m_CastleList.size();
    // Facing a larger enemy that holds more than 40 % of all castles, a small clan asks less of an
    // ally: with 10 castles the threshold falls from 75 to 40.
    if (pFirst && pFirst != this && pFirst->GetCastleCount() > 0.4 * static_cast<double>(nAll) &&
        IsAtWarWith(pFirst) && pFirst->GetCastleCount() > GetCastleCount())
        nThreshold = GetCastleCount() > 45 ? 75 : GetCastleCount() + 30;
    int nSituation = 0;
    if (IsDistant(pOther, INT_MAX)) nSituation |= 0x1;
    if (IsAdjacent(pOther)) nSituation |= 0x2;
    if (2LL * GetBlendedStrength() < pOther->GetBlendedStrength() && GetMinCastleDistance(pOther) < INT_MAX)
        nSituation |= 0x8;
    if (IsPreyWithin(pOther, INT_MAX)) nSituation |= 0x4;
    // Each situation the policy welcomes lowers the threshold by 15, so two of them bring 75 down
    // to 45.
    for (int nBit : {0x1, 0x2, 0x4, 0x8})
        if ((nSituation & nBit) && (m_nPolicyFlags & nBit)) nThreshold -= 15;
    // Comes after the early answers above, so a favoured ruler or a policy with all four bits gets
    // a yes even during a war.
    if (IsAtWarWith(pOther)) return false;
    CNationList conflicting;
    if (GetRelation(pOther) > nThreshold && GetChanceOfSigningMilitaryTreatyOverOtherAllies(pOther, conflicting) >= 1.0)
        return true;
    // The last way to a yes: no situation may fall outside the policy. A clan to which none of the
    // four applies passes too.
    return (nSituation & ~m_nPolicyFlags) == 0;
}

// A negative dChance asks for the chance to be worked out. The other clan signs in return through
// this same method, and with bExtend its allies join as well.
bool CNation::SignMilitaryTreaty(CNation* pOther, int nCause, double dChance, CPerson* pNegotiator, double dBonus,
                                 bool bExtend)
{
    if (!pOther || pOther == this || pOther->m_Enemies.Contains(m_nId) || m_MilitaryTreaties.Contains(pOther->m_nId))
        return false;
    if (HoldsTreatyItems()) {
        AdjustRelation(pOther, 100, 1);
        pOther->AdjustRelation(this, 100, 1);
        dChance = 1.0;
    }
    CNationList conflicting;
    // Only this branch can fill conflicting. When the chance is given or the other clan wants the
    // treaty anyway, no ally is dropped further down.
    if (dChance < 0)
        dChance = pOther->WantsMilitaryTreatyWith(this)
                      ? 1.0
                      : GetChanceOfSigningTreatySuccessfully(pOther, 1, pNegotiator, dBonus, nullptr) +
                            GetChanceOfSigningMilitaryTreatyOverOtherAllies(pOther, conflicting);
    if (!RollChance(dChance)) {
        AdjustRelation(pOther, SIGN_MILITARY.nRelationFailure, 1);
        PenaliseSigners(*this, pNegotiator, SIGN_MILITARY);
        return false;
    }
    // Entered before the other clan is asked to sign in return, so its call finds the treaty here
    // and does not call back.
    m_MilitaryTreaties.Insert(pOther->m_nId);
    if (m_pCampaign) GetTreatyDate(m_MilitaryTreatyDates, pOther->m_nId) = m_pCampaign->m_CampaignMonth;
    AdjustRelation(pOther, SIGN_MILITARY.nRelationSuccess, 1);
    for (CNation* pConflicting : conflicting) BreakMilitaryTreaty(pConflicting, 16, 0, true);
    // With no negotiator passed, only ruler and prime minister of the other clan are rewarded. Its
    // call raises the relation by another 10, which makes 20 for the treaty.
    if (!pOther->m_MilitaryTreaties.Contains(m_nId)) pOther->SignMilitaryTreaty(this, nCause, 1.0, nullptr, 0.0, false);
    RewardSigners(*this, pNegotiator, SIGN_MILITARY);
    if (bExtend && m_pCampaign) {
        const CNationList clans = m_pCampaign->m_NationList;
        for (CNation* pAlly : clans) {
            if (!pAlly || pAlly == this || pAlly->GetRelationFlag(pOther) != 16) continue;
            // Peace has to come first, because the signing refuses a clan that still has the other
            // among its enemies.
            if (pAlly->m_Enemies.Contains(m_nId)) pAlly->MakePeace(this, 4, nullptr, 1.0, 0.0);
            // bExtend is false here, so the chain ends with the direct allies of the new partner.
            pAlly->SignMilitaryTreaty(this, 12, 1.0, nullptr, 0.0, false);
        }
    }
    return true;
}

// Kind 2 is a political treaty; any other value is handled as trade. The callers pass 2 and 3.
bool CNation::SignMinorTreaty(CNation* pOther, int nKind, double dChance, CPerson* pNegotiator)
{
    if (!pOther || pOther == this || pOther->m_Enemies.Contains(m_nId)) return false;
    const bool bPolitical = nKind == 2;
    CIntSet& set = bPolitical ? m_PoliticalTreaties : m_TradeTreaties;
    if (set.Contains(pOther->m_nId)) return false;
    const SSignRule& rule = bPolitical ? SIGN_POLITICAL : SIGN_TRADE;
    if (dChance < 0) {
        CNationList conflicting;
        // A shared enemy can add 1.05 and make the signing all but certain. The floor of 0 keeps
        // conflicts with allies from lowering the chance, and the list of those allies is not
        // used, as a minor treaty drops nobody.
        dChance = GetChanceOfSigningTreatySuccessfully(pOther, nKind, pNegotiator, 0.0, nullptr) +
                  std::max(GetChanceOfSigningMilitaryTreatyOverOtherAllies(pOther, conflicting), 0.0);
    }
    if (!RollChance(dChance)) {
        AdjustRelation(pOther, rule.nRelationFailure, 1);
        PenaliseSigners(*this, pNegotiator, rule);
        return false;
    }
    // As with the military treaty, the entry must stand before the other clan signs in return, or
    // the two calls would go on without end.
    set.Insert(pOther->m_nId);
    if (m_pCampaign)
        GetTreatyDate(bPolitical ? m_PoliticalTreatyDates : m_TradeTreatyDates, pOther->m_nId) =
            m_pCampaign->m_CampaignMonth;
    AdjustRelation(pOther, rule.nRelationSuccess, 1);
    const CIntSet& otherSet = bPolitical ? pOther->m_PoliticalTreaties : pOther->m_TradeTreaties;
    if (!otherSet.Contains(m_nId)) pOther->SignMinorTreaty(this, nKind, 1.0, nullptr);
    RewardSigners(*this, pNegotiator, rule);
    return true;
}

bool CNation::SignPoliticalTreaty(CNation* pOther, double dChance, CPerson* pNegotiator)
{
    return SignMinorTreaty(pOther, 2, dChance, pNegotiator);
}

bool CNation::SignTradeTreaty(CNation* pOther, double dChance, CPerson* pNegotiator)
{
    return SignMinorTreaty(pOther, 3, dChance, pNegotiator);
}

// Binds both clans to a target and sends the partner to war at once. This clan's own declaration
// is not made here.
bool CNation::SignJointAttack(CNation* pPartner, double dChance, CPerson* pNegotiator, CNation* pTarget)
{
    LOG_Write(25, "Entering CNation::SignJointAttack():\n");
    // A partner already bound to an attack on this target is not asked again, and nobody is
    // penalised for it.
    if (!pPartner || !pTarget || pPartner->m_nJointTargetId == pTarget->m_nId) {
        LOG_Write(25, "Leaving CNation::SignJointAttack()\n");
        return false;
    }
    if (dChance < 0) dChance = GetChanceOfSigningTreatySuccessfully(pPartner, 6, pNegotiator, 0.0, nullptr);
    if (!RollChance(dChance)) {
        AdjustRelation(pPartner, SIGN_JOINT_ATTACK.nRelationFailure, 1);
        PenaliseSigners(*this, pNegotiator, SIGN_JOINT_ATTACK);
        LOG_Write(25, "Leaving CNation::SignJointAttack(), return false\n");
        return false;
    }
    const CDate today = m_pCampaign ? m_pCampaign->m_CampaignMonth : CDate();
    m_TradeTreaties.Insert(pPartner->m_nId);
    GetTreatyDate(m_TradeTreatyDates, pPartner->m_nId) = today;
    AdjustRelation(pPartner, SIGN_JOINT_ATTACK.nRelationSuccess, 1);
    RewardSigners(*this, pNegotiator, SIGN_JOINT_ATTACK);
    // With the partner id set, both clans refuse further requests in AnswerJointAttackRequest
    // until it is -1 again.
    for (CNation* pClan : {pPartner, this}) {
        pClan->m_JointTargetDate = today;
        pClan->m_nJointPartnerId = m_nId;
        pClan->m_nJointTargetId = pTarget->m_nId;
    }
    // Only a computer-led partner has its policy and first war target changed; a player keeps his
    // own plans.
    if (pPartner->IsComputerControlled()) {
        pPartner->m_nPolicyFlags |= 0x80000;
        pPartner->m_Assessment.m_nFirstWarTarget = pTarget->m_nId;
    }
    const int nReason = IsRulerOfHighestFamily() ? 34 : 35;
    // If the partner is already at war with the target, DeclareWar returns at once and the
    // agreement stands all the same.
    pPartner->DeclareWar(pTarget, nReason, pPartner->m_pPrimeMinister, nullptr, nullptr);
    LOG_Write(25, "Leaving CNation::SignJointAttack()\n");
    return true;
}

// Marries the two and then improves the standing between their clans by one step: allies grow
// closer, enemies make peace and the rest become allies.
bool CNation::ArrangeMarriage(CNation* pOther, double dChance, CPerson* pNegotiator, CPerson* pFirst,
                              CPerson* pSecond, double dBonus)
{
    if (!pOther || !pFirst || !pSecond) return false;
    if (dChance < 0) {
        // The spouse from this clan is the one whose trait sets the base chance; if pFirst belongs
        // to another clan, pSecond is taken.
        const CPerson* pSpouse = pFirst->m_nNationId == m_nId ? pFirst : pSecond;
        dChance = pOther->WantsMilitaryTreatyWith(this)
                      ? 1.0
                      : GetChanceOfSigningTreatySuccessfully(pOther, 7, pNegotiator, dBonus, pSpouse);
    }
    if (!RollChance(dChance)) {
        AdjustRelation(pOther, SIGN_MARRIAGE.nRelationFailure, 1);
        PenaliseSigners(*this, pNegotiator, SIGN_MARRIAGE);
        return false;
    }
    CPerson::Marry(pFirst, pSecond);
    // Read after the roll and before the relation changes, since it picks which of the three
    // outcomes follows. The calls on the other clan pass a chance of 1.0, because the marriage has
    // already settled the matter.
    const int nFlag = GetRelationFlag(pOther);
    if (nFlag == 0x10)
        AdjustRelation(pOther, 10, 23);
    else if (!(nFlag & 0x1))
        pOther->SignMilitaryTreaty(this, 11, 1.0, nullptr, 0.0, false);
    else
        pOther->MakePeace(this, 3, nullptr, 1.0, 0.0);
    RewardSigners(*this, pNegotiator, SIGN_MARRIAGE);
    return true;
}
