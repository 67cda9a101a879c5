// Fuzz target: the messages a two-player battle takes from the other machine besides the lockstep's (chat,
// escape menu, army out, battle over, acknowledgements, round trips), from the opponent or a stranger, in any
// order and number, through the network handler's queue and the game thread's checks, as the host or as the
// joiner, with the chat shown on a scene. The queues keep within their places and the chat within its lines.
// Input: one byte of role, then messages, each a two-byte length, its bytes and a byte of sender (bit 0: a
// stranger); a length of zero lets the game thread take what waits.
// libFuzzer: -max_len=8192
#include "FuzzInput.h"
#include "FuzzNetTransport.h"
#include "Engine3D/3DScrollScene.h"
#include "MainCode/Battle3D/DDModeBattle3D.h"
#include "MainCode/Units/BattleInfo.h"
#include "MainCode/Campaign/Player.h"
#include "MainCode/Multiplayer/MultiPlayerInfo.h"
#include "MainCode/Shell/ModeTransition.h"

#include <memory>

namespace {

constexpr uint32_t FUZZ_IDS[2] = {11, 22};
constexpr uint32_t FUZZ_STRANGER_ID = 33;

std::unique_ptr<CBattleInfo> FuzzBattleInfo(bool bHost)
{
    auto pInfo = std::make_unique<CBattleInfo>();
    pInfo->m_nGameKind = CDDModeBattle3D::GAME_KIND_TWO_PLAYERS;
    pInfo->m_Players.m_bIsHost = bHost;
    for (int nSlot : {0, 1}) {
        pInfo->m_Sides[nSlot].m_Player.m_nControllerKind = CPlayer::CONTROLLER_HUMAN;
        pInfo->m_Sides[nSlot].m_Player.m_nPlayerId = nSlot;
        auto pPlayer = std::make_shared<CMultiPlayerInfo>();
        pPlayer->m_nPlayerId = static_cast<int32_t>(FUZZ_IDS[nSlot]);
        pPlayer->m_nSlot = nSlot;
        pPlayer->m_nBattleSide = nSlot;
        pPlayer->m_pPlayerInfo = std::make_unique<NetPlayerInfo>();
        pPlayer->m_pPlayerInfo->m_dwPlayerFlags = nSlot == 0 ? NET_PLAYER_HOST : 0;
        pInfo->m_Players.m_ConnectedPlayers.InsertSorted(pPlayer);
    }
    return pInfo;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzInput::QuietLog();
    if (nSize < 1) return 0;
    const bool bHost = (pData[0] & 1) != 0;
    const int nLocal = bHost ? 0 : 1;
    PLAYER_SetLocalPlayerId(nLocal);
    FuzzInput::CFuzzTransport transport;
    CDDModeBattle3D mode(std::make_unique<CModeTransition>(FuzzBattleInfo(bHost)));
    mode.SetNetTransport(&transport);
    mode.AdoptScene(std::make_unique<C3DScrollScene>(nullptr));
    mode.InitNetworkPlayers();
    if (!mode.HasRemotePlayer()) __builtin_trap();
    size_t nAt = 1;
    while (nAt + 3 <= nSize) {
        const size_t nLength = pData[nAt] | (pData[nAt + 1] << 8);
        const bool bStranger = (pData[nAt + 2] & 1) != 0;
        nAt += 3;
        if (nLength == 0) {
            mode.MP_ProcessReceivedMessages();
            continue;
        }
        const size_t nTake = nLength < nSize - nAt ? nLength : nSize - nAt;
        NetMsgReceive receive;
        receive.m_nSenderId = bStranger ? FUZZ_STRANGER_ID : FUZZ_IDS[1 - nLocal];
        receive.m_pReceiveData = pData + nAt;
        receive.m_dwReceiveDataSize = static_cast<uint32_t>(nTake);
        nAt += nTake;
        mode.HandleNetMessage(nullptr, NET_MSGID_RECEIVE, &receive);
        if (mode.m_NetQueue.GetCount() > CBattleNetQueue::CAPACITY ||
            mode.m_ChecksumQueue.GetCount() > CBattleNetQueue::CAPACITY)
            __builtin_trap();
    }
    // The queues read the input's bytes: they are taken before the input goes.
    mode.MP_ProcessReceivedMessages();
    if (mode.m_NetQueue.GetCount() != 0 || mode.m_ChecksumQueue.GetCount() != 0) __builtin_trap();
    return 0;
}
