// datatool worldscreen: the world map started on screen in memory, run for a number of frames and
// described in one line with a hash of its last frame.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "ArgParse.h"
#include "CampaignRun.h"
#include "Commands.h"
#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "Engine/MemoryRenderer.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Campaign/WrldAnimatedObjList.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/ModeTransition.h"
#include "MainCode/Shell/OptionsInfo.h"
#include "MainCode/Shell/WrldModeStartInfo.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "Math/IntList.h"
#include "Math/RandStream.h"
#include "System/Log.h"
#include "WorldScreenRun.h"

namespace {

// The two shapes in round brackets are the two ways to start: a new campaign with a seed, or a
// save with the state of its random stream. The text is printed when too few words are given; an
// unknown option is reported without it.
const char* const WORLD_SCREEN_USAGE = "usage: datatool worldscreen GAMEFOLDER (CAMPAIGN_ID SEED | --load SAVE STATE) FRAMES "
                          "[--city K] [--city-panel] [--army A] [--overlay KIND] [--seasons S] [--bmp OUT] [--help-seen]";
constexpr long long WORLD_SCREEN_MAX_FRAMES = 1000000;
constexpr long long WORLD_SCREEN_MAX_SEASONS = 1000;

// Reads the words from index i on in whatever order they come; an option given twice keeps its
// last value. DATATOOL_Fail prints the reason and gives a nonzero exit code, so comparing it with
// 0 turns the failure into false.
bool ParseOptional(int argc, char** argv, int i, SWorldScreenOptions& options)
{
    for (; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--city-panel" || word == "--help-seen") {
            (word == "--city-panel" ? options.bCityPanel : options.bHelpSeen) = true;
            continue;
        }
        // The two flags have already gone round the loop, so a word that gets here needs a word
        // after it, and this is checked before argv[i + 1] is read.
        if (i + 1 >= argc) return DATATOOL_Fail("'%s' takes a value", argv[i]) == 0;
        // The step taken here uses up the value, and the loop's own step then moves on to the next
        // option. From here on the option's name is argv[i - 1], as the unknown option's message
        // below needs it.
        const char* pszValue = argv[++i];
        if (word == "--city") {
            if (!DATATOOL_ArgLongLong("K", pszValue, 0, CDDModeWrld::MAX_CITY_INDEX, options.nCity)) return false;
        } else if (word == "--army") {
            if (!DATATOOL_ArgLongLong("A", pszValue, 0, CDDModeWrld::MAX_ARMY_ID, options.nArmy)) return false;
        } else if (word == "--overlay") {
            if (!DATATOOL_ArgLongLong("KIND", pszValue, 0, 4, options.nOverlay)) return false;
        } else if (word == "--seasons") {
            if (!DATATOOL_ArgLongLong("S", pszValue, 0, WORLD_SCREEN_MAX_SEASONS, options.nSeasons)) return false;
        } else if (word == "--bmp") {
            // Made absolute now, while the process is still in the caller's folder: the start
            // enters the game folder later, and a relative path would then point there.
            options.bmpPath = DATATOOL_AbsolutePath(pszValue);
        } else {
            return DATATOOL_Fail("unknown option '%s'", argv[i - 1]) == 0;
        }
    }
    return true;
}

// Here argv[0] is the game folder. The start takes two more words, or three with --load, and i
// then stands on FRAMES: "GAME 3 7 100 --city 4" has FRAMES at 3 and options from 4, "GAME --load
// my.sav 7 100" has FRAMES at 4.
bool WorldScreenParseOptions(int argc, char** argv, SWorldScreenOptions& options)
{
    if (argc < 4) return DATATOOL_UsageFail(WORLD_SCREEN_USAGE, "%d arguments given: 4 or more expected", argc) == 0;
    SWorldStart& start = options.start;
    start.folder = argv[0];
    int i = 1;
    if (std::strcmp(argv[1], "--load") == 0) {
        // The load form needs one word more than the check above assures: folder, --load, save,
        // state and frames make five. Without this, argv[4] would be read past the end.
        if (argc < 5) return DATATOOL_UsageFail(WORLD_SCREEN_USAGE, "--load takes a save and its stream state") == 0;
        start.bLoad = true;
        start.loadPath = DATATOOL_AbsolutePath(argv[2]);
        // The stream state goes into the same field as a new campaign's seed; both may take up the
        // full unsigned 32 bits, up to 4294967295.
        if (!DATATOOL_ArgLongLong("STATE", argv[3], 0, 4294967295LL, start.nSeed)) return false;
        i = 4;
    } else {
        if (!DATATOOL_ArgLongLong("CAMPAIGN_ID", argv[1], -1, 2147483647LL, start.nCampaignId) ||
            !DATATOOL_ArgLongLong("SEED", argv[2], 0, 4294967295LL, start.nSeed))
            return false;
        i = 3;
    }
    if (!DATATOOL_ArgLongLong("FRAMES", argv[i], 0, WORLD_SCREEN_MAX_FRAMES, options.nFrames)) return false;
    return ParseOptional(argc, argv, i + 1, options);
}

} // namespace

