// CColorConversionDB: the table of named colour conversions (clan recolouring of images).
#pragma once

#include <vector>

#include "DataStructures/ColorConversion.h"

class CFile;

// The table the battle and the world map read.
inline constexpr const char* COLORCONV_FILE_NAME = "data\\cmn\\cmn_data_PurpleToAll18.cdb";

class CColorConversionDB {
public:
    CColorConversionDB() = default;

    void Clear() { m_conversions.clear(); }
    void Add(const CColorConversion& conversion) { m_conversions.push_back(conversion); }
    int GetCount() const { return static_cast<int>(m_conversions.size()); }
    // The conversion at an index, or null outside the table.
    const CColorConversion* GetAt(int nIndex) const;
    // The index of the first conversion whose name equals the text, letter case aside; -1 if none.
    int FindByName(const char* pszName) const;

    // Version 1: version, count, the conversions.
    bool Write(CFile& file) const;
    // Replaces the table. A bad version, count or conversion is a failed read (logged) that leaves
    // the table empty.
    bool Read(CFile& file);

private:
    std::vector<CColorConversion> m_conversions;
};
