// The palace's input: keys, the left button's press and release, moves and the right button, routed to the
// current page; the page switches by tab and by key; the scrolling of the lists and their inner tabs.
#include <algorithm>

#include "Engine/DDImageSet.h"
#include "Engine/DDSprite.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Dialogs/DDDlgPersonnelInfo.h"
#include "MainCode/Dialogs/DlgHelp.h"
#include "MainCode/Palace/DDDlgPalace.h"
#include "MainCode/Persons/Person.h"
#include "Platform/MessageCodes.h"

namespace {

constexpr int PALACE_STAR_FIRST = 910131;
constexpr int PALACE_STAR_LAST = 1210654;

// The person of a portrait image set (tiny, mini or full), -1 for another set.
int PalacePortraitPerson(int nSetId)
{
    // Each range is a base plus a person id from 0 to MAX_PERSON_ID, and the first range that fits
    // wins: set 39 gives person 6, set 50040 also 6, set 100040 gives 5.
    if (nSetId >= 33 && nSetId <= 33 + CDDDlgPalace::MAX_PERSON_ID) return nSetId - 33;
    if (nSetId >= 50034 && nSetId <= 50034 + CDDDlgPalace::MAX_PERSON_ID) return nSetId - 50034;
    if (nSetId >= 100035 && nSetId <= 100035 + CDDDlgPalace::MAX_PERSON_ID) return nSetId - 100035;
    return -1;
}

bool PalaceIsStar(int nId)
{
    return nId >= PALACE_STAR_FIRST && nId <= PALACE_STAR_LAST;
}

void PalaceShowArrow(CDDDialog& dialog, int nId, int nColumn)
{
    // A negative id stands for no arrow, and an id without a sprite is passed over as well, so
    // callers need not check what GetArrows returned for the page.
    if (CDDSprite* pArrow = nId < 0 ? nullptr : dialog.GetSprite(nId)) pArrow->SetCol(nColumn);
}

} // namespace

// Acts on the message first and then hands it to the base dialog in each case, handled or not.
// bPassOn is reset to false beforehand, so the base call has the last word on it.
MSG_RESULT CDDDlgPalace::SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam,
                                               MSG_LPARAM lParam, bool& bPassOn)
{
    bPassOn = false;
    // Taken before the switch, so the arrows belong to the page that was current when the message
    // came, even if the key changes the page.
    const std::pair<int, int> arrows = GetArrows(GetCurrentPage());
    const int nKey = static_cast<int>(wParam & 0xFF);
    switch (nMessage) {
    case MSG_KEYDOWN:
        switch (nKey) {
        case 0x70:
            // An open child dialog is kept: the help does not replace it.
            if (!GetChild()) SetChildDialog(std::make_unique<CDlgHelp>(1));
            break;
        case VK_ESCAPE:
            SetClosing(true);
            break;
        case VK_UP:
            PalaceShowArrow(*this, arrows.first, 1);
            ScrollUp(1);
            break;
        case VK_DOWN:
            PalaceShowArrow(*this, arrows.second, 1);
            ScrollDown(1);
            break;
        case VK_PRIOR:
            ScrollUp(VISIBLE_ROWS);
            PalaceShowArrow(*this, arrows.first, 1);
            break;
        case VK_NEXT:
            ScrollDown(VISIBLE_ROWS);
            PalaceShowArrow(*this, arrows.second, 1);
            break;
        case VK_RIGHT:
            NextListTab();
            break;
        case VK_LEFT:
            PreviousListTab();
            break;
        case VK_TAB:
            // Shift is followed through its own key messages: pressed sets m_bShiftHeld, released
            // clears it, and Tab reads it to choose the direction.
            if (m_bShiftHeld)
                SelectPreviousPage();
            else
                SelectNextPage();
            break;
        case VK_SHIFT:
            m_bShiftHeld = 1;
            break;
        default:
            break;
        }
        break;
    case MSG_KEYUP:
        // The arrow keys and the page keys light the same arrows, so either release puts the arrow
        // back to column 0. The key release itself scrolls nothing.
        if (nKey == VK_UP || nKey == VK_PRIOR) PalaceShowArrow(*this, arrows.first, 0);
        if (nKey == VK_DOWN || nKey == VK_NEXT) PalaceShowArrow(*this, arrows.second, 0);
        if (nKey == VK_SHIFT) m_bShiftHeld = 0;
        break;
    case MSG_MOUSEMOVE:
        OnMouseMove(wParam, lParam);
        break;
    case MSG_LBUTTONDOWN:
        OnButtonDown(wParam, lParam);
        break;
    case MSG_LBUTTONUP:
        OnClick(wParam, lParam);
        break;
    case MSG_RBUTTONDOWN:
        OnRightButtonDown(wParam, lParam);
        break;
    default:
        break;
    }
    return CDDDialog::SpecificHandleMessage(hWnd, nMessage, wParam, lParam, bPassOn);
}

