// Fuzz target: a received network message checked for every mode, sender role and slot; what is
// accepted counts no more than its caps allow.
#include "FuzzInput.h"
#include "MainCode/Multiplayer/NetMessageCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzInput::QuietLog();
    for (ENetMode eMode : {ENetMode::Lobby, ENetMode::Deploy, ENetMode::Battle})
        for (ENetRole eRole : {ENetRole::Host, ENetRole::Joiner})
            for (int nSlot : {-1, 0, 1}) {
                const SNetMsgCheck check = NETMSG_Check(pData, nSize, eMode, eRole, nSlot, nSlot < 0 ? 0 : nSlot);
                if (check.m_eResult == ENetCheck::Refused && check.m_pszReason == nullptr) __builtin_trap();
                if (check.m_eResult != ENetCheck::Accepted) continue;
                if (nSize == 0 || check.m_nType != pData[0] || check.m_nCount < 0) __builtin_trap();
                const uint8_t nType = pData[0];
                if (NETMSG_CATALOGUE[nType].m_bHostOnly && eRole != ENetRole::Host) __builtin_trap();
                if ((nType <= NETMSG_CLOSED_SLOTS && check.m_nCount > 2) || (nType == NETMSG_GENERALS && check.m_nCount > 12))
                    __builtin_trap();
            }
    return 0;
}
