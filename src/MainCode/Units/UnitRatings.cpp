// CUnit: combat ratings: ranges, missile elevation and flight, protections, hit, win, reaction and evasion chances.
#include <algorithm>
#include <cmath>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/MissileTables.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/MathUtil.h"

namespace {

// Works out the figures by which a unit's fighting is decided: engage and pursuit ranges, missile
// flight and elevation, protection, and the chances to hit, win, react, disengage or evade. Most
// of them start from a base chosen by unit, division, action or order type, then scale it by
// morale, pressure, damage or the commanders' skill. The ratings leave the unit unchanged;
// ScalePressure alone writes to it, and the pressure it sets lowers GetMeleeHitChance. CanShootAt
// relies on GetMissileElevation to tell whether a shot exists.
constexpr double RADIANS_TO_DEGREES = 180.0 / 3.14159265358979323846;

double UnitRatingsDistance(const CPt2i& a, const CPt2i& b)
{
    // One operand is made a double before the subtraction, so coordinates far apart cannot
    // overflow an int.
    const double dx = a.x - static_cast<double>(b.x);
    const double dy = a.y - static_cast<double>(b.y);
    return std::sqrt(dx * dx + dy * dy);
}

bool HasFormationFlag(const CDivision* pDivision)
{
    return pDivision != nullptr && pDivision->m_bFormationFlag;
}

// The bravery score (0 to 100) of the person who commands the unit's battalion, the score the campaign's end
// reports of a ruler; 0 without a commander. A record may hold any value: it is held to the score's range.
int CommanderBravery(const CUnit& unit)
{
    const CPerson* pCommander = unit.m_pBattalion != nullptr ? unit.m_pBattalion->m_pCommander : nullptr;
    return pCommander != nullptr ? std::clamp(pCommander->m_nSpareScore[0], 0, 100) : 0;
}

} // namespace

int CUnit::GetEngageRange() const
{
    const bool bFlag = HasFormationFlag(m_pDivision);
    switch (GetDivisionType()) {
    // The formation flag works in opposite directions by type: types 1 and 2 get 120 with it and
    // 80 without, whereas type 128 gets 50 with it and 80 without.
    case 1: case 2: return m_nEngageRange + 120 - (bFlag ? 0 : 40);
    case 128: return m_nEngageRange + 50 + (bFlag ? 0 : 30);
    case 512: return m_nEngageRange + 100 - (bFlag ? 0 : 20);
    default: return m_nEngageRange + 50;
    }
}

int CUnit::GetPursuitRange() const
{
    switch (GetDivisionType()) {
    case 1: return m_bHoldFormation ? 150 : 50;
    case 2: return 150;
    case 128: return 80;
    case 512: return 100;
    default: return 50;
    }
}

CPt2i CUnit::GetPositionAhead(int nTicks) const
{
    // Assumes the unit keeps its present heading and pace. The missile searches pass the flight
    // time here to aim at where the target will be.
    return CPt2i(m_vPosition + m_vHeading * nTicks);
}

int CUnit::GetMissileFlightTicks(const CPt2i& point) const
{
    // A unit without missile speed gets 0, which also keeps the division below from a zero
    // divisor. At speed 90 a distance of 350 takes 7 ticks, at speed 45 it takes 14.
    if (m_nMissileSpeed <= 0) return 0;
    return MATH_Round(UnitRatingsDistance(m_ptPosition, point) * 7.0 / 350.0 / (m_nMissileSpeed / 90.0));
}

int CUnit::GetMissileElevation(const CPt2i& point, const CUnit* pTarget, bool bFlat) const
{
    const double dDistance = UnitRatingsDistance(m_ptPosition, point);
    // At less than one unit of distance there is no usable angle, so the shot is reported as
    // impossible.
    if (dDistance < 1.0) return UNIT_NO_ELEVATION;
    double dTargetHeight = 0.0;
    if (pTarget != nullptr) dTargetHeight = pTarget->m_dHeight;
    else if (m_pBattlefield != nullptr) dTargetHeight = m_pBattlefield->GetAltitude(point, false, true, nullptr);
    const double dAngle = MATH_Atan2(dTargetHeight - m_dHeight, dDistance) * RADIANS_TO_DEGREES;
    // A flat shot, or one at a target on the upper level, skips the table and takes four times the
    // slope angle, at most 45. A target 10 higher at distance 100 lies at about 5.7 degrees and
    // gives 22; a lower target gives a negative value.
    if (bFlat || (pTarget != nullptr && (pTarget->m_nStructureFlags & UNIT_UPPER_LEVEL) != 0))
        return std::min(static_cast<int>(4.0 * dAngle), 45);
    // Outside the table (a distance of 1000 or more) no shot is possible.
    return UNIT_GetMissileElevation(m_nMissileSpeed, MATH_Round(dAngle), MATH_Round(dDistance));
}

