// Decoding of a video file's pictures and their conversion into 24-bit rows.
#include "Platform/VideoPictureDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mathematics.h>
#include <libswscale/swscale.h>
}

namespace {

// The converter writes whole blocks of pixels, up to a few past the end of a row.
constexpr int ROW_ALIGN = 64;
constexpr int ROW_SLACK = 64;
// Used when the stream gives no usable rate; equals 25 pictures a second.
constexpr int DEFAULT_FRAME_MS = 40;
constexpr int MAX_FRAME_MS = 10000;

bool SizeAllowed(int nWidth, int nHeight)
{
    return nWidth > 0 && nHeight > 0 && nWidth <= VIDEO_MAX_SIDE && nHeight <= VIDEO_MAX_SIDE;
}

int FrameDurationMs(const AVStream& stream)
{
    AVRational rate = stream.avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) rate = stream.r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) return DEFAULT_FRAME_MS;
    // Milliseconds per picture, rounded to nearest: 30000/1001 gives 33. A rate of 5000/1 rounds
    // to 0 and is raised to 1, so times estimated from the duration still move forward.
    const int64_t nMs = av_rescale(1000, rate.den, rate.num);
    return nMs < 1 ? 1 : nMs > MAX_FRAME_MS ? MAX_FRAME_MS : static_cast<int>(nMs);
}

} // namespace

HRESULT CVideoPictureDecoder::Open(const AVStream* pStream, int64_t nStartMicroseconds)
{
    Close();
    const AVCodecParameters& params = *pStream->codecpar;
    if (!SizeAllowed(params.width, params.height))
        return Fail("the picture size " + std::to_string(params.width) + "x" + std::to_string(params.height) +
                    " is not allowed");
    const AVCodec* pCodec = avcodec_find_decoder(params.codec_id);
    if (pCodec == nullptr) return Fail("no decoder for the pictures");
    m_pContext.reset(avcodec_alloc_context3(pCodec));
    m_pFrame.reset(av_frame_alloc());
    if (!m_pContext || !m_pFrame) return Fail("out of memory");
    int nResult = avcodec_parameters_to_context(m_pContext.get(), &params);
    if (nResult >= 0) {
        // The decoder needs the unit of the packet timestamps, and the limit below, before
        // avcodec_open2.
        m_pContext->pkt_timebase = pStream->time_base;
        // Bounds what a lying frame header can make the decoder allocate.
        m_pContext->max_pixels = static_cast<int64_t>(VIDEO_MAX_SIDE) * VIDEO_MAX_SIDE;
        nResult = avcodec_open2(m_pContext.get(), pCodec, nullptr);
    }
    if (nResult < 0) return Fail("the picture decoder cannot start: " + VIDEO_ErrorText(nResult));
    // Set only once the decoder runs, so after a failed Open the width and height stay at the 0
    // that Close gave them.
    m_nWidth = params.width;
    m_nHeight = params.height;
    m_nFrameDurationMs = FrameDurationMs(*pStream);
    m_nTimeBaseNum = pStream->time_base.num;
    m_nTimeBaseDen = pStream->time_base.den;
    m_nStartTime = nStartMicroseconds;
    return S_OK;
}

// The frame duration, time base and start time keep their old values until the next successful
// Open; the last error text stays readable.
void CVideoPictureDecoder::Close()
{
    m_pContext.reset();
    m_pFrame.reset();
    m_pScaler.reset();
    m_nWidth = 0;
    m_nHeight = 0;
    m_nTimeMs = 0;
    m_bHasPicture = false;
}

HRESULT CVideoPictureDecoder::Fail(const std::string& reason)
{
    m_lastError = reason;
    // Without a context a failure is final: Send and Receive keep failing until the next Open.
    m_pContext.reset();
    m_bHasPicture = false;
    return E_FAIL;
}

