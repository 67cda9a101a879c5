// CDDDlgSaveGameVRS: this game's save-game dialog: the panel with its five slot rows, input and slide.
#pragma once

#include "MainCode/Shell/DDDlgSaveGame.h"
#include "Math/Pt2i.h"

class CDDDlgSaveGameVRS : public CDDDlgSaveGame {
public:
    static constexpr int PANEL_ID = 0;
    static constexpr int RETURN_BUTTON_ID = 1;
    static constexpr int DELETE_BUTTON_ID = 2;
    static constexpr int EMPTY_MARK_ID = 5;
    static constexpr int LATEST_MARK_ID = 11;
    static constexpr int PORTRAIT_ID = 78;
    static constexpr int FLAG_BACKGROUND_ID = 84;
    static constexpr int FLAG_ID = 90;
    static constexpr int SLIDE_DISTANCE = 700;
    static constexpr int ARRIVAL_SOUND = 15;
    static constexpr const char* SAVE_FAILED_TEXT = "LOCALTEXT_VRS_SAVEGAME_SAVE_FAILED";

    explicit CDDDlgSaveGameVRS(CSaveGameSource* pOwnerMode);

    void Init() override;
    int HandleDialogClosing(CDDDialog* pChild) override;
    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam,
                                     bool& bPassOn) override;
    void UpdateAnimation() override;
    void ShowSlot(int nSlot, const CSavedGameSlotInfo& info) override;

    static int SlotPanelID(int nSlot) { return SLOT_PANEL_ID + nSlot; }
    bool IsSlidingIn() const { return m_bSlidingIn; }
    // True when the last save the player asked for failed; its message shows on the panel.
    bool HasSaveFailed() const { return m_bSaveFailed; }

private:
    void MakeSlotPanel(int nSlot, int nY);
    void ShowLatestMark();
    void SetDeleteEnabled(bool bEnabled);
    void OnDeleteAnswered();
    void OnNameEntered(const char* pszName);
    void SetRowVisible(int nSlot, bool bVisible);
    // A row picture's image set, keyed by its file so that rows never show each other's pictures.
    CDDImageSet* RowPicture(const char* pszPath);

    CPt2i m_panelPos;
    bool m_bSaveFailed = false;
};
