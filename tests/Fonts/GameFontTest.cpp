// Tests of CGameFont: loading and checking look-up files, glyph look-up, measuring and wrapping.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FontFixture.h"
#include "Fonts/GameFont.h"
#include "System/Log.h"

namespace {

// Loads a small font from a temporary folder and checks its glyph rectangles, measured sizes and
// wrapped texts against sums worked out by hand. SetUp writes a good picture and look-up file for
// each test; the tests of broken files overwrite one of them and load again into the same m_font,
// so they also show that nothing of an earlier load stays behind. Expected widths are plain sums
// of glyph widths: A 7, B 8, C 9, a and b 5, W 10, space 3 and the wide characters 10.
class GameFontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_folder.Path().empty());
        ASSERT_TRUE(WriteTestFont(m_folder));
    }
    // Hands back the result without checking it, so that tests of broken files can expect a
    // failure.
    HRESULT LoadTestFont(int nFontID = 4)
    {
        return m_font.Load(nFontID, (m_folder / "font.bmp").c_str(), (m_folder / "font.luf").c_str());
    }

    CTempFolder m_folder;
    CGameFont m_font;
};

// The font has a glyph for these two and none for WIDE_2 + 1, which the test of missing characters
// uses.
const char16_t WIDE_1 = 0x4E00;
const char16_t WIDE_2 = 0x4E01;

TEST_F(GameFontTest, LoadReadsGlyphRectanglesLineHeightAndColourKey)
{
    ASSERT_EQ(LoadTestFont(4), S_OK);
    EXPECT_EQ(m_font.GetFontID(), 4);
    EXPECT_EQ(m_font.GetGlyphCount(), 9);
    EXPECT_EQ(m_font.GetLineHeight(), 12u);
    // B is the third glyph: after space (3 + 1) and A (7 + 1) its x is 12; the picture starts at x + 1.
    EXPECT_EQ(m_font.GetGlyphRect(u'B'), CRect(13, 0, 21, 12));
    // C is the fourth glyph: 3 + 1 + 7 + 1 + 8 + 1 = 21 is its x in the file, so its picture
    // covers 22 to 31. It is 10 tall, while the line height of 12 comes from the taller glyphs.
    EXPECT_EQ(m_font.GetGlyphRect(u'C'), CRect(22, 0, 31, 10));
    ASSERT_NE(m_font.GetPicture(), nullptr);
    EXPECT_TRUE(m_font.GetPicture()->UsesColourKey());
    // The key is taken from the pixel at (0, 0), which the fixture paints in the key colour. The
    // pixel beside it is white and must differ.
    EXPECT_EQ(m_font.GetPicture()->GetColourKey(), m_font.GetPicture()->GetRawPixel(0, 0));
    EXPECT_NE(m_font.GetPicture()->GetColourKey(), m_font.GetPicture()->GetRawPixel(1, 0));
}

TEST_F(GameFontTest, LaterLineWinsForARepeatedCharacter)
{
    // Both lines describe character 65, the letter A. The second puts it at x = 20 with a size of
    // 4 x 6, so its picture covers 21 to 25.
    WriteTextFile(m_folder / "font.luf", "header\n65 0 0 7 12 0 0\n65 20 0 4 6 0 0\n");
    ASSERT_EQ(LoadTestFont(), S_OK);
    EXPECT_EQ(m_font.GetGlyphRect(u'A'), CRect(21, 0, 25, 6));
    // The replaced line still counts for the line height: 12, not the 6 of the line that won.
    EXPECT_EQ(m_font.GetLineHeight(), 12u);
}

TEST_F(GameFontTest, UnloadEmptiesTheFont)
{
    ASSERT_EQ(LoadTestFont(), S_OK);
    m_font.Unload();
    EXPECT_EQ(m_font.GetFontID(), -1);
    EXPECT_EQ(m_font.GetGlyphCount(), 0);
    EXPECT_EQ(m_font.GetPicture(), nullptr);
}

// Mode 1 gives the widest line, mode 0 the last line and mode 2 a width of 0. For "AB" over "C"
// that is 15, 9 and 0. The height is 12 for each line in every mode.
struct SMeasureCase {
    const char16_t* pszText;
    int nMode;
    CSize2i expected;
};

