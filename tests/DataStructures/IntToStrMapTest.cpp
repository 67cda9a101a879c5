// Tests of CIntToStrMap and CLongToStrMap: signed key order, bounded look-ups, text limits.
#include "DataStructures/IntToStrMap.h"
#include "DataStructures/LongToStrMap.h"

#include <gtest/gtest.h>

#include <string>

#include "DataStructures/MapRecord.h"
#include "RecordBytes.h"

TEST(IntToStrMap, SetReplacesTheTextOfAnExistingKey)
{
    CIntToStrMap map;
    map.Set(7, "first");
    map.Set(7, "second");
    // A null text is stored as an empty one. The key still counts as present, which is why the
    // count is 2 and the look-up succeeds.
    map.Set(8, nullptr);
    EXPECT_EQ(map.GetCount(), 2);
    std::string text;
    EXPECT_TRUE(map.Lookup(7, text));
    EXPECT_EQ(text, "second");
    EXPECT_TRUE(map.Lookup(8, text));
    EXPECT_EQ(text, "");
}

TEST(IntToStrMap, LookupCopiesOnlyWhatFitsAndLeavesTheBufferForAnAbsentKey)
{
    CIntToStrMap map;
    map.Set(1, "0123456789");
    char buffer[64] = "unchanged";
    EXPECT_FALSE(map.Lookup(2, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "unchanged");
    EXPECT_TRUE(map.Lookup(1, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "0123456789");

    // Ten characters and the terminating zero fill 11 bytes exactly, the smallest buffer that
    // works.
    char exact[11];
    EXPECT_TRUE(map.Lookup(1, exact, sizeof exact));
    EXPECT_STREQ(exact, "0123456789");
    char small[10] = "x";
    // Ten bytes leave no room for the terminating zero. The result is false as for an absent key,
    // but here the buffer is emptied instead of left alone.
    EXPECT_FALSE(map.Lookup(1, small, sizeof small));
    EXPECT_STREQ(small, "");
}

TEST(IntToStrMapRecord, NegativeKeysComeFirst)
{
    CIntToStrMap map;
    map.Set(1, "one");
    map.Set(-1, "minus one");
    // Keys are ordered as signed numbers. Compared as unsigned, -1 would be the largest value and
    // come last.
    EXPECT_EQ(WriteRecord(map),
              ByteBuilder().Int(1).Int(2).Int(-1).Text("minus one").Int(1).Text("one").Get());
}

TEST(IntToStrMapRecord, LongAndIntMapsShareTheStoredForm)
{
    CIntToStrMap intMap;
    CLongToStrMap longMap;
    // Both ends of the 32-bit range show that the long keys are stored in the same width as the
    // int keys.
    for (int32_t key : {INT32_MIN, 0, INT32_MAX}) {
        intMap.Set(key, std::to_string(key).c_str());
        longMap.Set(key, std::to_string(key).c_str());
    }
    const Bytes bytes = WriteRecord(intMap);
    EXPECT_EQ(WriteRecord(longMap), bytes);
    CLongToStrMap back;
    EXPECT_TRUE(ReadRecord(back, bytes));
    EXPECT_EQ(WriteRecord(back), bytes);
}

TEST(IntToStrMapRecord, StoredTextsAreLimitedTo1024Characters)
{
    const std::string longest(MAP_MAX_TEXT_LENGTH, 'x');
    CIntToStrMap map;
    EXPECT_TRUE(ReadRecord(map, ByteBuilder().Int(1).Int(1).Int(5).Text(longest)));
    std::string text;
    EXPECT_TRUE(map.Lookup(5, text));
    EXPECT_EQ(text, longest);

    // One character more, 1025, makes the whole read fail. Key 5 from the read before stays and
    // key 6 is not added.
    EXPECT_FALSE(ReadRecord(map, ByteBuilder().Int(1).Int(1).Int(6).Text(longest + "x")));
    EXPECT_EQ(map.GetCount(), 1);
    EXPECT_FALSE(map.Lookup(6, text));
}
