// CWorldArmy: an army or fleet on the world map, its persons and home castle.
#include "WorldArmy.h"

#include "CampaignData.h"
#include "Nation.h"
#include "Person.h"

CNation* CWorldArmy::GetNation() const
{
    return m_pCampaign ? m_pCampaign->m_NationList.FindByID(m_nNationId) : nullptr;
}

void CWorldArmy::RemovePerson(CPerson* pPerson, bool bDestroyWhenEmpty)
{
    if (!pPerson) return;
    m_Persons.Remove(pPerson, false);
    if (pPerson->m_nWorldArmyId == m_nId) pPerson->m_nWorldArmyId = -1;
    if (pPerson->m_nId == m_nLeaderId) m_nLeaderId = -1;
    if (bDestroyWhenEmpty && m_Persons.empty() && m_pCampaign) m_pCampaign->DestroyWorldArmy(this);
}
