// CArmyFormation: the twelve division slots of an army formation (offset, facing, division formation
// and order type) and the slot geometry.
#pragma once

#include <cmath>

#include "Math/Orientation.h"
#include "Math/Pt2i.h"

class CArmyFormation {
public:
    static constexpr int SLOT_COUNT = 12;
    static constexpr int DEFAULT_ORDER_TYPE = 512;

    // Slot i on one line across the facing: x = 0, -100, 100, -200, ... -600.
    explicit CArmyFormation(int nID) : m_nID(nID)
    {
        for (int i = 0; i < SLOT_COUNT; ++i) m_SlotPositions[i] = CPt2i((i % 2 ? -1 : 1) * ((i + 1) / 2) * 100, 0);
    }

    int GetID() const { return m_nID; }

    // The slot's facing turned by the given facing.
    COrientation GetSlotFacing(int nSlot, const COrientation& facing) const { return m_SlotFacings[nSlot] + facing; }
    void SetSlotFacing(int nSlot, const COrientation& facing) { m_SlotFacings[nSlot] = facing; }
    // The slot's position, widened across the facing (not for the fixed layouts), turned by the
    // facing and scaled.
    CPt2i GetSlotOffset(int nSlot, const COrientation& facing, float fScale) const
    {
        double x = m_SlotPositions[nSlot].x;
        const double y = m_SlotPositions[nSlot].y;
        if (!IsFixedLayout(m_nID)) x = std::trunc(x * double(1.6f));
        const double a = double(facing.GetAngle()) * 0.0174532925199433;
        const double xt = std::floor(x * std::cos(a) - y * std::sin(a) + 0.5);
        const double yt = std::floor(x * std::sin(a) + y * std::cos(a) + 0.5);
        return CPt2i(int(std::trunc(xt * double(fScale))), int(std::trunc(yt * double(fScale))));
    }
    void SetSlotPosition(int nSlot, const CPt2i& position) { m_SlotPositions[nSlot] = position; }
    const CPt2i& GetSlotPosition(int nSlot) const { return m_SlotPositions[nSlot]; }

    // The castle layouts and the special field battle's formations keep their shape.
    static bool IsFixedLayout(int nID)
    {
        switch (nID) {
        case -1: case 38: case 39: case 40: case 41: case 42: case 43: case 44: case 45:
        case 46: case 47: case 48: case 49: case 133: case 134:
            return true;
        default:
            return false;
        }
    }

    int m_SlotDivFormations[SLOT_COUNT] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    int m_SlotOrderTypes[SLOT_COUNT] = {512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512};

private:
    int m_nID;
    CPt2i m_SlotPositions[SLOT_COUNT];
    COrientation m_SlotFacings[SLOT_COUNT];
};
