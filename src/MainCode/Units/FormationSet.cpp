// CFormationSet: the formation set record (version 1) and its byte-block copies.
#include "MainCode/Units/FormationSet.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"
#include "System/Log.h"

namespace {
// Stores the three formation lists of a set as one versioned record and restores them, through a
// file or a block of bytes. ReadEach does the parsing for Read, which collects everything in a
// temporary set and swaps it in only on success. The buffer functions run Write and Read over a
// memory file, so a block holds the same bytes as a file record. Lists are stored in the order
// battalion, division, army, which writer and reader must share.
constexpr const char* FORMATION_SET_RECORD_NAME = "Formation set";
} // namespace

void CFormationSet::Clear()
{
    m_BattFormations.Clear(true);
    m_DivFormations.Clear(true);
    m_ArmyFormations.Clear(true);
}

bool CFormationSet::Write(CFile& file)
{
    file.WriteValue(int32_t(1));
    m_BattFormations.Write(file);
    m_DivFormations.Write(file);
    m_ArmyFormations.Write(file);
    return true;
}

bool CFormationSet::Read(CFile& file)
{
    // On an early return the destructor of this temporary deletes whatever had been read so far,
    // and the set itself has not been touched.
    CFormationSet read;
    CArmyFormationList& armies = read.m_ArmyFormations;
    if (!ReadEach(file, read, [&armies](std::unique_ptr<CArmyFormation> pFormation, unsigned) {
            armies.Add(std::move(pFormation));
        }))
        return false;
    // After the swaps the temporary holds the former formations and deletes them on return, so
    // pointers taken before a successful Read must not be used afterwards.
    m_BattFormations.Swap(read.m_BattFormations);
    m_DivFormations.Swap(read.m_DivFormations);
    m_ArmyFormations.Swap(read.m_ArmyFormations);
    return true;
}

bool CFormationSet::ReadEach(CFile& file, CFormationSet& lists, const CArmyFormationList::Taker& fnArmy)
{
    const unsigned nStart = file.GetPosition();
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return RECORD_Fail(file, FORMATION_SET_RECORD_NAME, nStart, "cut short");
    if (nVersion != 1) {
        LOG_Write(LOG_LEVEL_WARNING, "CFormationSet::Read() - invalid version %d", nVersion);
        return RECORD_FailVersion(file, FORMATION_SET_RECORD_NAME, nStart, nVersion);
    }
    // The short circuit stops at the first failing list. Army formations already handed to fnArmy
    // stay with the taker, and the battalion and division formations read before the failure stay
    // in lists.
    if (!lists.m_BattFormations.Read(file) || !lists.m_DivFormations.Read(file) ||
        !CArmyFormationList::ReadEach(file, fnArmy))
        return RECORD_Fail(file, FORMATION_SET_RECORD_NAME, nStart, "a formation list does not read");
    return true;
}

int CFormationSet::GetSerializedSize()
{
    // The size is found by a full write to memory, so it costs as much as writing the set.
    CFile file;
    file.OpenMemoryWrite();
    Write(file);
    return static_cast<int>(file.GetMemory().size());
}

bool CFormationSet::WriteToBuffer(void* pBuffer, int nSize)
{
    CFile file;
    file.OpenMemoryWrite();
    Write(file);
    const std::vector<uint8_t>& bytes = file.GetMemory();
    // The negative test comes before the cast, which would turn -1 into a huge size that passes. A
    // larger buffer is accepted, and its bytes past the record stay as they were.
    if (!pBuffer || nSize < 0 || static_cast<size_t>(nSize) < bytes.size()) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Formation set block: %d bytes given for %zu\n", nSize, bytes.size());
        return false;
    }
    std::memcpy(pBuffer, bytes.data(), bytes.size());
    return true;
}

bool CFormationSet::ReadFromBuffer(const void* pBuffer, int nSize)
{
    CFile file;
    if (!pBuffer || nSize <= 0 || !file.OpenMemory(pBuffer, static_cast<size_t>(nSize))) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Formation set block: no bytes to read\n");
        return false;
    }
    return Read(file);
}
