// Benchmarks of the network game: the frame record written and read against plain copies of its
// bytes, the frame list's insert at 10 and 1,000 frames, and a message's round trip over loopback
// through the session manager against plain ENet.
#include "MainCode/Multiplayer/MultiBttlFrameDataList.h"
#include "MainCode/Shell/DPlayManager.h"

#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Gives the write and read benchmarks the same load. The first two order arguments cycle with i,
// so i = 25 gives 1 and 1, and the x coordinate differs from order to order.
void FillFrame(CMultiBttlFrameData& frame, int nOrders)
{
    frame.m_nFrameNumber = 40;
    frame.m_nTicksBetweenFrames = 100;
    for (int i = 0; i < nOrders; ++i)
        frame.m_Orders.InsertSorted(new COrderInformation(i % 2, i % 24, 40, new COrder(2, CPt2i(1000 + i, 900), 8, COrientation())));
}

// The same bytes as the record, copied field by field from plain structs: the floor for a writer.
struct SPlainOrder {
    // The fields and the order bytes are copied as two pieces, so padding that may follow m_Order
    // in the struct does not reach the output.
    int32_t m_nFields[4];
    uint8_t m_Order[COrder::RECORD_BYTES];
};

void BM_ReferenceFrameBytes(benchmark::State& state)
{
    const int nOrders = static_cast<int>(state.range(0));
    std::vector<SPlainOrder> orders(static_cast<size_t>(nOrders));
    // Follows the pattern of FillFrame: order 25 becomes {1, 1, 1, 40}, with its order bytes set
    // to zero.
    for (int i = 0; i < nOrders; ++i) orders[static_cast<size_t>(i)] = {{1, i % 2, i % 24, 40}, {}};
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        // clear() keeps the capacity, so after the first pass the buffer no longer grows and the
        // loop measures copying, not allocation.
        bytes.clear();
        // With 100 orders the buffer ends at 20 + 100 * (16 + COrder::RECORD_BYTES) + 20 bytes.
        const int32_t head[5] = {1, 40, 0, 1, nOrders};
        bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(head), reinterpret_cast<const uint8_t*>(head + 5));
        for (const SPlainOrder& order : orders) {
            bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(order.m_nFields),
                         reinterpret_cast<const uint8_t*>(order.m_nFields + 4));
            bytes.insert(bytes.end(), order.m_Order, order.m_Order + sizeof order.m_Order);
        }
        const int32_t tail[5] = {100, 0, 5, 0, -1};
        bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(tail), reinterpret_cast<const uint8_t*>(tail + 5));
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_ReferenceFrameBytes)->Arg(100);

void BM_FrameRecordWrite(benchmark::State& state)
{
    CMultiBttlFrameData frame;
    FillFrame(frame, static_cast<int>(state.range(0)));
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        bytes.clear();
        if (!frame.AppendTo(bytes)) state.SkipWithError("write failed");
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_FrameRecordWrite)->Arg(100);

void BM_FrameRecordRead(benchmark::State& state)
{
    CMultiBttlFrameData frame;
    FillFrame(frame, static_cast<int>(state.range(0)));
    std::vector<uint8_t> bytes;
    // The reader is fed the writer's own output, made once before the timing starts.
    frame.AppendTo(bytes);
    for (auto _ : state) {
        // A fresh frame for each pass, so its construction and destruction are part of the
        // measured time.
        CMultiBttlFrameData read;
        if (!read.ReadFromBuffer(bytes.data(), static_cast<int>(bytes.size()), ORDER_ALL_SLOTS, true))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(read.m_Orders.GetCount());
    }
}
BENCHMARK(BM_FrameRecordRead)->Arg(100);

// A list holding N frames takes the next frame and gives up its oldest, as a battle's lists do.
void BM_FrameListInsert(benchmark::State& state)
{
    const int nFrames = static_cast<int>(state.range(0));
    CMultiBttlFrameDataList list;
    int nNext = 0;
    // Fills the list with frames 0 to nFrames - 1 and leaves nNext at the next free number, so
    // later inserts have the highest number in the list.
    for (; nNext < nFrames; ++nNext) {
        auto pFrame = std::make_unique<CMultiBttlFrameData>();
        pFrame->m_nFrameNumber = nNext;
        list.InsertSorted(pFrame);
    }
    for (auto _ : state) {
        auto pFrame = std::make_unique<CMultiBttlFrameData>();
        pFrame->m_nFrameNumber = nNext++;
        list.InsertSorted(pFrame);
        // Looks near the middle of the list: with 10 frames the first pass inserts frame 10, nNext
        // becomes 11, and frame 11 - 5 = 6 is asked for.
        benchmark::DoNotOptimize(list.Find(nNext - nFrames / 2));
        // Takes off one frame for the one inserted, so the list has the same length at the start
        // of each pass.
        list.PopFront();
    }
}
BENCHMARK(BM_FrameListInsert)->Arg(10)->Arg(1000);

// Round trips through two session managers: the host sends every message back.
std::atomic<int> g_nEchoes{0};
std::mutex g_EchoMutex;
std::condition_variable g_EchoEvent;
// Points at a local of BM_LoopbackRoundTrip, so it is valid only while that function runs.
CDPlayManager* g_pEchoHost = nullptr;

