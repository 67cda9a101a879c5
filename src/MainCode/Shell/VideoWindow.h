// CVideoWindow: the window in which a mode plays a video of the data folder: centred over the
// 1024 x 768 game screen, its sound on an audio output of its own while the sound manager is
// re-created around it; the mode compares its position with its length every frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Graphics/Image.h"
#include "Math/Rect.h"
#include "Platform/Status.h"

class CAudioDevice;
class CRenderer;
class CVideoPlayer;

class CVideoWindow {
public:
    // What the window asks of the shell: the sound manager is deleted before the video's sound
    // starts, so that the video can have the sound device, and created again right after
    // (GAME_FreeSound and GAME_InitSound with the game window). Start-up hands them in; unset,
    // nothing is done.
    using FreeSoundFunction = void (*)();
    using InitSoundFunction = HRESULT (*)();
    static void SetSoundFunctions(FreeSoundFunction pfnFree, InitSoundFunction pfnInit);
    // The millisecond clock of the playback (PLAT_GetTickCount unless a test hands in its own).
    using ClockFunction = uint32_t (*)();
    static void SetClockFunction(ClockFunction pfnClock);

    static constexpr int SCREEN_WIDTH = 1024;
    static constexpr int SCREEN_HEIGHT = 768;

    CVideoWindow();
    ~CVideoWindow();
    CVideoWindow(const CVideoWindow&) = delete;
    CVideoWindow& operator=(const CVideoWindow&) = delete;

    // Opens the video of a file id, places it centred on the screen, hides the cursor and starts
    // it. False (with a log line naming the file and the reason) when the file cannot be played;
    // nothing is changed then.
    bool Open(int nFileID);
    // Stops the video and shows the cursor again if Open hid it.
    void Close();
    bool IsOpen() const { return m_pPlayer != nullptr; }

    // Milliseconds. The position reaches the length exactly when the video has ended (at its end,
    // or early when the rest of the file cannot be decoded).
    int GetLength() const;
    int GetPosition();
    // Where the video lies on the screen.
    const CRect& GetRect() const { return m_rect; }

    // Draws the picture due now into the renderer's image buffer at the video's place (clipped to
    // the screen). The mode's drawing calls it after clearing the screen, before presenting.
    HRESULT Draw(CRenderer* pRenderer);

private:
    // Brings the video up to the clock.
    void Update();
    void OpenSound();
    void CopyPicture();

    std::unique_ptr<CVideoPlayer> m_pPlayer;
    std::unique_ptr<CAudioDevice> m_pSound;
    std::string m_gamePath;
    int m_nLength = 0;
    CRect m_rect;
    bool m_bCursorHidden = false;
    bool m_bErrorLogged = false;
    CMyImage m_picture;
    uint32_t m_nPictureSerial = 0;
};