// First lets the tabs and the Return button take the press, then offers it to the handlers of
// whichever page is current afterwards. The press goes on to those handlers even when a tab was
// hit.
void CDDDlgPalace::OnButtonDown(MSG_WPARAM wParam, MSG_LPARAM lParam)
{
    const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    bool bNoTabTook = true;
    // The pass after PALACE_PAGE_EMPEROR stands for the Return button, whose id lies outside the
    // run of page ids, so one loop tests them all.
    for (int nId = PALACE_PAGE_PERSONS; nId <= PALACE_PAGE_EMPEROR + 1; ++nId) {
        const int nSprite = nId > PALACE_PAGE_EMPEROR ? RETURN_BUTTON_ID : nId;
        CDDSprite* pSprite = GetSprite(nSprite);
        if (!pSprite || !pSprite->ContainsPoint(pt, true)) continue;
        // Kept before the page is hidden, since OnClick needs it to bring the page back when the
        // button is released away from Return.
        if (nSprite == RETURN_BUTTON_ID) m_nReturnPressedPage = GetCurrentPage();
        // The visit to the emperor has no page: the page shown stays under its question and after it.
        const bool bVisit = nSprite == PALACE_PAGE_EMPEROR;
        // Clears what a visit by key may have left, so EndEmperorVisit stays on the page shown
        // after a visit by mouse.
        if (bVisit) m_nPageAfterVisit = PALACE_PAGE_NONE;
        if (!bVisit) HidePage(true);
        pSprite->SetCol(1);
        if (!bVisit) ShowPage(true, true);
        // Stays true when no tab was hit; otherwise it carries the result of SelectPage to the
        // page's OnPress below.
        if (nSprite != RETURN_BUTTON_ID) bNoTabTook = SelectPage(nSprite);
    }
    // On the cities page the city list's handler runs before the shared press handling.
    const int nPage = GetCurrentPage();
    if (nPage == PALACE_PAGE_CITIES) OnCityListPress(pt);
    OnSharedPress(pt, wParam);
    if (nPage == PALACE_PAGE_PERSONS) OnPersonListPress(pt);
    if (CPalacePage* pPage = GetPage(nPage)) pPage->OnPress(pt, wParam, bNoTabTook);
}

// The map has the first claim on a press, even where no sprite was hit, and ends the handling if
// it takes it. After that the person rows and the arrows of the city list are tried.
void CDDDlgPalace::OnSharedPress(const CPt2i& pt, MSG_WPARAM nKeys)
{
    CDDSprite* pHit = GetSpriteAtPoint(pt, false);
    if (OnMapPress(pt, pHit)) return;
    if (!pHit) return;
    const int nPage = GetCurrentPage();
    const bool bPersonRows = nPage == PALACE_PAGE_PERSONS || nPage == PALACE_PAGE_NINJA ||
                             nPage == PALACE_PAGE_ITEMS || nPage == PALACE_PAGE_MARRIAGE;
    if (bPersonRows) {
        // The Control key reaches the rows on the persons page alone; the other three pages pass
        // 0, so there the row is pressed as if Control were up.
        const MSG_WPARAM nControl = nPage == PALACE_PAGE_PERSONS ? nKeys & KEY_CONTROL : 0;
        // The hit may be a child drawn on the row's sprite. If its own id is not taken as a row,
        // the parent's id is tried, one level up and no further.
        if (!PressPersonRow(pHit->GetID(), nControl, pt) && pHit->GetParent())
            PressPersonRow(pHit->GetParent()->GetID(), nControl, pt);
    }
    // Column 1 is the pressed look and also the mark by which ReleaseListArrows recognises an
    // arrow to act on.
    if (nPage == PALACE_PAGE_CITIES)
        for (int nId : {CITY_ARROW_UP, CITY_ARROW_DOWN})
            if (pHit->GetID() == nId) pHit->SetCol(1);
}

