// CCastle: the turn's orders of the castle's home armies: the scripted march, recall under threat,
// the armies' own decisions and the disbanding of those recalled at the castle.
#include "MainCode/Campaign/ArmyDecisionScope.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"

namespace {
constexpr int SCRIPTED_PERSON = 266;
constexpr int SCRIPTED_CLAN = 10;
constexpr int SCRIPTED_RIVAL = 9;
constexpr int SCRIPTED_CASTLE = 5;
constexpr int SCRIPTED_MARCH = 0x4;
constexpr int RECALL_DISTANCE = 40;
// Compared with the threat ratio when the castle's target does not resolve to a castle; a ratio of
// exactly 3 already triggers the recall.
constexpr double RECALL_THREAT = 3.0;
} // namespace

void CCastle::UpdateHomeArmies()
{
    ApplyGarrisonPolicyToArmies();
    CWorldArmyList marked;
    // Walks a copy, because orders given to one army may change the home list. The Contains check
    // comes before any use of the army, so one that has left the list meanwhile is passed over.
    for (CWorldArmy* pArmy : CWorldArmyList(m_ArmiesHome)) {
        if (!pArmy || !m_ArmiesHome.Contains(pArmy) || !pArmy->m_bAutomatic) continue;
        if (SendOnScriptedMarch(*pArmy)) continue;
        const bool bNoTarget = !m_pCampaign || !m_pCampaign->m_CastleList.FindByID(m_nTargetId);
        if (bNoTarget && CArmyDecisionScope::GetThreatRatio(*this, 3) >= RECALL_THREAT) {
            // Armies already close are only marked here and disbanded after the loop, once every
            // other army has had its order.
            if (pArmy->IsNearCastle(this, RECALL_DISTANCE))
                marked.Add(pArmy);
            else
                pArmy->GoHome();
        } else {
            pArmy->DecideTurn();
        }
    }
    for (CWorldArmy* pArmy : marked)
        if (m_ArmiesHome.Contains(pArmy)) pArmy->Disband(0.0, false, 9);
}

// True means the army has its order and must not get another this turn.
bool CCastle::SendOnScriptedMarch(CWorldArmy& army) const
{
    if (!m_pCampaign) return false;
    CWorldArmy* pScriptedArmy = CArmyDecisionScope::FindArmyOfPerson(*m_pCampaign, SCRIPTED_PERSON);
    const bool bPersonInArmy = m_pCampaign->m_PersonList.FindById(SCRIPTED_PERSON) && pScriptedArmy;
    // Set on each call, even when a later condition refuses the march; the army is tested for this
    // very flag further down.
    if (bPersonInArmy) pScriptedArmy->m_nAIFlags |= SCRIPTED_MARCH;
    const CNation* pClan = m_pCampaign->m_NationList.FindByID(SCRIPTED_CLAN);
    const CNation* pRival = m_pCampaign->m_NationList.FindByID(SCRIPTED_RIVAL);
    CCastle* pCastle = m_pCampaign->m_CastleList.FindByID(SCRIPTED_CASTLE);
    if (!pClan || !pRival || !pCastle || !pCastle->GetNation() || !(m_pCampaign->m_EventWords[1] & 0x10)) return false;
    if (army.GetNationID() != SCRIPTED_CLAN || !(army.m_nAIFlags & SCRIPTED_MARCH)) return false;
    if (pCastle->GetNation() == pClan || !bPersonInArmy) return false;
    CCastle* pTarget = pCastle;
    // When the player leads the rival clan, the march goes to that clan's capital instead of the
    // scripted castle.
    if (m_pCampaign->m_nPlayerNationID == SCRIPTED_RIVAL && pRival->GetCapital()) pTarget = pRival->GetCapital();
    army.SetDestination(pTarget->GetPosition(), pTarget);
    return true;
}
