// CTerrainRectDB: the terrain object database: states, footprints and hit points of object types 0 to 999.
#pragma once

#include <memory>
#include <vector>

#include "MainCode/Battlefield/TerrainRectRecord.h"

class CFile;

class CTerrainRectDB {
public:
    static constexpr int SLOT_COUNT = 1000;

    CTerrainRectDB();
    virtual ~CTerrainRectDB();
    CTerrainRectDB(const CTerrainRectDB&) = delete;
    CTerrainRectDB& operator=(const CTerrainRectDB&) = delete;

    // The record of an object type; null outside 0..999.
    CTerrainRectRecord* GetRecord(int nType) const;
    int GetCount() const { return m_nCount; }
    void SetCount(int nCount) { m_nCount = nCount; }

    // Version 4, the count, then records 0 to count - 1.
    bool Write(CFile& file) const;
    // Versions 3 and 4. The records are read into slots 0 to N - 1 in order; the first failing record
    // goes back to its defaults and ends the reading (the later slots keep theirs), and the read
    // answers false. A count above 1000 or below 0 is refused: false, count 0, every slot untouched.
    bool Read(CFile& file);

private:
    int m_nCount = 0;
    std::vector<std::unique_ptr<CTerrainRectRecord>> m_apRecords;
};