TEST_F(GameFontTest, MeasureTextByMode)
{
    ASSERT_EQ(LoadTestFont(), S_OK);
    // An empty last line leaves the width of the line before it in mode 0, so "AB" with a line
    // feed gives 15, yet it adds 12 to the height. A lone carriage return adds no line, and the C
    // behind it does not widen the 15. Empty text is still one line high. In "A?" the missing
    // character counts as a space: 7 + 3 = 10.
    const SMeasureCase cases[] = {
        {u"AB\nC", 1, {15, 24}}, {u"AB\nC", 0, {9, 24}},   {u"AB\nC", 2, {0, 24}},
        {u"AB\n", 0, {15, 24}},  {u"AB\n", 1, {15, 24}},   {u"A\r\nB", 1, {8, 24}},
        {u"AB\rC", 1, {15, 12}}, {u"", 1, {0, 12}},        {u"A?", 1, {10, 12}},
    };
    for (const SMeasureCase& c : cases) {
        // Starting from -1 shows that both fields are written, even where the expected value is 0.
        CSize2i size(-1, -1);
        const CSize2i result = m_font.MeasureText(size, c.pszText, c.nMode);
        EXPECT_EQ(size, c.expected) << "mode " << c.nMode << ", case " << (&c - cases);
        EXPECT_EQ(result, size);
    }
}

TEST_F(GameFontTest, MissingCharacterFallsBackToSpace)
{
    ASSERT_EQ(LoadTestFont(), S_OK);
    EXPECT_EQ(m_font.GetGlyph(u'?').nWidth, 3);
    EXPECT_EQ(m_font.GetGlyphRect(u'?'), m_font.GetGlyphRect(u' '));
    EXPECT_EQ(m_font.GetGlyphRect(char16_t(WIDE_2 + 1)), m_font.GetGlyphRect(u' '));
}

TEST_F(GameFontTest, FontWithoutSpaceGivesEmptyGlyphForMissingCharacters)
{
    ASSERT_TRUE(WriteTestFont(m_folder, {{u'A', 7, 12}}));
    ASSERT_EQ(LoadTestFont(), S_OK);
    EXPECT_EQ(m_font.GetGlyph(u'?').nWidth, 0);
    CSize2i size;
    // Without a space glyph the question mark and the space both have width 0, which leaves the 7
    // of the A.
    EXPECT_EQ(m_font.MeasureText(size, u"A? ", 1), CSize2i(7, 12));
    // The text still breaks at the space although the font has no glyph for it, and an A wider
    // than the limit of 1 stands alone on its line.
    EXPECT_EQ(m_font.WrapText(u"A A", 1), u"A\nA");
}

// A width of 0 means no limit: only the line feeds of the source break the text then, and a
// carriage return before one is dropped.
struct SWrapCase {
    int nMaxWidth;
    std::u16string source;
    std::u16string expected;
};

TEST_F(GameFontTest, WrapTextBreaksAtSeparatorsAndBeforeWideCharacters)
{
    ASSERT_EQ(LoadTestFont(), S_OK);
    // Wide characters can be parted without a space. At a width of 25 two of them fit, 20, and a
    // third would make 30, so a break goes in after every second one.
    const std::u16string wide6 = {WIDE_1, WIDE_2, WIDE_1, WIDE_2, WIDE_1, WIDE_2};
    const std::u16string wide6Wrapped = {WIDE_1, WIDE_2, u'\n', WIDE_1, WIDE_2, u'\n', WIDE_1, WIDE_2};
    const SWrapCase cases[] = {
        {12, u"aa bb", u"aa\nbb"},
        {30, u"aa bb", u"aa bb"},
        {0, u"ab\r\nba ab", u"ab\nba ab"},
        {30, u"a WWWW a", u"a\nWWWW\na"},
        {12, u"aa\nbb aa", u"aa\nbb\naa"},
        {25, wide6, wide6Wrapped},
        {0, wide6, wide6},
        {12, u"", u""},
        // The space before a word counts in its line: 5 + 5 + 3 + 5 + 5 is 23, over 21.
        {21, u"aa bb", u"aa\nbb"},
        // A line's leading space stays, and a word wider than the line after it makes no empty line.
        {30, u" WWWW a", u" WWWW\na"},
        {12, u"aa\n bb", u"aa\n bb"},
        {5, std::u16string{WIDE_1, WIDE_2}, std::u16string{WIDE_1, u'\n', WIDE_2}},
        // Several spaces break as one and leave no space at the line's end or start.
        {12, u"aa   bb", u"aa\nbb"},
        {30, u"aa   bb", u"aa   bb"},
        {12, u"aa   ", u"aa"},
        {12, u"aa \nbb", u"aa\nbb"},
        // Explicit line feeds stay, blank lines too; a word longer than the line stands alone on it.
        {0, u"aa\n\nbb", u"aa\n\nbb"},
        {20, u"\nWWW a", u"\nWWW\na"},
    };
    for (const SWrapCase& c : cases) {
        // A break can go before each character, so twice the source length is enough, plus one
        // unit for the end zero. The length passed on leaves that last unit out.
        std::vector<char16_t> dest(c.source.size() * 2 + 1, u'#');
        m_font.WrapText(c.source.c_str(), dest.data(), static_cast<int>(dest.size()) - 1, c.nMaxWidth);
        EXPECT_EQ(std::u16string(dest.data()), c.expected) << "case " << (&c - cases);
        EXPECT_EQ(m_font.WrapText(c.source.c_str(), c.nMaxWidth), c.expected) << "case " << (&c - cases);
    }
}

