// CNation: the clan's turn update (assessment, population record, drift of its officials' traits and
// of its relations), the yearly gifts, its officials and the marriage ties between clans.
#include <cmath>
#include <cstdlib>
#include <map>
#include <unordered_map>
#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/FamilyIndex.h"
#include "MainCode/Persons/Person.h"
#include "Math/RandStream.h"

namespace {
// Runs a clan's turn, hands out its gifts and counts its marriage ties to other clans. The turn
// update first rebuilds the assessment and records the population, then drifts officials'
// steadiness, and last moves the relation with each other clan. The tie map is built once and
// passed to that last step. The random decisions come from one shared stream, so the order and
// number of draws are part of the outcome. Officials and governors gathered into one list serve
// both the steadiness drift and the gifts.
constexpr int POPULATION_HISTORY_LENGTH = 12;
constexpr int ARMY_NEAR_DISTANCE = 500;
constexpr int GIFT_COST = 100;
// Applies to each of the two gift passes on its own, so one call hands out at most 32 gifts.
constexpr int GIFTS_PER_PASS = 16;

// Adding, dropping or reordering a call shifts what later draws on the main stream return.
int Draw(int nLo, int nHi)
{
    return MATH_RandInt(nLo, nHi, RAND_STREAM_MAIN);
}

// The clan's castles refresh their nearby armies from the clan's candidates; a castle listed with the
// clan but owned by another scans every army.
void RefreshNearbyArmiesOfCastles(const CNation& clan, const std::vector<CWorldArmy*>& candidates)
{
    for (CCastle* pCastle : clan.m_Castles) {
        if (!pCastle) continue;
        if (pCastle->GetNation() == &clan)
            pCastle->RefreshNearbyArmiesAmong(candidates, 2);
        else
            pCastle->RefreshNearbyArmies(2);
    }
}
} // namespace

void CNation::TurnUpdate(const CFamilyIndex* pIndex, const std::vector<SCastleTotals>* pTotals)
{
    if (!m_pCampaign) return;
    UpdateAssessment(*m_pCampaign, pTotals);
    CIntList& populations = m_ReignHistory.m_PopulationHistory;
    // Append first, trim after: with 12 entries stored, the new one makes 13 and the oldest is
    // dropped from the front.
    populations.push_back(GetPopulation());
    while (populations.size() > POPULATION_HISTORY_LENGTH) populations.PopFront();
    DriftOfficialsTraits();
    if (m_pCampaign->m_CampaignMonth.GetMonth() == 0) m_bEmperorVisited = 0;
    // The result is not used, but the draw still advances the main stream; without it the relation
    // drift below would get other numbers.
    Draw(1, 12);
    // Counted once for all clans, because building the map walks the whole royal family and
    // perhaps every person of the campaign.
    const std::map<int, int> ties = CountMarriageTiesWithAll(pIndex);
    // The loop walks a local copy of the list, not the campaign's own.
    const CNationList clans = m_pCampaign->m_NationList;
    for (CNation* pOther : clans)
        if (pOther && pOther != this) DriftRelationWith(*pOther, ties);
}

// Steps of one turn's relation drift towards one other clan; each draw only where its condition holds.
void CNation::DriftRelationWith(CNation& other, const std::map<int, int>& ties)
{
    // A clan missing from the map has no marriage tie and counts as 0.
    const auto it = ties.find(other.m_nId);
    const int m = it == ties.end() ? 0 : it->second;
    auto driftToMiddle = [&] {
        // A draw of 49 moves the relation, 50 does not. A relation of exactly 50 goes up, since
        // only values above 50 are lowered.
        if (Draw(1, 100) < 50) AdjustRelation(&other, GetRelation(&other) > 50 ? -1 : 1, 9);
    };
    if (!IsAtWarWith(&other)) {
        if (GetRelationKind(&other) == 1 && Draw(1, 100) < 50) AdjustRelation(&other, -5, 8);
        driftToMiddle();
        // Ties help in peace and hurt in war: two marriages add 6 here but take 10 off in the war
        // branch.
        AdjustRelation(&other, 3 * m, 23);
    } else {
        AdjustRelation(&other, -5 * m, 23);
    }
    // Runs in war and peace alike, so a clan at peace gets two chances per turn to move towards
    // the middle and a clan at war gets one.
    driftToMiddle();
    // Without a ruler the draw is still made, and nothing changes.
    if (Draw(1, 100) < (m_pRuler ? m_pRuler->m_nTrait3 : 0)) AdjustRelation(&other, 1, 10);
    // The treaty is looked up in the other clan's list, and without one no draw is made. The
    // negative lower bound lets even a relation of 0 pass, on draws from -25 to -1. The relation
    // is read afresh, so the steps above already count.
    if (other.m_MilitaryTreaties.Contains(m_nId) && Draw(-25, 100) < GetRelation(&other))
        AdjustRelation(&other, 3, 11);
    if (other.m_PoliticalTreaties.Contains(m_nId) && Draw(-35, 100) < GetRelation(&other))
        AdjustRelation(&other, 2, 12);
    if (other.m_TradeTreaties.Contains(m_nId) && Draw(-45, 100) < GetRelation(&other))
        AdjustRelation(&other, 1, 13);
}

