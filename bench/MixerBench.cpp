// Benchmarks of the mixer: N looping 16-bit voices of mixed rates, volumes and pans mixed into one
// second of 22050 Hz stereo. "x_realtime" is seconds of audio mixed per second of mixing.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Platform/AudioMixer.h"

namespace {

constexpr uint32_t OUTPUT_RATE = 22050;
constexpr uint32_t RATES[] = {11025, 22050, 44100, 16000, 32000, 8000};

std::unique_ptr<CAudioBuffer> MakeVoice(CAudioMixer& mixer, int nIndex)
{
    SWaveFormat format;
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<uint16_t>(1 + nIndex % 2);
    format.nSamplesPerSec = RATES[nIndex % 6];
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<uint16_t>(format.nChannels * 2);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    // A second and a bit of samples, so that voices wrap at different moments.
    const uint32_t nFrames = format.nSamplesPerSec + 977u * static_cast<uint32_t>(nIndex);
    SAudioBufferDesc desc;
    desc.dwFlags = AUDIO_CAPS_CTRLVOLUME | AUDIO_CAPS_CTRLPAN;
    desc.dwBufferBytes = nFrames * format.nBlockAlign;
    desc.pFormat = &format;
    std::unique_ptr<CAudioBuffer> pBuffer;
    mixer.CreateBuffer(desc, &pBuffer);
    void* pData = nullptr;
    uint32_t nBytes = 0;
    pBuffer->Lock(0, desc.dwBufferBytes, &pData, &nBytes);
    std::vector<int16_t> samples(nBytes / 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>((i * 7919 + nIndex * 131) % 16000 - 8000);
    std::memcpy(pData, samples.data(), nBytes);
    pBuffer->Unlock(pData, nBytes);
    pBuffer->SetVolume(-(nIndex * 97 % 3000));
    pBuffer->SetPan(nIndex * 613 % 20001 - 10000);
    pBuffer->Play(0, AUDIO_PLAY_LOOPING);
    return pBuffer;
}

void BM_MixVoices(benchmark::State& state)
{
    const auto pMixer = CAudioMixer::Create(OUTPUT_RATE);
    std::vector<std::unique_ptr<CAudioBuffer>> voices;
    for (int i = 0; i < state.range(0); ++i) voices.push_back(MakeVoice(*pMixer, i));
    std::vector<int16_t> out(OUTPUT_RATE * CAudioMixer::OUTPUT_CHANNELS);
    for (auto _ : state) {
        pMixer->Mix(out.data(), static_cast<int>(OUTPUT_RATE));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["x_realtime"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_MixVoices)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
