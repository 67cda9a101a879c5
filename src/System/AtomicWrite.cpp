// Atomic replacement of a file: saves and settings are never left half written.
#include "System/AtomicWrite.h"

#include "Platform/FileSystem.h"
#include "Platform/PathResolver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The new file keeps the permissions of the one it replaces (a fresh temporary is owner-only).
void CopyMode(const std::string& from, const std::string& to)
{
    struct stat info{};
    const mode_t mode = stat(from.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0644;
    chmod(to.c_str(), mode);
}

// Makes the rename itself durable.
void SyncFolder(const std::string& folder)
{
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

} // namespace

bool FILE_WriteAtomically(const char* pszPath, const std::function<bool(CFile&)>& writer)
{
    const std::string target = PLAT_ResolvePath(pszPath);
    const std::string name = PLAT_NameOf(target);
    if (name.empty()) return false;
    const std::string folder = PLAT_FolderOf(target);
    const std::string temp = PLAT_CreateTempFile(folder.c_str(), ("." + name + ".").c_str());
    if (temp.empty()) return false;

    CFile file;
    bool bOk = file.Open(temp.c_str(), "wb") && writer(file) && file.Sync();
    bOk = file.Close() && bOk;
    if (bOk) {
        CopyMode(target, temp);
        bOk = std::rename(temp.c_str(), target.c_str()) == 0;
    }
    if (!bOk) {
        PLAT_DeleteFile(temp.c_str());
        return false;
    }
    PLAT_NoteFileDeleted(temp);
    PLAT_NoteFileCreated(target);
    SyncFolder(folder);
    return true;
}
