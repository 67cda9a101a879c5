// GetRegionNameList: the name-list file of a castle's region index (0 to 53); GetPersonRegionNameList:
// that of a person's region (1 to 9).
#pragma once

#include <cstdint>

// The file name (a constant text; "" for an index outside 0..53, with code 0). The Roman list sets
// the flag byte to 1; the other lists leave it alone. Indices 16, 21, 24-26 and 28-34 draw once on
// the main random stream between two lists.
const char* GetRegionNameList(int nRegionIndex, uint8_t& bRomanFlag, int& nCultureCode);

// The name-list file of a person's region, 1 to 9; null for any other.
const char* GetPersonRegionNameList(int nRegion);
