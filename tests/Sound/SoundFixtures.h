// Hand-built WAV files, SDL's disk audio driver in a temporary folder, and the log read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Platform/DiskAudioFolder.h"
#include "System/Log.h"

using Bytes = std::string;

template <typename T>
inline Bytes LittleEndian(T value)
{
    Bytes bytes(sizeof(T), '\0');
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

// A chunk: id, size (the body's unless given) and body, padded to an even length.
inline Bytes Chunk(const char* pszId, const Bytes& body, int64_t nSize = -1)
{
    Bytes chunk = Bytes(pszId, 4) + LittleEndian(static_cast<uint32_t>(nSize >= 0 ? nSize : int64_t(body.size()))) + body;
    if (body.size() % 2) chunk += '\0';
    return chunk;
}

struct SWaveSpec {
    uint16_t nTag = 1;
    uint16_t nChannels = 1;
    uint32_t nRate = 22050;
    uint16_t nBits = 16;
    // -1: channels x bytes per sample.
    int nBlockAlign = -1;
};

inline Bytes FmtBody(const SWaveSpec& spec)
{
    const uint16_t nAlign = static_cast<uint16_t>(spec.nBlockAlign >= 0 ? spec.nBlockAlign : spec.nChannels * spec.nBits / 8);
    return LittleEndian(spec.nTag) + LittleEndian(spec.nChannels) + LittleEndian(spec.nRate) +
           LittleEndian(spec.nRate * nAlign) + LittleEndian(nAlign) + LittleEndian(spec.nBits);
}

// "RIFF", its size (the chunks' + 4 unless given), "WAVE" and the chunks.
inline Bytes Riff(const Bytes& chunks, int64_t nSize = -1)
{
    return "RIFF" + LittleEndian(static_cast<uint32_t>(nSize >= 0 ? nSize : int64_t(chunks.size() + 4))) + "WAVE" + chunks;
}

inline Bytes MakeWav(const SWaveSpec& spec, const Bytes& samples)
{
    return Riff(Chunk("fmt ", FmtBody(spec)) + Chunk("data", samples));
}

inline Bytes Samples16(const std::vector<int16_t>& samples)
{
    return Bytes(reinterpret_cast<const char*>(samples.data()), samples.size() * 2);
}

// Distinct, never zero.
inline std::vector<int16_t> TestWave(int nCount)
{
    std::vector<int16_t> samples;
    for (int i = 0; i < nCount; ++i) samples.push_back(static_cast<int16_t>(3000 + (i * 997) % 20000));
    return samples;
}

// A temporary folder for files and the log, with SDL's disk driver writing into it.
class SoundFolderTest : public CDiskAudioFolderTest {
protected:
    void SetUp() override
    {
        CDiskAudioFolderTest::SetUp();
        if (HasFatalFailure()) return;
        m_nOldThreshold = g_nLogThreshold;
        g_nLogThreshold = 0;
        LOG_Open((m_folder / "result.txt").c_str());
    }
    void TearDown() override
    {
        LOG_Close();
        g_nLogThreshold = m_nOldThreshold;
    }

    std::string WriteFile(const std::string& name, const Bytes& bytes) const
    {
        const std::string path = m_folder / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string LogText() const
    {
        std::ifstream in(m_folder / "result.txt", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    int m_nOldThreshold = 101;
};
