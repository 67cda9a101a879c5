// CBattFormation: the battalion formation record (version 5) and its size.
#include "MainCode/Units/BattFormation.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"

namespace {
// Builds, measures and stores the slots of a battalion formation. The record is the base
// formation's, followed by its own version number, the slots and the size, and Read takes these in
// the order Write puts them. The size is held apart from the slots, so after a slot is moved it
// stays as it was until ComputeSize is called.
constexpr const char* BATT_FORMATION_RECORD_NAME = "Battalion formation";
constexpr int BATT_FORMATION_VERSION = 5;
} // namespace

CBattFormation::CBattFormation(int nId) : CFormation(nId)
{
    m_SlotPositions[0] = CPt2i(0, -30);
    // Integer division fans the row out from the middle: slot 1 gets x = 0, slot 2 gets 30, slot 3
    // gets -30, up to 270 for slot 18 and -270 for slot 19.
    for (int i = 1; i < SLOT_COUNT; ++i) m_SlotPositions[i] = CPt2i((i % 2 ? -1 : 1) * (i / 2) * 30, 30);
    SetNumberedName(nId);
}

void CBattFormation::ComputeSize()
{
    // Measured from the true extremes of the slots, also for slots that all lie left of x = -1.
    int nMinX = INT_MAX, nMaxX = INT_MIN, nMinY = INT_MAX, nMaxY = INT_MIN;
    for (const CPt2i& pt : m_SlotPositions) {
        nMinX = std::min(nMinX, pt.x);
        nMaxX = std::max(nMaxX, pt.x);
        nMinY = std::min(nMinY, pt.y);
        nMaxY = std::max(nMaxY, pt.y);
    }
    // The difference is taken in 64 bits because two far-apart ints can overflow it. The
    // constructor's slots span -270 to 270 and -30 to 30, giving 550 by 70, the same as the
    // members' initial values.
    m_nWidth = int(int64_t(nMaxX) - nMinX + 10);
    m_nDepth = int(int64_t(nMaxY) - nMinY + 10);
}

bool CBattFormation::Write(CFile& file) const
{
    CFormation::Write(file);
    file.WriteValue(int32_t(BATT_FORMATION_VERSION));
    for (int i = 0; i < SLOT_COUNT; ++i) {
        m_SlotPositions[i].Write(file);
        m_SlotFacings[i].Write(file);
    }
    file.WriteValue(int32_t(m_nWidth));
    file.WriteValue(int32_t(m_nDepth));
    return true;
}

bool CBattFormation::Read(CFile& file)
{
    const unsigned nStart = file.GetPosition();
    if (!CFormation::Read(file)) return RECORD_Fail(file, BATT_FORMATION_RECORD_NAME, nStart, "base record does not read");
    const unsigned nVersionAt = file.GetPosition();
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return RECORD_Fail(file, BATT_FORMATION_RECORD_NAME, nVersionAt, "cut short");
    if (nVersion != BATT_FORMATION_VERSION) return RECORD_FailVersion(file, BATT_FORMATION_RECORD_NAME, nVersionAt, nVersion);
    // Each slot's position and facing, then the width and depth.
    constexpr size_t SLOT_BYTES = 8 + COrientation::RECORD_BYTES;
    // Slots and size are read in one piece, so a record cut short here fails before any slot
    // changes. The last 8 bytes are the width and depth.
    uint8_t bytes[SLOT_COUNT * SLOT_BYTES + 8];
    if (!file.Read(bytes, sizeof bytes)) return RECORD_Fail(file, BATT_FORMATION_RECORD_NAME, nVersionAt, "cut short");
    // The callback does nothing, as a slot in this record holds only its position and facing.
    if (!RECORD_Need(file, CFormationFields::TakeSlots(bytes, SLOT_BYTES, file, m_SlotPositions, m_SlotFacings,
                                                       [](int, CFormationFields&) {})))
        return RECORD_Fail(file, BATT_FORMATION_RECORD_NAME, nVersionAt, "slot facing broken or slot beyond any battlefield");
    CFormationFields fields(bytes + SLOT_COUNT * SLOT_BYTES);
    // Width comes before depth in the record, the reverse of their order in the class.
    m_nWidth = fields.Take<int32_t>();
    m_nDepth = fields.Take<int32_t>();
    return true;
}
