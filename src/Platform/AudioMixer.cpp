// The mixer: voices summed block by block into 32-bit sums, then clipped to 16 bits.
#include "Platform/AudioMixer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Platform/AudioMixerBuffer.h"
#include "Platform/AudioVoice.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Sums clipped to 16 bits, rounded to the nearest.
void ToSamples(const float* pAcc, int16_t* pOut, int nCount)
{
    // Shared by both loops: with SSE2, 10 values go as one group of 8 and the scalar loop finishes
    // the last 2.
    int i = 0;
#if defined(__SSE2__)
    const __m128 top = _mm_set1_ps(32767.0f);
    const __m128 bottom = _mm_set1_ps(-32768.0f);
    for (; i + 8 <= nCount; i += 8) {
        // Clipping must precede the conversion: a float beyond the int range converts to the
        // lowest int, which would turn a loud positive peak into -32768.
        const __m128 a = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(pAcc + i), bottom), top);
        const __m128 b = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(pAcc + i + 4), bottom), top);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pOut + i), _mm_packs_epi32(_mm_cvtps_epi32(a), _mm_cvtps_epi32(b)));
    }
#endif
    for (; i < nCount; ++i) pOut[i] = static_cast<int16_t>(std::lrint(std::clamp(pAcc[i], -32768.0f, 32767.0f)));
}

}  // namespace

std::shared_ptr<CAudioMixer> CAudioMixer::Create(uint32_t nOutputRate)
{
    // The constructor is private, so std::make_shared cannot reach it. Ownership by a shared_ptr
    // is also what makes weak_from_this work in CreateBuffer.
    return std::shared_ptr<CAudioMixer>(new CAudioMixer(nOutputRate));
}

CAudioMixer::CAudioMixer(uint32_t nOutputRate) : m_nOutputRate(nOutputRate) {}

void CAudioMixer::Mix(int16_t* pOut, int nFrames)
{
    std::array<float, MIX_BLOCK_FRAMES * OUTPUT_CHANNELS> acc;
    // Held for the whole call, so voices can neither join, leave nor change between its blocks.
    std::lock_guard lock(m_mutex);
    for (int nDone = 0; nDone < nFrames;) {
        // 2500 frames are mixed as 1024, 1024 and 452, which keeps the sums in a fixed array on
        // the stack.
        const int nCount = std::min(MIX_BLOCK_FRAMES, nFrames - nDone);
        std::fill_n(acc.begin(), nCount * OUTPUT_CHANNELS, 0.0f);
        for (CAudioVoice* pVoice : m_voices)
            if (pVoice->IsPlaying()) pVoice->MixInto(acc.data(), nCount);
        ToSamples(acc.data(), pOut + nDone * OUTPUT_CHANNELS, nCount * OUTPUT_CHANNELS);
        nDone += nCount;
    }
}

uint32_t CAudioMixer::GetOutputRate() const
{
    std::lock_guard lock(m_mutex);
    return m_nOutputRate;
}

void CAudioMixer::SetOutputRate(uint32_t nOutputRate)
{
    std::lock_guard lock(m_mutex);
    m_nOutputRate = nOutputRate;
    for (CAudioVoice* pVoice : m_voices) pVoice->SetOutputRate(nOutputRate);
}

HRESULT CAudioMixer::CreateBuffer(const SAudioBufferDesc& desc, std::unique_ptr<CAudioBuffer>* ppBuffer)
{
    if (ppBuffer == nullptr || desc.pFormat == nullptr) return E_INVALIDARG;
    if (desc.dwBufferBytes < AUDIO_BUFFER_MIN_BYTES || desc.dwBufferBytes > AUDIO_BUFFER_MAX_BYTES) return E_INVALIDARG;
    if (!AUDIO_IsPlayableFormat(*desc.pFormat)) return AUDIO_E_BADFORMAT;
    // The new buffer takes shared ownership of the mixer, so its destructor can still lock the
    // mutex and remove its voice after the device has let go.
    std::shared_ptr<CAudioMixer> pSelf = weak_from_this().lock();
    if (!pSelf) return E_FAIL;
    // Silence: 8-bit samples are unsigned.
    const uint8_t nSilence = desc.pFormat->wBitsPerSample == 8 ? 0x80 : 0;
    auto pData = std::make_shared<std::vector<uint8_t>>(desc.dwBufferBytes, nSilence);
    *ppBuffer = std::make_unique<CAudioMixerBuffer>(std::move(pSelf), std::move(pData), *desc.pFormat, desc.dwFlags);
    // Both are success codes and the buffer has been created either way; test with FAILED rather
    // than comparing against S_OK.
    return desc.n3DAlgorithm != 0 ? AUDIO_S_NO_VIRTUALIZATION : S_OK;
}

HRESULT CAudioMixer::DuplicateBuffer(CAudioBuffer& original, std::unique_ptr<CAudioBuffer>* ppBuffer)
{
    // Refuses other implementations and buffers of another mixer: Duplicate registers the copy
    // with the original's own mixer, which must be this one.
    auto* pOriginal = dynamic_cast<CAudioMixerBuffer*>(&original);
    if (ppBuffer == nullptr || pOriginal == nullptr || !pOriginal->BelongsTo(*this)) return E_INVALIDARG;
    *ppBuffer = pOriginal->Duplicate();
    return S_OK;
}

void CAudioMixer::AddVoiceLocked(CAudioVoice* pVoice)
{
    // Takes no lock itself, because the caller already holds the mutex and std::mutex is not
    // recursive. The list does not own the voice.
    m_voices.push_back(pVoice);
}

void CAudioMixer::RemoveVoiceLocked(CAudioVoice* pVoice)
{
    // Keeps the order of the remaining voices and does nothing if the voice is not listed. It must
    // run before the voice is freed, as Mix follows these raw pointers.
    m_voices.erase(std::remove(m_voices.begin(), m_voices.end(), pVoice), m_voices.end());
}
