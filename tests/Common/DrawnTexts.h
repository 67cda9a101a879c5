// What a player reads on a screen composed in memory: the texts the renderer draws, each with the box its
// lines fill and the panel it starts on (the topmost picture under its first point, or the screen; a
// button's label its button), whether a picture is drawn over it afterwards and whether a label lies over
// words painted into its own picture; and the checks that each can be read: inside the screen and its panel,
// under no picture, over no painted words, printing over no other text of its panel.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "DataStructures/StrUtil.h"
#include "Engine/DDDialog.h"
#include "Engine/DDImageSet.h"
#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "Fonts/FontManager.h"
#include "Fonts/GameFont.h"
#include "Graphics/Image.h"
#include "MainCode/Shell/GameDefs.h"
#include "Math/Rect.h"

namespace DrawnTexts {

struct SBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool Holds(const SBox& o) const { return o.left >= left && o.top >= top && o.right <= right && o.bottom <= bottom; }
    bool Meets(const SBox& o) const { return o.left < right && o.right > left && o.top < bottom && o.bottom > top; }
};

inline std::ostream& operator<<(std::ostream& out, const SBox& box)
{
    return out << "(" << box.left << ", " << box.top << ")-(" << box.right << ", " << box.bottom << ")";
}

inline const SBox SCREEN = {0, 0, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT};

// The box the renderer fills with the block's lines at (x, y): wrapped to the block's width, each
// line as wide as its glyphs' advances and placed by the alignment. Empty for a block without text.
inline SBox TextBox(const CTextBlock& block, int x, int y)
{
    const CGameFont* pFont = block.GetFont() >= 0 ? g_FontManager.GetFont(block.GetFont()) : nullptr;
    if (!pFont || !block.GetText()) return {x, y, x, y};
    const std::u16string wrapped = pFont->WrapText(block.GetText(), block.GetWidth());
    SBox box = {x, y, x, y};
    bool bFirst = true;
    int nLines = 0, nDrawnLines = 0;
    std::u16string line;
    for (size_t i = 0; i <= wrapped.size(); ++i) {
        if (i < wrapped.size() && wrapped[i] != u'\n') {
            if (wrapped[i] != u'\r') line += wrapped[i];
            continue;
        }
        ++nLines;
        int nWidth = 0;
        for (char16_t ch : line) nWidth += pFont->GetGlyph(ch).nWidth;
        int nLeft = x;
        if (block.GetAlignment() == TEXT_ALIGN_CENTRE) nLeft += (block.GetWidth() - nWidth) / 2;
        if (block.GetAlignment() == TEXT_ALIGN_RIGHT) nLeft += block.GetWidth() - nWidth;
        if (nWidth > 0) {
            nDrawnLines = nLines;
            box.left = bFirst ? nLeft : std::min(box.left, nLeft);
            box.right = bFirst ? nLeft + nWidth : std::max(box.right, nLeft + nWidth);
            bFirst = false;
        }
        line.clear();
    }
    box.bottom = y + nDrawnLines * int(pFont->GetLineHeight());
    return box;
}

struct SDrawnText {
    std::string text;
    SBox box;
    SBox panel;
    bool bCovered = false; // a picture of the same scene or dialog is drawn over it afterwards
    bool bOverLettering = false; // a label written over words painted into its own picture
};

struct SDrawnPicture {
    int nID;
    SBox box;
    SBox panel;
};

