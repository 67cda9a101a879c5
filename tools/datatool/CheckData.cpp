// datatool check-data FOLDER: whether the file of every file id exists in a data folder.
#include <cstdio>
#include <filesystem>
#include <string>

#include "Commands.h"
#include "MainCode/Shell/FileDefs.h"
#include "Platform/PathResolver.h"

int DATATOOL_CheckData(int argc, char** argv)
{
    if (argc != 1) return DATATOOL_Fail("check-data takes one data folder, not %d arguments", argc);
    std::error_code error;
    if (!std::filesystem::is_directory(argv[0], error)) return DATATOOL_Fail("%s is not a folder", argv[0]);
    const std::string folder = std::string(argv[0]) + "/";
    int nFound = 0;
    int nMissing = 0;
    for (int nFileID = 0; nFileID < FILE_ID_LIMIT; ++nFileID) {
        const std::string path = FILE_GetFileName(nFileID);
        if (path.empty()) continue;
        // The resolver matches every component of the path without regard to letter case.
        const bool bFound = PLAT_FileExists((folder + path).c_str());
        std::printf("%-7s %5d %s\n", bFound ? "found" : "missing", nFileID, path.c_str());
        ++(bFound ? nFound : nMissing);
    }
    std::printf("%d found, %d missing, of %d file ids with a path\n", nFound, nMissing, nFound + nMissing);
    return 0;
}
