// CGraphPreComputedPath: the all-pairs path table and its record.
#include "DataStructures/GraphPreComputedPath.h"

#include <cstdint>

#include "System/File.h"
#include "System/Log.h"

namespace {
// Keeps an N x N table in two flat parallel arrays, costs and paths, both addressed by row * N +
// column. Init gives the two arrays their common size and Clear makes the table absent. Read
// empties the table, checks the header and leaves the entries to ReadEntries, which calls Init
// once the size has proved plausible.
constexpr int32_t GRAPH_PRE_COMPUTED_PATH_TABLE_VERSION = 2;
constexpr int32_t TABLE_VERSION_NO_FLAG = 1;
// A cost and an empty int list record (version and count).
constexpr uint64_t MIN_ENTRY_BYTES = 8 + 4 + 4;
}

void CGraphPreComputedPath::Init(int nSize)
{
    Clear();
    // A size out of range leaves the table absent, since Clear has already run. The limit keeps
    // the entry count within an int: 46340 squared is 2147395600, while 46341 squared is over
    // 2147483647.
    if (nSize <= 0 || nSize > MAX_SIZE) return;
    const size_t nEntries = static_cast<size_t>(nSize) * static_cast<size_t>(nSize);
    m_costs.assign(nEntries, 0.0);
    m_paths.resize(nEntries);
    m_nSize = nSize;
}

void CGraphPreComputedPath::Clear()
{
    m_costs.clear();
    m_paths.clear();
    m_nSize = 0;
}

bool CGraphPreComputedPath::Write(CFile& file) const
{
    file.WriteValue(GRAPH_PRE_COMPUTED_PATH_TABLE_VERSION);
    file.WriteValue(static_cast<int32_t>(m_nSize));
    const uint8_t bPresent = IsPresent() ? 1 : 0;
    file.WriteValue(bPresent);
    // For an absent table the record ends after the flag, with no entries.
    if (!bPresent) return true;
    for (size_t i = 0; i < m_costs.size(); ++i) {
        file.WriteValue(m_costs[i]);
        m_paths[i].Write(file);
    }
    return true;
}

bool CGraphPreComputedPath::Read(CFile& file)
{
    Clear();
    int32_t nVersion = 0;
    int32_t nSize = 0;
    if (!file.ReadValue(nVersion)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Path table: record cut short before its version\n");
        return false;
    }
    if (nVersion != GRAPH_PRE_COMPUTED_PATH_TABLE_VERSION && nVersion != TABLE_VERSION_NO_FLAG) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Path table: unknown version %d\n", nVersion);
        file.SetFailed();
        return false;
    }
    if (!file.ReadValue(nSize)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Path table: record cut short before its size\n");
        return false;
    }
    if (nVersion == GRAPH_PRE_COMPUTED_PATH_TABLE_VERSION) {
        uint8_t bPresent = 0;
        if (!file.ReadValue(bPresent) || bPresent > 1) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "Path table: missing or bad present flag\n");
            file.SetFailed();
            return false;
        }
        // With the flag at 0 the stored size is not used and the table stays absent, which counts
        // as a successful read. Version 1 has no flag, so its entries follow the size directly.
        if (!bPresent) return true;
    }
    return ReadEntries(file, nSize);
}

bool CGraphPreComputedPath::ReadEntries(CFile& file, int nSize)
{
    const uint64_t nEntries = static_cast<uint64_t>(nSize) * static_cast<uint64_t>(nSize);
    // The size is checked against the bytes left before Init allocates anything. At 16 bytes or
    // more per entry, N = 100 needs at least 160000 bytes. A negative N makes the product above
    // meaningless, but the range tests come first and stop the evaluation.
    if (nSize < 0 || nSize > MAX_SIZE || nEntries * MIN_ENTRY_BYTES > file.GetBytesLeft()) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Path table: size %d does not fit the %u bytes left\n", nSize,
                  file.GetBytesLeft());
        file.SetFailed();
        return false;
    }
    Init(nSize);
    for (size_t i = 0; i < nEntries; ++i) {
        if (!file.ReadValue(m_costs[i]) || !m_paths[i].Read(file)) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "Path table: entry %zu of %llu unreadable\n", i,
                      static_cast<unsigned long long>(nEntries));
            file.SetFailed();
            // Entries are read straight into the table, so a failure has to drop those already
            // filled in.
            Clear();
            return false;
        }
    }
    return true;
}