// Walks the draw order of the renderer: the scene's objects, then each dialog of the chain over its
// background. Pictures are noted as they are drawn, so a text's panel is a picture drawn before it.
class CTextCollector {
public:
    // With bRadioLabels a button's label belongs on the panel under its button (a choice's words run on from
    // its small round button across the box).
    explicit CTextCollector(bool bRadioLabels = false) : m_bRadioLabels(bRadioLabels) {}
    void Scene(const CDDScene& scene)
    {
        if (CDDDialog* pFull = FindFullScreen(scene.GetDialog())) return Dialog(*pFull);
        Objects(scene.GetRenderList());
        if (CDDDialog* pDialog = scene.GetDialog()) Dialog(*pDialog);
    }
    const std::vector<SDrawnText>& Texts() const { return m_texts; }
    const std::vector<SDrawnPicture>& DialogPictures() const { return m_dialogPictures; }

private:
    static CDDDialog* FindFullScreen(CDDDialog* pDialog)
    {
        for (; pDialog; pDialog = pDialog->GetChild())
            if (pDialog->IsFullScreen()) return pDialog;
        return nullptr;
    }
    void Dialog(CDDDialog& dialog)
    {
        if (CDDDialog* pFull = FindFullScreen(dialog.GetChild())) return Dialog(*pFull);
        if (dialog.GetBackground()) {
            const CRect& rect = dialog.GetRect();
            m_pictures.push_back({rect.left, rect.top, rect.right, rect.bottom});
        }
        dialog.BuildRenderList();
        Objects(dialog.GetRenderList(), true);
        if (CDDDialog* pChild = dialog.GetChild()) Dialog(*pChild);
    }
    void Objects(const std::vector<CDDRenderObject*>& objects, bool bInDialog = false)
    {
        const size_t nFirstText = m_texts.size();
        for (const CDDRenderObject* pObject : objects) {
            if (pObject->IsHidden()) continue;
            if (pObject->HasFlags(RENDER_FLAG_TEXT)) {
                const auto& block = static_cast<const CTextBlock&>(*pObject);
                Text(block, block.GetX(), block.GetY());
            } else if (pObject->IsSprite()) {
                const auto& sprite = static_cast<const CDDSprite&>(*pObject);
                const SBox picture = {sprite.GetX(), sprite.GetY(), sprite.GetX() + sprite.GetWidth(),
                                      sprite.GetY() + sprite.GetHeight()};
                for (size_t i = nFirstText; i < m_texts.size(); ++i)
                    m_texts[i].bCovered = m_texts[i].bCovered || picture.Meets(m_texts[i].box);
                const SBox* pUnder = PanelUnder(sprite.GetX(), sprite.GetY());
                const SBox under = pUnder ? *pUnder : SCREEN;
                if (pUnder && bInDialog) m_dialogPictures.push_back({sprite.GetID(), picture, under});
                m_pictures.push_back(picture);
                if (const CTextBlock* pLabel = sprite.GetLabel())
                    if (Text(*pLabel, sprite.GetX() + pLabel->GetX(), sprite.GetY() + pLabel->GetY(),
                             m_bRadioLabels ? &under : &picture))
                        m_texts.back().bOverLettering = HasLettering(sprite, m_texts.back().box);
            }
        }
    }
    // The topmost picture drawn so far under the point; null when only the screen is.
    const SBox* PanelUnder(int x, int y) const
    {
        for (auto it = m_pictures.rbegin(); it != m_pictures.rend(); ++it)
            if (it->Holds(x, y)) return &*it;
        return nullptr;
    }
    // A button's label belongs on its button (pButton), whatever point it starts on.
    // Whether the sprite's cell shows a bright stroke under the box (in screen pixels): a painted letter, the
    // demo pictures' words being near white and everything else in them darker. See-through pixels show none.
    static bool HasLettering(const CDDSprite& sprite, const SBox& box)
    {
        const CDDImageSet* pSet = sprite.GetImageSet();
        const CMyImage* pImage = pSet ? pSet->GetImage() : nullptr;
        CRect cell;
        if (!pImage || FAILED(pSet->GetSourceRect(sprite.GetRow(), sprite.GetCol(), cell))) return false;
        const int nBottom = std::min(box.bottom, sprite.GetY() + int(cell.bottom - cell.top));
        const int nRight = std::min(box.right, sprite.GetX() + int(cell.right - cell.left));
        for (int y = std::max(box.top, sprite.GetY()); y < nBottom; ++y)
            for (int x = std::max(box.left, sprite.GetX()); x < nRight; ++x) {
                const int px = int(cell.left) + x - sprite.GetX(), py = int(cell.top) + y - sprite.GetY();
                if (px >= pImage->GetWidth() || py >= pImage->GetHeight() || pSet->PtIsTransparent(px, py)) continue;
                const uint32_t nColour = pImage->GetPixelColour(px, py);
                if (std::max({nColour & 0xFF, (nColour >> 8) & 0xFF, (nColour >> 16) & 0xFF}) > 0xF0) return true;
            }
        return false;
    }
    // Notes the text unless it is empty or off the screen; whether it did.
    bool Text(const CTextBlock& block, int x, int y, const SBox* pButton = nullptr)
    {
        const SBox box = TextBox(block, x, y);
        // Texts on a panel parked outside the screen are not seen.
        if (box.right == box.left || !SCREEN.Meets(box)) return false;
        const SBox* pPanel = pButton ? pButton : PanelUnder(x, y);
        m_texts.push_back({STR_ToNarrowString(block.GetText()), box, pPanel ? *pPanel : SCREEN});
        return true;
    }

    bool m_bRadioLabels;
    std::vector<SBox> m_pictures;
    std::vector<SDrawnText> m_texts;
    std::vector<SDrawnPicture> m_dialogPictures;
};

// Every text of the collector inside the screen and its panel and under no picture; texts of one panel
// whose boxes share no more than the font's leading (2 pixels) do not print over each other; every picture
// of a dialog that starts on a panel stays inside it. The failures name the screen.
inline void ExpectReadable(const CTextCollector& collector, const std::string& screen)
{
    for (const SDrawnText& text : collector.Texts()) {
        EXPECT_TRUE(SCREEN.Holds(text.box))
            << screen << ": \"" << text.text << "\" at " << text.box << " leaves the screen";
        EXPECT_TRUE(text.panel.Holds(text.box))
            << screen << ": \"" << text.text << "\" at " << text.box << " leaves its panel " << text.panel;
        EXPECT_FALSE(text.bCovered) << screen << ": \"" << text.text << "\" at " << text.box
                                    << " is drawn under a picture";
        EXPECT_FALSE(text.bOverLettering)
            << screen << ": \"" << text.text << "\" at " << text.box << " is written over words of its picture";
    }
    const std::vector<SDrawnText>& texts = collector.Texts();
    const auto printsOver = [](const SBox& a, const SBox& b) {
        return std::min(a.right, b.right) - std::max(a.left, b.left) > 2 &&
               std::min(a.bottom, b.bottom) - std::max(a.top, b.top) > 2;
    };
    const auto samePanel = [](const SBox& a, const SBox& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(samePanel(texts[i].panel, texts[j].panel) && printsOver(texts[i].box, texts[j].box))
                << screen << ": \"" << texts[i].text << "\" at " << texts[i].box << " and \"" << texts[j].text
                << "\" at " << texts[j].box << " print over each other";
    for (const SDrawnPicture& picture : collector.DialogPictures())
        EXPECT_TRUE(picture.panel.Holds(picture.box))
            << screen << ": picture " << picture.nID << " at " << picture.box << " leaves its panel " << picture.panel;
}

} // namespace DrawnTexts
