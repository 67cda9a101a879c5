// CDDDlgOptionsVRS: this game's options dialog: the sliding panel with its menu, the sound, video and
// gameplay pages, and their input.
#pragma once

#include "MainCode/Shell/DDDlgOptions.h"

class CDDCmb;

class CDDDlgOptionsVRS : public CDDDlgOptions {
public:
    // Sprite ids.
    static constexpr int ITEM_SOUND = 0;
    static constexpr int ITEM_VIDEO = 1;
    static constexpr int ITEM_GAMEPLAY = 2;
    static constexpr int PANEL = 4;
    static constexpr int RETURN_BUTTON = 5;
    static constexpr int TRACK_MUSIC = 9;
    static constexpr int TRACK_EFFECTS = 10;
    static constexpr int KNOB_MUSIC = 12;
    static constexpr int KNOB_EFFECTS = 13;
    static constexpr int SOUND_OK = 15;
    static constexpr int SOUND_CANCEL = 16;
    static constexpr int VIDEO_OK = 23;
    static constexpr int VIDEO_CANCEL = 24;
    static constexpr int TRACK_GAME_SPEED = 26;
    static constexpr int TRACK_SCROLL = 27;
    static constexpr int KNOB_GAME_SPEED = 29;
    static constexpr int KNOB_SCROLL = 30;
    static constexpr int GAMEPLAY_OK = 32;
    static constexpr int GAMEPLAY_CANCEL = 33;
    // The panel starts this far above its place; it moves a pixel per millisecond.
    static constexpr int SLIDE_DISTANCE = 700;
    static constexpr int ARRIVAL_SOUND = 15;

    CDDDlgOptionsVRS();
    ~CDDDlgOptionsVRS() override = default;

    void Init() override;
    void BuildVideoPage() override;
    void BuildSoundPage() override;
    void BuildGameplayPage() override;
    void UpdateAnimation() override;
    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam,
                                     bool& bPassOn) override;

    virtual void ShowSoundPage(bool bShow);
    virtual void ShowVideoPage(bool bShow);
    virtual void ShowGameplayPage(bool bShow);
    virtual void ShowMenu(bool bShow);
    virtual void HandleVideoPage(uint32_t nMessage, const CPt2i& pt);
    virtual void HandleSoundPage(uint32_t nMessage, const CPt2i& pt);
    virtual void HandleGameplayPage(uint32_t nMessage, const CPt2i& pt);

private:
    void HandleMenu(uint32_t nMessage, const CPt2i& pt);
    // Shows the page of m_nPage alone (the menu for PAGE_MENU).
    void ShowCurrentPage();
    void BackToMenu();
    void PlaceKnob(int nKnobID, int nTrackID, int nKnobX);
    // A dragged or clicked knob at the mouse: placed and its value taken.
    void MoveKnob(int nKnobID, int nMouseX);
    void PlaceSoundKnobs();
    void PlaceGameplayKnobs();
    void ShowSprites(std::initializer_list<int> ids, bool bShow);
    void ShowTexts(int nFirstID, int nLastID, bool bShow);
    // The button was pressed and the button-up lies on it; it is released either way.
    bool Released(int nButtonID, const CPt2i& pt);
    void Press(int nButtonID);
    CDDCmb* MakeButton(const char* pszPath, int nSetID, int nID, const CPt2i& pos);
    void MakeLabels(int nFirstID, const char* const* pKeys, int nCount, const CPt2i& first, int nStep);
};
