// worldhost GAMEFOLDER (--new CAMPAIGN_ID SEED | --load SAVE STATE) [--shot-at N OUT.bmp]... [--autoplay SEASONS]
// [--log LEVEL]: the world map in the game's window and loop, started as datatool worldscreen starts it; prints the
// dialogs opened and closed over it, the bottom panels coming to rest, automatic play's season lines and, at the
// end, the frames, the date, the armies and the last frame's hash. --log sets the game's log threshold: lines of
// LEVEL and above reach its own log "worldhost.txt", so the game folder's "result.txt" stays the game's (25 every
// trace, 75 warnings and the dialogs' own notes, 100 errors and events; the game's 101 when not given).
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DDraw/Display.h"
#include "Engine/DDDialog.h"
#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/ModeTransition.h"
#include "MainCode/Shell/WrldModeStartInfo.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "OpenGL/GLRenderer.h"
#include "Platform/MessageQueue.h"
#include "System/Log.h"
#include "worldrun/WorldRun.h"

namespace {

const char* const USAGE = "usage: worldhost GAMEFOLDER (--new CAMPAIGN_ID SEED | --load SAVE STATE) "
                          "[--shot-at N OUT.bmp]... [--autoplay SEASONS] [--log LEVEL]";
constexpr long long MAX_FRAME = 1000000;
constexpr long long MAX_SEASONS = 1000;
constexpr int ARMY_INFO_PANEL_ID = 81740;

[[noreturn]] void Fail(const std::string& reason, bool bUsage = false)
{
    std::fprintf(stderr, "worldhost: %s\n%s", reason.c_str(), bUsage ? (std::string(USAGE) + "\n").c_str() : "");
    std::exit(1);
}

long long Number(const char* pszName, const char* pszText, long long nMin, long long nMax)
{
    char* pEnd = nullptr;
    errno = 0;
    const long long n = std::strtoll(pszText, &pEnd, 10);
    if (!*pszText || *pEnd || errno == ERANGE || n < nMin || n > nMax || *pszText == '+' || *pszText == ' ')
        Fail(std::string(pszName) + " '" + pszText + "' is not a whole number of " + std::to_string(nMin) + " to " +
                 std::to_string(nMax),
             true);
    return n;
}

std::string Absolute(const char* pszPath)
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(pszPath, error);
    return error ? std::string(pszPath) : path.string();
}

struct SHostPlan {
    SWorldStart start;
    // The frames to write, each with its pictures' paths.
    std::multimap<long long, std::string> shots;
    long long nSeasons = 0;
    int nLogThreshold = 101;
};

SHostPlan ParseArguments(int argc, char** argv)
{
    if (argc < 5)
        Fail(std::to_string(argc - 1) + " arguments given: a game folder and --new or --load with two values expected",
             true);
    SHostPlan plan;
    plan.start.folder = argv[1];
    const std::string kind = argv[2];
    if (kind == "--new") {
        plan.start.nCampaignId = Number("CAMPAIGN_ID", argv[3], -1, 2147483647LL);
        plan.start.nSeed = Number("SEED", argv[4], 0, 4294967295LL);
    } else if (kind == "--load") {
        plan.start.bLoad = true;
        plan.start.loadPath = Absolute(argv[3]);
        plan.start.nSeed = Number("STATE", argv[4], 0, 4294967295LL);
    } else {
        Fail("'" + kind + "' where --new or --load belongs", true);
    }
    for (int i = 5; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--shot-at" && i + 2 < argc) {
            plan.shots.emplace(Number("N", argv[i + 1], 0, MAX_FRAME), Absolute(argv[i + 2]));
            i += 2;
        } else if (option == "--autoplay" && i + 1 < argc) {
            plan.nSeasons = Number("SEASONS", argv[i + 1], 1, MAX_SEASONS);
            ++i;
        } else if (option == "--log" && i + 1 < argc) {
            plan.nLogThreshold = static_cast<int>(Number("LEVEL", argv[i + 1], 0, 201));
            ++i;
        } else if (option == "--shot-at" || option == "--autoplay" || option == "--log") {
            Fail("'" + option + "' lacks its value" + (option == "--shot-at" ? "s" : ""), true);
        } else {
            Fail("unknown option '" + option + "': --shot-at, --autoplay or --log", true);
        }
    }
    return plan;
}

// The world map as the host runs it: each frame shown is counted and written when asked for, the
// dialogs over the map are told as they open and close, automatic play goes on season by season, and
// the end is described as the mode goes.
class CWorldHostMode : public CDDModeWrld {
public:
    CWorldHostMode(std::unique_ptr<CModeTransition> pTransition, const SHostPlan& plan)
        : CDDModeWrld(std::move(pTransition)), m_plan(plan)
    {
    }
    ~CWorldHostMode() override { CWorldHostMode::Release(); }

