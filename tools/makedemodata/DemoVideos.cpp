// The demo videos: the two campaign endings, a few seconds of drawn pictures and tones each,
// written as MJPEG and PCM in AVI files under the names the campaign end plays.
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "DemoData.h"
#include "MainCode/Shell/FileDefs.h"
#include "Platform/PathResolver.h"
#include "Platform/VideoLibrary.h"
#include "Platform/VideoWriter.h"

namespace {

constexpr int FILEID_ENDING_VICTORY = 0;
constexpr int FILEID_ENDING_DEATH = 1;
constexpr int WIDTH = 320;
constexpr int HEIGHT = 240;
constexpr int FRAMES_PER_SECOND = 15;
constexpr int SECONDS = 3;
constexpr int PICTURES = FRAMES_PER_SECOND * SECONDS;
constexpr int SOUND_PER_PICTURE = VIDEO_SOUND_RATE / FRAMES_PER_SECOND;

// Bytes blue, green, red of the pixel at (x, y) of picture t (0 to 1 over the video).
using PictureFunction = std::function<void(int x, int y, double t, uint8_t* pBgr)>;
// The sound's value (-1 to 1) at a time in seconds.
using SoundFunction = std::function<double(double dSeconds)>;

uint8_t Channel(double dValue)
{
    return static_cast<uint8_t>(dValue < 0 ? 0 : dValue > 255 ? 255 : dValue);
}

// A sun rising over green hills, the sky brightening.
void VictoryPixel(int x, int y, double t, uint8_t* pBgr)
{
    const double dHill = HEIGHT * 0.7 + 12 * std::sin(x * 0.03);
    const double dSunX = WIDTH * 0.5, dSunY = HEIGHT * (0.75 - 0.45 * t);
    const double dSun = std::hypot(x - dSunX, y - dSunY);
    if (y > dHill) {
        pBgr[0] = Channel(30);
        pBgr[1] = Channel(90 + 60 * t);
        pBgr[2] = Channel(30);
    } else if (dSun < 28) {
        pBgr[0] = Channel(60);
        pBgr[1] = Channel(210);
        pBgr[2] = Channel(255);
    } else {
        const double dLight = 0.4 + 0.6 * t;
        pBgr[0] = Channel(dLight * (200 - y * 0.3));
        pBgr[1] = Channel(dLight * (150 + y * 0.2));
        pBgr[2] = Channel(dLight * (90 + y * 0.5));
    }
}

// A banner falling through the dusk as the screen fades to black.
void DeathPixel(int x, int y, double t, uint8_t* pBgr)
{
    const double dFade = 1.0 - t;
    const int nBannerTop = static_cast<int>(-60 + (HEIGHT + 60) * t * 0.8);
    const bool bBanner = x > WIDTH / 2 - 30 && x < WIDTH / 2 + 30 && y > nBannerTop && y < nBannerTop + 80;
    if (bBanner) {
        pBgr[0] = Channel(20 * dFade);
        pBgr[1] = Channel(20 * dFade);
        pBgr[2] = Channel(170 * dFade);
    } else {
        pBgr[0] = Channel(dFade * (60 + y * 0.1));
        pBgr[1] = Channel(dFade * (30 + y * 0.05));
        pBgr[2] = Channel(dFade * (50 + y * 0.2));
    }
}

double Tone(double dFrequency, double dSeconds)
{
    return std::sin(2 * std::numbers::pi * dFrequency * dSeconds);
}

// A rising major arpeggio.
double VictorySound(double dSeconds)
{
    static constexpr double NOTES[] = {261.63, 329.63, 392.00, 523.25};
    const int nNote = static_cast<int>(dSeconds / 0.75) % 4;
    const double dInNote = std::fmod(dSeconds, 0.75);
    return 0.4 * Tone(NOTES[nNote], dSeconds) * std::exp(-2.0 * dInNote);
}

// A low tone sliding down and dying away.
double DeathSound(double dSeconds)
{
    const double dFrequency = 110.0 - 15.0 * dSeconds;
    return 0.5 * Tone(dFrequency, dSeconds) * std::exp(-0.6 * dSeconds);
}

bool WriteVideo(int nFileID, const PictureFunction& pixel, const SoundFunction& sound)
{
    const std::string gamePath = FILE_GetFileName(nFileID);
    if (!DEMO_PrepareFile(gamePath)) return false;
    const std::string path = PLAT_ResolvePath(gamePath.c_str());
    CVideoWriter writer;
    if (FAILED(writer.Open(path.c_str(), WIDTH, HEIGHT, FRAMES_PER_SECOND, VIDEO_SOUND_RATE, VIDEO_SOUND_CHANNELS)))
        return DEMO_Fail("cannot write %s: %s", gamePath.c_str(), writer.GetLastError().c_str());
    std::vector<uint8_t> pixels(static_cast<size_t>(WIDTH) * HEIGHT * 3);
    std::vector<int16_t> samples(static_cast<size_t>(SOUND_PER_PICTURE) * VIDEO_SOUND_CHANNELS);
    for (int n = 0; n < PICTURES; ++n) {
        const double t = static_cast<double>(n) / (PICTURES - 1);
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x) pixel(x, y, t, &pixels[(static_cast<size_t>(y) * WIDTH + x) * 3]);
        for (int i = 0; i < SOUND_PER_PICTURE; ++i) {
            const double dSeconds = static_cast<double>(n * SOUND_PER_PICTURE + i) / VIDEO_SOUND_RATE;
            const auto nValue = static_cast<int16_t>(std::lround(32767 * sound(dSeconds)));
            samples[2 * i] = samples[2 * i + 1] = nValue;
        }
        if (FAILED(writer.WritePicture(pixels.data(), WIDTH * 3)) ||
            FAILED(writer.WriteSound(samples.data(), SOUND_PER_PICTURE)))
            return DEMO_Fail("cannot write %s: %s", gamePath.c_str(), writer.GetLastError().c_str());
    }
    if (FAILED(writer.Close())) return DEMO_Fail("cannot write %s: %s", gamePath.c_str(), writer.GetLastError().c_str());
    PLAT_NoteFileCreated(path);
    return true;
}

} // namespace

bool DEMO_WriteVideos()
{
    return WriteVideo(FILEID_ENDING_VICTORY, VictoryPixel, VictorySound) &&
           WriteVideo(FILEID_ENDING_DEATH, DeathPixel, DeathSound);
}
