// CDlgHeadsCut: the heads a person took: a sortable, scrolling table; a selected row shows portrait and description.
#include "MainCode/Dialogs/DlgHeadsCut.h"

#include <algorithm>
#include <cstdio>

#include "Engine/DDCmb.h"
#include "Engine/LocalTextManager.h"
#include "Engine/Renderer.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/History.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DialogKit.h"
#include "MainCode/Dialogs/EventBoxKit.h"
#include "MainCode/Shell/FrontEnd.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/TextFit.h"
#include "MainCode/Shell/TextIds.h"
#include "Platform/Cursor.h"
#include "Platform/MessageCodes.h"
#include "System/Log.h"

namespace {

// Shows head records as a table, with the selected record's portrait and description beneath. The
// constructor keeps pointers to the usable records in m_heads and builds the row objects once;
// scrolling and sorting change m_nFirstRow or the order of m_heads and then call PlaceRows. An
// object's id is a fixed base plus its record's id, so a clicked sprite leads back to the record
// by subtraction. BuildHeaders must run before BuildRow, which uses the column positions and table
// top it sets. Large portraits and descriptions are made at the first selection and afterwards
// hidden or shown.
constexpr const char* HEADER_KEYS[CDlgHeadsCut::COLUMNS] = {
    "LOCALTEXT_VRS_HEADSCUT_COL_HEADER_NAME", "LOCALTEXT_VRS_HEADSCUT_COL_HEADER_YEAR",
    "LOCALTEXT_VRS_HEADSCUT_COL_HEADER_TITLE", "LOCALTEXT_VRS_HEADSCUT_COL_HEADER_NATION"};
// Indices into HEADER_PICTURES, one for each column: the name column takes the third picture, the
// year column the first, and the title and nation columns share the second.
constexpr int HEADER_SETS[CDlgHeadsCut::COLUMNS] = {2, 0, 1, 1};
constexpr const char* HEADER_PICTURES[3] = {"images\\cmn\\cmn_btn_100.bmp", "images\\cmn\\cmn_btn_200.bmp",
                                            "images\\cmn\\cmn_btn_620.bmp"};
constexpr int ROW_SET_ID = 3;
constexpr int YEAR_FONT = 28;
constexpr int MAX_FLAG = 999;
constexpr int DEFAULT_FLAG = 62;
const CPt2i TABLE_CORNER(15, 20);
const CPt2i SELECTED_PORTRAIT(25, 232);
const CPt2i SELECTED_DESCRIPTION(110, 232);

// Both ends count: for ROW_BASE the range is 6 to 50006, which ends just below RETURN_ID, 50007.
bool InRange(int n, int nBase) { return n >= nBase && n <= nBase + CDlgHeadsCut::MAX_RECORD_ID; }

} // namespace

CDlgHeadsCut::CDlgHeadsCut(const CHistoryList& heads)
    : CDDDialog("images\\wrld\\wrld_dlg_bkgnd_HeadsCut.bmp", CPt2i(213, 171), -1, DIALOG_ID_HEADS_TAKEN, false)
{
    for (CHistory* pRecord : heads) {
        if (!pRecord) continue;
        // The limit keeps the id ranges apart: record 50001 would get row sprite 6 + 50001 =
        // 50007, the id of the Return button.
        if (pRecord->m_nID < 0 || pRecord->m_nID > MAX_RECORD_ID) {
            LOG_Write(LOG_LEVEL_ERROR, "CDlgHeadsCut: head record %d left out: ids go from 0 to %d\n", pRecord->m_nID,
                      MAX_RECORD_ID);
            continue;
        }
        m_heads.PushBack(pRecord);
    }
    BuildButtons();
    BuildHeaders();
    // The rows share this one image set, so it is made before the loop. Its second cell is the one
    // Select switches the chosen row to.
    NewImageSet("images\\wrld\\wrld_dlg_content_HeadsCut.bmp", ROW_SET_ID, 1, 2, false);
    for (const CHistory* pRecord : m_heads) BuildRow(*pRecord);
    PlaceRows();
}

