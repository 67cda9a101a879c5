// Tests of the Windows-1252 table, the STR_ text conversions and the bounded copy.
#include "DataStructures/StrUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

TEST(StrUtilCodePage, HighBlockAndUndefinedBytesMapAsTheCodePageDoes)
{
    struct Case {
        unsigned char byte;
        char16_t unit;
    };
    // 0x80 to 0x9F is where the code page differs from Latin-1: 0x80 gives U+20AC. The undefined
    // bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D keep their own number, and from 0xA0 on byte and unit
    // are equal.
    const Case cases[] = {
        {0x41, u'A'},    {0x7F, 0x007F},  {0x80, 0x20AC}, {0x81, 0x0081}, {0x8A, 0x0160},
        {0x8D, 0x008D},  {0x8F, 0x008F},  {0x90, 0x0090}, {0x92, 0x2019}, {0x99, 0x2122},
        {0x9D, 0x009D},  {0x9F, 0x0178},  {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(STR_CharToWide(static_cast<char>(c.byte)), c.unit) << "byte " << int(c.byte);
        // The cast back to unsigned is needed where char is signed: 0xE9 would otherwise compare
        // as -23.
        EXPECT_EQ(static_cast<unsigned char>(STR_WideToChar(c.unit)), c.byte)
            << "unit " << int(c.unit);
    }
}

TEST(StrUtilCodePage, EveryByteSurvivesTheRoundTrip)
{
    for (int b = 1; b < 256; ++b) {
        const char c = static_cast<char>(b);
        // A byte without a mapping of its own would come back as '?', so the loop catches gaps
        // that the table of samples above does not list.
        EXPECT_EQ(STR_WideToChar(STR_CharToWide(c)), c) << "byte " << b;
    }
}

TEST(StrUtilCodePage, CharactersOutsideTheCodePageNarrowToQuestionMark)
{
    // C1 controls that the code page replaces, Latin Extended, Cyrillic, CJK, a lone surrogate.
    for (char16_t u : {char16_t(0x0080), char16_t(0x0083), char16_t(0x0100), char16_t(0x0416),
                       char16_t(0x4E2D), char16_t(0xD800), char16_t(0xFFFF)}) {
        // U+0080 has no byte because 0x80 stands for U+20AC, while U+0081 in the first test does
        // narrow to 0x81.
        EXPECT_EQ(STR_WideToChar(u), '?') << "unit " << int(u);
    }
    // A surrogate pair is one character: one '?'.
    EXPECT_EQ(STR_ToNarrowString(u"a\U0001F600b"), "a?b");
}

TEST(StrUtilConvert, WholeTextsConvertBothWays)
{
    // The space after \x80 ends the hex escape; without it the 5 would be taken as a further
    // digit.
    const std::string narrow = "Caf\xE9 \x80 5";
    const std::u16string wide = u"Caf\u00E9 \u20AC 5";
    EXPECT_EQ(STR_ToWideString(narrow), wide);
    EXPECT_EQ(STR_ToNarrowString(wide), narrow);
}

TEST(StrUtilConvert, ToWideStopsAtLengthMinusOneAndTerminates)
{
    char16_t buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // The length counts the terminator: 4 gives three characters and a zero at index 3, and index
    // 4 keeps its '#'.
    STR_ToWide(buffer, "abcdef", 4);
    // The explicit length 5 is needed because the expected text holds a zero, at which a plain
    // literal would end.
    EXPECT_EQ(std::u16string(buffer, 5), std::u16string(u"abc\0#", 5));

    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // A length of -1 means no limit: the whole text is converted and the zero follows it.
    STR_ToWide(buffer, "ab\x80", -1);
    EXPECT_EQ(std::u16string(buffer, 5), std::u16string(u"ab\u20AC\0#", 5));

    // A short text: the zero follows it and element length - 1 is zero too.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // With length 6 the zeros land at index 2 and index 5. Indexes 3 and 4 keep their '#', so the
    // rest of the buffer is not padded.
    STR_ToWide(buffer, "ab", 6);
    EXPECT_EQ(std::u16string(buffer, 7), std::u16string(u"ab\0##\0#", 7));
}

TEST(StrUtilConvert, ToNarrowStopsAtLengthMinusOneAndTerminates)
{
    char buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    STR_ToNarrow(buffer, u"abcdef", 4);
    EXPECT_EQ(std::string(buffer, 5), std::string("abc\0#", 5));

    std::fill(std::begin(buffer), std::end(buffer), '#');
    STR_ToNarrow(buffer, u"\u00E9\u0416", -1);
    EXPECT_EQ(std::string(buffer, 4), std::string("\xE9?\0#", 4));

    // A surrogate pair counts as one output byte.
    std::fill(std::begin(buffer), std::end(buffer), '#');
    // Length 3 leaves room for two bytes: the pair gives '?', then comes 'x', and 'y' is dropped.
    // Counting the pair's two units separately would lose the 'x'.
    STR_ToNarrow(buffer, u"\U0001F600xy", 3);
    EXPECT_EQ(std::string(buffer, 4), std::string("?x\0#", 4));
}

TEST(StrUtilConvert, NullPointersAndUnusableLengthsLeaveTheBufferAlone)
{
    char16_t wide[4] = {u'#', u'#', u'#', u'#'};
    char narrow[4] = {'#', '#', '#', '#'};
    STR_ToWide(nullptr, "abc", 4);
    STR_ToWide(wide, nullptr, 4);
    STR_ToWide(wide, "abc", 0);
    // Of the negative lengths tested, -1 means the whole text, but -2 is refused like 0 and writes
    // nothing, not even a zero.
    STR_ToWide(wide, "abc", -2);
    STR_ToNarrow(nullptr, u"abc", 4);
    STR_ToNarrow(narrow, nullptr, 4);
    STR_ToNarrow(narrow, u"abc", 0);
    EXPECT_EQ(std::u16string(wide, 4), u"####");
    EXPECT_EQ(std::string(narrow, 4), "####");
}

TEST(StrUtilCopy, TextIsCopiedOnlyWhenItFitsWithItsZero)
{
    char buffer[4] = {'#', '#', '#', '#'};
    // "abc" needs exactly the four bytes there are, counting its zero.
    EXPECT_TRUE(STR_CopyToBuffer(buffer, sizeof buffer, "abc"));
    EXPECT_STREQ(buffer, "abc");
    // "abcd" needs five bytes. The copy fails and leaves an empty text, so neither the old "abc"
    // nor a cut "abcd" can be mistaken for the result.
    EXPECT_FALSE(STR_CopyToBuffer(buffer, sizeof buffer, "abcd"));
    EXPECT_STREQ(buffer, "");
    // With size 0 there is no room even for the zero, so the call can only report failure.
    EXPECT_FALSE(STR_CopyToBuffer(buffer, 0, "a"));
    EXPECT_FALSE(STR_CopyToBuffer(nullptr, 4, "a"));
}
