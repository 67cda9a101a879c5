// CUnit: construction, the statistics of each unit type, identity tests, counters and the troop-kind tables.
#include "MainCode/Units/Unit.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/MissileTables.h"
#include "MainCode/Units/battalion.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"

namespace {

// The base row of a unit type before scaling; type 8 has none.
struct SUnitStats {
    int nEngageRange;
    double dToughFighting;
    double dToughStanding;
    double dToughMoving;
    int nAttack;
    int nMissileAttack;
    int nMissileSpeed;
    int nDefence;
    double dMass;
    double dBaseSpeed;
    int nHitPoints;
    double dMorale;
};

// Indexed by m_nUnitType, so the order of the rows is fixed. InitStats scales the values before
// use: type 0 goes from engage range 35 to 66, attack 100 to 140, defence 95 to 190 and morale
// 1400 to 3500.
constexpr SUnitStats UNIT_STATS[CUnit::TYPE_COUNT] = {
    {35, 1.0, 0.8, 1.0, 100, 0, 90, 95, 650, 6, 500, 1400},
    {35, 1.0, 0.8, 1.0, 100, 0, 90, 90, 650, 6, 500, 1300},
    {35, 1.0, 0.8, 1.0, 90, 0, 90, 90, 650, 6, 320, 1250},
    {25, 1.0, 0.6, 0.9, 80, 0, 90, 80, 200, 4, 250, 1300},
    {42, 1.0, 0.01, 0.05, 30, 0, 90, 40, 200, 4, 200, 900},
    {25, 1.0, 0.6, 0.95, 75, 0, 90, 70, 200, 4, 200, 1200},
    {20, 1.0, 0.05, 0.05, 25, 60, 60, 1, 200, 4, 200, 600},
    {35, 1.0, 0.5, 0.8, 75, 0, 90, 60, 650, 6, 240, 1200},
    {0, 0.0, 0.0, 0.0, 0, 0, 90, 0, 0, 0, 0, 0},
    {20, 1.0, 0.05, 0.05, 25, 280, 180, 1, 200, 4, 200, 600},
};

} // namespace

// Runs neither Reset nor InitStats, so the values come from the member initialisers in the class:
// 100 hit points rather than 200, and toughness 0.
CUnit::CUnit(int nArmySlot, const CPt2i& position, const COrientation& facing, int nUnitType)
    : m_nArmySlot(nArmySlot), m_nUnitType(nUnitType), m_Facing(facing), m_ptLastPosition(position)
{
    m_ptPosition = position;
    m_ptSecond = position;
    m_nObjFlags |= 1;
}

CUnit::CUnit(int nIndex, CBattlefield* pField, const CPt2i& position, const COrientation& facing, int nUnitType,
             CBattalion* pBattalion)
{
    // Has to come first: it sets the army slot, the numbers and the type to defaults that the
    // lines below overwrite.
    Reset();
    m_pBattalion = pBattalion;
    // The three links start as null, so a missing battalion, division or army ends the chain here
    // and leaves the later numbers at the -1 from Reset.
    if (pBattalion != nullptr) {
        m_pDivision = pBattalion->m_pDivision;
        m_nBattalionNo = pBattalion->m_nBattalionNo;
    }
    if (m_pDivision != nullptr) {
        m_pArmy = m_pDivision->m_pArmy;
        m_nDivisionNo = m_pDivision->m_nNumber;
    }
    if (m_pArmy != nullptr) m_nArmySlot = m_pArmy->m_nSlot;
    m_nIndex = nIndex;
    m_nIndexInBattalion = nIndex;
    SetPosition(CVector2D(position), false, true);
    PlaceOnField(pField, position, facing);
    m_nUnitType = nUnitType;
    if (IsMountedType()) m_nFlagWord |= UNIT_MOUNTED;
    // Needs the army link and the type in place, because the civilisation is read through the
    // army. The skill set here is what UpdateSkillFactor works from below.
    InitStats();
    InitAnimRanges();
    UpdateSkillFactor();
}

