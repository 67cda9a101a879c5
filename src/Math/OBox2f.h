// COBox2f: an oriented 2D box (centre, two unit axes, half extents).
#pragma once

#include "Math/Vec2f.h"

class COBox2f
{
public:
    constexpr COBox2f() = default;
    constexpr COBox2f(const CVec2f& centre, const CVec2f& axis0, const CVec2f& axis1, float fExtent0,
                      float fExtent1)
        : m_vCentre(centre), m_vAxis0(axis0), m_vAxis1(axis1), m_fExtent0(fExtent0), m_fExtent1(fExtent1)
    {
    }

    // Corners counter-clockwise for right-handed axes, starting at centre - e0 a0 - e1 a1.
    void GetCorners(CVec2f aCorners[4]) const;

    CVec2f m_vCentre;
    CVec2f m_vAxis0{1.0f, 0.0f};
    CVec2f m_vAxis1{0.0f, 1.0f};
    float m_fExtent0 = 0.0f;
    float m_fExtent1 = 0.0f;
};
