// CNation: a clan of the campaign, its government posts, castles, armies and relations.
#include "MainCode/Campaign/Nation.h"

#include <algorithm>
#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Persons/FamilyIndex.h"
#include "Math/RandStream.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Persons/Person.h"
#include "System/Log.h"

// Answers questions about a clan by walking its castles and their residents, or the campaign's
// persons and clans, and fills its government posts. The collecting methods append to the caller's
// list without clearing it, so a caller who wants a fresh result passes an empty one. The setters
// of the posts share SetPost, which reads the superior's post at that moment, so the prime
// minister has to be in place before the ministers and the successor. The listing and the
// yes-or-no question about the royal family go through one filter, which keeps their answers in
// step.
int CNation::GetPopulation() const
{
    int nTotal = 0;
    for (const CCastle* pCastle : m_Castles)
        if (pCastle) nTotal = CAMPAIGN_AddClamped(nTotal, pCastle->GetPopulation());
    return nTotal;
}

const char* CNation::GetColorName(int nColourId)
{
    static const char* const s_apszNames[] = {"Red",   "Orange", "Yellow", "Green Cyan", "Blue",      "Purple",
                                              "Pink",  "Brown",  "Cyan",   "Black",      "White",     "Green",
                                              "Army Green", "Turquoise", "Rusty Red", "Faded Green", "Beige",
                                              "Pale Blue"};
    // The bound is taken from the table, so a name appended to it widens the valid range. A clan
    // without a colour holds -1 and gets the empty text here.
    if (nColourId < 0 || nColourId >= static_cast<int>(std::size(s_apszNames))) return "";
    return s_apszNames[nColourId];
}

// pPost refers to the clan's own post pointer. The former holder is not touched: his job and lord
// stay as they were, and the caller has to see to them.
void CNation::SetPost(CPerson*& pPost, CPerson* pPerson, int nJob)
{
    pPost = pPerson;
    if (!pPerson) return;
    pPerson->SetJobFlag(nJob);
    // An empty superior post stores -1 as the lord. Ministers already in office keep their stored
    // lord id when a new prime minister is set here.
    const CPerson* pLord = nJob == JOB_PRIME_MINISTER ? m_pRuler : m_pPrimeMinister;
    pPerson->m_nLordId = pLord ? pLord->m_nId : -1;
    pPerson->MarkForRefresh();
}

void CNation::SetPrimeMinister(CPerson* pPerson)
{
    SetPost(m_pPrimeMinister, pPerson, JOB_PRIME_MINISTER);
}

void CNation::SetSuccessor(CPerson* pPerson)
{
    SetPost(m_pSuccessor, pPerson, JOB_SUCCESSOR);
}

void CNation::SetEconomicMinister(CPerson* pPerson)
{
    SetPost(m_pEconomicMinister, pPerson, JOB_ECONOMIC_MINISTER);
}

void CNation::SetMilitaryMinister(CPerson* pPerson)
{
    SetPost(m_pMilitaryMinister, pPerson, JOB_MILITARY_MINISTER);
}

void CNation::SetCultureMinister(CPerson* pPerson)
{
    SetPost(m_pCultureMinister, pPerson, JOB_CULTURE_MINISTER);
}

namespace {
// A close relative of the ruler that the royal family takes in with these switches (the ruler himself
// aside).
bool IsRoyalRelative(const CPerson* pPerson, const CPerson& ruler, int nClanId, bool bOtherClans, bool bChildren,
                     bool bSpouse)
{
    if (!pPerson || pPerson == &ruler || !pPerson->m_bAlive || !pPerson->IsCloseRelativeOf(&ruler)) return false;
    if (pPerson->m_nNationId != nClanId && !bOtherClans) return false;
    if (pPerson->IsChild(true) && !bChildren) return false;
    // A relative who rules any clan is left out, even when other clans are admitted.
    if (pPerson->IsRuler()) return false;
    // The spouse has to pass the tests above as well, so bSpouse alone does not bring in one who
    // belongs to another clan.
    return pPerson->m_nId != ruler.m_nSpouseId || bSpouse;
}
} // namespace

void CNation::GetRoyalFamily(bool bWithRuler, int nFlag, CPersonList& out, bool bOtherClans, bool bChildren,
                             bool bSpouse, const CFamilyIndex* pIndex) const
{
    (void)nFlag;
    if (!GetCapital() || !m_pRuler) return;
    // The ruler goes in first and the relatives are then placed around him by age: with a ruler of
    // 40, a relative of 55 ends up before him and one of 20 after him.
    if (bWithRuler) out.Add(m_pRuler);
    if (!m_pCampaign) return;
    auto consider = [&](CPerson* pPerson) {
        if (!IsRoyalRelative(pPerson, *m_pRuler, m_nId, bOtherClans, bChildren, bSpouse)) return;
        // Before the first person younger than him, so relatives stand oldest first.
        const int nAge = pPerson->GetAge(PERSON_CURRENT_YEAR);
        // The comparison is strict, so persons of equal age stand in the order they were visited.
        // The list must already be sorted by age if it arrives filled.
        const auto it = std::find_if(out.begin(), out.end(),
                                     [nAge](const CPerson* p) { return p && p->GetAge(PERSON_CURRENT_YEAR) < nAge; });
        out.Insert(it, pPerson);
    };
    if (!pIndex) {
        // A pass over all persons: each record is asked for a few persons ahead of its turn.
        const CPersonList& persons = m_pCampaign->m_PersonList;
        // With twelve persons, records 8 to 11 are requested while 0 to 3 are handled. With eight
        // or fewer the iterator starts at the end and nothing is requested ahead.
        auto ahead = persons.begin();
        for (int i = 0; i < 8 && ahead != persons.end(); ++i) ++ahead;
        for (CPerson* pPerson : persons) {
            if (ahead != persons.end()) {
                if (*ahead) (*ahead)->PrefetchFrontFields();
                ++ahead;
            }
            consider(pPerson);
        }
        return;
    }
    std::vector<CPerson*> candidates;
    // The index may offer persons who do not qualify, since each goes through the same filter, but
    // a relative it misses is not listed.
    pIndex->CollectCloseRelativeCandidates(*m_pRuler, candidates);
    for (CPerson* pPerson : candidates) consider(pPerson);
}

