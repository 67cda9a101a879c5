// Tests of CFontManager: loading on first request from the registered paths, finding and clearing.
#include <gtest/gtest.h>

#include "FontFixture.h"
#include "Fonts/FontManager.h"
#include "Fonts/FontNames.h"
#include "Fonts/GameFont.h"

namespace {

// Checks that CFontManager loads a font at the first GetFont call, from the picture and look-up
// paths set under the same id, while FindFont only reports what is loaded. The tests of this
// fixture start with font 3 registered but not loaded, and some add further ids. The last test
// needs no manager and checks the tables of font names and paths at their ends.
class FontManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WriteTestFont(m_folder));
        m_manager.GetPicturePaths().Set(3, (m_folder / "font.bmp").c_str());
        m_manager.GetLookupPaths().Set(3, (m_folder / "font.luf").c_str());
    }

    // Members are destroyed in reverse order, so the manager and its fonts go before the folder
    // that holds their files.
    CTempFolder m_folder;
    CFontManager m_manager;
};

TEST_F(FontManagerTest, GetFontLoadsOnceAndFindFontReturnsIt)
{
    // Finding comes first on purpose: it must not load the font, though both paths are set.
    EXPECT_EQ(m_manager.FindFont(3), nullptr);
    CGameFont* pFont = m_manager.GetFont(3);
    ASSERT_NE(pFont, nullptr);
    EXPECT_EQ(pFont->GetFontID(), 3);
    EXPECT_EQ(pFont->GetGlyphCount(), 9);
    EXPECT_EQ(m_manager.GetFont(3), pFont);
    EXPECT_EQ(m_manager.FindFont(3), pFont);
}

TEST_F(FontManagerTest, FontWithoutBothPathsLoadsNothing)
{
    // Font 5 has a picture path but no look-up path, and font 6 has neither. Both are needed
    // before a font is made.
    m_manager.GetPicturePaths().Set(5, (m_folder / "font.bmp").c_str());
    EXPECT_EQ(m_manager.GetFont(5), nullptr);
    EXPECT_EQ(m_manager.GetFont(6), nullptr);
    EXPECT_EQ(m_manager.FindFont(5), nullptr);
}

TEST_F(FontManagerTest, FontWhoseFilesAreMissingIsKeptEmptyAndNotReloaded)
{
    m_manager.GetPicturePaths().Set(7, (m_folder / "gone.bmp").c_str());
    m_manager.GetLookupPaths().Set(7, (m_folder / "gone.luf").c_str());
    // Paths that are set but lead nowhere still give a font object, without glyphs. The second
    // call returns the same pointer, so callers must be ready for an empty font as well as for
    // null.
    CGameFont* pFont = m_manager.GetFont(7);
    ASSERT_NE(pFont, nullptr);
    EXPECT_EQ(pFont->GetGlyphCount(), 0);
    EXPECT_EQ(m_manager.GetFont(7), pFont);
}

TEST_F(FontManagerTest, ClearFontsDeletesEveryFont)
{
    ASSERT_NE(m_manager.GetFont(3), nullptr);
    // Font pointers handed out earlier are no longer valid after this. The registered paths stay,
    // which is why the next GetFont can load font 3 again.
    m_manager.ClearFonts();
    EXPECT_EQ(m_manager.FindFont(3), nullptr);
    EXPECT_NE(m_manager.GetFont(3), nullptr);
}

TEST(FontNamesTest, TableOfTheThirtyOneFonts)
{
    // Valid ids run from 0 to 30. Outside them the name is null but the path is an empty string,
    // so callers test the two differently.
    EXPECT_STREQ(FONT_GetFontName(0), "Default");
    EXPECT_STREQ(FONT_GetFontName(20), "Tooltip");
    EXPECT_STREQ(FONT_GetFontName(30), "Portrait");
    EXPECT_EQ(FONT_GetFontName(31), nullptr);
    EXPECT_EQ(FONT_GetFontName(-1), nullptr);
    EXPECT_EQ(FONT_GetPicturePath(28), "images\\cmn\\fonts\\cmn_anim_EnglishFontBookAntiqua_italic.bmp");
    EXPECT_EQ(FONT_GetLookupPath(1), "data\\cmn\\fonts\\cmn_data_EnglishFontMenuUp.luf");
    EXPECT_EQ(FONT_GetLookupPath(31), "");
}

} // namespace
