// The network session's wire format: datagrams of host enumeration and packets of a joined session.
#include "Platform/NetWire.h"

#include <algorithm>
#include <cstring>

namespace {

// "TVNE", the format's version, then the datagram kind.
constexpr uint8_t ENUM_MAGIC[5] = {'T', 'V', 'N', 'E', 1};
constexpr uint8_t ENUM_KIND_QUERY = 1;
constexpr uint8_t ENUM_KIND_RESPONSE = 2;

class CWireWriter {
public:
    void U8(uint8_t value) { m_Bytes.push_back(value); }
    void U16(uint16_t value)
    {
        U8(static_cast<uint8_t>(value));
        U8(static_cast<uint8_t>(value >> 8));
    }
    void U32(uint32_t value)
    {
        U16(static_cast<uint16_t>(value));
        U16(static_cast<uint16_t>(value >> 16));
    }
    void Raw(const uint8_t* pData, size_t nSize) { m_Bytes.insert(m_Bytes.end(), pData, pData + nSize); }
    void Guid(const NetGuid& guid) { Raw(guid.data(), guid.size()); }
    // Callers keep texts and blocks within the limits; they are cut there rather than overflow
    // the 16-bit count.
    void Text(const std::u16string& text, size_t nMaxUnits)
    {
        const size_t nUnits = std::min(text.size(), nMaxUnits);
        U16(static_cast<uint16_t>(nUnits));
        for (size_t i = 0; i < nUnits; ++i) U16(static_cast<uint16_t>(text[i]));
    }
    void Block(const std::vector<uint8_t>& block, size_t nMaxBytes)
    {
        const size_t nBytes = std::min(block.size(), nMaxBytes);
        U16(static_cast<uint16_t>(nBytes));
        Raw(block.data(), nBytes);
    }
    std::vector<uint8_t> Take() { return std::move(m_Bytes); }

private:
    std::vector<uint8_t> m_Bytes;
};

class CWireReader {
public:
    CWireReader(const uint8_t* pData, size_t nSize) : m_pData(pData), m_nSize(pData ? nSize : 0) {}

    bool U8(uint8_t& value)
    {
        if (!Need(1)) return false;
        value = m_pData[m_nPos++];
        return true;
    }
    bool U16(uint16_t& value)
    {
        if (!Need(2)) return false;
        value = static_cast<uint16_t>(m_pData[m_nPos] | m_pData[m_nPos + 1] << 8);
        m_nPos += 2;
        return true;
    }
    bool U32(uint32_t& value)
    {
        uint16_t low = 0, high = 0;
        if (!U16(low) || !U16(high)) return false;
        value = low | uint32_t(high) << 16;
        return true;
    }
    bool Guid(NetGuid& guid)
    {
        if (!Need(guid.size())) return false;
        std::memcpy(guid.data(), m_pData + m_nPos, guid.size());
        m_nPos += guid.size();
        return true;
    }
    bool Text(std::u16string& text, size_t nMaxUnits, const char* pszTooLong)
    {
        uint16_t nUnits = 0;
        if (!U16(nUnits)) return false;
        if (nUnits > nMaxUnits) return Fail(pszTooLong);
        if (!Need(size_t(nUnits) * 2)) return false;
        text.resize(nUnits);
        for (uint16_t i = 0; i < nUnits; ++i) {
            uint16_t unit = 0;
            U16(unit);
            text[i] = static_cast<char16_t>(unit);
        }
        return true;
    }
    bool Block(std::vector<uint8_t>& block, size_t nMaxBytes, const char* pszTooLong)
    {
        uint16_t nBytes = 0;
        if (!U16(nBytes)) return false;
        if (nBytes > nMaxBytes) return Fail(pszTooLong);
        if (!Need(nBytes)) return false;
        block.assign(m_pData + m_nPos, m_pData + m_nPos + nBytes);
        m_nPos += nBytes;
        return true;
    }
    bool Skip(size_t nBytes)
    {
        if (!Need(nBytes)) return false;
        m_nPos += nBytes;
        return true;
    }
    // True when every byte was read; trailing bytes are a fault.
    bool End()
    {
        if (m_pszWhy != nullptr) return false;
        if (m_nPos != m_nSize) return Fail("bytes after the end of the message");
        return true;
    }
    bool Fail(const char* pszWhy)
    {
        if (m_pszWhy == nullptr) m_pszWhy = pszWhy;
        return false;
    }
    const char* Why() const { return m_pszWhy ? m_pszWhy : "malformed message"; }

private:
    bool Need(size_t nBytes)
    {
        if (m_pszWhy != nullptr) return false;
        if (nBytes > m_nSize - m_nPos) return Fail("message cut short");
        return true;
    }

