// CArmy: recording the divisions' current layout as a new army formation of the army's own list.
#include <cmath>
#include <cstdio>
#include <memory>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/Division.h"
#include "Math/RandStream.h"

namespace {

// Also the size of abFilled, so the recording covers division numbers 0 to 11 and no others.
constexpr int ARMY_FORMATION_REBUILD_LINE_DIVISIONS = 12;
constexpr float FIELD_SCALE = 1.6f;
constexpr float CASTLE_SCALE = 1.0f;
constexpr float RECORDED_IN_PLACE_RATIO = 0.8f;
constexpr int FILL_WIDTH = 2400;
constexpr int FILL_DEPTH = 800;
constexpr int FILL_ORDER_TYPE = 2;
constexpr int FILL_DIV_FORMATION = 16;
// The conditions keep whole numbers: the shares go in as hundredths.
constexpr float SHARE_UNITS = 100.0f;

float NormalizedDegrees(float f)
{
    // fmod keeps the sign of its argument, so a negative angle needs a full turn added: -90
    // becomes 270, and 450 becomes 90.
    f = std::fmod(f, 360.0f);
    return f < 0.0f ? f + 360.0f : f;
}

// Slot coordinates (x across the front, y in depth) and field points of an army facing a way, its reference
// point at the origin. A slot's x is widened by the scale on the field, as the formation's slot offsets are.
class CSlotFrame {
public:
    CSlotFrame(const CPt2i& origin, const COrientation& facing, float fScale)
        : m_Origin(origin), m_fFacing(facing.GetAngle()), m_fScale(fScale)
    {
    }
    // The inverse of ToField: the turn is undone first and only then is x divided by the scale,
    // since the scale applies across the front and not along a field axis. On the field, 800
    // across becomes slot x 500.
    CPt2i ToSlot(const CPt2i& point) const
    {
        const CPt2i d = point - m_Origin;
        const CPt2i back = FORMATION_TurnAndScale(d.x, d.y, -m_fFacing, 1.0f);
        return CPt2i(static_cast<int>(std::lround(static_cast<float>(back.x) / m_fScale)), back.y);
    }
    CPt2i ToField(const CPt2i& slot) const
    {
        // Widened before the turn, while x still runs across the front: slot x 500 becomes 800 at
        // scale 1.6. Depth is never scaled.
        const int x = FORMATION_TruncToInt(static_cast<float>(slot.x) * m_fScale);
        return m_Origin + FORMATION_TurnAndScale(x, slot.y, m_fFacing, 1.0f);
    }

private:
    CPt2i m_Origin;
    float m_fFacing;
    float m_fScale;
};

} // namespace

// Tells whether a division's facing, measured from the army's own, rules it out for its sector
// row. With the army at 90 degrees and the division at 10, the difference is -80, which becomes
// 280 and rules it out in rows 0 and 1. Rows 2 and 3 and places outside the sectors never rule a
// division out.
bool CArmy::IsLeftOutOfRecording(const CDivision& division) const
{
    const int s = FindSector(division.GetPosition());
    if (s < 0) return false;
    const int b = s / SECTOR_COLUMNS;
    const float f = NormalizedDegrees(division.GetFacing().GetAngle() - m_Facing.GetAngle());
    if (b >= 4) return f >= 80.0f && f <= 200.0f;
    if (b <= 1) return f >= 160.0f && f <= 280.0f;
    return false;
}

