// CNation: the ruler's installation and succession, governors for castles without one, the governors
// a popular person outshines and the candidates for a marriage between two clans.
#include <algorithm>
#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {
// Looking for a man among newly created persons ends after this many: the post then stays empty
// until the next turn.
constexpr int MAX_CREATED_FOR_RULER = 16;
// Handed to SendPersonTo when a move has no particular point as its goal.
const CPt2i NATION_GOVERNMENT_NO_POINT(-1000, -1000);
} // namespace

// Null only clears m_pRuler: the person who held the post keeps his job flag and no reign record
// is opened. Anyone else needs the clan to have a capital; without one the call is logged and the
// present ruler stays. bOpenHistory decides whether a new reign record begins.
void CNation::SetRuler(CPerson* pPerson, bool bOpenHistory)
{
    if (!pPerson) {
        m_pRuler = nullptr;
        return;
    }
    const CCastle* pCapital = GetCapital();
    if (!pCapital) {
        LOG_Write(100, "Clan %d has no capital: person %d cannot become its ruler\n", m_nId, pPerson->m_nId);
        return;
    }
    // The ruler is based in the capital, so a person based elsewhere is moved there before he
    // takes the post.
    if (pPerson->m_nBaseCastleId != pCapital->m_nId) pPerson->SetCastle(pCapital->m_nId, false, false);
    m_pRuler = pPerson;
    // Only the clan is passed, so m_pRuler must already hold the new ruler at this point.
    if (bOpenHistory && m_pCampaign) m_pCampaign->OpenReignRecord(this);
    pPerson->SetJobFlag(JOB_RULER);
    pPerson->MarkForRefresh();
}

// Tries three sources in turn: an heir from the candidates, a man already serving the clan, then a
// newly created one. The list is taken by value, so the sons added below do not reach the caller's
// list. If no source yields a living adult, m_pRuler stays as it was.
void CNation::MakeNewRuler(int nFormerRulerId, CPersonList candidates)
{
    // Sons are searched for in the whole campaign only when the caller named nobody; a list that
    // holds even one unsuitable person skips this search.
    if (candidates.empty() && m_pCampaign)
        for (CPerson* pPerson : m_pCampaign->m_PersonList)
            if (pPerson && pPerson->IsChildOf(nFormerRulerId) && pPerson->m_bMale) candidates.Add(pPerson);
    CPerson* pChosen = ChooseHeir(nFormerRulerId, candidates);
    if (!pChosen) {
        pChosen = ChooseFallbackRuler(nFormerRulerId);
        if (!pChosen) pChosen = CreateRulerInCapital();
        // A retainer raised to the throne gets a ruler's portrait.
        if (pChosen && pChosen->IsOrdinaryRetainer()) pChosen->ChoosePortrait(nullptr, false, true);
    }
    if (!pChosen || !pChosen->IsAliveAdult()) return;
    pChosen->LeaveService();
    if (m_pCampaign) {
        // The new ruler takes over the identity of the former one, but only while the former ruler
        // can still be found in the campaign's person list.
        const CPerson* pFormer = m_pCampaign->m_PersonList.FindById(nFormerRulerId);
        if (pFormer) pChosen->m_nIdentity = pFormer->m_nIdentity;
    }
    CCastle* pCapital = GetCapital();
    CCastle* pHome = pChosen->GetCastle();
    if (pCapital && pHome && pHome != pCapital) {
        // The job is read before the move and set again after it, so that what he held is not lost
        // on the way. SetRuler then adds the ruler's job last.
        const int nJob = pChosen->m_nJob;
        pHome->SendPersonTo(pChosen, pCapital, NATION_GOVERNMENT_NO_POINT, true);
        pChosen->SetJobFlag(nJob);
        pChosen->MarkForRefresh();
    }
    SetRuler(pChosen, true);
}

