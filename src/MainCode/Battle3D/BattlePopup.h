// CBattlePopup: a general's popup in the battle: the popup frame with the text id it shows and the value its
// closing reads, its tag and how long it stays before the battle closes it.
#pragma once

#include <cstdint>

#include "MainCode/Dialogs/DlgBttlDivInfo.h"

class CBattlePopup : public CDlgBttlPopup {
public:
    using CDlgBttlPopup::CDlgBttlPopup;

    // Null for any other dialog.
    static CBattlePopup* From(CDDDialog* pDialog) { return dynamic_cast<CBattlePopup*>(pDialog); }

    int m_nTag = 0;
    uint32_t m_dwDisplayTime = 0;
    int m_nTextId = -1;
    // The record's second further value: the division a reserve's popup names.
    int m_nValue = -1;
};