// Finishes what OnButtonDown began: Return is settled first, because it can close the dialog or
// give the page back, and then the release goes to the current page.
void CDDDlgPalace::OnClick(MSG_WPARAM wParam, MSG_LPARAM lParam)
{
    (void)wParam;
    const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    m_ptPress = CPt2i(-1000, -1000);
    if (CDDSprite* pReturn = GetSprite(RETURN_BUTTON_ID)) {
        // Closing takes both a press and a release on Return: column 1 shows that it was pressed,
        // and the point must still be on it. Dragging off the button cancels.
        if (pReturn->GetCol() == 1 && pReturn->ContainsPoint(pt, true)) {
            SetClosing(true);
            return;
        }
        // A press on Return released elsewhere gives the page back.
        if (GetCurrentPage() == PALACE_PAGE_NONE && m_nReturnPressedPage != PALACE_PAGE_NONE) {
            if (CDDSprite* pTab = GetSprite(m_nReturnPressedPage)) pTab->SetCol(1);
            pReturn->SetCol(0);
            ShowPageInFull();
        }
    }
    // Forgotten on each release that does not close the dialog, so a later release cannot bring
    // back an old page.
    m_nReturnPressedPage = PALACE_PAGE_NONE;
    // Read after the page may have been given back, so the restored page also receives this
    // release.
    const int nPage = GetCurrentPage();
    if (nPage == PALACE_PAGE_PERSONS) {
        OnPersonListClick(pt);
    } else if (nPage == PALACE_PAGE_CITIES) {
        OnCityListClick(pt);
    }
    if (CPalacePage* pPage = GetPage(nPage)) pPage->OnClick(pt);
}

void CDDDlgPalace::OnMouseMove(MSG_WPARAM wParam, MSG_LPARAM lParam)
{
    const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    if (CPalacePage* pPage = GetPage(GetCurrentPage())) pPage->OnMove(pt, wParam);
    HoverRewardStar(pt);
}

// Works only when the sprite under the pointer changes. Sprites that are not stars are remembered
// too, so moving from a star to plain ground (-1) hides the star's icon, and coming back shows it
// again.
void CDDDlgPalace::HoverRewardStar(const CPt2i& pt)
{
    const CDDSprite* pHit = GetSpriteAtPoint(pt, true);
    const int nId = pHit ? pHit->GetID() : -1;
    if (nId == m_nHoveredStar) return;
    const auto showFlagged = [this](int nStar, bool bVisible) {
        CDDSprite* pStar = PalaceIsStar(nStar) ? GetSprite(nStar) : nullptr;
        if (!pStar) return;
        // The division-type icon is the child that shows only while the pointer is on the portrait.
        for (CDDSprite* pChild : pStar->GetChildren())
            if (pChild && pChild->GetID() == nStar + FULL_DIVISION_OFFSET) pChild->SetVisible(bVisible);
    };
    // The old icon is hidden before the new one is shown, while m_nHoveredStar still holds the old
    // id.
    showFlagged(m_nHoveredStar, false);
    if (pHit) showFlagged(nId, true);
    m_nHoveredStar = nId;
}

