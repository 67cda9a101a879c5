// Fuzz target: the mountain waypoints cache checked against a world grid.
#include "DataStructures/PathMapInformation.h"
#include "FuzzInput.h"
#include "MainCode/WorldMap/WrldGeography.h"
#include "WorldGridFuzz.h"
#include "Math/Pt2iList.h"

// Reads mountains and their targets from the input and links each pair in the shared grid.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CPathMapInformation* pGrid = &FuzzInput::WorldGrid();
    CFile file;
    FuzzInput::Open(file, pData, nSize);
    CPt2iList mountains;
    CPt2iList targets;
    if (CWrldGeography::ReadWaypoints(file, *pGrid, mountains, targets)) {
        auto target = targets.begin();
        // Both lists advance together, so an accepted read has to give at least one target per
        // mountain.
        for (const CPt2i& mountain : mountains) pGrid->SetCellLink(mountain, *target++);
        pGrid->GetCellLinks().Clear();
    }
    return 0;
}
