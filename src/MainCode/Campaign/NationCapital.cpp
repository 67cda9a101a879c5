// CNation: moving the capital, by choice or after its loss, with the court and the clan's armies.
#include <utility>
#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {
const CPt2i NATION_CAPITAL_NO_POINT(-1000, -1000);

// The person who answers for the castle in a rebellion: its governor, else its best candidate.
CPerson* NationCapitalGetSpokesman(const CCastle& castle)
{
    // Can be null when the castle has neither; ChooseNewCapitalAfterLoss then counts the castle as
    // ready to defect.
    return castle.GetGovernor() ? castle.GetGovernor() : castle.ChooseBestGovernorCandidate();
}

// Takes the person out of the first home army that holds him and stops there. A null castle is
// accepted, since a court member may have none.
void LetArmyOfCastleGo(CCastle* pCastle, CPerson* pPerson)
{
    if (!pCastle) return;
    // A copy, so that removing a person may change the castle's army list without upsetting the
    // loop.
    const std::vector<CWorldArmy*> armies(pCastle->m_ArmiesHome.begin(), pCastle->m_ArmiesHome.end());
    for (CWorldArmy* pArmy : armies)
        if (pArmy && pArmy->m_Persons.Contains(pPerson)) {
            pArmy->RemovePerson(pPerson, true);
            return;
        }
}
} // namespace

// Works in two rounds: a roll finds the castles inclined to the conqueror, then each of those
// decides by the strength of both sides. The most populous remaining castle becomes the capital.
// On return, stay holds the castles that did not defect, without the old capital.
CCastle* CNation::ChooseNewCapitalAfterLoss(CCastleList& stay, CNation* pConqueror)
{
    CCastle* pOld = GetCapital();
    const CPerson* pLeader = pConqueror ? pConqueror->m_pRuler : nullptr;
    CCastleList inclined;
    for (CCastle* pCastle : m_Castles) {
        if (!pCastle) continue;
        // The old capital counts as inclined without a roll, so its strength goes to the rebel
        // side.
        if (pCastle == pOld) {
            inclined.Add(pCastle);
            continue;
        }
        const CPerson* pSpokesman = NationCapitalGetSpokesman(*pCastle);
        // A sitting governor leans half again as much towards the conqueror as a candidate would.
        const double dBonus = pCastle->GetGovernor() ? 0.5 : 0.0;
        // A chance of 30 means that rolls from 1 to 30 incline the castle. Without a spokesman no
        // number is drawn and the castle is inclined at once.
        if (!pSpokesman || MATH_RandInt(1, 100, RAND_STREAM_MAIN) <=
                               pSpokesman->GetChancesToJoinRebel(pLeader, 50, dBonus))
            inclined.Add(pCastle);
    }
    double dLoyal = 0.0;
    // The rebel side starts with the conqueror's castles. With 5000 there, 1000 in inclined
    // castles and 3000 in the others, the decision below is made on 6000 against 3000.
    double dRebel = pConqueror ? pConqueror->m_Castles.GetTotalStrength() : 0.0;
    for (const CCastle* pCastle : m_Castles)
        if (pCastle) (inclined.Contains(pCastle) ? dRebel : dLoyal) += pCastle->GetMilitaryStrength();
    CCastleList defecting;
    for (CCastle* pCastle : inclined) {
        if (pCastle == pOld && pCastle->GetGovernor()) continue;
        const CPerson* pSpokesman = NationCapitalGetSpokesman(*pCastle);
        // Being inclined is not yet defecting: the spokesman now weighs both totals and may still
        // keep the castle with the clan.
        if (!pSpokesman || pSpokesman->DecidesToJoinRebel(pLeader, dRebel, dLoyal, 50)) defecting.Add(pCastle);
    }
    // Whatever the caller had in the list is dropped, so it ends up holding only this result.
    stay.Clear(false);
    for (CCastle* pCastle : m_Castles)
        if (pCastle && pCastle != pOld && !defecting.Contains(pCastle)) stay.Add(pCastle);
    CCastle* pNew = stay.FindMostPopulous(-1);
    // With no castle left to go to, null is returned before the capital's id or the court has been
    // touched.
    if (!pNew) return nullptr;
    m_nCapitalId = pNew->m_nId;
    CPersonList newGenerals;
    const CPersonList court = BuildCourt(pOld, false, newGenerals);
    for (CPerson* pMember : court) {
        // Must come before SetCastle: afterwards GetCastle would no longer lead to the castle
        // whose army still holds him.
        LetArmyOfCastleGo(pMember->GetCastle(), pMember);
        pMember->SetCastle(pNew->m_nId, true, false);
        // Here the court is placed in the new capital at once, so both lists of the old one are
        // cleaned by hand. MoveCapital leaves that to SendPersonTo.
        if (pOld) {
            pOld->m_Generals.Remove(pMember, false);
            pOld->m_Residents.Remove(pMember, false);
        }
        if (!pNew->m_Residents.Contains(pMember)) pNew->m_Residents.Add(pMember);
        // A troop type the new capital cannot field falls back to type 0.
        if (!pNew->CanFieldTroopType(pMember->m_nUnitType)) pMember->SetUnitType(0);
    }
    SettleAtNewCapital(*pNew, true, newGenerals);
    return pNew;
}

