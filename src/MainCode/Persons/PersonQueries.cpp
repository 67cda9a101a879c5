// CPerson: jobs, posts, ages and the castle, clan and army a person belongs to.
#include <climits>
#include <initializer_list>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/History.h"
#include "MainCode/Campaign/Job.h"
#include "Math/RandStream.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "System/Log.h"
#include "MainCode/Campaign/WorldArmy.h"

// Answers questions about a person's rank, age and belonging, and carries out the moves between
// posts, castles and clans. GetNation goes through GetCastle, so a person without a castle has no
// clan here even if m_nNationId is set. The age tests of CPerson pass through to SPersonHot, and
// the two army lookups share FindArmy. CheckGovernorJob, LeaveService, SetCastle and
// DefectToNation can change castles and clans as well as the person.
bool CPerson::IsDemotion(int nNewJob, int nOldJob) const
{
    // The government mask is tested on m_nJob, not on nOldJob, so a person outside the government
    // cannot be demoted by these numbers.
    if ((nNewJob & nOldJob) != 0 || (m_nJob & JOB_MASK_GOVERNMENT) == 0) return false;
    return GetJobValue(nNewJob) < GetJobValue(nOldJob) + 100;
}

// Climbs by job: a general answers to the castle's governor, a job under the prime minister to
// that minister, and both fall back to the ruler when the post is empty.
CPerson* CPerson::GetSuperior() const
{
    const CNation* pNation = GetNation();
    if (!pNation || m_nJob == JOB_RULER || m_nJob == JOB_UNAFFILIATED) return nullptr;
    if (m_nJob == JOB_GENERAL) {
        const CCastle* pCastle = GetCastle();
        CPerson* pGovernor = pCastle ? pCastle->GetGovernor() : nullptr;
        return pGovernor ? pGovernor : pNation->m_pRuler;
    }
    if (m_nJob & JOB_MASK_UNDER_PRIME_MINISTER)
        return pNation->m_pPrimeMinister ? pNation->m_pPrimeMinister : pNation->m_pRuler;
    if (m_nJob & JOB_MASK_UNDER_RULER) return pNation->m_pRuler;
    return nullptr;
}

// Looks for a castle or clan entry that refers to this person and stops at the first. It does not
// compare the kind of entry with m_nJob, and a failure is logged, not repaired.
bool CPerson::IsJobFlagValid() const
{
    const CCastle* pCastle = GetCastle();
    if (pCastle) {
        if (pCastle->GetGovernor() == this || pCastle->m_Generals.Contains(this)) return true;
        for (const CWorldArmy* pArmy : pCastle->m_ArmiesHome)
            if (pArmy && pArmy->m_Persons.Contains(this)) return true;
    }
    if (m_nJob == JOB_UNAFFILIATED || m_nJob == JOB_NINJA || (m_nJob == JOB_HOUSEHOLD && IsChild(true))) return true;
    const CNation* pNation = GetNation();
    if (pCastle && pNation && pCastle->IsCapital()) {
        for (const CPerson* pPost : {pNation->m_pRuler, pNation->m_pPrimeMinister, pNation->m_pSuccessor,
                                     pNation->m_pEconomicMinister, pNation->m_pMilitaryMinister,
                                     pNation->m_pCultureMinister})
            if (pPost == this) return true;
        if (pNation->m_pRuler && pNation->m_pRuler->m_nSpouseId == m_nId) return true;
        for (const CWorldArmy* pArmy : pNation->m_ArmyList)
            if (pArmy && pArmy->m_Persons.Contains(this)) return true;
    }
    LOG_Write(LOG_LEVEL_ERROR, "Person's job flag not valid:(name:%s, id:%d, job:%d)\n", m_szFullName, m_nId,
              static_cast<int>(m_nJob));
    return false;
}

