// CAMPAIGN_ services that the shell above the campaign model hands in at start-up.
#include "MainCode/Campaign/CampaignServices.h"

#include "DataStructures/StrUtil.h"

namespace {
// These four values are process-wide and unsynchronised; setters overwrite them, so the last call
// wins.
int g_nCurrentModeId = 0;
PFN_LOCAL_PERSON_NAME g_pfnLocalPersonName = nullptr;
PFN_TEXT_INDEX g_pfnTextIndex = nullptr;
std::string g_strDataPrefix;
} // namespace

int CAMPAIGN_GetCurrentModeId()
{
    return g_nCurrentModeId;
}

void CAMPAIGN_SetCurrentModeId(int nModeId)
{
    g_nCurrentModeId = nModeId;
}

void CAMPAIGN_SetLocalPersonNameLookup(PFN_LOCAL_PERSON_NAME pfnLookup)
{
    g_pfnLocalPersonName = pfnLookup;
}

bool CAMPAIGN_GetLocalPersonName(const char* pszName, std::u16string& out)
{
    // A null name fails here with out untouched, so an installed lookup is never handed null.
    if (!pszName) return false;
    if (g_pfnLocalPersonName) return g_pfnLocalPersonName(pszName, out);
    out = STR_ToWideString(pszName);
    return true;
}

void CAMPAIGN_SetTextIndexLookup(PFN_TEXT_INDEX pfnLookup)
{
    g_pfnTextIndex = pfnLookup;
}

int CAMPAIGN_GetTextIndex(const char* pszKey)
{
    return g_pfnTextIndex && pszKey ? g_pfnTextIndex(pszKey) : 0;
}

void CAMPAIGN_SetDataPrefix(const char* pszPrefix)
{
    // Null clears the prefix, as a std::string must not be assigned a null pointer.
    g_strDataPrefix = pszPrefix ? pszPrefix : "";
}

std::string CAMPAIGN_AddDataPrefix(const char* pszPath)
{
    // Plain joining with no separator added: "data" and "map.txt" give "datamap.txt", so the
    // prefix must bring its own slash.
    return g_strDataPrefix + (pszPath ? pszPath : "");
}
