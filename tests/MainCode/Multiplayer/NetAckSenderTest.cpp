// Tests of the acknowledged sending on a fake clock: flags and stamps per slot, sending to all,
// the empty army, sending without a transport, and the re-send after five seconds.
#include "MainCode/Multiplayer/NetAckSender.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives two senders over a transport that only records and a clock that moves when a test assigns
// it. A message's first byte is its type. A send clears the acknowledged flag of its type and slot
// and stamps the time, OnAck sets the flag, and GetDue lists the types still unacknowledged after
// 5000 milliseconds. The fixture is built anew for each test, so no flag or stamp carries over.
struct SSent {
    bool bToAll;
    uint32_t nPlayerId;
    std::vector<uint8_t> bytes;
};

class CRecordingTransport : public INetTransport {
public:
    HRESULT SendDirectPlayMessageToAllPlayers(const uint8_t* pData, uint32_t nSize) override
    {
        // The bytes are copied, since the caller's buffer need not outlive the call. The id 0 is
        // only a filler here, and bToAll tells the two kinds of sending apart.
        m_Sent.push_back({true, 0, {pData, pData + nSize}});
        return S_OK;
    }
    HRESULT SendDirectPlayMessageToThisPlayer(uint32_t nPlayerId, const uint8_t* pData, uint32_t nSize) override
    {
        m_Sent.push_back({false, nPlayerId, {pData, pData + nSize}});
        return S_OK;
    }
    std::vector<SSent> m_Sent;
};

class NetAckSenderTest : public ::testing::Test {
protected:
    // Both senders read this field through their lambdas, so assigning it moves the time for both
    // at once.
    uint32_t m_nNow = 1000;
    CRecordingTransport m_Transport;
    // The braces list the types a sender tracks, and GetDue reports in this order rather than by
    // number.
    CNetAckSender m_Lobby{{3, 0, 1, 2, 12, 13}, [this] { return m_nNow; }};
    CNetAckSender m_Deploy{{4, 5}, [this] { return m_nNow; }};
};

}  // namespace

TEST_F(NetAckSenderTest, SendToAllClearsAndStampsBothSlotsAndAnAckSetsOneSlot)
{
    // Both flags are set first, otherwise finding them cleared after the send would prove nothing.
    m_Lobby.OnAck(0, 1);
    m_Lobby.OnAck(1, 1);
    EXPECT_TRUE(m_Lobby.Send(&m_Transport, -1, 0, {1, 9, 9}));
    ASSERT_EQ(m_Transport.m_Sent.size(), 1u);
    EXPECT_TRUE(m_Transport.m_Sent[0].bToAll);
    for (int nSlot : {0, 1}) {
        EXPECT_FALSE(m_Lobby.IsAcknowledged(1, nSlot));
        EXPECT_EQ(m_Lobby.GetLastSent(1, nSlot), 1000u);
    }
    m_Lobby.OnAck(1, 1);
    EXPECT_TRUE(m_Lobby.IsAcknowledged(1, 1));
    EXPECT_FALSE(m_Lobby.IsAcknowledged(1, 0));
    // Slots other than 0 and 1 are ignored, and so is type 4 below, which this sender does not
    // track.
    for (int nSlot : {-1, 2}) m_Lobby.OnAck(nSlot, 1);
    m_Lobby.OnAck(0, 4);
    EXPECT_FALSE(m_Lobby.IsAcknowledged(1, 0));
    EXPECT_FALSE(m_Lobby.IsAcknowledged(4, 0));
}

TEST_F(NetAckSenderTest, BattleInfoForOneSlotGoesToAllAndStampsBothSlots)
{
    m_Deploy.OnAck(0, 4);
    m_Deploy.OnAck(1, 4);
    m_nNow = 2000;
    // Type 4 goes to everyone although slot 1 is named. Both stamps move to 2000, but only slot 1
    // loses its flag, so slot 0 still counts as acknowledged.
    m_Deploy.Send(&m_Transport, 1, 77, {4, 6, 0, 0, 0});
    ASSERT_EQ(m_Transport.m_Sent.size(), 1u);
    EXPECT_TRUE(m_Transport.m_Sent[0].bToAll);
    EXPECT_TRUE(m_Deploy.IsAcknowledged(4, 0));
    EXPECT_FALSE(m_Deploy.IsAcknowledged(4, 1));
    EXPECT_EQ(m_Deploy.GetLastSent(4, 0), 2000u);
    EXPECT_EQ(m_Deploy.GetLastSent(4, 1), 2000u);
}

