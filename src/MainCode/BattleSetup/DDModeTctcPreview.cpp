// CDDModeTctc: what the map shows of a formation: the unit preview dots of every formation slot and the
// units of the division placed there; the list of generals page by page; the slot handles.
#include "MainCode/BattleSetup/DDModeTctc.h"

#include <algorithm>
#include <utility>

#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "MainCode/Army/Army.h"
#include "MainCode/BattleSetup/DeployedBattleInfo.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Units/BattFormation.h"
#include "MainCode/Units/BattFormationList.h"
#include "MainCode/Units/DivFormation.h"
#include "MainCode/Units/DivFormationlist.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"

void CDDModeTctc::LayOutPreview(int nSlot, const CPt2i& anchor, const COrientation& facing)
{
    if (!GetPreviewDot(nSlot, 0, 0)) return;
    const bool bSpecial = m_CurrentFormation.IsSpecialLayout() || m_CurrentFormation.IsSpecialFieldBattle();
    const float k = bSpecial ? 1.0f : 1.25f;
    const CDivFormation* pDiv = m_FormationSet.GetDivFormations().FindById(m_CurrentFormation.m_SlotDivFormations[nSlot]);
    if (!pDiv) return;
    const COrientation slotFacing = m_CurrentFormation.GetSlotFacing(nSlot, facing);
    // The division stands where the battle puts it, on its slot's marker; its battalions spread by the factor.
    const CPt2i q = anchor + m_CurrentFormation.GetSlotOffset(nSlot, facing, 1.0f);
    for (int j = 0; j < CDivFormation::SLOT_COUNT; ++j) {
        const CBattFormation* pBatt = m_FormationSet.GetBattFormations().FindById(pDiv->m_SlotBattFormations[j]);
        if (!pBatt) continue;
        const COrientation battFacing = pDiv->GetSlotFacing(j, slotFacing);
        const CPt2i r = q + pDiv->GetSlotOffset(j, slotFacing, k);
        for (int u = 0; u < CBattFormation::SLOT_COUNT; ++u) {
            const CPt2i at = FieldToScreen(r + pBatt->GetSlotOffset(u, battFacing, 1.0f));
            CentreSprite(GetPreviewDot(nSlot, j, u), at, at.y);
        }
    }
}

void CDDModeTctc::ShowPlacedUnits(int nSlot)
{
    if (!m_pBattlefield || m_pBattlefield->GetWidth() <= 0) return;
    // The army the battle would build from the slots as they stand now: its division of this slot.
    CDeployedBattleInfo info;
    FillBattleInfoFromEngagement(&info);
    DeployLocalSide(&info);
    CArmyInfo& side = info.m_Sides[m_nLocalSide];
    for (int nId : side.m_nGeneralIDs)
        if (nId != -1)
            if (CPerson* pPerson = m_Persons.FindById(nId)) side.m_Persons.Add(pPerson);
    SetPreviewColumn(nSlot, 2);
    {
        CArmy army(nSlot, m_pBattlefield, m_FormationSet, side, info.m_pCampaign, false);
        if (const CDivision* pDivision = army.GetDivisionById(nSlot))
            for (const CBattalion* pBattalion : pDivision->m_Battalions)
                for (const CUnit* pUnit : pBattalion->m_Units)
                    if (CDDSprite* pDot = GetPreviewDot(nSlot, pUnit->m_nBattalionNo, pUnit->m_nIndexInBattalion))
                        pDot->SetCol(1);
    }
    side.m_Persons.Clear(false);
    info.m_pCampaign = nullptr;
}

void CDDModeTctc::ShowGeneralPage(bool bShow)
{
    for (CTctcDivision& division : m_Divisions)
        if (division.m_pListIcon) division.m_pListIcon->SetVisible(false);
    if (!bShow || m_nGeneralPageStart < 0) return;
    for (int i = 0; i < LIST_PAGE_SIZE && m_nGeneralPageStart + i < DIVISION_COUNT; ++i) {
        const CTctcDivision& division = m_Divisions[m_nGeneralPageStart + i];
        if (division.m_pListIcon) division.m_pListIcon->SetVisible(division.m_nState == CTctcDivision::STATE_LIST);
    }
}

