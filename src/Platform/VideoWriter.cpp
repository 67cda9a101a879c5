// Writing MJPEG and PCM into an AVI file.
#include "Platform/VideoWriter.h"

#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace {

// The encoder's quantiser: small numbers keep colours close to the source.
constexpr int PICTURE_QUALITY = 2;

} // namespace

// Writes pictures and optional sound into an AVI file as MJPEG and 16-bit PCM. Open builds the
// container, its streams and their encoders, then writes the header. WritePicture and WriteSound
// fill a frame, stamp it with a running count and pass it to Encode, which moves finished packets
// into the container. Close flushes the encoders and writes the trailer, so it must come last for
// a complete file. Errors reported through Fail release everything, and writes are then refused
// until the next successful Open.
CVideoWriter::CVideoWriter() = default;

// Frees the resources but writes no trailer; only Close completes the file.
CVideoWriter::~CVideoWriter()
{
    Release();
}

HRESULT CVideoWriter::Fail(const std::string& reason)
{
    m_lastError = reason;
    // Destroys the encoders, frames and container, so a caller must return straight after Fail and
    // not touch references it took to them.
    Release();
    return E_FAIL;
}

void CVideoWriter::Release()
{
    m_pPictureEncoder.reset();
    m_pSoundEncoder.reset();
    m_pPicture.reset();
    m_pSourcePicture.reset();
    m_pSound.reset();
    m_pPacket.reset();
    m_pScaler.reset();
    // The output may have no open file, either because Open failed early or because Close has
    // already closed it; avio_closep accepts the null pointer. The streams belong to the container
    // and go with it, so their pointers are only cleared.
    if (m_pOutput) {
        avio_closep(&m_pOutput->pb);
        avformat_free_context(m_pOutput);
        m_pOutput = nullptr;
    }
    m_pPictureStream = nullptr;
    m_pSoundStream = nullptr;
    m_bHeaderWritten = false;
}

HRESULT CVideoWriter::Open(const char* pszPath, int nWidth, int nHeight, int nFramesPerSecond, int nSoundRate,
                           int nSoundChannels)
{
    Release();
    VIDEO_QuietLibrary();
    m_nPictures = 0;
    m_nSoundFrames = 0;
    if (nWidth <= 0 || nHeight <= 0 || nWidth > VIDEO_MAX_SIDE || nHeight > VIDEO_MAX_SIDE || nFramesPerSecond <= 0 ||
        nFramesPerSecond > 1000)
        return Fail("bad picture size or rate");
    // Zero channels means a video without sound, and the rate is then not checked.
    if (nSoundChannels < 0 || nSoundChannels > 2 || (nSoundChannels > 0 && (nSoundRate < 1000 || nSoundRate > 192000)))
        return Fail("bad sound format");
    // The explicit protocol keeps a path with a colon in it from being taken for some other kind
    // of address.
    const std::string url = std::string("file:") + pszPath;
    int nResult = avformat_alloc_output_context2(&m_pOutput, nullptr, "avi", url.c_str());
    if (nResult < 0) return Fail("no AVI writer: " + VIDEO_ErrorText(nResult));
    m_pPacket.reset(av_packet_alloc());
    if (!m_pPacket) return Fail("out of memory");
    HRESULT hr = AddPictureStream(nWidth, nHeight, nFramesPerSecond);
    if (SUCCEEDED(hr) && nSoundChannels > 0) hr = AddSoundStream(nSoundRate, nSoundChannels);
    if (FAILED(hr)) return hr;
    // The file is created only after both encoders have started, so an unsupported setup does not
    // leave an empty file behind. The header comes after that because it describes the finished
    // streams.
    nResult = avio_open(&m_pOutput->pb, url.c_str(), AVIO_FLAG_WRITE);
    if (nResult < 0) return Fail("cannot create the file: " + VIDEO_ErrorText(nResult));
    nResult = avformat_write_header(m_pOutput, nullptr);
    if (nResult < 0) return Fail("cannot write the header: " + VIDEO_ErrorText(nResult));
    m_bHeaderWritten = true;
    return S_OK;
}

