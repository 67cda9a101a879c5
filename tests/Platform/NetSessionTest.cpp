// Tests of the network session on 127.0.0.1: host search, joining, players, ordered delivery through
// the host, leaving, kept buffers, refused and malformed input, and closing while messages arrive.
#include "NetRecorder.h"

#include "Platform/NetLog.h"
#include "Platform/NetSession.h"
#include "Platform/NetWire.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace {

using Bytes = std::vector<uint8_t>;

// The application guid that the hosts announce and that Join uses by default. Tests of a mismatch
// pass another one, such as NET_TestGuid(2) or NET_TestGuid(9).
const NetGuid APP = NET_TestGuid(1);

// One session with its recorder, its handler installed.
struct SPeer {
    // The recorder is declared before the session because members are destroyed in reverse order.
    // The session goes first, so the recorder it was given as context outlives it.
    CNetRecorder m_Recorder;
    CNetSession m_Session;

    // The check is an EXPECT because gtest's ASSERT macros return from the function, which a
    // constructor does not allow.
    SPeer() { EXPECT_EQ(m_Session.Initialize(&m_Recorder, CNetRecorder::Handler), S_OK); }

    // Hosts on a free port of 127.0.0.1's machine and returns the address to reach it.
    CNetAddress Host(uint32_t dwMaxPlayers, uint32_t dwFlags = 0, const char16_t* pszName = u"Host")
    {
        // The name and data are set before hosting so that the host's own player carries them; the
        // joining test reads "Host" and {9} back on the other side.
        m_Session.SetPeerInfo(pszName, {9});
        NetAppDesc desc;
        desc.m_guidApplication = APP;
        desc.m_dwMaxPlayers = dwMaxPlayers;
        desc.m_dwFlags = dwFlags;
        desc.m_strSessionName = u"Session A";
        desc.m_AppReservedData = {1, 2, 3};
        EXPECT_EQ(m_Session.Host(desc, 0), S_OK);
        // The host's own player is the first CREATE_PLAYER in its recorder. That is why tests wait
        // for a count of 2 when they want to see the first joiner arrive.
        EXPECT_TRUE(m_Recorder.WaitForCount(NET_MSGID_CREATE_PLAYER, 1));
        // Hosting with port 0 leaves the choice of port open, so the real one has to be read back
        // from the session.
        return CNetAddress::Loopback(m_Session.GetLocalPort());
    }

    // Joins and waits for the connect to complete; its result.
    HRESULT Join(const CNetAddress& address, const char16_t* pszName, const NetGuid& guid = APP)
    {
        m_Session.SetPeerInfo(pszName, {7, 7});
        // Counted before Connect, since the completion may be recorded before Connect even
        // returns. It also lets one peer join twice: the second attempt starts from 1 and waits
        // for 2 instead of taking the old result for its own.
        const size_t nBefore = m_Recorder.Count(NET_MSGID_CONNECT_COMPLETE);
        EXPECT_EQ(m_Session.Connect(guid, address), NET_S_PENDING);
        // E_FAIL here means that no result came within 6 seconds; a refusal by the host comes back
        // as the recorded m_hr.
        if (!m_Recorder.WaitForCount(NET_MSGID_CONNECT_COMPLETE, nBefore + 1, 6000)) return E_FAIL;
        return m_Recorder.RecordsOf(NET_MSGID_CONNECT_COMPLETE).back().m_hr;
    }

    std::vector<SNetRecord> Received() { return m_Recorder.RecordsOf(NET_MSGID_RECEIVE); }
};

// Fills byte i with nIndex * 31 + i, cut to 8 bits, so that the content tells which message it is.
// Message(1, 10) starts with 31 and Message(2, 20) with 62. As 31 is odd, any 256 consecutive
// indexes give different first bytes, so even one-byte messages can be told apart.
Bytes Message(int nIndex, size_t nSize)
{
    Bytes bytes(nSize);
    for (size_t i = 0; i < nSize; ++i) bytes[i] = static_cast<uint8_t>(nIndex * 31 + i);
    return bytes;
}

// Lines the session logged, for the duration of a test.
class CLogCapture {
public:
    CLogCapture()
    {
        // The pointer is set before the handler is installed, because a line may be logged from
        // another thread at once and the handler uses the pointer without a check. The destructor
        // undoes the two steps in reverse order.
        s_pCapture = this;
        NET_SetLogHandler(&CLogCapture::Handler);
    }
    ~CLogCapture()
    {
        NET_SetLogHandler(nullptr);
        s_pCapture = nullptr;
    }
    // Waits until a NET_LOG_BAD_INPUT line contains the given text, and returns false on timeout.
    // The condition goes through all the lines kept so far, so a line logged before the call
    // counts too. Lines of other kinds are stored but do not match.
    bool WaitForLine(const std::string& part, int nMs = 3000)
    {
        std::unique_lock lock(m_Mutex);
        return m_Changed.wait_for(lock, std::chrono::milliseconds(nMs), [&] {
            for (const auto& [nKind, line] : m_Lines)
                if (nKind == NET_LOG_BAD_INPUT && line.find(part) != std::string::npos) return true;
            return false;
        });
    }

private:
    // Runs on whichever thread logs the line, hence the lock. The text is stored as a std::string,
    // so the caller's buffer is not needed afterwards.
    static void Handler(int nKind, const char* pszText)
    {
        std::lock_guard lock(s_pCapture->m_Mutex);
        s_pCapture->m_Lines.emplace_back(nKind, pszText);
        s_pCapture->m_Changed.notify_all();
    }
    // The handler receives no context argument, so this pointer leads it to the instance. It holds
    // one capture, which means that two must not exist at the same time.
    static inline CLogCapture* s_pCapture = nullptr;
    // Guards m_Lines, which the logging threads fill while the test thread searches it.
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::vector<std::pair<int, std::string>> m_Lines;
};