// The values stand in the field order of SCastleTotals; UpdateAssessment accepts the same record
// ready-made through pTotals.
CNation::SCastleTotals CNation::GetCastleTotals() const
{
    return {this, m_Castles.GetTotalStrength(), m_Castles.GetTotalFoodLimitInHundreds(),
            m_Castles.GetTotalGovernorStanding()};
}

// Each army near the clan's castles counts once, in the row of its own clan's relation kind.
void CNation::UpdateAssessment(CCampaignData& campaign, const std::vector<SCastleTotals>* pTotals)
{
    CNationAssessment& record = m_Assessment;
    record.Reset();
    // Only the own clan's armies and those of clans at war can be near a castle in its refresh below.
    std::vector<CWorldArmy*> candidates;
    for (CWorldArmy* pArmy : campaign.m_ArmyList) {
        if (!pArmy) continue;
        // Holds armies without a clan and the clan's own too; the strength loop further down
        // filters them out.
        record.m_FirstArmies.Add(pArmy);
        const CNation* pClan = pArmy->GetNation();
        // War is tested first, so an army of a clan that is both at war and a treaty partner goes
        // into the second list only.
        if (pClan && pClan != this && IsAtWarWith(pClan))
            record.m_SecondArmies.Add(pArmy);
        else if (pClan && m_MilitaryTreaties.Contains(pClan->m_nId))
            record.m_ThirdArmies.Add(pArmy);
        if (pClan && (GetRelationFlag(pClan) & (GetRelationFlagOfKind(0) | GetRelationFlagOfKind(5))))
            candidates.push_back(pArmy);
    }
    RefreshNearbyArmiesOfCastles(*this, candidates);
    const SCastleTotals own = GetCastleTotals();
    // Row 5 belongs to the clan itself; the loop below skips this clan, so its castles are not
    // added again.
    record.m_anCastleStrength[5] = own.nStrength;
    record.m_anFoodLimit[5] = own.nFoodLimit;
    record.m_anGovernorPopularity[5] = own.nGovernorStanding;
    size_t nPosition = 0;
    for (const CNation* pOther : campaign.m_NationList) {
        // The position advances before null entries and the own clan are skipped, so it stays in
        // step with the campaign's list. A null at position 2 still uses up 2, and the next clan
        // looks at entry 3.
        const size_t nAt = nPosition++;
        if (!pOther || pOther == this) continue;
        // Ready-made totals are used only if the entry at this position names the same clan; a
        // missing, short or shifted table falls back to computing them.
        const bool bTaken = pTotals && nAt < pTotals->size() && (*pTotals)[nAt].pNation == pOther;
        const SCastleTotals totals = bTaken ? (*pTotals)[nAt] : pOther->GetCastleTotals();
        const int s = totals.nStrength;
        // Strict comparisons here and below: of clans with equal strength the earlier in the list
        // keeps the place.
        if (s > record.m_nStrongestStrength) {
            record.m_nStrongestStrength = s;
            record.m_nStrongestNationId = pOther->m_nId;
        }
        if (s < record.m_nWeakestStrength) {
            record.m_nWeakestStrength = s;
            record.m_nWeakestNationId = pOther->m_nId;
        }
        const int k = GetRelationKind(pOther);
        // Several clans can share a relation kind, so rows are summed, with a clamped addition.
        record.m_anCastleStrength[k] = CAMPAIGN_AddClamped(record.m_anCastleStrength[k], s);
        record.m_anFoodLimit[k] = CAMPAIGN_AddClamped(record.m_anFoodLimit[k], totals.nFoodLimit);
        record.m_anGovernorPopularity[k] =
            CAMPAIGN_AddClamped(record.m_anGovernorPopularity[k], totals.nGovernorStanding);
    }
    for (CWorldArmy* pArmy : record.m_FirstArmies) {
        const CNation* pClan = pArmy->GetNation();
        if (!pClan || pClan == this || !IsArmyNearCastles(pArmy, ARMY_NEAR_DISTANCE)) continue;
        const int k = GetRelationKind(pClan);
        record.m_anArmyStrength[k] = CAMPAIGN_AddClamped(record.m_anArmyStrength[k], pArmy->GetStrength(true, true));
    }
    record.ComputeBlend(1.5, 1.0, 0.5);
    if (m_pRuler)
        record.SetSituationCode(5, m_pRuler->GetTraitFactor());
    else
        record.SetSituationCode(1, 1.0);
}

