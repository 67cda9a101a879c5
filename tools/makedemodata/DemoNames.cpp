// Demo names and portraits: the name look-up file with the texts of its names and events, a small
// portrait set in its sizes (full, mini, tiny) and the icon sets drawn over portraits.
#include <cctype>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "DemoData.h"
#include "Graphics/Image.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/NameLookupFile.h"
#include "MainCode/Shell/Portraits.h"
#include "System/File.h"

namespace {

// Written by the texts part, which runs before this one.
const char* const TEXT_KEY_MAP_PATH = "data\\cmn\\cmn_data_EnglishTextDefs.map";

// Equals the number of colours in WritePortrait's background table, so portraits 0 to 7 each get a
// background of their own. A ninth portrait would take the first one's colour again, because the
// table is indexed modulo its size.
constexpr int DEMO_PORTRAIT_COUNT = 8;
// Red and blue at 255 with green at 0. WriteIconSet floods its pictures with it and WritePortrait
// can put it in the top left pixel; the colours drawn there all have some green, so none of them
// equals it.
constexpr uint32_t NAMES_KEY_COLOUR = 0x00FF00FF;

// Red goes in the lowest byte and blue in the third: NAMES_RGB(240, 220, 160) gives 0x00A0DCF0.
// The parts are not masked, so each must stay within 0 to 255 or it spills into its neighbour.
constexpr uint32_t NAMES_RGB(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

// One row joins two outputs through pszKey: the DEMO_Get...Texts functions hand out the key with
// pszText, and NamesWriteLookupFile later finds the index of that key and stores it under eSection
// and pszName. The row owns none of its strings, so whatever they point to must outlive it.
struct SDemoName {
    // The same pszName may stand in two sections, as Vorsan does for a nation and a person. Each
    // row then has a key of its own and therefore a text of its own.
    CNameLookupFile::ESection eSection;
    const char* pszName;
    const char* pszKey;
    const char16_t* pszText;
};

// The three playable clans (12, 9, 22) and an enemy; persons' name parts; cities; special items.
const SDemoName s_names[] = {
    {CNameLookupFile::SECTION_NATION, "Vorsan", "LOCALTEXT_DEMO_NATION_VORSAN", u"Vorsan"},
    {CNameLookupFile::SECTION_NATION, "Kesrith", "LOCALTEXT_DEMO_NATION_KESRITH", u"Kesrith"},
    {CNameLookupFile::SECTION_NATION, "Duvane", "LOCALTEXT_DEMO_NATION_DUVANE", u"Duvane"},
    {CNameLookupFile::SECTION_NATION, "Harlen", "LOCALTEXT_DEMO_NATION_HARLEN", u"Harlen"},
    {CNameLookupFile::SECTION_PERSON, "Vorsan", "LOCALTEXT_DEMO_PERSON_VORSAN", u"Vorsan"},
    {CNameLookupFile::SECTION_PERSON, "Kesrith", "LOCALTEXT_DEMO_PERSON_KESRITH", u"Kesrith"},
    {CNameLookupFile::SECTION_PERSON, "Duvane", "LOCALTEXT_DEMO_PERSON_DUVANE", u"Duvane"},
    {CNameLookupFile::SECTION_PERSON, "Harlen", "LOCALTEXT_DEMO_PERSON_HARLEN", u"Harlen"},
    {CNameLookupFile::SECTION_PERSON, "Aldric", "LOCALTEXT_DEMO_PERSON_ALDRIC", u"Aldric"},
    {CNameLookupFile::SECTION_PERSON, "Berel", "LOCALTEXT_DEMO_PERSON_BEREL", u"Berel"},
    {CNameLookupFile::SECTION_PERSON, "Cadoc", "LOCALTEXT_DEMO_PERSON_CADOC", u"Cadoc"},
    {CNameLookupFile::SECTION_PERSON, "Dunstan", "LOCALTEXT_DEMO_PERSON_DUNSTAN", u"Dunstan"},
    {CNameLookupFile::SECTION_PERSON, "Edda", "LOCALTEXT_DEMO_PERSON_EDDA", u"Edda"},
    {CNameLookupFile::SECTION_PERSON, "Faolan", "LOCALTEXT_DEMO_PERSON_FAOLAN", u"Faolan"},
    {CNameLookupFile::SECTION_PERSON, "Garrow", "LOCALTEXT_DEMO_PERSON_GARROW", u"Garrow"},
    {CNameLookupFile::SECTION_PERSON, "Hale", "LOCALTEXT_DEMO_PERSON_HALE", u"Hale"},
    {CNameLookupFile::SECTION_CITY, "Harrow", "LOCALTEXT_DEMO_CITY_HARROW", u"Harrow"},
    {CNameLookupFile::SECTION_CITY, "Dunmere", "LOCALTEXT_DEMO_CITY_DUNMERE", u"Dunmere"},
    {CNameLookupFile::SECTION_CITY, "Kestrel Ford", "LOCALTEXT_DEMO_CITY_KESTREL_FORD", u"Kestrel Ford"},
    {CNameLookupFile::SECTION_CITY, "Ashfall", "LOCALTEXT_DEMO_CITY_ASHFALL", u"Ashfall"},
    {CNameLookupFile::SECTION_SPECIALITEM, "Iron Crown", "LOCALTEXT_DEMO_ITEM_IRON_CROWN", u"Iron Crown"},
    {CNameLookupFile::SECTION_SPECIALITEM, "Sea Charter", "LOCALTEXT_DEMO_ITEM_SEA_CHARTER", u"Sea Charter"},
};

// The small clans (their names serve their rulers as both name parts) and the cities without a name
// above. Their texts come last in the text file, so the texts before them keep their indexes.
const SDemoName s_moreNames[] = {
    {CNameLookupFile::SECTION_NATION, "Aberoth", "LOCALTEXT_DEMO_NATION_ABEROTH", u"Aberoth"},
    {CNameLookupFile::SECTION_NATION, "Bellmark", "LOCALTEXT_DEMO_NATION_BELLMARK", u"Bellmark"},
    {CNameLookupFile::SECTION_NATION, "Corriven", "LOCALTEXT_DEMO_NATION_CORRIVEN", u"Corriven"},
    {CNameLookupFile::SECTION_NATION, "Dessaly", "LOCALTEXT_DEMO_NATION_DESSALY", u"Dessaly"},
    {CNameLookupFile::SECTION_NATION, "Elmroth", "LOCALTEXT_DEMO_NATION_ELMROTH", u"Elmroth"},
    {CNameLookupFile::SECTION_NATION, "Farrowby", "LOCALTEXT_DEMO_NATION_FARROWBY", u"Farrowby"},
    {CNameLookupFile::SECTION_NATION, "Gantrel", "LOCALTEXT_DEMO_NATION_GANTREL", u"Gantrel"},
    {CNameLookupFile::SECTION_NATION, "Hollisk", "LOCALTEXT_DEMO_NATION_HOLLISK", u"Hollisk"},
    {CNameLookupFile::SECTION_NATION, "Istravel", "LOCALTEXT_DEMO_NATION_ISTRAVEL", u"Istravel"},
    {CNameLookupFile::SECTION_NATION, "Jorvane", "LOCALTEXT_DEMO_NATION_JORVANE", u"Jorvane"},
    {CNameLookupFile::SECTION_NATION, "Kellith", "LOCALTEXT_DEMO_NATION_KELLITH", u"Kellith"},
    {CNameLookupFile::SECTION_NATION, "Lorrance", "LOCALTEXT_DEMO_NATION_LORRANCE", u"Lorrance"},
    {CNameLookupFile::SECTION_NATION, "Mendrake", "LOCALTEXT_DEMO_NATION_MENDRAKE", u"Mendrake"},
    {CNameLookupFile::SECTION_NATION, "Norrast", "LOCALTEXT_DEMO_NATION_NORRAST", u"Norrast"},
    {CNameLookupFile::SECTION_NATION, "Ostreval", "LOCALTEXT_DEMO_NATION_OSTREVAL", u"Ostreval"},
    {CNameLookupFile::SECTION_NATION, "Pellmoor", "LOCALTEXT_DEMO_NATION_PELLMOOR", u"Pellmoor"},
    {CNameLookupFile::SECTION_NATION, "Quillan", "LOCALTEXT_DEMO_NATION_QUILLAN", u"Quillan"},
    {CNameLookupFile::SECTION_NATION, "Rudderow", "LOCALTEXT_DEMO_NATION_RUDDEROW", u"Rudderow"},
    {CNameLookupFile::SECTION_NATION, "Sallowen", "LOCALTEXT_DEMO_NATION_SALLOWEN", u"Sallowen"},
    {CNameLookupFile::SECTION_NATION, "Thistrel", "LOCALTEXT_DEMO_NATION_THISTREL", u"Thistrel"},
    {CNameLookupFile::SECTION_PERSON, "Aberoth", "LOCALTEXT_DEMO_PERSON_ABEROTH", u"Aberoth"},
    {CNameLookupFile::SECTION_PERSON, "Bellmark", "LOCALTEXT_DEMO_PERSON_BELLMARK", u"Bellmark"},
    {CNameLookupFile::SECTION_PERSON, "Corriven", "LOCALTEXT_DEMO_PERSON_CORRIVEN", u"Corriven"},
    {CNameLookupFile::SECTION_PERSON, "Dessaly", "LOCALTEXT_DEMO_PERSON_DESSALY", u"Dessaly"},
    {CNameLookupFile::SECTION_PERSON, "Elmroth", "LOCALTEXT_DEMO_PERSON_ELMROTH", u"Elmroth"},
    {CNameLookupFile::SECTION_PERSON, "Farrowby", "LOCALTEXT_DEMO_PERSON_FARROWBY", u"Farrowby"},
    {CNameLookupFile::SECTION_PERSON, "Gantrel", "LOCALTEXT_DEMO_PERSON_GANTREL", u"Gantrel"},
    {CNameLookupFile::SECTION_PERSON, "Hollisk", "LOCALTEXT_DEMO_PERSON_HOLLISK", u"Hollisk"},
    {CNameLookupFile::SECTION_PERSON, "Istravel", "LOCALTEXT_DEMO_PERSON_ISTRAVEL", u"Istravel"},
    {CNameLookupFile::SECTION_PERSON, "Jorvane", "LOCALTEXT_DEMO_PERSON_JORVANE", u"Jorvane"},
    {CNameLookupFile::SECTION_PERSON, "Kellith", "LOCALTEXT_DEMO_PERSON_KELLITH", u"Kellith"},
    {CNameLookupFile::SECTION_PERSON, "Lorrance", "LOCALTEXT_DEMO_PERSON_LORRANCE", u"Lorrance"},
    {CNameLookupFile::SECTION_PERSON, "Mendrake", "LOCALTEXT_DEMO_PERSON_MENDRAKE", u"Mendrake"},
    {CNameLookupFile::SECTION_PERSON, "Norrast", "LOCALTEXT_DEMO_PERSON_NORRAST", u"Norrast"},
    {CNameLookupFile::SECTION_PERSON, "Ostreval", "LOCALTEXT_DEMO_PERSON_OSTREVAL", u"Ostreval"},
    {CNameLookupFile::SECTION_PERSON, "Pellmoor", "LOCALTEXT_DEMO_PERSON_PELLMOOR", u"Pellmoor"},
    {CNameLookupFile::SECTION_PERSON, "Quillan", "LOCALTEXT_DEMO_PERSON_QUILLAN", u"Quillan"},
    {CNameLookupFile::SECTION_PERSON, "Rudderow", "LOCALTEXT_DEMO_PERSON_RUDDEROW", u"Rudderow"},
    {CNameLookupFile::SECTION_PERSON, "Sallowen", "LOCALTEXT_DEMO_PERSON_SALLOWEN", u"Sallowen"},
    {CNameLookupFile::SECTION_PERSON, "Thistrel", "LOCALTEXT_DEMO_PERSON_THISTREL", u"Thistrel"},
    {CNameLookupFile::SECTION_CITY, "Greywater", "LOCALTEXT_DEMO_CITY_GREYWATER", u"Greywater"},
    {CNameLookupFile::SECTION_CITY, "Morrow", "LOCALTEXT_DEMO_CITY_MORROW", u"Morrow"},
    {CNameLookupFile::SECTION_CITY, "Tallis", "LOCALTEXT_DEMO_CITY_TALLIS", u"Tallis"},
    {CNameLookupFile::SECTION_CITY, "Fenwick", "LOCALTEXT_DEMO_CITY_FENWICK", u"Fenwick"},
    {CNameLookupFile::SECTION_CITY, "Wildmarch", "LOCALTEXT_DEMO_CITY_WILDMARCH", u"Wildmarch"},
    {CNameLookupFile::SECTION_CITY, "Amberlea", "LOCALTEXT_DEMO_CITY_AMBERLEA", u"Amberlea"},
    {CNameLookupFile::SECTION_CITY, "Birchcombe", "LOCALTEXT_DEMO_CITY_BIRCHCOMBE", u"Birchcombe"},
    {CNameLookupFile::SECTION_CITY, "Cragmere", "LOCALTEXT_DEMO_CITY_CRAGMERE", u"Cragmere"},
    {CNameLookupFile::SECTION_CITY, "Dawnholt", "LOCALTEXT_DEMO_CITY_DAWNHOLT", u"Dawnholt"},
    {CNameLookupFile::SECTION_CITY, "Elderwick", "LOCALTEXT_DEMO_CITY_ELDERWICK", u"Elderwick"},
    {CNameLookupFile::SECTION_CITY, "Foxhollow", "LOCALTEXT_DEMO_CITY_FOXHOLLOW", u"Foxhollow"},
    {CNameLookupFile::SECTION_CITY, "Glenbarrow", "LOCALTEXT_DEMO_CITY_GLENBARROW", u"Glenbarrow"},
    {CNameLookupFile::SECTION_CITY, "Hazelmoor", "LOCALTEXT_DEMO_CITY_HAZELMOOR", u"Hazelmoor"},
    {CNameLookupFile::SECTION_CITY, "Ivystone", "LOCALTEXT_DEMO_CITY_IVYSTONE", u"Ivystone"},
    {CNameLookupFile::SECTION_CITY, "Juniper Hill", "LOCALTEXT_DEMO_CITY_JUNIPER_HILL", u"Juniper Hill"},
    {CNameLookupFile::SECTION_CITY, "Kettlebrook", "LOCALTEXT_DEMO_CITY_KETTLEBROOK", u"Kettlebrook"},
    {CNameLookupFile::SECTION_CITY, "Larkspire", "LOCALTEXT_DEMO_CITY_LARKSPIRE", u"Larkspire"},
    {CNameLookupFile::SECTION_CITY, "Millstead", "LOCALTEXT_DEMO_CITY_MILLSTEAD", u"Millstead"},
    {CNameLookupFile::SECTION_CITY, "Netherby", "LOCALTEXT_DEMO_CITY_NETHERBY", u"Netherby"},
    {CNameLookupFile::SECTION_CITY, "Oakenshaw", "LOCALTEXT_DEMO_CITY_OAKENSHAW", u"Oakenshaw"},
    {CNameLookupFile::SECTION_CITY, "Pinewatch", "LOCALTEXT_DEMO_CITY_PINEWATCH", u"Pinewatch"},
    {CNameLookupFile::SECTION_CITY, "Quarrydale", "LOCALTEXT_DEMO_CITY_QUARRYDALE", u"Quarrydale"},
    {CNameLookupFile::SECTION_CITY, "Rookhaven", "LOCALTEXT_DEMO_CITY_ROOKHAVEN", u"Rookhaven"},
    {CNameLookupFile::SECTION_CITY, "Stonebridge", "LOCALTEXT_DEMO_CITY_STONEBRIDGE", u"Stonebridge"},
    {CNameLookupFile::SECTION_CITY, "Thornfield", "LOCALTEXT_DEMO_CITY_THORNFIELD", u"Thornfield"},
};

// The given names of the campaign's historical persons and the emperor's city. Their texts come after every
// other text, so that no text before them moves.
const SDemoName s_roleNames[] = {
    {CNameLookupFile::SECTION_PERSON, "Oswin", "LOCALTEXT_DEMO_PERSON_OSWIN", u"Oswin"},
    {CNameLookupFile::SECTION_PERSON, "Aldous", "LOCALTEXT_DEMO_PERSON_ALDOUS", u"Aldous"},
    {CNameLookupFile::SECTION_PERSON, "Corwen", "LOCALTEXT_DEMO_PERSON_CORWEN", u"Corwen"},
    {CNameLookupFile::SECTION_PERSON, "Tavish", "LOCALTEXT_DEMO_PERSON_TAVISH", u"Tavish"},
    {CNameLookupFile::SECTION_PERSON, "Elspeth", "LOCALTEXT_DEMO_PERSON_ELSPETH", u"Elspeth"},
    {CNameLookupFile::SECTION_PERSON, "Brannoc", "LOCALTEXT_DEMO_PERSON_BRANNOC", u"Brannoc"},
    {CNameLookupFile::SECTION_PERSON, "Tamsin", "LOCALTEXT_DEMO_PERSON_TAMSIN", u"Tamsin"},
    {CNameLookupFile::SECTION_PERSON, "Hadrel", "LOCALTEXT_DEMO_PERSON_HADREL", u"Hadrel"},
    {CNameLookupFile::SECTION_PERSON, "Lucan", "LOCALTEXT_DEMO_PERSON_LUCAN", u"Lucan"},
    {CNameLookupFile::SECTION_PERSON, "Isolde", "LOCALTEXT_DEMO_PERSON_ISOLDE", u"Isolde"},
    {CNameLookupFile::SECTION_PERSON, "Merrick", "LOCALTEXT_DEMO_PERSON_MERRICK", u"Merrick"},
    {CNameLookupFile::SECTION_PERSON, "Gawen", "LOCALTEXT_DEMO_PERSON_GAWEN", u"Gawen"},
    {CNameLookupFile::SECTION_PERSON, "Rowan", "LOCALTEXT_DEMO_PERSON_ROWAN", u"Rowan"},
    {CNameLookupFile::SECTION_PERSON, "Maelis", "LOCALTEXT_DEMO_PERSON_MAELIS", u"Maelis"},
    {CNameLookupFile::SECTION_PERSON, "Kester", "LOCALTEXT_DEMO_PERSON_KESTER", u"Kester"},
    {CNameLookupFile::SECTION_PERSON, "Dunmore", "LOCALTEXT_DEMO_PERSON_DUNMORE", u"Dunmore"},
    {CNameLookupFile::SECTION_PERSON, "Alric", "LOCALTEXT_DEMO_PERSON_ALRIC", u"Alric"},
    {CNameLookupFile::SECTION_PERSON, "Evander", "LOCALTEXT_DEMO_PERSON_EVANDER", u"Evander"},
    {CNameLookupFile::SECTION_PERSON, "Halden", "LOCALTEXT_DEMO_PERSON_HALDEN", u"Halden"},
    {CNameLookupFile::SECTION_PERSON, "Gideon", "LOCALTEXT_DEMO_PERSON_GIDEON", u"Gideon"},
    {CNameLookupFile::SECTION_CITY, "Imperial Seat", "LOCALTEXT_DEMO_CITY_IMPERIAL_SEAT", u"Imperial Seat"},
};

// Person-name entries, with their keys and texts, for the names that no entry before them holds (known gains
// them). The entries point into strings the caller keeps (reserved first, so they do not move).
std::vector<SDemoName> FreshPersonNames(const std::vector<const char*>& candidates, std::set<std::string>& known,
                                        std::vector<std::string>& keys, std::vector<std::u16string>& texts)
{
    // The names are collected before an entry is built, because the exact count is needed to
    // reserve the string storage below.
    std::vector<const char*> fresh;
    // The insertion succeeds only for a name not yet in the set, so this drops both names known
    // beforehand and repeats within the candidates. Candidates A, B, A with B already known leave
    // just A. The order of first appearance is kept.
    for (const char* pszName : candidates)
        if (known.insert(pszName).second) fresh.push_back(pszName);
    // The entries hold c_str() pointers, and a short string may keep its characters inside the
    // string object itself, so a growing vector would leave earlier entries pointing at freed
    // memory. The count covers just this call's names, so both vectors must be empty on entry and
    // must not grow afterwards.
    keys.reserve(fresh.size());
    texts.reserve(fresh.size());
    std::vector<SDemoName> names;
    for (const char* pszName : fresh) {
        std::string key = std::string("LOCALTEXT_DEMO_PERSON_") + pszName;
        // Turns a name into the form of the keys in the tables: "Kestrel Ford" would end in
        // KESTREL_FORD. Names that differ only in case, or in a space against an underscore, would
        // get the same key. The cast is needed because toupper is undefined for negative char
        // values other than EOF.
        for (char& c : key) c = c == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        keys.push_back(key);
        // Widens the name one char at a time without decoding it, so the names must be plain ASCII
        // for the text to come out right.
        texts.emplace_back(pszName, pszName + std::strlen(pszName));
        // The name pointer is the candidate's own and is not copied, unlike the key and the text.
        // The strings behind the candidate lists must therefore live as long as the entries.
        names.push_back({CNameLookupFile::SECTION_PERSON, pszName, keys.back().c_str(), texts.back().c_str()});
    }
    return names;
}

// Only person rows count. A city or nation of the same name does not keep a person's name out,
// since names are stored by section. The set is returned by value, so callers can add to it
// without affecting each other.
std::set<std::string> KnownPersonNames()
{
    std::set<std::string> known;
    const std::span<const SDemoName> tables[] = {s_names, s_moreNames, s_roleNames};
    for (std::span<const SDemoName> names : tables)
        for (const SDemoName& name : names)
            if (name.eSection == CNameLookupFile::SECTION_PERSON) known.insert(name.pszName);
    return known;
}

// The opening persons' given names that the tables above lack.
const std::vector<SDemoName>& OpeningNames()
{
    // The strings are declared before the entries that point into them, so they are built first
    // and destroyed last. Being static, they can be used by the lambda without a capture, and the
    // lambda runs once, on the first call.
    static std::vector<std::string> s_keys;
    static std::vector<std::u16string> s_texts;
    static const std::vector<SDemoName> s_opening = [] {
        std::set<std::string> known = KnownPersonNames();
        return FreshPersonNames(DEMO_GetOpeningGivenNames(), known, s_keys, s_texts);
    }();
    return s_opening;
}

// The names of the region name lists that no entry above holds: the persons the castles make, the children
// born and the captains of a battle are shown by them; then the road season's column generals.
const std::vector<SDemoName>& ListNames()
{
    // Storage separate from that of OpeningNames. Filling one shared vector from both functions
    // would need a second reserve, which could move the strings that the first function's entries
    // point to.
    static std::vector<std::string> s_keys;
    static std::vector<std::u16string> s_texts;
    static const std::vector<SDemoName> s_list = [] {
        std::set<std::string> known = KnownPersonNames();
        // Opening names count as known here, so no person name gets an entry, and with it a key,
        // in both generated tables. Reading the source list rather than OpeningNames() gives the
        // same result, because inserting a name that the fixed tables already hold changes
        // nothing.
        for (const char* pszName : DEMO_GetOpeningGivenNames()) known.insert(pszName);
        // A copy, since the other lists are appended to it. A name found in several lists keeps
        // the place of its first appearance, so inserting one near the front shifts the entries
        // after it.
        std::vector<const char*> names = DEMO_GetRegionListNames();
        for (const char* pszName : DEMO_GetCaptainListNames()) names.push_back(pszName);
        // The road season's column generals come last, so that no text before them moves.
        names.insert(names.end(), std::begin(DEMO_ROAD_COLUMN_GIVEN_NAMES), std::end(DEMO_ROAD_COLUMN_GIVEN_NAMES));
        return FreshPersonNames(names, known, s_keys, s_texts);
    }();
    return s_list;
}

// A single message of an event. Together nKind and nNumber say which one: as the keys below show,
// kind 0 is the main message, 1 to 3 are the options, 4 to 6 their results and 7 the action. So
// the result of option 2 has kind 5.
struct SDemoEvent {
    int nKind;
    int nNumber;
    const char* pszKey;
    const char16_t* pszText;
};

// One event with a message of every kind, and a second with a main message only.
const SDemoEvent s_events[] = {
    {0, 1, "LOCALTEXT_DEMO_EVENT1_MAIN", u"Merchants from the coast ask leave to open a market."},
    {1, 1, "LOCALTEXT_DEMO_EVENT1_OPT1", u"Grant it."},
    {2, 1, "LOCALTEXT_DEMO_EVENT1_OPT2", u"Tax them first."},
    {3, 1, "LOCALTEXT_DEMO_EVENT1_OPT3", u"Send them away."},
    {4, 1, "LOCALTEXT_DEMO_EVENT1_RESULT1", u"The market thrives."},
    {5, 1, "LOCALTEXT_DEMO_EVENT1_RESULT2", u"The merchants pay, grumbling."},
    {6, 1, "LOCALTEXT_DEMO_EVENT1_RESULT3", u"The merchants sail on."},
    {7, 1, "LOCALTEXT_DEMO_EVENT1_ACTION", u"Choose what to do with the merchants."},
    {0, 2, "LOCALTEXT_DEMO_EVENT2_MAIN", u"A hard winter closes the mountain passes."},
};

// Fills the map from a count followed by that many pairs of a key and a 32-bit index. On failure
// the map may hold part of the entries, so the caller must drop it, as NamesWriteLookupFile does.
bool ReadTextKeyMap(std::map<std::string, int>& indexes)
{
    CFile file;
    if (!file.Open(TEXT_KEY_MAP_PATH, "rb")) return DEMO_Fail("cannot open %s", TEXT_KEY_MAP_PATH);
    int nCount = 0;
    file.ReadCount(nCount, 5);
    // The loop also ends as soon as the file reports an error, so a truncated file does not run on
    // through the whole count. The check after the loop then turns the early end into a failure.
    for (int i = 0; i < nCount && file.Ok(); ++i) {
        std::string key;
        int32_t nIndex = 0;
        file.ReadString(key);
        file.ReadValue(nIndex);
        // If a key occurs twice, the later index wins. An entry spoilt by a failed read may also
        // be stored here, but then the function fails and the map is not used.
        indexes[key] = nIndex;
    }
    if (!file.Ok()) return DEMO_Fail("cannot read %s", TEXT_KEY_MAP_PATH);
    return true;
}

// Looks the key up with find rather than with operator[], which would add a missing key with index
// 0 and quietly tie the name to the wrong text. When the key is missing, nIndex keeps its old
// value.
bool IndexOf(const std::map<std::string, int>& indexes, const char* pszKey, int& nIndex)
{
    const auto it = indexes.find(pszKey);
    if (it == indexes.end()) return DEMO_Fail("text key %s is not in %s", pszKey, TEXT_KEY_MAP_PATH);
    nIndex = it->second;
    return true;
}

// Resolves every key and builds the whole text in memory before the output file is touched, so a
// missing key leaves an earlier look-up file as it was.
bool NamesWriteLookupFile()
{
    std::map<std::string, int> indexes;
    if (!ReadTextKeyMap(indexes)) return false;
    CNameLookupFile lookup;
    lookup.SetVersion(CNameLookupFile::CURRENT_VERSION);
    int nIndex = 0;
    // The two generated tables are static vectors, so the spans over them stay valid. A table
    // added here also needs its texts handed out by a function like those at the end of the file,
    // so that its keys reach the key map.
    const std::span<const SDemoName> tables[] = {s_names, s_moreNames, s_roleNames, OpeningNames(), ListNames()};
    for (std::span<const SDemoName> names : tables)
        for (const SDemoName& name : names) {
            // One name without an index stops the whole run, so a row whose text was not written
            // is reported here by its key and not passed on with a stale index.
            if (!IndexOf(indexes, name.pszKey, nIndex)) return false;
            lookup.AddName(name.eSection, name.pszName, nIndex);
        }
    for (const SDemoEvent& event : s_events) {
        if (!IndexOf(indexes, event.pszKey, nIndex)) return false;
        lookup.AddEvent(event.nKind, event.nNumber, nIndex);
    }
    // These messages come after the fixed events and carry their own event ids; their keys must be
    // in the key map just like those of the names.
    for (const SDemoEventMessage& message : DEMO_GetEventDbMessages()) {
        if (!IndexOf(indexes, message.pszKey, nIndex)) return false;
        lookup.AddEvent(message.nKind, message.nEventId, nIndex);
    }
    const std::string path = FILE_GetFileName(FILEID_NAME_LOOKUP);
    const std::string text = lookup.ToText();
    CFile file;
    if (!DEMO_PrepareFile(path) || !file.Open(path.c_str(), "wb")) return DEMO_Fail("cannot create %s", path.c_str());
    // The result is kept rather than returned at once, so that the file is closed after a failed
    // write too. Close stands first in the next condition for the same reason, and its own result
    // counts because buffered data may reach the disk only then.
    const bool bWritten = file.Write(text.data(), static_cast<unsigned>(text.size()));
    if (!file.Close() || !bWritten) return DEMO_Fail("cannot write %s", path.c_str());
    return true;
}

bool NamesSavePicture(const CMyImage& picture, const std::string& path)
{
    if (!DEMO_PrepareFile(path)) return false;
    if (FAILED(picture.Save(path.c_str()))) return DEMO_Fail("cannot write %s", path.c_str());
    return true;
}

// Create takes the height before the width. The third argument is the row length in bytes, three
// per pixel, rounded up to a multiple of 4: a width of 10 gives 30 bytes, and (30 + 3) / 4 * 4
// makes 32.
bool CreatePicture(CMyImage& picture, int nWidth, int nHeight)
{
    return SUCCEEDED(picture.Create(nHeight, nWidth, (nWidth * 3 + 3) / 4 * 4, IMAGE_FORMAT_BGR24));
}

// Fills the ellipse inside the rectangle (x, y, width, height) of the picture.
void FillEllipse(CMyImage& picture, int x, int y, int nWidth, int nHeight, uint32_t nColour)
{
    const double dRx = nWidth / 2.0;
    const double dRy = nHeight / 2.0;
    for (int j = 0; j < nHeight; ++j)
        for (int i = 0; i < nWidth; ++i) {
            // Measures from the pixel's centre, hence the 0.5, and scales so that the edge of the
            // ellipse lies at distance 1. With a width and height of 12, column 0 gives -0.92: in
            // row 5 the sum is about 0.85 and the pixel is filled, in row 0 it is about 1.68 and
            // the pixel is left alone. With a zero width or height this line is not reached, so
            // nothing is divided by zero.
            const double dx = (i + 0.5 - dRx) / dRx;
            const double dy = (j + 0.5 - dRy) / dRy;
            if (dx * dx + dy * dy <= 1.0) picture.SetPixel(x + i, y + j, nColour);
        }
}

// A head and shoulders on a background that differs from portrait to portrait, in nCells cells of nWidth x
// nHeight side by side (the mini portraits' second cell, the chosen look, framed in a light line). With
// bKeyCorner the top left pixel takes the key colour, so that a screen that keys the picture by that pixel
// keeps its background.
bool WritePortrait(int nPortrait, int nWidth, int nHeight, const std::string& path, int nCells = 1,
                   bool bKeyCorner = false)
{
    static const uint32_t s_backgrounds[] = {NAMES_RGB(120, 40, 40), NAMES_RGB(40, 80, 120), NAMES_RGB(60, 110, 60),
                                             NAMES_RGB(110, 90, 40), NAMES_RGB(80, 50, 110), NAMES_RGB(40, 100, 100),
                                             NAMES_RGB(120, 70, 90), NAMES_RGB(70, 70, 70)};
    CMyImage picture;
    // nWidth is the width of one cell, so a mini portrait of two 32-pixel cells becomes a picture
    // 64 pixels wide.
    if (!CreatePicture(picture, nWidth * nCells, nHeight))
        return DEMO_Fail("cannot make a picture for %s", path.c_str());
    // The modulo keeps the index inside the table for larger portrait numbers. The number must not
    // be negative.
    const uint32_t nBackground = s_backgrounds[nPortrait % std::size(s_backgrounds)];
    for (int nCell = 0; nCell < nCells; ++nCell) {
        const int x0 = nCell * nWidth;
        for (int y = 0; y < nHeight; ++y)
            for (int x = 0; x < nWidth; ++x) {
                // The first cell never gets a frame, so a portrait of one cell is plain.
                const bool bFrame = nCell > 0 && (x == 0 || y == 0 || x == nWidth - 1 || y == nHeight - 1);
                picture.SetPixel(x0 + x, y, bFrame ? NAMES_RGB(240, 220, 160) : nBackground);
            }
        // In a 64 x 80 cell this ellipse starts at (8, 50) and is 48 x 60, which puts its centre
        // on the bottom edge: just the upper half shows, as shoulders. It is drawn after the frame
        // and so covers the middle of the frame's bottom line.
        FillEllipse(picture, x0 + nWidth / 8, nHeight * 5 / 8, nWidth * 3 / 4, nHeight * 3 / 4, NAMES_RGB(60, 50, 40));
        // In the same cell the head starts at (20, 13) and is 24 x 35, so it ends at row 47, just
        // above the shoulders. All sizes are fractions of the cell, which lets the same code draw
        // the mini and tiny portraits.
        FillEllipse(picture, x0 + nWidth * 5 / 16, nHeight / 6, nWidth * 3 / 8, nHeight * 7 / 16,
                    NAMES_RGB(225, 190, 150));
    }
    // Has to come after the cells are painted, since the background fill of the first cell also
    // sets this pixel.
    if (bKeyCorner) picture.SetPixel(0, 0, NAMES_KEY_COLOUR);
    return NamesSavePicture(picture, path);
}

// Makes four pictures for each portrait number and stops at the first that fails; those already
// written stay on disk.
bool WritePortraits()
{
    // The file ids of the portraits, and those of the mini portraits, must each run on without a
    // gap for this many numbers, because they are reached by adding n to the first id.
    for (int n = 0; n < DEMO_PORTRAIT_COUNT; ++n) {
        // Kept because two more paths are derived from it. The tiny portrait's path swaps the last
        // four characters for a new ending, so a file x.bmp gets xTiny.bmp beside it; the
        // portrait's name must therefore end in a dot and three letters.
        const std::string path = FILE_GetFileName(FILEID_FIRST_PORTRAIT + n);
        if (!WritePortrait(n, 64, 80, path) ||
            // Every screen cuts a mini portrait into two cells (plain, chosen).
            !WritePortrait(n, 32, 40, FILE_GetFileName(FILEID_FIRST_MINI_PORTRAIT + n), 2) ||
            // The army management rows start with the tiny one, cut the same way, its background kept.
            !WritePortrait(n, 16, 20, path.substr(0, path.size() - 4) + "Tiny.bmp", 2, true) ||
            !WritePortrait(n, 64, 80, GAME_GetBattlePortraitPath(path)))
            return false;
    }
    // The one portrait of the captains a battle generates for its divisions.
    return WritePortrait(7, 64, 80, "images\\cmn\\portraits\\cmn_icon_Portrait_Generic_Captain.bmp");
}

// A grid of 16-pixel cells, each a disc in its own colour on the key colour of pixel (0, 0).
bool WriteIconSet(const SPortraitIconSet& set)
{
    constexpr int CELL = 16;
    CMyImage picture;
    if (!CreatePicture(picture, set.nColumns * CELL, set.nRows * CELL))
        return DEMO_Fail("cannot make a picture for %s", set.pszPath);
    // The flood comes before the discs, so what they leave free, pixel (0, 0) included, stays in
    // the key colour.
    for (int y = 0; y < set.nRows * CELL; ++y)
        for (int x = 0; x < set.nColumns * CELL; ++x) picture.SetPixel(x, y, NAMES_KEY_COLOUR);
    for (int nRow = 0; nRow < set.nRows; ++nRow)
        for (int nColumn = 0; nColumn < set.nColumns; ++nColumn) {
            // The modulos keep each part within a byte: red runs from 200 down to 48, green from
            // 120 to 220 and blue from 40 to 190. Row 3, column 7 gives 176, 170, 70. Along a row
            // the colours repeat after five columns.
            const uint32_t nColour = NAMES_RGB(200 - 8 * (nRow % 20), 120 + 25 * (nColumn % 5), 40 + 10 * (nRow % 16));
            // The disc is 12 pixels wide and starts 2 pixels inside its cell, which leaves 4
            // pixels of key colour between neighbouring discs.
            FillEllipse(picture, nColumn * CELL + 2, nRow * CELL + 2, CELL - 4, CELL - 4, nColour);
        }
    return NamesSavePicture(picture, set.pszPath);
}

} // namespace

// Hands out the names first and then the events, in table order. A row added to s_names would
// therefore move all the event texts, which is why later names have tables and functions of their
// own.
std::span<const SDemoText> DEMO_GetNameTexts()
{
    // Built on the first call and kept, so the returned span stays valid after the function
    // returns. The rows just copy pointers into the tables.
    static const std::vector<SDemoText> s_texts = [] {
        std::vector<SDemoText> texts;
        for (const SDemoName& name : s_names)
            texts.push_back({name.pszKey, 0, 0, "Default", nullptr, name.pszText});
        for (const SDemoEvent& event : s_events)
            texts.push_back({event.pszKey, 400, 0, "Default", nullptr, event.pszText});
        return texts;
    }();
    return s_texts;
}

// Kept apart from DEMO_GetNameTexts so that the caller can place these texts after others. The
// look-up file finds them by key, so it does not depend on where they end up.
std::span<const SDemoText> DEMO_GetMoreNameTexts()
{
    static const std::vector<SDemoText> s_texts = [] {
        std::vector<SDemoText> texts;
        for (const SDemoName& name : s_moreNames) texts.push_back({name.pszKey, 0, 0, "Default", nullptr, name.pszText});
        return texts;
    }();
    return s_texts;
}

// The key map must exist by now and hold the keys of all five name tables and of the event
// messages. The look-up file comes first, so a missing key ends the run before a picture is drawn.
bool DEMO_WriteNames()
{
    if (!NamesWriteLookupFile() || !WritePortraits()) return false;
    for (const SPortraitIconSet& set : GAME_GetPortraitIconSets())
        if (!WriteIconSet(set)) return false;
    return true;
}

// Takes its rows from the same static table that NamesWriteLookupFile reads, so the keys handed
// out here are the ones looked up there. That table is completed during this initialisation, so
// its strings are destroyed only after these rows.
std::span<const SDemoText> DEMO_GetOpeningNameTexts()
{
    static const std::vector<SDemoText> s_texts = [] {
        std::vector<SDemoText> texts;
        for (const SDemoName& name : OpeningNames())
            texts.push_back({name.pszKey, 0, 0, "Default", nullptr, name.pszText});
        return texts;
    }();
    return s_texts;
}

// Returns texts for persons and for one city alike; the section plays no part here, since only the
// key and the text are passed on.
std::span<const SDemoText> DEMO_GetRoleNameTexts()
{
    static const std::vector<SDemoText> s_texts = [] {
        std::vector<SDemoText> texts;
        for (const SDemoName& name : s_roleNames) texts.push_back({name.pszKey, 0, 0, "Default", nullptr, name.pszText});
        return texts;
    }();
    return s_texts;
}

// Shares no key with the texts of DEMO_GetOpeningNameTexts as long as names differ by more than
// case or spacing, because ListNames leaves out the opening names. The order follows the source
// lists, with the column generals at the end.
std::span<const SDemoText> DEMO_GetListNameTexts()
{
    static const std::vector<SDemoText> s_texts = [] {
        std::vector<SDemoText> texts;
        for (const SDemoName& name : ListNames()) texts.push_back({name.pszKey, 0, 0, "Default", nullptr, name.pszText});
        return texts;
    }();
    return s_texts;
}
