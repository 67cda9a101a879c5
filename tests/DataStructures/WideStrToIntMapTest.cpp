// Tests of CWideStrToIntMap: 16-bit unit order and look-ups.
#include "DataStructures/WideStrToIntMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(WideStrToIntMap, TextsSortByUnitsAndLookupsFindExactTexts)
{
    CWideStrToIntMap map;
    // The largest unit goes in first. Compared as signed 16-bit numbers, 0xE000 would be negative
    // and sort before u"a".
    map.Set(u"\uE000", 4);
    map.Set(u"ab", 2);
    map.Set(u"a", 1);
    map.Set(u"\u00E9", 3);
    map.Set(u"a", 10);
    // The null text is ignored and the second u"a" replaces the first, so four keys remain.
    map.Set(nullptr, 99);
    std::vector<std::u16string> keys;
    for (const auto& entry : map) keys.push_back(entry.first);
    EXPECT_EQ(keys, (std::vector<std::u16string>{u"a", u"ab", u"\u00E9", u"\uE000"}));

    int value = -1;
    // Look-ups distinguish case, and a miss leaves the value at -1.
    EXPECT_FALSE(map.Lookup(u"A", value));
    EXPECT_FALSE(map.Lookup(nullptr, value));
    EXPECT_EQ(value, -1);
    EXPECT_TRUE(map.Lookup(u"a", value));
    EXPECT_EQ(value, 10);
    map.Clear();
    EXPECT_EQ(map.GetCount(), 0);
}
