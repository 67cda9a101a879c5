// CBattleNetQueue: the received messages that the battle's network handler keeps for the game thread:
// ten at most, in arrival order, each buffer kept by the session until the game thread is done with it.
#pragma once

#include "Platform/NetMessages.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>

class CBattleNetQueue {
public:
    static constexpr int CAPACITY = 10;

    struct SEntry
    {
        const uint8_t* pData = nullptr;
        NetBufferHandle hBuffer = 0;
        uint32_t nSize = 0;
        uint32_t nSenderId = 0;
    };

    // Gives a kept buffer back to the session.
    using ReturnBufferFunction = std::function<void(NetBufferHandle)>;

    explicit CBattleNetQueue(ReturnBufferFunction fnReturn = {}) : m_fnReturn(std::move(fnReturn)) {}
    ~CBattleNetQueue() { Clear(); }
    CBattleNetQueue(const CBattleNetQueue&) = delete;
    CBattleNetQueue& operator=(const CBattleNetQueue&) = delete;

    void SetReturnBuffer(ReturnBufferFunction fnReturn) { m_fnReturn = std::move(fnReturn); }

    // Network thread: keeps the message (true: the handler answers NET_S_PENDING) unless ten wait
    // already (false: the session takes its buffer back at once).
    bool Push(const NetMsgReceive& message)
    {
        std::lock_guard lock(m_Mutex);
        if (m_nCount >= CAPACITY) return false;
        m_Entries[m_nCount++] = {message.m_pReceiveData, message.m_hBufferHandle, message.m_dwReceiveDataSize,
                                 message.m_nSenderId};
        return true;
    }

    // Game thread: hands each waiting message to fnHandle in arrival order, gives its buffer back and
    // empties the queue. No other lock may be taken inside fnHandle that the network thread holds
    // while it pushes.
    template <typename F>
    void Drain(F&& fnHandle)
    {
        std::lock_guard lock(m_Mutex);
        for (int i = 0; i < m_nCount; ++i) {
            SEntry& entry = m_Entries[i];
            if (entry.pData != nullptr) fnHandle(static_cast<const SEntry&>(entry));
            ReturnLocked(entry);
        }
        m_nCount = 0;
    }

    // Every waiting buffer given back unread.
    void Clear()
    {
        std::lock_guard lock(m_Mutex);
        for (int i = 0; i < m_nCount; ++i) ReturnLocked(m_Entries[i]);
        m_nCount = 0;
    }

    int GetCount() const
    {
        std::lock_guard lock(m_Mutex);
        return m_nCount;
    }

private:
    void ReturnLocked(SEntry& entry)
    {
        if (entry.hBuffer != 0 && m_fnReturn) m_fnReturn(entry.hBuffer);
        entry = SEntry();
    }

    ReturnBufferFunction m_fnReturn;
    mutable std::mutex m_Mutex;
    SEntry m_Entries[CAPACITY];
    int m_nCount = 0;
};
