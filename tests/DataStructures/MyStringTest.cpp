// Tests of CMyString and CMyWideString: slicing, comparison and their stored texts.
#include "DataStructures/MyString.h"
#include "DataStructures/MyWideString.h"

#include <gtest/gtest.h>

#include "RecordBytes.h"

// Checks the two string classes through their public calls and through the byte records that
// WriteRecord produces and ReadRecord consumes. A narrow text is stored as its bytes plus one zero
// byte, a wide text as 16-bit units, low byte first, plus a zero unit. That terminator is the only
// end mark, so reads must stop right behind it and must fail when it is absent. Failed reads are
// made into objects already holding a text, so leftovers would show.
TEST(MyString, LeftAndRightTakeAtMostTheLength)
{
    struct Case {
        int n;
        const char* left;
        const char* right;
    };
    const CMyString text("abcd");
    // A count beyond the length gives the whole text; zero and negative counts give an empty one.
    for (const Case& c : {Case{2, "ab", "cd"}, Case{4, "abcd", "abcd"}, Case{10, "abcd", "abcd"},
                          Case{0, "", ""}, Case{-3, "", ""}}) {
        EXPECT_STREQ(text.Left(c.n).GetBuffer(), c.left) << "n " << c.n;
        EXPECT_STREQ(text.Right(c.n).GetBuffer(), c.right) << "n " << c.n;
    }
    EXPECT_EQ(CMyString().Left(3).GetLength(), 0);
    EXPECT_EQ(CMyString().Right(3).GetLength(), 0);
}

TEST(MyString, CompareAndEqualityAreExact)
{
    CMyString text("Key");
    EXPECT_TRUE(text.Compare("Key"));
    EXPECT_FALSE(text.Compare("key"));
    EXPECT_FALSE(text.Compare("Key "));
    EXPECT_TRUE(CMyString().Compare(nullptr));
    EXPECT_TRUE(text == CMyString("Key"));
    EXPECT_FALSE(text == CMyString("Ke"));
    text += "s";
    EXPECT_TRUE(text.Compare("Keys"));
    text = nullptr;
    EXPECT_EQ(text.GetLength(), 0);
}

TEST(MyStringRecord, EmptyTextIsOneZeroByteAndReadStopsPastIt)
{
    EXPECT_EQ(WriteRecord(CMyString()), Bytes{0});

    CMyString text("old");
    unsigned nPosition = 0;
    // Position 1 afterwards proves that the read took only the zero byte and left "next" for the
    // following read.
    EXPECT_TRUE(ReadRecord(text, ByteBuilder().Text("").Text("next"), &nPosition));
    EXPECT_EQ(text.GetLength(), 0);
    EXPECT_EQ(nPosition, 1u);
}

TEST(MyStringRecord, TextsRoundTripUnchanged)
{
    // Percent signs would be altered if the text were ever used as a format string, and the bytes
    // 0xE9 and 0x80 are negative where char is signed.
    for (const char* pszText : {"a", "100% sure %s %n %%", "Caf\xE9 \x80"}) {
        const Bytes bytes = WriteRecord(CMyString(pszText));
        EXPECT_EQ(bytes, ByteBuilder().Text(pszText).Get());
        CMyString back;
        unsigned nPosition = 0;
        EXPECT_TRUE(ReadRecord(back, bytes, &nPosition));
        EXPECT_STREQ(back.GetBuffer(), pszText);
        EXPECT_EQ(nPosition, bytes.size());
    }
}

TEST(MyStringRecord, TextWithoutItsZeroIsAFailedReadThatLeavesItEmpty)
{
    CMyString text("old");
    EXPECT_FALSE(ReadRecord(text, ByteBuilder().Raw("abc")));
    EXPECT_EQ(text.GetLength(), 0);
    EXPECT_FALSE(ReadRecord(text, Bytes{}));
}

TEST(MyWideStringRecord, TextsRoundTripAsUtf16WithAZeroUnit)
{
    const CMyWideString text(u"\u00E9t\u00E9 \u4E2D");
    const Bytes bytes = WriteRecord(text);
    // U+4E2D shows the byte order: 0x2D comes before 0x4E.
    EXPECT_EQ(bytes, (Bytes{0xE9, 0, 't', 0, 0xE9, 0, ' ', 0, 0x2D, 0x4E, 0, 0}));
    CMyWideString back;
    EXPECT_TRUE(ReadRecord(back, bytes));
    EXPECT_EQ(back.GetText(), text.GetText());

    // Longer texts than the old 255-character limit are kept whole.
    const CMyWideString longText(std::u16string(300, u'x').c_str());
    EXPECT_TRUE(ReadRecord(back, WriteRecord(longText)));
    EXPECT_EQ(back.GetLength(), 300);
}

TEST(MyWideStringRecord, TruncatedTextIsAFailedReadThatLeavesItEmpty)
{
    CMyWideString text(u"old");
    // "ab" without the zero unit, then an odd trailing byte.
    EXPECT_FALSE(ReadRecord(text, Bytes{'a', 0, 'b', 0, 0}));
    EXPECT_EQ(text.GetLength(), 0);
}
