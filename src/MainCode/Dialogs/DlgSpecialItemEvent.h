// CDlgSpecialItemEvent: a special item came to the player's clan: its picture, the bonus-effect icon and its
// description, with the message; in its second form with the giver's portrait. A click closes it.
#pragma once

#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/EventBoxKit.h"

class CPerson;
class CSpecialItem;

constexpr int DIALOG_ID_SPECIAL_ITEM_EVENT = 65;

class CDlgSpecialItemEvent : public CDDDlgClickableImage {
public:
    static constexpr const char* BONUS_ICON = "images\\wrld\\dlgpalace_icon_specialitem_bonus_effect.bmp";
    static constexpr int PICTURE_ID = 20;
    static constexpr int BONUS_ICON_ID = 21;
    static constexpr int DESCRIPTION_ID = 2;
    static constexpr int DESCRIPTION_WIDTH = 210;
    static constexpr int DESCRIPTION_HEIGHT = 100;

    // The owner adds the message (AddMessage).
    CDlgSpecialItemEvent(int nBackgroundFileId, CSpecialItem* pItem);
    // The giver's portrait and the key's message. The box keeps the giver's id only: he may die before it
    // is shown.
    CDlgSpecialItemEvent(int nBackgroundFileId, CSpecialItem* pItem, CPerson* pGiver, const char* pszKey);

    // The message of the first form, beside the item's picture.
    void AddMessage(const char* pszKey);

    int m_nItemId = -1;
    int m_nGiverId = -1;
    CDlgShownKeys m_ShownKeys;

private:
    void AddItem(CSpecialItem* pItem);
};
