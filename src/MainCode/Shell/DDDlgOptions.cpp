// CDDDlgOptions: the edited values, slider arithmetic and the apply operations of the options dialog.
#include "MainCode/Shell/DDDlgOptions.h"

#include <algorithm>
#include <cmath>

#include "Engine/DDSprite.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/OptionsInfo.h"
#include "Sound/SoundX.h"
#include "System/Log.h"

namespace {

// A knob's x is its left edge, so on a track starting at 100 the leftmost position is 92.
constexpr int KNOB_HALF_WIDTH = 8;
constexpr int GAME_SPEED_RANGE = CDDDlgOptions::MAX_GAME_SPEED - CDDDlgOptions::MIN_GAME_SPEED;

// Halves go up for negative numbers too: 4.5 gives 5 and -2.5 gives -2.
int RoundHalfUp(double d)
{
    return static_cast<int>(std::floor(d + 0.5));
}

} // namespace

// Without a sound manager and an options record the edited values keep the defaults of the class.
CDDDlgOptions::CDDDlgOptions() : CDDDialog(CPt2i(0, 0), 0, false), m_panelPos(304, 0), m_itemOffset(80, 169)
{
    ReadSoundLevels();
    if (const COptionsInfo* pOptions = GAME_GetOptions()) {
        m_nGameSpeed = pOptions->m_nGameSpeed;
        m_nScrollLevel = pOptions->GetScrollSpeed();
    }
    m_nAnimationStart = Now();
}

// Writes the record as it stands, so edited values reach the file only if an apply method has
// copied them there before.
CDDDlgOptions::~CDDDlgOptions()
{
    if (COptionsInfo* pOptions = GAME_GetOptions()) pOptions->SaveToFile(GAME_GetOptionsFileName());
}

int CDDDlgOptions::VolumeToLevel(int nVolume)
{
    // Level n stands for 8000 + 200 n; a hand-edited value takes the nearest level.
    const double dLevel = (double(nVolume) - 8000.0) / 200.0;
    // 8900 gives 4.5 and so level 5; 7000 gives -5 and is raised to level 1.
    return std::clamp(RoundHalfUp(dLevel), MIN_LEVEL, MAX_LEVEL);
}

void CDDDlgOptions::ReadSoundLevels()
{
    // The sound manager comes first because its volumes are the ones in use; the record only
    // stands in for it.
    if (const CSoundX* pSound = GAME_GetSound()) {
        m_nMusicLevel = VolumeToLevel(pSound->GetMusicLevel());
        m_nEffectsLevel = VolumeToLevel(pSound->GetEffectsLevel());
    } else if (const COptionsInfo* pOptions = GAME_GetOptions()) {
        m_nMusicLevel = VolumeToLevel(pOptions->m_nMusicVolume);
        m_nEffectsLevel = VolumeToLevel(pOptions->m_nSoundEffectsVolume);
    }
}

void CDDDlgOptions::RestartAnimation()
{
    m_nAnimationStart = Now();
}

// A box that does not exist counts as unchecked. The apply methods would therefore switch its
// setting off, so they need the sprites of their page.
bool CDDDlgOptions::IsChecked(int nSpriteID) const
{
    const CDDSprite* pBox = GetSprite(nSpriteID);
    return pBox && pBox->GetCol() == 1;
}

void CDDDlgOptions::SetChecked(int nSpriteID, bool bChecked)
{
    if (CDDSprite* pBox = GetSprite(nSpriteID)) pBox->SetCol(bChecked ? 1 : 0);
}

int CDDDlgOptions::ClampKnob(int nKnobX, int nTrackX, int nWidth)
{
    const int nLeft = nTrackX - KNOB_HALF_WIDTH;
    // For a track at 100 with width 200 the knob is held between 92 and 292.
    return std::max(nLeft, std::min(nKnobX, nLeft + nWidth));
}

int CDDDlgOptions::SliderToValue(int nKnobX, int nTrackX, int nWidth)
{
    const int p = nKnobX - (nTrackX - KNOB_HALF_WIDTH);
    if (p >= nWidth) return MAX_LEVEL;
    if (p <= 0) return MIN_LEVEL;
    // The tests above leave 0 < p < nWidth, so nWidth is at least 2 here and the divisor is not
    // zero. With width 200, p = 100 gives 4.52 and so level 5, while p = 1 rounds to 0 and is
    // raised to level 1.
    return std::clamp(RoundHalfUp(9.0 * p / (nWidth - 1)), MIN_LEVEL, MAX_LEVEL);
}

int CDDDlgOptions::ValueToSlider(int nLevel, int nTrackX, int nWidth)
{
    const int nLeft = nTrackX - KNOB_HALF_WIDTH;
    if (nLevel <= MIN_LEVEL) return nLeft;
    if (nLevel >= MAX_LEVEL) return nLeft + nWidth;
    // Level 5 on width 200 lands 111 pixels from the left end, and SliderToValue turns 111 back
    // into 5. A changed scale here must be changed there too.
    return nLeft + RoundHalfUp(double(nLevel) * (nWidth - 1) / 9.0);
}

int CDDDlgOptions::SliderToGameSpeed(int nKnobX, int nTrackX, int nWidth)
{
    const int p = nKnobX - (nTrackX - KNOB_HALF_WIDTH);
    if (p >= nWidth) return MIN_GAME_SPEED;
    if (p <= 0) return MAX_GAME_SPEED;
    // Measured from the right end: on width 200, p = 100 gives 20 + 65 = 85, while p = 199 still
    // gives 21, so the minimum is reached only at the very end.
    return MIN_GAME_SPEED + RoundHalfUp(double(GAME_SPEED_RANGE) * (nWidth - p) / (nWidth - 1));
}

