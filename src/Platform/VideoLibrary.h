// Shared helpers of the video classes over FFmpeg: owners of the library's objects, error texts,
// the limits every video must keep.
#pragma once

#include <memory>
#include <string>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;
struct SwsContext;

// Largest picture side a video may have; larger ones are refused before anything is allocated.
constexpr int VIDEO_MAX_SIDE = 4096;
// The output format of video sound: what the audio layer's mixer plays best.
constexpr int VIDEO_SOUND_RATE = 22050;
constexpr int VIDEO_SOUND_CHANNELS = 2;

// Frees each kind of library object the right way (an opened input is closed).
struct SVideoLibraryDeleter {
    void operator()(AVCodecContext* p) const;
    void operator()(AVFormatContext* p) const;
    void operator()(AVFrame* p) const;
    void operator()(AVPacket* p) const;
    void operator()(SwrContext* p) const;
    void operator()(SwsContext* p) const;
};

template <class T>
using TVideoPtr = std::unique_ptr<T, SVideoLibraryDeleter>;

// The library's text for one of its error codes, e.g. "Invalid data found when processing input".
std::string VIDEO_ErrorText(int nError);
// Keeps the library from printing to the standard error stream: our callers log what went wrong.
void VIDEO_QuietLibrary();
