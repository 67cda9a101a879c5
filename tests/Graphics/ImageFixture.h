// Small pictures built byte by byte for the picture and blitter tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <cstring>
#include <vector>

#include "Graphics/Image.h"

using Bytes = std::vector<uint8_t>;

// A picture of the given format whose rows (pitch = width x bytes per pixel unless given) hold the
// bytes in order.
inline CMyImage MakeImage(int nFormat, int nWidth, int nHeight, const Bytes& bytes, int nPitch = 0)
{
    CMyImage image;
    const int nRowBytes = nWidth * CMyImage::GetBPPForImageFormat(nFormat) / 8;
    if (nPitch == 0) nPitch = nRowBytes;
    image.Create(nHeight, nWidth, nPitch, nFormat);
    for (int y = 0; y < nHeight; ++y)
        if (bytes.size() >= size_t(y + 1) * nRowBytes) std::memcpy(image.GetRow(y), bytes.data() + y * nRowBytes, nRowBytes);
    return image;
}

// The bytes of a picture's rows without the gaps of its pitch.
inline Bytes RowBytes(const CMyImage& image)
{
    Bytes out;
    const int nRowBytes = image.GetWidth() * CMyImage::GetBPPForImageFormat(image.GetFormat()) / 8;
    for (int y = 0; y < image.GetHeight(); ++y) out.insert(out.end(), image.GetRow(y), image.GetRow(y) + nRowBytes);
    return out;
}

// A palette whose entry i is given in 0x00BBGGRR, the rest black.
inline std::vector<uint32_t> MakePalette(std::initializer_list<uint32_t> entries)
{
    std::vector<uint32_t> palette(256, 0);
    std::copy(entries.begin(), entries.end(), palette.begin());
    return palette;
}
