// CDDRectangle: the one-pixel outline of a rectangle, drawn in a 32-bit colour.
#pragma once

#include <cstdint>

#include "Engine/DDRenderObject.h"

class CDDRectangle : public CDDRenderObject {
public:
    CDDRectangle();
    ~CDDRectangle() override = default;

    // The rectangle is kept as given (not normalised); the bounding box starts at its left and top
    // with the absolute width and height. A layer of -1 asks for the rectangle's top.
    void Set(const CRect& rect, uint32_t nColour, int nLayer);
    // New edges; the bounding box follows, the layer stays.
    void SetRect(const CRect& rect);

    const CRect& GetRectangle() const { return m_rect; }
    uint32_t GetColour() const { return m_nColour; }

private:
    uint32_t m_nColour = 0;
    CRect m_rect;
};