// A plain UDP socket on 127.0.0.1 for hand-made datagrams.
class CRawSocket {
public:
    // The socket is not bound; the system gives it a local port at the first send.
    CRawSocket() : m_fd(socket(AF_INET, SOCK_DGRAM, 0)) {}
    ~CRawSocket() { close(m_fd); }
    void SendTo(const CNetAddress& address, const Bytes& bytes) const
    {
        sockaddr_in target{};
        target.sin_family = AF_INET;
        // The host goes in as it is, already in network byte order, while the port is a plain
        // number and needs htons. The result of sendto is not looked at: a datagram that fails to
        // go out shows up as a missing log line in the test.
        target.sin_addr.s_addr = address.GetHost();
        target.sin_port = htons(address.GetPort());
        sendto(m_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&target), sizeof target);
    }

private:
    int m_fd;
};

}  // namespace

TEST(NetSession, HostSearchFindsTheHostAndAsksAgainUntilCancelled)
{
    SPeer host;
    const CNetAddress address = host.Host(2);
    SPeer searcher;
    ASSERT_EQ(searcher.m_Session.EnumHosts(APP, address), S_OK);
    // There was one EnumHosts call, so the second answer shows that the search repeats its
    // question by itself.
    ASSERT_TRUE(searcher.m_Recorder.WaitForCount(NET_MSGID_ENUM_HOSTS_RESPONSE, 2));

    const SNetRecord answer = searcher.m_Recorder.RecordsOf(NET_MSGID_ENUM_HOSTS_RESPONSE).front();
    EXPECT_EQ(answer.m_Address, address);
    EXPECT_EQ(answer.m_Desc.m_strSessionName, u"Session A");
    // The parentheses around the braced list are needed: without them the preprocessor would split
    // the macro's arguments at the commas.
    EXPECT_EQ(answer.m_Desc.m_AppReservedData, Bytes({1, 2, 3}));
    EXPECT_EQ(answer.m_Desc.m_guidApplication, APP);
    // SPeer::Host sets no instance guid, so the session has to supply one when it starts hosting.
    EXPECT_NE(answer.m_Desc.m_guidInstance, NetGuid{});
    EXPECT_EQ(answer.m_Desc.m_dwMaxPlayers, 2u);
    // The host itself counts as a player, so a session that nobody has joined reports 1.
    EXPECT_EQ(answer.m_Desc.m_dwCurrentPlayers, 1u);
    const SNetRecord query = host.m_Recorder.RecordsOf(NET_MSGID_ENUM_HOSTS_QUERY).front();
    EXPECT_EQ(query.m_Address, CNetAddress::Loopback(searcher.m_Session.GetLocalPort()));

    searcher.m_Session.CancelEnumHosts();
    // The count is taken after the cancel, so answers that arrived up to then are not held against
    // it. The wait below is meant to time out: one more answer within 1.3 seconds fails the test.
    const size_t nAnswers = searcher.m_Recorder.Count(NET_MSGID_ENUM_HOSTS_RESPONSE);
    EXPECT_FALSE(searcher.m_Recorder.WaitForCount(NET_MSGID_ENUM_HOSTS_RESPONSE, nAnswers + 1, 1300));
}

TEST(NetSession, HostSearchGetsNoAnswerFromARefusingHostOrAnotherApplication)
{
    SPeer refusing;
    // Set before Host so that it already applies to the first query. It refuses host queries
    // alone, as the messages that hosting itself causes still need S_OK.
    refusing.m_Recorder.m_fnAnswer = [](uint32_t dwId, void*) {
        return dwId == NET_MSGID_ENUM_HOSTS_QUERY ? E_FAIL : S_OK;
    };
    const CNetAddress refusingAddress = refusing.Host(2);
    SPeer other;
    const CNetAddress otherAddress = other.Host(2);

    SPeer searcher1, searcher2;
    ASSERT_EQ(searcher1.m_Session.EnumHosts(APP, refusingAddress), S_OK);
    ASSERT_EQ(searcher2.m_Session.EnumHosts(NET_TestGuid(2), otherAddress), S_OK);
    // A missing answer can't be waited for directly. Once the second query has reached the
    // refusing host, an answer to the first would have had time to arrive, and the zero counts
    // below mean something.
    EXPECT_TRUE(refusing.m_Recorder.WaitForCount(NET_MSGID_ENUM_HOSTS_QUERY, 2));
    EXPECT_EQ(searcher1.m_Recorder.Count(NET_MSGID_ENUM_HOSTS_RESPONSE), 0u);
    EXPECT_EQ(searcher2.m_Recorder.Count(NET_MSGID_ENUM_HOSTS_RESPONSE), 0u);
    // A query for another application is dropped inside the session; the host's handler does not
    // get to see it.
    EXPECT_EQ(other.m_Recorder.Count(NET_MSGID_ENUM_HOSTS_QUERY), 0u);
}

