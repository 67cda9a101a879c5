// CTerrain's record: written as version 15, read from version 7 on.
#include <cmath>
#include <cstdint>

#include "Engine3D/RecordCheck.h"
#include "System/File.h"
#include "System/Log.h"
#include "MainCode/Battlefield/Terrain.h"

namespace {

// Saves a structure's state as a versioned run of fields and restores it from several layouts.
// Write produces the newest one. Read sends versions 7 to 9 to ReadOldRecord and takes later ones
// through ReadHead, ReadMiddle and, from 11 on, ReadAngles, with single fields and lists between
// them depending on the version. The order of these calls is the order of the bytes, so it must
// match Write. Both routes end in CheckRead, and members are overwritten along the way, so a
// failed read can leave the structure partly filled.
constexpr int TERRAIN_RECORD_VERSION = 15;

// Any byte other than 0 counts as true. The target is assigned even when the read fails, so
// callers must look at the file state.
bool ReadBool(CFile& file, bool& b)
{
    uint8_t n = 0;
    const bool bOk = file.ReadValue(n);
    b = n != 0;
    return bOk;
}

// Angles are truncated to ints by the update, so they must be numbers within the int range.
bool IsUsableAngle(float f)
{
    return std::isfinite(f) && std::fabs(f) < 1.0e9f;
}

// Unlike a placement record, a structure may also have type -1.
bool TerrainRecordIsKnownType(int nType)
{
    return nType == -1 || nType == TERRAIN_TYPE_MESH || (nType >= 0 && nType < 1000);
}

} // namespace

bool CTerrain::Write(CFile& file) const
{
    // Saving also updates the remembered version, so a structure read from version 10 holds 15
    // afterwards.
    m_nRecordVersion = TERRAIN_RECORD_VERSION;
    file.WriteValue<int32_t>(TERRAIN_RECORD_VERSION);
    for (bool b : {m_bActive, m_bDestructible, m_bSolid, m_bPlaced}) file.WriteValue<uint8_t>(b ? 1 : 0);
    file.WriteValue<int32_t>(m_nCurrentState);
    file.WriteValue<uint32_t>(m_nFlags);
    m_Facing.Write(file);
    // This order is the file layout. The third value, the destroyed frames, is the one Read takes
    // on its own between ReadHead and ReadMiddle, because records before version 14 lack it.
    for (int n : {m_nArmySlot, m_nCloseDelay, m_nDestroyedFrames, m_nAnimFrame, m_nHitPoints, m_nId, m_nMeshInstance,
                  m_nOtherUnitsNear, m_nOwnUnitsNear, m_nType, m_nStrength, m_nTargetState})
        file.WriteValue<int32_t>(n);
    m_ptReference.Write(file);
    m_ptDefence.Write(file);
    for (float f : {m_fTilt, m_fSwing, m_fRoll}) file.WriteValue(f);
    // The spare point's leading word is reserved; readers skip it.
    file.WriteValue<int32_t>(0);
    m_ptSpare.Write(file);
    file.WriteValue<int32_t>(m_nHeight);
    m_ExtensionRects.Write(file);
    file.WriteValue<int32_t>(m_nRecordId);
    return file.Ok();
}

void CTerrain::ReadHead(CFile& file)
{
    ReadBool(file, m_bActive);
    ReadBool(file, m_bDestructible);
    ReadBool(file, m_bSolid);
    ReadBool(file, m_bPlaced);
    file.ReadValue(m_nCurrentState);
    file.ReadValue(m_nFlags);
    // ReadHead returns nothing, so a bad facing is passed on by marking the file failed; CheckRead
    // then reports it.
    if (file.Ok() && !m_Facing.Read(file)) file.SetFailed();
    file.ReadValue(m_nArmySlot);
    file.ReadValue(m_nCloseDelay);
}