std::string CDlgHeadsCut::GetTinyPortraitPath(const std::string& portraitPath)
{
    const size_t nDot = portraitPath.find_last_of('.');
    const size_t nSlash = portraitPath.find_last_of("\\/");
    // A dot counts only after the last slash. "faces\\set.a\\p1" has no extension and becomes
    // "faces\\set.a\\p1Tiny.bmp", while "faces\\p1.bmp" loses its ".bmp" first.
    const bool bHasExtension = nDot != std::string::npos && (nSlash == std::string::npos || nDot > nSlash);
    return (bHasExtension ? portraitPath.substr(0, nDot) : portraitPath) + "Tiny.bmp";
}

// The three ranges do not overlap, so the order of the tests is free. Record 7 has row sprite 13,
// flag sprite 50018 and tiny portrait 150020, and each of them gives 7 back. Headers, buttons and
// the large portrait give -1.
int CDlgHeadsCut::RecordOfSprite(int nSpriteID)
{
    if (InRange(nSpriteID, ROW_BASE)) return nSpriteID - ROW_BASE;
    if (InRange(nSpriteID, TINY_SPRITE_BASE)) return nSpriteID - TINY_SPRITE_BASE;
    if (InRange(nSpriteID, FLAG_SPRITE_BASE)) return nSpriteID - FLAG_SPRITE_BASE;
    return -1;
}

void CDlgHeadsCut::BuildButtons()
{
    NewCmb3("images\\cmn\\cmn_btn_Return.bmp", 4, RETURN_ID, 496, 289, -1, true);
    NewCmb3("images\\cmn\\cmn_btn_uparrow.bmp", 5, SCROLL_UP_ID, 500, 232, -1, false);
    NewCmb3("images\\cmn\\cmn_btn_dnarrow.bmp", 6, SCROLL_DOWN_ID, 500, 257, -1, false);
    if (CDDCmb* pMore = NewCmb3("images\\cmn\\cmn_btn_more.bmp", 7, MORE_ID, 447, 291, -1, true)) {
        NewTooltip(pMore, FRONTEND_GetTextBlock("LOCALTEXT_VRS_TOOLTIP_PERSONNEL_INFO_SEE_ENTIRE_DESCRIPTION"));
        // The button stays hidden until Select has had to shorten a description.
        pMore->SetVisible(false);
    }
}

void CDlgHeadsCut::BuildHeaders()
{
    CDDImageSet* apSets[3] = {};
    for (int i = 0; i < 3; ++i) apSets[i] = NewImageSet(HEADER_PICTURES[i], i, 1, 2, true);
    int x = TABLE_CORNER.x, nHeight = 0;
    for (int c = 0; c < COLUMNS; ++c) {
        m_anColumnX[c] = x;
        // Header sprites take ids 1 to 4, one more than their column index; the mouse code takes
        // the one off again before sorting.
        CDDCmb* pHeader = NewCmb1(apSets[HEADER_SETS[c]], c + 1, x, TABLE_CORNER.y, -1);
        // A header that could not be made adds no width, so the next column starts at the same x.
        if (!pHeader) continue;
        if (CTextBlock* pText = NewText(c, FRONTEND_GetTextBlock(HEADER_KEYS[c]), CPt2i(x, TABLE_CORNER.y)))
            pText->SetLayer(pHeader->GetLayer() + 1);
        x += pHeader->GetWidth();
        nHeight = std::max(nHeight, pHeader->GetHeight());
    }
    m_nTableTop = TABLE_CORNER.y + nHeight;
    m_rows.SetTop(m_nTableTop);
}

