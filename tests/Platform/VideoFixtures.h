// Small AVI files for the video tests, written with the game's own video writer: each picture has
// a top half in a colour of its own and a blue bottom half; the sound is a known pattern.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/VideoWriter.h"

struct SVideoFixture {
    int nWidth = 64;
    int nHeight = 48;
    int nPictures = 10;
    int nFramesPerSecond = 25;
    int nSoundRate = 22050;
    // 0 for a silent video.
    int nSoundChannels = 2;
    // Sound frames; by default as long as the pictures.
    int nSoundFrames = -1;

    int SoundFrames() const
    {
        return nSoundFrames >= 0 ? nSoundFrames : nPictures * nSoundRate / nFramesPerSecond;
    }
};

// 0x00BBGGRR colours.
inline uint32_t VideoFixtureTopColour(int nPicture)
{
    const uint32_t r = 30 + 20 * nPicture, g = 200 - 15 * nPicture, b = 40 + (nPicture % 2) * 120;
    return (b << 16) | (g << 8) | r;
}
constexpr uint32_t VIDEO_FIXTURE_BOTTOM_COLOUR = 0x00C01010;

// Interleaved samples: a saw on the left, its mirror on the right.
inline std::vector<int16_t> VideoFixtureSound(int nChannels, int nFrames)
{
    std::vector<int16_t> samples;
    for (int i = 0; i < nFrames; ++i) {
        const int nValue = (i * 37) % 4000 - 2000;
        samples.push_back(static_cast<int16_t>(nValue));
        if (nChannels == 2) samples.push_back(static_cast<int16_t>(-nValue / 2));
    }
    return samples;
}

inline std::vector<uint8_t> VideoFixturePicture(const SVideoFixture& fixture, int nPicture)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(fixture.nWidth) * fixture.nHeight * 3);
    for (int y = 0; y < fixture.nHeight; ++y) {
        const uint32_t nColour = y < fixture.nHeight / 2 ? VideoFixtureTopColour(nPicture) : VIDEO_FIXTURE_BOTTOM_COLOUR;
        for (int x = 0; x < fixture.nWidth; ++x) {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * fixture.nWidth + x) * 3];
            p[0] = static_cast<uint8_t>(nColour >> 16);
            p[1] = static_cast<uint8_t>(nColour >> 8);
            p[2] = static_cast<uint8_t>(nColour);
        }
    }
    return pixels;
}

// Writes the pictures with the sound spread over them; the writer's reason on failure.
inline std::string WriteVideoFixture(const std::string& path, const SVideoFixture& fixture = {})
{
    CVideoWriter writer;
    if (FAILED(writer.Open(path.c_str(), fixture.nWidth, fixture.nHeight, fixture.nFramesPerSecond, fixture.nSoundRate,
                           fixture.nSoundChannels)))
        return writer.GetLastError();
    const std::vector<int16_t> sound = VideoFixtureSound(fixture.nSoundChannels, fixture.SoundFrames());
    const int nPerPicture = fixture.nSoundRate / fixture.nFramesPerSecond;
    int nSoundDone = 0;
    for (int i = 0; i < fixture.nPictures; ++i) {
        const std::vector<uint8_t> pixels = VideoFixturePicture(fixture, i);
        if (FAILED(writer.WritePicture(pixels.data(), fixture.nWidth * 3))) return writer.GetLastError();
        const int nEnd = i + 1 == fixture.nPictures ? fixture.SoundFrames() : std::min(nSoundDone + nPerPicture, fixture.SoundFrames());
        if (fixture.nSoundChannels > 0 && nEnd > nSoundDone) {
            if (FAILED(writer.WriteSound(&sound[static_cast<size_t>(nSoundDone) * fixture.nSoundChannels], nEnd - nSoundDone)))
                return writer.GetLastError();
            nSoundDone = nEnd;
        }
    }
    if (FAILED(writer.Close())) return writer.GetLastError();
    return "";
}

// Within a few units per channel: what JPEG compression keeps of a flat colour.
inline bool VideoColourNear(uint32_t a, uint32_t b, int nTolerance = 10)
{
    for (int nShift = 0; nShift < 24; nShift += 8) {
        const int d = static_cast<int>((a >> nShift) & 0xFF) - static_cast<int>((b >> nShift) & 0xFF);
        if (d > nTolerance || d < -nTolerance) return false;
    }
    return true;
}
