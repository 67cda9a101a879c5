// datatool netpeer: a network peer for loopback tests. "host" hosts a session as the lobby does
// (session "netpeer", battlefield "field", money 5000), checks every message as the lobby does and
// acknowledges the tracked ones; "join" finds and joins a host, sends each file as a message and
// sends the tracked ones again until acknowledged.
#include "Commands.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "MainCode/Multiplayer/MultiplayerGameInfo.h"
#include "MainCode/Multiplayer/NetAckSender.h"
#include "MainCode/Multiplayer/NetMessageCatalogue.h"
#include "MainCode/Shell/DPlayManager.h"
#include "MainCode/Shell/GameVersion.h"

namespace {

// Upper limit of the host's SECONDS argument.
constexpr int MAX_SECONDS = 600;
// How long the joiner goes on sending unacknowledged messages before it gives up.
constexpr int JOIN_RESEND_SECONDS = 12;
// What the lobby sends again until acknowledged, in its order.
const std::initializer_list<uint8_t> LOBBY_TRACKED = {3, 0, 1, 2, 12, 13};

// Shared by the main flow and the session's handler, which reaches it through g_pPeer. The
// counters are atomic and m_Games is used under m_Mutex, because messages are handled while the
// main flow sleeps or polls.
struct SPeerState {
    CDPlayManager m_Manager;
    std::atomic<uint32_t> m_nLocalId{0};
    std::atomic<int> m_nPlayers{0};
    std::atomic<int> m_nReceived{0};
    std::atomic<int> m_nAccepted{0};
    std::atomic<int> m_nDropped{0};
    std::mutex m_Mutex;
    // Starting money by the host's address text, so several answers from one host make a single
    // entry.
    std::map<std::string, int> m_Games;
    CNetAckSender m_Sender{LOBBY_TRACKED};
    bool m_bHost = false;
};

// PeerHandler ignores its context argument and finds the state here. It must be set for as long as
// the session can call the handler.
SPeerState* g_pPeer = nullptr;

bool IsLobbyTracked(uint8_t nType)
{
    for (uint8_t n : LOBBY_TRACKED)
        if (n == nType) return true;
    return false;
}

// Runs the lobby's check on one message, then either counts it as dropped or accepts it and
// acknowledges it where needed. Received is thus the sum of accepted and dropped.
void HandleReceive(const NetMsgReceive& receive)
{
    SPeerState& peer = *g_pPeer;
    ++peer.m_nReceived;
    // The host is slot 0 and army 0, the joiner slot 1 and army 1.
    const ENetRole eSender = peer.m_bHost ? ENetRole::Joiner : ENetRole::Host;
    // The sender is the opposite side, so a host checks against slot 1 and a joiner against slot
    // 0. The same number is passed as slot and as army.
    const int nSlot = peer.m_bHost ? 1 : 0;
    const SNetMsgCheck check =
        NETMSG_Check(receive.m_pReceiveData, receive.m_dwReceiveDataSize, ENetMode::Lobby, eSender, nSlot, nSlot);
    if (check.m_eResult != ENetCheck::Accepted) {
        ++peer.m_nDropped;
        // A message of another mode is only counted as dropped, while a refused one is also logged
        // and printed with its reason.
        if (check.m_eResult == ENetCheck::Refused) {
            NETMSG_LogRefused(check, receive.m_nSenderId);
            std::printf("netpeer dropped player %u type %d: %s\n", receive.m_nSenderId, check.m_nType, check.m_pszReason);
            std::fflush(stdout);
        }
        return;
    }
    ++peer.m_nAccepted;
    const uint8_t nType = static_cast<uint8_t>(check.m_nType);
    // In an acknowledgement the check's count is the type being acknowledged. It goes to the
    // sender and is not acknowledged in turn, so two peers cannot answer each other without end.
    if (nType == NETMSG_ACK) {
        peer.m_Sender.OnAck(nSlot, static_cast<uint8_t>(check.m_nCount));
        return;
    }
    // A generals message with a count of 0 is accepted but gets no acknowledgement, although its
    // type may be tracked.
    if (!IsLobbyTracked(nType) || (nType == NETMSG_GENERALS && check.m_nCount == 0)) return;
    // An acknowledgement is two bytes, its own type and the type it answers, and goes only to the
    // player who sent the message.
    const uint8_t ack[2] = {NETMSG_ACK, nType};
    peer.m_Manager.SendDirectPlayMessageToThisPlayer(receive.m_nSenderId, ack, sizeof ack);
}

// Answers without a description, or with one that does not read as game information, are ignored,
// so m_Games holds readable games only.
void NoteGame(const NetMsgEnumHostsResponse& response)
{
    if (response.m_pApplicationDescription == nullptr) return;
    CMultiplayerGameInfo game;
    const std::vector<uint8_t>& data = response.m_pApplicationDescription->m_AppReservedData;
    if (!game.ReadFromBuffer(data.data(), static_cast<int>(data.size()))) return;
    // The lock is taken after the parsing and covers just the write to the map.
    std::lock_guard lock(g_pPeer->m_Mutex);
    g_pPeer->m_Games[response.m_AddressSender.ToText()] = game.m_nStartingMoney;
}

HRESULT PeerHandler(void*, uint32_t dwMessageId, void* pMessage)
{
    switch (dwMessageId) {
    case NET_MSGID_RECEIVE: HandleReceive(*static_cast<const NetMsgReceive*>(pMessage)); break;
    case NET_MSGID_CREATE_PLAYER: {
        const auto* pCreate = static_cast<const NetMsgCreatePlayer*>(pMessage);
        NetPlayerInfo info;
        // Our own player is announced too. The local flag keeps it out of m_nPlayers, which
        // therefore counts the others; a failed lookup is counted as another player.
        if (g_pPeer->m_Manager.GetPeerInfo(pCreate->m_nPlayerId, info) >= 0 && (info.m_dwPlayerFlags & NET_PLAYER_LOCAL) != 0)
            g_pPeer->m_nLocalId = pCreate->m_nPlayerId;
        else
            ++g_pPeer->m_nPlayers;
        break;
    }
    case NET_MSGID_ENUM_HOSTS_RESPONSE: NoteGame(*static_cast<const NetMsgEnumHostsResponse*>(pMessage)); break;
    default: break;
    }
    return S_OK;
}

// The whole text must be a number: "12x" stops at the x and is refused, "600" passes and "601"
// does not. A number too large for long is clamped by strtol and fails the upper limit. nSeconds
// is written only on success.
bool ParseSeconds(const char* pszText, int& nSeconds)
{
    char* pEnd = nullptr;
    const long n = std::strtol(pszText, &pEnd, 10);
    if (*pszText == 0 || *pEnd != 0 || n < 1 || n > MAX_SECONDS) return false;
    nSeconds = static_cast<int>(n);
    return true;
}

// Each char becomes one UTF-16 unit without any decoding, which is enough for ASCII text such as
// ports and addresses.
std::u16string Wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

int RunHost(SPeerState& peer, const char* pszPort, const char* pszSeconds)
{
    uint16_t nPort = 0;
    int nSeconds = 0;
    if (!CDPlayManager::PortFromText(Wide(pszPort), nPort)) return DATATOOL_Fail("port '%s' is not 1..65535", pszPort);
    if (!ParseSeconds(pszSeconds, nSeconds)) return DATATOOL_Fail("seconds '%s' are not 1..%d", pszSeconds, MAX_SECONDS);
    // Set before the session opens, because HandleReceive derives the sender's role and slot from
    // it from the first message on.
    peer.m_bHost = true;
    CMultiplayerGameInfo game;
    game.m_strVersionText = GAME_VERSION_TEXT;
    game.m_strBattlefieldName = "field";
    game.m_nStartingMoney = 5000;
    // The buffer is sized and written from the filled-in game, so the fields have to be set above
    // these calls.
    std::vector<uint8_t> description(static_cast<size_t>(game.GetWriteSize()));
    game.WriteToBuffer(description.data(), static_cast<int>(description.size()));
    const HRESULT hr = peer.m_Manager.HostSession(GAME_APPLICATION_GUID, u"netpeer", u"netpeer", CDPlayManager::MAX_PLAYERS,
                                                  description, description, nPort, true);
    if (hr < 0) return DATATOOL_Fail("cannot host on port %u (%08X)", nPort, static_cast<unsigned>(hr));
    std::printf("netpeer hosting port %u\n", nPort);
    // Output to a pipe is buffered, so without the flush this line could stay unseen until the
    // sleep is over.
    std::fflush(stdout);
    // Nothing is done here meanwhile; joins and messages are dealt with in PeerHandler.
    std::this_thread::sleep_for(std::chrono::seconds(nSeconds));
    // The session is closed before the counters are printed, so the line gives the totals of the
    // finished session.
    peer.m_Manager.Close();
    std::printf("netpeer host players=%d received=%d accepted=%d dropped=%d\n", peer.m_nPlayers.load(),
                peer.m_nReceived.load(), peer.m_nAccepted.load(), peer.m_nDropped.load());
    return 0;
}

// Fails on an unreadable, empty or overlong file. A message that passes has at least one byte,
// which RunJoin needs when it reads the type from message[0].
bool ReadMessage(const char* pszPath, std::vector<uint8_t>& bytes)
{
    std::ifstream in(pszPath, std::ios::binary);
    if (!in) return false;
    char c = 0;
    while (in.get(c)) {
        if (bytes.size() >= NET_MAX_MESSAGE) return false;
        bytes.push_back(static_cast<uint8_t>(c));
    }
    return !bytes.empty();
}

// Looks for the host, joins it, sends each file once and then repeats the tracked types until they
// are acknowledged or the time is up.
int RunJoin(SPeerState& peer, const char* pszTarget, int nFiles, char** ppszFiles)
{
    // The text is split at its last colon. An empty port after it is refused below by its own
    // test.
    const char* pszColon = std::strrchr(pszTarget, ':');
    uint16_t nPort = 0;
    CNetAddress address;
    if (pszColon == nullptr || !CDPlayManager::PortFromText(Wide(pszColon + 1), nPort) || pszColon[1] == 0 ||
        !CDPlayManager::AddressFromText(Wide(std::string(pszTarget, pszColon)), nPort, address))
        return DATATOOL_Fail("'%s' is not ADDRESS:PORT", pszTarget);
    // All files are read before the network is used, so a bad one ends the command without
    // joining. The vector must not change afterwards, as tracked keeps pointers to its elements.
    std::vector<std::vector<uint8_t>> messages(static_cast<size_t>(nFiles));
    for (int i = 0; i < nFiles; ++i)
        if (!ReadMessage(ppszFiles[i], messages[static_cast<size_t>(i)]))
            return DATATOOL_Fail("'%s' is not a message (empty, unreadable or longer than %zu bytes)", ppszFiles[i],
                                 NET_MAX_MESSAGE);
    const std::string addressText = address.ToText();
    const std::u16string hostText = Wide(addressText.substr(0, addressText.find(':')));
    // Waits at most 30 times 100 ms, about 3 seconds, for a first answer. The search only feeds
    // the games figure; the join is tried even when nothing was found.
    if (peer.m_Manager.EnumHosts(GAME_APPLICATION_GUID, hostText.c_str(), nPort) >= 0)
        for (int i = 0; i < 30; ++i) {
            {
                // The inner block releases the lock before the sleep, so NoteGame can add a game
                // meanwhile.
                std::lock_guard lock(peer.m_Mutex);
                if (!peer.m_Games.empty()) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    peer.m_Manager.CancelEnumHosts();
    const HRESULT hr =
        peer.m_Manager.JoinSession(GAME_APPLICATION_GUID, address, u"netpeer", CDPlayManager::JOIN_TIMEOUT_MS, {});
    if (hr < 0) return DATATOOL_Fail("cannot join %s (%08X)", addressText.c_str(), static_cast<unsigned>(hr));
    int nSent = 0;
    // Keyed by type, so when two files have the same tracked type the later one is repeated and
    // the pair counts as one in acked.
    std::map<uint8_t, const std::vector<uint8_t>*> tracked;
    for (const std::vector<uint8_t>& message : messages) {
        const uint32_t nSize = static_cast<uint32_t>(message.size());
        if (IsLobbyTracked(message[0])) {
            nSent += peer.m_Sender.Send(&peer.m_Manager, -1, NET_ID_ALL_PLAYERS, message) ? 1 : 0;
            // Entered even when the first Send reports failure, so the loop below still waits for
            // this type.
            tracked[message[0]] = &message;
        } else if (peer.m_Manager.SendDirectPlayMessageToAllPlayers(message.data(), nSize) >= 0) {
            ++nSent;
        }
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(JOIN_RESEND_SECONDS);
    int nAcked = 0;
    while (std::chrono::steady_clock::now() < end) {
        // Counted afresh on each pass. With no tracked messages 0 equals 0 and the loop ends at
        // once. Slot 0 is the host, under which HandleReceive records its acknowledgements.
        nAcked = 0;
        for (const auto& [nType, pMessage] : tracked) nAcked += peer.m_Sender.IsAcknowledged(nType, 0) ? 1 : 0;
        if (nAcked == static_cast<int>(tracked.size())) break;
        // The count test keeps types without a file away from operator[], which would insert a
        // null pointer that is then dereferenced.
        for (uint8_t nType : peer.m_Sender.GetDue(0))
            if (tracked.count(nType) != 0) peer.m_Sender.Send(&peer.m_Manager, -1, NET_ID_ALL_PLAYERS, *tracked[nType]);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    size_t nGames = 0;
    {
        // The session is still open here, so the handler may be adding a game.
        std::lock_guard lock(peer.m_Mutex);
        nGames = peer.m_Games.size();
    }
    peer.m_Manager.Close();
    std::printf("netpeer join games=%zu sent=%d acked=%d\n", nGames, nSent, nAcked);
    // A message left unacknowledged does not change the exit code and shows only in the printed
    // figures.
    return 0;
}

}  // namespace

int DATATOOL_NetPeer(int argc, char** argv)
{
    const char* pszUsage = "usage: datatool netpeer host PORT SECONDS | join ADDRESS:PORT FILE...";
    if (argc < 3) return DATATOOL_Fail("%s", pszUsage);
    const bool bHost = std::strcmp(argv[0], "host") == 0;
    // The host takes exactly a port and a time, while join takes an address and at least one file.
    if ((bHost && argc != 3) || (!bHost && std::strcmp(argv[0], "join") != 0)) return DATATOOL_Fail("%s", pszUsage);
    SPeerState peer;
    // Must come before InitDirectPlay, since the handler uses the pointer without a test.
    g_pPeer = &peer;
    if (peer.m_Manager.InitDirectPlay(PeerHandler) < 0) return DATATOOL_Fail("the network session cannot start");
    const int nResult = bHost ? RunHost(peer, argv[1], argv[2]) : RunJoin(peer, argv[1], argc - 2, argv + 2);
    // RunHost and RunJoin can return early without closing the session. It has to be closed before
    // g_pPeer is cleared, or a late message would reach a null pointer.
    peer.m_Manager.Close();
    g_pPeer = nullptr;
    return nResult;
}
