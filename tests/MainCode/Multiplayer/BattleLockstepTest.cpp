// Tests of the lockstep exchange: on a fake transport and clock (turns, the host's merge, start frames,
// the agreed interval, requests, refused records, checksums compared at their first difference), then
// two peers over real sessions on 127.0.0.1 that play the same battle with orders on both sides.
#include "MainCode/Multiplayer/BattleLockstep.h"
#include "MainCode/Multiplayer/BattleNetQueue.h"
#include "MainCode/Multiplayer/NetMessageCatalogue.h"
#include "MainCode/Units/OrderInformation.h"
#include "Platform/NetSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// One captured message: the addressee, NET_ID_ALL_PLAYERS for a broadcast, and a copy of its
// bytes, so the sender's buffer need not outlive the send call.
struct SLockstepSent {
    uint32_t nPlayerId;
    Bytes bytes;
};

// Sends nothing on: messages pile up in m_Sent in sending order until the fixture's Deliver
// empties the list or Take removes some of them. Both sends report S_OK, so a test loses a message
// by removing it, not by a failed send.
class CListTransport : public INetTransport {
public:
    HRESULT SendDirectPlayMessageToAllPlayers(const uint8_t* pData, uint32_t nSize) override
    {
        m_Sent.push_back({NET_ID_ALL_PLAYERS, {pData, pData + nSize}});
        return S_OK;
    }
    HRESULT SendDirectPlayMessageToThisPlayer(uint32_t nPlayerId, const uint8_t* pData, uint32_t nSize) override
    {
        m_Sent.push_back({nPlayerId, {pData, pData + nSize}});
        return S_OK;
    }
    // Splits m_Sent by the type in the first byte, which needs every message to hold at least one
    // byte. The matching ones leave the list and the others keep their order, so a test can drop
    // one kind of message and still deliver the rest.
    std::vector<SLockstepSent> Take(uint8_t nType)
    {
        std::vector<SLockstepSent> taken, kept;
        for (SLockstepSent& sent : m_Sent) (sent.bytes[0] == nType ? taken : kept).push_back(std::move(sent));
        m_Sent.swap(kept);
        return taken;
    }
    std::vector<SLockstepSent> m_Sent;
};

// A battle reduced to what the exchange sees: a frame counter, a draw count, a cost, and a state that
// every executed order changes. A frame advances the frame counter, then runs the orders due by it, as the
// battle's frame step does.
class CFakeBattle : public CBattleLockstep::IBattle {
public:
    int GetFrameCounter() const override { return m_nFrame; }
    int GetRandomDrawCount() const override { return m_nDraws; }
    uint32_t GetLastFrameCost() const override { return m_nCost; }
    void ApplyMergedOrder(const COrderInformation& info) override
    {
        // The start frame is the key, and a multimap keeps equal keys in insertion order, so
        // orders due in one frame run in the order the exchange applied them. Only slot, division
        // and type are copied, since these are what the tests compare.
        m_Due.emplace(info.m_nStartFrame, std::make_tuple(info.m_nArmySlot, info.m_nDivisionId, info.m_pOrder->m_nType));
    }
    // One call of the frame step: false while the exchange holds the frame back.
    bool Step(CBattleLockstep& lockstep)
    {
        bool bProcess = true;
        // Check runs before the counter moves. An order applied here while the counter is 15 can
        // therefore run at the earliest in frame 16.
        lockstep.Check(*this, bProcess);
        if (!bProcess) return false;
        ++m_nFrame;
        // With <= an order whose start frame has already passed runs now instead of staying in the
        // map. m_Executed notes the frame it really ran in, so a late order shows up as a
        // difference.
        while (!m_Due.empty() && m_Due.begin()->first <= m_nFrame) {
            const auto [nSlot, nDivision, nType] = m_Due.begin()->second;
            m_Executed.emplace_back(m_nFrame, nSlot, nDivision, nType);
            // Multiplying before adding makes the state depend on the order of execution, not just
            // on the set of orders. Frame 16, slot 1, division 3, type 16 adds 16000 + 100 + 30 +
            // 16 = 16146. Unsigned overflow wraps the same way on both sides.
            m_uState = m_uState * 31 + static_cast<uint32_t>(m_nFrame * 1000 + nSlot * 100 + nDivision * 10 + nType);
            m_Due.erase(m_Due.begin());
        }
        m_nDraws += 3;
        // The state changes even in a frame without orders. The factor 17 is odd, so two states
        // that differ once stay different in each later frame modulo 2^32, as long as both sides
        // run the same orders.
        m_uState = m_uState * 17 + 1;
        // Reported after the counter and the orders, so the first frame reported is 1, and its
        // checksum already contains the orders that ran in it.
        lockstep.OnFrameProcessed(m_nFrame, m_uState, static_cast<uint32_t>(m_nDraws));
        return true;
    }

