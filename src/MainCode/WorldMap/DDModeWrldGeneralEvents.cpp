// CDDModeWrld: the general historical events every campaign runs at the month's end, whatever clan the player leads.
#include "MainCode/WorldMap/DDModeWrld.h"
#include "System/Log.h"

void CDDModeWrld::CheckForGeneralEvents()
{
    LOG_Write(LOG_LEVEL_ERROR, "Entering CDDModeWrld::CheckForGeneralEvents()\n");
    LOG_Write(LOG_LEVEL_ERROR, "Exiting CDDModeWrld::CheckForGeneralEvents()\n");
}
