// datatool clan-ai: runs a campaign's turns headless with every clan played by the computer and
// prints its wars, alliances, jobs, armies, draws and a hash of the campaign after each; saves a turn
// on request and resumes from such a save.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CampaignRun.h"
#include "Commands.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Nation.h"
#include "Math/RandStream.h"
#include "System/File.h"

namespace {
// Plays a campaign forward season by season under the computer's lead and prints one line of
// figures for each turn, so that two runs can be compared. DATATOOL_ClanAI splits the options from
// the plain arguments and passes the latter to DATATOOL_LoadCampaignRun, which fills the run. It
// then alternates RunTurn and PrintTurn on the same campaign. The main random stream carries on
// from turn to turn, so a save is complete only together with the stream state printed beside it.
struct SClanAIOptions {
    int nSaveAt = -1;
    std::string savePath;
    bool bResume = false;
    std::vector<char*> positional;
};

// Takes the options out of the arguments; false (reason printed) for a malformed one.
bool ClanAIParseOptions(int argc, char** argv, SClanAIOptions& options)
{
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--resume") == 0) {
            options.bResume = true;
        } else if (std::strcmp(argv[i], "--save-at") == 0) {
            char* pEnd = nullptr;
            // DATATOOL_Fail returns 1, so the comparison with 0 yields the false that reports a
            // malformed option.
            if (i + 2 >= argc) return DATATOOL_Fail("--save-at needs a turn and a file") == 0;
            const long nTurn = std::strtol(argv[i + 1], &pEnd, 10);
            // On an empty word strtol stops at once on the terminator, so the end test alone would
            // take it for turn 0.
            if (*argv[i + 1] == '\0' || *pEnd != '\0' || nTurn < 0 || nTurn > 1000)
                return DATATOOL_Fail("--save-at needs a turn of 0..1000, not '%s'", argv[i + 1]) == 0;
            options.nSaveAt = static_cast<int>(nTurn);
            // Resolved here because loading the run changes the current folder, after which a
            // relative name would point elsewhere.
            options.savePath = DATATOOL_AbsolutePath(argv[i + 2]);
            i += 2;
        } else {
            // Unknown options land here too and count as plain arguments.
            options.positional.push_back(argv[i]);
        }
    }
    return true;
}

// Unordered clan pairs where either side holds the other in the set.
int CountPairs(const CCampaignData& campaign, CIntSet CNation::*pSet)
{
    const std::vector<const CNation*> clans(campaign.m_NationList.begin(), campaign.m_NationList.end());
    int nPairs = 0;
    // Starting j above i visits each pair once: four clans give at most 6, and a war both sides
    // hold counts as one.
    for (size_t i = 0; i < clans.size(); ++i)
        for (size_t j = i + 1; j < clans.size(); ++j)
            if ((clans[i]->*pSet).Contains(clans[j]->m_nId) || (clans[j]->*pSet).Contains(clans[i]->m_nId)) ++nPairs;
    return nPairs;
}

void PrintTurn(CCampaignData& campaign, int nTurn)
{
    std::printf("turn=%d date=%d/%d wars=%d allies=%d jobs=%zu armies=%zu draws=%d hash=%016" PRIx64 "\n", nTurn,
                campaign.m_CampaignMonth.GetYear(), campaign.m_CampaignMonth.GetMonth(),
                CountPairs(campaign, &CNation::m_Enemies), CountPairs(campaign, &CNation::m_MilitaryTreaties),
                campaign.m_JobList.size(), campaign.m_ArmyList.size(), MATH_GetRandomDrawCount(),
                DATATOOL_HashCampaign(campaign));
}

// One season: the castles are updated first, then the clans act, then three months pass and
// construction follows.
void RunTurn(CCampaignData& campaign)
{
    campaign.m_CastleList.UpdateFoodAndTax(-1, 1.0);
    campaign.m_CastleList.UpdateTurn(-1, 1.0);
    campaign.RunComputerTurn(true);
    campaign.AdvanceMonths(3);
    campaign.m_CastleList.UpdateConstruction();
}
} // namespace

int DATATOOL_ClanAI(int argc, char** argv)
{
    SClanAIOptions options;
    if (!ClanAIParseOptions(argc, argv, options)) return 1;
    SCampaignRun run;
    const int nArgs = static_cast<int>(options.positional.size());
    if (DATATOOL_LoadCampaignRun("clan-ai", nArgs, options.positional.data(), run) != 0) return 1;
    // N is known only after loading. With N = 8 turns 0 to 8 can be saved, since the loop includes
    // both ends.
    if (options.nSaveAt > run.nSeasons)
        return DATATOOL_Fail("--save-at %d lies after the last turn %d", options.nSaveAt, run.nSeasons);
    CCampaignData& campaign = *run.pCampaign;
    // Turn 0 prints the loaded state before any step, so N = 2 gives three lines and two calls of
    // RunTurn.
    for (int nTurn = 0; nTurn <= run.nSeasons; ++nTurn) {
        if (nTurn > 0) RunTurn(campaign);
        PrintTurn(campaign, nTurn);
        if (nTurn != options.nSaveAt) continue;
        if (!run.list.WriteFile(options.savePath.c_str()))
            return DATATOOL_Fail("'%s' could not be written", options.savePath.c_str());
        // The state is read before the next turn draws, so it matches the campaign just written.
        std::printf("saved=%d stream=%" PRIu32 "\n", nTurn, g_MainRandStream.GetState());
    }
    return 0;
}
