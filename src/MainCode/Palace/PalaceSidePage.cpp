// The pages' own lists beside the map: rows, headers, arrows, the drag of a row's picture and the person row
// a drop lands on.
#include "MainCode/Palace/PalaceSidePage.h"

#include <algorithm>
#include <tuple>

#include "Engine/DDImageSet.h"
#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "MainCode/Palace/PalaceKit.h"
#include "MainCode/Persons/Person.h"

namespace palace_side_page {

// Keeps a scrolled list of rows in step with sprites held by the palace dialog, and turns a press
// followed by enough pointer movement into a drag. The derived page supplies the count, the rows
// and the names; LayoutRows hides the previous rows, clamps the scroll and places the visible
// slice. Choose records the press, OnMove calls StartDrag once the pointer has gone far enough,
// and Lift puts the picture into the dialog's drag fields, from which OnMove moves it.
constexpr int ROW_SET = 154179;
constexpr const char* ROW_PICTURE = "images\\wrld\\dlgPalace_btn_Specialitems.BMP";
constexpr int ROW_LAYER = 11;
// Indexed by the person list's tab less 1: on tab 2, person 7 has row sprite 53044 + 7 = 53051.
constexpr int PERSON_ROW_OFFSETS[3] = {3043, 53044, 103045};
constexpr int DRAG_LAYER = 32766;
// Compared with dx * dx + dy * dy: a move of (3, 2) gives 13 and waits, (4, 0) gives 16 and starts
// the drag.
constexpr int DRAG_DISTANCE_SQUARED = 16;

} // namespace palace_side_page

using namespace palace_side_page;

CPalaceSidePage::CPalaceSidePage(CDDDlgPalace& palace, const SLayout& layout)
    : CPalacePage(palace), m_Boxes(palace), m_layout(layout)
{
}

void CPalaceSidePage::BuildArrows(const CDDSprite& background)
{
    for (const auto& [nId, nSet, dx] :
         {std::tuple{m_layout.nArrowUp, 151565, 100}, std::tuple{m_layout.nArrowDown, 151566, 130}})
        if (CDDSprite* pArrow = m_palace.NewSprite2(m_palace.GetImageSet(nSet), nId, background.GetX() + dx,
                                                    background.GetY() + m_layout.nArrowY, ROW_LAYER))
            pArrow->SetVisible(false);
}

void CPalaceSidePage::ShowSide(bool bShown, std::initializer_list<int> extra)
{
    for (int nId : {m_layout.nBackground, m_layout.nArrowUp, m_layout.nArrowDown, m_layout.anHeaders[0],
                    m_layout.anHeaders[1]})
        if (CDDSprite* pSprite = nId < 0 ? nullptr : m_palace.GetSprite(nId)) pSprite->SetVisible(bShown);
    for (int nId : extra)
        if (CDDSprite* pSprite = m_palace.GetSprite(nId)) pSprite->SetVisible(bShown);
    // Needed when hiding too: LayoutRows(false) hides the rows noted in m_Shown and empties it.
    LayoutRows(bShown);
}

CDDSprite* CPalaceSidePage::PressControls(const CPt2i& pt)
{
    CDDSprite* pHit = m_palace.GetSpriteAtPoint(pt, false);
    if (!pHit) return nullptr;
    const int nId = pHit->GetID();
    // Column 1 doubles as the record of what was pressed; ReleaseControls looks for it and nothing
    // else remembers the press.
    if (nId == m_layout.nArrowUp || nId == m_layout.nArrowDown ||
        std::find(m_layout.anHeaders.begin(), m_layout.anHeaders.end(), nId) != m_layout.anHeaders.end())
        pHit->SetCol(1);
    return pHit;
}

int CPalaceSidePage::RowObject(int nSpriteId) const
{
    // With a row base of 1000 and a highest id of 200, sprite 1200 gives 200, while 1201 and 999
    // give -1.
    const int nId = nSpriteId - m_layout.nRowBase;
    return nId >= 0 && nId <= m_layout.nMaxId ? nId : -1;
}

void CPalaceSidePage::Choose(int nId, const CPt2i& pt)
{
    m_nSelected = nId;
    m_ptPress = pt;
    LayoutRows(true);
}

void CPalaceSidePage::Unselect()
{
    // LayoutRows(true) would show the rows, so with nothing chosen the list is left as it is.
    if (m_nSelected < 0) return;
    m_nSelected = -1;
    LayoutRows(true);
}

