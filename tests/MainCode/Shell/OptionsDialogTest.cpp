// Tests of the options dialog: slider arithmetic, the pages' OK and Cancel, the slide and the file
// written when the dialog goes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "MainCode/Shell/DDDlgOptionsVRS.h"
#include "Platform/MessageCodes.h"
#include "ShellFixture.h"
#include "Sound/SoundX.h"

namespace {

using D = CDDDlgOptionsVRS;

// Track at x 100 with width 91 (offsets 0 to 91 from the left end at 92).
constexpr int TRACK_X = 100;
constexpr int TRACK_W = 91;
// A knob is placed by its left edge and is 16 pixels wide, so it stands 8 pixels left of the point
// it marks: 100 - 8 = 92 at the start of the track.
constexpr int LEFT = TRACK_X - 8;

TEST(OptionsSliderTest, LevelSliders)
{
    // The expected levels fit ten pixels a level, rounded to the nearest: offset 14 is still 1, 15
    // is 2 and 45 is 5. Offset 90 gives 9, and the last pixel, 91, gives 10. Positions off the
    // track count as its nearer end.
    const std::pair<int, int> cases[] = {
        {LEFT - 50, 1}, {LEFT, 1}, {LEFT + 1, 1}, {LEFT + 14, 1}, {LEFT + 15, 2}, {LEFT + 45, 5},
        {LEFT + 90, 9}, {LEFT + 91, 10}, {LEFT + 500, 10}};
    for (const auto& [nKnobX, nLevel] : cases) EXPECT_EQ(D::SliderToValue(nKnobX, TRACK_X, TRACK_W), nLevel) << nKnobX;
    // Each level must survive being placed and read back, or opening the page and pressing OK
    // could shift a setting nobody touched.
    for (int nLevel = 1; nLevel <= 10; ++nLevel)
        EXPECT_EQ(D::SliderToValue(D::ValueToSlider(nLevel, TRACK_X, TRACK_W), TRACK_X, TRACK_W), nLevel) << nLevel;
    EXPECT_EQ(D::ValueToSlider(1, TRACK_X, TRACK_W), LEFT);
    EXPECT_EQ(D::ValueToSlider(10, TRACK_X, TRACK_W), LEFT + TRACK_W);
    EXPECT_EQ(D::ValueToSlider(5, TRACK_X, TRACK_W), LEFT + 50);
    // A level that a hand-edited file put out of range still stays on the track.
    EXPECT_EQ(D::ValueToSlider(0, TRACK_X, TRACK_W), LEFT);
    EXPECT_EQ(D::ValueToSlider(99, TRACK_X, TRACK_W), LEFT + TRACK_W);
    EXPECT_EQ(D::ClampKnob(LEFT - 3, TRACK_X, TRACK_W), LEFT);
    EXPECT_EQ(D::ClampKnob(LEFT + 200, TRACK_X, TRACK_W), LEFT + TRACK_W);
    EXPECT_EQ(D::ClampKnob(LEFT + 20, TRACK_X, TRACK_W), LEFT + 20);
    // A track too narrow to divide.
    EXPECT_EQ(D::SliderToValue(LEFT, TRACK_X, 1), 1);
    // One pixel is the whole width here, so this is already the right end and gives the highest
    // level.
    EXPECT_EQ(D::SliderToValue(LEFT + 1, TRACK_X, 1), 10);
}

// The value falls from 150 at the left to 20 at the right. The expected numbers fit 130 values
// over 90 pixels counted from the right end: offset 45 is 46 pixels from it, 46 * 130 / 90 is
// about 66, and 66 + 20 = 86.
TEST(OptionsSliderTest, GameSpeedSliderRunsBackwards)
{
    const std::pair<int, int> cases[] = {{LEFT - 9, 150}, {LEFT, 150}, {LEFT + 1, 150}, {LEFT + 2, 149}, {LEFT + 45, 86},
                                         {LEFT + 90, 21}, {LEFT + 91, 20}, {LEFT + 300, 20}};
    for (const auto& [nKnobX, nSpeed] : cases)
        EXPECT_EQ(D::SliderToGameSpeed(nKnobX, TRACK_X, TRACK_W), nSpeed) << nKnobX;
    EXPECT_EQ(D::GameSpeedToSlider(20, TRACK_X, TRACK_W), LEFT + TRACK_W); // fastest at the right
    // 5 lies below the range and 400 below lies above it; each is held at the nearer end of the
    // track.
    EXPECT_EQ(D::GameSpeedToSlider(5, TRACK_X, TRACK_W), LEFT + TRACK_W);
    EXPECT_EQ(D::GameSpeedToSlider(150, TRACK_X, TRACK_W), LEFT);
    EXPECT_EQ(D::GameSpeedToSlider(400, TRACK_X, TRACK_W), LEFT);
    // Placing measures from the left over w - 1 steps, reading from the right over w - p: they agree
    // within two steps (the value itself changes only when the knob is moved).
    for (int nSpeed : {21, 60, 85, 149})
        EXPECT_NEAR(D::SliderToGameSpeed(D::GameSpeedToSlider(nSpeed, TRACK_X, TRACK_W), TRACK_X, TRACK_W), nSpeed, 2);
}

TEST(OptionsSliderTest, VolumesGiveTheNearestLevel)
{
    // Level 1 is 8200 and each further level adds 200, so 9000 is level 5. 9050 is nearer to 5,
    // 9100 lies halfway and goes up to 6, and values outside 8200 to 10000 are held at 1 or 10.
    const std::pair<int, int> cases[] = {{8200, 1}, {9000, 5}, {10000, 10}, {9050, 5}, {9100, 6},
                                         {0, 1},    {-5, 1},   {20000, 10}};
    for (const auto& [nVolume, nLevel] : cases) EXPECT_EQ(D::VolumeToLevel(nVolume), nLevel) << nVolume;
}

// Drives a real dialog with mouse messages and a clock that the tests move by hand through s_nNow,
// so the slides take no real time. The dialog reads the options and volumes when it is built, so a
// test sets those before Open.
class OptionsDialogTest : public CShellTest {
protected:
    void SetUp() override
    {
        CShellTest::SetUp();
        ASSERT_TRUE(PLAT_CreateFolders("data/cmn"));
        // The sizes matter as well as the presence of the files: the panel's height of 680, the
        // track's width of 200 and the knob's width of 16 all come back in the positions the tests
        // expect.
        ASSERT_TRUE(WritePicture("images/options/options_PopUp.bmp", 416, 680, 0x00303030));
        ASSERT_TRUE(WritePicture("images/options/options_btn_MenuItem.bmp", 400, 56, 0x00505050));
        ASSERT_TRUE(WritePicture("images/cmn/cmn_btn_Return.bmp", 160, 32, 0x00606060));
        ASSERT_TRUE(WritePicture("images/cmn/dlgoptions_btn_checkbox.bmp", 48, 24, 0x00707070));
        ASSERT_TRUE(WritePicture("images/cmn/cmn_Horizontal_sliding_bar.bmp", 200, 10, 0x00808080));
        ASSERT_TRUE(WritePicture("images/cmn/cmn_Horizontal_Slider.BMP", 16, 28, 0x00909090));
        ASSERT_TRUE(WritePicture("images/cmn/cmn_btn_ok.bmp", 160, 32, 0x00A0A0A0));
        ASSERT_TRUE(WritePicture("images/cmn/cmn_btn_cancel.bmp", 160, 32, 0x00B0B0B0));
    }
    void Open()
    {
        m_pDialog = std::make_unique<CDDDlgOptionsVRS>();
        s_nNow += 700; // the panel has arrived
        m_pDialog->Action();
    }
    void Send(uint32_t nMessage, int x, int y)
    {
        bool bPassOn = false;
        m_pDialog->HandleMessage(nullptr, nMessage, 0, PLAT_MakePointParam(x, y), bPassOn);
    }
    // Moves to the point first, as a real mouse would, so the dialog knows what lies under the
    // pointer before the button goes down.
    void Click(int x, int y)
    {
        Send(MSG_MOUSEMOVE, x, y);
        Send(MSG_LBUTTONDOWN, x, y);
        Send(MSG_LBUTTONUP, x, y);
    }
    // Clicks just inside the top left corner. The ASSERTs leave only this helper and not the
    // calling test, which then continues with the failure recorded.
    void ClickSprite(int nID)
    {
        const CDDSprite* pSprite = m_pDialog->GetSprite(nID);
        ASSERT_NE(pSprite, nullptr);
        ASSERT_FALSE(pSprite->IsHidden()) << nID;
        Click(pSprite->GetX() + 2, pSprite->GetY() + 2);
    }
    // The menu item's left part, clear of the pages' controls.
    void OpenPage(int nItem) { ClickSprite(nItem); }
    // Presses the knob, moves the mouse to x and lets go.
    void Drag(int nKnobID, int x)
    {
        // The knob is gripped 8 pixels in, at its middle, so while it is dragged its left edge
        // stands at the mouse's x less 8, held within the track.
        const CDDSprite* pKnob = m_pDialog->GetSprite(nKnobID);
        const int y = pKnob->GetY() + 2;
        Send(MSG_LBUTTONDOWN, pKnob->GetX() + 8, y);
        Send(MSG_MOUSEMOVE, x, y);
        Send(MSG_LBUTTONUP, x, y);
    }
    // The box's picture has two columns; column 1 is the ticked one.
    bool Checked(int nID) const { return m_pDialog->GetSprite(nID)->GetCol() == 1; }
    int SpriteX(int nID) const { return m_pDialog->GetSprite(nID)->GetX(); }

