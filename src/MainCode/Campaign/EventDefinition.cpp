// CEventDefinition: one scripted event of the event database, written in version 2 and read in versions 1 and 2.
#include "MainCode/Campaign/EventDefinition.h"

#include "MainCode/Campaign/EventRecordText.h"
#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"

namespace {
// Stores an event as a fixed sequence of fields, which Write and Read must go through in the same
// order. Write puts out the current version, while Read also takes the older one, whose texts have
// a different stored form. Read rejects a bad version or option count at once and leaves other
// failures to the closing RECORD_Finish.
const char* const EVENT_DEFINITION_RECORD_NAME = "Event definition";

void EventDefinitionWriteInts(CFile& file, const int32_t* pValues, int nCount)
{
    for (int i = 0; i < nCount; ++i) file.WriteValue(pValues[i]);
}

void EventDefinitionReadInts(CFile& file, int32_t* pValues, int nCount)
{
    // Single results are not tested here; Read relies on the state of the file instead.
    for (int i = 0; i < nCount; ++i) file.ReadValue(pValues[i]);
}
} // namespace

bool CEventDefinition::HasOptionResult(int nOption) const
{
    // Options count from 1 but the array from 0, so option 1 looks at element 0, while 0 and 4
    // give false.
    return nOption >= 1 && nOption <= MAX_OPTIONS && m_astrOptionResults[nOption - 1].GetLength() > 0;
}

bool CEventDefinition::Write(CFile& file)
{
    // Changes the object too: an event read in version 1 carries version 2 once it is written.
    m_nVersion = CURRENT_VERSION;
    file.WriteValue(m_nVersion);
    file.WriteValue(m_nId);
    file.WriteValue(m_nSecondId);
    m_strName.Write(file);
    EventDefinitionWriteInts(file, m_anValues, VALUE_COUNT);
    EventDefinitionWriteInts(file, m_anImmediateActions, ACTION_COUNT);
    file.WriteValue(m_nOptionCount);
    // All three rows are written whatever m_nOptionCount says, so the layout does not depend on
    // it.
    for (const auto& actions : m_anOptionActions) EventDefinitionWriteInts(file, actions, ACTION_COUNT);
    m_strText1.Write(file);
    for (const CMyString& text : m_astrTexts) text.Write(file);
    for (const CMyString& text : m_astrOptionResults) text.Write(file);
    EventDefinitionWriteInts(file, m_anKinds, KIND_COUNT);
    for (const CMyString& text : m_astrFurtherTexts) text.Write(file);
    file.WriteValue(m_bHasDialog);
    m_strMandatoryAction.Write(file);
    return file.Ok();
}

bool CEventDefinition::Read(CFile& file)
{
    const unsigned nStart = file.GetPosition();
    if (!file.ReadValue(m_nVersion)) return RECORD_Fail(file, EVENT_DEFINITION_RECORD_NAME, nStart, "cut short");
    if (m_nVersion < 1 || m_nVersion > CURRENT_VERSION)
        return RECORD_FailVersion(file, EVENT_DEFINITION_RECORD_NAME, nStart, m_nVersion);
    const bool bFixed = m_nVersion == 1;
    // Chooses the text form in one place: fixed fields of 257 bytes for version 1, the newer form
    // otherwise.
    auto text = [&](CMyString& target) { EVENT_ReadText(file, bFixed, OLD_TEXT_BYTES, target); };
    file.ReadValue(m_nId);
    file.ReadValue(m_nSecondId);
    text(m_strName);
    EventDefinitionReadInts(file, m_anValues, VALUE_COUNT);
    EventDefinitionReadInts(file, m_anImmediateActions, ACTION_COUNT);
    file.ReadValue(m_nOptionCount);
    // The file state is tested first so that a record cut short is not reported as a wrong option
    // count.
    if (file.Ok() && (m_nOptionCount < 0 || m_nOptionCount > MAX_OPTIONS))
        return RECORD_Fail(file, EVENT_DEFINITION_RECORD_NAME, nStart, "option count outside 0 to 3");
    for (auto& actions : m_anOptionActions) EventDefinitionReadInts(file, actions, ACTION_COUNT);
    text(m_strText1);
    for (CMyString& target : m_astrTexts) text(target);
    for (CMyString& target : m_astrOptionResults) text(target);
    EventDefinitionReadInts(file, m_anKinds, KIND_COUNT);
    for (CMyString& target : m_astrFurtherTexts) text(target);
    file.ReadValue(m_bHasDialog);
    text(m_strMandatoryAction);
    // On failure the fields already read keep their new values; nothing here restores the old
    // ones.
    return RECORD_Finish(file, EVENT_DEFINITION_RECORD_NAME, nStart);
}
