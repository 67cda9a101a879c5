// CUnit: morale changes, fatigue, burning, counting the unit lost, death and leaving the field, reacting to attackers.
#include <algorithm>
#include <cmath>

#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/MathUtil.h"

namespace {

// Keeps morale, fatigue, burning and the end of a unit, and picks its answer to an attacker. Death
// takes several calls of Die: the first starts the animation and clears m_bAlive, and later ones
// go through PlayOutDeath until the last frame clears m_bActive and takes the unit off the field.
// A unit can also be lost through CountAsLost or LeaveBattlefield. All these paths test m_bRouted
// before counting a casualty, so a unit that routed and then died is counted once.
constexpr int UNIT_MORALE_PAIR_DYING = 9;
constexpr int UNIT_MORALE_PAIR_FALLING = 10;

double LeadershipFactor(const CBattalion* pBattalion)
{
    return pBattalion != nullptr ? pBattalion->m_dLeadershipFactor : 1.0;
}

} // namespace

// Gains grow with the battalion's leadership: at factor 1.0 a change of 3 adds 4.5. Losses shrink
// with the unit's skill and with leadership. For -100 with both factors at 1.0 and L at 0.25, the
// sum is -10 - 54 = -64, and the last factor of 1.0 leaves it there. Losses beyond -200 use other
// weights and skip the L factor.
void CUnit::ChangeMorale(double dDelta)
{
    const double b = LeadershipFactor(m_pBattalion);
    const double s = m_dSkillFactor;
    double x = 0.0;
    if (dDelta >= 0.0) {
        x = dDelta * (b + 0.5);
    } else {
        const double L = GetLeaderSkillFactor(0.7, -1) * 0.5;
        if (dDelta >= -200.0)
            x = (0.1 * dDelta + 0.45 * (2.2 - s) * dDelta + 0.45 * (1.0 - b) * dDelta) * (1.25 - L);
        else
            x = 0.5 * dDelta + 0.3 * (2.2 - s) * dDelta + 0.2 * (1.0 - b) * dDelta;
        const double dGeneral = m_pArmy != nullptr ? m_pArmy->m_dGeneralFactor : 1.0;
        // A general's factor below 0.45 makes losses at least 1.3 times as heavy before the L
        // factor. For losses down to -200 that L factor is then applied a second time.
        if (dGeneral < 0.45) x *= (1.25 - L) * (1.75 - dGeneral);
    }
    m_dMorale = std::clamp(m_dMorale + x, 0.0, 3000.0);
}

void CUnit::UpdateFatigue()
{
    // Integer division makes b grow by one every 360 frames. It reaches 1 at frame 13320, so
    // nobody tires from this before then.
    const int b = B3D_GetFrameCounter() / 360 - 36;
    if (b <= 0 || m_pArmy == nullptr) return;
    if (m_pArmy->m_bBesieger) AddFatigue(b + 3);
    // The second share starts when b reaches 37, at frame 26280. There b / 3 is 12, so slot 1
    // gains 15 and other slots 27; a besieger also gets the 40 from the line above.
    if (b - 36 > 0 && !m_pArmy->m_bCastleGarrison) AddFatigue((m_pArmy->m_nSlot == 1 ? b / 3 : 2 * (b / 3)) + 3);
}

void CUnit::AddFatigue(int nDelta)
{
    // Fatigue that has reached 800 can no longer be rested away below 800 here. From 805 a change
    // of -10 gives 800, while from 795 it gives 785.
    const int nFloor = m_nFatigue >= 800 ? 800 : 0;
    m_nFatigue = std::clamp(m_nFatigue + nDelta, nFloor, 10000);
}

void CUnit::BurnStep()
{
    if (m_nBurn < 1 || m_nHitPoints <= 0) return;
    --m_nBurn;
    // Only a burn above 50 costs hit points. With burn 102 and 50 hit points, the burn drops to
    // 101, 8 points are lost, and a fifth of the remaining 42 feeds the burn up to 109. Below 5
    // hit points nothing is added, so a small burn runs out.
    if (m_nBurn > 50) m_nHitPoints -= static_cast<int>(m_nBurn * 0.08);
    m_nBurn = m_nHitPoints < 1 ? 0 : m_nBurn + static_cast<int>(m_nHitPoints * 0.2);
}