    std::unique_ptr<CDDDlgOptionsVRS> m_pDialog;
};

TEST_F(OptionsDialogTest, VideoPageShowsAndAppliesTheFilterOnItsOwnBox)
{
    COptionsInfo& options = *GAME_GetOptions();
    options.m_bAnisotropicFiltering = 0;
    options.m_bFog = 1;
    Open();
    OpenPage(D::ITEM_VIDEO);
    EXPECT_EQ(m_pDialog->GetPage(), D::PAGE_VIDEO);
    EXPECT_TRUE(m_pDialog->GetSprite(D::ITEM_VIDEO)->IsHidden());
    // The filtering box shows the better filter's state (not its opposite).
    EXPECT_FALSE(Checked(D::CHECK_FILTERING));
    EXPECT_TRUE(Checked(D::CHECK_FOG));
    // First round: change the boxes and cancel. Neither the options nor the boxes shown on the
    // next visit may keep the change.
    ClickSprite(D::CHECK_FILTERING);
    ClickSprite(D::CHECK_FOG);
    ClickSprite(D::CHECK_DETAIL);
    ClickSprite(D::VIDEO_CANCEL);
    EXPECT_EQ(m_pDialog->GetPage(), D::PAGE_MENU);
    EXPECT_EQ(options.m_bAnisotropicFiltering, 0);
    OpenPage(D::ITEM_VIDEO);
    EXPECT_FALSE(Checked(D::CHECK_FILTERING)); // Cancel put the boxes back
    EXPECT_TRUE(Checked(D::CHECK_FOG));
    ClickSprite(D::CHECK_FILTERING);
    ClickSprite(D::CHECK_FOG);
    ClickSprite(D::CHECK_DETAIL);
    ClickSprite(D::CHECK_COMPRESSION);
    ClickSprite(D::VIDEO_OK);
    // Only OK carries the boxes into the options; the same clicks before Cancel had no effect on
    // them.
    EXPECT_EQ(options.m_bAnisotropicFiltering, 1);
    EXPECT_EQ(options.m_bFog, 0);
    EXPECT_EQ(options.m_bFullSizeTextures, 0);
    EXPECT_EQ(options.m_bBillboardSorting, 0);
    EXPECT_EQ(options.m_bTextureCompression, 0);
}

TEST_F(OptionsDialogTest, SoundPageCancelPutsTheSwitchesBackAndOkAppliesLevels)
{
    COptionsInfo& options = *GAME_GetOptions();
    options.m_nMusicVolume = 9000;
    Open();
    // 9000 is (9000 - 8200) / 200 = 4 steps above level 1.
    EXPECT_EQ(m_pDialog->GetMusicLevel(), 5);
    OpenPage(D::ITEM_SOUND);
    EXPECT_TRUE(Checked(D::CHECK_MUSIC));
    ClickSprite(D::CHECK_MUSIC);
    EXPECT_FALSE(Checked(D::CHECK_MUSIC));
    ClickSprite(D::SOUND_CANCEL);
    EXPECT_EQ(options.m_bMusicOn, 1);
    OpenPage(D::ITEM_SOUND);
    EXPECT_TRUE(Checked(D::CHECK_MUSIC));

    // Drag the effects knob to the left end and beyond: level 1.
    const CDDSprite* pKnob = m_pDialog->GetSprite(D::KNOB_EFFECTS);
    const int nTrackX = m_pDialog->GetSprite(D::TRACK_EFFECTS)->GetX();
    Send(MSG_LBUTTONDOWN, pKnob->GetX() + 8, pKnob->GetY() + 2);
    // Far outside the track, to show that the knob stops at the end while the button is held, and
    // that the drag goes on although the mouse has left the knob.
    Send(MSG_MOUSEMOVE, nTrackX - 300, pKnob->GetY() + 2);
    EXPECT_EQ(SpriteX(D::KNOB_EFFECTS), nTrackX - 8);
    Send(MSG_LBUTTONUP, nTrackX - 300, pKnob->GetY() + 2);
    EXPECT_EQ(m_pDialog->GetEffectsLevel(), 1);
    Send(MSG_MOUSEMOVE, nTrackX + 100, pKnob->GetY() + 2); // dragging has ended
    EXPECT_EQ(SpriteX(D::KNOB_EFFECTS), nTrackX - 8);
    ClickSprite(D::CHECK_MUSIC);
    ClickSprite(D::SOUND_OK);
    // Level 1 is written back as 8200. The music level was not moved, so 5 returns to the 9000 it
    // came from, even though music has been switched off.
    EXPECT_EQ(options.m_nSoundEffectsVolume, 8200);
    EXPECT_EQ(options.m_nMusicVolume, 9000);
    EXPECT_EQ(options.m_bMusicOn, 0);
    EXPECT_EQ(options.m_bSoundEffectsOn, 1);
}

TEST_F(OptionsDialogTest, SoundPageSetsTheSoundManager)
{
    // Chooses SDL's dummy audio driver, so the test runs on a machine without a sound device. It
    // has to be set before Init, when the driver is chosen.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto pSound = std::make_unique<CSoundX>();
    ASSERT_TRUE(SUCCEEDED(pSound->Init(nullptr, true)));
    pSound->SetVolumes(9200, 9200, 9400);
    GAME_SetSound(std::move(pSound));
    Open();
    // These are the volumes just given to the manager: 9200 is level 6 and 9400 is level 7.
    EXPECT_EQ(m_pDialog->GetEffectsLevel(), 6);
    EXPECT_EQ(m_pDialog->GetMusicLevel(), 7);
    OpenPage(D::ITEM_SOUND);
    const CDDSprite* pTrack = m_pDialog->GetSprite(D::TRACK_MUSIC);
    Click(pTrack->GetX() + pTrack->GetWidth() + 20, pTrack->GetY() + 2); // beside the track: nothing
    EXPECT_EQ(m_pDialog->GetMusicLevel(), 7);
    Click(pTrack->GetX() + 100, pTrack->GetY() + 2); // the knob jumps to the click
    // The knob centres itself on the click, hence the 8. Halfway along the 200 pixel track is
    // level 5.
    EXPECT_EQ(SpriteX(D::KNOB_MUSIC), pTrack->GetX() + 100 - 8);
    EXPECT_EQ(m_pDialog->GetMusicLevel(), 5);
    Drag(D::KNOB_MUSIC, 1000);
    EXPECT_EQ(m_pDialog->GetMusicLevel(), 10);
    ClickSprite(D::CHECK_EFFECTS);
    ClickSprite(D::SOUND_OK);
    // Level 10 is volume 10000, and OK has to set it in the running sound manager as well as in
    // the options that are saved.
    EXPECT_EQ(GAME_GetSound()->GetMusicLevel(), 10000);
    EXPECT_FALSE(GAME_GetSound()->IsEffectsOn());
    EXPECT_EQ(GAME_GetOptions()->m_nMusicVolume, 10000);
    EXPECT_EQ(GAME_GetOptions()->m_bSoundEffectsOn, 0);
}

TEST_F(OptionsDialogTest, GameplayKnobsHoldAtTheEndsAndOkApplies)
{
    COptionsInfo& options = *GAME_GetOptions();
    options.m_nGameSpeed = 85;
    options.SetScrollSpeed(4);
    Open();
    OpenPage(D::ITEM_GAMEPLAY);
    const CDDSprite* pSpeedTrack = m_pDialog->GetSprite(D::TRACK_GAME_SPEED);
    EXPECT_EQ(SpriteX(D::KNOB_GAME_SPEED), D::GameSpeedToSlider(85, pSpeedTrack->GetX(), pSpeedTrack->GetWidth()));
    Drag(D::KNOB_GAME_SPEED, 1020);
    EXPECT_EQ(SpriteX(D::KNOB_GAME_SPEED), pSpeedTrack->GetX() + pSpeedTrack->GetWidth() - 8);
    // The right end is the fastest speed and so the smallest number.
    EXPECT_EQ(m_pDialog->GetGameSpeed(), 20);
    ClickSprite(D::GAMEPLAY_CANCEL);
    // Exactly 85 and not a value read back from the knob, which may differ by up to two.
    EXPECT_EQ(m_pDialog->GetGameSpeed(), 85);
    EXPECT_EQ(options.m_nGameSpeed, 85);

    OpenPage(D::ITEM_GAMEPLAY);
    Drag(D::KNOB_GAME_SPEED, 0);
    Drag(D::KNOB_SCROLL, 1020);
    ClickSprite(D::GAMEPLAY_OK);
    EXPECT_EQ(options.m_nGameSpeed, 150);
    EXPECT_EQ(options.GetScrollSpeed(), 10);
}

TEST_F(OptionsDialogTest, ReturnSlidesThePanelUpThenClosesAndTheFileIsWritten)
{
    Open();
    const CDDSprite* pPanel = m_pDialog->GetSprite(D::PANEL);
    EXPECT_EQ(pPanel->GetY(), 0);
    // The items move with the panel at fixed distances from its top: 169 for the sound item, and
    // 80 more for this one.
    EXPECT_EQ(m_pDialog->GetSprite(D::ITEM_VIDEO)->GetY(), 169 + 80);
    ClickSprite(D::RETURN_BUTTON);
    EXPECT_TRUE(m_pDialog->IsClosingAsked());
    s_nNow += 300;
    m_pDialog->Action();
    // The panel moves one pixel for each millisecond, so 300 ms bring it to -300.
    EXPECT_EQ(pPanel->GetY(), -300);
    EXPECT_EQ(m_pDialog->GetSprite(D::ITEM_SOUND)->GetY(), -300 + 169);
    EXPECT_FALSE(m_pDialog->IsClosing());
    s_nNow += 700;
    m_pDialog->Action();
    // It stops at its own height above the screen, although 1000 ms have passed in all.
    EXPECT_EQ(pPanel->GetY(), -680);
    // One more Action is run after the panel has come to rest, and closing is expected after that
    // one.
    m_pDialog->Action();
    EXPECT_TRUE(m_pDialog->IsClosing());

    // Neither the click nor the slide writes the file; it appears when the dialog is destroyed.
    EXPECT_FALSE(PLAT_FileExists(GAME_GetOptionsFileName()));
    m_pDialog.reset(); // nothing changed, but the file is written all the same
    COptionsInfo written;
    EXPECT_TRUE(written.LoadFromFile(GAME_GetOptionsFileName()));
}

TEST_F(OptionsDialogTest, PanelSlidesDownFromAbove)
{
    // Built without Open, which would move the clock past the slide to be watched.
    m_pDialog = std::make_unique<CDDDlgOptionsVRS>();
    EXPECT_EQ(m_pDialog->GetSprite(D::PANEL)->GetY(), -700);
    s_nNow += 250;
    m_pDialog->Action();
    // The start is -700, and 250 ms at one pixel per millisecond give -450; 700 ms in all bring
    // the panel to 0. The return button keeps its distance of 619 from the panel's top on the way.
    EXPECT_EQ(m_pDialog->GetSprite(D::PANEL)->GetY(), -450);
    EXPECT_EQ(m_pDialog->GetSprite(D::RETURN_BUTTON)->GetY(), -450 + 619);
    s_nNow += 450;
    m_pDialog->Action();
    EXPECT_EQ(m_pDialog->GetSprite(D::PANEL)->GetY(), 0);
    EXPECT_FALSE(m_pDialog->IsClosing());
}

} // namespace
