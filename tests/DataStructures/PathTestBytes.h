// Test helpers of the graph and path records: a byte builder with every field width, memory files.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/ByteBuilder.h"
#include "System/File.h"

using PathBytes = Bytes;

// Builds little-endian record bytes field by field, with the value types' records.
class PathByteBuilder : public TByteBuilder<PathByteBuilder> {
public:
    // Version-1 records of the value types.
    PathByteBuilder& Size(int nWidth, int nHeight) { return Int(1).Int(nWidth).Int(nHeight); }
    PathByteBuilder& Rect(int l, int t, int r, int b) { return Int(1).Int(l).Int(t).Int(r).Int(b); }
    PathByteBuilder& IntList(const std::vector<int>& values)
    {
        Int(1).Int(static_cast<int32_t>(values.size()));
        for (int n : values) Int(n);
        return *this;
    }
};

template <typename T>
PathBytes WritePathRecord(const T& record)
{
    CFile file;
    file.OpenMemoryWrite();
    record.Write(file);
    EXPECT_TRUE(file.Close());
    return file.GetMemory();
}

// The reader's result; *pbFileOk tells whether the file was left without a failure mark.
template <typename T>
bool ReadPathRecord(T& record, const PathBytes& bytes, bool* pbFileOk = nullptr)
{
    CFile file;
    file.OpenMemory(bytes.data(), bytes.size());
    const bool bResult = record.Read(file);
    if (pbFileOk) *pbFileOk = file.Ok();
    return bResult;
}

inline PathBytes CutShort(PathBytes bytes, size_t nDrop)
{
    bytes.resize(bytes.size() > nDrop ? bytes.size() - nDrop : 0);
    return bytes;
}
