// CCastle: persons sent between castles with their families, ninja newcomers, the governor kept in
// place, a taken castle's residents and what a clan's spies know of a castle.
#include <algorithm>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Job.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "Math/RandStream.h"

namespace {
constexpr int CASTLE_POSTS_NINJA_TRAINED = 0x2000;
constexpr int SPY_DELAY_DAYS = 12;
constexpr int SPY_MEMORY_MONTHS = 12;
constexpr int SATISFACTION_CAUSE_CONQUEST = 8;
// Stands for "no point given"; SendPersonTo then starts the journey at the person's army or at
// this castle.
const CPt2i CASTLE_POSTS_NO_POINT(-1000, -1000);

bool IsNoPoint(const CPt2i& point)
{
    return point.x == CASTLE_POSTS_NO_POINT.x && point.y == CASTLE_POSTS_NO_POINT.y;
}

// The job is compared as a whole, so a ninja who carries a second job bit does not count here.
bool IsTrainedNinja(const CPerson& person)
{
    return (person.m_nNinjaSpeciality & CASTLE_POSTS_NINJA_TRAINED) && person.m_nJob == JOB_NINJA;
}

bool IsSpyJobOfMonth(const CJob* pJob, const CDate& month)
{
    return pJob && (pJob->m_dwMissionType & NINJA_ACTION_CASTLE_SPY) && pJob->GetDate().GetMonthsSince(month) == 0;
}
} // namespace

// The clan's own army list is searched only at the capital; elsewhere a person in such an army
// yields null.
CWorldArmy* CCastle::FindArmyHolding(const CPerson& person) const
{
    CWorldArmy* pArmy = m_ArmiesHome.FindByPerson(person.m_nId);
    if (!pArmy && m_pNation && IsCapital()) pArmy = m_pNation->m_ArmyList.FindByPerson(person.m_nId);
    return pArmy;
}

// Changes the person's base at once and expresses the journey as days added to m_nInactiveState.
// Someone already based at the target, in no army and with no point given, is left untouched.
void CCastle::SendPersonTo(CPerson* pPerson, CCastle* pTarget, CPt2i ptTarget, bool bLeaveService)
{
    if (!pPerson || !pTarget || !pPerson->m_bAlive) return;
    const CWorldArmy* pArmy = FindArmyHolding(*pPerson);
    if (!pArmy && pPerson->m_nBaseCastleId == pTarget->m_nId && IsNoPoint(ptTarget)) return;
    const CPt2i start = !IsNoPoint(ptTarget) ? ptTarget : pArmy ? pArmy->GetPosition() : m_Position;
    int nDays = pTarget->GetTravelDays(pTarget, start);
    const bool bBackFromSpying =
        m_pCampaign && IsSpyJobOfMonth(pPerson->GetLatestJob(), m_pCampaign->m_CampaignMonth);
    // A trained ninja whose latest job was spying on a castle this month is held longer: a trip of
    // 5 days counts as 17.
    if (IsTrainedNinja(*pPerson) && bBackFromSpying) nDays = CAMPAIGN_AddClamped(nDays, SPY_DELAY_DAYS);
    // The days come on top of those still open, so 4 left and a trip of 6 make 10.
    pPerson->m_nInactiveState = CAMPAIGN_AddClamped(pPerson->m_nInactiveState, nDays);
    pPerson->m_nOriginCastleId = m_nId;
    if (pPerson->m_nNationId != pTarget->GetNationID() && !(pPerson->m_nJob & JOB_HOUSEHOLD))
        pPerson->SetJobFlag(JOB_GENERAL);
    // Must run before TakeFamilyAlong, which takes a wife along only if she carries JOB_HOUSEHOLD;
    // a ruler's wife still serving as general would stay behind.
    if (pPerson->IsRuler()) ReleaseRulersSpouse(*pPerson);
    TakeFamilyAlong(*pPerson, pTarget, ptTarget);
    // Reached by someone already based at the target who was in an army or had a point given: the
    // delay is booked and the residence needs no change.
    if (pPerson->m_nBaseCastleId == pTarget->m_nId) return;
    RemoveResident(pPerson, bLeaveService);
    pPerson->SetCastle(pTarget->m_nId, false, bLeaveService);
    pTarget->AddPerson(pPerson);
}

