// CDlgConfirmSpecialItem: a merchant offers the player's clan a special item at a price.
#pragma once

#include "MainCode/Dialogs/DlgAbilityQuestion.h"

class CSpecialItem;

constexpr int DIALOG_ID_CONFIRM_SPECIAL_ITEM = 63;

class CDlgConfirmSpecialItem : public CDlgAbilityQuestion {
public:
    static constexpr int BACKGROUND_FILE_ID = 10013;
    static constexpr const char* BONUS_ICON = "images\\wrld\\dlgpalace_icon_specialitem_bonus_effect.bmp";

    CDlgConfirmSpecialItem(CSpecialItem* pItem, int nPrice);

    int m_nItemId = -1;
    int m_nPrice = 0;
};
