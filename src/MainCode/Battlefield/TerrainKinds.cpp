// CTerrain: the kinds that change state by the units around them: gates, closing structures, ladders,
// carried flags and self-placing objects.
#include "MainCode/Battlefield/Terrain.h"

#include <algorithm>
#include <cmath>

#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/UnitList.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"

namespace {

// The sign of fmod follows its first argument, so a negative rest is lifted by a full turn: -30
// gives 330 and 725 gives 5.
double TerrainKindsNormalise(double dAngle)
{
    dAngle = std::fmod(dAngle, 360.0);
    return dAngle < 0.0 ? dAngle + 360.0 : dAngle;
}

// The lists of the gate checks, filled and emptied every frame without allocating again.
CUnitList& OwnUnitsScratch()
{
    // One list serves all structures, so a user must clear it before filling it and must not call
    // another user of the same list while still reading it.
    static CUnitList list;
    return list;
}

CUnitList& OtherUnitsScratch()
{
    static CUnitList list;
    return list;
}

} // namespace

void CTerrain::SetOperator(CUnit* pUnit, int nState)
{
    m_pOperator = pUnit;
    // The operator and the height are set whatever SetTargetState makes of nState.
    SetTargetState(nState);
    m_nHeight = 20;
}

void CTerrain::ReleaseOperator()
{
    m_pOperator = nullptr;
    m_nHeight = 5;
    if (m_nTargetState != 3)
        m_nTargetState = 2;
}

void CTerrain::SetStateSwing(int nState, float fAngle)
{
    if (CTerrainState* pState = GetState(nState))
        pState->m_fSwing = fAngle;
}

// The share of the way is measured by the swing angle. Going from state 0 at 0 degrees to state 1
// at 90, a swing of 30 gives 1/3 with bOpen and 2/3 without.
double CTerrain::GetOpenness(bool bOpen) const
{
    if (m_nCurrentState == 4)
        return bOpen ? 1.0 : 0.0;
    // State 2 at rest has no case here and falls through: its range is 0 and it counts as closing,
    // which gives 1.0 with bOpen and 0.0 without.
    if (m_nCurrentState == m_nTargetState)
    {
        if (m_nCurrentState == 0)
            return bOpen ? 0.0 : 1.0;
        if (m_nCurrentState == 1 || m_nCurrentState == 3)
            return bOpen ? 1.0 : 0.0;
    }
    const CTerrainState* pCurrent = GetState(m_nCurrentState);
    const CTerrainState* pTarget = GetState(m_nTargetState);
    // A missing state stands in with -1, which is normalised to 359 degrees.
    const double b = TerrainKindsNormalise(pCurrent ? pCurrent->m_fSwing : -1.0);
    const double c = TerrainKindsNormalise(pTarget ? pTarget->m_fSwing : -1.0);
    double dRange = std::fabs(c - b);
    if (dRange > 180.0)
        dRange = 360.0 - dRange;
    // Two states of one swing (database objects): there is no way between them, so nothing has moved.
    const double f = dRange > 0.0 ? std::fabs(m_fSwing - b) / dRange : 0.0;
    // Heading for state 1, 3 or 4 is opening, for 0 or 2 closing. When the direction asked for is
    // the opposite one, the remainder of the way is the answer.
    const bool bOpening = m_nTargetState == 1 || m_nTargetState == 3 || m_nTargetState == 4;
    return bOpening == bOpen ? f : 1.0 - f;
}

bool CTerrain::IsBarred() const
{
    return m_nHitPoints > 0 && m_nCurrentState == 0 && GetOpenness(true) < 0.5;
}

bool CTerrain::IsTargetAreaOccupied() const
{
    if (HasFlag(TERRAIN_FLAG_OBJECT | TERRAIN_CAMP) || !m_pBattlefield)
        return false;
    const CTerrainState* pTarget = GetState(m_nTargetState);
    if (!pTarget)
        return false;
    CUnitList& units = OtherUnitsScratch();
    bool bOccupied = false;
    for (const CRect& rc : pTarget->m_Footprint)
    {
        units.Clear();
        // The same list is passed for both sides, so units of any army count as occupying the
        // area.
        m_pBattlefield->CollectUnitsInRect(rc, &units, &units, 0);
        bOccupied = bOccupied || units.GetSize() > 0;
    }
    units.Clear();
    return bOccupied;
}

double CTerrain::TurnStep(int nSpeed, double dTarget, double dCurrent)
{
    if (dTarget == dCurrent || nSpeed == 0)
        return 0.0;
    // The difference is brought into the half turn either way. Target 350 and current 10 give 340,
    // then -20, so the step is about -13.3 at speed 164 and -6.7 at 82.
    double d = TerrainKindsNormalise(dTarget - dCurrent);
    if (d > 180.0)
        d -= 360.0;
    return d * 2.0 / 3.0 * std::min(nSpeed, 164) / 164.0;
}

