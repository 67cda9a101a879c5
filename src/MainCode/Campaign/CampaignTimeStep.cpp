// CCampaignData: the monthly step of the calendar: births, coming of age and deaths of old age.
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignListener.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/FamilyIndex.h"
#include "MainCode/Persons/Person.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {
constexpr int PERSON_ID_LATE_NINJA = 623;
constexpr int PERSON_ID_FRAIL = 126;
constexpr int SPECIAL_FLAG_PLAYER_RULER_AGELESS = 0x100;

using PersonIndex = std::unordered_map<int, CPerson*>;

PersonIndex IndexPersons(const CPersonList& persons)
{
    PersonIndex index;
    index.reserve(persons.size());
    const std::vector<CPerson*>& flat = persons.GetFlat();
    const std::vector<SPersonHot*>& hot = persons.GetFlatHot();
    for (size_t i = 0; i < flat.size(); ++i)
        if (flat[i]) index.emplace(hot[i]->nId, flat[i]);
    return index;
}

CPerson* Find(const PersonIndex& index, int nId)
{
    if (nId == -1) return nullptr;
    const auto it = index.find(nId);
    return it == index.end() ? nullptr : it->second;
}

std::vector<CPerson*> Snapshot(const CPersonList& persons)
{
    return persons.GetFlat();
}

// Of the living, only these draw for a death of old age: the frail one past 40, everyone else past 55.
bool MayDieOfOldAge(int nId, int nAge)
{
    return nAge > 55 || (nId == PERSON_ID_FRAIL && nAge > 40);
}

} // namespace

// A death may take others with it (and deletes them): the dying are held by id.
void CCampaignData::LetDie(const std::vector<int>& ids, int nCause)
{
    for (int nId : ids) {
        CPerson* pPerson = m_PersonList.FindById(nId);
        if (pPerson && pPerson->m_bAlive) pPerson->Die(nCause, -1, true);
    }
}

namespace {

int RulerIdOf(const CCampaignData& campaign, int nNationId)
{
    const CNation* pNation = campaign.m_NationList.FindByID(nNationId);
    return pNation && pNation->m_pRuler ? pNation->m_pRuler->m_nId : -1;
}

// The ruler and a spouse living in his castle are of an age for a child, and her last child is
// not of this year.
bool CanHaveChild(const CPerson& ruler, const PersonIndex& index, const CPersonList& persons)
{
    const CPerson* pSpouse = Find(index, ruler.m_nSpouseId);
    if (!pSpouse || !pSpouse->m_bAlive || pSpouse->m_nBaseCastleId != ruler.m_nBaseCastleId) return false;
    const CPerson* pWoman = ruler.m_bMale ? pSpouse : &ruler;
    const CPerson* pMan = ruler.m_bMale ? &ruler : pSpouse;
    if (pMan->GetAge(PERSON_CURRENT_YEAR) > 70 || pWoman->GetAge(PERSON_CURRENT_YEAR) > 55) return false;
    for (const CPerson* pPerson : persons.GetFlat())
        if (pPerson && pPerson->IsChildOf(pWoman->m_nId) && pPerson->GetAge(PERSON_CURRENT_YEAR) == 0) return false;
    return true;
}
} // namespace

long long CCampaignData::GetNaturalDeathChance(int nAge)
{
    const long long n = nAge - 55LL;
    if (n <= 0) return 0;
    const long long x = n * n * 10000 / 1600;
    return x * x / 10000;
}

void CCampaignData::UpdateClanTurns()
{
    std::vector<int> ids;
    std::vector<CNation::SCastleTotals> totals;
    for (const CNation* pNation : m_NationList) {
        if (pNation) ids.push_back(pNation->m_nId);
        totals.push_back(pNation ? pNation->GetCastleTotals() : CNation::SCastleTotals());
    }
    const CFamilyIndex family(m_PersonList);
    for (int nId : ids)
        if (CNation* pNation = m_NationList.FindByID(nId)) pNation->TurnUpdate(&family, &totals);
}

void CCampaignData::AdvanceMonths(int nCount)
{
    std::vector<SAgedPerson> old;
    for (int n = 0; n < nCount; ++n) {
        CheckConsistency();
        m_CampaignMonth.AdvanceMonth();
        CheckNewborns();
        // The pass of the coming of age also notes who may die of old age; when nobody came of age,
        // nothing changed in between, and the deaths draw for those noted without a pass of their own.
        if (CheckComingOfAge(&old))
            LetOldAgeTake(old);
        else
            CheckNaturalDeaths();
        CheckConsistency();
    }
}

