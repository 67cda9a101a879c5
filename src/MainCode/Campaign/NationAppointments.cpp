// CNation: appointing the successor, the prime minister and the ministers (with the chain of moves a
// new holder sets off), executing and expelling persons, the posts set by id and the clan army.
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/History.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "Math/MathUtil.h"
#include "System/Log.h"

namespace {
// The government jobs: prime minister, the three ministers and the successor.
constexpr int GOVERNMENT_JOBS = 0x4740;
// A bit of its own, tested with &. The refusal codes use other bits and 0 means nothing was done,
// so a caller can tell the three outcomes apart.
constexpr int APPOINTED = 1;
// Limits the clan's army list in RaiseClanArmy and is also handed on to the castle's RaiseArmy.
constexpr int MAX_CLAN_ARMIES = 3;
const CPt2i NATION_APPOINTMENTS_NO_POINT(-1000, -1000);

// What sets one post apart from another in AppointToPost: the codes returned when the newcomer or
// the present holder refuses, and the loyalty the clan's castles lose on refusal and on success.
struct SPostRule {
    int nPost;
    int nPersonRefuses;
    int nHolderRefuses;
    int nRefusalLoss;
    int nSuccessLoss;
};

const SPostRule* FindPostRule(int nPost)
{
    // Example: a person who refuses to be prime minister gives 4 and costs 15 loyalty, a holder
    // who refuses to leave gives 2 and also costs 15, and a success costs 5.
    static const SPostRule s_aRules[] = {
        {JOB_SUCCESSOR, 64, 32, 5, 5},           {JOB_PRIME_MINISTER, 4, 2, 15, 5},
        {JOB_ECONOMIC_MINISTER, 8, 16, 10, 3},   {JOB_MILITARY_MINISTER, 8, 16, 10, 3},
        {JOB_CULTURE_MINISTER, 8, 16, 10, 3},
    };
    for (const SPostRule& rule : s_aRules)
        if (rule.nPost == nPost) return &rule;
    return nullptr;
}
} // namespace

// Null is returned both for a vacant post and for a job that is none of these five, so
// AppointToPost checks the rule table first.
CPerson* CNation::GetPostHolder(int nPost) const
{
    switch (nPost) {
    case JOB_SUCCESSOR: return m_pSuccessor;
    case JOB_PRIME_MINISTER: return m_pPrimeMinister;
    case JOB_ECONOMIC_MINISTER: return m_pEconomicMinister;
    case JOB_MILITARY_MINISTER: return m_pMilitaryMinister;
    case JOB_CULTURE_MINISTER: return m_pCultureMinister;
    default: return nullptr;
    }
}

// A null person empties the post, which MoveHolderOn relies on. Other jobs are ignored.
void CNation::SetPostHolder(int nPost, CPerson* pPerson)
{
    switch (nPost) {
    case JOB_SUCCESSOR: SetSuccessor(pPerson); break;
    case JOB_PRIME_MINISTER: SetPrimeMinister(pPerson); break;
    case JOB_ECONOMIC_MINISTER: SetEconomicMinister(pPerson); break;
    case JOB_MILITARY_MINISTER: SetMilitaryMinister(pPerson); break;
    case JOB_CULTURE_MINISTER: SetCultureMinister(pPerson); break;
    default: break;
    }
}

// nPresentJob belongs to the newcomer, while nNextJob and pCastle concern the holder he displaces.
// This holds for the other two appointing methods as well.
int CNation::AppointSuccessor(CPerson* pPerson, int nPresentJob, int nNextJob, CCastle* pCastle)
{
    return AppointToPost(JOB_SUCCESSOR, pPerson, nPresentJob, nNextJob, pCastle);
}

int CNation::AppointPrimeMinister(CPerson* pPerson, int nPresentJob, int nNextJob, CCastle* pCastle)
{
    return AppointToPost(JOB_PRIME_MINISTER, pPerson, nPresentJob, nNextJob, pCastle);
}

int CNation::AppointMinister(CPerson* pPerson, int nPresentJob, int nPost, int nNextJob, CCastle* pCastle)
{
    // The successor and the prime minister also have rules in the table, so without this check
    // they could be appointed through this method.
    if (nPost != JOB_ECONOMIC_MINISTER && nPost != JOB_MILITARY_MINISTER && nPost != JOB_CULTURE_MINISTER) {
        LOG_Write(100, "Clan %d: %d is no minister's post\n", m_nId, nPost);
        return 0;
    }
    return AppointToPost(nPost, pPerson, nPresentJob, nNextJob, pCastle);
}

