// CCastle: a castle passing to another clan (losses, residents, armies, the fallen capital and its
// followers), the end of a clan's government and the moves of home armies.
#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/History.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "Math/RandStream.h"

namespace {
const CPt2i CASTLE_TRANSFER_NO_POINT(-1000, -1000);
// The limit applies to the castle that receives armies, not to the one that loses them.
constexpr int MAX_HOME_ARMIES = 3;
constexpr int ARMY_REFUGE_COST = 900;
constexpr int JOB_MASK_COURT = 0x4750;

// Disbanding or moving an army changes the list it stands in, so loops walk this copy of the
// pointers.
std::vector<CWorldArmy*> Copy(const CWorldArmyList& armies)
{
    return std::vector<CWorldArmy*>(armies.begin(), armies.end());
}
} // namespace

// Returns the old clan's new capital if this castle was its capital and another was found,
// otherwise null, also when nothing was done. When a capital falls, the castles that do not stay
// loyal are transferred first by recursion, and then this castle passes over itself.
CCastle* CCastle::TransferToNation(CNation* pNewNation, double dLossesFactor, bool bByForce)
{
    CNation* pOld = m_pNation;
    if (!pNewNation || pNewNation == pOld) return nullptr;
    CCampaignData* pCampaign = m_pCampaign;
    const int nOldId = pOld ? pOld->m_nId : -1;
    CCastleList followers;
    // The list is copied because the transfers below take castles out of the clan's own list.
    if (pOld) followers = pOld->m_Castles;
    if (pNewNation->m_pRuler)
        if (CHistory* pReign = pNewNation->m_pRuler->m_HistoryRefs.FindLatestForSubject(pNewNation->m_nId))
            ++pReign->m_nCounters[bByForce ? HISTORY_CITIES_TAKEN : HISTORY_CITIES_CONVERTED];
    CCastle* pNewCapital = nullptr;
    if (pOld && pOld->GetCapital() == this) {
        CCastleList loyal;
        pNewCapital = pOld->ChooseNewCapitalAfterLoss(loyal, pNewNation);
        if (pNewCapital) {
            // Castles that stay loyal drop out of the followers. If no new capital is found,
            // nothing is removed and all the others follow.
            followers.RemoveCastlesOf(loyal);
        } else {
            if (pCampaign) pCampaign->CheckConsistency();
            if (pCampaign && nOldId == pCampaign->m_nPlayerNationID) {
                // For the player's clan the transfer ends here, before this castle changes hands.
                if (pOld->m_pRuler) pOld->m_pRuler->Die(11, -1, true);
                return nullptr;
            }
            // The government is dissolved while m_pNation is still the old clan, since that is
            // where the ruler and ministers are read from.
            DissolveGovernment();
            for (CWorldArmy* pArmy : Copy(pOld->m_ArmyList)) pArmy->Disband(0.05, true, 10);
        }
        // A follower's transfer may remove the old clan: it is looked up again by id afterwards.
        for (CCastle* pFollower : std::vector<CCastle*>(followers.begin(), followers.end()))
            if (pFollower != this && pFollower->m_pNation != pNewNation)
                pFollower->TransferToNation(pNewNation, dLossesFactor * 0.75, false);
        pOld = pCampaign ? pCampaign->m_NationList.FindByID(nOldId) : pOld;
    }
    if (bByForce) ApplyConquest(pOld, pNewNation, pNewCapital);
    // With a factor of 0.4, troops and gold fall to 60 percent, while food loses only half that
    // share: 100 becomes 80. A follower of a fallen capital is transferred with 0.3.
    if (dLossesFactor > 0) {
        m_Resource.ScaleTroopsAndGold(1 - dLossesFactor);
        m_Resource.AddInventory(-CAMPAIGN_Trunc(m_Resource.m_nFoodInventory * dLossesFactor * 0.5),
                                CCastleResource::KIND_FOOD);
    }
    // Runs before the castle changes clan, because it still needs the old capital as a refuge. The
    // doomed come back as ids and die only after the switch, looked up afresh so that no pointer
    // is held from one death to the next.
    std::vector<int> doomed = SettleResidents(pOld, pNewNation, bByForce);
    m_pNation = pNewNation;
    m_nNationId = pNewNation->m_nId;
    for (int nId : doomed)
        if (CPerson* pPerson = pCampaign ? pCampaign->m_PersonList.FindById(nId) : nullptr)
            if (pPerson->m_bAlive) pPerson->Die(0, -1, true);
    // The four bits are cleared for any new owner, then 0x2 is set again unless the castle goes to
    // the player's clan.
    m_nPolicyFlags &= ~(0x1 | 0x2 | 0x80000 | 0x100000);
    if (!pCampaign || pNewNation->m_nId != pCampaign->m_nPlayerNationID) m_nPolicyFlags |= 0x2;
    // Looked up once more, as the clan may have gone in the meantime.
    pOld = pCampaign ? pCampaign->m_NationList.FindByID(nOldId) : pOld;
    if (pOld) {
        pOld->m_Castles.Remove(this);
        // A clan that loses its last castle is removed here, so pOld must not be used after this
        // line.
        if (pOld->m_Castles.empty() && pCampaign) pCampaign->RemoveNation(pOld, pNewNation);
    }
    RefreshNearbyArmies(2);
    if (!pNewNation->m_Castles.Contains(this)) pNewNation->m_Castles.Add(this);
    if (pNewNation->IsComputerControlled() && pNewNation->m_pRuler) pNewNation->AI_Check_GovernmentPersonnel(this);
    return pNewCapital;
}

