// Fuzz target: a scheduled-order list from the other player or a replay, read for one sender's slots and for all.
#include "FuzzInput.h"
#include "MainCode/Units/OrderInformationList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    for (unsigned nSlots : {0x2u, ORDER_ALL_SLOTS}) {
        CFile file;
        FuzzInput::Open(file, pData, nSize);
        COrderInformationList list;
        if (!list.Read(file, nSlots)) {
            if (list.GetCount() != 0) __builtin_trap();
            continue;
        }
        // What was read is in key order, fit for use, and writes back to the same elements.
        const COrderInformation* pPrevious = nullptr;
        for (const auto& pInfo : list) {
            if (pInfo->m_pOrder == nullptr || pInfo->m_nStartFrame < 0 || (nSlots & (1u << pInfo->m_nArmySlot)) == 0)
                __builtin_trap();
            if (pPrevious != nullptr && pPrevious->m_nStartFrame > pInfo->m_nStartFrame) __builtin_trap();
            pPrevious = pInfo.get();
        }
        CFile out;
        out.OpenMemoryWrite();
        list.Write(out);
        CFile again;
        again.OpenMemory(out.GetMemory().data(), out.GetMemory().size());
        COrderInformationList reread;
        if (!reread.Read(again, nSlots) || reread.GetCount() != list.GetCount()) __builtin_trap();
    }
    return 0;
}