TEST_F(GameFontTest, WrapTextIntoSmallBufferStopsAtItsEndAndStaysTerminated)
{
    ASSERT_EQ(LoadTestFont(), S_OK);
    // nLength counts the units before the end zero, so the buffer must hold nLength + 1. In the
    // second case the first character and its break use up both units and the text ends in the
    // break. With a length of 0 only the end zero is written.
    const struct {
        std::u16string source;
        int nMaxWidth;
        int nLength;
        std::u16string expected;
    } cases[] = {
        {u"aa bb aa bb", 0, 4, u"aa b"},
        {std::u16string{WIDE_1, WIDE_2, WIDE_1}, 10, 2, std::u16string{WIDE_1, u'\n'}},
        {u"ab", 0, 0, u""},
    };
    for (const auto& c : cases) {
        // Four more units than the call may use, filled with a mark that must survive behind the
        // end zero.
        std::vector<char16_t> buffer(static_cast<size_t>(c.nLength) + 1 + 4, u'#');
        m_font.WrapText(c.source.c_str(), buffer.data(), c.nLength, c.nMaxWidth);
        EXPECT_EQ(std::u16string(buffer.data()), c.expected);
        for (size_t i = static_cast<size_t>(c.nLength) + 1; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], u'#');
    }
}

TEST_F(GameFontTest, WrapTextStringKeepsEveryInsertedBreak)
{
    ASSERT_EQ(LoadTestFont(), S_OK);
    const std::u16string source(12, WIDE_1);
    const std::u16string wrapped = m_font.WrapText(source.c_str(), 10);
    // One break before every character but the first: 23 units, more than "length + 9".
    ASSERT_EQ(wrapped.size(), 23u);
    for (size_t i = 0; i < wrapped.size(); ++i) EXPECT_EQ(wrapped[i], i % 2 ? u'\n' : WIDE_1);
    // Callers size their buffer with this, so it may be larger than the longest wrapped text but
    // never smaller.
    EXPECT_GE(CGameFont::GetWrapLength(static_cast<int>(source.size())), 23);
}

struct SBadLookupCase {
    const char* pszName;
    std::string text;
};

TEST_F(GameFontTest, BrokenLookupFileLeavesFontWithoutGlyphs)
{
    const std::string longLine = "65 0 0 7 12 0 0" + std::string(1100, ' ') + "\n";
    // The test picture is 76 wide and 12 high, and a glyph's picture starts one column after its
    // x. A glyph at 61 with width 15 would end at 77, one too far; one at y = 5 with height 8
    // would end at 13.
    const SBadLookupCase cases[] = {
        {"letters in a number", "h\n65 0 0 7x 12 0 0\n"},
        {"six numbers", "h\n65 0 0 7 12 0\n"},
        {"cut in the middle of a line", "h\n65 0 0 7 12 0 0\n66 8 0 8"},
        {"width above 16 bits", "h\n65 0 0 70000 12 0 0\n"},
        {"negative width", "h\n65 0 0 -7 12 0 0\n"},
        {"line longer than 1023", "h\n" + longLine},
        {"glyph past the right edge", "h\n65 0 0 7 12 0 0\n66 61 0 15 12 0 0\n"},
        {"glyph below the bottom", "h\n65 0 5 7 8 0 0\n"},
    };
    for (const SBadLookupCase& c : cases) {
        WriteTextFile(m_folder / "font.luf", c.text);
        EXPECT_LT(LoadTestFont(), 0) << c.pszName;
        // Several texts have a good line for the A before the bad one. Its glyph must not stay: a
        // look-up file counts as a whole or not at all.
        EXPECT_EQ(m_font.GetGlyphCount(), 0) << c.pszName;
        EXPECT_EQ(m_font.GetLineHeight(), 0u) << c.pszName;
        CSize2i size;
        EXPECT_EQ(m_font.MeasureText(size, u"AAA", 1).width, 0) << c.pszName;
    }
}

