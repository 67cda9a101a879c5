// The seasons that datatool runs over a campaign: its arguments, loading and the line of each season.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "MainCode/Campaign/CampaignDataList.h"

class CCampaignData;
class CDDModeWrld;

struct SCampaignRun {
    CCampaignDataList list;
    CCampaignData* pCampaign = nullptr;
    int nSeasons = 0;
};

// FILE CAMPAIGN_ID SEED N: the game folder of the file entered (the nearest above it with the move-cost
// table, else the current one), the campaign read, its influence map set up as the world map does and
// the main stream seeded; 0, or 1 after the reason was printed.
int DATATOOL_LoadCampaignRun(const char* pszCommand, int argc, char** argv, SCampaignRun& run);
// The campaign of the id (-1: the file's first) taken out of the campaign file, or null (the reason printed).
std::unique_ptr<CCampaignData> DATATOOL_ReadCampaign(const std::string& path, int nCampaignId);
// The path made absolute (unchanged when it cannot be), for files named before the game folder is entered.
std::string DATATOOL_AbsolutePath(const char* pszPath);
// "turn=K date=YYYY/M gold=G alive=P draws=D".
void DATATOOL_PrintTurn(const CCampaignData& campaign, int nTurn);
// FNV-1a over 64 bits of the bytes the campaign's record writes.
uint64_t DATATOOL_HashCampaign(CCampaignData& campaign);
// Enters the game folder and sets campaign CAMPAIGN_ID of the master list on the world map, headless;
// null, the reason printed (and the log closed), when the folder or the campaign does not open. With bTexts the
// game's texts are loaded first, as the game loads them (the caller releases them with GAME_Release).
std::unique_ptr<CDDModeWrld> DATATOOL_OpenWorldMap(const char* pszFolder, long nCampaignId, bool bTexts = false);
