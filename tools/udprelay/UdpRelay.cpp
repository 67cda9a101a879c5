// udprelay: a lossy, slow UDP relay on 127.0.0.1 for network tests: datagrams from up to four
// clients go to the target and the target's answers back, each dropped by a seeded draw or held for
// a delay. Stops after its seconds, 200,000 datagrams, or SIGTERM, and prints its counts.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

// Relays datagrams in one thread: Run polls the listening socket and one socket per client, and
// each datagram read goes through Queue, which either drops it or puts a copy with a due time into
// m_Pending. SendDue then sends what has come due. The socket an answer arrives on tells which
// client it belongs to, so the bytes are never looked into. main checks the arguments and opens
// the listening socket before it builds the relay, and prints the counts once Run has returned.
constexpr int MAX_CLIENTS = 4;
constexpr long MAX_SECONDS = 600;
constexpr long MAX_DELAY_MS = 10000;
// Counts datagrams received in both directions, dropped ones included, so a client and a target
// that answer each other endlessly still come to an end.
constexpr uint64_t MAX_DATAGRAMS = 200000;
// Above the largest UDP payload over IPv4 (65507 bytes), so no datagram is cut short on reading.
constexpr size_t MAX_DATAGRAM = 65536;

using Clock = std::chrono::steady_clock;

// Set by SIGTERM or SIGINT: the relay stops and prints its counts.
volatile sig_atomic_t g_bStop = 0;

// Only sets the flag, which is all a signal handler may simply do; Run looks at it once per round.
void OnStopSignal(int)
{
    g_bStop = 1;
}

int Fail(const char* pszReason, const char* pszArgument = "")
{
    std::fprintf(stderr, "udprelay: %s%s\n", pszReason, pszArgument);
    return 1;
}

// Takes a whole decimal number within nMin..nMax and leaves nValue alone on failure. An empty text
// needs its own test, because strtol stops at its end just as after a good number; "12x" fails
// because pEnd rests on the x. A number too big for long comes back as LONG_MAX and fails the
// range test.
bool ParseLong(const char* pszText, long nMin, long nMax, long& nValue)
{
    char* pEnd = nullptr;
    const long n = std::strtol(pszText, &pEnd, 10);
    if (*pszText == 0 || *pEnd != 0 || n < nMin || n > nMax) return false;
    nValue = n;
    return true;
}

// "PORT" or "127.0.0.1:PORT"; nothing but the loopback address is taken.
bool ParseTarget(const char* pszText, sockaddr_in& address)
{
    std::string text = pszText;
    const size_t nColon = text.rfind(':');
    if (nColon != std::string::npos) {
        if (text.substr(0, nColon) != "127.0.0.1") return false;
        text = text.substr(nColon + 1);
    }
    long nPort = 0;
    if (!ParseLong(text.c_str(), 1, 65535, nPort)) return false;
    address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(nPort));
    return true;
}

