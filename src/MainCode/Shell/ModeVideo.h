// CModeVideo: the video of a mode: its video window, the colour depth saved around it and whether
// a click may skip it. The mode base holds one and forwards PlayVideo and StopVideo to it; the
// mode's OnVideoEnd is called whenever a video ends, however it ends.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "Platform/Status.h"
#include "Platform/WindowMessages.h"
#include "MainCode/Shell/VideoWindow.h"

class CRenderer;

class CModeVideo {
public:
    // onVideoEnd: the mode's OnVideoEnd. The renderer may be null (no display: nothing is changed
    // on it).
    CModeVideo(std::function<void()> onVideoEnd, CRenderer* pRenderer);
    // A video still playing is closed; the mode is going, so it is not called back.
    ~CModeVideo();
    CModeVideo(const CModeVideo&) = delete;
    CModeVideo& operator=(const CModeVideo&) = delete;

    void SetRenderer(CRenderer* pRenderer) { m_pRenderer = pRenderer; }
    // The palette handed back to a palette display when a video ends (256 entries; null for none).
    void SetScenePalette(const uint32_t* pPalette) { m_pScenePalette = pPalette; }

    // Plays the video of a file id over the mode's cleared screen, on a display of 24 or 32 bits;
    // a video that cannot be played ends at once (StopVideo, and so OnVideoEnd).
    void PlayVideo(int nFileID, bool bSkippable);
    // Ends the video: closes it, restores the colour depth it changed, re-applies the scene's
    // palette on a palette display, then OnVideoEnd. Nothing without a video.
    void StopVideo();
    // 0 when the display has 24 or 32 bits per pixel; otherwise tries 24, 32 and 16 bits in turn and
    // returns the first success or the last result.
    HRESULT SetVideoDisplayDepth();

    bool IsPlaying() const { return m_pVideoWindow != nullptr; }
    bool IsSkippable() const { return m_bSkippable; }
    CVideoWindow* GetVideoWindow() const { return m_pVideoWindow.get(); }

    // The frame's check: a video at or past its length is stopped.
    void CheckEnd();
    // The video's share of the mode's messages while it plays: ESC stops it (true: the key is used
    // up, no ESC menu), a left click stops a skippable one, a paint shows the cleared screen again.
    bool HandleMessage(uint32_t nMessage, MSG_WPARAM wParam);
    // The mode's drawing while a video plays: the cleared screen with the picture due, presented.
    HRESULT Draw();

private:
    std::function<void()> m_onVideoEnd;
    CRenderer* m_pRenderer;
    const uint32_t* m_pScenePalette = nullptr;
    std::unique_ptr<CVideoWindow> m_pVideoWindow;
    int m_nSavedDepth = 0;
    bool m_bDepthChanged = false;
    bool m_bSkippable = false;
};
