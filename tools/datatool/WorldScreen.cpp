// datatool worldscreen: the world map started on screen in memory, run for a number of frames and
// described in one line with a hash of its last frame.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "ArgParse.h"
#include "CampaignRun.h"
#include "Commands.h"
#include "Engine/DDScene.h"
#include "Engine/MemoryRenderer.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Campaign/WrldAnimatedObjList.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/ModeTransition.h"
#include "MainCode/Shell/WrldModeStartInfo.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "Math/IntList.h"
#include "Math/RandStream.h"
#include "Platform/PathResolver.h"
#include "System/File.h"
#include "System/Log.h"
#include "WorldScreenRun.h"

namespace {

const char* const WORLD_SCREEN_USAGE = "usage: datatool worldscreen GAMEFOLDER (CAMPAIGN_ID SEED | --load SAVE STATE) FRAMES "
                          "[--city K] [--city-panel] [--army A] [--overlay KIND] [--seasons S] [--bmp OUT]";
constexpr long long WORLD_SCREEN_MAX_FRAMES = 1000000;
constexpr long long WORLD_SCREEN_MAX_SEASONS = 1000;

bool ParseOptional(int argc, char** argv, int i, SWorldScreenOptions& options)
{
    for (; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--city-panel") {
            options.bCityPanel = true;
            continue;
        }
        if (i + 1 >= argc) return DATATOOL_Fail("'%s' takes a value", argv[i]) == 0;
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
            options.bmpPath = DATATOOL_AbsolutePath(pszValue);
        } else {
            return DATATOOL_Fail("unknown option '%s'", argv[i - 1]) == 0;
        }
    }
    return true;
}

bool WorldScreenParseOptions(int argc, char** argv, SWorldScreenOptions& options)
{
    if (argc < 4) return DATATOOL_UsageFail(WORLD_SCREEN_USAGE, "%d arguments given: 4 or more expected", argc) == 0;
    options.folder = argv[0];
    int i = 1;
    if (std::strcmp(argv[1], "--load") == 0) {
        if (argc < 5) return DATATOOL_UsageFail(WORLD_SCREEN_USAGE, "--load takes a save and its stream state") == 0;
        options.bLoad = true;
        options.loadPath = DATATOOL_AbsolutePath(argv[2]);
        if (!DATATOOL_ArgLongLong("STATE", argv[3], 0, 4294967295LL, options.nSeed)) return false;
        i = 4;
    } else {
        if (!DATATOOL_ArgLongLong("CAMPAIGN_ID", argv[1], -1, 2147483647LL, options.nCampaignId) ||
            !DATATOOL_ArgLongLong("SEED", argv[2], 0, 4294967295LL, options.nSeed))
            return false;
        i = 3;
    }
    if (!DATATOOL_ArgLongLong("FRAMES", argv[i], 0, WORLD_SCREEN_MAX_FRAMES, options.nFrames)) return false;
    return ParseOptional(argc, argv, i + 1, options);
}

uint64_t HashFile(const std::string& path)
{
    uint64_t uHash = 0xcbf29ce484222325ULL;
    FILE* pFile = std::fopen(path.c_str(), "rb");
    if (!pFile) return 0;
    for (int c = std::fgetc(pFile); c != EOF; c = std::fgetc(pFile)) {
        uHash ^= static_cast<uint8_t>(c);
        uHash *= 0x100000001b3ULL;
    }
    std::fclose(pFile);
    return uHash;
}

} // namespace

// The panels' fields: the city's status area (its id and the area's texts) and the army's strength,
// info panel values and status indicator cell (row,column); "-" for what was not asked for or does
// not exist. The army panel has no strength bar: "bar" stays "-".
std::string DATATOOL_DescribeWorldPanels(CDDModeWrld& mode, const SWorldScreenOptions& options)
{
    std::string city = "-", status = "-", army = "-", strength = "-", values = "-", indicator = "-";
    CCampaignData* pCampaign = mode.GetCampaignData();
    CCastle* pCity =
        pCampaign && options.nCity >= 0 ? pCampaign->m_CastleList.FindByID(static_cast<int>(options.nCity)) : nullptr;
    if (pCity) {
        city = std::to_string(pCity->m_nId);
        mode.SetSelectedCity(pCity);
        mode.SetCityStatusFrame(pCity);
        mode.BuildCityStatusArea();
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
        const CPt2i cell = CDDModeWrld::GetStatusIndicatorCell(*pArmy);
        indicator = std::to_string(cell.y) + "," + std::to_string(cell.x);
    }
    return "city=" + city + " status=" + status + " army=" + army + " strength=" + strength + " values=" + values +
           " indicator=" + indicator + " bar=-";
}

