// CNearbyVertexTable: the per-cell vertex table and its record.
#include "DataStructures/NearbyVertexTable.h"

#include "DataStructures/PathMapInformation.h"
#include "System/File.h"
#include "System/Log.h"

namespace {
// Write puts this version first. Read also takes version 1, which goes from the version straight
// to the count.
constexpr int32_t NEARBY_VERTEX_TABLE_TABLE_VERSION = 2;
constexpr int32_t NEARBY_VERTEX_TABLE_TABLE_VERSION_NO_FLAG = 1;
}

void CNearbyVertexTable::Init(const CPathMapInformation* pMap)
{
    // Bind comes first because GetMapCellCount asks the map it stores, whose sizes must already be
    // set: 40 columns by 30 rows give 1200 entries, a null map none.
    Bind(pMap);
    m_entries.assign(GetMapCellCount(), -1);
}

void CNearbyVertexTable::Bind(const CPathMapInformation* pMap)
{
    m_entries.clear();
    m_pMap = pMap;
}

void CNearbyVertexTable::Clear()
{
    m_entries.clear();
    m_pMap = nullptr;
}

int CNearbyVertexTable::GetMapCellCount() const
{
    return m_pMap ? m_pMap->GetColumns() * m_pMap->GetRows() : 0;
}

int CNearbyVertexTable::GetVertex(int nCellIndex) const
{
    // The index is tested against the entries held, not the map's cells, so a table that is bound
    // but not yet read gives -1 for each index.
    if (nCellIndex < 0 || nCellIndex >= GetCount()) return -1;
    return m_entries[nCellIndex];
}

void CNearbyVertexTable::SetVertex(int nCellIndex, int nVertexId)
{
    if (nCellIndex < 0 || nCellIndex >= GetCount()) return;
    m_entries[nCellIndex] = static_cast<int16_t>(nVertexId);
}

bool CNearbyVertexTable::Write(CFile& file) const
{
    file.WriteValue(NEARBY_VERTEX_TABLE_TABLE_VERSION);
    const uint8_t bBound = IsBound() ? 1 : 0;
    file.WriteValue(bBound);
    // An unbound table's record ends after the flag.
    if (!bBound) return true;
    file.WriteValue(static_cast<int32_t>(m_entries.size()));
    if (!m_entries.empty()) file.Write(m_entries.data(), static_cast<unsigned>(m_entries.size() * sizeof(int16_t)));
    return true;
}

bool CNearbyVertexTable::Read(CFile& file)
{
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Nearby vertex table: record cut short before its version\n");
        return false;
    }
    if (nVersion != NEARBY_VERTEX_TABLE_TABLE_VERSION && nVersion != NEARBY_VERTEX_TABLE_TABLE_VERSION_NO_FLAG) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Nearby vertex table: unknown version %d\n", nVersion);
        file.SetFailed();
        return false;
    }
    if (nVersion == NEARBY_VERTEX_TABLE_TABLE_VERSION) {
        uint8_t bPresent = 0;
        // A flag above 1 is taken as a damaged record, not as "present".
        if (!file.ReadValue(bPresent) || bPresent > 1) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "Nearby vertex table: missing or bad table flag\n");
            file.SetFailed();
            return false;
        }
        // The file is not marked as failed here. That is how
        // CPathMapInformation::ReadNearbyVertices tells an absent table from a broken one, as both
        // give false.
        if (!bPresent) return false;
    }
    int nCount = 0;
    if (!file.ReadCount(nCount, sizeof(int16_t))) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Nearby vertex table: entry count does not fit the bytes left\n");
        return false;
    }
    const unsigned nBytes = static_cast<unsigned>(nCount) * sizeof(int16_t);
    // Without a map there is no cell count to check against. The entries are stepped over so that
    // the file stands at whatever follows the record.
    if (!IsBound()) {
        file.SeekRelative(static_cast<int>(nBytes));
        return true;
    }
    // Entries are found by cell index, so a table made for another grid size would give vertices
    // for the wrong cells.
    if (nCount != GetMapCellCount()) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Nearby vertex table: %d entries for a map of %d cells\n", nCount,
                  GetMapCellCount());
        file.SetFailed();
        return false;
    }
    // The entries go into a local vector first and replace the old ones only after a full read.
    std::vector<int16_t> entries(nCount);
    if (nCount > 0 && !file.Read(entries.data(), nBytes)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Nearby vertex table: entries cut short\n");
        return false;
    }
    m_entries = std::move(entries);
    return true;
}
