// CImageShrinkRatios: the margins of every cell of a packed sprite sheet, in 1/4096 of the cell size.
#include "Engine/ImageShrinkRatios.h"

CImageShrinkRatios::CImageShrinkRatios(int nRows, int nColumns)
    : m_nRows(nRows), m_nColumns(nColumns), m_left(size_t(nRows) * size_t(nColumns)),
      m_top(m_left.size()), m_right(m_left.size()), m_bottom(m_left.size())
{
}
