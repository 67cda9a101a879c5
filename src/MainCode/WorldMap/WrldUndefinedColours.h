// The pixels of a colour-coded map picture whose colour its table does not define.
#pragma once

#include <cstdint>

#include "Math/Pt2i.h"

// Their count and the first one, told when the scan ends in one log line that names the picture's file and the
// colour, whatever the log's threshold: the picture is outside input.
struct SWrldUndefinedColours {
    int nCount = 0;
    CPt2i first;
    uint32_t nColour = 0;   // 0x00BBGGRR of the first
    void Add(int x, int y, uint32_t nPixel);
    // pszTaken says what the cells became.
    void Report(const char* pszPath, const char* pszTaken) const;
};
