// The demo battle's two sides on a demo map, set up as datatool's battle commands run them.
#include "DemoSides.h"

#include <cstring>
#include <filesystem>
#include <memory>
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
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Units/BattleState.h"
#include "MainCode/Units/MissileTables.h"
#include "MainCode/Units/Unit.h"
#include "Math/RandStream.h"

namespace {

// Builds two opposing armies on the demo field or castle and runs battle frames over them. Load
// has to succeed first, then SetUpSides or SetUpComputerSides, and then RunFrames; CountUnits
// reads the outcome from the field. The field takes ownership of the armies, while m_apArmies
// keeps plain pointers to them by slot. The frame counter and the main random stream lie outside
// the object, so SetUpSides resets both before it builds anything.
constexpr double MORALE_FACTOR = 0.75;
// Ladder spots stand this far out from a wall piece's position, two along each piece.
constexpr int LADDER_SPOT_OUT = 160;
constexpr int LADDER_SPOT_ALONG = 150;

} // namespace

bool DATATOOL_ParseDemoRunArgs(char** argv, SDemoRunArgs& args)
{
    args.pszFolder = argv[0];
    // The seed's upper bound is the largest 32-bit unsigned value, the type SetUpSides takes.
    // Checking stops at the first bad argument, leaving the later fields at their earlier values.
    return DATATOOL_ArgMap(argv[1], args.bCastle) && DATATOOL_ArgLong("SEED", argv[2], 0, 4294967295L, args.nSeed) &&
           DATATOOL_ArgLong("FRAMES", argv[3], 0, 1000000, args.nFrames);
}

int DATATOOL_EnterGameFolder(const char* pszFolder)
{
    std::error_code error;
    // The error_code form reports a bad folder through the return value instead of throwing. The
    // change holds for the whole process, so later relative paths start from this folder.
    std::filesystem::current_path(pszFolder, error);
    return error ? DATATOOL_Fail("game folder '%s' cannot be entered", pszFolder) : 0;
}

CDemoSides::~CDemoSides()
{
    m_Orders.Clear(true);
    UNIT_FreeMissileTables();
}

std::string CDemoSides::Load()
{
    // The first step that fails ends the loading with its reason. PlantFlags later reads its
    // records from this database.
    if (std::string reason = DATATOOL_LoadFlagDatabase(m_Database); !reason.empty()) return reason;
    if (m_bGrown)
        if (std::string reason = m_Scenario.LoadGenerals(); !reason.empty()) return reason;
    return m_Scenario.Load(m_bCastle ? CBattleScenario::CASTLE_NAME : CBattleScenario::FIELD_NAME);
}

void CDemoSides::SetUpSides(uint32_t uSeed, bool bScripted)
{
    CBattlefield& field = m_Scenario.GetField();
    B3D_SetFrameCounter(0);
    // Seeded ahead of the building and preparing, so that draws made there depend on the seed.
    MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
    if (m_bCastle) {
        CStructureMeshes meshes(GAME_GetDataPrefix());
        B3D_PlaceMeshStructures(field, meshes.GetLookup(), B3D_GetSceneCorner(field.GetBattlefieldInfo()));
        field.ValidAllDefensePoints();
        field.FinalizeTerrain();
        AddLadderSpots();
    }
    for (int nSlot = 0; nSlot < 2; ++nSlot) m_apArmies[nSlot] = &BuildArmy(nSlot, bScripted);
    // Runs after both armies exist. Each army's table is filled by slot and includes the army
    // itself.
    for (CArmy* pArmy : m_apArmies)
        for (CArmy* pOther : m_apArmies) pArmy->m_apArmies[pOther->m_nSlot] = pOther;
    // A separate loop, so that both armies are built and linked before either is prepared.
    for (CArmy* pArmy : m_apArmies) pArmy->PrepareForBattle(MORALE_FACTOR);
    // The units' stats named the missile speeds in use; without their elevation tables no one could shoot.
    UNIT_BuildMissileTables();
    for (CArmy* pArmy : m_apArmies) {
        PlantFlags(*pArmy);
        pArmy->PlaceDivisionsOnField();
    }
    // Done a second time for the castle, now that flags and divisions have been added since the
    // first call.
    if (m_bCastle) field.FinalizeTerrain();
}

