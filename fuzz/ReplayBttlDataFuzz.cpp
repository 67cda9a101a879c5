// Fuzz target: a replay file, which a player may have been handed by anyone.
#include "FuzzInput.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Multiplayer/ReplayBttlData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CFile file;
    FuzzInput::Open(file, pData, nSize);
    CReplayBttlData replay;
    if (!replay.Read(file)) {
        if (replay.m_Orders.GetCount() != 0 || replay.m_pCampaign != nullptr) __builtin_trap();
        return 0;
    }
    // What was read is fit for play-back and writes back.
    if (replay.m_pCampaign == nullptr || replay.m_nLocalSlot < -1 || replay.m_nLocalSlot > 3) __builtin_trap();
    for (const auto& pOrder : replay.m_Orders)
        if (pOrder->m_pOrder == nullptr || pOrder->m_nStartFrame < 0) __builtin_trap();
    CFile out;
    out.OpenMemoryWrite();
    if (!replay.Write(out)) __builtin_trap();
    return 0;
}