    // Called once the map has started: writes frame 0 and starts automatic play when asked for.
    void Start()
    {
        m_bStarted = true;
        WriteShots();
        AnnounceDialog();
        if (m_plan.nSeasons == 0) return;
        CloseDialogs();
        WORLDRUN_BeginAutomaticPlay(*this);
        BeginSeason();
    }
    HRESULT Draw() override
    {
        const HRESULT hr = CDDModeWrld::Draw();
        if (!m_bStarted) return hr;
        ++m_nFrames;
        WriteShots();
        SaveDialogShot();
        AnnounceDialog();
        AnnouncePanels();
        if (m_plan.nSeasons > 0 && !m_bQuitting) StepAutomaticPlay();
        // Leaving the map ends the host: no other mode is there to go to.
        if (IsFinished()) Quit(0);
        return hr;
    }
    int HandleDialogClosing(CDDDialog* pDialog) override
    {
        Closed(pDialog);
        return CDDModeWrld::HandleDialogClosing(pDialog);
    }
    void OnEscMenuClosed(CDDDialog* pEscMenu) override
    {
        Closed(pEscMenu);
        CDDModeWrld::OnEscMenuClosed(pEscMenu);
    }
    void Release() override
    {
        if (m_bStarted && !m_bDescribed) Describe();
        m_bDescribed = true;
        CDDModeWrld::Release();
    }

private:
    void Quit(int nCode)
    {
        if (!m_bQuitting) PLAT_PostQuitMessage(nCode);
        m_bQuitting = true;
    }
    // The mode saves the 'r' frames only while no modal dialog holds its step; the host saves them under such
    // a dialog too ("screenshots/screen_dialog-frameN.bmp"), so that a driver can compare a dialog's frames.
    void SaveDialogShot()
    {
        const CDDDialog* pOpen = GetOpenDialog();
        if (!AreScreenshotsOn() || !pOpen || !pOpen->IsModal()) return;
        std::error_code error;
        std::filesystem::create_directories("screenshots", error);
        char szName[64];
        std::snprintf(szName, sizeof szName, "screenshots/screen_dialog-frame%06d.bmp", m_nDialogShots++);
        if (!WORLDRUN_SaveFrame(szName)) std::fprintf(stderr, "worldhost: '%s' could not be written\n", szName);
    }
    void WriteShots()
    {
        const auto range = m_plan.shots.equal_range(m_nFrames);
        for (auto it = range.first; it != range.second; ++it) {
            if (WORLDRUN_SaveFrame(it->second)) continue;
            std::fprintf(stderr, "worldhost: '%s' could not be written\n", it->second.c_str());
            Quit(1);
        }
    }
    static void Print(const CDDDialog& dialog, const char* pszState)
    {
        std::printf("dialog %d %s\n", dialog.GetDialogID(), pszState);
        std::fflush(stdout);
    }
    // A dialog open over the map that was not told yet is told now.
    void AnnounceDialog()
    {
        CDDDialog* pOpen = GetOpenDialog();
        if (!pOpen || pOpen == m_pAnnounced) return;
        Print(*pOpen, "opened");
        m_pAnnounced = pOpen;
    }
    // The bottom panels once they have come to rest: "panel city|army|-" and "info up|down" (the army
    // info panel), each when it changes, so that a driver knows when the buttons stand still.
    void AnnouncePanels()
    {
        if (!IsMapInputFree() && !IsArmyListActive() && !IsCityPanelActive()) return;
        const std::string panel = IsArmyListActive() ? "army" : IsCityPanelActive() ? "city" : "-";
        const CDDSprite* pInfo = GetScene() ? GetScene()->GetSprite(ARMY_INFO_PANEL_ID) : nullptr;
        std::string info = m_info;
        if (pInfo && pInfo->GetY() + pInfo->GetHeight() <= GAME_SCREEN_HEIGHT) info = "up";
        if (pInfo && pInfo->GetY() >= GAME_SCREEN_HEIGHT) info = "down";
        if (panel != m_panel) std::printf("panel %s\n", panel.c_str());
        if (info != m_info && !m_info.empty()) std::printf("info %s\n", info.c_str());
        m_panel = panel;
        m_info = info;
        std::fflush(stdout);
    }
    // One that opened and closed between two frames is told opened before closed.
    void Closed(CDDDialog* pDialog)
    {
        if (!pDialog) return;
        if (pDialog != m_pAnnounced) Print(*pDialog, "opened");
        Print(*pDialog, "closed");
        m_pAnnounced = nullptr;
    }
    void CloseDialogs()
    {
        while (GetOpenDialog()) CloseOpenDialog();
    }
    void BeginSeason()
    {
        m_nSeasonFrames = 0;
        m_Tally = SSeasonTally();
        m_Last = WORLDRUN_RunningTally(*this);
        // A loaded campaign may have begun its season on entering the map.
        if (IsHeldAtPlayerTurn()) ProceddEndTurn();
    }
    // After each frame of automatic play: the season's line once it has ended, then the next season;
    // every dialog the step opened closes unanswered before the next step.
    void StepAutomaticPlay()
    {
        ++m_nSeasonFrames;
        const SSeasonTally now = WORLDRUN_RunningTally(*this);
        WORLDRUN_AddTally(m_Tally, m_Last, now);
        m_Last = now;
        if (IsLeaving()) {
            std::printf("campaign ended in season %lld\n", m_nSeason);
            std::fflush(stdout);
            Quit(0);
            return;
        }
        if (IsHeldAtPlayerTurn()) {
            m_Tally.nFrames = m_nSeasonFrames;
            std::printf("%s\n", WORLDRUN_SeasonLine(*this, m_nSeason, m_Tally).c_str());
            std::fflush(stdout);
            if (m_nSeason == m_plan.nSeasons) {
                Quit(0);
                return;
            }
            ++m_nSeason;
            BeginSeason();
        }
        CloseDialogs();
    }
    // "exit frames=F date=YYYY/M armies=ID:X,Y:P;... hash=H" ("-" for no army).
    void Describe()
    {
        const CCampaignData* pCampaign = GetCampaignData();
        std::string armies;
        if (pCampaign)
            for (const CWorldArmy* pArmy : pCampaign->m_ArmyList) {
                const CPt2i point = pArmy->GetPosition();
                armies += (armies.empty() ? "" : ";") + std::to_string(pArmy->m_nId) + ":" +
                          std::to_string(point.x) + "," + std::to_string(point.y) + ":" +
                          std::to_string(pArmy->GetStrength(false, false));
            }
        uint64_t uHash = 0;
        if (!WORLDRUN_HashFrame(uHash)) std::fprintf(stderr, "worldhost: the last frame could not be written\n");
        std::printf("exit frames=%lld date=%d/%d armies=%s hash=%016" PRIx64 "\n", m_nFrames,
                    pCampaign ? pCampaign->m_CampaignMonth.GetYear() : 0,
                    pCampaign ? pCampaign->m_CampaignMonth.GetMonth() : 0, armies.empty() ? "-" : armies.c_str(),
                    uHash);
        std::fflush(stdout);
    }

