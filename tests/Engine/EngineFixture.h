// Small pictures and image sets made in memory for the engine tests.
#pragma once

#include <cstdint>
#include <memory>

#include "Engine/DDImageSet.h"
#include "Graphics/Image.h"

// A picture of the given format with every pixel set to nColour (formats 25 and 30).
inline std::unique_ptr<CMyImage> MakeImage(int nWidth, int nHeight, int nFormat, uint32_t nColour)
{
    auto pImage = std::make_unique<CMyImage>();
    const int nBytes = nFormat == IMAGE_FORMAT_BGRA32 ? 4 : 3;
    if (FAILED(pImage->Create(nHeight, nWidth, (nWidth * nBytes + 3) / 4 * 4, nFormat))) return nullptr;
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x) pImage->SetPixel(x, y, nColour);
    return pImage;
}

// A set of rows x columns cells of the picture's size divided evenly.
inline std::unique_ptr<CDDImageSet> MakeSet(std::unique_ptr<CMyImage> pImage, int nRows, int nColumns,
                                            bool bColourKey, bool bAlpha, int nID = 1)
{
    const int nCellWidth = pImage->GetWidth() / nColumns, nCellHeight = pImage->GetHeight() / nRows;
    return std::make_unique<CDDImageSet>(nID, nRows, nColumns, nCellWidth, nCellHeight, bColourKey, bAlpha,
                                         std::move(pImage), nullptr);
}
