// Tests of the shell's network hooks: the manager's life, forwarding to the registered mode and
// dropping, host search into the host list, the acknowledgement, and handing modes over while
// messages arrive.
#include "MainCode/Shell/DPlayManager.h"
#include "MainCode/Shell/GameGlobals.h"
#include "MainCode/Multiplayer/MultiplayerGameInfo.h"
#include "MainCode/Shell/NetworkHooks.h"
#include "MainCode/Shell/NetworkMode.h"

#include "Platform/NetRecorder.h"
#include "Platform/TempFolder.h"
#include "System/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

namespace {

using Bytes = std::vector<uint8_t>;

// GameDesc puts this id in each description, and the tests pass the same one to EnumHosts and
// Connect, so host and searcher name one application.
const NetGuid APP = NET_TestGuid(3);

// A mode that records what the callback hands it. Messages can arrive on network threads or on
// threads a test starts, while the test thread reads the records, so the lists are guarded by
// m_Mutex and the getters return copies. The lists start empty with each new object, so a test
// that needs fresh counts builds a new mode.
class CFakeMode : public CNetworkMode {
public:
    explicit CFakeMode(int nModeID, bool bAccept = false) : m_nModeID(nModeID), m_bAccept(bAccept) {}

    int GetModeID() const override { return m_nModeID; }
    // Read without the mutex, so the flag is atomic; it is set in the constructor and does not
    // change afterwards.
    bool CanAcceptPlayer() override { return m_bAccept; }
    // Notes the id of each message, but looks behind pMessage only for a receive, because the id
    // decides which structure the pointer refers to. The payload is copied into m_Received, so the
    // record does not depend on the sender's buffer once the call has returned.
    HRESULT HandleNetMessage(void*, uint32_t dwMessageId, void* pMessage) override
    {
        std::lock_guard lock(m_Mutex);
        // Heap memory of the mode: a message reaching a deleted mode is caught by the sanitizer.
        m_Ids.push_back(dwMessageId);
        if (dwMessageId == NET_MSGID_RECEIVE) {
            const auto* pReceive = static_cast<NetMsgReceive*>(pMessage);
            const uint8_t* pData = pReceive->m_pReceiveData;
            m_Received.emplace_back(pData, pData + pReceive->m_dwReceiveDataSize);
            m_Senders.push_back(pReceive->m_nSenderId);
        }
        m_Changed.notify_all();
        return ANSWER;
    }

    // Waits until at least nCount messages with this id have been recorded since the mode was
    // built, so messages that came before the call count too. Returns false if nMs milliseconds
    // pass first.
    bool WaitFor(uint32_t dwMessageId, size_t nCount, int nMs = 3000)
    {
        std::unique_lock lock(m_Mutex);
        // wait_for calls this with the mutex held, before sleeping and after each wake-up, so
        // neither an early message nor a spurious wake-up gives a wrong result.
        const auto done = [&] { return CountLocked(dwMessageId) >= nCount; };
        return m_Changed.wait_for(lock, std::chrono::milliseconds(nMs), done);
    }
    size_t Count(uint32_t dwMessageId)
    {
        std::lock_guard lock(m_Mutex);
        return CountLocked(dwMessageId);
    }
    std::vector<Bytes> Received()
    {
        std::lock_guard lock(m_Mutex);
        return m_Received;
    }
    // Returns a copy, so the caller can go through it without the lock while the handler goes on
    // adding senders.
    std::vector<uint32_t> Senders()
    {
        std::lock_guard lock(m_Mutex);
        return m_Senders;
    }

    // What the mode's own handler answers, told apart from the shell's answers.
    static constexpr HRESULT ANSWER = 5;

private:
    // The caller must hold m_Mutex. Count and WaitFor share this helper because std::mutex is not
    // recursive: calling Count from inside WaitFor's condition would lock it a second time on the
    // same thread.
    size_t CountLocked(uint32_t dwMessageId) const { return std::count(m_Ids.begin(), m_Ids.end(), dwMessageId); }

