// CNation: what its ruler's death costs the clan's persons in training.
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"

void CNation::HalveSecondTraining()
{
    if (!m_pCampaign) return;
    for (CPerson* pPerson : m_pCampaign->m_PersonList)
        if (pPerson && pPerson->m_bAlive && pPerson->m_nNationId == m_nId) pPerson->m_Abilities2.m_nTraining /= 2;
}
