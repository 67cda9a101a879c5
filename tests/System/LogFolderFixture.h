// A test fixture that runs each test in a fresh folder of its own, where the log may write
// "result.txt", and puts the threshold, the open log and the current folder back afterwards.
#pragma once

#include "Platform/TempFolder.h"
#include "System/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class CLogFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_folder.Path().empty());
        m_dir = m_folder.Path();
        m_folder.EnterFolder();
        m_nOldThreshold = g_nLogThreshold;
        g_nLogThreshold = 101;
    }

    // The folder itself is left and removed by m_folder afterwards.
    void TearDown() override
    {
        LOG_Close();
        g_nLogThreshold = m_nOldThreshold;
    }

    static std::string ReadText(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string LogText() const { return ReadText(m_dir / "result.txt"); }
    bool LogExists() const { return std::filesystem::exists(m_dir / "result.txt"); }

    CTempFolder m_folder;
    std::filesystem::path m_dir;
    int m_nOldThreshold = 101;
};
