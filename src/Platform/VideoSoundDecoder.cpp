// Decoding and resampling of a video file's sound.
#include "Platform/VideoSoundDecoder.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
#include <libswresample/swresample.h>
}

namespace {

// A decoded frame longer than this (ten seconds at the highest rate) is not sound we play.
constexpr int MAX_FRAME_SAMPLES = 10 * 384000;

// Turns sound packets into 16-bit frames at the output rate and appends them to the queue. Decode
// sends a packet, ReceiveFrames takes out the frames the decoder has ready, and Resample passes
// each through a resampler that ConfigureFor rebuilds when the input format changes. The first
// frame's timestamp fixes where the queue starts, and later frames simply follow on. A null packet
// flushes the decoder first and then the resampler.
uint64_t LayoutMask(const AVChannelLayout& layout)
{
    return layout.order == AV_CHANNEL_ORDER_NATIVE ? layout.u.mask : 0;
}

} // namespace

HRESULT CVideoSoundDecoder::Open(const AVStream* pStream, int64_t nStartMicroseconds)
{
    Close();
    const AVCodec* pCodec = avcodec_find_decoder(pStream->codecpar->codec_id);
    if (pCodec == nullptr) return Fail("no decoder for the sound");
    m_pContext.reset(avcodec_alloc_context3(pCodec));
    m_pFrame.reset(av_frame_alloc());
    if (!m_pContext || !m_pFrame) return Fail("out of memory");
    int nResult = avcodec_parameters_to_context(m_pContext.get(), pStream->codecpar);
    if (nResult >= 0) {
        // Set before the decoder opens, because it needs the unit of the packet timestamps when it
        // adjusts them, for instance after trimming samples.
        m_pContext->pkt_timebase = pStream->time_base;
        nResult = avcodec_open2(m_pContext.get(), pCodec, nullptr);
    }
    if (nResult < 0) return Fail("the sound decoder cannot start: " + VIDEO_ErrorText(nResult));
    m_nTimeBaseNum = pStream->time_base.num;
    m_nTimeBaseDen = pStream->time_base.den;
    m_nStartTime = nStartMicroseconds;
    return S_OK;
}

void CVideoSoundDecoder::Close()
{
    m_pContext.reset();
    m_pFrame.reset();
    m_pResampler.reset();
    m_nInFormat = -1;
    m_nInRate = 0;
    m_nInChannels = 0;
    m_nInLayoutMask = 0;
    // This also forgets the start position, so the first frame of the next stream sets a new one.
    m_queue.Clear();
}

HRESULT CVideoSoundDecoder::Fail(const std::string& reason)
{
    m_lastError = reason;
    // m_pFrame is left allocated: when Resample fails, ReceiveFrames still has to unref that
    // frame.
    m_pContext.reset();
    m_pResampler.reset();
    return E_FAIL;
}

HRESULT CVideoSoundDecoder::Decode(const AVPacket* pPacket)
{
    if (!m_pContext) return E_FAIL;
    const int nResult = avcodec_send_packet(m_pContext.get(), pPacket);
    // End of file is let through: it is the answer to a packet sent after the flush. ReceiveFrames
    // empties the decoder on every call, so a send is not refused because of frames still waiting.
    if (nResult < 0 && nResult != AVERROR_EOF) return Fail("the sound cannot be decoded: " + VIDEO_ErrorText(nResult));
    const HRESULT hr = ReceiveFrames();
    if (FAILED(hr) || pPacket != nullptr) return hr;
    return DrainResampler();
}

HRESULT CVideoSoundDecoder::DrainResampler()
{
    if (!m_pResampler) return S_OK;
    // With no new input this is an upper bound for the samples still inside the resampler;
    // swr_convert with a null input then takes them out.
    const int nRoom = swr_get_out_samples(m_pResampler.get(), 0);
    if (nRoom <= 0) return S_OK;
    m_converted.resize(static_cast<size_t>(nRoom) * VIDEO_SOUND_CHANNELS);
    uint8_t* pOut = reinterpret_cast<uint8_t*>(m_converted.data());
    const int nFrames = swr_convert(m_pResampler.get(), &pOut, nRoom, nullptr, 0);
    if (nFrames > 0) m_queue.Append(m_converted.data(), nFrames);
    return S_OK;
}

