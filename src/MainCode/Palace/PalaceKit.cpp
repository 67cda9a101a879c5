// Small helpers of the palace's pages.
#include "MainCode/Palace/PalaceKit.h"

#include <algorithm>
#include <filesystem>

#include "Engine/DDDialog.h"
#include "Engine/DDImageSet.h"
#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "Fonts/FontManager.h"
#include "Fonts/GameFont.h"
#include "MainCode/Dialogs/DialogKit.h"
#include "MainCode/Shell/FrontEnd.h"
#include "MainCode/Shell/TextFit.h"
#include "Math/Pt2i.h"
#include "Platform/PathResolver.h"
#include "MainCode/WorldMap/WrldPanelTexts.h"

// Makes a text block from the key's template, fits it to the sprite and hands it over as its
// label. A key without a text leaves the sprite as it was.
void PALACE_AttachKeyLabel(CDDSprite& sprite, const char* pszKey, int nLabelId, int nFont, int nDy)
{
    const CTextBlock* pTemplate = FRONTEND_GetTextBlock(pszKey);
    if (!pTemplate) return;
    // Starting at 5 and being at most 10 narrower than the sprite, the label's box keeps 5 pixels
    // free on both sides: on a sprite 100 wide it reaches from 5 to 95.
    auto pLabel = CDDScene::MakeTextBlock(nLabelId, pTemplate, CPt2i(5, nDy));
    if (!pLabel) return;
    if (nFont >= 0) pLabel->SetFont(nFont);
    // A text laid out in a box of its own (centred, say) keeps to the button: the box never passes its edge.
    if (pLabel->GetWidth() > sprite.GetWidth() - 10) pLabel->SetWidth(std::max(sprite.GetWidth() - 10, 0));
    // One layer above the sprite, so that the button's picture does not cover its lettering.
    pLabel->SetLayer(sprite.GetLayer() + 1);
    sprite.SetLabel(std::move(pLabel));
}

void PALACE_AttachTooltip(CDDDialog& dialog, CDDSprite& sprite, const char* pszKey)
{
    if (const CTextBlock* pTemplate = FRONTEND_GetTextBlock(pszKey)) dialog.NewTooltip(&sprite, pTemplate);
}

void PALACE_FitToLine(CTextBlock& text, int nWidth)
{
    // The font's line height is the height limit, which is what holds the text to a single line.
    // If the font can't be found, -1 is passed instead.
    const CGameFont* pFont = g_FontManager.GetFont(text.GetFont());
    GAME_FitTextWithEllipsis(text, nWidth, pFont ? static_cast<int>(pFont->GetLineHeight()) : -1, 3);
}

// Accepts null, so callers can pass the result of a lookup or a creation straight in.
void PALACE_ShowText(CTextBlock* pText, bool bShown)
{
    if (!pText) return;
    if (bShown)
        pText->RemoveFlags(RENDER_FLAG_HIDDEN);
    else
        pText->AddFlags(RENDER_FLAG_HIDDEN);
}

CTextBlock* PALACE_NewIndexText(CDDDialog& dialog, int nID, int nTextIndex, int nFont, const CPt2i& pos)
{
    CTextBlock* pText = dialog.NewText(nID, DLG_GetTextBlock(nTextIndex), pos);
    if (pText) pText->SetFont(nFont);
    return pText;
}

std::string PALACE_PictureOr(const std::string& path, const char* pszStandIn)
{
    std::error_code error;
    // The error code form of exists does not throw; a path that can't be examined counts as
    // missing. The resolved path serves the test alone, and the caller gets the path back as it
    // was given.
    return std::filesystem::exists(PLAT_ResolvePath(path.c_str()), error) ? path : std::string(pszStandIn);
}

namespace palace_kit {

constexpr int LIST_TOP = 380;
constexpr int LIST_LAYER = 10;
constexpr int TAB_SET = 153136;

} // namespace palace_kit