TEST_F(NetAckSenderTest, EmptyArmyIsNeverSentButItsFlagIsCleared)
{
    m_Lobby.OnAck(1, 3);
    // After the type byte come the record's version, 1, and its person count, 0, as 32-bit
    // integers. The zero count stops the message after the flag is cleared but before the stamp is
    // set. The second send differs only in its count of 1.
    EXPECT_FALSE(m_Lobby.Send(&m_Transport, 1, 7, {3, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(m_Transport.m_Sent.empty());
    EXPECT_FALSE(m_Lobby.IsAcknowledged(3, 1));
    EXPECT_EQ(m_Lobby.GetLastSent(3, 1), CNetAckSender::NEVER_SENT);
    EXPECT_TRUE(m_Lobby.Send(&m_Transport, 1, 7, {3, 1, 0, 0, 0, 1, 0, 0, 0}));
    ASSERT_EQ(m_Transport.m_Sent.size(), 1u);
    EXPECT_EQ(m_Transport.m_Sent[0].nPlayerId, 7u);
}

TEST_F(NetAckSenderTest, UnacknowledgedMessagesAreDueAfterFiveSecondsInTrackedOrder)
{
    // Without a transport the send reports failure but is still stamped, so type 13 falls due
    // later like a message that was lost.
    EXPECT_FALSE(m_Lobby.Send(nullptr, 1, 7, {13, 0}));
    m_Lobby.Send(&m_Transport, 1, 7, {12});
    m_Lobby.Send(&m_Transport, 1, 7, {0, 1});
    EXPECT_EQ(m_Lobby.GetLastSent(13, 1), 1000u);
    EXPECT_EQ(m_Lobby.GetLastSent(13, 0), CNetAckSender::NEVER_SENT);
    // The limit is inclusive: 4999 milliseconds are too few and 5000 are enough.
    m_nNow = 1000 + 4999;
    EXPECT_TRUE(m_Lobby.GetDue(1).empty());
    m_nNow = 1000 + 5000;
    EXPECT_EQ(m_Lobby.GetDue(1), (std::vector<uint8_t>{0, 12, 13}));
    EXPECT_TRUE(m_Lobby.GetDue(0).empty());
    m_Lobby.OnAck(1, 12);
    EXPECT_EQ(m_Lobby.GetDue(1), (std::vector<uint8_t>{0, 13}));
    // With true, each tracked type is returned without regard to time, even for slot 0, to which
    // nothing was sent.
    EXPECT_EQ(m_Lobby.GetDue(0, true), (std::vector<uint8_t>{3, 0, 1, 2, 12, 13}));
    EXPECT_TRUE(m_Lobby.GetDue(2).empty());
}

TEST_F(NetAckSenderTest, TheClockWrappingDoesNotStopTheResend)
{
    m_nNow = 0xFFFFF000u;
    m_Lobby.Send(&m_Transport, 0, 7, {2, 1});
    // The start is 4096 short of the wrap, so the clock now shows 904. Unsigned subtraction still
    // gives 5000 elapsed, while comparing the two times directly would fail.
    m_nNow = 0xFFFFF000u + 5000u;
    EXPECT_EQ(m_Lobby.GetDue(0), (std::vector<uint8_t>{2}));
}

TEST_F(NetAckSenderTest, UntrackedTypesAndBadSlotsAreNotSent)
{
    EXPECT_FALSE(m_Lobby.Send(&m_Transport, 0, 7, {8, 1}));
    EXPECT_FALSE(m_Lobby.Send(&m_Transport, 2, 7, {0, 1}));
    EXPECT_FALSE(m_Lobby.Send(&m_Transport, 0, 7, {}));
    EXPECT_TRUE(m_Transport.m_Sent.empty());
}
