// CPathNode: one cell visited by the grid path finder, with its costs and the link back to the start.
#pragma once

#include <cstdint>

#include "Math/Pt2i.h"

struct CPathNode {
    double m_dF = 0.0;  // g + h
    double m_dH = 0.0;  // estimate to the target
    double m_dG = 0.0;  // cost from the start
    CPt2i m_Cell;
    // The node it was reached from; null for the start.
    CPathNode* m_pParent = nullptr;
    int32_t m_nOffset = 0;  // the cell's place in the cost grid
    bool m_bClosed = false;
};
