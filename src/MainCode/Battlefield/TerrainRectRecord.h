// CTerrainRectRecord: one terrain object type of the object database: hit points, flags and five states.
#pragma once

#include <array>

#include "MainCode/Battlefield/TerrainStateRecord.h"
#include "Math/Pt2i.h"
#include "Math/Pt2iList.h"

class CFile;

class CTerrainRectRecord {
public:
    static constexpr int VERSION = 10;
    static constexpr int STATE_COUNT = 5;
    static constexpr int NAME_BYTES = 256;

    CTerrainRectRecord() = default;
    virtual ~CTerrainRectRecord() = default;
    CTerrainRectRecord(const CTerrainRectRecord&) = delete;
    CTerrainRectRecord& operator=(const CTerrainRectRecord&) = delete;

    // Version 10.
    bool Write(CFile& file) const;
    // Version 10 only. False (logged) on another version, a failing state or a record cut short; the
    // record is then partly read.
    bool Read(CFile& file);

    // Kept for the display; the battle itself reads none of these.
    int m_nFirstValue = 0;
    std::array<char, NAME_BYTES> m_acName{};
    CPt2i m_ptSecond{-1000, -1000};
    std::array<CPt2iList, 3> m_aPointLists;
    int m_nValueA = -1;
    int m_nValueB = -1;
    int m_nThirdValue = 1;
    int m_nFurtherA = -1;
    int m_nFurtherB = -1;
    bool m_bSpare = false;

    // The point around which the state footprints were laid out.
    CPt2i m_ptReference{0, 0};
    // Copied into the structure's strength value.
    int m_nStrength = 0;
    int m_nHitPoints = 50;
    // The database slot; never stored.
    int m_nTypeId = 0;
    // Such a type defines states 3 and 4.
    bool m_bDestructible = false;
    // The structure's footprint counts in the cells' structure queries.
    bool m_bSolid = false;
    std::array<CTerrainStateRecord, STATE_COUNT> m_aStates;
};
