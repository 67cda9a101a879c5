// CAudioBuffer: one sound buffer of the audio layer (samples with volume, pan, frequency, looping,
// play position and notification positions), and the audio layer's flags and status codes.
#pragma once

#include <cstdint>

#include "Platform/AudioFormat.h"
#include "Platform/Status.h"

// Status codes of the audio layer.
constexpr HRESULT AUDIO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);
constexpr HRESULT AUDIO_E_CONTROLUNAVAIL = static_cast<HRESULT>(0x8878001Eu);
constexpr HRESULT AUDIO_E_INVALIDCALL = static_cast<HRESULT>(0x88780032u);
constexpr HRESULT AUDIO_E_PRIOLEVELNEEDED = static_cast<HRESULT>(0x88780046u);
constexpr HRESULT AUDIO_E_BADFORMAT = static_cast<HRESULT>(0x88780064u);
constexpr HRESULT AUDIO_E_BUFFERLOST = static_cast<HRESULT>(0x88780096u);
// Success: a buffer asked for 3D processing was made without it (the layer has none).
constexpr HRESULT AUDIO_S_NO_VIRTUALIZATION = static_cast<HRESULT>(0x0878000Au);

// Creation flags: the controls a buffer has. Setting a control the buffer lacks is refused.
constexpr uint32_t AUDIO_CAPS_CTRLFREQUENCY = 0x20;
constexpr uint32_t AUDIO_CAPS_CTRLPAN = 0x40;
constexpr uint32_t AUDIO_CAPS_CTRLVOLUME = 0x80;
constexpr uint32_t AUDIO_CAPS_CTRLPOSITIONNOTIFY = 0x100;

// Status bits.
constexpr uint32_t AUDIO_STATUS_PLAYING = 1;
constexpr uint32_t AUDIO_STATUS_BUFFERLOST = 2;
constexpr uint32_t AUDIO_STATUS_LOOPING = 4;

// Play flag.
constexpr uint32_t AUDIO_PLAY_LOOPING = 1;

// Volume: attenuation in hundredths of a decibel. Pan: attenuation of the far channel, negative
// toward the left.
constexpr int AUDIO_VOLUME_MAX = 0;
constexpr int AUDIO_VOLUME_MIN = -10000;
constexpr int AUDIO_PAN_LEFT = -10000;
constexpr int AUDIO_PAN_CENTER = 0;
constexpr int AUDIO_PAN_RIGHT = 10000;
// Frequency 0 plays at the format's own rate.
constexpr uint32_t AUDIO_FREQUENCY_ORIGINAL = 0;

constexpr uint32_t AUDIO_BUFFER_MIN_BYTES = 4;
constexpr uint32_t AUDIO_BUFFER_MAX_BYTES = 0x0FFFFFFF;

// A notification at this offset is signalled when the buffer stops at its end.
constexpr uint32_t AUDIO_NOTIFY_OFFSET_STOP = 0xFFFFFFFF;
constexpr int AUDIO_MAX_NOTIFICATIONS = 32;

struct SAudioBufferDesc {
    uint32_t dwFlags = 0;
    uint32_t dwBufferBytes = 0;
    const SWaveFormat* pFormat = nullptr;
    // 0 for none; any other asks for 3D processing, which the layer does not have.
    int n3DAlgorithm = 0;
};

class CAudioBuffer {
public:
    virtual ~CAudioBuffer() = default;

    // AUDIO_STATUS_ bits.
    virtual HRESULT GetStatus(uint32_t* pStatus) = 0;
    // Plays from the current position, once or (AUDIO_PLAY_LOOPING) over and over. Playing an
    // already playing buffer only changes the looping. The layer has no priorities: 0 is expected.
    virtual HRESULT Play(uint32_t nPriority, uint32_t nFlags) = 0;
    // The position stays where it is.
    virtual HRESULT Stop() = 0;
    virtual HRESULT Restore() = 0;

    // Offsets in bytes. The write position is the play position: written bytes are taken at once.
    virtual HRESULT GetCurrentPosition(uint32_t* pPlay, uint32_t* pWrite) = 0;
    virtual HRESULT SetCurrentPosition(uint32_t nOffset) = 0;

    virtual HRESULT GetVolume(int* pVolume) = 0;
    virtual HRESULT SetVolume(int nVolume) = 0;
    virtual HRESULT GetPan(int* pPan) = 0;
    virtual HRESULT SetPan(int nPan) = 0;
    virtual HRESULT GetFrequency(uint32_t* pFrequency) = 0;
    virtual HRESULT SetFrequency(uint32_t nFrequency) = 0;

    // Hands out nBytes from nOffset for writing; they reach the buffer at Unlock. One lock at a time.
    virtual HRESULT Lock(uint32_t nOffset, uint32_t nBytes, void** ppData, uint32_t* pnBytes) = 0;
    virtual HRESULT Unlock(void* pData, uint32_t nBytes) = 0;

    // Byte offsets (or AUDIO_NOTIFY_OFFSET_STOP) whose passing is signalled; only while stopped.
    virtual HRESULT SetNotificationPositions(const uint32_t* pOffsets, int nCount) = 0;
    // The positions passed since the last call, bit i for position i; the bits are cleared.
    virtual uint32_t TakeNotifications() = 0;
};
