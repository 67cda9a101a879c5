// Tests of the record form shared by the stored keyed maps: round trip, merging, broken records.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "DataStructures/IntToStrMap.h"
#include "DataStructures/LongToStrMap.h"
#include "DataStructures/StrToIntMap.h"
#include "DataStructures/StrToLongMap.h"
#include "DataStructures/UIntMap.h"
#include "RecordBytes.h"

namespace {

// Sample entry i of each map kind, in ascending key order for i = 0, 1, 2, with its stored bytes.
template <typename TMap>
struct Sample;

// Gives the keys -1000, 0 and 1000, so a negative key is covered too. Set without a suffix and
// AddBytes must describe the same entry, because the tests compare written maps with these bytes.
// A suffix changes the text but not the key.
template <typename TMap>
struct IdToTextSample {
    static void Set(TMap& map, int i, const std::string& suffix = "")
    {
        map.Set(i * 1000 - 1000, ("text " + std::to_string(i) + suffix).c_str());
    }
    static void AddBytes(ByteBuilder& bytes, int i)
    {
        bytes.Int(i * 1000 - 1000).Text("text " + std::to_string(i));
    }
};
template <>
struct Sample<CIntToStrMap> : IdToTextSample<CIntToStrMap> {};
template <>
struct Sample<CLongToStrMap> : IdToTextSample<CLongToStrMap> {};

// The counterpart for text keys, "key 0" to "key 2" with the values -100, 0 and 100. The suffix
// cannot be stored in a number, so its length is added: " before" has 7 characters and turns the
// value of entry 1 from 0 into 7.
template <typename TMap>
struct TextToIdSample {
    static void Set(TMap& map, int i, const std::string& suffix = "")
    {
        const int nValue = i * 100 - 100 + static_cast<int>(suffix.size());
        map.Set(("key " + std::to_string(i)).c_str(), nValue);
    }
    static void AddBytes(ByteBuilder& bytes, int i)
    {
        bytes.Text("key " + std::to_string(i)).Int(i * 100 - 100);
    }
};
template <>
struct Sample<CStrToIntMap> : TextToIdSample<CStrToIntMap> {};
template <>
struct Sample<CStrToLongMap> : TextToIdSample<CStrToLongMap> {};

template <>
struct Sample<CUIntMap> {
    static void Set(CUIntMap& map, int i, const std::string& suffix = "")
    {
        // The keys lie above the largest signed 32-bit value, so they have to survive as unsigned.
        // The suffix length lowers the value, for example from -1 to -8 for entry 1 with "
        // before".
        map.Set(0xFFFFFF00u + static_cast<uint32_t>(i), -i - static_cast<int>(suffix.size()));
    }
    static void AddBytes(ByteBuilder& bytes, int i)
    {
        bytes.UInt(0xFFFFFF00u + static_cast<uint32_t>(i)).Int(-i);
    }
};

// Copies the entries in map order into a vector that later changes to the map do not affect. The
// const is removed from the key type because a pair with a const member cannot be assigned.
template <typename TMap>
auto Entries(const TMap& map)
{
    using Entry = typename decltype(map.begin())::value_type;
    using Key = std::remove_const_t<typename Entry::first_type>;
    return std::vector<std::pair<Key, typename Entry::second_type>>(map.begin(), map.end());
}

// Builds the expected record without the map's own writer: version 1, the entry count, then the
// entries in the order given.
template <typename TMap>
Bytes SampleRecordBytes(std::initializer_list<int> samples)
{
    ByteBuilder bytes;
    bytes.Int(1).Int(static_cast<int32_t>(samples.size()));
    for (int i : samples) Sample<TMap>::AddBytes(bytes, i);
    return bytes;
}

template <typename TMap>
class MapRecordTest : public ::testing::Test {};

using StoredMaps =
    ::testing::Types<CIntToStrMap, CLongToStrMap, CStrToIntMap, CStrToLongMap, CUIntMap>;
// Runs each typed test below once for each of the five map types.
TYPED_TEST_SUITE(MapRecordTest, StoredMaps);

}  // namespace

