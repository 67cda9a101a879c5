// Tests of text fitting with a small hand-made font, the mini-map name, path checks and icon cells.
#include "MainCode/Shell/TextFit.h"

#include <gtest/gtest.h>

#include <string>

#include "Engine/TextBlock.h"
#include "Fonts/FontFixture.h"
#include "Fonts/FontManager.h"
#include "MainCode/Shell/BattleDisplay.h"
#include "MainCode/Shell/GamePaths.h"
#include "MainCode/Shell/Portraits.h"

namespace {

// Glyphs A 7, B 8, C 9, a and b 5, space 3, two wide characters 10 wide; line height 12.
class TextFitTest : public testing::Test {
protected:
    // The number that ties the block to the two font files: both paths are registered under it and
    // the block asks for it. Number 99 below has nothing registered.
    static constexpr int FONT_ID = 57;

    void SetUp() override
    {
        ASSERT_TRUE(WriteTestFont(m_folder));
        g_FontManager.GetPicturePaths().Set(FONT_ID, (m_folder / "font.bmp").c_str());
        g_FontManager.GetLookupPaths().Set(FONT_ID, (m_folder / "font.luf").c_str());
        m_block.SetFont(FONT_ID);
    }
    // The font manager is global and outlives the test, so it must let go of a font whose files
    // belong to this test's folder.
    void TearDown() override { g_FontManager.ClearFonts(); }

    // A null text becomes "(none)", since a string cannot be built from null and a missing text
    // must differ from an empty one.
    std::u16string Text() const { return m_block.GetText() ? m_block.GetText() : u"(none)"; }