// The former ruler's heir among the men of the list, or a markedly more popular man.
CPerson* CNation::ChooseHeir(int nFormerRulerId, const CPersonList& candidates) const
{
    // Both choices start with the first adult man in the list, so after the loop they are either
    // both null or both set.
    CPerson* pPopular = nullptr;
    CPerson* pHeir = nullptr;
    for (CPerson* pPerson : candidates) {
        if (!pPerson || pPerson->IsChild(true) || !pPerson->m_bMale) continue;
        if (!pPopular || pPerson->GetPopularity() > pPopular->GetPopularity()) pPopular = pPerson;
        // An older man takes over as heir, and so does a son of the former ruler whatever his age.
        // An id of 0 or less switches the son rule off.
        if (!pHeir || pPerson->GetAge(PERSON_CURRENT_YEAR) > pHeir->GetAge(PERSON_CURRENT_YEAR) ||
            (nFormerRulerId > 0 && pPerson->m_nFatherId == nFormerRulerId))
            pHeir = pPerson;
    }
    // Past this line pHeir cannot be null, which the code below relies on.
    if (!pPopular || pPopular == pHeir) return pHeir;
    // At least 1, because it is the divisor below and an heir may have no popularity at all.
    const double dHeir = std::max(pHeir->GetPopularity(), 1);
    // The lead must be a fifth of the heir's popularity. Against an heir with 50, a man with 60
    // wins (10 / 50 = 0.2), while one with 59 does not (0.18).
    if (pPopular->GetPopularity() > pHeir->GetPopularity() && (pPopular->GetPopularity() - dHeir) / dHeir >= 0.2)
        return pPopular;
    return pHeir;
}

// Picks among the clan's men by a random criterion. Null, for want of men or because the last loop
// skips them all, sends MakeNewRuler on to CreateRulerInCapital.
CPerson* CNation::ChooseFallbackRuler(int nFormerRulerId) const
{
    CPersonList men;
    {
        CPersonList persons;
        CollectPersons(persons, true, false, -1000, true);
        for (CPerson* pPerson : persons)
            if (pPerson->m_bMale) men.Add(pPerson);
    }
    if (men.empty()) return nullptr;
    // Up to 15 castles the draw runs from 1 to 15: 1 to 4 each pick a sort order, 5 to 15 go on to
    // the popularity search. A clan of 20 castles draws from 1 to 20, so the four sorts become
    // rarer.
    const int nDraw = MATH_RandInt(1, std::max(GetCastleCount(), 15), RAND_STREAM_MAIN);
    switch (nDraw) {
    case 1: men.SortByYearsSinceJoiningDescending(); return men.PopFront();
    case 2: men.SortByFameDescending(); return men.PopFront();
    case 3: men.SortByJobDescending(); return men.PopFront();
    case 4: men.SortByLeadershipDescending(); return men.PopFront();
    default: break;
    }
    CPerson* pBest = nullptr;
    for (CPerson* pPerson : men) {
        // Passes over ninjas, the former ruler and men whose value for job 0 is below their value
        // as a general.
        if (pPerson->GetJobValue(0) < pPerson->GetJobValue(JOB_GENERAL) || pPerson->m_nJob == JOB_NINJA ||
            pPerson->m_nId == nFormerRulerId)
            continue;
        // Strictly greater, so the first of equally popular men is kept.
        if (!pBest || pPerson->GetPopularity() > pBest->GetPopularity()) pBest = pPerson;
    }
    return pBest;
}

// Creates persons one at a time until one is a man. Without a capital there is nowhere to create
// them, and the result is null.
CPerson* CNation::CreateRulerInCapital() const
{
    CCastle* pCapital = GetCapital();
    if (!pCapital) return nullptr;
    for (int n = 0; n < MAX_CREATED_FOR_RULER; ++n) {
        CPerson* pPerson = pCapital->CreatePersonForPost(-1, JOB_GENERAL, 0.0);
        if (pPerson && pPerson->m_bMale) return pPerson;
    }
    LOG_Write(100, "Clan %d found no man for its ruler among %d new persons\n", m_nId, MAX_CREATED_FOR_RULER);
    return nullptr;
}