bool CUnit::CanShootAt(const CPt2i& point, int nMaxDistance) const
{
    // The point is judged at ground altitude, since no target is passed on. The rounded distance
    // may equal nMaxDistance, so a search that passes its best distance so far also accepts a tie.
    return IsMissileType() && MATH_Round(UnitRatingsDistance(m_ptPosition, point)) <= nMaxDistance &&
           GetMissileElevation(point, nullptr, false) != UNIT_NO_ELEVATION;
}

bool CUnit::HasClearLineTo(const CAttackableObj* pOther) const
{
    return m_pBattlefield == nullptr ||
           !m_pBattlefield->IsLineBlocked(m_ptPosition, pOther->GetPosition(), GetLayer(), true);
}

bool CUnit::IsFacingOpposite(const CUnit* pOther) const
{
    const int nSectors = m_Facing.GetSector8Difference(pOther->m_Facing);
    return nSectors == 3 || nSectors == 4;
}

int CUnit::GetMissileProtection() const
{
    int nBase = 1;
    // Tested before the unit types, so once the guard is below 80 percent of its maximum the type
    // no longer matters and the base is 5.
    if (m_dGuardMax * 0.8 > m_dGuard) nBase = 5;
    else if (m_nUnitType >= 0 && m_nUnitType <= 2) nBase = 75;
    else if (m_nUnitType == 3) nBase = 60;
    else if (m_nUnitType == 4) nBase = 5;
    else if (m_nUnitType == 5) nBase = 30;
    else if (m_nUnitType == 7) nBase = 25;
    const double m = m_dMoraleFactor;
    // With a morale factor of 1, a base of 75 gives 15 + 52.5 + 0.1, cut to 67, and a worn guard's
    // base of 5 gives 4. The first term stays even when morale is gone.
    return std::min(95, static_cast<int>(0.2 * nBase + 0.7 * nBase * m + 0.1 * m));
}

int CUnit::GetActionProtection() const
{
    int c = 50;
    switch (m_Action.m_nType) {
    case 1: case 7: c = 40; break;
    case 2: case 8: case 13: c = 15; break;
    case 3: c = 90; break;
    case 6: case 10: case 12: case 14: case 16: c = 30; break;
    case 11: c = 77; break;
    case 0: case 4: case 5: case 15: case 17: case 18: case 19: c = 5; break;
    default: c = 50; break;
    }
    switch (GetDivisionType()) {
    case 1: c += 15; break;
    case 2: case 4: case 8: case 32: case 64: case 256: case 1024: case 2048: case 4096: c += 30; break;
    case 16: c += 5; break;
    case 128: c += 90; break;
    case 512: c += 70; break;
    default: break;
    }
    const double m = m_dMoraleFactor;
    // Two thirds of the weight of c hangs on morale. Action 3 in a type 128 division makes c 180;
    // with a morale factor of 1 that is 54 + 0.1 + 27, cut to 81.
    return std::min(97, static_cast<int>(0.5 * c * m * 0.6 + 0.1 * m + 0.5 * c * 0.3));
}