// Lays the frame out from left to right: each part starts from the measured edge of the one
// before, so wider tabs push the title and count along. Tabs 24 high put the headers at 380 + 24 =
// 404, the value returned.
int PALACE_BuildListFrame(CDDDialog& dialog, const SPalaceListFrame& frame)
{
    using namespace palace_kit;
    // The tab pictures have one fixed set id, so a second list in the same dialog uses the set
    // already loaded.
    CDDImageSet* pTabSet = dialog.GetImageSet(TAB_SET);
    if (!pTabSet) pTabSet = dialog.NewImageSet("images\\wrld\\dlgArmyManagement_tab_top.BMP", TAB_SET, 1, 2, true);
    int x = 15;
    // Starts at the left margin, so the title still has a place, at 25, if no tab could be made.
    int nTabsRight = x;
    int nTabHeight = 0;
    for (int i = 0; i < 3; ++i) {
        CDDSprite* pTab = dialog.NewSprite2(pTabSet, frame.nTabFirst + i, x, LIST_TOP, LIST_LAYER);
        if (!pTab) continue;
        PALACE_AttachKeyLabel(*pTab, frame.apszTabKeys[i], frame.nTabFirst + i + frame.nTabLabelOffset,
                              PALACE_SMALL_FONT);
        // Column 0 is the front tab and 1 a tab behind; the first one begins in front.
        pTab->SetCol(i == 0 ? 0 : 1);
        pTab->SetVisible(false);
        nTabsRight = pTab->GetX() + pTab->GetWidth();
        x = nTabsRight + 8;
        nTabHeight = pTab->GetHeight();
    }
    if (CTextBlock* pTitle = PALACE_NewIndexText(dialog, frame.nTitleText, frame.nTitleIndex, PALACE_SMALL_FONT,
                                                      CPt2i(nTabsRight + 10, 385))) {
        // The count follows the title's drawn width: a title at 310 that is 60 wide puts it at
        // 380.
        const int nRight = nTabsRight + 10 + DLG_TextWidth(PALACE_SMALL_FONT, pTitle->GetText() ? pTitle->GetText() : u"");
        PALACE_ShowText(dialog.NewText(frame.nCountText, PALACE_SMALL_FONT, u"", CPt2i(nRight + 10, 385)), false);
        PALACE_ShowText(pTitle, false);
    }
    const int nHeaderY = LIST_TOP + nTabHeight;
    CDDImageSet* pBackgroundSet = dialog.GetImageSet(frame.nBackgroundSet);
    if (!pBackgroundSet)
        pBackgroundSet = dialog.NewImageSet("images\\wrld\\dlgArmyManagement_tab_bkgrnd.BMP", frame.nBackgroundSet, 1, 1, true);
    if (CDDSprite* pBackground = dialog.NewSprite2(pBackgroundSet, frame.nBackground, 15, nHeaderY, LIST_LAYER - 1))
        pBackground->SetVisible(false);
    // The arrows' two sets are fetched and not loaded here, so the dialog must have them already.
    // The down arrow stands against the right edge of the up arrow and is skipped without it.
    if (CDDSprite* pUp = dialog.NewSprite2(dialog.GetImageSet(151565), frame.nArrowUp, 203, 669, LIST_LAYER)) {
        pUp->SetVisible(false);
        if (CDDSprite* pDown = dialog.NewSprite2(dialog.GetImageSet(151566), frame.nArrowDown,
                                                 pUp->GetX() + pUp->GetWidth(), 669, LIST_LAYER))
            pDown->SetVisible(false);
    }
    return nHeaderY;
}

// Tabs count from 1 here and from 0 in the loop: nTab 2 brings the tab at i = 1 to the front and
// puts the others behind.
void PALACE_ShowListFrame(CDDDialog& dialog, const SPalaceListFrame& frame, int nTab, bool bVisible)
{
    for (int i = 0; i < 3; ++i)
        if (CDDSprite* pTab = dialog.GetSprite(frame.nTabFirst + i)) {
            pTab->SetVisible(bVisible);
            pTab->SetCol(i + 1 == nTab ? 0 : 1);
        }
    if (CDDSprite* pBackground = dialog.GetSprite(frame.nBackground)) pBackground->SetVisible(bVisible);
    for (int nId : {frame.nArrowUp, frame.nArrowDown})
        if (CDDSprite* pArrow = dialog.GetSprite(nId)) {
            pArrow->SetVisible(bVisible);
            pArrow->SetCol(0);
        }
}

int PALACE_ListTabOf(const SPalaceListFrame& frame, int nSpriteId)
{
    // With a first tab id of 100, sprite 101 gives tab 2, while 103 lies past the third tab and
    // gives 0.
    return nSpriteId >= frame.nTabFirst && nSpriteId < frame.nTabFirst + 3 ? nSpriteId - frame.nTabFirst + 1 : 0;
}

void PALACE_ShowListCount(CDDDialog& dialog, const SPalaceListFrame& frame, int nCount, bool bVisible)
{
    if (CTextBlock* pCount = dialog.GetText(frame.nCountText)) {
        // The number is written even when the count is being hidden, so the text is up to date
        // whenever it appears.
        pCount->SetText(WrldPanelTexts::NumberText("%d", nCount).c_str());
        PALACE_ShowText(pCount, bVisible);
    }
    PALACE_ShowText(dialog.GetText(frame.nTitleText), bVisible);
}
