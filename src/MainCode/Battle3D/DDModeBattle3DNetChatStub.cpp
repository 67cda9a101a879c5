// CDDModeBattle3D: where a received chat line goes until the in-battle chat is built: the log.
#include "MainCode/Battle3D/DDModeBattle3D.h"

#include "System/Log.h"

void CDDModeBattle3D::OnChatMessage(int nPlayerIndex, const char16_t* pszLine)
{
    int nUnits = 0;
    while (pszLine != nullptr && pszLine[nUnits] != 0) ++nUnits;
    LOG_Write(LOG_LEVEL_TRACE, "Chat line of %d units from player index %d\n", nUnits, nPlayerIndex);
}
