// CUnit: the altitude step that follows the ground, and the display update.
#include <cmath>

#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Battlefield/TerrainList.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/UnitLadder.h"
#include "System/Log.h"

namespace {

constexpr double WALL_UPPER_HEIGHT = 148.0;
// The trace line of the altitude step, checked against the threshold before any formatting: the step
// runs for every unit in every frame.
void TraceAltitude(const char* pszLine)
{
    if (LOG_LEVEL_TRACE >= g_nLogThreshold) LOG_Write(LOG_LEVEL_TRACE, "%s", pszLine);
}
} // namespace

void CUnit::UpdateAltitude()
{
    TraceAltitude("Unit::UpdateAltitude:Entering\n");
    const bool bClimbingOrOnLadder = (m_nStructureFlags & (UNIT_CLIMBING | UNIT_FALLING)) != 0 || m_pLadder != nullptr;
    if (m_pBattlefield == nullptr || (!bClimbingOrOnLadder && m_ptPosition == m_ptLastPosition &&
                                      m_dLastAltitude != UNIT_ALTITUDE_UNKNOWN && !m_bAltitudeDirty)) {
        TraceAltitude("Unit::UpdateAltitude:Leaving\n");
        return;
    }
    m_bAltitudeDirty = false;
    const double dGround = m_pBattlefield->GetAltitude(m_ptPosition, false, true, this);
    m_dLastAltitude = m_dHeight;
    double dAltitude = dGround;
    if ((m_nStructureFlags & UNIT_FALLING) != 0) {
        m_dFallSpeed -= 0.5886;
        dAltitude = m_dLastAltitude + m_dFallSpeed;
        if (dAltitude <= dGround) {
            dAltitude = dGround - 2.0;
            m_nStructureFlags &= ~(UNIT_FALLING | UNIT_UPPER_LEVEL | UNIT_ON_STRUCTURE);
        }
    } else if (m_pLadder != nullptr && (m_nStructureFlags & UNIT_CLIMBING) != 0) {
        // On the ladder the climber stands on its rungs: it rises with its way up to the ladder's top.
        dAltitude = UNIT_GetLadderClimbHeight(m_pBattlefield, *m_pLadder, m_ptPosition) + 5.0;
    } else {
        static CTerrainList s_Standing;
        s_Standing.Clear();
        m_pBattlefield->CollectStandingStructuresAt(m_ptPosition, s_Standing, true);
        m_pStandingOn = s_Standing.GetCount() > 0 ? s_Standing.GetAt(0) : nullptr;
        s_Standing.Clear();
        if (m_pStandingOn == nullptr) {
            m_nStructureFlags &= ~(UNIT_ON_STRUCTURE | UNIT_UPPER_LEVEL);
        } else if (m_pStandingOn->IsWallLike()) {
            // A wall has two levels over the ground: its walk on top, 148 up, and its foot. A unit stays up
            // while it was up and its last altitude lies above half that height.
            const double dFoot = m_pBattlefield->GetAltitude(m_ptPosition, false, false, this);
            const bool bUpper = (m_nStructureFlags & UNIT_UPPER_LEVEL) != 0 && m_dLastAltitude > 0.0 &&
                                m_dLastAltitude >= dFoot + WALL_UPPER_HEIGHT / 2;
            dAltitude = bUpper ? dFoot + WALL_UPPER_HEIGHT : dFoot;
            m_nStructureFlags |= UNIT_ON_STRUCTURE;
            if (!bUpper) m_nStructureFlags &= ~UNIT_UPPER_LEVEL;
        } else {
            // Keeps, gates and platforms: the height over the structure, on its one level.
            m_nStructureFlags = (m_nStructureFlags | UNIT_ON_STRUCTURE) & ~UNIT_UPPER_LEVEL;
        }
    }
    m_dHeight = dAltitude;
    m_bOnSlowGround = m_pBattlefield->GetGround().IsSlowGround(m_ptPosition);
    const bool bWholeChanged = std::floor(dAltitude) != std::floor(m_dLastAltitude);
    if (m_nSlopeHold == 0 || bWholeChanged) m_dSlope = dAltitude - m_dLastAltitude;
    else --m_nSlopeHold;
    if (m_dSlope != 0.0 && bWholeChanged) m_nSlopeHold = 24;
    TraceAltitude("Unit::UpdateAltitude:Leaving\n");
}

void CUnit::UpdateDisplay()
{
    UpdateMapMarker();
}
