// datatool campaign: reads a campaign file with the game's readers and prints each campaign's counts.
#include <cstdio>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "ArgParse.h"
#include "Commands.h"
#include "Platform/PathResolver.h"
#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"

// Opens the one file named on the command line, reads it whole into a CCampaignDataList and prints
// the number of campaigns, then a tab-separated line of counts for each. Output starts only after
// the whole list has been read, so a refused file yields an error and no partial listing.
int DATATOOL_Campaign(int argc, char** argv)
{
    if (!DATATOOL_ArgCountIs(argc, 1)) return DATATOOL_Fail("usage: datatool campaign FILE");
    CFile file;
    if (!file.Open(argv[0], "rb")) {
        if (!PLAT_FileExists(argv[0])) return DATATOOL_Fail("'%s' was not found", argv[0]);
        return DATATOOL_Fail("'%s' could not be opened", argv[0]);
    }
    // The failure reason is kept outside the list, so it is cleared before the read; if the read
    // fails without leaving one, a general text stands in.
    RECORD_ResetFirstFailure();
    CCampaignDataList list;
    if (!list.Read(file, nullptr)) {
        const std::string& reason = RECORD_GetFirstFailure();
        return DATATOOL_Fail("'%s' is refused: %s", argv[0], reason.empty() ? "it does not read" : reason.c_str());
    }
    std::printf("%zu campaigns\n", list.size());
    for (const CCampaignData* pCampaign : list)
        std::printf("campaign %d\tclans %zu\tcastles %zu\tpersons %zu\tarmies %zu\tjobs %zu\n",
                    pCampaign->m_nCampaignID, pCampaign->m_NationList.size(), pCampaign->m_CastleList.size(),
                    pCampaign->m_PersonList.size(), pCampaign->m_ArmyList.size(), pCampaign->m_JobList.size());
    return 0;
}