bool CDDModeTctc::TurnGeneralPage(bool bForward)
{
    if (m_nGeneralPageStart < 0) return false;
    const int nStart = m_nGeneralPageStart + (bForward ? LIST_PAGE_SIZE : -LIST_PAGE_SIZE);
    if (nStart < 0 || nStart >= DIVISION_COUNT || !m_Divisions[nStart].m_pPerson) return false;
    m_nGeneralPageStart = nStart;
    ShowGeneralPage(true);
    return true;
}

void CDDModeTctc::ShowSlotHandles(int nSlot)
{
    if (!HasSlotHandles() || nSlot < 0 || nSlot >= FORMATION_SLOT_COUNT) return;
    const CRect& rc = m_Slots[nSlot].m_rcMarker;
    const int cx = (rc.left + rc.right) / 2;
    const int cy = (rc.top + rc.bottom) / 2;
    const struct {
        int nId;
        int dx;
    } handles[] = {{ROTATE_HANDLE_ID, -20}, {MOVE_HANDLE_ID, -10}, {NEXT_DIV_FORMATION_HANDLE_ID, 0},
                   {PREV_DIV_FORMATION_HANDLE_ID, 10}};
    const int y = GetSlotHandlesTop(nSlot, cx, cy);
    for (const auto& handle : handles)
        if (CDDSprite* pHandle = FindSprite(handle.nId)) {
            pHandle->SetPosition(cx + handle.dx, y);
            pHandle->SetVisible(true);
        }
    m_nHandleSlot = nSlot;
}

int CDDModeTctc::GetSlotHandlesTop(int nSlot, int cx, int cy)
{
    int nRight = cx + 20, nHeight = 10;
    for (const auto& [nId, dx] : {std::pair(ROTATE_HANDLE_ID, -20), std::pair(MOVE_HANDLE_ID, -10),
                                  std::pair(NEXT_DIV_FORMATION_HANDLE_ID, 0), std::pair(PREV_DIV_FORMATION_HANDLE_ID, 10)})
        if (const CDDSprite* pHandle = FindSprite(nId)) {
            nRight = std::max(nRight, cx + dx + pHandle->GetWidth());
            nHeight = std::max(nHeight, pHandle->GetHeight());
        }
    // Below the marker, where the row stands by default; as far above it where the row would cover another slot
    // (one a row behind, in a deep formation) and the room above is free: that slot stays in sight and a press
    // on it reaches it. A marker that only touches the row's edge is not covered by it.
    const auto free = [&](int nTop) {
        const CRect row(cx - 20, nTop, nRight, nTop + nHeight);
        for (int i = 0; i < SLOT_COUNT; ++i) {
            const CTctcSlot& slot = m_Slots[i];
            if (i == nSlot || (slot.m_pMarker && slot.m_pMarker->IsHidden())) continue;
            const CRect& rc = slot.m_rcMarker;
            if (row.left < rc.right && rc.left < row.right && row.top < rc.bottom && rc.top < row.bottom) return false;
        }
        return true;
    };
    const int nBelow = cy + HANDLE_ROW_GAP;
    const int nAbove = cy - HANDLE_ROW_GAP - nHeight;
    // A moving slot keeps its row on the side it had at the press: the move handle stays under the pointer.
    if (!m_bMovingSlot) m_bHandleRowAbove = !free(nBelow) && free(nAbove);
    return m_bHandleRowAbove ? nAbove : nBelow;
}

void CDDModeTctc::HideSlotHandles()
{
    for (int nId : {ROTATE_HANDLE_ID, MOVE_HANDLE_ID, NEXT_DIV_FORMATION_HANDLE_ID, PREV_DIV_FORMATION_HANDLE_ID})
        if (CDDSprite* pHandle = FindSprite(nId)) pHandle->SetVisible(false);
    m_nHandleSlot = -1;
    m_bMovingSlot = false;
}