// Returns false with nothing changed when there is no ruler, when the castle is not the clan's, or
// when it already is the capital.
bool CNation::MoveCapital(CCastle* pCastle)
{
    if (!m_pRuler) {
        LOG_Write(100, "Clan %d has no ruler: its capital stays\n", m_nId);
        return false;
    }
    // Fetched before m_nCapitalId changes, because the court and the gold are still to be taken
    // from the old capital.
    CCastle* pOld = GetCapital();
    if (!pCastle || pCastle->GetNation() != this || pCastle == pOld) return false;
    m_nCapitalId = pCastle->m_nId;
    CPersonList newGenerals;
    const CPersonList court = BuildCourt(pOld, true, newGenerals);
    for (CPerson* pMember : court) {
        // He leaves his castle's army before the journey, while GetCastle still names the place he
        // starts from.
        LetArmyOfCastleGo(pMember->GetCastle(), pMember);
        if (CCastle* pFrom = pOld ? pOld : pMember->GetCastle()) pFrom->SendPersonTo(pMember, pCastle, NATION_CAPITAL_NO_POINT, false);
        if (!pCastle->CanFieldTroopType(pMember->m_nUnitType)) pMember->SetUnitType(0);
    }
    SettleAtNewCapital(*pCastle, false, newGenerals);
    // The treasury moves with the court; the old capital keeps what the new one held.
    if (pOld) std::swap(pOld->m_Resource.m_nGold, pCastle->m_Resource.m_nGold);
    return true;
}

