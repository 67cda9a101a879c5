// CDDImageSet: a picture cut into a grid of equal cells, with its transparency mode.
#pragma once

#include <cstdint>
#include <memory>

#include "Engine/ImageShrinkData.h"
#include "Graphics/Image.h"
#include "Math/Rect.h"
#include "Platform/Status.h"

// Transparency flags of an image set.
constexpr uint32_t IMAGESET_FLAG_HAS_IMAGE = 0x1;
constexpr uint32_t IMAGESET_FLAG_COLOUR_KEY = 0x2;
constexpr uint32_t IMAGESET_FLAG_ALPHA = 0x4;

// Alpha levels up to this one count as transparent for hit tests.
constexpr uint32_t IMAGESET_TRANSPARENT_ALPHA = 20;

class CDDImageSet {
public:
    // Init with the first seven values; with the colour key kept on, the picture's pixel (0, 0)
    // becomes its colour key. The set owns the picture and the shrink data (either may be null).
    CDDImageSet(int nID, int nRows, int nColumns, int nCellWidth, int nCellHeight, bool bColourKey, bool bAlpha,
                std::unique_ptr<CMyImage> pImage, std::unique_ptr<CImageShrinkData> pShrinkData);
    virtual ~CDDImageSet() = default;

    CDDImageSet(const CDDImageSet&) = delete;
    CDDImageSet& operator=(const CDDImageSet&) = delete;

    // Stores the grid and the transparency mode (alpha wins when both are asked, with a warning);
    // drops picture and shrink data.
    void Init(int nID, int nRows, int nColumns, int nCellWidth, int nCellHeight, bool bColourKey, bool bAlpha);

    // The cell's rectangle in the picture; E_FAIL (logged, rectangle unchanged) outside the grid.
    HRESULT GetSourceRect(int nRow, int nColumn, CRect& rect) const;
    // Colour key first, then alpha (level 20 or less), else opaque. Points outside the picture are
    // transparent.
    bool PtIsTransparent(int x, int y) const;

    int GetID() const { return m_nID; }
    void SetID(int nID) { m_nID = nID; }
    int GetRows() const { return m_nRows; }
    int GetColumns() const { return m_nColumns; }
    int GetCellWidth() const { return m_nCellWidth; }
    int GetCellHeight() const { return m_nCellHeight; }
    uint32_t GetTransparencyFlags() const { return m_nTransparencyFlags; }
    bool UsesColourKey() const { return (m_nTransparencyFlags & IMAGESET_FLAG_COLOUR_KEY) != 0; }
    bool UsesAlpha() const { return (m_nTransparencyFlags & IMAGESET_FLAG_ALPHA) != 0; }
    CMyImage* GetImage() const { return m_pImage.get(); }
    CImageShrinkData* GetShrinkData() const { return m_pShrinkData.get(); }

private:
    int m_nID = 0;
    int m_nColumns = 0;
    int m_nRows = 0;
    int m_nCellHeight = 0;
    int m_nCellWidth = 0;
    uint32_t m_nTransparencyFlags = 0;
    std::unique_ptr<CMyImage> m_pImage;
    std::unique_ptr<CImageShrinkData> m_pShrinkData;
};
