// Fuzz target: the mountain waypoints cache checked against a world grid.
#include "DataStructures/PathMapInformation.h"
#include "FuzzInput.h"
#include "MainCode/WorldMap/WrldGeography.h"
#include "Math/Pt2iList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static CPathMapInformation* s_pGrid = [] {
        auto* pGrid = new CPathMapInformation;
        pGrid->Init(12 * 15, 9 * 15, 15, 15, 2, true, 16);
        return pGrid;
    }();
    CFile file;
    FuzzInput::Open(file, pData, nSize);
    CPt2iList mountains;
    CPt2iList targets;
    if (CWrldGeography::ReadWaypoints(file, *s_pGrid, mountains, targets)) {
        auto target = targets.begin();
        for (const CPt2i& mountain : mountains) s_pGrid->SetCellLink(mountain, *target++);
        s_pGrid->GetCellLinks().Clear();
    }
    return 0;
}
