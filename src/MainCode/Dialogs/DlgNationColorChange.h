// CDlgNationColorChange: a clan wears a new colour: its name, castle count, population and new banner.
// A click closes it.
#pragma once

#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/EventBoxKit.h"

class CNation;

constexpr int DIALOG_ID_NATION_COLOR_CHANGE = 43;

class CDlgNationColorChange : public CDDDlgClickableImage {
public:
    static constexpr const char* BACKGROUND = "images\\wrld\\dlgEventWithOptions_bkgndRiseNation.bmp";

    explicit CDlgNationColorChange(const CNation& clan);

    int m_nClanId = -1;
    int m_nColourId = -1;
    CDlgShownKeys m_ShownKeys;
};
