// CDDPushCmb: a push button, whose cell columns are 0 normal, 1 highlighted and 2 pressed.
#include "Engine/DDPushCmb.h"

#include "Engine/DDImageSet.h"

CDDPushCmb::CDDPushCmb(int nID, int x, int y, int nLayer, CDDImageSet* pImageSet)
    : CDDCmb(nID, x, y, nLayer, pImageSet)
{
    SetPushButton();
}

void CDDPushCmb::SetPressed(bool bOn)
{
    // A picture of two cells (normal and pressed) shows its second cell pressed.
    const CDDImageSet* pSet = GetImageSet();
    const int nPressed = pSet && pSet->GetColumns() == 2 ? BUTTON_COLUMN_HIGHLIGHTED : BUTTON_COLUMN_PRESSED;
    ShowState(bOn ? nPressed : BUTTON_COLUMN_NORMAL, bOn);
}
