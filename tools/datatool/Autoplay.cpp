// datatool autoplay: the world map plays a campaign by itself, headless, and prints one line per season,
// going on under a successor when the player's ruler dies; saves after a season on request and resumes
// such a save.
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ArgParse.h"
#include "CampaignRun.h"
#include "Commands.h"
#include "WorldScreenRun.h"
#include "Engine/LocalTextManager.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/DDModeCmpgnEnd.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/NameLookup.h"
#include "MainCode/Shell/ModeTransition.h"
#include "MainCode/Shell/WrldModeStartInfo.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "Math/RandStream.h"
#include "Platform/PathResolver.h"
#include "System/File.h"
#include "System/Log.h"
#include "worldrun/WorldRun.h"

namespace {

const char* const USAGE = "usage: datatool autoplay GAMEFOLDER CAMPAIGN_ID SEED SEASONS [--save-at K OUT]... | "
                          "datatool autoplay GAMEFOLDER --resume SAVE STATE SEASONS";
constexpr long long MAX_SEASONS = 1000;
// A season that takes longer than this many frames is taken for a turn that never ends.
constexpr int MAX_FRAMES_PER_SEASON = 1000000;

struct SAutoplayOptions {
    std::string folder;
    long long nCampaignId = -1;
    long long nSeed = 0;
    long long nSeasons = 0;
    // The seasons after which the campaign is saved, each with its file (season 0: before the first).
    std::vector<std::pair<long long, std::string>> saves;
    bool bResume = false;
    std::string resumePath;
};

std::string Absolute(const char* pszPath)
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(pszPath, error);
    return error ? std::string(pszPath) : path.string();
}

// False, the reason printed, for arguments that do not parse.
bool ParseOptions(int argc, char** argv, SAutoplayOptions& options)
{
    if (argc == 5 && std::strcmp(argv[1], "--resume") == 0) {
        options.bResume = true;
        options.resumePath = Absolute(argv[2]);
        if (!DATATOOL_ArgLongLong("STATE", argv[3], 0, 4294967295LL, options.nSeed) ||
            !DATATOOL_ArgLongLong("SEASONS", argv[4], 0, MAX_SEASONS, options.nSeasons))
            return DATATOOL_Fail("%s", USAGE) == 0;
    } else if (argc >= 4 && (argc - 4) % 3 == 0) {
        if (!DATATOOL_ArgLongLong("CAMPAIGN_ID", argv[1], -2147483647LL - 1, 2147483647LL, options.nCampaignId) ||
            !DATATOOL_ArgLongLong("SEED", argv[2], 0, 4294967295LL, options.nSeed) ||
            !DATATOOL_ArgLongLong("SEASONS", argv[3], 0, MAX_SEASONS, options.nSeasons))
            return DATATOOL_Fail("%s", USAGE) == 0;
        for (int i = 4; i < argc; i += 3) {
            long long nSaveAt = -1;
            if (!DATATOOL_ArgWord(argv[i], "--save-at") ||
                !DATATOOL_ArgLongLong("K", argv[i + 1], 0, MAX_SEASONS, nSaveAt))
                return DATATOOL_Fail("%s", USAGE) == 0;
            if (nSaveAt > options.nSeasons)
                return DATATOOL_Fail("--save-at %lld lies after the last season %lld", nSaveAt, options.nSeasons) ==
                       0;
            options.saves.emplace_back(nSaveAt, Absolute(argv[i + 2]));
        }
    } else {
        return DATATOOL_UsageFail(USAGE, "%d arguments given: 4, 7, 10..., or 5 with --resume second", argc) == 0;
    }
    options.folder = argv[0];
    return true;
}

// The world map on the campaign, entered as a new campaign (kind 1) or a loaded one (kind 3), its data
// and events set up; null, the reason printed, when the folder or the campaign does not open.
std::unique_ptr<CDDModeWrld> OpenMode(const SAutoplayOptions& options)
{
    std::error_code error;
    std::filesystem::current_path(options.folder, error);
    if (error) {
        DATATOOL_Fail("game folder '%s' cannot be entered", options.folder.c_str());
        return nullptr;
    }
    PLAT_ForgetFolders();
    const std::string path =
        options.bResume ? options.resumePath : FILE_MapFileName(FILE_GetFileName(CDDModeWrld::FILEID_MASTER_LIST));
    std::unique_ptr<CCampaignData> pCampaign =
        DATATOOL_ReadCampaign(path, options.bResume ? -1 : static_cast<int>(options.nCampaignId));
    if (!pCampaign) return nullptr;
    auto pStart = std::make_unique<CWrldModeStartInfo>();
    pStart->m_nType = options.bResume ? WRLD_START_FROM_FILE : WRLD_START_NEW;
    pStart->m_Campaigns.push_back(std::move(pCampaign));
    auto pMode = std::make_unique<CDDModeWrld>(std::make_unique<CModeTransition>(std::move(pStart)));
    if (!pMode->InitData()) {
        DATATOOL_Fail("the world map does not open the campaign (result.txt says why)");
        return nullptr;
    }
    pMode->InitEvents();
    return pMode;
}