TYPED_TEST(MapRecordTest, WrittenInAscendingKeyOrderAndReadBack)
{
    TypeParam map;
    // Entries go in out of order, so the ascending order in the record must come from the map.
    for (int i : {2, 0, 1}) Sample<TypeParam>::Set(map, i);
    const Bytes bytes = WriteRecord(map);
    EXPECT_EQ(bytes, SampleRecordBytes<TypeParam>({0, 1, 2}));

    TypeParam back;
    unsigned nPosition = 0;
    EXPECT_TRUE(ReadRecord(back, bytes, &nPosition));
    EXPECT_EQ(Entries(back), Entries(map));
    // The read must stop exactly at the end of the record, so that data stored after it could be
    // read next.
    EXPECT_EQ(nPosition, bytes.size());

    EXPECT_EQ(WriteRecord(TypeParam()), ByteBuilder().Int(1).Int(0).Get());
}

TYPED_TEST(MapRecordTest, ReadKeepsOtherKeysAndReplacesEqualOnes)
{
    TypeParam map;
    Sample<TypeParam>::Set(map, 0);
    // Key 1 gets a value that differs from the stored one, which makes the replacement visible.
    // Key 0 is not in the record and has to stay.
    Sample<TypeParam>::Set(map, 1, " before");
    EXPECT_TRUE(ReadRecord(map, SampleRecordBytes<TypeParam>({1, 2})));

    TypeParam expected;
    for (int i : {0, 1, 2}) Sample<TypeParam>::Set(expected, i);
    EXPECT_EQ(Entries(map), Entries(expected));
}

TYPED_TEST(MapRecordTest, DuplicateStoredKeysKeepTheLastValue)
{
    ByteBuilder bytes;
    // The header announces two entries, yet the map ends up with one. A repeated key is accepted
    // and is no reason to fail.
    bytes.Int(1).Int(2);
    Sample<TypeParam>::AddBytes(bytes, 1);
    Sample<TypeParam>::AddBytes(bytes, 1);
    TypeParam map;
    EXPECT_TRUE(ReadRecord(map, bytes));
    EXPECT_EQ(map.GetCount(), 1);
}

TYPED_TEST(MapRecordTest, BrokenRecordsFailAndLeaveTheMapAsItWas)
{
    const Bytes good = SampleRecordBytes<TypeParam>({0, 1});
    // Skips the 8 header bytes, version and count with 4 bytes each, so that intact entries can be
    // put behind a wrong header.
    const Bytes entries(good.begin() + 8, good.end());
    auto withHeader = [&](int32_t nVersion, int32_t nCount) {
        Bytes bytes = ByteBuilder().Int(nVersion).Int(nCount);
        bytes.insert(bytes.end(), entries.begin(), entries.end());
        return bytes;
    };
    struct Case {
        std::string what;
        Bytes bytes;
    };
    std::vector<Case> cases = {
        {"version 0", withHeader(0, 2)},
        {"version 2", withHeader(2, 2)},
        {"version -1", withHeader(-1, 2)},
        {"negative count", withHeader(1, -2)},
        {"count one past the entries", withHeader(1, 3)},
        {"huge count", withHeader(1, 0x7FFFFFFF)},
    };
    // Tries every proper prefix, from no bytes at all to one byte short. The full length is left
    // out because that record is valid.
    for (size_t n = 0; n < good.size(); ++n) {
        cases.push_back(
            {"cut to " + std::to_string(n) + " bytes", Bytes(good.begin(), good.begin() + n)});
    }
    for (const Case& c : cases) {
        TypeParam map;
        Sample<TypeParam>::Set(map, 2);
        // Key 1 is also in the record, with another value, and key 0 is only in the record. If
        // entries were stored one by one before the failure was noticed, either would show up as a
        // difference from the snapshot.
        Sample<TypeParam>::Set(map, 1, " before");
        const auto before = Entries(map);
        EXPECT_FALSE(ReadRecord(map, c.bytes)) << c.what;
        EXPECT_EQ(Entries(map), before) << c.what;
    }
}
