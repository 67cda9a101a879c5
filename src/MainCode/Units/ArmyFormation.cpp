// CArmyFormation: the army formation record (written as version 13, versions 11 to 13 read) and slot geometry.
#include "MainCode/Units/ArmyFormation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"

namespace {
constexpr const char* RECORD_NAME = "Army formation";
// Write puts this number in every record. The slot block has the same size in all versions read;
// versions 12 and 13 each only lengthen the tail after it.
constexpr int VERSION = 13;

// Position, facing, division formation, order type, marker and commander kinds.
constexpr size_t SLOT_BYTES = 8 + COrientation::RECORD_BYTES + 4 + 4 + 1 + 4 * CArmyFormation::COMMANDER_KIND_COUNT;
} // namespace

CArmyFormation::CArmyFormation(int nId) : CFormation(0)
{
    // The header gives this array no initial values, so without the fill a new formation would
    // carry garbage kinds.
    for (auto& kinds : m_nSlotCommanderKinds) std::fill(std::begin(kinds), std::end(kinds), -1);
    // Integer division pairs the slots: slot 3 gets -(4 / 2) * 100 = -200 and slot 4 gets (5 / 2)
    // * 100 = 200. Slot 0 stands in the middle, and the odd count of the others leaves slot 11
    // alone at -600.
    for (int i = 0; i < SLOT_COUNT; ++i) m_SlotPositions[i] = CPt2i((i % 2 ? -1 : 1) * ((i + 1) / 2) * 100, 0);
    m_nId = nId;
    m_fInPlaceRatio = 1.0f;
    SetNumberedName(nId);
    m_nStage = 0;
}

CPt2i CArmyFormation::GetSlotOffset(int nSlot, const COrientation& facing, float fScale) const
{
    int x = m_SlotPositions[nSlot].x;
    // Cutting toward zero keeps mirrored slots mirrored: 100 and -100 become 160 and -160. An id
    // of -1 counts as a special layout, so such a formation is not widened either. The widening
    // comes before the turn, as it belongs to the formation's own x axis.
    if (!IsSpecialLayoutId(m_nId) && !IsSpecialFieldBattleId(m_nId)) x = int(std::trunc(float(x) * 1.6f));
    return FORMATION_TurnAndScale(x, m_SlotPositions[nSlot].y, facing.GetAngle(), fScale);
}

bool CArmyFormation::FitsInRect(const COrientation& facing, float fScale, const CPt2i& position,
                                const CRect& bounds) const
{
    const CRect grown(bounds.left - FIT_MARGIN, bounds.top - FIT_MARGIN, bounds.right + FIT_MARGIN,
                      bounds.bottom + FIT_MARGIN);
    // The points come from GetSlotOffset, widening included, so the test judges the places the
    // slots really get. With a left bound of 0, a slot at x = -2500 still passes and one at -3500
    // fails the whole formation.
    for (int i = 0; i < SLOT_COUNT; ++i)
        if (!grown.Contains(position + GetSlotOffset(i, facing, fScale))) return false;
    return true;
}

int CArmyFormation::FindSlotByMarker(uint8_t nMarker) const
{
    // Markers start at 0, so a search for 0 in a formation without any set marker gives slot 0,
    // not -1.
    for (int i = 0; i < SLOT_COUNT; ++i)
        if (m_nSlotMarkers[i] == nMarker) return i;
    return -1;
}

void CArmyFormation::SetEqualTo(const CArmyFormation& other)
{
    m_nFlags = other.m_nFlags;
    m_nAttr1 = other.m_nAttr1;
    m_nId = other.m_nId;
    SetName(other.m_szName);
    m_nAttr2 = other.m_nAttr2;
    m_nAttr3 = other.m_nAttr3;
    m_fInPlaceRatio = other.m_fInPlaceRatio;
    m_nStage = other.m_nStage;
    std::memcpy(m_nAttrList, other.m_nAttrList, sizeof m_nAttrList);
    for (int i = 0; i < SLOT_COUNT; ++i) {
        m_SlotDivFormations[i] = other.m_SlotDivFormations[i];
        m_SlotOrderTypes[i] = other.m_SlotOrderTypes[i];
        m_nSlotMarkers[i] = other.m_nSlotMarkers[i];
        m_SlotFacings[i] = other.m_SlotFacings[i];
        m_SlotPositions[i] = other.m_SlotPositions[i];
        std::copy(std::begin(other.m_nSlotCommanderKinds[i]), std::end(other.m_nSlotCommanderKinds[i]),
                  m_nSlotCommanderKinds[i]);
    }
    // The ids are copied before any is appended, because the other may be this very formation and
    // the loop would then run over the list it is growing. Nothing is removed first, so a second
    // call with the same source appends its ids again.
    const CFollowUpIds followUps = other.m_IntValues;
    for (int nId : followUps) m_IntValues.push_back(nId);
}

