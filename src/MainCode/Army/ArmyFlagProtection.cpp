// CArmy: protecting the army's two flags: units near a flag under attack rally to it, and units near a flag
// stand in the way of enemy units heading for it.
#include <memory>

#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Flag.h"
#include "MainCode/Units/Order.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/UnitList.h"
#include "MainCode/Units/battalion.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {

// Sends individual units to the army's flags by way of their battalions, bypassing the division
// orders. Each flag takes one of two paths: under attack, nearby units rally around it; otherwise,
// enemy units close by that have the flag as their target are met by friendly ones. Both paths
// gather up to ten units with CollectFriendlyUnits and order them with SendUnit. They share static
// scratch lists, which are cleared before each use because the collecting calls add to them.
constexpr int PROTECT_LOG_LEVEL = LOG_LEVEL_WARNING;
constexpr int PROTECTORS = 10;
constexpr int PROTECTOR_RADIUS = 500;
// Half the side of the watched square, which is therefore 150 by 150 with the flag at its centre.
constexpr int WATCH_HALF = 75;
constexpr int INTERCEPT_RADIUS = 200;
constexpr int MAX_INTERCEPTORS = 2;
constexpr int SCATTER = 100;
constexpr int UNIT_BUSY_TICKS = 50;

// The lines of flag protection are many per tick: not even the call is made below the log threshold.
bool IsLogged() { return PROTECT_LOG_LEVEL >= g_nLogThreshold; }

// The -1 lets the log lines name a unit that has no army.
int ArmyIdOf(const CUnit& unit) { return unit.m_pArmy != nullptr ? unit.m_pArmy->m_nId : -1; }

// The unit's battalion gives it a move-near order to the point, facing the way from the unit to the point.
void SendUnit(CUnit& unit, const CPt2i& point, const CPt2i& faceToward)
{
    // Orders to a unit go through its battalion, so a unit without one is passed over.
    if (unit.m_pBattalion == nullptr) return;
    // The formation id is -1, as this is an order for one unit. Ownership passes on with
    // release().
    auto pOrder = std::make_unique<COrder>(1, point, -1, MATH_GetOrientation(unit.GetPosition(), faceToward));
    unit.m_pBattalion->GiveOrderToUnit(unit, pOrder.release(), true, UNIT_BUSY_TICKS);
}

// The friendly and enemy units of one protection; kept between calls so that they allocate nothing once warm.
CUnitList& ProtectScratch(int k)
{
    // List 0 holds the friendly units, 1 the enemies heading for the flag and 2 all enemies
    // nearby. InterceptAtFlag fills 1 while reading 2 and then walks 0 while removing from 1, so
    // they must stay separate.
    static CUnitList lists[3];
    return lists[k];
}

} // namespace

bool CArmy::IsFlagUnderAttack() const
{
    for (const CFlag* pFlag : m_pFlag)
        if (pFlag != nullptr && pFlag->IsUnderAttack()) return true;
    return false;
}

void CArmy::ProtectFlags()
{
    if (IsLogged())
        LOG_Write(PROTECT_LOG_LEVEL, "ProtectFlags(): checking if units need to be sent to protect flags\n");
    for (int i = 0; i < 2; ++i) {
        const CFlag* pFlag = m_pFlag[i];
        // A slot stays empty until CreateFlag has planted that flag, and the other flag is still
        // handled.
        if (pFlag == nullptr) continue;
        if (pFlag->IsUnderAttack()) RallyToFlag(i, *pFlag);
        else InterceptAtFlag(i, *pFlag);
    }
}

void CArmy::RallyToFlag(int nIndex, const CFlag& flag)
{
    // Reinforcements are sent in the early phase of an attack; once it counts as sustained, no
    // further units are ordered here.
    if (flag.IsUnderSustainedAttack()) {
        if (IsLogged())
            LOG_Write(PROTECT_LOG_LEVEL, "ProtectFlags(): flag %d has been under attack for a while\n", nIndex);
        return;
    }
    if (IsLogged()) LOG_Write(PROTECT_LOG_LEVEL, "ProtectFlags(): sending %d units to protect flag\n", PROTECTORS);
    const CPt2i f = flag.GetPosition();
    CUnitList& friends = ProtectScratch(0);
    friends.Clear();
    // Fewer than ten units may come back, as they are drawn from the one division nearest to the
    // flag.
    CollectFriendlyUnits(PROTECTORS, f, friends, PROTECTOR_RADIUS);
    for (CUnit* pUnit : friends) {
        if (IsLogged())
            LOG_Write(PROTECT_LOG_LEVEL, "ProtectFlags(): sending unit [%d:%d:%d:%d] to protect flag\n",
                      pUnit->m_nIndex, pUnit->m_nBattalionNo, pUnit->m_nDivisionNo, ArmyIdOf(*pUnit));
        // Spreads the units around the flag so that they do not all head for one spot. Here y is
        // drawn before x; changing that order changes which points the shared random stream
        // yields.
        const int dy = MATH_RandInt(-SCATTER, SCATTER, RAND_STREAM_MAIN);
        const int dx = MATH_RandInt(-SCATTER, SCATTER, RAND_STREAM_MAIN);
        const CPt2i point = f + CPt2i(dx, dy);
        // Target and facing point are the same, so the unit ends up facing the way it went.
        SendUnit(*pUnit, point, point);
    }
}

