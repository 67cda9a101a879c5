// CDDModeTctc: the division slots: where the army stands, the markers on the map, putting a general into a
// slot and taking him out, the drop rules and the automatic filling, and the slot handles.
#include "MainCode/BattleSetup/DDModeTctc.h"

#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Units/BattFormation.h"
#include "MainCode/Units/DivFormation.h"
#include "MainCode/Units/DivFormationlist.h"
#include "Platform/WindowMessages.h"
#include "System/Log.h"

#include <cmath>
#include <climits>

namespace {

// How much GetSlotOffset widens an army formation's slots across its front.
constexpr double ARMY_SLOT_WIDENING = 1.6;

// Rounds halves upwards for negative values too: -2.5 gives -2 and 2.5 gives 3. A plain cast would
// cut towards zero.
int Nearest(double v)
{
    return static_cast<int>(std::floor(v + 0.5));
}

bool IsDetachmentSlot(int nSlot)
{
    return nSlot >= CDDModeTctc::FIRST_DETACHMENT_SLOT && nSlot < CDDModeTctc::SLOT_COUNT;
}

} // namespace

// Finds the field point on which the army's formation is laid out, from the field's size X by Y,
// the deployment edge d and the facing. Pairs of facing and edge that do not belong together give
// (-1000, -1000), which GetArmyAnchor tests for, so both must keep the same value.
CPt2i CDDModeTctc::ComputeArmyAnchor(int X, int Y, int nTerrainId, bool bCastleMap, int d, const COrientation& facing,
                                     bool bNotSide1)
{
    const CPt2i none(-1000, -1000);
    const int a = Y / 2;
    // For a field of 4000 by 3000, a is 1500 and b is 2000 - 960 = 1040. b is the distance kept
    // from the edge behind the army, taken from X even where it is used as a height.
    const int b = X / 2 - Nearest(0.24 * X);
    const double dSectors = std::floor(facing.GetAngle() / 45.0 + 0.5);
    // The facing as one of eight 45 degree sectors. The added 8 brings negative angles into range:
    // -90 gives -2, then 6. An angle of 340 rounds to 8 and wraps to 0.
    const int c = ((static_cast<int>(dSectors) % 8) + 8) % 8;
    // Only the sector 4 cases read yS, so the terrain shifts below have no effect on the other
    // facings.
    int yS = b;
    if (bNotSide1 && (bCastleMap || nTerrainId == 43)) {
        switch (nTerrainId) {
        case 2: yS = b + 500; break;
        case 10:
        case 23:
        case 33: yS = b - 1500; break;
        case 17: yS = b - 1200; break;
        case 18: yS = b - 700; break;
        default: break;
        }
    }
    // Only the even sectors have anchors; a diagonal facing ends in the default and gives none.
    switch (c) {
    case 2:
        switch (d) {
        case 0: return CPt2i(X / 2, a);
        case 4: return CPt2i(X / 2, Y - a);
        case 5: return CPt2i(b, Y - a);
        case 6: return CPt2i(b, Y / 2);
        case 7: return CPt2i(b, a);
        default: return none;
        }
    case 6:
        switch (d) {
        case 0: return CPt2i(X / 2, a);
        case 1: return CPt2i(X - b, a);
        case 2: return CPt2i(X - b, Y / 2);
        case 3: return CPt2i(X - b, Y - a);
        case 4: return CPt2i(X / 2, Y - a);
        default: return none;
        }
    case 4:
        switch (d) {
        case 0: return CPt2i(X / 2, yS);
        case 1: return CPt2i(X - a, yS);
        case 2: return CPt2i(X - a, Y / 2);
        case 6: return CPt2i(a, Y / 2);
        case 7: return CPt2i(a, yS);
        default: return none;
        }
    case 0:
        switch (d) {
        case 2: return CPt2i(X - a, Y / 2);
        case 3: return CPt2i(X - a, Y - b);
        case 4: return CPt2i(X / 2, Y - b);
        case 5: return CPt2i(a, Y - b);
        case 6: return CPt2i(a, Y / 2);
        default: return none;
        }
    default: return none;
    }
}

