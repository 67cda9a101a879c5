// CDDModeBattle3D: the two formation-order panels (army and division formations) above the order panel:
// their buttons with a picture of each formation, pages of 16 cells, paging and the pick of a formation.
#include "MainCode/Battle3D/DDModeBattle3D.h"

#include <cmath>
#include <string>

#include "Engine/DDCmb.h"
#include "Engine/DDImageSet.h"
#include "Engine/DDSprite.h"
#include "Engine/Renderer.h"
#include "Engine3D/3DScrollScene.h"
#include "Graphics/Image.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Units/ArmyFormation.h"
#include "MainCode/Units/ArmyFormationList.h"
#include "MainCode/Units/BattFormation.h"
#include "MainCode/Units/BattFormationList.h"
#include "MainCode/Units/DivFormation.h"
#include "MainCode/Units/DivFormationlist.h"
#include "Math/MathUtil.h"

namespace {

constexpr int PANELS_PAGE_CELLS = 16;
// Cells in a row and rows on a page, which makes the 16 cells of a page.
constexpr int PANELS_GRID = 4;
// Added to the cell size to give the pitch of the grid: a cell 40 wide repeats every 46 pixels.
constexpr int PANELS_CELL_GAP = 6;
constexpr int PANELS_BORDER_LAYER = 10;
constexpr int PANELS_BUTTON_LAYER = 11;
constexpr int PANELS_SCREEN_WIDTH = 1024;
constexpr int PANELS_CURSOR_CROSS = 32515;
const CPt2i PANELS_INNER_OFFSET(10, 11);
constexpr const char* PANELS_BORDER = "images\\bttl\\interface\\bttl_icon_IfcFormOrderBorder.bmp";
constexpr const char* PANELS_CELL = "images\\bttl\\interface\\bttl_btn_IfcFormOrderSq.bmp";
constexpr const char* PANELS_PREVIOUS = "images\\bttl\\interface\\bttl_btn_IfcFormOrderPrevPage.bmp";
constexpr const char* PANELS_NEXT = "images\\bttl\\interface\\bttl_btn_IfcFormOrderNextPage.bmp";

// The image sets of a panel: border, cell, previous and next page, first formation button.
struct SPanelSets
{
    int nBorder;
    int nCell;
    int nPrevious;
    int nNext;
    int nFirstButton;
};
// Formation buttons take consecutive set numbers from nFirstButton, so they must end before nNext:
// 421 to 621 here and 626 to 826 for divisions, 201 numbers each.
constexpr SPanelSets PANELS_ARMY_SETS{420, 419, 623, 622, 421};
constexpr SPanelSets PANELS_DIVISION_SETS{625, 624, 828, 827, 626};

std::string PanelsPath(const char* pszPath)
{
    return std::string(GAME_GetDataPrefix()) + pszPath;
}

void PanelsSetCursor(int nCursor)
{
    if (CRenderer* pRenderer = GAME_GetRenderer()) pRenderer->SetCursorByName(nCursor);
}

// A button shows itself pressed in its highlighted column.
bool PanelsIsPressed(const CDDSprite* pSprite)
{
    return pSprite != nullptr && pSprite->GetCol() == BUTTON_COLUMN_HIGHLIGHTED;
}

// Null and sprites that are not buttons fail the cast and are left alone.
void PanelsPress(CDDSprite* pSprite, bool bPressed)
{
    if (auto* pButton = dynamic_cast<CDDCmb*>(pSprite)) pButton->SetPressed(bPressed);
}

// A dot of a formation picture: each colour byte times the factor (a shift by one when halved), full alpha.
void PanelsDarken(CMyImage& image, int x, int y, bool bHalve)
{
    // Dots outside the image are dropped here, so SetPixel gets only coordinates that exist.
    if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight()) return;
    const uint32_t c = image.GetPixelColour(x, y);
    uint32_t out = 0;
    for (int nShift = 0; nShift <= 16; nShift += 8) {
        const uint32_t b = (c >> nShift) & 0xff;
        // A byte of 100 becomes 50 when halved and 80 otherwise. The result is written back, so a
        // second dot on the same pixel darkens it further, from 80 to 64.
        out |= (bHalve ? b >> 1 : static_cast<uint32_t>(b * 0.8)) << nShift;
    }
    image.SetPixel(x, y, out | 0xff000000u);
}

bool PanelsInside(const CMyImage& image, const CPt2i& pt)
{
    return pt.x >= 0 && pt.y >= 0 && pt.x < image.GetWidth() && pt.y < image.GetHeight();
}

} // namespace

