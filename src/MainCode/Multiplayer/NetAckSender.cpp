// CNetAckSender: a mode's acknowledged sending: which tracked messages each player slot has
// acknowledged, when each was sent last, and which are due to be sent again.
#include "MainCode/Multiplayer/NetAckSender.h"

#include "Platform/Clock.h"

#include <algorithm>
#include <cstring>

// Keeps, for each message type and player slot, whether the message was acknowledged and when it
// last went out. Send clears the acknowledgement and stamps the time, OnAck sets the
// acknowledgement, and GetDue lists the types still waiting. Nothing is resent from here: the
// caller asks GetDue and calls Send again with the message. An empty clock argument falls back to
// the platform's tick count.
CNetAckSender::CNetAckSender(std::initializer_list<uint8_t> trackedTypes, std::function<uint32_t()> clock)
    : m_Clock(clock ? std::move(clock) : std::function<uint32_t()>(PLAT_GetTickCount))
{
    // Types beyond the tables are dropped here, which lets Send and GetDue index the tables by a
    // tracked type without a range check.
    for (uint8_t nType : trackedTypes)
        if (nType < NETMSG_TYPE_COUNT) m_TrackedTypes.push_back(nType);
    Reset();
}

void CNetAckSender::Reset()
{
    for (int nType = 0; nType < NETMSG_TYPE_COUNT; ++nType)
        for (int nSlot = 0; nSlot < SLOT_COUNT; ++nSlot) {
            m_Acknowledged[nType][nSlot] = 0;
            m_LastSent[nType][nSlot] = NEVER_SENT;
        }
}

bool CNetAckSender::IsTracked(uint8_t nType) const
{
    return std::find(m_TrackedTypes.begin(), m_TrackedTypes.end(), nType) != m_TrackedTypes.end();
}

bool CNetAckSender::IsEmptyArmy(const std::vector<uint8_t>& message)
{
    // Reads the first byte, so the message must not be empty; Send checks that first.
    if (message[0] != NETMSG_GENERALS) return false;
    int32_t nCount = 0;
    if (message.size() < 9) return true;
    // The count sits at offset 5, so 9 bytes are the least that hold it; memcpy copes with the
    // unaligned address.
    std::memcpy(&nCount, message.data() + 5, sizeof nCount);
    return nCount <= 0;
}

bool CNetAckSender::Send(INetTransport* pTransport, int nSlot, uint32_t nPlayerId, const std::vector<uint8_t>& message)
{
    if (message.empty() || message.size() > UINT32_MAX || !IsTracked(message[0]) || nSlot < -1 || nSlot >= SLOT_COUNT)
        return false;
    const uint8_t nType = message[0];
    // Cleared before the empty-army test, so an army that became empty loses its old
    // acknowledgement although nothing is sent.
    for (int s = 0; s < SLOT_COUNT; ++s)
        if (nSlot == -1 || nSlot == s) m_Acknowledged[nType][s] = 0;
    if (IsEmptyArmy(message)) return false;
    // These two types go to everyone even when one slot is named. Only the named slot's
    // acknowledgement was cleared above, but every slot gets the new time below.
    const bool bToAll = nSlot == -1 || nType == NETMSG_BATTLE_INFO || nType == NETMSG_FORMATION_SET;
    HRESULT hr = E_FAIL;
    if (pTransport != nullptr) {
        const uint32_t nSize = static_cast<uint32_t>(message.size());
        hr = bToAll ? pTransport->SendDirectPlayMessageToAllPlayers(message.data(), nSize)
                    : pTransport->SendDirectPlayMessageToThisPlayer(nPlayerId, message.data(), nSize);
    }
    // Stamped even when the sending failed or there is no transport, so the next try waits the
    // full interval.
    const uint32_t nNow = m_Clock();
    for (int s = 0; s < SLOT_COUNT; ++s)
        if (bToAll || nSlot == s) m_LastSent[nType][s] = nNow;
    return SUCCEEDED(hr);
}

void CNetAckSender::OnAck(int nSlot, uint8_t nType)
{
    if (nSlot < 0 || nSlot >= SLOT_COUNT || nType >= NETMSG_TYPE_COUNT || !IsTracked(nType)) return;
    m_Acknowledged[nType][nSlot] = 1;
}

bool CNetAckSender::IsAcknowledged(uint8_t nType, int nSlot) const
{
    if (nSlot < 0 || nSlot >= SLOT_COUNT || nType >= NETMSG_TYPE_COUNT) return false;
    return m_Acknowledged[nType][nSlot] != 0;
}

uint32_t CNetAckSender::GetLastSent(uint8_t nType, int nSlot) const
{
    if (nSlot < 0 || nSlot >= SLOT_COUNT || nType >= NETMSG_TYPE_COUNT) return NEVER_SENT;
    return m_LastSent[nType][nSlot];
}

std::vector<uint8_t> CNetAckSender::GetDue(int nSlot, bool bNeverSentIsDue) const
{
    std::vector<uint8_t> due;
    if (nSlot < 0 || nSlot >= SLOT_COUNT) return due;
    const uint32_t nNow = m_Clock();
    for (uint8_t nType : m_TrackedTypes) {
        if (m_Acknowledged[nType][nSlot] != 0) continue;
        const uint32_t nLast = m_LastSent[nType][nSlot];
        // Unsigned subtraction survives the wrap of the clock: last sent at 0xFFFFFFF0 and now
        // 0x10 gives 32 ms. A type never sent has no time to compare, so the caller's flag
        // decides.
        if (nLast == NEVER_SENT ? bNeverSentIsDue : nNow - nLast >= RESEND_AFTER_MS) due.push_back(nType);
    }
    return due;
}
