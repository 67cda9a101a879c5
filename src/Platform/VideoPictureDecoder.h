// CVideoPictureDecoder: decodes a video file's picture stream and converts pictures into 24-bit rows.
#pragma once

#include <cstdint>
#include <string>

#include "Platform/Status.h"
#include "Platform/VideoLibrary.h"
#include "Platform/VideoPicture.h"

struct AVStream;

class CVideoPictureDecoder {
public:
    enum class EReceive { PICTURE, NEEDS_PACKET, END, FAILED };

    // E_FAIL (GetLastError says why) for a stream without a usable decoder or with a picture size
    // beyond VIDEO_MAX_SIDE. nStartMicroseconds: the file's start time, the zero of every stream.
    HRESULT Open(const AVStream* pStream, int64_t nStartMicroseconds);
    void Close();
    bool IsOpen() const { return m_pContext != nullptr; }

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    // How long one picture stays, from the stream's frame rate.
    int GetFrameDurationMs() const { return m_nFrameDurationMs; }

    // Hands the decoder one packet (null: the end of the file). Call Receive until it needs another.
    HRESULT Send(const AVPacket* pPacket);
    EReceive Receive();
    // The time of the picture last received.
    int64_t GetTimeMs() const { return m_nTimeMs; }
    // Converts the picture last received (its size may differ from the stream's).
    HRESULT Convert(SVideoPicture& picture);

    const std::string& GetLastError() const { return m_lastError; }

private:
    HRESULT Fail(const std::string& reason);
    int64_t TimeOfFrame() const;

    TVideoPtr<AVCodecContext> m_pContext;
    TVideoPtr<AVFrame> m_pFrame;
    TVideoPtr<SwsContext> m_pScaler;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nFrameDurationMs = 40;
    int m_nTimeBaseNum = 0;
    int m_nTimeBaseDen = 1;
    int64_t m_nStartTime = 0;
    int64_t m_nTimeMs = 0;
    bool m_bHasPicture = false;
    std::string m_lastError;
};
