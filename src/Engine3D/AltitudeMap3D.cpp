// CAltitudeMap3D: height picture look-ups with interpolation, loading and the record.
#include "Engine3D/AltitudeMap3D.h"

#include <cmath>
#include <cstdint>

#include "System/File.h"
#include "System/Log.h"

namespace {

// A world coordinate turned into a pixel index and the fraction inside it, held inside the picture.
void ToPixel(double dU, int nSize, int& nPixel, double& dFraction)
{
    if (dU < 0.0) dU = 0.0; // truncation toward zero, with no fraction below the first pixel
    // At or past the far edge the last pixel answers with no fraction. With nSize 4, dU 3.5 gives
    // pixel 3 and fraction 0.5, while 4.0 gives pixel 3 and fraction 0.
    if (dU >= double(nSize)) {
        nPixel = nSize - 1;
        dFraction = 0.0;
        return;
    }
    nPixel = static_cast<int>(dU);
    dFraction = dU - std::floor(dU);
}

} // namespace

void CAltitudeMap3D::Clear()
{
    m_picture.Destroy();
    m_nWorldWidth = 0;
    m_nWorldDepth = 0;
    CAltitudeMap::Clear();
}

bool CAltitudeMap3D::IsHeightFormat(int nFormat)
{
    return nFormat == IMAGE_FORMAT_PAL8 || nFormat == IMAGE_FORMAT_BGR24;
}

bool CAltitudeMap3D::LoadData(const char* pszPath)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CAltitudeMap: LoadData\n");
    m_picture.Destroy();
    // The base class's Clear is named outright: the virtual one would also zero the world sizes,
    // which a load leaves as they were set.
    CAltitudeMap::Clear();
    if (!pszPath || FAILED(m_picture.LoadBmp(pszPath))) return false;
    if (!IsHeightFormat(m_picture.GetFormat())) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CAltitudeMap3D::LoadData(%s): the height picture is neither 8 nor 24-bit\n",
                  pszPath);
        m_picture.Destroy();
        return false;
    }
    SetLoaded(true);
    return true;
}

bool CAltitudeMap3D::SetPicture(CMyImage&& picture, int nWorldWidth, int nWorldDepth)
{
    // Everything is checked before a member changes, so a refused call leaves the map as it was.
    // An empty picture is accepted.
    if ((!picture.IsEmpty() && !IsHeightFormat(picture.GetFormat())) || nWorldWidth < 0 || nWorldDepth < 0) return false;
    m_picture = std::move(picture);
    m_nWorldWidth = nWorldWidth;
    m_nWorldDepth = nWorldDepth;
    SetLoaded(true);
    return true;
}

double CAltitudeMap3D::GetScale() const
{
    if (m_picture.GetWidth() < 2 || m_picture.GetHeight() < 1) return 0.0;
    // The first and last columns lie on the world's edges, hence the - 1: 257 columns over a world
    // 1024 wide give 4 units per pixel.
    return double(m_nWorldWidth) / double(m_picture.GetWidth() - 1);
}

double CAltitudeMap3D::GetPixelAltitude(int x, int y) const
{
    // The largest raw value differs by format, 255 or 16777215 (three full bytes), and both map to
    // MAX_ALTITUDE. An 8-bit pixel of 51 gives 600.
    const double dFactor = m_picture.GetFormat() == IMAGE_FORMAT_BGR24 ? MAX_ALTITUDE / 16777215.0 : MAX_ALTITUDE / 255.0;
    return double(m_picture.GetRawPixel(x, y)) * dFactor;
}

