// Test helpers for campaign records: byte builders for hand-made old versions and read/write helpers.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <unistd.h>

#include "Common/ByteBuilder.h"
#include "Common/CheckedRead.h"
#include "Common/LogFolderTest.h"
#include "System/File.h"
#include "System/Log.h"

// Little-endian record bytes built field by field, with the campaign's small records.
class CBytes : public TByteBuilder<CBytes> {
public:
    CBytes& Date(int nYear, int nMonth) { return Ints({1, nYear, nMonth}); }
    // An int list (and most id lists): version 1, count, the values.
    CBytes& List(std::initializer_list<int32_t> values)
    {
        Ints({1, static_cast<int32_t>(values.size())});
        for (int32_t n : values) Int(n);
        return *this;
    }
};

// Writes a record (whose writer may change its version field) into bytes.
template <typename T>
Bytes ToBytes(T& record)
{
    CFile file;
    file.OpenMemoryWrite();
    EXPECT_TRUE(record.Write(file));
    return file.GetMemory();
}

template <typename T>
Bytes ToBytes(T& record, bool bIdsOnly)
{
    CFile file;
    file.OpenMemoryWrite();
    EXPECT_TRUE(record.Write(file, bIdsOnly));
    return file.GetMemory();
}

// Reads the record; the position after the read comes back through pPosition. A failed read must
// leave the file marked, so that an enclosing record fails with it.
template <typename T>
bool FromBytes(T& record, const Bytes& bytes, unsigned* pPosition = nullptr)
{
    return TEST_CheckedRead(bytes, [&record](CFile& file) { return record.Read(file); }, pPosition);
}

template <typename T>
bool FromBytes(T& record, const Bytes& bytes, bool bIdsOnly, unsigned* pPosition = nullptr)
{
    return TEST_CheckedRead(
        bytes, [&record, bIdsOnly](CFile& file) { return record.Read(file, bIdsOnly); }, pPosition);
}

inline Bytes Cut(const Bytes& bytes, size_t nKeep)
{
    return Bytes(bytes.begin(), bytes.begin() + static_cast<long>(std::min(nKeep, bytes.size())));
}

inline void PutInt(Bytes& bytes, size_t nAt, int32_t n)
{
    std::memcpy(bytes.data() + nAt, &n, 4);
}


// A fresh temporary folder as the working folder (the log file "result.txt" lands there), with
// every log level written; the folder is removed afterwards.
class CCampaignTempDir : public CLogFolderTest {
protected:
    CCampaignTempDir() : CLogFolderTest(0) {}

    std::string LogText()
    {
        LOG_Close();
        return CLogFolderTest::LogText();
    }
};
