// Fuzz target: the nearest-vertex table cache checked against a world grid and its highway vertices.
#include "DataStructures/PathMapInformation.h"
#include "FuzzInput.h"
#include "MainCode/WorldMap/WrldGeography.h"

// Reads the input as a vertex table for one lasting grid; when that succeeds, each vertex id in
// the table is looked up in the graph.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static CPathMapInformation* s_pGrid = [] {
        auto* pGrid = new CPathMapInformation;
        pGrid->Init(6 * 15, 5 * 15, 15, 15, 2, true, 16);
        for (int nId = 0; nId < 3; ++nId) pGrid->GetGraph().AddVertex(nId, CPt2i(15 * nId, 0));
        return pGrid;
    }();
    CFile file;
    FuzzInput::Open(file, pData, nSize);
    if (CWrldGeography::ReadNearestVertexTable(file, *s_pGrid)) {
        const CNearbyVertexTable& table = s_pGrid->GetNearbyVertices();
        int nSum = 0;
        for (int c = 0; c < table.GetCount(); ++c) nSum += s_pGrid->GetGraph().IsVertex(table.GetVertex(c));
        (void)nSum;
    }
    // The grid outlives this call, so a table left in it would carry over into the next input.
    s_pGrid->GetNearbyVertices().Clear();
    return 0;
}
