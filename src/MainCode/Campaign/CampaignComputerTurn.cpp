// CCampaignData: the computer's turn of every clan, in the order of the clan list.
#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/ClanDistanceScope.h"
#include "MainCode/Campaign/Nation.h"

void CCampaignData::RunComputerTurn(bool bForce)
{
    // The clans' turn updates measure the armies near the front lines each clan drew in its last turn
    // (a save keeps them); each clan draws them anew in its own step.
    UpdateClanTurns();
    RunClanAITurns(bForce);
}

void CCampaignData::RunClanAITurns(bool bForce)
{
    // A clan's turn may remove another clan from the list: the ids are taken first.
    std::vector<int> ids;
    for (const CNation* pNation : m_NationList)
        if (pNation) ids.push_back(pNation->m_nId);
    const CClanDistanceScope distances(*this);
    for (int nId : ids) {
        CNation* pNation = m_NationList.FindByID(nId);
        if (!pNation) continue;
        pNation->m_bComputerLed = nId != m_nPlayerNationID;
        if (pNation->IsComputerControlled()) {
            int nReason = 0;
            if (pNation->AI_SetForeignPolicy(bForce, &nReason) == 5)
                pNation->DeclareWar(m_NationList.FindByID(m_nPlayerNationID), nReason);
        }
        pNation->AI_Main(bForce);
    }
}
