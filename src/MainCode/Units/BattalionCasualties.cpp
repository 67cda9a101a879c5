// CBattalion: the casualty step that counts a unit lost, once.
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/battalion.h"

void CBattalion::CountCasualty(CUnit& unit)
{
    // A unit that routed and then died or left the field is one loss, not two.
    if (unit.m_bRouted) return;
    unit.m_bRouted = true;
    unit.NoteChange();
    if (m_nUnitsInPlay > 0) --m_nUnitsInPlay;
    ++m_nLostCount;
    int nIndex = 0;
    for (CUnit* pUnit : m_Units)
        if (!pUnit->m_bRouted) pUnit->m_nIndex = nIndex++;
    // The last unit in play lost (killed or gone without routing first): the division loses the battalion,
    // as when its last unit routs, so that a division cut down to the last man leaves the battle.
    if (m_nUnitsInPlay == 0 && m_pDivision != nullptr) m_pDivision->OnBattalionLost(*this);
}
