// CDetailTextureObjList: the detail-texture objects of a battlefield, owned by the list.
#pragma once

#include <memory>
#include <vector>

#include "Engine3D/DetailTextureObj.h"

class CFile;

class CDetailTextureObjList {
public:
    // Version 1, a count and that many detail-texture records. The list is emptied first; a failed
    // read leaves it empty.
    bool Read(CFile& file);
    bool Write(CFile& file) const;

    void Add(std::unique_ptr<CDetailTextureObj> pObject) { m_objects.push_back(std::move(pObject)); }
    int GetCount() const { return static_cast<int>(m_objects.size()); }
    CDetailTextureObj* GetAt(int nIndex) const { return m_objects[size_t(nIndex)].get(); }
    void DeleteAll() { m_objects.clear(); }

private:
    std::vector<std::unique_ptr<CDetailTextureObj>> m_objects;
};