    int m_nFrame = 0;
    int m_nDraws = 0;
    uint32_t m_nCost = 100;
    uint32_t m_uState = 7;
    std::multimap<int, std::tuple<int, int, int>> m_Due;
    std::vector<std::tuple<int, int, int, int>> m_Executed;
};

// The position, target and orientation are the same in each order; tests tell orders apart by
// slot, division, start frame and type.
std::unique_ptr<COrderInformation> LockstepOrder(int nSlot, int nDivision, int nStart, int nType)
{
    return std::make_unique<COrderInformation>(nSlot, nDivision, nStart,
                                               new COrder(nType, CPt2i(100, 200), -1, COrientation()));
}

// Session ids differ from the player indices 0 and 1, so an exchange that mixed up the two would
// not find its peer.
constexpr uint32_t HOST_ID = 11;
constexpr uint32_t JOINER_ID = 22;

// Host (index 0, army 0) and joiner (index 1, army 1) joined by fake transports whose messages the test
// hands over, on one fake clock.
class BattleLockstepTest : public ::testing::Test {
protected:
    // Also called directly by the interval test, to begin both exchanges anew within one test.
    // Each Begin names the own side first and the other side in the braces.
    void SetUp() override
    {
        m_Host.SetTransport(&m_HostOut);
        m_Joiner.SetTransport(&m_JoinerOut);
        m_Host.SetClock([this] { return m_nNow; });
        m_Joiner.SetClock([this] { return m_nNow; });
        m_Host.Begin(true, 0, 0, {{1, JOINER_ID, 1}}, 0, HOST_ID);
        m_Joiner.Begin(false, 1, 1, {{0, HOST_ID, 0}}, 0, HOST_ID);
    }
    // Every message sent so far delivered to the other side, in order.
    void Deliver()
    {
        Deliver(m_HostOut, m_Joiner, m_JoinerBattle, 0, HOST_ID);
        Deliver(m_JoinerOut, m_Host, m_HostBattle, 1, JOINER_ID);
    }
    static void Deliver(CListTransport& out, CBattleLockstep& to, CFakeBattle& battle, int nFrom, uint32_t nFromId)
    {
        std::vector<SLockstepSent> sent;
        // Swapping empties the outbox, so each message is handed over once; answers go to the
        // other side's outbox and do not disturb this loop.
        sent.swap(out.m_Sent);
        for (const SLockstepSent& message : sent) {
            const uint8_t* p = message.bytes.data();
            const size_t n = message.bytes.size();
            switch (p[0]) {
            // The receiver's own frame counter goes along, because how far ahead a record may be
            // is measured from it.
            case NETMSG_FRAME_DATA: to.OnFrameRecord(p, n, nFrom, nFromId, battle.m_nFrame); break;
            case NETMSG_FRAME_REQUEST: to.OnFrameRequest(p, n, nFrom, nFromId); break;
            case NETMSG_FRAME_CHECKSUMS: to.OnChecksums(p, n, nFrom); break;
            default: break;
            }
        }
    }
    // Both sides step and exchange until each has processed nFrames frames (or nCalls calls pass).
    void Run(int nFrames, int nCalls = 10000)
    {
        // nFrames is a counter value to reach, not a number of further frames: Run(40) after
        // Run(12) plays 28 more. A side that is there stops stepping but still receives. The limit
        // on calls turns a stalled exchange into failed expectations instead of an endless loop.
        for (int i = 0; i < nCalls && (m_HostBattle.m_nFrame < nFrames || m_JoinerBattle.m_nFrame < nFrames); ++i) {
            if (m_HostBattle.m_nFrame < nFrames) m_HostBattle.Step(m_Host);
            if (m_JoinerBattle.m_nFrame < nFrames) m_JoinerBattle.Step(m_Joiner);
            Deliver();
        }
    }

