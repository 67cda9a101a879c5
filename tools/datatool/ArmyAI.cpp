// datatool armyai: the demo scenario's two armies fighting under the computer's lead on a demo map, printed as one
// line of counts, AI states, draws and checksum; and the group sizes of the situation table.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "ArgParse.h"
#include "Commands.h"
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
#include "MainCode/Units/OrderInformationList.h"
#include "MainCode/Units/Unit.h"
#include "Math/RandStream.h"
#include "battlescenario/BattleScenario.h"

namespace {

const char* const RUN_USAGE = "usage: datatool armyai GAMEFOLDER MAP SEED FRAMES [mode M]";
const char* const GROUPS_USAGE = "usage: datatool armyai groups CODE N L C H";

constexpr double MORALE_FACTOR = 0.75;
constexpr int AI_LEVEL = 5;
constexpr int HIGHEST_AI_MODE = 4;
// The start points of the skirmish: 3000 apart across the plain; on the castle the attackers south-west of it,
// the defenders between the keep and the south wall.
const CPt2i FIELD_STARTS[2] = {CPt2i(8500, 7000), CPt2i(11500, 7000)};
const CPt2i CASTLE_STARTS[2] = {CPt2i(13500, 9200), CPt2i(16500, 8100)};
// Ladder spots stand this far out from a wall piece's position, two along each piece.
constexpr int LADDER_SPOT_OUT = 160;
constexpr int LADDER_SPOT_ALONG = 150;

struct SRunArgs {
    const char* pszFolder = nullptr;
    bool bCastle = false;
    long nSeed = 0;
    long nFrames = 0;
    long nMode = -1;
};

bool ParseRunArgs(int argc, char** argv, SRunArgs& args)
{
    if (argc != 4 && argc != 6) return false;
    args.pszFolder = argv[0];
    args.bCastle = std::strcmp(argv[1], "castle") == 0;
    if (!args.bCastle && std::strcmp(argv[1], "field") != 0) return false;
    if (!DATATOOL_ParseLong(argv[2], 0, 4294967295L, args.nSeed) || !DATATOOL_ParseLong(argv[3], 0, 1000000, args.nFrames))
        return false;
    return argc == 4 || (std::strcmp(argv[4], "mode") == 0 && DATATOOL_ParseLong(argv[5], 0, HIGHEST_AI_MODE, args.nMode));
}

// The battle: the demo scenario's field, formations and persons, the two computer-led armies the field owns.
class CArmyAIRun {
public:
    explicit CArmyAIRun(bool bCastle) : m_bCastle(bCastle) {}
    ~CArmyAIRun() { UNIT_FreeMissileTables(); }
    CArmyAIRun(const CArmyAIRun&) = delete;
    CArmyAIRun& operator=(const CArmyAIRun&) = delete;

    std::string Load();
    void SetUp(uint32_t uSeed, long nMode);
    void Run(long nFrames);
    void Print(long nFrames);

private:
    void AddLadderSpots();
    CArmy& BuildArmy(int nSlot);
    void PlantFlags(CArmy& army);
    int CountUnits(int nSlot, bool bAlive, bool bRouted);

