// Fuzz target: the battle's received messages (frame records, requests, checksums) in any order and
// any number, between frame steps, as the host or as the joiner: every message passes the catalogue's
// check first, as in the battle, and the exchange keeps within its bounds whatever arrives.
// Input: one byte of role, then messages, each a two-byte length and its bytes; a length of zero steps a frame.
#include "FuzzInput.h"
#include "FuzzNetTransport.h"
#include "MainCode/Multiplayer/BattleLockstep.h"
#include "MainCode/Multiplayer/NetMessageCatalogue.h"
#include "MainCode/Units/OrderInformation.h"

namespace {

using FuzzInput::CFuzzTransport;

class CFuzzBattle : public CBattleLockstep::IBattle {
public:
    int GetFrameCounter() const override { return m_nFrame; }
    int GetRandomDrawCount() const override { return m_nFrame * 3; }
    uint32_t GetLastFrameCost() const override { return 100; }
    void ApplyMergedOrder(const COrderInformation& info) override
    {
        if (info.m_nArmySlot < 0 || info.m_nArmySlot > COrderInformation::MAX_ARMY_SLOT || !info.m_pOrder) __builtin_trap();
    }
    int m_nFrame = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzInput::QuietLog();
    if (nSize < 1) return 0;
    const bool bHost = (pData[0] & 1) != 0;
    CFuzzTransport transport;
    CFuzzBattle battle;
    CBattleLockstep lockstep;
    lockstep.SetTransport(&transport);
    uint32_t nNow = 0;
    lockstep.SetClock([&nNow] { return nNow; });
    const uint32_t nOtherId = bHost ? 22 : 11;
    lockstep.Begin(bHost, bHost ? 0 : 1, bHost ? 0 : 1, {{bHost ? 1 : 0, nOtherId, bHost ? 1 : 0}}, 0, 11);
    size_t nAt = 1;
    while (nAt + 2 <= nSize) {
        const size_t nLength = pData[nAt] | (pData[nAt + 1] << 8);
        nAt += 2;
        nNow += 700;
        if (nLength == 0) {
            bool bProcess = true;
            lockstep.Check(battle, bProcess);
            if (bProcess) {
                ++battle.m_nFrame;
                lockstep.OnFrameProcessed(battle.m_nFrame, static_cast<uint32_t>(battle.m_nFrame), 0);
            }
            continue;
        }
        const size_t nTake = nLength < nSize - nAt ? nLength : nSize - nAt;
        const uint8_t* pMessage = pData + nAt;
        nAt += nTake;
        const int nSenderIndex = bHost ? 1 : 0;
        const SNetMsgCheck check = NETMSG_Check(pMessage, nTake, ENetMode::Battle, bHost ? ENetRole::Joiner : ENetRole::Host,
                                                nSenderIndex, nSenderIndex);
        if (check.m_eResult != ENetCheck::Accepted) continue;
        switch (pMessage[0]) {
        case NETMSG_FRAME_DATA: lockstep.OnFrameRecord(pMessage, nTake, nSenderIndex, nOtherId, battle.m_nFrame); break;
        case NETMSG_FRAME_REQUEST: lockstep.OnFrameRequest(pMessage, nTake, nSenderIndex, nOtherId); break;
        case NETMSG_FRAME_CHECKSUMS: lockstep.OnChecksums(pMessage, nTake, nSenderIndex); break;
        default: break;
        }
        if (lockstep.GetMergedFrames().GetCount() > CBattleLockstep::MAX_WAITING_RECORDS ||
            lockstep.GetReceivedFrames(nSenderIndex).GetCount() > CBattleLockstep::MAX_WAITING_RECORDS ||
            lockstep.GetSentFrames().GetCount() > CBattleLockstep::HOST_KEPT || lockstep.GetFirstDesync() < -1)
            __builtin_trap();
    }
    return 0;
}