    // Moves only when a test changes it, so no waiting time passes during Run and the request
    // timeout can be hit to the millisecond.
    uint32_t m_nNow = 1000;
    // Declared before the exchanges that point to them: members are destroyed in reverse order, so
    // the transports outlive their users.
    CListTransport m_HostOut;
    CListTransport m_JoinerOut;
    CBattleLockstep m_Host;
    CBattleLockstep m_Joiner;
    CFakeBattle m_HostBattle;
    CFakeBattle m_JoinerBattle;
};

}  // namespace

TEST_F(BattleLockstepTest, WithoutOrdersTheJoinerSendsFrameFiveAtFrameZeroAndBothApplyItAtFrameFive)
{
    m_JoinerBattle.Step(m_Joiner);
    std::vector<SLockstepSent> sent;
    // Copied rather than taken out with Take: the record must stay in the outbox for Run to
    // deliver, as the host needs it to merge frame 5.
    for (const SLockstepSent& message : m_JoinerOut.m_Sent)
        if (message.bytes[0] == NETMSG_FRAME_DATA) sent.push_back(message);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].nPlayerId, HOST_ID);
    int32_t nFrame = 0;
    // The frame number starts at byte 5 of the message, which need not be aligned for an int32_t,
    // so it is copied out instead of read through a cast pointer.
    std::memcpy(&nFrame, sent[0].bytes.data() + 5, 4);
    EXPECT_EQ(nFrame, 5);
    Run(40);
    EXPECT_EQ(m_HostBattle.m_nFrame, 40);
    EXPECT_EQ(m_JoinerBattle.m_nFrame, 40);
    // Merged records are applied while the counter is 5, 10, 15, 20, 25, 30 and 35, which makes
    // seven. One for 40 would be applied only by the step that leaves frame 40, and Run stops
    // before it.
    EXPECT_EQ(m_Host.GetMergedApplied(), 7);
    EXPECT_EQ(m_Joiner.GetMergedApplied(), 7);
    EXPECT_EQ(m_Host.GetFirstDesync(), -1);
    // Only a lower bound, since the checksums of the last frames may not have crossed when Run
    // stops.
    EXPECT_GE(m_Joiner.GetFramesCompared(), 30);
    // The host keeps its last five merged records, the joiner its last two own ones.
    EXPECT_EQ(m_Host.GetSentFrames().GetCount(), CBattleLockstep::HOST_KEPT);
    EXPECT_EQ(m_Joiner.GetSentFrames().GetCount(), CBattleLockstep::JOINER_KEPT);
}

TEST_F(BattleLockstepTest, OrdersOfATurnRunOnBothMachinesAtTheFrameAfterTheNextExchangeOrderedBySlotAndDivision)
{
    Run(7);
    // Given at frame 7 (due 7 + 2 + 5 by the router): it leaves at frame 10 in the record for frame 15, which is
    // applied while the counter is 15: the orders run in the frame that follows, 16, and carry that frame.
    m_Joiner.AddLocalOrder(LockstepOrder(1, 3, 14, 16));
    m_Joiner.AddLocalOrder(LockstepOrder(1, 1, 14, 1));
    m_Host.AddLocalOrder(LockstepOrder(0, 2, 14, 2));
    Run(30);
    // Each entry is frame, slot, division, type. The joiner gave division 3 before division 1, and
    // the host's order came last, yet both machines run slot 0 first and then the joiner's
    // divisions in rising order. The start frame 14 given above has been replaced by 16.
    const std::vector<std::tuple<int, int, int, int>> expected = {{16, 0, 2, 2}, {16, 1, 1, 1}, {16, 1, 3, 16}};
    EXPECT_EQ(m_HostBattle.m_Executed, expected);
    EXPECT_EQ(m_JoinerBattle.m_Executed, expected);
    EXPECT_EQ(m_HostBattle.m_uState, m_JoinerBattle.m_uState);
    EXPECT_EQ(m_Host.GetFirstDesync(), -1);
    EXPECT_EQ(m_Joiner.GetFirstDesync(), -1);
}