TEST(NetSession, JoiningCreatesEveryPlayerWithNameFlagsAndData)
{
    SPeer host;
    const CNetAddress address = host.Host(2);
    SPeer joiner;
    ASSERT_EQ(joiner.Join(address, u"Joiner"), S_OK);

    const uint32_t nHostId = host.m_Session.GetLocalPlayerId();
    const uint32_t nJoinerId = joiner.m_Session.GetLocalPlayerId();
    ASSERT_NE(nJoinerId, 0u);
    ASSERT_NE(nJoinerId, nHostId);
    // The joiner learns of itself first, then of the host, and only then of the connect's result.
    const std::vector<SNetRecord> records = joiner.m_Recorder.Records();
    // Join returns after the connect has completed, so these three records are everything the
    // joiner has been told. An extra or repeated message would fail here.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].m_dwId, NET_MSGID_CREATE_PLAYER);
    EXPECT_EQ(records[0].m_nPlayer, nJoinerId);
    EXPECT_EQ(records[1].m_nPlayer, nHostId);
    EXPECT_EQ(records[2].m_dwId, NET_MSGID_CONNECT_COMPLETE);

    NetPlayerInfo info;
    ASSERT_EQ(joiner.m_Session.GetPlayerInfo(nHostId, info), S_OK);
    EXPECT_EQ(info.m_strName, u"Host");
    // Braces make this a vector with the single byte 9, whereas Bytes(9) would be nine zero bytes.
    EXPECT_EQ(info.m_Data, Bytes{9});
    // Flags depend on who is asking. The joiner sees HOST on the host and LOCAL on itself, while
    // the host sees LOCAL and HOST on itself and no flag on the joiner.
    EXPECT_EQ(info.m_dwPlayerFlags, NET_PLAYER_HOST);
    ASSERT_EQ(joiner.m_Session.GetPlayerInfo(nJoinerId, info), S_OK);
    EXPECT_EQ(info.m_dwPlayerFlags, NET_PLAYER_LOCAL);

    // The joiner's connect may complete before the host's recorder holds the new player, so the
    // host side needs a wait of its own.
    ASSERT_TRUE(host.m_Recorder.WaitForCount(NET_MSGID_CREATE_PLAYER, 2));
    // The handler is asked about a joiner with the name and address already filled in, so it can
    // decide on them.
    const SNetRecord indicate = host.m_Recorder.RecordsOf(NET_MSGID_INDICATE_CONNECT).front();
    EXPECT_EQ(indicate.m_Info.m_strName, u"Joiner");
    EXPECT_EQ(indicate.m_Address, CNetAddress::Loopback(joiner.m_Session.GetLocalPort()));
    ASSERT_EQ(host.m_Session.GetPlayerInfo(nJoinerId, info), S_OK);
    EXPECT_EQ(info.m_strName, u"Joiner");
    EXPECT_EQ(info.m_Data, Bytes({7, 7}));
    EXPECT_EQ(info.m_dwPlayerFlags, 0u);
    ASSERT_EQ(host.m_Session.GetPlayerInfo(nHostId, info), S_OK);
    EXPECT_EQ(info.m_dwPlayerFlags, NET_PLAYER_LOCAL | NET_PLAYER_HOST);
    EXPECT_TRUE(host.m_Session.IsHost());
    EXPECT_FALSE(joiner.m_Session.IsHost());
}

