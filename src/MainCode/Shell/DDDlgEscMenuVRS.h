// CDDDlgEscMenuVRS: this game's escape menu: the panel with its four items and return button.
#pragma once

#include "MainCode/Shell/DDDlgEscMenu.h"

// Mouse messages only record a choice and start the slide up, and UpdateAnimation carries the
// choice out once the panel has left the screen, either opening a child dialog, after which the
// panel slides in again, or closing the menu.
class CDDDlgEscMenuVRS : public CDDDlgEscMenu {
public:
    static constexpr int PANEL_ID = 0;
    static constexpr int RETURN_BUTTON_ID = 1;
    // The item ids must stay consecutive: loops run from ITEM_SAVE to ITEM_MAIN_MENU, and
    // positions and labels are counted from ITEM_SAVE.
    static constexpr int ITEM_SAVE = 2;
    static constexpr int ITEM_LOAD = 3;
    static constexpr int ITEM_OPTIONS = 4;
    static constexpr int ITEM_MAIN_MENU = 5;
    static constexpr int SLIDE_DISTANCE = 700;
    static constexpr int ITEM_SPACING = 80;
    static constexpr int GREYED_FONT = 19;
    static constexpr int ARRIVAL_SOUND = 15;
    static constexpr const char* MAIN_MENU_QUESTION = "LOCALTEXT_VRS_ESCMENU_CONFIRM_RETURN_TO_MAIN_MENU";

    CDDDlgEscMenuVRS(bool bSavingAllowed, CDDMode* pOwnerMode);

    void Init() override;
    int HandleDialogClosing(CDDDialog* pChild) override;
    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam,
                                     bool& bPassOn) override;
    void UpdateAnimation() override;

    bool IsItemActive(int nItem) const;

private:
    void CarryOutChoice();
    void PlaceItems(int nPanelY);
};
