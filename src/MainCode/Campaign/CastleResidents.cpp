// CCastle: the persons of a castle: residents, generals, the governor post and moves between castles.
#include "MainCode/Campaign/Castle.h"

#include <cassert>
#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"

// Brings a person fully under this castle and can be called again without harm, since each list is
// checked before it is added to. The result is that of SetCastle, so it is true when the person
// was already based here and false for null.
bool CCastle::AddPerson(CPerson* pPerson)
{
    if (!pPerson) return false;
    bool bResult = true;
    // Someone serving in an army of the campaign stays out of m_Generals, even with the general's
    // job. The job is compared for equality, so it must be set before the call; AppointGeneral
    // depends on that.
    const bool bInArmy = m_pCampaign && m_pCampaign->m_ArmyList.FindByPerson(pPerson->m_nId);
    if (pPerson->m_nJob == JOB_GENERAL && !m_Generals.Contains(pPerson) && !bInArmy) m_Generals.AddFront(pPerson);
    if (m_pCampaign && !m_pCampaign->m_PersonList.Contains(pPerson)) m_pCampaign->m_PersonList.Add(pPerson);
    if (!m_Residents.Contains(pPerson)) m_Residents.Add(pPerson);
    if (pPerson->m_nNationId != GetNationID()) pPerson->SetNation(GetNationID());
    if (pPerson->m_nBaseCastleId != m_nId) bResult = pPerson->SetCastle(m_nId, false, false);
    return bResult;
}

// The result is 0 on every path, so callers learn nothing from it.
int CCastle::RemoveResident(CPerson* pPerson, bool bKeepJob)
{
    // Giving a ruler his post back may move him to the capital, which lets him go from here again.
    if (!pPerson || pPerson == m_pLeavingResident) return 0;
    // The outer value is kept and put back at the end, so a nested removal of a different person
    // does not wipe the guard of the one still in progress.
    CPerson* pOuter = m_pLeavingResident;
    m_pLeavingResident = pPerson;
    if (pPerson->GetCastle() == this) {
        // The job is read before LeaveService, because the flag and the ruler test below need the
        // post as it was.
        const int nFormerJob = pPerson->m_nJob;
        pPerson->LeaveService();
        if (!bKeepJob) {
            pPerson->SetJobFlag(nFormerJob);
            if ((nFormerJob & JOB_RULER) && m_pNation) m_pNation->SetRuler(pPerson, false);
        }
    }
    m_pLeavingResident = pOuter;
    // This runs even when the person is already based elsewhere, which clears an entry left behind
    // in the list.
    m_Residents.Remove(pPerson, false);
    return 0;
}

// Sets only the castle's side of the post and the new governor's lord. The former governor keeps
// his job flag, so callers make him leave service first. An id of -1, an unknown id or a castle
// without a campaign all leave the post empty.
void CCastle::SetGovernorById(int nId)
{
    m_pGovernor = nId == -1 || !m_pCampaign ? nullptr : m_pCampaign->m_PersonList.FindById(nId);
    // The stored id follows, else a castle left without governor saved the id of the one it had.
    m_nGovernorId = m_pGovernor ? m_pGovernor->m_nId : -1;
    if (!m_pGovernor) return;
    const CPerson* pPrimeMinister = m_pNation ? m_pNation->m_pPrimeMinister : nullptr;
    m_pGovernor->m_nLordId = pPrimeMinister ? pPrimeMinister->m_nId : -1;
}

// Returns 0 if the person already holds the post, 4 if the newcomer may rebel, 2 if the outgoing
// governor may, and 1 when the change is made. Both rebellion checks come before any post changes,
// so 2 and 4 cost only loyalty. A null person just vacates the post.
int CCastle::AppointGovernor(CPerson* pPerson, int nPreviousJob, int nNextJob, CCastle* pNextCastle)
{
    CPerson* pGovernor = m_pGovernor;
    if (pPerson == pGovernor) return 0;
    if (pPerson && pPerson->MightRebelAfterJobChange(JOB_GOVERNOR, nPreviousJob, this, false, 100)) {
        CCastle* pHome = pPerson->GetCastle();
        // The loss falls on the newcomer's own castle, not on this one, and stops at 0: 40 becomes
        // 15, while 25 or less becomes 0.
        if (pHome) pHome->m_nLoyalty = pHome->m_nLoyalty > 25 ? pHome->m_nLoyalty - 25 : 0;
        return 4;
    }
    if (pGovernor) {
        if (pGovernor->MightRebelAfterJobChange(nNextJob, JOB_GOVERNOR, pNextCastle, false, 100)) {
            m_nLoyalty = m_nLoyalty > 25 ? m_nLoyalty - 25 : 0;
            return 2;
        }
        if (pGovernor->IsRuler()) {
            if (CCastle* pHome = pGovernor->GetCastle()) pHome->m_Generals.Remove(pGovernor, false);
            if (m_pNation) m_pNation->MoveCapital(this);
            SetGovernorById(-1);
        } else {
            pGovernor->LeaveService();
            // A governor who stays in this castle with a general's next job is taken straight back
            // as a general; otherwise he is left without a post here.
            if (pNextCastle == this && (nNextJob & JOB_GENERAL)) AppointGeneral(pGovernor);
        }
    }
    if (pPerson) TakeUpGovernorPost(*pPerson);
    // A change of governor unsettles the castle, whoever takes or leaves the post.
    m_nLoyalty = m_nLoyalty > 5 ? m_nLoyalty - 5 : 0;
    return 1;
}

