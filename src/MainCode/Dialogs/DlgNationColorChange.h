// CDlgNationColorChange: the message that a clan's colour changed: the fields the world map sets.
#pragma once

#include "Engine/DDDialog.h"

constexpr int DIALOG_ID_NATION_COLOR_CHANGE = 106;

class CDlgNationColorChange : public CDDDialog {
public:
    explicit CDlgNationColorChange(const char* pszBackgroundPath = "")
        : CDDDialog(pszBackgroundPath, CPt2i(213, 171), -1, DIALOG_ID_NATION_COLOR_CHANGE, false)
    {
    }

    int m_nClanId = -1;
    int m_nColourId = -1;
};
