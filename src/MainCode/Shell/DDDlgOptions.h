// CDDDlgOptions: the options dialog's base: the values being edited, the slider arithmetic, applying
// a page's settings to the options record and the sound manager, and writing the options file.
#pragma once

#include "Engine/DDDialog.h"

class CDDDlgOptions : public CDDDialog {
public:
    static constexpr int PAGE_MENU = -1;
    static constexpr int PAGE_SOUND = 0;
    static constexpr int PAGE_VIDEO = 1;
    static constexpr int PAGE_GAMEPLAY = 2;
    // Sprite ids the base reads.
    static constexpr int CHECK_MUSIC = 6;
    static constexpr int CHECK_EFFECTS = 7;
    static constexpr int CHECK_FILTERING = 18;
    static constexpr int CHECK_FOG = 19;
    static constexpr int CHECK_DETAIL = 20;
    static constexpr int CHECK_COMPRESSION = 21;
    static constexpr int MIN_GAME_SPEED = 20;
    static constexpr int MAX_GAME_SPEED = 150;
    static constexpr int MIN_LEVEL = 1;
    static constexpr int MAX_LEVEL = 10;

    // Dialog id 0 at (0, 0); the levels from the sound manager (or the options), the speeds from the
    // options.
    CDDDlgOptions();
    // Writes the options file.
    ~CDDDlgOptions() override;

    virtual void BuildVideoPage() = 0;
    virtual void BuildSoundPage() = 0;
    virtual void BuildGameplayPage() = 0;
    virtual void UpdateAnimation() = 0;
    virtual void ApplyVideo();
    virtual void ApplySound();
    virtual void ApplyGameplay();
    virtual void RestoreDefaultSound();

    // The animation, then the base's hover step.
    void SpecificAction() override;
    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam,
                                     bool& bPassOn) override;
    // The return button: back to the menu and the panel slides up; the dialog closes at the end.
    void StartClosing();

    // Slider arithmetic over a track with left edge nTrackX and width nWidth: a knob's x runs from
    // nTrackX - 8 to nTrackX + nWidth - 8.
    static int ClampKnob(int nKnobX, int nTrackX, int nWidth);
    static int SliderToValue(int nKnobX, int nTrackX, int nWidth);
    static int ValueToSlider(int nLevel, int nTrackX, int nWidth);
    // The game-speed slider runs the other way: its right end is the fastest (20 ms per step).
    static int SliderToGameSpeed(int nKnobX, int nTrackX, int nWidth);
    static int GameSpeedToSlider(int nGameSpeed, int nTrackX, int nWidth);
    // The level 1 to 10 whose volume lies nearest to a sound-manager level.
    static int VolumeToLevel(int nVolume);

    int GetPage() const { return m_nPage; }
    int GetMusicLevel() const { return m_nMusicLevel; }
    int GetEffectsLevel() const { return m_nEffectsLevel; }
    int GetGameSpeed() const { return m_nGameSpeed; }
    int GetScrollLevel() const { return m_nScrollLevel; }
    bool IsSlidingIn() const { return m_bSlidingIn; }
    bool IsClosingAsked() const { return m_nClosingAsked == 0; }

protected:
    bool IsChecked(int nSpriteID) const;
    void SetChecked(int nSpriteID, bool bChecked);
    // The levels of the sound manager now (of the options without one).
    void ReadSoundLevels();
    void RestartAnimation();

    int m_nPage = PAGE_MENU;
    int m_nDraggedKnob = -1;
    int m_nMusicLevel = MAX_LEVEL;
    int m_nEffectsLevel = MAX_LEVEL;
    int m_nGameSpeed = MIN_GAME_SPEED;
    int m_nScrollLevel = 0;
    bool m_bSlidingIn = true;
    int m_nClosingAsked = -1;
    uint32_t m_nAnimationStart = 0;
    bool m_bArrivalSoundPlayed = false;
    CPt2i m_panelPos;
    CPt2i m_itemOffset;
};
