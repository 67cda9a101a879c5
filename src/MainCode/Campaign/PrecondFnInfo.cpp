// CPrecondFnInfo: the event precondition record, written in version 3 and read in versions 1 to 3.
#include "MainCode/Campaign/PrecondFnInfo.h"

#include <algorithm>
#include <initializer_list>

#include "MainCode/Campaign/EventRecordText.h"
#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"

namespace {
const char* const PRECOND_FN_INFO_RECORD_NAME = "Event precondition function";
} // namespace

bool CPrecondFnInfo::Write(CFile& file)
{
    // Set before the loop below, which writes the member as the record's first value.
    m_nVersion = CURRENT_VERSION;
    for (int32_t n : {m_nVersion, m_nId, m_nSecondId}) file.WriteValue(n);
    m_strName.Write(file);
    file.WriteValue(m_abFlagsA);
    m_strDescription.Write(file);
    file.WriteValue(m_abFlagsB);
    return file.Ok();
}

bool CPrecondFnInfo::Read(CFile& file)
{
    const unsigned nStart = file.GetPosition();
    if (!file.ReadValue(m_nVersion)) return RECORD_Fail(file, PRECOND_FN_INFO_RECORD_NAME, nStart, "cut short");
    // The member takes the stored number before this test, so after a refused version it holds
    // that unknown number while the other fields are unchanged.
    if (m_nVersion < 1 || m_nVersion > CURRENT_VERSION)
        return RECORD_FailVersion(file, PRECOND_FN_INFO_RECORD_NAME, nStart, m_nVersion);
    // Versions 1 and 2 keep both texts in fixed fields of 257 and 514 bytes.
    const bool bFixed = m_nVersion < CURRENT_VERSION;
    file.ReadValue(m_nId);
    file.ReadValue(m_nSecondId);
    EVENT_ReadText(file, bFixed, OLD_NAME_BYTES, m_strName);
    file.ReadValue(m_abFlagsA);
    EVENT_ReadText(file, bFixed, OLD_DESCRIPTION_BYTES, m_strDescription);
    const int nFlagsB = m_nVersion == 1 ? OLD_FLAGS_B : FLAGS_B;
    // Version 1 fills 4 of the 6 bytes. Clearing them first leaves the last two 0 instead of what
    // an earlier read put there.
    std::fill(std::begin(m_abFlagsB), std::end(m_abFlagsB), 0);
    file.Read(m_abFlagsB, static_cast<unsigned>(nFlagsB));
    return RECORD_Finish(file, PRECOND_FN_INFO_RECORD_NAME, nStart);
}
