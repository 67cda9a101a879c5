// CBattFormation: a battalion formation: twenty unit slots (offset and facing) and the stored width and depth.
#pragma once

#include "MainCode/Units/Formation.h"
#include "Math/Orientation.h"
#include "Math/Pt2i.h"

class CBattFormation : public CFormation {
public:
    static constexpr int SLOT_COUNT = 20;

    // Slot 0 (the leader) at (0, -30), slots 1 to 19 in one row behind it at y = 30.
    explicit CBattFormation(int nId);
    explicit CBattFormation(SFormationToRead toRead) : CFormation(toRead) {}

    bool Write(CFile& file) const override;
    // Version 5; the width and depth are taken as stored.
    bool Read(CFile& file) override;

    // Turned by the facing and scaled; battalion slots are never widened.
    CPt2i GetSlotOffset(int nSlot, const COrientation& facing, float fScale) const
    {
        const CPt2i& pt = m_SlotPositions[nSlot];
        return FORMATION_TurnAndScale(pt.x, pt.y, facing.GetAngle(), fScale);
    }
    const CPt2i& GetSlotPosition(int nSlot) const { return m_SlotPositions[nSlot]; }
    const COrientation& GetSlotFacing(int nSlot) const { return m_SlotFacings[nSlot]; }
    void SetSlotPosition(int nSlot, const CPt2i& position) { m_SlotPositions[nSlot] = position; }
    void SetSlotFacing(int nSlot, const COrientation& facing) { m_SlotFacings[nSlot] = facing; }
    int GetWidth() const { return m_nWidth; }
    int GetDepth() const { return m_nDepth; }
    // The extents of the slots (largest minus smallest coordinate, plus 10) into the width and depth.
    void ComputeSize();

private:
    int m_nDepth = 70;
    int m_nWidth = 550;
    CPt2i m_SlotPositions[SLOT_COUNT];
    COrientation m_SlotFacings[SLOT_COUNT];
};