int CUnit::GetMeleeHitChance(const CUnit* pTarget) const
{
    double h = m_dSkillFactor * 40.0;
    if (m_nUnitType >= 0 && m_nUnitType <= 3) {
        // A leader factor of 0.5 leaves h as it is; a weaker commander lowers it and a better one
        // raises it, to one and a half times at a factor of 1. Without a commander the step is
        // skipped.
        if (m_pDivision != nullptr && m_pDivision->m_pCommander != nullptr)
            h *= GetLeaderSkillFactor(0.05, GetDivisionClass()) + 0.5;
    } else if (m_nUnitType == 4) h *= 0.85;
    else if (m_nUnitType == 7) h *= 1.2;
    else if (m_nUnitType == 8) h *= 1.5;
    else if (IsMissileType()) h *= 0.7;
    switch (GetDivisionType()) {
    case 1: break;
    case 2: h *= 1.2; break;
    case 16: h *= 0.4; break;
    case 128: h *= 0.85; break;
    case 512: h *= 0.95; break;
    default: h *= 0.5; break;
    }
    // The target is optional, and null leaves out both target factors. They multiply: a missile
    // unit in a type 16 division is 128 times as easy to hit, or 32 times while its action is 7.
    if (pTarget != nullptr && pTarget->IsMissileType()) h *= 16.0;
    if (pTarget != nullptr && pTarget->GetDivisionType() == 16) h *= pTarget->m_Action.m_nType == 7 ? 2.0 : 8.0;
    const double m = m_dMoraleFactor;
    const double g = (0.7 * h * m + 0.1 * m + 0.2 * h) * (1.0 - m_dPressure);
    // The lower bound of 1 leaves an ordinary soldier a chance. Where g comes to 30.7, a leader
    // gets 6, while anyone else gets 0.6, which is cut to 0 and raised to 1.
    return std::clamp(static_cast<int>(IsLeader() ? 0.2 * g : 0.02 * g), 1, 95);
}

int CUnit::GetMeleeWinChance(const CUnit* pOther, int nDistance) const
{
    int c = 0;
    if (pOther->m_nUnitType == 4 && m_nUnitType != 5) c = 25;
    else if (pOther->IsMountedType()) c = 50;
    int d = c;
    // The limits rise, so the first one above the unit's morale decides and the loop must stop
    // there: 1300 adds 30, and 3000 or more adds nothing.
    for (const auto& [dBelow, nAdd] : {std::pair{1000.0, 50}, {1250.0, 40}, {1500.0, 30}, {2000.0, 20}, {3000.0, 10}})
        if (m_dMorale < dBelow) {
            d = c + nAdd;
            break;
        }
    // Each 100 points of morale difference move the chance by 1. With morale 1300 against 2000 and
    // c at 0, x is 7 + 30 = 37, or 87 once the other's engage range covers the distance.
    double x = (pOther->m_dMorale - m_dMorale) * 0.01 + d;
    if (nDistance < pOther->GetEngageRange()) x += 50;
    if (m_Action.m_nType == 3) x -= 50;
    return std::clamp(static_cast<int>(x), 0, 95);
}

int CUnit::GetReactionChance(const CUnit* pAttacker) const
{
    const int b = m_Action.m_nType;
    // The tests run from the most certain answer down and the first match wins, so a later line
    // holds just for cases that the earlier ones let through.
    if (IsMissileBattalion() || b == 5 || b == 15 || m_Order.m_nType == 5 || pAttacker->m_pArmy == m_pArmy) return 100;
    if (b == 0 || b == 2 || b == 4 || b == 6 || b == 17) return 100;
    if (m_pBattlefield != nullptr && m_pBattlefield->IsSegmentCrossingStructure(m_ptPosition, pAttacker->GetPosition()))
        return 100;
    if (!MATH_IsWithinDistance(pAttacker->GetPosition(), m_Order.m_ptTarget, 301)) return 95;
    if (b == 7 || b == 14 || b == 16) return 95;
    const bool bHolding = m_bHoldFormation && m_pBattalion != nullptr && m_pBattalion->m_bFormationFlag;
    // A unit holding in a formed battalion is harder to draw away: the leader reacts at 75 instead
    // of 95, the others at 20 instead of 50.
    if (bHolding) return IsBattalionLeader() ? 75 : 20;
    return IsBattalionLeader() ? 95 : 50;
}

int CUnit::GetDisengageChance() const
{
    const CAttackableObj* pTarget = m_Action.m_pTarget;
    if (pTarget == nullptr || !MATH_IsWithinDistance(m_ptPosition, pTarget->GetPosition(), GetEngageRange() + 1))
        return 100;
    // A target tick of -1000 counts as long ago. Otherwise a new target binds the unit for 60
    // ticks: one taken at tick 100 gives 0 up to tick 159, and the small chances below apply from
    // 160.
    const bool bLongAgo = m_Action.m_nTargetTick == -1000 || GetBattleTick() - m_Action.m_nTargetTick >= 60;
    if (!bLongAgo) return 0;
    if (m_bHoldFormation) return 1;
    return GetDivisionType() == 64 || GetDivisionType() == 16 ? 15 : 5;
}

