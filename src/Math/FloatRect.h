// CFloatRect: the single-precision rectangle (left, top, right, bottom; y down).
#pragma once

class CFile;
class CVector2D;

class CFloatRect {
public:
    constexpr CFloatRect() = default;
    constexpr CFloatRect(float fLeft, float fTop, float fRight, float fBottom)
        : bottom(fBottom), top(fTop), right(fRight), left(fLeft)
    {
    }

    constexpr bool operator==(const CFloatRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }

    void Normalize();
    // Stores the overlap of a and b (edges count); false and unchanged when they do not meet.
    bool Intersect(const CFloatRect& a, const CFloatRect& b);
    bool IntersectsWith(const CFloatRect& other) const;
    CVector2D GetCenter() const;

    // Version-1 record: version, then left, top, right, bottom as floats.
    bool Write(CFile& file) const;
    // False (and unchanged) on another version or a record cut short.
    bool Read(CFile& file);

    // Memory order is bottom, top, right, left, as in CRect.
    float bottom = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float left = 0.0f;
};