bool CArmyFormation::Write(CFile& file) const
{
    CFormation::Write(file);
    // The version follows the base record instead of leading it. The fields after it must keep the
    // order and widths that Read takes apart: a changed slot field needs SLOT_BYTES and takeRest
    // changed with it, and a new version number.
    file.WriteValue(int32_t(VERSION));
    for (int i = 0; i < SLOT_COUNT; ++i) {
        m_SlotPositions[i].Write(file);
        m_SlotFacings[i].Write(file);
        file.WriteValue(int32_t(m_SlotDivFormations[i]));
        file.WriteValue(int32_t(m_SlotOrderTypes[i]));
        file.WriteValue(m_nSlotMarkers[i]);
        for (int nKind : m_nSlotCommanderKinds[i]) file.WriteValue(int32_t(nKind));
    }
    file.WriteValue(int32_t(m_nSourceFormationId));
    m_RecordedFacing.Write(file);
    file.WriteValue(int32_t(m_nRecordedTerrain));
    return true;
}

bool CArmyFormation::Read(CFile& file)
{
    const unsigned nStart = file.GetPosition();
    if (!CFormation::Read(file)) return RECORD_Fail(file, RECORD_NAME, nStart, "base record does not read");
    // A base record that fails is reported from the start of the record, everything later from
    // this position.
    const unsigned nVersionAt = file.GetPosition();
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return RECORD_Fail(file, RECORD_NAME, nVersionAt, "cut short");
    if (nVersion < 11 || nVersion > VERSION) return RECORD_FailVersion(file, RECORD_NAME, nVersionAt, nVersion);
    // Twelve slots, each of 33 bytes plus the stored facing, are fetched in one read, so a file
    // that ends anywhere inside them fails before a slot is touched.
    uint8_t bytes[SLOT_COUNT * SLOT_BYTES];
    if (!file.Read(bytes, sizeof bytes)) return RECORD_Fail(file, RECORD_NAME, nVersionAt, "cut short");
    // The source formation, the recorded facing (from version 12) and terrain (from version 13).
    uint8_t tail[4 + COrientation::RECORD_BYTES + 4];
    // Version 11 has 4 bytes here, version 12 adds the facing and version 13 another 4. Asking for
    // more than the version wrote would eat into whatever follows the record.
    const size_t nTail = 4 + (nVersion >= 12 ? COrientation::RECORD_BYTES : 0) + (nVersion >= 13 ? 4 : 0);
    COrientation recordedFacing;
    if (!file.Read(tail, static_cast<unsigned>(nTail))) return RECORD_Fail(file, RECORD_NAME, nVersionAt, "cut short");
    CFormationFields tailFields(tail);
    const int32_t nSource = tailFields.Take<int32_t>();
    // For version 11 the first test stops the condition, so no facing is taken from a tail that
    // has none.
    if (nVersion >= 12 && !RECORD_Need(file, tailFields.TakeOrientation(recordedFacing, file)))
        return RECORD_Fail(file, RECORD_NAME, nVersionAt, "recorded facing does not read");
    const int32_t nTerrain = nVersion >= 13 ? tailFields.Take<int32_t>() : m_nRecordedTerrain;
    // Takes what follows position and facing in slot i, in the order Write puts it; the fields
    // carry no tags, so a swapped pair would go unnoticed.
    auto takeRest = [this](int i, CFormationFields& fields) {
        m_SlotDivFormations[i] = fields.Take<int32_t>();
        m_SlotOrderTypes[i] = fields.Take<int32_t>();
        m_nSlotMarkers[i] = fields.Take<uint8_t>();
        for (int& nKind : m_nSlotCommanderKinds[i]) nKind = fields.Take<int32_t>();
    };
    if (!RECORD_Need(file, CFormationFields::TakeSlots(bytes, SLOT_BYTES, file, m_SlotPositions, m_SlotFacings, takeRest)))
        return RECORD_Fail(file, RECORD_NAME, nVersionAt, "slot facing broken or slot beyond any battlefield");
    // The tail values waited in locals until the slots were accepted, so a broken slot leaves
    // these three members as they were.
    m_nSourceFormationId = nSource;
    if (nVersion >= 12) m_RecordedFacing = recordedFacing;
    m_nRecordedTerrain = nTerrain;
    return true;
}
