// COBox2f: an oriented 2D box (centre, two unit axes, half extents).
#include "Math/OBox2f.h"

void COBox2f::GetCorners(CVec2f aCorners[4]) const
{
    const CVec2f p = m_fExtent0 * m_vAxis0;
    const CVec2f q = m_fExtent1 * m_vAxis1;
    aCorners[0] = m_vCentre - p - q;
    aCorners[1] = m_vCentre + p - q;
    aCorners[2] = m_vCentre + p + q;
    aCorners[3] = m_vCentre - p + q;
}
