// The seasons that datatool runs over a campaign: its arguments, loading and the line of each season.
#include "CampaignRun.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ArgParse.h"
#include "Commands.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/RecordCheck.h"
#include "MainCode/Shell/GameTexts.h"
#include "MainCode/Shell/ModeTransition.h"
#include "MainCode/Shell/WrldModeStartInfo.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "Math/RandStream.h"
#include "Platform/PathResolver.h"
#include "System/File.h"
#include "System/Log.h"
#include "worldrun/WorldRun.h"

namespace {
// Brings a campaign to the point where its seasons can be run, and prints the line of a turn.
// DATATOOL_LoadCampaignRun does this for a campaign file: it checks the arguments, enters the game
// folder, reads the list, picks the campaign, loads the influence map and seeds the random stream.
// DATATOOL_OpenWorldMap instead builds a whole world map mode from the master list. Both change
// the current folder of the process, which relative paths such as this table's depend on.
constexpr const char* MOVE_COST_TABLE = "data\\wrld\\CampaignLong\\wrld_data_MoveCostTable0.tbl";

// Adds up the gold of the capitals only, so gold in a nation's other castles is not counted. Null
// entries and nations without a capital add nothing.
long long SumCapitalsGold(const CCampaignData& campaign)
{
    long long nGold = 0;
    for (const CNation* pNation : campaign.m_NationList) {
        const CCastle* pCapital = pNation ? pNation->GetCapital() : nullptr;
        if (pCapital) nGold += pCapital->m_Resource.m_nGold;
    }
    return nGold;
}
} // namespace

// Changes nothing in the campaign. The draw count makes two runs comparable: if it differs on the
// same turn, they have used the random stream differently.
void DATATOOL_PrintTurn(const CCampaignData& campaign, int nTurn)
{
    std::printf("turn=%d date=%d/%d gold=%lld alive=%d draws=%d\n", nTurn, campaign.m_CampaignMonth.GetYear(),
                campaign.m_CampaignMonth.GetMonth(), SumCapitalsGold(campaign),
                campaign.m_PersonList.CountAlive(true, false), MATH_GetRandomDrawCount());
}

namespace {
// The influence map as the world map sets it up: the land grid, the cost tables read, partitioned.
bool LoadInfluenceMap(CCampaignData& campaign)
{
    CFile file;
    if (!file.Open(MOVE_COST_TABLE, "rb")) {
        std::error_code error;
        DATATOOL_Fail("the move-cost table '%s' of the game folder '%s' was not found", MOVE_COST_TABLE,
                      std::filesystem::current_path(error).c_str());
        return false;
    }
    // The map gets the campaign's own land grid, nations and castles before its tables are read.
    // The nearest cities are computed only after a successful read, and the castles' nearby lists
    // come last.
    campaign.m_InfluenceMap.Init(&campaign.m_LandPathMap, &campaign.m_NationList, &campaign.m_CastleList);
    RECORD_ResetFirstFailure();
    if (!campaign.m_InfluenceMap.ReadAll(file)) {
        const std::string& reason = RECORD_GetFirstFailure();
        DATATOOL_Fail("'%s' is refused: %s", MOVE_COST_TABLE, reason.empty() ? "it does not read" : reason.c_str());
        return false;
    }
    campaign.m_InfluenceMap.ComputeNearestCities();
    campaign.m_CastleList.BuildNearbyLists();
    return true;
}
} // namespace

namespace {
// The game folder of a campaign file: the nearest folder above the file that holds the move-cost table,
// else the current folder.
std::filesystem::path FindGameFolder(const std::filesystem::path& file)
{
    // Walks upwards from the file's own folder. For /game/data/saves/a.dat it tries
    // /game/data/saves, /game/data and then /game, and stops at the first that holds the table.
    for (std::filesystem::path folder = file.parent_path(); !folder.empty(); folder = folder.parent_path()) {
        if (PLAT_FileExists((folder.string() + "/" + MOVE_COST_TABLE).c_str())) return folder;
        // The root is its own parent, so without this break the walk would never end there. The
        // test follows the lookup, so the root itself is tried too.
        if (folder == folder.root_path()) break;
    }
    return std::filesystem::current_path();
}

// Enters the game folder of the campaign file, so that the move-cost table, the name lists and the log are
// those of that folder from wherever the tool is called; the file named with the folder's path first.
bool EnterGameFolder(const char* pszFile, std::string& file)
{
    std::error_code error;
    // Fixed before the folder changes, because a relative name would afterwards point somewhere
    // else.
    const std::filesystem::path absolute = std::filesystem::absolute(pszFile, error);
    if (error) return DATATOOL_Fail("'%s' is no path", pszFile) == 0;
    const std::filesystem::path folder = FindGameFolder(absolute);
    std::filesystem::current_path(folder, error);
    if (error) return DATATOOL_Fail("game folder '%s' cannot be entered", folder.c_str()) == 0;
    // Follows the change of folder directly, as in DATATOOL_OpenWorldMap, before game files are
    // looked up from the new place.
    PLAT_ForgetFolders();
    file = absolute.string();
    return true;
}
} // namespace

