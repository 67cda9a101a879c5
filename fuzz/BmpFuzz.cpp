// Fuzz target: the BMP decoder.
#include "Graphics/Image.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzInput::QuietLog();
    CMyImage image;
    image.DecodeBmp(pData, nSize, "fuzz.bmp");
    return 0;
}
