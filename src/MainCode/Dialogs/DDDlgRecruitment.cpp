// CDDDlgRecruitment: a set-up general's division type and unit count, paid from a budget, chosen with a slider.
#include "MainCode/Dialogs/DDDlgRecruitment.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Engine/DDCmb.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Dialogs/DialogKit.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FrontEnd.h"
#include "Math/MathUtil.h"
#include "Platform/MessageCodes.h"
#include "System/Log.h"

namespace {

// Works on copies of a general's division type, unit count and budget, so that the player can
// trade units against money before anything is final. The constructor builds the sprites and shows
// the starting values; SpecificHandleMessage then sends presses, drags and releases to OnPress,
// OnDrag and OnRelease. A drag ends in SetCount and a press on a type button in ChangeType, and
// both move money between m_nBudgetLeft and the units held. Within this class only OnRelease
// writes to the person and to the caller's budget.
struct STypeButton {
    const char* pszPicture;
    int nDivType;
};

// Buttons 2 to 6, left to right.
constexpr STypeButton TYPE_BUTTONS[CDDDlgRecruitment::TYPE_COUNT] = {
    {"images\\wrld\\dlgRecruit_btn_HInf.bmp", 1}, {"images\\wrld\\dlgRecruit_btn_LInf.bmp", 0},
    {"images\\wrld\\dlgRecruit_btn_Arc.bmp", 4},  {"images\\wrld\\dlgRecruit_btn_Cav.bmp", 2},
    {"images\\wrld\\dlgRecruit_btn_ACav.bmp", 3}};
constexpr int TYPE_BUTTONS_X = 115;
constexpr int TYPE_BUTTONS_Y = 40;
constexpr int TYPE_BUTTON_GAP = 20;
const CPt2i BAR_POINT(185, 142);
constexpr int THUMB_Y = 132;

std::u16string RecruitmentNumber(const char* pszFormat, int n)
{
    // An int takes at most 11 characters, so 32 are ample for the short formats used here.
    char sz[32];
    std::snprintf(sz, sizeof(sz), pszFormat, n);
    // Digits, blanks and the minus sign are ASCII, so widening char by char gives valid UTF-16.
    return std::u16string(sz, sz + std::char_traits<char>::length(sz));
}

} // namespace

// The person's present soldiers count as paid for: the budget is what is left beside them, and
// SetCount credits them when the count changes. Without a person the type and count start at 0.
CDDDlgRecruitment::CDDDlgRecruitment(const char* pszBackgroundPath, const CPt2i& pos, const CPt2i& ptOk,
                                     const CPt2i& ptCancel, CPerson* pPerson, bool bRecruitFlag, int* pBudget,
                                     int nCostKind, bool bChargeOnCancel)
    : CDDDialog(pszBackgroundPath, pos, -1, DIALOG_ID_RECRUITMENT, false), m_pPerson(pPerson),
      m_nDivType(pPerson ? pPerson->m_nUnitType : 0), m_nUnitCount(pPerson ? pPerson->GetSoldierCount() : 0),
      m_bRecruitFlag(bRecruitFlag ? 1 : 0), m_bChargeOnCancel(bChargeOnCancel ? 1 : 0), m_nCostKind(nCostKind),
      m_nBudgetLeft(pBudget ? *pBudget : 0), m_pBudget(pBudget)
{
    m_pOkButton = NewCmb3("images\\cmn\\cmn_btn_OkSmall.bmp", 0, OK_BUTTON_ID, ptOk.x, ptOk.y, -1, true);
    m_pCancelButton =
        NewCmb3("images\\cmn\\cmn_btn_cancelSmall.bmp", 1, CANCEL_BUTTON_ID, ptCancel.x, ptCancel.y, -1, true);
    CDDImageSet* pBarSet = NewImageSet("images\\cmn\\cmn_Horizontal_sliding_bar.bmp", 10, 1, 1, true);
    CDDImageSet* pThumbSet = NewImageSet("images\\cmn\\cmn_btn_Horizontal_Slider.BMP", 9, 1, 1, true);
    BuildTypeButtons();
    NewText(BUDGET_TEXT_ID, 0, u"", CPt2i(300, 10));
    NewSprite2(pBarSet, BAR_ID, BAR_POINT.x, BAR_POINT.y, 1);
    NewSprite2(pThumbSet, THUMB_ID, BAR_POINT.x, THUMB_Y, THUMB_LAYER);
    NewText(COUNT_TEXT_ID, 0, u"", CPt2i(185, 110));
    // These last calls find the bar, thumb, texts and type buttons by id, so they must follow
    // their creation.
    RefreshTexts();
    PlaceThumb(ThumbPlaceFor(m_nUnitCount));
    HighlightCurrentType();
}