int CDDDlgOptions::GameSpeedToSlider(int nGameSpeed, int nTrackX, int nWidth)
{
    const int nLeft = nTrackX - KNOB_HALF_WIDTH;
    if (nGameSpeed <= MIN_GAME_SPEED) return nLeft + nWidth;
    if (nGameSpeed >= MAX_GAME_SPEED) return nLeft;
    // The reverse of SliderToGameSpeed: 85 on width 200 gives 99.5, rounded to 100 pixels from the
    // left end.
    return nLeft + RoundHalfUp(double(MAX_GAME_SPEED - nGameSpeed) * (nWidth - 1) / GAME_SPEED_RANGE);
}

void CDDDlgOptions::ApplyVideo()
{
    COptionsInfo* pOptions = GAME_GetOptions();
    if (!pOptions) return;
    // The box is labelled as the better texture filter: checked switches it on.
    pOptions->m_bAnisotropicFiltering = IsChecked(CHECK_FILTERING) ? 1 : 0;
    pOptions->m_bFog = IsChecked(CHECK_FOG) ? 1 : 0;
    // The detail box drives two settings, this one and the full-size textures.
    pOptions->m_bBillboardSorting = IsChecked(CHECK_DETAIL) ? 1 : 0;
    pOptions->m_bFullSizeTextures = IsChecked(CHECK_DETAIL) ? 1 : 0;
    pOptions->m_bTextureCompression = IsChecked(CHECK_COMPRESSION) ? 1 : 0;
}

void CDDDlgOptions::ApplySound()
{
    CSoundX* pSound = GAME_GetSound();
    COptionsInfo* pOptions = GAME_GetOptions();
    // M and E are the volumes wanted, m and e those in force. With neither a sound manager nor a
    // record they are equal, so nothing counts as changed below.
    const int M = CSoundX::MusicLevelToVolume(m_nMusicLevel);
    const int E = CSoundX::EffectsLevelToVolume(m_nEffectsLevel);
    const int m = pSound ? pSound->GetMusicLevel() : pOptions ? pOptions->m_nMusicVolume : M;
    const int e = pSound ? pSound->GetEffectsLevel() : pOptions ? pOptions->m_nSoundEffectsVolume : E;
    const bool bEffectsOn = IsChecked(CHECK_EFFECTS);
    const bool bMusicOn = IsChecked(CHECK_MUSIC);
    if (pSound) pSound->EnableEffects(bEffectsOn);
    if (pOptions) pOptions->m_bSoundEffectsOn = bEffectsOn ? 1 : 0;
    if (pSound) pSound->EnableMusic(bMusicOn);
    if (pOptions) pOptions->m_bMusicOn = bMusicOn ? 1 : 0;
    // Effects go first, with the music still at its old volume m; the music step then passes the
    // new E along with M.
    if (E != e) {
        if (pSound) pSound->SetVolumes(E, e, m);
        if (pOptions) pOptions->m_nSoundEffectsVolume = E;
    }
    if (M != m) {
        if (pSound) pSound->SetVolumes(E, E, M);
        if (pOptions) pOptions->m_nMusicVolume = M;
    }
}

void CDDDlgOptions::ApplyGameplay()
{
    COptionsInfo* pOptions = GAME_GetOptions();
    if (!pOptions) return;
    pOptions->m_nGameSpeed = m_nGameSpeed;
    // The scroll level goes through its setter, and only when it differs; the game speed is stored
    // each time.
    if (m_nScrollLevel != pOptions->GetScrollSpeed()) pOptions->SetScrollSpeed(m_nScrollLevel);
}

// Takes effect at once, without ApplySound, and leaves the on and off switches alone.
void CDDDlgOptions::RestoreDefaultSound()
{
    const int nFull = CSoundX::MusicLevelToVolume(MAX_LEVEL);
    if (CSoundX* pSound = GAME_GetSound()) pSound->SetVolumes(nFull, pSound->GetEffectsLevel(), nFull);
    if (COptionsInfo* pOptions = GAME_GetOptions()) {
        pOptions->m_nMusicVolume = nFull;
        pOptions->m_nSoundEffectsVolume = nFull;
    }
    // The edited levels must follow, or the next ApplySound would bring the old volumes back.
    m_nMusicLevel = MAX_LEVEL;
    m_nEffectsLevel = MAX_LEVEL;
}

void CDDDlgOptions::SpecificAction()
{
    UpdateAnimation();
    CDDDialog::SpecificAction();
}

MSG_RESULT CDDDlgOptions::SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam,
                                                MSG_LPARAM lParam, bool& bPassOn)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering DDDlgOptions::HandleMessage\n");
    return CDDDialog::SpecificHandleMessage(hWnd, nMessage, wParam, lParam, bPassOn);
}

// Only starts the slide up and notes the request; the closing itself is left to the animation.
void CDDDlgOptions::StartClosing()
{
    m_nPage = PAGE_MENU;
    m_bSlidingIn = false;
    RestartAnimation();
    // 0 means asked and -1 not asked, which is what IsClosingAsked tests.
    m_nClosingAsked = 0;
}
