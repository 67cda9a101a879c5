// CTerrain: a structure placed on the battlefield with its states, flags word and shape queries.
#include "MainCode/Battlefield/Terrain.h"

#include <algorithm>

// Describes a structure by two state numbers: the current one picks the footprint that shape
// queries use, the target one decides whether it still stands. Footprints belong to the state
// objects, which GetState returns or answers with null, so the queries cope with a missing state.
// Both constructors begin with Reset, which drops the state objects, so states and their
// rectangles must be added afterwards. Fire is separate: a level that AddFire changes, and
// thresholds chosen from the flags.
CTerrain::CTerrain()
{
    Reset();
    m_nType = 0;
    m_nId = 0;
    // Reset does not touch m_ptPosition, so it gets its first value here.
    m_ptPosition = PT2I_NONE;
    m_ptDefence = PT2I_NONE;
    m_nObjFlags |= 2;
}

CTerrain::CTerrain(int nType, int nId, const COrientation& facing, const CPt2i& position, const CPt2i& defencePoint)
    : CTerrain()
{
    m_nType = nType;
    m_nId = nId;
    m_nRecordId = nId;
    m_Facing = facing;
    m_fSwing = facing.GetAngle();
    m_bPlaced = true;
    m_ptPosition = position;
    m_ptDefence = defencePoint;
}

CTerrain::~CTerrain() = default;

void CTerrain::Reset()
{
    m_ptReference = CPt2i(-1, -1);
    m_ptDefence = CPt2i(-1, -1);
    m_nType = -1;
    m_nId = -1;
    m_bActive = m_bDestructible = m_bSolid = m_bPlaced = false;
    m_nCloseDelay = m_nDestroyedFrames = m_nAnimFrame = 0;
    m_nMeshInstance = -1;
    m_nOtherUnitsNear = m_nOwnUnitsNear = 0;
    m_fTilt = m_fSwing = m_fRoll = 0.0f;
    m_ptSpare = CPt2i();
    m_nHeight = 0;
    m_nRecordId = -1;
    m_ThirdExtraPoints.clear();
    m_nHitPoints = m_nStrength = m_nArmySlot = -1;
    m_nRecordVersion = -1;
    m_Facing.SetAngle(0.0f);
    m_nCurrentState = m_nTargetState = 0;
    m_nFlags = 0;
    for (auto& pState : m_apStates) pState.reset();
    m_ExtensionRects.clear();
}

int CTerrain::GetAttackPriority() const
{
    return IsStanding() ? 50 : 0;
}

bool CTerrain::IsStanding() const
{
    return m_nTargetState != 3 && m_nTargetState != 4;
}

void CTerrain::SetTargetState(int nState)
{
    if (nState < 0 || nState >= TERRAIN_STATE_COUNT) return;
    // From 3 the target can move only to 4; a request for 0, 1 or 2 is silently dropped.
    if (m_nTargetState == 3 && nState != 4) return;
    m_nTargetState = nState;
}

CTerrainState* CTerrain::GetState(int nState) const
{
    if (nState < 0 || nState >= TERRAIN_STATE_COUNT) return nullptr;
    return m_apStates[static_cast<size_t>(nState)].get();
}

void CTerrain::SetPosition(const CPt2i& position)
{
    // Footprints hold field coordinates, so the current one is shifted by the difference, which
    // needs the old position: moving from (100, 50) to (120, 40) shifts it by (20, -10).
    if (CTerrainState* pState = GetState(m_nCurrentState)) pState->m_Footprint.Translate(position - m_ptPosition);
    m_ptPosition = position;
}

void CTerrain::GetStateShape(CRectList& out, int nState, int nKind) const
{
    out.clear();
    const CTerrainState* pState = GetState(nState == -1 ? m_nCurrentState : nState);
    if (!pState) return;
    if (nKind == 1) {
        // A fixed footprint is given as one bounding rectangle; an empty one adds nothing, so the
        // list stays empty.
        if (HasFlag(TERRAIN_FIXED_FOOTPRINT) && !HasFlag(TERRAIN_GATE | TERRAIN_OWN_FOOTPRINT_RULE)) {
            if (!pState->m_Footprint.empty()) out.push_back(pState->m_Footprint.GetBoundingRect());
        } else {
            out.Append(pState->m_Footprint);
        }
    } else if (nKind == 2) {
        // Kind 2 takes the footprint of state 1 whatever nState asks for, though the asked state
        // must exist to get this far.
        if (const CTerrainState* pOpen = GetState(1)) out.Append(pOpen->m_Footprint);
    }
}

