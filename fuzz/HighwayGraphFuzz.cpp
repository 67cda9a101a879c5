// Fuzz target: the highway graph cache checked against a world map, then searched end to end.
#include "DataStructures/PathMapInformation.h"
#include "FuzzInput.h"
#include "MainCode/WorldMap/WrldGeography.h"
#include "Math/IntList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static CPathMapInformation* s_pGrid = [] {
        auto* pGrid = new CPathMapInformation;
        pGrid->Init(12 * 15, 9 * 15, 15, 15, 2, true, 16);
        return pGrid;
    }();
    CFile file;
    FuzzInput::Open(file, pData, nSize);
    CGraph& graph = s_pGrid->GetGraph();
    if (CWrldGeography::ReadHighwayGraph(file, *s_pGrid, 12 * 15, 9 * 15) && graph.GetVertexCount() > 0) {
        CIntList path;
        graph.FindVertexPath(0, graph.GetVertexCount() - 1, path, CGraph::MODE_DIJKSTRA);
    }
    graph.Clear();
    return 0;
}
