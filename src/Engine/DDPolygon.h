// CDDPolygon: the closed one-pixel outline through a list of points, drawn in a 32-bit colour.
#pragma once

#include <cstdint>

#include "Engine/DDRenderObject.h"
#include "Math/Pt2iArray.h"

class CPt2iList;

class CDDPolygon : public CDDRenderObject {
public:
    CDDPolygon();
    ~CDDPolygon() override = default;

    // Takes the points; the bounding box is that of the points and a layer of -1 asks for the
    // smallest y. An empty list leaves the polygon without points at (0, 0).
    void Set(const CPt2iList& points, uint32_t nColour, int nLayer);

    const CPt2iArray& GetPoints() const { return m_points; }
    uint32_t GetColour() const { return m_nColour; }

private:
    uint32_t m_nColour = 0;
    CPt2iArray m_points;
};
