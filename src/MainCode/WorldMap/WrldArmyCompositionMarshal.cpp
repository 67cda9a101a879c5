// The marshal of the composed army, the city's existing armies and the OK, cancel and marshal buttons
// that raise, change or drop the army.
#include "MainCode/WorldMap/DDModeWrld.h"

#include "MainCode/WorldMap/WrldArmyComposition.h"

void CDDModeWrld::SelectExistingArmy(int nSpriteId)
{
    (void)nSpriteId;
}

void CDDModeWrld::HighlightPortrait(int nSpriteId)
{
    (void)nSpriteId;
}

void CDDModeWrld::AssignMarshal(CPerson* pPerson)
{
    (void)pPerson;
}

void CDDModeWrld::OnMarshalRelease() {}

void CDDModeWrld::OnArmyOkRelease() {}

void CDDModeWrld::OnArmyCancelRelease() {}