// Brings the governor flag in line with the castle's record, so it can change posts although it
// reads like a test. False means that the castle does not record this person as governor.
bool CPerson::CheckGovernorJob()
{
    CCastle* pCastle = GetCastle();
    if (!pCastle || pCastle->GetGovernor() != this) return false;
    if (m_nJob == JOB_GOVERNOR) return true;
    // A copy: appointing a governor changes the castle's lists.
    const CPersonList residents(pCastle->m_Residents);
    for (CPerson* pPerson : residents) {
        if (!pPerson || pPerson->m_nJob != JOB_GOVERNOR || !pPerson->m_bAlive || pPerson->IsChild(true)) continue;
        pCastle->SetGovernorById(pPerson->m_nId);
        pCastle->AppointGovernor(this, JOB_GOVERNOR, JOB_GOVERNOR, pCastle);
        return true;
    }
    SetJobFlag(JOB_GOVERNOR);
    return true;
}

// Clears the castle's posts, then the clan's, then the job; the home castle itself stays. A
// household member is refused before anything is touched. True means that the castle's generals no
// longer hold the person.
bool CPerson::LeaveService()
{
    if (m_nJob == JOB_HOUSEHOLD) return false;
    CCastle* pCastle = GetCastle();
    if (pCastle) {
        if (pCastle->GetGovernor() == this) pCastle->SetGovernorById(-1);
        pCastle->m_Generals.Remove(this, false);
        const CWorldArmyList armies(pCastle->m_ArmiesHome);
        for (CWorldArmy* pArmy : armies)
            if (pArmy && pArmy->m_Persons.Contains(this)) pArmy->RemovePerson(this, true);
    }
    CNation* pNation = GetNation();
    if (pNation) {
        // The successor goes before the ruler, so a person who is both is no longer heir when the
        // ruler's post is emptied.
        if (pNation->m_pSuccessor == this) pNation->SetSuccessor(nullptr);
        if (pNation->m_pRuler == this) pNation->SetRuler(nullptr, false);
        if (pNation->m_pEconomicMinister == this) pNation->SetEconomicMinister(nullptr);
        if (pNation->m_pMilitaryMinister == this) pNation->SetMilitaryMinister(nullptr);
        if (pNation->m_pCultureMinister == this) pNation->SetCultureMinister(nullptr);
        if (pNation->m_pPrimeMinister == this) pNation->SetPrimeMinister(nullptr);
        const CWorldArmyList armies(pNation->m_ArmyList);
        for (CWorldArmy* pArmy : armies)
            if (pArmy && pArmy->m_Persons.Contains(this)) pArmy->RemovePerson(this, true);
    }
    // Set last, so the calls above still find the old job on the person.
    SetJobFlag(JOB_UNAFFILIATED);
    return !pCastle || !pCastle->m_Generals.Contains(this);
}

bool CPerson::IsAvailableForPost() const
{
    return IsAdult() && m_bAlive && m_nInactiveState != -1 && m_nJob != JOB_UNAFFILIATED && m_nJob != JOB_RULER;
}

bool CPerson::IsAssignable() const
{
    // PERSON_ID_EARLY_ADULT passes at any age here, even below the 10 years that IsAdult asks of
    // that id.
    if (!m_bAlive || !(IsAdult() || m_nId == PERSON_ID_EARLY_ADULT) || m_nInactiveState != 0) return false;
    if (m_nJob == JOB_UNAFFILIATED || m_nJob == JOB_NINJA || m_nJob == JOB_RULER) return false;
    return !(m_pCampaign && m_pCampaign->m_ArmyList.FindByPerson(m_nId));
}

bool CPerson::IsResidentOf(int nCastleId, bool bRequireActive) const
{
    if (m_nJob == JOB_UNAFFILIATED || m_nBaseCastleId != nCastleId) return false;
    return !bRequireActive || (m_bAlive && (IsAdult() || m_nId == PERSON_ID_EARLY_ADULT) && m_nInactiveState == 0);
}

