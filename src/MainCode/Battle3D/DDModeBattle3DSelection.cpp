// CDDModeBattle3D: selecting the local army's divisions: the selection list and the raised portraits, the units
// under the pointer by their billboard ids, and the divisions a rubber band catches.
#include "MainCode/Battle3D/DDModeBattle3D.h"

#include <algorithm>

#include "Engine/DDSprite.h"
#include "Engine3D/3DScrollScene.h"
#include "Engine3D/BillboardInst.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/Plane3f.h"

namespace {

// A unit's id is slot * 2000 + division * 80 + battalion * 20 + unit. Each step must divide the
// one above it, because DecodeUnitObjectId takes the remainders straight from the whole id.
constexpr int UNIT_IDS_PER_SLOT = 2000;
constexpr int UNIT_IDS_PER_DIVISION = 80;
constexpr int UNIT_IDS_PER_BATTALION = 20;
constexpr int UNIT_ID_ARMY_SLOTS = 4;
// The flag and its background that a selection hides.
constexpr int SELECTION_FLAG_SPRITES[] = {0, 1};

} // namespace

// Splits an id into its parts. 2345 gives slot 1, division 345 / 80 = 4, battalion 25 / 20 = 1 and
// unit 5.
bool CDDModeBattle3D::DecodeUnitObjectId(int nId, SUnitObjectId& id)
{
    // Ids of slots beyond the four armies name no unit, whatever the scene holds.
    if (nId < 0 || nId >= UNIT_ID_ARMY_SLOTS * UNIT_IDS_PER_SLOT) return false;
    id.nSlot = nId / UNIT_IDS_PER_SLOT;
    id.nDivision = nId % UNIT_IDS_PER_SLOT / UNIT_IDS_PER_DIVISION;
    id.nBattalion = nId % UNIT_IDS_PER_DIVISION / UNIT_IDS_PER_BATTALION;
    id.nUnit = nId % UNIT_IDS_PER_BATTALION;
    // The parts are already written when this gives false, so a caller may use them just after a
    // true result.
    return id.nDivision <= CArmy::MAX_DIVISION_ID;
}

// Looks the unit up by slot, division, battalion number and index, and gives null as soon as one
// is not found. It does not ask whether the unit is alive.
CUnit* CDDModeBattle3D::FindUnitByObjectId(int nId) const
{
    SUnitObjectId id;
    if (!m_pBattlefield || !DecodeUnitObjectId(nId, id)) return nullptr;
    const CArmy* pArmy = m_pBattlefield->GetArmies().FindBySlot(id.nSlot);
    const CDivision* pDivision = pArmy ? pArmy->GetDivisionById(id.nDivision) : nullptr;
    if (pDivision == nullptr) return nullptr;
    for (const CBattalion* pBattalion : pDivision->m_Battalions) {
        if (pBattalion->m_nBattalionNo != id.nBattalion) continue;
        for (CUnit* pUnit : pBattalion->m_Units)
            if (pUnit->m_nIndexInBattalion == id.nUnit) return pUnit;
    }
    return nullptr;
}

// Null covers three cases alike: no scene, no billboard under the pointer, and a billboard whose
// id names no unit.
CUnit* CDDModeBattle3D::PickUnitAt(const CPt2i& screenPt) const
{
    const C3DScrollScene* pScene = GetScrollScene();
    if (pScene == nullptr) return nullptr;
    const CBillboardInst* pInstance = pScene->PickBillboardInst(screenPt);
    return pInstance ? FindUnitByObjectId(pInstance->GetId()) : nullptr;
}

// Subtracting the field corner turns scene coordinates into field ones;
// CollectDivisionsInSelectionRect adds it for the way back.
CPt2i CDDModeBattle3D::PickFieldPoint(const CPt2i& screenPt) const
{
    const C3DScrollScene* pScene = GetScrollScene();
    if (pScene == nullptr) return CPt2i(0, 0);
    return pScene->PickGroundPoint(screenPt, false) - GetFieldCorner();
}

bool CDDModeBattle3D::IsPortraitRaised(int nDivision) const
{
    return nDivision >= 0 && nDivision < PORTRAIT_COUNT && m_abPortraitRaised[nDivision];
}

namespace {

// Raises (15 pixels up) or lowers a division's portrait; the state is kept by the mode.
void B3DSetPortraitRaised(CDDSprite* pPortrait, bool& bRaised, bool bRaise)
{
    // The move below is relative, so a repeated call without this test would shift the portrait
    // another step.
    if (bRaised == bRaise) return;
    bRaised = bRaise;
    if (pPortrait == nullptr) return;
    // Screen y grows downwards, hence the minus for raising.
    const int dy = bRaise ? -CDDModeBattle3D::PORTRAIT_RAISE : CDDModeBattle3D::PORTRAIT_RAISE;
    pPortrait->SetPosition(pPortrait->GetX(), pPortrait->GetY() + dy);
}

} // namespace

