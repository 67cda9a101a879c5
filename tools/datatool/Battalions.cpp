// datatool battalions: runs the demo battle of two least armies headless, or splits one commander's troops.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "ArgParse.h"
#include "Commands.h"
#include "MainCode/Units/BattleState.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/battalion.h"
#include "Math/RandStream.h"
#include "battlescenario/BattleScenario.h"

namespace {

// Runs one of two headless jobs on a CBattleScenario and prints a single summary line.
// DATATOOL_Battalions tells the jobs apart by the number of arguments, checks the numbers, enters
// the game folder and loads the scenario, in that order, since Load is given no path. RunBattle
// then builds the battle from the seed and steps its frames, while RunSplit makes one division and
// lists its battalions.
const char* const BATTALIONS_USAGE = "usage: datatool battalions GAMEFOLDER SEED FRAMES | GAMEFOLDER split TROOPS CLASS";

int RunBattle(CBattleScenario& scenario, long nSeed, long nFrames)
{
    scenario.Build(static_cast<uint32_t>(nSeed));
    for (long i = 0; i < nFrames; ++i) scenario.RunFrame();
    std::printf("battalions frames %ld units %d/%d battalions %d/%d inplay %d/%d legs %d steps %d unitorders %d "
                "routed %d/%d draws %d crc %08x\n",
                nFrames, scenario.CountUnits(0), scenario.CountUnits(1), scenario.CountBattalions(0),
                scenario.CountBattalions(1), scenario.CountDivisions(0, false), scenario.CountDivisions(1, false),
                scenario.m_nLegs, scenario.m_nSteps, scenario.m_nUnitOrders, scenario.CountDivisions(0, true),
                scenario.CountDivisions(1, true), MATH_GetRandomDrawCount(),
                static_cast<unsigned>(BATTLE_GetStateChecksum(scenario.GetField())));
    return 0;
}

int RunSplit(CBattleScenario& scenario, long nTroops, long nClass)
{
    // The command line has no seed for a split, so a fixed one is set before the division is made;
    // draws from this stream then start from the same state on each run.
    MATH_SeedRandom(RAND_STREAM_MAIN, 1);
    const CDivision& division = scenario.MakeLoneDivision(int(nTroops), int(nClass));
    std::string line = "split";
    // Each battalion adds "units:kind", so battalions of 40 and 20 units, both of kind 2, print
    // "split 40:2 20:2"; a division without battalions prints just "split".
    for (const CBattalion* pBattalion : division.m_Battalions)
        line += " " + std::to_string(pBattalion->m_Units.GetSize()) + ":" + std::to_string(pBattalion->m_nKind);
    std::printf("%s\n", line.c_str());
    return 0;
}

} // namespace

int DATATOOL_Battalions(int argc, char** argv)
{
    long nFirst = 0;
    long nSecond = 0;
    const bool bSplit = argc == 4;
    // The count is tested first, so argv is not read past its end. nFirst holds TROOPS or SEED and
    // nSecond holds CLASS or FRAMES, depending on bSplit.
    if (!DATATOOL_ArgCountIs(argc, 3, 4) ||
        (bSplit ? !DATATOOL_ArgWord(argv[1], "split") || !DATATOOL_ArgLong("TROOPS", argv[2], 0, 100000, nFirst) ||
                      !DATATOOL_ArgLong("CLASS", argv[3], 0, 6, nSecond)
                : !DATATOOL_ArgLong("SEED", argv[1], 0, 4294967295L, nFirst) ||
                      !DATATOOL_ArgLong("FRAMES", argv[2], 0, 1000000, nSecond)))
        return DATATOOL_Fail("%s", BATTALIONS_USAGE);
    std::error_code error;
    std::filesystem::current_path(argv[0], error);
    if (error) return DATATOOL_Fail("game folder '%s' cannot be entered", argv[0]);
    CBattleScenario scenario;
    const std::string reason = scenario.Load();
    if (!reason.empty()) return DATATOOL_Fail("%s", reason.c_str());
    return bSplit ? RunSplit(scenario, nFirst, nSecond) : RunBattle(scenario, nFirst, nSecond);
}
