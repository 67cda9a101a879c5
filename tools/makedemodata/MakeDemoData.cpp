// makedemodata [--if-stale] GAMEFOLDER: writes the demo data set (fonts, texts, ...) with the game's own
// writers, and last the stamp that lists what it wrote.
#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "DemoData.h"
#include "DemoStamp.h"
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
    {"battle dressing and sound", DEMO_WriteBattleDressing},
    {"battle billboards", DEMO_WriteBattleBillboards},
    {"battlefields", DEMO_WriteBattlefields},
    {"network screens", DEMO_WriteNetworkScreens},
    {"formations", DEMO_WriteFormations},
    {"deployment", DEMO_WriteDeployment},
    {"campaign lists", DEMO_WriteCampaign},
    {"region name lists", DEMO_WriteRegionNameLists},
    {"captains' name lists", DEMO_WriteCaptainNameLists},
    {"world map", DEMO_WriteWorld},
    {"world map panels", DEMO_WriteWorldPanels},
    {"world map on screen", DEMO_WriteWorldScreen},
    {"army management panel", DEMO_WriteArmyManagement},
    {"event database", DEMO_WriteEventDatabase},
    {"event boxes", DEMO_WriteEventBoxes},
    {"treaty boxes", DEMO_WriteTreaties},
    {"front end", DEMO_WriteFrontEnd},
    {"campaign end", DEMO_WriteCampaignEnd},
    {"dialogs", DEMO_WriteDialogs},
    {"after-battle screen", DEMO_WriteAfterBattle},
    {"deployment screen", DEMO_WriteTctcScreen},
    {"demo battle replay", DEMO_WriteDemoReplay},
    {"lobby", DEMO_WriteLobby},
    {"battle screen", DEMO_WriteBattleScene},
    {"battle boxes", DEMO_WriteBattleBoxes},
    {"battle popups", DEMO_WriteBattlePopups},
    {"palace", DEMO_WritePalace},
};

constexpr const char* USAGE = "usage: makedemodata [--if-stale] GAMEFOLDER";

// The folder named on the command line and whether the data is written only when it is stale; false with
// the reason printed.
bool ParseArguments(int argc, char** argv, const char*& pszFolder, bool& bIfStale)
{
    bIfStale = argc == 3 && std::strcmp(argv[1], "--if-stale") == 0;
    if (argc == 3 && !bIfStale) {
        std::fprintf(stderr, "makedemodata: unknown option '%s': --if-stale is the only one\n%s\n", argv[1], USAGE);
        return false;
    }
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "makedemodata: %d arguments given: a game folder, with --if-stale before it or not\n%s\n",
                     argc - 1, USAGE);
        return false;
    }
    pszFolder = argv[argc - 1];
    if (pszFolder[0] == '-') {
        std::fprintf(stderr, "makedemodata: '%s' is no game folder (--if-stale is the only option)\n%s\n", pszFolder,
                     USAGE);
        return false;
    }
    return true;
}

// True when the folder's data need not be written again (told on standard output).
bool IsCurrent(const char* pszFolder)
{
    std::error_code error;
    const std::filesystem::path maker = std::filesystem::read_symlink("/proc/self/exe", error);
    std::string reason;
    if (!error && DEMO_IsUpToDate(pszFolder, maker, reason)) {
        std::printf("makedemodata: the demo data in %s is current\n", pszFolder);
        return true;
    }
    std::printf("makedemodata: writing the demo data into %s: %s\n", pszFolder,
                error ? "the maker's own file cannot be found" : reason.c_str());
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    const char* pszFolder = nullptr;
    bool bIfStale = false;
    if (!ParseArguments(argc, argv, pszFolder, bIfStale)) return 2;
    if (bIfStale && IsCurrent(pszFolder)) return 0;
    if (!PLAT_CreateFolders(pszFolder) || chdir(pszFolder) != 0) {
        DEMO_Fail("cannot create or enter the folder %s", pszFolder);
        return 1;
    }
    // Folders cached before the change of folder would name the wrong ones.
    PLAT_ForgetFolders();
    if (!DEMO_RemoveStamp(".")) {
        DEMO_Fail("cannot remove the old stamp %s", DEMO_STAMP_NAME);
        return 1;
    }
    // Every file written from here on is listed; a second's slack covers file times coarser than the clock.
    const auto start = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(1);
    for (const SDemoPart& part : s_parts) {
        if (!part.pfnWrite()) {
            DEMO_Fail("writing the %s failed", part.pszName);
            return 1;
        }
        std::printf("makedemodata: wrote the %s\n", part.pszName);
    }
    if (!DEMO_WriteStamp(".", start)) {
        DEMO_Fail("cannot write the stamp %s", DEMO_STAMP_NAME);
        return 1;
    }
    return 0;
}