TEST(NetSession, MessagesArriveWholeInOrderWithTheSendersRecordAndNeverLoopBack)
{
    SPeer host;
    const CNetAddress address = host.Host(2);
    SPeer joiner;
    ASSERT_EQ(joiner.Join(address, u"Joiner"), S_OK);
    const uint32_t nHostId = host.m_Session.GetLocalPlayerId();
    const uint32_t nJoinerId = joiner.m_Session.GetLocalPlayerId();
    ASSERT_TRUE(host.m_Recorder.WaitForCount(NET_MSGID_CREATE_PLAYER, 2));

    // Sizes from one byte to a message split into many datagrams.
    const size_t sizes[] = {1, 2, 37, 1400, 5000, 200000};
    // Ten rounds through the six sizes.
    constexpr int COUNT = 60;
    for (int i = 0; i < COUNT; ++i) {
        const Bytes up = Message(i, sizes[i % 6]);
        // The shift by 3 makes large and small messages cross: in round 2, 37 bytes go up while
        // 200000 come down, and in round 5 it is the reverse. Adding 1000 to the index keeps the
        // two directions apart in content.
        const Bytes down = Message(i + 1000, sizes[(i + 3) % 6]);
        // Both buffers end with the loop round, long before delivery is checked, so the test
        // relies on Send having no need of them once it returns.
        ASSERT_EQ(joiner.m_Session.Send(nHostId, up.data(), up.size()), S_OK);
        ASSERT_EQ(host.m_Session.Send(NET_ID_ALL_PLAYERS, down.data(), down.size()), S_OK);
    }
    ASSERT_TRUE(host.m_Recorder.WaitForCount(NET_MSGID_RECEIVE, COUNT, 10000));
    ASSERT_TRUE(joiner.m_Recorder.WaitForCount(NET_MSGID_RECEIVE, COUNT, 10000));

    const std::vector<SNetRecord> atHost = host.Received();
    const std::vector<SNetRecord> atJoiner = joiner.Received();
    // The exact number matters as well as the wait: a broadcast of the host that came back to
    // itself would make the list longer than COUNT.
    ASSERT_EQ(atHost.size(), size_t(COUNT));
    ASSERT_EQ(atJoiner.size(), size_t(COUNT));
    for (int i = 0; i < COUNT; ++i) {
        EXPECT_EQ(atHost[i].m_Data, Message(i, sizes[i % 6])) << i;
        EXPECT_EQ(atHost[i].m_nPlayer, nJoinerId);
        // The player context that comes with a message has to lead to the same sender as the id
        // does.
        EXPECT_EQ(CNetRecorder::ContextId(atHost[i].m_pvContext), nJoinerId);
        EXPECT_EQ(atJoiner[i].m_Data, Message(i + 1000, sizes[(i + 3) % 6])) << i;
        EXPECT_EQ(atJoiner[i].m_nPlayer, nHostId);
        EXPECT_EQ(CNetRecorder::ContextId(atJoiner[i].m_pvContext), nHostId);
    }
}

TEST(NetSession, HostPassesMessagesBetweenJoinersAndReportsOneLeaving)
{
    SPeer host;
    // Three places: the host and two joiners.
    const CNetAddress address = host.Host(3);
    SPeer first, second;
    ASSERT_EQ(first.Join(address, u"First"), S_OK);
    ASSERT_EQ(second.Join(address, u"Second"), S_OK);
    const uint32_t nFirst = first.m_Session.GetLocalPlayerId();
    const uint32_t nSecond = second.m_Session.GetLocalPlayerId();
    // The first joiner hears of the second through the host.
    ASSERT_TRUE(first.m_Recorder.WaitFor([&](const auto& records) {
        // The condition looks for the id of the second joiner instead of a number of messages.
        // That joiner's finished Join says nothing yet about what the first one has heard.
        for (const SNetRecord& record : records)
            if (record.m_dwId == NET_MSGID_CREATE_PLAYER && record.m_nPlayer == nSecond) return true;
        return false;
    }));
    NetPlayerInfo info;
    ASSERT_EQ(first.m_Session.GetPlayerInfo(nSecond, info), S_OK);
    EXPECT_EQ(info.m_strName, u"Second");

    const Bytes toOne = Message(1, 10);
    const Bytes toAll = Message(2, 20);
    ASSERT_EQ(first.m_Session.Send(nSecond, toOne.data(), toOne.size()), S_OK);
    ASSERT_EQ(first.m_Session.Send(NET_ID_ALL_PLAYERS, toAll.data(), toAll.size()), S_OK);
    ASSERT_TRUE(second.m_Recorder.WaitForCount(NET_MSGID_RECEIVE, 2));
    // The host expects one message although two pass through it: the one addressed to the second
    // joiner is handed on without reaching the host's own handler.
    ASSERT_TRUE(host.m_Recorder.WaitForCount(NET_MSGID_RECEIVE, 1));
    const std::vector<SNetRecord> atSecond = second.Received();
    EXPECT_EQ(atSecond[0].m_Data, toOne);
    EXPECT_EQ(atSecond[1].m_Data, toAll);
    // The sender is the joiner who wrote the message, not the host that passed it on.
    EXPECT_EQ(atSecond[0].m_nPlayer, nFirst);
    EXPECT_EQ(CNetRecorder::ContextId(atSecond[1].m_pvContext), nFirst);
    EXPECT_EQ(host.Received().at(0).m_Data, toAll);

    second.m_Session.Close();
    // Both remaining peers are told, the host directly and the first joiner by way of the host.
    // The context must still be usable in this last message about the player.
    for (CNetRecorder* pRecorder : {&host.m_Recorder, &first.m_Recorder}) {
        ASSERT_TRUE(pRecorder->WaitForCount(NET_MSGID_DESTROY_PLAYER, 1));
        const SNetRecord left = pRecorder->RecordsOf(NET_MSGID_DESTROY_PLAYER).front();
        EXPECT_EQ(left.m_nPlayer, nSecond);
        EXPECT_EQ(CNetRecorder::ContextId(left.m_pvContext), nSecond);
    }
    // Once DESTROY_PLAYER has been delivered the id is unknown, both for a lookup and as the
    // target of a message.
    EXPECT_EQ(first.m_Session.GetPlayerInfo(nSecond, info), NET_E_INVALIDPLAYER);
    EXPECT_EQ(first.m_Session.Send(nSecond, toOne.data(), toOne.size()), NET_E_INVALIDPLAYER);
    // Checked at the end, when stray copies have had time to arrive: the host still has the
    // broadcast alone, and the first joiner did not get its own broadcast back.
    EXPECT_EQ(host.Received().size(), 1u);
    EXPECT_EQ(first.Received().size(), 0u);
}

