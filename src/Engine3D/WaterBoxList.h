// CWaterBoxList: the water boxes of a battlefield, owned by the list.
#pragma once

#include <memory>
#include <vector>

#include "Engine3D/WaterBox.h"

class CFile;

class CWaterBoxList {
public:
    // Version 1, a count and that many water box records. The list is emptied first; a failed
    // read leaves it empty.
    bool Read(CFile& file);
    bool Write(CFile& file) const;

    void Add(std::unique_ptr<CWaterBox> pBox) { m_boxes.push_back(std::move(pBox)); }
    int GetCount() const { return static_cast<int>(m_boxes.size()); }
    CWaterBox* GetAt(int nIndex) const { return m_boxes[size_t(nIndex)].get(); }
    void DeleteAll() { m_boxes.clear(); }

private:
    std::vector<std::unique_ptr<CWaterBox>> m_boxes;
};
