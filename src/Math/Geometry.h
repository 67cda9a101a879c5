// Single-precision geometry constants and the MATH_ tests and distances of picking and culling.
#pragma once

#include "Math/Plane3f.h"
#include "Math/Vec2f.h"
#include "Math/Vec3f.h"

constexpr float MATH_PI = 3.14159265358979323846f;
constexpr float MATH_TWO_PI = 2.0f * MATH_PI;
constexpr float MATH_HALF_PI = 0.5f * MATH_PI;

// True when the sphere lies wholly behind the plane (normal . centre - c <= -radius). Without
// bUnitNormal the normal is made unit length first; a zero normal is no plane and culls nothing.
bool MATH_IsSphereBehindPlane(const CPlane3f& plane, const CVec3f& centre, float fRadius, bool bUnitNormal);

// The axis-aligned box around nCount (>= 1) points; nothing is written when nCount < 1.
void MATH_GetBoundingBox(int nCount, const CVec3f* pPoints, CVec3f& vMin, CVec3f& vMax);

// Separating-axis test of two counter-clockwise triangles (y up). Touching counts as intersecting.
bool MATH_TrianglesIntersect2D(const CVec2f a[3], const CVec2f b[3]);

// Triangles are base + s * edge0 + t * edge1 with s, t >= 0 and s + t <= 1; lines are
// origin + t * direction for any t; segments origin + u * direction with u in [0, 1].
// The functions return squared distances and, through the non-null pointers, the parameters of the
// closest points.
float MATH_SqrDistancePointTriangle(const CVec3f& point, const CVec3f& base, const CVec3f& edge0,
                                    const CVec3f& edge1, float* pS, float* pT);
float MATH_SqrDistanceLineSegment(const CVec3f& lineOrigin, const CVec3f& lineDirection,
                                  const CVec3f& segOrigin, const CVec3f& segDirection, float* pLineT,
                                  float* pSegT);
float MATH_SqrDistanceLineTriangle(const CVec3f& lineOrigin, const CVec3f& lineDirection,
                                   const CVec3f& base, const CVec3f& edge0, const CVec3f& edge1,
                                   float* pLineT, float* pS, float* pT);

// True when the line passes through the triangle (squared distance at most 1e-12); the point is then
// origin + t * direction.
bool MATH_FindLineTriangleIntersection(const CVec3f& lineOrigin, const CVec3f& lineDirection,
                                       const CVec3f& base, const CVec3f& edge0, const CVec3f& edge1,
                                       CVec3f& point);
