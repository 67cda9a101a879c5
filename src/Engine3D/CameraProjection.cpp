// CCameraProjection: perspective, look-at, inversion, projection and frustum planes in double
// precision, in the column-major layout the fixed-function pipeline uses.
#include "Engine3D/CameraProjection.h"

#include <cmath>

namespace {

using Matrix = double[16];

// Computes a * b, which applies b to a point first and then a. The element at a row and column
// lies at col * 4 + row. out must be neither a nor b, because it is written while both are still
// being read.
void Multiply(const Matrix a, const Matrix b, Matrix out)
{
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[col * 4 + k];
            out[col * 4 + row] = sum;
        }
}

void Perspective(double dFieldOfView, double dAspect, Matrix m)
{
    for (int i = 0; i < 16; ++i) m[i] = 0.0;
    // The field of view is the full vertical angle in degrees, and dividing by 360 halves it and
    // turns it into radians. At 90 degrees the tangent is that of 45 degrees, so f is 1.
    const double f = 1.0 / std::tan(dFieldOfView * 3.14159265358979323846 / 360.0);
    const double n = CCameraProjection::NEAR_PLANE, far = CCameraProjection::FAR_PLANE;
    m[0] = f / dAspect;
    m[5] = f;
    // Together with m[14] this sends the near plane to depth -1 and the far plane to 1 after the
    // divide by w.
    m[10] = (far + n) / (n - far);
    // Makes w equal to -z, the distance in front of the eye, which gives the perspective divide.
    m[11] = -1.0;
    m[14] = 2.0 * far * n / (n - far);
}

void Normalise(double v[3])
{
    const double dLength = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector stays zero, which avoids dividing by zero and filling the matrix with NaN.
    if (dLength == 0.0) return;
    for (int i = 0; i < 3; ++i) v[i] /= dLength;
}

void Cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// Builds the view matrix from three perpendicular axes and a translation. If the eye equals the
// look-at point, or the up vector is parallel to the view, side becomes zero and the matrix
// singular, which the constructor records through Invert.
void LookAt(const C3DCamera& camera, Matrix m)
{
    const CVec3f& e = camera.m_vEye;
    double forward[3] = {double(camera.m_vLookAt.x) - e.x, double(camera.m_vLookAt.y) - e.y,
                         double(camera.m_vLookAt.z) - e.z};
    const double up[3] = {camera.m_vUp.x, camera.m_vUp.y, camera.m_vUp.z};
    Normalise(forward);
    double side[3], upward[3];
    Cross(forward, up, side);
    // The up vector need not be perpendicular to the view or of length 1, so side has to be
    // scaled. The next cross product joins two perpendicular unit vectors and needs no scaling.
    Normalise(side);
    Cross(side, forward, upward);
    for (int i = 0; i < 16; ++i) m[i] = 0.0;
    for (int i = 0; i < 3; ++i) {
        m[i * 4 + 0] = side[i];
        m[i * 4 + 1] = upward[i];
        // The view looks along negative z, so the third row is the reversed forward direction.
        m[i * 4 + 2] = -forward[i];
    }
    m[15] = 1.0;
    const double eye[3] = {e.x, e.y, e.z};
    // The translation is the rotated eye position negated, so the eye itself lands on the origin.
    // It reads the rotation part, which must be filled in first.
    for (int row = 0; row < 3; ++row) m[12 + row] = -(m[row] * eye[0] + m[4 + row] * eye[1] + m[8 + row] * eye[2]);
}

// General 4 x 4 inverse by cofactors; false for a singular matrix.
bool Invert(const Matrix m, Matrix out)
{
    double inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // Expands the determinant along the first four elements, using the cofactors already worked
    // out.
    const double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    // inv is a local array, so out is untouched when the matrix is refused.
    if (det == 0.0 || !std::isfinite(det)) return false;
    for (int i = 0; i < 16; ++i) out[i] = inv[i] / det;
    return true;
}

} // namespace

