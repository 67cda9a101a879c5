// The demo data's texts drawn on their grounds stand out from them: every tooltip in its box, the battle's
// talk bubbles and the world map's speech bubble with their lines. Each is composed with the memory renderer
// and every pixel the text changed is weighed against the ground under it by contrast ratio (relative luminance).
// Skipped without TORVASK_DEMO_DATA.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Common/DemoDataFolder.h"
#include "Common/DemoTextKeys.h"
#include "DataStructures/StrToIntMap.h"
#include "DataStructures/StrUtil.h"
#include "Engine/DDStaticScene.h"
#include "Engine/LocalTextManager.h"
#include "Engine/MemoryRenderer.h"
#include "Fonts/FontManager.h"
#include "Fonts/FontNames.h"
#include "Graphics/Image.h"

namespace {

// Below this a text reads poorly on its ground (the usual threshold for body text).
constexpr double MIN_CONTRAST = 4.5;

double Luminance(uint32_t nColour)
{
    auto channel = [](uint32_t v) {
        const double c = static_cast<double>(v & 0xFF) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(nColour >> 16) + 0.7152 * channel(nColour >> 8) + 0.0722 * channel(nColour);
}

double Contrast(uint32_t a, uint32_t b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The pixels of the rectangle [x0, x1) x [y0, y1), row by row.
std::vector<uint32_t> Pixels(const CMyImage& frame, int x0, int y0, int x1, int y1)
{
    std::vector<uint32_t> pixels;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) pixels.push_back(frame.GetPixelColour(x, y) & 0xFFFFFF);
    return pixels;
}

// The text's ink against its ground: the largest contrast of a pixel that the text changed (1 where it
// changed none: no text drawn).
double InkContrast(const std::vector<uint32_t>& ground, const std::vector<uint32_t>& withText)
{
    double dBest = 1.0;
    for (size_t i = 0; i < ground.size() && i < withText.size(); ++i)
        if (ground[i] != withText[i]) dBest = std::max(dBest, Contrast(withText[i], ground[i]));
    return dBest;
}

class DemoDataContrastTest : public CDemoDataFolderTest<> {
protected:
    void SetUp() override
    {
        CDemoDataFolderTest::SetUp();
        if (IsSkipped()) return;
        g_FontManager.ClearFonts();
        for (int nFont = 0; nFont < FONT_COUNT; ++nFont) {
            g_FontManager.GetPicturePaths().Set(nFont, FONT_GetPicturePath(nFont).c_str());
            g_FontManager.GetLookupPaths().Set(nFont, FONT_GetLookupPath(nFont).c_str());
            m_texts.GetFontNames().Set(STR_ToWideString(FONT_GetFontName(nFont)).c_str(), nFont);
        }
        ASSERT_TRUE(DEMO_ReadTextKeyMap(m_keys));
        m_texts.SetTagMap(&m_keys);
        ASSERT_EQ(m_texts.Read("data\\cmn\\fonts\\cmn_data_EnglishTextDefs.txt", 0), S_OK);
        ASSERT_EQ(m_renderer.Init(nullptr, 1024, 768, false), S_OK);
    }
    void TearDown() override
    {
        g_FontManager.ClearFonts();
        CDemoDataFolderTest::TearDown();
    }

    // The contrast of the text drawn over the picture at (0, 0), the text at its offset.
    double BubbleContrast(const char* pszPicture, const CTextBlock& line, const CPt2i& offset)
    {
        CDDStaticScene scene;
        CDDSprite* pBubble = scene.NewSprite3(pszPicture, 1, 1, 1, 1, 0, 0, 1, true);
        EXPECT_NE(pBubble, nullptr) << pszPicture;
        if (!pBubble) return 0;
        const int nWidth = pBubble->GetWidth(), nHeight = pBubble->GetHeight();
        EXPECT_EQ(m_renderer.RenderScene(&scene), S_OK);
        const std::vector<uint32_t> ground = Pixels(*m_renderer.GetImageBuffer(), 0, 0, nWidth, nHeight);
        scene.NewText(2, &line, offset)->SetLayer(2);
        EXPECT_EQ(m_renderer.RenderScene(&scene), S_OK);
        return InkContrast(ground, Pixels(*m_renderer.GetImageBuffer(), 0, 0, nWidth, nHeight));
    }

    CStrToIntMap m_keys;
    CLocalTextManager m_texts{4313};
    CMemoryRenderer m_renderer;
};

TEST_F(DemoDataContrastTest, EveryTooltipReadsInItsBox)
{
    std::map<int, std::string> tips;
    for (const auto& [key, nIndex] : m_keys)
        if (key.find("_TOOLTIP_") != std::string::npos) tips.emplace(nIndex, key);
    // Tooltips the screens take by block index: the lobby's army buttons, the palace map's buttons and figures.
    for (int nIndex : {4182, 4183, 2723, 2724, 2749, 2750, 2751, 2987, 2988, 2989, 2990, 2991, 3031, 3846, 3847})
        tips.emplace(nIndex, "block " + std::to_string(nIndex));
    ASSERT_GT(tips.size(), 100u);
    for (const auto& [nIndex, name] : tips) {
        SCOPED_TRACE(name);
        const CTextBlock* pTemplate = m_texts.GetTextBlock(nIndex);
        ASSERT_NE(pTemplate, nullptr);
        CDDStaticScene scene;
        CDDSprite* pOwner = scene.NewSprite3("images\\cmn\\cmn_btn_ok.bmp", 1, 1, 1, 2, 400, 400, 1, true);
        ASSERT_NE(pOwner, nullptr);
        CDDSprite* pTip = CDDScene::MakeTooltip(pOwner, pTemplate);
        ASSERT_NE(pTip, nullptr);
        pTip->SetPosition(0, 0, false);
        pTip->SetVisible(true);
        scene.SetTooltipSprite(pTip);
        ASSERT_EQ(m_renderer.RenderScene(&scene), S_OK);
        // Inside the one-pixel border the box's fill is the ground (its corner, where the label is not).
        const CMyImage& frame = *m_renderer.GetImageBuffer();
        const std::vector<uint32_t> drawn = Pixels(frame, 1, 1, pTip->GetWidth() - 1, pTip->GetHeight() - 1);
        const std::vector<uint32_t> ground(drawn.size(), frame.GetPixelColour(1, 1) & 0xFFFFFF);
        EXPECT_GE(InkContrast(ground, drawn), MIN_CONTRAST);
    }
}

TEST_F(DemoDataContrastTest, SpeechBubblesReadWithTheirLines)
{
    struct SCase {
        const char* pszPicture;
        int nIndex;  // the line's block
        CPt2i offset;  // the line's place on the bubble
    };
    const std::string stem = "images\\bttl\\interface\\bttl_icon_IfcEmotion";
    const std::string right = stem + "RightTalkBubble", left = stem + "LeftTalkBubble";
    const std::string pictures[] = {right + ".bmp", right + "Excite.bmp", right + "Normal.bmp", right + "Sad.bmp",
                                    left + "Sad.bmp"};
    int32_t nReason = -1;
    ASSERT_TRUE(m_keys.Lookup("LOCALTEXT_VRS_DOW_REASON_TRESPASSING", nReason));
    const SCase cases[] = {
        // A general's line in the battle: with the right bubble 37 pixels in, with the left one 17.
        {pictures[0].c_str(), 2857, {37, 25}},
        {pictures[1].c_str(), 2889, {37, 25}},
        {pictures[2].c_str(), 2866, {37, 25}},
        {pictures[3].c_str(), 2858, {37, 25}},
        {pictures[4].c_str(), 2863, {17, 25}},
        // The world map's bubble beside a speaking clan ruler.
        {"images\\wrld\\dlgEventWithOptions_DialogRight.bmp", nReason, {39, 12}},
        {"images\\wrld\\dlgEventWithOptions_DialogRightBig.bmp", nReason, {39, 12}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.pszPicture) + " with block " + std::to_string(c.nIndex));
        const CTextBlock* pLine = m_texts.GetTextBlock(c.nIndex);
        ASSERT_NE(pLine, nullptr);
        EXPECT_GE(BubbleContrast(c.pszPicture, *pLine, c.offset), MIN_CONTRAST);
    }
}

TEST_F(DemoDataContrastTest, EveryGeneralsLineStaysOnItsBubblesFace)
{
    const std::string stem = "images\\bttl\\interface\\bttl_icon_IfcEmotion";
    // The line stands 37 pixels into the right bubble and 17 into the left one, 25 down.
    const struct {
        std::string picture;
        CPt2i offset;
    } bubbles[] = {{stem + "RightTalkBubbleExcite.bmp", {37, 25}}, {stem + "LeftTalkBubbleExcite.bmp", {17, 25}}};
    std::vector<int> lines = {3707, 3766, 3767};
    for (int nIndex = 2856; nIndex <= 2889; ++nIndex)
        if (nIndex != 2875) lines.push_back(nIndex);
    for (const auto& bubble : bubbles)
        for (const int nIndex : lines) {
            SCOPED_TRACE(bubble.picture + " with block " + std::to_string(nIndex));
            const CTextBlock* pLine = m_texts.GetTextBlock(nIndex);
            ASSERT_NE(pLine, nullptr);
            // A renderer of its own: the key colour's pixels keep what an earlier bubble left.
            CMemoryRenderer renderer;
            ASSERT_EQ(renderer.Init(nullptr, 320, 240, false), S_OK);
            CDDStaticScene scene;
            CDDSprite* pBubble = scene.NewSprite3(bubble.picture.c_str(), 1, 1, 1, 1, 0, 0, 1, true);
            ASSERT_NE(pBubble, nullptr);
            ASSERT_EQ(renderer.RenderScene(&scene), S_OK);
            const CMyImage& frame = *renderer.GetImageBuffer();
            // The bubble and well beyond it, where a line that leaves the bubble shows.
            const std::vector<uint32_t> ground = Pixels(frame, 0, 0, 320, 240);
            const uint32_t nFace = frame.GetPixelColour(bubble.offset.x, bubble.offset.y) & 0xFFFFFF;
            scene.NewText(2, pLine, bubble.offset)->SetLayer(2);
            ASSERT_EQ(renderer.RenderScene(&scene), S_OK);
            const std::vector<uint32_t> drawn = Pixels(frame, 0, 0, 320, 240);
            int nInk = 0, nOff = 0;
            for (size_t i = 0; i < ground.size(); ++i) {
                if (drawn[i] == ground[i]) continue;
                ++nInk;
                if (ground[i] != nFace) ++nOff;
            }
            EXPECT_GT(nInk, 0);
            EXPECT_EQ(nOff, 0) << "of " << nInk << " pixels of ink";
        }
}

} // namespace