// Each obstacle adds its bit, and 1 stands alone for no obstacle. A living ninja of 30 with an
// inactive state of 0 who serves in an army gets 2 + 0x10 = 0x12.
int CPerson::GetAvailabilityFlags(int nYear) const
{
    int nFlags = 0;
    if (m_nJob == JOB_NINJA) nFlags |= 2;
    if (!m_bAlive || !IsAdult() || m_nInactiveState != 0) nFlags |= 4;
    // nYear affects this bit alone, as IsAdult above uses the current year. The limit of 15 also
    // holds for PERSON_ID_EARLY_ADULT, who at 12 already counts as adult above.
    if (GetAge(nYear) < 15) nFlags |= 8;
    const bool bInArmy = m_pCampaign && m_pCampaign->m_ArmyList.FindByPerson(m_nId);
    if (bInArmy || (m_nInactiveState > 0 && IsAdult())) nFlags |= 0x10;
    return nFlags == 0 ? 1 : nFlags;
}

bool CPerson::CanHoldOffice() const
{
    if (!m_bAlive || m_nJob == JOB_UNAFFILIATED || m_nJob == JOB_HOUSEHOLD || !IsAdult()) return false;
    const CNation* pNation = GetNation();
    return !(pNation && pNation->m_pRuler && pNation->m_pRuler->m_nSpouseId == m_nId);
}

bool CPerson::IsRuler() const
{
    const CNation* pNation = GetNation();
    return pNation && pNation->m_pRuler && pNation->m_pRuler->m_nId == m_nId;
}

bool CPerson::IsNotable()
{
    if (m_bHistorical && m_pCampaign && m_nNationId == m_pCampaign->m_nPlayerNationID) return true;
    if (IsRuler() || m_nPoliticalSkill > 90 || m_nCombatSkill > 90 || m_nPopularity > 500) return true;
    for (int nIndex : {0, 1, 2, 6})
        if (m_Abilities.GetStrength(nIndex, false) > 90) return true;
    return false;
}

// Not const, because CheckGovernorJob may appoint a governor or set the job. The tests before it
// stop the chain for historical persons, those with a known father and the ruler.
bool CPerson::IsOrdinaryRetainer()
{
    return !m_bHistorical && m_nFatherId == -1 && !IsRuler() && !CheckGovernorJob() &&
           !(m_nNinjaSpeciality & 0x2000);
}

bool CPerson::IsSuccessorCandidate()
{
    if (IsRuler()) return true;
    if (IsOrdinaryRetainer()) return false;
    const CNation* pNation = GetNation();
    if (!pNation) return false;
    if (!IsAdult() || GetPopularity() < 250) return false;
    return !(pNation->m_pRuler && pNation->m_pRuler->m_nSpouseId == m_nId);
}

bool CPerson::HasPendingGrievance() const
{
    // The complaints voiced are all recorded as complaints of kind 6: a grievance is pending while
    // the memory holds complaint flags.
    if (m_nJob == JOB_RULER || m_nJob == JOB_NINJA) return false;
    return m_Memory.m_nComplaintFlags != 0;
}

int SPersonHot::GetAge(int nYear) const
{
    const int nEffectiveYear = nYear == PERSON_CURRENT_YEAR ? GetCampaignYear() : nYear;
    // INT_MIN cannot be negated in an int, so INT_MAX takes its place. Born in 1545, a person is
    // 15 in 1560; a birth still to come gives a negative age.
    return CAMPAIGN_AddClamped(nEffectiveYear, nBirthYear == INT_MIN ? INT_MAX : -nBirthYear);
}

// A negative age means not born yet and counts as a child if bCountUnborn is set. For
// PERSON_ID_EARLY_ADULT that flag is not looked at.
bool SPersonHot::IsChild(bool bCountUnborn) const
{
    const int nAge = GetAge(PERSON_CURRENT_YEAR);
    if (nId == PERSON_ID_EARLY_ADULT) return nAge < 9;
    return nAge < 15 && (bCountUnborn || nAge >= 0);
}

