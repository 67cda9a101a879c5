// CDDModeAfbtVRS: the drawn parts of the statistics pages: the page frame, the command tree's lines, the
// highlight frames of the portraits, the battalions' unit pictures, the armies' captions and the debug captions.
#include <algorithm>
#include <string>

#include "Engine/DDImageSet.h"
#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "Engine/LocalTextManager.h"
#include "Engine/TextBlock.h"
#include "MainCode/BattleSetup/DDModeAfbtVRS.h"
#include "MainCode/Shell/DebugPrint.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"

namespace {

constexpr int SET_LINE_VERTICAL = 527;
constexpr int SET_LINE_HORIZONTAL = 528;
constexpr int SET_LINE_SHORT = 529;
// Set numbers run on by unit type, singles from 508 and tens from 516. That leaves room for eight
// types: a ninth single would take 516, the number of the first ten.
constexpr int FIRST_UNIT_SET = 508;
constexpr int FIRST_TEN_UNITS_SET = 516;
constexpr int SET_KILLED_CROSS = 525;
constexpr int SET_MISSING_CROSS = 526;
constexpr int LAYER_LINES = 100;
constexpr int LAYER_PANEL_ICONS = 251;
constexpr int LINE_THICKNESS = 2;
// The page frame: a box from the commander's row down to the detail panel.
constexpr int FRAME_LEFT = 62;
constexpr int FRAME_RIGHT = 960;
constexpr int FRAME_TOP = 170;
constexpr int FRAME_BOTTOM = 380;
// The tree's bar runs this far above a row of divisions; the commander's line starts below his name.
constexpr int BAR_ABOVE_ROW = 15;
constexpr int COMMANDER_LINE_TOP = 150;
// Unit pictures: right of the battalion leader's portrait, wrapped before the screen's edge.
constexpr int UNIT_ICONS_DX = 70;
constexpr int UNIT_ICON_GAP = 2;
constexpr int UNIT_ICON_ROW = 14;
constexpr int UNIT_ICONS_RIGHT = 1010;
constexpr int CAPTION_GAP = 4;
constexpr int DEBUG_CAPTION_X = 300;
constexpr int WORLD_DEBUG_CAPTION_Y = 10;
constexpr int BATTLE_DEBUG_CAPTION_Y = 25;
constexpr int FONT_DEBUG = 0;
// The captions of the armies' totals: local, allied, first and second hostile.
constexpr int CAPTION_TEXTS[CDDModeAfbt::PAGE_COUNT] = {2677, 3773, 3774, 3775};

void Hide(CDDSprite* pSprite)
{
    if (pSprite) pSprite->SetVisible(false);
}

} // namespace

// Units are numbered with the killed first, then the missing, then the rest, and a picture stands
// for the range from nFirst up to but not including nEnd. The result is 0 for no cross, 1 for
// killed and 2 for missing. With 3 killed and 4 missing, the range 0 to 10 holds 3 and 4: 7 of 10
// is at least half and the missing prevail, so the result is 2.
int CDDModeAfbtVRS::UnitIconCross(int nFirst, int nEnd, int nKilled, int nMissing)
{
    const int nKilledIn = std::max(0, std::min(nEnd, nKilled) - nFirst);
    const int nMissingIn = std::max(0, std::min(nEnd, nKilled + nMissing) - std::max(nFirst, nKilled));
    // Fewer than half lost gives no cross. The test for zero matters for an empty range, where 0 <
    // 0 would let it through.
    if ((nKilledIn + nMissingIn) * 2 < nEnd - nFirst || nKilledIn + nMissingIn == 0) return 0;
    // A tie counts as killed: 5 killed and 5 missing in a ten give 1.
    return nKilledIn >= nMissingIn ? 1 : 2;
}

