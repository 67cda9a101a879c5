// CImageShrinkData: where each cell of a sprite sheet lies in its trimmed and packed form (".isd").
#include "Engine/ImageShrinkData.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "System/File.h"
#include "System/Log.h"

namespace {

// Loads and saves three rectangles per sheet cell and turns a draw of the full cell into a draw of
// its packed part. The rectangles sit in parallel tables, row by row, which Allocate sizes
// together before Read or SetCell fills them. Draws at the original size move edges by whole
// pixels, while scaled draws use margins that BuildMargins derives from the tables when first
// needed. Changing the cells drops the margins, so they cannot disagree with the tables.
constexpr int SHRINK_DATA_VERSION = 1;
// Three rectangle records of 20 bytes each; Read uses this to refuse a grid that the rest of the
// file cannot hold.
constexpr unsigned CELL_RECORD_BYTES = 3 * 20;

// Equal edges pass, so an empty rectangle is accepted. The limit also keeps sums of a few
// coordinates far inside an int: three of 1 << 24 make about 50 million.
bool IsSaneRect(const CRect& r)
{
    const int nMax = CImageShrinkData::MAX_COORDINATE;
    return r.left <= r.right && r.top <= r.bottom && r.left >= -nMax && r.top >= -nMax && r.right <= nMax &&
           r.bottom <= nMax;
}

int Margin(int64_t nInset, int64_t nSize)
{
    if (nSize == 0) return 0;
    // An inset of 8 in a size of 64 gives 8 * 4096 / 64 = 512. The 64-bit product matters, as a
    // large inset over a size of 1 would not fit an int.
    const int64_t m = nInset * 4096 / nSize;
    return int(std::clamp<int64_t>(m, INT_MIN / 2, INT_MAX / 2));
}

// (margin x size) >> 12 with the product taken as an unsigned 32-bit value.
int Scale(int nMargin, int64_t nSize)
{
    // Margin 512 of size 128 gives 65536 >> 12 = 16; the shift drops the fraction, so size 100
    // gives 12, not 12.5.
    return int(uint32_t(int64_t(nMargin) * nSize) >> 12);
}

// Moves the destination's edges from the full cell to its kept part, unscaled.
void MoveEdgesUnscaled(CRect& d, const CRect& f, const CRect& t, bool bMirrored)
{
    d.top += t.top - f.top;
    d.bottom += t.bottom - f.bottom;
    // Mirroring swaps the side insets. With a full cell from 0 to 64 and a kept part from 8 to 50,
    // the left edge moves in by 14 and the right by 8, instead of 8 and 14.
    if (bMirrored) {
        d.left += f.right - t.right;
        d.right += f.left - t.left;
    } else {
        d.left += t.left - f.left;
        d.right += t.right - f.right;
    }
}

// The crop (relative to the cell) in packed-picture coordinates, intersected with the packed part.
CRect CropInPacked(const CRect& crop, const CRect& f, const CRect& t, const CRect& p)
{
    // Crop plus full edge is a place in the unpacked picture; adding packed minus trimmed carries
    // it to the packed one. With crop 20, full 64, trimmed 72 and packed 10 the edge is 22.
    const CRect moved(crop.left + f.left + p.left - t.left, crop.top + f.top + p.top - t.top,
                      crop.right + f.left + p.left - t.left, crop.bottom + f.top + p.top - t.top);
    // The part of the crop that covers the trimmed-off border has no packed pixels and is cut away
    // here.
    return p.GetIntersection(moved);
}

} // namespace

CImageShrinkData::CImageShrinkData(const CImageShrinkData& other)
    : m_nRows(other.m_nRows), m_nColumns(other.m_nColumns), m_full(other.m_full), m_trimmed(other.m_trimmed),
      m_packed(other.m_packed)
{
}

CImageShrinkData& CImageShrinkData::operator=(const CImageShrinkData& other)
{
    if (this == &other) return *this;
    m_nRows = other.m_nRows;
    m_nColumns = other.m_nColumns;
    m_full = other.m_full;
    m_trimmed = other.m_trimmed;
    m_packed = other.m_packed;
    m_pMargins.reset();
    return *this;
}

