// datatool events: seasons of a campaign's computer steps and events on the world map, every dialog answered.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ArgParse.h"
#include "CampaignRun.h"
#include "Commands.h"
#include "DataStructures/StrToIntMap.h"
#include "Engine/LocalTextManager.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "MainCode/WorldMap/WrldDialogRecorder.h"
#include "Math/RandStream.h"
#include "System/File.h"
#include "System/Log.h"

namespace {

// Plays a number of seasons on a campaign's world map without a player and prints one line for
// each season it runs. DATATOOL_Events reads the options, opens the map, picks the player's clan
// if one was named, hangs a dialog recorder on the mode and seeds the main random stream. For each
// season it notes who owns the castles, lets RunSeason drive the computer's steps, then prints
// what changed with the draw count and a hash of the campaign. The recorder has to be in place
// before the first step, as RunSeason answers through it after the steps.
const char* const EVENTS_USAGE =
    "usage: datatool events GAMEFOLDER CAMPAIGN_ID SEED SEASONS [--player CLAN] [--answer yes|no] [--quiet]";
// At three months a season, the largest run moves the calendar 3000 months, or 250 years.
constexpr long EVENTS_MAX_SEASONS = 1000;
constexpr int MONTHS_PER_SEASON = 3;
// Spot boxes are closed with their first option.
constexpr int SPOT_OPTION = 1;

// The player's clan needs its own flag: --player accepts negative numbers, so a -1 in nPlayer
// alone could not tell "not given" from a given -1.
struct SEventsOptions {
    long nCampaignId = -1;
    long nSeed = 0;
    long nSeasons = 0;
    long nPlayer = -1;
    bool bPlayerGiven = false;
    bool bYes = false;
    bool bQuiet = false;
};

// False with what was wrong told (the usage line is the reason); SEASONS is checked by the caller.
bool EventsParseOptions(int argc, char** argv, SEventsOptions& options, std::string& reason)
{
    // Set before the first check, so that every false return carries the usage line. The detail
    // goes out through DATATOOL_Fail, whose exit code compared with 0 gives the false.
    reason = EVENTS_USAGE;
    if (argc < 4) return DATATOOL_Fail("%d arguments given: 4 or more expected", argc) == 0;
    if (!DATATOOL_ArgLong("CAMPAIGN_ID", argv[1], -1, 2147483647L, options.nCampaignId)) return false;
    if (!DATATOOL_ArgLong("SEED", argv[2], 0, 4294967295L, options.nSeed)) return false;
    if (!DATATOOL_ArgLong("SEASONS", argv[3], -2147483647L, 2147483647L, options.nSeasons)) return false;
    for (int i = 4; i < argc; ++i) {
        const bool bValued = std::strcmp(argv[i], "--player") == 0 || std::strcmp(argv[i], "--answer") == 0;
        // Checked before the branches below step i onto the value, so "--player" as the last word
        // never reads past the arguments.
        if (bValued && i + 1 >= argc) return DATATOOL_Fail("'%s' takes a value", argv[i]) == 0;
        if (std::strcmp(argv[i], "--quiet") == 0) {
            options.bQuiet = true;
        } else if (std::strcmp(argv[i], "--player") == 0) {
            // Takes nearly the whole int range; whether the clan exists can only be asked once the
            // campaign is open.
            if (!DATATOOL_ArgLong("CLAN", argv[++i], -2147483647L, 2147483647L, options.nPlayer)) return false;
            options.bPlayerGiven = true;
        } else if (std::strcmp(argv[i], "--answer") == 0) {
            const char* pszAnswer = argv[++i];
            if (std::strcmp(pszAnswer, "yes") != 0 && std::strcmp(pszAnswer, "no") != 0)
                return DATATOOL_Fail("--answer '%s': yes or no", pszAnswer) == 0;
            options.bYes = std::strcmp(pszAnswer, "yes") == 0;
        } else {
            return DATATOOL_Fail("unknown option '%s': --player, --answer or --quiet", argv[i]) == 0;
        }
    }
    return true;
}

// Castle id to owning clan, taken before a season so that CountChanged has something to compare
// with.
std::map<int, int> Owners(const CCampaignData& campaign)
{
    std::map<int, int> owners;
    for (const CCastle* pCastle : campaign.m_CastleList)
        if (pCastle) owners[pCastle->m_nId] = pCastle->GetNationID();
    return owners;
}

// Compares only the two ends of a season. With owners {1:4, 2:4, 3:7} before and {1:7, 2:4, 3:7}
// after, the result is 1. A castle taken and won back counts 0, one taken twice by different clans
// counts 1, and one missing from the earlier map is left out.
int CountChanged(const std::map<int, int>& before, const CCampaignData& campaign)
{
    int nChanged = 0;
    for (const CCastle* pCastle : campaign.m_CastleList) {
        if (!pCastle) continue;
        const auto it = before.find(pCastle->m_nId);
        if (it != before.end() && it->second != pCastle->GetNationID()) ++nChanged;
    }
    return nChanged;
}

int CountAlive(const CCampaignData& campaign)
{
    int nAlive = 0;
    for (const CPerson* pPerson : campaign.m_PersonList)
        if (pPerson && pPerson->m_bAlive) ++nAlive;
    return nAlive;
}

// One season of the computer's steps with the armies unmoved, every dialog answered at once.
void RunSeason(CDDModeWrld& mode, CWrldDialogRecorder& recorder, const SEventsOptions& options)
{
    CCampaignData& campaign = *mode.GetCampaignData();
    // Called after the AI steps and the event check, so the dialogs of one step are settled before
    // the next step works on the campaign.
    const auto answer = [&]() { recorder.AnswerAll(mode, options.bYes, SPOT_OPTION); };
    campaign.m_CastleList.UpdateFoodAndTax(-1, 1.0);
    campaign.m_CastleList.UpdateTurn(-1, 1.0);
    mode.AI_MainVisitors();
    answer();
    mode.AI_MainPeople();
    answer();
    mode.AI_MainCastles();
    answer();
    mode.AI_MainCheckForEmperorVisit();
    answer();
    // The ids are copied first because a clan can drop out of the list while the turns run;
    // walking the list itself would then be unsound.
    std::vector<int> clans;
    for (const CNation* pClan : campaign.m_NationList)
        if (pClan) clans.push_back(pClan->m_nId);
    for (int nId : clans) {
        // Looked up afresh for each turn: of clans 3, 5 and 8, if 5 is gone by its turn, 8 still
        // gets its own. Once the mode is leaving, the remaining clans are skipped, but the months
        // below still pass and the season is still printed.
        if (!campaign.m_NationList.FindByID(nId) || mode.IsLeaving()) continue;
        mode.AI_MainNations(nId);
        answer();
        mode.ConsumeArmySupplies(nId);
        mode.AI_CheckForArmiesInNationsTerritory(campaign.m_NationList.FindByID(nId));
        answer();
    }
    // The date moves before the events are checked, so they are checked against the new month,
    // which is also the date printed.
    campaign.AdvanceMonths(MONTHS_PER_SEASON);
    mode.CheckForEvents();
    answer();
}

} // namespace

