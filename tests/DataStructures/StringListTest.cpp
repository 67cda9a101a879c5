// Tests of CStringList and CWideStringList: indexed access, bounded copies and the stored list.
#include "DataStructures/StringList.h"
#include "DataStructures/WideStringList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordBytes.h"

namespace {

CStringList MakeList(const std::vector<std::string>& texts)
{
    CStringList list;
    for (const std::string& text : texts) list.AddString(text.c_str());
    return list;
}

std::vector<std::string> Texts(const CStringList& list) { return {list.begin(), list.end()}; }

}  // namespace

TEST(StringList, GetAtCountsFromZeroAndTheCountGivesTheLast)
{
    const CStringList list = MakeList({"first", "second", "third"});
    struct Case {
        int index;
        bool ok;
        const char* text;
    };
    // The list holds three texts, so index 3 equals the count and gives the last one, the same as
    // index 2. Index 4 and the negative ones fail.
    for (const Case& c : {Case{0, true, "first"}, Case{2, true, "third"}, Case{3, true, "third"},
                          Case{4, false, "unchanged"}, Case{-1, false, "unchanged"},
                          Case{-1000, false, "unchanged"}}) {
        // The buffer is filled anew for each case, so "unchanged" afterwards proves that a refused
        // index wrote nothing.
        char buffer[16] = "unchanged";
        EXPECT_EQ(list.GetAt(c.index, buffer, sizeof buffer), c.ok) << "index " << c.index;
        EXPECT_STREQ(buffer, c.text) << "index " << c.index;
    }
}

TEST(StringList, EmptyListGivesNothing)
{
    const CStringList list;
    char buffer[8] = "keep";
    // Index 0 equals the count here as well, but there is no last text to give, so the call fails
    // and the buffer stays as it was.
    EXPECT_FALSE(list.GetAt(0, buffer, sizeof buffer));
    EXPECT_FALSE(list.GetLast(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "keep");
}

TEST(StringList, TextLongerThanTheBufferIsNotCut)
{
    const CStringList list = MakeList({"abcd", "abc"});
    char buffer[4] = "xyz";
    // "abcd" needs five bytes with its zero. Unlike a bad index, which leaves the buffer alone, a
    // text that does not fit empties it.
    EXPECT_FALSE(list.GetAt(0, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
    EXPECT_TRUE(list.GetAt(1, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "abc");
}

TEST(StringListRecord, WrittenAsVersionCountAndZeroTerminatedTexts)
{
    const Bytes bytes = WriteRecord(MakeList({"a", "", "50%"}));
    // An empty text still takes its place as a lone zero, and the percent sign is stored as it
    // stands, not taken as a format.
    EXPECT_EQ(bytes, ByteBuilder().Int(1).Int(3).Text("a").Text("").Text("50%").Get());
    EXPECT_EQ(WriteRecord(CStringList()), ByteBuilder().Int(1).Int(0).Get());
}

TEST(StringListRecord, ReadAppendsToWhatTheListHolds)
{
    CStringList list = MakeList({"kept"});
    // Reading does not clear the list first; a caller who wants only the stored texts must start
    // with an empty one.
    EXPECT_TRUE(ReadRecord(list, WriteRecord(MakeList({"one", "two"}))));
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"kept", "one", "two"}));
}

TEST(StringListRecord, LongestTextRoundTrips)
{
    const std::string longest(CStringList::MAX_TEXT_LENGTH, 'x');
    CStringList list;
    // The short text after the longest one shows that the reader consumed exactly the long text
    // and its zero and is still in step.
    EXPECT_TRUE(ReadRecord(list, WriteRecord(MakeList({longest, "after"}))));
    EXPECT_EQ(Texts(list), (std::vector<std::string>{longest, "after"}));
}

TEST(StringListRecord, BrokenRecordsFailAndLeaveTheListAsItWas)
{
    const Bytes good = ByteBuilder().Int(1).Int(2).Text("one").Text("two");
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // The count is not to be believed: 3 with two texts present, or 0x7FFFFFFF with one, must end
    // in a failed read. The last case is one character over the limit that the test above just
    // reaches.
    std::vector<Case> cases = {
        {"version 0", ByteBuilder().Int(0).Int(1).Text("x")},
        {"version 2", ByteBuilder().Int(2).Int(1).Text("x")},
        {"negative count", ByteBuilder().Int(1).Int(-1).Text("x")},
        {"count past the end", ByteBuilder().Int(1).Int(3).Text("one").Text("two")},
        {"huge count", ByteBuilder().Int(1).Int(0x7FFFFFFF).Text("x")},
        {"text over the limit",
         ByteBuilder().Int(1).Int(1).Text(std::string(CStringList::MAX_TEXT_LENGTH + 1, 'x'))},
    };
    // Cuts the good record at each length from 0 up to one byte short, so the end falls inside the
    // version, the count, a text and between the texts.
    for (size_t n = 0; n < good.size(); ++n) {
        cases.push_back({"cut short", Bytes(good.begin(), good.begin() + n)});
    }
    for (const Case& c : cases) {
        CStringList list = MakeList({"kept"});
        EXPECT_FALSE(ReadRecord(list, c.bytes)) << c.what << ", " << c.bytes.size() << " bytes";
        // In "count past the end" two whole texts are read before the failure, yet neither may
        // remain: the reader appends everything or nothing.
        EXPECT_EQ(Texts(list), std::vector<std::string>{"kept"}) << c.what;
    }
}

TEST(WideStringList, KeepsCopiesInOrder)
{
    CWideStringList list;
    std::u16string text = u"first";
    list.AddString(text.c_str());
    // Changing the caller's string after AddString shows that the list holds its own copy; a
    // stored pointer would not keep "first".
    text = u"changed";
    list.AddString(u"second");
    EXPECT_EQ(std::vector<std::u16string>(list.begin(), list.end()),
              (std::vector<std::u16string>{u"first", u"second"}));
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
}
