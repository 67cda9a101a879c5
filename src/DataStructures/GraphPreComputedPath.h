// CGraphPreComputedPath: the all-pairs table of best path costs and paths of a CGraph.
#pragma once

#include <cstddef>
#include <vector>

#include "Math/IntList.h"

class CFile;

// Row i, column j holds the best path from vertex id i + 1 to vertex id j + 1, so the table serves
// graphs whose ids run from 1 to N.
class CGraphPreComputedPath {
public:
    CGraphPreComputedPath() = default;

    // Makes the N x N table with all costs 0 and all paths empty (N <= 0 gives no table).
    void Init(int nSize);
    void Clear();

    int GetSize() const { return m_nSize; }
    bool IsPresent() const { return m_nSize > 0; }
    bool IsInside(int nRow, int nColumn) const
    {
        return nRow >= 0 && nRow < m_nSize && nColumn >= 0 && nColumn < m_nSize;
    }
    // Row and column must lie inside the table.
    double GetCost(int nRow, int nColumn) const { return m_costs[Index(nRow, nColumn)]; }
    void SetCost(int nRow, int nColumn, double dCost) { m_costs[Index(nRow, nColumn)] = dCost; }
    const CIntList& GetPath(int nRow, int nColumn) const { return m_paths[Index(nRow, nColumn)]; }
    CIntList& GetPath(int nRow, int nColumn) { return m_paths[Index(nRow, nColumn)]; }

    // Version 2: version, N, present flag (1 byte), then per row and column the cost and the path.
    bool Write(CFile& file) const;
    // Reads versions 1 (no flag) and 2. False (logged) on another version, an N the bytes left cannot
    // hold, or a broken entry; the table is then absent.
    bool Read(CFile& file);

    // The largest N accepted (N x N entries must fit an int).
    static constexpr int MAX_SIZE = 46340;

private:
    size_t Index(int nRow, int nColumn) const
    {
        return static_cast<size_t>(nRow) * static_cast<size_t>(m_nSize) + static_cast<size_t>(nColumn);
    }
    bool ReadEntries(CFile& file, int nSize);

    std::vector<double> m_costs;
    std::vector<CIntList> m_paths;
    int m_nSize = 0;
};