void CTerrain::CountUnitsNear(const CRect& area)
{
    CUnitList& own = OwnUnitsScratch();
    CUnitList& others = OtherUnitsScratch();
    own.Clear();
    others.Clear();
    if (m_pBattlefield)
        m_pBattlefield->CollectUnitsInRect(area, &own, &others, m_nArmySlot);
    // The collection lists a unit once per cell it touches; the gate counts each unit once.
    const unsigned nStamp = m_pBattlefield ? m_pBattlefield->NextQueryStamp() : 0;
    // Both lists are counted with one stamp, so a unit found in both would count only as an own
    // one, since that list comes first.
    const auto CountFit = [nStamp](const CUnitList& list) {
        int nCount = 0;
        for (const CUnit* pUnit : list)
        {
            if (pUnit->m_nQueryStamp == nStamp || !pUnit->IsFit())
                continue;
            pUnit->m_nQueryStamp = nStamp;
            ++nCount;
        }
        return nCount;
    };
    m_nOwnUnitsNear = CountFit(own);
    m_nOtherUnitsNear = CountFit(others);
    // Emptied at once so that no unit pointers stay in the shared lists until the next check.
    own.Clear();
    others.Clear();
}

// Relies on the counts CountUnitsNear has just taken, so the callers run that first.
void CTerrain::CloseWhenLeft()
{
    if (m_nCurrentState != 1 || m_nHitPoints <= 0)
        return;
    // The units are not looked at while the delay runs: a delay of 3 uses up three passes and the
    // fourth is the first that can close.
    if (m_nCloseDelay > 0)
        --m_nCloseDelay;
    else if (m_nOwnUnitsNear == 0 || m_nOtherUnitsNear > 0)
        SetTargetState(0);
}

void CTerrain::UpdateGate()
{
    CRect area = GetShapeBounds(false, 1);
    area.Inflate(200, 200);
    // The area reaches 400 further on the side the gate faces: compass 0 toward smaller y, 1
    // toward larger x, 2 toward larger y, otherwise toward smaller x.
    switch (m_Facing.GetCompass4())
    {
    case 0: area.top -= 400; break;
    case 1: area.right += 400; break;
    case 2: area.bottom += 400; break;
    default: area.left -= 400; break;
    }
    CountUnitsNear(area);
    CloseWhenLeft();
    // With 4 defence points it takes 7 own units to set TERRAIN_GATE_HELD; with none, a single one
    // is enough. Once set, the bit survives a drop below that number as long as others are near,
    // and it is cleared only when they are gone too.
    if (m_nOwnUnitsNear > 1.5 * static_cast<double>(m_DefencePoints.size()))
    {
        m_nFlags |= TERRAIN_GATE_HELD;
        if (m_nOtherUnitsNear > 0)
            m_nFlags |= TERRAIN_ENEMY_AT_GATE;
        else
            m_nFlags &= ~TERRAIN_ENEMY_AT_GATE;
    }
    else if (m_nOtherUnitsNear > 0)
        m_nFlags |= TERRAIN_ENEMY_AT_GATE;
    else
        m_nFlags &= ~(TERRAIN_GATE_HELD | TERRAIN_ENEMY_AT_GATE);
}

void CTerrain::UpdateClosing()
{
    CRect area = GetShapeBounds(false, 1);
    area.Inflate(500, 500);
    CountUnitsNear(area);
    CloseWhenLeft();
}

double CTerrain::GetGroundHeight() const
{
    return m_pBattlefield ? m_pBattlefield->GetAltitude(m_ptPosition, true, false, nullptr) : 0.0;
}

void CTerrain::UpdateLadder()
{
    // CarryLadder turns only the swing of state 0, so it is copied to state 2 on each pass; a
    // ladder let go then keeps the angle at which it was carried.
    if (CTerrainState* pReleased = GetState(2))
        pReleased->m_fSwing = GetState(0) ? GetState(0)->m_fSwing : -1.0f;
    CUnit* pUnit = m_pOperator;
    if (pUnit && (pUnit->m_nStructureFlags & UNIT_CLIMBING))
    {
        if (pUnit->m_bActive || pUnit->m_nHitPoints >= 0)
        {
            // The height the climber must pass is drawn again on each pass, roughly 50 to 75 above
            // the ground. The draw comes from the main stream, so skipping or moving it changes
            // the values that later users of the stream get.
            const int g = 60 + MATH_RandInt(-10, 15, RAND_STREAM_MAIN);
            if (pUnit->m_dHeight > GetGroundHeight() + g)
                m_pOperator = nullptr;
        }
        else
            m_pOperator = nullptr;
        return;
    }
    // An operator who can no longer carry is dropped here only while the ladder is being carried
    // (target state 0); it then goes to state 2 at height 5.
    if (pUnit && pUnit->m_bActive && pUnit->m_nHitPoints > 0)
        CarryLadder(*pUnit);
    else if (pUnit && m_nTargetState == 0)
    {
        m_pOperator = nullptr;
        m_nTargetState = 2;
        m_nHeight = 5;
    }
    // Once the ladder is in state 1 it needs no carrier, so an operator who is not climbing is let
    // go.
    if (m_nCurrentState == 1 && m_pOperator && (m_pOperator->m_nStructureFlags & UNIT_CLIMBING) == 0)
        m_pOperator = nullptr;
    if (m_pOperator || m_nCurrentState == 1)
        return;
    if (m_nTargetState == 1)
    {
        // A ladder left without an operator while being raised goes back to target state 0 if its
        // tilt is still between 0 and 85: at 40 it falls back, at 85 or more it carries on to
        // state 1.
        if (m_fTilt > 0.0f && m_fTilt < 85.0f)
        {
            m_nTargetState = 0;
            m_nHeight = 5;
        }
    }
    else
        m_nHeight = 5;
}

