// CDDModeWrld: an army's steps along its path, the end of its move, its disbanding and the pointer's
// movement over the map.
#include <cmath>
#include <cstdlib>

#include "DataStructures/PathMapInformation.h"
#include "Engine/DDRenderObject.h"
#include "Engine/DDScrollScene.h"
#include "Engine/DDSprite.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "Math/Orientation.h"
#include "Math/Vector2D.h"
#include "Platform/WindowMessages.h"
#include "System/Log.h"

namespace {

// An army moving on its own keeps this share of its movement points.
constexpr double KEPT_SHARE = 0.66;
// An army on the map faces one of the eight compass points.
constexpr int HEADING_SECTORS = 8;
constexpr int DISBAND_CAUSE = 9;
// The army info panel's four figures: troops, morale, supplies and home castle.
constexpr int ARMY_TROOPS_LABEL = 92139;
// The loop in DisbandArmy counts from the troops label up to this one, so the four ids must stay
// consecutive. A label given an id outside 92139 to 92142 would keep showing the disbanded army's
// figure.
constexpr int ARMY_HOME_LABEL = 92142;
constexpr int MOVE_BUTTON = 50159;

// The pointer over a composition entry shows its hover decorations: the children that keep their own
// visibility (the general's troop mark).
bool IsCompositionEntry(const CDDSprite* pSprite, int nFirstId, int nLastId)
{
    return pSprite && pSprite->GetID() >= nFirstId && pSprite->GetID() <= nLastId;
}

// An id of -1 or a sprite that is no longer in the scene is passed over, so callers may hand in a
// remembered id without checking it. A hidden entry gets its decorations hidden even when bShow is
// true.
void ShowHoverDecorations(const CDDScene* pScene, int nSpriteId, bool bShow)
{
    CDDSprite* pEntry = pScene && nSpriteId != -1 ? pScene->GetSprite(nSpriteId) : nullptr;
    if (!pEntry) return;
    for (CDDSprite* pChild : pEntry->GetChildren())
        if (pChild && pChild->GetKeepsOwnVisibility()) pChild->SetVisible(bShow && !pEntry->IsHidden());
}

} // namespace

// Takes at most one path point per call, so the caller repeats it until bFinished is true.
// bFinished starts as true, which makes each early return end the move; only a step really taken
// sets it to false.
void CDDModeWrld::StepArmy(CWorldArmy* pArmy, bool& bFinished, bool& bDrawn)
{
    bFinished = true;
    bDrawn = false;
    if (!pArmy || !pArmy->m_pGrid || !m_pCampaignData || pArmy->m_Path.empty()) return;
    CWorldArmy& army = *pArmy;
    // Less than one movement point or a fortified army ends the move here; GetTurnReach answers -1
    // on the same test, and the two must agree.
    if (army.m_dFortifyProgress < 1.0 || army.m_bFortified) return;
    const CPathMapInformation& grid = *army.m_pGrid;
    const CPt2i next = army.m_Path.Front();
    const int nFromCell = army.GetCellIndex();
    const int nToCell = CWorldArmy::GetCellIndexIn(grid, next);
    const CPt2i from = grid.WorldToCell(army.m_Position);
    const CPt2i to = grid.WorldToCell(next);
    // Paths come from saved games: a point off the grid or beyond the next cells ends the move.
    if (nFromCell < 0 || nToCell < 0 || std::abs(from.x - to.x) > 2 || std::abs(from.y - to.y) > 2) {
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeWrld::StepArmy: army %d's next path point (%d, %d) is out of reach\n",
                  army.m_nId, next.x, next.y);
        return;
    }
    // Two path points inside one cell cost nothing, so such a step is paid for even with no points
    // to spare.
    const double c = nFromCell == nToCell ? 0.0 : grid.GetStepCost(from, to);
    // In the movement code m_dFortifyProgress is the stock of points left, m_dDelay a reserve that
    // may not be spent and m_dFortifyTime the full allowance. With 10 points, a reserve of 2 and a
    // step costing 9, only 8 are free and the army stays.
    const double dPoints = army.m_dFortifyProgress;
    const double dReserve = army.m_dDelay;
    if (dPoints - dReserve < c) return;
    bDrawn = IsArmySeenByPlayer(army);
    const double dMax = army.m_dFortifyTime;
    // Without a player's order the army must also have 0.34 of its allowance left after the step.
    // With an allowance of 100, no reserve and 40 points, a step of 10 would leave 30, below 34,
    // so the move ends.
    if (army.m_nStoredA != ARMY_PLAYER_ORDERED && dPoints - c - dReserve < dMax - KEPT_SHARE * dMax) return;
    army.m_dFortifyProgress = dPoints - c;
    bFinished = false;
    army.m_Path.PopFront();
    // The direction is taken before SetPosition, because afterwards the difference to the old
    // position would be zero and the army would get no new heading.
    const CPt2i step = next - army.m_Position;
    army.SetPosition(next);
    // The campaign's lists of armies by cell must follow the position. The old cell's index was
    // read before the move, since the army itself now reports the new one.
    if (nFromCell != nToCell) {
        m_pCampaignData->RemoveArmyFromCell(pArmy, nFromCell);
        m_pCampaignData->AddArmyToCell(pArmy, nToCell);
    }
    FaceArmy(army, step);
}

