// CDlgBreakTreaty: a computer clan broke treaties with the player: a line for each kind (1 military,
// 2 political, 3 trade) under the clan's banner and name. A click closes it.
#pragma once

#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/EventBoxKit.h"
#include "Math/IntList.h"

class CNation;

class CDlgBreakTreaty : public CDDDlgClickableImage {
public:
    static constexpr const char* BACKGROUND = "images\\wrld\\dlgDivInfo_bkgnd_DlgNotEnoughGold.bmp";
    static constexpr int FIRST_LINE_ID = 2;
    static constexpr int LINE_GAP = 25;

    CDlgBreakTreaty(const CNation& clan, const CIntList& kinds);

    // The line of a kind; null for a kind that has none (its line stays empty).
    static const char* KindKey(int nKind);

    int m_nClanId = -1;
    CIntList m_Kinds;
    CDlgShownKeys m_ShownKeys;
};
