// CDlgHelp: a screen's help as full-screen pages: the first slides in with a sound, buttons leaf, a click or Esc closes.
#pragma once

#include <cstdint>

#include "Engine/DDDialog.h"

class CDDCmb;

constexpr int DIALOG_ID_HELP = 56;

class CDlgHelp : public CDDDialog {
public:
    static constexpr int MAX_PAGES = 100;
    static constexpr int HOTKEY_TEXT_ID = 5;
    static constexpr int BUTTON_SET_ID = 101;
    static constexpr int NEXT_BUTTON_ID = 101;
    static constexpr int PREV_BUTTON_ID = 102;
    static constexpr int PAGE_LAYER = 10;
    static constexpr int TOP_LAYER = 32667;
    static constexpr int SLIDE_TIME = 1000;
    static constexpr int NEXT_BUTTON_DX = 800;
    static constexpr int BUTTON_Y = 728;
    static constexpr int ARRIVAL_SOUND_ID = 15;
    static constexpr const char* ARRIVAL_SOUND = "sound\\cmn\\effects\\cmnl_sfx_AnimatedPopUpFinishMoving.wav";

    // Help kinds: 0 world map, 1 palace, 2 city, 3 deployment, 4 battle.
    explicit CDlgHelp(int nHelpKind);

    // The page name of a kind ("wrld_mode_pg"...); null for an unknown kind.
    static const char* GetPageName(int nHelpKind);

    void SpecificAction() override;
    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam,
                                     bool& bPassOn) override;

    int GetHelpKind() const { return m_nHelpKind; }
    int GetPageCount() const { return m_nPageCount; }
    // Pages that were loaded: at most MAX_PAGES of those counted.
    int GetLoadedPages() const { return m_nLoadedPages; }
    int GetCurrentPage() const { return m_nCurrentPage; }
    bool IsSlidIn() const { return m_bSlidIn; }
    bool IsSoundPlayed() const { return m_bSoundPlayed; }

private:
    void BuildPages();
    void BuildButtons();
    void ShowPage(int nPage);
    CDDCmb* GetButton(int nID) const;
    bool IsShownButtonAt(int nID, const CPt2i& pt) const;

    int m_nHelpKind = 0;
    int m_nPageCount = 0;
    int m_nLoadedPages = 0;
    int m_nCurrentPage = 0;
    uint32_t m_nOpenedAt = 0;
    bool m_bSlidIn = false;
    bool m_bSoundPlayed = false;
};
