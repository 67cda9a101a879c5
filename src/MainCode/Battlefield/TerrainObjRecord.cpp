// CTerrainObjRecord: one terrain object placement of a battlefield info file.
#include "MainCode/Battlefield/TerrainObjRecord.h"

#include <cmath>

#include "Engine3D/RecordCheck.h"
#include "System/File.h"

namespace {

// Stores one placement as a versioned run of fields and rebuilds it. Read clears the record,
// checks the version, has ReadFields take the fields in the order Write put them, and then checks
// the ranges of id, type and height. The fields carry no tags, so Write and ReadFields must change
// together, with additions at the end under a higher version. CommitRect is called by neither, so
// a pending rectangle passes through the file as pending.
constexpr int OBJ_RECORD_VERSION = 10;
// Ids are offset (+100 for structures, +1 for a free id): keep them far from the int limits.
constexpr int MAX_ABS_ID = 100000000;

// 0, 999 and 1001 pass; 1000 and negative values do not.
bool IsKnownType(int nType)
{
    return nType == 1001 || (nType >= 0 && nType < 1000);
}

} // namespace

void CTerrainObjRecord::Clear()
{
    m_pMeshInfo.reset();
    m_fHeight = 0.0f;
    m_nFlags = 0;
    m_nOptionByte = 0;
    m_nOptionValue = -1;
    m_Rects.clear();
    m_SecondRects.clear();
    m_Points.clear();
}

void CTerrainObjRecord::CommitRect()
{
    // An all-zero rectangle means that nothing is pending, so a second call in a row changes
    // nothing.
    if (m_PendingRect == CRect()) return;
    if (!m_Rects.Contains(m_PendingRect)) m_Rects.push_back(m_PendingRect);
    m_PendingRect = CRect();
}

bool CTerrainObjRecord::Write(CFile& file) const
{
    file.WriteValue<int32_t>(OBJ_RECORD_VERSION);
    file.WriteValue<int32_t>(m_nId);
    file.WriteValue<int32_t>(m_nType);
    m_ptPosition.Write(file);
    m_Facing.Write(file);
    file.WriteValue(m_fHeight);
    // The byte tells the reader whether a mesh record follows; without it the next fields would be
    // read out of step.
    file.WriteValue<uint8_t>(m_pMeshInfo ? 1 : 0);
    if (m_pMeshInfo) m_pMeshInfo->Write(file);
    file.WriteValue<int32_t>(m_nFlags);
    file.WriteValue(m_nOptionByte);
    file.WriteValue<int32_t>(m_nOptionValue);
    m_SecondFacing.Write(file);
    file.WriteValue<uint8_t>(m_bHasSecondFacing ? 1 : 0);
    // The pending rectangle's leading word is reserved; then its edges from the bottom.
    file.WriteValue<int32_t>(0);
    for (int32_t n : {m_PendingRect.bottom, m_PendingRect.top, m_PendingRect.right, m_PendingRect.left})
        file.WriteValue(n);
    m_Rects.Write(file);
    m_Points.Write(file);
    for (const CPositionedRecordList& list : m_aPositionedLists) list.Write(file);
    m_SecondRects.Write(file);
    return file.Ok();
}

// Hands on the false of E3D_FailRecord, so callers can return it directly. The message names the
// id, so failures before the fields are read do not go through here.
bool CTerrainObjRecord::Fail(CFile& file, const char* pszReason)
{
    return E3D_FailRecord(file, "Terrain object record", "id %d: %s", m_nId, pszReason);
}

bool CTerrainObjRecord::Read(CFile& file)
{
    // Needed before reading, because ReadFields fills only what the version holds: without it, a
    // version 1 record would keep the mesh part and rectangle lists of the former contents.
    Clear();
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return E3D_FailRecord(file, "Terrain object record", "cut short before its version");
    // An unknown version cannot be skipped (records carry no length): the rest would be read out of step.
    if (nVersion < 1 || nVersion > OBJ_RECORD_VERSION)
        return E3D_FailRecord(file, "Terrain object record", "unknown version %d", nVersion);
    if (!ReadFields(file, nVersion)) return false;
    if (m_nId < -MAX_ABS_ID || m_nId > MAX_ABS_ID) return Fail(file, "id out of range");
    if (!IsKnownType(m_nType)) return Fail(file, "type neither 1001 nor a database slot 0..999");
    // The finite test is needed on its own, since a comparison with NaN is false and the size test
    // would let it through.
    if (!std::isfinite(m_fHeight) || std::fabs(m_fHeight) >= 1.0e9f) return Fail(file, "height is no usable number");
    return true;
}

// Each version test adds the fields that version introduced, so a version 4 record ends after the
// option value and later members are left as they were. Parts with their own reader are checked at
// once, plain values together further down.
bool CTerrainObjRecord::ReadFields(CFile& file, int nVersion)
{
    file.ReadValue(m_nId);
    file.ReadValue(m_nType);
    m_ptPosition.Read(file);
    if (!m_Facing.Read(file)) return Fail(file, "facing unreadable");
    if (nVersion >= 2) {
        file.ReadValue(m_fHeight);
        uint8_t nHasMesh = 0;
        file.ReadValue(nHasMesh);
        if (nHasMesh != 0) {
            m_pMeshInfo = std::make_unique<CTerrainObjMeshInfo>();
            if (!m_pMeshInfo->Read(file)) return Fail(file, "mesh part unreadable");
        }
    }
    if (nVersion >= 3) file.ReadValue(m_nFlags);
    if (nVersion >= 4) {
        file.ReadValue(m_nOptionByte);
        file.ReadValue(m_nOptionValue);
    }
    if (nVersion >= 5) {
        if (!m_SecondFacing.Read(file)) return Fail(file, "second facing unreadable");
        uint8_t nHasSecond = 0;
        file.ReadValue(nHasSecond);
        m_bHasSecondFacing = nHasSecond != 0;
    }
    if (nVersion >= 6) {
        int32_t nReserved = 0;
        file.ReadValue(nReserved);
        // The same order as in Write: bottom, top, right, left. Swapping two here would turn the
        // rectangle around without any read error.
        file.ReadValue(m_PendingRect.bottom);
        file.ReadValue(m_PendingRect.top);
        file.ReadValue(m_PendingRect.right);
        file.ReadValue(m_PendingRect.left);
    }
    // Tested before the lists, so a record that ends within the fixed fields is reported as cut
    // short and not as a broken list.
    if (!file.Ok()) return Fail(file, "cut short");
    if (nVersion >= 7 && !m_Rects.Read(file)) return Fail(file, "rectangle list unreadable");
    if (nVersion >= 8 && !m_Points.Read(file)) return Fail(file, "point list unreadable");
    if (nVersion >= 9) {
        for (CPositionedRecordList& list : m_aPositionedLists) {
            // The record's own Clear leaves these lists alone, so each is emptied just before it
            // is read.
            list.Clear();
            if (!list.Read(file)) return Fail(file, "positioned record list unreadable");
        }
    }
    if (nVersion >= 10 && !m_SecondRects.Read(file)) return Fail(file, "second rectangle list unreadable");
    // Fail returns false, so the result is true only while the file is still good.
    return file.Ok() || Fail(file, "cut short");
}
