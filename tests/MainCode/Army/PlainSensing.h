// The army's sensing pass written plainly, as the reference of tests and benchmarks: the same layout, then
// every living, unrouted unit of the battlefield tested against every rectangle.
#pragma once

#include <memory>
#include <vector>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"

struct SPlainZone {
    CRect rect;
    CUnitList* pOwn;
    CUnitList* pEnemy;
};

// The zones of the division of the id (-1: every division) laid out anew and filled by the plain scan.
inline void TEST_PlainSensing(CArmy& army, const CBattlefield& field, int nDivisionId,
                              std::vector<SPlainZone>& zones)
{
    zones.clear();
    for (const std::unique_ptr<CDivision>& pDivision : army.GetDivisions()) {
        if (nDivisionId != -1 && pDivision->m_nNumber != nDivisionId)
            continue;
        for (CBattalion* pBattalion : pDivision->m_Battalions) {
            if (pBattalion->m_bOutOfPlay)
                continue;
            pBattalion->LayOutZones(CRect());
            for (int z = 0; z < CBattalion::ZONE_COUNT; ++z)
                for (int k = 0; k < 3; ++k)
                    zones.push_back({pBattalion->m_ZoneRects[z][k],
                                     &pBattalion->m_ZoneUnits[z + CBattalion::ZONE_COUNT][k],
                                     &pBattalion->m_ZoneUnits[z][k]});
        }
        pDivision->SetPerimeters(CRect());
        for (int z = 0; z < 4; ++z)
            for (int k = 0; k < 3; ++k)
                zones.push_back({pDivision->GetZoneRect(z, k), &pDivision->GetZoneList(z, k, false),
                                 &pDivision->GetZoneList(z, k, true)});
    }
    for (CUnit* pUnit : field.GetUnits()) {
        if (!pUnit->m_bAlive || pUnit->m_bRouted)
            continue;
        for (const SPlainZone& zone : zones)
            if (zone.rect.Contains(pUnit->GetPosition()))
                (army.GetRelation(pUnit->m_nArmySlot) == CArmy::RELATION_FRIEND ? zone.pOwn : zone.pEnemy)->Add(pUnit);
    }
}

// Every list of the zones, in order, as plain vectors.
inline std::vector<std::vector<CUnit*>> TEST_ZoneContents(const std::vector<SPlainZone>& zones)
{
    std::vector<std::vector<CUnit*>> contents;
    for (const SPlainZone& zone : zones)
        for (const CUnitList* pList : {zone.pOwn, zone.pEnemy})
            contents.emplace_back(pList->begin(), pList->end());
    return contents;
}
