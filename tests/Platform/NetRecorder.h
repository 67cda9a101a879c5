// A network session handler for tests: records every message and lets the test wait for one.
#pragma once

#include "Platform/NetMessages.h"
#include "Platform/NetSession.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

// The recorder turns each message a network session delivers into a self-contained record, so a
// test can wait for messages and look at them after the handler has returned. The session calls
// the static handler, which copies the fields that matter for the message id, asks the optional
// answer function for the result, then stores the record and wakes the waiting test. Handler and
// test may run on different threads, so one mutex guards the stored records and the player
// contexts.
struct SNetRecord {
    uint32_t m_dwId = 0;
    uint32_t m_nPlayer = 0;
    // The player record the message carried (see CNetRecorder::ContextId).
    void* m_pvContext = nullptr;
    HRESULT m_hr = S_OK;
    std::vector<uint8_t> m_Data;
    NetAppDesc m_Desc;
    CNetAddress m_Address;
    NetPlayerInfo m_Info;
};

class CNetRecorder {
public:
    // Answers the handler gives, by message id; 0 when none is set.
    std::function<HRESULT(uint32_t dwId, void* pMessage)> m_fnAnswer;

    // The session passes back the pointer it was given, and the cast is unchecked, so that pointer
    // must be the recorder itself and must outlive the session's calls.
    static HRESULT Handler(void* pvRecorder, uint32_t dwId, void* pMessage)
    {
        return static_cast<CNetRecorder*>(pvRecorder)->Record(dwId, pMessage);
    }

    // The player id that a context set at CREATE_PLAYER stands for.
    static uint32_t ContextId(void* pvContext) { return pvContext ? *static_cast<uint32_t*>(pvContext) : 0; }

    // Waits (at most nMs) until the predicate over the records holds; false on time-out.
    bool WaitFor(const std::function<bool(const std::vector<SNetRecord>&)>& predicate, int nMs = 3000)
    {
        // The predicate runs with the mutex held, so it must use the records passed to it. Calling
        // Records or Count from it would lock the same mutex twice.
        std::unique_lock lock(m_Mutex);
        return m_Changed.wait_for(lock, std::chrono::milliseconds(nMs), [&] { return predicate(m_Records); });
    }
    bool WaitForCount(uint32_t dwId, size_t nCount, int nMs = 10000)
    {
        // Counts from the start of recording, so messages that came before the call are included
        // and cannot be missed.
        return WaitFor([&](const auto& records) { return CountOf(records, dwId) >= nCount; }, nMs);
    }
    std::vector<SNetRecord> Records()
    {
        std::lock_guard lock(m_Mutex);
        return m_Records;
    }
    std::vector<SNetRecord> RecordsOf(uint32_t dwId)
    {
        std::vector<SNetRecord> result;
        // Records returns a copy, so moving out of it leaves the stored records whole.
        for (SNetRecord& record : Records())
            if (record.m_dwId == dwId) result.push_back(std::move(record));
        return result;
    }
    size_t Count(uint32_t dwId)
    {
        std::lock_guard lock(m_Mutex);
        return CountOf(m_Records, dwId);
    }
    // Takes no lock, so it can be used both under the mutex and on a copy.
    static size_t CountOf(const std::vector<SNetRecord>& records, uint32_t dwId)
    {
        size_t n = 0;
        for (const SNetRecord& record : records) n += record.m_dwId == dwId;
        return n;
    }

private:
    HRESULT Record(uint32_t dwId, void* pMessage)
    {
        SNetRecord record;
        record.m_dwId = dwId;
        // The fields are copied before the answer function sees the message and could change it.
        Fill(record, pMessage);
        // Called without the mutex, so an answer may block or read the recorder. The current
        // message is not among the records yet.
        HRESULT hr = m_fnAnswer ? m_fnAnswer(dwId, pMessage) : S_OK;
        std::lock_guard lock(m_Mutex);
        if (dwId == NET_MSGID_CREATE_PLAYER) {
            // The session gets a pointer to this stored id and hands it back in later messages,
            // where ContextId reads it. This also replaces any context the answer function set.
            m_Contexts.push_back(record.m_nPlayer);
            static_cast<NetMsgCreatePlayer*>(pMessage)->m_pvPlayerContext = &m_Contexts.back();
        }
        m_Records.push_back(std::move(record));
        m_Changed.notify_all();
        return hr;
    }