    const SHostPlan& m_plan;
    int m_nDialogShots = 0;
    bool m_bStarted = false;
    bool m_bDescribed = false;
    bool m_bQuitting = false;
    long long m_nFrames = 0;
    const CDDDialog* m_pAnnounced = nullptr;
    std::string m_panel = "-";
    std::string m_info;
    long long m_nSeason = 1;
    int m_nSeasonFrames = 0;
    SSeasonTally m_Tally;   // the season's so far
    SSeasonTally m_Last;    // the running counts at the last frame
};

} // namespace

int main(int argc, char** argv)
{
    const SHostPlan plan = ParseArguments(argc, argv);
    std::string reason;
    std::unique_ptr<CWrldModeStartInfo> pStart = WORLDRUN_ReadStart(plan.start, reason);
    if (!pStart) Fail(reason);
    GAME_SetRendererFactory([](bool bUseOpenGL) -> std::unique_ptr<CRenderer> {
        if (bUseOpenGL) return std::make_unique<CGLRenderer>();
        return std::make_unique<CDisplay>();
    });
    LOG_Open("worldhost.txt");
    g_nLogThreshold = plan.nLogThreshold;
    GAME_LoadFontFileNames();
    if (FAILED(GAME_CreateRenderer(true, "worldhost"))) Fail("the window could not be opened");
    // The map starts its music as it starts: the sound is there before it.
    GAME_InitSound(nullptr);
    CDDModeWrld* pMode =
        WORLDRUN_Start(std::move(pStart), plan.start.nSeed,
                       [&plan](std::unique_ptr<CModeTransition> pTransition) -> std::unique_ptr<CDDModeWrld> {
                           return std::make_unique<CWorldHostMode>(std::move(pTransition), plan);
                       },
                       reason);
    if (!pMode) {
        GAME_Release();
        GAME_FreeSound();
        LOG_Close();
        Fail(reason);
    }
    static_cast<CWorldHostMode*>(pMode)->Start();
    const int nResult = GAME_RunMainLoop();
    LOG_Close();
    return nResult;
}