void CDDDlgPalace::OnRightButtonDown(MSG_WPARAM wParam, MSG_LPARAM lParam)
{
    (void)wParam;
    const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    CDDSprite* pHit = GetSpriteAtPoint(pt, true);
    if (!pHit || !pHit->GetImageSet()) return;
    // The sprite does not name its person; the id is worked out from its image set, so this works
    // for a portrait on whichever page it stands.
    int nPerson = PalacePortraitPerson(pHit->GetImageSet()->GetID());
    const int nSet = pHit->GetImageSet()->GetID();
    // A hit on one of these three sets is not a portrait itself, so the person is looked for in
    // the image set of the parent sprite.
    if (nPerson < 0 && (nSet == 153107 || nSet == 153117 || nSet == 153126) && pHit->GetParent() &&
        pHit->GetParent()->GetImageSet())
        nPerson = PalacePortraitPerson(pHit->GetParent()->GetImageSet()->GetID());
    CPerson* pPerson = nPerson < 0 ? nullptr : FindPerson(nPerson);
    // Nothing opens for an id without a person, during a drag, or over a child dialog that is
    // already open.
    if (!pPerson || m_pDraggedSprite || GetChild()) return;
    m_pClickedPersonSprite = pHit;
    SetChildDialog(std::make_unique<CDDDlgPersonnelInfo>("images\\cmn\\dlgPersonalInfo_bkgnd.bmp", CPt2i(213, 171),
                                                         pPerson, GetCampaign(), m_pWorldMode, false, false, false,
                                                         nullptr, 0, false, false, false, true));
}

// Brings the first visible row back between 0 and the last position that still fills the list, and
// returns true if it had to move. If VISIBLE_ROWS were 10, 23 rows would give a limit of 13; a
// list shorter than the window, or a negative row count, gives 0.
bool CDDDlgPalace::ClampScroll()
{
    const int nMax = std::max(GetRowCount() - VISIBLE_ROWS, 0);
    const int nOld = m_nFirstVisibleRow;
    m_nFirstVisibleRow = std::clamp(m_nFirstVisibleRow, 0, nMax);
    return nOld != m_nFirstVisibleRow;
}

void CDDDlgPalace::ScrollUp(int nRows)
{
    // At the top nothing is redrawn. Otherwise the step is taken in full and can pass 0, for
    // example by a whole page from row 3; the range is kept by ClampScroll, not here.
    if (GetRowCount() < 0 || m_nFirstVisibleRow <= 0) return;
    m_nFirstVisibleRow -= nRows;
    ShowPage(true, true);
}

void CDDDlgPalace::ScrollDown(int nRows)
{
    const int nCount = GetRowCount();
    // Scrolls while at least one row lies below the window, that is while nCount -
    // m_nFirstVisibleRow is greater than VISIBLE_ROWS. A negative count stands for a page without
    // a list to scroll.
    if (nCount < 0 || nCount - m_nFirstVisibleRow - 1 < VISIBLE_ROWS) return;
    m_nFirstVisibleRow += nRows;
    ShowPage(true, true);
}

// Turns the release of a pressed arrow into one row of scrolling. An arrow that is not in column 1
// was not pressed and is left alone.
void CDDDlgPalace::ReleaseListArrows(int nUp, int nDown)
{
    for (const auto& [nId, nRows] : {std::pair{nUp, -1}, std::pair{nDown, 1}}) {
        CDDSprite* pArrow = GetSprite(nId);
        if (!pArrow || pArrow->GetCol() != 1) continue;
        pArrow->SetCol(0);
        if (nRows > 0)
            ScrollDown(1);
        else
            ScrollUp(1);
    }
}

void CDDDlgPalace::NextListTab()
{
    // Goes 1, 2, 3 and back to 1. Both lists step together whichever page is shown, so the tab of
    // the hidden list moves as well.
    m_nPersonListTab = m_nPersonListTab % 3 + 1;
    m_nCityListTab = m_nCityListTab % 3 + 1;
    const int nPage = GetCurrentPage();
    if (nPage == PALACE_PAGE_PERSONS || nPage == PALACE_PAGE_MARRIAGE || nPage == PALACE_PAGE_ITEMS)
        ShowPersonList(true);
    else if (nPage == PALACE_PAGE_CITIES)
        ShowCityList(true);
}

