// CDDImageSet: a picture cut into a grid of equal cells, with its transparency mode.
#include "Engine/DDImageSet.h"

#include "System/Log.h"

// Keeps one picture with its grid and tells which rectangle a cell covers and whether a picture
// pixel counts as transparent. The constructor must run Init before it stores the picture, because
// Init clears the flags and drops any picture held. The flags then decide how PtIsTransparent
// reads a pixel.
CDDImageSet::CDDImageSet(int nID, int nRows, int nColumns, int nCellWidth, int nCellHeight, bool bColourKey,
                         bool bAlpha, std::unique_ptr<CMyImage> pImage, std::unique_ptr<CImageShrinkData> pShrinkData)
{
    Init(nID, nRows, nColumns, nCellWidth, nCellHeight, bColourKey, bAlpha);
    // Done while pImage still holds the picture, before the move below. UsesColourKey reflects
    // Init's decision, so an alpha set gets no key here.
    if (UsesColourKey() && pImage && !pImage->IsEmpty()) pImage->SetColourKey(pImage->GetRawPixel(0, 0), true);
    m_pImage = std::move(pImage);
    m_pShrinkData = std::move(pShrinkData);
    m_nTransparencyFlags |= IMAGESET_FLAG_HAS_IMAGE;
}

void CDDImageSet::Init(int nID, int nRows, int nColumns, int nCellWidth, int nCellHeight, bool bColourKey,
                       bool bAlpha)
{
    LOG_Write(LOG_LEVEL_TRACE,
              "Entering CDDImageSet::Init(nID:%d,nRows:%d,nCols:%d,nCellWidth:%d,nCellHeight:%d,bUsesColorKey:%d,"
              "bUsesAlpha:%d)\n",
              nID, nRows, nColumns, nCellWidth, nCellHeight, int(bColourKey), int(bAlpha));
    m_nID = nID;
    m_nRows = nRows;
    m_nColumns = nColumns;
    m_nCellWidth = nCellWidth;
    m_nCellHeight = nCellHeight;
    m_nTransparencyFlags = 0;
    if (bColourKey) m_nTransparencyFlags |= IMAGESET_FLAG_COLOUR_KEY;
    if (bAlpha) m_nTransparencyFlags |= IMAGESET_FLAG_ALPHA;
    if (bColourKey && bAlpha) {
        // With both asked, the flags go from 0x6 to 0x4.
        m_nTransparencyFlags &= ~IMAGESET_FLAG_COLOUR_KEY;
        LOG_Write(LOG_LEVEL_WARNING, "Error in CDDImageSet::Init:  can't turn on both transparency AND alpha, only on "
                                     "or the other.\n");
    }
    m_pImage.reset();
    m_pShrinkData.reset();
}

HRESULT CDDImageSet::GetSourceRect(int nRow, int nColumn, CRect& rect) const
{
    if (nRow < 0 || nColumn < 0 || nRow >= m_nRows || nColumn >= m_nColumns) {
        LOG_Write(LOG_LEVEL_ERROR, "Failed getting src rect for row:\ntotalr:%d\ntotalc:%d\nr:%d\nc:%d\n", m_nRows,
                  m_nColumns, nRow, nColumn);
        return E_FAIL;
    }
    // Row 1, column 2 with cells 32 wide and 48 high gives left 64, top 48, right 96, bottom 96;
    // the next cell starts at the right edge.
    rect.left = nColumn * m_nCellWidth;
    rect.top = nRow * m_nCellHeight;
    rect.right = rect.left + m_nCellWidth;
    rect.bottom = rect.top + m_nCellHeight;
    return S_OK;
}

bool CDDImageSet::PtIsTransparent(int x, int y) const
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDImageSet::Entering PtIsTransparent(%d, %d)\n", x, y);
    const CMyImage* pImage = m_pImage.get();
    if (!pImage) return false;
    // x and y count from the picture's corner, not the cell's. This test also keeps GetRawPixel
    // within the picture.
    if (x < 0 || y < 0 || x >= pImage->GetWidth() || y >= pImage->GetHeight()) return true;
    const uint32_t nPixel = pImage->GetRawPixel(x, y);
    // The whole raw value must match the key exactly, and alpha is then not consulted.
    if (UsesColourKey() && pImage->UsesColourKey()) return nPixel == pImage->GetColourKey();
    if (UsesAlpha()) {
        // The alpha byte sits in byte 1 of format 10 and byte 3 of format 32; other formats are opaque.
        if (pImage->GetFormat() == IMAGE_FORMAT_BGRA32) return (nPixel >> 24) <= IMAGESET_TRANSPARENT_ALPHA;
        // Raw 0x1407 has alpha 20 and is transparent; 0x1507 has 21 and is not.
        if (pImage->GetFormat() == IMAGE_FORMAT_PAL8_ALPHA) return ((nPixel >> 8) & 0xFF) <= IMAGESET_TRANSPARENT_ALPHA;
    }
    return false;
}
