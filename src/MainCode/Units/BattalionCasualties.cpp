// CBattalion: the casualty step that counts a unit lost, once.
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"

void CBattalion::CountCasualty(CUnit& unit)
{
    // A unit that routed and then died or left the field is one loss, not two.
    if (unit.m_bRouted) return;
    unit.m_bRouted = true;
    if (m_nUnitsInPlay > 0) --m_nUnitsInPlay;
    ++m_nLostCount;
    int nIndex = 0;
    for (CUnit* pUnit : m_Units)
        if (!pUnit->m_bRouted) pUnit->m_nIndex = nIndex++;
}