bool DATATOOL_StartWorldScreen(const SWorldScreenOptions& options)
{
    std::error_code error;
    std::filesystem::current_path(options.folder, error);
    if (error) return DATATOOL_Fail("game folder '%s' cannot be entered", options.folder.c_str()) == 0;
    PLAT_ForgetFolders();
    const std::string path =
        options.bLoad ? options.loadPath : FILE_MapFileName(FILE_GetFileName(CDDModeWrld::FILEID_MASTER_LIST));
    std::unique_ptr<CCampaignData> pCampaign =
        DATATOOL_ReadCampaign(path, options.bLoad ? -1 : static_cast<int>(options.nCampaignId));
    if (!pCampaign) return false;
    auto pStart = std::make_unique<CWrldModeStartInfo>();
    pStart->m_nType = options.bLoad ? WRLD_START_FROM_FILE : WRLD_START_NEW;
    pStart->m_Campaigns.push_back(std::move(pCampaign));
    auto pRenderer = std::make_unique<CMemoryRenderer>();
    CIntList depths;
    depths.push_back(24);
    if (FAILED(pRenderer->Init(&depths, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, true)))
        return DATATOOL_Fail("the renderer in memory does not start") == 0;
    GAME_SetRenderer(std::move(pRenderer));
    GAME_LoadFontFileNames();
    GAME_RegisterMode(MODE_WORLD_MAP, [](std::unique_ptr<CModeTransition> pTransition) -> std::unique_ptr<CDDMode> {
        return std::make_unique<CDDModeWrld>(std::move(pTransition));
    });
    MATH_SeedRandom(RAND_STREAM_MAIN, static_cast<uint32_t>(options.nSeed));
    if (FAILED(GAME_Init(std::make_unique<CModeTransition>(std::move(pStart)), MODE_WORLD_MAP)))
        return DATATOOL_Fail("the world map does not start: the background '%s' does not load",
                             CDDModeWrld::BACKGROUND_FILE) == 0;
    auto* pMode = dynamic_cast<CDDModeWrld*>(GAME_GetCurrentMode());
    if (!pMode || pMode->IsFinished())
        return DATATOOL_Fail("the world map does not open the campaign (result.txt says why)") == 0;
    if (options.nCity >= 0) pMode->SelectCity(static_cast<int>(options.nCity));
    if (options.nArmy >= 0) pMode->SelectArmy(static_cast<int>(options.nArmy));
    if (options.nOverlay >= 0) pMode->ShowCityOverlays(static_cast<int>(options.nOverlay));
    return true;
}

bool DATATOOL_ShowWorldFrame(CDDModeWrld& mode)
{
    mode.Action();
    if (CDDScene* pScene = mode.GetScene()) pScene->PrepareForRendering();
    return SUCCEEDED(mode.Draw());
}

int DATATOOL_WorldScreen(int argc, char** argv)
{
    SWorldScreenOptions options;
    if (!WorldScreenParseOptions(argc, argv, options)) return 1;
    if (!DATATOOL_StartWorldScreen(options)) {
        GAME_Release();
        LOG_Close();
        return 1;
    }
    auto& mode = *dynamic_cast<CDDModeWrld*>(GAME_GetCurrentMode());
    for (long long n = 0; n < options.nFrames; ++n) DATATOOL_ShowWorldFrame(mode);
    const int nDraws = MATH_GetRandomDrawCount();
    const bool bKeepBmp = !options.bmpPath.empty();
    const std::string bmp = bKeepBmp ? options.bmpPath
                                     : (std::filesystem::temp_directory_path() /
                                        ("worldscreen-" + std::to_string(static_cast<long long>(getpid())) + ".bmp"))
                                           .string();
    CRenderer* pRenderer = GAME_GetRenderer();
    if (!pRenderer || FAILED(pRenderer->SaveImageBuffer(bmp.c_str()))) {
        GAME_Release();
        LOG_Close();
        return DATATOOL_Fail("'%s' could not be written", bmp.c_str());
    }
    const uint64_t uHash = HashFile(bmp);
    std::error_code removeError;
    if (!bKeepBmp) std::filesystem::remove(bmp, removeError);
    const CCampaignData* pCampaign = mode.GetCampaignData();
    std::printf("screen frames=%lld clouds=%zu scale=%.4f draws=%d %s hash=%016" PRIx64 "\n", options.nFrames,
                pCampaign ? pCampaign->m_AnimatedObjects.size() : size_t(0), static_cast<double>(mode.GetCloudScale()),
                nDraws, DATATOOL_DescribeWorldPanels(mode, options).c_str(), uHash);
    while (options.nSeasons > 0 && mode.GetOpenDialog()) mode.CloseOpenDialog();
    const int nResult = options.nSeasons > 0 ? DATATOOL_PlayAutomaticSeasons(mode, options.nSeasons) : 0;
    GAME_Release();
    LOG_Close();
    return nResult;
}
