// TEST_CheckedRead: runs a record reader on a memory file of given bytes and checks that the file's
// failure mark agrees with the reader's result.
#pragma once

#include <gtest/gtest.h>

#include "Common/ByteBuilder.h"
#include "System/File.h"

// Returns the reader's result; the position after the read comes back through pPosition. A failed
// read must also leave the file marked as failed, so that an enclosing record fails even if it
// ignores the result.
template <typename TRead>
bool TEST_CheckedRead(const Bytes& bytes, TRead read, unsigned* pPosition = nullptr)
{
    CFile file;
    file.OpenMemory(bytes.data(), bytes.size());
    const bool bResult = read(file);
    EXPECT_EQ(file.Ok(), bResult) << "the file's failure mark disagrees with the reader's result";
    if (pPosition != nullptr) *pPosition = file.GetPosition();
    return bResult;
}