int DATATOOL_Events(int argc, char** argv)
{
    SEventsOptions options;
    std::string reason;
    if (!EventsParseOptions(argc, argv, options, reason)) return DATATOOL_Fail("%s", reason.c_str());
    // The parser lets negative and huge numbers through, so that -5 gets this range message and
    // not the usage line. 0 is allowed and prints no season.
    if (options.nSeasons < 0 || options.nSeasons > EVENTS_MAX_SEASONS)
        return DATATOOL_Fail("SEASONS %ld is outside 0..%ld", options.nSeasons, EVENTS_MAX_SEASONS);
    // The game's texts: the campaign's questions are told apart by their text, so without them no answer
    // would reach the campaign.
    const std::unique_ptr<CDDModeWrld> pMode = DATATOOL_OpenWorldMap(argv[0], options.nCampaignId, true);
    if (!pMode) return 1;
    CDDModeWrld& mode = *pMode;
    CCampaignData& campaign = *mode.GetCampaignData();
    if (options.bPlayerGiven) {
        if (!campaign.m_NationList.FindByID(static_cast<int>(options.nPlayer))) {
            LOG_Close();
            return DATATOOL_Fail("clan %ld is not in campaign %ld", options.nPlayer, options.nCampaignId);
        }
        campaign.m_nPlayerNationID = static_cast<int>(options.nPlayer);
    }
    mode.SetQuietMode(options.bQuiet);
    CWrldDialogRecorder recorder;
    mode.SetDialogSink(&recorder);
    // Seeded after the map is opened, so draws taken while loading do not shift those of the
    // seasons.
    MATH_SeedRandom(RAND_STREAM_MAIN, static_cast<uint32_t>(options.nSeed));
    for (long nSeason = 1; nSeason <= options.nSeasons && !mode.IsLeaving(); ++nSeason) {
        // Emptied each season, so that the keys printed as raised belong to this season alone.
        recorder.Clear();
        const std::map<int, int> owners = Owners(campaign);
        RunSeason(mode, recorder, options);
        std::printf("season=%ld date=%d/%d raised=%s transfers=%d clans=%d alive=%d draws=%d hash=%016llx\n", nSeason,
                    campaign.m_CampaignMonth.GetYear(), campaign.m_CampaignMonth.GetMonth(),
                    recorder.JoinKeys().c_str(), CountChanged(owners, campaign),
                    static_cast<int>(campaign.m_NationList.size()), CountAlive(campaign), MATH_GetRandomDrawCount(),
                    static_cast<unsigned long long>(DATATOOL_HashCampaign(campaign)));
    }
    // The recorder is declared after the mode and so is destroyed before it; detaching it here
    // keeps the mode from holding a dead pointer.
    mode.SetDialogSink(nullptr);
    GAME_SetTextManager(nullptr, nullptr);
    LOG_Close();
    return 0;
}
