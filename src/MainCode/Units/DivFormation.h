// CDivFormation: a division formation: four battalion slots (offset, facing, battalion formation).
#pragma once

#include "MainCode/Units/Formation.h"
#include "Math/Orientation.h"
#include "Math/Pt2i.h"

class CDivFormation : public CFormation {
public:
    static constexpr int SLOT_COUNT = 4;
    // The one division formation whose slots are not widened.
    static constexpr int UNSCALED_ID = 5;

    // Slots on one line across the facing: x = 0, -100, 100, -200.
    explicit CDivFormation(int nId);
    explicit CDivFormation(SFormationToRead toRead) : CFormation(toRead) {}

    bool Write(CFile& file) const override;
    // Version 3.
    bool Read(CFile& file) override;

    // Widened by 1.25 (not formation 5), turned by the facing and scaled.
    CPt2i GetSlotOffset(int nSlot, const COrientation& facing, float fScale) const
    {
        const CPt2i& pt = m_SlotPositions[nSlot];
        return FORMATION_TurnAndScale(pt.x, pt.y, facing.GetAngle(), m_nId != UNSCALED_ID ? fScale * 1.25f : fScale);
    }
    COrientation GetSlotFacing(int nSlot, const COrientation& facing) const { return m_SlotFacings[nSlot] + facing; }
    const CPt2i& GetSlotPosition(int nSlot) const { return m_SlotPositions[nSlot]; }
    void SetSlotPosition(int nSlot, const CPt2i& position) { m_SlotPositions[nSlot] = position; }
    void SetSlotFacing(int nSlot, const COrientation& facing) { m_SlotFacings[nSlot] = facing; }
    // The first follow-up id, 0 when there is none.
    int GetFirstFollowUpId() const { return m_IntValues.empty() ? 0 : m_IntValues.front(); }

    int m_SlotBattFormations[SLOT_COUNT] = {1, 1, 1, 1};

private:
    CPt2i m_SlotPositions[SLOT_COUNT];
    COrientation m_SlotFacings[SLOT_COUNT];
};
