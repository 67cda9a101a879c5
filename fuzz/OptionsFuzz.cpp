// Fuzz target: the options file.
#include "MainCode/Shell/OptionsInfo.h"
#include "FuzzInput.h"

// Reads the input into a new options object; any outcome of the read is accepted.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CFile file;
    FuzzInput::Open(file, pData, nSize);
    COptionsInfo options;
    options.Read(file);
    return 0;
}