bool CUnit::IsDying() const
{
    // A unit that is both off the field and already counted lost is no longer dying, even with no
    // hit points.
    return m_nHitPoints <= 0 && (m_bActive || !m_bRouted);
}

namespace {

// The army's last division still led: one without special state whose first battalion's leader is not lost,
// while the army fights, its leaders are still protected and more than three divisions stand.
bool UNIT_IsLastStand(const CArmy& army)
{
    if (!army.m_bEngaged || army.m_bLeadersMayFall) return false;
    int nLed = 0;
    int nStanding = 0;
    for (const auto& pDivision : army.GetDivisions()) {
        // Counted ahead of the filter below, so divisions with a special state or without
        // battalions still add to the number standing, though not to the number led.
        if (!pDivision->m_bRouted) ++nStanding;
        if (pDivision->m_nSpecialState != -1 || pDivision->m_Battalions.IsEmpty()) continue;
        const CUnit* pLeader = (*pDivision->m_Battalions.begin())->m_Units.FindByIndexInBattalion(0, true, false);
        if (pLeader != nullptr && !pLeader->m_bRouted) ++nLed;
    }
    return nLed == 1 && nStanding > 3;
}

} // namespace

void CUnit::CountAsLost()
{
    if (m_bRouted) return;
    // Asked before this unit is marked lost, so a leader falling now still counts as leading his
    // division. Setting m_bLeadersMayFall makes later tests fail, which keeps the call from
    // repeating while that flag stays set.
    if (m_pArmy != nullptr && UNIT_IsLastStand(*m_pArmy)) {
        if (m_pBattalion != nullptr) m_pBattalion->m_bLastStand = true;
        m_pArmy->m_bLeadersMayFall = true;
        m_pArmy->m_bLastStandCalled = true;
    }
    HideMarkers();
    // These blows are for a unit that is lost while still alive. Die has already cleared m_bAlive
    // for a dead one, whose blows come from TakeDeathBlows.
    if (m_bAlive) {
        int nBattalion = 0;
        int nDivision = 0;
        if (IsArmyGeneral()) {
            nBattalion = -150;
            nDivision = -350;
            if (m_pArmy != nullptr) m_pArmy->m_nMoraleBlows -= 1500;
        } else if (IsDivisionCommander()) {
            nBattalion = -150;
            nDivision = -350;
        } else if (m_nUnitType == 2 || m_nUnitType == 3) {
            nBattalion = -150;
        }
        if (m_pBattalion != nullptr) m_pBattalion->m_dMoraleChange += nBattalion;
        if (m_pDivision != nullptr && nDivision != 0) m_pDivision->AdjustMorale(nDivision);
    }
    if (m_pBattalion != nullptr) m_pBattalion->CountCasualty(*this);
    else {
        m_bRouted = true;
        NoteChange();
    }
    m_nRecoverTicks = -1;
}

void CUnit::TakeDeathBlows()
{
    // A popularity of 500 gives 1.5, so losing a commander costs the battalion 150 and the
    // division 450. The army's 2000 and a battalion leader's 200 are not scaled.
    const double f = m_pDivision != nullptr && m_pDivision->m_pCommander != nullptr
                         ? 1.0 + m_pDivision->m_pCommander->GetPopularity() * 0.001
                         : 1.0;
    int nBattalion = 0;
    int nDivision = 0;
    if (IsArmyGeneral() || IsDivisionCommander()) {
        nBattalion = static_cast<int>(-100 * f);
        nDivision = static_cast<int>(-300 * f);
        if (IsArmyGeneral() && m_pArmy != nullptr) m_pArmy->m_nMoraleBlows -= 2000;
    } else if (IsBattalionLeader()) {
        nBattalion = -200;
    }
    if (m_pBattalion != nullptr) m_pBattalion->m_dMoraleChange += nBattalion;
    if (m_pDivision != nullptr && nDivision != 0) m_pDivision->AdjustMorale(nDivision);
}

