// Playing a video file against the clock.
#include "Platform/VideoPlayer.h"

#include <algorithm>

// Runs a video from ticks the caller passes in: each update turns the tick into elapsed
// milliseconds, shows the pictures that have come due, tops up the sound and then tests for the
// end. One picture is kept decoded ahead, so its time is known before it must be shown. Open has
// to succeed before Play, and updates do nothing until Play has set the start tick. A decoding
// failure ends the video by the same path as a normal end, but leaves its reason in the last
// error.
HRESULT CVideoPlayer::Open(const char* pszPath)
{
    Stop();
    m_lastError.clear();
    m_nPictureSerial = 0;
    m_bPicturesEnded = false;
    m_bFinished = false;
    m_nElapsedMs = 0;
    if (FAILED(m_file.Open(pszPath))) {
        m_lastError = m_file.GetLastError();
        return E_FAIL;
    }
    const HRESULT hr = m_file.NextPicture();
    if (hr != S_OK) {
        m_lastError = FAILED(hr) ? m_file.GetLastError() : "the file has no pictures";
        m_file.Close();
        return E_FAIL;
    }
    m_nNextPictureMs = m_file.GetPictureTimeMs();
    m_nLength = m_file.GetLengthMs() > 0 ? std::min(m_file.GetLengthMs(), LENGTH_UNKNOWN) : LENGTH_UNKNOWN;
    return S_OK;
}

void CVideoPlayer::Play(CAudioMixer* pMixer, uint32_t nNowMs)
{
    if (!IsOpen() || m_bPlaying || m_bFinished) return;
    m_bPlaying = true;
    m_nStartTick = nNowMs;
    m_nElapsedMs = 0;
    // The first picture shows from the start, whatever time the file gives it.
    m_nNextPictureMs = std::min<int64_t>(m_nNextPictureMs, 0);
    if (pMixer && m_file.HasSound()) m_sound.Start(*pMixer);
    Update(nNowMs);
}

void CVideoPlayer::Stop()
{
    m_sound.Stop();
    m_bPlaying = false;
}

void CVideoPlayer::Update(uint32_t nNowMs)
{
    if (!m_bPlaying || m_bFinished) return;
    // The unsigned 32-bit subtraction survives a wrap of the tick: start 0xFFFFFFF0 and now 0x10
    // give 32 ms.
    m_nElapsedMs = static_cast<int64_t>(static_cast<uint32_t>(nNowMs - m_nStartTick));
    ShowDuePictures();
    if (m_bFinished) return;
    FeedSound();
    if (HasReachedEnd()) Finish();
}

void CVideoPlayer::ShowDuePictures()
{
    // A late update converts each overdue picture in turn and raises the serial for each, but only
    // the last one stays in m_picture.
    while (!m_bPicturesEnded && m_nNextPictureMs <= m_nElapsedMs)
        if (!ShowNextPicture()) return;
}

bool CVideoPlayer::ShowNextPicture()
{
    if (FAILED(m_file.ConvertPicture(m_picture))) {
        FailNow(m_file.GetLastError());
        return false;
    }
    ++m_nPictureSerial;
    m_nPicturesEndMs = std::max(m_nNextPictureMs, int64_t(0)) + m_file.GetFrameDurationMs();
    const HRESULT hr = m_file.NextPicture();
    if (FAILED(hr)) {
        FailNow(m_file.GetLastError());
        return false;
    }
    if (hr == S_FALSE)
        m_bPicturesEnded = true;
    else
        m_nNextPictureMs = m_file.GetPictureTimeMs();
    return true;
}

void CVideoPlayer::FeedSound()
{
    if (!m_file.HasSound()) return;
    const int64_t nClockFrame = m_nElapsedMs * VIDEO_SOUND_RATE / 1000;
    m_file.ReadSoundUntil(nClockFrame + CVideoSoundStream::LEAD_FRAMES);
    // Without a playing buffer the sound is still decoded and thrown away, so the queue does not
    // fill up and its end frame keeps moving for HasReachedEnd.
    if (m_sound.IsPlaying())
        m_sound.Feed(m_file.GetSound(), nClockFrame);
    else
        m_file.GetSound().DropBefore(nClockFrame + CVideoSoundStream::LEAD_FRAMES);
}

bool CVideoPlayer::HasReachedEnd() const
{
    if (!m_bPicturesEnded || !m_file.IsSoundComplete()) return false;
    int64_t nEndMs = m_nPicturesEndMs;
    if (m_file.HasSound()) nEndMs = std::max(nEndMs, m_file.GetSound().GetEndFrame() * 1000 / VIDEO_SOUND_RATE);
    return m_nElapsedMs >= nEndMs;
}

void CVideoPlayer::Finish()
{
    m_bFinished = true;
    // At least 1, so that a video ending at 0 ms still has a length.
    if (m_nLength == LENGTH_UNKNOWN) m_nLength = std::max<int64_t>(m_nElapsedMs, 1);
    Stop();
}

void CVideoPlayer::FailNow(const std::string& reason)
{
    m_lastError = reason;
    Finish();
}

int64_t CVideoPlayer::GetPosition() const
{
    if (m_bFinished) return m_nLength;
    // Held one below the length until the end is declared: 5200 ms elapsed of a 5000 ms video
    // gives 4999.
    return std::min(m_nElapsedMs, m_nLength - 1);
}
