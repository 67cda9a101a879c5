// CTerrainObjRecord: one terrain object placement of a battlefield info file (wall, gate, keep, flag,
// database object...), from which the battlefield builds a structure.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "Math/Orientation.h"
#include "Math/Pt2i.h"
#include "Math/Pt2iList.h"
#include "Math/Rect.h"
#include "Math/RectList.h"
#include "MainCode/Battlefield/PositionedRecordList.h"
#include "MainCode/Battlefield/TerrainObjMeshInfo.h"

class CFile;

class CTerrainObjRecord {
public:
    CTerrainObjRecord() = default;
    CTerrainObjRecord(const CTerrainObjRecord&) = delete;
    CTerrainObjRecord& operator=(const CTerrainObjRecord&) = delete;

    // Drops the mesh part and the read lists and sets height, flags and options to their defaults; id,
    // type, position, facings, the pending rectangle and the positioned-record lists stay.
    void Clear();
    // Moves a pending rectangle that is not all zero into the rectangle list (unless an equal one is
    // there) and zeroes it.
    void CommitRect();

    // Version 10.
    bool Write(CFile& file) const;
    // Clears the record, then reads versions 1 to 10. False (logged, file marked) on another version, a
    // record cut short or an impossible value: the record is then half read and must be discarded.
    bool Read(CFile& file);

    // Placement id; the structure built from it gets id + 100.
    int m_nId = 0;
    // 1001 = built from a mesh, else the slot of the terrain object database.
    int m_nType = 0;
    // The structure flags word given to a mesh-built structure.
    int m_nFlags = 0;
    CPt2i m_ptPosition;
    COrientation m_Facing;
    // When set, the structure takes the second facing and counts as placed.
    bool m_bHasSecondFacing = false;
    COrientation m_SecondFacing;
    // One footprint rectangle not yet merged into the rectangle list.
    CRect m_PendingRect;
    // Footprint rectangles given to every state of a mesh-built structure.
    CRectList m_Rects;
    CRectList m_SecondRects;
    float m_fHeight = 0.0f;
    uint8_t m_nOptionByte = 0;
    int m_nOptionValue = -1;
    std::unique_ptr<CTerrainObjMeshInfo> m_pMeshInfo;
    std::array<CPositionedRecordList, 3> m_aPositionedLists;
    CPt2iList m_Points;

private:
    bool ReadFields(CFile& file, int nVersion);
    bool Fail(CFile& file, const char* pszReason);
};
