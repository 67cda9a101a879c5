// CPt2iList: an ordered list of integer points with a reference point and its record.
#include "Math/Pt2iList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Math/MathUtil.h"
#include "Math/Rect.h"
#include "System/File.h"
#include "System/Log.h"

namespace {

// Keeps points in a linked list, either in the order callers add them or sorted by distance from a
// reference point. The sorted insertions share InsertSorted, which scans from the front and so
// relies on the list being already ordered around the same reference. Mixing them with plain
// appends, or changing the reference point in between, breaks that order, as nothing sorts the
// list again. Distances are compared as squares, and only the path length takes a root.
constexpr unsigned POINT_RECORD_BYTES = 8;

// Wide enough for any two int points (up to 2^65), so far-apart points cannot overflow.
using DistanceSq = __int128;

DistanceSq SquaredDistance(const CPt2i& a, const CPt2i& b)
{
    const DistanceSq dx = DistanceSq{a.x} - b.x;
    const DistanceSq dy = DistanceSq{a.y} - b.y;
    return dx * dx + dy * dy;
}

// Before the first point at least as far from the reference, so the newest of equals comes first.
void InsertSorted(CPt2iList::PointList& points, const CPt2i& pt, const CPt2i& ptReference)
{
    const DistanceSq d = SquaredDistance(pt, ptReference);
    const auto it = std::find_if(points.begin(), points.end(), [&](const CPt2i& other) {
        return SquaredDistance(other, ptReference) >= d;
    });
    points.insert(it, pt);
}

} // namespace

CPt2i CPt2iList::Front() const
{
    return m_points.empty() ? CPt2i() : m_points.front();
}

CPt2i CPt2iList::PopFront()
{
    if (m_points.empty()) return CPt2i();
    // Copied before pop_front destroys the node that holds it.
    const CPt2i pt = m_points.front();
    m_points.pop_front();
    return pt;
}

bool CPt2iList::Contains(const CPt2i& pt) const
{
    return std::find(m_points.begin(), m_points.end(), pt) != m_points.end();
}

void CPt2iList::Remove(const CPt2i& pt)
{
    m_points.remove(pt);
}

void CPt2iList::PushBackKeepingLast(const CPt2i& pt, size_t nMax)
{
    // Handled first because the splice below needs a first node, which an empty list lacks.
    if (nMax == 0) {
        m_points.clear();
        return;
    }
    if (m_points.size() < nMax) {
        m_points.push_back(pt);
        return;
    }
    // Moves the first node to the end, where pt overwrites it: with nMax 3, a b c becomes b c a
    // and then b c d. A list that was longer than nMax is then trimmed from the front.
    m_points.splice(m_points.end(), m_points, m_points.begin());
    m_points.back() = pt;
    while (m_points.size() > nMax) m_points.pop_front();
}

void CPt2iList::Append(const CPt2iList& other)
{
    m_points.insert(m_points.end(), other.m_points.begin(), other.m_points.end());
}

void CPt2iList::AppendReversed(const CPt2iList& other)
{
    m_points.insert(m_points.end(), other.m_points.rbegin(), other.m_points.rend());
}

void CPt2iList::Reverse()
{
    m_points.reverse();
}

CPt2i CPt2iList::GetCentroid() const
{
    if (m_points.empty()) return CPt2i();
    int64_t nSumX = 0;
    int64_t nSumY = 0;
    for (const CPt2i& pt : m_points) {
        nSumX += pt.x;
        nSumY += pt.y;
    }
    // The count is made signed because dividing a negative sum by the unsigned size would convert
    // the sum to unsigned.
    const auto nCount = static_cast<int64_t>(m_points.size());
    return CPt2i(static_cast<int>(nSumX / nCount), static_cast<int>(nSumY / nCount));
}

int CPt2iList::CountInRect(const CRect& rect) const
{
    return static_cast<int>(std::count_if(m_points.begin(), m_points.end(),
                                          [&rect](const CPt2i& pt) { return rect.Contains(pt); }));
}

CPt2i CPt2iList::GetNearest(const CPt2i& pt) const
{
    CPt2i nearest;
    // A negative value means no candidate yet, as a squared distance is never below 0.
    DistanceSq nBest = -1;
    for (const CPt2i& candidate : m_points) {
        const DistanceSq d = SquaredDistance(candidate, pt);
        if (nBest < 0 || d < nBest) {
            nBest = d;
            nearest = candidate;
        }
    }
    return nearest;
}

int CPt2iList::GetPathLength() const
{
    int nLength = 0;
    const CPt2i* pPrevious = nullptr;
    for (const CPt2i& pt : m_points) {
        // Each leg is rounded by itself: (0, 0), (1, 1), (2, 2) gives 1 + 1 = 2, though the
        // straight distance of 2.83 would round to 3. Fewer than two points give 0.
        if (pPrevious != nullptr)
            nLength += MATH_Round(std::sqrt(static_cast<double>(SquaredDistance(*pPrevious, pt))));
        pPrevious = &pt;
    }
    return nLength;
}

void CPt2iList::InsertByDistance(const CPt2i& pt, const CPt2i& ptReference, int nMaxDistance)
{
    // The limit is inclusive: (3, 4) from (0, 0) with a limit of 5 compares 25 with 25 and is
    // inserted.
    if (DistanceSq{nMaxDistance} * nMaxDistance < SquaredDistance(pt, ptReference)) return;
    InsertSorted(m_points, pt, ptReference);
}

void CPt2iList::AddSortedByDistance(const CPt2iList& other, const CPt2i& ptReference, int nMaxDistance)
{
    // Points go in one at a time and each lands before its equals, so points at the same distance
    // end up in the reverse of their order in other.
    for (const CPt2i& pt : other.m_points) InsertByDistance(pt, ptReference, nMaxDistance);
}

void CPt2iList::InsertByReference(const CPt2i& pt)
{
    InsertSorted(m_points, pt, m_ptReference);
}

void CPt2iList::AddSortedByReference(const CPt2iList& other)
{
    for (const CPt2i& pt : other.m_points) InsertByReference(pt);
}

bool CPt2iList::Write(CFile& file) const
{
    file.WriteValue<int32_t>(1);
    m_ptReference.Write(file);
    file.WriteValue(static_cast<int32_t>(m_points.size()));
    for (const CPt2i& pt : m_points) pt.Write(file);
    return file.Ok();
}

bool CPt2iList::Read(CFile& file)
{
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Point list record in \"%s\": cut short before its version",
                  file.GetPath().c_str());
        return false;
    }
    if (nVersion != 1) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Point list record in \"%s\": unknown version %d",
                  file.GetPath().c_str(), nVersion);
        return false;
    }
    CPt2i ptReference;
    int nCount = 0;
    // The bytes per point go along with the count, so that a count beyond the end of the file
    // fails before the first point is read.
    if (!ptReference.Read(file) || !file.ReadCount(nCount, POINT_RECORD_BYTES)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Point list record in \"%s\": cut short or count beyond the end",
                  file.GetPath().c_str());
        return false;
    }
    // Points collect in a separate list; a failure at any of them returns before a member has
    // changed.
    CPt2iList::PointList read;
    for (int i = 0; i < nCount; ++i) {
        CPt2i pt;
        if (!pt.Read(file)) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "Point list record in \"%s\": cut short at point %d of %d",
                      file.GetPath().c_str(), i, nCount);
            return false;
        }
        read.push_back(pt);
    }
    m_ptReference = ptReference;
    // Relinks the nodes behind the points already held, without copying them. The reference point,
    // in contrast, is replaced.
    m_points.splice(m_points.end(), read);
    return true;
}