// Makes the sprites and texts of one record. They are all created at the height of the table's
// top, whatever the record; setting the rows out is left to PlaceRows.
void CDlgHeadsCut::BuildRow(const CHistory& record)
{
    const int r = record.m_nID;
    CDDSprite* pRow = NewSprite2(GetImageSet(ROW_SET_ID), ROW_BASE + r, TABLE_CORNER.x, m_nTableTop, 1);
    // Leaving before AddShown keeps a record without a background sprite out of m_rows.
    if (!pRow) return;
    m_rows.AddShown(r);
    const CHistoryHead& head = record.m_Head;
    const int nLayer = 2;
    const std::string tinyPath = GetTinyPortraitPath(head.m_sPortrait.GetText());
    // The portrait is a child of the row sprite, so its place is given relative to the row and
    // TABLE_CORNER.x is taken off. The texts are not children and use the box's own coordinates.
    CDDSprite* pTiny = NewSprite3(pRow, tinyPath.c_str(), TINY_SET_BASE + r, TINY_SPRITE_BASE + r, 1, 1,
                                  m_anColumnX[0] - TABLE_CORNER.x + 3, 0, nLayer - 1, false);
    // Without a tiny portrait the name starts 3 + 0 + 5 = 8 to the right of the column's edge.
    const int nNameX = m_anColumnX[0] + 3 + (pTiny ? pTiny->GetWidth() : 0) + 5;
    // The row's words lie one layer above its background, as its pictures do.
    const auto onRow = [nLayer](CTextBlock* pText) {
        if (pText) pText->SetLayer(nLayer);
    };
    onRow(NewText(NAME_TEXT_BASE + r, 0, head.m_sName.GetBuffer(), CPt2i(nNameX, m_nTableTop)));
    char szYear[16];
    std::snprintf(szYear, sizeof(szYear), "%d", head.m_Date.GetYear());
    // The year is made of plain digits and perhaps a minus sign, so widening each char to char16_t
    // is conversion enough.
    const std::u16string year(szYear, szYear + std::char_traits<char>::length(szYear));
    onRow(NewText(YEAR_TEXT_BASE + r, YEAR_FONT, year.c_str(), CPt2i(m_anColumnX[1], m_nTableTop)));
    CLocalTextManager* pTexts = GAME_GetTextManager();
    onRow(NewText(TITLE_TEXT_BASE + r, pTexts ? GAME_GetTitleText(head.m_nTitle, *pTexts) : nullptr,
                  CPt2i(m_anColumnX[2], m_nTableTop)));
    int nFlag = head.m_nBannerID;
    // The file name holds three digits, so numbers outside 0 to 999 fall back to 62. Banner 7
    // gives "cmn_btn_NationFlag007Mini.bmp".
    if (nFlag < 0 || nFlag > MAX_FLAG) nFlag = DEFAULT_FLAG;
    char szFlag[80];
    std::snprintf(szFlag, sizeof(szFlag), "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3dMini.bmp", nFlag);
    // Flag sets are numbered by banner and not by record, so records with the same banner share
    // one set and it is loaded once.
    CDDImageSet* pFlagSet = GetImageSet(FLAG_SET_BASE + nFlag);
    if (!pFlagSet) pFlagSet = NewImageSet(szFlag, FLAG_SET_BASE + nFlag, 1, 1, false);
    NewSprite2(pRow, pFlagSet, FLAG_SPRITE_BASE + r, m_anColumnX[3] - TABLE_CORNER.x, 0, nLayer - 1);
    // The clan's name beside its flag (the column sorts by it).
    onRow(NewText(FLAG_TEXT_BASE + r, 0, DLG_ClanNameOf(head.m_sNationName.GetText()).c_str(),
                  CPt2i(m_anColumnX[3] + 30, m_nTableTop)));
}

// Names the objects that make up a record's row: record 7 has sprite 13 and texts 11, 50012,
// 100013 and 150014. The tiny portrait and the flag are not listed because they are children of
// the row sprite. A new text in the row must be added here and counted in nTexts.
CDlgTableRows::SRowIds CDlgHeadsCut::RowIdsOf(int r)
{
    CDlgTableRows::SRowIds ids;
    ids.nSprite = ROW_BASE + r;
    ids.texts = {NAME_TEXT_BASE + r, YEAR_TEXT_BASE + r, TITLE_TEXT_BASE + r, FLAG_TEXT_BASE + r};
    ids.nTexts = 4;
    return ids;
}

