// The name lists of the regions the demo campaign's castles lie in.
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "DemoData.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/RegionNameList.h"

namespace {
// Read back from disk, so the campaign master list has to be written before the name lists are
// made.
const char* const ECONOMY_MASTER_LIST_PATH = "data\\wrld\\wrld_data_CampaignStartMasterList.ste";
// Regions whose list is drawn against the one that many regions fall back on.
const char* const FALLBACK_LIST = "name list greek.txt";

// Fills both the male and the female family section, so a change here alters both.
const std::initializer_list<const char*> FAMILY_NAMES = {
    "Ashworth", "Blackmere", "Coldwell", "Dunholt",  "Eastbrook", "Fallon",   "Greyhurst", "Hollowell",
    "Ironwood", "Kestwick",  "Longmere", "Marrow",   "Northcott", "Oakridge", "Redfern",   "Stillwater"};
// Enough names that the persons a castle makes rarely share one.
const std::initializer_list<const char*> MALE_NAMES = {
    "Arvid",  "Bram",    "Corin",  "Dorran",  "Evander", "Fenn",   "Gorik",   "Harl",   "Alden", "Bastian",
    "Calder", "Davin",   "Edric",  "Falk",    "Gerlach", "Hollis", "Idris",   "Jarvis", "Kael",  "Lachlan",
    "Marek",  "Nevin",   "Orrin",  "Pascoe",  "Rainer",  "Silas",  "Tristan", "Ulrich", "Valen", "Wendel",
    "Aksel",  "Brandt",  "Caius",  "Darrow",  "Emeric",  "Florian", "Gunnar", "Heath",  "Ilan",  "Joren"};
const std::initializer_list<const char*> FEMALE_NAMES = {
    "Ailsa", "Brenna", "Catrin", "Delia", "Elowen", "Fia",   "Greta",    "Hild",  "Isra", "Jessamy",
    "Katla", "Linnea", "Morwen", "Nessa", "Orla",   "Petra", "Rosalind", "Senna", "Tove", "Wynne"};
const std::initializer_list<const char*> OTHER_NAMES = {"the Elder", "the Bold", "the Quiet"};

// Builds one section with CRLF line ends: the bracketed title, a marker line, the count, then one
// name per line. The count comes from the list itself, so OTHER_NAMES writes 3 and a fourth name
// would make it 4.
std::string EconomySection(const char* pszTitle, std::initializer_list<const char*> names)
{
    std::string text = std::string("[") + pszTitle + "]\r\n-- names --\r\n" + std::to_string(names.size()) + "\r\n";
    for (const char* pszName : names) text += std::string(pszName) + "\r\n";
    return text;
}

// The sections in the order a man's and a woman's names are searched for.
std::string NameListText()
{
    return EconomySection("Personal Name Male", MALE_NAMES) + EconomySection("Personal Name Female", FEMALE_NAMES) +
           EconomySection("Family Name Male", FAMILY_NAMES) + EconomySection("Family Name Female", FAMILY_NAMES) +
           EconomySection("Other Name Male", OTHER_NAMES);
}
} // namespace

// Collects the list file of each castle's region in campaign 0, then writes the same text to each
// file. The first failed write ends the run and leaves the files before it on disk.
bool DEMO_WriteRegionNameLists()
{
    CCampaignDataList list;
    // The loop below dereferences campaign 0 without a further check, so its absence has to stop
    // the run here.
    if (!list.ReadFile(ECONOMY_MASTER_LIST_PATH, nullptr) || !list.FindByID(0))
        return DEMO_Fail("cannot read back %s", ECONOMY_MASTER_LIST_PATH);
    // A set, so regions sharing a list cause one write; the fallback is seeded so that it is
    // written even if no castle's region names it.
    std::set<std::string> files{FALLBACK_LIST};
    for (const CCastle* pCastle : list.FindByID(0)->m_CastleList) {
        uint8_t bRoman = 0;
        int nCode = 0;
        // An empty castle slot yields an empty string, which the next test skips.
        const char* pszList = pCastle ? GetRegionNameList(pCastle->m_nRegion, bRoman, nCode) : "";
        if (pszList[0]) files.insert(pszList);
    }
    const std::string text = NameListText();
    for (const std::string& name : files) {
        const std::string path = "data\\cmn\\" + name;
        if (!DEMO_WriteTextFile(path, text)) return false;
    }
    return true;
}

// The pointers refer to string literals and stay valid after the return. Family names go in once
// although they fill two sections: 40 + 20 + 16 + 3 = 79 entries.
std::vector<const char*> DEMO_GetRegionListNames()
{
    std::vector<const char*> names;
    for (std::initializer_list<const char*> section : {MALE_NAMES, FEMALE_NAMES, FAMILY_NAMES, OTHER_NAMES})
        names.insert(names.end(), section.begin(), section.end());
    return names;
}
