// A test fixture with SDL's disk audio driver writing what the mixer played into a fresh temporary
// folder, and that output read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Platform/TempFolder.h"

class CDiskAudioFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_folder.Path().empty());
        m_outputPath = m_folder / "out.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", m_outputPath.c_str(), 1);
    }

    // The interleaved frames the driver wrote.
    std::vector<int16_t> ReadOutput() const
    {
        std::ifstream in(m_outputPath, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }

    CTempFolder m_folder;
    std::string m_outputPath;
};