void CImageShrinkData::Clear()
{
    m_nRows = 0;
    m_nColumns = 0;
    m_full.clear();
    m_trimmed.clear();
    m_packed.clear();
    m_pMargins.reset();
}

bool CImageShrinkData::Allocate(int nRows, int nColumns)
{
    Clear();
    // The product is taken in 64 bits, so two large counts cannot wrap round to a small, accepted
    // number. Clearing first leaves a refused grid empty.
    if (nRows <= 0 || nColumns <= 0 || int64_t(nRows) * nColumns > MAX_CELLS) return false;
    m_nRows = nRows;
    m_nColumns = nColumns;
    const size_t nCells = size_t(nRows) * size_t(nColumns);
    m_full.assign(nCells, CRect());
    m_trimmed.assign(nCells, CRect());
    m_packed.assign(nCells, CRect());
    return true;
}

void CImageShrinkData::SetCell(int nRow, int nColumn, const CRect& full, const CRect& trimmed, const CRect& packed)
{
    if (!IsCell(nRow, nColumn)) return;
    m_full[Index(nRow, nColumn)] = full;
    m_trimmed[Index(nRow, nColumn)] = trimmed;
    m_packed[Index(nRow, nColumn)] = packed;
    m_pMargins.reset();
}

bool CImageShrinkData::Read(CFile& file)
{
    Clear();
    int32_t nVersion = 0, nRows = 0, nColumns = 0;
    file.ReadValue(nVersion);
    if (!file.Ok() || nVersion != SHRINK_DATA_VERSION) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CImageShrinkData::Read: unsupported version %d\n", nVersion);
        return false;
    }
    file.ReadValue(nRows);
    file.ReadValue(nColumns);
    // The counts are known to be positive before they are cast to unsigned. A 2 x 3 grid needs 6 *
    // 60 = 360 bytes still in the file, checked before any table is allocated.
    if (!file.Ok() || nRows <= 0 || nColumns <= 0 || int64_t(nRows) * nColumns > MAX_CELLS ||
        uint64_t(nRows) * uint64_t(nColumns) * CELL_RECORD_BYTES > file.GetBytesLeft()) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CImageShrinkData::Read: bad grid of %d x %d cells\n", nRows, nColumns);
        Clear();
        return false;
    }
    Allocate(nRows, nColumns);
    for (size_t i = 0; i < m_full.size(); ++i) {
        // The records must be read in the order Write puts them: full, trimmed, packed. One bad
        // cell empties the whole object, so no half-read sheet remains.
        if (!m_full[i].Read(file) || !m_trimmed[i].Read(file) || !m_packed[i].Read(file) || !IsSaneRect(m_full[i]) ||
            !IsSaneRect(m_trimmed[i]) || !IsSaneRect(m_packed[i])) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "CImageShrinkData::Read: bad rectangle record in cell %zu\n", i);
            Clear();
            return false;
        }
    }
    if (!file.Ok()) {
        Clear();
        return false;
    }
    return true;
}

bool CImageShrinkData::Write(CFile& file) const
{
    // An empty object is written as a 0 x 0 grid, which Read refuses.
    file.WriteValue(int32_t(SHRINK_DATA_VERSION));
    file.WriteValue(int32_t(m_nRows));
    file.WriteValue(int32_t(m_nColumns));
    for (size_t i = 0; i < m_full.size(); ++i) {
        m_full[i].Write(file);
        m_trimmed[i].Write(file);
        m_packed[i].Write(file);
    }
    return file.Ok();
}

void CImageShrinkData::BuildMargins()
{
    if (m_pMargins) return;
    auto pMargins = std::make_unique<CImageShrinkRatios>(m_nRows, m_nColumns);
    for (size_t i = 0; i < m_full.size(); ++i) {
        const CRect& f = m_full[i];
        const CRect& t = m_trimmed[i];
        const int64_t fw = std::llabs(int64_t(f.right) - f.left), fh = std::llabs(int64_t(f.top) - f.bottom);
        // Insets are measured inward from each full edge. A cell from 0 to 64 with a kept part
        // from 8 to 50 gets left 512 and right 14 * 4096 / 64 = 896.
        pMargins->m_left[i] = Margin(int64_t(t.left) - f.left, fw);
        pMargins->m_right[i] = Margin(int64_t(f.right) - t.right, fw);
        pMargins->m_top[i] = Margin(int64_t(t.top) - f.top, fh);
        pMargins->m_bottom[i] = Margin(int64_t(f.bottom) - t.bottom, fh);
    }
    m_pMargins = std::move(pMargins);
}