    static void Fill(SNetRecord& record, void* pMessage)
    {
        // The id alone tells which type the message pointer has, so each case must cast to the
        // type that belongs to its id.
        switch (record.m_dwId) {
        case NET_MSGID_ENUM_HOSTS_QUERY:
            record.m_Address = static_cast<NetMsgEnumHostsQuery*>(pMessage)->m_AddressSender;
            break;
        case NET_MSGID_ENUM_HOSTS_RESPONSE: {
            const auto* pResponse = static_cast<NetMsgEnumHostsResponse*>(pMessage);
            record.m_Desc = *pResponse->m_pApplicationDescription;
            record.m_Address = pResponse->m_AddressSender;
            break;
        }
        case NET_MSGID_CONNECT_COMPLETE:
            record.m_hr = static_cast<NetMsgConnectComplete*>(pMessage)->m_hResultCode;
            break;
        case NET_MSGID_INDICATE_CONNECT: {
            const auto* pIndicate = static_cast<NetMsgIndicateConnect*>(pMessage);
            record.m_Address = pIndicate->m_AddressPlayer;
            record.m_Info = *pIndicate->m_pPlayerInfo;
            break;
        }
        case NET_MSGID_CREATE_PLAYER:
            record.m_nPlayer = static_cast<NetMsgCreatePlayer*>(pMessage)->m_nPlayerId;
            break;
        case NET_MSGID_DESTROY_PLAYER:
            record.m_nPlayer = static_cast<NetMsgDestroyPlayer*>(pMessage)->m_nPlayerId;
            record.m_pvContext = static_cast<NetMsgDestroyPlayer*>(pMessage)->m_pvPlayerContext;
            break;
        case NET_MSGID_HOST_MIGRATE:
            // For a migration the player is the new host; for received data below it is the
            // sender.
            record.m_nPlayer = static_cast<NetMsgHostMigrate*>(pMessage)->m_nNewHostId;
            record.m_pvContext = static_cast<NetMsgHostMigrate*>(pMessage)->m_pvPlayerContext;
            break;
        case NET_MSGID_TERMINATE_SESSION:
            record.m_hr = static_cast<NetMsgTerminateSession*>(pMessage)->m_hResultCode;
            break;
        case NET_MSGID_RECEIVE: {
            const auto* pReceive = static_cast<NetMsgReceive*>(pMessage);
            record.m_nPlayer = pReceive->m_nSenderId;
            record.m_pvContext = pReceive->m_pvPlayerContext;
            // The bytes are copied, so the record does not depend on the session's receive buffer.
            record.m_Data.assign(pReceive->m_pReceiveData, pReceive->m_pReceiveData + pReceive->m_dwReceiveDataSize);
            break;
        }
        // Other messages are recorded with their id only.
        default:
            break;
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::vector<SNetRecord> m_Records;
    // Must stay a deque: adding at its end does not move the existing elements, while a growing
    // vector would leave the sessions with dangling context pointers.
    std::deque<uint32_t> m_Contexts;
};

// A test application guid.
inline NetGuid NET_TestGuid(uint8_t nSeed)
{
    NetGuid guid{};
    // Bytes go up in steps of 7 from the seed and wrap at 256: seed 250 gives 250, 1, 8. Different
    // seeds differ in every byte, so their guids never match.
    for (size_t i = 0; i < guid.size(); ++i) guid[i] = static_cast<uint8_t>(nSeed + i * 7);
    return guid;
}
