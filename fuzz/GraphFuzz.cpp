// Fuzz target: the graph record.
#include "DataStructures/Graph.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CFile file;
    FuzzInput::Open(file, pData, nSize);
    CGraph graph;
    graph.Read(file);
    return 0;
}
