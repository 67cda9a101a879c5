// Fuzz target: the highway graph cache checked against a world map, then searched end to end.
#include "DataStructures/PathMapInformation.h"
#include "FuzzInput.h"
#include "MainCode/WorldMap/WrldGeography.h"
#include "WorldGridFuzz.h"
#include "Math/IntList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CPathMapInformation* pGrid = &FuzzInput::WorldGrid();
    CFile file;
    FuzzInput::Open(file, pData, nSize);
    CGraph& graph = pGrid->GetGraph();
    if (CWrldGeography::ReadHighwayGraph(file, *pGrid, 12 * 15, 9 * 15) && graph.GetVertexCount() > 0) {
        CIntList path;
        graph.FindVertexPath(0, graph.GetVertexCount() - 1, path, CGraph::MODE_DIJKSTRA);
    }
    graph.Clear();
    return 0;
}