    const uint8_t* m_pData;
    size_t m_nSize;
    size_t m_nPos = 0;
    const char* m_pszWhy = nullptr;
};

void WriteDesc(CWireWriter& writer, const NetAppDesc& desc)
{
    writer.U32(desc.m_dwFlags);
    writer.Guid(desc.m_guidInstance);
    writer.Guid(desc.m_guidApplication);
    writer.U32(desc.m_dwMaxPlayers);
    writer.U32(desc.m_dwCurrentPlayers);
    writer.Text(desc.m_strSessionName, NET_MAX_SESSION_NAME_UNITS);
    writer.Block(desc.m_AppReservedData, NET_MAX_APP_DATA);
}

bool ReadDesc(CWireReader& reader, NetAppDesc& desc)
{
    if (!reader.U32(desc.m_dwFlags) || !reader.Guid(desc.m_guidInstance) ||
        !reader.Guid(desc.m_guidApplication) || !reader.U32(desc.m_dwMaxPlayers) ||
        !reader.U32(desc.m_dwCurrentPlayers))
        return false;
    if (desc.m_dwMaxPlayers > NET_MAX_PLAYERS || desc.m_dwCurrentPlayers > NET_MAX_PLAYERS)
        return reader.Fail("player count out of range");
    return reader.Text(desc.m_strSessionName, NET_MAX_SESSION_NAME_UNITS, "session name too long") &&
           reader.Block(desc.m_AppReservedData, NET_MAX_APP_DATA, "application data too long");
}

void WritePlayer(CWireWriter& writer, const NetWirePlayer& player)
{
    writer.U32(player.m_nId);
    writer.U32(player.m_Info.m_dwPlayerFlags & NET_PLAYER_HOST);
    writer.Text(player.m_Info.m_strName, NET_MAX_NAME_UNITS);
    writer.Block(player.m_Info.m_Data, NET_MAX_PLAYER_DATA);
}

bool ReadPlayer(CWireReader& reader, NetWirePlayer& player)
{
    if (!reader.U32(player.m_nId) || !reader.U32(player.m_Info.m_dwPlayerFlags)) return false;
    if (player.m_nId == NET_ID_ALL_PLAYERS) return reader.Fail("player id 0");
    if ((player.m_Info.m_dwPlayerFlags & ~NET_PLAYER_HOST) != 0) return reader.Fail("unknown player flags");
    return reader.Text(player.m_Info.m_strName, NET_MAX_NAME_UNITS, "player name too long") &&
           reader.Block(player.m_Info.m_Data, NET_MAX_PLAYER_DATA, "player data too long");
}

bool ReadKind(CWireReader& reader, uint8_t nExpected)
{
    uint8_t nKind = 0;
    if (!reader.U8(nKind)) return false;
    return nKind == nExpected || reader.Fail("wrong packet kind");
}

bool ReadEnumHeader(CWireReader& reader, uint8_t nKind)
{
    uint8_t magic[sizeof ENUM_MAGIC] = {};
    for (uint8_t& byte : magic) reader.U8(byte);
    if (std::memcmp(magic, ENUM_MAGIC, sizeof magic) != 0) return reader.Fail("not an enumeration datagram");
    return ReadKind(reader, nKind);
}

bool Finish(CWireReader& reader, bool bOk, const char*& pszWhy)
{
    if (bOk && reader.End()) return true;
    pszWhy = reader.Why();
    return false;
}

}  // namespace

