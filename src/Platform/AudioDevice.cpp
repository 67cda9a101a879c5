// The SDL audio stream: SDL's audio thread calls the mixer for every block it needs.
#include "Platform/AudioDevice.h"

#include <SDL.h>

#include "Platform/AudioMixer.h"

namespace {

// About 23 ms at 22050 Hz: short enough for clicks to sound at once.
constexpr Uint16 STREAM_FRAMES = 512;

// Runs on SDL's audio thread. pUser is the raw mixer pointer that OpenStream stored in userdata;
// it stays valid because the destructor closes the stream before m_pMixer is released.
void MixCallback(void* pUser, Uint8* pStream, int nBytes)
{
    // One frame is two 16-bit samples, 4 bytes, so a 2048-byte request becomes 512 frames.
    const int nFrames = nBytes / static_cast<int>(CAudioMixer::OUTPUT_CHANNELS * sizeof(int16_t));
    static_cast<CAudioMixer*>(pUser)->Mix(reinterpret_cast<int16_t*>(pStream), nFrames);
}

bool IsStreamFormat(int nChannels, int nSamplesPerSec, int nBitsPerSample)
{
    return nChannels == CAudioMixer::OUTPUT_CHANNELS && nBitsPerSample == 16 &&
           nSamplesPerSec >= static_cast<int>(AUDIO_FREQUENCY_MIN) &&
           nSamplesPerSec <= static_cast<int>(AUDIO_FREQUENCY_MAX);
}

}  // namespace

// The mixer exists from construction on, independent of any stream, so buffers made through the
// device survive Close and a later Open.
CAudioDevice::CAudioDevice() : m_pMixer(CAudioMixer::Create()) {}

CAudioDevice::~CAudioDevice()
{
    Close();
}

HRESULT CAudioDevice::Open(int nChannels, int nSamplesPerSec, int nBitsPerSample)
{
    // Closing comes before the format check, so even a refused format leaves a previously open
    // device closed.
    Close();
    if (!IsStreamFormat(nChannels, nSamplesPerSec, nBitsPerSample)) return AUDIO_E_BADFORMAT;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        m_lastError = SDL_GetError();
        return E_FAIL;
    }
    // Set before OpenStream so that Close, on failure, balances the SDL_InitSubSystem call.
    m_bSubsystemStarted = true;
    const HRESULT hr = OpenStream(nChannels, nSamplesPerSec);
    if (FAILED(hr)) Close();
    return hr;
}

HRESULT CAudioDevice::OpenSilent(int nChannels, int nSamplesPerSec, int nBitsPerSample)
{
    Close();
    if (!IsStreamFormat(nChannels, nSamplesPerSec, nBitsPerSample)) return AUDIO_E_BADFORMAT;
    // The override outranks the environment's driver while the audio system starts.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool bStarted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // The error text is copied before the hint is reset, since later SDL calls may replace it.
    if (!bStarted) m_lastError = SDL_GetError();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!bStarted) return E_FAIL;
    m_bSubsystemStarted = true;
    m_bSilent = true;
    const HRESULT hr = OpenStream(nChannels, nSamplesPerSec);
    if (FAILED(hr)) Close();
    return hr;
}

HRESULT CAudioDevice::SetFormat(int nChannels, int nSamplesPerSec, int nBitsPerSample)
{
    if (!m_bSubsystemStarted) return AUDIO_E_NOTINITIALIZED;
    if (!IsStreamFormat(nChannels, nSamplesPerSec, nBitsPerSample)) return AUDIO_E_BADFORMAT;
    // IsStreamFormat fixes channels and sample size, so only the rate can differ. A missing stream
    // is reopened even at the same rate, which lets a call after a failed reopen try again.
    if (m_nDevice != 0 && m_pMixer->GetOutputRate() == static_cast<uint32_t>(nSamplesPerSec)) return S_OK;
    CloseStream();
    return OpenStream(nChannels, nSamplesPerSec);
}

HRESULT CAudioDevice::OpenStream(int nChannels, int nSamplesPerSec)
{
    // The mixer gets the new rate while no stream is running, so the first callback already mixes
    // at it.
    m_pMixer->SetOutputRate(static_cast<uint32_t>(nSamplesPerSec));
    SDL_AudioSpec wanted{};
    wanted.freq = nSamplesPerSec;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(nChannels);
    wanted.samples = STREAM_FRAMES;
    wanted.callback = &MixCallback;
    wanted.userdata = m_pMixer.get();
    // No changes allowed: SDL converts our stream to what the hardware takes.
    m_nDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (m_nDevice == 0) {
        m_lastError = SDL_GetError();
        return E_FAIL;
    }
    // SDL opens devices paused; callbacks start only after this call.
    SDL_PauseAudioDevice(m_nDevice, 0);
    return S_OK;
}

void CAudioDevice::CloseStream()
{
    // Returns once the audio thread has left the mixer.
    if (m_nDevice != 0) SDL_CloseAudioDevice(m_nDevice);
    m_nDevice = 0;
}

void CAudioDevice::Close()
{
    // The stream goes before the subsystem it runs on. Both steps are guarded, so closing twice
    // does nothing more; m_lastError is kept for the caller.
    CloseStream();
    if (m_bSubsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_bSubsystemStarted = false;
    m_bSilent = false;
}

HRESULT CAudioDevice::CreateSoundBuffer(const SAudioBufferDesc& desc, std::unique_ptr<CAudioBuffer>* ppBuffer)
{
    if (!IsOpen()) return AUDIO_E_NOTINITIALIZED;
    return m_pMixer->CreateBuffer(desc, ppBuffer);
}

HRESULT CAudioDevice::DuplicateSoundBuffer(CAudioBuffer& original, std::unique_ptr<CAudioBuffer>* ppBuffer)
{
    if (!IsOpen()) return AUDIO_E_NOTINITIALIZED;
    return m_pMixer->DuplicateBuffer(original, ppBuffer);
}
