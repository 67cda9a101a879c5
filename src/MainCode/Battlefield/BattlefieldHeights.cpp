// CBattlefield: the ground height at a point.
#include "MainCode/Battlefield/Battlefield.h"

#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Units/Unit.h"

// Finds the height at a point from the structures first and from the height map only if no
// structure gave one. With structures wanted, the one the unit stands on sets a first value, and a
// structure standing at the point replaces it if higher. The shift by half the map's size applies
// to the map lookup alone.
double CBattlefield::GetAltitude(const CPt2i& point, bool bShifted, bool bWithStructures, const CUnit* pUnit) const
{
    double h = 0.0;
    bool bFound = false;
    if (bWithStructures)
    {
        if (pUnit && pUnit->m_pStandingOn)
        {
            h = pUnit->m_pStandingOn->GetAltitudeAt(point) - pUnit->m_pStandingOn->m_nHeight;
            bFound = true;
        }
        CTerrainList& standing = m_StandingScratch;
        standing.Clear();
        CollectStandingStructuresAt(point, standing, false);
        for (const CTerrain* pTerrain : standing)
            if (pTerrain->GetAltitudeAt(point) > h)
            {
                h = pTerrain->GetAltitudeAt(point);
                bFound = true;
            }
        standing.Clear();
    }
    if (bFound)
        return h;
    const CPt2i mapPoint = bShifted ? point - CPt2i(m_nWidth / 2, m_nHeight / 2) : point;
    return m_BattlefieldInfo.m_AltitudeMap.GetAltitude(mapPoint, true);
}
