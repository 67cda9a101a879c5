// CPoliticalPartyList: the list of obsolete party records in old campaign records.
#pragma once

#include <list>
#include <memory>

#include "MainCode/Campaign/PoliticalParty.h"

class CFile;

class CPoliticalPartyList {
public:
    // The parties are owned: Clear(false) would leak nothing here, the flag is kept for callers.
    void Clear(bool bDelete);
    // Empties the list, then reads version 1. Another version, an impossible count or a broken party
    // is a failed read (logged, file marked) that leaves the list empty.
    bool Read(CFile& file);
    size_t size() const { return m_List.size(); }
    const CPoliticalParty* front() const { return m_List.empty() ? nullptr : m_List.front().get(); }

private:
    std::list<std::unique_ptr<CPoliticalParty>> m_List;
};
