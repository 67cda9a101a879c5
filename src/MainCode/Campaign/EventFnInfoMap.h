// TEventFnInfoMap: the shape both function-info maps of the event database share: an id to an owned info record.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"

// TInfo reads and writes itself; nMinInfoBytes is the fewest bytes one of its stored records takes.
template <typename TInfo, unsigned nMinInfoBytes>
class TEventFnInfoMap {
public:
    static constexpr int32_t VERSION = 1;

    TEventFnInfoMap() = default;
    TEventFnInfoMap(const TEventFnInfoMap&) = delete;
    TEventFnInfoMap& operator=(const TEventFnInfoMap&) = delete;
    virtual ~TEventFnInfoMap() = default;

    // Stores a copy of the record under the id, replacing a record already there.
    void Insert(int32_t nId, const TInfo& info) { m_infos[nId] = std::make_unique<TInfo>(info); }
    TInfo* Find(int32_t nId) const
    {
        const auto it = m_infos.find(nId);
        return it == m_infos.end() ? nullptr : it->second.get();
    }
    // The records go either way: the map owns them.
    void Clear(bool /*bDelete*/) { m_infos.clear(); }
    int GetCount() const { return static_cast<int>(m_infos.size()); }
    // Entries in ascending id order.
    auto begin() const { return m_infos.begin(); }
    auto end() const { return m_infos.end(); }

    bool Write(CFile& file) const
    {
        file.WriteValue(VERSION);
        file.WriteValue(static_cast<int32_t>(m_infos.size()));
        for (const auto& [nId, pInfo] : m_infos) {
            file.WriteValue(nId);
            pInfo->Write(file);
        }
        return file.Ok();
    }

    // Adds the stored entries; the count read, or -1 for a failed read (logged, file marked) after
    // which the map is empty: an unknown version, a count beyond the bytes left, a record that fails.
    int Read(CFile& file, const char* pszMap)
    {
        const unsigned nStart = file.GetPosition();
        int32_t nVersion = 0;
        if (!file.ReadValue(nVersion)) return Fail(file, pszMap, nStart, "cut short");
        if (nVersion != VERSION) {
            m_infos.clear();
            RECORD_FailVersion(file, pszMap, nStart, nVersion);
            return -1;
        }
        int nCount = 0;
        if (!file.ReadCount(nCount, sizeof(int32_t) + nMinInfoBytes))
            return Fail(file, pszMap, nStart, "entry count beyond the bytes left");
        for (int i = 0; i < nCount; ++i) {
            int32_t nId = -1;
            TInfo info;
            if (!file.ReadValue(nId) || !info.Read(file)) return Fail(file, pszMap, nStart, "an entry does not read");
            Insert(nId, info);
        }
        return nCount;
    }

private:
    int Fail(CFile& file, const char* pszMap, unsigned nStart, const char* pszReason)
    {
        m_infos.clear();
        RECORD_Fail(file, pszMap, nStart, pszReason);
        return -1;
    }

    std::map<int32_t, std::unique_ptr<TInfo>> m_infos;
};
