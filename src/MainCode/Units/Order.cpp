// COrder: setting, copying and the 29-byte stored record of an order.
#include "MainCode/Units/Order.h"

#include <cassert>
#include <cstring>

#include "System/File.h"

namespace {

// An order from a whole record in memory, as COrder::Read takes it field by field; the order keeps its
// values on failure.
bool ORDER_SetFromRecord(COrder& order, const unsigned char* pRecord, CFile& file)
{
    // Copied out rather than cast, since the bytes need not be aligned. The version must be tested
    // before anything else is used: for another version, COrder::Read has filled only the first 4
    // bytes of the record.
    int32_t nVersion = 0;
    std::memcpy(&nVersion, pRecord, sizeof nVersion);
    COrientation facing;
    if (nVersion != COrder::VERSION) {
        order.m_nVersion = 0;
        file.SetFailed();
        return false;
    }
    if (!facing.SetFromRecord(pRecord + 4, file.GetPath().c_str())) {
        file.SetFailed();
        return false;
    }
    static_assert(4 + COrientation::RECORD_BYTES + 4 + 1 + 4 + 8 == COrder::RECORD_BYTES);
    // From here the type is at 0, the one-byte flag at 4, the formation id at 5 and the target at
    // 9 and 13. That makes 17 bytes, which with the version leaves 8 of the 29 for the facing.
    const unsigned char* pAt = pRecord + 4 + COrientation::RECORD_BYTES;
    int32_t nType = 0, nFormationId = 0, nX = 0, nY = 0;
    std::memcpy(&nType, pAt, 4);
    const uint8_t nArmyOrder = pAt[4];
    std::memcpy(&nFormationId, pAt + 5, 4);
    std::memcpy(&nX, pAt + 9, 4);
    std::memcpy(&nY, pAt + 13, 4);
    // The order is changed only from here on, after the last check that can fail.
    order.m_Facing = facing;
    order.m_nType = nType;
    order.m_bArmyOrder = nArmyOrder != 0;
    order.m_nFormationId = nFormationId;
    order.m_ptTarget = CPt2i(nX, nY);
    order.m_nVersion = COrder::VERSION;
    return true;
}

} // namespace

COrder& COrder::operator=(const COrder& other)
{
    m_ptTarget = other.m_ptTarget;
    m_Facing = other.m_Facing;
    m_nType = other.m_nType;
    // The army-order flag is copied here but not by SetEqualTo, so the two ways of copying are not
    // interchangeable for an army order.
    m_bArmyOrder = other.m_bArmyOrder;
    m_nFormationId = other.m_nFormationId;
    return *this;
}

bool COrder::Set(int nType, const CPt2i& target, int nFormationId, const COrientation& facing)
{
    // Only debug builds check this. The value -1, which keeps the current formation, passes. The
    // army-order flag is not touched by Set, so an order that is set again keeps the flag it had.
    assert(nFormationId != 0);
    m_nType = nType;
    m_nFormationId = nFormationId;
    SetTarget(target);
    m_Facing = facing;
    return true;
}

void COrder::SetTarget(const CPt2i& target)
{
    assert(target.x >= -MAX_COORDINATE && target.x <= MAX_COORDINATE);
    assert(target.y >= -MAX_COORDINATE && target.y <= MAX_COORDINATE);
    m_ptTarget = target;
}

bool COrder::SetEqualTo(const COrder* pOther)
{
    if (pOther == nullptr) return false;
    return Set(pOther->m_nType, pOther->m_ptTarget, pOther->m_nFormationId, pOther->m_Facing);
}

bool COrder::Write(CFile& file)
{
    m_nVersion = VERSION;
    // The field order here is repeated in ORDER_SetFromRecord and in the field-by-field part of
    // Read; a change to the layout has to reach all three as well as RECORD_BYTES.
    file.WriteValue(int32_t(VERSION));
    m_Facing.Write(file);
    file.WriteValue(int32_t(m_nType));
    file.WriteValue(uint8_t(m_bArmyOrder ? 1 : 0));
    file.WriteValue(int32_t(m_nFormationId));
    m_ptTarget.Write(file);
    return true;
}

bool COrder::Read(CFile& file)
{
    // A whole record of this version is taken in two reads and read from memory; a cut one field by
    // field below. Another version is left after its version either way.
    if (file.GetBytesLeft() >= RECORD_BYTES) {
        unsigned char record[RECORD_BYTES];
        int32_t nVersion = 0;
        if (!file.Read(record, 4)) return false;
        std::memcpy(&nVersion, record, sizeof nVersion);
        // The remaining 25 bytes are read only for the known version. For another one,
        // ORDER_SetFromRecord still runs: it sees the version, sets m_nVersion to 0 and marks the
        // file failed.
        if (nVersion == VERSION && !file.Read(record + 4, RECORD_BYTES - 4)) return false;
        return ORDER_SetFromRecord(*this, record, file);
    }
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion) || nVersion != VERSION) {
        m_nVersion = 0;
        file.SetFailed();
        return false;
    }
    // Fields go into locals first, so a record that breaks off halfway leaves the order with its
    // former values, m_nVersion included.
    COrientation facing;
    int32_t nType = 0;
    uint8_t nArmyOrder = 0;
    int32_t nFormationId = 0;
    CPt2i target;
    if (!facing.Read(file) || !file.ReadValue(nType) || !file.ReadValue(nArmyOrder) ||
        !file.ReadValue(nFormationId) || !target.Read(file)) {
        file.SetFailed();
        return false;
    }
    m_Facing = facing;
    m_nType = nType;
    m_bArmyOrder = nArmyOrder != 0;
    m_nFormationId = nFormationId;
    m_ptTarget = target;
    m_nVersion = VERSION;
    return true;
}