void CTerrain::ReadMiddle(CFile& file)
{
    for (int* pn : {&m_nAnimFrame, &m_nHitPoints, &m_nId, &m_nMeshInstance, &m_nOtherUnitsNear, &m_nOwnUnitsNear,
                    &m_nType, &m_nStrength, &m_nTargetState})
        file.ReadValue(*pn);
    m_ptReference.Read(file);
    m_ptDefence.Read(file);
}

void CTerrain::ReadAngles(CFile& file)
{
    file.ReadValue(m_fTilt);
    file.ReadValue(m_fSwing);
    file.ReadValue(m_fRoll);
    int32_t nReserved = 0;
    file.ReadValue(nReserved);
    m_ptSpare.Read(file);
    file.ReadValue(m_nHeight);
}

// This short layout has no states, army slot or angles. Those members keep the values they had,
// and CheckRead tests them all the same, so they must already be in range.
bool CTerrain::ReadOldRecord(CFile& file)
{
    file.ReadValue(m_nType);
    file.ReadValue(m_nId);
    m_ptPosition.Read(file);
    // One sector is 22.5 degrees: 5 gives 112.5, and 18 wraps to 2 and gives 45. The remainder
    // keeps its sign, so -1 gives -22.5.
    int32_t nSector = 0;
    file.ReadValue(nSector);
    // The sector is not range-checked by older writers; any whole number is a heading.
    m_Facing.SetAngle(static_cast<float>((nSector % 16) * 22.5));
    return CheckRead(file);
}

bool CTerrain::Read(CFile& file)
{
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return E3D_FailRecord(file, "Structure record", "cut short before its version");
    m_nRecordVersion = nVersion;
    if (nVersion < 7 || nVersion > TERRAIN_RECORD_VERSION) {
        LOG_Write(LOG_LEVEL_WARNING, "CTerrain::Read - Unknown version of terrain file used\n");
        return E3D_FailRecord(file, "Structure record", "unknown version %d", nVersion);
    }
    if (nVersion <= 9) return ReadOldRecord(file);
    ReadHead(file);
    if (nVersion >= 14) file.ReadValue(m_nDestroyedFrames);
    ReadMiddle(file);
    // Versions 10 and 11 carry an additional point list at this place, ahead of the angles. It has
    // to be read there even if unwanted, or the fields after it would be out of step.
    if (nVersion <= 11 && file.Ok()) {
        m_ThirdExtraPoints.clear();
        if (!m_ThirdExtraPoints.Read(file)) file.SetFailed();
    }
    // A version 10 record ends before the angles, so these members keep their former values.
    if (nVersion >= 11) ReadAngles(file);
    if (nVersion >= 13 && file.Ok()) {
        m_ExtensionRects.clear();
        if (!m_ExtensionRects.Read(file)) file.SetFailed();
    }
    if (nVersion >= 15) file.ReadValue(m_nRecordId);
    return CheckRead(file);
}

bool CTerrain::CheckRead(CFile& file)
{
    // The file state comes first, so that values left over from a broken read are not reported as
    // range errors.
    if (!file.Ok()) return E3D_FailRecord(file, "Structure record", "cut short or broken");
    const auto isState = [](int n) { return n >= 0 && n < TERRAIN_STATE_COUNT; };
    if (!isState(m_nCurrentState) || !isState(m_nTargetState))
        return E3D_FailRecord(file, "Structure record", "state %d or target state %d outside 0..4", m_nCurrentState,
                              m_nTargetState);
    if (m_nArmySlot < -1 || m_nArmySlot > 3)
        return E3D_FailRecord(file, "Structure record", "army slot %d outside -1..3", m_nArmySlot);
    if (!TerrainRecordIsKnownType(m_nType)) return E3D_FailRecord(file, "Structure record", "unknown type %d", m_nType);
    if (!IsUsableAngle(m_fTilt) || !IsUsableAngle(m_fSwing) || !IsUsableAngle(m_fRoll))
        return E3D_FailRecord(file, "Structure record", "a display angle is no usable number");
    return true;
}
