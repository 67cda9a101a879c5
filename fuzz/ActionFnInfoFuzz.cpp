// Fuzz target: an event action record.
#include "MainCode/Campaign/ActionFnInfo.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CFile file;
    FuzzInput::Open(file, pData, nSize);
    CActionFnInfo info;
    info.Read(file);
    return 0;
}
