// Single-precision geometry constants and the MATH_ tests and distances of picking and culling.
#include "Math/Geometry.h"

#include <cmath>

namespace
{
// Q(s, t) = a00 s^2 + 2 a01 s t + a11 t^2 + 2 b0 s + 2 b1 t + c, the squared distance from a point
// to base + s edge0 + t edge1.
struct SQuadratic
{
    float a00, a01, a11, b0, b1, c;

    // The mixed product a01 s t occurs once in each half, which makes up the 2 a01 s t of the
    // formula.
    float At(float s, float t) const
    {
        return s * (a00 * s + a01 * t + 2.0f * b0) + t * (a01 * s + a11 * t + 2.0f * b1) + c;
    }
};

struct SClosest
{
    float fSqrDistance;
    float s;
    float t;
};

// Minimum on the edge s = 0, t in [0, 1].
SClosest OnEdgeT(const SQuadratic& q)
{
    // Half the slope of Q at t = 0 is b1, so from zero up the distance only grows along the edge
    // and the base point is nearest.
    if (q.b1 >= 0.0f)
        return {q.c, 0.0f, 0.0f};
    // The minimum lies at or past the far end. An edge of zero length with negative b1 also ends
    // here, so the division below has a positive a11.
    if (-q.b1 >= q.a11)
        return {q.a11 + 2.0f * q.b1 + q.c, 0.0f, 1.0f};
    const float t = -q.b1 / q.a11;
    // At the minimum a11 t^2 equals -b1 t, which shortens the sum. With a11 = 4, b1 = -1, c = 1: t
    // = 0.25 and the result is 0.75.
    return {q.b1 * t + q.c, 0.0f, t};
}

// Minimum on the edge t = 0, s in [0, 1].
SClosest OnEdgeS(const SQuadratic& q)
{
    if (q.b0 >= 0.0f)
        return {q.c, 0.0f, 0.0f};
    if (-q.b0 >= q.a00)
        return {q.a00 + 2.0f * q.b0 + q.c, 1.0f, 0.0f};
    const float s = -q.b0 / q.a00;
    return {q.b0 * s + q.c, s, 0.0f};
}

// Minimum on the edge s + t = 1, parametrised by s.
SClosest OnHypotenuse(const SQuadratic& q)
{
    // Setting the derivative of Q(s, 1 - s) to zero gives s = fNumer / fDenom, where fDenom is the
    // squared length of edge0 - edge1. The two end tests come first, so a zero fDenom is never
    // divided by.
    const float fNumer = q.a11 + q.b1 - q.a01 - q.b0;
    if (fNumer <= 0.0f)
        return {q.a11 + 2.0f * q.b1 + q.c, 0.0f, 1.0f};
    const float fDenom = q.a00 - 2.0f * q.a01 + q.a11;
    if (fNumer >= fDenom)
        return {q.a00 + 2.0f * q.b0 + q.c, 1.0f, 0.0f};
    const float s = fNumer / fDenom;
    return {q.At(s, 1.0f - s), s, 1.0f - s};
}

// Region 2 (s < 0, beyond the hypotenuse): the hypotenuse or the edge s = 0.
SClosest Region2(const SQuadratic& q)
{
    // When this holds, the distance falls on leaving the corner (0, 1) along the hypotenuse.
    // Otherwise the slope along s = 0 at that corner, half of it being a11 + b1, chooses between
    // the corner and the rest of that edge.
    if (q.a11 + q.b1 > q.a01 + q.b0)
        return OnHypotenuse(q);
    if (q.a11 + q.b1 <= 0.0f)
        return {q.a11 + 2.0f * q.b1 + q.c, 0.0f, 1.0f};
    return OnEdgeT(q);
}

// Region 6 (t < 0, beyond the hypotenuse): the hypotenuse or the edge t = 0.
SClosest Region6(const SQuadratic& q)
{
    // The mirror of Region2 at the corner (1, 0), with the roles of s and t exchanged.
    if (q.a00 + q.b0 > q.a01 + q.b1)
        return OnHypotenuse(q);
    if (q.a00 + q.b0 <= 0.0f)
        return {q.a00 + 2.0f * q.b0 + q.c, 1.0f, 0.0f};
    return OnEdgeS(q);
}

// Finds the minimum of Q over the whole plane, then uses the signs of s and t and their sum to
// pick the region whose edge or corner can be nearest. Both stay multiplied by fDet until region
// 0, so the choice needs no division. With a00 = a11 = 1, a01 = 0, b0 = b1 = -0.25 and c = 1.125,
// s and t are 0.25, their sum is within fDet = 1, and the squared distance is 1.
SClosest ClosestOnTriangle(const SQuadratic& q)
{
    const float fDet = std::fabs(q.a00 * q.a11 - q.a01 * q.a01);
    const float s = q.a01 * q.b1 - q.a11 * q.b0;
    const float t = q.a01 * q.b0 - q.a00 * q.b1;
    if (s + t <= fDet)
    {
        if (s < 0.0f)
        {
            if (t < 0.0f && q.b0 < 0.0f)
                return OnEdgeS(q); // region 4, nearest along t = 0
            return OnEdgeT(q);     // regions 3 and 4
        }
        if (t < 0.0f)
            return OnEdgeS(q); // region 5
        if (!(fDet > 0.0f))
            return {q.c, 0.0f, 0.0f}; // a degenerate triangle: its base point
        const float fInverse = 1.0f / fDet;
        return {q.At(s * fInverse, t * fInverse), s * fInverse, t * fInverse}; // region 0, inside
    }
    if (s < 0.0f)
        return Region2(q);
    if (t < 0.0f)
        return Region6(q);
    return OnHypotenuse(q); // region 1
}

// A null target is skipped, so callers can leave out parameters they do not need.
void Store(float* pTarget, float fValue)
{
    if (pTarget)
        *pTarget = fValue;
}

// Both tolerances are compared with determinants of unnormalised vectors, so the lengths of the
// directions and edges passed in affect which cases count as parallel.
constexpr float PARALLEL_TOLERANCE = 0.00001f;
constexpr float LINE_PLANE_TOLERANCE = 1e-6f;
} // namespace

