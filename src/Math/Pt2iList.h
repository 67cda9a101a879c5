// CPt2iList: an ordered list of integer points (paths, way points, outlines) with a reference point.
#pragma once

#include <cstddef>
#include <list>

#include "Math/Pt2i.h"
#include "System/BlockRecycler.h"

class CFile;
class CRect;

class CPt2iList {
public:
    // Paths are made and dropped many times a frame: their nodes come from the recycled blocks.
    using PointList = std::list<CPt2i, CRecyclingAllocator<CPt2i>>;
    using iterator = PointList::iterator;
    using const_iterator = PointList::const_iterator;

    CPt2iList() = default;
    CPt2iList(const CPt2iList& other) = default;
    CPt2iList& operator=(const CPt2iList& other) = default;
    ~CPt2iList() = default;

    // The standard-list part that callers use directly.
    void push_back(const CPt2i& pt) { m_points.push_back(pt); }
    void push_front(const CPt2i& pt) { m_points.push_front(pt); }
    iterator erase(const_iterator it) { return m_points.erase(it); }
    void clear() { m_points.clear(); }
    size_t size() const { return m_points.size(); }
    bool empty() const { return m_points.empty(); }
    iterator begin() { return m_points.begin(); }
    iterator end() { return m_points.end(); }
    const_iterator begin() const { return m_points.begin(); }
    const_iterator end() const { return m_points.end(); }

    const CPt2i& GetReferencePoint() const { return m_ptReference; }
    void SetReferencePoint(const CPt2i& pt) { m_ptReference = pt; }

    // The first point; (0, 0) when the list is empty.
    CPt2i Front() const;
    // Removes and returns the first point; (0, 0) when the list is empty.
    CPt2i PopFront();
    bool Contains(const CPt2i& pt) const;
    // Removes every point equal to pt.
    void Remove(const CPt2i& pt);
    void Append(const CPt2iList& other);
    // Appends pt and drops the first points while more than nMax remain; once full, the dropped first node
    // carries the new point, so that a list kept at its size allocates nothing.
    void PushBackKeepingLast(const CPt2i& pt, size_t nMax);
    // Appends the other's points from its last to its first.
    void AppendReversed(const CPt2iList& other);
    void Reverse();
    // Mean of the points, each sum divided truncating toward zero; (0, 0) when the list is empty.
    CPt2i GetCentroid() const;
    // Points with left <= x < right and top <= y < bottom.
    int CountInRect(const CRect& rect) const;
    // The nearest point (the first of equals); (0, 0) when the list is empty.
    CPt2i GetNearest(const CPt2i& pt) const;
    // Sum of the rounded distances between consecutive points.
    int GetPathLength() const;

    // Inserts pt before the first point at least as far from ptReference, when pt lies within
    // nMaxDistance of it.
    void InsertByDistance(const CPt2i& pt, const CPt2i& ptReference, int nMaxDistance);
    void AddSortedByDistance(const CPt2iList& other, const CPt2i& ptReference, int nMaxDistance);
    // The same around the list's own reference point, without a distance limit.
    void InsertByReference(const CPt2i& pt);
    void AddSortedByReference(const CPt2iList& other);

    // Version-1 record: version, reference point, count, points (x, y each).
    bool Write(CFile& file) const;
    // Takes the reference point and appends the points. False on another version or a broken
    // record; the list then holds what it held before.
    bool Read(CFile& file);

private:
    PointList m_points;
    CPt2i m_ptReference;
};