bool CImageShrinkData::AdjustUnscaled(CRect& src, int& x, int& y, int nRow, int nColumn) const
{
    if (!IsCell(nRow, nColumn)) return false;
    const CRect& f = GetFull(nRow, nColumn);
    const CRect& t = GetTrimmed(nRow, nColumn);
    // (x, y) comes in as the place of the full cell's corner. The old value of src is not read,
    // only replaced.
    x += t.left - f.left;
    y += t.top - f.top;
    src = GetPacked(nRow, nColumn);
    return true;
}

bool CImageShrinkData::AdjustDrawRects(CRect& src, CRect& dest, const CRect& crop, bool bMirrored, int nRow,
                                       int nColumn)
{
    if (!IsCell(nRow, nColumn)) return false;
    const size_t i = Index(nRow, nColumn);
    const CRect& f = m_full[i];
    const CRect& t = m_trimmed[i];
    const CRect& p = m_packed[i];
    // Both rectangles must come in describing the full cell; of src only the size counts, to tell
    // whether the draw is scaled.
    const int64_t dw = std::llabs(int64_t(dest.right) - dest.left), dh = std::llabs(int64_t(dest.top) - dest.bottom);
    const int64_t sw = std::llabs(int64_t(src.right) - src.left), sh = std::llabs(int64_t(src.top) - src.bottom);
    const bool bCrop = crop.left != 0 || crop.top != 0 || crop.right != 0 || crop.bottom != 0;
    // The crop is relative to the corner of the untrimmed cell, so that corner is kept before the
    // edges move.
    const CRect original = dest;

    if (sw == dw && sh == dh) {
        src = bCrop ? CropInPacked(crop, f, t, p) : p;
        MoveEdgesUnscaled(dest, f, t, bMirrored);
        if (bCrop) dest = dest.GetIntersection(crop.Translated(original.GetTopLeft()));
        return true;
    }

    BuildMargins();
    const int nLeft = m_pMargins->m_left[i], nRight = m_pMargins->m_right[i];
    const int nTop = m_pMargins->m_top[i], nBottom = m_pMargins->m_bottom[i];
    src = bCrop ? CropInPacked(crop, f, t, p) : p;
    // Margins 512 and 896 on a destination 128 wide move the left edge in by 16 and the right by
    // 28; mirrored, the two change places.
    dest.top += Scale(nTop, dh);
    dest.bottom -= Scale(nBottom, dh);
    dest.left += Scale(bMirrored ? nRight : nLeft, dw);
    dest.right -= Scale(bMirrored ? nLeft : nRight, dw);
    if (bCrop) {
        const int64_t fw = std::llabs(int64_t(f.right) - f.left), fh = std::llabs(int64_t(f.top) - f.bottom);
        // A full cell without width or height gets factor 0 instead of a division by zero.
        const double sx = fw ? double(dw) / double(fw) : 0.0;
        const double sy = fh ? double(float(double(dh) / double(fh))) : 0.0;
        CRect scaled;
        scaled.left = int(sx * crop.left + original.left);
        scaled.top = int(sy * crop.top + original.top);
        // The far edge is the truncated near edge plus the truncated size, not the scaled far
        // edge. With factor 1.5, crop 1 to 4 and origin 0, left is 1 and right is 1 + 4 = 5, not
        // 6.
        scaled.right = scaled.left + int(sx * std::llabs(int64_t(crop.right) - crop.left));
        scaled.bottom = scaled.top + int(sy * std::llabs(int64_t(crop.top) - crop.bottom));
        dest = dest.GetIntersection(scaled);
    }
    return true;
}
