// Fuzz target: a campaign file (a list of campaigns), read whole and then for one wanted id.
// libFuzzer: -max_len=1048576
#include <set>

#include "MainCode/Campaign/CampaignDataList.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CFile file;
    FuzzInput::Open(file, pData, nSize);
    CCampaignDataList list;
    list.Read(file, nullptr);
    const std::set<int> wanted{0};
    FuzzInput::Open(file, pData, nSize);
    list.Read(file, &wanted);
    return 0;
}
