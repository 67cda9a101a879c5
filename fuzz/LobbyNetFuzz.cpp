// Fuzz target: the lobby's messages from the other player after the catalogue's check (the player lists, the
// closed slots, the generals, the start, the chat), from the opponent or a stranger, in any order and number,
// through the lobby's queue of received messages, as the host or as the joiner. Whatever arrives, no more players than the
// lobby seats, every slot within its rows, and only generals of the sender's own id range, twelve at most.
// Input: one byte of role, then messages, each a two-byte length, its bytes and a byte of sender (bit 0: a
// stranger); a length of zero lets the game thread take what waits.
// libFuzzer: -max_len=16384
#include "FuzzInput.h"
#include "MainCode/Multiplayer/DDModeMultiSetup.h"
#include "MainCode/Multiplayer/MultiPlayerInfo.h"
#include "MainCode/Multiplayer/MultiPlayerInfoList.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/ModeTransition.h"

#include <memory>

namespace {

constexpr uint32_t FUZZ_IDS[2] = {1, 2};
constexpr uint32_t FUZZ_STRANGER_ID = 33;

// The lobby's players and their slots keep within the lobby's rows; received generals within their ranges.
void CheckLobby(CDDModeMultiSetup& lobby)
{
    {
        std::lock_guard<std::recursive_mutex> lock(lobby.m_csPlayers);
        if (lobby.m_ConnectedPlayers.GetCount() > 2 ||
            lobby.m_ComputerPlayers.GetCount() > CDDModeMultiSetup::SLOT_COUNT)
            __builtin_trap();
        for (const auto& pPlayer : lobby.m_ConnectedPlayers)
            if (pPlayer->m_nSlot < -1 || pPlayer->m_nSlot >= CDDModeMultiSetup::SLOT_COUNT) __builtin_trap();
    }
    std::lock_guard<std::recursive_mutex> lock(lobby.m_csArmies);
    for (int nSlot = 0; nSlot < CDDModeMultiSetup::SLOT_COUNT; ++nSlot) {
        if (lobby.m_ReceivedArmies[nSlot].size() > 12) __builtin_trap();
        for (const CPerson* pPerson : lobby.m_ReceivedArmies[nSlot])
            if (!pPerson || pPerson->m_nId < nSlot * CDDModeMultiSetup::SLOT_ID_RANGE ||
                pPerson->m_nId >= (nSlot + 1) * CDDModeMultiSetup::SLOT_ID_RANGE)
                __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzInput::QuietLog();
    if (nSize < 1) return 0;
    const bool bHost = (pData[0] & 1) != 0;
    const int nLocal = bHost ? 0 : 1;
    auto pBlock = std::make_unique<CMultiPlayerInfoList>();
    pBlock->m_bIsHost = bHost;
    CDDModeMultiSetup lobby(std::make_unique<CModeTransition>(std::move(pBlock)));
    for (int nSlot : {0, 1}) {
        auto pPlayer = std::make_shared<CMultiPlayerInfo>();
        pPlayer->m_nSlot = nSlot;
        pPlayer->m_nPlayerId = static_cast<int32_t>(FUZZ_IDS[nSlot]);
        pPlayer->m_nColour = nSlot;
        pPlayer->m_pPlayerInfo = std::make_unique<NetPlayerInfo>();
        pPlayer->m_pPlayerInfo->m_dwPlayerFlags = nSlot == 0 ? NET_PLAYER_HOST : 0;
        lobby.m_UsedColours.push_back(nSlot);
        if (nSlot == nLocal) lobby.m_pLocalPlayer = pPlayer;
        lobby.m_ConnectedPlayers.InsertSorted(pPlayer);
    }
    size_t nAt = 1;
    while (nAt + 3 <= nSize) {
        const size_t nLength = pData[nAt] | (pData[nAt + 1] << 8);
        const bool bStranger = (pData[nAt + 2] & 1) != 0;
        nAt += 3;
        if (nLength == 0) {
            lobby.ProcessReceivedQueue();
            CheckLobby(lobby);
            continue;
        }
        const size_t nTake = nLength < nSize - nAt ? nLength : nSize - nAt;
        NetMsgReceive receive;
        receive.m_nSenderId = bStranger ? FUZZ_STRANGER_ID : FUZZ_IDS[1 - nLocal];
        receive.m_pReceiveData = pData + nAt;
        receive.m_dwReceiveDataSize = static_cast<uint32_t>(nTake);
        nAt += nTake;
        lobby.OnReceive(receive);
    }
    lobby.ProcessReceivedQueue();
    CheckLobby(lobby);
    return 0;
}
