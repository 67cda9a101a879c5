// CArmy: the army's position, taken from where its line divisions stand and where they are bound.
#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/Division.h"

namespace {

constexpr int ARMY_POSITION_FIELD_MARGIN = 750;

// Tier 1: moving into the formation and not held; tier 2: not held; tier 3: any line division.
bool PassesTier(const CDivision& division, int nTier)
{
    if (nTier == 1) return division.m_bFormationFlag && (division.m_nPlanFlags & (0x4000 | 0x1)) == 0;
    if (nTier == 2) return (division.m_nPlanFlags & 0x1) == 0;
    return true;
}

} // namespace

// Tries the tiers from strict to loose and stops at the first that holds a division. Besides
// returning the position it stores it, and with two or more divisions it also rewrites
// m_ptFormationShift, so a call changes the army's state.
CPt2i CArmy::CalculatePosition()
{
    bool bFound = false;
    for (int nTier = 1; nTier <= 3 && !bFound; ++nTier) {
        int n = 0;
        CPt2i sumTargets(0, 0);
        CPt2i sumOffsets(0, 0);
        const CDivision* pOnly = nullptr;
        for (const auto& pDivision : m_Divisions) {
            const CDivision& division = *pDivision;
            if (division.m_nNumber < 1 || division.m_nNumber > 11 || division.m_bRouted) continue;
            if (!PassesTier(division, nTier)) continue;
            ++n;
            pOnly = &division;
            sumTargets = sumTargets + division.m_CurrentOrder.m_ptTarget;
            sumOffsets = sumOffsets + (division.m_CurrentOrder.m_ptTarget - division.GetPosition());
        }
        if (n == 0) continue;
        bFound = true;
        if (n == 1) {
            // A lone division gives its own position, and the formation shift keeps its earlier
            // value.
            m_ptPosition = pOnly->GetPosition();
            continue;
        }
        const CPt2i shift(sumTargets.x / n - m_ptOrigin.x, sumTargets.y / n - m_ptOrigin.y);
        const int nQuadrant = FacingQuadrantOf(m_Facing);
        // Tier 1 renews both components of the shift. The looser tiers renew only the one picked
        // by the facing quadrant, or both when the quadrant is negative.
        const bool bAcrossX = nTier == 1 || nQuadrant == 1 || nQuadrant == 3 || nQuadrant < 0;
        const bool bAcrossY = nTier == 1 || nQuadrant == 0 || nQuadrant == 2 || nQuadrant < 0;
        if (bAcrossX) m_ptFormationShift.x = shift.x;
        if (bAcrossY) m_ptFormationShift.y = shift.y;
        // With both components renewed this comes to the mean position of the counted divisions:
        // origin (5000, 5000), mean target (5400, 5200) and mean way left (100, 50) give (5300,
        // 5150).
        m_ptPosition = m_ptOrigin + m_ptFormationShift - CPt2i(sumOffsets.x / n, sumOffsets.y / n);
    }
    if (!bFound) {
        // With no line division left, division 0 stands for the army, and the origin does if that
        // one is missing or routed.
        const CDivision* pGeneral = GetDivisionById(0);
        m_ptPosition = pGeneral != nullptr && !pGeneral->m_bRouted ? pGeneral->GetPosition() : m_ptOrigin;
    }
    if (m_pBattlefield != nullptr) {
        CRect inner = m_pBattlefield->GetBounds();
        inner.Deflate(ARMY_POSITION_FIELD_MARGIN, ARMY_POSITION_FIELD_MARGIN);
        m_ptPosition = inner.ClampPoint(m_ptPosition);
    }
    return m_ptPosition;
}