// A seeded stream of draws (splitmix64): the same seed drops the same datagrams.
class CDraws {
public:
    explicit CDraws(uint64_t nSeed) : m_nState(nSeed) {}
    // Advances the state on every call and gives 0 to 99, so the result depends on how many draws
    // came before as well as on the seed.
    unsigned Percent()
    {
        uint64_t z = (m_nState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<unsigned>((z ^ (z >> 31)) % 100);
    }

private:
    uint64_t m_nState;
};

struct SClient {
    sockaddr_in m_Address{};
    // The socket that speaks to the target for this client.
    int m_nSocket = -1;
};

// A datagram on its way: its own copy of the bytes, since the read buffer is used again at once,
// and the socket and address it leaves by.
struct SPending {
    Clock::time_point m_Due;
    int m_nSocket;
    sockaddr_in m_To;
    std::vector<uint8_t> m_Bytes;
};

// A UDP socket bound to the loopback address, or -1 with nothing left open. Port 0 lets the system
// choose a free port, which is how the client sockets are made.
int OpenSocket(uint16_t nPort)
{
    const int nSocket = socket(AF_INET, SOCK_DGRAM, 0);
    if (nSocket < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(nPort);
    if (bind(nSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(nSocket);
        return -1;
    }
    return nSocket;
}

class CRelay {
public:
    CRelay(int nListen, const sockaddr_in& target, unsigned nLoss, long nDelayMs, uint64_t nSeed)
        : m_nListen(nListen), m_Target(target), m_nLoss(nLoss), m_Delay(nDelayMs), m_Draws(nSeed)
    {
    }
    // Closes the client sockets alone; the listening socket stays main's to close.
    ~CRelay()
    {
        for (SClient& client : m_Clients) close(client.m_nSocket);
    }

    // Returns at the end time, on the stop flag or at the datagram limit. Datagrams still waiting
    // then are neither sent nor counted.
    void Run(Clock::time_point end)
    {
        std::vector<uint8_t> buffer(MAX_DATAGRAM);
        while (!g_bStop && Clock::now() < end && m_nSeen < MAX_DATAGRAMS) {
            // Built anew each round because FromClient may add a client. Entry 0 is the listening
            // socket and entry i belongs to m_Clients[i - 1].
            std::vector<pollfd> fds{{m_nListen, POLLIN, 0}};
            for (const SClient& client : m_Clients) fds.push_back({client.m_nSocket, POLLIN, 0});
            // The 5 ms limit keeps due datagrams, the end time and the stop flag attended to while
            // no traffic comes in.
            poll(fds.data(), fds.size(), 5);
            if (fds[0].revents & POLLIN) FromClient(buffer);
            // Runs over fds, not m_Clients: a client added just above has no entry until the next
            // round.
            for (size_t i = 1; i < fds.size(); ++i)
                if (fds[i].revents & POLLIN) FromTarget(m_Clients[i - 1], buffer);
            SendDue();
        }
    }

    uint64_t m_nForwarded = 0;
    uint64_t m_nDropped = 0;
    size_t GetClients() const { return m_Clients.size(); }

private:
    void FromClient(std::vector<uint8_t>& buffer)
    {
        sockaddr_in from{};
        socklen_t nFrom = sizeof from;
        const ssize_t n = recvfrom(m_nListen, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &nFrom);
        if (n < 0) return;
        ++m_nSeen;
        SClient* pClient = FindClient(from);
        if (pClient == nullptr) return;
        Queue(pClient->m_nSocket, m_Target, buffer, static_cast<size_t>(n));
    }

    void FromTarget(const SClient& client, std::vector<uint8_t>& buffer)
    {
        const ssize_t n = recv(client.m_nSocket, buffer.data(), buffer.size(), 0);
        if (n < 0) return;
        ++m_nSeen;
        Queue(m_nListen, client.m_Address, buffer, static_cast<size_t>(n));
    }

    // Finds a client by address and port, or takes it in with a new socket while there is room.
    // The pointer holds only until the next client is added, as the vector may move its elements.
    SClient* FindClient(const sockaddr_in& from)
    {
        for (SClient& client : m_Clients)
            if (client.m_Address.sin_addr.s_addr == from.sin_addr.s_addr && client.m_Address.sin_port == from.sin_port)
                return &client;
        if (m_Clients.size() >= MAX_CLIENTS) {
            ++m_nDropped;
            return nullptr;
        }
        // A port of its own for each client makes the clients look like different senders to the
        // target.
        const int nSocket = OpenSocket(0);
        if (nSocket < 0) return nullptr;
        m_Clients.push_back({from, nSocket});
        return &m_Clients.back();
    }

    void Queue(int nSocket, const sockaddr_in& to, const std::vector<uint8_t>& buffer, size_t nBytes)
    {
        // Draws run from 0 to 99: a loss of 0 drops nothing, 100 drops everything and 25 drops the
        // draws 0 to 24. Both directions share the one stream in order of arrival, and a refused
        // client's datagram takes no draw.
        if (m_Draws.Percent() < m_nLoss) {
            ++m_nDropped;
            return;
        }
        m_Pending.push_back({Clock::now() + m_Delay, nSocket, to, {buffer.begin(), buffer.begin() + static_cast<long>(nBytes)}});
    }

    // Looking at the front is enough: the delay is the same for all and the clock never runs
    // backwards, so the queue is in order of due time.
    void SendDue()
    {
        const Clock::time_point now = Clock::now();
        while (!m_Pending.empty() && m_Pending.front().m_Due <= now) {
            const SPending& pending = m_Pending.front();
            sendto(pending.m_nSocket, pending.m_Bytes.data(), pending.m_Bytes.size(), 0,
                   reinterpret_cast<const sockaddr*>(&pending.m_To), sizeof pending.m_To);
            ++m_nForwarded;
            m_Pending.pop_front();
        }
    }

    int m_nListen;
    sockaddr_in m_Target;
    unsigned m_nLoss;
    std::chrono::milliseconds m_Delay;
    CDraws m_Draws;
    std::vector<SClient> m_Clients;
    std::deque<SPending> m_Pending;
    uint64_t m_nSeen = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 7) return Fail("usage: udprelay LISTEN TARGET LOSS DELAYMS SEED SECONDS");
    long nListen = 0, nLoss = 0, nDelay = 0, nSeed = 0, nSeconds = 0;
    sockaddr_in target{};
    if (!ParseLong(argv[1], 1, 65535, nListen)) return Fail("LISTEN is not a port 1..65535: ", argv[1]);
    if (!ParseTarget(argv[2], target)) return Fail("TARGET is not a port or 127.0.0.1:PORT: ", argv[2]);
    if (!ParseLong(argv[3], 0, 100, nLoss)) return Fail("LOSS is not a percentage 0..100: ", argv[3]);
    if (!ParseLong(argv[4], 0, MAX_DELAY_MS, nDelay)) return Fail("DELAYMS is not 0..10000: ", argv[4]);
    if (!ParseLong(argv[5], 0, 0x7fffffff, nSeed)) return Fail("SEED is not a number: ", argv[5]);
    if (!ParseLong(argv[6], 1, MAX_SECONDS, nSeconds)) return Fail("SECONDS is not 1..600: ", argv[6]);
    const int nSocket = OpenSocket(static_cast<uint16_t>(nListen));
    if (nSocket < 0) return Fail("cannot listen on 127.0.0.1:", argv[1]);
    signal(SIGTERM, OnStopSignal);
    signal(SIGINT, OnStopSignal);
    CRelay relay(nSocket, target, static_cast<unsigned>(nLoss), nDelay, static_cast<uint64_t>(nSeed));
    std::printf("udprelay listening on 127.0.0.1:%ld\n", nListen);
    // Flushed so that a script reading through a pipe learns at once that the port is open.
    std::fflush(stdout);
    relay.Run(Clock::now() + std::chrono::seconds(nSeconds));
    close(nSocket);
    std::printf("udprelay forwarded %llu dropped %llu clients %zu\n", static_cast<unsigned long long>(relay.m_nForwarded),
                static_cast<unsigned long long>(relay.m_nDropped), relay.GetClients());
    return 0;
}
