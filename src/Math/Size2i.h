// CSize2i: an integer width and height (grids, cell sizes).
#pragma once

#include <cstdint>

class CFile;

class CSize2i {
public:
    constexpr CSize2i() = default;
    constexpr CSize2i(int nWidth, int nHeight) : width(nWidth), height(nHeight) {}

    constexpr bool operator==(const CSize2i& o) const { return width == o.width && height == o.height; }

    // Version-1 record: version, width, height.
    bool Write(CFile& file) const;
    // False (and unchanged) on another version or a record cut short.
    bool Read(CFile& file);

    int32_t width = 0;
    int32_t height = 0;
};
