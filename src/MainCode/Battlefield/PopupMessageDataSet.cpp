// CPopupMessageDataSet: adding, gathering and emptying popup message records.
#include "MainCode/Battlefield/PopupMessageDataSet.h"

#include "System/Log.h"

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

void CPopupMessageDataSet::Clear()
{
    m_Records.clear();
    m_Owned.clear();
}
