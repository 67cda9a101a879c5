// Test helpers for the maths records: write a record into bytes, read one back, build bytes by hand.
#pragma once

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "Common/ByteBuilder.h"
#include "Common/CheckedWrite.h"
#include "System/File.h"

namespace mathtest {

using ::Bytes;
using ::WriteRecord;

template <typename T>
bool ReadRecord(T& record, const Bytes& bytes)
{
    CFile file;
    file.OpenMemory(bytes.data(), bytes.size());
    return record.Read(file);
}

// The bytes without their last n.
inline Bytes Cut(Bytes bytes, size_t n)
{
    bytes.resize(bytes.size() > n ? bytes.size() - n : 0);
    return bytes;
}

// Little-endian record bytes built by hand.
using ByteBuilder = CByteBuilder;

} // namespace mathtest
