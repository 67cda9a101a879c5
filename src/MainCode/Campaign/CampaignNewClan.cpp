// CCampaignData: a person breaking away from his clan to found a new one with the castles that follow
// him, at war with the clan he left.
#include <string>
#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {
const CPt2i CAMPAIGN_NEW_CLAN_NO_POINT(-1000, -1000);

// May return null when the castle has neither a governor nor a candidate; the callers take that as
// a castle with nobody to object.
CPerson* GetSpokesman(const CCastle& castle)
{
    return castle.GetGovernor() ? castle.GetGovernor() : castle.ChooseBestGovernorCandidate();
}

// The castle of the least loyal governor of the clan other than the capital's; null without one.
CCastle* LeastLoyalGovernorsCastle(const CNation& clan)
{
    CPersonList governors;
    clan.CollectGovernors(governors);
    const CCastle* pCapital = clan.GetCapital();
    // The false keeps the governor himself alive: he is only taken off this local list.
    if (pCapital && pCapital->GetGovernor()) governors.Remove(pCapital->GetGovernor(), false);
    governors.SortByLoyaltyDescending(false);
    CPerson* pLeast = nullptr;
    // The list runs from most to least loyal, so the last living governor wins. With loyalties 90,
    // 60 and 30, the last of them dead, the one with 60 is chosen.
    for (CPerson* pPerson : governors)
        if (pPerson && pPerson->m_bAlive) pLeast = pPerson;
    return pLeast ? pLeast->GetCastle() : nullptr;
}
} // namespace

// The castles that go over to the leader: those inclined by a draw, of them those that decide to.
void CCampaignData::ChooseRebelCastles(CPerson& leader, CNation& old, int nRebelBonus, CCastleList& joining)
{
    // The old capital is left out of the draws. It can still join by the last fallback, when it is
    // the leader's home and no other castle was found.
    CCastle* pHome = leader.GetCastle();
    CCastle* pOldCapital = old.GetCapital();
    CCastleList inclined;
    for (CCastle* pCastle : old.m_Castles) {
        if (!pCastle || pCastle == pOldCapital) continue;
        const CPerson* pSpokesman = pCastle == pHome ? nullptr : GetSpokesman(*pCastle);
        // The leader's home and a castle without a spokesman are inclined without a draw. Since
        // the tests stop early, they take no number from the main random stream; reordering them
        // would change later draws.
        if (pCastle == pHome || !pSpokesman ||
            MATH_RandInt(1, 100, RAND_STREAM_MAIN) <= pSpokesman->GetChancesToJoinRebel(&leader, nRebelBonus, 0))
            inclined.Add(pCastle);
    }
    if (inclined.empty())
        if (CCastle* pCastle = LeastLoyalGovernorsCastle(old)) inclined.Add(pCastle);
    // A copy, so that taking out the inclined castles leaves the clan's own list whole. The old
    // capital remains in it and counts as loyal strength.
    CCastleList others = old.m_Castles;
    others.RemoveCastlesOf(inclined);
    // Both strengths are fixed before anyone decides, so the order of the castles doesn't affect
    // the decisions.
    const double dRebel = inclined.GetTotalStrength();
    const double dLoyal = others.GetTotalStrength();
    for (CCastle* pCastle : inclined) {
        const CPerson* pSpokesman = pCastle == pHome ? nullptr : GetSpokesman(*pCastle);
        if (pCastle == pHome || !pSpokesman || pSpokesman->DecidesToJoinRebel(&leader, dRebel, dLoyal, nRebelBonus))
            joining.AddUnique(pCastle);
    }
    // A leader who sits in the capital also wins the governors that CollectOutshoneGovernors
    // picks, without a draw. AddUnique is needed because their castles may have joined above.
    if (pHome == pOldCapital) {
        CPersonList outshone;
        old.CollectOutshoneGovernors(&leader, outshone);
        for (CPerson* pGovernor : outshone)
            if (pGovernor->GetCastle()) joining.AddUnique(pGovernor->GetCastle());
    }
    if (joining.empty())
        if (CCastle* pCastle = LeastLoyalGovernorsCastle(old)) joining.Add(pCastle);
    if (joining.empty() && pHome) joining.Add(pHome);
}

