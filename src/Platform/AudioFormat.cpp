// The formats the mixer can play.
#include "Platform/AudioFormat.h"

namespace {

// The extensible form names its sample format by a GUID; integer PCM's starts with 1.
constexpr uint16_t EXTENSIBLE_EXTRA_BYTES = 22;
// Two bytes of valid bits and four of channel mask precede the GUID.
constexpr int EXTENSIBLE_SUBFORMAT_OFFSET = 6;

bool IsIntegerPcm(const SWaveFormat& format)
{
    if (format.wFormatTag == WAVE_FORMAT_PCM) return true;
    if (format.wFormatTag != WAVE_FORMAT_EXTENSIBLE) return false;
    // The declared size and the bytes actually held must both suffice, or the reads below could
    // run past extra.
    if (format.cbSize < EXTENSIBLE_EXTRA_BYTES || format.extra.size() < EXTENSIBLE_EXTRA_BYTES) return false;
    // Stored low byte first: 0x10, 0x00 gives 16.
    const uint16_t nValidBits = static_cast<uint16_t>(format.extra[0] | (format.extra[1] << 8));
    const uint8_t* pSubFormat = format.extra.data() + EXTENSIBLE_SUBFORMAT_OFFSET;
    const bool bPcm = pSubFormat[0] == 1 && pSubFormat[1] == 0 && pSubFormat[2] == 0 && pSubFormat[3] == 0;
    return bPcm && (nValidBits == 0 || nValidBits == format.wBitsPerSample);
}

}  // namespace

bool AUDIO_IsPlayableFormat(const SWaveFormat& format)
{
    if (!IsIntegerPcm(format)) return false;
    if (format.nChannels != 1 && format.nChannels != 2) return false;
    if (format.wBitsPerSample != 8 && format.wBitsPerSample != 16) return false;
    if (format.nSamplesPerSec < AUDIO_FREQUENCY_MIN || format.nSamplesPerSec > AUDIO_FREQUENCY_MAX) return false;
    // 16-bit stereo needs 2 * 16 / 8 = 4 bytes a frame, 8-bit mono 1; a mismatch would make byte
    // offsets and frames disagree.
    return format.nBlockAlign == format.nChannels * format.wBitsPerSample / 8;
}
