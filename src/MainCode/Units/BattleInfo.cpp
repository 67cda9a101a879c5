// CBattleInfo: the battle description record (written as version 6, versions 4 to 6 read), its copy and
// its byte-block copies.
#include "MainCode/Units/BattleInfo.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"
#include "System/Log.h"

namespace {
// Turns a battle description into a versioned record and back, and copies one description to
// another. The buffer functions run the same Write and Read over a file held in memory, so the
// message form and the file form share one layout. Read fills a local description first and takes
// its fields over only after the last check, with m_nVersion at 0 until then. A new field needs a
// place in Write, in both halves of Read and in SetEqualTo.
constexpr const char* BATTLE_INFO_RECORD_NAME = "Battle description";
} // namespace

bool CBattleInfo::Write(CFile& file)
{
    // Writing changes the object: a description read from version 4 counts as version 6
    // afterwards, which is why this and the buffer functions built on it are not const.
    m_nVersion = VERSION;
    file.WriteValue(int32_t(m_nVersion));
    file.WriteFormatted(m_strBattlefieldName.c_str());
    for (int nValue : {m_nTerrainId, m_nWeather, m_nValue3, m_nGameKind, m_nValue5}) file.WriteValue(int32_t(nValue));
    // Values 9 and 10 are stored the other way round.
    for (int i : {0, 2, 1, 3}) file.WriteValue(int32_t(m_nValues8To11[i]));
    for (CArmyInfo& side : m_Sides) side.Write(file);
    file.WriteValue(int32_t(m_nRandomSeed));
    file.WriteValue(int32_t(m_nValue7));
    m_MapA.Write(file);
    m_MapB.Write(file);
    file.WriteValue(int32_t(m_nValue12));
    return true;
}

bool CBattleInfo::Read(CFile& file, bool bFromPeer)
{
    const unsigned nStart = file.GetPosition();
    int32_t nVersion = 0;
    const bool bVersionRead = file.ReadValue(nVersion);
    m_nVersion = 0;
    if (!bVersionRead) return RECORD_Fail(file, BATTLE_INFO_RECORD_NAME, nStart, "cut short");
    if (nVersion < 4 || nVersion > VERSION || (bFromPeer && nVersion != VERSION))
        return RECORD_FailVersion(file, BATTLE_INFO_RECORD_NAME, nStart, nVersion);
    // The defaults of this fresh object stand in for whatever an older version does not hold.
    CBattleInfo read;
    // An empty battlefield name is accepted; any other one has to pass IsValidName.
    if (!file.ReadString(read.m_strBattlefieldName, CBattlefield::MAX_NAME_LENGTH) ||
        (!read.m_strBattlefieldName.empty() && !CBattlefield::IsValidName(read.m_strBattlefieldName.c_str())))
        return RECORD_Fail(file, BATTLE_INFO_RECORD_NAME, nStart, "battlefield name refused");
    for (int* pValue : {&read.m_nTerrainId, &read.m_nWeather, &read.m_nValue3, &read.m_nGameKind, &read.m_nValue5})
        file.ReadValue(*pValue);
    for (int i : {0, 2, 1, 3}) file.ReadValue(read.m_nValues8To11[i]);
    // One check covers the nine values read above, before the larger side records are begun.
    if (!file.Ok()) return RECORD_Fail(file, BATTLE_INFO_RECORD_NAME, nStart, "cut short");
    for (CArmyInfo& side : read.m_Sides)
        if (!side.Read(file, bFromPeer)) return RECORD_Fail(file, BATTLE_INFO_RECORD_NAME, nStart, "a side does not read");
    file.ReadValue(read.m_nRandomSeed);
    file.ReadValue(read.m_nValue7);
    // Version 4 has no maps. If the file has already failed, they are skipped and the outcome is
    // left to RECORD_Finish.
    if (nVersion >= 5 && file.Ok() && !RECORD_Need(file, read.m_MapA.Read(file) && read.m_MapB.Read(file)))
        return RECORD_Fail(file, BATTLE_INFO_RECORD_NAME, nStart, "maps do not read");
    if (nVersion >= 6) file.ReadValue(read.m_nValue12);
    if (!RECORD_Finish(file, BATTLE_INFO_RECORD_NAME, nStart)) return false;

    // Copied field by field because assignment is deleted for this class. The replay name and
    // flags, the players, the campaign and m_nValue13 are not in the record and keep their present
    // values.
    m_strBattlefieldName = read.m_strBattlefieldName;
    m_nTerrainId = read.m_nTerrainId;
    m_nWeather = read.m_nWeather;
    m_nValue3 = read.m_nValue3;
    m_nGameKind = read.m_nGameKind;
    m_nValue5 = read.m_nValue5;
    std::memcpy(m_nValues8To11, read.m_nValues8To11, sizeof m_nValues8To11);
    for (int i = 0; i < SIDE_COUNT; ++i) m_Sides[i] = read.m_Sides[i];
    m_nRandomSeed = read.m_nRandomSeed;
    m_nValue7 = read.m_nValue7;
    m_MapA = read.m_MapA;
    m_MapB = read.m_MapB;
    // For versions 4 and 5 the object keeps the value it had, whereas a version 4 record does
    // replace both maps with default ones.
    if (nVersion >= 6) m_nValue12 = read.m_nValue12;
    m_nVersion = nVersion;
    return true;
}

