// The sound device: opens the output and makes clips from WAV files.
#include "Sound/SoundDevice.h"

#include <string>

#include "Platform/ErrorStream.h"
#include "System/Log.h"

// Opens the sound output and builds clips on it. Initialize tries the real device, then the silent
// one, and stores the result in m_pDevice, which the other methods test before they work.
// CreateClip reads a wave file, makes one buffer of its size, duplicates that buffer for the
// remaining count and hands buffers and reader to a new clip. Initialize must therefore succeed
// before a clip can be made.
HRESULT CSoundDevice::Initialize(void* pWindow, int nCooperativeLevel, int nChannels, int nSamplesPerSec,
                                 int nBitsPerSample)
{
    (void)pWindow;
    // The old device goes before the arguments are checked, so a refused level also leaves no
    // device.
    m_pDevice.reset();
    if (nCooperativeLevel < SOUND_LEVEL_NORMAL || nCooperativeLevel > SOUND_LEVEL_WRITEPRIMARY) return E_INVALIDARG;
    auto pDevice = std::make_unique<CAudioDevice>();
    HRESULT hr = pDevice->Open(nChannels, nSamplesPerSec, nBitsPerSample);
    if (FAILED(hr) && hr != AUDIO_E_BADFORMAT) {
        // Sound is not worth refusing to start for: the game plays on, silent.
        const std::string why = pDevice->GetLastError();
        LOG_Write(LOG_LEVEL_BAD_INPUT, "No sound device (%s): playing on without sound\n", why.c_str());
        PLAT_WriteErrorLine("warning: no sound device (" + why + "): playing on without sound");
        hr = pDevice->OpenSilent(nChannels, nSamplesPerSec, nBitsPerSample);
    }
    if (FAILED(hr)) {
        LOG_Write(LOG_LEVEL_ERROR, "No sound device: %s\n", pDevice->GetLastError().c_str());
        return hr;
    }
    // Stored before the format is set, since SetPrimaryBufferFormat works on m_pDevice.
    m_pDevice = std::move(pDevice);
    SetPrimaryBufferFormat(nChannels, nSamplesPerSec, nBitsPerSample);
    return S_OK;
}

HRESULT CSoundDevice::SetPrimaryBufferFormat(int nChannels, int nSamplesPerSec, int nBitsPerSample)
{
    if (!m_pDevice) return AUDIO_E_NOTINITIALIZED;
    return m_pDevice->SetFormat(nChannels, nSamplesPerSec, nBitsPerSample);
}

HRESULT CSoundDevice::CreateClip(std::unique_ptr<CSoundClip>* ppClip, int nId, const char* pszFileName,
                                 uint32_t dwCreationFlags, int n3DAlgorithm, unsigned nCount)
{
    if (!m_pDevice) return AUDIO_E_NOTINITIALIZED;
    if (pszFileName == nullptr || ppClip == nullptr || nCount == 0) return E_INVALIDARG;
    auto pWave = std::make_unique<CWaveReader>();
    pWave->Open(pszFileName);
    // The size decides whether the file gave samples; 0 ends the call before a buffer is made.
    if (pWave->GetSize() == 0) return E_FAIL;

    SAudioBufferDesc desc;
    desc.dwFlags = dwCreationFlags;
    desc.dwBufferBytes = pWave->GetSize();
    desc.pFormat = pWave->GetFormat();
    desc.n3DAlgorithm = n3DAlgorithm;
    std::vector<std::unique_ptr<CAudioBuffer>> buffers(1);
    const HRESULT hr = m_pDevice->CreateSoundBuffer(desc, &buffers[0]);
    if (FAILED(hr)) return hr;
    for (unsigned i = 1; i < nCount; ++i) {
        std::unique_ptr<CAudioBuffer> pCopy;
        const HRESULT hrCopy = m_pDevice->DuplicateSoundBuffer(*buffers[0], &pCopy);
        // Leaving here frees the buffers made so far and does not touch *ppClip.
        if (FAILED(hrCopy)) return hrCopy;
        buffers.push_back(std::move(pCopy));
    }
    // Taken while pWave still holds the reader, which then passes to the clip.
    const unsigned nSize = pWave->GetSize();
    *ppClip = std::make_unique<CSoundClip>(std::move(buffers), nSize, std::move(pWave), nId);
    return hr;
}
