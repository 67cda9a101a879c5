// Name look-ups: text-block indexes and texts for clan, person, city and special-item names and for
// event messages, taken from the name look-up file (file id 5), which every call reads afresh.
#pragma once

#include <string>
#include <string_view>

class CLocalTextManager;
class CPerson;
class CTextBlock;

// What a clan or person name without an entry gets.
constexpr int NAME_TEXT_INDEX_UNKNOWN = 3823;

// The names of a person that the look-up compares: the full name and its two parts (the shown name
// is the first part, a space and the second part).
struct SPersonNames {
    std::string_view full;
    std::string_view first;
    std::string_view second;
};

// The index of a name in the clan-name sections, else in the person-name sections; 3823 when it is
// in neither or the file cannot be used.
int GAME_GetNameTextIndex(const char* pszName);
// The shown name of a clan: the text of its name's entry (as the index above gives it). A name without an
// entry, such as the full name of the person a new clan was founded around, is shown as it stands rather
// than as "Unknown".
std::u16string GAME_GetClanNameText(const char* pszName, CLocalTextManager& texts);
// The index of a city name; not found (logged) or no usable file: the index of the text key
// "LOCALTEXT_VRS_CASTLENAME_UNKNOWN".
int GAME_GetCityNameTextIndex(const char* pszCityName, const CLocalTextManager& texts);
// The text block of a special item's name; null when the name has no entry.
CTextBlock* GAME_GetSpecialItemTextBlock(const char* pszName, CLocalTextManager& texts);
// Appends the shown name of a person to the output: the text of pszName's entry when pszName is not
// the person's full name, else the texts of both name parts joined by a space. Writes "Unknown"
// (replacing the output) when the entries are missing or the file cannot be used.
void GAME_GetLocalPersonName(const char* pszName, const SPersonNames& person, CLocalTextManager& texts,
                             std::u16string& output);
// The same for a person of the campaign, whose full name is his family name, a space and his given
// name: the family name is the first part, the given name the second.
void GAME_GetLocalPersonName(const char* pszName, const CPerson& person, CLocalTextManager& texts,
                             std::u16string& output);
// The text of an event message: kind 0 main message, 1 to 3 option texts, 4 to 6 option results,
// 7 mandatory action. "Unknown" when the kind, the event or the file is not found; an entry whose
// block has no text gives the empty text.
std::u16string GAME_GetEventText(int nKind, int nEventNumber, CLocalTextManager& texts);
