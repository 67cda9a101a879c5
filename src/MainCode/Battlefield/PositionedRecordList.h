// CPositionedRecordList: a list of positioned records in file order, shared between the lists holding them.
#pragma once

#include <memory>
#include <vector>

#include "MainCode/Battlefield/PositionedRecord.h"

class CFile;

class CPositionedRecordList {
public:
    using Ptr = std::shared_ptr<CPositionedRecord>;

    int GetCount() const { return static_cast<int>(m_Records.size()); }
    const CPositionedRecord* GetAt(int i) const;
    void Add(Ptr pRecord) { m_Records.push_back(std::move(pRecord)); }
    // A record lives as long as some list holds it, so there is nothing to choose on clearing.
    void Clear() { m_Records.clear(); }
    // Appends the other list's records themselves, not copies.
    void AppendAll(const CPositionedRecordList& other);

    // Version 1, count, each record.
    bool Write(CFile& file) const;
    // Appends the stored records to those held. A wrong version, an impossible count or a broken
    // record fails the read (logged, file marked) and adds nothing.
    bool Read(CFile& file);

private:
    std::vector<Ptr> m_Records;
};
