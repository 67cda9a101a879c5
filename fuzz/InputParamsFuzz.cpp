// Fuzz target: the input parameters file.
#include <string_view>

#include "MainCode/Shell/InputParams.h"
#include "FuzzInput.h"

// Passes the input bytes straight to the parameter text reader, which takes text and a name, no
// file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzInput::QuietLog();
    CInputParams params;
    params.ReadText(std::string_view(reinterpret_cast<const char*>(pData), nSize), "fuzz.txt");
    return 0;
}