TEST_F(GameFontTest, LookupFileVariantsThatAreAccepted)
{
    // The counterparts of the refused files: a glyph at x = 60 with width 15 ends at 61 + 15 = 76,
    // exactly the picture's edge. The last line may lack its line end as long as all seven numbers
    // are there.
    const struct {
        const char* pszName;
        std::string text;
        int nGlyphs;
    } cases[] = {
        {"CR LF line ends", "h\r\n65 0 0 7 12 0 0\r\n66 8 0 8 12 0 0\r\n", 2},
        {"blank lines", "h\n\n65 0 0 7 12 0 0\n   \n66 8 0 8 12 0 0", 2},
        {"negative unused fields", "h\n65 0 0 7 12 -3 -1\n", 1},
        {"glyph touching the right and bottom edges", "h\n66 60 0 15 12 0 0\n", 1},
    };
    for (const auto& c : cases) {
        WriteTextFile(m_folder / "font.luf", c.text);
        EXPECT_EQ(LoadTestFont(), S_OK) << c.pszName;
        EXPECT_EQ(m_font.GetGlyphCount(), c.nGlyphs) << c.pszName;
    }
}

// Each failed load names the file at fault in the log, above the normal threshold.
TEST_F(GameFontTest, FilesCutOrReplacedByNoiseAreFailedLoadsNamedInTheLog)
{
    std::string noise;
    // The bytes follow from the index, so each run sees the same noise. The first is 11, so the
    // file does not even open with the letters BM of a bitmap.
    for (int i = 0; i < 300; ++i) noise += char(i * 37 + 11);
    const struct {
        const char* pszName;
        const char* pszFile;
        std::string text;
    } cases[] = {
        {"look-up file cut inside its header", "font.luf", "cod"},
        {"look-up file of its header only", "font.luf", "h\n"},
        {"empty look-up file", "font.luf", ""},
        {"picture cut to a few bytes", "font.bmp", "BM\x36"},
        {"picture cut to one byte", "font.bmp", "B"},
        {"picture replaced by noise", "font.bmp", noise},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The log is closed before the folder changes, so that the next message opens result.txt
        // in the new folder. Each case thus reads only its own messages.
        LOG_Close();
        CTempFolder logFolder;
        logFolder.EnterFolder();
        // Both files are written anew in each round; otherwise the damage of the round before
        // would still be there and the wrong file might be named.
        ASSERT_TRUE(WriteTestFont(m_folder));
        WriteTextFile(m_folder / c.pszFile, c.text);
        EXPECT_LT(LoadTestFont(), 0);
        // Closing again writes out what is still held back, before the file is read.
        LOG_Close();
        std::ifstream log(logFolder / "result.txt");
        const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        EXPECT_NE(logged.find(m_folder / c.pszFile), std::string::npos) << logged;
    }
}

TEST_F(GameFontTest, MissingLookupFileOrPicture)
{
    // A load that fails on the look-up file still sets the id and keeps the picture. The two
    // halves load independently, so after a failure one of them may be there.
    EXPECT_LT(m_font.Load(1, (m_folder / "font.bmp").c_str(), (m_folder / "none.luf").c_str()), 0);
    EXPECT_EQ(m_font.GetFontID(), 1);
    EXPECT_EQ(m_font.GetGlyphCount(), 0);
    EXPECT_FALSE(m_font.GetPicture()->IsEmpty());

    // Without its picture the font still measures, but has nothing to draw.
    EXPECT_LT(m_font.Load(2, (m_folder / "none.bmp").c_str(), (m_folder / "font.luf").c_str()), 0);
    EXPECT_EQ(m_font.GetGlyphCount(), 9);
    EXPECT_TRUE(m_font.GetPicture()->IsEmpty());
    CSize2i size;
    EXPECT_EQ(m_font.MeasureText(size, u"AB", 1), CSize2i(15, 12));
}

} // namespace