// A zero direction has no angle, so the sprites are refreshed with a null heading instead of a
// computed one. Otherwise the angle is snapped to one of eight sectors and rounded to a whole
// number.
void CDDModeWrld::FaceArmy(CWorldArmy& army, const CPt2i& direction)
{
    if (direction == CPt2i(0, 0)) {
        UpdateArmySprites(&army, nullptr);
        return;
    }
    const int nHeading =
        static_cast<int>(std::lround(CVector2D(direction).GetOrientation(HEADING_SECTORS).GetAngle()));
    UpdateArmySprites(&army, &nHeading);
}

// Turns the army towards its next path point without moving it; an empty path gives the zero
// direction.
void CDDModeWrld::FaceArmyAlongPath(CWorldArmy& army)
{
    FaceArmy(army, army.m_Path.empty() ? CPt2i(0, 0) : army.m_Path.Front() - army.m_Position);
}

// For an allowance of 100 this gives 34 points for an army moving on its own and 0 for one under
// orders. StepArmy computes the same figure itself, so both must change together.
double CDDModeWrld::GetKeptPoints(const CWorldArmy& army, bool bMoveOrdered)
{
    const double dMax = army.m_dFortifyTime;
    return bMoveOrdered ? 0.0 : dMax - KEPT_SHARE * dMax;
}

double CDDModeWrld::GetKeptPoints(const CWorldArmy& army)
{
    return GetKeptPoints(army, army.m_nStoredA == ARMY_PLAYER_ORDERED);
}

// A step is affordable when its cost is no more than this value. With 80 points, a reserve of 5,
// an allowance of 100 and no order, the reach is 80 - 5 - 34 = 41. It can also fall below zero
// when the points do not cover what is held back.
double CDDModeWrld::GetTurnReach(const CWorldArmy& army, bool bMoveOrdered)
{
    if (army.m_dFortifyProgress < 1.0 || army.m_bFortified) return -1.0;
    return army.m_dFortifyProgress - army.m_dDelay - GetKeptPoints(army, bMoveOrdered);
}

double CDDModeWrld::GetTurnReach(const CWorldArmy& army)
{
    return GetTurnReach(army, army.m_nStoredA == ARMY_PLAYER_ORDERED);
}

void CDDModeWrld::StopArmy(CWorldArmy* pArmy)
{
    if (!pArmy) return;
    // The one done byte: an army whose move ended is not taken again this turn.
    pArmy->m_bTurnDone = 1;
    // Cleared before the grid is checked, so an army without a usable grid ends up with an empty
    // reach map and not with one from its former position.
    pArmy->m_ReachMap.Clear();
    if (pArmy->m_pGrid && pArmy->m_pGrid->GetColumns() > 0) {
        m_Geography.GetPathFinder().ComputeCosts(pArmy->m_Position, pArmy->m_dFortifyProgress, pArmy->m_ReachMap,
                                                 *pArmy->m_pGrid);
        m_Geography.ComputeSupplyPath(*pArmy);
    }
    // Another army's selection and panel are left alone, as armies may stop while the player has a
    // different one selected.
    if (m_pSelectedArmy != pArmy) return;
    DeselectArmy();
    SetArmyInfoPanelUp(false, -1);
}