TEST_F(BattleLockstepTest, TheAgreedIntervalIsTheLargerCostCutToOneSecond)
{
    // Host cost, joiner cost, expected interval. The larger cost is on a different side in the
    // first two cases, and in the third 1500 is cut to 1000.
    for (const auto& [nHostCost, nJoinerCost, nAgreed] : {std::tuple{120u, 300u, 300}, {400u, 100u, 400}, {100u, 1500u, 1000}}) {
        SetUp();
        // New battles put the counters back to 0, to match the exchanges that SetUp has just begun
        // again.
        m_HostBattle = CFakeBattle();
        m_JoinerBattle = CFakeBattle();
        m_HostBattle.m_nCost = nHostCost;
        m_JoinerBattle.m_nCost = nJoinerCost;
        // The record for frame 5 carries the agreed interval and is applied by the step from 5 to
        // 6, so stopping at 5 would be one step too early.
        Run(6);
        EXPECT_EQ(m_Host.GetTargetFrameInterval(), nAgreed);
        EXPECT_EQ(m_Joiner.GetTargetFrameInterval(), nAgreed);
    }
}

TEST_F(BattleLockstepTest, ALostMergedRecordIsRequestedAfterFiveSecondsAndSentAgainFromTheHostsKeptOnes)
{
    Run(4);
    // The two steps take the joiner from 4 to 6. The one that starts at frame 5 sends its record
    // for frame 10, which the host needs before it can merge that turn.
    m_JoinerBattle.Step(m_Joiner);
    m_JoinerBattle.Step(m_Joiner);
    Deliver();
    m_HostBattle.Step(m_Host);
    m_HostBattle.Step(m_Host);
    // The merged record of frame 10 is lost on its way.
    ASSERT_EQ(m_HostOut.Take(NETMSG_FRAME_DATA).size(), 1u);
    Deliver();
    // Runs until the exchange holds a frame back: at counter 10 the joiner needs the merged record
    // it did not get. That refused step happens at clock 1000 and starts the wait.
    while (m_JoinerBattle.Step(m_Joiner)) {
    }
    EXPECT_EQ(m_JoinerBattle.m_nFrame, 10);
    // The clock is now 5999, one millisecond short of the five seconds; the next change makes it
    // 6000 and the request goes out.
    m_nNow += 4999;
    EXPECT_FALSE(m_JoinerBattle.Step(m_Joiner));
    EXPECT_TRUE(m_JoinerOut.Take(NETMSG_FRAME_REQUEST).empty());
    m_nNow += 1;
    EXPECT_FALSE(m_JoinerBattle.Step(m_Joiner));
    EXPECT_EQ(m_Joiner.GetRequestsSent(), 1);
    // Asked once per five seconds.
    EXPECT_FALSE(m_JoinerBattle.Step(m_Joiner));
    EXPECT_EQ(m_Joiner.GetRequestsSent(), 1);
    // The first call brings the request to the host, whose answer lands in its outbox; the second
    // brings that answer to the joiner.
    Deliver();
    Deliver();
    EXPECT_TRUE(m_JoinerBattle.Step(m_Joiner));
    Run(20);
    EXPECT_EQ(m_Joiner.GetFirstDesync(), -1);
    EXPECT_EQ(m_HostBattle.m_uState, m_JoinerBattle.m_uState);
}

