// Fuzz target: the network screens' player-name file. A name that reads is at most ten characters.
// libFuzzer: -max_len=131080
#include "FuzzInput.h"
#include "MainCode/Multiplayer/DDModeMultiShared.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CFile file;
    FuzzInput::Open(file, pData, nSize);
    std::u16string name = u"x";
    const bool bRead = MULTI_ReadPlayerNameFile(file, name);
    if (name.size() > MULTI_MAX_PLAYER_NAME || (!bRead && !name.empty())) __builtin_trap();
    return 0;
}
