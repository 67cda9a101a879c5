// CDivList: an ordered list of divisions that refers to them without owning them.
#pragma once

#include <vector>

#include "Math/Rect.h"

class CDivision;

class CDivList {
public:
    virtual ~CDivList() = default;

    void Add(CDivision* pDivision) { m_Items.push_back(pDivision); }
    void Clear() { m_Items.clear(); }
    // Keeps the divisions whose position lies in the rectangle (right and bottom excluded).
    void KeepInRect(const CRect& rect);
    int GetCount() const { return static_cast<int>(m_Items.size()); }
    std::vector<CDivision*>::const_iterator begin() const { return m_Items.begin(); }
    std::vector<CDivision*>::const_iterator end() const { return m_Items.end(); }

private:
    std::vector<CDivision*> m_Items;
};
