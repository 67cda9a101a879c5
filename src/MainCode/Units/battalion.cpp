// CBattalion: the battalion's frame step, its position over its units and its sums over them.
#include "MainCode/Units/battalion.h"

#include <algorithm>
#include <cstdlib>

#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/BattFormation.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "System/Log.h"

namespace {

constexpr int KIND_COUNT = 8;
constexpr double KIND_SCALE[KIND_COUNT] = {1.25, 1.25, 2.7, 1.0, 5.0, 1.0, 1.0, 3.0};
constexpr int DOUBLED_KIND = 3;
// How far a unit may stand from its slot before it pulls the battalion's position.
constexpr int SLOT_SLACK = 10;

} // namespace

int CBattalion::Action()
{
    RecomputePosition();
    if (B3D_GetFrameCounter() % 8 != m_nBattalionNo)
        return 1;
    if ((m_pDivision && m_pDivision->m_nSpecialState != -1) || m_bOutOfPlay || !m_bIsStillInTheBattlefield)
        return 0;
    if (m_Units.GetCount(true, true, -1) == 0) {
        LOG_Write(LOG_LEVEL_WARNING, "[CBattalion::Action] m_bIsStillInTheBattlefield is true, but GetCount(true) is zero\n");
        return 0;
    }
    UpdateStatus();
    m_bHoldActive = m_nHoldPasses >= 1;
    if (m_bHoldActive)
        --m_nHoldPasses;
    m_nPassCounter = m_nPassCounter == 4 ? 0 : m_nPassCounter + 1;
    return 1;
}

double CBattalion::GetFormationScale() const
{
    const double dScale = m_pDivision && m_pDivision->m_nNumber == 0 ? 0.9 : 1.25;
    return dScale * (m_nKind >= 0 && m_nKind < KIND_COUNT ? KIND_SCALE[m_nKind] : 1.0);
}

CPt2i CBattalion::GetSlotPoint(const CUnit& unit) const
{
    if (m_pFormation == nullptr || unit.m_nIndex < 0 || unit.m_nIndex >= CBattFormation::SLOT_COUNT)
        return m_ptPosition;
    const float fScale = static_cast<float>(GetFormationScale());
    return m_ptPosition + m_pFormation->GetSlotOffset(unit.m_nIndex, m_Action.m_Facing, fScale);
}

void CBattalion::RecomputePosition()
{
    const CPt2i point = m_Action.GetPosition();
    if (point == PT2I_NONE)
        return;
    const float fScale = static_cast<float>(GetFormationScale());
    long long nSumX = 0, nSumY = 0;
    int nCount = 0;
    const CUnit* pOnly = nullptr;
    for (const CUnit* pUnit : m_Units) {
        if (pUnit->m_bRouted || pUnit->m_bBeingRemoved)
            continue;
        ++nCount;
        pOnly = pUnit;
        if (m_bIdle)
            continue;
        const bool bHasSlot = m_pFormation && pUnit->m_nIndex >= 0 && pUnit->m_nIndex < CBattFormation::SLOT_COUNT;
        const CPt2i place = point + (bHasSlot ? m_pFormation->GetSlotOffset(pUnit->m_nIndex, m_Action.m_Facing, fScale)
                                              : CPt2i());
        const long long dx = place.x - static_cast<long long>(pUnit->GetPosition().x);
        const long long dy = place.y - static_cast<long long>(pUnit->GetPosition().y);
        if (std::llabs(dx) > SLOT_SLACK || std::llabs(dy) > SLOT_SLACK) {
            nSumX += dx;
            nSumY += dy;
        }
    }
    if (nCount == 0)
        return;
    CPt2i position = nCount == 1 ? pOnly->GetPosition()
                                 : CPt2i(static_cast<int>(point.x - nSumX / nCount),
                                         static_cast<int>(point.y - nSumY / nCount));
    if (m_pBattlefield) {
        // A battlefield without free ground nearby leaves the point as computed.
        const CPt2i freePoint = m_pBattlefield->FindFreePoint(position, nullptr, 10000, true);
        if (freePoint != PT2I_NONE)
            position = freePoint;
    }
    m_ptPosition = position;
}

void CBattalion::UpdateStatus()
{
    int nActive = 0, nFighting = 0;
    for (const CUnit* pUnit : m_Units) {
        if (!pUnit->m_bActive)
            continue;
        ++nActive;
        nFighting += pUnit->m_bEngaged ? 1 : 0;
    }
    m_bHasActiveUnits = nActive > 0;
    m_bEngaged = nActive > 0 && nFighting * 5 >= nActive;
    m_nZoneThreshold = std::max(1, m_nUnitsInPlay / 3);
}

int CBattalion::GetFightingValue(bool bUnroutedOnly) const
{
    long long nSum = 0;
    for (const CUnit* pUnit : m_Units)
        if (!bUnroutedOnly || !pUnit->m_bRouted)
            nSum += pUnit->GetStrength();
    nSum *= m_nKind == DOUBLED_KIND ? 2 : 1;
    return static_cast<int>(std::clamp<long long>(nSum, 0, 0x7fffffff));
}

int CBattalion::GetStrengthValue(bool bUnroutedOnly) const
{
    long long nSum = 0;
    for (const CUnit* pUnit : m_Units)
        if (!bUnroutedOnly || !pUnit->m_bRouted)
            nSum += pUnit->m_nSecondValue;
    nSum *= m_nKind == DOUBLED_KIND ? 2 : 1;
    return static_cast<int>(std::clamp<long long>(nSum, -0x7fffffffLL, 0x7fffffffLL));
}

int CBattalion::GetCombatValue(bool bActiveOnly, bool bUnroutedOnly) const
{
    long long nFirst = 0, nSecond = 0;
    for (const CUnit* pUnit : m_Units) {
        if ((bActiveOnly && !pUnit->m_bActive) || (bUnroutedOnly && pUnit->m_bRouted))
            continue;
        nFirst += pUnit->m_nStrengthBase;
        nSecond += pUnit->m_nSecondValue;
    }
    return static_cast<int>(std::clamp<long long>((nFirst + nSecond) / 2, -0x7fffffffLL, 0x7fffffffLL));
}

void CBattalion::RefreshUnitMorale()
{
    for (CUnit* pUnit : m_Units)
        if (pUnit->m_bAlive)
            pUnit->UpdateMoraleFactor();
}
