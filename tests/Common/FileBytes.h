// Whole files as bytes, for tests that check what a writer left on disk or hand a reader broken files.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Common/ByteBuilder.h"

// The file's bytes; empty when it cannot be opened.
inline Bytes TEST_ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void TEST_WriteFileBytes(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