bool CNation::IsInRoyalFamily(const CPerson* pPerson, bool bWithRuler, bool bOtherClans, bool bChildren,
                              bool bSpouse) const
{
    if (!pPerson || !GetCapital() || !m_pRuler) return false;
    // Answered here because the filter below rejects the ruler himself.
    if (pPerson == m_pRuler) return bWithRuler;
    // The scan covers the campaign's persons only.
    return m_pCampaign && IsRoyalRelative(pPerson, *m_pRuler, m_nId, bOtherClans, bChildren, bSpouse) &&
           m_pCampaign->m_PersonList.Contains(pPerson);
}

void CNation::CollectPersons(CPersonList& out, bool bAvailableOnly, bool bWithUnaffiliated, int nLoyaltyAbove,
                             bool bWithRetainers) const
{
    for (const CCastle* pCastle : m_Castles) {
        if (!pCastle) continue;
        for (CPerson* pPerson : pCastle->m_Residents) {
            if (!pPerson) continue;
            if (bAvailableOnly && !pPerson->IsActive()) continue;
            // The limit itself is excluded: with 60, a loyalty of 60 is skipped and 61 is kept.
            if (pPerson->m_nLoyalty <= nLoyaltyAbove) continue;
            if (!bWithUnaffiliated && (pPerson->m_nJob == JOB_UNAFFILIATED || pPerson->m_nJob == JOB_NINJA)) continue;
            if (!bWithRetainers && pPerson->IsOrdinaryRetainer()) continue;
            out.Add(pPerson);
        }
    }
}

void CNation::CollectRebelFollowers(const CPerson* pPerson, CPersonList& out) const
{
    if (!pPerson) return;
    const CCastle* pCapital = GetCapital();
    const CPerson* pCapitalGovernor = pCapital ? pCapital->GetGovernor() : nullptr;
    const int nPopularity = pPerson->GetPopularity();
    for (const CCastle* pCastle : m_Castles) {
        if (!pCastle) continue;
        for (CPerson* pOther : pCastle->m_Residents) {
            if (!pOther || pOther == pPerson || pOther == pCapitalGovernor) continue;
            // For a leader of popularity 50, a resident of 39 (48.75) can follow, while one of 40
            // (exactly 50) cannot. Loyalty is asked only of those who pass this first test.
            if (pOther->GetPopularity() * 1.25 < nPopularity && !pOther->WillStayLoyal(59, true)) out.Add(pOther);
        }
    }
}

void CNation::CollectRelatedNations(CNationList& out, int nRelationFlag) const
{
    if (!m_pCampaign) return;
    // The mask may join several kinds: 24 (16 + 8) takes military allies and friendly clans. This
    // clan itself has the flag 32 and is listed when the mask contains it.
    for (CNation* pOther : m_pCampaign->m_NationList)
        if (pOther && (GetRelationFlag(pOther) & nRelationFlag)) out.Add(pOther);
}

CPerson* CNation::GetPersonInCharge(bool bWithRuler) const
{
    LOG_Write(25, "Entering CNation::GetPersonInCharge():\n");
    const CCastle* pCapital = GetCapital();
    CPerson* pChoice = nullptr;
    if (pCapital) {
        for (CPerson* pPerson : pCapital->m_Residents) {
            if (!pPerson || !pPerson->IsResidentOf(pCapital->m_nId, true) || pPerson->m_nJob == JOB_NINJA) continue;
            if (pPerson->m_nJob == JOB_RULER && !bWithRuler) continue;
            if (!pChoice) {
                pChoice = pPerson;
                continue;
            }
            const int nValue = pPerson->GetJobValue(0);
            const int nChoice = pChoice->GetJobValue(0);
            // Against a choice of job value 50 and popularity 30, a value of 61 wins outright, 50
            // to 60 wins only with a popularity above 30, and 49 loses. Each resident meets only
            // the current choice, so the order of residents can affect the result.
            if (nValue > nChoice + 10 || (nValue >= nChoice && pPerson->m_nPopularity > pChoice->m_nPopularity))
                pChoice = pPerson;
        }
    }
    LOG_Write(25, "Leaving CNation::GetPersonInCharge()\n");
    return pChoice;
}

bool CNation::IsRulerOfHighestFamily() const
{
    // The clan id compared is the one in the ruler's own record, not this clan's m_nId; without a
    // ruler the answer is false.
    return m_pRuler && m_pRuler->m_nNationId == 1;
}
