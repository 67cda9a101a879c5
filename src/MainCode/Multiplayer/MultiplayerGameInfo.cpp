// CMultiplayerGameInfo: the description of a hosted network game that searching players see.
#include "MainCode/Multiplayer/MultiplayerGameInfo.h"

#include "System/File.h"

#include <cstring>
#include <string>

// Writes and reads the description of a hosted game, as a file record or as a block of bytes for a
// message. The block methods go through a memory file and the same Write and Read, so the format
// is set in one place. GetWriteSize tells the caller how large a buffer WriteToBuffer will accept,
// and the description must not change between the two calls.
bool CMultiplayerGameInfo::Write(CFile& file)
{
    m_nVersion = CURRENT_VERSION;
    file.WriteValue(m_nVersion);
    m_strBattlefieldName.Write(file);
    file.WriteValue(m_nStartingMoney);
    file.WriteValue(m_nOptionA);
    file.WriteValue(m_nOptionB);
    return m_strVersionText.Write(file);
}

bool CMultiplayerGameInfo::Read(CFile& file)
{
    int32_t nVersion = 0;
    std::string battlefieldName;
    int32_t nMoney = 0, nOptionA = 0, nOptionB = 0;
    std::u16string versionText;
    if (!file.ReadValue(nVersion) || nVersion != CURRENT_VERSION) return false;
    file.ReadString(battlefieldName, MAX_BATTLEFIELD_NAME);
    file.ReadValue(nMoney);
    file.ReadValue(nOptionA);
    file.ReadValue(nOptionB);
    file.ReadWideString(versionText, MAX_VERSION_TEXT);
    // One test covers all the reads above, and it comes before the option ranges are judged, so no
    // leftover zero passes for a value.
    if (!file.Ok()) return false;
    if (nOptionA < 0 || nOptionA >= OPTION_A_COUNT || nOptionB < 0 || nOptionB >= OPTION_B_COUNT) return false;
    m_nVersion = nVersion;
    // Passing c_str() ends the text at its first zero character, even if the string read is
    // longer.
    m_strBattlefieldName = battlefieldName.c_str();
    m_nStartingMoney = nMoney;
    m_nOptionA = nOptionA;
    m_nOptionB = nOptionB;
    m_strVersionText = versionText.c_str();
    return true;
}

std::vector<uint8_t> CMultiplayerGameInfo::WriteBytes()
{
    CFile file;
    file.OpenMemoryWrite();
    if (!Write(file)) return {};
    return file.GetMemory();
}

int CMultiplayerGameInfo::GetWriteSize()
{
    return static_cast<int>(WriteBytes().size());
}

bool CMultiplayerGameInfo::WriteToBuffer(uint8_t* pBuffer, int nBytes)
{
    const std::vector<uint8_t> bytes = WriteBytes();
    // The empty test matters for nBytes 0: without it a failed write would match that size and
    // count as success.
    if (pBuffer == nullptr || bytes.empty() || static_cast<size_t>(nBytes) != bytes.size()) return false;
    std::memcpy(pBuffer, bytes.data(), bytes.size());
    return true;
}

bool CMultiplayerGameInfo::ReadFromBuffer(const uint8_t* pBuffer, int nBytes)
{
    if (pBuffer == nullptr || nBytes <= 0) return false;
    CFile file;
    if (!file.OpenMemory(pBuffer, static_cast<size_t>(nBytes))) return false;
    // Read fills its object before the trailing bytes can be checked, so it works on a temporary.
    // The assignment below copies the version too, which SetEqualTo leaves out.
    CMultiplayerGameInfo read;
    if (!read.Read(file) || file.GetBytesLeft() != 0) return false;
    *this = read;
    return true;
}