void CCampaignData::CheckNewborns()
{
    if (m_CampaignMonth.GetMonth() != 0) return;
    const PersonIndex index = IndexPersons(m_PersonList);
    std::vector<int> removed;
    const std::vector<CPerson*> persons = Snapshot(m_PersonList);
    // The slots of the snapshot's persons, read instead of their records.
    const std::vector<SPersonHot*> hot = m_PersonList.GetFlatHot();
    for (size_t i = 0; i < persons.size(); ++i) {
        CPerson* pChild = persons[i];
        if (!pChild || !hot[i]->bAlive || hot[i]->GetAge(PERSON_CURRENT_YEAR) != 0) continue;
        const CPerson* pFather = Find(index, pChild->m_nFatherId);
        const CPerson* pMother = pFather ? nullptr : Find(index, pChild->m_nMotherId);
        const int nRulerId = RulerIdOf(*this, pChild->m_nNationId);
        const bool bRuling = pChild->IsChildOf(nRulerId) || (pFather && pFather->IsChildOf(nRulerId)) ||
                             (pMother && pMother->IsChildOf(nRulerId));
        if (bRuling) {
            ++pChild->m_nBirthYear;
            const CPerson* pRuler = Find(index, nRulerId);
            if (pChild->IsChildOf(nRulerId) && (!pRuler || !CanHaveChild(*pRuler, index, m_PersonList))) continue;
            --pChild->m_nBirthYear;
            GetListener()->OnBabyBorn(pChild);
        } else if (!pFather && !pMother) {
            GetListener()->OnBabyBorn(pChild);
        } else {
            removed.push_back(pChild->m_nId);
        }
    }
    LetDie(removed, 0);
}

bool CCampaignData::CheckComingOfAge(std::vector<SAgedPerson>* pOld)
{
    if (pOld) pOld->clear();
    // The persons as they are when the pass starts: the list's own array until the first person comes of
    // age (nothing changes before), from there a copy of the persons not reached yet, as what happens to
    // one may change the list.
    // The persons' slots are read, and the record only of one who comes of age. The copy holds persons and
    // their slots alike, as a person's slot is his until he is destroyed.
    const std::vector<CPerson*>* pPersons = &m_PersonList.GetFlat();
    const std::vector<SPersonHot*>* pHot = &m_PersonList.GetFlatHot();
    std::vector<CPerson*> rest;
    std::vector<SPersonHot*> restHot;
    for (size_t i = 0; i < pPersons->size(); ++i) {
        const SPersonHot* pPersonHot = PERSON_TakeSlot(*pHot, i);
        if (!pPersonHot || !pPersonHot->bAlive) continue;
        if (pOld && pPersons != &rest) {
            const int nAge = pPersonHot->GetAge(PERSON_CURRENT_YEAR);
            if (MayDieOfOldAge(pPersonHot->nId, nAge)) pOld->push_back({pPersonHot->nId, nAge});
        }
        if (!pPersonHot->IsAdult() || pPersonHot->nJob != JOB_HOUSEHOLD) continue;
        if (pPersonHot->nSpouseId == RulerIdOf(*this, pPersonHot->nNationId)) continue;
        if (pPersons != &rest) {
            rest.assign(pPersons->begin() + static_cast<std::ptrdiff_t>(i), pPersons->end());
            restHot.assign(pHot->begin() + static_cast<std::ptrdiff_t>(i), pHot->end());
            pPersons = &rest;
            pHot = &restHot;
            i = 0;
        }
        CPerson* pPerson = (*pPersons)[i];
        const int nAge = pPerson->GetAge(PERSON_CURRENT_YEAR);
        if (nAge != 15)
            LOG_Write(100, "Person id%d has come of age at age %d. Job:%d. Notes:%s\n", pPerson->m_nId, nAge,
                      static_cast<int>(pPerson->m_nJob), pPerson->m_szDescription);
        CCastle* pCastle = pPerson->GetCastle();
        if (pPerson->m_nId == PERSON_ID_LATE_NINJA) {
            pPerson->SetJobFlag(JOB_NINJA);
            const CNation* pNation = m_NationList.FindByID(pPerson->m_nNationId);
            CCastle* pCapital = pNation ? pNation->GetCapital() : nullptr;
            if (pCastle && pCapital) pCastle->SendPersonTo(pPerson, pCapital, CPt2i(-1000, -1000), true);
            pPerson->SetJobFlag(JOB_NINJA);
            pPerson->m_nInactiveState = 0;
        } else {
            if (pPerson->m_nUnitType == -1) pPerson->SetUnitType(0);
            if (pCastle) pCastle->AppointGeneral(pPerson);
        }
        GetListener()->OnPersonComingOfAge(pPerson);
    }
    return pPersons != &rest;
}

void CCampaignData::CheckNaturalDeaths()
{
    std::vector<SAgedPerson> old;
    for (const SPersonHot* pHot : m_PersonList.GetFlatHot())
        if (pHot && pHot->bAlive) {
            const int nAge = pHot->GetAge(PERSON_CURRENT_YEAR);
            if (MayDieOfOldAge(pHot->nId, nAge)) old.push_back({pHot->nId, nAge});
        }
    LetOldAgeTake(old);
}

void CCampaignData::LetOldAgeTake(const std::vector<SAgedPerson>& old)
{
    const int nPlayerRulerId = RulerIdOf(*this, m_nPlayerNationID);
    std::vector<int> dying;
    // Only draws here: the dying die after the pass.
    for (const SAgedPerson& person : old) {
        if (person.nId == PERSON_ID_FRAIL && person.nAge > 40) {
            if (MATH_RandInt(1, 100, RAND_STREAM_MAIN) < 90) dying.push_back(person.nId);
            continue;
        }
        if (person.nId == nPlayerRulerId && (m_nSpecialFlags & SPECIAL_FLAG_PLAYER_RULER_AGELESS)) continue;
        if (MATH_RandInt(1, 10000, RAND_STREAM_MAIN) <= GetNaturalDeathChance(person.nAge))
            dying.push_back(person.nId);
    }
    LetDie(dying, 7);
}