// Lays the buttons out as one flat list in which each run of PANEL_CELLS_PER_PAGE entries is a
// page. Up to one page, the list holds formations alone. Beyond that, the last cell of a full page
// and the last entry of the list hold nMarker, which stands for the paging buttons. A 0 is an
// empty cell.
std::vector<int> CDDModeBattle3D::MakePanelSlots(int nFormations, int nFirstButton, int nMarker)
{
    std::vector<int> slots;
    if (nFormations <= 0) return slots;
    if (nFormations <= PANEL_CELLS_PER_PAGE) {
        for (int k = 0; k < nFormations; ++k) slots.push_back(nFirstButton + k);
        return slots;
    }
    const double dPerPage = static_cast<double>(1.0f / 15.0f);
    // One marker is added for every 15 formations begun: 17 formations need 17 + 2 = 19 entries,
    // which are 15 buttons, a marker, 2 buttons and a marker.
    const auto nLength = static_cast<size_t>(nFormations + static_cast<int>(std::ceil(nFormations * dPerPage)));
    slots.assign(nLength, 0);
    int nCell = 0;
    int nMade = 0;
    // The last entry is left out because it is set to the marker after the loop. The loop also
    // ends once PANEL_MAX_BUTTONS buttons are made, and what remains stays 0.
    for (size_t j = 0; j + 1 < nLength && nMade <= PANEL_MAX_BUTTONS - 1; ++j) {
        if (++nCell == PANEL_CELLS_PER_PAGE) {
            slots[j] = nMarker;
            nCell = 0;
        } else if (nMade < nFormations) {
            slots[j] = nFirstButton + nMade++;
        }
    }
    slots.back() = nMarker;
    return slots;
}

