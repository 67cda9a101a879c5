// CPositionedRecord: a small placed marker of a battlefield (id, point, orientation, two values).
#include "MainCode/Battlefield/PositionedRecord.h"

#include <cmath>
#include <cstdint>

#include "Engine3D/RecordCheck.h"
#include "System/File.h"

// Stores one marker as unnamed fields in a fixed order, so Write and Read must change together and
// a new layout needs a new version number. Read fills the members as it goes, so after a failure
// the object may be half changed.
bool CPositionedRecord::Write(CFile& file) const
{
    file.WriteValue<int32_t>(1);
    file.WriteValue<int32_t>(m_nId);
    m_ptPoint.Write(file);
    file.WriteValue(m_dFirstValue);
    m_Orientation.Write(file);
    file.WriteValue(m_dSecondValue);
    return file.Ok();
}

bool CPositionedRecord::Read(CFile& file)
{
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return E3D_FailRecord(file, "Positioned record", "cut short before its version");
    if (nVersion != 1) return E3D_FailRecord(file, "Positioned record", "unknown version %d", nVersion);
    file.ReadValue(m_nId);
    m_ptPoint.Read(file);
    file.ReadValue(m_dFirstValue);
    if (!m_Orientation.Read(file)) file.SetFailed();
    file.ReadValue(m_dSecondValue);
    if (!file.Ok()) return E3D_FailRecord(file, "Positioned record", "cut short or broken");
    // Infinities are refused here as well as NaN, since isfinite is false for both.
    if (!std::isfinite(m_dFirstValue) || !std::isfinite(m_dSecondValue))
        return E3D_FailRecord(file, "Positioned record", "a value is not a number");
    return true;
}
