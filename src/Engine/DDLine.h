// CDDLine: a one-pixel line between two points, drawn in a 32-bit colour.
#pragma once

#include <cstdint>

#include "Engine/DDRenderObject.h"
#include "Math/Pt2i.h"

class CDDLine : public CDDRenderObject {
public:
    CDDLine();
    ~CDDLine() override = default;

    // Sets the end points and colour; the bounding box spans both points (no +1) and a layer of -1
    // asks for the start point's y.
    void Set(const CPt2i& from, const CPt2i& to, uint32_t nColour, int nLayer);

    const CPt2i& GetStart() const { return m_ptStart; }
    const CPt2i& GetEnd() const { return m_ptEnd; }
    uint32_t GetColour() const { return m_nColour; }

private:
    CPt2i m_ptEnd;
    CPt2i m_ptStart;
    uint32_t m_nColour = 0;
};
