// A mode's video: playing, ending and the display depth around it.
#include "MainCode/Shell/ModeVideo.h"

#include "Engine/Renderer.h"
#include "Platform/MessageCodes.h"

namespace {

// Runs one video at a time for a mode and undoes what it changed on the display. PlayVideo opens
// the window and raises an 8-bit display to a deeper mode first. A failed open, the end of the
// film, ESC and a permitted click lead to StopVideo, which restores the depth and calls the mode
// back. The saved depth and its flag outlast a replaced video.
constexpr int VIDEO_DEPTHS[] = {24, 32, 16};

} // namespace

CModeVideo::CModeVideo(std::function<void()> onVideoEnd, CRenderer* pRenderer)
    : m_onVideoEnd(std::move(onVideoEnd)), m_pRenderer(pRenderer)
{
}

CModeVideo::~CModeVideo()
{
    if (m_pVideoWindow) m_pVideoWindow->Close();
}

void CModeVideo::PlayVideo(int nFileID, bool bSkippable)
{
    // A video still playing is replaced: closed (so the cursor count stays balanced) without ending
    // the mode's video state; a depth it changed stays changed and is restored at the end.
    if (m_pVideoWindow) m_pVideoWindow->Close();
    m_pVideoWindow = std::make_unique<CVideoWindow>();
    m_bSkippable = bSkippable;
    if (m_pRenderer) {
        // When a second video replaces the first, the display is already at the changed depth.
        // Saving again would record, say, 24 in place of the 8 to go back to.
        if (!m_bDepthChanged) {
            m_nSavedDepth = m_pRenderer->GetColourDepth();
            m_bDepthChanged = m_nSavedDepth == 8 && SUCCEEDED(SetVideoDisplayDepth());
        }
        m_pRenderer->ShowLoadingScreen(false);
    }
    if (!m_pVideoWindow->Open(nFileID)) StopVideo();
}

HRESULT CModeVideo::SetVideoDisplayDepth()
{
    if (m_pRenderer == nullptr) return E_FAIL;
    const int nDepth = m_pRenderer->GetColourDepth();
    if (nDepth == 24 || nDepth == 32) return S_OK;
    HRESULT hr = E_FAIL;
    for (int nTry : VIDEO_DEPTHS) {
        hr = m_pRenderer->ChangeColourDepthDisplayMode(nTry, true);
        if (SUCCEEDED(hr)) return hr;
    }
    return hr;
}

void CModeVideo::StopVideo()
{
    if (!m_pVideoWindow) return;
    m_pVideoWindow->Close();
    m_pVideoWindow.reset();
    if (m_pRenderer) {
        if (m_bDepthChanged) m_pRenderer->ChangeColourDepthDisplayMode(m_nSavedDepth, true);
        // Comes after the depth is restored, because the display may be a palette one again just
        // from that point.
        if (m_pRenderer->IsPaletteDisplay() && m_pScenePalette) m_pRenderer->SetPalette(m_pScenePalette, true);
    }
    m_bDepthChanged = false;
    // Comes last, with the window gone and the flag cleared, so the callback may start another
    // video, and a StopVideo made from it returns at once.
    if (m_onVideoEnd) m_onVideoEnd();
}

void CModeVideo::CheckEnd()
{
    if (m_pVideoWindow && m_pVideoWindow->GetPosition() >= m_pVideoWindow->GetLength()) StopVideo();
}

bool CModeVideo::HandleMessage(uint32_t nMessage, MSG_WPARAM wParam)
{
    if (!m_pVideoWindow) return false;
    switch (nMessage) {
    case MSG_KEYDOWN:
        if (wParam != VK_ESCAPE) return false;
        StopVideo();
        return true;
    case MSG_LBUTTONDOWN:
        if (m_bSkippable) StopVideo();
        // The click is reported as unhandled even when it ended the video, unlike ESC.
        return false;
    case MSG_PAINT:
        if (m_pRenderer) m_pRenderer->ShowLoadingScreen(false);
        return false;
    default: return false;
    }
}

HRESULT CModeVideo::Draw()
{
    if (!m_pVideoWindow || m_pRenderer == nullptr) return E_FAIL;
    m_pRenderer->Clear(0);
    const HRESULT hr = m_pVideoWindow->Draw(m_pRenderer);
    const HRESULT hrPresent = m_pRenderer->Present();
    // The frame is presented even if the picture failed; the picture's error takes precedence over
    // that of Present.
    return FAILED(hr) ? hr : hrPresent;
}
