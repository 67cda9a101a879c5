// CBattlefield: the ground height at a point.
#include "MainCode/Battlefield/Battlefield.h"

#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Units/Unit.h"

double CBattlefield::GetAltitude(const CPt2i& point, bool bShifted, bool bWithStructures, const CUnit* pUnit) const
{
    if (bWithStructures && pUnit && pUnit->m_pStandingOn)
        return pUnit->m_pStandingOn->GetAltitudeAt(point) - pUnit->m_pStandingOn->m_nHeight;
    const CPt2i mapPoint = bShifted ? point - CPt2i(m_nWidth / 2, m_nHeight / 2) : point;
    return m_BattlefieldInfo.m_AltitudeMap.GetAltitude(mapPoint, true);
}
