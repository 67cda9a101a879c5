// Fuzz target: the name look-up file.
#include <string_view>

#include "MainCode/Shell/NameLookupFile.h"
#include "FuzzInput.h"

// Loads the input as the look-up's text, then asks for a person and an event whatever the read
// gave.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzInput::QuietLog();
    CNameLookupFile lookup;
    lookup.ReadBytes(std::string_view(reinterpret_cast<const char*>(pData), nSize), "fuzz.txt");
    lookup.FindName(CNameLookupFile::SECTION_PERSON, "a");
    lookup.FindEvent(0, 1);
    return 0;
}
