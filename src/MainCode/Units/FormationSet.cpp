// CFormationSet: the formation set record (version 1) and its byte-block copies.
#include "MainCode/Units/FormationSet.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"
#include "System/Log.h"

namespace {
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
    const unsigned nStart = file.GetPosition();
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return RECORD_Fail(file, FORMATION_SET_RECORD_NAME, nStart, "cut short");
    if (nVersion != 1) {
        LOG_Write(LOG_LEVEL_WARNING, "CFormationSet::Read() - invalid version %d", nVersion);
        return RECORD_FailVersion(file, FORMATION_SET_RECORD_NAME, nStart, nVersion);
    }
    CFormationSet read;
    if (!read.m_BattFormations.Read(file) || !read.m_DivFormations.Read(file) || !read.m_ArmyFormations.Read(file))
        return RECORD_Fail(file, FORMATION_SET_RECORD_NAME, nStart, "a formation list does not read");
    m_BattFormations.Swap(read.m_BattFormations);
    m_DivFormations.Swap(read.m_DivFormations);
    m_ArmyFormations.Swap(read.m_ArmyFormations);
    return true;
}

int CFormationSet::GetSerializedSize()
{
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
