// CBillboard: a sprite sheet for billboards: a grid of tiles, each with its extent in world units
// and its rectangle in texture space.
#pragma once

#include <cstddef>
#include <vector>

#include "Math/FloatRect.h"
#include "Math/Pt2i.h"
#include "Math/Rect.h"

class CImageShrinkData;
class CMyImage;

class CBillboard {
public:
    // Largest grid a sheet may have.
    static constexpr int MAX_TILES = 1 << 16;

    CBillboard() = default;

    // Tiles of the picture's size divided evenly; false (sheet unchanged) when the picture does
    // not load, is empty, or the grid is empty or too large.
    bool BuildGrid(int nColumns, int nRows, const char* pszPicture);
    bool BuildGrid(int nColumns, int nRows, const CMyImage& picture);
    // Tiles from an image shrink-data file and its packed picture: each cell's trimmed part, placed
    // within the full cell with y measured upwards from the cell's bottom edge. False (sheet
    // unchanged) when either file does not load or the picture is empty.
    bool BuildFromImageSet(const char* pszDescriptionFile, const char* pszPicture);
    bool BuildFromImageSet(const CImageShrinkData& cells, const CMyImage& picture);

    // The texture tile an instance shows: the first tile when the sheet is single-tile, else the
    // tile of that row and column counted from the first tile.
    int GetTileIndex(int nColumn, int nRow) const;
    // The tile rectangle of a cell (row by row); -1 for a cell outside the grid or without a tile.
    int GetCellIndex(int nColumn, int nRow) const;
    int GetTileCount() const { return static_cast<int>(m_tileRects.size()); }
    const CRect& GetTileRect(int nIndex) const { return m_tileRects[size_t(nIndex)]; }
    const CFloatRect& GetTextureRect(int nIndex) const { return m_textureRects[size_t(nIndex)]; }
    void SetTextureRect(int nIndex, const CFloatRect& rect) { m_textureRects[size_t(nIndex)] = rect; }
    int GetId() const { return m_nId; }

    int m_nFirstTile = -1;   // added to every tile index; must not stay -1
    int m_nSingleTile = 1;   // 1: every instance shows the first tile
    int m_nColumns = 1;
    int m_nRows = 1;
    CPt2i m_offset;          // added to every tile rectangle: x to left and right, y to top and bottom
    int m_nId = 0;

private:
    bool SetGrid(int nColumns, int nRows);

    std::vector<CRect> m_tileRects;          // per tile, its extent in world units around the position
    std::vector<CFloatRect> m_textureRects;  // per tile, its rectangle in texture coordinates
};