int CUnit::GetEvadeChance(const CUnit* pAttacker) const
{
    const int d = GetDivisionType();
    const int b = m_Action.m_nType;
    const int o = m_Order.m_nType;
    // Flight comes before the formation test, so a routing unit still evades at 100 although a
    // unit holding formation gets 0.
    if (b == 5 || b == 15 || b == 17 || m_bRouted || o == 5) return 100;
    if (m_bHoldFormation) return 0;
    // Health and evasion add up: with m_nEvasion 200 and 150 hit points this gives 20 + 10 + 5 =
    // 35, and action 16 on the next line gives 20 + 15 + 15 = 50.
    if (b == 14) return std::min(95, m_nEvasion / 10 + m_nHitPoints / 15 + 5);
    if (b == 16) return std::min(95, m_nEvasion / 10 + m_nHitPoints / 10 + 15);
    if (b == 0 && IsLeader() && IsNear(m_Action.m_ptPosition, static_cast<int>(m_dSpeed), true)) return 0;
    if (pAttacker->m_Action.m_nType == 2 && pAttacker->GetMomentum(true) > GetMomentum(true)) return 5;
    const bool bMoving = b == 2 || b == 4 || b == 6 || b == 12 || b == 13 || o == 4;
    if ((d & 0x10) != 0) {
        if (bMoving) return m_nBlockedCount < 7 ? 90 : 65;
        if (m_nBlockedCount > 6) return m_nRecentDamage < 1 ? 60 : 10;
        if (!IsLeader() || IsMissileBattalion()) return 60;
        return m_nHitPoints < 120 ? 90 : 80;
    }
    if ((d & 0x40) != 0) {
        if (m_nBlockedCount < 7) return IsLeader() ? 100 : 90;
        if (m_nRecentDamage == 0) return IsLeader() ? 85 : 60;
        return IsLeader() ? 30 : 10;
    }
    double e = 30;
    if (bMoving) e = m_nBlockedCount < 7 ? 90 : 65;
    else if (b == 7) e = IsMountedType() && IsLeader() ? 85 : 70;
    else if (o == 1 || o == 7) e = 5;
    else if (o == 4 || o == 5 || o == 9 || o == 16 || o == 17) e = 0;
    else if (o == 6 || o == 12 || o == 14 || o == 15) e = 40;
    else if (o == 19) e = 100;
    // The attacker is compared by its distance to this unit's order target. One that is no nearer
    // to it than the unit itself is evaded a little more readily, and the branches about bracing
    // and facing are then not reached.
    if (!IsNearOrderTarget(pAttacker->GetPosition(), 0)) e *= 1.1;
    else if (pAttacker->GetDivisionType() == 1 && pAttacker->GetBattalionKind() != 0) e *= 1.1;
    else if (!pAttacker->CanBraceAgainstCharge() || IsFacingAwayFrom(pAttacker)) {
        if (pAttacker->IsLeader() && pAttacker->IsFacingOpposite(this)) e /= 4;
        else if (GetBattalionKind() == 0) e *= 0.5;
    } else {
        e /= 6;
    }
    // Recent damage is taken off after the factors. A moving unit with 90 that gained a tenth has
    // 99; 50 damage leaves 89, which division type 1 raises to 115. The result is returned without
    // a clamp.
    e -= m_nRecentDamage / 5;
    int nResult = static_cast<int>(e);
    if (d == 1) nResult = static_cast<int>(nResult * 1.3);
    return nResult;
}

