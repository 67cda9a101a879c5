// CVideoSoundDecoder: decodes a video file's sound stream and resamples it into the sound queue
// (16-bit stereo at the output rate).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Status.h"
#include "Platform/VideoLibrary.h"
#include "Platform/VideoSoundQueue.h"

struct AVStream;

class CVideoSoundDecoder {
public:
    // E_FAIL (GetLastError says why) for a stream without a usable decoder.
    // nStartMicroseconds: the file's start time, the zero of every stream (AV_TIME_BASE units).
    HRESULT Open(const AVStream* pStream, int64_t nStartMicroseconds);
    void Close();
    bool IsOpen() const { return m_pContext != nullptr; }

    // Decodes one packet (null: the end of the file) into the queue. A failure ends the sound: the
    // decoder closes and the queue keeps what it has.
    HRESULT Decode(const AVPacket* pPacket);

    CVideoSoundQueue& GetQueue() { return m_queue; }
    const CVideoSoundQueue& GetQueue() const { return m_queue; }
    const std::string& GetLastError() const { return m_lastError; }

private:
    HRESULT ReceiveFrames();
    HRESULT Resample(const AVFrame& frame);
    // Takes the last samples the resampler holds back.
    HRESULT DrainResampler();
    // Sets up the resampler for the frame's format, rate and channels.
    HRESULT ConfigureFor(const AVFrame& frame);
    HRESULT Fail(const std::string& reason);

    TVideoPtr<AVCodecContext> m_pContext;
    TVideoPtr<AVFrame> m_pFrame;
    TVideoPtr<SwrContext> m_pResampler;
    // What the resampler was set up for.
    int m_nInFormat = -1;
    int m_nInRate = 0;
    int m_nInChannels = 0;
    uint64_t m_nInLayoutMask = 0;
    // The stream's time base and the file's start in microseconds: where the first sound lies.
    int m_nTimeBaseNum = 0;
    int m_nTimeBaseDen = 1;
    int64_t m_nStartTime = 0;

    std::vector<int16_t> m_converted;
    CVideoSoundQueue m_queue;
    std::string m_lastError;
};
