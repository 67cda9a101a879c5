// Shared helpers of the video classes over FFmpeg.
#include "Platform/VideoLibrary.h"

#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// Gives TVideoPtr the matching release call for each library type, and wraps the library's error
// texts and log level for the video classes.
void SVideoLibraryDeleter::operator()(AVCodecContext* p) const
{
    avcodec_free_context(&p);
}

void SVideoLibraryDeleter::operator()(AVFormatContext* p) const
{
    avformat_close_input(&p);
}

void SVideoLibraryDeleter::operator()(AVFrame* p) const
{
    av_frame_free(&p);
}

void SVideoLibraryDeleter::operator()(AVPacket* p) const
{
    av_packet_free(&p);
}

void SVideoLibraryDeleter::operator()(SwrContext* p) const
{
    swr_free(&p);
}

void SVideoLibraryDeleter::operator()(SwsContext* p) const
{
    // This call takes the pointer itself; the others take its address and clear only the local
    // copy.
    sws_freeContext(p);
}

std::string VIDEO_ErrorText(int nError)
{
    char szText[AV_ERROR_MAX_STRING_SIZE] = {};
    // A negative result means the library has no text for the code, so the number is shown.
    if (av_strerror(nError, szText, sizeof(szText)) < 0) return "error " + std::to_string(nError);
    return szText;
}

void VIDEO_QuietLibrary()
{
    static std::once_flag s_once;
    // The log level is process-wide, so setting it once is enough.
    std::call_once(s_once, [] { av_log_set_level(AV_LOG_QUIET); });
}