// The panels' fields: the city's status area (its id and the area's texts) and overlay bar cell
// (row,column, while shown), the army's strength, info panel values and status indicator cell
// (row,column); "-" for what was not asked for or does not exist.
std::string DATATOOL_DescribeWorldPanels(CDDModeWrld& mode, const SWorldScreenOptions& options)
{
    std::string city = "-", status = "-", army = "-", strength = "-", values = "-", indicator = "-", bar = "-";
    CCampaignData* pCampaign = mode.GetCampaignData();
    // A negative number means that no city was asked for. An id that the campaign does not have
    // gives null, and the city's fields then stay "-" just as if the option were absent.
    CCastle* pCity =
        pCampaign && options.nCity >= 0 ? pCampaign->m_CastleList.FindByID(static_cast<int>(options.nCity)) : nullptr;
    if (pCity) {
        city = std::to_string(pCity->m_nId);
        const CDDScene* pScene = mode.GetScene();
        const CDDSprite* pBar = pScene ? pScene->GetSprite(CDDModeWrld::CITY_STATUS_BASE + pCity->m_nId) : nullptr;
        // Read before the calls below change the selected city and build the status area, so the
        // cell is the one the frames left behind.
        if (pBar && !pBar->IsHidden()) bar = mode.DescribeSpriteCell(pBar->GetID());
        mode.SetSelectedCity(pCity);
        mode.SetCityStatusFrame(pCity);
        mode.BuildCityStatusArea();
        // The city is the selected one and the area is built before its texts are filled in. Which
        // texts are shown depends on whether the player's nation knows the city.
        if (pCity->IsKnownToNation(pCampaign->m_NationList.FindByID(mode.GetPlayerNationID())))
            mode.ShowCityStatus(pCity);
        else
            mode.ShowUnscoutedCityStatus(pCity);
        status = mode.DescribeCityStatus();
    }
    CWorldArmy* pArmy =
        pCampaign && options.nArmy >= 0 ? pCampaign->m_ArmyList.FindByID(static_cast<int>(options.nArmy)) : nullptr;
    if (pArmy) {
        army = std::to_string(pArmy->m_nId);
        strength = std::to_string(pArmy->GetStrength(false, false));
        mode.InitArmyInfoPanel();
        mode.ShowArmyValues(pArmy);
        values = mode.DescribeArmyValues();
        // The cell has its column in x and its row in y, while the line gives the row first: x=3,
        // y=1 is printed as "1,3".
        const CPt2i cell = CDDModeWrld::GetStatusIndicatorCell(*pArmy);
        indicator = std::to_string(cell.y) + "," + std::to_string(cell.x);
    }
    return "city=" + city + " status=" + status + " army=" + army + " strength=" + strength + " values=" + values +
           " indicator=" + indicator + " bar=" + bar;
}

