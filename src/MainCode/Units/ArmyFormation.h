// CArmyFormation: an army formation: twelve division slots (offset, facing, division formation, order type,
// commander kinds and marker) and what a custom formation was saved with.
#pragma once

#include <cstdint>

#include "MainCode/Units/Formation.h"
#include "Math/Orientation.h"
#include "Math/Pt2i.h"
#include "Math/Rect.h"

class CArmyFormation : public CFormation {
public:
    static constexpr int SLOT_COUNT = 12;
    static constexpr int COMMANDER_KIND_COUNT = 4;
    static constexpr int DEFAULT_ORDER_TYPE = 512;
    // Where a formation of the formation database counts the battles it was recorded in: m_nAttrList entries.
    static constexpr int WIN_COUNT_ENTRY = 0;
    static constexpr int LOSS_COUNT_ENTRY = 1;
    // How far outside the bounds a slot point may lie in the fit test.
    static constexpr int FIT_MARGIN = 3000;

    // Slot i on one line across the facing: x = 0, -100, 100, -200, ... -600.
    explicit CArmyFormation(int nId);
    explicit CArmyFormation(SFormationToRead toRead) : CFormation(toRead) { m_fInPlaceRatio = 1.0f; }

    bool Write(CFile& file) const override;
    // Versions 11 to 13; what an older version lacks keeps its value.
    bool Read(CFile& file) override;

    // The slot's position, widened across the facing by 1.6 (not the castle and special field
    // layouts), turned by the facing and scaled.
    CPt2i GetSlotOffset(int nSlot, const COrientation& facing, float fScale) const;
    // The slot's facing turned by the given facing.
    COrientation GetSlotFacing(int nSlot, const COrientation& facing) const { return m_SlotFacings[nSlot] + facing; }
    void SetSlotFacing(int nSlot, const COrientation& facing) { m_SlotFacings[nSlot] = facing; }
    void SetSlotPosition(int nSlot, const CPt2i& position) { m_SlotPositions[nSlot] = position; }
    const CPt2i& GetSlotPosition(int nSlot) const { return m_SlotPositions[nSlot]; }
    // Every slot point lies inside the bounds grown by FIT_MARGIN on each side.
    bool FitsInRect(const COrientation& facing, float fScale, const CPt2i& position, const CRect& bounds) const;
    // The first slot with the marker, -1 when none has it.
    int FindSlotByMarker(uint8_t nMarker) const;
    // Copies the base fields but the parent and conditions, and every slot; appends the other's
    // follow-up ids. The recorded facing, source formation and recorded terrain stay.
    void SetEqualTo(const CArmyFormation& other);

    // Castle formations (and id -1); nId -1 tests this formation's own id.
    bool IsSpecialLayout(int nId = -1) const { return IsSpecialLayoutId(nId == -1 ? m_nId : nId); }
    // The special field battle's formations; nId -1 tests this formation's own id.
    bool IsSpecialFieldBattle(int nId = -1) const { return IsSpecialFieldBattleId(nId == -1 ? m_nId : nId); }
    static bool IsSpecialLayoutId(int nId) { return nId == -1 || (nId >= 38 && nId <= 49 && nId != 43); }
    static bool IsSpecialFieldBattleId(int nId) { return nId == 43 || nId == 133 || nId == 134; }
    static bool IsNumberedId(int nId) { return nId >= 1 && nId <= 12; }

    int m_nSlotCommanderKinds[SLOT_COUNT][COMMANDER_KIND_COUNT];
    uint8_t m_nSlotMarkers[SLOT_COUNT] = {};
    COrientation m_RecordedFacing;
    int m_nSourceFormationId = -1;
    int m_SlotDivFormations[SLOT_COUNT] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    int m_SlotOrderTypes[SLOT_COUNT] = {512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512};
    int m_nRecordedTerrain = -1;

private:
    CPt2i m_SlotPositions[SLOT_COUNT];
    COrientation m_SlotFacings[SLOT_COUNT];
};
