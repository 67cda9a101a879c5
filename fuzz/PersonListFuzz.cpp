// Fuzz target: a person list file.
#include "MainCode/Persons/PersonList.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CFile file;
    FuzzInput::Open(file, pData, nSize);
    CPersonList persons;
    persons.Read(file, false);
    persons.Clear(true);
    return 0;
}
