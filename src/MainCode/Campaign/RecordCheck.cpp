// RECORD_ helpers: how the campaign's record readers report a failed read.
#include "RecordCheck.h"

#include <string>

#include "System/File.h"
#include "System/Log.h"

bool RECORD_Fail(CFile& file, const char* pszRecord, unsigned nOffset, const char* pszReason)
{
    LOG_Write(LOG_LEVEL_BAD_INPUT, "%s at offset %u in \"%s\": %s\n", pszRecord, nOffset,
                  file.GetPath().c_str(), pszReason);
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
    if (file.Ok()) return true;
    LOG_Write(LOG_LEVEL_BAD_INPUT, "%s at offset %u in \"%s\": cut short or broken\n", pszRecord, nOffset,
              file.GetPath().c_str());
    return false;
}

bool RECORD_Need(CFile& file, bool bOk)
{
    if (!bOk) file.SetFailed();
    return bOk;
}
