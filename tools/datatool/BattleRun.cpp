// The headless battle run that datatool battle and datatool scene share.
#include "BattleRun.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "ArgParse.h"
#include "Commands.h"
#include "DemoSides.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/RecordCheck.h"
#include "MainCode/Multiplayer/ReplayBttlData.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Units/OrderInformationList.h"
#include "Math/RandStream.h"
#include "Platform/PathResolver.h"
#include "System/File.h"
#include "battlescenario/BattleScenario.h"
#include "battlescenario/HeadlessBattle.h"

namespace {

// The options after the run's own arguments, each at most once; a replay (and a run that takes a trace only)
// takes only a trace. False with what was wrong told.
bool BattleParseOptions(int argc, char** argv, int i, bool bTraceOnly, SBattleArgs& args)
{
    // Under either condition only `trace` is matched below; `full`, `orders` and `record` then
    // fall through to the unknown-option message.
    const bool bReplay = args.pszReplay != nullptr || bTraceOnly;  // `trace` alone
    while (i < argc) {
        const std::string option = argv[i];
        // DATATOOL_Fail prints the message and returns 1, so comparing with 0 yields the false
        // that this function has to return.
        if (option == "full" && args.bFull) return DATATOOL_Fail("'full' is given twice") == 0;
        if (option == "full" && !bReplay) {
            args.bFull = true;
            ++i;
            continue;
        }
        // Picks the field of args that the option fills, so the checks below are written once for
        // the three options that take a value. Null means that the word is unknown or not allowed
        // in this kind of run.
        const char** ppszValue = option == "trace"                ? &args.pszTrace
                                 : option == "orders" && !bReplay ? &args.pszOrders
                                 : option == "record" && !bReplay ? &args.pszRecord
                                                                  : nullptr;
        if (!ppszValue) {
            return DATATOOL_Fail("unknown option '%s': %s", option.c_str(),
                                 bReplay ? "trace" : "orders, record, trace or full") == 0;
        }
        // The fields start as null, so a set one means the option came before: "trace a trace b"
        // fails at the second `trace`.
        if (*ppszValue) return DATATOOL_Fail("'%s' is given twice", option.c_str()) == 0;
        if (i + 1 >= argc) return DATATOOL_Fail("'%s' takes a value", option.c_str()) == 0;
        *ppszValue = argv[i + 1];
        // Skips the word and its value, so a value that happens to spell an option, as in "record
        // full", is not read as one.
        i += 2;
    }
    return true;
}

} // namespace

bool DATATOOL_ParseBattleArgs(int argc, char** argv, bool bTraceOnly, SBattleArgs& args)
{
    // Both forms have four fixed arguments, so after this check argv[0] to argv[3] can be read
    // freely and the options start at index 4. DATATOOL_ParseDemoRunArgs is not given argc and
    // depends on it too.
    if (argc < 4) return DATATOOL_Fail("%d arguments given: 4 or more expected", argc) == 0;
    // The word "replay" in the place of MAP chooses the replay form; the seed and the castle flag
    // then keep their defaults.
    if (std::strcmp(argv[1], "replay") == 0) {
        args.pszFolder = argv[0];
        args.pszReplay = argv[2];
        return DATATOOL_ArgLong("FRAMES", argv[3], 0, 1000000, args.nFrames) && BattleParseOptions(argc, argv, 4, bTraceOnly, args);
    }
    SDemoRunArgs run;
    if (!DATATOOL_ParseDemoRunArgs(argv, run)) return false;
    args.pszFolder = run.pszFolder;
    args.bCastle = run.bCastle;
    args.nSeed = run.nSeed;
    args.nFrames = run.nFrames;
    return BattleParseOptions(argc, argv, 4, bTraceOnly, args);
}

