// CVideoWriter: writes an AVI file of MJPEG pictures and 16-bit PCM sound (the demo data's videos
// and test fixtures).
#pragma once

#include <cstdint>
#include <string>

#include "Platform/Status.h"
#include "Platform/VideoLibrary.h"

struct AVStream;

class CVideoWriter {
public:
    CVideoWriter();
    ~CVideoWriter();
    CVideoWriter(const CVideoWriter&) = delete;
    CVideoWriter& operator=(const CVideoWriter&) = delete;

    // Creates the file at a real path. nSoundChannels 0 writes no sound; otherwise 1 or 2 channels
    // at nSoundRate. E_FAIL (GetLastError says why) for bad sizes or a file that cannot be made.
    HRESULT Open(const char* pszPath, int nWidth, int nHeight, int nFramesPerSecond, int nSoundRate,
                 int nSoundChannels);
    // One picture of 24-bit rows (bytes blue, green, red), top row first.
    HRESULT WritePicture(const uint8_t* pPixels, int nPitch);
    // Interleaved 16-bit samples, nFrames frames of the sound's channels.
    HRESULT WriteSound(const int16_t* pSamples, int nFrames);
    // Writes what the encoders still hold and the file's index; the file is complete only then.
    HRESULT Close();

    const std::string& GetLastError() const { return m_lastError; }

private:
    HRESULT Fail(const std::string& reason);
    HRESULT AddPictureStream(int nWidth, int nHeight, int nFramesPerSecond);
    HRESULT AddSoundStream(int nRate, int nChannels);
    // Sends a frame (null: the end) to an encoder and writes the packets it gives.
    HRESULT Encode(AVCodecContext* pEncoder, AVStream* pStream, const AVFrame* pFrame);
    void Release();

    AVFormatContext* m_pOutput = nullptr;
    TVideoPtr<AVCodecContext> m_pPictureEncoder;
    TVideoPtr<AVCodecContext> m_pSoundEncoder;
    AVStream* m_pPictureStream = nullptr;
    AVStream* m_pSoundStream = nullptr;
    TVideoPtr<AVFrame> m_pPicture;
    TVideoPtr<AVFrame> m_pSourcePicture;
    TVideoPtr<AVFrame> m_pSound;
    TVideoPtr<AVPacket> m_pPacket;
    TVideoPtr<SwsContext> m_pScaler;
    int64_t m_nPictures = 0;
    int64_t m_nSoundFrames = 0;
    bool m_bHeaderWritten = false;
    std::string m_lastError;
};
