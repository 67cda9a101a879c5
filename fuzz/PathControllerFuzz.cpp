// Fuzz target: the path-controller record, then from the rest of the bytes its three companion
// tables in their own files' form and a free-band record.
#include "MainCode/Battlefield/BattlePathController.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CFile file;
    FuzzInput::Open(file, pData, nSize);
    CBattlePathController controller;
    if (!controller.Read(file)) return 0;
    controller.ReadNodeFindingTable(file, true);
    controller.ReadLineIsFreeTable(file, true);
    controller.ReadVicinityTable(file, true);
    controller.ReadFreeBands(file);
    return 0;
}