// Leaves the links to battalion, division and army, the order queue and the attack and defence
// values alone; InitStats fills the latter.
void CUnit::Reset()
{
    m_nObjFlags |= 1;
    m_ptLastPosition = PT2I_NONE;
    m_bMarkerShown = false;
    m_dPressure = 0.0001;
    m_nReactTicks = 0;
    m_bActNow = false;
    m_nLastTurnTick = -1;
    m_bNeedsOrder = true;
    m_bCloseToEnemies = false;
    m_nUnitType = 4;
    m_nSortKey = 0;
    m_bEngaged = false;
    m_bAlive = true;
    m_bRouted = false;
    NoteChange();
    m_bKillCredited = false;
    m_nMeleeCooldown = 0;
    m_bOnSlowGround = false;
    m_nPathFailures = 0;
    m_nRecentDamage = 0;
    m_rcFootprint = CRect(-3, -3, 3, 3);
    m_rcOccupied = m_rcFootprint;
    m_nBusyTicks = 0;
    m_nMeleeReach = 0;
    m_nRecoverTicks = 0;
    m_nBlockedMoves = 0;
    m_nBlockedValue = 0;
    m_nAnimFrame = 0;
    m_nAnimHold = 0;
    m_bRunning = false;
    m_nChosenCount = 0;
    m_bMarked = false;
    m_nStructureFlags = 0;
    m_nOtherFlagWord = 0;
    m_pNewMissile = nullptr;
    m_bHoldFormation = true;
    m_nMomentum = 0;
    m_nBlockedCount = 0;
    m_rcRegistered = UNIT_UNREGISTERED_RECT;
    m_nHitPoints = 200;
    m_rcFootprintWide = CRect(-3, -3, 3, 3);
    m_dSlope = 0.0;
    m_nSlopeHold = 0;
    m_bActive = true;
    m_bMarkerVisible = true;
    m_pLadder = nullptr;
    m_pGoal = nullptr;
    m_nMaxHitPoints = 200;
    m_pSound = nullptr;
    m_nIndex = -1;
    m_nBattalionNo = -1;
    m_nDivisionNo = -1;
    m_nArmySlot = -1;
    m_nIndexInBattalion = -1;
    m_dLastAltitude = UNIT_ALTITUDE_UNKNOWN;
    m_dHeight = 0.0;
    m_nBackOffTicks = 0;
    m_nBurn = -1;
    m_nHoldA = 0;
    m_nHoldB = 0;
    m_bAltitudeDirty = false;
}

void CUnit::InitStats()
{
    // Every member gets a value, so that a figure of an unknown civilisation or of type 8 is a harmless
    // one rather than one of undefined strength. Every civilisation a side can have (1 to 9) gets the type
    // table: without its engage range and attack a figure never comes to blows, and a battle between the
    // campaign's clans would never end.
    m_nEngageRange = 0;
    m_dToughFighting = m_dToughStanding = m_dToughMoving = 1.0;
    m_nAttack = m_nMissileAttack = m_nDefence = 0;
    m_nMissileSpeed = 135;
    m_dMass = 200.0;
    m_dBaseSpeed = 4.0 * 0.85;
    m_dMorale = 1000.0;
    m_nSkill = 50;
    m_nEvasion = 50;
    m_nFatigue = 0;
    m_dSpeed = 1.0;
    m_dFallSpeed = 0.0;
    m_dMoraleFactor = 1.0;
    const int nCivilization = GetCivilization();
    if (nCivilization >= 1 && nCivilization <= 9 && m_nUnitType >= 0 && m_nUnitType < TYPE_COUNT) {
        const SUnitStats& row = UNIT_STATS[m_nUnitType];
        m_nMissileSpeed = static_cast<int>(row.nMissileSpeed * 1.5);
        UNIT_AddMissileSpeed(m_nMissileSpeed);
        // The result must fit in an int8_t: the largest base, 42, gives 79, and a base above 67
        // would exceed 127.
        m_nEngageRange = static_cast<int8_t>(row.nEngageRange * 1.9);
        m_dToughFighting = row.dToughFighting;
        m_dToughStanding = row.dToughStanding;
        m_dToughMoving = row.dToughMoving * (m_nUnitType == 4 ? 1.2 : 1.0);
        m_nAttack = static_cast<int>(row.nAttack * 1.4);
        m_nMissileAttack = row.nMissileAttack;
        // Doubled before UpdateEnduranceMax compares it with its limits, so those limits apply to
        // the scaled defence and not to the table's.
        m_nDefence = row.nDefence * 2;
        m_dMass = row.dMass;
        m_dBaseSpeed = row.dBaseSpeed * (IsMountedType() ? 1.2 : 1.0) * 0.85;
        m_nMaxHitPoints = row.nHitPoints;
        m_dMorale = row.dMorale * 2.5;
        if (m_nUnitType == 8) {
            // No row: the figure keeps the reset hit points and a toughness of 1, so that it neither
            // dies on its first step nor makes a blow divide by zero.
            m_dToughFighting = m_dToughStanding = m_dToughMoving = 1.0;
            m_nMaxHitPoints = 200;
        }
    }
    // When no row was applied, the maximum is still the one the figure had before, 200 after
    // Reset.
    m_nHitPoints = m_nMaxHitPoints;
    UpdateEnduranceMax();
    m_dGuard = m_dGuardMax;
}

