// datatool routine GAMEFOLDER MAP SEED FRAMES FORM: the demo battle with army 0 under the computer in AI mode 2 on the
// planned formation FORM, printed as the routine's runs and orders, the draws and the battle's checksum.
#include <cstdio>
#include <string>

#include "ArgParse.h"
#include "Commands.h"
#include "DemoSides.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Units/ArmyFormation.h"
#include "MainCode/Units/BattleState.h"
#include "Math/RandStream.h"

namespace {

constexpr const char* ROUTINE_RUN_RUN_USAGE = "usage: datatool routine GAMEFOLDER MAP SEED FRAMES FORM";
constexpr int ROUTINE_RUN_AI_LEVEL = 5;
constexpr int PLAN_MODE = 2;

struct SRoutineRunRunArgs : SDemoRunArgs {
    long nForm = 0;
};

bool RoutineRunParseRunArgs(int argc, char** argv, SRoutineRunRunArgs& args)
{
    return DATATOOL_ArgCountIs(argc, 5) && DATATOOL_ParseDemoRunArgs(argv, args) &&
           DATATOOL_ArgLong("FORM", argv[4], -1000000, 1000000, args.nForm);
}

// The demo battle's grown sides (twelve line divisions and three reserves each) under the computer, army 0 taking
// the formation and planning on it in AI mode 2, army 1 as its mode drew.
class CRoutineRun : public CDemoSides {
public:
    explicit CRoutineRun(bool bCastle) : CDemoSides(bCastle, true) {}

    // Empty on success, else why not.
    std::string SetUp(uint32_t uSeed, int nForm);
    void Print(int nForm, long nFrames);
};

std::string CRoutineRun::SetUp(uint32_t uSeed, int nForm)
{
    m_nArmyFormation = nForm;
    SetUpComputerSides(uSeed, ROUTINE_RUN_AI_LEVEL);
    CArmy& army = *m_apArmies[0];
    if (army.m_pFormation == nullptr || army.m_pFormation->m_nId != nForm)
        return "formation " + std::to_string(nForm) + " is not in the demo formation set";
    army.m_nAIMode = PLAN_MODE;
    return "";
}

void CRoutineRun::Print(int nForm, long nFrames)
{
    const CArmy& army = *m_apArmies[0];
    std::printf("routine %d frames %ld runs %d orders %d draws %d crc %08x\n", nForm, nFrames,
                army.m_nFormationPlanRuns, army.m_nFormationPlanOrders, MATH_GetRandomDrawCount(),
                static_cast<unsigned>(BATTLE_GetStateChecksum(m_Scenario.GetField())));
}

} // namespace

int DATATOOL_RoutineRun(int argc, char** argv)
{
    SRoutineRunRunArgs args;
    if (!RoutineRunParseRunArgs(argc, argv, args)) return DATATOOL_Fail("%s", ROUTINE_RUN_RUN_USAGE);
    if (CArmy::GetFormationPlanForm(int(args.nForm)) < 0)
        return DATATOOL_Fail("formation %ld runs no battle-plan routine (-826 to -801 do)", args.nForm);
    if (int rc = DATATOOL_EnterGameFolder(args.pszFolder)) return rc;
    CRoutineRun run(args.bCastle);
    if (std::string reason = run.Load(); !reason.empty()) return DATATOOL_Fail("%s", reason.c_str());
    if (std::string reason = run.SetUp(static_cast<uint32_t>(args.nSeed), int(args.nForm)); !reason.empty())
        return DATATOOL_Fail("%s", reason.c_str());
    run.RunFrames(args.nFrames);
    run.Print(int(args.nForm), args.nFrames);
    return 0;
}
