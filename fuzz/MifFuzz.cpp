// Fuzz target: the MIF picture record.
#include "Graphics/Image.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CFile file;
    FuzzInput::Open(file, pData, nSize);
    CMyImage image;
    image.ReadMif(file);
    return 0;
}