// Sprite 4 gives index 2 and so type 4, while the bar's id 8 gives index 6 and so -1. No type in
// the table is negative, so -1 cannot be mistaken for one.
int CDDDlgRecruitment::TypeOfButton(int nSpriteID)
{
    const int i = nSpriteID - FIRST_TYPE_BUTTON_ID;
    return i >= 0 && i < TYPE_COUNT ? TYPE_BUTTONS[i].nDivType : -1;
}

int CDDDlgRecruitment::GetUnitCost(int nDivType) const
{
    return CCastle::GetTroopUnitCost(nDivType, m_nCostKind);
}

int CDDDlgRecruitment::GetMaxUnits(int nDivType)
{
    return CCastle::GetMaxDivisionSize(nDivType);
}

void CDDDlgRecruitment::BuildTypeButtons()
{
    // A temporary castle, made only to ask CanFieldTroopType below.
    CCastle costKind;
    costKind.m_nCastleType = m_nCostKind;
    const CTextBlock* pCostBlock = FRONTEND_GetTextBlock("LOCALTEXT_RECRUITMENT_COST_PER_UNIT");
    int x = TYPE_BUTTONS_X;
    for (int i = 0; i < TYPE_COUNT; ++i) {
        CDDCmb* pButton = NewCmb3(TYPE_BUTTONS[i].pszPicture, FIRST_TYPE_BUTTON_ID + i, FIRST_TYPE_BUTTON_ID + i, x,
                                  TYPE_BUTTONS_Y, -1, true);
        // A button that could not be made gets no label and takes no room: x stays, and the next
        // button moves up.
        if (!pButton) continue;
        pButton->SetHover(false);
        const int nCost = GetUnitCost(TYPE_BUTTONS[i].nDivType);
        std::u16string text = pCostBlock && pCostBlock->GetText() ? pCostBlock->GetText() : u"";
        const size_t nAt = text.find(u"%d");
        // Only the first %d is replaced; a text without one gets a blank and the cost at its end.
        text = nAt == std::u16string::npos ? text + RecruitmentNumber(" %d", nCost) : text.replace(nAt, 2, RecruitmentNumber("%d", nCost));
        CTextBlock label;
        if (pCostBlock) label.CopyFrom(*pCostBlock);
        label.SetText(text.c_str());
        // Each label wraps within its button's column, so that neighbours never print over each other.
        const int nColumn = pButton->GetWidth() + TYPE_BUTTON_GAP - 2;
        // A button 60 pixels wide gives a column of 78, two less than the distance to the next
        // button. A label without a width of its own gets the column's too.
        if (label.GetWidth() <= 0 || label.GetWidth() > nColumn) label.SetWidth(nColumn);
        CTextBlock* pLabel =
            NewText(FIRST_COST_TEXT_ID + i, &label, CPt2i(x, TYPE_BUTTONS_Y + pButton->GetHeight() + 8));
        if (!costKind.CanFieldTroopType(TYPE_BUTTONS[i].nDivType)) {
            // OnPress refuses a button that is disabled or not fully opaque, so these marks also
            // keep the type from being chosen.
            pButton->SetDisabled(true);
            pButton->SetAlphaFactor(0.5f);
            if (pLabel) pLabel->AddFlags(RENDER_FLAG_HIDDEN);
        }
        x += pButton->GetWidth() + TYPE_BUTTON_GAP;
    }
}

void CDDDlgRecruitment::RefreshTexts()
{
    if (CTextBlock* pBudget = GetText(BUDGET_TEXT_ID)) pBudget->SetText(RecruitmentNumber("%9d", m_nBudgetLeft).c_str());
    if (CTextBlock* pCount = GetText(COUNT_TEXT_ID)) pCount->SetText(RecruitmentNumber("%d", m_nUnitCount).c_str());
}

