// CVideoPlayer: plays a video file against a millisecond clock: the picture due at each moment,
// the sound through the audio layer, the length and position, and the end.
#pragma once

#include <cstdint>
#include <string>

#include "Platform/Status.h"
#include "Platform/VideoFile.h"
#include "Platform/VideoPicture.h"
#include "Platform/VideoSoundStream.h"

class CAudioMixer;

class CVideoPlayer {
public:
    // The length of a video whose file does not give one, until its end is found.
    static constexpr int64_t LENGTH_UNKNOWN = INT32_MAX;

    // Opens the file at a real path and decodes its first picture. E_FAIL (GetLastError says why)
    // for a file that cannot be opened or whose first picture cannot be decoded.
    HRESULT Open(const char* pszPath);
    // Starts playing with the clock at nNowMs: the first picture shows at once. The sound plays
    // through a buffer of the mixer; without a mixer (or a file without sound) the video is silent.
    void Play(CAudioMixer* pMixer, uint32_t nNowMs);
    // Moves the video to the clock: decodes the pictures that are due, feeds the sound, and ends
    // the video after its last picture and sound, or at once when it cannot be decoded further.
    void Update(uint32_t nNowMs);
    // Stops playing: the sound stops and the picture stays.
    void Stop();

    bool IsOpen() const { return m_file.IsOpen(); }
    bool IsPlaying() const { return m_bPlaying; }
    bool IsFinished() const { return m_bFinished; }
    int GetWidth() const { return m_file.GetWidth(); }
    int GetHeight() const { return m_file.GetHeight(); }

    // Milliseconds. The position reaches the length when, and only when, the video has finished.
    int64_t GetLength() const { return m_nLength; }
    int64_t GetPosition() const;

    // The picture to show now (null before Play); the serial changes whenever it does.
    const SVideoPicture* GetPicture() const { return m_nPictureSerial != 0 ? &m_picture : nullptr; }
    uint32_t GetPictureSerial() const { return m_nPictureSerial; }

    // Why the video could not be opened or ended early; empty otherwise.
    const std::string& GetLastError() const { return m_lastError; }

private:
    // Shows the decoded picture and decodes the next one; false when the video must end.
    bool ShowNextPicture();
    void ShowDuePictures();
    void FeedSound();
    bool HasReachedEnd() const;
    void Finish();
    void FailNow(const std::string& reason);

    CVideoFile m_file;
    CVideoSoundStream m_sound;
    SVideoPicture m_picture;
    uint32_t m_nPictureSerial = 0;
    // The decoded picture waiting for its time, unless the pictures have ended.
    int64_t m_nNextPictureMs = 0;
    bool m_bPicturesEnded = false;
    // When the picture shown last stops being shown.
    int64_t m_nPicturesEndMs = 0;

    int64_t m_nLength = 0;
    uint32_t m_nStartTick = 0;
    int64_t m_nElapsedMs = 0;
    bool m_bPlaying = false;
    bool m_bFinished = false;
    std::string m_lastError;
};
