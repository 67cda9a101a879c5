// CDlgCapitalMoved: the message that a clan moved its capital after losing the old one: the fields the world map sets.
#pragma once

#include "Engine/DDDialog.h"

constexpr int DIALOG_ID_CAPITAL_MOVED = 103;

class CDlgCapitalMoved : public CDDDialog {
public:
    explicit CDlgCapitalMoved(const char* pszBackgroundPath = "")
        : CDDDialog(pszBackgroundPath, CPt2i(213, 171), -1, DIALOG_ID_CAPITAL_MOVED, false)
    {
    }

    int m_nTakenCastleId = -1;
    int m_nNewCapitalId = -1;
    int m_nLostClanId = -1;
    int m_nWinnerClanId = -1;
};
