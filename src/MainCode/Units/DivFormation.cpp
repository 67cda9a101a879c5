// CDivFormation: the division formation record (version 3).
#include "MainCode/Units/DivFormation.h"

#include <algorithm>
#include <cstdint>

#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"
#include "System/Log.h"

namespace {
// Builds, stores and loads a division formation: the base formation record, then a version number,
// then four fixed-size slots. Write and Read must keep the same field order, since nothing in the
// data names a field. Read stops at the first part that fails and reports it under this record
// name with a file position.
constexpr const char* DIV_FORMATION_RECORD_NAME = "Division formation";
constexpr int DIV_FORMATION_VERSION = 3;
} // namespace

CDivFormation::CDivFormation(int nId) : CFormation(nId)
{
    // Integer division pairs the slots by distance: (i + 1) / 2 gives 0, 1, 1, 2, and odd slots go
    // negative, so slot 3 lands at -1 * 2 * 100 = -200.
    for (int i = 0; i < SLOT_COUNT; ++i) m_SlotPositions[i] = CPt2i((i % 2 ? -1 : 1) * ((i + 1) / 2) * 100, 0);
    SetNumberedName(nId);
}

bool CDivFormation::Write(CFile& file) const
{
    CFormation::Write(file);
    file.WriteValue(int32_t(DIV_FORMATION_VERSION));
    for (int i = 0; i < SLOT_COUNT; ++i) {
        m_SlotPositions[i].Write(file);
        m_SlotFacings[i].Write(file);
        file.WriteValue(int32_t(m_SlotBattFormations[i]));
    }
    return true;
}

bool CDivFormation::Read(CFile& file)
{
    const unsigned nStart = file.GetPosition();
    if (!CFormation::Read(file)) return RECORD_Fail(file, DIV_FORMATION_RECORD_NAME, nStart, "base record does not read");
    // Taken before the version is read, so that later failures point at the start of this class's
    // own part, not at the base record.
    const unsigned nVersionAt = file.GetPosition();
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return RECORD_Fail(file, DIV_FORMATION_RECORD_NAME, nVersionAt, "cut short");
    if (nVersion != DIV_FORMATION_VERSION) {
        LOG_Write(LOG_LEVEL_WARNING, "Unkown div formation format used\n");
        return RECORD_FailVersion(file, DIV_FORMATION_RECORD_NAME, nVersionAt, nVersion);
    }
    // Each slot's position, facing and battalion formation.
    constexpr size_t SLOT_BYTES = 8 + COrientation::RECORD_BYTES + 4;
    uint8_t bytes[SLOT_COUNT * SLOT_BYTES];
    // All slots are read as one block, so a short file fails before any slot is changed.
    if (!file.Read(bytes, sizeof bytes)) return RECORD_Fail(file, DIV_FORMATION_RECORD_NAME, nVersionAt, "cut short");
    if (!RECORD_Need(file, CFormationFields::TakeSlots(
                               bytes, SLOT_BYTES, file, m_SlotPositions, m_SlotFacings,
                               [this](int i, CFormationFields& fields) { m_SlotBattFormations[i] = fields.Take<int32_t>(); })))
        return RECORD_Fail(file, DIV_FORMATION_RECORD_NAME, nVersionAt, "slot facing broken or slot beyond any battlefield");
    return true;
}
