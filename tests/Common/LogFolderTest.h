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
    // nThreshold is the log threshold during the test.
    explicit CLogFolderTest(int nThreshold = 101) : m_nThreshold(nThreshold) {}

    void SetUp() override
    {
        ASSERT_FALSE(m_folder.Path().empty());
        // A log that an earlier test of the program left open writes into that test's folder.
        LOG_Close();
        m_dir = m_folder.Path();
        m_folder.EnterFolder();
        m_nOldThreshold = g_nLogThreshold;
        g_nLogThreshold = m_nThreshold;
    }

    // The folder itself is left and removed by m_folder afterwards. A test skipped before this
    // set-up ran changed nothing.
    void TearDown() override
    {
        if (m_dir.empty()) return;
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

private:
    int m_nThreshold;
    int m_nOldThreshold = 0;
};
