// Fuzz target: one campaign record.
// libFuzzer: -max_len=1048576
#include "MainCode/Campaign/CampaignData.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CFile file;
    FuzzInput::Open(file, pData, nSize);
    CCampaignData campaign;
    campaign.Read(file);
    return 0;
}
