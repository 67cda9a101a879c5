// datatool plans GAMEFOLDER MAP SEED FRAMES ROOT: the grown demo battle with army 0 following the battle plans of an
// army formation, printed as one line of the plans' tallies, the AI modes, draws and checksum.
#include <cstdio>
#include <string>

#include "ArgParse.h"
#include "Commands.h"
#include "DemoSides.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Units/BattleState.h"
#include "MainCode/Units/FormationSet.h"
#include "Math/RandStream.h"
#include "Plans.h"

namespace {

constexpr int PLANS_RUN_AI_LEVEL = 5;
constexpr int PLANS_MODE = 2;

struct SPlansRunArgs : SDemoRunArgs {
    long nRoot = 0;
};

bool PlansRunParseArgs(int argc, char** argv, SPlansRunArgs& args)
{
    return DATATOOL_ArgCountIs(argc, 5) && DATATOOL_ParseDemoRunArgs(argv, args) &&
           DATATOOL_ArgLong("ROOT", argv[4], -100000, 100000, args.nRoot);
}

// Both grown sides under the computer; army 0 leads by the battle plans on the given formation.
class CPlansRun : public CDemoSides {
public:
    CPlansRun(bool bCastle, int nFormation) : CDemoSides(bCastle, true) { m_nArmyFormation = nFormation; }

    bool HasFormation() const
    {
        return m_Scenario.GetFormations().m_ArmyFormations.FindFirstById(m_nArmyFormation) != nullptr;
    }
    void SetUp(uint32_t uSeed)
    {
        SetUpComputerSides(uSeed, PLANS_RUN_AI_LEVEL);
        m_apArmies[0]->m_nAIMode = PLANS_MODE;
    }
    void Print(long nFrames)
    {
        const CArmy& a = *m_apArmies[0];
        std::printf("plans %d frames %ld passes %d orders %d switches %d phase %d modes %d/%d draws %d crc %08x\n",
                    m_nArmyFormation, nFrames, a.m_nPlanPasses, a.m_nPlanOrders, a.m_nPlanSwitches, a.m_nStagePhase,
                    a.m_nAIMode, m_apArmies[1]->m_nAIMode, MATH_GetRandomDrawCount(),
                    static_cast<unsigned>(BATTLE_GetStateChecksum(m_Scenario.GetField())));
    }
};

} // namespace

int DATATOOL_PlansRun(int argc, char** argv)
{
    SPlansRunArgs args;
    if (!PlansRunParseArgs(argc, argv, args)) return DATATOOL_Fail("usage: datatool plans GAMEFOLDER MAP SEED FRAMES ROOT");
    if (int rc = DATATOOL_EnterGameFolder(args.pszFolder)) return rc;
    CPlansRun run(args.bCastle, int(args.nRoot));
    if (std::string reason = run.Load(); !reason.empty()) return DATATOOL_Fail("%s", reason.c_str());
    if (!run.HasFormation()) return DATATOOL_Fail("army formation %ld is not in the demo set", args.nRoot);
    run.SetUp(static_cast<uint32_t>(args.nSeed));
    run.RunFrames(args.nFrames);
    run.Print(args.nFrames);
    return 0;
}
