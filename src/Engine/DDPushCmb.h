// CDDPushCmb: a push button, whose cell columns are 0 normal, 1 highlighted and 2 pressed (a picture of two
// cells: 0 normal, 1 pressed).
#pragma once

#include "Engine/DDCmb.h"

class CDDPushCmb : public CDDCmb {
public:
    CDDPushCmb(int nID, int x, int y, int nLayer, CDDImageSet* pImageSet);
    ~CDDPushCmb() override = default;

    // The pressed column (2, or 1 of a two-cell picture) and the highlighted label, or column 0 and the
    // normal label.
    void SetPressed(bool bOn) override;
};
