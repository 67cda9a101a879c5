// CVector2D: the double-precision 2D vector of lengths, directions and rotations.
#pragma once

class COrientation;
class CPt2i;

class CVector2D {
public:
    constexpr CVector2D() = default;
    // Both components must lie within [-100000, 100000] (checked in debug builds).
    CVector2D(double dX, double dY);
    explicit CVector2D(const CPt2i& pt);

    CVector2D operator+(const CVector2D& o) const { return CVector2D(x + o.x, y + o.y); }
    CVector2D operator-(const CVector2D& o) const { return CVector2D(x - o.x, y - o.y); }
    CVector2D operator*(double d) const { return CVector2D(x * d, y * d); }

    void Scale(double d);
    // Scales to the given length; a zero vector stays zero.
    void SetLength(double dLength);
    double GetLength() const;
    // Equal within 0.00001 per component.
    bool IsEqual(const CVector2D& o) const;
    bool IsWithin(double dLow, double dHigh) const;
    // atan2(y, x) within [0, 2 pi).
    double GetAngle() const;
    // A positive angle turns +x toward +y. Whole degrees go through the compiled tables.
    void Rotate(double dAngle, bool bRadians);
    void RotateDegrees(int nDegrees);
    // The 16-point compass heading of the vector (y south), found with 8 or 16 sectors.
    COrientation GetOrientation(int nSectors) const;

    // Cosines and sines of the whole degrees 0 to 360, rounded to 6 decimals.
    static const double s_adCos[361];
    static const double s_adSin[361];

    double x = 0.0;
    double y = 0.0;
};
