// CPopupMessageDataSet: adding, gathering and emptying popup message records.
#include "MainCode/Battlefield/PopupMessageDataSet.h"

#include <vector>

#include "System/Log.h"

// Keeps records in two lists that must stay in step: m_Records holds the pointers callers see, and
// in an owning set m_Owned holds the owner of each. Adding, taking over and removing therefore
// handle both, while a set that owns nothing leaves m_Owned empty.
void CPopupMessageDataSet::Add(CPopupMessageData* pRecord)
{
    if (pRecord == nullptr) return;
    if (m_bOwnsRecords) m_Owned.emplace_back(pRecord);
    m_Records.push_back(pRecord);
}

bool CPopupMessageDataSet::AddAll(const CPopupMessageDataSet& other)
{
    if (m_bOwnsRecords) {
        LOG_Write(LOG_LEVEL_ERROR, "CPopupMessageDataSet::AddAll: an owning set does not gather other records\n");
        return false;
    }
    m_Records.insert(m_Records.end(), other.m_Records.begin(), other.m_Records.end());
    return true;
}

bool CPopupMessageDataSet::TakeAll(CPopupMessageDataSet& other)
{
    // Taking from itself must stop here, or the set would append its own records and then clear
    // them all.
    if (&other == this || other.m_Records.empty()) return true;
    if (m_bOwnsRecords != other.m_bOwnsRecords) {
        LOG_Write(LOG_LEVEL_ERROR, "CPopupMessageDataSet::TakeAll: the two sets differ in owning their records\n");
        return false;
    }
    m_Records.insert(m_Records.end(), other.m_Records.begin(), other.m_Records.end());
    for (auto& pOwned : other.m_Owned) m_Owned.push_back(std::move(pOwned));
    other.m_Records.clear();
    other.m_Owned.clear();
    return true;
}

void CPopupMessageDataSet::Remove(size_t i)
{
    if (i >= m_Records.size()) return;
    CPopupMessageData* pRecord = m_Records[i];
    // This erase destroys no record; the pointer saved before it then finds the owner, if the set
    // has one, and dropping that deletes the record.
    m_Records.erase(m_Records.begin() + static_cast<std::ptrdiff_t>(i));
    std::erase_if(m_Owned, [pRecord](const auto& pOwned) { return pOwned.get() == pRecord; });
}

void CPopupMessageDataSet::Clear()
{
    m_Records.clear();
    m_Owned.clear();
}
