// CRect: the integer rectangle (left, top, right, bottom; y down).
#pragma once

#include <cstdint>

#include "Math/Pt2i.h"

class CFile;

class CRect {
public:
    constexpr CRect() = default;
    constexpr CRect(int nLeft, int nTop, int nRight, int nBottom)
        : bottom(nBottom), top(nTop), right(nRight), left(nLeft)
    {
    }
    constexpr CRect(const CPt2i& topLeft, const CPt2i& bottomRight)
        : bottom(bottomRight.y), top(topLeft.y), right(bottomRight.x), left(topLeft.x)
    {
    }

    constexpr bool operator==(const CRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    constexpr bool operator!=(const CRect& o) const { return !(*this == o); }

    constexpr int GetWidth() const { return right - left; }
    constexpr int GetHeight() const { return bottom - top; }
    CPt2i GetTopLeft() const { return CPt2i(left, top); }
    CPt2i GetBottomRight() const { return CPt2i(right, bottom); }
    // Halves rounded toward minus infinity.
    CPt2i GetCenter() const;

    // Right and bottom edges excluded.
    bool Contains(const CPt2i& pt) const { return left <= pt.x && pt.x < right && top <= pt.y && pt.y < bottom; }
    // Right and bottom edges included.
    bool ContainsInclusive(const CPt2i& pt) const
    {
        return left <= pt.x && pt.x <= right && top <= pt.y && pt.y <= bottom;
    }
    CPt2i ClampPoint(const CPt2i& pt) const;
    // Keeps the point nMargin inside the edges; the left/top margin wins in a narrow rectangle.
    CPt2i ClampPointInside(const CPt2i& pt, int nMargin) const;

    void Normalize();
    void Inflate(int dx, int dy);
    void Deflate(int dx, int dy);
    void Inflate4(int dLeft, int dRight, int dTop, int dBottom);
    CRect Translated(const CPt2i& d) const;
    void CenterOn(const CPt2i& pt);
    // Widens the rectangle outward to multiples of nCell.
    void SnapToGrid(int nCell, bool bYDown);

    // Stores the overlap of a and b (edges count); false and unchanged when they do not meet.
    bool Intersect(const CRect& a, const CRect& b);
    bool IntersectsWith(const CRect& other) const;
    // The overlap, or (0, 0, 0, 0) when there is none.
    CRect GetIntersection(const CRect& other) const;
    // Stores the union; a single-point rectangle counts as empty. False when both are empty.
    bool Union(const CRect& a, const CRect& b);
    bool UnionWith(const CRect& other);
    CRect GetUnion(const CRect& other) const;

    // y drawn first, then x, both edges included, from the given random stream.
    CPt2i GetRandomPoint(int nStream) const;
    // "(l:%d,t:%d,r:%d,b:%d)" in a buffer that the next call on this thread overwrites.
    const char* ToString() const;

    // Version-1 record: version, left, top, right, bottom.
    bool Write(CFile& file) const;
    // False (and unchanged) on another version or a record cut short.
    bool Read(CFile& file);

    // Memory order is bottom, top, right, left; constructors, texts and records take left first.
    int32_t bottom = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t left = 0;
};