    bool m_bCastle;
    CBattleScenario m_Scenario;
    CTerrainRectDB m_Database;
    COrderInformationList m_Orders;
    CArmyInfo m_aInfos[2];
    CArmy* m_apArmies[2] = {};
};

std::string CArmyAIRun::Load()
{
    if (std::string reason = DATATOOL_LoadFlagDatabase(m_Database); !reason.empty()) return reason;
    return m_Scenario.Load(m_bCastle ? CBattleScenario::CASTLE_NAME : CBattleScenario::FIELD_NAME);
}

// The demo castle's files give its walls no ladder spots: two before each piece of the north wall.
void CArmyAIRun::AddLadderSpots()
{
    for (CTerrain* pWall : m_Scenario.GetField().GetStructures()) {
        if (!pWall->HasFlag(0x14000000)) continue;
        CPt2i out;
        out.SetFromOrientation(pWall->GetOrientation(), LADDER_SPOT_OUT, true);
        COrientation side;
        side.SetAngle(pWall->GetOrientation().GetAngle() + 90.0f);
        CPt2i along;
        along.SetFromOrientation(side, LADDER_SPOT_ALONG, true);
        for (const CPt2i& spot : {pWall->GetPosition() + out - along, pWall->GetPosition() + out + along})
            pWall->m_aPointLists[0].push_back(spot);
    }
}

CArmy& CArmyAIRun::BuildArmy(int nSlot)
{
    CBattlefield& field = m_Scenario.GetField();
    m_Scenario.MakeArmyInfo(nSlot, (m_bCastle ? CASTLE_STARTS : FIELD_STARTS)[nSlot], m_aInfos[nSlot]);
    const bool bDefender = m_bCastle && nSlot == 1;
    auto pArmy = std::make_unique<CArmy>(nSlot, &field, m_Scenario.GetFormations(), m_aInfos[nSlot], nullptr,
                                         bDefender);
    pArmy->m_bAttacker = nSlot == 0;
    pArmy->m_bCastleGarrison = bDefender;
    pArmy->m_bBesieger = m_bCastle && nSlot == 0;
    pArmy->m_bScriptedOrders = false;
    CArmy& army = *pArmy;
    field.AddArmy(std::move(pArmy));
    return army;
}

void CArmyAIRun::PlantFlags(CArmy& army)
{
    CBattlefield& field = m_Scenario.GetField();
    const int nKind = DATATOOL_FLAG_KINDS[army.m_nSlot];
    for (int i = 0; i < 2; ++i) {
        CFlag* pFlag = army.CreateFlag(nKind, i, PT2I_NONE);
        pFlag->InitStates(*m_Database.GetRecord(nKind), &field);
        field.AddStructureToCells(pFlag);
    }
}

// nMode below 0 keeps the modes ChooseAIMode drew.
void CArmyAIRun::SetUp(uint32_t uSeed, long nMode)
{
    CBattlefield& field = m_Scenario.GetField();
    B3D_SetFrameCounter(0);
    MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
    if (m_bCastle) {
        B3D_PlaceMeshStructures(field, nullptr);
        field.ValidAllDefensePoints();
        field.FinalizeTerrain();
        AddLadderSpots();
    }
    for (int nSlot = 0; nSlot < 2; ++nSlot) m_apArmies[nSlot] = &BuildArmy(nSlot);
    for (CArmy* pArmy : m_apArmies)
        for (CArmy* pOther : m_apArmies) pArmy->m_apArmies[pOther->m_nSlot] = pOther;
    for (CArmy* pArmy : m_apArmies) pArmy->PrepareForBattle(MORALE_FACTOR);
    UNIT_BuildMissileTables();
    for (CArmy* pArmy : m_apArmies) {
        PlantFlags(*pArmy);
        pArmy->PlaceDivisionsOnField();
    }
    if (m_bCastle) field.FinalizeTerrain();
    for (CArmy* pArmy : m_apArmies) {
        pArmy->ChooseAIMode();
        pArmy->SetAILevel(AI_LEVEL);
        if (nMode >= 0) pArmy->m_nAIMode = int(nMode);
    }
}

void CArmyAIRun::Run(long nFrames)
{
    for (long i = 0; i < nFrames; ++i) BATTLE_RunFrame(m_Scenario.GetField(), m_Orders, false);
}

int CArmyAIRun::CountUnits(int nSlot, bool bAlive, bool bRouted)
{
    int n = 0;
    for (const CUnit* pUnit : m_Scenario.GetField().GetUnits())
        if (pUnit->m_nArmySlot == nSlot && (!bAlive || pUnit->m_bAlive) && (!bRouted || pUnit->m_bRouted)) ++n;
    return n;
}

void CArmyAIRun::Print(long nFrames)
{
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
    std::error_code error;
    std::filesystem::current_path(args.pszFolder, error);
    if (error) return DATATOOL_Fail("game folder '%s' cannot be entered", args.pszFolder);
    CArmyAIRun run(args.bCastle);
    if (std::string reason = run.Load(); !reason.empty()) return DATATOOL_Fail("%s", reason.c_str());
    run.SetUp(static_cast<uint32_t>(args.nSeed), args.nMode);
    run.Run(args.nFrames);
    run.Print(args.nFrames);
    return 0;
}

int PrintGroups(int argc, char** argv)
{
    long nCode = 0, n = 0, L = 0, C = 0, H = 0;
    if (argc != 6 || !DATATOOL_ParseLong(argv[1], 0, 0x7fffffffL, nCode) || !DATATOOL_ParseLong(argv[2], 0, 1000, n) ||
        !DATATOOL_ParseLong(argv[3], -1000000000L, 1000000000L, L) || !DATATOOL_ParseLong(argv[4], -1000000000L, 1000000000L, C) ||
        !DATATOOL_ParseLong(argv[5], -1000000000L, 1000000000L, H))
        return DATATOOL_Fail("%s", GROUPS_USAGE);
    const CArmy::SGroupSizes sizes = CArmy::GetGroupSizes(int(nCode), int(n), int(L), int(C), int(H));
    std::printf("groups %d %d %d\n", sizes.nLow, sizes.nCentre, sizes.nHigh);
    return 0;
}

} // namespace

int DATATOOL_ArmyAI(int argc, char** argv)
{
    if (argc >= 1 && std::strcmp(argv[0], "entry") == 0) return DATATOOL_ArmyAIEntry(argc, argv);
    if (argc >= 1 && std::strcmp(argv[0], "groups") == 0) return PrintGroups(argc, argv);
    SRunArgs args;
    if (!ParseRunArgs(argc, argv, args)) return DATATOOL_Fail("%s", RUN_USAGE);
    return RunArmyAI(args);
}
