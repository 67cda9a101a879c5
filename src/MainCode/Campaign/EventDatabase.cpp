// CEventDatabase: the campaign's scripted events, their stored form and the expansion of their placeholders.
#include "MainCode/Campaign/EventDatabase.h"

#include <utility>

#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"

namespace {
// Saves and loads the event data as a version number followed by four parts, and fills bracketed
// tags in texts from a table of slots. Read checks the version and leaves the rest to ReadParts,
// which can also be called alone and so clears the database itself. Placeholder texts are not
// stored, so loading leaves them empty.
const char* const EVENT_DATABASE_RECORD_NAME = "Event database";
// A name's position is its slot number and also the index into m_aPlaceholders, so reordering the
// names would attach texts to the wrong tags.
const char16_t* const PLACEHOLDER_NAMES[CEventDatabase::PLACEHOLDER_COUNT] = {
    u"C1", u"C2", u"P1", u"P2", u"N1", u"N2", u"T1", u"T2", u"DBL1", u"DBL2", u"INT1", u"INT2", u"A1", u"A2",
    u"WSTR1", u"WSTR2", u"WSTR3"};
} // namespace

void CEventDatabase::Clear(bool bDelete)
{
    m_Definitions.Clear(bDelete);
    m_Instances.Clear(bDelete);
    m_ActionFns.Clear(bDelete);
    m_PrecondFns.Clear(bDelete);
    for (std::u16string& text : m_aPlaceholders) text.clear();
}

bool CEventDatabase::Write(CFile& file) const
{
    file.WriteValue(VERSION);
    m_Definitions.Write(file);
    m_Instances.Write(file);
    // The precondition functions go before the action functions; ReadParts relies on this order.
    m_PrecondFns.Write(file);
    m_ActionFns.Write(file);
    return file.Ok();
}

bool CEventDatabase::Read(CFile& file)
{
    Clear(true);
    const unsigned nStart = file.GetPosition();
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return RECORD_Fail(file, EVENT_DATABASE_RECORD_NAME, nStart, "cut short");
    if (nVersion != VERSION) return RECORD_FailVersion(file, EVENT_DATABASE_RECORD_NAME, nStart, nVersion);
    return ReadParts(file);
}

bool CEventDatabase::ReadParts(CFile& file)
{
    Clear(true);
    const unsigned nStart = file.GetPosition();
    // The chain stops at the first part that fails, so no later part is read from a wrong
    // position.
    const bool bOk = m_Definitions.Read(file) && m_Instances.Read(file) &&
                     m_PrecondFns.Read(file, "Event precondition functions") &&
                     m_ActionFns.Read(file, "Event action functions");
    if (bOk) return true;
    // Drops the parts that had loaded before the failure.
    Clear(true);
    return RECORD_Fail(file, EVENT_DATABASE_RECORD_NAME, nStart, "a part does not read");
}

std::u16string CEventDatabase::ExpandPlaceholders(std::u16string_view source) const
{
    std::u16string result;
    result.reserve(source.size());
    size_t nPos = 0;
    while (nPos < source.size()) {
        const size_t nOpen = source.find(u'[', nPos);
        // Leaving the loop keeps nPos at the start of the uncopied text, which the append after
        // the loop then takes over whole.
        if (nOpen == std::u16string_view::npos) break;
        const size_t nClose = source.find(u']', nOpen + 1);
        if (nClose == std::u16string_view::npos) break;
        result.append(source.substr(nPos, nOpen - nPos));
        const std::u16string_view tag = source.substr(nOpen + 1, nClose - nOpen - 1);
        // An unknown tag yields slot -1 and thus an empty text. With slot 0 holding "X",
        // "a[C1]b[zz]" becomes "aXb". Inserted text is not searched for tags again.
        if (tag.size() <= MAX_TAG_LENGTH) result.append(GetPlaceholder(FindPlaceholder(tag)));
        nPos = nClose + 1;
    }
    result.append(source.substr(nPos));
    return result;
}

int CEventDatabase::FindPlaceholder(std::u16string_view tag)
{
    for (int nSlot = 0; nSlot < PLACEHOLDER_COUNT; ++nSlot)
        if (tag == PLACEHOLDER_NAMES[nSlot]) return nSlot;
    return -1;
}

const std::u16string& CEventDatabase::GetPlaceholder(int nSlot) const
{
    // Static, so the returned reference stays valid after the call.
    static const std::u16string s_empty;
    return nSlot >= 0 && nSlot < PLACEHOLDER_COUNT ? m_aPlaceholders[nSlot] : s_empty;
}

void CEventDatabase::SetPlaceholder(int nSlot, std::u16string text)
{
    if (nSlot >= 0 && nSlot < PLACEHOLDER_COUNT) m_aPlaceholders[nSlot] = std::move(text);
}