bool DATATOOL_StartWorldScreen(const SWorldScreenOptions& options)
{
    std::string reason;
    std::unique_ptr<CWrldModeStartInfo> pStart = WORLDRUN_ReadStart(options.start, reason);
    if (!pStart) return DATATOOL_Fail("%s", reason.c_str()) == 0;
    auto pRenderer = std::make_unique<CMemoryRenderer>();
    CIntList depths;
    depths.push_back(24);
    if (FAILED(pRenderer->Init(&depths, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, true)))
        return DATATOOL_Fail("the renderer in memory does not start") == 0;
    // The game takes over the renderer here, before WORLDRUN_Start makes the map mode; pRenderer
    // is empty afterwards.
    GAME_SetRenderer(std::move(pRenderer));
    // The options are read from the game folder as the game starts, just before the map is made: the help is
    // marked seen there, so that a folder without an options file starts without it too.
    const bool bHelpSeen = options.bHelpSeen;
    // The flag is captured as a copy, so the maker does not hold on to the options. Without
    // options from the game, or without --help-seen, nothing is marked and the mode is simply
    // made.
    const WorldModeMaker make = [bHelpSeen](std::unique_ptr<CModeTransition> pTransition) {
        if (COptionsInfo* pOptions = GAME_GetOptions(); pOptions && bHelpSeen)
            pOptions->m_HelpShown[COptionsInfo::HELP_WORLD_MAP] = 1;
        return std::make_unique<CDDModeWrld>(std::move(pTransition));
    };
    CDDModeWrld* pMode = WORLDRUN_Start(std::move(pStart), options.start.nSeed, make, reason);
    if (!pMode) return DATATOOL_Fail("%s", reason.c_str()) == 0;
    // The city is selected before the panel is opened, because OpenCityPanel is given no city
    // itself. For the numbers -1 stands for "not asked for", so 0 is a proper id or overlay kind.
    if (options.nCity >= 0) pMode->SelectCity(static_cast<int>(options.nCity));
    if (options.bCityPanel) pMode->OpenCityPanel();
    if (options.nArmy >= 0) pMode->SelectArmy(static_cast<int>(options.nArmy));
    if (options.nOverlay >= 0) pMode->ShowCityOverlays(static_cast<int>(options.nOverlay));
    return true;
}

bool DATATOOL_ShowWorldFrame(CDDModeWrld& mode)
{
    // The order matters: the step changes the world, the scene is then prepared from the new
    // state, and Draw composes the picture that is later hashed or saved. Only Draw's result is
    // handed back.
    mode.Action();
    if (CDDScene* pScene = mode.GetScene()) pScene->PrepareForRendering();
    return SUCCEEDED(mode.Draw());
}

int DATATOOL_WorldScreen(int argc, char** argv)
{
    SWorldScreenOptions options;
    if (!WorldScreenParseOptions(argc, argv, options)) return 1;
    if (!DATATOOL_StartWorldScreen(options)) {
        // A start that fails late may already have given the game its renderer, so the game and
        // the log are closed on this way out too.
        GAME_Release();
        LOG_Close();
        return 1;
    }
    // Relies on the start having succeeded, which leaves a world map as the current mode; the game
    // owns it until GAME_Release.
    auto& mode = *dynamic_cast<CDDModeWrld*>(GAME_GetCurrentMode());
    for (long long n = 0; n < options.nFrames; ++n) DATATOOL_ShowWorldFrame(mode);
    // Counted straight after the last frame, so that random numbers drawn by the later describing
    // or by the seasons do not enter the printed figure.
    const int nDraws = MATH_GetRandomDrawCount();
    const bool bKeepBmp = !options.bmpPath.empty();
    uint64_t uHash = 0;
    // With --bmp the frame is written out and its hash is taken from the file below; without it
    // the frame is hashed directly. Either way the hash exists before the panels are described,
    // which changes the selection.
    if (bKeepBmp ? !WORLDRUN_SaveFrame(options.bmpPath) : !WORLDRUN_HashFrame(uHash)) {
        GAME_Release();
        LOG_Close();
        return DATATOOL_Fail("'%s' could not be written", bKeepBmp ? options.bmpPath.c_str() : "the frame's picture");
    }
    if (bKeepBmp) uHash = WORLDRUN_HashFile(options.bmpPath);
    const CCampaignData* pCampaign = mode.GetCampaignData();
    std::printf("screen frames=%lld clouds=%zu scale=%.4f draws=%d %s hash=%016" PRIx64 "\n", options.nFrames,
                pCampaign ? pCampaign->m_AnimatedObjects.size() : size_t(0), static_cast<double>(mode.GetCloudScale()),
                nDraws, DATATOOL_DescribeWorldPanels(mode, options).c_str(), uHash);
    while (options.nSeasons > 0 && mode.GetOpenDialog()) mode.CloseOpenDialog();
    // Open dialogs are closed first, so automatic play starts on a free map. The line describing
    // the screen is printed by then, and the seasons only decide the exit code; without them it is
    // 0.
    const int nResult = options.nSeasons > 0 ? DATATOOL_PlayAutomaticSeasons(mode, options.nSeasons) : 0;
    GAME_Release();
    LOG_Close();
    return nResult;
}
