// The network messages: one catalogue of the types two players exchange (who sends each, in which
// modes, how long it is, whether it is acknowledged) and the one check every received message
// passes before any mode reads it.
#include "MainCode/Multiplayer/NetMessageCatalogue.h"

#include "MainCode/Multiplayer/MultiBttlFrameData.h"
#include "MainCode/Multiplayer/MultiPlayerInfoPtrList.h"
#include "MainCode/Persons/PersonList.h"
#include "MainCode/Units/BattleInfo.h"
#include "MainCode/Units/FormationSet.h"
#include "System/File.h"
#include "System/Log.h"

#include <cstring>

namespace {

// Checks a received message from the outside in. NETMSG_Check compares type, mode, sender slot,
// size and host rule with the type's catalogue row, then CheckPayload hands the bytes after the
// type byte to that type's checker. The record checkers read into local objects that are dropped
// afterwards, so the caller gets a verdict and a count but no decoded data. A non-null reason
// string means refusal and travels unchanged from the innermost check to the log.
constexpr uint8_t LOBBY = static_cast<uint8_t>(ENetMode::Lobby);
constexpr uint8_t DEPLOY = static_cast<uint8_t>(ENetMode::Deploy);
constexpr uint8_t BATTLE = static_cast<uint8_t>(ENetMode::Battle);

}  // namespace

// Looked up directly by the type byte, so a row's position must equal its type. Row 14 keeps types
// 15 to 17 at their places, and its mode mask 0 makes NETMSG_Check call it unknown. Sizes include
// the type byte: a frame request is 1 + 4 = 5.
const SNetMsgInfo NETMSG_CATALOGUE[NETMSG_TYPE_COUNT] = {
    {NETMSG_COMPUTER_PLAYERS, "NETMSG_COMPUTER_PLAYERS", LOBBY, 0, true, true},
    {NETMSG_HUMAN_PLAYERS, "NETMSG_HUMAN_PLAYERS", LOBBY, 0, false, true},
    {NETMSG_CLOSED_SLOTS, "NETMSG_CLOSED_SLOTS", LOBBY, 0, true, true},
    {NETMSG_GENERALS, "NETMSG_GENERALS", LOBBY, 0, false, true},
    {NETMSG_BATTLE_INFO, "NETMSG_BATTLE_INFO", DEPLOY, 0, false, true},
    {NETMSG_FORMATION_SET, "NETMSG_FORMATION_SET", DEPLOY, 0, false, true},
    {NETMSG_LOADED, "NETMSG_LOADED", BATTLE, 1, false, true},
    {NETMSG_BATTLE_OVER, "NETMSG_BATTLE_OVER", BATTLE, 1, false, true},
    {NETMSG_FRAME_DATA, "NETMSG_FRAME_DATA", BATTLE, 0, false, false},
    {NETMSG_FRAME_REQUEST, "NETMSG_FRAME_REQUEST", BATTLE, 5, false, false},
    {NETMSG_ACK, "NETMSG_ACK", LOBBY | DEPLOY | BATTLE, 2, false, false},
    {NETMSG_ESC_MENU, "NETMSG_ESC_MENU", BATTLE, 2, false, false},
    {NETMSG_START, "NETMSG_START", LOBBY, 1, true, true},
    {NETMSG_CHAT, "NETMSG_CHAT", LOBBY | DEPLOY | BATTLE, 0, false, true},
    {14, nullptr, 0, 0, false, false},
    {NETMSG_ROUND_TRIP, "NETMSG_ROUND_TRIP", BATTLE, 1, false, true},
    {NETMSG_ARMY_FLAG_RESET, "NETMSG_ARMY_FLAG_RESET", BATTLE, 1, false, true},
    {NETMSG_FRAME_CHECKSUMS, "NETMSG_FRAME_CHECKSUMS", BATTLE, 0, false, false},
};