TEST(NetSession, JoinsAreRefusedByTheHandlerAFullSessionAndAnotherApplication)
{
    SPeer host;
    // The message pointer may be cast to NetMsgIndicateConnect only after the id has been checked,
    // since other ids come with other structures.
    host.m_Recorder.m_fnAnswer = [](uint32_t dwId, void* pMessage) {
        if (dwId != NET_MSGID_INDICATE_CONNECT) return S_OK;
        return static_cast<NetMsgIndicateConnect*>(pMessage)->m_pPlayerInfo->m_strName == u"Refused" ? E_FAIL
                                                                                                    : S_OK;
    };
    const CNetAddress address = host.Host(2);
    SPeer refused, wrongApp, accepted, tooMany;
    // The order of these four joins matters. The host has one free place, and the two refused
    // peers must not use it up, or the accepted one would fail. The accepted one then fills it, so
    // the last is turned away.
    EXPECT_EQ(refused.Join(address, u"Refused"), NET_E_HOSTREJECTEDCONNECTION);
    EXPECT_EQ(wrongApp.Join(address, u"Other", NET_TestGuid(9)), NET_E_INVALIDAPPLICATION);
    EXPECT_EQ(accepted.Join(address, u"Accepted"), S_OK);
    EXPECT_EQ(tooMany.Join(address, u"TooMany"), NET_E_SESSIONFULL);

    ASSERT_TRUE(host.m_Recorder.WaitForCount(NET_MSGID_CREATE_PLAYER, 2));
    EXPECT_EQ(host.m_Recorder.Count(NET_MSGID_CREATE_PLAYER), 2u);
    EXPECT_EQ(refused.m_Recorder.Count(NET_MSGID_CREATE_PLAYER), 0u);
    // A refused peer may try again.
    EXPECT_EQ(refused.Join(address, u"Refused"), NET_E_SESSIONFULL);
}

TEST(NetSession, TheLastJoinerTakesOverAMigratingSessionOtherwiseTheSessionEnds)
{
    for (const bool bMigrate : {true, false}) {
        SCOPED_TRACE(bMigrate ? "migrating" : "not migrating");
        // Held by pointer so that the host can be destroyed in the middle of the test; reset()
        // below stands for a host that leaves. The ids are read before that, while its session
        // still exists.
        auto host = std::make_unique<SPeer>();
        const CNetAddress address = host->Host(2, bMigrate ? NET_SESSION_MIGRATE_HOST : 0);
        SPeer joiner;
        ASSERT_EQ(joiner.Join(address, u"Joiner"), S_OK);
        const uint32_t nHostId = host->m_Session.GetLocalPlayerId();
        const uint32_t nJoinerId = joiner.m_Session.GetLocalPlayerId();
        host.reset();

        ASSERT_TRUE(joiner.m_Recorder.WaitForCount(NET_MSGID_DESTROY_PLAYER, 1));
        const SNetRecord left = joiner.m_Recorder.RecordsOf(NET_MSGID_DESTROY_PLAYER).front();
        EXPECT_EQ(left.m_nPlayer, nHostId);
        EXPECT_EQ(CNetRecorder::ContextId(left.m_pvContext), nHostId);
        if (bMigrate) {
            // There is no wait here, so the migration has to be recorded by the time the old
            // host's DESTROY_PLAYER is seen.
            const std::vector<SNetRecord> migrated = joiner.m_Recorder.RecordsOf(NET_MSGID_HOST_MIGRATE);
            ASSERT_EQ(migrated.size(), 1u);
            EXPECT_EQ(migrated[0].m_nPlayer, nJoinerId);
            EXPECT_EQ(CNetRecorder::ContextId(migrated[0].m_pvContext), nJoinerId);
            EXPECT_TRUE(joiner.m_Session.IsHost());
            NetPlayerInfo info;
            ASSERT_EQ(joiner.m_Session.GetPlayerInfo(nJoinerId, info), S_OK);
            // The joiner was LOCAL alone before; taking over adds HOST to the same player and its
            // id stays the same.
            EXPECT_EQ(info.m_dwPlayerFlags, NET_PLAYER_LOCAL | NET_PLAYER_HOST);
        } else {
            ASSERT_TRUE(joiner.m_Recorder.WaitForCount(NET_MSGID_TERMINATE_SESSION, 1));
            EXPECT_EQ(joiner.m_Recorder.Count(NET_MSGID_HOST_MIGRATE), 0u);
            EXPECT_FALSE(joiner.m_Session.IsHost());
            const Bytes bytes = {1};
            // After the session has ended, a send fails for lack of a connection instead of being
            // queued.
            EXPECT_EQ(joiner.m_Session.Send(NET_ID_ALL_PLAYERS, bytes.data(), 1), NET_E_NOCONNECTION);
        }
    }
}