TEST_F(BattleLockstepTest, RecordsFromTheWrongSenderTooFarAheadOrBeyondTheWaitingOnesAreRefused)
{
    CMultiBttlFrameData record;
    record.m_nFrameNumber = 5;
    // The type byte comes first and AppendTo writes the record behind it, the form in which
    // OnFrameRecord expects a message.
    record.m_nTicksBetweenFrames = 100;
    Bytes bytes{NETMSG_FRAME_DATA};
    ASSERT_TRUE(record.AppendTo(bytes));
    // Not a player of the battle, or the id of another.
    EXPECT_FALSE(m_Joiner.OnFrameRecord(bytes.data(), bytes.size(), 0, 99, 0));
    EXPECT_FALSE(m_Joiner.OnFrameRecord(bytes.data(), bytes.size(), 1, HOST_ID, 0));
    EXPECT_TRUE(m_Joiner.OnFrameRecord(bytes.data(), bytes.size(), 0, HOST_ID, 0));
    // The same frame twice is held once.
    EXPECT_TRUE(m_Joiner.OnFrameRecord(bytes.data(), bytes.size(), 0, HOST_ID, 0));
    EXPECT_EQ(m_Joiner.GetMergedFrames().GetCount(), 1);

    // Builds a complete message for one frame, with at most one order. release() hands the order
    // over to the record's list.
    const auto recordOf = [](int nFrame, std::unique_ptr<COrderInformation> pOrder) {
        CMultiBttlFrameData r;
        r.m_nFrameNumber = nFrame;
        r.m_nTicksBetweenFrames = 100;
        if (pOrder) r.m_Orders.InsertSorted(pOrder.release());
        Bytes b{NETMSG_FRAME_DATA};
        r.AppendTo(b);
        return b;
    };
    // Four turns ahead at most.
    const Bytes ahead = recordOf(21, nullptr);
    EXPECT_FALSE(m_Joiner.OnFrameRecord(ahead.data(), ahead.size(), 0, HOST_ID, 0));
    const Bytes edge = recordOf(20, nullptr);
    EXPECT_TRUE(m_Joiner.OnFrameRecord(edge.data(), edge.size(), 0, HOST_ID, 0));
    // A joiner's record with another army's order.
    const Bytes foreign = recordOf(5, LockstepOrder(0, 1, 5, 16));
    EXPECT_FALSE(m_Host.OnFrameRecord(foreign.data(), foreign.size(), 1, JOINER_ID, 0));
    EXPECT_EQ(m_Host.GetReceivedFrames(1).GetCount(), 0);
    // Eight waiting records per player.
    for (int nFrame = 1; nFrame <= 8; ++nFrame) {
        const Bytes own = recordOf(nFrame, LockstepOrder(1, 1, nFrame, 16));
        EXPECT_TRUE(m_Host.OnFrameRecord(own.data(), own.size(), 1, JOINER_ID, 0));
    }
    // Frame 9 lies well within the 20 frames allowed from counter 0 and the record has no orders,
    // so only the number of waiting records can refuse it.
    const Bytes ninth = recordOf(9, nullptr);
    EXPECT_FALSE(m_Host.OnFrameRecord(ninth.data(), ninth.size(), 1, JOINER_ID, 0));
    EXPECT_EQ(m_Host.GetReceivedFrames(1).GetCount(), CBattleLockstep::MAX_WAITING_RECORDS);
}

TEST_F(BattleLockstepTest, ADesyncIsReportedOnceAtItsFirstFrameWhicheverSideComparesFirstAndPlayGoesOn)
{
    Run(12);
    // Flipping one bit after frame 12 was reported makes 13 the first frame with differing
    // checksums. The difference stays in each later frame, so the expected 13 also shows that
    // later mismatches do not overwrite the first.
    m_JoinerBattle.m_uState ^= 1;
    Run(40);
    EXPECT_EQ(m_Host.GetFirstDesync(), 13);
    EXPECT_EQ(m_Joiner.GetFirstDesync(), 13);
    EXPECT_EQ(m_HostBattle.m_nFrame, 40);
    EXPECT_EQ(m_JoinerBattle.m_nFrame, 40);
    // Checksums of frames not yet processed here wait; ones 64 frames ahead are dropped.
    Bytes far{NETMSG_FRAME_CHECKSUMS};
    // The first value is the frame number, 105, which is 65 past the host's counter of 40 and so
    // beyond the window.
    for (int32_t n : {40 + 65, 1, 0, 0}) {
        uint8_t b[4];
        std::memcpy(b, &n, 4);
        far.insert(far.end(), b, b + 4);
    }
    const int nCompared = m_Host.GetFramesCompared();
    // A well-formed message is accepted even though its far frame is dropped. One byte less is
    // refused, and so is index 0, which is the host itself and not a remote player. None of the
    // three may change the count of compared frames.
    EXPECT_TRUE(m_Host.OnChecksums(far.data(), far.size(), 1));
    EXPECT_FALSE(m_Host.OnChecksums(far.data(), far.size() - 1, 1));
    EXPECT_FALSE(m_Host.OnChecksums(far.data(), far.size(), 0));
    EXPECT_EQ(m_Host.GetFramesCompared(), nCompared);
}

