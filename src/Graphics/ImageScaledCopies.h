// CImageScaledCopies: scaled copies of 32-bit pictures that are drawn at the same scale frame after frame.
#pragma once

#include <cstdint>

#include "Math/Rect.h"

class CMyImage;

class CImageScaledCopies {
public:
    // The src rectangle of the picture scaled to nDestWidth x nDestHeight, pixel (x, y) of the copy being
    // pixel (pColumns[x], pRows[y]) of the rectangle (the maps of the scaled draw, pColumns reversed when
    // mirrored), kept for this thread by the picture's serial and the scale; null the first time a scale is
    // asked for, for other formats, and for large copies. A scaled per-pixel-alpha draw is then an unscaled
    // draw of the copy, which keeps its alpha runs.
    static const CMyImage* Find(const CMyImage& image, const CRect& src, int nDestWidth, int nDestHeight, bool bMirror,
                                const int* pColumns, const int* pRows);
};