namespace {

// Copies the bytes because a payload starts one byte into the message and need not be aligned for
// an int32_t. The caller must have made sure that four bytes are there.
int32_t Int32At(const uint8_t* p)
{
    int32_t n = 0;
    std::memcpy(&n, p, sizeof n);
    return n;
}

// What a payload checker may look at. The body starts after the type byte, so its size is one less
// than the message's.
struct SCheck {
    const uint8_t* m_pBody;
    size_t m_nBody;
    ENetMode m_eMode;
    ENetRole m_eSender;
    int m_nSlot;
    // Passed on as the caller gave it; NETMSG_Check tests the slot's range but leaves this one to
    // CheckFrame.
    int m_nArmy;
};

// The result of a check of one type's payload: the count, or the reason.
struct SPayload {
    int m_nCount = 0;
    const char* m_pszReason = nullptr;
};

SPayload Refuse(const char* pszReason)
{
    return {0, pszReason};
}

// Opens the payload as a record and reports whether a reader consumed it exactly.
const char* AllRead(CFile& file, bool bRead)
{
    // The file's own state counts besides the reader's result, so a read that failed without being
    // reported still refuses the record.
    if (!bRead || !file.Ok()) return "record does not read";
    if (file.GetBytesLeft() != 0) return "bytes after the record";
    return nullptr;
}

SPayload CheckPlayers(const SCheck& c)
{
    CFile file;
    file.OpenMemory(c.m_pBody, c.m_nBody);
    CMultiPlayerInfoPtrList list;
    // ReadChecked gives null for success, so AllRead below has just the file state and leftover
    // bytes to judge.
    if (const char* pszWhy = list.ReadChecked(file)) return Refuse(pszWhy);
    if (const char* pszWhy = AllRead(file, true)) return Refuse(pszWhy);
    return {list.GetCount(), nullptr};
}

SPayload CheckClosedSlots(const SCheck& c)
{
    CFile file;
    file.OpenMemory(c.m_pBody, c.m_nBody);
    int32_t nVersion = 0;
    int nCount = 0;
    if (!file.ReadValue(nVersion) || nVersion != 1) return Refuse("closed-slot list version not 1");
    if (!file.ReadCount(nCount, 4)) return Refuse("closed-slot count beyond the bytes");
    if (nCount > NETMSG_MAX_CLOSED_SLOTS) return Refuse("more than two closed slots");
    for (int i = 0; i < nCount; ++i) {
        // Starts outside the accepted range, so an entry left unset by its read is refused instead
        // of passing as slot 0.
        int32_t nSlot = -1;
        file.ReadValue(nSlot);
        if (nSlot < 0 || nSlot > 1) return Refuse("closed slot not 0 or 1");
    }
    if (const char* pszWhy = AllRead(file, true)) return Refuse(pszWhy);
    return {nCount, nullptr};
}

SPayload CheckGenerals(const SCheck& c)
{
    if (c.m_nSlot < 0) return Refuse("sender has no slot");
    if (c.m_nBody < 8) return Refuse("person list cut short");
    // The count is taken from bytes 4 to 7 ahead of the real reading, so a huge count is refused
    // before the list creates any person.
    const int32_t nCount = Int32At(c.m_pBody + 4);
    if (nCount < 0 || nCount > NETMSG_MAX_GENERALS) return Refuse("person count not 0..12");
    CFile file;
    file.OpenMemory(c.m_pBody, c.m_nBody);
    CPersonList persons;
    const bool bRead = persons.Read(file, false);
    // Taken before the list is cleared, since the count would be lost afterwards. Clearing comes
    // before the verdict, so refused and accepted lists both pass through it.
    const int nRead = static_cast<int>(persons.size());
    persons.Clear(true);
    if (const char* pszWhy = AllRead(file, bRead)) return Refuse(pszWhy);
    return {nRead, nullptr};
}

SPayload CheckBattleInfo(const SCheck& c)
{
    CFile file;
    file.OpenMemory(c.m_pBody, c.m_nBody);
    CBattleInfo info;
    const bool bRead = info.Read(file, true);
    if (const char* pszWhy = AllRead(file, bRead)) return Refuse(pszWhy);
    // An empty payload result has no reason and so means accepted, with count 0.
    return {};
}

SPayload CheckFormationSet(const SCheck& c)
{
    CFile file;
    file.OpenMemory(c.m_pBody, c.m_nBody);
    CFormationSet set;
    const bool bRead = set.Read(file);
    if (const char* pszWhy = AllRead(file, bRead)) return Refuse(pszWhy);
    return {};
}

SPayload CheckFrame(const SCheck& c)
{
    // The host's frame is the merged one, with every army's orders; a joiner sends its own only.
    const bool bMerged = c.m_eSender == ENetRole::Host;
    // Must come before the shift below, which is undefined for a negative army.
    if (!bMerged && (c.m_nArmy < 0 || c.m_nArmy > COrderInformation::MAX_ARMY_SLOT))
        return Refuse("sender has no army");
    // One bit per army slot whose orders the frame may hold: a joiner with army 2 gets 1 << 2 = 4,
    // so orders for other armies are outside its mask.
    const unsigned nSlots = bMerged ? ORDER_ALL_SLOTS : 1u << c.m_nArmy;
    CFile file;
    file.OpenMemory(c.m_pBody, c.m_nBody);
    CMultiBttlFrameData frame;
    if (const char* pszWhy = frame.ReadChecked(file, nSlots, bMerged)) return Refuse(pszWhy);
    if (const char* pszWhy = AllRead(file, true)) return Refuse(pszWhy);
    return {frame.m_Orders.GetCount(), nullptr};
}

SPayload CheckFrameRequest(const SCheck& c)
{
    // Four bytes are certain here, because the catalogue's size of 5 was compared before the
    // payload check.
    const int32_t nFrame = Int32At(c.m_pBody);
    if (nFrame < 0) return Refuse("negative frame");
    return {nFrame, nullptr};
}

SPayload CheckAck(const SCheck& c)
{
    if (c.m_nSlot < 0) return Refuse("sender has no slot");
    const uint8_t nType = c.m_pBody[0];
    // The range test must stay first, as the type indexes the catalogue. An acknowledgement of an
    // acknowledgement is refused too, its own row not being marked as acknowledged.
    if (nType >= NETMSG_TYPE_COUNT || !NETMSG_CATALOGUE[nType].m_bAcknowledged)
        return Refuse("acknowledges a type never acknowledged");
    return {nType, nullptr};
}

SPayload CheckEscMenu(const SCheck& c)
{
    if (c.m_pBody[0] > 1) return Refuse("escape-menu value not 0 or 1");
    return {c.m_pBody[0], nullptr};
}

size_t ChatBytes(ENetMode eMode)
{
    switch (eMode) {
    case ENetMode::Lobby: return NETMSG_CHAT_BYTES_LOBBY;
    case ENetMode::Deploy: return NETMSG_CHAT_BYTES_DEPLOY;
    case ENetMode::Battle: break;
    }
    return NETMSG_CHAT_BYTES_BATTLE;
}

SPayload CheckChat(const SCheck& c)
{
    // Adds the type byte back to compare whole sizes: a lobby line has 402 body bytes, and 403 is
    // 1 + 2 x 201. A chat message of the type byte alone also ends here.
    if (c.m_nBody + 1 != ChatBytes(c.m_eMode)) return Refuse("chat line not of the mode's size");
    const size_t nUnits = c.m_nBody / 2;
    // The index of the first two-byte zero is the line's length, so a line starting with zero
    // counts 0 characters. What follows the zero is not looked at; a battle line holds at most 255
    // characters before it.
    for (size_t i = 0; i < nUnits; ++i)
        if (c.m_pBody[2 * i] == 0 && c.m_pBody[2 * i + 1] == 0) return {static_cast<int>(i), nullptr};
    return Refuse("chat line without its zero");
}

SPayload CheckChecksums(const SCheck& c)
{
    if (c.m_nBody < 8) return Refuse("checksums cut short");
    const int32_t nFirst = Int32At(c.m_pBody);
    const int32_t nCount = Int32At(c.m_pBody + 4);
    if (nFirst < 0) return Refuse("negative first frame");
    // Limits the count before it is converted to size_t, where a negative one would turn into a
    // huge number.
    if (nCount < 1 || nCount > NETMSG_MAX_CHECKSUM_FRAMES) return Refuse("checksum count not 1..16");
    // Three frames need 8 + 24 = 32 body bytes; the reason's 9 includes the type byte.
    if (c.m_nBody != 8 + 8 * static_cast<size_t>(nCount)) return Refuse("size not 9 + 8 x count");
    return {nCount, nullptr};
}

SPayload CheckPayload(uint8_t nType, const SCheck& c)
{
    switch (nType) {
    case NETMSG_COMPUTER_PLAYERS:
    case NETMSG_HUMAN_PLAYERS: return CheckPlayers(c);
    case NETMSG_CLOSED_SLOTS: return CheckClosedSlots(c);
    case NETMSG_GENERALS: return CheckGenerals(c);
    case NETMSG_BATTLE_INFO: return CheckBattleInfo(c);
    case NETMSG_FORMATION_SET: return CheckFormationSet(c);
    case NETMSG_FRAME_DATA: return CheckFrame(c);
    case NETMSG_FRAME_REQUEST: return CheckFrameRequest(c);
    case NETMSG_ACK: return CheckAck(c);
    case NETMSG_ESC_MENU: return CheckEscMenu(c);
    case NETMSG_CHAT: return CheckChat(c);
    case NETMSG_FRAME_CHECKSUMS: return CheckChecksums(c);
    // Reached by the types that consist of the type byte alone, such as NETMSG_LOADED. A new type
    // with a payload needs its own case, or its content is accepted unread.
    default: return {};
    }
}

}  // namespace