// Creates everything hidden, and SetPanelShown reveals it later. A button's id is nFirstButton
// plus its index in formationIds, and the release handler turns a button back into a formation
// through that same sum, so the two must change together. In a replay nothing is built.
void CDDModeBattle3D::InitFormationOrderPanels(const CPt2i& reference)
{
    C3DScrollScene* pScene = GetScrollScene();
    if (pScene == nullptr || m_BattleInfo.m_bPlayReplay) return;
    C3DScrollScene& scene = *pScene;
    // Emptied first, so a second call does not append the same formations again.
    m_ArmyPanel.formationIds.clear();
    m_DivisionPanel.formationIds.clear();
    // Only army formations are filtered by id; the division loop below takes each one.
    for (const CArmyFormation* pFormation : m_LocalHumanPlayerFormationSet.GetArmyFormations())
        if (CArmyFormation::IsNumberedId(pFormation->m_nId)) m_ArmyPanel.formationIds.push_back(pFormation->m_nId);
    for (const CDivFormation* pFormation : m_LocalHumanPlayerFormationSet.GetDivFormations())
        m_DivisionPanel.formationIds.push_back(pFormation->m_nId);
    // Both panels go through the same steps and differ only in their sets and in the preview
    // drawn.
    for (SFormationPanel* pPanel : {&m_ArmyPanel, &m_DivisionPanel}) {
        SFormationPanel& panel = *pPanel;
        const bool bArmy = pPanel == &m_ArmyPanel;
        const SPanelSets& sets = bArmy ? PANELS_ARMY_SETS : PANELS_DIVISION_SETS;
        panel.nPage = 0;
        CDDImageSet* pBorderSet = scene.NewImageSet(PanelsPath(PANELS_BORDER).c_str(), sets.nBorder, 1, 1, nullptr, false);
        const int nBorderWidth = pBorderSet ? pBorderSet->GetCellWidth() : 0;
        const int nBorderHeight = pBorderSet ? pBorderSet->GetCellHeight() : 0;
        // The border touches the right screen edge and ends 12 pixels above the reference point: a
        // border 200 wide starts at x 824.
        const CPt2i corner(PANELS_SCREEN_WIDTH - nBorderWidth, reference.y - nBorderHeight - 12);
        if (CDDSprite* pBorder = scene.NewSprite2(pBorderSet, panel.nFrame, corner.x, corner.y, PANELS_BORDER_LAYER)) {
            pBorder->AddFlags(RENDER_FLAG_SCREEN);
            pBorder->SetVisible(false);
        }
        const CPt2i inner = corner + PANELS_INNER_OFFSET;
        // This set is used here only for the cell size; the formation buttons get sets of their
        // own below.
        CDDImageSet* pCell = scene.NewImageSet(PanelsPath(PANELS_CELL).c_str(), sets.nCell, 1, 2, nullptr, false);
        const int nPitchX = (pCell ? pCell->GetCellWidth() : 0) + PANELS_CELL_GAP;
        const int nPitchY = (pCell ? pCell->GetCellHeight() : 0) + PANELS_CELL_GAP;
        // Column 3, row 3 is the sixteenth cell, the one MakePanelSlots keeps free for the marker
        // on a full page.
        const CPt2i ptPrevious = inner + CPt2i(3 * nPitchX, 3 * nPitchY);
        CDDImageSet* pPreviousSet = scene.NewImageSet(PanelsPath(PANELS_PREVIOUS).c_str(), sets.nPrevious, 1, 2, nullptr, false);
        int nPreviousHeight = 0;
        if (CDDCmb* pPrevious = scene.NewScreenCmb1(pPreviousSet, panel.nPrevious, ptPrevious.x, ptPrevious.y, PANELS_BUTTON_LAYER)) {
            pPrevious->SetVisible(false);
            nPreviousHeight = pPrevious->GetHeight();
        }
        CDDImageSet* pNextSet = scene.NewImageSet(PanelsPath(PANELS_NEXT).c_str(), sets.nNext, 1, 2, nullptr, false);
        // The next button goes 3 pixels below the previous one, so the two share a single cell.
        // Without a previous button its height counts as 0.
        if (CDDCmb* pNext = scene.NewScreenCmb1(pNextSet, panel.nNext, ptPrevious.x, ptPrevious.y + nPreviousHeight + 3,
                                                PANELS_BUTTON_LAYER))
            pNext->SetVisible(false);
        // The previous button's id serves as the marker, so no formation button may have that id.
        panel.buttonIds = MakePanelSlots(static_cast<int>(panel.formationIds.size()), panel.nFirstButton, panel.nPrevious);
        int nColumn = 0;
        int nRow = 0;
        for (int nId : panel.buttonIds) {
            if (nId != panel.nPrevious && nId != 0) {
                const int k = nId - panel.nFirstButton;
                const int nSet = sets.nFirstButton + k;
                // Each button needs its own set number because the preview is drawn into the set's
                // image; with one shared number the pictures would be drawn over each other.
                CDDImageSet* pSet = scene.NewImageSet(PanelsPath(PANELS_CELL).c_str(), nSet, 1, 2, nullptr, false);
                const int nFormation = panel.formationIds[static_cast<size_t>(k)];
                if (bArmy) DrawArmyFormationPreview(nSet, nFormation);
                else DrawDivisionFormationPreview(nSet, nFormation);
                const CPt2i pt = inner + CPt2i(nColumn * nPitchX, nRow * nPitchY);
                if (CDDCmb* pButton = scene.NewScreenCmb1(pSet, nId, pt.x, pt.y, PANELS_BUTTON_LAYER)) pButton->SetVisible(false);
            }
            // Markers and empty entries advance the grid too, which keeps the position in step
            // with the list index. Entry 21 is the sixth on the second page and lands in column 1,
            // row 1.
            if (++nColumn == PANELS_GRID) {
                nColumn = 0;
                // Going back to row 0 starts the next page on top of the previous one; only the
                // page being shown is made visible.
                if (++nRow == PANELS_GRID) nRow = 0;
            }
        }
    }
}

