// Fuzz target: the text-key map read at every start, then a key looked up.
#include "DataStructures/StrToIntMap.h"
#include "FuzzInput.h"
#include "MainCode/Shell/GameDefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzInput::QuietLog();
    CStrToIntMap map;
    if (!GAME_ReadTextKeyMap(pData, nSize, "fuzz.map", map)) return 0;
    // Every index kept names a text block.
    for (const auto& [key, nIndex] : map)
        if (nIndex < 0 || nIndex >= GAME_TEXT_BLOCK_COUNT) __builtin_trap();
    int32_t nIndex = 0;
    map.Lookup("LOCALTEXT_VRS_MAIN_MENU_TITLE", nIndex);
    return 0;
}