// Relations, war targets and the home armies of a castle taken by force.
void CCastle::ApplyConquest(CNation* pOld, CNation* pNewNation, CCastle* pNewCapital)
{
    if (pOld) {
        pOld->AdjustRelation(pNewNation, -100, 4);
        pOld->m_Assessment.m_nFirstWarTarget = pNewNation->m_nId;
    }
    // Taking castle 30 points clan 12 at clan 22, but only if both exist and are already at war.
    if (m_nId == 30 && m_pCampaign) {
        CNation* p12 = m_pCampaign->m_NationList.FindByID(12);
        CNation* p22 = m_pCampaign->m_NationList.FindByID(22);
        if (p12 && p22 && p12->IsAtWarWith(p22)) p12->m_Assessment.m_nFirstWarTarget = 22;
    }
    for (CWorldArmy* pArmy : Copy(m_ArmiesHome)) {
        // Home armies with this flag are disbanded on the spot; the others stay in the list and
        // may find another base below.
        if (!pArmy || !(pArmy->m_nAIFlags & 0x10000)) continue;
        for (CPerson* pPerson : CPersonList(pArmy->m_Persons))
            if (pPerson && !pPerson->m_bHistorical) pPerson->SetSoldierCount(0);
        pArmy->Disband(0.95, true, 9);
    }
    // MoveArmyTo takes the army out of m_ArmiesHome, which is what moves this loop on. It ends
    // when none is left or the new capital has three.
    if (pNewCapital)
        while (!m_ArmiesHome.empty() && static_cast<int>(pNewCapital->m_ArmiesHome.size()) < MAX_HOME_ARMIES)
            MoveArmyTo(pNewCapital, *m_ArmiesHome.begin(), pNewCapital);
    if (!pOld || !m_pCampaign) return;
    CCastleList near;
    m_pCampaign->m_CastleList.CollectWithinTravelCost(near, GetPosition(), ARMY_REFUGE_COST, pOld, 1 << 5);
    // The remaining armies fill the refuges in list order, up to three in each. Those that find no
    // room stay in m_ArmiesHome.
    for (CCastle* pRefuge : near) {
        if (pRefuge == this) continue;
        while (!m_ArmiesHome.empty() && static_cast<int>(pRefuge->m_ArmiesHome.size()) < MAX_HOME_ARMIES)
            MoveArmyTo(pRefuge, *m_ArmiesHome.begin(), pNewCapital);
    }
}

// The residents join the new clan, flee to the old clan's capital or are marked to die (ids returned).
std::vector<int> CCastle::SettleResidents(CNation* pOld, CNation* pNewNation, bool bByForce)
{
    std::vector<int> doomed;
    CCastle* pRefuge = pOld ? pOld->GetCapital() : nullptr;
    // If this castle still counts as the old capital there is nowhere to flee to.
    if (pRefuge == this) pRefuge = nullptr;
    for (CPerson* pPerson : CPersonList(m_Residents)) {
        if (!pPerson) continue;
        // Ninjas lose their post before anything else is decided, so the tests below see them as
        // unaffiliated.
        if (pPerson->m_nJob == JOB_NINJA) {
            pPerson->LeaveService();
            pPerson->SetJobFlag(JOB_UNAFFILIATED);
        }
        // In a peaceful transfer everyone changes clan with a small loss of satisfaction, and
        // nobody flees or dies.
        if (!bByForce) {
            pPerson->SetNation(pNewNation->m_nId);
            pPerson->AdjustSatisfaction(-5, 8);
            continue;
        }
        if (!pPerson->IsNotable() && !pPerson->m_bHistorical) {
            doomed.push_back(pPerson->m_nId);
            continue;
        }
        const int r = MATH_RandInt(75, 100, RAND_STREAM_MAIN);
        // A notable or historical resident flees only if his steadiness beats the roll and a
        // refuge exists. A steadiness of 90 flees on a roll of 80 and joins the new clan on 95; 74
        // cannot beat any roll.
        if (pPerson->m_nSteadiness <= r || !pRefuge) {
            // Noted before SetNation, so that a job changed by the switch of clan does not hide
            // the former ruler.
            const bool bRuler = pPerson->m_nJob == JOB_RULER;
            pPerson->SetNation(pNewNation->m_nId);
            pPerson->AdjustSatisfaction(-10, 8);
            // Past the roll, this can only be reached without a refuge: a steadfast ruler with
            // nowhere to go becomes governor here under the new clan.
            if (bRuler && !(pPerson->m_nSteadiness <= r)) {
                pPerson->SetJobFlag(JOB_GOVERNOR);
                SetGovernorById(pPerson->m_nId);
                // SetGovernorById took the lord from m_pNation, which is still the old clan at
                // this point, so he is set again from the new one.
                const CPerson* pSuperior = pNewNation->m_pPrimeMinister;
                pPerson->m_nLordId = pSuperior ? pSuperior->m_nId : -1;
            }
            continue;
        }
        // Tested before the court mask. A fleeing governor gives up his post and arrives as a
        // general, because AppointGeneral handles both the move and the job.
        if (pPerson->m_nJob & (JOB_GENERAL | JOB_GOVERNOR))
            pRefuge->AppointGeneral(pPerson);
        else if (pPerson->m_nJob & JOB_MASK_COURT)
            doomed.push_back(pPerson->m_nId);
        else
            SendPersonTo(pPerson, pRefuge, CASTLE_TRANSFER_NO_POINT, true);
    }
    return doomed;
}

