// Temporary files, file times, file search with wildcards and the free room on a disk.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// Creates a new empty file with an unpredictable unique name (prefix + random part + ".tmp") in a
// folder (resolved like every game path; "" or "." is the current folder), readable and writable by
// the owner only. Returns its real path, or "" when no file could be made.
std::string PLAT_CreateTempFile(const char* pszFolder, const char* pszPrefix);

// File times in the 64-bit file-time form: 100 ns units since 1601-01-01 UTC.
uint64_t PLAT_ToFileTime(const timespec& time);
// On Linux the "creation" time is the inode's status-change time (the last time the file was made
// or replaced, which is what atomic writers do).
bool PLAT_GetFileTimesOfDescriptor(int fd, uint64_t* pCreation, uint64_t* pLastAccess, uint64_t* pLastWrite);
bool PLAT_GetFileTimes(const char* pszPath, uint64_t* pCreation, uint64_t* pLastAccess, uint64_t* pLastWrite);

// '*' matches any run of characters, '?' any one character; letters compare without ASCII case.
bool PLAT_MatchWildcard(const char* pszPattern, const char* pszName);
// The names (without folder) of the files matching a pattern whose last component may hold
// wildcards ("terrain\\*.ted"); folders are not listed. Sorted by name, so the order never depends
// on the directory.
std::vector<std::string> PLAT_FindFiles(const char* pszPattern);

// The bytes an unprivileged program may still write on the file system that holds the game path;
// false when the path cannot be looked at.
bool PLAT_GetFreeDiskSpace(const char* pszPath, uint64_t& nFreeBytes);
