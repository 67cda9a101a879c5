// CDDDlgRecruitment: a set-up general's division type and unit count, paid from a budget, chosen with a slider.
#pragma once

#include <cstdint>

#include "Engine/DDDialog.h"

class CDDCmb;
class CPerson;

constexpr int DIALOG_ID_RECRUITMENT = 36;

class CDDDlgRecruitment : public CDDDialog {
public:
    static constexpr int OK_BUTTON_ID = 0;
    static constexpr int CANCEL_BUTTON_ID = 1;
    static constexpr int FIRST_TYPE_BUTTON_ID = 2;
    static constexpr int TYPE_COUNT = 5;
    static constexpr int BAR_ID = 8;
    static constexpr int THUMB_ID = 11;
    static constexpr int COUNT_TEXT_ID = 17;
    static constexpr int BUDGET_TEXT_ID = 21;
    static constexpr int FIRST_COST_TEXT_ID = 25;
    static constexpr int SLIDER_UNITS = 80;
    static constexpr int THUMB_LAYER = 16;

    CDDDlgRecruitment(const char* pszBackgroundPath, const CPt2i& pos, const CPt2i& ptOk, const CPt2i& ptCancel,
                      CPerson* pPerson, bool bRecruitFlag, int* pBudget, int nCostKind, bool bChargeOnCancel);

    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam,
                                     bool& bPassOn) override;

    // The division type of the type button (sprite 2 to 6); -1 for another sprite.
    static int TypeOfButton(int nSpriteID);
    int GetUnitCost(int nDivType) const;
    static int GetMaxUnits(int nDivType);
    // The thumb's place on the bar for a count, and the count for a pointer x (screen).
    int ThumbPlaceFor(int nCount) const;
    int CountForPointer(int x) const;
    // A new count of the current type; with refund the current units are credited first. False
    // (nothing changed) when the count is outside 1..maximum or not affordable.
    bool SetCount(int nCount, bool bRefund);
    // The largest count of the current type the budget and the current units pay for; 0 when none.
    int GetLargestAffordable() const;
    // Asks for another division type; false (nothing changed) when it is not affordable.
    bool ChangeType(int nDivType);

    uint8_t m_bOk = 0;
    CPerson* m_pPerson = nullptr;
    CDDCmb* m_pOkButton = nullptr;
    CDDCmb* m_pCancelButton = nullptr;
    int m_nDivType = 0;
    int m_nUnitCount = 0;
    uint8_t m_bRecruitFlag = 0;
    uint8_t m_bChargeOnCancel = 0;
    int m_nCostKind = 0;
    int m_nBudgetLeft = 0;
    int* m_pBudget = nullptr;
    int m_nDraggedSlider = -1;

private:
    void BuildTypeButtons();
    void RefreshTexts();
    void PlaceThumb(int nPlace);
    void HighlightCurrentType();
    void OnPress(const CPt2i& pt);
    void OnDrag(const CPt2i& pt);
    void OnRelease(const CPt2i& pt);
};
