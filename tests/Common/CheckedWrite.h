// WriteRecord: a record written into bytes, with the checks that its writer and the file succeed.
#pragma once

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