void CArmy::InterceptAtFlag(int nIndex, const CFlag& flag)
{
    if (IsLogged()) LOG_Write(PROTECT_LOG_LEVEL, "ProtectFlags(): flag %d is not under attack\n", nIndex);
    const CPt2i f = flag.GetPosition();
    CUnitList& nearby = ProtectScratch(2);
    nearby.Clear();
    // Without a battlefield the list stays empty and the method ends at the next test.
    if (m_pBattlefield != nullptr)
        m_pBattlefield->CollectEnemyUnitsInRect(
            CRect(f.x - WATCH_HALF, f.y - WATCH_HALF, f.x + WATCH_HALF, f.y + WATCH_HALF), nearby, *this);
    if (nearby.GetSize() == 0) {
        if (IsLogged()) LOG_Write(PROTECT_LOG_LEVEL, "ProtectFlags(): no enemy units nearby.\n");
        return;
    }
    CUnitList& enemies = ProtectScratch(1);
    enemies.Clear();
    // Being close is not enough: an enemy counts when its current action targets this very flag,
    // so units passing by or bound for the other flag draw no interceptors.
    for (CUnit* pUnit : nearby)
        if (pUnit->m_Action.m_pTarget == &flag) enemies.Add(pUnit);
    if (enemies.GetSize() == 0) {
        if (IsLogged())
            LOG_Write(PROTECT_LOG_LEVEL, "ProtectFlags(): no enemy units are heading for flag %d\n", nIndex);
        return;
    }
    if (IsLogged())
        LOG_Write(PROTECT_LOG_LEVEL,
                  "ProtectFlags(): getting list of %d friendly units to intercept enemy at flag %d\n", PROTECTORS,
                  nIndex);
    CUnitList& friends = ProtectScratch(0);
    friends.Clear();
    CollectFriendlyUnits(PROTECTORS, f, friends, PROTECTOR_RADIUS);
    if (IsLogged()) LOG_Write(PROTECT_LOG_LEVEL, "ProtectFlags(): found %d friendly units\n", friends.GetSize());
    for (CUnit* pUnit : friends) {
        // Each dispatched unit uses up one enemy, so the loop can end before the friendly units
        // run out.
        if (enemies.GetSize() == 0) break;
        if (IsLogged())
            LOG_Write(PROTECT_LOG_LEVEL, "ProtectFlags(): checking [%d:%d:%d:%d]\n", pUnit->m_nIndex,
                      pUnit->m_nBattalionNo, pUnit->m_nDivisionNo, ArmyIdOf(*pUnit));
        // Looks for an enemy within 200 of this unit, not of the flag.
        CUnit* pEnemy = enemies.FindNearestFreeTarget(pUnit->GetPosition(), INTERCEPT_RADIUS, MAX_INTERCEPTORS, true,
                                                      CRect(0, 0, 0, 0));
        // A unit without an enemy in reach is skipped and the loop goes on, since a later unit may
        // stand closer to one.
        if (pEnemy == nullptr) continue;
        if (IsLogged())
            LOG_Write(PROTECT_LOG_LEVEL,
                      "ProtectFlags(): dispatching unit [%d:%d:%d:%d] to intercept enemy unit [%d:%d:%d:%d]\n",
                      pUnit->m_nIndex, pUnit->m_nBattalionNo, pUnit->m_nDivisionNo, ArmyIdOf(*pUnit),
                      pEnemy->m_nIndex, pEnemy->m_nBattalionNo, pEnemy->m_nDivisionNo, ArmyIdOf(*pEnemy));
        // The unit is sent to where the enemy is now; the point does not follow the enemy as it
        // moves.
        SendUnit(*pUnit, pEnemy->GetPosition(), pEnemy->GetPosition());
        // Taking the enemy off the list gives it one interceptor per call and leaves the others
        // for the remaining units.
        enemies.Remove(pEnemy);
    }
    if (IsLogged()) LOG_Write(PROTECT_LOG_LEVEL, "ProtectFlags(): continuing...\n");
}
