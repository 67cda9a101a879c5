// CCameraProjection: the perspective and look-at transforms of a 3D camera computed in software, as
// the renderer sets them up (perspective of its field of view over the screen's aspect, near 50,
// far 250000): window points turned back into world points, world points projected, and the six
// planes of the view frustum.
#pragma once

#include "Engine3D/3DCamera.h"
#include "Math/Plane3f.h"

class CCameraProjection {
public:
    static constexpr double NEAR_PLANE = 50.0;
    static constexpr double FAR_PLANE = 250000.0;

    // dFieldOfView is the vertical angle in degrees; the viewport is (0, 0, nWidth, nHeight).
    CCameraProjection(const C3DCamera& camera, double dFieldOfView, int nWidth, int nHeight);

    // The world point under screen point (x, y) (y down) at depth 0 (near plane) to 1 (far plane);
    // the origin when the transform cannot be inverted.
    CVec3f Unproject(int x, int y, double dDepth) const;
    // The screen point (y down) and depth of a world point; false for a point in the eye's plane.
    bool Project(const CVec3f& point, double& x, double& y, double& dDepth) const;
    // Left, right, top, bottom, near and far planes with unit normals pointing inside: a point p
    // is inside a plane when normal . p - constant >= 0.
    void ExtractFrustum(CPlane3f planes[6]) const;

private:
    double m_combined[16] = {};  // projection x modelview, column-major
    double m_inverse[16] = {};
    bool m_bInvertible = false;
    int m_nWidth;
    int m_nHeight;
};
