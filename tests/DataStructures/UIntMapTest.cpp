// Tests of CUIntMap: unsigned key order, removal and assignment.
#include "DataStructures/UIntMap.h"

#include <gtest/gtest.h>

#include "RecordBytes.h"

TEST(UIntMap, KeysSortAsUnsignedNumbers)
{
    CUIntMap map;
    // The larger key goes in first. As a signed number 0x80000000 is INT32_MIN and would sort
    // before 1.
    map.Set(0x80000000u, 2);
    map.Set(1, 1);
    EXPECT_EQ(WriteRecord(map),
              ByteBuilder().Int(1).Int(2).UInt(1).Int(1).UInt(0x80000000u).Int(2).Get());
    EXPECT_EQ(map.begin()->first, 1u);
}

TEST(UIntMap, SetLookupAndRemove)
{
    CUIntMap map;
    map.Set(5, 50);
    map.Set(5, 55);
    EXPECT_EQ(map.GetCount(), 1);
    int value = -1;
    EXPECT_FALSE(map.Lookup(6, value));
    EXPECT_EQ(value, -1);
    EXPECT_TRUE(map.Lookup(5, value));
    EXPECT_EQ(value, 55);
    // Remove tells whether the key was there, so the second removal of 5 below fails.
    EXPECT_FALSE(map.Remove(6));
    EXPECT_TRUE(map.Remove(5));
    EXPECT_FALSE(map.Remove(5));
    EXPECT_EQ(map.GetCount(), 0);
}

TEST(UIntMap, AssignmentReplacesEverythingAndSelfAssignmentKeepsIt)
{
    CUIntMap source;
    source.Set(1, 10);
    source.Set(2, 20);
    CUIntMap target;
    target.Set(3, 30);
    // Key 3 has to vanish: assignment replaces the entries and does not merge them.
    target = source;
    EXPECT_EQ(WriteRecord(target), WriteRecord(source));

    CUIntMap& alias = target;
    // Assigns the map to itself through the reference; clearing the target before copying would
    // lose both entries.
    target = alias;
    EXPECT_EQ(target.GetCount(), 2);

    // A later change to the source must not reach the target, which still holds 10.
    source.Set(1, 11);
    int value = 0;
    EXPECT_TRUE(target.Lookup(1, value));
    EXPECT_EQ(value, 10);
}
