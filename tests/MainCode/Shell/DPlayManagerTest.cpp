// Tests of the session manager over real ENet on loopback: port and address texts, hosting and
// joining two players, the player's record, the full session, and a join's wait that an earlier
// attempt's answer never ends; a failed hosting names its failure in the log.
#include "MainCode/Shell/DPlayManager.h"

#include "Common/LogFolderTest.h"
#include "Platform/NetRecorder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// Runs real session managers against each other on loopback and checks what they return and what
// their handlers receive. The handlers are plain functions that know nothing of the test, so two
// globals lead them to the recorders of the running fixture. A test hosts on a port the system
// picks, joins through that port and waits on a recorder where a message has to arrive. The text
// conversions, the error names and the log of a failed hosting need no recorder.
CNetRecorder* g_pHostRecorder = nullptr;
CNetRecorder* g_pJoinRecorder = nullptr;

// The context argument is dropped and the recorder passed in its place, since
// CNetRecorder::Handler takes its recorder there.
HRESULT HostHandler(void*, uint32_t dwId, void* pMessage)
{
    return CNetRecorder::Handler(g_pHostRecorder, dwId, pMessage);
}

HRESULT JoinHandler(void*, uint32_t dwId, void* pMessage)
{
    return CNetRecorder::Handler(g_pJoinRecorder, dwId, pMessage);
}

class DPlayManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The globals must point at the recorders before InitDirectPlay is given the handlers that
        // use them.
        g_pHostRecorder = &m_HostRecorder;
        g_pJoinRecorder = &m_JoinRecorder;
        ASSERT_EQ(m_Host.InitDirectPlay(HostHandler), S_OK);
        ASSERT_EQ(m_Joiner.InitDirectPlay(JoinHandler), S_OK);
    }
    void TearDown() override
    {
        m_Joiner.Shutdown();
        m_Host.Shutdown();
    }

    uint16_t HostGame()
    {
        // Port 0 lets the system choose a free port, which the session then reports. The limit of
        // 2 counts the host, so one joiner fills the session. EXPECT is used because a fatal
        // ASSERT cannot stand in a function that returns a value.
        EXPECT_EQ(m_Host.HostSession(GAME_APPLICATION_GUID, u"netgame", u"Ann", 2, {1, 2}, {7}, 0, true), S_OK);
        return m_Host.GetSession()->GetLocalPort();
    }

    // The recorders are declared before the managers, so they are destroyed after them.
    CNetRecorder m_HostRecorder;
    CNetRecorder m_JoinRecorder;
    CDPlayManager m_Host;
    CDPlayManager m_Joiner;
};

}  // namespace

TEST(DPlayManagerTexts, PortTextIsEmptyForTheDefaultOrADecimalPort)
{
    // An empty text falls back to 8080. Otherwise only digits pass, from 1 to 65535: 65536 is one
    // too many for 16 bits, and a sign, a blank or a trailing letter refuses the whole text.
    const struct {
        std::u16string text;
        bool bOk;
        uint16_t nPort;
    } cases[] = {{u"", true, 8080},     {u"2351", true, 2351}, {u"65535", true, 65535}, {u"1", true, 1},
                 {u"0", false, 0},      {u"65536", false, 0},  {u"123456", false, 0},  {u"80a", false, 0},
                 {u"-1", false, 0},     {u" 80", false, 0}};
    for (const auto& c : cases) {
        uint16_t nPort = 0;
        EXPECT_EQ(CDPlayManager::PortFromText(c.text, nPort), c.bOk) << std::string(c.text.begin(), c.text.end());
        if (c.bOk) {
            EXPECT_EQ(nPort, c.nPort);
        }
    }
}

TEST(DPlayManagerTexts, AddressTextIsDottedOrAHostName)
{
    CNetAddress address;
    ASSERT_TRUE(CDPlayManager::AddressFromText(u"127.0.0.1", 2351, address));
    EXPECT_EQ(address, CNetAddress::Loopback(2351));
    ASSERT_TRUE(CDPlayManager::AddressFromText(u"localhost", 80, address));
    EXPECT_EQ(address, CNetAddress::Loopback(80));
    // The last text has 254 characters, one more than a DNS name may have.
    for (const std::u16string& text : std::vector<std::u16string>{u"", u"bad name", u"a/b", u"x;rm", std::u16string(254, u'a')})
        EXPECT_FALSE(CDPlayManager::AddressFromText(text, 80, address));
    // A refused text leaves the output as the last accepted one set it.
    EXPECT_EQ(address, CNetAddress::Loopback(80));
}