// Asks both persons before changing any post, then moves the holder on, and only then seats the
// newcomer. A null pPerson just clears the post of its holder.
int CNation::AppointToPost(int nPost, CPerson* pPerson, int nPresentJob, int nNextJob, CCastle* pCastle)
{
    const SPostRule* pRule = FindPostRule(nPost);
    if (!pRule) return 0;
    CPerson* pHolder = GetPostHolder(nPost);
    if (pHolder && pHolder == pPerson) return 0;
    CCastle* pCapital = GetCapital();
    // The newcomer is asked first. If he might rebel, all posts stay as they are and only the
    // castles' loyalty drops.
    if (pPerson && pPerson->MightRebelAfterJobChange(nPost, nPresentJob, pCapital, false, 100)) {
        m_Castles.LowerLoyalty(pRule->nRefusalLoss);
        return pRule->nPersonRefuses;
    }
    if (pHolder && pHolder->MightRebelAfterJobChange(nNextJob, pHolder->m_nJob, pCastle, false, 100)) {
        m_Castles.LowerLoyalty(pRule->nRefusalLoss);
        return pRule->nHolderRefuses;
    }
    if (pHolder) {
        const int nChained = MoveHolderOn(nPost, pHolder, nNextJob);
        // The holder has already been put back, so the chain's own code is passed up. If the prime
        // minister is to become economic minister and that minister refuses, the caller gets 16
        // and the prime minister stays.
        if (!(nChained & APPOINTED)) return nChained;
    }
    if (pPerson) {
        CCastle* pHome = pPerson->GetCastle();
        if (pCapital && pHome && pHome != pCapital) pHome->SendPersonTo(pPerson, pCapital, NATION_APPOINTMENTS_NO_POINT, true);
        pPerson->LeaveService();
        SetPostHolder(nPost, pPerson);
    }
    // Each link of a chain takes its own loss. Moving the old prime minister to a vacant economic
    // ministry costs 3 there and then 5 here.
    m_Castles.LowerLoyalty(pRule->nSuccessLoss);
    return APPOINTED;
}

// The holder leaves the post; a government job asked for him is a chained appointment, and when that
// fails he is put back and its result returned. The post is emptied even when the holder's clan no
// longer names him, so a chain always ends.
int CNation::MoveHolderOn(int nPost, CPerson* pHolder, int nNextJob)
{
    pHolder->LeaveService();
    SetPostHolder(nPost, nullptr);
    // A next job equal to the post being left starts no chain, since that would put the holder
    // straight back.
    if ((nNextJob & GOVERNMENT_JOBS) && nNextJob != nPost && FindPostRule(nNextJob)) {
        const int nChained = AppointToPost(nNextJob, pHolder, nPost, nPost, GetCapital());
        if (!(nChained & APPOINTED)) SetPostHolder(nPost, pHolder);
        return nChained;
    }
    // Ordinary jobs are set directly, with no question of another holder. With 0 the holder is
    // given no new job here.
    if (nNextJob != 0 && !(nNextJob & GOVERNMENT_JOBS)) {
        pHolder->SetJobFlag(nNextJob);
        pHolder->MarkForRefresh();
    }
    return APPOINTED;
}

// The common gate of ExecutePerson and ExpelPerson, which both return -1 when it fails. The ruler
// and the unaffiliated are exempt, as are children, the dead and anyone with a negative inactive
// state.
bool CNation::MayPunish(const CPerson* pPerson) const
{
    return pPerson && pPerson->IsAdult() && pPerson->m_bAlive && pPerson->m_nInactiveState >= 0 &&
           pPerson->m_nJob != JOB_UNAFFILIATED && pPerson->m_nJob != JOB_RULER;
}

// Someone without a ninja speciality dies here; one who has it lives on as unaffiliated. The
// person must not be null, which both callers ensure through MayPunish.
void CNation::LetGoOrRemove(CPerson* pPerson)
{
    pPerson->LeaveService();
    if (pPerson->m_nNinjaSpeciality == 0) {
        pPerson->Die(0, -1, true);
        return;
    }
    pPerson->SetJobFlag(JOB_UNAFFILIATED);
    pPerson->MarkForRefresh();
}

