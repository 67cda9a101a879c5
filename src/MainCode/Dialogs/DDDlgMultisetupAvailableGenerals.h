// CDDDlgMultisetupAvailableGenerals: the lobby's hiring list, a sortable table of the generals not yet taken.
#pragma once

#include <cstdint>

#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Dialogs/DialogKit.h"
#include "MainCode/Persons/PersonList.h"

class CNation;
class CPerson;

constexpr int DIALOG_ID_AVAILABLE_GENERALS = 69;

class CDDDlgMultisetupAvailableGenerals : public CDDDlgConfirm {
public:
    static constexpr int COLUMNS = 8;
    static constexpr int ROWS = 12;
    // An army has twelve holders: with twelve generals taken nothing more can be chosen.
    static constexpr int MAX_ARMY = 12;
    static constexpr int HEADER_BASE = 5;
    static constexpr int SCROLL_UP_ID = 100017;
    static constexpr int SCROLL_DOWN_ID = 100018;
    // A row's objects take ids from the person id; ids outside 0..MAX_PERSON_ID are left out (logged).
    static constexpr int MAX_PERSON_ID = 49999;
    static constexpr int ROW_BASE = 15;
    static constexpr int TINY_SPRITE_BASE = 200000;
    static constexpr int TINY_SET_BASE = 300000;
    static constexpr int TEXT_BASE = 1000000;
    static constexpr int TEXT_COLUMN_STRIDE = 100000;

    // The lists are copied; the clan is kept for the owner. A general of the first list is available
    // unless a general of the second list was copied from it.
    CDDDlgMultisetupAvailableGenerals(const CPersonList& allGenerals, const CPersonList& takenGenerals,
                                      CNation* pNation, int nBudget);

    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam,
                                     bool& bPassOn) override;

    // A lobby general keeps the id of the campaign person it was copied from.
    static int GetCopiedFrom(const CPerson& general);
    static void SetCopiedFrom(CPerson& general, int nPersonId);
    // A general's cost: his total military skill.
    static int CostOf(CPerson& general);
    // The value shown under column c (1 to 7; the name column has none).
    static int ColumnValue(CPerson& general, int nColumn);
    // The person id a row sprite stands for; -1 for any other sprite.
    static int PersonOfSprite(int nSpriteID);
    static int TextID(int nColumn, int nPersonId) { return TEXT_BASE + nColumn * TEXT_COLUMN_STRIDE + nPersonId; }

    const CPersonList& GetAvailable() const { return m_lstAvailable; }
    int GetFirstRow() const { return m_nFirstRow; }
    int GetSortType() const { return m_nSortType; }
    bool IsDescending(int nColumn) const { return m_abSortDescending[nColumn] != 0; }
    // Sorts as a release on the column's header does: the column's flag flips.
    void SortByColumn(int nColumn);
    void Scroll(int nBy);
    // A press on the person's row: selects an enabled row, clears the selection on a disabled one.
    void PressRow(int nPersonId);

    int m_nSelectedGeneral = -1;
    CPersonList m_lstAllGenerals;
    CPersonList m_lstTakenGenerals;
    CPersonList m_lstAvailable;
    CNation* m_pNation = nullptr;
    int m_nFirstRow = 0;
    uint8_t m_abSortDescending[COLUMNS] = {};
    int m_nSortType = 0;
    int m_nBudget = 0;

private:
    void BuildHeaders();
    void BuildRow(CPerson& general);
    static CDlgTableRows::SRowIds RowIdsOf(int nPersonId);
    void PlaceRows();
    void ReleaseButtons();

    int m_anColumnX[COLUMNS] = {};
    int m_nHeldArrow = -1;
    CDlgTableRows m_rows{ROWS, &RowIdsOf};
};