// Must run before the pages are built, because BuildHighlightFrame and BuildUnitIcons fetch these
// sets by number from the scene, and the line sprites are made from their set numbers.
void CDDModeAfbtVRS::LoadPageSets()
{
    CDDScene* pScene = GetScene();
    // The lines are solid: no colour key.
    pScene->NewImageSet(FILE_GetFileName(FILEID_LINE_VERTICAL).c_str(), SET_LINE_VERTICAL, 1, 1, nullptr, false);
    pScene->NewImageSet(FILE_GetFileName(FILEID_LINE_HORIZONTAL).c_str(), SET_LINE_HORIZONTAL, 1, 1, nullptr, false);
    pScene->NewImageSet(FILE_GetFileName(FILEID_LINE_SHORT).c_str(), SET_LINE_SHORT, 1, 1, nullptr, false);
    for (int t = 0; t < UNIT_TYPE_COUNT; ++t) {
        const std::string single = FILE_GetFileName(FILEID_FIRST_UNIT_ICON + t);
        // The picture for ten units has the single one's name with 10 before the extension, so
        // "a.bmp" gives "a10.bmp". The length test keeps the subtraction from wrapping round on a
        // very short name, which is then used unchanged.
        const std::string ten = single.size() > 4 ? single.substr(0, single.size() - 4) + "10.bmp" : single;
        pScene->NewImageSet(single.c_str(), FIRST_UNIT_SET + t, 1, 1, nullptr, true);
        pScene->NewImageSet(ten.c_str(), FIRST_TEN_UNITS_SET + t, 1, 1, nullptr, true);
    }
    pScene->NewImageSet(FILE_GetFileName(FILEID_KILLED_CROSS).c_str(), SET_KILLED_CROSS, 1, 1, nullptr, true);
    pScene->NewImageSet(FILE_GetFileName(FILEID_MISSING_CROSS).c_str(), SET_MISSING_CROSS, 1, 1, nullptr, true);
}

// Returns null when the scene makes no sprite, so callers test each line before use. A width or
// height below 1 is raised to 1.
CDDSprite* CDDModeAfbtVRS::NewLine(int nSetID, int nID, int x, int y, int nWidth, int nHeight, int nLayer)
{
    CDDSprite* pLine = GetScene()->NewSprite1(nSetID, nID, x, y, nLayer);
    if (!pLine) return nullptr;
    // The picture is stretched to the length wanted; lines never take the mouse.
    pLine->SetWidth(std::max(nWidth, 1));
    pLine->SetHeight(std::max(nHeight, 1));
    pLine->SetNoHitTest(true);
    return pLine;
}

void CDDModeAfbtVRS::BuildFrameLines(int nPage)
{
    const int p = nPage - PAGE_LOCAL;
    const int nID = FIRST_FRAME_LINE_ID + p * 4;
    // The thickness is added so that the lines meet in the lower right corner: 960 - 62 + 2 gives
    // a width of 900, and 380 - 170 + 2 a height of 212.
    const int nWidth = FRAME_RIGHT - FRAME_LEFT + LINE_THICKNESS;
    const int nHeight = FRAME_BOTTOM - FRAME_TOP + LINE_THICKNESS;
    CDDSprite* apLines[4] = {
        NewLine(SET_LINE_HORIZONTAL, nID, FRAME_LEFT, FRAME_TOP, nWidth, LINE_THICKNESS, LAYER_LINES),
        NewLine(SET_LINE_HORIZONTAL, nID + 1, FRAME_LEFT, FRAME_BOTTOM, nWidth, LINE_THICKNESS, LAYER_LINES),
        NewLine(SET_LINE_VERTICAL, nID + 2, FRAME_LEFT, FRAME_TOP, LINE_THICKNESS, nHeight, LAYER_LINES),
        NewLine(SET_LINE_VERTICAL, nID + 3, FRAME_RIGHT, FRAME_TOP, LINE_THICKNESS, nHeight, LAYER_LINES)};
    for (CDDSprite* pLine : apLines) {
        if (!pLine) continue;
        // Lines start hidden; ShowPage switches them through the page's sprite list, so a line
        // left out of that list would not appear.
        Hide(pLine);
        m_PageSprites[p].Append(pLine);
    }
}