bool NET_IsEnumDatagram(const uint8_t* pData, size_t nSize)
{
    return pData != nullptr && nSize >= sizeof ENUM_MAGIC &&
           std::memcmp(pData, ENUM_MAGIC, sizeof ENUM_MAGIC) == 0;
}

std::vector<uint8_t> NET_EncodeEnumQuery(const NetEnumQuery& query)
{
    CWireWriter writer;
    writer.Raw(ENUM_MAGIC, sizeof ENUM_MAGIC);
    writer.U8(ENUM_KIND_QUERY);
    writer.U32(query.m_nSerial);
    writer.Guid(query.m_guidApplication);
    std::vector<uint8_t> bytes = writer.Take();
    bytes.resize(NET_ENUM_QUERY_SIZE, 0);
    return bytes;
}

bool NET_DecodeEnumQuery(const uint8_t* pData, size_t nSize, NetEnumQuery& query, const char*& pszWhy)
{
    CWireReader reader(pData, nSize);
    if (nSize != NET_ENUM_QUERY_SIZE) {
        pszWhy = "enumeration query of the wrong size";
        return false;
    }
    const bool bOk = ReadEnumHeader(reader, ENUM_KIND_QUERY) && reader.U32(query.m_nSerial) &&
                     reader.Guid(query.m_guidApplication) && reader.Skip(NET_ENUM_QUERY_SIZE - 26);
    return Finish(reader, bOk, pszWhy);
}

std::vector<uint8_t> NET_EncodeEnumResponse(const NetEnumResponse& response)
{
    CWireWriter writer;
    writer.Raw(ENUM_MAGIC, sizeof ENUM_MAGIC);
    writer.U8(ENUM_KIND_RESPONSE);
    writer.U32(response.m_nSerial);
    WriteDesc(writer, response.m_Desc);
    return writer.Take();
}

bool NET_DecodeEnumResponse(const uint8_t* pData, size_t nSize, NetEnumResponse& response,
                            const char*& pszWhy)
{
    CWireReader reader(pData, nSize);
    const bool bOk = ReadEnumHeader(reader, ENUM_KIND_RESPONSE) && reader.U32(response.m_nSerial) &&
                     ReadDesc(reader, response.m_Desc);
    return Finish(reader, bOk, pszWhy);
}

std::vector<uint8_t> NET_EncodeJoin(const NetJoin& join)
{
    CWireWriter writer;
    writer.U8(NET_PACKET_JOIN);
    writer.Guid(join.m_guidApplication);
    writer.Text(join.m_Player.m_strName, NET_MAX_NAME_UNITS);
    writer.Block(join.m_Player.m_Data, NET_MAX_PLAYER_DATA);
    return writer.Take();
}

bool NET_DecodeJoin(const uint8_t* pData, size_t nSize, NetJoin& join, const char*& pszWhy)
{
    CWireReader reader(pData, nSize);
    const bool bOk = ReadKind(reader, NET_PACKET_JOIN) && reader.Guid(join.m_guidApplication) &&
                     reader.Text(join.m_Player.m_strName, NET_MAX_NAME_UNITS, "player name too long") &&
                     reader.Block(join.m_Player.m_Data, NET_MAX_PLAYER_DATA, "player data too long");
    join.m_Player.m_dwPlayerFlags = 0;
    return Finish(reader, bOk, pszWhy);
}

std::vector<uint8_t> NET_EncodeWelcome(const NetWelcome& welcome)
{
    CWireWriter writer;
    writer.U8(NET_PACKET_WELCOME);
    writer.U32(welcome.m_nYourId);
    writer.U32(welcome.m_nHostId);
    WriteDesc(writer, welcome.m_Desc);
    writer.U16(static_cast<uint16_t>(welcome.m_Players.size()));
    for (const NetWirePlayer& player : welcome.m_Players) WritePlayer(writer, player);
    return writer.Take();
}