// The plane is the set of points whose dot product with the normal equals the constant. For normal
// (0, 0, 1), constant 5 and radius 2, a centre at z = 3 gives -2 <= -2, so a sphere just touching
// the plane from behind counts as behind.
bool MATH_IsSphereBehindPlane(const CPlane3f& plane, const CVec3f& centre, float fRadius, bool bUnitNormal)
{
    CVec3f normal = plane.m_vNormal;
    float fConstant = plane.m_fConstant;
    if (!bUnitNormal)
    {
        const float fLength = normal.Normalize(1e-6f);
        // Without a direction there is no behind, and the constant must not be divided by zero.
        if (fLength == 0.0f)
            return false;
        // The constant scales with the normal: (0, 0, 2) with 10 is the same plane as (0, 0, 1)
        // with 5.
        fConstant /= fLength;
    }
    return normal.Dot(centre) - fConstant <= -fRadius;
}

void MATH_GetBoundingBox(int nCount, const CVec3f* pPoints, CVec3f& vMin, CVec3f& vMax)
{
    // An empty input leaves vMin and vMax as the caller set them.
    if (nCount < 1 || !pPoints)
        return;
    // Starting both corners from a real point keeps min <= max, so a value below the minimum
    // cannot also exceed the maximum and the else below loses nothing.
    vMin = vMax = pPoints[0];
    for (int i = 1; i < nCount; ++i)
    {
        const float afValue[3] = {pPoints[i].x, pPoints[i].y, pPoints[i].z};
        float* apMin[3] = {&vMin.x, &vMin.y, &vMin.z};
        float* apMax[3] = {&vMax.x, &vMax.y, &vMax.z};
        for (int k = 0; k < 3; ++k)
        {
            if (afValue[k] < *apMin[k])
                *apMin[k] = afValue[k];
            else if (afValue[k] > *apMax[k])
                *apMax[k] = afValue[k];
        }
    }
}

namespace
{
// True when every vertex of the other triangle lies strictly outside one of the edges of this one.
bool HasSeparatingEdge(const CVec2f tri[3], const CVec2f other[3])
{
    static const int s_aanEdge[3][2] = {{2, 0}, {0, 1}, {1, 2}};
    for (const auto& edge : s_aanEdge)
    {
        const CVec2f& start = tri[edge[0]];
        const CVec2f& end = tri[edge[1]];
        // This normal points out of the triangle when its vertices run counterclockwise with y up:
        // the edge (0, 0) to (1, 0) gives (0, -1). The outside test relies on that winding.
        const CVec2f normal(end.y - start.y, start.x - end.x);
        int nOutside = 0;
        for (int i = 0; i < 3; ++i)
            if (normal.Dot(other[i] - start) > 0.0f)
                ++nOutside;
        if (nOutside == 3)
            return true;
    }
    return false;
}
} // namespace