bool CArmy::RebuildFormationFromPositions()
{
    if (m_pBattlefield == nullptr) return false;
    const int nCount = m_OwnFormationList.GetCount();
    // Ids run on from the base by the list's length: the first recording gets base + 1, and with
    // three in the list the next gets base + 4.
    const int nId = m_nFormationIdBase + (nCount == 0 ? 1 : nCount + 1);
    // Must be read before the new formation is added at the end, or it would become its own
    // parent.
    CArmyFormation* pParent = nCount > 0 ? m_OwnFormationList.back() : nullptr;
    auto pNew = std::make_unique<CArmyFormation>(nId);
    const bool bCastle = m_bDefender || m_bAttacker || m_bBesieger;
    const CSlotFrame frame(m_ptOrigin, m_Facing, bCastle ? CASTLE_SCALE : FIELD_SCALE);
    pNew->m_nStage = m_pFormation != nullptr ? m_pFormation->m_nStage : 0;
    pNew->m_RecordedFacing = m_Facing;
    pNew->m_nRecordedTerrain = m_pBattlefield->GetTerrainId();
    pNew->m_fInPlaceRatio = RECORDED_IN_PLACE_RATIO;

    const CRect bounds = m_pBattlefield->GetBounds();
    bool abFilled[ARMY_FORMATION_REBUILD_LINE_DIVISIONS] = {};
    CPt2i sum(0, 0);
    int nFilled = 0;
    for (int n = 0; n < ARMY_FORMATION_REBUILD_LINE_DIVISIONS; ++n) {
        // Slot 0 is not refilled by the second loop, so when the general's division is missing or
        // skipped this zero position is what stays recorded for it.
        pNew->SetSlotPosition(n, CPt2i(0, 0));
        const CDivision* pDivision = GetDivisionById(n);
        if (pDivision == nullptr) continue;
        // Taken before the skip tests, so a slot 0 that is passed over still records its
        // division's formation. For slots 1 to 11 the filling loop overwrites it.
        pNew->m_SlotDivFormations[n] = pDivision->GetFormationId();
        if (pDivision->m_bRouted || !pDivision->m_bInPlay || !bounds.Contains(pDivision->GetPosition()) ||
            IsLeftOutOfRecording(*pDivision))
            continue;
        const CPt2i slot = frame.ToSlot(pDivision->GetPosition());
        pNew->SetSlotPosition(n, slot);
        abFilled[n] = true;
        sum = sum + slot;
        ++nFilled;
    }
    // The mean of the recorded slots, slot 0 included, in slot coordinates. With nothing recorded
    // it is the army's reference point, which also avoids dividing by zero.
    const CPt2i centre = nFilled > 0 ? CPt2i(sum.x / nFilled, sum.y / nFilled) : CPt2i(0, 0);
    for (int n = 1; n < ARMY_FORMATION_REBUILD_LINE_DIVISIONS; ++n) {
        if (abFilled[n]) continue;
        // Each unfilled slot takes two draws from the main stream, x before y. Changing their
        // number or order changes what later users of that stream receive.
        const int x = MATH_RandInt(centre.x - FILL_WIDTH / 2, centre.x + FILL_WIDTH / 2, RAND_STREAM_MAIN);
        const int y = MATH_RandInt(centre.y - FILL_DEPTH / 2, centre.y + FILL_DEPTH / 2, RAND_STREAM_MAIN);
        // The battlefield's bounds are in field coordinates, so the drawn point is turned into a
        // field point, clamped there and turned back into a slot.
        pNew->SetSlotPosition(n, frame.ToSlot(bounds.ClampPoint(frame.ToField(CPt2i(x, y)))));
        pNew->m_SlotOrderTypes[n] = FILL_ORDER_TYPE;
        pNew->m_SlotDivFormations[n] = FILL_DIV_FORMATION;
    }

    // Links both ways: the new formation keeps its parent's id, and the parent gets the child's id
    // together with a condition holding the army's present readings. The first recording has no
    // parent and so no condition.
    if (pParent != nullptr) {
        pNew->m_nParentId = pParent->m_nId;
        pParent->m_IntValues.push_back(nId);
        auto pCondition = std::make_shared<CBattleConditionFormation>();
        // The position in this array is the index under which the condition stores each reading.
        // Shares are cut off, not rounded: 0.375 is stored as 37.
        const int anValues[CBattleConditionFormation::VALUE_COUNT] = {
            m_nFrontGap,
            m_nGapCentre,
            m_nGapBands15,
            m_nGapHighFlank,
            static_cast<int>(m_fCentreShare * SHARE_UNITS),
            static_cast<int>(m_fLowFlankShare * SHARE_UNITS),
            static_cast<int>(m_fHighFlankFrontShare * SHARE_UNITS),
            m_nAssessment};
        for (int i = 0; i < CBattleConditionFormation::VALUE_COUNT; ++i) pCondition->m_nValues[i] = anValues[i];
        pCondition->m_nExtraValue = pParent->m_nId;
        pCondition->m_nTargetFormationId = nId;
        pParent->AddConditionFormation(pCondition);
    }
    char szName[CFormation::NAME_SIZE];
    std::snprintf(szName, sizeof szName, "dBase Formation %d", nId);
    pNew->SetName(szName);
    // The list holds a plain pointer and m_OwnedFormations holds the ownership. The pointer has to
    // be taken first, as pNew is empty after the move.
    m_OwnFormationList.Add(pNew.get());
    m_OwnedFormations.push_back(std::move(pNew));
    return true;
}