void CDemoSides::SetUpComputerSides(uint32_t uSeed, int nAILevel)
{
    SetUpSides(uSeed, false);
    for (CArmy* pArmy : m_apArmies) {
        // Army 0 goes first; as the mode is drawn at random, another order would change which
        // draws each army gets.
        pArmy->ChooseAIMode();
        pArmy->SetAILevel(nAILevel);
    }
}

void CDemoSides::RunFrames(long nFrames)
{
    for (long i = 0; i < nFrames; ++i) BATTLE_RunFrame(m_Scenario.GetField(), m_Orders, false);
}

int CDemoSides::CountUnits(int nSlot, bool bAlive, bool bRouted)
{
    int n = 0;
    // A false flag means no filter: (0, true, false) counts the living units of army 0, routed or
    // not, while (0, false, true) counts its routed units, dead ones included.
    for (const CUnit* pUnit : m_Scenario.GetField().GetUnits())
        if (pUnit->m_nArmySlot == nSlot && (!bAlive || pUnit->m_bAlive) && (!bRouted || pUnit->m_bRouted)) ++n;
    return n;
}

// The demo castle's files give its walls no ladder spots: two before each piece of the north wall.
void CDemoSides::AddLadderSpots()
{
    for (CTerrain* pWall : m_Scenario.GetField().GetStructures()) {
        if (!pWall->HasFlag(0x14000000)) continue;
        CPt2i out;
        out.SetFromOrientation(pWall->GetOrientation(), LADDER_SPOT_OUT, true);
        COrientation side;
        // A quarter turn from the direction the piece faces gives the line along the wall.
        // Stepping 150 to either side puts the two spots 300 apart.
        side.SetAngle(pWall->GetOrientation().GetAngle() + 90.0f);
        CPt2i along;
        along.SetFromOrientation(side, LADDER_SPOT_ALONG, true);
        for (const CPt2i& spot : {pWall->GetPosition() + out - along, pWall->GetPosition() + out + along})
            pWall->m_aPointLists[0].push_back(spot);
    }
}

CArmy& CDemoSides::BuildArmy(int nSlot, bool bScripted)
{
    CBattlefield& field = m_Scenario.GetField();
    const CPt2i start = CBattleScenario::GetDemoStart(m_bCastle, nSlot);
    if (m_bGrown)
        m_Scenario.MakeGrownArmyInfo(nSlot, start, m_aInfos[nSlot], m_nArmyFormation);
    else
        m_Scenario.MakeArmyInfo(nSlot, start, m_aInfos[nSlot]);
    // In the castle slot 1 defends and slot 0 attacks; on the field both flags stay false.
    const bool bDefender = m_bCastle && nSlot == 1;
    auto pArmy = std::make_unique<CArmy>(nSlot, &field, m_Scenario.GetFormations(), m_aInfos[nSlot], nullptr,
                                         bDefender);
    // Only a castle is besieged: on the open field neither army is its attacker.
    pArmy->m_bAttacker = m_bCastle && nSlot == 0;
    pArmy->m_bCastleGarrison = bDefender;
    pArmy->m_bBesieger = pArmy->m_bAttacker;
    pArmy->m_bScriptedOrders = bScripted;
    // Taken before the move, which leaves pArmy null. The reference stays usable as long as the
    // field keeps the army.
    CArmy& army = *pArmy;
    field.AddArmy(std::move(pArmy));
    return army;
}

void CDemoSides::PlantFlags(CArmy& army)
{
    CBattlefield& field = m_Scenario.GetField();
    const int nKind = DATATOOL_FLAG_KINDS[army.m_nSlot];
    for (int i = 0; i < 2; ++i) {
        CFlag* pFlag = army.CreateFlag(nKind, i, PT2I_NONE);
        // The record is dereferenced unchecked, so the database must be loaded and hold this kind.
        pFlag->InitStates(*m_Database.GetRecord(nKind), &field);
        field.AddStructureToCells(pFlag);
    }
}
