// Fuzz target: the local text file (UTF-16 text blocks).
#include "Engine/LocalTextManager.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzInput::QuietLog();
    CLocalTextManager texts(64);
    texts.ReadBytes(pData, nSize, 0, "fuzz.txt");
    return 0;
}
