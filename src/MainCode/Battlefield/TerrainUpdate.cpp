// CTerrain: the per-frame update (animation frames, switching between states), damage and heights.
#include "MainCode/Battlefield/Terrain.h"

#include <cmath>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/DivList.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "Math/RandStream.h"

namespace {

// The frame lies between the state's first frame (included) and its last (excluded), either way.
bool IsInside(const CTerrainState& state, int nFrame)
{
    // Frames 0 to 3 hold 0, 1 and 2; run backwards from 3 to 0 they hold 3, 2 and 1. With first
    // and last equal no frame is inside.
    if (state.m_nFirstFrame <= state.m_nLastFrame)
        return state.m_nFirstFrame <= nFrame && nFrame < state.m_nLastFrame;
    return state.m_nLastFrame < nFrame && nFrame <= state.m_nFirstFrame;
}

int StepToward(const CTerrainState& state, int nFrame)
{
    // Callers test IsInside first. Given the last frame itself, this would step past it.
    return state.m_nLastFrame >= nFrame ? nFrame + 1 : nFrame - 1;
}

// An angle truncated to whole degrees and brought into [0, 360): a drawn 360 matches a turned 0.
int WholeDegrees(float fAngle)
{
    const double dWhole = std::trunc(static_cast<double>(fAngle));
    if (!std::isfinite(dWhole))
        return 0;
    // The remainder is taken before the conversion, so a huge angle still fits an int. It keeps
    // the sign: -90.5 becomes -90 and then 270.
    const int n = static_cast<int>(std::fmod(dWhole, 360.0));
    return n < 0 ? n + 360 : n;
}

} // namespace

double CTerrain::GetPlatformAltitude() const
{
    if (!IsPlatform() || !m_pBattlefield)
        return 0.0;
    return m_pBattlefield->GetAltitude(m_ptPosition, true, false, nullptr) + m_nHeight + 1000;
}

// Answers the hit points left. With 350 left, damage of 349 leaves 1 and damage of 350 destroys.
// Later hits return at the first test, so attackers are released and defenders shaken only once.
int CTerrain::TakeDamage(int nAmount, CUnit* pAttacker)
{
    if (!m_bDestructible || m_nHitPoints <= 0)
        return m_nHitPoints;
    if (nAmount < m_nHitPoints)
    {
        m_nHitPoints -= nAmount;
        return m_nHitPoints;
    }
    m_nHitPoints = 0;
    // Only the target is set here; StepAnimation makes the change over the following updates.
    if (m_nTargetState != 3)
        m_nTargetState = 3;
    ReleaseAttackers();
    if (HasFlag(TERRAIN_GATE) && pAttacker && pAttacker->m_pArmy && pAttacker->m_pArmy->m_bBesieger)
        ShakeDefenders(*pAttacker);
    return m_nHitPoints;
}

// The attacker must have an army, which TakeDamage checks before the call. Divisions are judged by
// their own position, within 150 units of the attacker along each axis.
void CTerrain::ShakeDefenders(const CUnit& attacker)
{
    CDivList enemies;
    attacker.m_pArmy->GetEnemyDivisions(enemies);
    const CPt2i at = attacker.GetPosition();
    const CRect square(at.x - 150, at.y - 150, at.x + 150, at.y + 150);
    for (CDivision* pDivision : enemies)
        if (pDivision->m_bInPlay && !pDivision->m_bRouted && pDivision->CountUnits() > 0 &&
            square.Contains(pDivision->GetPosition()))
            pDivision->AdjustMorale(-100);
}

