// Fuzz target: an event database file (also the event database inside campaign records).
#include "MainCode/Campaign/EventDatabase.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CFile file;
    FuzzInput::Open(file, pData, nSize);
    CEventDatabase database;
    if (database.Read(file)) {
        CFile out;
        out.OpenMemoryWrite();
        database.Write(out);
        database.ExpandPlaceholders(u"[C1] [WSTR3] [");
    }
    return 0;
}