void CUnit::PlayOutDeath()
{
    const uint8_t* r = m_nAnimRanges;
    const bool bLastFrame = m_nAnimFrame == r[2 * UNIT_MORALE_PAIR_DYING + 1] || m_nAnimFrame == r[2 * UNIT_MORALE_PAIR_FALLING + 1];
    // The figure can stay on its last frame for many calls. Testing m_bActive, which this block
    // clears, makes the removal and the death blows happen once.
    if (bLastFrame && m_bActive) {
        m_nRecoverTicks = -1;
        m_bEngaged = false;
        m_bActive = false;
        // A unit already counted lost (it routed first) is not counted again.
        if (!m_bRouted) {
            if (m_pBattalion != nullptr) m_pBattalion->CountCasualty(*this);
            else {
                m_bRouted = true;
                NoteChange();
            }
        }
        HideMarkers();
        m_Action.SetTarget(this, nullptr, false, false);
        if (m_pBattlefield != nullptr) m_pBattlefield->UpdateUnitCells(UNIT_UNREGISTERED_RECT, this);
        TakeDeathBlows();
        return;
    }
    // Hit points raised again bring the figure back while it still lies on the field; a corpse that
    // was taken off stays dead.
    if (m_nHitPoints > 0 && m_bActive) {
        m_bAlive = true;
        NoteChange();
        return;
    }
    // A dead unit showing some other animation is put straight on the last dying frame, the one
    // the test at the top waits for.
    if (!IsAnimFrameInRange(r[2 * UNIT_MORALE_PAIR_DYING], r[2 * UNIT_MORALE_PAIR_DYING + 1]) &&
        !IsAnimFrameInRange(r[2 * UNIT_MORALE_PAIR_FALLING], r[2 * UNIT_MORALE_PAIR_FALLING + 1])) {
        m_nAnimFrame = r[2 * UNIT_MORALE_PAIR_DYING + 1];
        m_Action.m_nAnimFirst = r[2 * UNIT_MORALE_PAIR_DYING];
        m_Action.m_nAnimLast = r[2 * UNIT_MORALE_PAIR_DYING + 1];
    }
}

bool CUnit::Die()
{
    // A factor of 0 brings the speed down to the minimum of 1.0, not to 0.
    UpdateSpeed(0.0);
    if (!m_bAlive) {
        PlayOutDeath();
        return true;
    }
    int nPair = UNIT_MORALE_PAIR_DYING;
    // A climber changes from climbing to falling and is thrown in one of eight random directions
    // at half its base speed, with the falling animation in place of the dying one.
    if ((m_nStructureFlags & UNIT_CLIMBING) != 0) {
        m_nStructureFlags = (m_nStructureFlags & ~UNIT_CLIMBING) | UNIT_FALLING;
        nPair = UNIT_MORALE_PAIR_FALLING;
        CPt2i direction;
        direction.SetFromOrientation(COrientation(8, RandInt(0, 7)), 100.0, true);
        CVector2D velocity(direction);
        velocity.SetLength(m_dBaseSpeed * 0.5);
        m_vVelocity = velocity;
    }
    m_Action.m_nAnimFirst = m_nAnimRanges[2 * nPair];
    m_Action.m_nAnimLast = m_nAnimRanges[2 * nPair + 1];
    m_pLadder = nullptr;
    m_Action.m_bStarted = m_Action.m_bReverse = m_Action.m_bFlagA = m_Action.m_bFlagB = false;
    // Gives one of eight headings, 0 to 315 degrees in steps of 45.
    m_Facing.SetAngle(static_cast<float>(RandInt(0, 7) * 2 * 22.5));
    m_PrevFacing = m_Facing;
    m_bAlive = false;
    NoteChange();
    if ((IsArmyGeneral() || IsDivisionCommander()) && m_pDivision != nullptr && m_pDivision->m_pCommander != nullptr)
        m_pDivision->m_pCommander->NoteBattleFall();
    ReleaseAttackers();
    return true;
}