void CTerrain::Update()
{
    if (!m_bActive)
        return;
    if (!IsStanding())
        ++m_nDestroyedFrames;
    StepAnimation();
    // Flags are handled before the standing test, so a fallen one still gets its update.
    if (IsFlagObject())
    {
        CTerrainState* pTarget = GetState(m_nTargetState);
        // The draw below happens only when this holds, so changing the condition also shifts the
        // later numbers of the main stream.
        if (m_pBattlefield && pTarget && m_nCurrentState != 4 && m_nTargetState != 4)
            pTarget->m_fSwing = m_pBattlefield->GetWeatherParams().GetWindDirection() +
                                static_cast<float>(MATH_RandInt(-3, 3, RAND_STREAM_MAIN));
        if (HasFlag(TERRAIN_CARRIED_FLAG))
            UpdateCarriedFlag();
        return;
    }
    if (!IsStanding())
        return;
    if (HasFlag(TERRAIN_GATE))
        UpdateGate();
    else if (HasFlag(TERRAIN_CLOSING))
        UpdateClosing();
    else if (HasFlag(TERRAIN_LADDER))
        UpdateLadder();
    else if (HasFlag(TERRAIN_SELF_PLACING))
        UpdateSelfPlacing();
}

// Finds the next frame on the way to the target state: the current state is played to its end,
// then the target from its first frame. With current frames 0 to 3, target frames 10 to 12 and
// frame 1 showing, the answers run 2, 3, 10, 11, 12. Reaching the target's last frame tells
// StepAnimation that the switch is due.
int CTerrain::GetSwitchFrame() const
{
    const CTerrainState* pTarget = GetState(m_nTargetState);
    const CTerrainState* pCurrent = GetState(m_nCurrentState);
    if (!pTarget)
        return m_nAnimFrame;
    if (m_nAnimFrame == pTarget->m_nLastFrame)
        return pTarget->m_bLoop ? pTarget->m_nFirstFrame : pTarget->m_nLastFrame;
    if (IsInside(*pTarget, m_nAnimFrame))
        return StepToward(*pTarget, m_nAnimFrame);
    if (pCurrent && m_nAnimFrame == pCurrent->m_nLastFrame)
        return pTarget->m_nFirstFrame;
    if (pCurrent && IsInside(*pCurrent, m_nAnimFrame))
        return StepToward(*pCurrent, m_nAnimFrame);
    return pTarget->m_nFirstFrame;
}

void CTerrain::StepAnimation()
{
    if (m_nCurrentState == m_nTargetState)
    {
        const CTerrainState* pState = GetState(m_nCurrentState);
        if (!pState)
            return;
        if (m_nAnimFrame == pState->m_nLastFrame)
        {
            // State 3 is only a passage: once its last frame is reached, the structure heads for
            // state 4.
            if (m_nCurrentState == 3)
                m_nTargetState = 4;
            else if (pState->m_bLoop)
                m_nAnimFrame = pState->m_nFirstFrame;
        }
        else
            m_nAnimFrame = IsInside(*pState, m_nAnimFrame) ? StepToward(*pState, m_nAnimFrame) : pState->m_nFirstFrame;
        return;
    }
    const CTerrainState* pTarget = GetState(m_nTargetState);
    // A state the structure lacks (a tree sent to its ruin) is never entered.
    if (!pTarget)
        return;
    const int nNext = GetSwitchFrame();
    if (nNext != pTarget->m_nLastFrame)
    {
        m_nAnimFrame = nNext;
        return;
    }
    // While the angles do not match yet, state and frame both stay as they are, and the next
    // update tries again.
    if (!MaySwitch(*pTarget))
        return;
    // Must come before the assignment below, or the old and the new state passed here would be the
    // same.
    if (m_pBattlefield)
        m_pBattlefield->MoveStructureInCells(this, m_nCurrentState, m_nTargetState);
    m_nCurrentState = m_nTargetState;
    m_nAnimFrame = nNext;
}

bool CTerrain::MaySwitch(const CTerrainState& target) const
{
    // Kinds with none of these flags switch without waiting for any angle.
    if (!HasFlag(0x1301000) && !HasFlag(TERRAIN_LADDER))
        return true;
    // A gate turns only its door (swing); its ruin's tilt would never be reached.
    const bool bSwing = WholeDegrees(m_fSwing) == WholeDegrees(target.m_fSwing);
    if (HasFlag(TERRAIN_GATE))
        return bSwing;
    // Fractions do not count: a tilt of 17.1 matches a target of 17.75.
    return bSwing && WholeDegrees(m_fTilt) == WholeDegrees(target.m_fTilt) &&
           WholeDegrees(m_fRoll) == WholeDegrees(target.m_fRoll);
}
