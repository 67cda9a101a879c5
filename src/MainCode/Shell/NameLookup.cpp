// Name look-ups over the name look-up file, read afresh by every call.
#include "MainCode/Shell/NameLookup.h"

#include "DataStructures/StrUtil.h"
#include "Engine/LocalTextManager.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/NameLookupFile.h"
#include "MainCode/Persons/Person.h"
#include "System/Log.h"

namespace {

// Turns names and event numbers into text-block indexes or shown text. The look-ups share one
// pattern: load the file, check its version, search one or two sections, then fetch the block from
// the text manager. Each has its own fallback when the version or the entry is missing: an index,
// null, the name itself or this text. Nothing is kept between calls, so a caller with many names
// pays for a full parse each time.
const char16_t* const UNKNOWN_TEXT = u"Unknown";

// Reads the look-up file; a file that cannot be read keeps version -1, so callers take their
// fallbacks as for a wrong version.
CNameLookupFile ReadLookupFile()
{
    CNameLookupFile file;
    file.Read(FILE_MapFileName(FILE_GetFileName(FILEID_NAME_LOOKUP)).c_str());
    return file;
}

// A string_view must not be built from a null pointer. The empty name finds nothing, since the
// parser skips blank lines and so stores no empty key.
std::string_view NameOf(const char* pszName) { return pszName ? pszName : ""; }

std::u16string NameLookupBlockText(CLocalTextManager& texts, int nIndex)
{
    // A missing block and a block without text both give the empty string, so callers can append
    // the result unchecked.
    const CTextBlock* pBlock = texts.GetTextBlock(nIndex);
    return pBlock && pBlock->GetText() ? std::u16string(pBlock->GetText()) : std::u16string();
}

} // namespace

int GAME_GetNameTextIndex(const char* pszName)
{
    const CNameLookupFile file = ReadLookupFile();
    if (!file.HasCurrentVersion()) return NAME_TEXT_INDEX_UNKNOWN;
    // The nation section is searched first, so a name that stands in both sections gets its nation
    // index.
    if (const auto index = file.FindName(CNameLookupFile::SECTION_NATION, NameOf(pszName))) return *index;
    return file.FindName(CNameLookupFile::SECTION_PERSON, NameOf(pszName)).value_or(NAME_TEXT_INDEX_UNKNOWN);
}

std::u16string GAME_GetClanNameText(const char* pszName, CLocalTextManager& texts)
{
    const int nIndex = GAME_GetNameTextIndex(pszName);
    // The unknown index stands both for a missing name and for an unusable file, and either way
    // the name is shown as given. An empty or null name goes on to the text of block 3823.
    if (nIndex == NAME_TEXT_INDEX_UNKNOWN && !NameOf(pszName).empty()) return STR_ToWideString(NameOf(pszName));
    return NameLookupBlockText(texts, nIndex);
}

int GAME_GetCityNameTextIndex(const char* pszCityName, const CLocalTextManager& texts)
{
    const CNameLookupFile file = ReadLookupFile();
    if (file.HasCurrentVersion()) {
        if (const auto index = file.FindName(CNameLookupFile::SECTION_CITY, NameOf(pszCityName))) return *index;
        // Passing data() to %s works here because the view covers a zero-terminated string or the
        // literal "".
        LOG_Write(LOG_LEVEL_WARNING, "city name %s not found..\n", NameOf(pszCityName).data());
    }
    return texts.GetTextIndex("LOCALTEXT_VRS_CASTLENAME_UNKNOWN");
}

CTextBlock* GAME_GetSpecialItemTextBlock(const char* pszName, CLocalTextManager& texts)
{
    const CNameLookupFile file = ReadLookupFile();
    if (!file.HasCurrentVersion()) return nullptr;
    const auto index = file.FindName(CNameLookupFile::SECTION_SPECIALITEM, NameOf(pszName));
    return index ? texts.GetTextBlock(*index) : nullptr;
}

void GAME_GetLocalPersonName(const char* pszName, const SPersonNames& person, CLocalTextManager& texts,
                             std::u16string& output)
{
    const CNameLookupFile file = ReadLookupFile();
    if (!file.HasCurrentVersion()) {
        LOG_Write(LOG_LEVEL_WARNING, "unknown state to mgl lookup file version number..\n");
        output = UNKNOWN_TEXT;
        return;
    }
    // This comparison is case-sensitive, while the section searches ignore case. A name that
    // differs from the full name just in case is therefore looked up as one entry, not as two
    // parts.
    if (NameOf(pszName) != person.full) {
        if (const auto index = file.FindName(CNameLookupFile::SECTION_PERSON, NameOf(pszName)))
            output += NameLookupBlockText(texts, *index);
        else
            output = UNKNOWN_TEXT;
        return;
    }
    const CNameLookupFile::CEntry* pFirst = nullptr;
    const CNameLookupFile::CEntry* pSecond = nullptr;
    // One walk finds both parts, and the first matching entry wins for each. The two tests are
    // independent, so one entry can serve both parts when they are equal. The pointers stay valid
    // because the file is not changed during the call.
    for (const CNameLookupFile::CEntry& entry : file.GetEntries(CNameLookupFile::SECTION_PERSON)) {
        if (!pFirst && GAME_EqualsIgnoringCase(entry.first, person.first)) pFirst = &entry;
        if (!pSecond && GAME_EqualsIgnoringCase(entry.first, person.second)) pSecond = &entry;
        if (pFirst && pSecond) break;
    }
    if (!pFirst || !pSecond) {
        output = UNKNOWN_TEXT;
        return;
    }
    output += NameLookupBlockText(texts, pFirst->second) + u" " + NameLookupBlockText(texts, pSecond->second);
}

void GAME_GetLocalPersonName(const char* pszName, const CPerson& person, CLocalTextManager& texts,
                             std::u16string& output)
{
    // The order matters: the family name goes into first and the given name into second, which
    // sets the order shown. The views refer to the person's own text and are used just during this
    // call.
    GAME_GetLocalPersonName(pszName, SPersonNames{person.m_szFullName, person.m_szFamilyName, person.m_szGivenName},
                            texts, output);
}

std::u16string GAME_GetEventText(int nKind, int nEventNumber, CLocalTextManager& texts)
{
    const CNameLookupFile file = ReadLookupFile();
    if (!file.HasCurrentVersion()) {
        LOG_Write(LOG_LEVEL_WARNING, "unknown mgl lookup file version number..\n");
        return UNKNOWN_TEXT;
    }
    const auto index = file.FindEvent(nKind, nEventNumber);
    // Stored events have kinds from 0 to 7, so a kind outside that range matches none and ends in
    // the fallback too.
    return index ? NameLookupBlockText(texts, *index) : std::u16string(UNKNOWN_TEXT);
}