SNetMsgCheck NETMSG_Check(const uint8_t* pData, size_t nSize, ENetMode eMode, ENetRole eSender, int nSenderSlot,
                          int nSenderArmy)
{
    // Starts as refused, so an early return needs to set just the reason.
    SNetMsgCheck result;
    if (pData == nullptr || nSize == 0) {
        result.m_pszReason = "empty message";
        return result;
    }
    // Stored before any test of the type, so that the log can name an unknown one.
    result.m_nType = pData[0];
    if (result.m_nType >= NETMSG_TYPE_COUNT || NETMSG_CATALOGUE[result.m_nType].m_nModes == 0) {
        result.m_pszReason = "unknown type";
        return result;
    }
    const SNetMsgInfo& info = NETMSG_CATALOGUE[result.m_nType];
    // Comes before the size and sender tests, so a late message of another mode is not reported as
    // bad input: NETMSG_START (mode 1) arriving in battle (4) gives 1 & 4 = 0.
    if ((info.m_nModes & static_cast<uint8_t>(eMode)) == 0) {
        result.m_eResult = ENetCheck::OtherMode;
        return result;
    }
    if (nSenderSlot < -1 || nSenderSlot > 1) {
        result.m_pszReason = "sender slot not -1..1";
        return result;
    }
    if (info.m_nSize != 0 && nSize != info.m_nSize) {
        result.m_pszReason = "size not the type's";
        return result;
    }
    // Chat is exempt because CheckChat compares its exact size and gives its own reason.
    if (info.m_nSize == 0 && nSize < 2 && result.m_nType != NETMSG_CHAT) {
        result.m_pszReason = "record missing";
        return result;
    }
    if (info.m_bHostOnly && eSender != ENetRole::Host) {
        result.m_pszReason = "only the host sends it";
        return result;
    }
    const SCheck check{pData + 1, nSize - 1, eMode, eSender, nSenderSlot, nSenderArmy};
    const SPayload payload = CheckPayload(static_cast<uint8_t>(result.m_nType), check);
    if (payload.m_pszReason != nullptr) {
        result.m_pszReason = payload.m_pszReason;
        return result;
    }
    result.m_eResult = ENetCheck::Accepted;
    result.m_nCount = payload.m_nCount;
    return result;
}

void NETMSG_LogRefused(const SNetMsgCheck& check, uint32_t nSenderId)
{
    // Messages of another mode are dropped silently, so they stop here together with accepted
    // ones.
    if (check.m_eResult != ENetCheck::Refused) return;
    LOG_Write(LOG_LEVEL_BAD_INPUT, "Network message from player %u, type %d: %s\n", nSenderId, check.m_nType,
              check.m_pszReason != nullptr ? check.m_pszReason : "refused");
}

const char* NETMSG_ModeName(ENetMode eMode)
{
    switch (eMode) {
    case ENetMode::Lobby: return "lobby";
    case ENetMode::Deploy: return "deploy";
    case ENetMode::Battle: break;
    }
    return "battle";
}
