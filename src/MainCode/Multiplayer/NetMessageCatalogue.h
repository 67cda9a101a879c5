// The network messages: one catalogue of the types two players exchange (who sends each, in which
// modes, how long it is, whether it is acknowledged) and the one check every received message
// passes before any mode reads it.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint8_t NETMSG_COMPUTER_PLAYERS = 0;
constexpr uint8_t NETMSG_HUMAN_PLAYERS = 1;
constexpr uint8_t NETMSG_CLOSED_SLOTS = 2;
constexpr uint8_t NETMSG_GENERALS = 3;
constexpr uint8_t NETMSG_BATTLE_INFO = 4;
constexpr uint8_t NETMSG_FORMATION_SET = 5;
constexpr uint8_t NETMSG_LOADED = 6;
constexpr uint8_t NETMSG_BATTLE_OVER = 7;
constexpr uint8_t NETMSG_FRAME_DATA = 8;
constexpr uint8_t NETMSG_FRAME_REQUEST = 9;
// The first byte of the acknowledgement message; the second names the type acknowledged.
constexpr uint8_t NETMSG_ACK = 10;
constexpr uint8_t NETMSG_ESC_MENU = 11;
constexpr uint8_t NETMSG_START = 12;
constexpr uint8_t NETMSG_CHAT = 13;
constexpr uint8_t NETMSG_ROUND_TRIP = 15;
constexpr uint8_t NETMSG_ARMY_FLAG_RESET = 16;
// The battle state's checksums of a run of frames, so that a split between the two machines shows.
constexpr uint8_t NETMSG_FRAME_CHECKSUMS = 17;
constexpr int NETMSG_TYPE_COUNT = 18;

// The modes that exchange messages, as bits of a catalogue entry.
enum class ENetMode : uint8_t { Lobby = 1, Deploy = 2, Battle = 4 };
// The sender's part in the session.
enum class ENetRole : uint8_t { Host, Joiner };

// Sizes of the messages without a record.
constexpr size_t NETMSG_CHAT_BYTES_LOBBY = 1 + 2 * 201;
constexpr size_t NETMSG_CHAT_BYTES_DEPLOY = 1 + 2 * 51;
constexpr size_t NETMSG_CHAT_BYTES_BATTLE = 1 + 2 * 256;
constexpr int NETMSG_MAX_CLOSED_SLOTS = 2;
constexpr int NETMSG_MAX_GENERALS = 12;
constexpr int NETMSG_MAX_CHECKSUM_FRAMES = 16;

struct SNetMsgInfo {
    uint8_t m_nType;
    const char* m_pszName;
    // ENetMode bits; 0 for a type no mode takes.
    uint8_t m_nModes;
    // The whole message's size; 0 when it carries a record or depends on the mode.
    uint16_t m_nSize;
    bool m_bHostOnly;
    // An acknowledgement may name it.
    bool m_bAcknowledged;
};

// Indexed by type; type 14 has no name and no mode.
extern const SNetMsgInfo NETMSG_CATALOGUE[NETMSG_TYPE_COUNT];

enum class ENetCheck : uint8_t {
    Accepted,
    // Another mode's type (a late copy sent again across a mode change): dropped without a word.
    OtherMode,
    // Broken, out of range or from a sender that may not send it: dropped and logged.
    Refused,
};

struct SNetMsgCheck {
    ENetCheck m_eResult = ENetCheck::Refused;
    // -1 for an empty message.
    int m_nType = -1;
    // What the message counts: entries of a list (0-3), orders (8), characters of a chat line
    // (13), the type acknowledged (10), the frame asked for (9), the escape-menu value (11), the
    // frames of checksums (17); 0 otherwise.
    int m_nCount = 0;
    // Why it was refused; null otherwise.
    const char* m_pszReason = nullptr;
};

// Checks a received message for the receiving mode: its type, size, every count and field, its
// records read to their last byte (counts capped before anything is made), and whether the sender
// (its role, its slot -1..1, its army slot 0..3) may send it. Changes nothing.
SNetMsgCheck NETMSG_Check(const uint8_t* pData, size_t nSize, ENetMode eMode, ENetRole eSender, int nSenderSlot,
                          int nSenderArmy);
// Logs a refused message as bad input: the sender, the type and the reason.
void NETMSG_LogRefused(const SNetMsgCheck& check, uint32_t nSenderId);
const char* NETMSG_ModeName(ENetMode eMode);