// Works even when the army is gone: the portraits are still lowered and the list emptied. The list
// is cleared after the loop because the loop reads it.
void CDDModeBattle3D::ClearDivisionSelection()
{
    CArmy* pArmy = m_pBattlefield ? m_pBattlefield->GetArmies().FindBySlot(m_nLocalArmySlot) : nullptr;
    for (int n : m_SelectedDivisions) {
        if (pArmy != nullptr)
            if (CDivision* pDivision = pArmy->GetDivisionById(n)) pDivision->Select(false);
        if (n >= 0 && n < PORTRAIT_COUNT) B3DSetPortraitRaised(m_apPanelPortraits[n], m_abPortraitRaised[n], false);
    }
    m_SelectedDivisions.clear();
}

// Adds, removes or, with bExclusive, replaces the selection. bExclusive overrides bSelect, so the
// division ends up selected even when bSelect is false. An exclusive call with a number the army
// does not hold just clears the selection.
void CDDModeBattle3D::SelectDivision(int nNumber, bool bSelect, bool bExclusive)
{
    if (bExclusive) ClearDivisionSelection();
    CArmy* pArmy = m_pBattlefield ? m_pBattlefield->GetArmies().FindBySlot(m_nLocalArmySlot) : nullptr;
    // Only the local army's divisions are ever selected: a number it does not hold changes nothing more.
    CDivision* pDivision = pArmy && nNumber >= 0 && nNumber < PORTRAIT_COUNT ? pArmy->GetDivisionById(nNumber) : nullptr;
    if (pDivision != nullptr) {
        const bool bOn = bExclusive || bSelect;
        pDivision->Select(bOn);
        B3DSetPortraitRaised(m_apPanelPortraits[nNumber], m_abPortraitRaised[nNumber], bOn);
        // The search keeps each number in the list once, however often the division is selected.
        const auto found = std::find(m_SelectedDivisions.begin(), m_SelectedDivisions.end(), nNumber);
        if (bOn && found == m_SelectedDivisions.end()) m_SelectedDivisions.push_back(nNumber);
        if (!bOn && found != m_SelectedDivisions.end()) m_SelectedDivisions.erase(found);
        if (CDDSprite* pPortrait = m_apPanelPortraits[nNumber]) pPortrait->SetVisible(!pDivision->m_bRouted);
    }
    if (m_SelectedDivisions.empty()) return;
    // Takes the lowest number, not the one picked first: a selection of 7, 3, 5 gives 3.
    const int nFirst = *std::min_element(m_SelectedDivisions.begin(), m_SelectedDivisions.end());
    if (const CDivision* pFirst = pArmy ? pArmy->GetDivisionById(nFirst) : nullptr)
        if (CDDSprite* pPortrait = m_apPanelPortraits[nFirst]) pPortrait->SetVisible(!pFirst->m_bRouted);
    if (CDDScene* pScene = GetScene())
        for (int nId : SELECTION_FLAG_SPRITES)
            if (CDDSprite* pFlag = pScene->GetSprite(nId)) pFlag->SetVisible(false);
}

// The list is emptied first, so a missing scene or army gives an empty result. The numbers come in
// the army's order, and the selection itself is not changed.
void CDDModeBattle3D::CollectDivisionsInSelectionRect(std::vector<int>& numbers) const
{
    numbers.clear();
    const C3DScrollScene* pScene = GetScrollScene();
    const CArmy* pArmy = m_pBattlefield ? m_pBattlefield->GetArmies().FindBySlot(m_nLocalArmySlot) : nullptr;
    if (pScene == nullptr || pArmy == nullptr) return;
    CPlane3f planes[4];
    pScene->GetSelectionPlanes(planes);
    const CPt2i corner = GetFieldCorner();
    for (const auto& pDivision : pArmy->GetDivisions()) {
        if (!pDivision->m_bInPlay) continue;
        bool bCaught = false;
        for (const CBattalion* pBattalion : pDivision->m_Battalions) {
            if (pBattalion->m_bOutOfPlay) continue;
            for (const CUnit* pUnit : pBattalion->m_Units) {
                if (!pUnit->m_bAlive) continue;
                const CPt2i pt = pUnit->GetPosition();
                // Unit positions are field coordinates while the planes belong to the scene, so
                // the corner is added. The field's y becomes the scene's z, and the height goes
                // into y.
                const CVec3f p(float(pt.x + corner.x), float(pUnit->m_dHeight), float(pt.y + corner.y));
                // A unit is caught when it lies on side 2 of none of the four planes. One living
                // unit in a battalion still in play is enough for the whole division, so both
                // loops stop there and the number is added once.
                bCaught = std::none_of(planes, planes + 4, [&](const CPlane3f& plane) { return plane.WhichSide(p) == 2; });
                if (bCaught) break;
            }
            if (bCaught) break;
        }
        if (bCaught) numbers.push_back(pDivision->m_nNumber);
    }
}