int CPalaceSidePage::ReleaseControls()
{
    // x of -1000 means no press is waiting; if it stayed set, a move after the release could still
    // start a drag.
    m_ptPress = CPt2i(-1000, -1000);
    for (const auto& [nId, nDelta] : {std::pair{m_layout.nArrowUp, -1}, std::pair{m_layout.nArrowDown, 1}}) {
        CDDSprite* pArrow = m_palace.GetSprite(nId);
        if (!pArrow || pArrow->GetCol() != 1) continue;
        pArrow->SetCol(0);
        // May step out of range; LayoutRows brings it back, so the up arrow at 0 gives -1 and then
        // 0 again.
        m_nScroll += nDelta;
        LayoutRows(true);
    }
    int nReleased = -1;
    for (int i = 0; i < 2; ++i) {
        CDDSprite* pHeader = m_layout.anHeaders[i] < 0 ? nullptr : m_palace.GetSprite(m_layout.anHeaders[i]);
        if (!pHeader || pHeader->GetCol() != 1) continue;
        pHeader->SetCol(0);
        nReleased = i;
    }
    return nReleased;
}

void CPalaceSidePage::LayoutRows(bool bShown)
{
    // Old rows go first, as a row scrolled out of the slice is not visited below and would stay on
    // screen.
    for (int nId : m_Shown) ShowRow(nId, false);
    m_Shown.clear();
    const int nCount = GetSideCount();
    // With 10 rows and 4 visible the scroll ends at 6; with 3 rows the inner max keeps the upper
    // bound at 0, not -1.
    m_nScroll = std::clamp(m_nScroll, 0, std::max(0, nCount - m_layout.nVisible));
    const CDDSprite* pBackground = m_palace.GetSprite(m_layout.nBackground);
    if (!bShown || !pBackground) return;
    for (int i = m_nScroll; i < nCount && i < m_nScroll + m_layout.nVisible; ++i) {
        SRow row;
        // A row left out keeps its slot empty, because the position below comes from i and not
        // from the number of rows placed.
        if (!GetSideRow(i, row) || row.nId < 0 || row.nId > m_layout.nMaxId) continue;
        CDDSprite* pRow = m_palace.GetSprite(m_layout.nRowBase + row.nId);
        if (!pRow)
            pRow = m_palace.NewSprite3(ROW_PICTURE, ROW_SET, m_layout.nRowBase + row.nId, 1, 2, 0, 0, ROW_LAYER, true);
        if (!pRow) continue;
        pRow->SetPosition(pBackground->GetX() + 15, pBackground->GetY() + 37 + (i - m_nScroll) * pRow->GetHeight());
        pRow->SetDisabled(row.bDisabled);
        pRow->SetAlphaFactor(row.bDisabled ? 0.5f : 1.0f);
        // A disabled row is never drawn as chosen, though m_nSelected may still hold its id.
        pRow->SetCol(row.nId == m_nSelected && !row.bDisabled ? 1 : 0);
        CTextBlock* pName = m_palace.GetText(m_layout.nNameBase + row.nId);
        if (!pName) pName = m_palace.NewText(m_layout.nNameBase + row.nId, 28, GetSideName(row.nId).c_str(), CPt2i(0, 0));
        if (pName) {
            pName->SetPosition(pRow->GetX() + 20, pRow->GetY() + 4);
            pName->SetLayer(ROW_LAYER + 1);
        }
        m_Shown.push_back(row.nId);
        ShowRow(row.nId, true);
    }
}

void CPalaceSidePage::ShowRow(int nId, bool bShown)
{
    CDDSprite* pRow = m_palace.GetSprite(m_layout.nRowBase + nId);
    if (pRow) pRow->SetVisible(bShown);
    PALACE_ShowText(m_palace.GetText(m_layout.nNameBase + nId), bShown);
    if (!pRow) return;
    DecorateRow(nId, *pRow, bShown);
    // The row's shade on what it carries, however many times it was laid out before they were made.
    pRow->SetAlphaFactor(pRow->GetAlphaFactor());
}

CDDSprite* CPalaceSidePage::RowChild(CDDSprite& row, CDDImageSet* pSet, int nId, int dx, int dy)
{
    // An existing child is returned as it is; with a null set this is a plain lookup.
    CDDSprite* pChild = m_palace.GetSprite(nId);
    if (!pChild && pSet) {
        pChild = m_palace.NewSprite2(&row, pSet, nId, dx, dy, 1);
        if (pChild) {
            pChild->SetKeepsOwnVisibility(true);
            pChild->SetVisible(false);
        }
    }
    return pChild;
}

