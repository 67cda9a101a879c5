// datatool orders: reads a scheduled-order list for the army slots its sender may command and prints its elements.
#include <cstdio>
#include <cstring>

#include "ArgParse.h"
#include "Commands.h"
#include "MainCode/Campaign/RecordCheck.h"
#include "MainCode/Units/OrderInformationList.h"
#include "Platform/PathResolver.h"
#include "System/File.h"

// SLOTS: the digits 0 to 3 of the slots, each at most once.
static bool DATATOOL_ParseSlots(const char* pszSlots, unsigned& nSlots)
{
    // Builds a mask with bit n for slot n: "02" gives 1 | 4 = 5. "00" fails at its second digit
    // because bit 0 is already set, and an empty text is refused.
    nSlots = 0;
    if (*pszSlots == '\0') return false;
    for (const char* p = pszSlots; *p != '\0'; ++p) {
        if (*p < '0' || *p > '3') return false;
        const unsigned nBit = 1u << (*p - '0');
        if ((nSlots & nBit) != 0) return false;
        nSlots |= nBit;
    }
    return true;
}

int DATATOOL_Orders(int argc, char** argv)
{
    // Without a SLOTS argument the list may hold orders for every slot.
    unsigned nSlots = ORDER_ALL_SLOTS;
    if (!DATATOOL_ArgCountIs(argc, 1, 2)) return DATATOOL_Fail("usage: datatool orders FILE [SLOTS]");
    if (argc == 2 && !DATATOOL_ParseSlots(argv[1], nSlots))
        return DATATOOL_Fail("'%s' is no set of army slots (digits 0 to 3)", argv[1]);
    CFile file;
    if (!file.Open(argv[0], "rb")) {
        // Existence is asked only after the open failed, to choose between the two messages.
        if (!PLAT_FileExists(argv[0])) return DATATOOL_Fail("'%s' was not found", argv[0]);
        return DATATOOL_Fail("'%s' could not be opened", argv[0]);
    }
    // Clears any earlier failure, so the reason fetched below belongs to this read.
    RECORD_ResetFirstFailure();
    COrderInformationList list;
    if (!list.Read(file, nSlots)) {
        // The read can fail without a recorded reason, and then a general text is printed.
        const std::string& reason = RECORD_GetFirstFailure();
        return DATATOOL_Fail("'%s' is refused: %s", argv[0], reason.empty() ? "it does not read" : reason.c_str());
    }
    std::printf("orders %d", list.GetCount());
    // Each element is printed as start frame, army slot, division and order type.
    for (const auto& pInfo : list)
        std::printf(" %d:%d:%d:%d", pInfo->m_nStartFrame, pInfo->m_nArmySlot, pInfo->m_nDivisionId,
                    pInfo->m_pOrder->m_nType);
    std::printf("\n");
    return 0;
}