// Frames until the season has ended where the player's turn would end by itself, added to the tally;
// false when it does not end (the map left it, or it went on too long). On screen (bCloseDialogs) a
// dialog the turn opens is closed unanswered before the next frame. pBegun: the counts from before the map
// was entered, when the season began there.
bool PlaySeason(CDDModeWrld& mode, SSeasonTally& tally, bool bCloseDialogs = false,
                const SSeasonTally* pBegun = nullptr)
{
    SSeasonTally last = pBegun ? *pBegun : WORLDRUN_RunningTally(mode);
    // A loaded campaign may have begun its season on entering the map.
    if (mode.IsHeldAtPlayerTurn()) mode.ProceddEndTurn();
    while (!mode.IsHeldAtPlayerTurn() && !mode.IsLeaving() && tally.nFrames < MAX_FRAMES_PER_SEASON) {
        while (bCloseDialogs && mode.GetOpenDialog()) mode.CloseOpenDialog();
        mode.SpecificAction();
        ++tally.nFrames;
        const SSeasonTally now = WORLDRUN_RunningTally(mode);
        WORLDRUN_AddTally(tally, last, now);
        last = now;
    }
    WORLDRUN_AddTally(tally, last, WORLDRUN_RunningTally(mode));
    return mode.IsHeldAtPlayerTurn();
}

void PrintSeason(CDDModeWrld& mode, long long nSeason, const SSeasonTally& tally)
{
    std::printf("%s\n", WORLDRUN_SeasonLine(mode, nSeason, tally).c_str());
}

// False, the person named, when a living person of the campaign has no name to be shown by.
bool EveryoneHasAName(CDDModeWrld& mode, long long nSeason)
{
    for (const CPerson* pPerson : mode.GetCampaignData()->m_PersonList)
        if (pPerson && pPerson->m_bAlive && (!pPerson->m_szShortName[0] || !pPerson->m_szFullName[0]))
            return DATATOOL_Fail("season %lld: person %d lives without a name", nSeason, pPerson->m_nId) == 0;
    return true;
}

// False, the person named, when a living person of the campaign is shown as unknown: the name look-up file
// lacks a part of his full name. The texts themselves do not decide it, so none are read.
bool EveryoneIsShownByName(CDDModeWrld& mode, long long nSeason)
{
    CLocalTextManager texts(GAME_TEXT_BLOCK_COUNT);
    for (const CPerson* pPerson : mode.GetCampaignData()->m_PersonList) {
        if (!pPerson || !pPerson->m_bAlive) continue;
        std::u16string shown;
        GAME_GetLocalPersonName(pPerson->m_szFullName, *pPerson, texts, shown);
        if (shown == u"Unknown")
            return DATATOOL_Fail("season %lld: person %d (%s) is shown as unknown", nSeason, pPerson->m_nId,
                                 pPerson->m_szFullName) == 0;
    }
    return true;
}

bool SaveSeason(CDDModeWrld& mode, const std::string& path, long long nSeason)
{
    CFile file;
    if (!file.Open(path.c_str(), "wb") || !mode.SaveCampaign(file) || !file.Close())
        return DATATOOL_Fail("'%s' could not be written", path.c_str()) == 0;
    std::printf("saved=%lld stream=%" PRIu32 "\n", nSeason, g_MainRandStream.GetState());
    return true;
}

// The saves asked for after the season, in the order given; false when one could not be written.
bool SaveAfter(CDDModeWrld& mode, const SAutoplayOptions& options, long long nSeason)
{
    for (const auto& [nSaveAt, path] : options.saves)
        if (nSaveAt == nSeason && !SaveSeason(mode, path, nSeason)) return false;
    return true;
}

// The world map set to play by itself, the player's turns ending where the player would end them.
void StartPlaying(CDDModeWrld& mode)
{
    mode.SetQuietMode(true);
    mode.SetHoldAtPlayerTurn(true);
    mode.InitMisc();
}