void CDlgHeadsCut::PlaceRows()
{
    m_rows.Place(*this, m_nFirstRow, m_heads.begin(), static_cast<int>(m_heads.size()),
                 [](const CHistory* pRecord) { return pRecord->m_nID; });
}

void CDlgHeadsCut::Scroll(int nBy)
{
    m_nFirstRow += nBy;
    PlaceRows();
}

void CDlgHeadsCut::SortByColumn(int nColumn)
{
    if (nColumn < 0 || nColumn >= COLUMNS || m_heads.empty()) return;
    // Each column keeps its own direction. The flags start at 0, so the first click on a column
    // sorts ascending and the second descending, and sorting by another column in between does not
    // reset it.
    m_bSortDescending[nColumn] = !m_bSortDescending[nColumn];
    // Ascending when the flag has just been set.
    const bool bAscending = m_bSortDescending[nColumn] != 0;
    CRenderer* pRenderer = GAME_GetRenderer();
    // The early return stands before this push, so each pushed wait cursor is popped at the end.
    if (pRenderer) pRenderer->PushCursor(PLAT_CURSOR_WAIT);
    switch (nColumn) {
    case 0: bAscending ? m_heads.SortByHeadNameAscending() : m_heads.SortByHeadNameDescending(); break;
    case 1: bAscending ? m_heads.SortByHeadDateAscending() : m_heads.SortByHeadDateDescending(); break;
    case 2: bAscending ? m_heads.SortByHeadTitleAscending() : m_heads.SortByHeadTitleDescending(); break;
    default: bAscending ? m_heads.SortByHeadNationAscending() : m_heads.SortByHeadNationDescending(); break;
    }
    m_nSortColumn = nColumn;
    PlaceRows();
    if (pRenderer) pRenderer->PopCursor();
}

std::string CDlgHeadsCut::DescriptionKey(const CHistory& record)
{
    const std::string& key = record.m_Head.m_sDataName.GetText();
    return key.empty() ? std::string(FICTIONAL_DESCRIPTION) : key;
}

void CDlgHeadsCut::Select(int nRecordID)
{
    const CHistory* pRecord = m_heads.FindByID(nRecordID);
    // An id that is not in the table leaves the present selection as it is.
    if (!pRecord) return;
    for (const CHistory* pOther : m_heads)
        if (CDDSprite* pRow = GetSprite(ROW_BASE + pOther->m_nID)) pRow->SetCol(pOther->m_nID == nRecordID ? 1 : 0);
    // The old pair is hidden before the new one is shown. In this order, selecting the same record
    // again still ends with its portrait and text visible.
    if (m_nSelected != -1) {
        if (CTextBlock* pOld = GetText(DESCRIPTION_TEXT_BASE + m_nSelected)) pOld->AddFlags(RENDER_FLAG_HIDDEN);
        if (CDDSprite* pOld = GetSprite(PORTRAIT_SPRITE_BASE + m_nSelected)) pOld->SetVisible(false);
    }
    const std::string key = DescriptionKey(*pRecord);
    CTextBlock* pDescription = GetText(DESCRIPTION_TEXT_BASE + nRecordID);
    // The text is measured and fitted only when it is first made; later selections find it by its
    // id.
    if (!pDescription) {
        pDescription = NewText(DESCRIPTION_TEXT_BASE + nRecordID, FRONTEND_GetTextBlock(key.c_str()),
                               SELECTED_DESCRIPTION);
        if (pDescription) {
            const CSize2i size = GAME_GetTextSize(*pDescription, DESCRIPTION_WIDTH);
            // Both limits are inclusive: a text 60 high stays whole, one 61 high is cut with an
            // ellipsis and brings up the More button.
            const bool bFits = size.width <= DESCRIPTION_WIDTH && size.height <= DESCRIPTION_HEIGHT;
            if (!bFits) GAME_FitTextWithEllipsis(*pDescription, DESCRIPTION_WIDTH, DESCRIPTION_HEIGHT, 3);
            if (!bFits)
                if (CDDSprite* pMore = GetSprite(MORE_ID)) pMore->SetVisible(true);
        }
    }
    if (pDescription) pDescription->RemoveFlags(RENDER_FLAG_HIDDEN);
    CDDSprite* pPortrait = GetSprite(PORTRAIT_SPRITE_BASE + nRecordID);
    if (!pPortrait)
        pPortrait = NewPortraitSprite3(pRecord->m_Head.m_sPortrait.GetBuffer(), pRecord->m_Head.m_sName.GetBuffer(),
                                       PORTRAIT_SET_BASE + nRecordID, PORTRAIT_SPRITE_BASE + nRecordID, 0, 1, 1,
                                       SELECTED_PORTRAIT.x, SELECTED_PORTRAIT.y, -1, false, CPt2i(4, 63));
    if (pPortrait) pPortrait->SetVisible(true);
    m_nSelected = nRecordID;
}