// Two disjoint triangles are separated by an edge of at least one of them, so both orders must be
// tried. Vertices on an edge's line are not outside, so triangles that merely touch intersect.
bool MATH_TrianglesIntersect2D(const CVec2f a[3], const CVec2f b[3])
{
    return !HasSeparatingEdge(a, b) && !HasSeparatingEdge(b, a);
}

float MATH_SqrDistancePointTriangle(const CVec3f& point, const CVec3f& base, const CVec3f& edge0,
                                    const CVec3f& edge1, float* pS, float* pT)
{
    const CVec3f diff = base - point;
    const SQuadratic q{edge0.Dot(edge0), edge0.Dot(edge1), edge1.Dot(edge1),
                       diff.Dot(edge0), diff.Dot(edge1), diff.Dot(diff)};
    const SClosest closest = ClosestOnTriangle(q);
    Store(pS, closest.s);
    Store(pT, closest.t);
    // Rounding can push a distance near zero slightly below it; the absolute value keeps the
    // result usable as a square.
    return std::fabs(closest.fSqrDistance);
}

// Minimises the squared distance over s, which is unbounded on the line, and t, which is held to 0
// .. 1 on the segment. When the best t falls outside that range it is fixed at the nearer end and
// s is solved again for that end.
float MATH_SqrDistanceLineSegment(const CVec3f& lineOrigin, const CVec3f& lineDirection,
                                  const CVec3f& segOrigin, const CVec3f& segDirection, float* pLineT,
                                  float* pSegT)
{
    const CVec3f diff = lineOrigin - segOrigin;
    const float a00 = lineDirection.Dot(lineDirection);
    const float a01 = -lineDirection.Dot(segDirection);
    const float a11 = segDirection.Dot(segDirection);
    const float b0 = diff.Dot(lineDirection);
    const float b1 = -diff.Dot(segDirection);
    const float c = diff.Dot(diff);
    float s = 0.0f; // on the line
    float t = 0.0f; // on the segment
    float fSqrDistance = c;
    const float fDet = std::fabs(a00 * a11 - a01 * a01);
    if (!(a00 > 0.0f))
    {
        // The line is a single point: its nearest point on the segment.
        if (a11 > 0.0f && b1 < 0.0f)
            t = -b1 >= a11 ? 1.0f : -b1 / a11;
        fSqrDistance = t * (a11 * t + 2.0f * b1) + c;
    }
    else if (fDet >= PARALLEL_TOLERANCE && a01 * b0 - a00 * b1 >= 0.0f)
    {
        // Here t is still multiplied by fDet, so comparing it with fDet is comparing the parameter
        // with 1.
        t = a01 * b0 - a00 * b1;
        if (t <= fDet)
        {
            const float fInverse = 1.0f / fDet;
            s = (a01 * b1 - a11 * b0) * fInverse;
            t *= fInverse;
            fSqrDistance = s * (a00 * s + a01 * t + 2.0f * b0) + t * (a01 * s + a11 * t + 2.0f * b1) + c;
        }
        else
        {
            // With t fixed at 1 the best s is -(a01 + b0) / a00. For the x axis with direction (1,
            // 0, 0) and a segment from (3, -6, 0) along (0, 4, 0), fTmp is -3, s is 3 and the
            // squared distance 4.
            const float fTmp = a01 + b0;
            t = 1.0f;
            s = -fTmp / a00;
            fSqrDistance = -fTmp * fTmp / a00 + a11 + 2.0f * b1 + c;
        }
    }
    else
    {
        // The segment's origin is nearest (also for parallel directions).
        s = -b0 / a00;
        fSqrDistance = b0 * s + c;
    }
    Store(pLineT, s);
    Store(pSegT, t);
    return std::fabs(fSqrDistance);
}

