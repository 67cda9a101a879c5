// CRectList: a list of rectangles in insertion order with its record.
#pragma once

#include <cstddef>
#include <deque>

#include "Math/Rect.h"

class CFile;

class CRectList {
public:
    using const_iterator = std::deque<CRect>::const_iterator;

    CRectList() = default;
    ~CRectList() = default;

    // The standard-container part that callers use directly.
    void push_back(const CRect& rect) { m_rects.push_back(rect); }
    void clear() { m_rects.clear(); }
    size_t size() const { return m_rects.size(); }
    bool empty() const { return m_rects.empty(); }
    const_iterator begin() const { return m_rects.begin(); }
    const_iterator end() const { return m_rects.end(); }

    // Some element has the same four edges.
    bool Contains(const CRect& rect) const;
    void Translate(const CPt2i& d);
    // The union of the elements, starting from the zero rectangle.
    CRect GetBoundingRect() const;
    void Append(const CRectList& other);
    // Removes and returns the first element; the zero rectangle when the list is empty.
    CRect PopFront();

    // Version-1 record: version, count, then each rectangle's own record.
    bool Write(CFile& file) const;
    // Appends the stored rectangles. False on another version or a broken record; the list then
    // holds what it held before.
    bool Read(CFile& file);

private:
    std::deque<CRect> m_rects;
};
