// GetRegionNameList: the name-list file of a castle's region index (0 to 53); GetPersonRegionNameList:
// that of a person's region (1 to 9).
#include "MainCode/Campaign/RegionNameList.h"

#include "Math/RandStream.h"

namespace {
constexpr const char* GREEK = "name list greek.txt";

// One draw: the first list when r x 0.01 is below the threshold, else the Greek one.
const char* DrawList(const char* pszList, int nCode, double dThreshold, int& nCultureCode)
{
    // The draw moves the main stream on, so one draw more or less here changes what later users of
    // that stream get. With threshold 0.35 a draw of 34 takes the given list and one of 36 the
    // Greek list.
    const int r = MATH_RandInt(1, 100, RAND_STREAM_MAIN);
    if (r * 0.01 < dThreshold) {
        nCultureCode = nCode;
        return pszList;
    }
    nCultureCode = -1;
    return GREEK;
}
} // namespace

const char* GetRegionNameList(int n, uint8_t& bRomanFlag, int& nCultureCode)
{
    if (n < 0 || n > 53) {
        nCultureCode = 0;
        return "";
    }
    // The code for lists without a number of their own: the Celtic, Germanic, Hebrew and Greek
    // lists return with it.
    nCultureCode = -1;
    if ((n >= 0 && n <= 2) || n == 4) return "name list celtic.txt";
    if (n == 3) return "name list germanic.txt";
    if (n == 5) {
        // The flag is set here but never cleared in this function, so the caller has to set it to
        // 0 beforehand to learn anything from it.
        bRomanFlag = 1;
        nCultureCode = 1;
        return "name list roman.txt";
    }
    if (n >= 13 && n <= 15) {
        nCultureCode = 2;
        return "name list carthage.txt";
    }
    if (n == 16 || n == 21) return DrawList("name list egyptian.txt", 4, 0.35, nCultureCode);
    if (n == 23) return "name list hebrew.txt";
    if ((n >= 24 && n <= 26) || (n >= 28 && n <= 34)) return DrawList("name list persian.txt", 3, 0.5, nCultureCode);
    if (n == 35 || n == 36 || (n >= 40 && n <= 42)) {
        nCultureCode = 5;
        return "name list indian.txt";
    }
    if (n >= 37 && n <= 39) {
        nCultureCode = 7;
        return "name list huns.txt";
    }
    if (n >= 43 && n <= 53) {
        nCultureCode = 6;
        // Index 53 has its own list but shares code 6 with the Chinese indices 43 to 52.
        return n == 53 ? "name list japanese.txt" : "name list chinese.txt";
    }
    // Indices 6 to 12, 17 to 20, 22 and 27 end here, with code -1.
    return GREEK;
}

const char* GetPersonRegionNameList(int nRegion)
{
    // Slot 0 is null so that the region serves as the index directly. Regions 1 to 7 equal the
    // culture codes that GetRegionNameList gives for the same lists, but Celtic (8 here, -1 there)
    // and Japanese (9 here, 6 there) do not, so the two numberings can't be exchanged.
    static const char* const s_apszLists[10] = {nullptr,
                                                 "name list roman.txt",
                                                 "name list carthage.txt",
                                                 "name list persian.txt",
                                                 "name list egyptian.txt",
                                                 "name list indian.txt",
                                                 "name list chinese.txt",
                                                 "name list huns.txt",
                                                 "name list celtic.txt",
                                                 "name list japanese.txt"};
    return nRegion >= 1 && nRegion <= 9 ? s_apszLists[nRegion] : nullptr;
}
