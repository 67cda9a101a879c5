// The video window: a video of the data folder played over the game screen.
#include "MainCode/Shell/VideoWindow.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "Engine/Renderer.h"
#include "MainCode/Shell/FileDefs.h"
#include "Platform/AudioDevice.h"
#include "Platform/Clock.h"
#include "Platform/Cursor.h"
#include "Platform/PathResolver.h"
#include "Platform/VideoLibrary.h"
#include "Platform/VideoPlayer.h"
#include "System/Log.h"

namespace {

// Plays one video at a time, centred over the game screen, with a sound device of its own. Open
// starts the player, hides the cursor and frees the game's sound while the video's device is
// opened; Close undoes the window's part. Playback moves on only when Update, GetPosition or Draw
// passes the clock's time to the player. Draw copies a new picture into the window's own image and
// blits that. The sound and clock functions are shared by all windows.
CVideoWindow::FreeSoundFunction s_pfnFreeSound = nullptr;
CVideoWindow::InitSoundFunction s_pfnInitSound = nullptr;
CVideoWindow::ClockFunction s_pfnClock = &PLAT_GetTickCount;

// Narrows the player's 64-bit values: negative ones become 0 and those above INT_MAX become
// INT_MAX.
int ClampToInt(int64_t nValue)
{
    return static_cast<int>(std::clamp<int64_t>(nValue, 0, INT_MAX));
}

CRect CentredRect(int nWidth, int nHeight)
{
    // A picture larger than the screen gets a negative corner, for example x = -20 when it is 40
    // wider; Draw clips the overhang.
    const int x = (CVideoWindow::SCREEN_WIDTH - nWidth) / 2;
    const int y = (CVideoWindow::SCREEN_HEIGHT - nHeight) / 2;
    return CRect(x, y, x + nWidth, y + nHeight);
}

} // namespace

void CVideoWindow::SetSoundFunctions(FreeSoundFunction pfnFree, InitSoundFunction pfnInit)
{
    s_pfnFreeSound = pfnFree;
    s_pfnInitSound = pfnInit;
}

void CVideoWindow::SetClockFunction(ClockFunction pfnClock)
{
    // Null restores the default clock, so the pointer can be called without a test.
    s_pfnClock = pfnClock ? pfnClock : &PLAT_GetTickCount;
}

CVideoWindow::CVideoWindow() = default;

CVideoWindow::~CVideoWindow()
{
    Close();
}

bool CVideoWindow::Open(int nFileID)
{
    Close();
    m_gamePath = FILE_GetFileName(nFileID);
    if (m_gamePath.empty()) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Video file id %d has no file name\n", nFileID);
        return false;
    }
    const std::string realPath = PLAT_ResolvePath(FILE_MapFileName(m_gamePath).c_str());
    // The player is kept in a local until it has opened, so a failure returns with no player set
    // and with the cursor and the game's sound untouched.
    auto pPlayer = std::make_unique<CVideoPlayer>();
    if (FAILED(pPlayer->Open(realPath.c_str()))) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Video \"%s\" cannot be played: %s\n", m_gamePath.c_str(),
                  pPlayer->GetLastError().c_str());
        return false;
    }
    m_pPlayer = std::move(pPlayer);
    m_nLength = ClampToInt(m_pPlayer->GetLength());
    m_rect = CentredRect(m_pPlayer->GetWidth(), m_pPlayer->GetHeight());
    m_bErrorLogged = false;
    m_nPictureSerial = 0;

    // The game's sound is released before the video opens its device, and is started again only
    // after Play.
    if (s_pfnFreeSound) s_pfnFreeSound();
    PLAT_ShowCursor(false);
    m_bCursorHidden = true;
    OpenSound();
    m_pPlayer->Play(m_pSound ? &m_pSound->GetMixer() : nullptr, s_pfnClock());
    // The game's own sounds come back beside the video; whether they could is the shell's concern.
    if (s_pfnInitSound) s_pfnInitSound();
    return true;
}

