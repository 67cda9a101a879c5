// SWaveFormat: the format of a block of audio samples, as a WAV file's "fmt " chunk stores it.
#pragma once

#include <cstdint>
#include <vector>

constexpr uint16_t WAVE_FORMAT_PCM = 1;
constexpr uint16_t WAVE_FORMAT_EXTENSIBLE = 0xFFFE;

// The 18 bytes of the extended wave format followed by its cbSize further bytes.
struct SWaveFormat {
    uint16_t wFormatTag = 0;
    uint16_t nChannels = 0;
    uint32_t nSamplesPerSec = 0;
    uint32_t nAvgBytesPerSec = 0;
    uint16_t nBlockAlign = 0;
    uint16_t wBitsPerSample = 0;
    uint16_t cbSize = 0;
    std::vector<uint8_t> extra;
};

// Sample rates a buffer may play at (its own rate or one set later).
constexpr uint32_t AUDIO_FREQUENCY_MIN = 100;
constexpr uint32_t AUDIO_FREQUENCY_MAX = 200000;

// True for the formats the mixer plays: integer PCM (plain or in the extensible form) of 8 or 16
// bits, mono or stereo, a rate within the limits above and a block alignment that agrees.
bool AUDIO_IsPlayableFormat(const SWaveFormat& format);