// Fills vacant governor posts, in pOnly alone or in all the clan's castles when it is null. The
// capital is left out, as is a castle that already has a governor.
void CNation::AI_Check_GovernmentPersonnel(CCastle* pOnly)
{
    LOG_Write(25, "Entering CNation::AI_Check_GovernmentPersonnel:\n");
    if (!m_pRuler) {
        LOG_Write(100, "Clan %d has no ruler: its governors are not checked\n", m_nId);
        return;
    }
    CPersonList candidates;
    {
        // The candidates are gathered once for all castles: neither ruler nor household, not
        // already passing CheckGovernorJob, and with a popularity of at least 125.
        CPersonList persons;
        CollectPersons(persons, true, false, 70, false);
        for (CPerson* pPerson : persons)
            if (!pPerson->CheckGovernorJob() && !pPerson->IsRuler() && pPerson->m_nJob != JOB_HOUSEHOLD &&
                pPerson->GetPopularity() >= 125)
                candidates.Add(pPerson);
    }
    const CCastle* pCapital = GetCapital();
    CCastleList castles;
    if (pOnly)
        castles.Add(pOnly);
    else
        castles = m_Castles;
    for (CCastle* pCastle : castles) {
        if (!pCastle || pCastle->GetGovernor() || pCastle == pCapital) continue;
        // Drawn anew for each castle, so the remaining candidates are sorted again each time: half
        // the range takes the least popular, the other half the most skilled in politics.
        if (MATH_RandInt(1, 100, RAND_STREAM_MAIN) <= 50)
            candidates.SortByPopularityAscending();
        else
            candidates.SortByPoliticalSkillDescending();
        // Taking the person out of the list keeps one candidate from getting two castles. Once the
        // list has run out, the remaining castles stay vacant.
        CPerson* pChosen = candidates.PopFront();
        if (pChosen) pCastle->AppointGovernor(pChosen, pChosen->m_nJob, JOB_GENERAL, pCastle);
    }
    // Puts the ruler's job back if he holds another one by now.
    if (m_pRuler && m_pRuler->m_nJob != JOB_RULER) {
        m_pRuler->SetJobFlag(JOB_RULER);
        m_pRuler->MarkForRefresh();
    }
    LOG_Write(25, "Leaving CNation::AI_Check_GovernmentPersonnel:\n");
}

// Appends to out and does not clear it. Nothing is added unless pPerson holds one of the six jobs
// listed.
void CNation::CollectOutshoneGovernors(const CPerson* pPerson, CPersonList& out) const
{
    static const int s_anJobs[] = {JOB_GOVERNOR,          JOB_PRIME_MINISTER,    JOB_ECONOMIC_MINISTER,
                                   JOB_MILITARY_MINISTER, JOB_CULTURE_MINISTER, JOB_SUCCESSOR};
    if (!pPerson || std::find(std::begin(s_anJobs), std::end(s_anJobs), pPerson->m_nJob) == std::end(s_anJobs))
        return;
    const CCastle* pCapital = GetCapital();
    for (const CCastle* pCastle : m_Castles) {
        CPerson* pGovernor = pCastle ? pCastle->GetGovernor() : nullptr;
        if (!pGovernor || pGovernor == pPerson || pCastle == pCapital) continue;
        // The person must be more than a quarter more popular: at 100 he outshines a governor with
        // 79 (98.75) but not one with 80 (exactly 100). A governor who passes the loyalty test is
        // left out even then.
        if (pGovernor->GetPopularity() * 1.25 < pPerson->GetPopularity() && !pGovernor->WillStayLoyal(59, true))
            out.Add(pGovernor);
    }
}

// Returns the first by trait 3 among the family members that qualify, or null. pPartner may be
// null while no partner has been chosen yet.
CPerson* CNation::PickMarriageCandidate(bool bMenOnly, const CPerson* pPartner) const
{
    CPersonList family;
    GetRoyalFamily(true, 0, family, false, false, true);
    CPersonList kept;
    // Bit 0x1 of the result must be set for a person to be kept; the other bits are not looked at.
    for (CPerson* pPerson : family)
        if (pPerson && (!bMenOnly || pPerson->m_bMale) && (pPerson->GetMarriageObstacles(pPartner) & 0x1) != 0)
            kept.Add(pPerson);
    kept.SortByTrait3Ascending();
    return kept.PopFront();
}

