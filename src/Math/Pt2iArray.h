// CPt2iArray: a fixed array of points kept as offsets from a reference point (polygon outlines).
#pragma once

#include <vector>

#include "Math/Pt2i.h"

class CPt2iList;

class CPt2iArray {
public:
    CPt2iArray() = default;

    // Empties the array; the reference becomes the no-point (-1000, -1000).
    void Clear();
    // Keeps each point of the list as its offset from ptReference.
    void Set(const CPt2iList& list, const CPt2i& ptReference);
    // Around the list's centroid; an empty list empties the array.
    void Set(const CPt2iList& list);
    void Set(const CPt2iArray& other);

    int GetCount() const { return static_cast<int>(m_offsets.size()); }
    const CPt2i& GetReferencePoint() const { return m_ptReference; }
    // Offset plus reference; the no-point for an index outside the array.
    CPt2i GetPoint(int nIndex) const;

private:
    CPt2i m_ptReference = PT2I_NONE;
    std::vector<CPt2i> m_offsets;
};
