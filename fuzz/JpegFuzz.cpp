// Fuzz target: the JPEG decoder.
#include "Graphics/Image.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzInput::QuietLog();
    CMyImage image;
    image.DecodeJpg(pData, nSize, "fuzz.jpg");
    return 0;
}