    int m_nModeID;
    std::atomic<bool> m_bAccept;
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::vector<uint32_t> m_Ids;
    // Runs parallel to m_Senders: entry i of both lists comes from the same receive message, as
    // both are appended under one lock.
    std::vector<Bytes> m_Received;
    std::vector<uint32_t> m_Senders;
};

// Packs a game's settings into the bytes that a host carries in its session description. The
// buffer is sized with GetWriteSize after the strings are set, because their length is part of
// what is written.
Bytes GameInfoBytes(const char* pszBattlefield, int32_t nMoney)
{
    CMultiplayerGameInfo info;
    info.m_strBattlefieldName = pszBattlefield;
    info.m_nStartingMoney = nMoney;
    info.m_nOptionA = 2;
    info.m_nOptionB = 1;
    info.m_strVersionText = u"1.2";
    Bytes bytes(info.GetWriteSize());
    info.WriteToBuffer(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

// nInstance tells sessions apart: two descriptions with the same number count as the same session
// in the host list. The reserved bytes are normally those of GameInfoBytes; tests that do not look
// at the host list pass an empty vector.
NetAppDesc GameDesc(uint8_t nInstance, const Bytes& reserved)
{
    NetAppDesc desc;
    desc.m_guidApplication = APP;
    desc.m_guidInstance = NET_TestGuid(nInstance);
    desc.m_dwMaxPlayers = 2;
    desc.m_strSessionName = u"Game of Test";
    desc.m_AppReservedData = reserved;
    return desc;
}

// Every test leaves the shell's globals as it found them.
class NetworkHooks : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends a test early, so a manager, a registered mode or a set
    // bReleasing cannot leak into the next test. The log is closed here, before m_Folder, which
    // holds its file, is destroyed with the fixture.
    void TearDown() override
    {
        GAME_FreeDirectPlay();
        GAME_SetNetworkMode(nullptr);
        GAME_Globals().bReleasing = false;
        LOG_Close();
    }

    std::string OpenLog()
    {
        const std::string path = m_Folder / "result.txt";
        EXPECT_EQ(LOG_Open(path.c_str()), S_OK);
        return path;
    }
    // The tests call this while the log is still open, so they depend on lines already being in
    // the file. A file that cannot be opened gives an empty string, and the searches for text then
    // fail in the ordinary way.
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream file(path);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    CTempFolder m_Folder;
};

}  // namespace

TEST_F(NetworkHooks, TheManagerIsMadeFreedAndRemadeWithItsLogLines)
{
    const std::string log = OpenLog();
    // Lowered to 0 so that the lines looked for below get into the file. TearDown does not touch
    // the threshold, so the test sets it to 101 itself once the calls are done.
    g_nLogThreshold = 0;
    // Remaking needs an existing manager: it fails here before the first start, and again below
    // after the manager has been freed.
    EXPECT_EQ(GAME_ReinitDirectPlay(), E_FAIL);
    ASSERT_EQ(GAME_InitDirectPlay(), S_OK);
    ASSERT_TRUE(g_pDPlayManager);
    ASSERT_NE(g_pDPlayManager->GetSession(), nullptr);
    EXPECT_TRUE(g_pDPlayManager->GetSession()->IsInitialized());
    // Starting it twice fails and keeps the manager.
    EXPECT_LT(GAME_InitDirectPlay(), 0);
    EXPECT_TRUE(g_pDPlayManager);
    EXPECT_EQ(GAME_ReinitDirectPlay(), S_OK);
    EXPECT_TRUE(g_pDPlayManager->GetSession()->IsInitialized());
    GAME_FreeDirectPlay();
    EXPECT_FALSE(g_pDPlayManager);
    EXPECT_EQ(GAME_ReinitDirectPlay(), E_FAIL);
    g_nLogThreshold = 101;

    const std::string text = ReadFile(log);
    EXPECT_NE(text.find("Could not initialize direct play!\n"), std::string::npos);
    EXPECT_NE(text.find("Entering GAME_FreeDirectPlay()\n"), std::string::npos);
}

// Calls the callback directly, with no manager started, once for each row. The answer depends on
// the kind of message: a search or a join that is not taken gets E_FAIL, which refuses it, while
// data or a leaving player that is dropped gets S_OK, as there is nothing to refuse.
TEST_F(NetworkHooks, MessagesReachTheRegisteredModeOrAreDroppedWithTheRightAnswer)
{
    struct SCase {
        const char* m_pszName;
        int m_nMode;  // 0: no mode registered
        bool m_bAccept;
        bool m_bFinished;
        bool m_bReleasing;
        uint32_t m_dwId;
        // Checked apart from whether the message reaches the mode, since a search can be answered
        // S_OK by the shell without the mode seeing it.
        HRESULT m_hrExpected;
        bool m_bReaches;
    };
    // ANSWER is 5, which is neither S_OK nor E_FAIL, so the result alone shows whether the mode or
    // the shell answered.
    const HRESULT MODE = CFakeMode::ANSWER;
    const SCase cases[] = {
        {"no mode, search", 0, false, false, false, NET_MSGID_ENUM_HOSTS_QUERY, E_FAIL, false},
        {"no mode, join", 0, false, false, false, NET_MSGID_INDICATE_CONNECT, E_FAIL, false},
        {"no mode, data", 0, false, false, false, NET_MSGID_RECEIVE, S_OK, false},
        {"connect mode, search", 16, true, false, false, NET_MSGID_ENUM_HOSTS_QUERY, E_FAIL, false},
        {"full set-up mode, search", 18, false, false, false, NET_MSGID_ENUM_HOSTS_QUERY, E_FAIL, false},
        {"set-up mode taking a player, search", 18, true, false, false, NET_MSGID_ENUM_HOSTS_QUERY, S_OK, false},
        {"set-up mode, join", 18, true, false, false, NET_MSGID_INDICATE_CONNECT, MODE, true},
        {"data", 16, false, false, false, NET_MSGID_RECEIVE, MODE, true},
        {"data after the mode finished", 16, false, true, false, NET_MSGID_RECEIVE, S_OK, false},
        {"data while shutting down", 16, false, false, true, NET_MSGID_RECEIVE, S_OK, false},
        {"join after the mode finished", 18, true, true, false, NET_MSGID_INDICATE_CONNECT, E_FAIL, false},
        {"player left while shutting down", 18, true, false, true, NET_MSGID_DESTROY_PLAYER, S_OK, false},
    };
    const uint8_t data[] = {13, 1};
    for (const SCase& test : cases) {
        // A new mode for each row starts with empty records, so the count below is exactly 0 or 1.
        // It stays null in the rows without a mode.
        std::unique_ptr<CFakeMode> pMode;
        if (test.m_nMode != 0) {
            pMode = std::make_unique<CFakeMode>(test.m_nMode, test.m_bAccept);
            if (test.m_bFinished) pMode->SetFinished();
        }
        GAME_SetNetworkMode(pMode.get());
        GAME_Globals().bReleasing = test.m_bReleasing;
        NetMsgReceive receive;
        receive.m_pReceiveData = data;
        receive.m_dwReceiveDataSize = sizeof data;
        NetMsgEnumHostsQuery query;
        NetPlayerInfo player;
        NetMsgIndicateConnect indicate;
        indicate.m_pPlayerInfo = &player;
        NetMsgDestroyPlayer destroy;
        // All four messages are built for each row, and the id picks the one that matches. The
        // casts give the branches a common type, which pointers to unrelated structures do not
        // have; the last branch serves the player who left.
        void* pMessage = test.m_dwId == NET_MSGID_RECEIVE              ? static_cast<void*>(&receive)
                         : test.m_dwId == NET_MSGID_ENUM_HOSTS_QUERY   ? static_cast<void*>(&query)
                         : test.m_dwId == NET_MSGID_INDICATE_CONNECT   ? static_cast<void*>(&indicate)
                                                                       : static_cast<void*>(&destroy);
        EXPECT_EQ(GAME_DirectPlayCallback(nullptr, test.m_dwId, pMessage), test.m_hrExpected) << test.m_pszName;
        if (pMode) {
            EXPECT_EQ(pMode->Count(test.m_dwId), test.m_bReaches ? 1u : 0u) << test.m_pszName;
        }
        // Unregistered before pMode goes out of scope at the end of the round, so the shell does
        // not hold a mode that is being deleted.
        GAME_SetNetworkMode(nullptr);
        GAME_Globals().bReleasing = false;
    }

    // A mode deleted while still registered takes itself out.
    {
        CFakeMode mode(16);
        GAME_SetNetworkMode(&mode);
    }
    NetMsgReceive receive;
    receive.m_pReceiveData = data;
    receive.m_dwReceiveDataSize = sizeof data;
    // S_OK is the answer for dropped data; 5 would mean that the deleted mode had still been
    // called.
    EXPECT_EQ(GAME_DirectPlayCallback(nullptr, NET_MSGID_RECEIVE, &receive), S_OK);
}

TEST_F(NetworkHooks, HostListKeepsOneEntryPerSessionNewestFirstAndAtMostAHundred)
{
    const std::string log = OpenLog();
    CFakeMode mode(16);
    const Bytes game = GameInfoBytes("bttl_Plains", 7000);
    // Feeds an answer straight into the list, without any network. The description is a temporary
    // that is gone once the call returns, yet the entries are read later, so the list has to keep
    // its own copy.
    const auto answer = [&](const NetAppDesc& desc, uint16_t nPort) {
        NetMsgEnumHostsResponse response;
        response.m_pApplicationDescription = &desc;
        response.m_AddressSender = CNetAddress::Loopback(nPort);
        mode.AddEnumeratedHost(response);
    };
    // Session 10 answers twice, from ports 5000 and 5001, and session 11 once. That must give two
    // entries: 11 in front, and 10 still with port 5000.
    answer(GameDesc(10, game), 5000);
    answer(GameDesc(10, game), 5001);
    answer(GameDesc(11, game), 5002);
    {
        // Held only while the entries are read, and released at the closing brace before more
        // answers are added.
        auto lock = mode.LockHostList();
        const auto& hosts = mode.GetHostList();
        ASSERT_EQ(hosts.size(), 2u);
        EXPECT_EQ(hosts[0]->m_ApplicationDesc.m_guidInstance, NET_TestGuid(11));
        EXPECT_EQ(hosts[1]->m_ApplicationDesc.m_guidInstance, NET_TestGuid(10));
        // The first answer of a session is the one kept.
        EXPECT_EQ(hosts[1]->m_HostAddress, CNetAddress::Loopback(5000));
        // The name and the game settings are held by the entry itself, unpacked; the copies inside
        // the stored description are emptied.
        EXPECT_EQ(hosts[1]->m_strSessionName, u"Game of Test");
        EXPECT_TRUE(hosts[1]->m_ApplicationDesc.m_strSessionName.empty());
        EXPECT_TRUE(hosts[1]->m_ApplicationDesc.m_AppReservedData.empty());
        EXPECT_STREQ(hosts[1]->m_pGameInfo->m_strBattlefieldName.GetBuffer(), "bttl_Plains");
        EXPECT_EQ(hosts[1]->m_pGameInfo->m_nStartingMoney, 7000);
        EXPECT_EQ(hosts[1]->m_pGameInfo->m_strVersionText.GetText(), u"1.2");
    }

    // Game descriptions that cannot be read: none, cut short, another version, an option too large.
    const Bytes cut(game.begin(), game.end() - 1);
    Bytes version2 = game;
    version2[0] = 2;
    const Bytes bad[] = {{}, cut, version2, Bytes(40, 0xFF)};
    uint8_t nInstance = 20;
    // Each bad description gets its own session number, 20 to 23, so it can only be refused for
    // its content and not as a repeat of a known session.
    for (const Bytes& reserved : bad) answer(GameDesc(nInstance++, reserved), 6000);
    EXPECT_EQ(mode.GetHostList().size(), 2u);

    // Sessions 100 to 219 fit in a byte and differ from those used before. With two hosts already
    // listed, the first 98 fill the list to 100 and the remaining 22 are turned away.
    for (int i = 0; i < 120; ++i) answer(GameDesc(static_cast<uint8_t>(100 + i), game), 7000);
    EXPECT_EQ(mode.GetHostList().size(), CNetworkMode::MAX_HOSTS);
    mode.ClearHostList();
    EXPECT_TRUE(mode.GetHostList().empty());
    // Session 10 was listed before the clearing and is accepted again, so clearing also forgets
    // which sessions have been seen.
    answer(GameDesc(10, game), 5000);
    EXPECT_EQ(mode.GetHostList().size(), 1u);

    const std::string text = ReadFile(log);
    EXPECT_NE(text.find("Host 127.0.0.1:6000 answered with a game description that cannot be read (0 bytes)"),
              std::string::npos);
    size_t nUnreadable = 0;
    // Searching on from n + 1 finds the next line instead of the same one. Four matches mean one
    // line for each bad description and none for the good ones.
    for (size_t n = text.find("cannot be read"); n != std::string::npos; n = text.find("cannot be read", n + 1))
        ++nUnreadable;
    EXPECT_EQ(nUnreadable, 4u);
    const size_t nFull = text.find("More than 100 hosts answered");
    EXPECT_NE(nFull, std::string::npos);
    // Although 22 answers came after the list was full, the line may appear only once.
    EXPECT_EQ(text.find("More than 100 hosts answered", nFull + 1), std::string::npos);
}

TEST_F(NetworkHooks, HostSearchOfTheModeListsTheHostOnceWithItsGame)
{
    CNetRecorder hostRecorder;
    CNetSession host;
    ASSERT_EQ(host.Initialize(&hostRecorder, CNetRecorder::Handler), S_OK);
    ASSERT_EQ(host.Host(GameDesc(0, GameInfoBytes("bttl_Hills", 6000)), 0), S_OK);
    // The port is read back from the running host, so the test needs no fixed port that another
    // program might be using.
    const CNetAddress address = CNetAddress::Loopback(host.GetLocalPort());

    CFakeMode mode(16);
    // Without a manager there is no session to search with, so even a correct address gives
    // E_FAIL.
    EXPECT_EQ(mode.EnumHosts(APP, u"127.0.0.1", address.GetPort()), E_FAIL);
    ASSERT_EQ(GAME_InitDirectPlay(), S_OK);
    GAME_SetNetworkMode(&mode);
    // 70000 is above 65535, the highest port number, and the next address is not numeric. Both are
    // refused as bad arguments once a manager exists.
    EXPECT_EQ(mode.EnumHosts(APP, u"127.0.0.1", 70000), E_INVALIDARG);
    EXPECT_EQ(mode.EnumHosts(APP, u"127.0.0.x", address.GetPort()), E_INVALIDARG);
    ASSERT_EQ(mode.EnumHosts(APP, u"127.0.0.1", address.GetPort()), S_OK);
    // Answers reach the mode's own handler too; the search is repeated, the host listed once.
    ASSERT_TRUE(mode.WaitFor(NET_MSGID_ENUM_HOSTS_RESPONSE, 2));
    // The search is stopped after at least two answers, which is what makes a single entry in the
    // list meaningful.
    g_pDPlayManager->CancelEnumHosts();
    auto lock = mode.LockHostList();
    const auto& hosts = mode.GetHostList();
    ASSERT_EQ(hosts.size(), 1u);
    EXPECT_EQ(hosts[0]->m_HostAddress, address);
    EXPECT_EQ(hosts[0]->m_strSessionName, u"Game of Test");
    EXPECT_EQ(hosts[0]->m_ApplicationDesc.m_dwMaxPlayers, 2u);
    EXPECT_STREQ(hosts[0]->m_pGameInfo->m_strBattlefieldName.GetBuffer(), "bttl_Hills");
    EXPECT_EQ(hosts[0]->m_pGameInfo->m_nStartingMoney, 6000);
}

// The shell's own session is the host here, and a separate session searches for it. Whether an
// answer goes out depends on the mode registered at that moment, not on the hosting session.
TEST_F(NetworkHooks, AHostAnswersSearchesOnlyWhileItsSetUpModeTakesAPlayer)
{
    ASSERT_EQ(GAME_InitDirectPlay(), S_OK);
    CFakeMode setUp(GAME_MODE_MULTI_SETUP, false);
    GAME_SetNetworkMode(&setUp);
    CNetSession* pHost = g_pDPlayManager->GetSession();
    ASSERT_EQ(pHost->Host(GameDesc(0, GameInfoBytes("bttl_Hills", 6000)), 0), S_OK);

    CNetRecorder searcherRecorder;
    CNetSession searcher;
    ASSERT_EQ(searcher.Initialize(&searcherRecorder, CNetRecorder::Handler), S_OK);
    ASSERT_EQ(searcher.EnumHosts(APP, CNetAddress::Loopback(pHost->GetLocalPort())), S_OK);
    // Nothing may come, so a passing run spends the full 1200 ms here.
    EXPECT_FALSE(searcherRecorder.WaitForCount(NET_MSGID_ENUM_HOSTS_RESPONSE, 1, 1200));
    // Taking players again: the next search is answered.
    GAME_SetNetworkMode(nullptr);
    CFakeMode accepting(GAME_MODE_MULTI_SETUP, true);
    GAME_SetNetworkMode(&accepting);
    // EnumHosts is not called again: the search started above repeats itself, and one of its later
    // queries meets the accepting mode.
    EXPECT_TRUE(searcherRecorder.WaitForCount(NET_MSGID_ENUM_HOSTS_RESPONSE, 1));
    GAME_SetNetworkMode(nullptr);
}

TEST_F(NetworkHooks, TheAcknowledgementIsTwoBytesToOnePlayerOrToAll)
{
    // With no manager there is nothing to send through.
    EXPECT_EQ(GAME_SendAck(-1, 6), E_FAIL);

    CNetRecorder hostRecorder;
    CNetSession host;
    ASSERT_EQ(host.Initialize(&hostRecorder, CNetRecorder::Handler), S_OK);
    ASSERT_EQ(host.Host(GameDesc(0, {}), 0), S_OK);
    ASSERT_EQ(GAME_InitDirectPlay(), S_OK);
    CFakeMode mode(16);
    GAME_SetNetworkMode(&mode);
    // Connect only starts the join. The ids are read after the completion message has reached the
    // mode, because the local player gets its id through the join.
    ASSERT_EQ(g_pDPlayManager->GetSession()->Connect(APP, CNetAddress::Loopback(host.GetLocalPort())), NET_S_PENDING);
    ASSERT_TRUE(mode.WaitFor(NET_MSGID_CONNECT_COMPLETE, 1));
    const uint32_t nHostId = host.GetLocalPlayerId();
    const uint32_t nOwnId = g_pDPlayManager->GetSession()->GetLocalPlayerId();

    EXPECT_EQ(GAME_SendAck(-1, 6), S_OK);
    EXPECT_EQ(GAME_SendAck(static_cast<int>(nHostId), 13), S_OK);
    // Stands for a player who is not in the session. The call fails and sends nothing, so the host
    // still ends up with exactly two messages.
    EXPECT_EQ(GAME_SendAck(static_cast<int>(nOwnId + 100), 13), NET_E_INVALIDPLAYER);
    ASSERT_TRUE(hostRecorder.WaitForCount(NET_MSGID_RECEIVE, 2));
    const std::vector<SNetRecord> received = hostRecorder.RecordsOf(NET_MSGID_RECEIVE);
    ASSERT_EQ(received.size(), 2u);
    // The first byte is 10 in both and the second is the number passed to GAME_SendAck. The
    // message to all and the one to a single player look the same to the receiver.
    EXPECT_EQ(received[0].m_Data, Bytes({10, 6}));
    EXPECT_EQ(received[1].m_Data, Bytes({10, 13}));
    EXPECT_EQ(received[0].m_nPlayer, nOwnId);
}

// Checks that once GAME_SetNetworkMode(nullptr) has returned, no callback is still running in the
// old mode or enters it later. Only then may the owner delete the mode while other threads keep
// delivering messages.
TEST_F(NetworkHooks, ModesHandedOverWhileMessagesArriveAreNeverReachedAfterwardsAndShutDownIsClean)
{
    ASSERT_EQ(GAME_InitDirectPlay(), S_OK);
    auto pMode = std::make_unique<CFakeMode>(18, true);
    GAME_SetNetworkMode(pMode.get());
    // Belongs to the manager and is invalid after GAME_FreeDirectPlay, so the sending thread uses
    // the copied nHostId instead of this pointer.
    CNetSession* pHost = g_pDPlayManager->GetSession();
    ASSERT_EQ(pHost->Host(GameDesc(0, {}), 0), S_OK);

    CNetRecorder joinerRecorder;
    CNetSession joiner;
    ASSERT_EQ(joiner.Initialize(&joinerRecorder, CNetRecorder::Handler), S_OK);
    ASSERT_EQ(joiner.Connect(APP, CNetAddress::Loopback(pHost->GetLocalPort())), NET_S_PENDING);
    ASSERT_TRUE(joinerRecorder.WaitForCount(NET_MSGID_CONNECT_COMPLETE, 1));
    ASSERT_EQ(joinerRecorder.RecordsOf(NET_MSGID_CONNECT_COMPLETE)[0].m_hr, S_OK);
    const uint32_t nHostId = pHost->GetLocalPlayerId();

    // Network traffic from the joiner, and other threads calling the callback as fast as they can.
    std::atomic<bool> bStop{false};
    // From here to the joins only EXPECT is used: an ASSERT would leave the function with threads
    // still running, and destroying a joinable std::thread ends the program.
    std::vector<std::thread> threads;
    threads.emplace_back([&] {
        const Bytes bytes = {13, 2, 3, 4};
        while (!bStop) {
            // The result is ignored because this thread goes on sending after the host has shut
            // down, when failure is expected.
            joiner.Send(nHostId, bytes.data(), bytes.size());
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    for (int i = 0; i < 3; ++i) {
        threads.emplace_back([&] {
            const uint8_t data[] = {1, 2, 3};
            while (!bStop) {
                NetMsgReceive receive;
                // A fixed sender id for the direct calls, so that messages from the joiner can be
                // counted separately.
                receive.m_nSenderId = 999;
                receive.m_pReceiveData = data;
                receive.m_dwReceiveDataSize = sizeof data;
                GAME_DirectPlayCallback(nullptr, NET_MSGID_RECEIVE, &receive);
            }
        });
    }

    size_t nFromNetwork = 0, nHandled = 0;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(400)) {
        // The hand-over: unregister, delete, build the next mode, register it.
        GAME_SetNetworkMode(nullptr);
        // Read after unregistering, when the old mode's records can no longer grow, and before the
        // mode is deleted.
        const std::vector<uint32_t> senders = pMode->Senders();
        nHandled += senders.size();
        nFromNetwork += std::count(senders.begin(), senders.end(), joiner.GetLocalPlayerId());
        // The assignment deletes the old mode; a callback still inside it would then be using
        // freed memory.
        pMode = std::make_unique<CFakeMode>(18, true);
        GAME_SetNetworkMode(pMode.get());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Shut down while everything is still arriving.
    GAME_Globals().bReleasing = true;
    // bReleasing is already set, so new messages are dropped while the manager goes. The mode is
    // still registered and the threads are still calling, which is the situation under test.
    GAME_FreeDirectPlay();
    EXPECT_FALSE(g_pDPlayManager);
    EXPECT_TRUE(joinerRecorder.WaitForCount(NET_MSGID_TERMINATE_SESSION, 1));
    GAME_SetNetworkMode(nullptr);
    pMode.reset();
    // Set only now, so the callback is also exercised after the manager and the last mode have
    // gone.
    bStop = true;
    for (std::thread& thread : threads) thread.join();
    // Guards against a run that passes because nothing happened: some messages must have reached
    // the modes, and some of those must have come over the network and not from the direct calls.
    EXPECT_GT(nHandled, 0u);
    EXPECT_GT(nFromNetwork, 0u);
}
