// CBattlePopup: a general's popup in the battle: the popup frame with the text id it shows and the value its
// closing reads, its tag and how long it stays before the battle closes it.
#pragma once

#include <cstdint>

#include "MainCode/Dialogs/DlgBttlDivInfo.h"
#include "Platform/WindowMessages.h"

class CBattlePopup : public CDlgBttlPopup {
public:
    using CDlgBttlPopup::CDlgBttlPopup;

    // Null for any other dialog.
    static CBattlePopup* From(CDDDialog* pDialog) { return dynamic_cast<CBattlePopup*>(pDialog); }

    // A left or right click anywhere closes it; one outside it still reaches the battle.
    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam,
                                     bool& bPassOn) override
    {
        if (nMessage == MSG_LBUTTONDOWN || nMessage == MSG_RBUTTONDOWN) SetClosing(true);
        return CDlgBttlPopup::SpecificHandleMessage(hWnd, nMessage, wParam, lParam, bPassOn);
    }

    int m_nTag = 0;
    uint32_t m_dwDisplayTime = 0;
    int m_nTextId = -1;
    // The record's second further value: the division a reserve's popup names.
    int m_nValue = -1;
};
