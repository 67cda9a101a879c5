// CWrldAnimatedObjList: the campaign's owning list of animated world objects and its record.
#pragma once

#include <cstddef>
#include <list>

class CFile;
class CWrldAnimatedObj;

class CWrldAnimatedObjList {
public:
    using const_iterator = std::list<CWrldAnimatedObj*>::const_iterator;

    CWrldAnimatedObjList() = default;
    CWrldAnimatedObjList(const CWrldAnimatedObjList&) = delete;
    CWrldAnimatedObjList& operator=(const CWrldAnimatedObjList&) = delete;
    ~CWrldAnimatedObjList() { Clear(true); }

    void Add(CWrldAnimatedObj* pObject) { m_List.push_back(pObject); }
    void Clear(bool bDelete);
    // Removes every node holding the object; with bDelete the object is then freed once.
    void Remove(CWrldAnimatedObj* pObject, bool bDelete);

    // Version 1, count, the objects' records.
    bool Write(CFile& file) const;
    // Appends the stored objects. A wrong version, an impossible count or a broken object is a
    // failed read (logged, file marked) that adds nothing.
    bool Read(CFile& file);

    size_t size() const { return m_List.size(); }
    const_iterator begin() const { return m_List.begin(); }
    const_iterator end() const { return m_List.end(); }

private:
    std::list<CWrldAnimatedObj*> m_List;
};