void CCastle::ReleaseRulersSpouse(const CPerson& ruler)
{
    CPerson* pSpouse = m_pCampaign ? m_pCampaign->m_PersonList.FindById(ruler.m_nSpouseId) : nullptr;
    if (!pSpouse || (pSpouse->m_nJob & JOB_HOUSEHOLD) || !(pSpouse->m_nJob & (JOB_GENERAL | JOB_GOVERNOR))) return;
    CCastle* pHome = pSpouse->GetCastle();
    // The post is emptied while the spouse still carries the governor's job, since the flag set at
    // the end would make this test fail.
    if (pHome && (pSpouse->m_nJob & JOB_GOVERNOR) && pHome->GetGovernor() == pSpouse)
        pHome->AppointGovernor(nullptr, 0, JOB_GENERAL, pHome);
    if (pHome) pHome->m_Generals.Remove(pSpouse, false);
    if (CWorldArmy* pArmy = m_ArmiesHome.FindByPerson(pSpouse->m_nId)) pArmy->RemovePerson(pSpouse, true);
    pSpouse->SetJobFlag(JOB_HOUSEHOLD);
}

void CCastle::TakeFamilyAlong(const CPerson& person, CCastle* pTarget, const CPt2i& ptTarget)
{
    CPerson* pSpouse = m_pCampaign ? m_pCampaign->m_PersonList.FindById(person.m_nSpouseId) : nullptr;
    // The test for a male person also ends the recursion: SendPersonTo comes back here for the
    // wife, who must not send her husband in turn.
    if (person.m_bMale && pSpouse && pSpouse != &person && (pSpouse->m_nJob & JOB_HOUSEHOLD) &&
        pSpouse->m_nBaseCastleId != pTarget->m_nId) {
        const int nJob = pSpouse->m_nJob;
        SendPersonTo(pSpouse, pTarget, CASTLE_POSTS_NO_POINT, false);
        pSpouse->SetJobFlag(nJob);
    }
    // Walks a copy, because sending a child takes it out of the residents while the loop runs.
    for (CPerson* pChild : CPersonList(m_Residents)) {
        if (!pChild || pChild == &person || pChild->m_nFatherId != person.m_nId || !pChild->IsChild(true) ||
            pChild->m_nBaseCastleId == pTarget->m_nId)
            continue;
        // SendPersonTo turns a person outside the household into a general when the target belongs
        // to another nation; putting the saved job back undoes that for a child.
        const int nJob = pChild->m_nJob;
        CCastle* pHome = pChild->GetCastle();
        (pHome ? pHome : this)->SendPersonTo(pChild, pTarget, ptTarget, false);
        pChild->SetJobFlag(nJob);
    }
}

CPerson* CCastle::CreateNinjaVisitor(int nNinjaChance, const char* pszDataFolder, const char* pszText)
{
    if (!m_pCampaign) return nullptr;
    CPerson* pPerson = m_pCampaign->CreateNewPerson(-1);
    int nJob = JOB_UNAFFILIATED;
    // The draw is made only at the capital, so other castles take no number from the stream here.
    // A chance of 30 succeeds on rolls 1 to 30.
    if (IsCapital() && MATH_RandInt(1, 100, RAND_STREAM_MAIN) <= nNinjaChance) nJob = JOB_NINJA;
    pPerson->SetJobFlag(nJob);
    pPerson->MarkForRefresh();
    if (!pPerson->GenerateRandom(pPerson->m_nId, pszDataFolder, this, m_pCampaign, -1, false, pszText, -1, -1,
                                 nullptr)) {
        // Placing him made him a resident before his name failed: no castle may keep the deleted person.
        m_Residents.Remove(pPerson, false);
        m_Generals.Remove(pPerson, false);
        m_pCampaign->m_ChangedPersons.Remove(pPerson, false);
        // Comes last because this call deletes him; the lists above must have dropped their
        // pointers by then.
        m_pCampaign->m_PersonList.Remove(pPerson, true);
        return nullptr;
    }
    pPerson->m_nOriginCastleId = m_nId;
    pPerson->SetNation(GetNationID());
    // GenerateRandom may already have made him a resident, and a second entry would count him
    // twice.
    if (!m_Residents.Contains(pPerson)) m_Residents.Add(pPerson);
    // Rolls 26 to 100 set the flag, so about three visitors in four get it.
    pPerson->m_bRareFlag = MATH_RandInt(1, 100, RAND_STREAM_MAIN) > 25 ? 1 : 0;
    pPerson->LeaveService();
    pPerson->m_nNinjaSpeciality = CASTLE_POSTS_NINJA_TRAINED;
    pPerson->m_nCombatSkill = CAMPAIGN_Clamp(MATH_RandInt(65, 90, RAND_STREAM_MAIN), 0, 100);
    // The data folder holds the name lists; the pictures lie below the game's own folder, where the
    // portrait is looked for when it is drawn, so the guest's portrait is chosen and stored from there.
    pPerson->ChooseGuestPortrait(nullptr);
    AddPerson(pPerson);
    return pPerson;
}

