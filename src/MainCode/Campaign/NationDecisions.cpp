// CNation: the clan-wide consequences of the choices made on the world map (morale, a person's fate,
// offended governors, the gift and the religious question).
#include <algorithm>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"

namespace {
// Turns the answers to world map choices into lasting changes of satisfaction, steadiness, gold,
// religion shares and popularity. The handlers act at once on the persons and castles and return
// nothing, so calling one twice applies its effects twice. ResolvePersonDecision and
// ApplyGiftDecision first gather the clan's persons through this helper, then let steadiness
// decide who reacts. Rulers and capitals may be missing, and the effects on them are then skipped
// while the rest still applies.
void CollectClanPersons(const CNation& nation, CPersonList& out)
{
    nation.CollectPersons(out, false, false, -1, true);
}
} // namespace

// Halving is an integer division and the floor is 1, so 75 becomes 37 and a morale of 1 stays 1
// instead of dropping to 0.
void CNation::HalveMorale(int nUnused1, int nUnused2)
{
    (void)nUnused1;
    (void)nUnused2;
    if (!m_pCampaign) return;
    for (CPerson* pPerson : m_pCampaign->m_PersonList)
        if (pPerson && pPerson->m_bAlive && pPerson->m_nNationId == m_nId)
            pPerson->m_nMorals = CAMPAIGN_Clamp(pPerson->m_nMorals / 2, 1, 99);
}

// Works on the player's clan, looked up through the campaign, and not on the clan it is called on.
void CNation::ResolvePersonDecision(CPerson* pPerson, bool bChoice)
{
    if (!pPerson || !m_pCampaign) return;
    CNation* pPlayer = m_pCampaign->m_NationList.FindByID(m_pCampaign->m_nPlayerNationID);
    if (!pPlayer) return;
    // Read before Die or any adjustment, so the others are measured against the steadiness the
    // person had when the choice was made.
    const int t = pPerson->m_nSteadiness;
    CPersonList persons;
    CollectClanPersons(*pPlayer, persons);
    if (bChoice) {
        pPerson->Die(8, -1, true);
        if (pPlayer->m_pRuler) pPlayer->m_pRuler->AdjustSteadiness(1);
        for (CPerson* pOther : persons)
            if (pOther != pPerson && pOther->m_nSteadiness < t) pOther->AdjustSatisfaction(-5, 10);
        return;
    }
    // A person who serves in no army brings no supplies, but the draw is made.
    const int nSupplies = MATH_RandInt(1, 3, RAND_STREAM_MAIN) * 100;
    if (CWorldArmy* pArmy = pPerson->GetWorldArmy()) pArmy->m_nSupplies += nSupplies;
    if (pPlayer->m_pRuler) pPlayer->m_pRuler->AdjustSteadiness(-3);
    for (CPerson* pOther : persons)
        if (pOther->m_nSteadiness >= t) pOther->AdjustSatisfaction(-5, 11);
}

// A refusal changes nothing, not even the flag.
void CNation::OffendGovernors(bool bChoice)
{
    if (!bChoice) return;
    m_bGovernorsOffended = true;
    for (const CCastle* pCastle : m_Castles)
        if (pCastle && pCastle->GetGovernor()) pCastle->GetGovernor()->AdjustSatisfaction(-5, 12);
}

void CNation::ApplyGiftDecision(bool bChoice)
{
    CPersonList persons;
    CollectClanPersons(*this, persons);
    if (bChoice) {
        // The gift is paid from what the capital holds, never into debt.
        if (CCastle* pCapital = GetCapital())
            pCapital->m_Resource.m_nGold = std::max(pCapital->m_Resource.m_nGold - 1000, 0);
        if (m_pRuler) m_pRuler->AdjustSteadiness(2);
    } else if (m_pRuler) {
        m_pRuler->AdjustSteadiness(-1);
    }
    for (CPerson* pPerson : persons)
        if ((pPerson->m_nJob & JOB_GENERAL) && pPerson->m_nSteadiness >= 75)
            pPerson->AdjustSatisfaction(bChoice ? 1 : -1, bChoice ? 13 : 14);
}

void CNation::ApplyReligionDecision(bool bChoice)
{
    if (bChoice) {
        double dWeighted = 0.0;
        double dPopulation = 0.0;
        for (CCastle* pCastle : m_Castles) {
            if (!pCastle) continue;
            pCastle->AdjustReligionShare(1, 10.0);
            pCastle->AdjustReligionShare(2, 2.0);
            // Index 0 is read after the two adjustments of this castle, so the average describes
            // the shares as the decision leaves them.
            dWeighted += pCastle->GetPopulation() * pCastle->m_adReligionShare[0];
            dPopulation += pCastle->GetPopulation();
        }
        // An average weighted by population, so large castles count for more; a clan without
        // people gets 0 and loses no popularity.
        const double s = dPopulation > 0 ? dWeighted / dPopulation : 0.0;
        if (m_pRuler) m_pRuler->m_nPopularity -= MATH_Round(s * 5);
        return;
    }
    for (CCastle* pCastle : m_Castles) {
        if (!pCastle) continue;
        // The cut multiplies the current rate, so two refusals leave 0.98 * 0.98 = 0.9604 of it.
        pCastle->m_Resource.m_dRifleProductionRate *= 0.98;
        pCastle->AdjustReligionShare(2, -10.0);
        pCastle->AdjustReligionShare(0, 5.0);
        pCastle->AdjustReligionShare(1, 5.0);
    }
    if (m_pRuler) m_pRuler->m_nPopularity += 2;
}