TEST_F(BattleLockstepTest, NothingIsSentOrMergedAfterTheDepartureAndTheLastPeerGoneStopsTheExchange)
{
    Run(7);
    // Given before the departure is marked, so this order still leaves with the next record and
    // runs on both sides, while the one after the mark is turned away.
    m_Joiner.AddLocalOrder(LockstepOrder(1, 0, 14, 19));
    m_Joiner.MarkDeparture();
    EXPECT_FALSE(m_Joiner.AddLocalOrder(LockstepOrder(1, 2, 14, 16)));
    Run(18);
    EXPECT_EQ(m_JoinerBattle.m_Executed, (std::vector<std::tuple<int, int, int, int>>{{16, 1, 0, 19}}));
    m_JoinerOut.m_Sent.clear();
    m_JoinerBattle.Step(m_Joiner);
    EXPECT_TRUE(m_JoinerOut.Take(NETMSG_FRAME_DATA).empty());

    // At counter 18 the next exchange is still ahead, so this order is waiting unsent when the
    // last peer goes.
    m_Host.AddLocalOrder(LockstepOrder(0, 1, 30, 16));
    m_Host.RemovePeer(1);
    EXPECT_FALSE(m_Host.IsActive());
    // Hands the unsent record to the caller, who owns it from then on; the waiting order is thus
    // not lost when the exchange stops.
    std::unique_ptr<CMultiBttlFrameData> pLeft = m_Host.TakeOutgoing();
    ASSERT_NE(pLeft, nullptr);
    EXPECT_EQ(pLeft->m_Orders.GetCount(), 1);
    bool bProcess = true;
    // An exchange that has stopped leaves bProcess as it was passed in, so the battle runs on
    // without waiting for records.
    m_Host.Check(m_HostBattle, bProcess);
    EXPECT_TRUE(bProcess);
}

TEST_F(BattleLockstepTest, MergedRecordsHeldWhenTheLastPeerGoesStillRunAtTheirFrames)
{
    Run(7);
    m_Host.AddLocalOrder(LockstepOrder(0, 2, 14, 16));
    Run(11);
    // The host merges 15 and is gone before the joiner reaches it.
    m_HostBattle.Step(m_Host);
    Deliver();
    EXPECT_EQ(m_Joiner.GetMergedFrames().GetCount(), 1);
    m_Joiner.RemovePeer(0);
    // Hands the held record to the battle at counter 11, ahead of its turn. The order keeps start
    // frame 16 and waits in m_Due until then, so it still runs in the frame the departed host had
    // set.
    m_Joiner.ApplyRemaining(m_JoinerBattle);
    EXPECT_EQ(m_Joiner.GetMergedFrames().GetCount(), 0);
    // Twelve steps lead from 11 to 23, past frame 16. With the only peer gone no step is held
    // back.
    for (int i = 0; i < 12; ++i) m_JoinerBattle.Step(m_Joiner);
    EXPECT_EQ(m_JoinerBattle.m_Executed, (std::vector<std::tuple<int, int, int, int>>{{16, 0, 2, 16}}));
}

// --- Two peers over real sessions on 127.0.0.1 ---