float CAltitudeMap3D::GetAltitude(const CPt2i& pt, bool bWorld) const
{
    const int nWidth = m_picture.GetWidth(), nHeight = m_picture.GetHeight();
    if (m_picture.IsEmpty() || nWidth < 1 || nHeight < 1) return 0.0f;
    int x = 0, y = 0;
    double fx = 0.0, fy = 0.0;
    if (bWorld) {
        const double dScale = GetScale();
        // With no usable scale the factor is 0, so each world point reads pixel (0, 0) instead of
        // dividing by zero.
        const double a = dScale > 0.0 ? 1.0 / dScale : 0.0;
        // Half the world size moves the origin from the centre to the picture's corner. With width
        // 1024 and scale 4, x = 10 becomes 522 / 4 = 130.5, pixel 130 and fraction 0.5. The scale
        // taken from the widths serves both axes.
        ToPixel((double(pt.x) + double(m_nWorldWidth / 2)) * a, nWidth, x, fx);
        ToPixel((double(pt.y) + double(m_nWorldDepth / 2)) * a, nHeight, y, fy);
    } else {
        x = pt.x < 0 ? 0 : (pt.x >= nWidth ? nWidth - 1 : pt.x);
        y = pt.y < 0 ? 0 : (pt.y >= nHeight ? nHeight - 1 : pt.y);
    }
    // In the last column or row the neighbour is the pixel itself, so the edge height carries on
    // flat.
    const int x1 = x + 1 < nWidth ? x + 1 : nWidth - 1;
    const int y1 = y + 1 < nHeight ? y + 1 : nHeight - 1;
    const double l = GetPixelAltitude(x, y), m = GetPixelAltitude(x1, y);
    const double o = GetPixelAltitude(x1, y1), r = GetPixelAltitude(x, y1);
    // The cell is split along its diagonal from (x, y) to (x + 1, y + 1).
    if (fx > fy) return float(m + (l - m) * (1.0 - fx) + (o - m) * fy);
    // The other triangle has the corners l, r and o. On the diagonal both formulas agree, so the
    // surface has no step there. Pixel look-ups come here with both fractions 0 and get exactly l.
    return float(r + (l - r) * (1.0 - fy) + (o - r) * fx);
}

bool CAltitudeMap3D::Read(CFile& file)
{
    CAltitudeMap3D::Clear();
    if (!CAltitudeMap::Read(file)) return false;
    // The base record's flag is held back and set only after the rest has been read and checked.
    const bool bLoaded = IsLoaded();
    CAltitudeMap::Clear();
    int32_t nVersion = 0, nWidth = 0, nDepth = 0, nDropped = 0;
    if (!file.ReadValue(nVersion)) return false;
    const char* pszWhy = nullptr;
    if (nVersion != 1 && nVersion != 2) pszWhy = "unsupported version";
    else if (!m_picture.ReadMif(file)) pszWhy = "bad height picture";
    else {
        file.ReadValue(nWidth);
        file.ReadValue(nDepth);
        if (nVersion == 1) {
            // Both old values must still be read, so that the file stands at the end of the record
            // for whatever follows.
            file.ReadValue(nDropped);
            file.ReadValue(nDropped);
        }
        // The single reads above go unchecked, so this test has to come before the sizes are used.
        if (!file.Ok()) pszWhy = "record cut short";
        else if (!m_picture.IsEmpty() && !IsHeightFormat(m_picture.GetFormat())) pszWhy = "height picture neither 8 nor 24-bit";
        else if (nWidth < 0 || nDepth < 0) pszWhy = "negative world size";
    }
    if (pszWhy) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CAltitudeMap3D::Read(%s): %s (version %d)\n", file.GetPath().c_str(), pszWhy,
                  nVersion);
        file.SetFailed();
        CAltitudeMap3D::Clear();
        return false;
    }
    m_nWorldWidth = nWidth;
    m_nWorldDepth = nDepth;
    SetLoaded(bLoaded);
    return true;
}

bool CAltitudeMap3D::Write(CFile& file) const
{
    CAltitudeMap::Write(file);
    file.WriteValue(int32_t(2));
    m_picture.WriteMif(file);
    file.WriteValue(int32_t(m_nWorldWidth));
    file.WriteValue(int32_t(m_nWorldDepth));
    return file.Ok();
}
