// Fuzz target: a unit sheet's frame-data file (the cells' rectangles), with the margins and a drawn
// cell's rectangles computed from what was read.
#include "Engine/ImageShrinkData.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CFile file;
    FuzzInput::Open(file, pData, nSize);
    CImageShrinkData cells;
    if (!cells.Read(file)) return 0;
    cells.BuildMargins();
    const int nRow = cells.GetRows() - 1, nColumn = cells.GetColumns() - 1;
    const CRect& full = cells.GetFull(nRow, nColumn);
    CRect src = full, dest(0, 0, full.GetWidth() * 2, full.GetHeight() * 2);
    cells.AdjustDrawRects(src, dest, CRect(0, 0, 0, 0), true, nRow, nColumn);
    src = full;
    int x = 0, y = 0;
    cells.AdjustUnscaled(src, x, y, nRow, nColumn);
    return 0;
}
