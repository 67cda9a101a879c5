// CDlgNewNation: the message that a clan was founded by splitting off from another: the fields the world map sets.
#pragma once

#include "Engine/DDDialog.h"

constexpr int DIALOG_ID_NEW_NATION = 105;

class CDlgNewNation : public CDDDialog {
public:
    explicit CDlgNewNation(const char* pszBackgroundPath = "")
        : CDDDialog(pszBackgroundPath, CPt2i(213, 171), -1, DIALOG_ID_NEW_NATION, false)
    {
    }

    int m_nNewClanId = -1;
    int m_nOldClanId = -1;
};