bool CUnit::LeaveBattlefield()
{
    if (m_nUnitType < 0 || m_nUnitType >= TYPE_COUNT) return false;
    UpdateSpeed(0.0);
    m_bActive = false;
    if (!m_bRouted) {
        if (m_pBattalion != nullptr) m_pBattalion->CountCasualty(*this);
        else {
            m_bRouted = true;
            NoteChange();
        }
    }
    ReleaseAttackers();
    m_Action.SetTarget(this, nullptr, false, false);
    // The cells are given up first. The position is then cleared with registration switched off,
    // so the unit does not enter the cells again at a place that is not on the field.
    if (m_pBattlefield != nullptr) m_pBattlefield->UpdateUnitCells(UNIT_UNREGISTERED_RECT, this);
    SetPosition(CVector2D(PT2I_NONE), false, true);
    HideMarkers();
    return true;
}

// False means the unit cannot react at all: climbing, falling, routed or without hit points. Every
// other outcome is true, including the one where the evade roll makes it do nothing.
bool CUnit::ReactToAttack(CUnit* pAttacker)
{
    if ((m_nStructureFlags & (UNIT_CLIMBING | UNIT_FALLING)) != 0 || m_bRouted || m_nHitPoints <= 0) return false;
    const int d = MATH_GetPointDistance(m_ptPosition, pAttacker->GetPosition());
    if (IsMissileType()) {
        if (RandInt(1, 100) < 51) TryStepBack(2);
        else SetActionType(6);
        m_bActNow = true;
        return true;
    }
    if (IsChargeable() && m_nReactTicks < 1 && RandInt(1, 100) < GetMeleeWinChance(pAttacker, d)) {
        TryStepBack(2);
        // For as long as this count stays above 0 the unit cannot take this branch again. Allies
        // who step back with it get no count, so they remain free to react to an attack of their
        // own.
        m_nReactTicks = 10;
        for (CUnit* pAlly : m_NearbyFriends) {
            const CRect around(m_rcRegistered.left - 1, m_rcRegistered.top - 1, m_rcRegistered.right + 1,
                               m_rcRegistered.bottom + 1);
            // Only allies standing within one unit of this one's registered rectangle and facing
            // the same quarter give way with it.
            if (pAlly != this && around.Contains(pAlly->GetPosition()) && pAlly->IsChargeable() &&
                pAlly->m_nReactTicks < 1 && pAlly->m_Facing.GetCompass4() == m_Facing.GetCompass4())
                pAlly->TryStepBack(2);
        }
        m_bActNow = true;
        return true;
    }
    if (RandInt(1, 100) <= GetEvadeChance(pAttacker)) return true;
    const int nEngage = GetEngageRange();
    // With an engage range of 20, an attacker at 14 to 20 is taken on in melee, and one at 13 or
    // less makes the unit step back. Beyond 20 the unit stops where it stands, unless it is out of
    // the attacker's range too and its division type is 128.
    if (d > nEngage) {
        if (!(d > pAttacker->GetEngageRange() && GetDivisionType() == 128)) {
            m_Action.m_ptPosition = m_ptPosition;
            SetActionType(1);
        }
    } else if (d > nEngage - 7) {
        m_Action.SetTarget(this, pAttacker, true, true);
        m_pGoal = nullptr;
        SetActionType(IsMissileType() ? 11 : 7);
        m_bEngaged = true;
        m_bRunning = false;
        m_bActNow = true;
        return true;
    } else {
        TryStepBack(2);
        if (pAttacker->m_bAlive && !pAttacker->IsDying() && IsChargeable()) TryStepBack(2);
    }
    m_bActNow = true;
    return true;
}