HRESULT CVideoWriter::AddPictureStream(int nWidth, int nHeight, int nFramesPerSecond)
{
    const AVCodec* pCodec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    if (pCodec == nullptr) return Fail("no MJPEG encoder");
    m_pPictureEncoder.reset(avcodec_alloc_context3(pCodec));
    m_pPictureStream = avformat_new_stream(m_pOutput, nullptr);
    m_pPicture.reset(av_frame_alloc());
    m_pSourcePicture.reset(av_frame_alloc());
    if (!m_pPictureEncoder || !m_pPictureStream || !m_pPicture || !m_pSourcePicture) return Fail("out of memory");
    AVCodecContext& encoder = *m_pPictureEncoder;
    encoder.width = nWidth;
    encoder.height = nHeight;
    // One tick per picture, so a picture's number serves as its timestamp.
    encoder.time_base = AVRational{1, nFramesPerSecond};
    encoder.framerate = AVRational{nFramesPerSecond, 1};
    encoder.pix_fmt = AV_PIX_FMT_YUVJ420P;
    // Asks for a fixed quantiser in place of a target bit rate. The quality is given in lambda
    // units: 2 times FF_QP2LAMBDA (118) is 236.
    encoder.flags |= AV_CODEC_FLAG_QSCALE;
    encoder.global_quality = FF_QP2LAMBDA * PICTURE_QUALITY;
    int nResult = avcodec_open2(&encoder, pCodec, nullptr);
    // Copied after opening, because the encoder may fill in parameters while it starts.
    if (nResult >= 0) nResult = avcodec_parameters_from_context(m_pPictureStream->codecpar, &encoder);
    if (nResult < 0) return Fail("the MJPEG encoder cannot start: " + VIDEO_ErrorText(nResult));
    m_pPictureStream->time_base = encoder.time_base;

    // Format and size must be set before av_frame_get_buffer, which works out the planes and row
    // lengths from them.
    m_pPicture->format = AV_PIX_FMT_YUVJ420P;
    m_pPicture->width = nWidth;
    m_pPicture->height = nHeight;
    m_pSourcePicture->format = AV_PIX_FMT_BGR24;
    m_pSourcePicture->width = nWidth;
    m_pSourcePicture->height = nHeight;
    if (av_frame_get_buffer(m_pPicture.get(), 0) < 0 || av_frame_get_buffer(m_pSourcePicture.get(), 0) < 0)
        return Fail("out of memory");
    // Both sizes are equal, so the scaler changes only the pixel format, from BGR to YUV with
    // reduced colour resolution.
    m_pScaler.reset(sws_getContext(nWidth, nHeight, AV_PIX_FMT_BGR24, nWidth, nHeight, AV_PIX_FMT_YUVJ420P,
                                   SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!m_pScaler) return Fail("the pictures cannot be converted");
    return S_OK;
}

HRESULT CVideoWriter::AddSoundStream(int nRate, int nChannels)
{
    const AVCodec* pCodec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    if (pCodec == nullptr) return Fail("no PCM encoder");
    m_pSoundEncoder.reset(avcodec_alloc_context3(pCodec));
    m_pSoundStream = avformat_new_stream(m_pOutput, nullptr);
    m_pSound.reset(av_frame_alloc());
    if (!m_pSoundEncoder || !m_pSoundStream || !m_pSound) return Fail("out of memory");
    AVCodecContext& encoder = *m_pSoundEncoder;
    encoder.sample_fmt = AV_SAMPLE_FMT_S16;
    encoder.sample_rate = nRate;
    av_channel_layout_default(&encoder.ch_layout, nChannels);
    // One tick per sound frame, so the running frame count is the timestamp.
    encoder.time_base = AVRational{1, nRate};
    int nResult = avcodec_open2(&encoder, pCodec, nullptr);
    if (nResult >= 0) nResult = avcodec_parameters_from_context(m_pSoundStream->codecpar, &encoder);
    if (nResult < 0) return Fail("the PCM encoder cannot start: " + VIDEO_ErrorText(nResult));
    m_pSoundStream->time_base = encoder.time_base;
    return S_OK;
}

// Sends one frame, or null to flush, and writes out the packets that are ready. An encoder may
// return no packet for a frame or several at once, so the loop runs until it asks for more input
// or reports its end.
HRESULT CVideoWriter::Encode(AVCodecContext* pEncoder, AVStream* pStream, const AVFrame* pFrame)
{
    int nResult = avcodec_send_frame(pEncoder, pFrame);
    if (nResult < 0) return Fail("encoding failed: " + VIDEO_ErrorText(nResult));
    for (;;) {
        nResult = avcodec_receive_packet(pEncoder, m_pPacket.get());
        if (nResult == AVERROR(EAGAIN) || nResult == AVERROR_EOF) return S_OK;
        if (nResult < 0) return Fail("encoding failed: " + VIDEO_ErrorText(nResult));
        // Writing the header may have changed the stream's time base. Timestamp 50 in units of
        // 1/25 is two seconds and becomes 2000 in a stream that counts in 1/1000.
        av_packet_rescale_ts(m_pPacket.get(), pEncoder->time_base, pStream->time_base);
        m_pPacket->stream_index = pStream->index;
        // Takes over the packet's data and leaves the packet blank, so it can be used again
        // without an unref. It also orders the packets of the two streams by time.
        nResult = av_interleaved_write_frame(m_pOutput, m_pPacket.get());
        if (nResult < 0) return Fail("cannot write the file: " + VIDEO_ErrorText(nResult));
    }
}

HRESULT CVideoWriter::WritePicture(const uint8_t* pPixels, int nPitch)
{
    if (!m_bHeaderWritten || pPixels == nullptr) return E_FAIL;
    AVFrame& source = *m_pSourcePicture;
    const size_t nRowBytes = static_cast<size_t>(source.width) * 3;
    // A row needs three bytes per pixel, so 640 pixels need a pitch of at least 1920. Negative
    // pitches are refused too. The writer stays open after this error.
    if (nPitch < static_cast<int>(nRowBytes)) return E_INVALIDARG;
    // The encoder may still hold a reference to the previous picture; if so, this gives the frame
    // a new buffer, so that picture is not overwritten.
    if (av_frame_make_writable(m_pPicture.get()) < 0) return Fail("out of memory");
    // Copied into the frame's own padded rows: the converter reads past the end of a row.
    for (int y = 0; y < source.height; ++y)
        std::memcpy(source.data[0] + static_cast<size_t>(y) * source.linesize[0],
                    pPixels + static_cast<size_t>(y) * nPitch, nRowBytes);
    sws_scale(m_pScaler.get(), source.data, source.linesize, 0, source.height, m_pPicture->data,
              m_pPicture->linesize);
    // At 25 pictures a second, picture 50 lies at two seconds. The count starts again at 0 with
    // each Open.
    m_pPicture->pts = m_nPictures++;
    return Encode(m_pPictureEncoder.get(), m_pPictureStream, m_pPicture.get());
}

HRESULT CVideoWriter::WriteSound(const int16_t* pSamples, int nFrames)
{
    if (!m_bHeaderWritten || !m_pSoundEncoder) return E_FAIL;
    if (pSamples == nullptr || nFrames <= 0) return E_INVALIDARG;
    AVFrame& sound = *m_pSound;
    // The number of frames can differ from call to call, so a new buffer is allocated each time.
    // The unref also resets the format, rate and layout, which is why they are set again below.
    av_frame_unref(&sound);
    sound.format = AV_SAMPLE_FMT_S16;
    sound.sample_rate = m_pSoundEncoder->sample_rate;
    sound.nb_samples = nFrames;
    if (av_channel_layout_copy(&sound.ch_layout, &m_pSoundEncoder->ch_layout) < 0 ||
        av_frame_get_buffer(&sound, 0) < 0)
        return Fail("out of memory");
    // Interleaved samples all lie in the first plane: 1000 stereo frames are 4000 bytes.
    std::memcpy(sound.data[0], pSamples, static_cast<size_t>(nFrames) * sound.ch_layout.nb_channels * sizeof(int16_t));
    sound.pts = m_nSoundFrames;
    m_nSoundFrames += nFrames;
    return Encode(m_pSoundEncoder.get(), m_pSoundStream, &sound);
}

HRESULT CVideoWriter::Close()
{
    if (!m_bHeaderWritten) return E_FAIL;
    // Both encoders are flushed before the trailer, since packets they still hold could not be
    // written after it.
    HRESULT hr = Encode(m_pPictureEncoder.get(), m_pPictureStream, nullptr);
    if (SUCCEEDED(hr) && m_pSoundEncoder) hr = Encode(m_pSoundEncoder.get(), m_pSoundStream, nullptr);
    if (FAILED(hr)) return hr;
    const int nResult = av_write_trailer(m_pOutput);
    if (nResult < 0) return Fail("cannot finish the file: " + VIDEO_ErrorText(nResult));
    // Closed here and not left to Release, because the last buffered bytes are written now and an
    // error would otherwise go unnoticed. The pointer becomes null, so Release does not close it
    // twice.
    const int nClosed = avio_closep(&m_pOutput->pb);
    Release();
    if (nClosed < 0) {
        // Set after Release, which leaves the last error alone; Fail is not needed since
        // everything is already freed.
        m_lastError = "cannot finish the file: " + VIDEO_ErrorText(nClosed);
        return E_FAIL;
    }
    return S_OK;
}