namespace {

const NetGuid LOCKSTEP_APP = {0x4c, 0x6f, 0x63, 0x6b, 0x73, 0x74, 0x65, 0x70, 1, 2, 3, 4, 5, 6, 7, 8};

// A peer: its session, the queue its handler fills, the exchange and its battle.
class CSessionPeer : public INetTransport {
public:
    CSessionPeer()
    {
        // Set before Initialize, because the handler can start to fill the queue as soon as the
        // session runs.
        m_Queue.SetReturnBuffer([this](NetBufferHandle h) { m_Session.ReturnBuffer(h); });
        EXPECT_EQ(m_Session.Initialize(this, Handler), S_OK);
        m_Lockstep.SetTransport(this);
    }
    ~CSessionPeer() override
    {
        // The session is closed before the queue is cleared, because a running session goes on
        // pushing received messages into it.
        m_Session.Close();
        m_Queue.Clear();
    }
    HRESULT SendDirectPlayMessageToAllPlayers(const uint8_t* pData, uint32_t nSize) override
    {
        return m_Session.Send(NET_ID_ALL_PLAYERS, pData, nSize);
    }
    HRESULT SendDirectPlayMessageToThisPlayer(uint32_t nPlayerId, const uint8_t* pData, uint32_t nSize) override
    {
        return m_Session.Send(nPlayerId, pData, nSize);
    }
    // Drains the queue through the catalogue's check, then (bRun) one frame step.
    void Step(bool bRun = true)
    {
        m_Queue.Drain([this](const CBattleNetQueue::SEntry& entry) {
            const CBattleLockstep::SPeer* pSender = m_Lockstep.FindRemoteById(entry.nSenderId);
            const SNetMsgCheck check =
                NETMSG_Check(entry.pData, entry.nSize, ENetMode::Battle,
                             m_Lockstep.IsHost() ? ENetRole::Joiner : ENetRole::Host, pSender ? pSender->nIndex : -1,
                             pSender ? pSender->nArmySlot : -1);
            if (check.m_eResult != ENetCheck::Accepted || pSender == nullptr) return;
            switch (entry.pData[0]) {
            case NETMSG_FRAME_DATA:
                m_Lockstep.OnFrameRecord(entry.pData, entry.nSize, pSender->nIndex, entry.nSenderId, m_Battle.m_nFrame);
                break;
            case NETMSG_FRAME_REQUEST: m_Lockstep.OnFrameRequest(entry.pData, entry.nSize, pSender->nIndex, entry.nSenderId); break;
            case NETMSG_FRAME_CHECKSUMS: m_Lockstep.OnChecksums(entry.pData, entry.nSize, pSender->nIndex); break;
            default: break;
            }
        });
        if (bRun) m_Battle.Step(m_Lockstep);
    }

    static HRESULT Handler(void* pvContext, uint32_t dwMessageId, void* pMessage)
    {
        auto* pPeer = static_cast<CSessionPeer*>(pvContext);
        if (dwMessageId == NET_MSGID_CONNECT_COMPLETE) pPeer->m_bConnected = true;
        if (dwMessageId == NET_MSGID_CREATE_PLAYER) ++pPeer->m_nPlayers;
        if (dwMessageId != NET_MSGID_RECEIVE) return S_OK;
        // NET_S_PENDING tells the session that the queue keeps the buffer, which goes back later
        // through the function set in the constructor. If Push refuses the message, S_OK leaves
        // the buffer with the session.
        return pPeer->m_Queue.Push(*static_cast<NetMsgReceive*>(pMessage)) ? NET_S_PENDING : S_OK;
    }