HRESULT EchoHostHandler(void*, uint32_t dwId, void* pMessage)
{
    if (dwId == NET_MSGID_RECEIVE) {
        const auto* pReceive = static_cast<const NetMsgReceive*>(pMessage);
        g_pEchoHost->SendDirectPlayMessageToThisPlayer(pReceive->m_nSenderId, pReceive->m_pReceiveData,
                                                       pReceive->m_dwReceiveDataSize);
    }
    return S_OK;
}

HRESULT EchoJoinHandler(void*, uint32_t dwId, void*)
{
    if (dwId == NET_MSGID_RECEIVE) {
        {
            // The count changes under the waiter's mutex. Without it the wake could fall between
            // the waiter's test of the count and its sleep, and be lost.
            std::lock_guard lock(g_EchoMutex);
            ++g_nEchoes;
        }
        // Woken after the lock is let go: a waiter woken under it would at once wait again for the lock.
        g_EchoEvent.notify_one();
    }
    return S_OK;
}

void BM_LoopbackRoundTrip(benchmark::State& state)
{
    CDPlayManager host, joiner;
    // Set before the handler is registered, because EchoHostHandler uses the pointer without a
    // test.
    g_pEchoHost = &host;
    host.InitDirectPlay(EchoHostHandler);
    joiner.InitDirectPlay(EchoJoinHandler);
    host.HostSession(GAME_APPLICATION_GUID, u"bench", u"host", 2, {}, {}, 0, false);
    // The port is read back from the session, so the session must be hosted first.
    const CNetAddress address = CNetAddress::Loopback(host.GetSession()->GetLocalPort());
    if (joiner.JoinSession(GAME_APPLICATION_GUID, address, u"joiner", 5000, {}) < 0) {
        state.SkipWithError("join failed");
        return;
    }
    const uint32_t nHostId = host.GetSession()->GetLocalPlayerId();
    std::vector<uint8_t> message(static_cast<size_t>(state.range(0)), 0x5a);
    message[0] = 13;
    // The echo count is never reset, and the library may call this function several times. If
    // earlier runs left it at 500, the first trip here waits for 501.
    int nExpected = g_nEchoes;
    for (auto _ : state) {
        joiner.SendDirectPlayMessageToThisPlayer(nHostId, message.data(), static_cast<uint32_t>(message.size()));
        ++nExpected;
        std::unique_lock lock(g_EchoMutex);
        // The test of the count covers an echo that arrives before the wait begins, as well as a
        // wake without cause.
        g_EchoEvent.wait(lock, [&] { return g_nEchoes >= nExpected; });
    }
    joiner.Shutdown();
    host.Shutdown();
}
// This thread sleeps while a message travels, so CPU time would leave out most of the trip; wall
// time counts it.
BENCHMARK(BM_LoopbackRoundTrip)->Arg(64)->Arg(4096)->UseRealTime();

// The same round trip over two plain ENet hosts, the echoing one on a thread of its own.
void BM_ReferenceENetRoundTrip(benchmark::State& state)
{
    enet_initialize();
    // Port 0 lets the system choose a free port, which is read back from pServer below.
    ENetAddress serverAddress{ENET_HOST_ANY, 0};
    ENetHost* pServer = enet_host_create(&serverAddress, 2, 1, 0, 0);
    ENetHost* pClient = enet_host_create(nullptr, 1, 1, 0, 0);
    ENetAddress target{};
    enet_address_set_host_ip(&target, "127.0.0.1");
    target.port = pServer->address.port;
    // This only starts the connection. The handshake needs both hosts serviced, so the server
    // thread has to run before the wait for the connect event.
    ENetPeer* pPeer = enet_host_connect(pClient, &target, 1, 0);
    std::atomic<bool> bStop{false};
    std::thread server([&] {
        ENetEvent event;
        while (!bStop) {
            // The wait of at most 5 ms lets the loop look at bStop regularly even when no traffic
            // comes.
            if (enet_host_service(pServer, &event, 5) <= 0 || event.type != ENET_EVENT_TYPE_RECEIVE) continue;
            ENetPacket* pEcho = enet_packet_create(event.packet->data, event.packet->dataLength, ENET_PACKET_FLAG_RELIABLE);
            enet_peer_send(event.peer, 0, pEcho);
            // Sending only queues the packet; the flush puts it on the wire now instead of at the
            // next service call.
            enet_host_flush(pServer);
            // A received packet belongs to the receiver. It can go here because the echo was
            // created with its own copy of the data.
            enet_packet_destroy(event.packet);
        }
    });
    ENetEvent event;
    while (enet_host_service(pClient, &event, 1000) > 0 && event.type != ENET_EVENT_TYPE_CONNECT) {
    }
    std::vector<uint8_t> message(static_cast<size_t>(state.range(0)), 0x5a);
    for (auto _ : state) {
        enet_peer_send(pPeer, 0, enet_packet_create(message.data(), message.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(pClient);
        while (true) {
            if (enet_host_service(pClient, &event, 5) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
                enet_packet_destroy(event.packet);
                break;
            }
        }
    }
    // The thread must have ended before pServer is destroyed, since it services that host until it
    // sees the flag.
    bStop = true;
    server.join();
    enet_host_destroy(pClient);
    enet_host_destroy(pServer);
}
BENCHMARK(BM_ReferenceENetRoundTrip)->Arg(64)->Arg(4096)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
