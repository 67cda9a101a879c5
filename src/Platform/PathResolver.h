// The path resolver: game paths with backslashes and in any letter case turned into real paths.
#pragma once

#include <string>

// Turns a game path ("Data\\CMN\\x.opt") into the real path of the file system: backslashes become
// slashes and each component is matched against the real entries of its folder, exact match first,
// then ignoring ASCII letter case. Folders are cached with their misses: a name a folder lacked stays
// missing until the layer itself makes it there (PLAT_NoteFileCreated), a caller asks for a refresh or
// the folder's change time moves (a folder changed in the seconds before it was listed is listed again
// on a miss). Components that do not exist keep the case the caller wrote.
// Relative paths stay relative to the current folder; absolute paths stay absolute.
// bRefresh re-scans every folder on the way (after the file system changed behind the cache).
std::string PLAT_ResolvePath(const char* pszPath, bool bRefresh = false);
// The same; bFound tells whether every component was in the cache.
std::string PLAT_ResolvePath(const char* pszPath, bool bRefresh, bool& bFound);

// Tells the cache that a file or folder now exists at a real path made through the layer.
void PLAT_NoteFileCreated(const std::string& realPath);
// Tells the cache that the entry at a real path is gone.
void PLAT_NoteFileDeleted(const std::string& realPath);
// Drops every cached folder.
void PLAT_ForgetFolders();

// Creates the folder and every missing folder above it; true when the folder exists afterwards.
bool PLAT_CreateFolders(const char* pszFolderPath);
// Creates the missing folders of a file path (everything up to its last component).
bool PLAT_CreateFoldersFor(const char* pszFilePath);

bool PLAT_FileExists(const char* pszPath);
bool PLAT_DeleteFile(const char* pszPath);
// Renames over an existing target in one step (both paths go through the resolver).
bool PLAT_RenameFile(const char* pszFrom, const char* pszTo);

// The folder part of a real path ("" for a bare name) and its last component.
std::string PLAT_FolderOf(const std::string& realPath);
std::string PLAT_NameOf(const std::string& realPath);
