// datatool plans GAMEFOLDER MAP SEED FRAMES ROOT: the grown demo battle with army 0 following the battle plans of an
// army formation, printed as one line of the plans' tallies, the AI modes, draws and checksum.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "ArgParse.h"
#include "Commands.h"
#include "DemoSides.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Units/BattleState.h"
#include "MainCode/Units/FormationSet.h"
#include "MainCode/Units/OrderInformationList.h"
#include "Math/RandStream.h"
#include "Plans.h"

namespace {

constexpr int AI_LEVEL = 5;
constexpr int PLANS_MODE = 2;

struct SPlansRunArgs {
    const char* pszFolder = nullptr;
    bool bCastle = false;
    long nSeed = 0;
    long nFrames = 0;
    long nRoot = 0;
};

bool ParseArgs(int argc, char** argv, SPlansRunArgs& args)
{
    if (argc != 5) return false;
    args.pszFolder = argv[0];
    args.bCastle = std::strcmp(argv[1], "castle") == 0;
    if (!args.bCastle && std::strcmp(argv[1], "field") != 0) return false;
    return DATATOOL_ParseLong(argv[2], 0, 4294967295L, args.nSeed) &&
           DATATOOL_ParseLong(argv[3], 0, 1000000, args.nFrames) &&
           DATATOOL_ParseLong(argv[4], -100000, 100000, args.nRoot);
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
        SetUpSides(uSeed, false);
        for (CArmy* pArmy : m_apArmies) {
            pArmy->ChooseAIMode();
            pArmy->SetAILevel(AI_LEVEL);
        }
        m_apArmies[0]->m_nAIMode = PLANS_MODE;
    }
    void Run(long nFrames)
    {
        for (long i = 0; i < nFrames; ++i) BATTLE_RunFrame(m_Scenario.GetField(), m_Orders, false);
    }
    void Print(long nFrames)
    {
        const CArmy& a = *m_apArmies[0];
        std::printf("plans %d frames %ld passes %d orders %d switches %d phase %d modes %d/%d draws %d crc %08x\n",
                    m_nArmyFormation, nFrames, a.m_nPlanPasses, a.m_nPlanOrders, a.m_nPlanSwitches, a.m_nStagePhase,
                    a.m_nAIMode, m_apArmies[1]->m_nAIMode, MATH_GetRandomDrawCount(),
                    static_cast<unsigned>(BATTLE_GetStateChecksum(m_Scenario.GetField())));
    }

private:
    COrderInformationList m_Orders;
};

} // namespace

int DATATOOL_PlansRun(int argc, char** argv)
{
    SPlansRunArgs args;
    if (!ParseArgs(argc, argv, args)) return DATATOOL_Fail("usage: datatool plans GAMEFOLDER MAP SEED FRAMES ROOT");
    std::error_code error;
    std::filesystem::current_path(args.pszFolder, error);
    if (error) return DATATOOL_Fail("game folder '%s' cannot be entered", args.pszFolder);
    CPlansRun run(args.bCastle, int(args.nRoot));
    if (std::string reason = run.Load(); !reason.empty()) return DATATOOL_Fail("%s", reason.c_str());
    if (!run.HasFormation()) return DATATOOL_Fail("army formation %ld is not in the demo set", args.nRoot);
    run.SetUp(static_cast<uint32_t>(args.nSeed));
    run.Run(args.nFrames);
    run.Print(args.nFrames);
    return 0;
}