TEST(NetSession, AKeptBufferStaysValidUntilItIsGivenBack)
{
    SPeer host;
    struct SKept {
        NetBufferHandle m_hBuffer;
        const uint8_t* m_pData;
        uint32_t m_nSize;
    };
    // The handler adds to the list on the session's side while the test thread reads it, so both
    // take this lock.
    std::mutex mutex;
    std::vector<SKept> kept;
    host.m_Recorder.m_fnAnswer = [&](uint32_t dwId, void* pMessage) {
        if (dwId != NET_MSGID_RECEIVE) return S_OK;
        const auto* pReceive = static_cast<NetMsgReceive*>(pMessage);
        std::lock_guard lock(mutex);
        // The session's own pointer is kept, not a copy of the bytes, because the test is about
        // that memory staying unchanged.
        kept.push_back({pReceive->m_hBufferHandle, pReceive->m_pReceiveData, pReceive->m_dwReceiveDataSize});
        // NET_S_PENDING tells the session that the handler keeps the buffer until ReturnBuffer is
        // called.
        return NET_S_PENDING;
    };
    const CNetAddress address = host.Host(2);
    SPeer joiner;
    ASSERT_EQ(joiner.Join(address, u"Joiner"), S_OK);
    for (int i = 0; i < 5; ++i) {
        const Bytes bytes = Message(i, 100 + i);
        ASSERT_EQ(joiner.m_Session.Send(host.m_Session.GetLocalPlayerId(), bytes.data(), bytes.size()), S_OK);
    }
    ASSERT_TRUE(host.m_Recorder.WaitForCount(NET_MSGID_RECEIVE, 5));
    std::lock_guard lock(mutex);
    ASSERT_EQ(kept.size(), 5u);
    // The contents are compared after all five messages have arrived, so a buffer reused for a
    // later message would show. The sizes run from 100 to 104 bytes, each with its own pattern.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Bytes(kept[i].m_pData, kept[i].m_pData + kept[i].m_nSize), Message(i, 100 + i));
    EXPECT_EQ(host.m_Session.ReturnBuffer(kept[0].m_hBuffer), S_OK);
    // A handle is good for one return; giving it back again is refused with an error.
    EXPECT_EQ(host.m_Session.ReturnBuffer(kept[0].m_hBuffer), E_INVALIDARG);
    // The other four are freed by Close (the leak checker would see them otherwise).
}

