// The small world grid that the world map's cache targets check their input against.
#pragma once

#include "DataStructures/PathMapInformation.h"

namespace FuzzInput {

// 12 x 9 cells of 15 units; made once, kept for the whole run.
inline CPathMapInformation& WorldGrid()
{
    static CPathMapInformation* s_pGrid = [] {
        auto* pGrid = new CPathMapInformation;
        pGrid->Init(12 * 15, 9 * 15, 15, 15, 2, true, 16);
        return pGrid;
    }();
    return *s_pGrid;
}

} // namespace FuzzInput
