// CMultiPlayerInfoPtrList: players of a network game in slot order, shared by the records that list
// them, and the player-list record of the network messages.
#include "MainCode/Multiplayer/MultiPlayerInfoPtrList.h"

#include "System/File.h"
#include "System/Log.h"

#include <cstring>

// Turns the player list into a version, a count and the players' own records, and back. The block
// methods run on the file methods through a memory file. GetWriteSize and WriteToBuffer each
// serialise the list anew, so a player added between the two calls makes the size differ and the
// second call fail. Reading appends in record order without sorting by slot, so a caller who wants
// a replacement clears the list first.
bool CMultiPlayerInfoPtrList::Write(CFile& file)
{
    m_nVersion = CURRENT_VERSION;
    bool bOk = file.WriteValue(m_nVersion);
    bOk = file.WriteValue(static_cast<int32_t>(m_Items.size())) && bOk;
    for (const Ptr& pPlayer : m_Items) bOk = pPlayer->Write(file) && bOk;
    return bOk;
}

const char* CMultiPlayerInfoPtrList::ReadChecked(CFile& file)
{
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return "player list cut short";
    if (nVersion != CURRENT_VERSION) {
        file.SetFailed();
        return "unknown player list version";
    }
    int nCount = 0;
    // Measured against the shorter version 1 record, so that old players still pass: two of them
    // need only 66 bytes.
    if (!file.ReadCount(nCount, CMultiPlayerInfo::RECORD_BYTES_V1)) return "player count beyond the bytes";
    if (nCount > MAX_PLAYERS) {
        file.SetFailed();
        return "more than two players";
    }
    // Players gather here first; if the second record is bad, the first is dropped with this
    // vector.
    std::vector<Ptr> read;
    for (int i = 0; i < nCount; ++i) {
        auto pPlayer = std::make_shared<CMultiPlayerInfo>();
        if (const char* pszWhy = pPlayer->ReadChecked(file)) return pszWhy;
        read.push_back(std::move(pPlayer));
    }
    m_nVersion = nVersion;
    m_Items.insert(m_Items.end(), read.begin(), read.end());
    return nullptr;
}

bool CMultiPlayerInfoPtrList::Read(CFile& file)
{
    const char* pszWhy = ReadChecked(file);
    if (pszWhy != nullptr) LOG_Write(LOG_LEVEL_BAD_INPUT, "Player list: %s\n", pszWhy);
    return pszWhy == nullptr;
}

std::vector<uint8_t> CMultiPlayerInfoPtrList::WriteBytes()
{
    CFile file;
    file.OpenMemoryWrite();
    // Empty stands for failure without ambiguity, as even a list of no players takes 8 bytes.
    if (!Write(file)) return {};
    return file.GetMemory();
}

int CMultiPlayerInfoPtrList::GetWriteSize()
{
    return static_cast<int>(WriteBytes().size());
}

bool CMultiPlayerInfoPtrList::WriteToBuffer(uint8_t* pBuffer, int nBytes)
{
    const std::vector<uint8_t> bytes = WriteBytes();
    // The sign is tested before the cast, which would turn -1 into a huge size.
    if (pBuffer == nullptr || bytes.empty() || nBytes < 0 || static_cast<size_t>(nBytes) != bytes.size()) return false;
    std::memcpy(pBuffer, bytes.data(), bytes.size());
    return true;
}

bool CMultiPlayerInfoPtrList::ReadFromBuffer(const uint8_t* pBuffer, int nBytes)
{
    CFile file;
    if (pBuffer == nullptr || nBytes <= 0 || !file.OpenMemory(pBuffer, static_cast<size_t>(nBytes))) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Player list: no bytes to read\n");
        return false;
    }
    // A separate list, because trailing bytes show up only after Read has already appended its
    // players.
    CMultiPlayerInfoPtrList read;
    if (!read.Read(file)) return false;
    if (file.GetBytesLeft() != 0) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Player list: %u bytes after the record\n", file.GetBytesLeft());
        return false;
    }
    m_nVersion = read.m_nVersion;
    AppendAll(read);
    return true;
}
