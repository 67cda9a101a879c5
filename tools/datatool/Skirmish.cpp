// datatool skirmish: two armies from the demo scenario's army infos fighting on a demo map under a scheduled-order
// list, printed as one line of counts, score, draws and checksum; and an army's sector grid on a field.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unordered_set>

#include "ArgParse.h"
#include "Commands.h"
#include "DemoSides.h"
#include "FlagDatabase.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Flag.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Battlefield/TerrainRectDB.h"
#include "MainCode/Campaign/RecordCheck.h"
#include "MainCode/Units/ArmyBattleResults.h"
#include "MainCode/Units/ArmyInfo.h"
#include "MainCode/Units/BattleState.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/MissileTables.h"
#include "MainCode/Units/OrderInformationList.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"
#include "Platform/PathResolver.h"
#include "System/File.h"
#include "battlescenario/BattleScenario.h"

namespace {

const char* const SKIRMISH_USAGE = "usage: datatool skirmish sectors W H FACING";
const char* const SKIRMISH_RUN_USAGE = "usage: datatool skirmish GAMEFOLDER MAP SEED FRAMES [write FILE | read FILE]";

// The flag kinds of civilisations 6 and 9 in the terrain object database.
constexpr int ORDER_ATTACK = 2;
constexpr int ORDER_DEFENCE = 512;
constexpr int ORDER_WALK = 12;
constexpr int ORDER_GATE = 16;
constexpr int ORDER_LADDER = 18;
constexpr int ORDER_CLIMB = 19;
// Frames a unit sent against the castle keeps its order before its battalion may give another.
constexpr int SIEGE_ORDER_HOLD = 2000;
// How near a gate's middle a unit strikes it; how far before its attack point a unit stops on its way to the
// gate, and how near a point a unit counts as there.
constexpr int GATE_STRIKE = 100;
constexpr int GATE_STAGING = 150;
constexpr int GATE_STAGING_REACH = 60;

int PrintSectors(long W, long H, double dFacing)
{
    // A grid of about a hundred cells across; the sector grid needs only the field's bounds.
    CBattlefield field;
    if (!field.InitCells(int(H), int(W), std::max(1, int(W) / 100)))
        return DATATOOL_Fail("a %ld x %ld field is not one the battle can use", W, H);
    CArmy army(0);
    army.m_pBattlefield = &field;
    army.m_Facing.SetAngle(float(dFacing));
    army.InitSectors();
    if (!army.HasSectorGrid()) {
        std::printf("sectors none\n");
        return 0;
    }
    std::string line = "sectors bands";
    for (int b = 0; b < CArmy::SECTOR_BANDS; ++b) line += " " + std::to_string(army.GetBandStart(b));
    line += " columns";
    for (int c = 0; c < CArmy::SECTOR_COLUMNS; ++c) line += " " + std::to_string(army.GetColumnStart(c));
    std::printf("%s\n", line.c_str());
    return 0;
}

struct SSkirmishArgs {
    const char* pszFolder = nullptr;
    bool bCastle = false;
    long nSeed = 0;
    long nFrames = 0;
    const char* pszWrite = nullptr;
    const char* pszRead = nullptr;
};

bool SkirmishParseRunArgs(int argc, char** argv, SSkirmishArgs& args)
{
    if (!DATATOOL_ArgCountIs(argc, 4, 6)) return false;
    args.pszFolder = argv[0];
    if (!DATATOOL_ArgMap(argv[1], args.bCastle) || !DATATOOL_ArgLong("SEED", argv[2], 0, 4294967295L, args.nSeed) ||
        !DATATOOL_ArgLong("FRAMES", argv[3], 0, 1000000, args.nFrames))
        return false;
    if (argc == 4) return true;
    if (std::strcmp(argv[4], "write") == 0) args.pszWrite = argv[5];
    else if (std::strcmp(argv[4], "read") == 0) args.pszRead = argv[5];
    else return DATATOOL_Fail("unknown option '%s': write or read", argv[4]) == 0;
    return true;
}

// The battle: the demo scenario's field, formations and persons, the two armies the field owns, the orders.
class CSkirmish : public CDemoSides {
public:
    explicit CSkirmish(bool bCastle) : CDemoSides(bCastle) {}

