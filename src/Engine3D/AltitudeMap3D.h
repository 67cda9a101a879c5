// CAltitudeMap3D: the 3D battle's altitude map, a height picture stretched over a world rectangle
// centred on the origin and read with interpolation inside the two triangles of each pixel cell.
#pragma once

#include "Engine/AltitudeMap.h"
#include "Graphics/Image.h"

class CAltitudeMap3D : public CAltitudeMap {
public:
    // Altitudes run from 0 (pixel value 0) to this (the largest pixel value).
    static constexpr double MAX_ALTITUDE = 3000.0;

    CAltitudeMap3D() = default;
    ~CAltitudeMap3D() override = default;

    void Clear() override;
    // Loads the height picture (8-bit palette indices or 24-bit values); false, and the map empty,
    // when it does not load or has another pixel format.
    bool LoadData(const char* pszPath) override;
    // Outside the picture the nearest edge pixel answers; an empty map answers 0.
    float GetAltitude(const CPt2i& pt, bool bWorld) const override;
    // World width / (picture width - 1); 0 when the picture has fewer than two columns.
    double GetScale() const override;

    // The base record, then version (2 written; 1 also read, with two dropped ints at its end), the
    // picture's MIF record, world width and world depth. A failed read leaves the map empty.
    bool Read(CFile& file) override;
    bool Write(CFile& file) const override;

    // For map makers: takes the picture (format 5 or 25) and the world sizes it covers.
    bool SetPicture(CMyImage&& picture, int nWorldWidth, int nWorldDepth);
    const CMyImage& GetPicture() const { return m_picture; }
    int GetWorldWidth() const { return m_nWorldWidth; }
    int GetWorldDepth() const { return m_nWorldDepth; }

private:
    static bool IsHeightFormat(int nFormat);
    double GetPixelAltitude(int x, int y) const;

    int m_nWorldWidth = 0;
    int m_nWorldDepth = 0;
    CMyImage m_picture;
};
