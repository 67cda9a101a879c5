// CDDPushCmb: a push button, whose cell columns are 0 normal, 1 highlighted and 2 pressed.
#include "Engine/DDPushCmb.h"

CDDPushCmb::CDDPushCmb(int nID, int x, int y, int nLayer, CDDImageSet* pImageSet)
    : CDDCmb(nID, x, y, nLayer, pImageSet)
{
    SetPushButton();
}

void CDDPushCmb::SetPressed(bool bOn)
{
    ShowState(bOn ? BUTTON_COLUMN_PRESSED : BUTTON_COLUMN_NORMAL, bOn);
}
