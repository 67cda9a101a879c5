// CDlgNationElimination: the message that a clan lost its last castle, peacefully or by force.
#pragma once

#include <string>

#include "Engine/DDDialog.h"

constexpr int DIALOG_ID_NATION_ELIMINATION = 102;

class CDlgNationElimination : public CDDDialog {
public:
    explicit CDlgNationElimination(const char* pszBackgroundPath = "")
        : CDDDialog(pszBackgroundPath, CPt2i(213, 171), -1, DIALOG_ID_NATION_ELIMINATION, false)
    {
    }

    bool m_bPeaceful = false;
    int m_nLostClanId = -1;
    int m_nWinnerClanId = -1;
    std::string m_strMessageKey;
};
