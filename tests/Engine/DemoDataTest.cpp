// Loads the demo data folder named by TORVASK_DEMO_DATA (written by makedemodata) with the engine's
// readers: every registered font and every text of the text-key map. Skipped without the variable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "Common/DemoDataFolder.h"
#include "Common/DemoTextKeys.h"
#include "DataStructures/StrToIntMap.h"
#include "DataStructures/StrUtil.h"
#include "Engine/LocalTextManager.h"
#include "Fonts/FontManager.h"
#include "Fonts/FontNames.h"
#include "Fonts/GameFont.h"
#include "Graphics/Image.h"
#include "Platform/PathResolver.h"
#include "System/File.h"

namespace {

class DemoDataTest : public CDemoDataFolderTest<> {
protected:
    void SetUp() override
    {
        CDemoDataFolderTest::SetUp();
        if (IsSkipped()) return;
        for (int nFont = 0; nFont < FONT_COUNT; ++nFont) {
            m_fonts.GetPicturePaths().Set(nFont, FONT_GetPicturePath(nFont).c_str());
            m_fonts.GetLookupPaths().Set(nFont, FONT_GetLookupPath(nFont).c_str());
        }
    }

    // The text-key map: count, then zero-terminated keys each with its block index.
    // True when the character has a glyph of its own (the space stands in for missing ones).
    static bool HasOwnGlyph(const CGameFont& font, char16_t ch)
    {
        return ch == u' ' || ch == u'\n' || ch == u'\r' || font.GetGlyphRect(ch) != font.GetGlyphRect(u' ');
    }

    static bool GlyphHasInk(const CGameFont& font, char16_t ch)
    {
        const CRect rect = font.GetGlyphRect(ch);
        const CMyImage& picture = *font.GetPicture();
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                if (picture.GetRawPixel(x, y) != picture.GetColourKey()) return true;
        return false;
    }

    CFontManager m_fonts;
};

TEST_F(DemoDataTest, EveryFontLoadsWithLatin1Glyphs)
{
    for (int nFont = 0; nFont < FONT_COUNT; ++nFont) {
        SCOPED_TRACE(FONT_GetFontName(nFont));
        CGameFont* pFont = m_fonts.GetFont(nFont);
        ASSERT_NE(pFont, nullptr);
        ASSERT_NE(pFont->GetPicture(), nullptr);
        ASSERT_FALSE(pFont->GetPicture()->IsEmpty());
        EXPECT_TRUE(pFont->GetPicture()->UsesColourKey());
        EXPECT_GT(pFont->GetLineHeight(), 8u);
        for (char16_t ch = 0x20; ch <= 0xFF; ch = ch == 0x7E ? 0xA0 : ch + 1) EXPECT_TRUE(HasOwnGlyph(*pFont, ch)) << int(ch);
        EXPECT_TRUE(GlyphHasInk(*pFont, u'A'));
        EXPECT_TRUE(GlyphHasInk(*pFont, 0x20AC));
        EXPECT_FALSE(GlyphHasInk(*pFont, u' '));
    }
}

TEST_F(DemoDataTest, EveryTextKeyGivesItsTextInAKnownFont)
{
    CStrToIntMap keys;
    ASSERT_TRUE(DEMO_ReadTextKeyMap(keys));
    ASSERT_GT(keys.GetCount(), 100);
    CLocalTextManager texts(4313);
    for (int nFont = 0; nFont < FONT_COUNT; ++nFont)
        texts.GetFontNames().Set(STR_ToWideString(FONT_GetFontName(nFont)).c_str(), nFont);
    texts.SetTagMap(&keys);
    ASSERT_EQ(texts.Read("data\\cmn\\fonts\\cmn_data_EnglishTextDefs.txt", 0), S_OK);

    for (const auto& [key, nIndex] : keys) {
        SCOPED_TRACE(key);
        ASSERT_GE(nIndex, 0);
        ASSERT_LT(nIndex, texts.GetBlockCount());
        const CTextBlock* pBlock = texts.GetTextBlockByTag(key.c_str());
        ASSERT_NE(pBlock->GetText(), nullptr);
        EXPECT_GT(pBlock->GetTextLength(), 0);
        EXPECT_EQ(STR_ToNarrowString(pBlock->GetTag()), key.substr(10));
        ASSERT_GE(pBlock->GetFont(), 0);
        const CGameFont* pFont = m_fonts.GetFont(pBlock->GetFont());
        ASSERT_NE(pFont, nullptr);
        for (const char16_t* p = pBlock->GetText(); *p; ++p) EXPECT_TRUE(HasOwnGlyph(*pFont, *p)) << int(*p);
    }
    EXPECT_EQ(std::u16string(texts.GetTextBlockByTag("LOCALTEXT_VRS_MENU_EXIT_UP")->GetText()), u"Exit");
}

// The keys of the world's messages and event boxes.
const char* const WORLD_KEYS[] = {"LOCALTEXT_VRS_WRLD_", "LOCALTEXT_VRS_JOINT_", "LOCALTEXT_VRS_EVENTS_",
                                  "LOCALTEXT_VRS_DOW_", "LOCALTEXT_VRS_NINJA_MISSION_RESULT_AI_"};

// The world map's messages, death notices, loading lines, the events' questions, answers and notices, the reasons
// for a war and the reports of the enemy's ninja read as a player's words: none spells its key ("Wrld death dlg
// age.", "Use body double?", "Heir rebels yes.") nor follows a label with it ("War, for: Trespassing.",
// "Enemy ninja: Castle spy success.").
TEST_F(DemoDataTest, TheWorldsMessagesSayWhatHappenedNotTheirKeys)
{
    CStrToIntMap keys;
    ASSERT_TRUE(DEMO_ReadTextKeyMap(keys));
    CLocalTextManager texts(4313);
    for (int nFont = 0; nFont < FONT_COUNT; ++nFont)
        texts.GetFontNames().Set(STR_ToWideString(FONT_GetFontName(nFont)).c_str(), nFont);
    texts.SetTagMap(&keys);
    ASSERT_EQ(texts.Read("data\\cmn\\fonts\\cmn_data_EnglishTextDefs.txt", 0), S_OK);
    int nChecked = 0;
    for (const auto& [key, nIndex] : keys) {
        const bool bWorld = std::any_of(std::begin(WORLD_KEYS), std::end(WORLD_KEYS),
                                        [&](const char* pszPrefix) { return key.rfind(pszPrefix, 0) == 0; });
        if (!bWorld) continue;
        ++nChecked;
        std::string words = STR_ToNarrowString(texts.GetTextBlockByTag(key.c_str())->GetText());
        for (char& c : words) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        SCOPED_TRACE(key + ": " + words);
        // A text of two words or more is not its key's last words ("gov label:", "wrld death dlg age.").
        std::string keyWords = " ";
        for (const char c : key.substr(14))
            keyWords += c == '_' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        keyWords += ' ';
        while (!words.empty() && std::string(":.?!").find(words.back()) != std::string::npos) words.pop_back();
        if (words.find(' ') != std::string::npos) {
            EXPECT_FALSE(keyWords.ends_with(" " + words + " "));
        }
        const size_t nColon = words.rfind(": ");
        if (nColon != std::string::npos) {
            EXPECT_FALSE(keyWords.ends_with(" " + words.substr(nColon + 2) + " "));
        }
    }
    EXPECT_GT(nChecked, 300);
}

} // namespace