TEST(NetSession, MalformedDatagramsAndPacketsAreDroppedWithALogLineAndTheHostGoesOn)
{
    // Declared before the peers, so it is destroyed after them and still catches what their
    // sessions log while closing.
    CLogCapture log;
    SPeer host;
    const CNetAddress address = host.Host(2);
    CRawSocket raw;

    Bytes shortQuery = NET_EncodeEnumQuery({1, APP});
    // The content starts as a proper query; 30 bytes is a size the host has to refuse.
    shortQuery.resize(30);
    raw.SendTo(address, shortQuery);
    EXPECT_TRUE(log.WaitForLine("Host search from 127.0.0.1"));
    Bytes badResponse = NET_EncodeEnumResponse({1, NetAppDesc()});
    // The answer is well formed apart from one byte too many at its end.
    badResponse.push_back(0);
    SPeer searcher;
    // The search is aimed at port 1 so that it has a local port open to receive the hand-made
    // answer; the host under test is not asked.
    ASSERT_EQ(searcher.m_Session.EnumHosts(APP, CNetAddress::Loopback(1)), S_OK);
    raw.SendTo(CNetAddress::Loopback(searcher.m_Session.GetLocalPort()), badResponse);
    EXPECT_TRUE(log.WaitForLine("Host answer from 127.0.0.1"));

    // A peer speaking the transport but not the session: data before joining, then a broken join.
    ENetHost* pClient = enet_host_create(nullptr, 1, 1, 0, 0);
    ASSERT_NE(pClient, nullptr);
    ENetAddress target{address.GetHost(), address.GetPort()};
    ENetPeer* pPeer = enet_host_connect(pClient, &target, 1, 0);
    ENetEvent event;
    bool bConnected = false;
    // Up to 300 rounds of 10 ms, about 3 seconds in all. ENet does its handshake inside
    // enet_host_service, so the client has to keep calling it.
    for (int i = 0; i < 300 && !bConnected; ++i)
        bConnected = enet_host_service(pClient, &event, 10) > 0 && event.type == ENET_EVENT_TYPE_CONNECT;
    ASSERT_TRUE(bConnected);
    const Bytes data = NET_EncodeData({1, 0}, Message(1, 4).data(), 4);
    // A join starts with one byte of kind and 16 of guid, which puts the name's count at offset
    // 17.
    Bytes join = NET_EncodeJoin({APP, NetPlayerInfo{u"Bad", {}, 0}});
    join[17] = 0xFF;  // the name's count, far beyond the bytes present
    // The cast gives both pointers the type const Bytes*, which the braced list needs to deduce
    // one element type. Reliable packets on one channel keep their order, so the host reads the
    // data before the join.
    for (const Bytes* pBytes : {&data, static_cast<const Bytes*>(&join)})
        enet_peer_send(pPeer, 0, enet_packet_create(pBytes->data(), pBytes->size(), ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(pClient);
    bool bDropped = false;
    // The client must go on servicing its connection to learn that the host ended it. A packet
    // received on the way belongs to the caller and has to be destroyed.
    for (int i = 0; i < 300 && !bDropped; ++i) {
        const int nResult = enet_host_service(pClient, &event, 10);
        if (nResult > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        bDropped = nResult > 0 && event.type == ENET_EVENT_TYPE_DISCONNECT;
    }
    enet_host_destroy(pClient);
    EXPECT_TRUE(bDropped);
    // Both lines are required: the early data packet is dropped without ending the connection, so
    // the broken join after it still gets read.
    EXPECT_TRUE(log.WaitForLine("Packet of kind 6 from 127.0.0.1"));
    EXPECT_TRUE(log.WaitForLine("Join from 127.0.0.1"));
    EXPECT_EQ(host.m_Recorder.Count(NET_MSGID_INDICATE_CONNECT), 0u);
    EXPECT_EQ(host.m_Recorder.Count(NET_MSGID_RECEIVE), 0u);

    // The bad connection must not have taken the one free place: a proper join still succeeds.
    SPeer joiner;
    EXPECT_EQ(joiner.Join(address, u"Joiner"), S_OK);
}

TEST(NetSession, ClosingWhileMessagesArriveStopsTheHandlerAtOnce)
{
    SPeer host;
    std::atomic<bool> bClosed{false};
    std::atomic<int> nLateCalls{0};
    // Counts handler calls made after Close has returned. Both variables are atomic because the
    // handler and the test use them from different threads.
    host.m_Recorder.m_fnAnswer = [&](uint32_t, void*) {
        if (bClosed) ++nLateCalls;
        return S_OK;
    };
    const CNetAddress address = host.Host(2);
    SPeer joiner;
    ASSERT_EQ(joiner.Join(address, u"Joiner"), S_OK);
    const uint32_t nHostId = host.m_Session.GetLocalPlayerId();

    std::atomic<bool> bStop{false};
    std::thread sender([&] {
        const Bytes bytes = Message(3, 300);
        while (!bStop) {
            // The result is ignored on purpose: sends begin to fail once the sessions close, and
            // the loop has to carry on through that.
            joiner.m_Session.Send(nHostId, bytes.data(), bytes.size());
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    ASSERT_TRUE(host.m_Recorder.WaitForCount(NET_MSGID_RECEIVE, 50));
    EXPECT_EQ(host.m_Session.Close(), S_OK);
    // Set after Close returns, so calls made while Close is still at work do not count as late.
    bClosed = true;
    EXPECT_TRUE(joiner.m_Recorder.WaitForCount(NET_MSGID_TERMINATE_SESSION, 1));
    // The joiner goes on sending into a closed session; then it closes too while its sender runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(joiner.m_Session.Close(), S_OK);
    // The sender is stopped after the joiner's Close, so that Send and Close really overlap. It is
    // joined before the locals it captured by reference go away.
    bStop = true;
    sender.join();
    EXPECT_EQ(nLateCalls, 0);
    EXPECT_FALSE(host.m_Session.IsInitialized());
}

TEST(NetSession, CallsOutOfTurnAreRefusedAndAConnectCanBeCancelled)
{
    // A bare recorder and session are used because SPeer initializes its session at once, and the
    // first calls here need one that is not initialized.
    CNetRecorder recorder;
    CNetSession session;
    const Bytes bytes = {1};
    EXPECT_EQ(session.Host(NetAppDesc(), 0), NET_E_UNINITIALIZED);
    EXPECT_EQ(session.Connect(APP, CNetAddress::Loopback(9)), NET_E_UNINITIALIZED);
    ASSERT_EQ(session.Initialize(&recorder, CNetRecorder::Handler), S_OK);
    EXPECT_EQ(session.Initialize(&recorder, CNetRecorder::Handler), NET_E_ALREADYINITIALIZED);
    EXPECT_EQ(session.Send(NET_ID_ALL_PLAYERS, bytes.data(), 1), NET_E_NOCONNECTION);
    // One UTF-16 unit over the limit, the smallest length that has to be refused.
    EXPECT_EQ(session.SetPeerInfo(std::u16string(NET_MAX_NAME_UNITS + 1, u'x'), {}), E_INVALIDARG);
    NetAppDesc tooLong;
    tooLong.m_strSessionName = std::u16string(NET_MAX_SESSION_NAME_UNITS + 1, u'x');
    // A refused Host leaves the session free: the later Connect with a proper address still
    // starts.
    EXPECT_EQ(session.Host(tooLong, 0), E_INVALIDARG);
    // A connect needs one particular host, so the broadcast address is turned down at once instead
    // of going pending.
    EXPECT_EQ(session.Connect(APP, CNetAddress::Broadcast(8080)), NET_E_ADDRESSING);

    // Nobody listens any more on the port of a closed session.
    SPeer bound;
    // Hosting and closing yields a port that was just in use and now has no listener. The connect
    // stays pending long enough for the calls below.
    const CNetAddress nowhere = bound.Host(2);
    bound.m_Session.Close();
    ASSERT_EQ(session.Connect(APP, nowhere), NET_S_PENDING);
    // A connect that is still pending already blocks a second one.
    EXPECT_EQ(session.Connect(APP, nowhere), NET_E_ALREADYCONNECTED);
    EXPECT_EQ(session.CancelConnect(), S_OK);
    // A cancelled connect still reports its completion, with NET_E_USERCANCEL as the result, so a
    // caller waiting for that message does not hang.
    ASSERT_TRUE(recorder.WaitForCount(NET_MSGID_CONNECT_COMPLETE, 1, 1000));
    EXPECT_EQ(recorder.RecordsOf(NET_MSGID_CONNECT_COMPLETE)[0].m_hr, NET_E_USERCANCEL);
    const Bytes tooBig(NET_MAX_MESSAGE + 1);
    // There is no connection at this point, yet the expected error is about the size, so the size
    // is checked first. The one-byte message above got NET_E_NOCONNECTION.
    EXPECT_EQ(session.Send(1, tooBig.data(), tooBig.size()), NET_E_SENDTOOLARGE);
}

TEST(NetSession, ConnectionsThatNeverJoinAreDroppedSoThatAFloodDoesNotShutTheHostToPlayers)
{
    CLogCapture log;
    SPeer host;
    const CNetAddress address = host.Host(2);
    // More connections than a two-player host takes, none of which ever sends a join.
    constexpr size_t FORGED = 12;
    ENetHost* pForger = enet_host_create(nullptr, FORGED, 1, 0, 0);
    ASSERT_NE(pForger, nullptr);
    ENetAddress target{address.GetHost(), address.GetPort()};
    // These calls start ENet's own handshake and nothing more; the session's join packet is not
    // sent.
    for (size_t i = 0; i < FORGED; ++i) enet_host_connect(pForger, &target, 1, 0);
    ENetEvent event;
    size_t nConnected = 0;
    // Keeps the forged connections alive for about nMs. Each step ends with a 10 ms wait that
    // brings no event, so 500 means 50 such waits, and events make it a little longer.
    const auto serviceFor = [&](int nMs) {
        for (int t = 0; t < nMs; t += 10)
            while (enet_host_service(pForger, &event, 10) > 0) {
                if (event.type == ENET_EVENT_TYPE_CONNECT) ++nConnected;
                if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
            }
    };
    serviceFor(500);
    // The host has room for its players and a few more connections, not for all of them.
    EXPECT_GT(nConnected, 0u);
    // Checked before the long wait below, because places that become free later could let further
    // connections in and raise the count.
    EXPECT_LE(nConnected, 2 + CNetSession::SPARE_PEERS);
    // The unfinished ones go after a short wait, each with a line; a real player then joins.
    serviceFor(static_cast<int>(CNetSession::JOIN_WAIT_MS) + 1000);
    EXPECT_TRUE(log.WaitForLine("dropped: no join within"));
    SPeer joiner;
    // The forger is still open while the real player joins; it is destroyed afterwards.
    EXPECT_EQ(joiner.Join(address, u"Joiner"), S_OK);
    enet_host_destroy(pForger);
}

TEST(NetSession, WhatIsSentBeforeClosingStillArrives)
{
    SPeer host;
    const CNetAddress address = host.Host(2);
    SPeer joiner;
    ASSERT_EQ(joiner.Join(address, u"Joiner"), S_OK);
    const uint32_t nHostId = host.m_Session.GetLocalPlayerId();
    // More than the link takes at once: some still wait in the session's queue when it closes.
    constexpr size_t COUNT = 150;
    for (size_t i = 0; i < COUNT; ++i) {
        const Bytes bytes = Message(static_cast<int>(i), 2000);
        // 150 messages of 2000 bytes make 300000 bytes, handed over without waiting for any to
        // arrive.
        ASSERT_EQ(joiner.m_Session.Send(nHostId, bytes.data(), bytes.size()), S_OK);
    }
    // Close has to get the queued messages out before it ends the connection.
    EXPECT_EQ(joiner.m_Session.Close(), S_OK);
    ASSERT_TRUE(host.m_Recorder.WaitForCount(NET_MSGID_RECEIVE, COUNT, 5000));
    const std::vector<SNetRecord> received = host.Received();
    // With the count reached, the last record being message 149 shows that the tail of the queue
    // was neither lost nor overtaken.
    EXPECT_EQ(received.back().m_Data, Message(static_cast<int>(COUNT - 1), 2000));
    EXPECT_TRUE(host.m_Recorder.WaitForCount(NET_MSGID_DESTROY_PLAYER, 1));
}