// Spreads the counts 1 to 80 over the bar in 79 equal steps: on a bar at x 100 and 158 wide a step
// is 2 pixels, so count 11 lies at 120. A count of 0 shares the left end with 1.
int CDDDlgRecruitment::ThumbPlaceFor(int nCount) const
{
    const CDDSprite* pBar = GetSprite(BAR_ID);
    const int x0 = pBar ? pBar->GetX() : 0, w = pBar ? pBar->GetWidth() : 0;
    if (nCount <= 1) return x0;
    if (nCount >= SLIDER_UNITS) return x0 + w;
    return MATH_Round(x0 + double(nCount - 1) * w / (SLIDER_UNITS - 1));
}

int CDDDlgRecruitment::CountForPointer(int x) const
{
    const CDDSprite* pBar = GetSprite(BAR_ID);
    const int x0 = pBar ? pBar->GetX() : 0, w = pBar ? pBar->GetWidth() : 0;
    // The ends are settled before the division, so a bar without width never divides by zero. On a
    // bar 158 wide, a pointer 3 pixels in is 1.5 steps along, rounded up to 2 units.
    if (x >= x0 + w) return SLIDER_UNITS;
    if (x <= x0) return 1;
    // In floating point: a bar narrower than 79 pixels has less than one pixel per unit.
    return static_cast<int>(std::ceil(double(x - x0) / (double(w) / (SLIDER_UNITS - 1))));
}

// With a unit cost of 10, 20 units held and 50 left, the refund makes 250 available: 25 units pass
// and leave 0, while 26 are refused.
bool CDDDlgRecruitment::SetCount(int nCount, bool bRefund)
{
    const int c = GetUnitCost(m_nDivType);
    const int nCredit = bRefund ? c * m_nUnitCount : 0;
    if (nCount < 1 || nCount > GetMaxUnits(m_nDivType) || m_nBudgetLeft + nCredit < nCount * c) return false;
    m_nBudgetLeft += nCredit - nCount * c;
    m_nUnitCount = nCount;
    RefreshTexts();
    return true;
}

int CDDDlgRecruitment::GetLargestAffordable() const
{
    const int c = GetUnitCost(m_nDivType), nMax = GetMaxUnits(m_nDivType);
    // Money sets no limit to a type that costs nothing, and dividing by its cost must be avoided.
    if (c <= 0) return nMax;
    // With 50 left and 20 units at 10 each this is 250 / 10 = 25; the integer division drops a
    // remainder too small for a whole unit.
    return std::clamp((m_nBudgetLeft + c * m_nUnitCount) / c, 0, nMax);
}

// Keeps the division as full as it was, not its count: 40 of at most 80 become 20 of at most 40.
// At 10 a unit before and 30 after, the extra is 600 - 400 = 200. The count is not cut to fit the
// money; the whole change is refused instead.
bool CDDDlgRecruitment::ChangeType(int nDivType)
{
    const double dKept = double(m_nUnitCount) / GetMaxUnits(m_nDivType);
    int nNewCount = MATH_Round(GetMaxUnits(nDivType) * dKept);
    // A change of type leaves at least one unit, even if there were none before.
    if (nNewCount < 2) nNewCount = 1;
    // Negative for a cheaper division: the difference comes back to the budget.
    const int nExtra = GetUnitCost(nDivType) * nNewCount - GetUnitCost(m_nDivType) * m_nUnitCount;
    const bool bAffordable = m_nBudgetLeft >= nExtra;
    if (bAffordable) {
        m_nDivType = nDivType;
        m_nUnitCount = nNewCount;
        m_nBudgetLeft -= nExtra;
        PlaceThumb(ThumbPlaceFor(m_nUnitCount));
        RefreshTexts();
    }
    // Runs after a refusal too, so that the lit button is the type still in force.
    HighlightCurrentType();
    return bAffordable;
}