// If the path cannot be made absolute, it is returned as given. Call this before
// DATATOOL_LoadCampaignRun or DATATOOL_OpenWorldMap, since both change the folder that a relative
// path starts from.
std::string DATATOOL_AbsolutePath(const char* pszPath)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(pszPath, error);
    return error ? std::string(pszPath) : absolute.string();
}

// Fills run and returns 0, or returns 1 with the reason already printed. After a failure run may
// be partly filled, as the list is read before the campaign is looked up and nSeasons is set last.
int DATATOOL_LoadCampaignRun(const char* pszCommand, int argc, char** argv, SCampaignRun& run)
{
    long long nCampaignId = 0;
    long long nSeed = 0;
    long long nSeasons = 0;
    // The bounds make the later casts lossless: CAMPAIGN_ID covers the whole int range, negative
    // ids included, and SEED all of uint32_t. The lowest int is written as a subtraction because
    // 2147483648 by itself does not fit an int.
    if (!DATATOOL_ArgCountIs(argc, 4) ||
        !DATATOOL_ArgLongLong("CAMPAIGN_ID", argv[1], -2147483647LL - 1, 2147483647LL, nCampaignId) ||
        !DATATOOL_ArgLongLong("SEED", argv[2], 0, 4294967295LL, nSeed) ||
        !DATATOOL_ArgLongLong("N", argv[3], 0, 1000, nSeasons))
        return DATATOOL_Fail("usage: datatool %s FILE CAMPAIGN_ID SEED(0..4294967295) N(0..1000)", pszCommand);
    // Tested while the current folder is still the one the tool was started in, so a relative name
    // is found where the user meant it.
    if (!PLAT_FileExists(argv[0])) return DATATOOL_Fail("'%s' was not found", argv[0]);
    std::string file;
    if (!EnterGameFolder(argv[0], file)) return 1;
    RECORD_ResetFirstFailure();
    if (!run.list.ReadFile(file.c_str(), nullptr)) {
        const std::string& reason = RECORD_GetFirstFailure();
        return DATATOOL_Fail("'%s' is refused: %s", argv[0], reason.empty() ? "it does not read" : reason.c_str());
    }
    run.pCampaign = run.list.FindByID(static_cast<int>(nCampaignId));
    if (!run.pCampaign) return DATATOOL_Fail("'%s' holds no campaign %lld", argv[0], nCampaignId);
    if (!LoadInfluenceMap(*run.pCampaign)) return 1;
    // Seeded after all loading, so the seasons start from the given seed whatever was drawn
    // before.
    MATH_SeedRandom(RAND_STREAM_MAIN, static_cast<uint32_t>(nSeed));
    run.nSeasons = static_cast<int>(nSeasons);
    return 0;
}

uint64_t DATATOOL_HashCampaign(CCampaignData& campaign)
{
    return WORLDRUN_HashCampaign(campaign);
}

// Returns the mode with its data loaded, or null with the reason already printed. The current
// folder stays changed in either case once it has been entered.
std::unique_ptr<CDDModeWrld> DATATOOL_OpenWorldMap(const char* pszFolder, long nCampaignId, bool bTexts)
{
    std::error_code error;
    std::filesystem::current_path(pszFolder, error);
    if (error) {
        DATATOOL_Fail("game folder '%s' cannot be entered", pszFolder);
        return nullptr;
    }
    PLAT_ForgetFolders();
    if (bTexts) GAME_LoadTexts();
    auto pStart = std::make_unique<CWrldModeStartInfo>();
    pStart->m_nType = WRLD_START_FROM_FILE;
    // The pair names the campaign and the file it comes from, here the master list.
    pStart->m_pPair =
        std::make_unique<std::pair<int, int>>(static_cast<int>(nCampaignId), CDDModeWrld::FILEID_MASTER_LIST);
    // Ownership is passed inwards: the transition takes the start info, and the mode takes the
    // transition.
    auto pMode = std::make_unique<CDDModeWrld>(std::make_unique<CModeTransition>(std::move(pStart)));
    if (!pMode->InitData()) {
        // The log is closed before the message sends the reader to result.txt.
        LOG_Close();
        DATATOOL_Fail("campaign %ld of the master list does not load (result.txt says why)", nCampaignId);
        return nullptr;
    }
    return pMode;
}

// Prints the reason itself when the read fails, so a caller that gets null only has to stop.
std::unique_ptr<CCampaignData> DATATOOL_ReadCampaign(const std::string& path, int nCampaignId)
{
    std::string reason;
    std::unique_ptr<CCampaignData> pCampaign = WORLDRUN_ReadCampaign(path, nCampaignId, reason);
    if (!pCampaign) DATATOOL_Fail("%s", reason.c_str());
    return pCampaign;
}