    // Reads the orders of a scheduled-order list (writes them); empty on success, else why not, naming the file
    // as given.
    std::string ReadOrders(const char* pszPath, const char* pszName);
    std::string WriteOrders(const char* pszPath, const char* pszName);
    void SetUp(uint32_t uSeed, bool bScript);
    void Run(long nFrames);
    void Print(long nFrames);

private:
    void ScheduleScript();
    void SendAgainstCastle();
    void SendToGate();
    void SendStraight(CUnit& unit, int nType, const CPt2i& target, const COrientation& facing);
    void KeepToLadder();
    void SendUpLadders();
    const CTerrain* FindRaisedLadder();
    void CountLadderWork();
    int CountDivisionsInPlay(int nSlot) const;
    int CountBrokenGates();

    CBattalion* m_apGateBattalions[2] = {};
    CBattalion* m_pLadderBattalion = nullptr;
    CUnit* m_pCarrier = nullptr;
    CPt2i m_ptLadderSpot = PT2I_NONE;
    // The ladders that have stood raised and the units that have climbed one.
    std::unordered_set<const CTerrain*> m_RaisedLadders;
    std::unordered_set<const CUnit*> m_Climbers;
};

std::string CSkirmish::ReadOrders(const char* pszPath, const char* pszName)
{
    CFile file;
    if (!file.Open(pszPath, "rb"))
        return std::string("'") + pszName + (PLAT_FileExists(pszPath) ? "' could not be opened" : "' was not found");
    RECORD_ResetFirstFailure();
    if (!m_Orders.Read(file)) {
        const std::string& reason = RECORD_GetFirstFailure();
        return std::string("'") + pszName + "' is refused: " + (reason.empty() ? "it does not read" : reason);
    }
    return {};
}

std::string CSkirmish::WriteOrders(const char* pszPath, const char* pszName)
{
    CFile file;
    if (!file.Open(pszPath, "wb") || !m_Orders.Write(file) || !file.Close())
        return std::string("'") + pszName + "' could not be written";
    return {};
}

// Frame 1: army 0 attacks army 1's reference point with every division, army 1 defends where it stands.
void CSkirmish::ScheduleScript()
{
    for (int nSlot = 0; nSlot < 2; ++nSlot)
        for (const auto& pDivision : m_apArmies[nSlot]->GetDivisions()) {
            const bool bAttack = nSlot == 0;
            const CPt2i target = bAttack ? m_apArmies[1]->m_ptOrigin : pDivision->GetPosition();
            auto* pOrder = new COrder(bAttack ? ORDER_ATTACK : ORDER_DEFENCE, target, pDivision->GetFormationId(),
                                      pDivision->GetFacing());
            m_Orders.InsertSorted(new COrderInformation(nSlot, pDivision->m_nNumber, 1, pOrder));
        }
}

// Army 0's first and third battalions on foot strike the gate; the first unit of its second takes up the ladder and
// carries it to the north wall, and the battalion's other units walk there with it.
void CSkirmish::SendAgainstCastle()
{
    CBattlefield& field = m_Scenario.GetField();
    const CTerrainList& gates = field.GetCategoryList(TERRAIN_LIST_GATES);
    const CTerrainList& ladders = field.GetCategoryList(TERRAIN_LIST_LADDERS);
    CTerrain* pGate = gates.GetCount() > 0 ? gates.GetAt(0) : nullptr;
    CTerrain* pLadder = ladders.GetCount() > 0 ? ladders.GetAt(0) : nullptr;
    CPt2i spot = PT2I_NONE;
    for (const CTerrain* pWall : field.GetStructures())
        if (spot == PT2I_NONE && pWall->HasFlag(0x14000000) && !pWall->m_aPointLists[0].empty())
            spot = pWall->m_aPointLists[0].Front();
    int nSent = 0;
    for (CBattalion* pBattalion : field.GetBattalions()) {
        if (nSent == 3 || pBattalion->m_pArmy != m_apArmies[0] || !pBattalion->IsFootKind()) continue;
        const bool bLadder = nSent == 1;
        CTerrain* pTarget = bLadder ? pLadder : pGate;
        if (pTarget == nullptr || (bLadder && spot == PT2I_NONE)) continue;
        for (CUnit* pUnit : pBattalion->m_Units) {
            // A ladder rises only under the unit that carries it.
            const bool bCarrier = bLadder && pUnit == pBattalion->m_Units.GetAt(0);
            if (bCarrier) {
                pUnit->m_pLadder = pLadder;
                pLadder->SetOperator(pUnit, 0);
                m_pCarrier = pUnit;
            }
            const CPt2i target = bLadder ? spot : pGate->GetPosition();
            const int nType = bLadder ? (bCarrier ? ORDER_LADDER : ORDER_WALK) : ORDER_GATE;
            pBattalion->GiveOrderToUnit(*pUnit, new COrder(nType, target, -1, pTarget->GetOrientation().GetOpposite()),
                                        true, SIEGE_ORDER_HOLD);
        }
        if (bLadder) {
            m_pLadderBattalion = pBattalion;
            m_ptLadderSpot = spot;
        } else {
            m_apGateBattalions[nSent / 2] = pBattalion;
        }
        ++nSent;
    }
}

// Until the gate is broken, the gate battalions keep to it: the division's march re-places their orders on the way,
// and a division held back would not take them there. A unit strikes a gate only from within GATE_STRIKE of its
// middle, and the gate, set across the gap in its wall, stops a unit that walks at it from the side: a unit walks to
// a point straight before the attack point nearest to it, then up to that point, and strikes once there.
void CSkirmish::SendToGate()
{
    const CTerrainList& gates = m_Scenario.GetField().GetCategoryList(TERRAIN_LIST_GATES);
    if (gates.GetCount() == 0) return;
    const CTerrain* pGate = gates.GetAt(0);
    if (pGate->GetTargetState() == 3 || pGate->GetTargetState() == 4) return;
    CPt2i ahead;
    ahead.SetFromOrientation(pGate->GetOrientation(), GATE_STAGING, true);
    for (CBattalion* pBattalion : m_apGateBattalions) {
        if (pBattalion == nullptr) continue;
        for (CUnit* pUnit : pBattalion->m_Units) {
            const COrder* pFirst = pUnit->m_OrderQueue.GetFirst();
            if (!pUnit->m_bAlive || pUnit->m_bRouted || pUnit->m_Action.m_nType == ORDER_GATE ||
                (pFirst != nullptr && pFirst->m_nType == ORDER_GATE))
                continue;
            const CPt2i point = pGate->GetNearestAttackPoint(pUnit->m_ptPosition);
            const CPt2i staging = point + ahead;
            const COrder& order = pUnit->m_Order;
            const bool bWalking = order.m_nType == ORDER_WALK;
            CPt2i target = staging;
            int nType = ORDER_WALK;
            if (MATH_GetPointDistance(pUnit->m_ptPosition, pGate->GetPosition()) < GATE_STRIKE) {
                target = point;
                nType = ORDER_GATE;
            } else if (bWalking && MATH_GetPointDistance(order.m_ptTarget, point) <= GATE_STAGING_REACH) {
                continue;
            } else if (MATH_GetPointDistance(pUnit->m_ptPosition, staging) <= GATE_STAGING_REACH) {
                target = point;
            } else if (bWalking && MATH_GetPointDistance(order.m_ptTarget, staging) <= GATE_STAGING_REACH) {
                continue;
            }
            SendStraight(*pUnit, nType, target, pGate->GetOrientation().GetOpposite());
        }
    }
}

// Gives the unit the order and starts it at once, its target as given: the battalion would turn the target toward
// its own front, and would start the order only after the step under way.
void CSkirmish::SendStraight(CUnit& unit, int nType, const CPt2i& target, const COrientation& facing)
{
    unit.m_Order = COrder(nType, target, -1, facing);
    unit.m_OrderQueue.Clear(true);
    unit.UpdatePath(false);
    unit.StartNextOrder();
    unit.m_nBusyTicks = SIEGE_ORDER_HOLD;
}

const CTerrain* CSkirmish::FindRaisedLadder()
{
    for (const CTerrain* pLadder : m_Scenario.GetField().GetCategoryList(TERRAIN_LIST_LADDERS))
        if (pLadder->GetCurrentState() == 1 && pLadder->GetTargetState() == 1) return pLadder;
    return nullptr;
}

// Until a ladder stands, the ladder battalion keeps to its errand: the division's march re-places its battalions'
// orders on the way, so the carrier, while its ladder still lies, and the others found on another order are sent
// again and start at once rather than after the march step under way.
void CSkirmish::KeepToLadder()
{
    if (m_pLadderBattalion == nullptr || FindRaisedLadder() != nullptr) return;
    for (CUnit* pUnit : m_pLadderBattalion->m_Units) {
        if (!pUnit->m_bAlive || pUnit->m_bRouted || pUnit->m_nStructureFlags != 0) continue;
        const bool bCarrier = pUnit == m_pCarrier;
        if (bCarrier && (pUnit->m_pLadder == nullptr || pUnit->m_pLadder->GetTargetState() != 0)) continue;
        const int nType = bCarrier ? ORDER_LADDER : ORDER_WALK;
        if (pUnit->m_Order.m_nType == nType) continue;
        SendStraight(*pUnit, nType, m_ptLadderSpot, pUnit->m_Facing);
    }
}

// Once a ladder stands raised, the ladder battalion's units that are neither on it, on the wall nor sent up climb.
void CSkirmish::SendUpLadders()
{
    if (m_pLadderBattalion == nullptr) return;
    const CTerrain* pRaised = FindRaisedLadder();
    if (pRaised == nullptr) return;
    for (CUnit* pUnit : m_pLadderBattalion->m_Units) {
        const COrder* pFirst = pUnit->m_OrderQueue.GetFirst();
        if (!pUnit->m_bAlive || pUnit->m_bRouted || pUnit->m_pLadder != nullptr ||
            (pUnit->m_nStructureFlags & (UNIT_CLIMBING | UNIT_UPPER_LEVEL)) != 0 || pUnit->m_Action.m_nType == ORDER_CLIMB ||
            (pFirst != nullptr && pFirst->m_nType == ORDER_CLIMB))
            continue;
        SendStraight(*pUnit, ORDER_CLIMB, pRaised->GetPosition(), pRaised->GetOrientation());
    }
}

// After each frame: the ladders standing raised and the units on a ladder.
void CSkirmish::CountLadderWork()
{
    for (const CTerrain* pLadder : m_Scenario.GetField().GetCategoryList(TERRAIN_LIST_LADDERS))
        if (pLadder->GetCurrentState() == 1) m_RaisedLadders.insert(pLadder);
    for (const CUnit* pUnit : m_Scenario.GetField().GetUnits())
        if ((pUnit->m_nStructureFlags & UNIT_CLIMBING) != 0) m_Climbers.insert(pUnit);
}

void CSkirmish::SetUp(uint32_t uSeed, bool bScript)
{
    SetUpSides(uSeed, true);
    if (m_bCastle) SendAgainstCastle();
    if (bScript) ScheduleScript();
}

void CSkirmish::Run(long nFrames)
{
    for (long i = 0; i < nFrames; ++i) {
        BATTLE_RunFrame(m_Scenario.GetField(), m_Orders, false);
        if (m_bCastle) {
            CountLadderWork();
            SendToGate();
            KeepToLadder();
            SendUpLadders();
        }
    }
}

int CSkirmish::CountDivisionsInPlay(int nSlot) const
{
    int n = 0;
    for (const auto& pDivision : m_apArmies[nSlot]->GetDivisions())
        if (pDivision->m_bInPlay && !pDivision->m_bRouted) ++n;
    return n;
}

int CSkirmish::CountBrokenGates()
{
    int n = 0;
    for (const CTerrain* pGate : m_Scenario.GetField().GetCategoryList(TERRAIN_LIST_GATES))
        if (pGate->GetTargetState() == 3 || pGate->GetTargetState() == 4) ++n;
    return n;
}

void CSkirmish::Print(long nFrames)
{
    CBattlefield& field = m_Scenario.GetField();
    const CProjectileList& projectiles = field.GetProjectiles();
    int nMissiles = static_cast<int>(projectiles.size());
    for (CProjectile::EEnding e : {CProjectile::HIT_UNIT, CProjectile::HIT_STRUCTURE, CProjectile::GROUND})
        nMissiles += projectiles.GetEndedCount(e);
    // The result moves the commanders' abilities, never the checksum's units: take the checksum first.
    const uint32_t uCrc = BATTLE_GetStateChecksum(field);
    const int nDraws = MATH_GetRandomDrawCount();
    int anScores[2] = {};
    for (int nSlot = 0; nSlot < 2; ++nSlot) {
        CArmyBattleResults result;
        m_apArmies[nSlot]->FillBattleResult(result);
        anScores[nSlot] = result.m_nScore;
    }
    std::printf("skirmish %s frames %ld units %d/%d alive %d/%d routed %d/%d divisions %d/%d missiles %d hits %d "
                "gates %d ladders %d climbers %d score %d/%d draws %d crc %08x\n",
                m_bCastle ? "castle" : "field", nFrames, CountUnits(0, false, false), CountUnits(1, false, false),
                CountUnits(0, true, false), CountUnits(1, true, false), CountUnits(0, false, true),
                CountUnits(1, false, true), CountDivisionsInPlay(0), CountDivisionsInPlay(1), nMissiles,
                projectiles.GetEndedCount(CProjectile::HIT_UNIT), CountBrokenGates(),
                static_cast<int>(m_RaisedLadders.size()), static_cast<int>(m_Climbers.size()), anScores[0], anScores[1],
                nDraws, static_cast<unsigned>(uCrc));
}

int RunSkirmish(const SSkirmishArgs& args)
{
    // FILE names a path from where the tool was started, not from the game folder.
    std::error_code error;
    std::string readPath;
    std::string writePath;
    if (args.pszRead != nullptr) readPath = std::filesystem::absolute(args.pszRead, error).string();
    if (args.pszWrite != nullptr) writePath = std::filesystem::absolute(args.pszWrite, error).string();
    if (error) return DATATOOL_Fail("'%s' is no path", args.pszRead != nullptr ? args.pszRead : args.pszWrite);
    std::filesystem::current_path(args.pszFolder, error);
    if (error) return DATATOOL_Fail("game folder '%s' cannot be entered", args.pszFolder);
    CSkirmish skirmish(args.bCastle);
    std::string reason = skirmish.Load();
    if (reason.empty() && args.pszRead != nullptr) reason = skirmish.ReadOrders(readPath.c_str(), args.pszRead);
    if (!reason.empty()) return DATATOOL_Fail("%s", reason.c_str());
    skirmish.SetUp(static_cast<uint32_t>(args.nSeed), args.pszRead == nullptr);
    if (args.pszWrite != nullptr) reason = skirmish.WriteOrders(writePath.c_str(), args.pszWrite);
    if (!reason.empty()) return DATATOOL_Fail("%s", reason.c_str());
    skirmish.Run(args.nFrames);
    skirmish.Print(args.nFrames);
    return 0;
}

} // namespace

int DATATOOL_Skirmish(int argc, char** argv)
{
    if (argc >= 1 && std::strcmp(argv[0], "sectors") == 0) {
        long W = 0;
        long H = 0;
        double dFacing = 0.0;
        if (!DATATOOL_ArgCountIs(argc - 1, 3) || !DATATOOL_ArgLong("W", argv[1], 1, CBattlefield::MAX_EXTENT, W) ||
            !DATATOOL_ArgLong("H", argv[2], 1, CBattlefield::MAX_EXTENT, H) ||
            !DATATOOL_ArgNumber("FACING", argv[3], -36000.0, 36000.0, false, dFacing))
            return DATATOOL_Fail("%s", SKIRMISH_USAGE);
        return PrintSectors(W, H, dFacing);
    }
    SSkirmishArgs args;
    if (!SkirmishParseRunArgs(argc, argv, args)) return DATATOOL_Fail("%s", SKIRMISH_RUN_USAGE);
    return RunSkirmish(args);
}
