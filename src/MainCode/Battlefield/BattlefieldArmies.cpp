// CBattlefield: the armies of the battle with their divisions, battalions and units, and their placing.
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/UnitsInPlay.h"

#include "MainCode/Army/Army.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/RandStream.h"
#include "Math/Vector2D.h"

void CBattlefield::AddArmy(std::unique_ptr<CArmy> pArmy)
{
    CArmy& army = *pArmy;
    if (army.m_bLocalHuman)
        m_pLocalArmy = &army;
    m_Armies.Add(std::move(pArmy));
    for (const auto& pDivision : army.GetDivisions())
    {
        m_Divisions.Add(pDivision.get());
        for (CBattalion* pBattalion : pDivision->m_Battalions)
        {
            m_Battalions.Add(pBattalion);
            for (CUnit* pUnit : pBattalion->m_Units)
            {
                m_Units.Add(pUnit);
                m_bUnitsInPlayStale = true;
                PlaceUnit(*pUnit);
            }
        }
    }
}

const std::vector<CUnit*>& CBattlefield::GetUnitsInPlay()
{
    ForEachUnitInPlay([](CUnit*) {});
    return m_UnitsInPlay;
}

void CBattlefield::PlaceUnit(CUnit& unit)
{
    CPt2i position = FindFreePoint(unit.GetPosition(), &unit, 10000, true);
    bool bPlaced = TryPlaceUnit(unit.m_rcOccupied, position, &unit);
    const CRect offsets(-5, -5, 5, 5);
    for (int i = 0; i < MAX_PLACEMENT_TRIES && !bPlaced; ++i)
    {
        position = position + offsets.GetRandomPoint(RAND_STREAM_MAIN);
        if (!m_rcBounds.Contains(position) && unit.m_pBattalion)
            position = unit.m_pBattalion->m_ptPosition;
        bPlaced = TryPlaceUnit(unit.m_rcOccupied, position, &unit);
    }
    // Both of the unit's positions: the steps move it on from the vector, the queries read the point.
    unit.SetPosition(CVector2D(position), false, true);
    NoteUnitChange();
}

bool CBattlefield::IsPersonCommandingForRelation(const CPerson* pPerson, int nRelation) const
{
    // Without a local army there is no side to relate to (a battle watched or replayed).
    if (!pPerson || !m_pLocalArmy)
        return false;
    for (const CArmy* pArmy : m_Armies)
        for (int nId = 0; nId <= CArmy::MAX_DIVISION_ID; ++nId)
        {
            const CDivision* pDivision = pArmy->GetDivisionById(nId);
            if (pDivision && pDivision->m_pCommander == pPerson &&
                m_pLocalArmy->GetRelation(pArmy->m_nSlot) == nRelation)
                return true;
        }
    return false;
}
