// Fuzz target: a battle description as the other player's block, and as a replay's record.
#include "FuzzInput.h"
#include "MainCode/Units/BattleInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzInput::QuietLog();
    CBattleInfo fromPeer;
    fromPeer.ReadFromBuffer(pData, static_cast<int>(nSize));
    CFile file;
    FuzzInput::Open(file, pData, nSize);
    CBattleInfo fromReplay;
    fromReplay.Read(file);
    return 0;
}