TEST_F(DPlayManagerTest, JoinerConnectsSeesTheHostAndTheThirdPlayerIsRefused)
{
    const uint16_t nPort = HostGame();
    EXPECT_EQ(m_Host.HostSession(GAME_APPLICATION_GUID, u"x", u"Ann", 3, {}, {}, 0, true), E_INVALIDARG);
    ASSERT_EQ(m_Joiner.JoinSession(GAME_APPLICATION_GUID, CNetAddress::Loopback(nPort), u"Bob",
                                   CDPlayManager::JOIN_TIMEOUT_MS, {9}),
              NET_S_PENDING);
    // Read right after the join: JoinSession itself waits for the answer, and NET_S_PENDING is
    // what it returns on success.
    EXPECT_FALSE(m_Joiner.HasConnectTimedOut());
    EXPECT_EQ(m_Joiner.GetConnectResult(), S_OK);

    const uint32_t nHostId = m_Host.GetSession()->GetLocalPlayerId();
    NetPlayerInfo info;
    ASSERT_EQ(m_Joiner.GetPeerInfo(nHostId, info), S_OK);
    EXPECT_EQ(info.m_strName, u"Ann");
    EXPECT_EQ(info.m_Data, (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(m_Joiner.GetPeerInfo(nHostId + 100, info), NET_E_INVALIDPLAYER);

    const uint8_t message[] = {6};
    ASSERT_EQ(m_Joiner.SendDirectPlayMessageToThisPlayer(nHostId, message, 1), S_OK);
    // The message arrives on its own time, so its record is read only once it has been counted.
    ASSERT_TRUE(m_HostRecorder.WaitForCount(NET_MSGID_RECEIVE, 1));
    EXPECT_EQ(m_HostRecorder.RecordsOf(NET_MSGID_RECEIVE)[0].m_Data, (std::vector<uint8_t>{6}));

    CDPlayManager third;
    ASSERT_EQ(third.InitDirectPlay(JoinHandler), S_OK);
    // Ann and Bob hold both places, so Cid is refused.
    EXPECT_EQ(third.JoinSession(GAME_APPLICATION_GUID, CNetAddress::Loopback(nPort), u"Cid", 5000, {}),
              NET_E_SESSIONFULL);
    third.Shutdown();
}

TEST_F(DPlayManagerTest, AnEarlierJoinsLateAnswerNeverEndsALaterWait)
{
    // A port where nobody answers: a session's socket, closed.
    CDPlayManager gone;
    ASSERT_EQ(gone.InitDirectPlay(JoinHandler), S_OK);
    ASSERT_EQ(gone.HostSession(GAME_APPLICATION_GUID, u"gone", u"Gus", 2, {}, {}, 0, false), S_OK);
    const uint16_t nDeadPort = gone.GetSession()->GetLocalPort();
    gone.Shutdown();

    const auto start = std::chrono::steady_clock::now();
    EXPECT_LT(m_Joiner.JoinSession(GAME_APPLICATION_GUID, CNetAddress::Loopback(nDeadPort), u"Bob", 300, {}), 0);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(m_Joiner.HasConnectTimedOut());
    // The join has to use up its own 300 ms before it gives up; the upper limit is ten times that,
    // which leaves room for a slow machine.
    EXPECT_GE(waited, std::chrono::milliseconds(300));
    EXPECT_LT(waited, std::chrono::milliseconds(3000));

    // The given-up attempt's answer comes now; the next join waits for its own.
    const uint16_t nPort = HostGame();
    EXPECT_EQ(m_Joiner.JoinSession(GAME_APPLICATION_GUID, CNetAddress::Loopback(nPort), u"Bob", 5000, {}),
              NET_S_PENDING);
    EXPECT_FALSE(m_Joiner.HasConnectTimedOut());
    ASSERT_TRUE(m_HostRecorder.WaitForCount(NET_MSGID_CREATE_PLAYER, 2));
}

class DPlayManagerLogTest : public CLogFolderTest {
protected:
    DPlayManagerLogTest() : CLogFolderTest(LOG_LEVEL_WARNING) {}
};

TEST_F(DPlayManagerLogTest, AFailedHostingNamesItsFailureInTheLog)
{
    const NetMessageHandler pfnIgnore = [](void*, uint32_t, void*) -> HRESULT { return S_OK; };
    CDPlayManager first, second;
    ASSERT_EQ(first.InitDirectPlay(pfnIgnore), S_OK);
    ASSERT_EQ(second.InitDirectPlay(pfnIgnore), S_OK);
    ASSERT_EQ(first.HostSession(GAME_APPLICATION_GUID, u"first", u"Ann", 2, {}, {}, 0, true), S_OK);
    const uint16_t nTaken = first.GetSession()->GetLocalPort();
    // The first manager still holds this port, so the second cannot have it, and the call fails
    // with the code that the log must name.
    EXPECT_EQ(second.HostSession(GAME_APPLICATION_GUID, u"second", u"Bob", 2, {}, {}, nTaken, true), NET_E_ADDRESSING);
    second.Shutdown();
    first.Shutdown();
    LOG_Close();
    EXPECT_NE(LogText().find("CDPlayManager:HostSession(), Host- Failed hosting: hr == NET_E_ADDRESSING\n"),
              std::string::npos)
        << LogText();
}

TEST(DPlayManagerTexts, FailureCodesAreNamedAndAnyOtherCodeIsQuestionMarks)
{
    EXPECT_STREQ(CDPlayManager::GetErrorName(E_FAIL), "E_FAIL");
    EXPECT_STREQ(CDPlayManager::GetErrorName(NET_E_SESSIONFULL), "NET_E_SESSIONFULL");
    EXPECT_STREQ(CDPlayManager::GetErrorName(NET_E_NOTALLOWED), "NET_E_NOTALLOWED");
    EXPECT_STREQ(CDPlayManager::GetErrorName(static_cast<HRESULT>(0x80158999u)), "?????");
    EXPECT_STREQ(CDPlayManager::GetErrorName(S_OK), "?????");
}