HRESULT CVideoSoundDecoder::ReceiveFrames()
{
    for (;;) {
        const int nResult = avcodec_receive_frame(m_pContext.get(), m_pFrame.get());
        // EAGAIN means the decoder wants another packet, AVERROR_EOF that it is fully flushed.
        // Neither is a failure.
        if (nResult == AVERROR(EAGAIN) || nResult == AVERROR_EOF) return S_OK;
        if (nResult < 0) return Fail("the sound cannot be decoded: " + VIDEO_ErrorText(nResult));
        const HRESULT hr = Resample(*m_pFrame);
        av_frame_unref(m_pFrame.get());
        if (FAILED(hr)) return hr;
    }
}

HRESULT CVideoSoundDecoder::ConfigureFor(const AVFrame& frame)
{
    const uint64_t nMask = LayoutMask(frame.ch_layout);
    // An unchanged format keeps the resampler, since it carries samples and filter state from one
    // frame to the next.
    if (m_pResampler && frame.format == m_nInFormat && frame.sample_rate == m_nInRate &&
        frame.ch_layout.nb_channels == m_nInChannels && nMask == m_nInLayoutMask)
        return S_OK;
    m_pResampler.reset();
    if (frame.sample_rate <= 0 || frame.ch_layout.nb_channels <= 0) return Fail("the sound has no rate or no channels");
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, VIDEO_SOUND_CHANNELS);
    AVChannelLayout inLayout{};
    int nResult = av_channel_layout_copy(&inLayout, &frame.ch_layout);
    SwrContext* pResampler = nullptr;
    if (nResult >= 0)
        nResult = swr_alloc_set_opts2(&pResampler, &outLayout, AV_SAMPLE_FMT_S16, VIDEO_SOUND_RATE, &inLayout,
                                      static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
    // The resampler has its own copy of the layout by now, so this copy is released whether or not
    // the setup worked.
    av_channel_layout_uninit(&inLayout);
    // Owned from here on, so that a failing swr_init frees it through Fail. After an earlier error
    // the pointer is null and swr_init is skipped.
    m_pResampler.reset(pResampler);
    if (nResult >= 0) nResult = swr_init(m_pResampler.get());
    if (nResult < 0) return Fail("the sound cannot be resampled: " + VIDEO_ErrorText(nResult));
    // Recorded only after success, so these fields describe a resampler that really works.
    m_nInFormat = frame.format;
    m_nInRate = frame.sample_rate;
    m_nInChannels = frame.ch_layout.nb_channels;
    m_nInLayoutMask = nMask;
    return S_OK;
}

HRESULT CVideoSoundDecoder::Resample(const AVFrame& frame)
{
    if (frame.nb_samples <= 0 || frame.nb_samples > MAX_FRAME_SAMPLES) return Fail("a sound frame has a bad length");
    const HRESULT hr = ConfigureFor(frame);
    if (FAILED(hr)) return hr;
    // Only the first frame is placed by its timestamp. With a time base of 1/1000, a timestamp of
    // 1500 and a file start of 500000 microseconds, it lies 1000000 microseconds in, which is
    // frame VIDEO_SOUND_RATE. A frame without a timestamp starts at 0, and StartAt raises a
    // negative result to 0.
    if (!m_queue.HasStarted()) {
        const int64_t nPts = frame.best_effort_timestamp;
        int64_t nFirst = 0;
        if (nPts != AV_NOPTS_VALUE) {
            const int64_t nMicroseconds =
                av_rescale_q(nPts, AVRational{m_nTimeBaseNum, m_nTimeBaseDen}, AVRational{1, AV_TIME_BASE});
            nFirst = av_rescale(nMicroseconds - m_nStartTime, VIDEO_SOUND_RATE, AV_TIME_BASE);
        }
        m_queue.StartAt(nFirst);
    }
    // An upper bound that includes samples held back from earlier frames. The real count comes
    // from swr_convert, and only that many frames are appended.
    const int nRoom = swr_get_out_samples(m_pResampler.get(), frame.nb_samples);
    if (nRoom < 0) return Fail("the sound cannot be resampled: " + VIDEO_ErrorText(nRoom));
    m_converted.resize(static_cast<size_t>(nRoom) * VIDEO_SOUND_CHANNELS);
    uint8_t* pOut = reinterpret_cast<uint8_t*>(m_converted.data());
    const int nFrames = swr_convert(m_pResampler.get(), &pOut, nRoom, const_cast<const uint8_t**>(frame.extended_data),
                                    frame.nb_samples);
    if (nFrames < 0) return Fail("the sound cannot be resampled: " + VIDEO_ErrorText(nFrames));
    // A full queue drops the surplus, which is not treated as a decoding failure.
    m_queue.Append(m_converted.data(), nFrames);
    return S_OK;
}