// The campaign end that the map has left for, played as a player who takes the first choice offered:
// the world map that goes on with the campaign under the successor, or null (the reason in pszEnd).
std::unique_ptr<CDDModeWrld> ContinueAfterEnd(CDDModeWrld& mode, const char*& pszEnd)
{
    auto pEnd = std::make_unique<CDDModeCmpgnEnd>(mode.TakeTransition());
    const CCampaignData* pCampaign = pEnd->GetCampaign();
    pszEnd = "no successor";
    if (!pCampaign) return nullptr;
    const CNation* pPlayer = pCampaign->m_NationList.FindByID(pCampaign->m_nPlayerNationID);
    if (pEnd->IsVictory()) {
        pszEnd = "the clan has won";
        return nullptr;
    }
    // A clan without a castle has nowhere to go on from: the map would end its campaign again at once.
    if (!pPlayer || pPlayer->m_Castles.empty()) {
        pszEnd = "the clan holds no castle";
        return nullptr;
    }
    pEnd->RecordRulerRatings();
    if (!pEnd->ContinueWithFirstSuccessor()) return nullptr;
    auto pMode = std::make_unique<CDDModeWrld>(pEnd->TakeTransition());
    if (!pMode->InitData()) {
        pszEnd = "the world map does not take the campaign back";
        return nullptr;
    }
    pMode->InitEvents();
    StartPlaying(*pMode);
    return pMode;
}

int Play(std::unique_ptr<CDDModeWrld>& pMode, const SAutoplayOptions& options)
{
    MATH_SeedRandom(RAND_STREAM_MAIN, static_cast<uint32_t>(options.nSeed));
    // A resumed campaign's season begins on entering the map, where the computer's clans may already raise
    // armies: those count in the first season, as they do in the run that was saved.
    const SSeasonTally begun = WORLDRUN_RunningTally(*pMode);
    StartPlaying(*pMode);
    if (!SaveAfter(*pMode, options, 0)) return 1;
    for (long long nSeason = 1; nSeason <= options.nSeasons; ++nSeason) {
        SSeasonTally tally;
        bool bEnded = PlaySeason(*pMode, tally, false, nSeason == 1 && options.bResume ? &begun : nullptr);
        // The ruler's death ends the campaign; it goes on under his successor, the season with it.
        while (pMode->IsLeaving()) {
            const char* pszEnd = nullptr;
            std::unique_ptr<CDDModeWrld> pNext = ContinueAfterEnd(*pMode, pszEnd);
            if (!pNext) {
                std::printf("campaign ended in season %lld: %s\n", nSeason, pszEnd);
                return 0;
            }
            pMode = std::move(pNext);
            const CNation* pPlayer = pMode->GetCampaignData()->m_NationList.FindByID(
                pMode->GetCampaignData()->m_nPlayerNationID);
            std::printf("successor=%d season=%lld\n", pPlayer && pPlayer->m_pRuler ? pPlayer->m_pRuler->m_nId : -1,
                        nSeason);
            bEnded = PlaySeason(*pMode, tally);
        }
        if (!bEnded) return DATATOOL_Fail("season %lld did not end within %d frames", nSeason, MAX_FRAMES_PER_SEASON);
        PrintSeason(*pMode, nSeason, tally);
        if (!EveryoneHasAName(*pMode, nSeason) || !SaveAfter(*pMode, options, nSeason)) return 1;
        if (nSeason == options.nSeasons && !EveryoneIsShownByName(*pMode, nSeason)) return 1;
    }
    return 0;
}

} // namespace

int DATATOOL_PlayAutomaticSeasons(CDDModeWrld& mode, long long nSeasons)
{
    WORLDRUN_BeginAutomaticPlay(mode);
    for (long long nSeason = 1; nSeason <= nSeasons; ++nSeason) {
        SSeasonTally tally;
        const bool bEnded = PlaySeason(mode, tally, true);
        if (mode.IsLeaving()) {
            std::printf("campaign ended in season %lld\n", nSeason);
            return 0;
        }
        if (!bEnded) return DATATOOL_Fail("season %lld did not end within %d frames", nSeason, MAX_FRAMES_PER_SEASON);
        PrintSeason(mode, nSeason, tally);
    }
    return 0;
}

int DATATOOL_Autoplay(int argc, char** argv)
{
    SAutoplayOptions options;
    if (!ParseOptions(argc, argv, options)) return 1;
    std::unique_ptr<CDDModeWrld> pMode = OpenMode(options);
    if (!pMode) {
        LOG_Close();
        return 1;
    }
    const int nResult = Play(pMode, options);
    LOG_Close();
    return nResult;
}
