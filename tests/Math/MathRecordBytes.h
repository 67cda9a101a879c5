// Test helpers for the maths records: write a record into bytes, read one back, build bytes by hand.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "System/File.h"

namespace mathtest {

using Bytes = std::vector<uint8_t>;

template <typename T>
Bytes WriteRecord(const T& record)
{
    CFile file;
    file.OpenMemoryWrite();
    EXPECT_TRUE(record.Write(file));
    EXPECT_TRUE(file.Close());
    return file.GetMemory();
}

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
class ByteBuilder {
public:
    ByteBuilder& Int(int32_t n) { return Raw(&n, 4); }
    ByteBuilder& Float(float f) { return Raw(&f, 4); }
    operator Bytes() const { return m_bytes; }

private:
    ByteBuilder& Raw(const void* p, size_t n)
    {
        const auto* pBytes = static_cast<const uint8_t*>(p);
        m_bytes.insert(m_bytes.end(), pBytes, pBytes + n);
        return *this;
    }
    Bytes m_bytes;
};

} // namespace mathtest
