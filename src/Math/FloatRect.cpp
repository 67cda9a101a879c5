// CFloatRect: the single-precision rectangle (left, top, right, bottom; y down).
#include "Math/FloatRect.h"

#include <algorithm>
#include <cstdint>

#include "Math/Vector2D.h"
#include "System/File.h"
#include "System/Log.h"

void CFloatRect::Normalize()
{
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
}

bool CFloatRect::Intersect(const CFloatRect& a, const CFloatRect& b)
{
    const CFloatRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                       std::min(a.bottom, b.bottom));
    if (r.left > r.right || r.bottom < r.top) return false;
    *this = r;
    return true;
}

bool CFloatRect::IntersectsWith(const CFloatRect& other) const
{
    CFloatRect scratch;
    return scratch.Intersect(*this, other);
}

CVector2D CFloatRect::GetCenter() const
{
    return CVector2D((left + right) / 2.0f, (top + bottom) / 2.0f);
}

bool CFloatRect::Write(CFile& file) const
{
    file.WriteValue<int32_t>(1);
    file.WriteValue(left);
    file.WriteValue(top);
    file.WriteValue(right);
    file.WriteValue(bottom);
    return file.Ok();
}

bool CFloatRect::Read(CFile& file)
{
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Float rectangle record in \"%s\": cut short before its version",
                  file.GetPath().c_str());
        return false;
    }
    if (nVersion != 1) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Float rectangle record in \"%s\": unknown version %d",
                  file.GetPath().c_str(), nVersion);
        return false;
    }
    float af[4] = {};
    for (float& f : af) file.ReadValue(f);
    if (!file.Ok()) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Float rectangle record in \"%s\": cut short", file.GetPath().c_str());
        return false;
    }
    *this = CFloatRect(af[0], af[1], af[2], af[3]);
    return true;
}
