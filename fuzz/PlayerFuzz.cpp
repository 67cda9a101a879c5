// Fuzz target: a player record as another machine sends it; a read name never passes its field.
#include <cstdlib>

#include "FuzzInput.h"
#include "MainCode/Campaign/Player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CFile file;
    FuzzInput::Open(file, pData, nSize);
    CPlayer player;
    if (player.Read(file) != file.Ok()) std::abort();
    if (player.GetName().size() > CPlayer::MAX_NAME) std::abort();
    return 0;
}
