// makedemodata GAMEFOLDER: writes the demo data set (fonts, texts, ...) with the game's own writers.
#include <unistd.h>

#include <cstdarg>
#include <cstdio>

#include "DemoData.h"
#include "Platform/PathResolver.h"
#include "System/File.h"

bool DEMO_Fail(const char* pszFormat, ...)
{
    std::va_list args;
    va_start(args, pszFormat);
    std::fprintf(stderr, "makedemodata: ");
    std::vfprintf(stderr, pszFormat, args);
    std::fprintf(stderr, "\n");
    va_end(args);
    return false;
}

bool DEMO_PrepareFile(const std::string& path)
{
    if (!PLAT_CreateFoldersFor(path.c_str())) return DEMO_Fail("cannot create the folders of %s", path.c_str());
    return true;
}

bool DEMO_WriteTextFile(const std::string& path, std::string_view text)
{
    if (!DEMO_PrepareFile(path)) return false;
    CFile file;
    if (!file.Open(path.c_str(), "wb") || !file.Write(text.data(), static_cast<unsigned>(text.size())) ||
        !file.Close())
        return DEMO_Fail("cannot write %s", path.c_str());
    return true;
}

namespace {

struct SDemoPart {
    const char* pszName;
    bool (*pfnWrite)();
};

// Each subsystem adds its part here, in an order where later parts may use earlier files.
const SDemoPart s_parts[] = {
    {"fonts", DEMO_WriteFonts},
    {"texts", DEMO_WriteTexts},
    {"names and portraits", DEMO_WriteNames},
    {"pictures", DEMO_WritePictures},
    {"videos", DEMO_WriteVideos},
    {"shell files", DEMO_WriteShell},
    {"3D battlefield", DEMO_Write3D},
    {"battlefields", DEMO_WriteBattlefields},
    {"formations", DEMO_WriteFormations},
    {"campaign lists", DEMO_WriteCampaign},
    {"region name lists", DEMO_WriteRegionNameLists},
    {"captains' name lists", DEMO_WriteCaptainNameLists},
    {"world map", DEMO_WriteWorld},
    {"event database", DEMO_WriteEventDatabase},
    {"front end", DEMO_WriteFrontEnd},
    {"campaign end", DEMO_WriteCampaignEnd},
    {"dialogs", DEMO_WriteDialogs},
    {"demo battle replay", DEMO_WriteDemoReplay},
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: makedemodata GAMEFOLDER\n");
        return 2;
    }
    if (!PLAT_CreateFolders(argv[1]) || chdir(argv[1]) != 0) {
        DEMO_Fail("cannot create or enter the folder %s", argv[1]);
        return 1;
    }
    // Folders cached before the change of folder would name the wrong ones.
    PLAT_ForgetFolders();
    for (const SDemoPart& part : s_parts) {
        if (!part.pfnWrite()) {
            DEMO_Fail("writing the %s failed", part.pszName);
            return 1;
        }
        std::printf("makedemodata: wrote the %s\n", part.pszName);
    }
    return 0;
}
