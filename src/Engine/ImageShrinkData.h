// CImageShrinkData: where each cell of a sprite sheet lies in its trimmed and packed form (".isd").
#pragma once

#include <memory>
#include <vector>

#include "Engine/ImageShrinkRatios.h"
#include "Math/Rect.h"

class CFile;

// A cell's full rectangle is its place in the unpacked picture, its trimmed rectangle the part kept
// (same coordinates), its packed rectangle where that part lies in the packed picture.
class CImageShrinkData {
public:
    // Largest grid a file may describe, and the coordinate range of its rectangles.
    static constexpr int MAX_CELLS = 1 << 16;
    static constexpr int MAX_COORDINATE = 1 << 24;

    CImageShrinkData() = default;
    virtual ~CImageShrinkData() = default;
    // A copy takes the cells; its margins are built again on first use.
    CImageShrinkData(const CImageShrinkData& other);
    CImageShrinkData& operator=(const CImageShrinkData& other);
    CImageShrinkData(CImageShrinkData&&) noexcept = default;
    CImageShrinkData& operator=(CImageShrinkData&&) noexcept = default;

    // Version 1, rows, columns, then per cell the full, trimmed and packed rectangle records. False
    // (and the object empty) on another version, an empty or oversized grid, a rectangle record of
    // another version, an inverted or out-of-range rectangle, or a file cut short.
    bool Read(CFile& file);
    bool Write(CFile& file) const;
    // Sizes the three tables (every rectangle zero); false and empty for a grid out of range.
    bool Allocate(int nRows, int nColumns);
    void SetCell(int nRow, int nColumn, const CRect& full, const CRect& trimmed, const CRect& packed);

    int GetRows() const { return m_nRows; }
    int GetColumns() const { return m_nColumns; }
    bool IsCell(int nRow, int nColumn) const { return nRow >= 0 && nColumn >= 0 && nRow < m_nRows && nColumn < m_nColumns; }
    const CRect& GetFull(int nRow, int nColumn) const { return m_full[Index(nRow, nColumn)]; }
    const CRect& GetTrimmed(int nRow, int nColumn) const { return m_trimmed[Index(nRow, nColumn)]; }
    const CRect& GetPacked(int nRow, int nColumn) const { return m_packed[Index(nRow, nColumn)]; }

    // A cell drawn at its unpacked size without a crop: moves (x, y) to the kept part and gives its
    // packed rectangle. False (nothing changed) for a cell outside the grid.
    bool AdjustUnscaled(CRect& src, int& x, int& y, int nRow, int nColumn) const;
    // Turns the source and destination of a cell drawn (scaled, mirrored or cropped; the crop is
    // relative to the cell's top-left, all zero for none) into those of its packed part.
    bool AdjustDrawRects(CRect& src, CRect& dest, const CRect& crop, bool bMirrored, int nRow, int nColumn);
    // Builds the margins once; a cell of zero width or height has zero margins along that axis.
    void BuildMargins();
    const CImageShrinkRatios* GetMargins() const { return m_pMargins.get(); }

private:
    size_t Index(int nRow, int nColumn) const { return size_t(nRow) * size_t(m_nColumns) + size_t(nColumn); }
    void Clear();

    int m_nRows = 0;
    int m_nColumns = 0;
    std::vector<CRect> m_full;
    std::vector<CRect> m_trimmed;
    std::vector<CRect> m_packed;
    std::unique_ptr<CImageShrinkRatios> m_pMargins;
};
