// CVideoFile: an AVI file opened for playing: its picture and sound streams, read in file order,
// pictures decoded on demand and sound decoded as it is met.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "Platform/Status.h"
#include "Platform/VideoLibrary.h"
#include "Platform/VideoPictureDecoder.h"
#include "Platform/VideoSoundDecoder.h"

class CVideoFile {
public:
    // Pictures read ahead of the one shown while the sound is being filled in; beyond these the
    // sound waits (a file that is not interleaved plays with gaps instead of filling memory).
    static constexpr size_t MAX_QUEUED_PACKETS = 256;
    static constexpr size_t MAX_QUEUED_BYTES = size_t(64) << 20;

    CVideoFile();
    ~CVideoFile();
    CVideoFile(const CVideoFile&) = delete;
    CVideoFile& operator=(const CVideoFile&) = delete;

    // Opens the file at a real path with its picture stream and its sound stream (if any). E_FAIL
    // (GetLastError says why) for a missing file, a file that is not AVI, or no usable pictures.
    HRESULT Open(const char* pszPath);
    void Close();
    bool IsOpen() const { return m_pFormat != nullptr; }

    int GetWidth() const { return m_pictures.GetWidth(); }
    int GetHeight() const { return m_pictures.GetHeight(); }
    int GetFrameDurationMs() const { return m_pictures.GetFrameDurationMs(); }
    // The length the file gives, in milliseconds; 0 when it gives none.
    int64_t GetLengthMs() const { return m_nLengthMs; }
    bool HasSound() const { return m_bHasSound; }

    // Decodes the next picture: S_OK (its time in GetPictureTimeMs), S_FALSE after the last one, a
    // failure code when the pictures cannot be decoded (GetLastError says why).
    HRESULT NextPicture();
    int64_t GetPictureTimeMs() const { return m_pictures.GetTimeMs(); }
    HRESULT ConvertPicture(SVideoPicture& picture);

    // Reads on until the decoded sound reaches frame nFrame, the file ends, or the read-ahead of
    // pictures is full.
    void ReadSoundUntil(int64_t nFrame);
    CVideoSoundQueue& GetSound() { return m_sound.GetQueue(); }
    const CVideoSoundQueue& GetSound() const { return m_sound.GetQueue(); }
    // True once no more sound will come (the end of the file was read, or the sound failed).
    bool IsSoundComplete() const { return m_bEndOfFile || !m_sound.IsOpen(); }

    const std::string& GetLastError() const { return m_lastError; }

private:
    HRESULT Fail(const std::string& reason);
    HRESULT OpenStreams();
    // Reads one packet: pictures are queued, sound is decoded. False at the end of the file.
    bool ReadPacket();
    bool ReadAheadFull() const;
    HRESULT SendNextPicturePacket();

    TVideoPtr<AVFormatContext> m_pFormat;
    TVideoPtr<AVPacket> m_pPacket;
    int m_nPictureStream = -1;
    int m_nSoundStream = -1;
    bool m_bHasSound = false;
    int64_t m_nLengthMs = 0;
    CVideoPictureDecoder m_pictures;
    CVideoSoundDecoder m_sound;
    std::deque<TVideoPtr<AVPacket>> m_picturePackets;
    size_t m_nQueuedBytes = 0;
    bool m_bEndOfFile = false;
    bool m_bPicturesFlushed = false;
    std::string m_lastError;
};
