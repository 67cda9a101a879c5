// CSoundDevice: the sound output device and the maker of sound clips.
#pragma once

#include <cstdint>
#include <memory>

#include "Platform/AudioDevice.h"
#include "Sound/SoundClip.h"

// Cooperative levels: how the game shares the device (kept for the callers; the stream is ours
// alone whichever is asked).
constexpr int SOUND_LEVEL_NORMAL = 1;
constexpr int SOUND_LEVEL_PRIORITY = 2;
constexpr int SOUND_LEVEL_EXCLUSIVE = 3;
constexpr int SOUND_LEVEL_WRITEPRIMARY = 4;

class CSoundDevice {
public:
    CSoundDevice() = default;
    ~CSoundDevice() = default;

    CSoundDevice(const CSoundDevice&) = delete;
    CSoundDevice& operator=(const CSoundDevice&) = delete;

    // Opens the default output device (a previous one is released) and sets the stream's format.
    // Without a device that opens, the silent output stands in, with a warning in the log (at the
    // bad-input level) and on the error stream; a failure status only when that fails too. The
    // window is not needed by the stream.
    HRESULT Initialize(void* pWindow, int nCooperativeLevel, int nChannels, int nSamplesPerSec, int nBitsPerSample);
    HRESULT SetPrimaryBufferFormat(int nChannels, int nSamplesPerSec, int nBitsPerSample);

    // A clip of nCount buffers (the first made, the others duplicates of it) holding the WAV file's
    // samples. The flags are the buffers' controls (AUDIO_CAPS_). E_FAIL for a missing, empty or
    // broken file.
    HRESULT CreateClip(std::unique_ptr<CSoundClip>* ppClip, int nId, const char* pszFileName, uint32_t dwCreationFlags,
                       int n3DAlgorithm, unsigned nCount);

    // Null until initialised.
    CAudioDevice* GetAudioDevice() const { return m_pDevice.get(); }

private:
    std::unique_ptr<CAudioDevice> m_pDevice;
};