// Walks from the army's slots to their divisions, to the battalions of those and to the slots in
// each battalion, adding up the offsets on the way. Each final position becomes one dot. It must
// run after the image set is created, since it draws into that set's image, and it does nothing
// when the set or the formation is not found.
void CDDModeBattle3D::DrawArmyFormationPreview(int nImageSet, int nFormationId)
{
    CDDScene* pScene = GetScene();
    CDDImageSet* pSet = pScene ? pScene->GetImageSet(nImageSet) : nullptr;
    CMyImage* pImage = pSet ? pSet->GetImage() : nullptr;
    const CFormationSet& formations = m_LocalHumanPlayerFormationSet;
    const CArmyFormation* pArmy = formations.GetArmyFormations().FindById(nFormationId);
    if (pImage == nullptr || pArmy == nullptr) return;
    CMyImage& image = *pImage;
    const int W = image.GetWidth();
    const int H = image.GetHeight();
    // The image holds two cells side by side, so W/4 and 3W/4 are their centres and the picture is
    // drawn once in each.
    const CPt2i left(W / 4, H / 2);
    const CPt2i right(3 * W / 4, H / 2);
    // Scaled by the image height: at H = 40 the factor is 0.01, so an offset of 1000 lands 10
    // pixels from the centre, and the full height spans 4000 units.
    const double dScale = H * 0.00025;
    const COrientation north;
    for (int i = 0; i < CArmyFormation::SLOT_COUNT; ++i) {
        const CDivFormation* pDivision = formations.GetDivFormations().FindById(pArmy->m_SlotDivFormations[i]);
        // A slot whose id finds no division adds no dots and does not stop the others.
        if (pDivision == nullptr) continue;
        const COrientation fi = pArmy->GetSlotFacing(i, north);
        const CPt2i armyOffset = pArmy->GetSlotOffset(i, north, 1.0f);
        for (int j = 0; j < CDivFormation::SLOT_COUNT; ++j) {
            const CBattFormation* pBattalion = formations.GetBattFormations().FindById(pDivision->m_SlotBattFormations[j]);
            if (pBattalion == nullptr) continue;
            const COrientation fj = pDivision->GetSlotFacing(j, north);
            const CPt2i divisionOffset = armyOffset + pDivision->GetSlotOffset(j, fi, 1.0f);
            for (int k = 0; k < CBattFormation::SLOT_COUNT; ++k) {
                const CPt2i offset = divisionOffset + pBattalion->GetSlotOffset(k, fj, 1.0f);
                // Scaling comes after all the offsets are summed, so rounding happens once for
                // each dot and does not build up from level to level.
                const CPt2i scaled(MATH_RoundF(static_cast<float>(offset.x * dScale)),
                                   MATH_RoundF(static_cast<float>(offset.y * dScale)));
                const CPt2i p1 = left + scaled;
                if (!PanelsInside(image, p1)) continue;
                // The milder factor suits this scale, where many slots can round to the same pixel
                // and darken it again and again.
                PanelsDarken(image, p1.x, p1.y, false);
                const CPt2i p2 = right + scaled;
                if (PanelsInside(image, p2)) PanelsDarken(image, p2.x, p2.y, false);
            }
        }
    }
}

// The same drawing one level lower: a single division around the centre of each cell, without the
// army offsets.
void CDDModeBattle3D::DrawDivisionFormationPreview(int nImageSet, int nFormationId)
{
    CDDScene* pScene = GetScene();
    CDDImageSet* pSet = pScene ? pScene->GetImageSet(nImageSet) : nullptr;
    CMyImage* pImage = pSet ? pSet->GetImage() : nullptr;
    const CFormationSet& formations = m_LocalHumanPlayerFormationSet;
    const CDivFormation* pDivision = formations.GetDivFormations().FindById(nFormationId);
    if (pImage == nullptr || pDivision == nullptr) return;
    CMyImage& image = *pImage;
    const int W = image.GetWidth();
    const int H = image.GetHeight();
    const CPt2i left(W / 4, H / 2);
    const CPt2i right(3 * W / 4, H / 2);
    // Two and a half times the army scale, as a division covers less ground: at H = 40 the factor
    // is 0.025 and the full height spans 1600 units.
    const double dScale = H * 0.000625;
    const COrientation north;
    for (int j = 0; j < CDivFormation::SLOT_COUNT; ++j) {
        const CBattFormation* pBattalion = formations.GetBattFormations().FindById(pDivision->m_SlotBattFormations[j]);
        if (pBattalion == nullptr) continue;
        const COrientation fj = pDivision->GetSlotFacing(j, north);
        const CPt2i divisionOffset = pDivision->GetSlotOffset(j, north, 1.0f);
        for (int k = 0; k < CBattFormation::SLOT_COUNT; ++k) {
            const CPt2i offset = divisionOffset + pBattalion->GetSlotOffset(k, fj, 1.0f);
            const CPt2i scaled(MATH_RoundF(static_cast<float>(offset.x * dScale)),
                               MATH_RoundF(static_cast<float>(offset.y * dScale)));
            for (const CPt2i& centre : {left, right})
                if (const CPt2i pt = centre + scaled; PanelsInside(image, pt)) PanelsDarken(image, pt.x, pt.y, true);
        }
    }
}

int CDDModeBattle3D::GetPanelPageCount(const SFormationPanel& panel) const
{
    return static_cast<int>(std::ceil(static_cast<double>(panel.formationIds.size()) * 0.0625));
}

