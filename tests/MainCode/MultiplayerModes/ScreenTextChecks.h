// What a player reads on a network screen: the words the scene draws (its text blocks and its buttons'
// words) with the rectangles their fonts give them, and the checks that each can be read: on the screen,
// apart from every other word, not covered by a picture drawn after it, and over no word of the
// background picture.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "Fonts/FontManager.h"
#include "Fonts/GameFont.h"
#include "Graphics/Image.h"
#include "MainCode/Shell/GameDefs.h"

struct SDrawnText {
    CRect rect;
    std::u16string text;
    size_t nOrder = 0;                     // place in the draw order
    const CDDSprite* pOwner = nullptr;     // the button whose word it is
};

inline std::string Utf8(const std::u16string& text)
{
    std::string out;
    for (char16_t ch : text) out += ch < 0x80 ? char(ch) : '?';
    return out;
}

inline CRect MeasuredRect(const CTextBlock& block, int x, int y)
{
    CGameFont* pFont = g_FontManager.GetFont(block.GetFont());
    if (!pFont || !block.GetText()) return CRect();
    CSize2i size;
    pFont->MeasureText(size, block.GetText(), 1);
    return CRect(x, y, x + size.width, y + size.height);
}

inline bool RectsOverlap(const CRect& a, const CRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

inline bool RectInside(const CRect& inner, const CRect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The non-empty words of the scene's render list (built for the frame just drawn), in draw order.
inline std::vector<SDrawnText> DrawnTexts(const CDDScene& scene)
{
    std::vector<SDrawnText> texts;
    const auto& list = scene.GetRenderList();
    for (size_t i = 0; i < list.size(); ++i) {
        if (const auto* pBlock = dynamic_cast<const CTextBlock*>(list[i])) {
            if (pBlock->GetText() && *pBlock->GetText())
                texts.push_back({MeasuredRect(*pBlock, pBlock->GetX(), pBlock->GetY()), pBlock->GetText(), i, nullptr});
        } else if (const auto* pSprite = dynamic_cast<const CDDSprite*>(list[i])) {
            const CTextBlock* pLabel = pSprite->GetLabel();
            if (pLabel && pLabel->GetText() && *pLabel->GetText())
                texts.push_back({MeasuredRect(*pLabel, pSprite->GetX() + pLabel->GetX(), pSprite->GetY() + pLabel->GetY()),
                                 pLabel->GetText(), i, pSprite});
        }
    }
    return texts;
}

// Whether the picture shows a bright stroke (a letter) inside the rectangle: the demo backgrounds are
// dark grids, their words light.
inline bool HasLettering(const CMyImage& picture, const CRect& rect)
{
    for (int y = std::max(0, int(rect.top)); y < std::min(picture.GetHeight(), int(rect.bottom)); ++y)
        for (int x = std::max(0, int(rect.left)); x < std::min(picture.GetWidth(), int(rect.right)); ++x) {
            const uint32_t nColour = picture.GetPixelColour(x, y);
            if (std::max({nColour & 0xFF, (nColour >> 8) & 0xFF, (nColour >> 16) & 0xFF}) > 0x90) return true;
        }
    return false;
}

// Every word drawn is on the screen, apart from the others, under no picture drawn after it and, with a
// background picture, over none of its words.
inline void ExpectTextsReadable(const CDDScene& scene, const char* pszScreen, const char* pszBackground)
{
    const std::vector<SDrawnText> texts = DrawnTexts(scene);
    EXPECT_FALSE(texts.empty()) << pszScreen << " draws no word";
    std::unique_ptr<CMyImage> pBackground = pszBackground ? CDDScene::LoadPicture(pszBackground) : nullptr;
    if (pszBackground) {
        ASSERT_NE(pBackground, nullptr) << pszBackground;
    }
    const CRect screen(0, 0, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT);
    const auto& list = scene.GetRenderList();
    for (size_t i = 0; i < texts.size(); ++i) {
        const SDrawnText& t = texts[i];
        const std::string word = Utf8(t.text);
        EXPECT_GT(t.rect.right - t.rect.left, 0) << pszScreen << ": '" << word << "' has no size";
        EXPECT_TRUE(RectInside(t.rect, screen)) << pszScreen << ": '" << word << "' leaves the screen";
        for (size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(RectsOverlap(t.rect, texts[j].rect))
                << pszScreen << ": '" << word << "' overlaps '" << Utf8(texts[j].text) << "'";
        for (size_t k = t.nOrder + 1; k < list.size(); ++k) {
            const auto* pSprite = dynamic_cast<const CDDSprite*>(list[k]);
            if (pSprite && pSprite != t.pOwner && RectsOverlap(t.rect, pSprite->GetRect()))
                ADD_FAILURE() << pszScreen << ": sprite " << pSprite->GetID() << " is drawn over '" << word << "'";
        }
        if (pBackground) {
            EXPECT_FALSE(HasLettering(*pBackground, t.rect))
                << pszScreen << ": the background has a word under '" << word << "'";
        }
    }
}
