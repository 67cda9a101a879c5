// The name lists of the nine regions that a battle's captains without a castle draw their names from.
#include <string>

#include "DemoData.h"
#include "Platform/PathResolver.h"

namespace {

// By region 1 to 9; a list the campaign's castles already use keeps what it holds.
const char* const REGION_LISTS[] = {"name list roman.txt",    "name list carthage.txt", "name list persian.txt",
                                    "name list egyptian.txt", "name list indian.txt",   "name list chinese.txt",
                                    "name list huns.txt",     "name list celtic.txt",   "name list japanese.txt"};

std::string Section(const char* pszTitle, std::initializer_list<const char*> names)
{
    std::string text = std::string("[") + pszTitle + "]\r\n-- names --\r\n" + std::to_string(names.size()) + "\r\n";
    for (const char* pszName : names) text += std::string(pszName) + "\r\n";
    return text;
}

std::string CaptainNames()
{
    return Section("Personal Name Male", {"Aldric", "Berin", "Cato", "Darius", "Emeric", "Galen", "Hadrian"}) +
           Section("Personal Name Female", {"Aurelia", "Brisa", "Cassia", "Dara"}) +
           Section("Family Name Male", {"Stonehelm", "Ravenmoor", "Ironside", "Greystead", "Holloway"}) +
           Section("Family Name Female", {"Stonehelm", "Ravenmoor", "Ironside"}) +
           Section("Other Name Male", {"Maximus", "Severus", "Varro"});
}

} // namespace

bool DEMO_WriteCaptainNameLists()
{
    const std::string text = CaptainNames();
    for (const char* pszList : REGION_LISTS) {
        const std::string path = std::string("data\\cmn\\") + pszList;
        if (PLAT_FileExists(path.c_str())) continue;
        if (!DEMO_WriteTextFile(path, text)) return false;
    }
    return true;
}
