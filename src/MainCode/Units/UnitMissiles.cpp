// CUnit: shooting: aiming and firing, the launch of a projectile, and the counter-charge of units shot at.
#include <memory>

#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Projectile.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/MathUtil.h"

namespace {

// Handles both ends of a shot. AimAndFire sets facing, fatigue and animation, then has
// LaunchMissile build a scattered projectile and give it to the battlefield. On the receiving end,
// ReactToMissile rolls whether the unit and some comrades of its battalion charge the shooter.
// ChargeAt starts each of those charges by writing the action point and switching to behaviour 2.
constexpr int RANGE_SHOOT = 5;
constexpr int SHOT_FATIGUE = 4;
constexpr int SHOT_LENGTH = 100;
constexpr int SHOT_JITTER = 7;
constexpr double LAUNCH_HEIGHT = 1.5;
constexpr int COMRADE_REACH = 100;
constexpr int MOST_COMRADES = 2;

// On the field, alive, within reach of the unit and not the unit itself.
bool IsComradeAt(const CUnit& comrade, const CUnit& unit)
{
    return &comrade != &unit && comrade.m_bActive && comrade.m_bAlive && comrade.m_nHitPoints > 0 &&
           MATH_GetPointDistance(comrade.GetPosition(), unit.GetPosition()) <= COMRADE_REACH;
}

void ChargeAt(CUnit& unit, const CUnit& shooter)
{
    unit.m_Action.m_ptPosition = shooter.GetPosition();
    unit.SwitchBehaviour(2, false, false);
}

} // namespace

bool CUnit::AimAndFire(const CPt2i& point)
{
    if ((m_nStructureFlags & (UNIT_CLIMBING | UNIT_FALLING)) != 0) return false;
    m_ArrivalFacing = MATH_GetOrientation(m_ptPosition, point);
    AddFatigue(SHOT_FATIGUE);
    SetAnimRange(RANGE_SHOOT);
    // Half of the shots start one frame later, so units firing together need not move in step. The
    // test keeps at least two frames to play after the shift.
    if (m_Action.m_nAnimFirst + 1 < m_Action.m_nAnimLast)
        m_Action.m_nAnimFirst = static_cast<uint8_t>(m_Action.m_nAnimFirst + RandInt(1, 2) - 1);
    SetActionFlags(false, true, 1);
    // While m_pNewMissile is set, the unit still tires and plays the animation but launches
    // nothing more.
    if (m_pNewMissile == nullptr) LaunchMissile(point);
    return true;
}

// False means only that the unit is no missile type. Without a battlefield or a usable elevation
// the result is true although no projectile is made.
bool CUnit::LaunchMissile(const CPt2i& point)
{
    if (!IsMissileType()) return false;
    if (m_pBattlefield == nullptr) return true;
    const double dHeight = m_pBattlefield->GetAltitude(m_ptPosition, false, true, this);
    const int nElevation = GetMissileElevation(point, m_Action.GetTargetUnit(), false);
    if (nElevation == UNIT_NO_ELEVATION) return true;
    CPt2i direction(point - m_ptPosition, static_cast<double>(SHOT_LENGTH));
    // On a direction of length 100, a sideways jitter of 7 turns the shot by about 4 degrees,
    // whatever the distance to the point.
    direction.x += RandInt(-SHOT_JITTER, SHOT_JITTER);
    direction.y += RandInt(-SHOT_JITTER, SHOT_JITTER);
    auto pProjectile = m_pBattlefield->GetProjectiles().Make(IsRifleman() ? 2 : 1, dHeight + LAUNCH_HEIGHT,
                                                             static_cast<double>(m_nMissileSpeed), nElevation,
                                                             m_nMissileAttack, direction, m_ptPosition, this, nullptr);
    m_pBattlefield->AddNewMissile(*this, std::move(pProjectile));
    return true;
}

void CUnit::ReactToMissile(CUnit* pShooter)
{
    if (m_nHitPoints <= 0 || (m_nStructureFlags & (UNIT_CLIMBING | UNIT_FALLING)) != 0) return;
    // With a reaction chance of 70 the unit stays put on rolls 1 to 70 and charges on 71 to 100.
    // The comrades' tests below have the same odds, each with its own roll.
    if (RandInt(1, 100) <= GetReactionChance(pShooter)) return;
    if (m_pBattalion == nullptr) {
        ChargeAt(*this, *pShooter);
        return;
    }
    if (IsLeader()) {
        int nJoined = 0;
        for (CUnit* pComrade : m_pBattalion->m_Units) {
            // The loop stops once three comrades have joined. In that case the leader does not
            // charge, while with two or fewer he goes along.
            if (nJoined > MOST_COMRADES) break;
            if (!IsComradeAt(*pComrade, *this)) continue;
            if (pComrade->GetReactionChance(pShooter) < RandInt(1, 100)) {
                ChargeAt(*pComrade, *pShooter);
                ++nJoined;
            }
        }
        if (nJoined <= MOST_COMRADES) ChargeAt(*this, *pShooter);
        return;
    }
    // An ordinary unit takes at most one comrade with it, the first in list order whose roll
    // succeeds, and charges whether or not one joins. The leader is passed over.
    for (CUnit* pComrade : m_pBattalion->m_Units) {
        if (!IsComradeAt(*pComrade, *this) || pComrade->IsLeader()) continue;
        if (pComrade->GetReactionChance(pShooter) < RandInt(1, 100)) {
            ChargeAt(*pComrade, *pShooter);
            break;
        }
    }
    ChargeAt(*this, *pShooter);
}
