// CAudioDevice: the sound output over SDL audio, fed by our mixer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/AudioBuffer.h"

class CAudioMixer;

class CAudioDevice {
public:
    CAudioDevice();
    ~CAudioDevice();

    CAudioDevice(const CAudioDevice&) = delete;
    CAudioDevice& operator=(const CAudioDevice&) = delete;

    // Starts SDL audio and the output stream in the given format (the mixer writes 16-bit stereo:
    // other formats are refused). E_FAIL when no device could be opened (GetLastError says why).
    HRESULT Open(int nChannels, int nSamplesPerSec, int nBitsPerSample);
    // Opens SDL's silent output (its dummy driver, whatever driver the environment names): the mixer
    // runs at the stream's pace and nothing is heard. For machines without a sound device.
    HRESULT OpenSilent(int nChannels, int nSamplesPerSec, int nBitsPerSample);
    bool IsSilent() const { return m_bSilent; }
    // Reopens the output stream in another format; the buffers stay.
    HRESULT SetFormat(int nChannels, int nSamplesPerSec, int nBitsPerSample);
    void Close();
    bool IsOpen() const { return m_nDevice != 0; }
    const std::string& GetLastError() const { return m_lastError; }

    HRESULT CreateSoundBuffer(const SAudioBufferDesc& desc, std::unique_ptr<CAudioBuffer>* ppBuffer);
    HRESULT DuplicateSoundBuffer(CAudioBuffer& original, std::unique_ptr<CAudioBuffer>* ppBuffer);

    CAudioMixer& GetMixer() { return *m_pMixer; }

private:
    // The format is checked by the callers (16-bit samples).
    HRESULT OpenStream(int nChannels, int nSamplesPerSec);
    void CloseStream();

    std::shared_ptr<CAudioMixer> m_pMixer;
    bool m_bSubsystemStarted = false;
    bool m_bSilent = false;
    uint32_t m_nDevice = 0;
    std::string m_lastError;
};
