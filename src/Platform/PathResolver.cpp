// The path resolver: game paths with backslashes and in any letter case turned into real paths.
#include "Platform/PathResolver.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace {

// The real entries of one folder, by exact name and by ASCII-folded name. When several entries fold
// to the same key, the smallest name wins, so the choice does not depend on the directory order.
// A folder last changed a while before it was listed is settled: a name missing from it stays missing
// while its change time stays the same (one stat in place of a listing). A folder changed just before
// its listing may still be changing within the clock's tick, so a miss lists it again.
struct CFolder {
    std::set<std::string> exact;
    std::map<std::string, std::string> folded;
    timespec changed{};
    bool bSettled = false;
};

// How long before its listing a folder must have been changed last to count as settled.
constexpr time_t SETTLED_SECONDS = 2;

std::mutex g_mutex;
// Keyed by absolute folder path as built from resolved components.
std::map<std::string, CFolder> g_folders;

std::string Fold(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

void AddEntry(CFolder& folder, const std::string& name)
{
    folder.exact.insert(name);
    auto [it, bInserted] = folder.folded.emplace(Fold(name), name);
    if (!bInserted && name < it->second) it->second = name;
}

void RemoveEntry(CFolder& folder, const std::string& name)
{
    folder.exact.erase(name);
    const std::string key = Fold(name);
    folder.folded.erase(key);
    for (const std::string& other : folder.exact) {
        if (Fold(other) == key) {
            folder.folded.emplace(key, other);
            break;
        }
    }
}

bool ChangeTimeOf(const std::string& absFolder, timespec& changed)
{
    struct stat info{};
    if (stat(absFolder.c_str(), &info) != 0) return false;
    changed = info.st_mtim;
    return true;
}

CFolder ScanFolder(const std::string& absFolder)
{
    CFolder folder;
    timespec now{};
    if (ChangeTimeOf(absFolder, folder.changed) && clock_gettime(CLOCK_REALTIME, &now) == 0)
        folder.bSettled = now.tv_sec - folder.changed.tv_sec > SETTLED_SECONDS;
    DIR* pDir = opendir(absFolder.c_str());
    if (!pDir) return folder;
    while (const dirent* pEntry = readdir(pDir)) {
        const std::string_view name = pEntry->d_name;
        if (name == "." || name == "..") continue;
        folder.exact.emplace(name);
    }
    closedir(pDir);
    for (const std::string& name : folder.exact) folder.folded.emplace(Fold(name), name);
    return folder;
}

CFolder& GetFolder(const std::string& absFolder, bool bRescan)
{
    auto it = g_folders.find(absFolder);
    if (it == g_folders.end()) {
        it = g_folders.emplace(absFolder, ScanFolder(absFolder)).first;
    } else if (bRescan) {
        it->second = ScanFolder(absFolder);
    }
    return it->second;
}

const std::string* Lookup(const CFolder& folder, const std::string& name)
{
    if (auto it = folder.exact.find(name); it != folder.exact.end()) return &*it;
    if (auto it = folder.folded.find(Fold(name)); it != folder.folded.end()) return &it->second;
    return nullptr;
}

bool IsUnchanged(const CFolder& folder, const std::string& absFolder)
{
    timespec changed{};
    return folder.bSettled && ChangeTimeOf(absFolder, changed) && changed.tv_sec == folder.changed.tv_sec &&
           changed.tv_nsec == folder.changed.tv_nsec;
}

// Many names the game asks for are not in its data folders: a settled folder that has not changed
// keeps its misses, where listing it again on each of them cost more than the rest of the look-up.
std::optional<std::string> FindEntry(const std::string& absFolder, const std::string& name, bool bRefresh)
{
    CFolder& folder = GetFolder(absFolder, bRefresh);
    if (const std::string* pReal = Lookup(folder, name)) return *pReal;
    if (bRefresh || IsUnchanged(folder, absFolder)) return std::nullopt;
    if (const std::string* pReal = Lookup(GetFolder(absFolder, true), name)) return *pReal;
    return std::nullopt;
}

std::string PathResolverJoin(const std::string& folder, const std::string& name)
{
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

std::string CurrentFolder()
{
    std::vector<char> buffer(4096);
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE || buffer.size() > (1u << 20)) return ".";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

// The absolute cache key of the folder that holds a real path.
std::string FolderKey(const std::string& realPath)
{
    const std::string folder = PLAT_FolderOf(realPath);
    if (folder.empty()) return CurrentFolder();
    if (folder.front() == '/') return folder;
    return PathResolverJoin(CurrentFolder(), folder);
}

std::vector<std::string> SplitComponents(std::string_view path)
{
    std::vector<std::string> parts;
    std::string current;
    for (const char c : path) {
        if (c == '/' || c == '\\') {
            if (!current.empty()) parts.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) parts.push_back(std::move(current));
    return parts;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool IsFolder(const std::string& path)
{
    struct stat info{};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string StripTrailingSlashes(const std::string& path)
{
    std::string stripped = path;
    while (stripped.size() > 1 && stripped.back() == '/') stripped.pop_back();
    return stripped;
}

} // namespace

std::string PLAT_ResolvePath(const char* pszPath, bool bRefresh)
{
    bool bFound = false;
    return PLAT_ResolvePath(pszPath, bRefresh, bFound);
}

std::string PLAT_ResolvePath(const char* pszPath, bool bRefresh, bool& bAllFound)
{
    bAllFound = false;
    if (!pszPath || !*pszPath) return {};
    const std::string_view path = pszPath;
    const bool bAbsolute = IsSeparator(path.front());
    const bool bTrailing = IsSeparator(path.back());
    const std::vector<std::string> parts = SplitComponents(path);

    std::lock_guard lock(g_mutex);
    std::string key = bAbsolute ? std::string("/") : CurrentFolder();
    std::string out = bAbsolute ? "/" : "";
    bool bFound = true;
    for (const std::string& name : parts) {
        std::string real = name;
        if (bFound && name != "." && name != "..") {
            if (auto entry = FindEntry(key, name, bRefresh)) {
                real = std::move(*entry);
            } else {
                bFound = false;
            }
        }
        key = PathResolverJoin(key, real);
        out = PathResolverJoin(out, real);
    }
    if (bTrailing && !out.empty() && out.back() != '/') out += '/';
    bAllFound = bFound;
    return out;
}

void PLAT_NoteFileCreated(const std::string& realPath)
{
    const std::string path = StripTrailingSlashes(realPath);
    const std::string name = PLAT_NameOf(path);
    if (name.empty()) return;
    const std::string key = FolderKey(path);
    std::lock_guard lock(g_mutex);
    if (auto it = g_folders.find(key); it != g_folders.end()) AddEntry(it->second, name);
}

void PLAT_NoteFileDeleted(const std::string& realPath)
{
    const std::string path = StripTrailingSlashes(realPath);
    const std::string name = PLAT_NameOf(path);
    if (name.empty()) return;
    const std::string key = FolderKey(path);
    std::lock_guard lock(g_mutex);
    if (auto it = g_folders.find(key); it != g_folders.end()) RemoveEntry(it->second, name);
}

void PLAT_ForgetFolders()
{
    std::lock_guard lock(g_mutex);
    g_folders.clear();
}

bool PLAT_CreateFolders(const char* pszFolderPath)
{
    const std::string resolved = PLAT_ResolvePath(pszFolderPath);
    if (resolved.empty()) return false;
    std::string prefix = resolved.front() == '/' ? "/" : "";
    for (const std::string& name : SplitComponents(resolved)) {
        prefix = PathResolverJoin(prefix, name);
        if (name == "." || name == "..") continue;
        if (mkdir(prefix.c_str(), 0777) == 0) {
            PLAT_NoteFileCreated(prefix);
        } else if (errno != EEXIST || !IsFolder(prefix)) {
            return false;
        }
    }
    return IsFolder(resolved);
}

bool PLAT_CreateFoldersFor(const char* pszFilePath)
{
    const std::string folder = PLAT_FolderOf(PLAT_ResolvePath(pszFilePath));
    return folder.empty() || PLAT_CreateFolders(folder.c_str());
}

bool PLAT_FileExists(const char* pszPath)
{
    const std::string resolved = PLAT_ResolvePath(pszPath);
    struct stat info{};
    return !resolved.empty() && stat(resolved.c_str(), &info) == 0;
}

bool PLAT_DeleteFile(const char* pszPath)
{
    const std::string resolved = PLAT_ResolvePath(pszPath);
    if (resolved.empty() || unlink(resolved.c_str()) != 0) return false;
    PLAT_NoteFileDeleted(resolved);
    return true;
}

bool PLAT_RenameFile(const char* pszFrom, const char* pszTo)
{
    const std::string from = PLAT_ResolvePath(pszFrom);
    const std::string to = PLAT_ResolvePath(pszTo);
    if (from.empty() || to.empty() || std::rename(from.c_str(), to.c_str()) != 0) return false;
    PLAT_NoteFileDeleted(from);
    PLAT_NoteFileCreated(to);
    return true;
}

std::string PLAT_FolderOf(const std::string& realPath)
{
    const std::string path = StripTrailingSlashes(realPath);
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string PLAT_NameOf(const std::string& realPath)
{
    const std::string path = StripTrailingSlashes(realPath);
    if (path == "/") return {};
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
