// A fresh temporary folder for a test, removed with everything in it afterwards.
#pragma once

#include "Platform/PathResolver.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class CTempFolder {
public:
    CTempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "torvask-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_path = pattern;
    }
    ~CTempFolder()
    {
        LeaveFolder();
        std::error_code error;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, error);
        PLAT_ForgetFolders();
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& relative) const { return m_path + "/" + relative; }

    // For code under test that takes paths relative to the current folder.
    void EnterFolder()
    {
        m_previous = std::filesystem::current_path().string();
        std::filesystem::current_path(m_path);
    }
    void LeaveFolder()
    {
        if (m_previous.empty()) return;
        std::filesystem::current_path(m_previous);
        m_previous.clear();
    }

    // Makes a file (and its folders) with the given bytes, behind the resolver's back.
    void MakeFile(const std::string& relative, const std::string& bytes = "x") const
    {
        const std::filesystem::path path = std::filesystem::path(m_path) / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

private:
    std::string m_path;
    std::string m_previous;
};
