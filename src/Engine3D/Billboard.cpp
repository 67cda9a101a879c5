// CBillboard: tile grids from a picture or from image shrink data, and tile look-ups.
#include "Engine3D/Billboard.h"

#include <cstdlib>

#include "Engine/ImageShrinkData.h"
#include "Graphics/Image.h"
#include "Math/MathUtil.h"
#include "System/File.h"
#include "System/Log.h"

// Sets the grid size and gives both arrays one blank entry per tile, so an index valid in one is
// valid in the other. Dividing the limit keeps the product from overflowing: with 3 rows the most
// columns are 65536 / 3 = 21845. A refusal comes before any change.
bool CBillboard::SetGrid(int nColumns, int nRows)
{
    if (nColumns < 1 || nRows < 1 || nColumns > MAX_TILES / nRows) return false;
    m_nColumns = nColumns;
    m_nRows = nRows;
    m_tileRects.assign(size_t(nColumns) * size_t(nRows), CRect());
    m_textureRects.assign(m_tileRects.size(), CFloatRect());
    return true;
}

bool CBillboard::BuildGrid(int nColumns, int nRows, const char* pszPicture)
{
    CMyImage picture;
    if (!pszPicture || FAILED(picture.LoadBmp(pszPicture))) return false;
    return BuildGrid(nColumns, nRows, picture);
}

bool CBillboard::BuildGrid(int nColumns, int nRows, const CMyImage& picture)
{
    if (picture.IsEmpty() || !SetGrid(nColumns, nRows)) return false;
    // Tile sizes are rounded to whole units, while the texture rectangles below keep the exact
    // fractions: 100 pixels in 3 columns give tiles 33 wide.
    const int nTileWidth = MATH_RoundF(float(picture.GetWidth()) / float(nColumns));
    const int nTileHeight = MATH_RoundF(float(picture.GetHeight()) / float(nRows));
    for (int i = 0; i < nRows; ++i)
        for (int j = 0; j < nColumns; ++j) {
            const size_t n = size_t(i) * size_t(nColumns) + size_t(j);
            m_tileRects[n] = CRect(0, 0, nTileWidth, nTileHeight);
            // The row's larger texture y goes in before its smaller one: row 0 of 4 gets 0.25,
            // then 0.
            m_textureRects[n] = CFloatRect(float(j) / float(nColumns), float(i + 1) / float(nRows),
                                           float(j + 1) / float(nColumns), float(i) / float(nRows));
        }
    return true;
}

bool CBillboard::BuildFromImageSet(const char* pszDescriptionFile, const char* pszPicture)
{
    if (!pszDescriptionFile || !pszPicture) return false;
    CImageShrinkData cells;
    CFile file;
    if (!file.Open(pszDescriptionFile, "rb")) {
        LOG_Write(LOG_LEVEL_ERROR, "CBillboard::BuildFromImageSet - Unable to open %s\n", pszDescriptionFile);
        return false;
    }
    if (!cells.Read(file)) return false;
    CMyImage picture;
    if (FAILED(picture.LoadBmp(pszPicture))) return false;
    return BuildFromImageSet(cells, picture);
}

bool CBillboard::BuildFromImageSet(const CImageShrinkData& cells, const CMyImage& picture)
{
    if (picture.IsEmpty() || !SetGrid(cells.GetColumns(), cells.GetRows())) return false;
    const float fWidth = float(picture.GetWidth()), fHeight = float(picture.GetHeight());
    for (int i = 0; i < m_nRows; ++i)
        for (int j = 0; j < m_nColumns; ++j) {
            const CRect& full = cells.GetFull(i, j);
            const CRect& trimmed = cells.GetTrimmed(i, j);
            const CRect& packed = cells.GetPacked(i, j);
            // The height is taken without its sign, so a cell whose bottom is smaller than its top
            // still has a positive height.
            const int nBottomEdge = full.top + std::abs(full.top - full.bottom);
            const size_t n = size_t(i) * size_t(m_nColumns) + size_t(j);
            // Taking y from the bottom edge turns it upwards. For a full cell from 0 to 64 with a
            // trimmed part from 10 to 60, the second and fourth values are 4 and 54.
            m_tileRects[n] = CRect(trimmed.left - full.left, nBottomEdge - trimmed.bottom, trimmed.right - full.left,
                                   nBottomEdge - trimmed.top);
            m_textureRects[n] = CFloatRect(float(packed.left) / fWidth, float(packed.bottom) / fHeight,
                                           float(packed.right) / fWidth, float(packed.top) / fHeight);
        }
    return true;
}

int CBillboard::GetTileIndex(int nColumn, int nRow) const
{
    if (m_nSingleTile == 1) return m_nFirstTile;
    // With 8 columns and first tile 100, row 2 and column 3 give 2 * 8 + 3 + 100 = 119.
    return nRow * m_nColumns + nColumn + m_nFirstTile;
}

int CBillboard::GetCellIndex(int nColumn, int nRow) const
{
    // The column needs its own test: in a grid of 4 columns, column 4 of row 0 would otherwise
    // land on the first cell of row 1.
    if (nColumn < 0 || nRow < 0 || nColumn >= m_nColumns || nRow >= m_nRows) return -1;
    const int nIndex = nRow * m_nColumns + nColumn;
    // A sheet not yet built has a 1 by 1 grid but no tiles, so even cell (0, 0) gives -1.
    return nIndex < GetTileCount() ? nIndex : -1;
}
