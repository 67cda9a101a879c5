// The name lists of the nine regions that a battle's captains without a castle draw their names from.
#include <initializer_list>
#include <string>
#include <vector>

#include "DemoData.h"
#include "Platform/PathResolver.h"

namespace {

// By region 1 to 9; a list the campaign's castles already use keeps what it holds.
const char* const REGION_LISTS[] = {"name list roman.txt",    "name list carthage.txt", "name list persian.txt",
                                    "name list egyptian.txt", "name list indian.txt",   "name list chinese.txt",
                                    "name list huns.txt",     "name list celtic.txt",   "name list japanese.txt"};

// Builds one section: the title in brackets, a marker line, the number of names, then one name a
// line, with CRLF line ends. The count comes from the list itself, so it stays right when names
// are added; CAPTAIN_OTHER_NAMES gives 3.
std::string Section(const char* pszTitle, std::initializer_list<const char*> names)
{
    std::string text = std::string("[") + pszTitle + "]\r\n-- names --\r\n" + std::to_string(names.size()) + "\r\n";
    for (const char* pszName : names) text += std::string(pszName) + "\r\n";
    return text;
}

// These lists feed both the file text and DEMO_GetCaptainListNames, so a name added here reaches
// both.
const std::initializer_list<const char*> CAPTAIN_MALE_NAMES = {"Aldric", "Berin", "Cato", "Darius",
                                                                "Emeric", "Galen", "Hadrian"};
const std::initializer_list<const char*> CAPTAIN_FEMALE_NAMES = {"Aurelia", "Brisa", "Cassia", "Dara"};
const std::initializer_list<const char*> CAPTAIN_FAMILY_NAMES = {"Stonehelm", "Ravenmoor", "Ironside", "Greystead",
                                                                  "Holloway"};
const std::initializer_list<const char*> CAPTAIN_OTHER_NAMES = {"Maximus", "Severus", "Varro"};

std::string CaptainNames()
{
    // The female family names are written out here and not in a shared list.
    // DEMO_GetCaptainListNames covers them only because all three also stand in
    // CAPTAIN_FAMILY_NAMES, so a new one must be added there too.
    return Section("Personal Name Male", CAPTAIN_MALE_NAMES) + Section("Personal Name Female", CAPTAIN_FEMALE_NAMES) +
           Section("Family Name Male", CAPTAIN_FAMILY_NAMES) +
           Section("Family Name Female", {"Stonehelm", "Ravenmoor", "Ironside"}) +
           Section("Other Name Male", CAPTAIN_OTHER_NAMES);
}

} // namespace

bool DEMO_WriteCaptainNameLists()
{
    const std::string text = CaptainNames();
    for (const char* pszList : REGION_LISTS) {
        const std::string path = std::string("data\\cmn\\") + pszList;
        // An existing file is left untouched, so changed names reach a region only after its old
        // list is removed.
        if (PLAT_FileExists(path.c_str())) continue;
        if (!DEMO_WriteTextFile(path, text)) return false;
    }
    return true;
}

std::vector<const char*> DEMO_GetCaptainListNames()
{
    // Gathered from the lists above without reading any file: 7 + 4 + 5 + 3 = 19 names, whose
    // pointers stay valid because they are string literals.
    std::vector<const char*> names;
    for (std::initializer_list<const char*> section :
         {CAPTAIN_MALE_NAMES, CAPTAIN_FEMALE_NAMES, CAPTAIN_FAMILY_NAMES, CAPTAIN_OTHER_NAMES})
        names.insert(names.end(), section.begin(), section.end());
    return names;
}
