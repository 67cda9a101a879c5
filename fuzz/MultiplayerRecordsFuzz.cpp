// Fuzz target: the network game's records from another player or a saved file: player list, game
// description, frame record (merged and a joiner's) and player profile. A record that reads writes
// back to the bytes it read.
#include "FuzzInput.h"
#include "MainCode/Multiplayer/MultiBttlFrameData.h"
#include "MainCode/Multiplayer/MultiPlayerInfoPtrList.h"
#include "MainCode/Multiplayer/MultiSetupPlayerProfile.h"
#include "MainCode/Multiplayer/MultiplayerGameInfo.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzInput::QuietLog();
    const int nBytes = static_cast<int>(nSize);
    CMultiPlayerInfoPtrList players;
    if (players.ReadFromBuffer(pData, nBytes)) {
        if (players.GetCount() > CMultiPlayerInfoPtrList::MAX_PLAYERS) __builtin_trap();
        bool bAllVersion2 = true;
        for (const auto& pPlayer : players) bAllVersion2 = bAllVersion2 && pPlayer->m_nVersion == 2;
        std::vector<uint8_t> again(static_cast<size_t>(players.GetWriteSize()));
        if (!players.WriteToBuffer(again.data(), static_cast<int>(again.size()))) __builtin_trap();
        if (bAllVersion2 && again != std::vector<uint8_t>(pData, pData + nSize)) __builtin_trap();
    } else if (players.GetCount() != 0) {
        __builtin_trap();
    }
    CMultiplayerGameInfo game;
    game.ReadFromBuffer(pData, nBytes);
    for (bool bMerged : {false, true}) {
        CMultiBttlFrameData frame;
        if (!frame.ReadFromBuffer(pData, nBytes, bMerged ? ORDER_ALL_SLOTS : 0x2u, bMerged)) {
            if (frame.m_Orders.GetCount() != 0 || frame.m_nFrameNumber != -1) __builtin_trap();
            continue;
        }
        std::vector<uint8_t> again(static_cast<size_t>(frame.GetWriteSize()));
        if (!frame.WriteToBuffer(again.data(), static_cast<int>(again.size())) || again.size() != nSize) __builtin_trap();
    }
    CFile file;
    FuzzInput::Open(file, pData, nSize);
    CMultiSetupPlayerProfile profile;
    profile.Read(file);
    return 0;
}