// The ruler and the officials, then the ruler's children, spouse, trained ninjas (when moving by
// choice) and the clan's army men of the old capital.
CPersonList CNation::BuildCourt(CCastle* pOld, bool bWithNinjas, CPersonList& newGenerals)
{
    CPersonList court;
    for (CPerson* pPerson : {m_pRuler, m_pPrimeMinister, m_pEconomicMinister, m_pCultureMinister,
                             m_pMilitaryMinister, m_pSuccessor})
        if (pPerson) court.Add(pPerson);
    // Without an old capital there are no residents to look through, so the court is just the
    // ruler and the post holders.
    if (!pOld) return court;
    // With no ruler the id is -1, and the spouse test below rules that value out so that a spouse
    // id of -1 does not count as a match.
    const int nRulerId = m_pRuler ? m_pRuler->m_nId : -1;
    // The residents are copied because changing jobs inside the loop may alter the castle's own
    // list.
    for (CPerson* pPerson : CPersonList(pOld->m_Residents)) {
        if (!pPerson || court.Contains(pPerson)) continue;
        if (pPerson->IsChildOf(nRulerId)) {
            // A child in the household comes along as it is. Any other child must be adult and
            // becomes a general; one who is not adult stays behind.
            if (pPerson->m_nJob != JOB_HOUSEHOLD) {
                if (!pPerson->IsAdult()) continue;
                if (pPerson->m_nJob != JOB_GENERAL) {
                    pPerson->LeaveService();
                    pPerson->SetJobFlag(JOB_GENERAL);
                    pPerson->MarkForRefresh();
                }
                // Children who already were generals are added too, so that SettleAtNewCapital
                // enters them all among the new capital's generals.
                newGenerals.Add(pPerson);
            }
            court.Add(pPerson);
        } else if (nRulerId != -1 && pPerson->m_nSpouseId == nRulerId) {
            if (pPerson->m_nJob != JOB_HOUSEHOLD) {
                pPerson->SetJobFlag(JOB_HOUSEHOLD);
                pPerson->MarkForRefresh();
            }
            court.Add(pPerson);
        } else if (bWithNinjas && (pPerson->m_nNinjaSpeciality & 0x2000) && pPerson->m_nJob == JOB_NINJA) {
            court.Add(pPerson);
        } else if (pPerson->m_nWorldArmyId != -1 && m_ArmyList.FindByID(pPerson->m_nWorldArmyId)) {
            // A governor who serves in a clan army gives up the old capital first; otherwise the
            // castle would go on naming someone who has become a general elsewhere.
            if (pPerson->m_nJob == JOB_GOVERNOR && pOld->GetGovernor() == pPerson) pOld->SetGovernorById(-1);
            pPerson->SetJobFlag(JOB_GENERAL);
            court.Add(pPerson);
        }
    }
    return court;
}

// The armies based at the new capital, its governor made a general, generals without post logged
// (and, after a loss, put in its reserve), and governors for the castles without one.
void CNation::SettleAtNewCapital(CCastle& capital, bool bRepairGenerals, const CPersonList& newGenerals)
{
    // Done before the search for generals without a post below, so the ruler's children are
    // already listed and not reported there.
    for (CPerson* pChild : newGenerals)
        if (pChild && !capital.m_Generals.Contains(pChild)) capital.m_Generals.AddFront(pChild);
    for (CWorldArmy* pArmy : std::vector<CWorldArmy*>(m_ArmyList.begin(), m_ArmyList.end())) {
        if (!pArmy) continue;
        // Each clan army gets the new base and loses its old path, so none goes on along a route
        // planned before the move.
        pArmy->m_bPlaced = 0;
        pArmy->m_pBaseCastle = &capital;
        pArmy->m_TempIds.clear();
        pArmy->m_Path.clear();
    }
    // The capital's governorship is vacated before he becomes a general, so he does not hold both
    // places at once.
    if (CPerson* pGovernor = capital.GetGovernor()) {
        capital.SetGovernorById(-1);
        pGovernor->SetJobFlag(JOB_GENERAL);
        pGovernor->MarkForRefresh();
        capital.AppointGeneral(pGovernor);
    }
    for (CPerson* pPerson : CPersonList(capital.m_Residents)) {
        if (!pPerson || pPerson->m_nJob != JOB_GENERAL || capital.m_Generals.Contains(pPerson)) continue;
        // A general who marches with a clan army has his place there and is not missing from the
        // reserve; the loop below checks the castle's home armies in the same way.
        if (pPerson->m_nWorldArmyId != -1 && m_ArmyList.FindByID(pPerson->m_nWorldArmyId)) continue;
        bool bInArmy = false;
        for (const CWorldArmy* pArmy : capital.m_ArmiesHome)
            if (pArmy && pArmy->m_Persons.Contains(pPerson)) bInArmy = true;
        if (bInArmy) continue;
        LOG_Write(100, "Person(id:%d) is a general but isn't in reserves and has no army\n", pPerson->m_nId);
        if (bRepairGenerals) capital.m_Generals.Add(pPerson);
    }
    // Government posts are filled automatically only for clans other than the player's, and only
    // within a campaign.
    if (!m_pCampaign || m_nId != m_pCampaign->m_nPlayerNationID) AI_Check_GovernmentPersonnel(nullptr);
}