void CBattleInfo::SetEqualTo(const CBattleInfo& other)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CBattleInfo::SetEqualTo\n");
    // The memcpy calls below must not be given the same memory as source and target.
    if (&other == this) return;
    m_nValue3 = other.m_nValue3;
    m_nTerrainId = other.m_nTerrainId;
    m_nWeather = other.m_nWeather;
    m_nGameKind = other.m_nGameKind;
    m_nValue5 = other.m_nValue5;
    m_MapA = other.m_MapA;
    m_MapB = other.m_MapB;
    for (int i = 0; i < SIDE_COUNT; ++i) m_Sides[i].SetEqualTo(other.m_Sides[i]);
    m_nRandomSeed = other.m_nRandomSeed;
    m_nValue7 = other.m_nValue7;
    std::memcpy(m_szReplayName, other.m_szReplayName, sizeof m_szReplayName);
    // Ends the name even when the source has filled all 260 bytes.
    m_szReplayName[REPLAY_NAME_SIZE - 1] = '\0';
    m_bRecordReplay = other.m_bRecordReplay;
    m_bPlayReplay = other.m_bPlayReplay;
    m_strBattlefieldName = other.m_strBattlefieldName;
    std::memcpy(m_nValues8To11, other.m_nValues8To11, sizeof m_nValues8To11);
    m_Players.SetEqualTo(other.m_Players);
    m_pCampaign = other.m_pCampaign;
    m_bReplayLoop = other.m_bReplayLoop;
    m_nValue12 = other.m_nValue12;
    m_nValue13 = other.m_nValue13;
}

int CBattleInfo::GetSerializedSize()
{
    // The size is found by really writing the record, and WriteToBuffer writes it again. The
    // description must not change between the two calls, or the buffer made for the first size may
    // be too small.
    CFile file;
    file.OpenMemoryWrite();
    Write(file);
    return static_cast<int>(file.GetMemory().size());
}

bool CBattleInfo::WriteToBuffer(void* pBuffer, int nSize)
{
    CFile file;
    file.OpenMemoryWrite();
    Write(file);
    const std::vector<uint8_t>& bytes = file.GetMemory();
    // The sign is tested before the cast, since -1 as size_t would be a huge number and pass the
    // size comparison.
    if (!pBuffer || nSize < 0 || static_cast<size_t>(nSize) < bytes.size()) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Battle description block: %d bytes given for %zu\n", nSize, bytes.size());
        return false;
    }
    std::memcpy(pBuffer, bytes.data(), bytes.size());
    return true;
}

bool CBattleInfo::ReadFromBuffer(const void* pBuffer, int nSize)
{
    CFile file;
    if (!pBuffer || nSize <= 0 || !file.OpenMemory(pBuffer, static_cast<size_t>(nSize))) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Battle description block: no bytes to read\n");
        // Read, which otherwise resets the version, is not reached on this path.
        m_nVersion = 0;
        return false;
    }
    return Read(file, true);
}
