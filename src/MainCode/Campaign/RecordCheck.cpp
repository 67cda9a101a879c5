// RECORD_ helpers: how the campaign's record readers report a failed read.
#include "MainCode/Campaign/RecordCheck.h"

#include <string>

#include "System/File.h"
#include "System/Log.h"

namespace {
// Shared by all readers and kept until the next reset, so whoever reads several files has to reset
// it before each one to get that file's own failure.
std::string g_strFirstFailure;
} // namespace

void RECORD_ResetFirstFailure()
{
    g_strFirstFailure.clear();
}

const std::string& RECORD_GetFirstFailure()
{
    return g_strFirstFailure;
}

bool RECORD_Fail(CFile& file, const char* pszRecord, unsigned nOffset, const char* pszReason)
{
    // A nested record fails before the one around it, so the first text kept is the innermost
    // cause. A bad version in the party weights stays here, while the later "broken party" of the
    // list only reaches the log.
    if (g_strFirstFailure.empty())
        g_strFirstFailure = std::string(pszRecord) + " at offset " + std::to_string(nOffset) + ": " + pszReason;
    LOG_Write(LOG_LEVEL_BAD_INPUT, "%s at offset %u in \"%s\": %s\n", pszRecord, nOffset, file.GetPath().c_str(),
              pszReason);
    file.SetFailed();
    return false;
}

bool RECORD_FailVersion(CFile& file, const char* pszRecord, unsigned nOffset, int nVersion)
{
    const std::string reason = "unknown version " + std::to_string(nVersion);
    return RECORD_Fail(file, pszRecord, nOffset, reason.c_str());
}

bool RECORD_Finish(CFile& file, const char* pszRecord, unsigned nOffset)
{
    // The file is already marked as failed when this test does not pass, so there is no SetFailed
    // call below.
    if (file.Ok()) return true;
    if (g_strFirstFailure.empty())
        g_strFirstFailure = std::string(pszRecord) + " at offset " + std::to_string(nOffset) + ": cut short or broken";
    LOG_Write(LOG_LEVEL_BAD_INPUT, "%s at offset %u in \"%s\": cut short or broken\n", pszRecord, nOffset,
              file.GetPath().c_str());
    return false;
}

bool RECORD_Need(CFile& file, bool bOk)
{
    if (!bOk) file.SetFailed();
    return bOk;
}
