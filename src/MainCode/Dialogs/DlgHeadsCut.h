// CDlgHeadsCut: the heads a person took: a sortable, scrolling table; a selected row shows portrait and description.
#pragma once

#include <cstdint>
#include <string>

#include "Engine/DDDialog.h"
#include "MainCode/Campaign/HistoryList.h"
#include "MainCode/Dialogs/DialogKit.h"

class CHistory;

constexpr int DIALOG_ID_HEADS_TAKEN = 66;

class CDlgHeadsCut : public CDDDialog {
public:
    static constexpr int COLUMNS = 4;
    static constexpr int ROWS = 8;
    static constexpr int RETURN_ID = 50007;
    static constexpr int SCROLL_UP_ID = 50008;
    static constexpr int SCROLL_DOWN_ID = 50009;
    static constexpr int MORE_ID = 50010;
    // Record r's objects take ids from r; larger ids would run into the next range.
    static constexpr int MAX_RECORD_ID = 50000;
    static constexpr int ROW_BASE = 6;
    static constexpr int TINY_SPRITE_BASE = 150013;
    static constexpr int TINY_SET_BASE = 50009;
    static constexpr int NAME_TEXT_BASE = 4;
    static constexpr int YEAR_TEXT_BASE = 50005;
    static constexpr int TITLE_TEXT_BASE = 100006;
    static constexpr int FLAG_SPRITE_BASE = 50011;
    static constexpr int FLAG_SET_BASE = 100010;
    static constexpr int FLAG_TEXT_BASE = 150007;
    static constexpr int PORTRAIT_SET_BASE = 8;
    static constexpr int PORTRAIT_SPRITE_BASE = 100012;
    static constexpr int DESCRIPTION_TEXT_BASE = 200008;
    static constexpr int DESCRIPTION_WIDTH = 371;
    static constexpr int DESCRIPTION_HEIGHT = 60;
    static constexpr const char* FICTIONAL_DESCRIPTION = "LOCALTEXT_VRS_PERSON_FICTIONAL_DESC";

    // The records are not owned; those whose id is outside 0..50000 are left out (logged).
    explicit CDlgHeadsCut(const CHistoryList& heads);

    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam,
                                     bool& bPassOn) override;

    // The tiny portrait's path: the portrait path with its extension (where it has one) replaced.
    static std::string GetTinyPortraitPath(const std::string& portraitPath);
    // The record's description key, or the fictional person's for an empty one.
    static std::string DescriptionKey(const CHistory& record);
    // The record id a row element's sprite stands for; -1 for any other sprite.
    static int RecordOfSprite(int nSpriteID);

    const CHistoryList& GetHeads() const { return m_heads; }
    int GetFirstRow() const { return m_nFirstRow; }
    int GetSortColumn() const { return m_nSortColumn; }
    int GetSelected() const { return m_nSelected; }
    bool IsDescending(int nColumn) const { return m_bSortDescending[nColumn] != 0; }
    // Sorts by the column as a header click does: the column's flag flips.
    void SortByColumn(int nColumn);
    void Scroll(int nBy);
    void Select(int nRecordID);

private:
    void BuildButtons();
    void BuildHeaders();
    void BuildRow(const CHistory& record);
    static CDlgTableRows::SRowIds RowIdsOf(int r);
    void PlaceRows();
    void OpenWholeDescription();

    CHistoryList m_heads;
    uint8_t m_bSortDescending[COLUMNS] = {};
    int m_nSortColumn = 0;
    int m_nFirstRow = 0;
    int m_nSelected = -1;
    int m_nTableTop = 0;
    int m_anColumnX[COLUMNS] = {};
    CDlgTableRows m_rows{ROWS, &RowIdsOf};
};