// A failure here does not stop the video: m_pSound stays null and Open then calls Play without a
// mixer.
void CVideoWindow::OpenSound()
{
    auto pSound = std::make_unique<CAudioDevice>();
    if (FAILED(pSound->Open(VIDEO_SOUND_CHANNELS, VIDEO_SOUND_RATE, 16))) {
        LOG_Write(LOG_LEVEL_WARNING, "Video \"%s\" plays without sound: %s\n", m_gamePath.c_str(),
                  pSound->GetLastError().c_str());
        return;
    }
    m_pSound = std::move(pSound);
}

void CVideoWindow::Close()
{
    // The player goes before the sound device because Play was given a pointer to that device's
    // mixer. With nothing open, all these steps do nothing.
    if (m_pPlayer) m_pPlayer->Stop();
    m_pPlayer.reset();
    m_pSound.reset();
    // Only a cursor this window hid is shown again, so the display count stays balanced.
    if (m_bCursorHidden) PLAT_ShowCursor(true);
    m_bCursorHidden = false;
}

void CVideoWindow::Update()
{
    if (!m_pPlayer) return;
    m_pPlayer->Update(s_pfnClock());
    if (m_pPlayer->IsFinished()) {
        // The length is taken again from the finished player, so GetLength then gives its final
        // figure.
        m_nLength = ClampToInt(m_pPlayer->GetLength());
        // A finished player comes through here on each later update; the flag keeps the log to one
        // line per opened video.
        if (!m_pPlayer->GetLastError().empty() && !m_bErrorLogged) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "Video \"%s\" ended early: %s\n", m_gamePath.c_str(),
                      m_pPlayer->GetLastError().c_str());
            m_bErrorLogged = true;
        }
    }
}

int CVideoWindow::GetLength() const
{
    return m_nLength;
}

int CVideoWindow::GetPosition()
{
    if (!m_pPlayer) return 0;
    // Brings the player up to the current time first, so asking for the position also advances the
    // video.
    Update();
    return ClampToInt(m_pPlayer->GetPosition());
}

// The caller must have checked that the player has a picture, since the pointer is used untested.
void CVideoWindow::CopyPicture()
{
    const SVideoPicture& picture = *m_pPlayer->GetPicture();
    if (m_picture.GetWidth() != picture.nWidth || m_picture.GetHeight() != picture.nHeight) {
        // Returning before the serial is stored makes the next Draw try the copy again.
        if (FAILED(m_picture.Create(picture.nHeight, picture.nWidth, picture.nWidth * 3, IMAGE_FORMAT_BGR24))) return;
        m_rect = CentredRect(picture.nWidth, picture.nHeight);
    }
    // Copies row by row, three bytes per pixel, so the two images may space their rows
    // differently: a row 640 wide copies 1920 bytes.
    for (int y = 0; y < picture.nHeight; ++y)
        std::memcpy(m_picture.GetRow(y), picture.GetRow(y), static_cast<size_t>(picture.nWidth) * 3);
    m_nPictureSerial = m_pPlayer->GetPictureSerial();
}

HRESULT CVideoWindow::Draw(CRenderer* pRenderer)
{
    if (!m_pPlayer || pRenderer == nullptr || pRenderer->GetImageBuffer() == nullptr) return E_FAIL;
    Update();
    // Having no picture yet is not an error; there is just nothing to draw.
    if (m_pPlayer->GetPicture() == nullptr) return S_OK;
    // The serial changes with the picture, so repeated draws of the same one reuse the copy.
    if (m_pPlayer->GetPictureSerial() != m_nPictureSerial) CopyPicture();
    if (m_picture.IsEmpty()) return E_FAIL;
    // Clipping works on local copies, so m_rect keeps the full centred rectangle for the next
    // draw.
    int x = m_rect.left;
    int y = m_rect.top;
    CRect src(0, 0, m_picture.GetWidth(), m_picture.GetHeight());
    if (!pRenderer->ClipToScreen(x, y, src, false)) return S_OK;
    return pRenderer->BltIBuf(x, y, &m_picture, src, DRAW_STYLE_COPY, 1.0f);
}
