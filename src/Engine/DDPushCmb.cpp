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
    // A picture of two cells (normal, pressed) shows its second cell pressed; a picture of one cell keeps it.
    const CDDImageSet* pSet = GetImageSet();
    const int nColumns = pSet ? pSet->GetColumns() : BUTTON_COLUMN_PRESSED + 1;
    const int nPressed = nColumns > BUTTON_COLUMN_PRESSED    ? BUTTON_COLUMN_PRESSED
                         : nColumns > BUTTON_COLUMN_HIGHLIGHTED ? BUTTON_COLUMN_HIGHLIGHTED
                                                                : BUTTON_COLUMN_NORMAL;
    ShowState(bOn ? nPressed : BUTTON_COLUMN_NORMAL, bOn);
}