// Picks the joining castles, creates the clan, installs the leader as ruler, hands the castles
// over and declares war. Returns null, with no clan created, when the leader has no clan or no
// castle joins.
CNation* CCampaignData::CreateANewNation(CPerson* pLeader, int nRebelBonus, CCastleList* pCastles, int nUnused,
                                         const char* pszName, int nId)
{
    (void)nUnused;
    LOG_Write(25, "Entering CCampaignData::CreateANewNation:\n");
    CNation* pOld = pLeader ? m_NationList.FindByID(pLeader->m_nNationId) : nullptr;
    CCastle* pOldCapital = pOld ? pOld->GetCapital() : nullptr;
    CCastleList joining;
    if (pOld) ChooseRebelCastles(*pLeader, *pOld, nRebelBonus, joining);
    // Castles named by the caller join without a draw, provided they still belong to the old clan.
    if (pOld && pCastles)
        for (CCastle* pCastle : *pCastles)
            if (pCastle && pCastle->GetNation() == pOld) joining.AddUnique(pCastle);
    CCastle* pNewCapital = joining.FindMostPopulous(-1);
    if (!pOld || !pNewCapital) {
        LOG_Write(25, "Leaving CCampaignData::CreateANewNation\n");
        return nullptr;
    }
    CNation* pNew = CreateNewNation(nId);
    // A null or empty name falls back to the leader's full name; the result fills all four name
    // texts of the clan.
    const std::string name = pszName && *pszName ? pszName : pLeader->m_szFullName;
    for (CMyString* pText : {&pNew->m_sSecondText, &pNew->m_sPeopleName, &pNew->m_sPeopleAdjective, &pNew->m_strName})
        *pText = name.c_str();
    if (nId != -1) pNew->m_nFlagNumber = pNew->m_nSecondBannerId = pNew->m_nId;
    pNew->m_nCapitalId = pNewCapital->m_nId;
    pLeader->LeaveService();
    if (CCastle* pHome = pLeader->GetCastle()) pHome->SendPersonTo(pLeader, pNewCapital, CAMPAIGN_NEW_CLAN_NO_POINT, true);
    // The new capital is in the clan's list only while SetRuler runs. It is taken out again
    // because the real change of owner is left to HandOverRebelCastles.
    pNew->m_Castles.Add(pNewCapital);
    pNew->SetRuler(pLeader, true);
    pNew->m_Castles.Remove(pNewCapital);
    // The id is kept because the old clan may no longer exist after the handover. War is declared
    // only if a fresh search by this id still finds it.
    const int nOldId = pOld->m_nId;
    HandOverRebelCastles(*pLeader, *pNew, pOldCapital, joining);
    pNew->InitRelations();
    pNew->AI_Check_GovernmentPersonnel(nullptr);
    pNew->UpdateAssessment(*this);
    pNew->m_nRefreshFlags |= 0x1;
    if (CNation* pStillOld = m_NationList.FindByID(nOldId)) pNew->DeclareWar(pStillOld, 36);
    LOG_Write(25, "Leaving CCampaignData::CreateANewNation\n");
    return pNew;
}

// Each joining castle but the leader's own goes over by a draw against its travel costs to the two
// capitals; a castle at no cost from the old capital stays with the old clan.
void CCampaignData::HandOverRebelCastles(CPerson& leader, CNation& clan, CCastle* pOldCapital,
                                         const CCastleList& joining)
{
    // The capital was taken off the clan's list before this call, so it is looked up by id if
    // GetCapital gives none.
    CCastle* pNewCapital = clan.GetCapital() ? clan.GetCapital() : m_CastleList.FindByID(clan.m_nCapitalId);
    // Walks over a copy, so a transfer can't disturb the loop whatever lists it changes.
    for (CCastle* pCastle : std::vector<CCastle*>(joining.begin(), joining.end())) {
        if (!pCastle || pCastle->GetNation() == &clan) continue;
        if (pCastle != leader.GetCastle()) {
            const double dNew = pNewCapital ? CCastle::GetMoveCostToPoint(pCastle, pNewCapital->GetPosition()) : 0;
            const double dOld = pOldCapital ? CCastle::GetMoveCostToPoint(pCastle, pOldCapital->GetPosition()) : 0;
            // Drawn before the cost is tested, so a castle that stays for lack of cost uses up a
            // number as well.
            const int nDraw = MATH_RandInt(1, 100, RAND_STREAM_MAIN);
            // Also guards the division below.
            if (dOld <= 0) continue;
            // Equal costs give a chance of 60. Costs of 30 to the new capital and 20 to the old
            // give 60 - 20 = 40. A cost of 0 to the new capital gives 100, which no draw exceeds,
            // and from 2.5 times the old cost upward the chance is 0 or less.
            const int nChance = 60 - MATH_Round((dNew / dOld - 1) * 40);
            if (nDraw > nChance) continue;
            if (pCastle != pNewCapital && !pCastle->GetGovernor()) pCastle->EnsureGovernor();
        }
        // The leader's own castle comes straight here, without cost or draw.
        pCastle->TransferToNation(&clan, 0.0, false);
    }
}