// With limits of 9 and 10, PERSON_ID_EARLY_ADULT at the age of 9 is neither child nor adult.
bool SPersonHot::IsAdult() const
{
    return GetAge(PERSON_CURRENT_YEAR) >= (nId == PERSON_ID_EARLY_ADULT ? 10 : 15);
}

int CPerson::GetAge(int nYear) const
{
    return GetHot().GetAge(nYear);
}

bool CPerson::IsChild(bool bCountUnborn) const
{
    return GetHot().IsChild(bCountUnborn);
}

bool CPerson::IsAdult() const
{
    return GetHot().IsAdult();
}

bool CPerson::IsAliveAdult() const
{
    return m_bAlive && (IsAdult() || m_nId == PERSON_ID_EARLY_ADULT);
}

bool CPerson::IsActive() const
{
    return IsAliveAdult() && m_nInactiveState == 0;
}

int CPerson::GetYearsSinceJoining(int nYear) const
{
    if (IsChild(true)) return 0;
    const int nEffectiveYear = nYear == PERSON_CURRENT_YEAR ? GetCampaignYear() : nYear;
    // The year of joining counts as the first: joined in 1550, a person has 4 years in 1553.
    const int nYears = CAMPAIGN_AddClamped(CAMPAIGN_AddClamped(nEffectiveYear, -m_dateJoinedNation.GetYear()), 1);
    return nYears < 0 ? 0 : nYears;
}

CCastle* CPerson::GetCastle() const
{
    return GetHot().GetCastle();
}

// While loading, it stores the link and leaves the castles' resident lists alone. Otherwise the
// person leaves the old castle before entering the new one; a changed id that finds no castle
// leaves them without one and returns false.
bool CPerson::SetCastle(int nCastleId, bool bLoading, bool bFlag)
{
    CCastle* pNew = m_pCampaign ? m_pCampaign->m_CastleList.FindByID(nCastleId) : nullptr;
    if (bLoading) {
        m_nBaseCastleId = nCastleId;
        m_pCastle = pNew;
        return true;
    }
    if (nCastleId == m_nBaseCastleId) return true;
    // Must come before the link is overwritten, or the old castle would keep the person as a
    // resident.
    if (CCastle* pOld = GetCastle()) pOld->RemoveResident(this, bFlag);
    m_nBaseCastleId = nCastleId;
    m_pCastle = pNew;
    return pNew ? pNew->AddPerson(this) : false;
}

CNation* CPerson::GetNation() const
{
    const CCastle* pCastle = GetCastle();
    if (!pCastle) return nullptr;
    // A person may serve another clan than the one that owns the castle; the person's own id then
    // decides through the nation list.
    if (pCastle->GetNationID() == m_nNationId && pCastle->GetNation()) return pCastle->GetNation();
    return m_pCampaign->m_NationList.FindByID(m_nNationId);
}

int CPerson::GetFirstServedNationId() const
{
    return m_Memory.m_FormerNationIds.empty() ? -1 : m_Memory.m_FormerNationIds.front();
}

void CPerson::RememberFormerNation(int nNationId)
{
    if (nNationId != -1) m_Memory.m_FormerNationIds.push_back(nNationId);
}

// A governor takes the castle along, and the transfer does the rest. Anyone else changes clan
// first and then moves to its capital; without a capital they stay in their castle under the new
// clan id.
void CPerson::DefectToNation(CNation* pNation)
{
    if (!pNation) return;
    CCastle* pCastle = GetCastle();
    if (pCastle && pCastle->GetGovernor() == this) {
        pCastle->TransferToNation(pNation, 1.0, false);
        return;
    }
    m_nNationId = pNation->m_nId;
    if (CCastle* pCapital = pNation->GetCapital()) pCapital->AddPerson(this);
}