void CCastle::TakeUpGovernorPost(CPerson& person)
{
    CCastle* pHome = person.GetCastle();
    // A ruler is not entered as governor. The castle becomes his capital instead and its governor
    // entry is cleared.
    if (person.IsRuler()) {
        if (pHome && pHome != this) pHome->SendPersonTo(&person, this, CPt2i(-1000, -1000), false);
        if (m_pNation) m_pNation->MoveCapital(this);
        SetGovernorById(-1);
        return;
    }
    if (pHome && pHome != this) {
        // A governor of another castle gives up that post before he travels, while his old castle
        // still counts as his home.
        if (pHome->GetGovernor() == &person) person.LeaveService();
        pHome->SendPersonTo(&person, this, CPt2i(-1000, -1000), false);
    }
    person.LeaveService();
    person.SetJobFlag(JOB_GOVERNOR);
    // The lookup goes through the campaign's person list, so the person has to be in it or the
    // post ends up empty.
    SetGovernorById(person.m_nId);
}

void CCastle::AppointGeneral(CPerson* pPerson)
{
    if (!pPerson || m_Generals.Contains(pPerson)) return;
    CCastle* pHome = pPerson->GetCastle();
    if (pHome && pHome != this) pHome->SendPersonTo(pPerson, this, CPt2i(-1000, -1000), false);
    // The old post is dropped and the new flag set before AddPerson, which enters only holders of
    // the general's job in m_Generals.
    pPerson->LeaveService();
    pPerson->SetJobFlag(JOB_GENERAL);
    AddPerson(pPerson);
}

// Like the other collectors here, this adds to the list without clearing it, so several calls can
// fill one list.
void CCastle::CollectActivePersons(CPersonList& out) const
{
    for (CPerson* pPerson : m_Residents)
        if (pPerson && pPerson->IsActive()) out.Add(pPerson);
}

void CCastle::CollectPersons(CPersonList& out, bool bUsableOnly, bool bWithNinjas, int nMinimum,
                             bool bWithOrdinaryRetainers) const
{
    for (CPerson* pPerson : m_Residents) {
        if (!pPerson) continue;
        if (bUsableOnly && !(pPerson->IsAliveAdult() && pPerson->m_nInactiveState == 0)) continue;
        // The minimum itself is excluded: with nMinimum 50, a loyalty of 50 is passed over and 51
        // is taken.
        if (pPerson->m_nLoyalty <= nMinimum) continue;
        if (!bWithNinjas && (pPerson->m_nJob == JOB_UNAFFILIATED || pPerson->m_nJob == JOB_NINJA)) continue;
        if (!bWithOrdinaryRetainers && pPerson->IsOrdinaryRetainer()) continue;
        out.Add(pPerson);
    }
}

// One shared bit between speciality and mask is enough, and a mask of 0 collects nobody.
void CCastle::CollectNinjas(CPersonList& out, int nMask) const
{
    for (CPerson* pPerson : m_Residents)
        if (pPerson && pPerson->m_nJob == JOB_NINJA && pPerson->m_bAlive && (pPerson->m_nNinjaSpeciality & nMask))
            out.Add(pPerson);
}

namespace {

// What a candidate must be, read from the record's second line (job, life, age).
bool HasCandidateJobAndAge(const CPerson& person)
{
    return person.m_nJob != JOB_NINJA && person.m_nJob != JOB_UNAFFILIATED && person.IsAliveAdult();
}

// The rest, read from the first line: based here and present.
bool IsPresentHere(const CPerson& person, int nCastleId)
{
    return person.m_nBaseCastleId == nCastleId && person.m_nInactiveState == 0;
}

// Between candidates of about the same post value.
bool IsBetterGovernor(const CPerson& person, const CPerson& best, bool bSteadyRuler)
{
    // One of the four grounds is enough. With a best popularity of 200 the candidate needs more
    // than 230, and with a best ambition of 50 he needs 39 or less.
    return (person.m_nPopularity > 200 && person.m_nPopularity > best.m_nPopularity * 1.15) ||
           (bSteadyRuler && person.m_nSteadiness > 90) || person.m_nAmbition < best.m_nAmbition - 10 ||
           person.m_nPoliticalSkill > best.m_nPoliticalSkill;
}

} // namespace

