// CArmy: division-wide operations: the battlefield factor, division popups, rectangles, ready divisions,
// friendly units near a point, the sound hand-over and the charge and engagement of a castle's structure.
#include "MainCode/Army/Army.h"

#include <algorithm>
#include <memory>

#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Units/BattList.h"
#include "MainCode/Units/DivList.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Order.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/UnitList.h"
#include "MainCode/Units/battalion.h"
#include "Math/MathUtil.h"

// Works over the whole division list, from rectangles and sound to searches for a usable division
// or for units near a point, and sends single divisions to a structure. OrderDivisionCharge and
// OrderDivisionEngage differ in distances, formation, facing and hold time, and share
// OrderDivisionAtStructure. That method works out the point, passes the order through
// GiveOrderToDivision and then sets the plan fields on the division. The battlefield factor is
// refreshed on each call and keeps its last value while there is no battlefield.
double CArmy::GetBattlefieldFactor()
{
    if (m_pBattlefield == nullptr) return m_dBattlefieldFactor;
    // In single precision, as the projectiles take the same value as a percentage.
    const float fFactor = m_pBattlefield->GetWeatherParams().GetCurrentSet().m_fVisibility;
    // Cuts to whole percent instead of rounding: a visibility of 0.756 becomes 75 and then 0.75.
    m_dBattlefieldFactor = static_cast<int>(fFactor * 100.0f) * 0.01;
    return m_dBattlefieldFactor;
}

void CArmy::AddDivisionPopupMessage(int nTextId, const CPerson* pCommander)
{
    m_PopupMessages.Add(std::make_unique<CPopupMessageData>(46, pCommander, 0, -1, -1, nTextId).release());
}

std::vector<CRect> CArmy::GetDivisionRects() const
{
    std::vector<CRect> rects;
    rects.reserve(m_Divisions.size());
    for (const auto& pDivision : m_Divisions) rects.push_back(pDivision->GetCoreRect());
    return rects;
}

CRect CArmy::GetDivisionsBoundingRect() const
{
    CRect bounds;
    // A division without a battalion on the field has an empty rectangle, which the union leaves out.
    for (const auto& pDivision : m_Divisions) bounds.UnionWith(pDivision->GetCoreRect());
    return bounds;
}

// Returns null when no division qualifies. Division 0, which GetGeneralUnit searches for the
// general, is left out, as are routed, weak, threatened and already planned divisions.
CDivision* CArmy::FindNearestReadyDivision(const CPt2i& point, int nRadius) const
{
    CDivision* pNearest = nullptr;
    int nBest = 0;
    for (const auto& pDivision : m_Divisions) {
        const CDivision& division = *pDivision;
        if (division.m_bRouted || division.m_nNumber == 0 || division.GetStrength(false) < 0.3 ||
            division.m_nThreatLevel >= 2 || division.HasTimedPlanMark())
            continue;
        const int d = MATH_GetPointDistance(division.GetCoreRect().GetCenter(), point);
        // The limit of 10000 holds even when the caller passes a larger radius. With equal
        // distances the division earlier in the list stays chosen.
        if (d <= nRadius && d < 10000 && (pNearest == nullptr || d < nBest)) {
            nBest = d;
            pNearest = pDivision.get();
        }
    }
    return pNearest;
}

// Appends to the list without clearing it, so the caller clears it first. Units come from the
// single division nearest the point, which means fewer than n may be added even if other divisions
// stand close by.
void CArmy::CollectFriendlyUnits(int n, const CPt2i& point, CUnitList& list, int nRadius) const
{
    CDivList own;
    for (const auto& pDivision : m_Divisions) own.Add(pDivision.get());
    const CDivision* pNearest = own.FindClosestInArc(point, true, true, nRadius, -1, 360, m_Facing);
    if (pNearest == nullptr || n <= 0) return;
    // Battalions are taken from a copy, so the division keeps its own list.
    CBattList battalions = pNearest->m_Battalions;
    int nAdded = 0;
    while (nAdded < n) {
        const CBattalion* pBattalion = battalions.TakeNearest(point, nRadius);
        if (pBattalion == nullptr) return;
        for (CUnit* pUnit : pBattalion->m_Units) {
            // Tested before each unit, so the list grows by n at most even in the middle of a
            // battalion.
            if (nAdded == n) return;
            if (pUnit->IsUnavailable()) continue;
            list.Add(pUnit);
            ++nAdded;
        }
    }
}

void CArmy::SetSound(CSoundX* pSound, int nValue)
{
    m_Drum.SetSoundManager(pSound, nValue);
    for (const auto& pDivision : m_Divisions) {
        pDivision->m_pSoundManager = pSound;
        pDivision->SetSound(nValue);
    }
}

void CArmy::OrderDivisionCharge(CDivision* pDivision, CTerrain* pStructure, int nMode)
{
    // Gives the order when the tick is a multiple of 4, so tick 8 passes and tick 9 does not.
    // OrderDivisionEngage has no such gate and leaves m_pAssignedStructure alone.
    if (m_nAITick % 4 != 0 || pDivision == nullptr || pStructure == nullptr) return;
    OrderDivisionAtStructure(*pDivision, *pStructure, nMode, 30, 1000, 17, true, 500);
    pDivision->m_pAssignedStructure = pStructure;
}

void CArmy::OrderDivisionEngage(CDivision* pDivision, CTerrain* pStructure, int nMode)
{
    if (pDivision == nullptr || pStructure == nullptr) return;
    OrderDivisionAtStructure(*pDivision, *pStructure, nMode, 100, 700, 15, false, 50);
}

void CArmy::OrderDivisionAtStructure(CDivision& division, CTerrain& structure, int nMode, int nBack, int nKeepLimit,
                                     int nFormationId, bool bFaceAway, int nHoldTicks)
{
    const COrientation orientation = structure.GetOrientation();
    CPt2i back;
    // The offset runs along the structure's orientation and is subtracted, so the division is sent
    // nBack behind the defence point as seen in that direction: 30 for a charge, 100 for an
    // engagement. The clamp then pulls a point beyond the edge back onto the field.
    back.SetFromOrientation(orientation, nBack, true);
    CPt2i point = structure.GetDefencePoint() - back;
    if (m_pBattlefield != nullptr)
        point = CPt2i(std::clamp(point.x, 0, m_pBattlefield->GetWidth()),
                      std::clamp(point.y, 0, m_pBattlefield->GetHeight()));
    // A near charge needs a fresh division of the low classes close enough to the point.
    if (nMode == 1 &&
        (!division.IsLowTypeAndFresh() || MATH_GetPointDistance(division.GetPosition(), point) > nKeepLimit))
        nMode = 2;
    // The mode may have dropped from 1 to 2 by now, but facing and formation stay as the caller
    // asked.
    const COrientation facing = bFaceAway ? orientation.GetOpposite() : orientation;
    GiveOrderToDivision(division, std::make_unique<COrder>(nMode, point, nFormationId, facing).release(), true, true,
                        false);
    // Set after the order has been given. The plan flags are replaced, not merged, so an earlier
    // plan such as flag guard ends here.
    division.m_bHandsOff = true;
    division.m_bActionDone = false;
    division.m_nPlanFlags = 0x4000;
    division.m_nArmyHoldOff = nHoldTicks;
}
