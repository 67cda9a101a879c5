// The file-id table's functions: the data path of a file id, opening it, colour names, the profile.
#pragma once

#include <string>

class CFile;

// Every id with a path lies below this limit.
constexpr int FILE_ID_LIMIT = 10127;

// Ids that the shell's own code asks for.
constexpr int FILEID_NAME_LOOKUP = 5;
constexpr int FILEID_FIRST_PORTRAIT = 328;
constexpr int FILEID_FIRST_MINI_PORTRAIT = 1329;
constexpr int PORTRAIT_COUNT = 1001;
constexpr int FILEID_LOCAL_TEXT = 10000;

// The path of a file id relative to the game folder, with backslashes and the letter case of the
// table (the path resolver matches it against the real files); empty for an id without a path.
// Each call returns its own string, so a path kept by the caller stays valid.
std::string FILE_GetFileName(int nFileID);
// Opens the file of an id with CFile::Open; false for a null file, an id without a path or a file
// that cannot be opened (the caller reports its own error).
bool FILE_OpenFile(CFile* pFile, int nFileID, const char* pszMode);
// Every loader passes its path through here before opening; the game keeps paths unchanged.
std::string FILE_MapFileName(std::string path);

// The name of a clan colour 0 to 17 as it appears in file names; empty for any other value.
const char* GAME_GetColourName(int nColour);
// The player profile whose per-profile files are used: always 1.
int GAME_GetCurrentProfile();
