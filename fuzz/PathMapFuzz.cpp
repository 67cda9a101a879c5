// Fuzz target: the path-map record, then a free-band record from the rest of the bytes.
#include "DataStructures/PathMapInformation.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CFile file;
    FuzzInput::Open(file, pData, nSize);
    CPathMapInformation map;
    if (map.Read(file)) map.ReadFreeBands(file);
    return 0;
}
