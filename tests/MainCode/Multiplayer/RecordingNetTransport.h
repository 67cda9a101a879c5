// The network tests' transport: every message sent, to all or to one player, kept in order for the test to
// read (the network thread of a test may send while the test reads).
#pragma once

#include "MainCode/Multiplayer/NetTransport.h"

#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

class CRecordingNetTransport : public INetTransport {
public:
    using Bytes = std::vector<uint8_t>;

    HRESULT SendDirectPlayMessageToAllPlayers(const uint8_t* pData, uint32_t nSize) override
    {
        std::lock_guard lock(m_Mutex);
        m_Sent.emplace_back(pData, pData + nSize);
        return S_OK;
    }
    HRESULT SendDirectPlayMessageToThisPlayer(uint32_t, const uint8_t* pData, uint32_t nSize) override
    {
        return SendDirectPlayMessageToAllPlayers(pData, nSize);
    }
    // The messages of the type sent so far.
    int Count(uint8_t nType)
    {
        std::lock_guard lock(m_Mutex);
        int n = 0;
        for (const Bytes& bytes : m_Sent) n += !bytes.empty() && bytes[0] == nType;
        return n;
    }
    // The last message of the type; none: empty.
    Bytes Last(uint8_t nType)
    {
        std::lock_guard lock(m_Mutex);
        for (auto it = m_Sent.rbegin(); it != m_Sent.rend(); ++it)
            if (!it->empty() && (*it)[0] == nType) return *it;
        return {};
    }
    // Everything sent so far, in order; the list starts again empty.
    std::vector<Bytes> Take()
    {
        std::lock_guard lock(m_Mutex);
        return std::exchange(m_Sent, {});
    }

    std::mutex m_Mutex;
    std::vector<Bytes> m_Sent;
};