// The frame's visibility is the panel's open state; no separate flag has to be kept in step.
// Without a scene or a frame the panel counts as closed.
bool CDDModeBattle3D::IsPanelShown(const SFormationPanel& panel) const
{
    const CDDScene* pScene = GetScene();
    const CDDSprite* pFrame = pScene ? pScene->GetSprite(panel.nFrame) : nullptr;
    return pFrame != nullptr && !pFrame->IsHidden();
}

// Touches the frame and the entries of the current page only. Whoever changes nPage must therefore
// hide the panel first, or the buttons of the old page stay visible.
void CDDModeBattle3D::SetPanelShown(SFormationPanel& panel, bool bShown)
{
    CDDScene* pScene = GetScene();
    if (pScene == nullptr) return;
    if (CDDSprite* pFrame = pScene->GetSprite(panel.nFrame)) pFrame->SetVisible(bShown);
    const size_t nFirst = static_cast<size_t>(panel.nPage) * PANEL_CELLS_PER_PAGE;
    // The second bound matters on the last page, which may be partly filled: page 1 of a 19-entry
    // list covers entries 16 to 18.
    for (size_t i = nFirst; i < nFirst + PANEL_CELLS_PER_PAGE && i < panel.buttonIds.size(); ++i) {
        const int nId = panel.buttonIds[i];
        // The one marker entry stands for both paging buttons. A panel without a marker never
        // shows them, as they start hidden.
        if (nId == panel.nPrevious) {
            for (int nPageButton : {panel.nPrevious, panel.nNext})
                if (CDDSprite* pButton = pScene->GetSprite(nPageButton)) pButton->SetVisible(bShown);
        } else if (CDDSprite* pButton = pScene->GetSprite(nId)) {
            pButton->SetVisible(bShown);
        }
    }
}

// Wraps at both ends: with three pages, -1 leads to page 2 and 3 leads to page 0.
void CDDModeBattle3D::ShowPanelPage(SFormationPanel& panel, int nPage)
{
    const int nPages = GetPanelPageCount(panel);
    // With nothing to turn to, the panel is merely opened if it was closed, and the page number
    // stays as it is.
    if (nPages <= 1) {
        if (!IsPanelShown(panel)) SetPanelShown(panel, true);
        return;
    }
    if (nPage < 0) nPage = nPages - 1;
    else if (nPage >= nPages) nPage = 0;
    // Hidden under the old page number and shown under the new one; the order of these three
    // statements is what swaps the buttons.
    SetPanelShown(panel, false);
    panel.nPage = nPage;
    SetPanelShown(panel, true);
}

void CDDModeBattle3D::ShowArmyFormationPanel()
{
    SetPanelShown(m_ArmyPanel, true);
}

void CDDModeBattle3D::HideArmyFormationPanel()
{
    SetPanelShown(m_ArmyPanel, false);
}

void CDDModeBattle3D::ShowDivisionFormationPanel()
{
    SetPanelShown(m_DivisionPanel, true);
}

// Also clears the open flag of the division order, so closing this panel should go through here
// and not through SetPanelShown directly.
void CDDModeBattle3D::HideDivisionFormationPanel()
{
    SetPanelShown(m_DivisionPanel, false);
    m_DivisionOrder.m_bPanelOpen = false;
}

void CDDModeBattle3D::ShowArmyFormationPage(int nPage)
{
    ShowPanelPage(m_ArmyPanel, nPage);
}

void CDDModeBattle3D::ShowDivisionFormationPage(int nPage)
{
    ShowPanelPage(m_DivisionPanel, nPage);
}

// Closes an open panel when the press falls outside its frame. A press inside leaves it open for
// FormationPanelsLButtonDownLast to find the button.
void CDDModeBattle3D::FormationPanelsLButtonDownFirst(const CPt2i& pt)
{
    CDDScene* pScene = GetScene();
    if (pScene == nullptr) return;
    for (SFormationPanel* pPanel : {&m_ArmyPanel, &m_DivisionPanel}) {
        const CDDSprite* pFrame = pScene->GetSprite(pPanel->nFrame);
        if (pFrame == nullptr || pFrame->IsHidden() || pFrame->GetRect().Contains(pt)) continue;
        if (pPanel == &m_ArmyPanel) HideArmyFormationPanel();
        else HideDivisionFormationPanel();
    }
}