void CPerson::MoveToRandomNearbyCastle()
{
    const CCastle* pCastle = GetCastle();
    if (!pCastle) return;
    CCastleList nearby;
    m_pCampaign->m_CastleList.CollectWithinRadius(pCastle->GetPosition(), nearby, 127, 500);
    // Six extra numbers stand for staying put: with 4 castles nearby the draw is 1..10 and 1..4
    // pick a castle. With none nearby nobody moves.
    const int nDraw = MATH_RandInt(1, static_cast<int>(nearby.size()) + 6, RAND_STREAM_MAIN);
    if (nDraw > static_cast<int>(nearby.size())) return;
    const CCastle* pTarget = *std::next(nearby.begin(), nDraw - 1);
    if (pTarget) SetCastle(pTarget->m_nId, false, false);
}

bool CPerson::IsMoveToLargerCastle(const CCastle* pCastle) const
{
    const CCastle* pOwn = GetCastle();
    return pCastle && pOwn && pCastle->GetPopulation() > pOwn->GetPopulation();
}

namespace {
// Searches the armies of the person's castle, and the clan's armies too when that castle is the
// capital. The campaign's whole list is searched just for a person without a castle. The first
// match wins.
template <typename TTest>
CWorldArmy* FindArmy(const CPerson* pPerson, TTest test)
{
    const CCastle* pCastle = pPerson->GetCastle();
    if (pCastle) {
        for (CWorldArmy* pArmy : pCastle->m_ArmiesHome)
            if (pArmy && test(pArmy)) return pArmy;
        const CNation* pNation = pPerson->GetNation();
        if (pNation && pCastle->IsCapital())
            for (CWorldArmy* pArmy : pNation->m_ArmyList)
                if (pArmy && test(pArmy)) return pArmy;
        return nullptr;
    }
    if (!pPerson->m_pCampaign) return nullptr;
    for (CWorldArmy* pArmy : pPerson->m_pCampaign->m_ArmyList)
        if (pArmy && test(pArmy)) return pArmy;
    return nullptr;
}
} // namespace

CWorldArmy* CPerson::GetWorldArmy() const
{
    return FindArmy(this, [this](const CWorldArmy* pArmy) { return pArmy->m_Persons.Contains(this); });
}

bool CPerson::IsArmyCommander() const
{
    return GetCommandedArmy() != nullptr;
}

CWorldArmy* CPerson::GetCommandedArmy() const
{
    return FindArmy(this, [this](const CWorldArmy* pArmy) { return pArmy->m_nLeaderId == m_nId; });
}

void CPerson::ConvertLinkIDsToRealPointers(const std::map<int, CCastle*>& castles,
                                           const std::map<int, CHistory*>& histories,
                                           const std::map<int, CJob*>& jobs)
{
    m_Jobs.ConvertLinkIDsToRealPointers(jobs);
    m_HistoryRefs.ConvertLinkIDsToRealPointers(histories);
    const auto it = castles.find(m_nBaseCastleId);
    m_pCastle = it == castles.end() ? nullptr : it->second;
}

int CPerson::CountMissionJobs() const
{
    int nCount = 0;
    for (const CJob* pJob : m_Jobs)
        if (pJob && (pJob->m_dwResultType & JOB_MISSION_SUCCEEDED)) ++nCount;
    return nCount;
}

CJob* CPerson::GetLatestJob() const
{
    CJob* pLatest = nullptr;
    for (CJob* pJob : m_Jobs)
        if (pJob && (!pLatest || pJob->m_Date.IsLaterThan(pLatest->m_Date))) pLatest = pJob;
    return pLatest;
}

void CPerson::SetSoldierCount(int nSoldiers)
{
    m_nSoldiers = nSoldiers;
    if (IsWorldMapRunning()) MarkForRefresh();
}

void CPerson::SetUnitType(int nUnitType)
{
    m_nUnitType = nUnitType;
    if (IsWorldMapRunning()) MarkForRefresh();
}

void CPerson::SetAlive(bool bAlive, int nYear)
{
    m_bAlive = bAlive ? 1 : 0;
    m_nDeathYear = nYear;
    // Kept in step with m_bAlive: -1 shuts the dead out of the availability tests, and a revival
    // clears an earlier inactive state.
    m_nInactiveState = bAlive ? 0 : -1;
}
