// CArmy: the popup messages it queues for the player.
#include "MainCode/Army/Army.h"

#include <memory>

void CArmy::AddPopupMessage(int nType, const CPerson* pSource)
{
    m_PopupMessages.Add(std::make_unique<CPopupMessageData>(nType, pSource, 0, -1, -1, -1).release());
}