// The +1 keeps the logarithm's argument positive at skill 0. At skill 9 the argument is 1 and the
// factor 0; below that it is negative, and GetAttackValue's floor of 14 takes over. Call it again
// whenever m_nSkill changes.
void CUnit::UpdateSkillFactor()
{
    m_dSkillFactor = MATH_Log((m_nSkill + 1) * 0.1) * 0.55;
}

// Derives the guard's maximum from the defence. A type 6 figure has defence 2, below the first
// limit, which gives 15 * 5 = 75; type 4 has 80, passes every limit and gets 35 * 5 = 175.
void CUnit::UpdateEnduranceMax()
{
    int nBase = 35;
    // The limits must stay in ascending order, since the first one above the defence decides.
    for (const auto& [nBelow, nValue] : {std::pair{15, 15}, {20, 20}, {25, 22}, {30, 25}, {40, 30}})
        if (m_nDefence < nBelow) {
            nBase = nValue;
            break;
        }
    m_dGuardMax = nBase * 5.0;
}

// Scales m_dGuardMax in place, so a second call would scale the already scaled value;
// UpdateEnduranceMax sets it afresh. Without a division the type is 0 and the factor 0.3, which
// turns 175 into 52.5.
void CUnit::UpdateEndurance()
{
    const int nType = GetDivisionType();
    double dFactor = 0.3;
    if (nType == 1) dFactor = 0.8;
    else if (nType == 2 || nType == 4096) dFactor = 0.9;
    else if (nType == 64 || nType == 512) dFactor = 1.0;
    else if (nType == 128) {
        dFactor = 1.0;
        for (const auto& [nBelow, dValue] : {std::pair{8, 2.0}, {16, 1.8}, {24, 1.6}, {32, 1.4}, {40, 1.2}})
            if (m_dGuardMax < nBelow) {
                dFactor = dValue;
                break;
            }
    }
    m_dGuardMax *= dFactor;
    // Keeps the guard within a lowered maximum. A raised maximum leaves the guard as it is, and
    // UpdateCounters fills it up later.
    m_dGuard = std::min(m_dGuard, m_dGuardMax);
}

// Multiplies the current values, so repeated calls compound. With a bonus of 0.5 an attack of 140
// becomes 210, a missile attack of 280 only 294, and a skill of 50 becomes 62. Missile units keep
// their hand-to-hand attack unchanged.
void CUnit::ApplyArmyBonus(double dBonus)
{
    if (IsMissileType()) m_nMissileAttack = static_cast<int>(m_nMissileAttack * (0.1 * dBonus + 1.0));
    else m_nAttack = static_cast<int>(m_nAttack * (dBonus + 1.0));
    m_nSkill = std::min(99, static_cast<int>(m_nSkill * (0.5 * dBonus + 1.0)));
    UpdateSkillFactor();
}

