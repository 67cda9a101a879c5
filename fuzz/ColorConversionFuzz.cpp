// Fuzz target: the colour conversion table, then the look-ups the battle and the world map make, and the
// table written and read back alike.
#include "DataStructures/ColorConversionDB.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CFile file;
    FuzzInput::Open(file, pData, nSize);
    CColorConversionDB table;
    if (!table.Read(file)) {
        if (table.GetCount() != 0) __builtin_trap();
        return 0;
    }
    for (int i = -1; i <= table.GetCount(); ++i) {
        const CColorConversion* pConversion = table.GetAt(i);
        if ((pConversion != nullptr) != (i >= 0 && i < table.GetCount())) __builtin_trap();
        if (pConversion && table.FindByName(pConversion->GetName().GetBuffer()) < 0) __builtin_trap();
    }
    table.FindByName("purple to red");
    CFile out;
    out.OpenMemoryWrite();
    if (!table.Write(out)) __builtin_trap();
    CFile in;
    in.OpenMemory(out.GetMemory().data(), out.GetMemory().size());
    CColorConversionDB again;
    if (!again.Read(in) || again.GetCount() != table.GetCount()) __builtin_trap();
    return 0;
}