    CTempFolder m_folder;
    CTextBlock m_block;
};

TEST_F(TextFitTest, TextSizeStoresTheWrapAndMeasuresTheWidestLine)
{
    // On one line this is 5+5+3+5+5 = 23 wide, over 12. The break takes the place of the space,
    // which leaves two lines of 10 and a height of 2 x 12.
    m_block.SetText(u"aa bb");
    EXPECT_EQ(GAME_GetTextSize(m_block, 12), CSize2i(10, 24));
    EXPECT_EQ(Text(), u"aa\nbb");

    m_block.SetText(u"aa bb");
    m_block.SetWidth(12);
    EXPECT_EQ(GAME_GetTextSize(m_block, -1), CSize2i(10, 24)); // the block's own width

    m_block.SetText(u"AB aa");
    EXPECT_EQ(GAME_GetTextSize(m_block, 100), CSize2i(28, 12));
    EXPECT_EQ(Text(), u"AB aa");
}

TEST_F(TextFitTest, WrapThatInsertsManyBreaksKeepsTheWholeText)
{
    // Twenty wide characters at width 10: nineteen inserted line feeds, more than nine extra units.
    const std::u16string wide(20, char16_t(0x4E00));
    m_block.SetText(wide.c_str());
    // Each character fills a line of its own, so the height is 20 x 12 = 240, and the text grows
    // to 20 + 19 = 39 units.
    EXPECT_EQ(GAME_GetTextSize(m_block, 10), CSize2i(10, 240));
    EXPECT_EQ(Text().size(), 39u);
}

TEST_F(TextFitTest, BlockWithoutFontOrTextIsLeftAlone)
{
    CTextBlock block;
    block.SetFont(99);
    block.SetText(u"AB");
    EXPECT_EQ(GAME_GetTextSize(block, 5), CSize2i(0, 0));
    EXPECT_EQ(std::u16string(block.GetText()), u"AB");

    // A block with a font but no text measures one empty line, 12 high, and its text stays null
    // rather than becoming empty.
    EXPECT_EQ(GAME_GetTextSize(m_block, 5), CSize2i(0, 12));
    EXPECT_EQ(m_block.GetText(), nullptr);
}

struct SFitCase {
    const char16_t* pszText;
    int nMaxWidth;
    int nMaxHeight;
    int nDots;
    const char16_t* pszResult;
};

TEST_F(TextFitTest, FitWithEllipsis)
{
    const SFitCase cases[] = {
        {u"AB", 15, -1, 3, u"AB"},          // fits already
        {u"aa bb", 12, -1, 3, u"aa\nbb"},   // fits once wrapped: only the wrap changes it
        {u"AAAAB", 30, -1, 3, u"A..."},     // one character off, three points replace three
        {u"AAAAB", 30, -1, 0, u"AAAA"},     // no points asked for
        {u"AB", 10, -1, 3, u"."},           // fewer characters left than points
        {u"AB", 2, -1, 3, u""},             // fits nowhere
        {u"aa bb", 12, 12, 2, u".."},       // the height limit: back to one line
    };
    // "AAAAB" is 4 x 7 + 8 = 36 wide, so at 30 the B goes and the points overwrite the last three
    // of the four A's. In the height case two lines need 24 of the 12 allowed; on one line "aa"
    // fits, and both its letters become points.
    for (const SFitCase& fit : cases) {
        m_block.SetText(fit.pszText);
        GAME_FitTextWithEllipsis(m_block, fit.nMaxWidth, fit.nMaxHeight, fit.nDots);
        EXPECT_EQ(Text(), fit.pszResult) << "case with width " << fit.nMaxWidth << " and " << fit.nDots << " dots";
    }
}

TEST_F(TextFitTest, FitWithNegativeWidthUsesTheBlocksWidth)
{
    m_block.SetWidth(30);
    m_block.SetText(u"AAAAB");
    GAME_FitTextWithEllipsis(m_block, -1, -1, 3);
    EXPECT_EQ(Text(), u"A...");
}

TEST(GamePaths, PathsFromDataMustStayInsideTheGameFolder)
{
    // Two points are refused as a whole folder name, also at the end of a path, but allowed inside
    // a name such as x..y. Both kinds of slash count as separators.
    const std::pair<const char*, bool> cases[] = {
        {"images\\cmn\\portraits\\cmn_icon_Portrait3.bmp", true},
        {"images/x..y.bmp", true},
        {"..\\secret.bmp", false},
        {"images\\..\\..\\secret.bmp", false},
        {"images/../x.bmp", false},
        {"images\\..", false},
        {"/etc/passwd", false},
        {"\\\\server\\share\\x.bmp", false},
        {"C:\\x.bmp", false},
    };
    for (const auto& [pszPath, bInside] : cases) EXPECT_EQ(GAME_CheckGamePath(pszPath, "test"), bInside) << pszPath;
}

TEST(BattleDisplay, MinimapOfATerrainOrTheDefault)
{
    CTempFolder folder;
    // The case differs from the name asked for, so the file must be found regardless of case; the
    // answer keeps the game's own spelling, not the disk's.
    folder.MakeFile("images/BTTL/mapdata/RiverMinimap.BMP");
    folder.EnterFolder();
    PLAT_ForgetFolders();
    std::string fileName;
    GAME_GetMinimapFileName("River", fileName);
    EXPECT_EQ(fileName, "Images\\bttl\\mapdata\\RiverMinimap.bmp");
    GAME_GetMinimapFileName("Plain7_b", fileName);
    EXPECT_EQ(fileName, "Images\\bttl\\mapdata\\bttl_data_TerrainDataDefaultMinimap.bmp");
    // This file really exists where the climbing name leads, so getting the default proves the
    // name was refused and not merely missing.
    folder.MakeFile("x/RiverMinimap.bmp");
    GAME_GetMinimapFileName("..\\..\\..\\x\\River", fileName);
    EXPECT_EQ(fileName, "Images\\bttl\\mapdata\\bttl_data_TerrainDataDefaultMinimap.bmp");
    EXPECT_EQ(GAME_GetDivisionSoundId(), -1);
}

TEST(Portraits, SkillIconCells)
{
    // Rows go by percent: 90 and up is row 0, 80 and 89 give row 1, 75 row 2, 60 row 3, 59 and
    // below row 4. Types 5 and -1 fall back to column 0.
    const int cases[][4] = {
        // unit type, percent, column, row
        {0, 90, 2, 0}, {4, 59, 3, 4}, {3, 75, 4, 2}, {1, 89, 1, 1}, {2, 60, 0, 3},
        {2, 100, 0, 0}, {5, 95, 0, 0}, {-1, 80, 0, 1}, {0, -5, 2, 4},
    };
    for (const auto& c : cases) EXPECT_EQ(GAME_GetSkillIconCell(c[0], c[1]), CPt2i(c[2], c[3])) << c[0] << " " << c[1];
}

} // namespace
