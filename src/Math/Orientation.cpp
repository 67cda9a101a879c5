// COrientation: a compass heading in degrees clockwise from north (north is -y).
#include "Math/Orientation.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Math/MathUtil.h"
#include "Math/Pt2i.h"
#include "System/File.h"
#include "System/Log.h"

namespace {

// The single-precision factors that stored headings and sectors were computed with.
constexpr float ONE_OVER_360 = 0.0027777778f;
constexpr float PER_QUADRANT = 0.011111111f;
constexpr float PER_OCTANT = 0.022222223f;
constexpr float PER_SECTOR16 = 0.044444446f;
constexpr float PI_F = 3.1415927f;
constexpr float RAD_TO_DEG_F = 57.29578f;

// The normalisation in float precision. Its two formulas can land on 360 itself (-360, or a tiny
// negative angle, which rounds up to 360) or, for huge angles, outside the range; such results are
// brought into [0, 360) so that every sector and compass function stays in range.
float NormaliseAngle(float a)
{
    // NaN and infinities become 0, so a heading that passed through here is finite.
    if (!std::isfinite(a)) return 0.0f;
    float r = a;
    // The formula -90 - ceil(-0.25) * 360 + 360 gives 270, and -450 - ceil(-1.25) * 360 + 360
    // gives 270 as well.
    if (a < 0.0f)
        r = a - std::ceil(a * ONE_OVER_360) * 360.0f + 360.0f;
    else if (a >= 360.0f)
        r = a - std::floor(a * ONE_OVER_360) * 360.0f;
    if (!(r >= 0.0f && r < 360.0f)) {
        double d = std::fmod(static_cast<double>(a), 360.0);
        if (d < 0.0) d += 360.0;
        r = static_cast<float>(d);
        // The double d can still round up on the way to float: -1e-10 becomes 359.9999999999,
        // whose nearest float is 360, hence this last wrap to 0.
        if (r >= 360.0f) r = 0.0f;
    }
    return r == 0.0f ? 0.0f : r; // no negative zero
}

// The % operator takes the sign of n, so -1 modulo 16 leaves -1, which is lifted to 15. m must be
// positive.
int PositiveModulo(int n, int m)
{
    const int r = n % m;
    return r < 0 ? r + m : r;
}

} // namespace

COrientation::COrientation(const COrientation& other)
{
    SetAngle(other.m_fAngle);
}

// n may lie outside the compass, as SetAngle wraps it: 16 sectors and n = -1 give -22.5, stored as
// 337.5.
COrientation::COrientation(int nSectors, int n)
{
    double dDegreesPerSector = 0.0;
    switch (nSectors) {
    case 4: dDegreesPerSector = 90.0; break;
    case 8: dDegreesPerSector = 45.0; break;
    case 16: dDegreesPerSector = 22.5; break;
    case 360: dDegreesPerSector = 1.0; break;
    default: return; // not a compass the system knows: north
    }
    SetAngle(static_cast<float>(n * dDegreesPerSector));
}

void COrientation::SetAngle(float fDegrees)
{
    m_fAngle = NormaliseAngle(fDegrees);
}

void COrientation::SetCompass8(int m)
{
    SetAngle(static_cast<float>(m * 45.0));
}

// Passing x before y makes atan2 measure from south toward east. Adding pi and subtracting from
// 360 turns that into clockwise from north: east (1, 0) gives pi/2, then 270, then 90. North lands
// a hair below zero through the rounded constants, and the normalisation makes it 0. A zero vector
// counts as south, about 180.
void COrientation::SetFromVector(const CPt2i& d)
{
    const double dRadians = MATH_Atan2(static_cast<double>(d.x), static_cast<double>(d.y));
    SetAngle(static_cast<float>(360.0 - (dRadians + PI_F) * RAD_TO_DEG_F));
}

void COrientation::SetFromPoints(const CPt2i& from, const CPt2i& to)
{
    SetFromVector(to - from);
}

int COrientation::GetCompass4() const
{
    // The modulo folds the last half sector back to north: 350 degrees is 3.89 quadrants, rounds
    // to 4 and becomes 0. The two finer compasses need it for the same reason.
    return MATH_RoundF(m_fAngle * PER_QUADRANT) % 4;
}

int COrientation::GetCompass8() const
{
    return MATH_RoundF(m_fAngle * PER_OCTANT) % 8;
}

int COrientation::GetCompass16() const
{
    return MATH_RoundF(m_fAngle * PER_SECTOR16) % 16;
}

bool COrientation::IsSameDirection(const COrientation& other) const
{
    const float d = std::fabs(m_fAngle - other.m_fAngle);
    // The second test catches pairs on either side of north: 355 and 5 differ by 350 here but are
    // only 10 degrees apart. Both limits are inclusive.
    return d <= 11.25f || d >= 348.75f;
}

