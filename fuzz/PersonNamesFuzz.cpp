// Fuzz target: a person name list, drawn from for a man and a woman of the input's region as a newborn's
// and a random person's names are. The first byte picks the region, the rest is the list's text.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzInput.h"
#include "MainCode/Campaign/RegionNameList.h"
#include "MainCode/Persons/Person.h"
#include "Math/RandStream.h"

namespace {

// A folder of this process for the list's file, made once.
const std::string& Folder()
{
    static const std::string s_folder = [] {
        char szTemplate[] = "/tmp/personnames-fuzz-XXXXXX";
        if (!mkdtemp(szTemplate)) std::abort();
        return std::string(szTemplate);
    }();
    return s_folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzInput::QuietLog();
    if (nSize < 1) return 0;
    const int nRegion = 1 + pData[0] % 9;
    const std::string path = Folder() + "/" + GetPersonRegionNameList(nRegion);
    std::FILE* pFile = std::fopen(path.c_str(), "wb");
    if (!pFile) std::abort();
    const bool bWritten = std::fwrite(pData + 1, 1, nSize - 1, pFile) == nSize - 1;
    if (std::fclose(pFile) != 0 || !bWritten) std::abort();
    MATH_SeedRandom(RAND_STREAM_MAIN, 1);
    for (int bMale = 0; bMale <= 1; ++bMale) {
        CPerson person(true);
        person.m_bMale = bMale;
        person.m_nRegion = nRegion;
        person.GenerateName(nullptr, Folder().c_str(), nullptr, nRegion);
        CPerson child(true);
        child.m_bMale = bMale;
        child.GenerateName(nullptr, Folder().c_str(), &person, 0);
    }
    return 0;
}
