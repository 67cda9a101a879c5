// An AVI file opened for playing: demultiplexing and the two decoders.
#include "Platform/VideoFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/mathematics.h>
}

// Plays an AVI by pulling packets from one demuxer and sharing them between a picture and a sound
// decoder. NextPicture and ReadSoundUntil both advance the file through ReadPacket, which queues
// picture packets for later and decodes sound at once, so reading for one stream also feeds the
// other. They share the picture queue, its byte count and the end-of-file flag. Open has to
// succeed first, and ConvertPicture works on the picture that the last successful NextPicture left
// in the decoder.
CVideoFile::CVideoFile() = default;

CVideoFile::~CVideoFile() = default;

HRESULT CVideoFile::Fail(const std::string& reason)
{
    m_lastError = reason;
    return E_FAIL;
}

HRESULT CVideoFile::Open(const char* pszPath)
{
    Close();
    VIDEO_QuietLibrary();
    m_pPacket.reset(av_packet_alloc());
    if (!m_pPacket) return Fail("out of memory");
    // Only this file is read: no other protocol and no container that could name further files.
    AVDictionary* pOptions = nullptr;
    av_dict_set(&pOptions, "protocol_whitelist", "file", 0);
    av_dict_set(&pOptions, "format_whitelist", "avi", 0);
    AVFormatContext* pFormat = nullptr;
    // The prefix makes the library take the rest as a file name, so a colon in the path is not
    // read as a protocol; pszPath must not be null.
    const std::string url = std::string("file:") + pszPath;
    int nResult = avformat_open_input(&pFormat, url.c_str(), nullptr, &pOptions);
    av_dict_free(&pOptions);
    if (nResult < 0) return Fail("cannot be opened as a video: " + VIDEO_ErrorText(nResult));
    m_pFormat.reset(pFormat);
    nResult = avformat_find_stream_info(m_pFormat.get(), nullptr);
    if (nResult < 0) {
        Close();
        return Fail("the streams cannot be read: " + VIDEO_ErrorText(nResult));
    }
    const HRESULT hr = OpenStreams();
    // Close leaves m_lastError alone, so the reason recorded by OpenStreams survives the clean-up.
    if (FAILED(hr)) Close();
    return hr;
}