// Rank is tested before wounds, so a general with 10 hit points still rates 100. A common soldier
// rates 60 at 49 hit points and 30 at 50.
int CUnit::GetAttackPriority() const
{
    if (!m_bAlive) return 0;
    if (IsArmyGeneral()) return 100;
    if (IsDivisionCommander()) return 70;
    return m_nHitPoints < 50 ? 60 : 30;
}

bool CUnit::CanBraceAgainstCharge() const
{
    switch (m_nUnitType) {
    case 0: case 1: case 2: case 4: case 7: return true;
    case 5: return GetCivilization() == 1 || GetCivilization() == 2;
    default: return false;
    }
}

bool CUnit::IsInFastDivision() const
{
    return GetDivisionType() == 16 || GetDivisionType() == 64;
}

int CUnit::GetDivisionType() const
{
    return m_pDivision != nullptr ? m_pDivision->GetType() : 0;
}

int CUnit::GetDivisionClass() const
{
    return m_pDivision != nullptr ? m_pDivision->m_nClass : 0;
}

// The 0 for a figure without an army lies outside 1 to 9, so InitStats then keeps its fallback
// values.
int CUnit::GetCivilization() const
{
    return m_pArmy != nullptr ? m_pArmy->m_nCivilization : 0;
}

int CUnit::GetBattalionKind() const
{
    return m_pBattalion != nullptr ? m_pBattalion->m_nKind : 0;
}

bool CUnit::IsMissileBattalion() const
{
    return GetBattalionKind() == 3 || GetBattalionKind() == 6;
}

int CUnit::GetCombinedMorale() const
{
    // The army's morale bonus (standing flags, a living general) steadies every figure.
    return GetEffectiveMorale();
}

bool CUnit::SetHoldPair(int nA, int nB)
{
    m_nHoldA = nA;
    m_nHoldB = nB;
    return true;
}

int CUnit::RandInt(int nLo, int nHi)
{
    return MATH_RandInt(nLo, nHi, RAND_STREAM_MAIN);
}

int CUnit::GetBattleTick() const
{
    return B3D_GetFrameCounter();
}

void CUnit::UpdateCounters()
{
    // Falls by two, so an odd value ends at -1; the test for above 0 stops it there.
    if (m_nMeleeCooldown > 0) m_nMeleeCooldown -= 2;
    // Only positive counters move. The -1 that m_nRecoverTicks uses for a unit never fit again,
    // and the -1 that m_nBurn starts with, therefore stay untouched.
    for (int* pCounter : {&m_nReactTicks, &m_nBusyTicks, &m_nBurn, &m_nBackOffTicks, &m_nRecoverTicks})
        if (*pCounter > 0) --*pCounter;
    m_nRecentDamage = std::max(0, m_nRecentDamage - 3);
    // Half the maximum returns per call, so an empty guard of 175 is full after two. The lower
    // bound also lifts a guard that is still negative after the refill to 0.
    if (m_dGuard < m_dGuardMax) m_dGuard = std::clamp(m_dGuard + m_dGuardMax * 0.5, 0.0, m_dGuardMax);
}

int CUnit::GetStrength() const
{
    // The clamp comes before the cast because converting a double outside the int range is
    // undefined. The default members give 10 * 1 * 1 = 10, which the floor raises to 14.
    const double dValue = std::trunc(m_nStrengthBase * m_dStrengthFactorA * m_dStrengthFactorB);
    return std::max(14, static_cast<int>(std::clamp(dValue, -2147483648.0, 2147483647.0)));
}

// At morale 170 the logarithm's argument is (170 / 30 + 1) * 0.15 = 1, so the factor is just the
// added 0.1; lower morale takes it below that and finally under zero. The argument is positive
// only for morale above -30. The result replaces the plain 1.0 from InitStats, so call this after
// m_dMorale changes.
void CUnit::UpdateMoraleFactor()
{
    m_dMoraleFactor = std::min(2.0, MATH_Log((m_dMorale / 30.0 + 1.0) * 0.15) * 0.55 * 0.9 + 0.1);
}
