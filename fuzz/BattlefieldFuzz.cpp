// Fuzz target: the battlefield file, then from the rest of the bytes its companion files (node
// finding, line-is-free and vicinity tables, free bands) as the battlefield reads them.
#include "MainCode/Battlefield/BattlefieldInfo.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CFile file;
    FuzzInput::Open(file, pData, nSize);
    CBattlefieldInfo info;
    if (!info.Read(file)) return 0;
    info.ReadNodeFindingTable(file);
    info.ReadLineIsFreeTable(file);
    info.ReadVicinityTable(file);
    info.m_PathController.ReadFreeBands(file);
    CFile out;
    out.OpenMemoryWrite();
    info.Write(out);
    return 0;
}
