// CNearbyVertexTable: one 16-bit graph vertex id per cell of a path map (the vertex to join from it).
#pragma once

#include <cstdint>
#include <vector>

class CFile;
class CPathMapInformation;

class CNearbyVertexTable {
public:
    CNearbyVertexTable() = default;

    // Binds the table to the map and makes columns x rows entries, all -1 until the caller sets them.
    void Init(const CPathMapInformation* pMap);
    // Binds the table to the map without entries: a record read next makes them.
    void Bind(const CPathMapInformation* pMap);
    // Frees the entries and unbinds.
    void Clear();

    bool IsBound() const { return m_pMap != nullptr; }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // The entry of a cell index (numbered by the caller), or -1 when the table has no such entry.
    int GetVertex(int nCellIndex) const;
    // Ignored for an index the table does not hold.
    void SetVertex(int nCellIndex, int nVertexId);

    // Version 2: version, bound flag (1 byte), and when bound the count and the int16 entries.
    bool Write(CFile& file) const;
    // Reads versions 1 and 2. A version-2 record without a table gives false. A bound table takes
    // the entries only when their count is the map's columns x rows; an unbound one skips them and
    // gives true. A bad version, count or a record cut short is a failed read (logged, the file
    // marked as failed) that leaves the entries as they were.
    bool Read(CFile& file);

private:
    int GetMapCellCount() const;

    std::vector<int16_t> m_entries;
    const CPathMapInformation* m_pMap = nullptr;
};
