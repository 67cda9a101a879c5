// Marriages arranged from the palace.
#include "MainCode/Palace/PalaceMarriage.h"

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace palace_marriage {

// The cause passed to AdjustRelation for a refusal as well as for an accepted marriage.
constexpr int MARRIAGE_CAUSE = 23;

// Repeated entries count separately: in a list of 3, 5, 3 clan 3 has two. PALACE_AcceptsMarriage
// takes 0.075 off the chance for each.
int CountProposals(const CNation& receiver, int nProposerId)
{
    int nCount = 0;
    for (int nId : receiver.m_MarriageProposalsReceived)
        if (nId == nProposerId) ++nCount;
    return nCount;
}

} // namespace palace_marriage

using namespace palace_marriage;

// Also false when nobody is in charge of the clan.
bool PALACE_CanMarryIntoClanFour(const CNation& nation)
{
    const CPerson* pInCharge = nation.GetPersonInCharge(true);
    return pInCharge && pInCharge->m_nStanding < 5;
}

// Returns 0 if the marriage may be proposed, else the number of the refusal's first text.
// Obstacles between the two people come first and are listed together; of the later tests, the
// first that applies gives the answer.
int PALACE_CheckMarriageDrop(const CCampaignData& campaign, const CPerson& member, const CPerson& person,
                             bool bRowDisabled, SPalaceMessage& refusal)
{
    (void)campaign;
    refusal = SPalaceMessage();
    const int nObstacles = member.GetMarriageObstacles(&person);
    // Covers bits 0x2 to 0x100; bit 0x1 does not refuse the marriage here.
    if (nObstacles & 0x1FE) {
        refusal.lines.push_back(3685);
        int nText = 4033;
        for (int nBit = 0x2; nBit <= 0x100; nBit <<= 1, ++nText)
            if (nObstacles & nBit) refusal.lines.push_back(nText);
        return 3685;
    }
    int nText = 0;
    if (bRowDisabled)
        nText = 3685;
    else if (member.IsRuler() && person.IsRuler())
        nText = 3706;
    else if (const CNation* pClan = person.GetNation(); pClan && !pClan->m_bAcceptsMarriage)
        nText = 3993;
    else if (person.m_nNationId == 4 && (!member.GetNation() || !PALACE_CanMarryIntoClanFour(*member.GetNation())))
        nText = 3994;
    if (nText) refusal = PALACE_Message(nText);
    return nText;
}

bool PALACE_AcceptsMarriage(const CNation& receiver, const CNation& proposer, const CPerson& proposing)
{
    if (&receiver == &proposer) return true;
    // A treaty chance of 0.405, a trait of 7 (halved to 3) and two earlier proposals give 0.405 +
    // 0.03 + 0.1 - 0.15 = 0.385, cut to 38 below.
    const double dChance = receiver.GetChanceOfSigningTreatySuccessfully(&proposer, 1, nullptr, 0.0, nullptr) +
                           0.01 * (proposing.m_nTrait3 / 2) + 0.1 -
                           0.075 * CountProposals(receiver, proposer.m_nId);
    const int nChance = static_cast<int>(dChance * 100);
    return nChance >= MATH_RandInt(0, 100, RAND_STREAM_MAIN);
}

// Returns 1 for a marriage, 0 for a refusal and -1 if a person or clan no longer exists, when
// nothing is changed.
int PALACE_AnswerMarriage(CCampaignData& campaign, CPalaceSink& sink, int nPersonId, int nMemberId)
{
    CPerson* pPerson = campaign.m_PersonList.FindById(nPersonId);
    CPerson* pMember = campaign.m_PersonList.FindById(nMemberId);
    CNation* pReceiver = pPerson ? pPerson->GetNation() : nullptr;
    CNation* pProposer = pMember ? pMember->GetNation() : nullptr;
    if (!pReceiver || !pProposer) {
        LOG_Write(LOG_LEVEL_WARNING, "Palace: marriage of person %d and %d answered after one or his clan was gone: "
                                     "dropped\n", nPersonId, nMemberId);
        return -1;
    }
    // Read before the marriage, so that the choice below rests on the earlier relations.
    const int nKindFlag = pProposer->GetRelationFlag(pReceiver);
    const bool bSameClan = pReceiver == pProposer;
    SPalaceMessage message;
    message.nTag = 0;
    if (!PALACE_AcceptsMarriage(*pReceiver, *pProposer, *pMember)) {
        pReceiver->AdjustRelation(pProposer, -10, MARRIAGE_CAUSE);
        // Tested after the deduction: if the full ten points come off, 49 leads to war and 50 does
        // not.
        if (pReceiver->GetRelation(pProposer) < 40) {
            pReceiver->DeclareWar(pProposer, 28);
            message.lines.push_back(3723);
        } else {
            message.lines.push_back(3711);
        }
        pReceiver->m_MarriageProposalsReceived.push_back(pProposer->m_nId);
        sink.ShowMessage(message);
        return 0;
    }
    CPerson::Marry(pMember, pPerson);
    if (pPerson->m_nJob & JOB_GENERAL) {
        // The proposing clan's head becomes the general's parent by marriage; a parent he already has is
        // kept.
        if (const CPerson* pHead = pProposer->GetPersonInCharge(true)) {
            // The reference picks the field by the head's sex; an id below 1 means no parent yet.
            int& nParent = pHead->m_bMale ? pPerson->m_nFatherId : pPerson->m_nMotherId;
            if (nParent < 1) nParent = pHead->m_nId;
        }
        pPerson->AdjustLoyalty(10);
    }
    if (pReceiver->m_nId == 4)
        message.lines.push_back(3995);
    else
        message.lines.push_back(bSameClan ? 4098 : 3684);
    if (!bSameClan) {
        message.lines.push_back(3708);
        if (nKindFlag & 0x1) {
            message.lines.push_back(3877);
            pReceiver->MakePeace(pProposer, 3, nullptr, 1.0, 0.0);
        } else if (nKindFlag == 0x10) {
            // Reached just when 0x10 is the sole flag; other combinations without 0x1 lead to the
            // treaty.
            pReceiver->AdjustRelation(pProposer, 10, MARRIAGE_CAUSE);
        } else {
            message.lines.push_back(3709);
            pReceiver->SignMilitaryTreaty(pProposer, 18, 1.0, nullptr, 0.0, false);
            pProposer->SignMilitaryTreaty(pReceiver, 18, 1.0, nullptr, 0.0, false);
        }
    }
    // Accepted proposals are recorded like refused ones, so both lower the chance next time.
    pReceiver->m_MarriageProposalsReceived.push_back(pProposer->m_nId);
    sink.ShowMessage(message);
    return 1;
}