CPerson* CCastle::ChooseBestGovernorCandidate() const
{
    CPerson* pBest = nullptr;
    int nBestValue = 0;
    const CPerson* pRuler = m_pNation ? m_pNation->m_pRuler : nullptr;
    const bool bSteadyRuler = pRuler && pRuler->m_nSteadiness > 90;
    // A resident whose post is worth less than the best one's cannot replace him: his job is read in his
    // slot and his record is not read at all, so that the choice reads the records of few residents.
    const std::vector<CPerson*>& residents = m_Residents.GetFlat();
    // Both arrays are walked with one index, so slot i must describe the same person in each.
    const std::vector<SPersonHot*>& hot = m_Residents.GetFlatHot();
    for (size_t i = 0; i < residents.size(); ++i) {
        CPerson* pPerson = residents[i];
        if (!pPerson) continue;
        const int nValue = CPerson::GetValueOfJob(hot[i]->nJob);
        if (pBest && nValue < nBestValue) continue;
        if (!HasCandidateJobAndAge(*pPerson) || !IsPresentHere(*pPerson, m_nId)) continue;
        // With a best value of 50, a candidate worth 61 wins outright, one worth 50 to 60 must
        // also pass IsBetterGovernor, and one worth 49 was skipped above. The first eligible
        // resident is taken as he is; if there is none the result is null.
        const bool bReplace = !pBest || nValue > nBestValue + 10 ||
                              (nValue >= nBestValue && IsBetterGovernor(*pPerson, *pBest, bSteadyRuler));
        if (bReplace) {
            pBest = pPerson;
            nBestValue = nValue;
        }
    }
    return pBest;
}

// Types without a case of their own, unknown ones included, get 80.
int CCastle::GetMaxDivisionSize(int nUnitType)
{
    switch (nUnitType) {
    case 5:
    case 6: return 3;
    case 7:
    case 8: return 1;
    case 2: return 40;
    default: return 80;
    }
}

void CCastle::AppointGeneralById(int nId)
{
    CPerson* pPerson = m_pCampaign ? m_pCampaign->m_PersonList.FindById(nId) : nullptr;
    if (pPerson) AppointGeneral(pPerson);
}

bool CCastle::HasGeneral(int nId, bool bUsableOnly) const
{
    const CPerson* pPerson = m_Generals.FindById(nId);
    // Without bUsableOnly, membership of m_Generals is enough; with it the person must still hold
    // exactly the general's job and be active.
    if (!pPerson || !bUsableOnly) return pPerson != nullptr;
    return pPerson->m_nJob == JOB_GENERAL && pPerson->IsActive();
}

void CCastle::CollectByJob(CPersonList& out, int nMask) const
{
    for (CPerson* pPerson : m_Residents)
        if (pPerson && pPerson->IsAliveAdult() && (pPerson->m_nJob & nMask)) out.Add(pPerson);
}

void CCastle::CollectUnaffiliated(CPersonList& out) const
{
    for (CPerson* pPerson : m_Residents)
        if (pPerson && pPerson->IsUnaffiliated()) out.Add(pPerson);
}

// Takes residents based here whose job shares no bit with the mask. Unaffiliated persons are left
// out whatever the mask is.
void CCastle::CollectOutsideJobs(CPersonList& out, int nMask, bool bPresentOnly) const
{
    for (CPerson* pPerson : m_Residents) {
        if (!pPerson || pPerson->m_nBaseCastleId != m_nId || pPerson->IsUnaffiliated()) continue;
        if ((pPerson->m_nJob & nMask) || (bPresentOnly && pPerson->m_nInactiveState != 0)) continue;
        out.Add(pPerson);
    }
}

void CCastle::KillAllResidents(int nState)
{
    // Dying takes a person out of the residents, so the walk goes over a copy.
    CPersonList residents;
    residents.Assign(m_Residents);
    for (CPerson* pPerson : residents)
        if (pPerson) pPerson->Die(10, nState, true);
}

void CCastle::PurgeResidents(int nState)
{
    CPersonList residents;
    residents.Assign(m_Residents);
    for (CPerson* pPerson : residents) {
        if (!pPerson) continue;
        // Any shared bit with the mask means death; the others live on with 25 less satisfaction.
        // The walk uses a copy because the deaths shorten m_Residents.
        if (pPerson->m_nJob & 0x4770)
            pPerson->Die(10, nState, true);
        else
            pPerson->AdjustSatisfaction(-25, 8);
    }
}