// Takes the army off the display, disbands it, then shows the first army still on the same cell,
// if there is one. All that is needed from pArmy is read before Disband, and the pointer is not
// used after it.
void CDDModeWrld::DisbandArmy(CWorldArmy* pArmy)
{
    if (!pArmy || !m_pCampaignData) return;
    DeselectArmy();
    m_bArmyInfoPanelUp = false;
    // Without this the mode would go on holding a pointer to the disbanded army.
    if (m_pMovingArmy == pArmy) m_pMovingArmy = nullptr;
    const int nCell = pArmy->GetCellIndex();
    ShowArmyGenerals(pArmy, false);
    ShowArmyClanSprites(false);
    ShowArmyLeader(pArmy, false);
    pArmy->Disband(0.0, false, DISBAND_CAUSE);
    m_nArmyInfoArmyId = -1;
    CWorldArmyList left;
    CWorldArmy* pShown = nCell >= 0 && m_pCampaignData->GetArmiesInCell(nCell, left) ? left.GetFirst() : nullptr;
    if (!pShown) {
        // Nothing left on the cell: the panel keeps no figures of the army that is gone.
        for (int nId = ARMY_TROOPS_LABEL; nId <= ARMY_HOME_LABEL; ++nId) SetLabelText(nId, std::u16string());
        return;
    }
    m_nArmyInfoArmyId = pShown->m_nId;
    ShowArmyGenerals(pShown, true);
    ShowArmyClan(pShown);
    ShowArmyClanSprites(true);
    ShowArmyLeader(pShown, true);
    ShowArmyValues(pShown);
}