void CTerrain::CarryLadder(CUnit& unit)
{
    if (m_nCurrentState == 1 && m_nTargetState == 1)
        return;
    // ReleaseOperator leaves the target state at 2 or 3, so neither branch below runs for a routed
    // unit.
    if (unit.m_bRouted)
        ReleaseOperator();
    else if ((unit.m_nStructureFlags & UNIT_RAISES_LADDER) && m_nTargetState != 1 && m_nTargetState != 3)
        m_nTargetState = 1;
    if (m_nTargetState == 0)
    {
        if (unit.m_ptSecond != unit.m_ptPosition)
        {
            SetPosition(unit.m_ptPosition);
            m_nHeight = 20;
        }
        // A zero velocity has no direction to turn toward, so the ladder keeps its angle.
        if (unit.HasMoved() && !(unit.m_vVelocity.x == 0.0 && unit.m_vVelocity.y == 0.0))
        {
            const int D = static_cast<int>(unit.m_vVelocity.GetOrientation(8).GetAngle());
            // The ladder turns to the direction opposite the movement, kept within a full turn: 30
            // becomes 210 and 200 becomes 20.
            const int H = D < 180 ? D + 180 : D - 180;
            const float fAngle = static_cast<float>(TerrainKindsNormalise(m_fSwing + TurnStep(unit.m_nSpeed, H, m_fSwing)));
            // Facing, displayed swing and the state's swing get the same angle, so the state's
            // target does not lag behind the ladder as it turns.
            m_Facing.SetAngle(fAngle);
            m_fSwing = fAngle;
            SetStateSwing(m_nTargetState, fAngle);
        }
    }
    else if (m_nTargetState == 1)
        m_nHeight = 5;
}

void CTerrain::UpdateCarriedFlag()
{
    CUnit* pUnit = m_pOperator;
    if (!pUnit)
        return;
    // When the bearer is out of action the flag heads for state 4 and stops following him; the
    // operator pointer is kept.
    if (!(pUnit->m_bActive && pUnit->m_nHitPoints > 0 && pUnit->m_bAlive))
    {
        if (m_nTargetState != 4)
            m_nTargetState = 4;
        return;
    }
    SetPosition(pUnit->m_ptPosition);
    // A rout takes two passes to show: the first requests state 1, and later ones, once it is the
    // target, set its tilt to 45 and turn it with the bearer. Target state 3 is left alone.
    if (pUnit->m_bRouted)
    {
        if (m_nTargetState == 1)
        {
            if (CTerrainState* pLowered = GetState(1))
            {
                pLowered->m_fTilt = 45.0f;
                pLowered->m_fSwing = pUnit->m_Facing.GetAngle();
            }
        }
        else if (m_nTargetState != 3)
            SetTargetState(1);
    }
    if (pUnit->m_ptSecond != pUnit->m_ptPosition && m_nCurrentState != 4 && m_nTargetState != 4)
        SetStateSwing(m_nTargetState, pUnit->m_Facing.GetAngle());
}

void CTerrain::UpdateSelfPlacing()
{
    if (m_nTargetState == 3)
        return;
    // The first pass only requests state 1; the position is looked at from the next pass on.
    if (m_nTargetState != 1)
    {
        m_nTargetState = 1;
        return;
    }
    CPt2i best = m_ptPosition;
    for (int i : {-60, 0, 60})
        for (int j : {-60, 0, 60})
        {
            const CPt2i point(m_ptPosition.x + i, m_ptPosition.y + j);
            const double dHeight = m_pBattlefield ? m_pBattlefield->GetAltitude(point, true, false, nullptr) : 0.0;
            if (dHeight < 2147483647.0)
                best = point;
        }
    if (best != m_ptPosition)
        SetPosition(best);
}