CPt2i CDDModeTctc::GetArmyAnchor(int nDeployDir, const COrientation& facing, bool bNotSide1) const
{
    // Without a battlefield the point is the same as for a bad pair, but there is no field centre
    // to replace it with.
    if (!m_pBattlefield) return CPt2i(-1000, -1000);
    const CPt2i anchor =
        ComputeArmyAnchor(m_pBattlefield->GetWidth(), m_pBattlefield->GetHeight(), m_pBattlefield->GetTerrainId(),
                          m_pBattlefield->IsCastleBattlefield(), nDeployDir, facing, bNotSide1);
    if (anchor == CPt2i(-1000, -1000)) {
        // A facing that does not pair with the edge would put the army off the field: its centre instead.
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeTctc: facing %.1f does not pair with deployment edge %d: field centre\n",
                  static_cast<double>(facing.GetAngle()), nDeployDir);
        return CPt2i(m_pBattlefield->GetWidth() / 2, m_pBattlefield->GetHeight() / 2);
    }
    return anchor;
}

// Screen pixels per field unit, taken from the width and used for both axes. Without a battlefield
// it is 0, and FieldToScreen then puts each point on the map's top left corner.
double CDDModeTctc::GetMapScale() const
{
    const int X = m_pBattlefield ? m_pBattlefield->GetWidth() : 0;
    return X > 0 ? static_cast<double>(m_nMapWidth) / X : 0.0;
}

CDDSprite* CDDModeTctc::FindSprite(int nId) const
{
    return GetScene() ? GetScene()->GetSprite(nId) : nullptr;
}

CDDSprite* CDDModeTctc::GetPreviewDot(int nSlot, int nBattalion, int nUnit) const
{
    // The dots' ids run on from slot to slot, battalion to battalion and unit to unit, so an index
    // out of range would name a different dot or some other sprite.
    if (nSlot < 0 || nSlot >= FORMATION_SLOT_COUNT || nBattalion < 0 || nBattalion >= CDivFormation::SLOT_COUNT ||
        nUnit < 0 || nUnit >= CBattFormation::SLOT_COUNT)
        return nullptr;
    return FindSprite(FIRST_PREVIEW_DOT_ID + nSlot * PREVIEW_DOTS_PER_SLOT + nBattalion * CBattFormation::SLOT_COUNT + nUnit);
}

void CDDModeTctc::SetPreviewColumn(int nSlot, int nColumn)
{
    for (int j = 0; j < CDivFormation::SLOT_COUNT; ++j)
        for (int u = 0; u < CBattFormation::SLOT_COUNT; ++u)
            if (CDDSprite* pDot = GetPreviewDot(nSlot, j, u)) {
                // Column 0 is no dot at all.
                pDot->SetCol(nColumn);
                pDot->SetVisible(nColumn != 0);
            }
}

void CDDModeTctc::CentreSprite(CDDSprite* pSprite, const CPt2i& centre, int nLayer)
{
    if (!pSprite) return;
    pSprite->SetPosition(centre.x, centre.y, true);
    pSprite->SetLayer(nLayer);
}

CPt2i CDDModeTctc::FieldToScreen(const CPt2i& field) const
{
    const double s = GetMapScale();
    return CPt2i(MAP_LEFT + static_cast<int>(field.x * s), MAP_TOP + static_cast<int>(field.y * s));
}

void CDDModeTctc::SetMarker(int nSlot, const CPt2i& fieldPoint)
{
    PlaceMarkerAt(nSlot, FieldToScreen(fieldPoint));
}

// Moves a slot's marker to a screen point and brings its rectangle, layer, occupant and tooltip
// along. nSlot must be valid.
void CDDModeTctc::PlaceMarkerAt(int nSlot, const CPt2i& centre)
{
    CTctcSlot& slot = m_Slots[nSlot];
    if (slot.m_pMarker) {
        slot.m_pMarker->SetPosition(centre.x, centre.y, true);
        // Read after the move, because hovering and dropping test this rectangle and not the
        // sprite.
        slot.m_rcMarker = slot.m_pMarker->GetRect();
    } else {
        // Without a marker sprite the slot still gets a square of MARKER_SIZE, so that it can be
        // hit and filled.
        slot.m_rcMarker = CRect(centre.x - MARKER_SIZE / 2, centre.y - MARKER_SIZE / 2, centre.x + MARKER_SIZE / 2,
                                centre.y + MARKER_SIZE / 2);
    }
    // Slots lower on the screen get higher layers and so overlap those above them.
    // RaiseSlotUnderPoint works out the same base value from the rectangle.
    slot.m_nLayer = centre.y + 1000;
    // Must follow the new rectangle and layer, as it reads both to place the occupant.
    ApplySlotLayer(nSlot);
    if (slot.m_pMarker && slot.m_pMarker->GetTooltip())
        slot.m_pMarker->GetTooltip()->SetPosition(slot.m_rcMarker.left - 30, slot.m_rcMarker.top - 25);
}

