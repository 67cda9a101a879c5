// The network session's shared types: status codes, message ids, and the messages its handler gets.
#pragma once

#include "Platform/NetAddress.h"
#include "Platform/Status.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Success with the work still going on (a connect under way; a received buffer kept by the handler).
constexpr HRESULT NET_S_PENDING = 0x0015800E;

constexpr HRESULT NET_E_GENERIC = static_cast<HRESULT>(0x80158001u);
constexpr HRESULT NET_E_ALREADYINITIALIZED = static_cast<HRESULT>(0x80158002u);
constexpr HRESULT NET_E_UNINITIALIZED = static_cast<HRESULT>(0x80158003u);
constexpr HRESULT NET_E_ALREADYCONNECTED = static_cast<HRESULT>(0x80158004u);
constexpr HRESULT NET_E_NOCONNECTION = static_cast<HRESULT>(0x80158005u);
constexpr HRESULT NET_E_INVALIDPLAYER = static_cast<HRESULT>(0x80158006u);
constexpr HRESULT NET_E_SENDTOOLARGE = static_cast<HRESULT>(0x80158007u);
constexpr HRESULT NET_E_HOSTREJECTEDCONNECTION = static_cast<HRESULT>(0x80158008u);
constexpr HRESULT NET_E_SESSIONFULL = static_cast<HRESULT>(0x80158009u);
constexpr HRESULT NET_E_INVALIDAPPLICATION = static_cast<HRESULT>(0x8015800Au);
constexpr HRESULT NET_E_NORESPONSE = static_cast<HRESULT>(0x8015800Bu);
constexpr HRESULT NET_E_USERCANCEL = static_cast<HRESULT>(0x8015800Cu);
constexpr HRESULT NET_E_CONNECTIONLOST = static_cast<HRESULT>(0x8015800Du);
constexpr HRESULT NET_E_ADDRESSING = static_cast<HRESULT>(0x8015800Eu);
constexpr HRESULT NET_E_NOTALLOWED = static_cast<HRESULT>(0x8015800Fu);

// Message ids passed to the session's handler.
constexpr uint32_t NET_MSGID_CONNECT_COMPLETE = 0xFFFF0005;
constexpr uint32_t NET_MSGID_CREATE_PLAYER = 0xFFFF0007;
constexpr uint32_t NET_MSGID_DESTROY_PLAYER = 0xFFFF0009;
constexpr uint32_t NET_MSGID_ENUM_HOSTS_QUERY = 0xFFFF000A;
constexpr uint32_t NET_MSGID_ENUM_HOSTS_RESPONSE = 0xFFFF000B;
constexpr uint32_t NET_MSGID_HOST_MIGRATE = 0xFFFF000D;
constexpr uint32_t NET_MSGID_INDICATE_CONNECT = 0xFFFF000E;
constexpr uint32_t NET_MSGID_RECEIVE = 0xFFFF0011;
constexpr uint32_t NET_MSGID_TERMINATE_SESSION = 0xFFFF0016;

// The player id that addresses every player of the session at once.
constexpr uint32_t NET_ID_ALL_PLAYERS = 0;

// Player flags.
constexpr uint32_t NET_PLAYER_LOCAL = 2;
constexpr uint32_t NET_PLAYER_HOST = 4;

// Session flag: when the host leaves, a remaining player takes its place.
constexpr uint32_t NET_SESSION_MIGRATE_HOST = 4;

// Limits every peer's input is held to. A host cannot advertise or accept more than these.
constexpr size_t NET_MAX_NAME_UNITS = 64;
constexpr size_t NET_MAX_SESSION_NAME_UNITS = 64;
constexpr size_t NET_MAX_PLAYER_DATA = 1024;
constexpr size_t NET_MAX_APP_DATA = 1024;
constexpr uint32_t NET_MAX_PLAYERS = 64;
constexpr size_t NET_MAX_MESSAGE = 1u << 20;

constexpr uint16_t NET_DEFAULT_PORT = 8080;

using NetGuid = std::array<uint8_t, 16>;

// What a host advertises of its session.
struct NetAppDesc {
    uint32_t m_dwFlags = 0;
    NetGuid m_guidInstance{};
    NetGuid m_guidApplication{};
    uint32_t m_dwMaxPlayers = 0;
    uint32_t m_dwCurrentPlayers = 0;
    std::u16string m_strSessionName;
    std::vector<uint8_t> m_AppReservedData;

    bool operator==(const NetAppDesc&) const = default;
};

// A player's name and data as the player set them, and its flags.
struct NetPlayerInfo {
    std::u16string m_strName;
    std::vector<uint8_t> m_Data;
    uint32_t m_dwPlayerFlags = 0;

    bool operator==(const NetPlayerInfo&) const = default;
};

// A received buffer that the handler keeps (by answering NET_S_PENDING) until it gives it back.
using NetBufferHandle = uint64_t;

// The handler of a session's messages, called on the session's network thread.
using NetMessageHandler = HRESULT (*)(void* pvUserContext, uint32_t dwMessageId, void* pMessage);

// A host was asked for its session; answering >= 0 sends the session's description back.
struct NetMsgEnumHostsQuery {
    CNetAddress m_AddressSender;
};

// A host answered an enumeration; valid only during the call.
struct NetMsgEnumHostsResponse {
    const NetAppDesc* m_pApplicationDescription = nullptr;
    CNetAddress m_AddressSender;
    uint32_t m_dwRoundTripLatencyMS = 0;
};

struct NetMsgConnectComplete {
    HRESULT m_hResultCode = S_OK;
};

// A player joining asks the host; answering < 0 refuses it.
struct NetMsgIndicateConnect {
    CNetAddress m_AddressPlayer;
    const NetPlayerInfo* m_pPlayerInfo = nullptr;
};

// A player entered the session; the handler may set the context that the player's later messages
// carry.
struct NetMsgCreatePlayer {
    uint32_t m_nPlayerId = 0;
    void* m_pvPlayerContext = nullptr;
};

struct NetMsgDestroyPlayer {
    uint32_t m_nPlayerId = 0;
    void* m_pvPlayerContext = nullptr;
};

struct NetMsgHostMigrate {
    uint32_t m_nNewHostId = 0;
    void* m_pvPlayerContext = nullptr;
};

struct NetMsgTerminateSession {
    HRESULT m_hResultCode = S_OK;
};

// Application data from another player. The bytes stay valid during the call, or until
// CNetSession::ReturnBuffer when the handler answered NET_S_PENDING.
struct NetMsgReceive {
    uint32_t m_nSenderId = 0;
    void* m_pvPlayerContext = nullptr;
    const uint8_t* m_pReceiveData = nullptr;
    uint32_t m_dwReceiveDataSize = 0;
    NetBufferHandle m_hBufferHandle = 0;
};
