// CMeshTextureEntry: a texture slot and its file name (battle flags, units and the mesh loader).
#pragma once

#include "DataStructures/MyString.h"

class CMeshTextureEntry {
public:
    CMeshTextureEntry() = default;
    CMeshTextureEntry(int nSlot, const char* pszFileName) : m_nSlot(nSlot), m_strFileName(pszFileName) {}
    CMeshTextureEntry(const CMeshTextureEntry&) = default;
    CMeshTextureEntry& operator=(const CMeshTextureEntry&) = default;

    int m_nSlot = 0;
    CMyString m_strFileName;
};
