// CPerson: family links, favour towards others and subordinates.
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Campaign/WorldArmy.h"

// Answers questions of kinship, favour and command from ids and lists, without changing any
// person. Parent ids below 1 match nobody, so two persons of unknown parentage do not become
// relatives. IsChildOf and IsSiblingOf feed IsCloseRelativeOf, which in turn feeds
// IsFavourableTowards.
bool CPerson::IsChildOf(int nId) const
{
    return (m_nFatherId >= 1 && m_nFatherId == nId) || (m_nMotherId >= 1 && m_nMotherId == nId);
}

bool CPerson::IsSiblingOf(const CPerson* pOther) const
{
    if (!pOther) return false;
    // One shared known parent is enough, so half siblings count.
    for (int nOwn : {m_nFatherId, m_nMotherId})
        for (int nTheirs : {pOther->m_nFatherId, pOther->m_nMotherId})
            if (nOwn >= 1 && nOwn == nTheirs) return true;
    return false;
}

bool CPerson::IsCloseRelativeOf(const CPerson* pOther) const
{
    if (!pOther) return false;
    return pOther->IsChildOf(m_nId) || IsSiblingOf(pOther) || IsChildOf(pOther->m_nId) ||
           (m_nSpouseId > 0 && m_nSpouseId == pOther->m_nId);
}

// Selects by nation id, not by castle. The list is not cleared first, and the count is taken over
// the whole list.
int CPerson::CollectChildrenInCastle(CPersonList& list) const
{
    if (m_pCampaign)
        for (CPerson* pPerson : m_pCampaign->m_PersonList)
            if (pPerson && pPerson->IsChildOf(m_nId) && pPerson->m_bAlive && pPerson->GetAge(PERSON_CURRENT_YEAR) >= 0 &&
                pPerson->m_nNationId == m_nNationId)
                list.Add(pPerson);
    return list.CountAlive(true, false);
}

bool CPerson::IsFavourableTowards(const CPerson* pOther) const
{
    if (!pOther) return false;
    // The order matters: a remembered favour beats a remembered grudge, and a grudge beats
    // kinship.
    if (m_Memory.m_FavouredIds.Contains(pOther->m_nId)) return true;
    if (m_Memory.m_DisfavouredIds.Contains(pOther->m_nId)) return false;
    if (IsCloseRelativeOf(pOther) || pOther->m_nId == m_nFavouriteId) return true;
    if (m_nAmbition >= 76) {
        const CCastle* pCastle = GetCastle();
        // Special unit skill counts only if the judge's own castle has a port.
        if (pOther->m_nLeadership > 65 || pOther->m_nPoliticalSkill > 65 ||
            (pOther->m_nSpecialUnitSkill > 65 && pCastle && pCastle->m_nPortSiteId > 0))
            return true;
    }
    return pOther->m_nSteadiness > 70;
}

void CPerson::CollectSubordinates(CPersonList& list) const
{
    list.Clear(false);
    const CCastle* pCastle = GetCastle();
    // A governor's answer ends here, even if he also commands an army. Generals are listed
    // whatever their job value; other army commanders need a strictly lower one.
    if (pCastle && pCastle->GetGovernor() == this) {
        const int nOwnValue = GetJobValue(0);
        for (CPerson* pResident : pCastle->m_Residents) {
            if (!pResident || pResident == this) continue;
            if (pCastle->m_Generals.Contains(pResident) ||
                (pResident->IsArmyCommander() && pResident->GetJobValue(0) < nOwnValue))
                list.Add(pResident);
        }
        return;
    }
    if (const CWorldArmy* pArmy = GetCommandedArmy())
        for (CPerson* pMember : pArmy->m_Persons)
            if (pMember && pMember != this) list.Add(pMember);
}
