// C3DCamera: where the 3D view is seen from: eye, look-at point and up vector.
#pragma once

#include "Math/Vec3f.h"

class C3DCamera {
public:
    CVec3f m_vEye{0.0f, 40.0f, 40.0f};
    CVec3f m_vLookAt{0.0f, 0.0f, 0.0f};
    CVec3f m_vUp{0.0f, 1.0f, -1.0f};
};