void CCastle::DissolveGovernment()
{
    CNation* pNation = m_pNation;
    if (!pNation) return;
    CPerson* pRuler = pNation->m_pRuler;
    if (pRuler) {
        // The sitting governor becomes a general first, which frees the post that the ruler takes
        // over below.
        if (CPerson* pGovernor = GetGovernor()) AppointGeneral(pGovernor);
        pRuler->LeaveService();
        pRuler->SetJobFlag(JOB_GOVERNOR);
        pRuler->MarkForRefresh();
        SetGovernorById(pRuler->m_nId);
    }
    // The braced list copies the five pointers before the first appointment, so posts cleared
    // along the way do not disturb the loop.
    for (CPerson* pOfficial : {pNation->m_pMilitaryMinister, pNation->m_pCultureMinister,
                               pNation->m_pEconomicMinister, pNation->m_pPrimeMinister, pNation->m_pSuccessor})
        if (pOfficial) AppointGeneral(pOfficial);
    if (!pRuler) return;
    // Ids are gathered first because a death changes m_Residents during the walk. Only children of
    // the ruler with the household job are meant.
    std::vector<int> children;
    for (const CPerson* pPerson : m_Residents)
        if (pPerson && pPerson->m_nJob == JOB_HOUSEHOLD &&
            (pPerson->m_nFatherId == pRuler->m_nId || pPerson->IsChildOf(pRuler->m_nId)))
            children.push_back(pPerson->m_nId);
    for (int nId : children)
        if (CPerson* pChild = m_pCampaign ? m_pCampaign->m_PersonList.FindById(nId) : nullptr) pChild->Die(0, -1, true);
}

// Moves the army's base first, then the persons in it. Persons already based at the target are
// passed over.
void CCastle::MoveArmyTo(CCastle* pTarget, CWorldArmy* pArmy, CCastle* pRefuge)
{
    if (!pTarget || !pArmy) return;
    m_ArmiesHome.Remove(pArmy);
    pTarget->m_ArmiesHome.Add(pArmy);
    pArmy->m_pBaseCastle = pTarget;
    for (CPerson* pPerson : CPersonList(pArmy->m_Persons)) {
        if (!pPerson || pPerson->m_nBaseCastleId == pTarget->m_nId) continue;
        if (pPerson->CheckGovernorJob()) {
            pPerson->SetJobFlag(JOB_GENERAL);
            pPerson->MarkForRefresh();
        } else if (pPerson->m_nJob == JOB_RULER && pRefuge) {
            SendPersonTo(pPerson, pRefuge, pArmy->GetPosition(), false);
        }
        if (pPerson->GetCastle() == this) {
            // LeaveService would cost him his job, so it is saved and set again; a ruler is also
            // entered anew with his clan.
            const int nJob = pPerson->m_nJob;
            pPerson->LeaveService();
            pPerson->SetJobFlag(nJob);
            pPerson->MarkForRefresh();
            if ((nJob & JOB_RULER) && m_pNation) m_pNation->SetRuler(pPerson, false);
        }
        m_Residents.Remove(pPerson, false);
        // The base is set before AddPerson, which then finds it right and does not call SetCastle
        // a second time.
        pPerson->SetCastle(pTarget->m_nId, false, false);
        pTarget->AddPerson(pPerson);
    }
}
