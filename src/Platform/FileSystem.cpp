// Temporary files, file times, file search with wildcards and the free room on a disk.
#include "Platform/FileSystem.h"

#include "Platform/PathResolver.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

namespace {

// Seconds from 1601-01-01 to 1970-01-01.
constexpr int64_t FILE_TIME_EPOCH_OFFSET = 11644473600;

// Folds A to Z only, whatever the locale; all other bytes, such as those of UTF-8 letters, must
// match exactly.
char FoldChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// stat follows symbolic links, so a link to a regular file counts as one and a dangling link does
// not.
bool IsRegularFile(const std::string& path)
{
    struct stat info{};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string Join(const std::string& folder, const std::string& name)
{
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// Each output is optional: a null pointer skips that time.
void FillTimes(const struct stat& info, uint64_t* pCreation, uint64_t* pLastAccess, uint64_t* pLastWrite)
{
    if (pCreation) *pCreation = PLAT_ToFileTime(info.st_ctim);
    if (pLastAccess) *pLastAccess = PLAT_ToFileTime(info.st_atim);
    if (pLastWrite) *pLastWrite = PLAT_ToFileTime(info.st_mtim);
}

} // namespace

std::string PLAT_CreateTempFile(const char* pszFolder, const char* pszPrefix)
{
    std::string folder = (pszFolder && *pszFolder) ? PLAT_ResolvePath(pszFolder) : std::string(".");
    const std::string prefix = pszPrefix ? pszPrefix : "";
    // The prefix is part of a file name; a separator in it would move the file out of the given
    // folder, so it is refused before anything is created.
    if (prefix.find('/') != std::string::npos || prefix.find('\\') != std::string::npos) return {};
    std::string pattern = Join(folder, prefix + "XXXXXX.tmp");
    // The 4 is the length of ".tmp", the suffix that mkostemps must leave alone. It replaces the
    // six X in place, so on success pattern holds the name of the file created.
    const int fd = mkostemps(pattern.data(), 4, O_CLOEXEC);
    if (fd < 0) return {};
    close(fd);
    PLAT_NoteFileCreated(pattern);
    return pattern;
}

uint64_t PLAT_ToFileTime(const timespec& time)
{
    const int64_t seconds = static_cast<int64_t>(time.tv_sec) + FILE_TIME_EPOCH_OFFSET;
    // A time before 1601 becomes 0; cast to unsigned, the negative count would turn into a huge
    // one.
    if (seconds < 0) return 0;
    // For 1 second and 500 ns after the start of 1970 this is 11644473601 x 10000000 + 5 =
    // 116444736010000005.
    return static_cast<uint64_t>(seconds) * 10000000u + static_cast<uint64_t>(time.tv_nsec) / 100u;
}

bool PLAT_GetFileTimesOfDescriptor(int fd, uint64_t* pCreation, uint64_t* pLastAccess, uint64_t* pLastWrite)
{
    struct stat info{};
    if (fd < 0 || fstat(fd, &info) != 0) return false;
    FillTimes(info, pCreation, pLastAccess, pLastWrite);
    return true;
}

bool PLAT_GetFileTimes(const char* pszPath, uint64_t* pCreation, uint64_t* pLastAccess, uint64_t* pLastWrite)
{
    const std::string resolved = PLAT_ResolvePath(pszPath);
    struct stat info{};
    if (resolved.empty() || stat(resolved.c_str(), &info) != 0) return false;
    FillTimes(info, pCreation, pLastAccess, pLastWrite);
    return true;
}

// Walks both strings once and, on a mismatch, goes back to the latest '*' only. Earlier stars need
// no second try, because the latest one can swallow whatever they would have given up.
bool PLAT_MatchWildcard(const char* pszPattern, const char* pszName)
{
    const char* p = pszPattern;
    const char* n = pszName;
    // Where the last '*' was seen, and the name position it currently swallows up to.
    const char* pStar = nullptr;
    const char* nStar = nullptr;
    while (*n) {
        if (*p == '*') {
            pStar = ++p;
            nStar = n;
        } else if (*p && (*p == '?' || FoldChar(*p) == FoldChar(*n))) {
            ++p;
            ++n;
        } else if (pStar) {
            // The star takes one more character and the rest of the pattern is tried again. With
            // "*.ted" and "a.b.ted", the try at ".b" fails on 'b' against 't', and the star grows
            // until ".ted" fits the end.
            p = pStar;
            n = ++nStar;
        } else {
            return false;
        }
    }
    while (*p == '*') ++p;
    // The name is used up, so only stars, which match nothing as well, may remain: "a*" matches
    // "a", but "a?" does not.
    return *p == '\0';
}

std::vector<std::string> PLAT_FindFiles(const char* pszPattern)
{
    std::vector<std::string> names;
    if (!pszPattern || !*pszPattern) return names;
    const std::string_view pattern = pszPattern;
    // Either kind of slash splits the pattern: "terrain\\*.ted" gives the folder "terrain" and the
    // name pattern "*.ted".
    const size_t split = pattern.find_last_of("/\\");
    const std::string namePattern(split == std::string_view::npos ? pattern : pattern.substr(split + 1));
    std::string folder = ".";
    if (split != std::string_view::npos) {
        // With the only separator at index 0 the folder part would be empty, so the root is named
        // directly.
        folder = split == 0 ? std::string("/") : PLAT_ResolvePath(std::string(pattern.substr(0, split)).c_str());
    }
    DIR* pDir = opendir(folder.c_str());
    if (!pDir) return names;
    while (const dirent* pEntry = readdir(pDir)) {
        const std::string name = pEntry->d_name;
        if (name == "." || name == "..") continue;
        if (!PLAT_MatchWildcard(namePattern.c_str(), name.c_str())) continue;
        // The file type is looked up last, so entries whose names do not match cost no stat call.
        if (IsRegularFile(Join(folder, name))) names.push_back(name);
    }
    closedir(pDir);
    std::sort(names.begin(), names.end());
    return names;
}

bool PLAT_GetFreeDiskSpace(const char* pszPath, uint64_t& nFreeBytes)
{
    if (pszPath == nullptr) return false;
    struct statvfs info{};
    if (statvfs(PLAT_ResolvePath(pszPath).c_str(), &info) != 0) return false;
    // f_bavail leaves out the blocks reserved for privileged users and counts in units of
    // f_frsize. Both are widened before the product, which could overflow a 32-bit type.
    nFreeBytes = uint64_t(info.f_bavail) * uint64_t(info.f_frsize);
    return true;
}