void CTerrain::GetPlacedShape(CRectList& out) const
{
    GetStateShape(out, IsFlag4Set() ? 0 : -1, 1);
}

CRect CTerrain::GetShapeBounds(bool bUsePlaced, int nKind) const
{
    // The bounds of the shape GetStateShape gives, without building its list (projectiles ask every cell's
    // structures each frame): a fixed footprint's one rectangle is the footprint's bounds.
    const CTerrainState* pState = GetState(bUsePlaced && IsFlag4Set() ? 0 : m_nCurrentState);
    if (!pState) return CRect();
    // Placed bounds ignore nKind, matching GetPlacedShape, which asks for kind 1.
    if (bUsePlaced || nKind == 1) return pState->m_Footprint.GetBoundingRect();
    const CTerrainState* pOpen = nKind == 2 ? GetState(1) : nullptr;
    return pOpen != nullptr ? pOpen->m_Footprint.GetBoundingRect() : CRect();
}

void CTerrain::AddRectToState(const CRect& rect, int nState)
{
    if (nState != -1) {
        if (CTerrainState* pState = GetState(nState)) pState->m_Footprint.push_back(rect);
        return;
    }
    for (auto& pState : m_apStates)
        if (pState) pState->m_Footprint.push_back(rect);
}

bool CTerrain::Overlaps(const CTerrain& other) const
{
    const CRect a = GetShapeBounds(true, 1);
    const CRect b = other.GetShapeBounds(true, 1);
    // Shared edges count as overlap here, unlike in ShapeMeets: spans 0 to 10 and 10 to 20
    // overlap, since 10 <= 10, but do not meet, since 10 < 10 fails.
    return std::max(a.left, b.left) <= std::min(a.right, b.right) &&
           std::max(a.top, b.top) <= std::min(a.bottom, b.bottom);
}

bool CTerrain::ShapeMeets(const CRect& rect) const
{
    bool bMeets = false;
    ForEachShapeRect([&](const CRect& rc) {
        bMeets = bMeets || (std::max(rc.left, rect.left) < std::min(rc.right, rect.right) &&
                            std::max(rc.top, rect.top) < std::min(rc.bottom, rect.bottom));
    });
    return bMeets;
}

int CTerrain::AddFire(int nAmount)
{
    // The level stops at 0, while the return value is the amount asked for: 30 with -50 leaves 0
    // and returns -50.
    m_nFireLevel = std::max(0, m_nFireLevel + nAmount);
    return nAmount;
}

namespace {

// Columns of the fire thresholds, tested in this order.
enum class EFireKind { Plain, Built, Scenery, Gate };

EFireKind GetFireKind(const CTerrain& terrain)
{
    if (!terrain.HasFlag(0x3000C2)) return EFireKind::Plain;
    // Order matters: an object that passes this test and is also a database object counts as
    // Built, with spread 500 and burn level 1000, not the 125 and 600 of Scenery.
    if (terrain.HasFlag(TERRAIN_CLOSING | TERRAIN_KEEP | TERRAIN_CAMP | TERRAIN_FLAG_OBJECT | TERRAIN_BUILT_IN_80))
        return EFireKind::Built;
    if (terrain.HasFlag(TERRAIN_DATABASE_OBJECT)) return EFireKind::Scenery;
    return EFireKind::Gate;
}

} // namespace

int CTerrain::GetFireSpread() const
{
    switch (GetFireKind(*this)) {
    case EFireKind::Plain: return 1000;
    case EFireKind::Scenery: return 125;
    default: return 500;
    }
}

int CTerrain::GetFireBurnLevel() const
{
    return GetFireKind(*this) == EFireKind::Scenery ? 600 : 1000;
}

int CTerrain::GetFireStartLevel() const
{
    // One above the burn level: 601 for scenery, 1001 for the other kinds.
    return GetFireBurnLevel() + 1;
}
