// Checks of paths read from data files: relative, and no ".." components.
#include "MainCode/Shell/GamePaths.h"

#include <algorithm>
#include <string>

#include "System/Log.h"

namespace {

// A path is accepted when it starts at neither a root nor a drive and no component is exactly
// "..".
bool IsAbsolute(std::string_view path)
{
    if (!path.empty() && (path.front() == '/' || path.front() == '\\')) return true;
    // A drive letter, as in "C:\\".
    return path.size() >= 2 && path[1] == ':';
}

bool HasParentComponent(std::string_view path)
{
    size_t nStart = 0;
    // The bound takes in size(), where substr still gives an empty view. In "a/../b" the second
    // pass compares positions 2 to 4 and matches; "a..b" is one component and passes.
    while (nStart <= path.size()) {
        const size_t nEnd = std::min(path.find_first_of("/\\", nStart), path.size());
        if (path.substr(nStart, nEnd - nStart) == "..") return true;
        nStart = nEnd + 1;
    }
    return false;
}

} // namespace

bool GAME_CheckGamePath(std::string_view path, const char* pszWhat)
{
    if (!IsAbsolute(path) && !HasParentComponent(path)) return true;
    // The copy supplies the terminating zero that %s needs; a string_view need not have one.
    LOG_Write(LOG_LEVEL_BAD_INPUT, "%s path \"%s\" leaves the game folder; it is not used\n", pszWhat,
              std::string(path).c_str());
    return false;
}