HRESULT CVideoFile::OpenStreams()
{
    AVFormatContext& format = *m_pFormat;
    m_nPictureStream = av_find_best_stream(&format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (m_nPictureStream < 0) return Fail("the file has no pictures");
    // In microseconds; both decoders get the same start, so picture and sound times count from one
    // zero.
    const int64_t nStart = format.start_time == AV_NOPTS_VALUE ? 0 : format.start_time;
    const AVStream* pPictureStream = format.streams[m_nPictureStream];
    if (FAILED(m_pictures.Open(pPictureStream, nStart))) return Fail(m_pictures.GetLastError());

    m_nSoundStream = av_find_best_stream(&format, AVMEDIA_TYPE_AUDIO, -1, m_nPictureStream, nullptr, 0);
    // A sound track that cannot be decoded leaves a silent video.
    m_bHasSound = m_nSoundStream >= 0 && SUCCEEDED(m_sound.Open(format.streams[m_nSoundStream], nStart));
    if (!m_bHasSound) m_nSoundStream = -1;
    for (unsigned i = 0; i < format.nb_streams; ++i) {
        const int nIndex = static_cast<int>(i);
        if (nIndex != m_nPictureStream && nIndex != m_nSoundStream) format.streams[i]->discard = AVDISCARD_ALL;
    }

    // The container's length is in microseconds (2,500,000 gives 2500 ms). Failing that, the
    // picture stream's own length counts, then frames times frame duration: 100 frames of 40 ms
    // give 4000 ms.
    if (format.duration != AV_NOPTS_VALUE && format.duration > 0)
        m_nLengthMs = format.duration / 1000;
    else if (pPictureStream->duration != AV_NOPTS_VALUE && pPictureStream->duration > 0)
        m_nLengthMs = av_rescale_q(pPictureStream->duration, pPictureStream->time_base, AVRational{1, 1000});
    else if (pPictureStream->nb_frames > 0)
        m_nLengthMs = pPictureStream->nb_frames * GetFrameDurationMs();
    return S_OK;
}

void CVideoFile::Close()
{
    m_picturePackets.clear();
    m_nQueuedBytes = 0;
    m_pictures.Close();
    m_sound.Close();
    m_pFormat.reset();
    m_nPictureStream = -1;
    m_nSoundStream = -1;
    m_bHasSound = false;
    m_nLengthMs = 0;
    m_bEndOfFile = false;
    m_bPicturesFlushed = false;
}

bool CVideoFile::ReadPacket()
{
    if (m_bEndOfFile || !m_pFormat) return false;
    // A read error past the start is taken as the end: a cut file plays as far as it goes.
    if (av_read_frame(m_pFormat.get(), m_pPacket.get()) < 0) {
        m_bEndOfFile = true;
        // Null marks the end of the sound; m_bEndOfFile stops later reads, so it is sent once per
        // opened file.
        if (m_sound.IsOpen()) m_sound.Decode(nullptr);
        return false;
    }
    if (m_pPacket->stream_index == m_nPictureStream) {
        TVideoPtr<AVPacket> pQueued(av_packet_alloc());
        if (pQueued) {
            // The size is added before the move, because av_packet_move_ref blanks the source
            // packet.
            m_nQueuedBytes += static_cast<size_t>(m_pPacket->size);
            av_packet_move_ref(pQueued.get(), m_pPacket.get());
            m_picturePackets.push_back(std::move(pQueued));
        }
    } else if (m_pPacket->stream_index == m_nSoundStream && m_sound.IsOpen()) {
        m_sound.Decode(m_pPacket.get());
    }
    av_packet_unref(m_pPacket.get());
    return true;
}

bool CVideoFile::ReadAheadFull() const
{
    // Tested before a read, so the last packet may carry the byte count past its limit.
    return m_picturePackets.size() >= MAX_QUEUED_PACKETS || m_nQueuedBytes >= MAX_QUEUED_BYTES;
}

HRESULT CVideoFile::SendNextPicturePacket()
{
    // The caller makes sure that the queue is not empty.
    TVideoPtr<AVPacket> pPacket = std::move(m_picturePackets.front());
    m_picturePackets.pop_front();
    m_nQueuedBytes -= static_cast<size_t>(pPacket->size);
    return m_pictures.Send(pPacket.get());
}

HRESULT CVideoFile::NextPicture()
{
    if (!IsOpen()) return E_FAIL;
    for (;;) {
        // The decoder is emptied before it is fed: a packet goes in only after NEEDS_PACKET, so
        // Send does not meet the library's "try again" answer, which it would treat as a failure.
        switch (m_pictures.Receive()) {
        case CVideoPictureDecoder::EReceive::PICTURE: return S_OK;
        case CVideoPictureDecoder::EReceive::END: return S_FALSE;
        case CVideoPictureDecoder::EReceive::FAILED: return Fail(m_pictures.GetLastError());
        case CVideoPictureDecoder::EReceive::NEEDS_PACKET: break;
        }
        if (!m_picturePackets.empty()) {
            if (FAILED(SendNextPicturePacket())) return Fail(m_pictures.GetLastError());
        } else if (m_bEndOfFile) {
            // The null packet that starts the flush is sent once; a decoder that still asks for
            // input afterwards ends the loop here.
            if (m_bPicturesFlushed) return S_FALSE;
            m_bPicturesFlushed = true;
            if (FAILED(m_pictures.Send(nullptr))) return Fail(m_pictures.GetLastError());
        } else {
            // The result can be ignored: a failed read sets m_bEndOfFile, and the next turn takes
            // the flush branch.
            ReadPacket();
        }
    }
}

HRESULT CVideoFile::ConvertPicture(SVideoPicture& picture)
{
    if (FAILED(m_pictures.Convert(picture))) return Fail(m_pictures.GetLastError());
    return S_OK;
}

void CVideoFile::ReadSoundUntil(int64_t nFrame)
{
    while (m_sound.IsOpen() && !m_bEndOfFile && !ReadAheadFull() && m_sound.GetQueue().GetEndFrame() < nFrame)
        ReadPacket();
}
