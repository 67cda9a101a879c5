// CPt2iArray: a fixed array of points kept as offsets from a reference point.
#include "Math/Pt2iArray.h"

#include "Math/Pt2iList.h"

// Stores points relative to a reference that GetPoint adds back, so a point at (12, 7) set around
// (10, 10) is kept as (2, -3).
void CPt2iArray::Clear()
{
    m_offsets.clear();
    m_ptReference = PT2I_NONE;
}

void CPt2iArray::Set(const CPt2iList& list, const CPt2i& ptReference)
{
    m_offsets.clear();
    m_offsets.reserve(list.size());
    for (const CPt2i& pt : list) m_offsets.push_back(pt - ptReference);
    m_ptReference = ptReference;
}

void CPt2iArray::Set(const CPt2iList& list)
{
    // The centroid of an empty list is (0, 0), which would pass for a real reference; Clear sets
    // the no-point instead.
    if (list.empty()) {
        Clear();
        return;
    }
    Set(list, list.GetCentroid());
}

void CPt2iArray::Set(const CPt2iArray& other)
{
    if (&other == this) return;
    m_offsets = other.m_offsets;
    m_ptReference = other.m_ptReference;
}

CPt2i CPt2iArray::GetPoint(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount()) return PT2I_NONE;
    return m_offsets[static_cast<size_t>(nIndex)] + m_ptReference;
}
