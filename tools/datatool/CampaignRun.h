// The seasons that datatool runs over a campaign: its arguments, loading and the line of each season.
#pragma once

#include "MainCode/Campaign/CampaignDataList.h"

class CCampaignData;

struct SCampaignRun {
    CCampaignDataList list;
    CCampaignData* pCampaign = nullptr;
    int nSeasons = 0;
};

// FILE CAMPAIGN_ID SEED N: the campaign read, its influence map set up as the world map does and the
// main stream seeded; 0, or 1 after the reason was printed.
int DATATOOL_LoadCampaignRun(const char* pszCommand, int argc, char** argv, SCampaignRun& run);
// "turn=K date=YYYY/M gold=G alive=P draws=D".
void DATATOOL_PrintTurn(const CCampaignData& campaign, int nTurn);
