// CTerrainObjRecordList: the terrain object placements of a battlefield info file, owned, in reading order.
#pragma once

#include <memory>
#include <vector>

#include "MainCode/Battlefield/TerrainObjRecord.h"

class CFile;

class CTerrainObjRecordList {
public:
    void Clear() { m_Records.clear(); }
    int GetCount() const { return static_cast<int>(m_Records.size()); }
    // Null outside 0..count-1.
    const CTerrainObjRecord* GetAt(int i) const;
    CTerrainObjRecord* GetAt(int i);
    // Null is not added.
    void Add(std::unique_ptr<CTerrainObjRecord> pRecord);

    // Reorders by id, descending or ascending; equal ids keep their order.
    void SortById(bool bDescending);
    // Sorts by id descending and returns the largest id + 1, or 0 for an empty list.
    int GetFirstFreeId();

    // Version 1, count, each record (version 10).
    bool Write(CFile& file) const;
    // Replaces the list by the stored records. A wrong version, an impossible count or a broken record
    // fails the read (logged, file marked) and leaves the list empty.
    bool Read(CFile& file);

private:
    std::vector<std::unique_ptr<CTerrainObjRecord>> m_Records;
};