void CDDDlgPalace::PreviousListTab()
{
    // Adding 1 before the remainder is the same as stepping back one of three: 1 becomes 3, 2
    // becomes 1 and 3 becomes 2.
    m_nPersonListTab = (m_nPersonListTab + 1) % 3 + 1;
    m_nCityListTab = (m_nCityListTab + 1) % 3 + 1;
    const int nPage = GetCurrentPage();
    if (nPage == PALACE_PAGE_PERSONS || nPage == PALACE_PAGE_MARRIAGE || nPage == PALACE_PAGE_ITEMS)
        ShowPersonList(true);
    else if (nPage == PALACE_PAGE_CITIES)
        ShowCityList(true);
}

void CDDDlgPalace::SelectNextPage()
{
    const auto at = [](int nPage) { return std::find(PAGE_ORDER.begin(), PAGE_ORDER.end(), nPage); };
    // The last page wraps to the first, and a page that is not in PAGE_ORDER also leads to the
    // first. It is applied twice to get the page beyond the target, which matters if the target is
    // the emperor.
    const auto after = [&](int nPage) {
        const auto it = at(nPage);
        return it == PAGE_ORDER.end() || it + 1 == PAGE_ORDER.end() ? PAGE_ORDER.front() : *(it + 1);
    };
    const int nPage = GetCurrentPage();
    SelectPageByKey(nPage, after(nPage), after(after(nPage)));
}

void CDDDlgPalace::SelectPreviousPage()
{
    // The mirror of the walk forward: the first page, or one not in PAGE_ORDER, leads to the last.
    const auto before = [](int nPage) {
        const auto it = std::find(PAGE_ORDER.begin(), PAGE_ORDER.end(), nPage);
        return it == PAGE_ORDER.end() || it == PAGE_ORDER.begin() ? PAGE_ORDER.back() : *(it - 1);
    };
    const int nPage = GetCurrentPage();
    SelectPageByKey(nPage, before(nPage), before(before(nPage)));
}

void CDDDlgPalace::SelectPageByKey(int nPage, int nTarget, int nBeyond)
{
    // The visit to the emperor runs over the page shown; once it is over, the key's walk goes on to the page
    // beyond it.
    if (nPage != PALACE_PAGE_NONE && nTarget == PALACE_PAGE_EMPEROR) {
        // Stored before SelectPage starts the visit, as EndEmperorVisit reads it to go on. With
        // the order A, emperor, B, Tab on A opens the visit over A and its end leads to B. Without
        // this the walk would stay at A.
        m_nPageAfterVisit = nBeyond;
        if (CDDSprite* pTab = GetSprite(nTarget)) pTab->SetCol(1);
        SelectPage(nTarget);
        return;
    }
    HidePage(true);
    // With no current page nothing is selected; the page is just hidden and shown again.
    if (nPage != PALACE_PAGE_NONE) {
        if (CDDSprite* pTab = GetSprite(nTarget)) pTab->SetCol(1);
        SelectPage(nTarget);
    }
    ShowPage(true, true);
}

void CDDDlgPalace::EndEmperorVisit()
{
    if (CDDSprite* pTab = GetSprite(PALACE_PAGE_EMPEROR)) pTab->SetCol(0);
    // Copied and cleared before the next page is selected, so the target serves for one visit and
    // cannot carry over into another.
    const int nNext = m_nPageAfterVisit;
    m_nPageAfterVisit = PALACE_PAGE_NONE;
    // A visit begun by mouse has no target, so the page that stayed under it remains as it is.
    if (nNext == PALACE_PAGE_NONE || nNext == GetCurrentPage()) return;
    HidePage(true);
    if (CDDSprite* pTab = GetSprite(nNext)) pTab->SetCol(1);
    SelectPage(nNext);
    ShowPage(true, true);
}