// Character and mouse button or move messages return their handler's own result; keys and the
// wheel are handled and then still go to the default window procedure. The pointer position is
// stored before the handler runs, so that code reached from it sees the current one.
MSG_RESULT CDDModeWrld::SpecificHandleMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam,
                                              MSG_LPARAM lParam)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDModeWrld::HandleMessage\n");
    switch (nMessage) {
    case MSG_KEYDOWN:
        OnKeyDown(static_cast<int>(wParam & 0xFF));
        break;
    case MSG_KEYUP:
        OnKeyUp(static_cast<int>(wParam & 0xFF));
        break;
    case MSG_CHAR:
        return OnCharKey(hWindow, nMessage, wParam, lParam);
    case MSG_MOUSEMOVE:
        m_ptPointer = CPt2i(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
        return HandleMouseMove(hWindow, nMessage, wParam, lParam);
    case MSG_LBUTTONDOWN:
        m_ptPointer = CPt2i(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
        return HandleLeftButtonDown(hWindow, nMessage, wParam, lParam);
    case MSG_LBUTTONUP:
        m_ptPointer = CPt2i(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
        return HandleLeftButtonUp(hWindow, nMessage, wParam, lParam);
    case MSG_RBUTTONDOWN:
        return OnRightButtonDown(hWindow, nMessage, wParam, lParam);
    case MSG_MOUSEWHEEL:
        OnWheel(wParam);
        break;
    default:
        break;
    }
    return PLAT_DefWindowProc(hWindow, nMessage, wParam, lParam);
}

MSG_RESULT CDDModeWrld::HandleMouseMove(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam)
{
    // The casts to int16_t keep the sign of each half: a low word of 0xFFFB is -5, not 65531,
    // which matters when the pointer is left of or above the window.
    const CPt2i point(static_cast<int16_t>(lParam & 0xFFFF), static_cast<int16_t>((lParam >> 16) & 0xFFFF));
    // While a slider is dragged, neither route planning nor hover tracking runs.
    if (m_nDragSpriteId != -1) {
        if (IsChosenArmyAtCity(m_pSelectedCity)) OnDivisionSliderDrag(m_nDragSpriteId);
        return PLAT_DefWindowProc(hWindow, nMessage, wParam, lParam);
    }
    auto* pScene = dynamic_cast<CDDScrollScene*>(GetScene());
    CDDSprite* pSprite = GetSpriteAtPoint(point);
    CWorldArmy* pArmy = m_pSelectedArmy;
    // Over a button, and over a city or an army that a click would select, no route is planned.
    const bool bSelects = m_bArmyMoveMode && pArmy && SpriteColumn(MOVE_BUTTON) != 1 && IsSelectionSprite(pSprite);
    if (pArmy && ((pSprite && IsInputButton(*pSprite)) || bSelects)) {
        // Noted before DropPlannedPath empties the points, so that the lines are redrawn only when
        // there was a route to remove.
        const bool bHadPath = !pArmy->m_PointsA.empty();
        DropPlannedPath(*pArmy);
        if (bHadPath) ShowPlannedPath(pArmy);
    } else if (m_bArmyMoveMode && pArmy && pArmy->m_pGrid && IsArmyInPlayersHand(*pArmy) && !pArmy->m_bFortified) {
        const CPathMapInformation& grid = *pArmy->m_pGrid;
        const CPt2i cell = grid.WorldToCell(pScene ? pScene->ScreenToField(point) : point);
        // A new route is searched only when the pointer enters another passable cell. Over
        // impassable ground the last route stays shown, and small movements within a cell cost no
        // search.
        if (grid.IsCellPassable(cell) && cell != m_ptPreviewCell) {
            m_ptPreviewCell = cell;
            pArmy->m_PointsA.clear();
            m_Geography.FindArmyPath(*pArmy, grid.CellToWorld(cell), true);
            ShowPlannedPath(pArmy);
        }
    }
    // Only composition entries have hover decorations; a decoration stands for its entry, so that the
    // pointer over it keeps it shown.
    const int nFirst = EDITOR_PORTRAIT_BASE, nLast = EDITOR_PORTRAIT_BASE + MAX_PERSON_ID;
    CDDSprite* pHovered = pSprite;
    if (pHovered && !IsCompositionEntry(pHovered, nFirst, nLast) &&
        IsCompositionEntry(pHovered->GetParent(), nFirst, nLast))
        pHovered = pHovered->GetParent();
    const int nHovered = pHovered ? pHovered->GetID() : -1;
    // The old entry's decorations are hidden before the new one's are shown. The old one is known
    // by id and looked up again, so a sprite removed in the meantime does no harm.
    if (nHovered != m_nHoverSpriteId) {
        const CDDScene* pWork = WorkScene();
        if (m_nHoverSpriteId >= nFirst && m_nHoverSpriteId <= nLast)
            ShowHoverDecorations(pWork, m_nHoverSpriteId, false);
        if (IsCompositionEntry(pHovered, nFirst, nLast)) ShowHoverDecorations(pWork, nHovered, true);
        m_nHoverSpriteId = nHovered;
    }
    return PLAT_DefWindowProc(hWindow, nMessage, wParam, lParam);
}

bool CDDModeWrld::IsArmyInPlayersHand(const CWorldArmy& army) const
{
    return army.m_pBaseCastle && army.GetNationID() == GetPlayerNationID() && !army.m_bAutomatic;
}

void CDDModeWrld::DropPlannedPath(CWorldArmy& army)
{
    army.m_PointsA.clear();
    // The pointer's cell is planned anew, even where it rests.
    m_ptPreviewCell = CPt2i(-1, -1);
}

// Resetting the preview cell makes the next pointer move plan a route for the new army, even over
// the cell where the previous one's route ended.
void CDDModeWrld::SelectArmyForMove(CWorldArmy* pArmy, bool bMoveMode)
{
    m_ptPreviewCell = CPt2i(-1, -1);
    m_pSelectedArmy = pArmy;
    m_bArmyMoveMode = bMoveMode;
}