bool NET_DecodeWelcome(const uint8_t* pData, size_t nSize, NetWelcome& welcome, const char*& pszWhy)
{
    CWireReader reader(pData, nSize);
    uint16_t nPlayers = 0;
    bool bOk = ReadKind(reader, NET_PACKET_WELCOME) && reader.U32(welcome.m_nYourId) &&
               reader.U32(welcome.m_nHostId) && ReadDesc(reader, welcome.m_Desc) && reader.U16(nPlayers);
    if (bOk && (nPlayers < 2 || nPlayers > NET_MAX_PLAYERS)) bOk = reader.Fail("player count out of range");
    welcome.m_Players.clear();
    for (uint16_t i = 0; bOk && i < nPlayers; ++i) {
        NetWirePlayer player;
        bOk = ReadPlayer(reader, player);
        welcome.m_Players.push_back(std::move(player));
    }
    return Finish(reader, bOk, pszWhy);
}

std::vector<uint8_t> NET_EncodeRefuse(HRESULT hrReason)
{
    CWireWriter writer;
    writer.U8(NET_PACKET_REFUSE);
    writer.U32(static_cast<uint32_t>(hrReason));
    return writer.Take();
}

bool NET_DecodeRefuse(const uint8_t* pData, size_t nSize, HRESULT& hrReason, const char*& pszWhy)
{
    CWireReader reader(pData, nSize);
    uint32_t nReason = 0;
    bool bOk = ReadKind(reader, NET_PACKET_REFUSE) && reader.U32(nReason);
    hrReason = static_cast<HRESULT>(nReason);
    if (bOk && SUCCEEDED(hrReason)) bOk = reader.Fail("refusal without a failure code");
    return Finish(reader, bOk, pszWhy);
}

std::vector<uint8_t> NET_EncodePlayerAdded(const NetWirePlayer& player)
{
    CWireWriter writer;
    writer.U8(NET_PACKET_PLAYER_ADDED);
    WritePlayer(writer, player);
    return writer.Take();
}

bool NET_DecodePlayerAdded(const uint8_t* pData, size_t nSize, NetWirePlayer& player, const char*& pszWhy)
{
    CWireReader reader(pData, nSize);
    const bool bOk = ReadKind(reader, NET_PACKET_PLAYER_ADDED) && ReadPlayer(reader, player);
    return Finish(reader, bOk, pszWhy);
}

std::vector<uint8_t> NET_EncodePlayerRemoved(uint32_t nId)
{
    CWireWriter writer;
    writer.U8(NET_PACKET_PLAYER_REMOVED);
    writer.U32(nId);
    return writer.Take();
}

bool NET_DecodePlayerRemoved(const uint8_t* pData, size_t nSize, uint32_t& nId, const char*& pszWhy)
{
    CWireReader reader(pData, nSize);
    bool bOk = ReadKind(reader, NET_PACKET_PLAYER_REMOVED) && reader.U32(nId);
    if (bOk && nId == NET_ID_ALL_PLAYERS) bOk = reader.Fail("player id 0");
    return Finish(reader, bOk, pszWhy);
}

std::vector<uint8_t> NET_EncodeData(const NetDataHeader& header, const uint8_t* pData, size_t nSize)
{
    CWireWriter writer;
    writer.U8(NET_PACKET_DATA);
    writer.U32(header.m_nFrom);
    writer.U32(header.m_nTo);
    writer.Raw(pData, nSize);
    return writer.Take();
}

bool NET_DecodeDataHeader(const uint8_t* pData, size_t nSize, NetDataHeader& header, const char*& pszWhy)
{
    CWireReader reader(pData, nSize);
    bool bOk = ReadKind(reader, NET_PACKET_DATA) && reader.U32(header.m_nFrom) && reader.U32(header.m_nTo);
    if (bOk && nSize == NET_DATA_HEADER_SIZE) bOk = reader.Fail("data packet without data");
    if (bOk && nSize - NET_DATA_HEADER_SIZE > NET_MAX_MESSAGE) bOk = reader.Fail("data packet too long");
    if (bOk) return true;
    pszWhy = reader.Why();
    return false;
}
