// CUnit: the per-tick step of the unit pass: tick slots, the behaviour dispatch, the twenty-tick update,
// momentum and the trail of recent positions.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "Math/MathUtil.h"
#include "Sound/SoundX.h"
#include "System/Log.h"

namespace {

constexpr int SLOT_TICKS = 20;
constexpr int CLOSE_SLOT_TICKS = 5;
constexpr int AMBIENT_MELEE = 9;
constexpr int NEIGHBOURHOOD_MARGIN = 40;
constexpr int TRAIL_SPACING = 30;
constexpr int BLOCKED_LIMIT = 15;
constexpr int MOMENTUM_DECAY = 2;
constexpr int MOMENTUM_CAP = 10;
constexpr int MOUNTED_CHARGE_CAP = 100;
constexpr int CHARGE_CAP = 60;

// The battlefield's collection adds a unit once for every cell it touches; each neighbour is kept once.
void AddEachOnce(const CUnitList& collected, CUnitList& out, unsigned nStamp)
{
    for (CUnit* pUnit : collected) {
        if (pUnit->m_nQueryStamp == nStamp) continue;
        pUnit->m_nQueryStamp = nStamp;
        out.Add(pUnit);
    }
}

} // namespace

void CUnit::Action()
{
    if (LOG_LEVEL_TRACE >= g_nLogThreshold) LOG_Write(LOG_LEVEL_TRACE, "Unit::Action:Entering\n");
    if (!m_bActive) return;
    if (m_pDivision != nullptr && m_pDivision->m_nSpecialState != -1) return;
    UpdateCounters();
    const int nTick = GetBattleTick();
    // Indices past the slot count share the slots, so that every unit of a large battalion gets its update.
    const bool bSlot = m_nIndex >= 0 && nTick % SLOT_TICKS == m_nIndex % SLOT_TICKS;
    const bool bCloseSlot = m_bCloseToEnemies && m_nIndex >= 0 && nTick % CLOSE_SLOT_TICKS == m_nIndex % CLOSE_SLOT_TICKS;
    if (bSlot || m_bActNow || m_nHitPoints <= 0 || m_Action.m_nType == 5 || bCloseSlot) {
        m_bActNow = false;
        if (m_nHitPoints < 1) {
            Die();
        } else {
            if (bSlot) UpdateEveryTwentyTicks();
            RunBehaviour();
        }
    }
    if (m_Action.m_nType == 7 && m_pSound != nullptr) m_pSound->AddAmbientEvent(AMBIENT_MELEE, m_ptPosition);
    m_ptLastPosition = m_ptPosition;
    m_vPrevPosition = m_vPosition;
    MoveStep();
    // The altitude step is part of the simulation, so that slope, slow ground and the level bits never
    // depend on how often the display draws.
    UpdateAltitude();
    UpdateMomentum();
    m_vHeading = m_vPosition - m_vPrevPosition;
    m_nSpeed = static_cast<int>(GetSpeed());
}

void CUnit::UpdateMomentum()
{
    if (m_nMomentum > MOMENTUM_CAP) m_nMomentum -= MOMENTUM_DECAY;
    if (m_vPosition.x == m_vPrevPosition.x && m_vPosition.y == m_vPrevPosition.y) {
        m_nMomentum = static_cast<int>(m_nMomentum * 0.75);
        return;
    }
    int nCap = MOMENTUM_CAP;
    if (m_Action.m_nType == 2) nCap = IsMountedType() ? MOUNTED_CHARGE_CAP : CHARGE_CAP;
    m_nMomentum = std::min(nCap, static_cast<int>(m_vVelocity.GetLength() + m_nMomentum));
}

void CUnit::RunBehaviour()
{
    if (m_nHitPoints < 1) Die();
    switch (m_Action.m_nType) {
    case 0: BHVR_Hold(); break;
    case 1: BHVR_Engage(); break;
    case 2: BHVR_Charge(); break;
    case 3: BHVR_AttackMove(); break;
    case 4: BHVR_Run(); break;
    case 5: BHVR_Rout(); break;
    case 6: BHVR_March(); break;
    case 7: BHVR_Melee(); break;
    case 8: BHVR_Shoot(); break;
    case 11: BHVR_SkirmishMove(); break;
    case 12: BHVR_Walk(); break;
    case 13: BHVR_Advance(); break;
    case 14: BHVR_AttackFlag(); break;
    case 16: BHVR_AttackGate(); break;
    case 18: BHVR_PlaceLadder(); break;
    case 19: BHVR_ClimbLadder(); break;
    default: break;
    }
}

void CUnit::UpdateEveryTwentyTicks()
{
    if (!m_bHoldFormation) {
        SetPosition(m_vPosition, true, UsesNormalFootprint());
        UpdateMeleeReach();
        RecordTrail();
    }
    UpdateMoraleFactor();
    UpdateEndurance();
    CheckRout();
    UpdateFatigue();
    CollectNeighbourhood();
    SetActionFlags(false, false, 0);
    const int nType = m_Action.m_nType;
    if (nType == 19) m_bNeedsOrder = false;
    else if (m_nBlockedCount > BLOCKED_LIMIT && nType != 7 && nType != 8) m_bNeedsOrder = true;
    // A unit that has never had an order has none to take up: its order's target is still the no-point mark,
    // and a path there would lead it off the field.
    if (m_bNeedsOrder && m_Order.m_ptTarget != PT2I_NONE) {
        UpdatePath(false);
        StartNextOrder();
    }
}

void CUnit::CollectNeighbourhood()
{
    m_NearbyFriends.Clear();
    m_NearbyEnemies.Clear();
    if (m_pBattlefield != nullptr) {
        CRect area = m_rcFootprintWide.Translated(m_ptPosition);
        area.Inflate(NEIGHBOURHOOD_MARGIN, NEIGHBOURHOOD_MARGIN);
        static CUnitList s_Friends;
        static CUnitList s_Others;
        s_Friends.Clear();
        s_Others.Clear();
        m_pBattlefield->CollectUnitsInRect(area, &s_Friends, &s_Others, m_nArmySlot);
        const unsigned nStamp = m_pBattlefield->NextQueryStamp();
        AddEachOnce(s_Friends, m_NearbyFriends, nStamp);
        AddEachOnce(s_Others, m_NearbyEnemies, nStamp);
    }
    const int nOwn = m_NearbyFriends.Count(true, true, -1);
    const int nEnemy = m_NearbyEnemies.Count(true, true, -1);
    const int nRatio = nEnemy / (nOwn + 1);
    ScalePressure(nRatio > 1 ? nRatio / 30.0 + 1.0 : static_cast<double>(nRatio) * nRatio);
}

void CUnit::RecordTrail()
{
    if (!m_PathTrail.empty() && MATH_SquaredDistance(*std::prev(m_PathTrail.end()), m_ptPosition) < TRAIL_SPACING * TRAIL_SPACING)
        return;
    m_PathTrail.PushBackKeepingLast(m_ptPosition, TRAIL_LENGTH);
}
