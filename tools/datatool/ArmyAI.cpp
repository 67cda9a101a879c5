// datatool armyai: the demo scenario's two armies fighting under the computer's lead on a demo map, printed as one
// line of counts, AI states, draws and checksum; and the group sizes of the situation table.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "ArgParse.h"
#include "Commands.h"
#include "DemoSides.h"
#include "FlagDatabase.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battle3D/MeshStructures.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Flag.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Battlefield/TerrainRectDB.h"
#include "MainCode/Units/ArmyInfo.h"
#include "MainCode/Units/BattleState.h"
#include "MainCode/Units/MissileTables.h"
#include "MainCode/Units/Unit.h"
#include "Math/RandStream.h"
#include "battlescenario/BattleScenario.h"

namespace {

// Stages a battle between two computer-led armies and prints how it stands after a number of
// frames. DATATOOL_ArmyAI looks at the first word: "entry" and "groups" lead to small queries that
// need no battle, and anything else is read as the arguments of a run. A run enters the game
// folder, loads, sets up, plays the frames and prints, in that order, because the scenario's files
// are found from the current folder and the set-up needs them loaded.
const char* const RUN_USAGE = "usage: datatool armyai GAMEFOLDER MAP SEED FRAMES [mode M]";
const char* const GROUPS_USAGE = "usage: datatool armyai groups CODE N L C H";

constexpr int AI_LEVEL = 5;
constexpr int HIGHEST_AI_MODE = 4;

struct SRunArgs : SDemoRunArgs {
    // -1 means no mode was given; M is parsed from 0 up, so no typed value can be mistaken for it.
    long nMode = -1;
};

bool ParseRunArgs(int argc, char** argv, SRunArgs& args)
{
    // The count is tested first because DATATOOL_ParseDemoRunArgs isn't told argc. Five words,
    // with "mode" but no M, are refused here, so argv[5] is read only when it exists.
    if (!DATATOOL_ArgCountIs(argc, 4, 6) || !DATATOOL_ParseDemoRunArgs(argv, args)) return false;
    return argc == 4 ||
           (DATATOOL_ArgWord(argv[4], "mode") && DATATOOL_ArgLong("M", argv[5], 0, HIGHEST_AI_MODE, args.nMode));
}

// The battle: the demo scenario's field, formations and persons, the two computer-led armies the field owns.
class CArmyAIRun : public CDemoSides {
public:
    explicit CArmyAIRun(bool bCastle) : CDemoSides(bCastle, true) {}

    void SetUp(uint32_t uSeed, long nMode);
    void Print(long nFrames);
};

// nMode below 0 keeps the modes ChooseAIMode drew.
void CArmyAIRun::SetUp(uint32_t uSeed, long nMode)
{
    SetUpComputerSides(uSeed, AI_LEVEL);
    // Comes after the set-up, which isn't told of nMode: it goes the same way with or without a
    // forced mode, and both armies then get the same one.
    if (nMode >= 0)
        for (CArmy* pArmy : m_apArmies) pArmy->m_nAIMode = int(nMode);
}

void CArmyAIRun::Print(long nFrames)
{
    // In the printed line each pair is slot 0, then slot 1. The two flags of CountUnits select the
    // figure: neither for all units, the first for alive, the second for routed.
    const uint32_t uCrc = BATTLE_GetStateChecksum(m_Scenario.GetField());
    const CArmy& a = *m_apArmies[0];
    const CArmy& b = *m_apArmies[1];
    std::printf("armyai %s frames %ld units %d/%d alive %d/%d routed %d/%d modes %d/%d situations %d/%d "
                "temper %d/%d active %d/%d draws %d crc %08x\n",
                m_bCastle ? "castle" : "field", nFrames, CountUnits(0, false, false), CountUnits(1, false, false),
                CountUnits(0, true, false), CountUnits(1, true, false), CountUnits(0, false, true),
                CountUnits(1, false, true), a.m_nAIMode, b.m_nAIMode, a.m_nSituation, b.m_nSituation,
                a.m_nTemperament, b.m_nTemperament, int(a.m_bActive), int(b.m_bActive), MATH_GetRandomDrawCount(),
                static_cast<unsigned>(uCrc));
}

int RunArmyAI(const SRunArgs& args)
{
    // A nonzero code from entering the folder becomes the command's own result, and nothing is
    // loaded.
    if (int rc = DATATOOL_EnterGameFolder(args.pszFolder)) return rc;
    CArmyAIRun run(args.bCastle);
    if (std::string reason = run.Load(); !reason.empty()) return DATATOOL_Fail("%s", reason.c_str());
    run.SetUp(static_cast<uint32_t>(args.nSeed), args.nMode);
    run.RunFrames(args.nFrames);
    run.Print(args.nFrames);
    return 0;
}

int PrintGroups(int argc, char** argv)
{
    long nCode = 0, n = 0, L = 0, C = 0, H = 0;
    // argv[0] is the word "groups", so argc - 1 counts just the five values that the usage line
    // names.
    if (!DATATOOL_ArgCountIs(argc - 1, 5) || !DATATOOL_ArgLong("CODE", argv[1], 0, 0x7fffffffL, nCode) ||
        !DATATOOL_ArgLong("N", argv[2], 0, 1000, n) || !DATATOOL_ArgLong("L", argv[3], -1000000000L, 1000000000L, L) ||
        !DATATOOL_ArgLong("C", argv[4], -1000000000L, 1000000000L, C) ||
        !DATATOOL_ArgLong("H", argv[5], -1000000000L, 1000000000L, H))
        return DATATOOL_Fail("%s", GROUPS_USAGE);
    // The limits above keep these casts exact: the largest, 0x7fffffff, is the top of a 32-bit
    // int.
    const CArmy::SGroupSizes sizes = CArmy::GetGroupSizes(int(nCode), int(n), int(L), int(C), int(H));
    std::printf("groups %d %d %d\n", sizes.nLow, sizes.nCentre, sizes.nHigh);
    return 0;
}

} // namespace

int DATATOOL_ArmyAI(int argc, char** argv)
{
    // These words are tested before the run's arguments, so a game folder named exactly "entry" or
    // "groups" has to be given another way, such as "./groups". Testing argc keeps argv[0] from
    // being read when no word was given.
    if (argc >= 1 && std::strcmp(argv[0], "entry") == 0) return DATATOOL_ArmyAIEntry(argc, argv);
    if (argc >= 1 && std::strcmp(argv[0], "groups") == 0) return PrintGroups(argc, argv);
    SRunArgs args;
    if (!ParseRunArgs(argc, argv, args)) return DATATOOL_Fail("%s", RUN_USAGE);
    return RunArmyAI(args);
}
