// CEventInstance: one event instance, written in version 2 and read in versions 1 and 2.
#include "MainCode/Campaign/EventInstance.h"

#include <initializer_list>

#include "MainCode/Campaign/EventRecordText.h"
#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"

namespace {
// Saves and loads one event instance as an unlabelled run of fields, so Write and Read must keep
// the same field order. Write emits the current layout only; Read also accepts version 1, which
// differs just in how its two texts are stored.
const char* const EVENT_INSTANCE_RECORD_NAME = "Event instance";
} // namespace

bool CEventInstance::Write(CFile& file)
{
    // An instance loaded from version 1 still holds 1 here. Without this line its record would be
    // labelled 1 while its texts go out in the newer form, and Read would take them for 257-byte
    // fields.
    m_nVersion = CURRENT_VERSION;
    for (int32_t n : {m_nVersion, m_nFirstId, m_nSecondId}) file.WriteValue(n);
    m_strFirstName.Write(file);
    file.WriteValue(m_abFirstBlock);
    file.WriteValue(m_anValues);
    m_strSecondName.Write(file);
    file.WriteValue(m_nValueA);
    file.WriteValue(m_abSecondBlock);
    file.WriteValue(m_abThirdBlock);
    for (int32_t n : {m_nValueB, m_nValueC, m_nValueD, m_nValueE, m_nValueF}) file.WriteValue(n);
    return file.Ok();
}

bool CEventInstance::Read(CFile& file)
{
    const unsigned nStart = file.GetPosition();
    if (!file.ReadValue(m_nVersion)) return RECORD_Fail(file, EVENT_INSTANCE_RECORD_NAME, nStart, "cut short");
    if (m_nVersion < 1 || m_nVersion > CURRENT_VERSION)
        return RECORD_FailVersion(file, EVENT_INSTANCE_RECORD_NAME, nStart, m_nVersion);
    const bool bFixed = m_nVersion == 1;
    // The results of these reads are not looked at one by one; what RECORD_Finish returns at the
    // end decides for the whole record.
    file.ReadValue(m_nFirstId);
    file.ReadValue(m_nSecondId);
    EVENT_ReadText(file, bFixed, OLD_TEXT_BYTES, m_strFirstName);
    file.ReadValue(m_abFirstBlock);
    file.ReadValue(m_anValues);
    EVENT_ReadText(file, bFixed, OLD_TEXT_BYTES, m_strSecondName);
    file.ReadValue(m_nValueA);
    file.ReadValue(m_abSecondBlock);
    file.ReadValue(m_abThirdBlock);
    for (int32_t* pValue : {&m_nValueB, &m_nValueC, &m_nValueD, &m_nValueE, &m_nValueF}) file.ReadValue(*pValue);
    return RECORD_Finish(file, EVENT_INSTANCE_RECORD_NAME, nStart);
}