// Sizes below 1 become 1, so the aspect ratio and the window conversions never divide by zero. The
// combined matrix and its inverse are worked out once here, and the other methods only read them.
CCameraProjection::CCameraProjection(const C3DCamera& camera, double dFieldOfView, int nWidth, int nHeight)
    : m_nWidth(nWidth > 0 ? nWidth : 1), m_nHeight(nHeight > 0 ? nHeight : 1)
{
    Matrix projection, modelview;
    Perspective(dFieldOfView, double(m_nWidth) / double(m_nHeight), projection);
    LookAt(camera, modelview);
    // The projection goes on the left, so a point passes through the view first.
    Multiply(projection, modelview, m_combined);
    m_bInvertible = Invert(m_combined, m_inverse);
}

CVec3f CCameraProjection::Unproject(int x, int y, double dDepth) const
{
    // Window coordinates become the range -1 to 1 before the inverse is applied. In a 640 by 480
    // window x = 320 gives 0, and y = 239 gives 2 * 240 / 480 - 1 = 0. Depth 0 is the near plane
    // and 1 the far plane.
    if (!m_bInvertible) return CVec3f();
    // The window's y runs upwards from its bottom row.
    const double in[4] = {2.0 * double(x) / m_nWidth - 1.0, 2.0 * double(m_nHeight - y - 1) / m_nHeight - 1.0,
                          2.0 * dDepth - 1.0, 1.0};
    double out[4];
    for (int row = 0; row < 4; ++row)
        out[row] = m_inverse[row] * in[0] + m_inverse[4 + row] * in[1] + m_inverse[8 + row] * in[2] + m_inverse[12 + row] * in[3];
    if (out[3] == 0.0) return CVec3f();
    // The inverse gives homogeneous coordinates, so the point is only right after the divide by
    // the fourth value.
    return CVec3f(float(out[0] / out[3]), float(out[1] / out[3]), float(out[2] / out[3]));
}

bool CCameraProjection::Project(const CVec3f& point, double& x, double& y, double& dDepth) const
{
    const double in[4] = {point.x, point.y, point.z, 1.0};
    double out[4];
    for (int row = 0; row < 4; ++row)
        out[row] = m_combined[row] * in[0] + m_combined[4 + row] * in[1] + m_combined[8 + row] * in[2] + m_combined[12 + row] * in[3];
    // Only w = 0 is refused, with the outputs untouched. A point behind the eye has a negative w
    // and still gets coordinates and true.
    if (out[3] == 0.0) return false;
    x = (out[0] / out[3] + 1.0) * 0.5 * m_nWidth;
    // Mirrors the y conversion in Unproject: in a window 480 high, 0 gives 479 - 240 = 239 and -1
    // gives 479, the bottom row.
    y = double(m_nHeight - 1) - (out[1] / out[3] + 1.0) * 0.5 * m_nHeight;
    dDepth = (out[2] / out[3] + 1.0) * 0.5;
    return true;
}

void CCameraProjection::ExtractFrustum(CPlane3f planes[6]) const
{
    // Row r of the combined matrix is (m[r], m[4 + r], m[8 + r], m[12 + r]).
    auto row = [this](int r, int i) { return m_combined[i * 4 + r]; };
    // Each pair takes one row of the matrix with both signs, in the order left, right, top,
    // bottom, near, far. A point is inside when w + x, w - x and so on are not negative.
    const int rows[6] = {0, 0, 1, 1, 2, 2};
    const double signs[6] = {1.0, -1.0, -1.0, 1.0, 1.0, -1.0};
    for (int p = 0; p < 6; ++p) {
        double c[4];
        for (int i = 0; i < 4; ++i) c[i] = row(3, i) + signs[p] * row(rows[p], i);
        // The constant goes in negated, so a point is on the inner side when its dot product with
        // the normal is at least -c[3]. The normals point into the frustum.
        planes[p] = CPlane3f(CVec3f(float(c[0]), float(c[1]), float(c[2])), float(-c[3]));
        // The sums of rows are not of unit length, so each plane is scaled afterwards.
        planes[p].Normalize();
    }
}
