// Test helpers: write a record into bytes, read one back from bytes, and hand-build record bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "System/File.h"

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

// Reads the record from the bytes and returns the reader's result. A failed read must also leave
// the file marked as failed, so that an enclosing record fails even if it ignores the result.
template <typename T>
bool ReadRecord(T& record, const Bytes& bytes, unsigned* pPosition = nullptr)
{
    CFile file;
    file.OpenMemory(bytes.data(), bytes.size());
    const bool bResult = record.Read(file);
    EXPECT_EQ(file.Ok(), bResult) << "the file's failure mark disagrees with the reader's result";
    if (pPosition != nullptr) *pPosition = file.GetPosition();
    return bResult;
}

// Builds little-endian record bytes by hand.
class ByteBuilder {
public:
    ByteBuilder& Int(int32_t n)
    {
        uint8_t raw[4];
        std::memcpy(raw, &n, 4);
        m_bytes.insert(m_bytes.end(), raw, raw + 4);
        return *this;
    }
    ByteBuilder& UInt(uint32_t n) { return Int(static_cast<int32_t>(n)); }
    // The text's bytes and its zero byte.
    ByteBuilder& Text(const std::string& text)
    {
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        m_bytes.push_back(0);
        return *this;
    }
    ByteBuilder& Raw(const std::string& raw)
    {
        m_bytes.insert(m_bytes.end(), raw.begin(), raw.end());
        return *this;
    }
    operator Bytes() const { return m_bytes; }
    Bytes Get() const { return m_bytes; }

private:
    Bytes m_bytes;
};