HRESULT CVideoPictureDecoder::Send(const AVPacket* pPacket)
{
    if (!m_pContext) return E_FAIL;
    // A null packet tells the decoder that no more input follows, so it hands out the pictures it
    // still holds.
    const int nResult = avcodec_send_packet(m_pContext.get(), pPacket);
    // After the end the decoder refuses more: Receive reports the end.
    if (nResult < 0 && nResult != AVERROR_EOF) return Fail("a picture cannot be decoded: " + VIDEO_ErrorText(nResult));
    return S_OK;
}

CVideoPictureDecoder::EReceive CVideoPictureDecoder::Receive()
{
    if (!m_pContext) return EReceive::FAILED;
    // The previous picture is gone from here on, so Convert must run before the next Receive.
    av_frame_unref(m_pFrame.get());
    m_bHasPicture = false;
    const int nResult = avcodec_receive_frame(m_pContext.get(), m_pFrame.get());
    if (nResult == AVERROR(EAGAIN)) return EReceive::NEEDS_PACKET;
    if (nResult == AVERROR_EOF) return EReceive::END;
    if (nResult < 0) {
        Fail("a picture cannot be decoded: " + VIDEO_ErrorText(nResult));
        return EReceive::FAILED;
    }
    // A frame can differ in size from the stream header that Open checked, so the limits are
    // applied again.
    if (!SizeAllowed(m_pFrame->width, m_pFrame->height)) {
        Fail("a picture has the size " + std::to_string(m_pFrame->width) + "x" + std::to_string(m_pFrame->height));
        return EReceive::FAILED;
    }
    // TimeOfFrame may build on the previous picture's time, so m_nTimeMs must not be changed
    // before this call.
    m_nTimeMs = TimeOfFrame();
    m_bHasPicture = true;
    return EReceive::PICTURE;
}

int64_t CVideoPictureDecoder::TimeOfFrame() const
{
    const int64_t nPts = m_pFrame->best_effort_timestamp;
    // Without a timestamp the picture follows the previous one by one frame duration: 400 ms and
    // 40 ms give 440.
    if (nPts == AV_NOPTS_VALUE) return m_nTimeMs + m_nFrameDurationMs;
    const int64_t nMicroseconds =
        av_rescale_q(nPts, AVRational{m_nTimeBaseNum, m_nTimeBaseDen}, AVRational{1, AV_TIME_BASE});
    // With a time base of 1/25, timestamp 50 is 2,000,000 microseconds; a start of 500,000 leaves
    // 1500 ms.
    return (nMicroseconds - m_nStartTime) / 1000;
}

HRESULT CVideoPictureDecoder::Convert(SVideoPicture& picture)
{
    if (!m_bHasPicture) return E_FAIL;
    const int nWidth = m_pFrame->width;
    const int nHeight = m_pFrame->height;
    // The library either reuses the old scaler or frees it and makes a new one, so ownership is
    // released first; otherwise reset would free it a second time.
    m_pScaler.reset(sws_getCachedContext(m_pScaler.release(), nWidth, nHeight,
                                         static_cast<AVPixelFormat>(m_pFrame->format), nWidth, nHeight,
                                         AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!m_pScaler) return Fail("the pictures cannot be converted");
    // Rounds the row up to a multiple of ROW_ALIGN: 100 pixels need 300 bytes and get 320.
    const int nPitch = (nWidth * 3 + ROW_ALIGN - 1) / ROW_ALIGN * ROW_ALIGN;
    picture.nWidth = nWidth;
    picture.nHeight = nHeight;
    picture.nPitch = nPitch;
    picture.nTimeMs = m_nTimeMs;
    // The slack covers writes past the last row; earlier rows run over into the next one. A
    // picture object used again at the same size keeps its buffer.
    picture.pixels.resize(static_cast<size_t>(nPitch) * nHeight + ROW_SLACK);
    // BGR24 is packed, so only the first plane is used.
    uint8_t* pDest[4] = {picture.pixels.data(), nullptr, nullptr, nullptr};
    const int destPitch[4] = {nPitch, 0, 0, 0};
    const int nRows = sws_scale(m_pScaler.get(), m_pFrame->data, m_pFrame->linesize, 0, nHeight, pDest, destPitch);
    if (nRows != nHeight) return Fail("a picture cannot be converted");
    return S_OK;
}
