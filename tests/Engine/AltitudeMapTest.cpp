// Tests of CAltitudeMap: the flat base map and its record.
#include <gtest/gtest.h>

#include "DataStructures/RecordBytes.h"
#include "Engine/AltitudeMap.h"

TEST(AltitudeMapTest, TheBaseIsFlatWithScaleTen)
{
    CAltitudeMap map;
    EXPECT_FALSE(map.IsLoaded());
    // The argument does not matter: this text and the null pointer in the next test both leave the
    // map loaded.
    EXPECT_TRUE(map.LoadData("anything"));
    EXPECT_TRUE(map.IsLoaded());
    // The height is 0 for either flag, and negative coordinates are accepted.
    EXPECT_EQ(map.GetAltitude(CPt2i(123, -456), true), 0.0f);
    EXPECT_EQ(map.GetAltitude(CPt2i(5, 5), false), 0.0f);
    EXPECT_EQ(map.GetScale(), 10.0);
    map.Clear();
    EXPECT_FALSE(map.IsLoaded());
}

TEST(AltitudeMapTest, RecordRoundTripAndRefusals)
{
    CAltitudeMap written;
    written.LoadData(nullptr);
    const Bytes bytes = WriteRecord(written);
    // The record is version 1 and a single byte of 1; reading it back makes a new map count as
    // loaded.
    EXPECT_EQ(bytes, Bytes(ByteBuilder().Int(1).Raw(std::string(1, '\1'))));
    CAltitudeMap read;
    EXPECT_TRUE(ReadRecord(read, bytes));
    EXPECT_TRUE(read.IsLoaded());

    CAltitudeMap other;
    // The byte after the version is valid, so the version alone causes the refusal.
    EXPECT_FALSE(ReadRecord(other, ByteBuilder().Int(2).Raw(std::string(1, '\1'))));
    EXPECT_FALSE(other.IsLoaded()) << "another version leaves the map as it was";
    // Here the version is right but the record ends before its byte.
    EXPECT_FALSE(ReadRecord(other, ByteBuilder().Int(1)));
    EXPECT_FALSE(other.IsLoaded());
}