void CNation::DriftOfficialsTraits()
{
    CPersonList persons;
    CollectGovernors(persons);
    GetOfficials(false, persons);
    // A missing ruler counts as steadiness 50 and so exerts no pull of his own.
    const int nBase = (m_pRuler ? m_pRuler->m_nSteadiness : 50) - 50;
    for (CPerson* pPerson : persons) {
        const CCastle* pCastle = pPerson->GetCastle();
        const double f = pCastle ? pCastle->GetReligionFactor() : 1.0;
        // The sign of v gives the direction, its size the likelihood. Ruler steadiness 60 gives
        // 10; a religion factor of 1.05 adds 2 * 5, so v is 20 and draws up to 20 out of 500 pass.
        // Floor after adding 0.5 rounds negative values to the nearest too, where a bare cast
        // would cut towards zero. With v at 0 no draw passes.
        const int v = nBase + 2 * static_cast<int>(std::floor((f - 1.0) * 100 + 0.5));
        if (Draw(1, 500) > std::abs(v)) continue;
        const int t = pPerson->m_nSteadiness;
        if (t <= 10 || t >= 90) continue;
        // The further from 50, the more often the change is held back: at 50 never, at 20 on draws
        // up to 900 of 8100.
        if (Draw(1, 8100) > (50 - t) * (50 - t)) pPerson->AdjustSteadiness(v > 0 ? 1 : -1);
    }
}

// The list is taken by value, so emptying it here leaves the caller's list alone. An empty list
// means all governors and officials.
void CNation::DistributeGifts(CPersonList recipients)
{
    if (m_nGiftFund < GIFT_COST) return;
    if (recipients.empty()) {
        CollectGovernors(recipients);
        GetOfficials(false, recipients);
    }
    if (recipients.empty()) return;
    recipients.SortByLoyaltyDescending(false);
    recipients.SortByPopularityDescending();
    // Copied after sorting, so the second pass goes through the people in the same order.
    CPersonList second = recipients;
    int nGiven = 0;
    while (m_nGiftFund > GIFT_COST && nGiven < GIFTS_PER_PASS && !recipients.empty()) {
        CPerson* pPerson = recipients.PopFront();
        // The first pass serves only those with loyalty below 75; skipped people do not count
        // towards the pass limit.
        if (!pPerson || pPerson->m_nLoyalty >= 75) continue;
        pPerson->GainPopularity(GIFT_COST);
        m_nGiftFund -= GIFT_COST;
        // Whoever was served leaves the second list, which keeps the loyal and those the first
        // pass did not reach.
        second.Remove(pPerson, false);
        ++nGiven;
    }
    nGiven = 0;
    // A gift needs more than its cost in the fund: 250 pays for two and leaves 50.
    while (m_nGiftFund > GIFT_COST && nGiven < GIFTS_PER_PASS && !second.empty()) {
        CPerson* pPerson = second.PopFront();
        if (!pPerson) continue;
        pPerson->GainPopularity(GIFT_COST);
        m_nGiftFund -= GIFT_COST;
        ++nGiven;
    }
}

// Appends to the list without clearing it, which lets callers collect governors first. A clan
// without a capital adds nobody, not even the ruler.
void CNation::GetOfficials(bool bWithRuler, CPersonList& out) const
{
    if (!GetCapital()) return;
    if (bWithRuler && m_pRuler) out.Add(m_pRuler);
    for (CPerson* pPerson :
         {m_pPrimeMinister, m_pSuccessor, m_pEconomicMinister, m_pMilitaryMinister, m_pCultureMinister})
        if (pPerson) out.Add(pPerson);
}

// Maps a clan id to the number of family members whose spouse first served that clan. The clan's
// own id can appear as a key too.
std::map<int, int> CNation::CountMarriageTiesWithAll(const CFamilyIndex* pIndex) const
{
    std::map<int, int> ties;
    if (!m_pCampaign) return ties;
    CPersonList family;
    GetRoyalFamily(true, 0, family, true, false, false, pIndex);
    if (family.empty()) return ties;
    std::unordered_map<int, const CPerson*> spouses;
    // Spouse ids are gathered first, so that without an index a single walk over all persons
    // resolves them all.
    for (const CPerson* pMember : family)
        if (pMember && pMember->m_nSpouseId != -1) spouses.emplace(pMember->m_nSpouseId, nullptr);
    if (pIndex) {
        for (auto& entry : spouses) entry.second = pIndex->FindById(entry.first);
    } else {
        for (const CPerson* pPerson : m_pCampaign->m_PersonList) {
            if (!pPerson) continue;
            const auto it = spouses.find(pPerson->m_nId);
            if (it != spouses.end() && !it->second) it->second = pPerson;
        }
    }
    for (const CPerson* pMember : family) {
        if (!pMember || pMember->m_nSpouseId == -1) continue;
        const CPerson* pSpouse = spouses[pMember->m_nSpouseId];
        // Counts family members, not distinct spouses; a spouse id that names no person adds
        // nothing.
        if (pSpouse) ++ties[pSpouse->GetFirstServedNationId()];
    }
    return ties;
}

// Builds the full map for a single answer; for many clans, call CountMarriageTiesWithAll once and
// look up each, as TurnUpdate does.
int CNation::CountMarriageTiesWith(const CNation* pOther) const
{
    if (!pOther) return 0;
    const std::map<int, int> ties = CountMarriageTiesWithAll();
    const auto it = ties.find(pOther->m_nId);
    return it == ties.end() ? 0 : it->second;
}