void CDDDlgRecruitment::PlaceThumb(int nPlace)
{
    const CDDSprite* pBar = GetSprite(BAR_ID);
    CDDSprite* pThumb = GetSprite(THUMB_ID);
    if (!pBar || !pThumb) return;
    // OnDrag passes the raw pointer x, which may lie beyond either end of the bar.
    const int x = std::clamp(nPlace, pBar->GetX(), pBar->GetX() + pBar->GetWidth());
    pThumb->SetX(x - pThumb->GetWidth() / 2);
}

void CDDDlgRecruitment::HighlightCurrentType()
{
    for (int i = 0; i < TYPE_COUNT; ++i)
        if (CDDSprite* pSprite = GetSprite(FIRST_TYPE_BUTTON_ID + i))
            static_cast<CDDCmb*>(pSprite)->SetHover(TYPE_BUTTONS[i].nDivType == m_nDivType);
}

void CDDDlgRecruitment::OnPress(const CPt2i& pt)
{
    DLG_HighlightWhenOn(m_pOkButton, pt);
    DLG_HighlightWhenOn(m_pCancelButton, pt);
    const CDDSprite* pHit = GetSpriteAtPoint(pt, false);
    const int nID = pHit ? pHit->GetID() : -1;
    // Only a press on the thumb starts a drag, which lasts until OnRelease sets this back to -1.
    if (nID == THUMB_ID) m_nDraggedSlider = THUMB_ID;
    const int nType = TypeOfButton(nID);
    // A press on no sprite gives id -1 and so type -1, which keeps pHit from being read when it is
    // null.
    if (nType != -1 && !pHit->IsDisabled() && pHit->GetAlphaFactor() == 1.0f) ChangeType(nType);
}

void CDDDlgRecruitment::OnDrag(const CPt2i& pt)
{
    const int nCount = CountForPointer(pt.x);
    // Moves within the same unit leave the thumb where it is.
    if (nCount == m_nUnitCount) return;
    if (SetCount(nCount, true)) {
        PlaceThumb(pt.x);
        return;
    }
    // The wanted count is above the type's maximum or the money, so the count goes as far as it
    // can and the thumb stops there, away from the pointer.
    const int nLargest = GetLargestAffordable();
    if (nLargest >= 1 && SetCount(nLargest, true)) PlaceThumb(ThumbPlaceFor(nLargest));
}

void CDDDlgRecruitment::OnRelease(const CPt2i& pt)
{
    // A button acts only if the press lit it and the release is still on it, so sliding off before
    // letting go takes the press back.
    if (DLG_IsHighlightedButton(m_pOkButton) && DLG_IsOnButton(m_pOkButton, pt)) {
        m_bOk = 1;
        SetClosing(true);
        if (m_pPerson) {
            m_pPerson->SetSoldierCount(m_nUnitCount);
            m_pPerson->SetUnitType(m_nDivType);
        }
        if (m_pBudget) *m_pBudget = m_nBudgetLeft;
    } else if (DLG_IsHighlightedButton(m_pCancelButton) && DLG_IsOnButton(m_pCancelButton, pt)) {
        m_bOk = 0;
        SetClosing(true);
        if (m_bChargeOnCancel && m_pBudget) {
            // The caller's budget has not been written so far, so reading it again drops what the
            // slider and type changes did to the copy.
            m_nBudgetLeft = *m_pBudget;
            if (m_pPerson) SetCount(m_pPerson->GetSoldierCount(), false);
            *m_pBudget = m_nBudgetLeft;
        }
    }
    // The highlights are dropped only now, because the tests above read them.
    DLG_ShowNormal(m_pOkButton);
    DLG_ShowNormal(m_pCancelButton);
    m_nDraggedSlider = -1;
}

MSG_RESULT CDDDlgRecruitment::SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam,
                                                    MSG_LPARAM lParam, bool& bPassOn)
{
    bPassOn = false;
    const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    if (nMessage == MSG_LBUTTONDOWN) OnPress(pt);
    if (nMessage == MSG_MOUSEMOVE && m_nDraggedSlider != -1) OnDrag(pt);
    if (nMessage == MSG_LBUTTONUP) OnRelease(pt);
    // The base class gets the message after this dialog's own handling, and gets bPassOn by
    // reference, so it can still change it.
    return CDDDialog::SpecificHandleMessage(hWnd, nMessage, wParam, lParam, bPassOn);
}