// Draws one place's share of the tree. nPlace is the place in the tree, not the division number: 0
// is the commander, and followers count from 1 through the first row and on into the second.
void CDDModeAfbtVRS::BuildTreeLines(int nPage, int nPlace, int nFollowers, const CPt2i& at, int nWidth)
{
    const int p = nPage - PAGE_LOCAL;
    const int nCentre = at.x + nWidth / 2;
    // Four numbers are set aside for each place, of which at most three are used. Places are
    // capped at DIVISION_COUNT - 1 so that the numbers do not run into the next page's.
    const int nID = FIRST_TREE_LINE_ID + (p * DIVISION_COUNT + std::min(nPlace, DIVISION_COUNT - 1)) * 4;
    CDDSprite* apLines[3] = {nullptr, nullptr, nullptr};
    if (nPlace == 0) {
        // The commander's line down to the bar of the first row.
        if (nFollowers > 0)
            apLines[0] = NewLine(SET_LINE_VERTICAL, nID, nCentre, COMMANDER_LINE_TOP, LINE_THICKNESS,
                                 ROW_Y - BAR_ABOVE_ROW - COMMANDER_LINE_TOP, LAYER_LINES);
    } else {
        const bool bFirstRow = nPlace <= ROW_PLACES;
        const int nInRow = bFirstRow ? std::min(nFollowers, ROW_PLACES) : nFollowers - ROW_PLACES;
        // The index starts again at 0 in the second row. With two followers there, the first gets
        // only a right half and the second only a left half; a lone follower gets neither, just
        // his upright line.
        const int nIndex = bFirstRow ? nPlace - 1 : nPlace - 1 - ROW_PLACES;
        const int nBar = at.y - BAR_ABOVE_ROW;
        const int nHalf = PLACE_GAP / 2;
        apLines[0] = NewLine(SET_LINE_VERTICAL, nID, nCentre, nBar, LINE_THICKNESS, BAR_ABOVE_ROW, LAYER_LINES);
        // Half the way towards each neighbour in the row: the halves meet in one bar.
        if (nIndex > 0)
            apLines[1] = NewLine(SET_LINE_SHORT, nID + 1, nCentre - nHalf, nBar, nHalf, LINE_THICKNESS, LAYER_LINES);
        // The right part takes what the division by two left over, plus the thickness of the
        // neighbour's upright line. A gap of 77, for example, gives 38 to the left and 39 + 2 = 41
        // to the right.
        if (nIndex < nInRow - 1)
            apLines[2] = NewLine(SET_LINE_SHORT, nID + 2, nCentre, nBar, PLACE_GAP - nHalf + LINE_THICKNESS,
                                 LINE_THICKNESS, LAYER_LINES);
    }
    for (CDDSprite* pLine : apLines) {
        if (!pLine) continue;
        Hide(pLine);
        m_PageSprites[p].Append(pLine);
    }
}

// The sides are children of the portrait, placed relative to it. pPortrait must not be null, and
// nID must be its portrait number, since the side numbers are worked out from its distance to
// FIRST_PORTRAIT_ID.
void CDDModeAfbtVRS::BuildHighlightFrame(CDDSprite* pPortrait, int nID)
{
    CDDScene* pScene = GetScene();
    const int w = pPortrait->GetWidth(), h = pPortrait->GetHeight();
    const int nBase = FIRST_HIGHLIGHT_ID + (nID - FIRST_PORTRAIT_ID) * 4;
    const struct {
        int nSet, dx, dy, nWidth, nHeight;
    } sides[4] = {{SET_LINE_HORIZONTAL, -2, -2, w + 4, LINE_THICKNESS},
                  {SET_LINE_HORIZONTAL, -2, h, w + 4, LINE_THICKNESS},
                  {SET_LINE_VERTICAL, -2, -2, LINE_THICKNESS, h + 4},
                  {SET_LINE_VERTICAL, w, -2, LINE_THICKNESS, h + 4}};
    for (int k = 0; k < 4; ++k) {
        CDDSprite* pSide =
            pScene->NewSprite2(pPortrait, pScene->GetImageSet(sides[k].nSet), nBase + k, sides[k].dx, sides[k].dy, 2);
        if (!pSide) continue;
        pSide->SetWidth(sides[k].nWidth);
        pSide->SetHeight(sides[k].nHeight);
        pSide->SetNoHitTest(true);
        // Lit only while the mouse is on its group; a shown page leaves it as it is.
        pSide->SetKeepsOwnVisibility(true);
        pSide->AddFlags(RENDER_FLAG_HIDDEN);
    }
}

