// datatool economy: runs a campaign's seasons headless (food and tax, the castles' turn, the date and
// construction) and prints one line per season.
#include "CampaignRun.h"
#include "Commands.h"
#include "MainCode/Campaign/CampaignData.h"

int DATATOOL_Economy(int argc, char** argv)
{
    SCampaignRun run;
    if (DATATOOL_LoadCampaignRun("economy", argc, argv, run) != 0) return 1;
    CCampaignData* pCampaign = run.pCampaign;
    DATATOOL_PrintTurn(*pCampaign, 0);
    for (int nTurn = 1; nTurn <= run.nSeasons; ++nTurn) {
        pCampaign->m_CastleList.UpdateFoodAndTax(-1, 1.0);
        pCampaign->m_CastleList.UpdateTurn(-1, 1.0);
        for (int n = 0; n < 3; ++n) pCampaign->m_CampaignMonth.AdvanceMonth();
        pCampaign->m_CastleList.UpdateConstruction();
        DATATOOL_PrintTurn(*pCampaign, nTurn);
    }
    return 0;
}
