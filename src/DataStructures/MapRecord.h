// MAP_ functions: the record form shared by the keyed maps (version, count, entries in key order).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "System/File.h"
#include "System/Log.h"

constexpr int32_t MAP_RECORD_VERSION = 1;
// Texts of map records are read into bounded buffers: a longer text is a failed read.
constexpr size_t MAP_MAX_TEXT_LENGTH = 1024;

inline bool MAP_WriteField(CFile& file, int32_t nValue) { return file.WriteValue(nValue); }
inline bool MAP_WriteField(CFile& file, uint32_t nValue) { return file.WriteValue(nValue); }
inline bool MAP_WriteField(CFile& file, const std::string& text)
{
    return file.WriteFormatted(text.c_str());
}

inline bool MAP_ReadField(CFile& file, int32_t& nValue) { return file.ReadValue(nValue); }
inline bool MAP_ReadField(CFile& file, uint32_t& nValue) { return file.ReadValue(nValue); }
inline bool MAP_ReadField(CFile& file, std::string& text)
{
    return file.ReadString(text, MAP_MAX_TEXT_LENGTH);
}

template <typename TKey, typename TValue, typename TLess>
bool MAP_WriteRecord(CFile& file, const std::map<TKey, TValue, TLess>& entries)
{
    bool bOk = file.WriteValue(MAP_RECORD_VERSION) &&
               file.WriteValue(static_cast<int32_t>(entries.size()));
    for (const auto& [key, value] : entries) {
        bOk = bOk && MAP_WriteField(file, key) && MAP_WriteField(file, value);
    }
    return bOk;
}

// Reads the header and the entries; each entry is added, replacing the value of an equal key.
// The entries are gathered apart and added only once the whole record has been read: on any
// failure the map keeps what it held (no half-read entries), the cause is logged and the file is
// marked as failed, so an enclosing record that ignores this result still fails.
template <typename TKey, typename TValue, typename TLess>
bool MAP_ReadRecord(CFile& file, std::map<TKey, TValue, TLess>& entries, const char* pszRecord,
                    unsigned nMinEntryBytes)
{
    int32_t nVersion = 0;
    int nCount = 0;
    bool bOk = false;
    if (!file.ReadValue(nVersion)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "%s: record cut short before its version in \"%s\"\n",
                  pszRecord, file.GetPath().c_str());
    } else if (nVersion != MAP_RECORD_VERSION) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "%s: unknown version %d in \"%s\"\n",
                  pszRecord, nVersion, file.GetPath().c_str());
        file.SetFailed();
    } else if (!file.ReadCount(nCount, nMinEntryBytes)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "%s: bad or missing entry count in \"%s\"\n",
                  pszRecord, file.GetPath().c_str());
    } else {
        bOk = true;
    }
    std::map<TKey, TValue, TLess> readEntries;
    for (int i = 0; bOk && i < nCount; ++i) {
        TKey key{};
        TValue value{};
        bOk = MAP_ReadField(file, key) && MAP_ReadField(file, value);
        if (bOk) {
            readEntries.insert_or_assign(std::move(key), std::move(value));
        } else {
            LOG_Write(LOG_LEVEL_BAD_INPUT,
                      "%s: entry %d of %d cut short or with a text over %zu characters in \"%s\"\n",
                      pszRecord, i, nCount, MAP_MAX_TEXT_LENGTH, file.GetPath().c_str());
        }
    }
    bOk = bOk && file.Ok();
    if (!bOk) return false;
    if (entries.empty()) {
        entries.swap(readEntries);
    } else {
        for (auto& [key, value] : readEntries) entries.insert_or_assign(key, std::move(value));
    }
    return true;
}
