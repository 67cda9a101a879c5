// A test fixture that runs each test in the demo data folder named by TORVASK_DEMO_DATA (written by
// makedemodata) and skips the test where the variable names none.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Platform/PathResolver.h"

// TBase is the fixture the demo test builds on; a derived SetUp that does more first calls this
// one and returns when IsSkipped().
template <typename TBase = ::testing::Test>
class CDemoDataFolderTest : public TBase {
protected:
    void SetUp() override
    {
        const char* pszFolder = std::getenv("TORVASK_DEMO_DATA");
        if (!pszFolder) GTEST_SKIP() << "TORVASK_DEMO_DATA names no demo data folder";
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(pszFolder);
        PLAT_ForgetFolders();
    }
    void TearDown() override
    {
        if (!m_previous.empty()) std::filesystem::current_path(m_previous);
        PLAT_ForgetFolders();
    }

    std::filesystem::path m_previous;
};