void CPalaceSidePage::OnMove(const CPt2i& pt, MSG_WPARAM /*nKeys*/)
{
    if (m_nDragged < 0 && m_ptPress.x != -1000) {
        const int dx = pt.x - m_ptPress.x;
        const int dy = pt.y - m_ptPress.y;
        if (dx * dx + dy * dy < DRAG_DISTANCE_SQUARED) return;
        // Cleared before StartDrag, so a page that refuses the drag is not asked again on each
        // move until the next press.
        m_ptPress = CPt2i(-1000, -1000);
        StartDrag();
    }
    if (CDDSprite* pDragged = m_nDragged >= 0 ? m_palace.m_pDraggedSprite : nullptr) {
        pDragged->SetPosition(pt.x - pDragged->GetWidth() / 2, pt.y - pDragged->GetHeight() / 2);
        pDragged->SetVisible(true);
    }
}

void CPalaceSidePage::Lift(CDDSprite& picture, int nId)
{
    // Read before SetLayer, or the remembered layer would be DRAG_LAYER itself.
    m_palace.m_nDraggedLayer = picture.GetLayer();
    picture.SetLayer(DRAG_LAYER);
    m_palace.m_pDraggedSprite = &picture;
    m_nDragged = nId;
}

CPerson* CPalaceSidePage::PersonRowAt(const CPt2i& pt, bool& bDisabled) const
{
    // The clamp keeps the index inside the table: tab 0 counts as 1 and tab 4 as 3.
    const int nOffset = PERSON_ROW_OFFSETS[std::clamp(m_palace.m_nPersonListTab, 1, 3) - 1];
    for (CPerson* pPerson : m_palace.m_PersonList.GetFlat()) {
        if (!pPerson || pPerson->m_nId < 0 || pPerson->m_nId > CDDDlgPalace::MAX_PERSON_ID) continue;
        const CDDSprite* pRow = m_palace.GetSprite(nOffset + pPerson->m_nId);
        if (!pRow || pRow->IsHidden() || !pRow->ContainsPoint(pt, true)) continue;
        // Written only when a person is found; on null the caller's value is untouched.
        bDisabled = pRow->IsDisabled();
        return pPerson;
    }
    return nullptr;
}

CPerson* CPalaceSidePage::PersonAt(const CPt2i& pt, int nPortraitBase, int nShownId, bool& bDisabled) const
{
    // A list row under the point wins over the portrait.
    if (CPerson* pPerson = PersonRowAt(pt, bDisabled)) return pPerson;
    CPerson* pShown = m_palace.FindPerson(nShownId);
    const CDDSprite* pPortrait = pShown ? m_palace.GetSprite(nPortraitBase + nShownId) : nullptr;
    if (!pPortrait || pPortrait->IsHidden() || !pPortrait->ContainsPoint(pt, true)) return nullptr;
    const CDDSprite* pRow =
        m_palace.GetSprite(PERSON_ROW_OFFSETS[std::clamp(m_palace.m_nPersonListTab, 1, 3) - 1] + nShownId);
    bDisabled = !pRow || pRow->IsDisabled();
    return pShown;
}

void CPalaceSidePage::LiftPortrait(int nMiniBase, bool bAtRow, int nBadgeKind)
{
    CPerson* pPerson = m_palace.FindPerson(m_nSelected);
    const CDDSprite* pRow = pPerson ? m_palace.GetSprite(m_layout.nRowBase + pPerson->m_nId) : nullptr;
    if (!pPerson || !pRow || pRow->IsDisabled()) return;
    CDDSprite* pMini = m_palace.GetSprite(nMiniBase + pPerson->m_nId);
    // Position and badges are set only when the portrait is made; one found again keeps its own,
    // whatever bAtRow says, until OnMove centres it on the pointer.
    if (!pMini) {
        pMini = m_palace.NewSprite2(m_palace.GetPortraitSet(*pPerson, 1), nMiniBase + pPerson->m_nId,
                                    bAtRow ? pRow->GetX() : 0, bAtRow ? pRow->GetY() : 0, 12);
        if (pMini) m_palace.SetMiniBadges(*pMini, *pPerson, CDDDlgPalace::MiniBadgeId(nBadgeKind, pPerson->m_nId));
    }
    if (pMini) Lift(*pMini, pPerson->m_nId);
}

std::u16string CPalaceSidePage::PersonName(int nId) const
{
    CPerson* pPerson = m_palace.FindPerson(nId);
    return pPerson ? pPerson->GetDisplayName() : std::u16string();
}