namespace {

// Reads an orders file into orders and returns an empty string, or the reason why it failed. The
// file is opened by its absolute path, but messages quote pszName, the name as it was typed.
std::string BattleReadOrders(const std::string& path, const char* pszName, COrderInformationList& orders)
{
    CFile file;
    if (!file.Open(path.c_str(), "rb"))
        return std::string("'") + pszName + (PLAT_FileExists(path.c_str()) ? "' could not be opened" : "' was not found");
    // Clears the reason kept from earlier reads, so that the one fetched after a failure belongs
    // to this file.
    RECORD_ResetFirstFailure();
    if (!orders.Read(file)) {
        const std::string& reason = RECORD_GetFirstFailure();
        return std::string("'") + pszName + "' is refused: " + (reason.empty() ? "it does not read" : reason);
    }
    return {};
}

// Makes the description that the battle starts from: a replay to play, or the demo battle,
// recorded if asked. Null means failure, with reason set. It resolves the replay folder, so
// DATATOOL_RunBattle calls it after entering the game folder.
std::unique_ptr<CBattleInfo> BattleMakeDescription(const SBattleArgs& args, std::string& reason)
{
    if (args.pszReplay) {
        if (!CReplayBttlData::IsNameAccepted(args.pszReplay)) {
            reason = std::string("replay name '") + args.pszReplay + "' is refused";
            return nullptr;
        }
        // For playback only the name and the flag are set here; no demo battle is made.
        auto pInfo = std::make_unique<CBattleInfo>();
        std::strncpy(pInfo->m_szReplayName, args.pszReplay, CBattleInfo::REPLAY_NAME_SIZE - 1);
        pInfo->m_bPlayReplay = true;
        return pInfo;
    }
    if (args.pszRecord && !CReplayBttlData::IsNameAccepted(args.pszRecord)) {
        reason = std::string("replay name '") + args.pszRecord + "' is refused";
        return nullptr;
    }
    std::unique_ptr<CBattleInfo> pInfo = CBattleScenario::MakeDemoBattleInfo(args.bCastle, reason);
    // A null from MakeDemoBattleInfo is passed on with the reason it filled in; without `record`
    // the description is finished here.
    if (!pInfo || !args.pszRecord) return pInfo;
    std::error_code error;
    // The replay folder is made before the battle starts, so that a recording has a place to go. A
    // folder that already exists is left as it is.
    std::filesystem::create_directories(PLAT_ResolvePath(GAME_GetReplayFolder()), error);
    std::strncpy(pInfo->m_szReplayName, args.pszRecord, CBattleInfo::REPLAY_NAME_SIZE - 1);
    pInfo->m_bRecordReplay = true;
    return pInfo;
}

} // namespace

// The order of the steps matters. File arguments are made absolute before the folder changes, and
// the orders are read before the trace is opened, so a refused orders file does not empty an
// existing trace.
int DATATOOL_RunBattle(const SBattleArgs& args, const SBattleRunHooks& hooks)
{
    // FILE names a path from where the tool was started, not from the game folder.
    std::error_code error;
    const std::string ordersPath = args.pszOrders ? std::filesystem::absolute(args.pszOrders, error).string() : "";
    const std::string tracePath = args.pszTrace ? std::filesystem::absolute(args.pszTrace, error).string() : "";
    if (error) return DATATOOL_Fail("a file argument is no path");
    if (const int nFailed = DATATOOL_EnterGameFolder(args.pszFolder)) return nFailed;
    // Declared before battle and therefore destroyed after it, so the orders routed into the mode
    // outlive the battle. Without an orders file the list stays empty and is still routed.
    COrderInformationList orders;
    std::string reason;
    if (args.pszOrders) reason = BattleReadOrders(ordersPath, args.pszOrders, orders);
    if (!reason.empty()) return DATATOOL_Fail("%s", reason.c_str());
    std::FILE* pTrace = nullptr;
    if (args.pszTrace && !(pTrace = std::fopen(tracePath.c_str(), "w")))
        return DATATOOL_Fail("trace '%s' cannot be written", args.pszTrace);
    std::unique_ptr<CBattleInfo> pInfo = BattleMakeDescription(args, reason);
    if (!pInfo) {
        if (pTrace) std::fclose(pTrace);
        return DATATOOL_Fail("%s", reason.c_str());
    }
    // The hook may be empty, as it is for datatool battle; the battle then gets a null scene.
    std::unique_ptr<CDDScene> pScene = hooks.makeScene ? hooks.makeScene() : nullptr;
    CHeadlessBattle battle;
    reason = battle.Start(std::move(pInfo), static_cast<uint32_t>(args.nSeed), args.bFull, std::move(pScene));
    if (reason.empty()) {
        battle.GetMode().RoutePlayerOrders(orders);
        // Ends after FRAMES steps or at the first Step that returns false, and that last call
        // leaves no trace line. With FRAMES 0 nothing is stepped and the result line describes the
        // battle as it started.
        for (long i = 0; i < args.nFrames && battle.Step(); ++i)
            if (pTrace)
                std::fprintf(pTrace, "%d %08x %d\n", B3D_GetFrameCounter(),
                             static_cast<unsigned>(battle.GetMode().GetStateChecksum()), MATH_GetRandomDrawCount());
    }
    // The trace is closed whether or not the battle started. Buffered lines may reach the disk
    // only now, so a failed close counts as a failed write, but it does not replace an earlier
    // reason.
    if (pTrace && std::fclose(pTrace) != 0 && reason.empty()) reason = "the trace could not be written";
    if (!reason.empty()) return DATATOOL_Fail("%s", reason.c_str());
    // The line is taken while the battle still stands, before Finish, but printed only once Finish
    // succeeds; a replay that could not be written thus gives an error and no result.
    const std::string line = hooks.resultLine(battle);
    if (!battle.Finish()) return DATATOOL_Fail("replay '%s' could not be written", args.pszRecord);
    std::printf("%s\n", line.c_str());
    return 0;
}