int CUnit::GetChargeImpact(const CUnit* pOther, int* pOtherImpact) const
{
    const double m = pOther->m_nMomentum;
    const double own = m_nMomentum;
    const int s = m_Facing.GetSector16Distance(pOther->m_Facing);
    const bool bBraces = pOther->CanBraceAgainstCharge() && m < 10;
    double r = 0;
    int nOther = 0;
    // The angle between the facings decides how the momenta combine. For 100 against 50, riding
    // the same way gives 1, a distance of 3 gives 68, 4 or 5 gives 80, and 6 gives 96, before the
    // cuts for bracing and mounted units.
    if (s < 2) r = std::trunc((own - m) * 0.02);
    else if (s <= 3) {
        r = std::trunc((own - 0.3 * m) * 0.8);
        if (pOther->IsMountedType()) r = std::floor(r * 0.85);
    } else if (s <= 5) {
        r = std::trunc(own * 0.8);
        if (bBraces) r *= 0.9;
        else if (pOther->IsMountedType()) r *= 0.75;
    } else if (s == 6) {
        r = std::trunc((own + 0.4 * m) * 0.8);
        if (bBraces) r *= 0.8;
        else if (pOther->IsMountedType()) r *= 0.5;
    } else if (pOther->CanBraceAgainstCharge() && m_nUnitType != 5) {
        // Facing a unit that can brace, the blow depends on that unit's own momentum and not on
        // the charger's, and it stops at 75 before the later factors; unit type 5 ignores the
        // bracing.
        r = std::min(m + 10, 75.0);
        nOther = static_cast<int>((own + m) * 0.8);
    } else {
        r = std::trunc((own + m) * 0.8);
        nOther = static_cast<int>(r);
    }
    // A brave commander stands the charge: his figure takes the less of it the braver he is.
    if (pOther->IsLeader()) r = r * (100 - CommanderBravery(*pOther)) / 100;
    else if (pOther->m_nUnitType == 5 || pOther->IsMissileType()) r *= 2;
    const int nClass = GetDivisionClass();
    if (nClass == 2) {
        const double dFactor = 1.5 * GetLeaderSkillFactor(0.05, 2);
        r = std::floor(r * dFactor);
        nOther = static_cast<int>(std::floor(r * dFactor));
    } else if (nClass != 0) {
        r = std::floor(r * 1.25);
        nOther = static_cast<int>(r / 3);
    } else {
        nOther = static_cast<int>(0.4 * r);
    }
    if (pOtherImpact != nullptr) *pOtherImpact = nOther;
    return std::clamp(static_cast<int>(r), 0, 90);
}

double CUnit::GetLeaderSkillFactor(double dWeight, int nKind) const
{
    // The weight is the share of the army's general, and the rest is the division commander's.
    // With skills of 80 and 60 and a weight of 0.7 the result is 0.56 + 0.18 = 0.74. A missing
    // commander counts as 0 and his share is not passed to the other.
    dWeight = std::clamp(dWeight, 0.0, 1.0);
    double g = 0.0;
    const CDivision* pGeneralDivision = m_pArmy != nullptr ? m_pArmy->GetDivisionById(0) : nullptr;
    if (pGeneralDivision != nullptr && pGeneralDivision->m_pCommander != nullptr)
        g = pGeneralDivision->m_pCommander->m_nLeadership * 0.01;
    double c = 0.0;
    if (m_pDivision != nullptr && m_pDivision->m_pCommander != nullptr) {
        const CPerson* pCommander = m_pDivision->m_pCommander;
        c = (nKind == -1 ? pCommander->m_nLeadership : pCommander->GetUnitTypeSkill(nKind)) * 0.01;
    }
    double dResult = c * (1.0 - dWeight) + g * dWeight;
    // A computer-led army fights better; a human on the other machine is no computer.
    if (m_pArmy != nullptr && !m_pArmy->m_bHuman) dResult = std::min(1.0, std::max(dResult, 0.4) * 1.25);
    return dResult;
}

void CUnit::ScalePressure(double dFactor)
{
    // Pressure is changed by multiplying, so it must not reach 0, from where no factor could raise
    // it again. At the upper end of 1 the hit chance falls to its minimum.
    m_dPressure = std::clamp(m_dPressure * dFactor, 0.001, 1.0);
}

bool CUnit::IsChargeable() const
{
    if ((m_nStructureFlags & UNIT_CLIMBING) != 0) return false;
    if (m_Action.m_nType == 2) return GetMomentum(true) < 400.0;
    return m_Action.m_nType != 14 && !m_bRouted && m_nHitPoints > 0;
}
