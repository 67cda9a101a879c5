// CUnit: the billboard frame ranges, the frame step of each tick, and the map marker.
#include <algorithm>
#include <cstring>

#include "Engine/DDSprite.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/Unit.h"

namespace {

constexpr int PAIR_DYING = 9;
constexpr int PAIR_FALLING = 10;

// Walking, marching, two more movements, running, three strokes (the last also the shot), idle,
// dying, falling, climbing.
constexpr uint8_t DEFAULT_RANGES[2 * CUnit::ANIM_PAIRS] = {1,  10, 1,  10, 10, 1,  11, 20, 11, 20, 21, 30,
                                                           21, 30, 23, 28, 0,  0,  31, 40, 31, 40, 1,  10};
// Type 8 has a short image set, frames 0 to 34.
constexpr uint8_t SHORT_RANGES[2 * CUnit::ANIM_PAIRS] = {1,  10, 1,  10, 10, 1,  11, 20, 11, 20, 21, 30,
                                                         21, 30, 23, 28, 0,  0,  25, 34, 25, 34, 1,  10};
// The foot sets (captain, light and heavy infantry): twelve frames a step, 44 frames.
constexpr uint8_t FOOT_RANGES[2 * CUnit::ANIM_PAIRS] = {1,  12, 1,  12, 12, 1,  13, 22, 13, 22, 23, 32,
                                                        23, 32, 25, 30, 0,  0,  33, 44, 33, 44, 1,  12};
// The archers' set: the foot set with its draw and loose after the fall, frames 45 to 56.
constexpr uint8_t ARCHER_RANGES[2 * CUnit::ANIM_PAIRS] = {1,  12, 1,  12, 12, 1,  13, 22, 13, 22, 23, 32,
                                                          23, 32, 45, 56, 0,  0,  33, 44, 33, 44, 1,  12};
// The riflemen's set: aim, fire and reload, frames 45 to 60.
constexpr uint8_t RIFLE_RANGES[2 * CUnit::ANIM_PAIRS] = {1,  12, 1,  12, 12, 1,  13, 22, 13, 22, 23, 32,
                                                         23, 32, 45, 60, 0,  0,  33, 44, 33, 44, 1,  12};

const uint8_t* RangesOfType(int nType)
{
    switch (nType) {
    case 3: case 4: case 5: return FOOT_RANGES;
    case 6: return ARCHER_RANGES;
    case 8: return SHORT_RANGES;
    case 9: return RIFLE_RANGES;
    default: return DEFAULT_RANGES;
    }
}

CUnit::MarkerMapping s_pfnMarkerMapping = nullptr;

} // namespace

void CUnit::SetMarkerMapping(MarkerMapping pfnMapping)
{
    s_pfnMarkerMapping = pfnMapping;
}

void CUnit::InitAnimRanges()
{
    if (m_nUnitType < 0 || m_nUnitType >= TYPE_COUNT) return;
    std::memcpy(m_nAnimRanges, RangesOfType(m_nUnitType), sizeof m_nAnimRanges);
}

void CUnit::AdvanceAnimFrame(int nFirst, int nLast)
{
    if (m_nAnimFrame < nFirst || m_nAnimFrame > nLast) m_nAnimFrame = std::min(nFirst, nLast);
    // A held frame stays without a draw.
    if (m_nAnimHold > 0) {
        --m_nAnimHold;
        return;
    }
    const int r = RandInt(1, 100);
    if ((m_nStructureFlags & UNIT_FALLING) != 0) {
        const int nFallFirst = m_nAnimRanges[2 * PAIR_FALLING];
        const int nFallLast = m_nAnimRanges[2 * PAIR_FALLING + 1];
        const double dGround = m_pBattlefield != nullptr ? m_pBattlefield->GetAltitude(m_ptPosition, false, true, this)
                                                         : m_dHeight;
        if (dGround + 3.0 > m_dHeight) {
            m_nAnimFrame = dGround >= m_dHeight ? nFallLast : nFallLast - 1;
            return;
        }
        if (m_nAnimFrame >= nFallFirst + 7) return;
    } else {
        const int nDyingFirst = m_nAnimRanges[2 * PAIR_DYING];
        const int nDyingLast = m_nAnimRanges[2 * PAIR_DYING + 1];
        // A hold starts with the current step: the frame stays now and for the rest of the hold.
        if (m_nAnimFrame > nDyingFirst + 2 && m_nAnimFrame < nDyingLast - 2 && r < 20) {
            m_nAnimHold = 1;
            return;
        }
        if (r < 3) return;
    }
    if (nFirst > nLast) m_nAnimFrame = nLast;
    else m_nAnimFrame = m_nAnimFrame >= nLast ? nFirst : m_nAnimFrame + 1;
}

void CUnit::HideMarkers()
{
    if (m_pSprite != nullptr) m_pSprite->SetPosition(PT2I_NONE.x, PT2I_NONE.y);
    if (m_pMapMarker != nullptr) m_pMapMarker->SetVisible(false);
    m_bMarkerOnMap = false;
    SetMarkerShown(false);
}

void CUnit::UpdateMapMarker()
{
    if (m_pMapMarker == nullptr) return;
    const bool bInside = m_pBattlefield != nullptr && m_pBattlefield->GetBounds().Contains(m_ptPosition);
    if (!bInside || !m_bAlive) {
        m_pMapMarker->SetVisible(false);
        m_bMarkerOnMap = false;
        return;
    }
    const CPt2i pt = s_pfnMarkerMapping != nullptr ? s_pfnMarkerMapping(m_ptPosition) : m_ptPosition;
    // A lone marker already standing there as shown as asked is left alone: the pass visits every soldier each
    // frame, and most stand still on the map's scale.
    const CDDSprite& marker = *m_pMapMarker;
    if (pt == m_ptMarker && m_bMarkerOnMap == m_bMarkerVisible && marker.GetX() == pt.x && marker.GetY() == pt.y &&
        marker.IsHidden() != m_bMarkerVisible && marker.GetLayer() == pt.y + 0x5FFF && marker.GetChildren().IsEmpty())
        return;
    m_ptMarker = pt;
    m_pMapMarker->SetPosition(m_ptMarker.x, m_ptMarker.y);
    m_pMapMarker->SetVisible(m_bMarkerVisible);
    m_pMapMarker->SetLayer(m_ptMarker.y + 0x5FFF);
    m_bMarkerOnMap = m_bMarkerVisible;
}
