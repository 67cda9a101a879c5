// Test helpers: write a record into bytes, read one back from bytes, and hand-build record bytes.
#pragma once

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "Common/ByteBuilder.h"
#include "Common/CheckedRead.h"
#include "Common/CheckedWrite.h"
#include "System/File.h"

// Reads the record from the bytes and returns the reader's result (see TEST_CheckedRead).
template <typename T>
bool ReadRecord(T& record, const Bytes& bytes, unsigned* pPosition = nullptr)
{
    return TEST_CheckedRead(bytes, [&record](CFile& file) { return record.Read(file); }, pPosition);
}

// Builds little-endian record bytes by hand.
using ByteBuilder = CByteBuilder;
