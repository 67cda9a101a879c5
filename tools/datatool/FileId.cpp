// datatool fileid N: prints the data path of a file id (an empty line for an id without a path).
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "Commands.h"
#include "MainCode/Shell/FileDefs.h"

static bool ParseFileId(const char* pszText, int& nValue)
{
    char* pszEnd = nullptr;
    errno = 0;
    const long nParsed = std::strtol(pszText, &pszEnd, 10);
    if (pszEnd == pszText || *pszEnd != '\0' || errno == ERANGE || nParsed < INT_MIN || nParsed > INT_MAX) return false;
    nValue = static_cast<int>(nParsed);
    return true;
}

int DATATOOL_FileId(int argc, char** argv)
{
    if (argc != 1) return DATATOOL_Fail("fileid takes one file id, not %d arguments", argc);
    int nFileID = 0;
    if (!ParseFileId(argv[0], nFileID))
        return DATATOOL_Fail("'%s' is not a file id: a whole number of %d to %d", argv[0], INT_MIN, INT_MAX);
    std::printf("%s\n", FILE_GetFileName(nFileID).c_str());
    return 0;
}
