// The network session's wire format: datagrams of host enumeration and packets of a joined session.
#pragma once

#include "Platform/NetMessages.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Every decoder checks each count and length against the bytes present and the session's limits,
// and refuses trailing bytes; on failure it returns false, names the fault in pszWhy and leaves the
// output in an unspecified but destructible state, which the caller discards.

// Enumeration datagrams travel outside the connected protocol on the same UDP socket; they begin
// with a magic that the connected protocol's header never carries for a valid peer.
constexpr size_t NET_ENUM_QUERY_SIZE = 256;

struct NetEnumQuery {
    uint32_t m_nSerial = 0;
    NetGuid m_guidApplication{};
};

struct NetEnumResponse {
    uint32_t m_nSerial = 0;
    NetAppDesc m_Desc;
};

// True when the datagram starts with the enumeration magic (the caller then owns it).
bool NET_IsEnumDatagram(const uint8_t* pData, size_t nSize);

// A query is padded to NET_ENUM_QUERY_SIZE so that an answer is never many times larger than the
// question that caused it.
std::vector<uint8_t> NET_EncodeEnumQuery(const NetEnumQuery& query);
bool NET_DecodeEnumQuery(const uint8_t* pData, size_t nSize, NetEnumQuery& query, const char*& pszWhy);
std::vector<uint8_t> NET_EncodeEnumResponse(const NetEnumResponse& response);
bool NET_DecodeEnumResponse(const uint8_t* pData, size_t nSize, NetEnumResponse& response,
                            const char*& pszWhy);

// Packets of a joined session (all reliable and in order), by their first byte.
constexpr uint8_t NET_PACKET_JOIN = 1;
constexpr uint8_t NET_PACKET_WELCOME = 2;
constexpr uint8_t NET_PACKET_REFUSE = 3;
constexpr uint8_t NET_PACKET_PLAYER_ADDED = 4;
constexpr uint8_t NET_PACKET_PLAYER_REMOVED = 5;
constexpr uint8_t NET_PACKET_DATA = 6;

// Bytes in front of the application's data in a data packet: kind, sender id, receiver id.
constexpr size_t NET_DATA_HEADER_SIZE = 9;

// A player as the host describes it: its id, its name and data, and NET_PLAYER_HOST or 0.
struct NetWirePlayer {
    uint32_t m_nId = 0;
    NetPlayerInfo m_Info;
};

struct NetJoin {
    NetGuid m_guidApplication{};
    NetPlayerInfo m_Player;
};

struct NetWelcome {
    uint32_t m_nYourId = 0;
    uint32_t m_nHostId = 0;
    NetAppDesc m_Desc;
    std::vector<NetWirePlayer> m_Players;
};

struct NetDataHeader {
    uint32_t m_nFrom = 0;
    uint32_t m_nTo = 0;
};

std::vector<uint8_t> NET_EncodeJoin(const NetJoin& join);
bool NET_DecodeJoin(const uint8_t* pData, size_t nSize, NetJoin& join, const char*& pszWhy);
std::vector<uint8_t> NET_EncodeWelcome(const NetWelcome& welcome);
bool NET_DecodeWelcome(const uint8_t* pData, size_t nSize, NetWelcome& welcome, const char*& pszWhy);
std::vector<uint8_t> NET_EncodeRefuse(HRESULT hrReason);
bool NET_DecodeRefuse(const uint8_t* pData, size_t nSize, HRESULT& hrReason, const char*& pszWhy);
std::vector<uint8_t> NET_EncodePlayerAdded(const NetWirePlayer& player);
bool NET_DecodePlayerAdded(const uint8_t* pData, size_t nSize, NetWirePlayer& player,
                           const char*& pszWhy);
std::vector<uint8_t> NET_EncodePlayerRemoved(uint32_t nId);
bool NET_DecodePlayerRemoved(const uint8_t* pData, size_t nSize, uint32_t& nId, const char*& pszWhy);
// The header followed by the application's bytes (at least one, at most NET_MAX_MESSAGE).
std::vector<uint8_t> NET_EncodeData(const NetDataHeader& header, const uint8_t* pData, size_t nSize);
bool NET_DecodeDataHeader(const uint8_t* pData, size_t nSize, NetDataHeader& header,
                          const char*& pszWhy);
