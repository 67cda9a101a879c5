// datatool turns: runs a campaign's seasons headless with the clans' politics (food and tax, the
// castles' turn, new rulers, the clans' turn updates, three months of the calendar and construction)
// and prints one line per season.
#include <vector>

#include "CampaignRun.h"
#include "Commands.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/PersonList.h"

namespace {
// The clans' ids: a turn update may remove a clan from the list it walks.
std::vector<int> ClanIds(const CCampaignData& campaign)
{
    std::vector<int> ids;
    for (const CNation* pNation : campaign.m_NationList)
        if (pNation) ids.push_back(pNation->m_nId);
    return ids;
}

void TurnsRunSeason(CCampaignData& campaign)
{
    campaign.m_CastleList.UpdateFoodAndTax(-1, 1.0);
    campaign.m_CastleList.UpdateTurn(-1, 1.0);
    for (int nId : ClanIds(campaign)) {
        CNation* pNation = campaign.m_NationList.FindByID(nId);
        if (pNation && nId != campaign.m_nPlayerNationID && !pNation->m_pRuler)
            pNation->MakeNewRuler(-1, CPersonList());
    }
    campaign.UpdateClanTurns();
    campaign.AdvanceMonths(3);
    campaign.m_CastleList.UpdateConstruction();
}
} // namespace

int DATATOOL_Turns(int argc, char** argv)
{
    SCampaignRun run;
    if (DATATOOL_LoadCampaignRun("turns", argc, argv, run) != 0) return 1;
    DATATOOL_PrintTurn(*run.pCampaign, 0);
    for (int nTurn = 1; nTurn <= run.nSeasons; ++nTurn) {
        TurnsRunSeason(*run.pCampaign);
        DATATOOL_PrintTurn(*run.pCampaign, nTurn);
    }
    return 0;
}
