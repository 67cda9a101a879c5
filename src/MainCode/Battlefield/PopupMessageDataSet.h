// CPopupMessageDataSet: popup message records in the order added; an army's own set owns its records, a set
// gathered from several armies only refers to theirs.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "MainCode/Battlefield/PopupMessageData.h"

class CPopupMessageDataSet {
public:
    // With bOwnsRecords the set deletes its records when emptied or destroyed.
    explicit CPopupMessageDataSet(bool bOwnsRecords = false) : m_bOwnsRecords(bOwnsRecords) {}
    virtual ~CPopupMessageDataSet() = default;
    CPopupMessageDataSet(const CPopupMessageDataSet&) = delete;
    CPopupMessageDataSet& operator=(const CPopupMessageDataSet&) = delete;

    // Appends the record; an owning set takes it over. A record is added to a set at most once.
    void Add(CPopupMessageData* pRecord);
    // Appends every record of the other set, in its order. Only a set that owns nothing gathers: an owning
    // set refuses (logged) and stays as it was, so no record ever has two owners.
    bool AddAll(const CPopupMessageDataSet& other);
    // Moves every record of the other set to the end of this one, in its order, and empties the other; the
    // owner of the records stays the owner (the other's records move with their ownership when both own).
    // False (logged, nothing moved) when only one of the two owns its records.
    bool TakeAll(CPopupMessageDataSet& other);
    // Takes the record out of the set, deleting it when the set owns it.
    void Remove(size_t i);
    // Empties the set, deleting the records it owns.
    void Clear();

    bool OwnsRecords() const { return m_bOwnsRecords; }
    size_t size() const { return m_Records.size(); }
    bool empty() const { return m_Records.empty(); }
    CPopupMessageData* operator[](size_t i) const { return m_Records[i]; }
    auto begin() const { return m_Records.begin(); }
    auto end() const { return m_Records.end(); }

private:
    bool m_bOwnsRecords;
    std::vector<CPopupMessageData*> m_Records;
    // The records an owning set holds, in the order added.
    std::vector<std::unique_ptr<CPopupMessageData>> m_Owned;
};
