// Fuzz target: the saved-game slot file.
#include "MainCode/Shell/SavedGameSlotInfo.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CFile file;
    FuzzInput::Open(file, pData, nSize);
    CSavedGameSlotInfo slot;
    slot.Read(file);
    return 0;
}