// Lays out one battalion's losses and survivors as small pictures, tens first and then singles: 23
// units give two tens and three singles. At most MAX_UNIT_ICONS pictures are made, so a very large
// battalion is cut short.
void CDDModeAfbtVRS::BuildUnitIcons(int nPage, int n, int j, const CBattleResults& battalion, const CPt2i& at)
{
    CDDScene* pScene = GetScene();
    const int p = nPage - PAGE_LOCAL;
    // An unknown unit kind is brought into range, because it is added to the set numbers and would
    // otherwise pick a set of another sort.
    const int nType = std::clamp(battalion.m_nUnitKind, 0, UNIT_TYPE_COUNT - 1);
    const int nKilled = std::max(battalion.m_nDead, 0);
    const int nMissing = std::max(battalion.m_nLost, 0);
    const int nUnits = nKilled + nMissing + std::max(battalion.m_nReturned, 0);
    int x = at.x + UNIT_ICONS_DX;
    int y = at.y;
    int nFirst = 0;
    for (int k = 0; k < MAX_UNIT_ICONS && nFirst < nUnits; ++k) {
        const bool bTen = nUnits - nFirst >= 10;
        const int nEnd = nFirst + (bTen ? 10 : 1);
        CDDImageSet* pSet = pScene->GetImageSet((bTen ? FIRST_TEN_UNITS_SET : FIRST_UNIT_SET) + nType);
        const int nWidth = pSet ? pSet->GetCellWidth() : 0;
        // Wrapping is decided with this picture's own width, since tens and singles may differ.
        // The new line starts again at the left edge, 14 pixels lower.
        if (x + nWidth > UNIT_ICONS_RIGHT) {
            x = at.x + UNIT_ICONS_DX;
            y += UNIT_ICON_ROW;
        }
        const int nID = UnitIconID(nPage, n, j, k);
        CDDSprite* pIcon = pSet ? pScene->NewSprite2(pSet, nID, x, y, LAYER_PANEL_ICONS) : nullptr;
        if (pIcon) {
            pIcon->SetNoHitTest(true);
            Hide(pIcon);
            m_DivRowSprites[p][n].Append(pIcon);
            const int nCross = UnitIconCross(nFirst, nEnd, nKilled, nMissing);
            CDDImageSet* pCross = nCross ? pScene->GetImageSet(nCross == 1 ? SET_KILLED_CROSS : SET_MISSING_CROSS) : nullptr;
            if (pCross) {
                // The cross hangs on its picture, centred across it, and takes the number after
                // it. UnitIconID therefore has to leave the next number free.
                CDDSprite* pMark = pScene->NewSprite2(pIcon, pCross, nID + 1,
                                                      (pIcon->GetWidth() - pCross->GetCellWidth()) / 2, 0, 1);
                if (pMark) pMark->SetNoHitTest(true);
            }
        }
        x += nWidth + UNIT_ICON_GAP;
        // Moves on even when no sprite was made, so later pictures still stand for the right units
        // and the loop comes to an end.
        nFirst = nEnd;
    }
}

// The caption's number joins the army's totals, so that ShowTotals hides and shows it with them.
// Without a text template the army simply has no caption.
void CDDModeAfbtVRS::BuildCaption(int nPage, const CPt2i& at)
{
    CLocalTextManager* pTexts = GAME_GetTextManager();
    const CTextBlock* pTemplate = pTexts ? pTexts->GetTextBlock(CAPTION_TEXTS[nPage - PAGE_LOCAL]) : nullptr;
    if (!pTemplate) return;
    const int nID = FIRST_CAPTION_TEXT + nPage - PAGE_LOCAL;
    if (GetScene()->NewText(nID, pTemplate, CPt2i(at.x, at.y + CAPTION_GAP)))
        m_TotalTexts[nPage - PAGE_LOCAL].push_back(nID);
}

void CDDModeAfbtVRS::BuildDebugCaptions()
{
    CDDScene* pScene = GetScene();
    const struct {
        int nID, y, nSwitch;
        const char16_t* pszText;
    } captions[2] = {
        {TEXT_WORLD_DEBUG, WORLD_DEBUG_CAPTION_Y, GAME_DEBUG_PRINT_WORLD, u"Printing World Mode Debug Info to file"},
        {TEXT_BATTLE_DEBUG, BATTLE_DEBUG_CAPTION_Y, GAME_DEBUG_PRINT_BATTLE, u"Printing Battle Mode Debug Info to file"}};
    for (const auto& c : captions) {
        CTextBlock* pText = pScene->NewText(c.nID, FONT_DEBUG, c.pszText, CPt2i(DEBUG_CAPTION_X, c.y));
        // Both captions are created in either case, and the switch is read here once, while the
        // screen is built.
        if (pText && !GAME_IsDebugPrintOn(c.nSwitch)) pText->AddFlags(RENDER_FLAG_HIDDEN);
    }
}
