// CDlgBreakTreaty: a computer clan broke treaties with the player (kinds 1 military, 2 political, 3 trade).
#pragma once

#include "Engine/DDDialog.h"
#include "Math/IntList.h"

constexpr int DIALOG_ID_BREAK_TREATY = 110;

class CDlgBreakTreaty : public CDDDialog {
public:
    explicit CDlgBreakTreaty(const char* pszBackgroundPath = "")
        : CDDDialog(pszBackgroundPath, CPt2i(213, 171), -1, DIALOG_ID_BREAK_TREATY, false)
    {
    }

    int m_nClanId = -1;
    CIntList m_Kinds;
};