int COrientation::GetSector16Distance(const COrientation& other) const
{
    const int d = std::abs(GetCompass16() - other.GetCompass16());
    // Sectors 1 and 15 differ by 14, which is 2 the other way round.
    return d > 8 ? 16 - d : d;
}

int COrientation::GetSector16Difference(const COrientation& other) const
{
    return PositiveModulo(other.GetCompass16() - GetCompass16(), 16);
}

int COrientation::GetSector8Difference(const COrientation& other) const
{
    // Halves the 16-point turn and drops the remainder, so one step of 22.5 degrees counts as 0
    // and 15 steps give 7. This can differ from subtracting two GetCompass8 results.
    return GetSector16Difference(other) / 2;
}

int COrientation::GetDifference(const COrientation& other, int nUnit) const
{
    if (nUnit == 8) return GetSector8Difference(other);
    if (nUnit == 16) return GetSector16Difference(other);
    // Each heading loses its fraction before the subtraction, so 10.9 to 11.1 counts as 1 degree.
    // From 350 to 10 the difference is -340, which becomes 20.
    const int d = static_cast<int>(other.m_fAngle) - static_cast<int>(m_fAngle);
    return d < 0 ? d + 360 : d;
}

double COrientation::GetMathAngle() const
{
    // Subtracting from 90 moves the zero from north to east and reverses the sense: north gives
    // 90, south gives -90 and so 270.
    const double d = 90.0 - static_cast<double>(m_fAngle);
    return d < 0.0 ? d + 360.0 : d;
}

COrientation COrientation::GetOpposite() const
{
    COrientation r;
    r.SetAngle(m_fAngle + 180.0f);
    return r;
}

COrientation COrientation::operator+(const COrientation& other) const
{
    COrientation r;
    r.SetAngle(m_fAngle + other.m_fAngle);
    return r;
}

COrientation COrientation::operator-(const COrientation& other) const
{
    COrientation r;
    // A negative difference wraps in SetAngle: 10 - 350 = -340 is stored as 20.
    r.SetAngle(m_fAngle - other.m_fAngle);
    return r;
}

bool COrientation::Write(CFile& file) const
{
    file.WriteValue<int32_t>(2);
    file.WriteValue(m_fAngle);
    return file.Ok();
}

bool COrientation::Read(CFile& file)
{
    unsigned char record[RECORD_BYTES];
    if (!file.Read(record, 4)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Orientation record in \"%s\": cut short before its version",
                  file.GetPath().c_str());
        return false;
    }
    int32_t nVersion = 0;
    std::memcpy(&nVersion, record, sizeof nVersion);
    // The value is fetched only for the two known versions. For another one the bytes after the
    // version stay unread in the file, and SetFromRecord reports the failure.
    if ((nVersion == 1 || nVersion == 2) && !file.Read(record + 4, 4)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Orientation record in \"%s\": cut short", file.GetPath().c_str());
        return false;
    }
    return SetFromRecord(record, file.GetPath().c_str());
}

bool COrientation::SetFromOtherRecord(const unsigned char* pRecord, const char* pszPath)
{
    int32_t nVersion = 0;
    std::memcpy(&nVersion, pRecord, sizeof nVersion);
    if (nVersion == 1) {
        int32_t nSector = 0;
        std::memcpy(&nSector, pRecord + 4, sizeof nSector);
        // A stored sector of 4 becomes 90 degrees; sectors outside 0..15 wrap in SetAngle.
        SetAngle(static_cast<float>(nSector * 22.5));
        return true;
    }
    if (nVersion == 2) {
        float fAngle = 0.0f;
        std::memcpy(&fAngle, pRecord + 4, sizeof fAngle);
        // Must come before SetAngle, which would quietly turn such an angle into north and let the
        // bad record pass.
        if (!std::isfinite(fAngle)) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "Orientation record in \"%s\": the angle is not a number", pszPath);
            return false;
        }
        // An angle in [0, 360) is taken where the record is decoded; this one needs the normalisation.
        SetAngle(fAngle);
        return true;
    }
    LOG_Write(LOG_LEVEL_BAD_INPUT, "Orientation record in \"%s\": unknown version %d", pszPath, nVersion);
    return false;
}

const COrientation& ORIENT_GetSector16(int n)
{
    // Built once, on the first call; the references handed out stay valid because the table is
    // static.
    static const std::array<COrientation, 16> s_aSectors = [] {
        std::array<COrientation, 16> a;
        for (int i = 0; i < 16; ++i) a[i] = COrientation(16, i);
        return a;
    }();
    return s_aSectors[PositiveModulo(n, 16)];
}

COrientation MATH_GetOrientation(const CPt2i& from, const CPt2i& to)
{
    COrientation r;
    r.SetFromPoints(from, to);
    return r;
}