// Returns -1 when not allowed, 2 when the person rebels, 0 after an execution and 1 when a ninja
// was let go or removed. Only the result 0 enters the reign history.
int CNation::ExecutePerson(CPerson* pPerson, int nUnused)
{
    (void)nUnused;
    if (!MayPunish(pPerson)) return -1;
    // Rounding comes before the factor 5, so satisfaction changes in steps of five. A popularity
    // of 1000 gives -2 and so -10; 100 gives -0.2, which rounds to 0. The price is paid even if
    // the person then rebels.
    m_Castles.AdjustResidentSatisfaction(MATH_RoundF(pPerson->GetPopularity() * -10 * 0.0002f) * 5, 4);
    if (pPerson->WantsToRebel(100, true, true)) return 2;
    if (pPerson->m_nJob != JOB_NINJA) {
        pPerson->Die(8, -1, true);
        CountInReignHistory(HISTORY_EXECUTIONS);
        return 0;
    }
    LetGoOrRemove(pPerson);
    return 1;
}

int CNation::ExpelPerson(CPerson* pPerson, int nUnused)
{
    (void)nUnused;
    if (!MayPunish(pPerson)) return -1;
    m_Castles.AdjustResidentSatisfaction(MATH_RoundF(pPerson->GetPopularity() * -10 * 0.0002f) * 5, 4);
    // Expelling the ruler's spouse also angers that person's children in all the clan's castles,
    // and this happens before it is known whether the spouse rebels.
    if (m_pRuler && m_pRuler->m_nSpouseId == pPerson->m_nId) {
        const int nCause = pPerson->m_bMale ? 0x4000 : 0x8000;
        for (const CCastle* pCastle : m_Castles) {
            if (!pCastle) continue;
            // The walk goes over a copy, so it does not depend on the castle's list staying
            // unchanged.
            const CPersonList residents(pCastle->m_Residents);
            for (CPerson* pResident : residents)
                if (pResident && pResident->IsChildOf(pPerson->m_nId)) pResident->AdjustSatisfaction(-85, nCause);
        }
    }
    // A ninja is not asked here, whereas ExecutePerson asks before it looks at the job. The result
    // 1 means rebellion and 0 means the person is gone.
    if (pPerson->m_nJob != JOB_NINJA && pPerson->WantsToRebel(100, false, true)) return 1;
    LetGoOrRemove(pPerson);
    return 0;
}

// Sets the post directly, without the consent checks and loyalty losses of AppointToPost. Without
// a campaign the id cannot be looked up and the post is emptied. The three setters below work
// alike.
void CNation::SetSuccessorById(int nPersonId)
{
    SetSuccessor(m_pCampaign ? m_pCampaign->m_PersonList.FindById(nPersonId) : nullptr);
}

void CNation::SetEconomicMinisterById(int nPersonId)
{
    SetEconomicMinister(m_pCampaign ? m_pCampaign->m_PersonList.FindById(nPersonId) : nullptr);
}

void CNation::SetMilitaryMinisterById(int nPersonId)
{
    SetMilitaryMinister(m_pCampaign ? m_pCampaign->m_PersonList.FindById(nPersonId) : nullptr);
}

void CNation::SetCultureMinisterById(int nPersonId)
{
    SetCultureMinister(m_pCampaign ? m_pCampaign->m_PersonList.FindById(nPersonId) : nullptr);
}

// Returns null when the clan already has three armies, has no capital, or the capital raises none.
CWorldArmy* CNation::RaiseClanArmy(int nFlags, int nHomeReserve)
{
    if (static_cast<int>(m_ArmyList.size()) >= MAX_CLAN_ARMIES) return nullptr;
    CCastle* pCapital = GetCapital();
    if (!pCapital) return nullptr;
    CWorldArmy* pArmy = pCapital->RaiseArmy(0, nFlags, MAX_CLAN_ARMIES, 16, true, nHomeReserve, false, -1, 0, false);
    // The check keeps the army from being listed twice if it is already in the clan's list by now.
    if (pArmy && !m_ArmyList.Contains(pArmy)) m_ArmyList.Add(pArmy);
    return pArmy;
}
