// Tests of CStrToIntMap and CStrToLongMap: byte order of texts, look-ups, text limits.
#include "DataStructures/StrToIntMap.h"
#include "DataStructures/StrToLongMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataStructures/MapRecord.h"
#include "RecordBytes.h"

namespace {

// Gathers the keys in iteration order, so comparing the vectors checks the order as well as the
// content.
std::vector<std::string> Keys(const CStrToIntMap& map)
{
    std::vector<std::string> keys;
    for (const auto& entry : map) keys.push_back(entry.first);
    return keys;
}

}  // namespace

TEST(StrToIntMap, TextsSortByUnsignedBytesWithAPrefixFirst)
{
    CStrToIntMap map;
    // The keys go in out of order. Where char is signed, \xE9 is negative, and a signed comparison
    // would put that text before "B" instead of last.
    for (const char* key : {"b", "\xE9t\xE9", "a", "ab", "B", ""}) map.Set(key, 1);
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"", "B", "a", "ab", "b", "\xE9t\xE9"}));
    ByteBuilder expected;
    expected.Int(1).Int(6);
    for (const char* key : {"", "B", "a", "ab", "b", "\xE9t\xE9"}) expected.Text(key).Int(1);
    EXPECT_EQ(WriteRecord(map), expected.Get());
}

TEST(StrToIntMap, LookupSetAndClear)
{
    CStrToIntMap map;
    map.Set("sound", 3);
    map.Set("sound", 4);
    // A null key is ignored and the second "sound" replaces the first, so the count below is 1.
    map.Set(nullptr, 9);
    EXPECT_EQ(map.GetCount(), 1);
    // The odd start value shows that a failed look-up leaves the caller's variable alone; "soun"
    // also proves that a prefix is no match.
    int value = -7;
    EXPECT_FALSE(map.Lookup("soun", value));
    EXPECT_FALSE(map.Lookup(nullptr, value));
    EXPECT_EQ(value, -7);
    EXPECT_TRUE(map.Lookup("sound", value));
    EXPECT_EQ(value, 4);
    map.Clear();
    EXPECT_FALSE(map.Lookup("sound", value));
}

TEST(StrToIntMapRecord, LongAndIntMapsShareTheStoredForm)
{
    CStrToIntMap intMap;
    CStrToLongMap longMap;
    for (int32_t value : {INT32_MIN, -1, INT32_MAX}) {
        intMap.Set(std::to_string(value).c_str(), value);
        longMap.Set(std::to_string(value).c_str(), value);
    }
    const Bytes bytes = WriteRecord(intMap);
    // Equal bytes mean a record written by one map can be read by the other, as the read below
    // does.
    EXPECT_EQ(WriteRecord(longMap), bytes);
    CStrToLongMap back;
    EXPECT_TRUE(ReadRecord(back, bytes));
    int32_t value = 0;
    EXPECT_TRUE(back.Lookup("-2147483648", value));
    EXPECT_EQ(value, INT32_MIN);
}

TEST(StrToIntMapRecord, StoredTextsAreLimitedTo1024Characters)
{
    const std::string longest(MAP_MAX_TEXT_LENGTH, 'k');
    CStrToIntMap map;
    EXPECT_TRUE(ReadRecord(map, ByteBuilder().Int(1).Int(1).Text(longest).Int(5)));
    int value = 0;
    EXPECT_TRUE(map.Lookup(longest.c_str(), value));
    EXPECT_EQ(value, 5);

    // One character over the limit makes the whole read fail. The map keeps the entry from the
    // earlier read, with 5 and not 6.
    EXPECT_FALSE(ReadRecord(map, ByteBuilder().Int(1).Int(1).Text(longest + "k").Int(6)));
    EXPECT_EQ(map.GetCount(), 1);
    EXPECT_TRUE(map.Lookup(longest.c_str(), value));
    EXPECT_EQ(value, 5);
}