void CDlgHeadsCut::OpenWholeDescription()
{
    // With nothing selected m_nSelected is -1, an id that no kept record has, so no box opens.
    const CHistory* pRecord = m_heads.FindByID(m_nSelected);
    if (!pRecord) return;
    const std::string key = DescriptionKey(*pRecord);
    auto pBox = std::make_unique<CDDDlgClickableImage>("images\\cmn\\dlgPersonalInfo_bkgnd_blank.bmp",
                                                       CPt2i(213, 171));
    // The text is fetched again by its key because the block in the table's box may have been
    // shortened.
    if (CTextBlock* pText = pBox->NewText(CDDDlgClickableImage::TEXT_ID, FRONTEND_GetTextBlock(key.c_str()),
                                          CPt2i(25, 25)))
        GAME_GetTextSize(*pText, 550);
    SetChildDialog(std::move(pBox));
}

MSG_RESULT CDlgHeadsCut::SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam,
                                               MSG_LPARAM lParam, bool& bPassOn)
{
    bPassOn = false;
    const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    CDDSprite* pHit = GetSpriteAtPoint(pt, true);
    // With no sprite under the mouse the id is -1, which matches no test below, so pHit is used
    // only where it is not null.
    const int nID = pHit ? pHit->GetID() : -1;
    if (nMessage == MSG_LBUTTONDOWN) {
        if (RecordOfSprite(nID) != -1) Select(RecordOfSprite(nID));
        const bool bPressable = (nID >= 1 && nID <= COLUMNS) || nID == SCROLL_UP_ID || nID == SCROLL_DOWN_ID ||
                                nID == MORE_ID;
        // The cast holds because the sprites with these ids are made by NewCmb1 or NewCmb3.
        if (bPressable) static_cast<CDDCmb*>(pHit)->SetHover(true);
        if (nID == RETURN_ID) SetClosing(true);
    } else if (nMessage == MSG_LBUTTONUP) {
        // The header's cell is read here, before the loop below takes the hover state off the
        // buttons. Sorting after that loop could miss the press.
        if (nID >= 1 && nID <= COLUMNS && pHit->GetCol() == 1) SortByColumn(nID - 1);
        for (int nButton : {1, 2, 3, 4, SCROLL_UP_ID, SCROLL_DOWN_ID, MORE_ID})
            if (CDDSprite* pButton = GetSprite(nButton)) static_cast<CDDCmb*>(pButton)->SetHover(false);
        if (nID == SCROLL_UP_ID) Scroll(-1);
        if (nID == SCROLL_DOWN_ID) Scroll(1);
        if (nID == MORE_ID) OpenWholeDescription();
    }
    return CDDDialog::SpecificHandleMessage(hWnd, nMessage, wParam, lParam, bPassOn);
}
