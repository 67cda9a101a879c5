// Readable test messages for the maths value types.
#pragma once

#include <ostream>

#include "Math/Orientation.h"
#include "Math/Pt2i.h"
#include "Math/Rect.h"
#include "Math/Vector2D.h"

// Gives GoogleTest readable text for points, rectangles, vectors and orientations in failure
// messages; it finds these overloads by argument-dependent lookup, through the namespace of the
// printed type.
inline void PrintTo(const CPt2i& pt, std::ostream* os)
{
    *os << "(" << pt.x << ", " << pt.y << ")";
}

inline void PrintTo(const CRect& r, std::ostream* os)
{
    *os << r.ToString();
}

inline void PrintTo(const CVector2D& v, std::ostream* os)
{
    *os << "(" << v.x << ", " << v.y << ")";
}

inline void PrintTo(const COrientation& o, std::ostream* os)
{
    *os << o.GetAngle() << " deg";
}