// Only marks the button under the point as pressed. The action waits for FormationPanelsLButtonUp,
// which recognises the button by that mark.
void CDDModeBattle3D::FormationPanelsLButtonDownLast(const CPt2i& pt)
{
    CDDScene* pScene = GetScene();
    if (pScene == nullptr) return;
    for (SFormationPanel* pPanel : {&m_ArmyPanel, &m_DivisionPanel}) {
        const SFormationPanel& panel = *pPanel;
        if (!IsPanelShown(panel) || (pPanel == &m_ArmyPanel && m_BattleInfo.m_bPlayReplay)) continue;
        const size_t nFirst = static_cast<size_t>(panel.nPage) * PANEL_CELLS_PER_PAGE;
        for (size_t i = nFirst; i < nFirst + PANEL_CELLS_PER_PAGE && i < panel.buttonIds.size(); ++i) {
            const int nId = panel.buttonIds[i];
            // A marker entry is tested as two buttons, since both paging buttons lie in its cell.
            for (int nButton : nId == panel.nPrevious ? std::vector<int>{panel.nPrevious, panel.nNext} : std::vector<int>{nId})
                if (CDDSprite* pButton = pScene->GetSprite(nButton); pButton && pButton->ContainsPoint(pt, false))
                    PanelsPress(pButton, true);
        }
    }
}

// Acts on the buttons that are marked pressed. A formation button closes its panel wherever the
// release falls, but picks its formation only when released over it. A paging button turns the
// page when released over it and otherwise closes the panel.
void CDDModeBattle3D::FormationPanelsLButtonUp(const CPt2i& pt)
{
    CDDScene* pScene = GetScene();
    if (pScene == nullptr) return;
    for (SFormationPanel* pPanel : {&m_ArmyPanel, &m_DivisionPanel}) {
        SFormationPanel& panel = *pPanel;
        const bool bArmy = pPanel == &m_ArmyPanel;
        const size_t nFirst = static_cast<size_t>(panel.nPage) * PANEL_CELLS_PER_PAGE;
        const size_t nEnd = std::min(nFirst + PANEL_CELLS_PER_PAGE, panel.buttonIds.size());
        // The entries are copied for the page current at the release, because ShowPanelPage can
        // change nPage inside the loop. The inner min keeps the start from passing the end when
        // the page begins beyond the list.
        const std::vector<int> page(panel.buttonIds.begin() + static_cast<std::ptrdiff_t>(std::min(nFirst, nEnd)),
                                    panel.buttonIds.begin() + static_cast<std::ptrdiff_t>(nEnd));
        for (int nId : page) {
            if (nId == panel.nPrevious) {
                // The step selects the button as well as the direction: -1 for previous, 1 for
                // next.
                for (int nStep : {-1, 1}) {
                    CDDSprite* pButton = pScene->GetSprite(nStep < 0 ? panel.nPrevious : panel.nNext);
                    if (!PanelsIsPressed(pButton)) continue;
                    if (!pButton->ContainsPoint(pt, false)) {
                        if (bArmy) HideArmyFormationPanel();
                        else HideDivisionFormationPanel();
                    } else {
                        ShowPanelPage(panel, panel.nPage + nStep);
                    }
                    // The mark is taken off in either case; left on, the next release would act on
                    // this button again.
                    PanelsPress(pButton, false);
                }
                continue;
            }
            CDDSprite* pEntry = pScene->GetSprite(nId);
            if (!PanelsIsPressed(pEntry)) continue;
            // Tested before the panel is hidden, so the answer belongs to the button as the player
            // saw it.
            const bool bOver = pEntry->ContainsPoint(pt, false);
            if (bArmy) HideArmyFormationPanel();
            else HideDivisionFormationPanel();
            const int k = nId - panel.nFirstButton;
            // The range check protects the lookup in formationIds, whose index comes from the
            // button id alone.
            if (bOver && k >= 0 && k < static_cast<int>(panel.formationIds.size())) {
                const int nFormation = panel.formationIds[static_cast<size_t>(k)];
                if (bArmy) {
                    // The pick does not place anything yet: it stores the formation and marks the
                    // order as waiting for a target.
                    m_LocalArmyOrder.m_bAwaitingTarget = true;
                    m_LocalArmyOrder.m_nFormationId = nFormation;
                } else {
                    m_bDivisionPanelPicked = true;
                    m_DivisionOrder.m_bAwaitingTarget = true;
                    m_DivisionOrder.m_nFormationId = nFormation;
                }
                // Reached only after a pick; a release beside the button leaves the cursor as it
                // was.
                PanelsSetCursor(PANELS_CURSOR_CROSS);
            }
            PanelsPress(pEntry, false);
        }
    }
}
