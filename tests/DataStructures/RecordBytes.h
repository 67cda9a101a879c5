// Test helpers: write a record into bytes, read one back from bytes, and hand-build record bytes.
#pragma once

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "Common/ByteBuilder.h"
#include "System/File.h"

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
using ByteBuilder = CByteBuilder;
