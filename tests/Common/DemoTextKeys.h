// The demo data's text-key map, read from the current folder as the shell reads it.
#pragma once

#include <cstdint>
#include <string>

#include "DataStructures/StrToIntMap.h"
#include "System/File.h"

// Fills the map with every key of the text-key map; false when the file is missing, cut short or longer than
// its count says. pLargest, when given, is raised to the largest index read.
inline bool DEMO_ReadTextKeyMap(CStrToIntMap& map, int* pLargest = nullptr)
{
    CFile file;
    if (!file.Open("data\\cmn\\cmn_data_EnglishTextDefs.map", "rb")) return false;
    int nCount = 0;
    file.ReadCount(nCount, 5);
    for (int i = 0; i < nCount && file.Ok(); ++i) {
        std::string key;
        int32_t nIndex = -1;
        file.ReadString(key, 1024);
        file.ReadValue(nIndex);
        map.Set(key.c_str(), nIndex);
        if (pLargest != nullptr && nIndex > *pLargest) *pLargest = nIndex;
    }
    return file.Ok() && nCount > 0 && file.GetBytesLeft() == 0;
}
