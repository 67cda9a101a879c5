// CDDModeWrld: an army of the army info panel edited in the army management panel; the city's army icons.
#include "MainCode/WorldMap/DDModeWrld.h"

void CDDModeWrld::EditInfoPanelArmy() {}
void CDDModeWrld::ShowCityArmyIcons(CCastle*, bool) {}
