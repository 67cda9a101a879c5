// TEventRecordList: the shape both record lists of the event database share: version, last index, owned records.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"

template <typename TRecord>
class TEventRecordList {
public:
    static constexpr int32_t VERSION = 1;

    // Appends the record; the last index counts it.
    TRecord& Add(std::unique_ptr<TRecord> pRecord)
    {
        ++m_nLastIndex;
        m_records.push_back(std::move(pRecord));
        return *m_records.back();
    }
    // The records go either way: the list owns them.
    void Clear(bool /*bDelete*/)
    {
        m_records.clear();
        m_nLastIndex = -1;
    }
    int GetCount() const { return static_cast<int>(m_records.size()); }
    int32_t GetLastIndex() const { return m_nLastIndex; }
    TRecord& GetAt(int nIndex) const { return *m_records[static_cast<size_t>(nIndex)]; }
    auto begin() const { return m_records.begin(); }
    auto end() const { return m_records.end(); }

    bool Write(CFile& file) const
    {
        file.WriteValue(VERSION);
        file.WriteValue(m_nLastIndex);
        file.WriteValue(static_cast<int32_t>(m_records.size()));
        for (const auto& pRecord : m_records) pRecord->Write(file);
        return file.Ok();
    }

    // Replaces the list by the stored one. Its last index is the stored one, or the index of the last
    // record read when that is larger, so that it stays put however often the list is saved and read.
    // An unknown version, a count beyond the bytes left or a record that fails to read is a failed
    // read (logged, file marked) that leaves the list empty.
    bool Read(CFile& file, const char* pszList)
    {
        Clear(true);
        const unsigned nStart = file.GetPosition();
        int32_t anHeader[2] = {};
        if (!file.ReadValue(anHeader)) return RECORD_Fail(file, pszList, nStart, "cut short");
        if (anHeader[0] != VERSION) return RECORD_FailVersion(file, pszList, nStart, anHeader[0]);
        int nCount = 0;
        if (!file.ReadCount(nCount, TRecord::MIN_RECORD_BYTES))
            return RECORD_Fail(file, pszList, nStart, "record count beyond the bytes left");
        m_records.reserve(static_cast<size_t>(nCount));
        for (int i = 0; i < nCount; ++i) {
            auto pRecord = std::make_unique<TRecord>();
            if (!pRecord->Read(file)) {
                Clear(true);
                return RECORD_Fail(file, pszList, nStart, "a record does not read");
            }
            m_records.push_back(std::move(pRecord));
        }
        m_nLastIndex = std::max(anHeader[1], nCount - 1);
        return true;
    }

private:
    int32_t m_nLastIndex = -1;
    std::vector<std::unique_ptr<TRecord>> m_records;
};