    CNetSession m_Session;
    CBattleNetQueue m_Queue;
    CBattleLockstep m_Lockstep;
    CFakeBattle m_Battle;
    // Written by the session's handler and read by the waiting test, possibly on different
    // threads, hence atomic.
    std::atomic<bool> m_bConnected{false};
    std::atomic<int> m_nPlayers{0};
};

// Polls about once per millisecond for at least nMs rounds before giving up. The condition is
// evaluated once more after the loop, so it must bear repeated calls and stay true once it has
// become true.
bool LockstepWaitFor(const std::function<bool()>& fnDone, int nMs = 5000)
{
    for (int i = 0; i < nMs && !fnDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return fnDone();
}

}  // namespace

TEST(BattleLockstepSessions, TwoPeersOnLoopbackPlayTheSameBattleWithOrdersFromBothAndCompareEveryFrame)
{
    CSessionPeer host;
    CSessionPeer joiner;
    NetAppDesc desc;
    desc.m_guidApplication = LOCKSTEP_APP;
    desc.m_dwMaxPlayers = 2;
    ASSERT_EQ(host.m_Session.Host(desc, 0), S_OK);
    ASSERT_EQ(joiner.m_Session.Connect(LOCKSTEP_APP, CNetAddress::Loopback(host.m_Session.GetLocalPort())),
              NET_S_PENDING);
    // Connect only starts the connection. Begin needs both player ids, so the test waits until the
    // joiner is connected and the host has counted two players, its own included.
    ASSERT_TRUE(LockstepWaitFor([&] { return joiner.m_bConnected.load() && host.m_nPlayers.load() == 2; }));
    const uint32_t nHostId = host.m_Session.GetLocalPlayerId();
    const uint32_t nJoinerId = joiner.m_Session.GetLocalPlayerId();
    host.m_Lockstep.Begin(true, 0, 0, {{1, nJoinerId, 1}}, 0, nHostId);
    joiner.m_Lockstep.Begin(false, 1, 1, {{0, nHostId, 0}}, 0, nHostId);

    constexpr int FRAMES = 200;
    int nOrders = 0;
    // The frame of each side's last order. A held step leaves the counter where it is, so the loop
    // can see the same frame many times; without this a side would give the same order again. The
    // value -1 lets frame 0 count.
    int anOrdered[2] = {-1, -1};
    const auto start = std::chrono::steady_clock::now();
    while (host.m_Battle.m_nFrame < FRAMES || joiner.m_Battle.m_nFrame < FRAMES) {
        // Ends a stalled exchange with a failure instead of looping forever.
        ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
        for (CSessionPeer* pPeer : {&host, &joiner}) {
            // A peer done keeps reading, as the battle does while it answers.
            if (pPeer->m_Battle.m_nFrame >= FRAMES) {
                pPeer->Step(false);
                continue;
            }
            // Every 13th frame each side gives an order for its own army.
            const int nFrame = pPeer->m_Battle.m_nFrame;
            const int nSlot = pPeer == &host ? 0 : 1;
            // The last bound leaves time for an order to run before the end. The latest frame that
            // passes is 182, since 182 + 7 = 189 < 190; its order leaves at 185 in the record for
            // 190 and runs in frame 191. That gives 15 frames per side, 0 to 182, and so up to 30
            // orders.
            if (nFrame % 13 == 0 && nFrame != anOrdered[nSlot] && nFrame + 7 < FRAMES - 10 &&
                pPeer->m_Lockstep.AddLocalOrder(LockstepOrder(nSlot, nFrame % 25, nFrame + 7, 16))) {
                anOrdered[nSlot] = nFrame;
                ++nOrders;
            }
            pPeer->Step();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // The last checksums go out and are compared.
    ASSERT_TRUE(LockstepWaitFor([&] {
        host.m_Lockstep.SendChecksums();
        joiner.m_Lockstep.SendChecksums();
        for (CSessionPeer* pPeer : {&host, &joiner}) {
            pPeer->m_Queue.Drain([&](const CBattleNetQueue::SEntry& entry) {
                const CBattleLockstep::SPeer* pSender = pPeer->m_Lockstep.FindRemoteById(entry.nSenderId);
                if (pSender && entry.pData[0] == NETMSG_FRAME_CHECKSUMS)
                    pPeer->m_Lockstep.OnChecksums(entry.pData, entry.nSize, pSender->nIndex);
            });
        }
        return host.m_Lockstep.GetLastComparedFrame() == FRAMES && joiner.m_Lockstep.GetLastComparedFrame() == FRAMES;
    }));
    EXPECT_GT(nOrders, 20);
    EXPECT_EQ(host.m_Battle.m_Executed, joiner.m_Battle.m_Executed);
    // Together with the equal lists this shows that no accepted order was lost or run twice.
    EXPECT_EQ(static_cast<int>(host.m_Battle.m_Executed.size()), nOrders);
    EXPECT_EQ(host.m_Battle.m_uState, joiner.m_Battle.m_uState);
    EXPECT_EQ(host.m_Lockstep.GetFirstDesync(), -1);
    EXPECT_EQ(joiner.m_Lockstep.GetFirstDesync(), -1);
    // Frames are reported from 1 to 200, so a count of 200 means that none was skipped and none
    // compared twice.
    EXPECT_EQ(host.m_Lockstep.GetFramesCompared(), FRAMES);
    EXPECT_EQ(joiner.m_Lockstep.GetFramesCompared(), FRAMES);
}