namespace
{
// Where the line meets the triangle's plane inside the triangle: true with its parameters.
bool LinePiercesTriangle(const CVec3f& origin, const CVec3f& direction, const CVec3f& base,
                         const CVec3f& edge0, const CVec3f& edge1, float& r, float& s, float& t)
{
    // Solves the symmetric 3 x 3 system for the line parameter r and the triangle parameters s and
    // t by cofactors. The determinant vanishes when the line runs parallel to the triangle's plane
    // or the triangle has no area.
    const CVec3f diff = base - origin;
    const float a00 = direction.Dot(direction);
    const float a01 = -direction.Dot(edge0);
    const float a02 = -direction.Dot(edge1);
    const float a11 = edge0.Dot(edge0);
    const float a12 = edge0.Dot(edge1);
    const float a22 = edge1.Dot(edge1);
    const float b0 = -diff.Dot(direction);
    const float b1 = diff.Dot(edge0);
    const float b2 = diff.Dot(edge1);
    const float cof00 = a11 * a22 - a12 * a12;
    const float cof01 = a02 * a12 - a01 * a22;
    const float cof02 = a01 * a12 - a02 * a11;
    const float fDet = a00 * cof00 + a01 * cof01 + a02 * cof02;
    // The negated comparison also turns away a determinant that is not a number. The three
    // parameters are left unassigned on this path.
    if (!(std::fabs(fDet) >= LINE_PLANE_TOLERANCE))
        return false;
    const float cof11 = a00 * a22 - a02 * a02;
    const float cof12 = a02 * a01 - a00 * a12;
    const float cof22 = a00 * a11 - a01 * a01;
    const float fInverse = 1.0f / fDet;
    const float rhs0 = -b0 * fInverse;
    const float rhs1 = -b1 * fInverse;
    const float rhs2 = -b2 * fInverse;
    r = cof00 * rhs0 + cof01 * rhs1 + cof02 * rhs2;
    s = cof01 * rhs0 + cof11 * rhs1 + cof12 * rhs2;
    t = cof02 * rhs0 + cof12 * rhs1 + cof22 * rhs2;
    // The parameters are already written when this is false, so the caller must replace them after
    // a miss.
    return s >= 0.0f && t >= 0.0f && s + t <= 1.0f;
}
} // namespace

float MATH_SqrDistanceLineTriangle(const CVec3f& lineOrigin, const CVec3f& lineDirection,
                                   const CVec3f& base, const CVec3f& edge0, const CVec3f& edge1,
                                   float* pLineT, float* pS, float* pT)
{
    float r = 0.0f;
    float s = 0.0f;
    float t = 0.0f;
    float fSqrDistance = 0.0f;
    if (!LinePiercesTriangle(lineOrigin, lineDirection, base, edge0, edge1, r, s, t))
    {
        // The nearest points lie on one of the three edges.
        fSqrDistance = MATH_SqrDistanceLineSegment(lineOrigin, lineDirection, base, edge0, &r, &s);
        // The first edge has t = 0, and a failed piercing test may have left another value here.
        t = 0.0f;
        float r0 = 0.0f;
        float u0 = 0.0f;
        float fCandidate = MATH_SqrDistanceLineSegment(lineOrigin, lineDirection, base, edge1, &r0, &u0);
        if (fCandidate < fSqrDistance)
        {
            fSqrDistance = fCandidate;
            r = r0;
            s = 0.0f;
            t = u0;
        }
        // The third edge runs from base + edge0 to base + edge1, so its parameter u0 maps to s = 1
        // - u0 and t = u0: 0.25 gives (0.75, 0.25).
        fCandidate = MATH_SqrDistanceLineSegment(lineOrigin, lineDirection, base + edge0, edge1 - edge0,
                                                 &r0, &u0);
        if (fCandidate < fSqrDistance)
        {
            fSqrDistance = fCandidate;
            r = r0;
            s = 1.0f - u0;
            t = u0;
        }
    }
    Store(pLineT, r);
    Store(pS, s);
    Store(pT, t);
    return std::fabs(fSqrDistance);
}

bool MATH_FindLineTriangleIntersection(const CVec3f& lineOrigin, const CVec3f& lineDirection,
                                       const CVec3f& base, const CVec3f& edge0, const CVec3f& edge1,
                                       CVec3f& point)
{
    float fLineT = 0.0f;
    const float fSqrDistance =
        MATH_SqrDistanceLineTriangle(lineOrigin, lineDirection, base, edge0, edge1, &fLineT, nullptr, nullptr);
    // The limit is on the square, so a gap of up to about 1e-6 counts as a hit. On a miss point
    // keeps its old value.
    if (!(fSqrDistance <= 1e-12f))
        return false;
    // The line runs both ways, so fLineT may be negative and the point may lie behind lineOrigin.
    point = lineOrigin + fLineT * lineDirection;
    return true;
}