// Brings the sprites in line with the slot's stored layer and rectangle. The occupant is centred
// again on the marker and lies one layer above it; an empty slot has a null occupant, which
// CentreSprite ignores.
void CDDModeTctc::ApplySlotLayer(int nSlot)
{
    CTctcSlot& slot = m_Slots[nSlot];
    if (slot.m_pMarker) slot.m_pMarker->SetLayer(slot.m_nLayer);
    const CRect& rc = slot.m_rcMarker;
    CentreSprite(slot.m_pOccupant, CPt2i((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2), slot.m_nLayer + 1);
}

void CDDModeTctc::CopyFormation(CArmyFormation& target, const CArmyFormation& source)
{
    target.SetEqualTo(source);
    target.CopyFrom(source);
    target.SetName(source.m_szName);
    target.m_RecordedFacing = source.m_RecordedFacing;
    target.m_nSourceFormationId = source.m_nSourceFormationId;
    target.m_nRecordedTerrain = source.m_nRecordedTerrain;
}

std::string CDDModeTctc::GetFormationDescriptionKey(int nFormationId) const
{
    // Ids from 1 to the highest default formation share one key; any other id, -1 included, gets
    // the key for no description.
    if (nFormationId >= 1 && nFormationId <= m_nHighestDefaultFormationId)
        return "LOCALTEXT_VRS_TCTC_ARMY_FORMATION_DESC_FORMATION_ID";
    return "LOCALTEXT_VRS_TCTC_ARMY_FORMATION_DESC_NONE";
}

// Lays the slots out on the map. An id loads that formation first; -1 keeps the current one, which
// is how the slot handles redraw after an edit. An id that is not found also leaves the current
// formation in place.
void CDDModeTctc::LayOutFormation(int nFormationId)
{
    if (nFormationId != -1) {
        // The formation is copied, so turning or moving a slot later changes m_CurrentFormation
        // and not the entry in the set.
        if (const CArmyFormation* pFormation = m_FormationSet.GetArmyFormations().FindFirstById(nFormationId))
            CopyFormation(m_CurrentFormation, *pFormation);
    }
    const int s = m_nLocalSide;
    const COrientation facing = m_Engagement.m_Facings[s];
    const CPt2i anchor = GetArmyAnchor(m_Engagement.m_nDeployDirs[s], facing, s != 1);
    for (int i = 0; i < FORMATION_SLOT_COUNT; ++i) {
        // Moving the marker also moves the general standing in the slot, through PlaceMarkerAt and
        // ApplySlotLayer.
        SetMarker(i, anchor + m_CurrentFormation.GetSlotOffset(i, facing, 1.0f));
        LayOutPreview(i, anchor, facing);
    }
    if (m_Slots[FIRST_DETACHMENT_SLOT].m_pMarker) return;
    // Without a screen the detachment markers stand beside the map, left strikes and delay on the left.
    for (int i = FIRST_DETACHMENT_SLOT; i < SLOT_COUNT; ++i) {
        // Slots 12 to 14 stand on the left and 15 to 17 on the right, both in rows 0 to 2, with 18
        // and 19 below them in row 3. Slot 16 is on the right in row (16 - 12) % 3 = 1, one marker
        // height plus 16 below slot 15.
        const bool bLeft = (i >= 12 && i <= 14) || i == 18;
        const int nRow = i == 18 || i == 19 ? 3 : (i - 12) % 3;
        const int x = bLeft ? MAP_LEFT - MARKER_SIZE : MAP_LEFT + MAP_WIDTH + MARKER_SIZE;
        const int y = MAP_TOP + 40 + nRow * (MARKER_SIZE + 16);
        m_Slots[i].m_rcMarker = CRect(x - MARKER_SIZE / 2, y - MARKER_SIZE / 2, x + MARKER_SIZE / 2, y + MARKER_SIZE / 2);
        m_Slots[i].m_nLayer = m_Slots[i].m_rcMarker.top + 1000;
    }
}

// Links a division and a slot in both directions and shows the general there. It does not test
// whether the slot is free and does not touch m_nDetachmentCount: both are up to the caller.
// Indices out of range are ignored.
void CDDModeTctc::PlaceDivision(int nDivision, int nSlot)
{
    if (nDivision < 0 || nDivision >= DIVISION_COUNT || nSlot < 0 || nSlot >= SLOT_COUNT) return;
    CTctcDivision& division = m_Divisions[nDivision];
    // The state holds the slot as well: taking STATE_PLACED_BASE off it gives the slot's number
    // back.
    division.m_nState = nSlot + CTctcDivision::STATE_PLACED_BASE;
    m_Slots[nSlot].m_nDivision = nDivision;
    m_Slots[nSlot].m_pOccupant = division.m_pMapSprite;
    if (division.m_pMapSprite) {
        division.m_pMapSprite->SetVisible(true);
        // At rest in the slot as the map's hover draws every general not under the pointer: shrunk into its
        // marker, whether dropped there by hand or placed by the automatic filling.
        ShowAsDragged(division.m_pMapSprite);
    }
    if (division.m_pListIcon) division.m_pListIcon->SetVisible(false);
    // Comes after the shrinking, so the sprite is centred in the marker at its final size.
    ApplySlotLayer(nSlot);
    if (nSlot < FORMATION_SLOT_COUNT) ShowPlacedUnits(nSlot);
}

// Turns a placed division into the dragged one and empties its slot; an empty slot is left alone.
// nSlot must be valid and no other division may be in the drag, since m_nDraggedDivision is
// overwritten.
void CDDModeTctc::TakeOutOfSlot(int nSlot)
{
    CTctcSlot& slot = m_Slots[nSlot];
    if (slot.m_nDivision == -1) return;
    m_nDraggedDivision = slot.m_nDivision;
    m_Divisions[slot.m_nDivision].m_nState = CTctcDivision::STATE_DRAGGED;
    if (CDDSprite* pSprite = m_Divisions[slot.m_nDivision].m_pMapSprite) pSprite->SetLayer(DRAG_LAYER);
    slot.m_nDivision = -1;
    slot.m_pOccupant = nullptr;
    // Balances the increment made when the detachment was placed. The other slots have preview
    // dots instead, which are switched off.
    if (IsDetachmentSlot(nSlot)) --m_nDetachmentCount;
    else SetPreviewColumn(nSlot, 0);
}

// Starts a drag from the list. It fails while another drag is on, for an entry without a person,
// and for a division already placed or dragged. DropDraggedDivision ends the drag.
bool CDDModeTctc::PickFromList(int nDivision)
{
    if (nDivision < 0 || nDivision >= DIVISION_COUNT || m_nDraggedDivision != -1) return false;
    CTctcDivision& division = m_Divisions[nDivision];
    if (!division.m_pPerson || division.m_nState != CTctcDivision::STATE_LIST) return false;
    division.m_nState = CTctcDivision::STATE_DRAGGED;
    m_nDraggedDivision = nDivision;
    if (division.m_pListIcon) division.m_pListIcon->SetVisible(false);
    if (division.m_pMapSprite) {
        division.m_pMapSprite->SetLayer(DRAG_LAYER);
        division.m_pMapSprite->SetVisible(true);
    }
    return true;
}

void CDDModeTctc::DragTo(const CPt2i& point)
{
    if (m_nDraggedDivision == -1) return;
    // The sprite hangs 12 pixels below the pointer.
    CentreSprite(m_Divisions[m_nDraggedDivision].m_pMapSprite, point + CPt2i(0, 12), DRAG_LAYER);
}

// Lifts the slot nearest the pointer above those it overlaps. With markers centred at y 300 and
// 320 the layers are 1300 and 1320; if the pointer is in both but nearer the first, that one rises
// to 2300. FindDropSlot goes by these layers and so picks the same slot.
void CDDModeTctc::RaiseSlotUnderPoint(const CPt2i& point)
{
    int nBest = -1;
    long long nBestDistance = LLONG_MAX;
    for (int i = 0; i < SLOT_COUNT; ++i) {
        CTctcSlot& slot = m_Slots[i];
        if (slot.m_pMarker && slot.m_pMarker->IsHidden()) continue;
        // Each visible slot goes back to its base layer first, which takes off the 1000 added by
        // an earlier call; otherwise the layers would climb with each mouse move.
        slot.m_nLayer = (slot.m_rcMarker.top + slot.m_rcMarker.bottom) / 2 + 1000;
        ApplySlotLayer(i);
        if (!slot.m_rcMarker.ContainsInclusive(point)) continue;
        const double dx = point.x - (slot.m_rcMarker.left + slot.m_rcMarker.right) / 2.0;
        const double dy = point.y - (slot.m_rcMarker.top + slot.m_rcMarker.bottom) / 2.0;
        const long long nDistance = Nearest(std::sqrt(dx * dx + dy * dy));
        // At equal distance the slot with the lower number stays chosen.
        if (nDistance < nBestDistance) {
            nBestDistance = nDistance;
            nBest = i;
        }
    }
    if (nBest == -1) return;
    m_Slots[nBest].m_nLayer += 1000;
    ApplySlotLayer(nBest);
}

// The slot whose marker holds the point, the highest layer winning where several overlap; -1 when
// there is none.
int CDDModeTctc::FindDropSlot(const CPt2i& point) const
{
    int nBest = -1;
    for (int i = 0; i < SLOT_COUNT; ++i)
        if (m_Slots[i].m_rcMarker.Contains(point) && (nBest == -1 || m_Slots[i].m_nLayer > m_Slots[nBest].m_nLayer))
            nBest = i;
    return nBest;
}

int CDDModeTctc::CountPlacedDivisions() const
{
    int nCount = 0;
    for (const CTctcSlot& slot : m_Slots)
        if (slot.m_nDivision != -1) ++nCount;
    return nCount;
}

// The battlefield's limits depend on the facing of the side, not on its number; a side out of
// range is treated as facing 0.
const CDDModeTctc::SDeploymentLimits& CDDModeTctc::GetLimits(int nSide) const
{
    // Static because the method returns a reference, which must stay valid after the call when
    // there is no battlefield.
    static const SDeploymentLimits s_noField;
    const float fAngle = nSide >= 0 && nSide < CEngagementData::SIDE_COUNT ? m_Engagement.m_Facings[nSide].GetAngle() : 0.0f;
    return m_pBattlefield ? m_pBattlefield->GetDeploymentLimits(fAngle) : s_noField;
}

void CDDModeTctc::SetDeploymentLimits(bool bNorthFacing, const SDeploymentLimits& limits)
{
    if (m_pBattlefield) m_pBattlefield->SetDeploymentLimits(bNorthFacing, limits);
}

int CDDModeTctc::GetMaxDivisions(int nSide) const
{
    return GetLimits(nSide).nMaxGenerals;
}

bool CDDModeTctc::IsLeftStrikeAllowed(int nSide) const
{
    return GetLimits(nSide).bLeftStrike;
}

bool CDDModeTctc::IsLeftDelayAllowed(int nSide) const
{
    return GetLimits(nSide).bLeftDelay;
}

bool CDDModeTctc::IsRightStrikeAllowed(int nSide) const
{
    return GetLimits(nSide).bRightStrike;
}

bool CDDModeTctc::IsRightDelayAllowed(int nSide) const
{
    return GetLimits(nSide).bRightDelay;
}

void CDDModeTctc::ReturnToList(int nDivision)
{
    CTctcDivision& division = m_Divisions[nDivision];
    division.m_nState = CTctcDivision::STATE_LIST;
    if (division.m_pMapSprite) division.m_pMapSprite->SetVisible(false);
    ShowGeneralPage(true);
}

// Ends the drag: the division goes into the slot under the point or back to the list. It returns
// the message key of a refusal, and null when the division was placed, when nothing was dragged,
// or when it went back silently.
const char* CDDModeTctc::DropDraggedDivision(const CPt2i& point)
{
    const int n = m_nDraggedDivision;
    if (n == -1) return nullptr;
    // Reset before the checks, so that no way out of the method leaves a drag going.
    m_nDraggedDivision = -1;
    const int t = FindDropSlot(point);
    const int s = m_nLocalSide;
    const char* pszRefusal = nullptr;
    // False both for an occupied slot and for a point outside all slots.
    const bool bEmpty = t != -1 && m_Slots[t].m_nDivision == -1;
    // The dragged division is no longer counted, as TakeOutOfSlot emptied its slot. With a limit
    // of 5 and 5 placed, picking one up leaves 4, so it can still be put into another slot.
    if (CountPlacedDivisions() >= GetMaxDivisions(s) && bEmpty)
        pszRefusal = "LOCALTEXT_VRS_TCTC_NO_MORE_THAN_MAXGEN_DETACHMENT";
    else if (m_nDetachmentCount >= MAX_DETACHMENTS && IsDetachmentSlot(t))
        pszRefusal = "LOCALTEXT_VRS_TCTC_NO_MORE_THAN_3_DETACHMENT";
    else if (!IsLeftStrikeAllowed(s) && t >= 12 && t <= 14)
        pszRefusal = "LOCALTEXT_VRS_TCTC_LEFT_STRIKE_DETACH_NOT_ALLOWED";
    else if (!IsRightStrikeAllowed(s) && t >= 15 && t <= 17)
        pszRefusal = "LOCALTEXT_VRS_TCTC_RIGHT_STRIKE_DETACH_NOT_ALLOWED";
    else if (!IsLeftDelayAllowed(s) && t == 18)
        pszRefusal = "LOCALTEXT_VRS_TCTC_LEFT_DELAY_DETACH_NOT_ALLOWED";
    else if (!IsRightDelayAllowed(s) && t == 19)
        pszRefusal = "LOCALTEXT_VRS_TCTC_RIGHT_DELAY_DETACH_NOT_ALLOWED";
    else if (!bEmpty) {
        // No free slot under the point: the division goes back without a message. The chain has
        // tested the detachment rules before this, so a forbidden detachment slot gives its
        // message even when occupied.
        ReturnToList(n);
        return nullptr;
    } else if (t == 0 && (!m_Divisions[n].m_pPerson || m_Divisions[n].m_pPerson->m_nId != m_Engagement.m_nLordIDs[s]))
        pszRefusal = "LOCALTEXT_VRS_TCTC_MARSHAL_MUST_BE_HQ";
    if (pszRefusal) {
        ReturnToList(n);
        ShowMessage(pszRefusal);
        return pszRefusal;
    }
    // Counted here because PlaceDivision does not do it; TakeOutOfSlot takes it off again.
    if (IsDetachmentSlot(t)) ++m_nDetachmentCount;
    PlaceDivision(n, t);
    return nullptr;
}

// Puts divisions still in the list into the empty slots, both in ascending order. With slots 0 and
// 2 taken, the first goes to slot 1 and the next to slot 3.
void CDDModeTctc::AutoFillSlots()
{
    std::vector<int> emptySlots;
    for (int i = 0; i < SLOT_COUNT; ++i)
        if (m_Slots[i].m_nDivision == -1) emptySlots.push_back(i);
    size_t nNext = 0;
    // The limit also bounds the division's index: with a limit of 3 only divisions 0 to 2 are
    // considered, even if one of them is already placed.
    for (int j = 0; j < DIVISION_COUNT && j < GetMaxDivisions(m_nLocalSide) && nNext < emptySlots.size(); ++j) {
        // Tested again in each round, because each placement raises the count and some slots may
        // have been filled by hand.
        if (CountPlacedDivisions() >= GetMaxDivisions(m_nLocalSide)) break;
        const CTctcDivision& division = m_Divisions[j];
        if (!division.m_pPerson || division.m_nState != CTctcDivision::STATE_LIST) continue;
        const int nSlot = emptySlots[nNext++];
        if (IsDetachmentSlot(nSlot)) ++m_nDetachmentCount;
        PlaceDivision(j, nSlot);
    }
}

// Gate for RotateSlot, MoveSlot and StepSlotDivFormation, which do nothing on castle fields, on
// terrain 43 or without a battlefield.
bool CDDModeTctc::HasSlotHandles() const
{
    return m_pBattlefield && !m_pBattlefield->IsCastleBattlefield() && m_pBattlefield->GetTerrainId() != 43;
}

void CDDModeTctc::RotateSlot(int nSlot)
{
    if (!HasSlotHandles() || nSlot < 0 || nSlot >= FORMATION_SLOT_COUNT) return;
    const COrientation side = m_Engagement.m_Facings[m_nLocalSide];
    COrientation turned;
    // The formation stores a slot's facing relative to the army's, so the side's angle is taken
    // off again. With the side at 90 and the slot at 135, the stored value becomes 135 + 45 - 90 =
    // 90, up from 45.
    turned.SetAngle(m_CurrentFormation.GetSlotFacing(nSlot, side).GetAngle() + 45.0f - side.GetAngle());
    m_CurrentFormation.SetSlotFacing(nSlot, turned);
    m_bFormationChanged = true;
    LayOutFormation(-1);
}

void CDDModeTctc::MoveSlot(int nSlot, const CPt2i& fieldOffset)
{
    if (!HasSlotHandles() || nSlot < 0 || nSlot >= FORMATION_SLOT_COUNT) return;
    // The offset is the field's; the formation keeps its slots unturned, facing north, and GetSlotOffset widens
    // them across the front by 1.6 (not the special layouts): both are undone, so that the slot is laid out at
    // the offset.
    COrientation back;
    back.SetAngle(-m_Engagement.m_Facings[m_nLocalSide].GetAngle());
    const double dRad = back.GetAngle() * 3.14159265358979323846 / 180.0;
    const double c = std::cos(dRad);
    const double sn = std::sin(dRad);
    const bool bWidened = !m_CurrentFormation.IsSpecialLayout() && !m_CurrentFormation.IsSpecialFieldBattle();
    // The widening runs across the front only, so it is divided out after the turn back. For a
    // side facing 90 the cosine is 0 and the sine -1: an offset of (0, 160) turns to 160 across
    // and 0 along, and is stored as (100, 0) when widened.
    const double dAcross = (fieldOffset.x * c - fieldOffset.y * sn) / (bWidened ? ARMY_SLOT_WIDENING : 1.0);
    const CPt2i local(Nearest(dAcross), Nearest(fieldOffset.x * sn + fieldOffset.y * c));
    m_CurrentFormation.SetSlotPosition(nSlot, local);
    m_bFormationChanged = true;
    LayOutFormation(-1);
}

void CDDModeTctc::StepSlotDivFormation(int nSlot, bool bNext)
{
    if (!HasSlotHandles() || nSlot < 0 || nSlot >= FORMATION_SLOT_COUNT) return;
    const CDivFormationlist& divisions = m_FormationSet.GetDivFormations();
    const int nId = m_CurrentFormation.m_SlotDivFormations[nSlot];
    const int nStepped = bNext ? divisions.GetNextId(nId) : divisions.GetPrevId(nId);
    // No formation to step to: the slot keeps its own, and the formation is not marked as changed.
    if (nStepped == -1) return;
    m_CurrentFormation.m_SlotDivFormations[nSlot] = nStepped;
    m_bFormationChanged = true;
    LayOutFormation(-1);
}

// Left button down picks a general up from his slot, left button up drops him, and a move raises
// the slot under the pointer. All messages are passed on to CDDMode afterwards, handled here or
// not.
MSG_RESULT CDDModeTctc::SpecificHandleMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam,
                                              MSG_LPARAM lParam)
{
    const CPt2i point(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    switch (nMessage) {
    case MSG_LBUTTONDOWN:
        // A division may already be in the drag from PickFromList; a press must not replace it.
        if (m_nDraggedDivision == -1) {
            const int nSlot = FindDropSlot(point);
            if (nSlot != -1 && m_Slots[nSlot].m_nDivision != -1) TakeOutOfSlot(nSlot);
        }
        break;
    case MSG_LBUTTONUP:
        // Does nothing when no division is being dragged, so any release of the button may come
        // here.
        DropDraggedDivision(point);
        break;
    case MSG_MOUSEMOVE:
        RaiseSlotUnderPoint(point);
        break;
    case MSG_CHAR:
        // The d key switches m_bAutoDeployAll on and off, except in a battle between two players.
        if (wParam == 'd' && m_Engagement.m_nEngagementKind != CEngagementData::KIND_MULTIPLAYER)
            m_bAutoDeployAll = !m_bAutoDeployAll;
        break;
    default: break;
    }
    return CDDMode::SpecificHandleMessage(hWindow, nMessage, wParam, lParam);
}