void CNation::FindMarriageCandidates(const CNation* pOther, CPersonList& out) const
{
    // On 1 men are tried first and then anyone; on 2 it is the other way round.
    const int r = MATH_RandInt(1, 2, RAND_STREAM_MAIN);
    CPerson* pFirst = PickMarriageCandidate(r == 1, nullptr);
    if (!pFirst) pFirst = PickMarriageCandidate(r == 2, nullptr);
    if (!pFirst) return;
    out.Add(pFirst);
    // The partner is matched against the first person, so out ends with both, with the first
    // alone, or unchanged if this clan has no candidate.
    CPerson* pSecond = pOther ? pOther->PickMarriageCandidate(false, pFirst) : nullptr;
    if (pSecond) out.Add(pSecond);
}

// A vacant post counts as id -1, so asking for -1 gives true while any of the six posts is empty.
bool CNation::IsGovernmentMember(int nPersonId) const
{
    for (const CPerson* pPerson :
         {m_pSuccessor, m_pPrimeMinister, m_pEconomicMinister, m_pMilitaryMinister, m_pCultureMinister, m_pRuler})
        if ((pPerson ? pPerson->m_nId : -1) == nPersonId) return true;
    return false;
}

// The ruler is recognised by pointer and ninjas by job. With nobody left to count the result is
// 0.0 instead of a division by zero; loyalties of 80 and 65 give 72.5.
double CNation::GetAverageLoyalty(bool bAdultsOnly, bool bWithRuler, bool bWithNinjas) const
{
    CPersonList persons;
    CollectPersons(persons, false, false, -1, true);
    long long nTotal = 0;
    int nCount = 0;
    for (const CPerson* pPerson : persons) {
        if ((bAdultsOnly && !pPerson->IsAdult()) || (!bWithRuler && pPerson == m_pRuler) ||
            (!bWithNinjas && pPerson->m_nJob == JOB_NINJA))
            continue;
        nTotal += pPerson->m_nLoyalty;
        ++nCount;
    }
    return nCount ? static_cast<double>(nTotal) / nCount : 0.0;
}

namespace {
// Into a pick of at most n, most popular first: a newcomer enters only ahead of someone less popular.
void InsertByPopularity(std::vector<CPerson*>& pick, CPerson* pPerson, size_t n)
{
    // Finds the first strictly less popular person, so a newcomer lines up behind those equal to
    // him.
    const auto it = std::find_if(pick.begin(), pick.end(),
                                 [pPerson](const CPerson* p) { return p->GetPopularity() < pPerson->GetPopularity(); });
    if (pick.size() >= n && it == pick.end()) return;
    // With n = 2 and a pick of 90 and 70, a newcomer with 80 makes 90, 80, 70, and the last one is
    // dropped again.
    pick.insert(it, pPerson);
    if (pick.size() > n) pick.pop_back();
}
} // namespace

// Works in two rounds: the best nPerCastle of each castle, then the best n of those, so that one
// castle cannot fill the whole result. The persons are appended to out, most popular first.
void CNation::GetMostPopularPersons(CPersonList& out, int n, int nPerCastle, bool bWithOfficials,
                                    bool bWithRuler) const
{
    // Also keeps negative limits from turning into huge values in the casts to size_t below.
    if (n <= 0 || nPerCastle <= 0) return;
    std::vector<CPerson*> best;
    for (const CCastle* pCastle : m_Castles) {
        if (!pCastle) continue;
        std::vector<CPerson*> pick;
        for (CPerson* pPerson : pCastle->m_Residents) {
            if (!pPerson || !pPerson->IsAliveAdult()) continue;
            // A job with any bit of this mask counts as an official.
            if (!bWithOfficials && (pPerson->m_nJob & 0x4740)) continue;
            if (!bWithRuler && pPerson->m_nJob == JOB_RULER) continue;
            InsertByPopularity(pick, pPerson, static_cast<size_t>(nPerCastle));
        }
        for (CPerson* pPerson : pick) InsertByPopularity(best, pPerson, static_cast<size_t>(n));
    }
    for (CPerson* pPerson : best) out.Add(pPerson);
}