void CCastle::EnsureGovernor()
{
    if (m_pGovernor || IsCapital()) return;
    CPerson* pCandidate = ChooseBestGovernorCandidate();
    if (!pCandidate) {
        CPersonList generals;
        CollectGenerals(generals, true, 5, false, false);
        const CPerson* pRuler = m_pNation ? m_pNation->m_pRuler : nullptr;
        // Reached when no best candidate was found; the ruler's traits pick the order in which the
        // generals are ranked. With m_nTrait5 at 80 but policy bit 1 clear, the first trait test
        // fails and m_nTrait3 decides: 50 ranks by popularity, 49 by political skill.
        if (!pRuler)
            generals.SortByPopularityDescending();
        else if (pRuler->m_nTrait5 > 70 && (m_nPolicyFlags & 1))
            generals.SortByLeadershipDescending();
        else if (pRuler->m_nTrait3 > 49)
            generals.SortByPopularityDescending();
        else
            generals.SortByPoliticalSkillDescending();
        pCandidate = generals.GetNth(1);
    }
    // Without a campaign no general can be made, so the castle may stay without one.
    if (pCandidate) AppointGovernor(pCandidate, pCandidate->m_nJob, pCandidate->m_nJob, this);
}

void CCastle::SpareResidents()
{
    // A copy keeps the loop valid should an appointment change the residents.
    for (CPerson* pResident : CPersonList(m_Residents)) {
        if (!pResident) continue;
        // Residents with none of these job bits lose 5 satisfaction, the others 10.
        if (!(pResident->m_nJob & 0x4770)) {
            pResident->AdjustSatisfaction(-5, SATISFACTION_CAUSE_CONQUEST);
            continue;
        }
        if (pResident->m_nJob & JOB_RULER) AppointGovernor(pResident, JOB_RULER, JOB_GENERAL, this);
        pResident->AdjustSatisfaction(-10, SATISFACTION_CAUSE_CONQUEST);
    }
}

bool CCastle::HasSpyFromNation(const CNation* pNation) const
{
    const CCastle* pCapital = pNation ? pNation->GetCapital() : nullptr;
    // The campaign is tested here because IsRecentSpyReport uses it unchecked for the current
    // month.
    if (!pCapital || !m_pCampaign) return false;
    CPersonList persons;
    pCapital->CollectPersons(persons, false, true, -1, true);
    for (const CPerson* pPerson : persons) {
        if (!pPerson || !IsTrainedNinja(*pPerson)) continue;
        for (const CJob* pJob : pPerson->m_Jobs)
            if (IsRecentSpyReport(pJob)) return true;
    }
    return false;
}

bool CCastle::IsRecentSpyReport(const CJob* pJob) const
{
    if (!pJob || !(pJob->m_dwMissionType & NINJA_ACTION_CASTLE_SPY) || pJob->m_nTargetID != m_nId) return false;
    const uint32_t nResult = pJob->m_dwResultType;
    if (nResult != JOB_RESULTS_GREAT_SUCCESS && nResult != JOB_RESULTS_SUCCESS && nResult != JOB_RESULTS_SUCCESS_CAUGHT)
        return false;
    // The limit is inclusive: a report twelve months old still counts, one of thirteen does not.
    return m_pCampaign->m_CampaignMonth.GetMonthsSince(pJob->GetDate()) <= SPY_MEMORY_MONTHS;
}

bool CCastle::IsKnownToNation(const CNation* pNation) const
{
    // Without this, a null nation would match a castle that has no nation in the next test.
    if (!pNation) return false;
    if (m_pNation == pNation) return true;
    if (m_pNation && m_pNation->HasMilitaryTreatyWith(pNation)) return true;
    return HasSpyFromNation(pNation);
}
