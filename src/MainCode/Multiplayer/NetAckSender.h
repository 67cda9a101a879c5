// CNetAckSender: a mode's acknowledged sending: which tracked messages each player slot has
// acknowledged, when each was sent last, and which are due to be sent again.
#pragma once

#include "MainCode/Multiplayer/NetMessageCatalogue.h"
#include "MainCode/Multiplayer/NetTransport.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

class CNetAckSender {
public:
    static constexpr int SLOT_COUNT = 2;
    // A message not acknowledged this many milliseconds after it was sent is sent again.
    static constexpr uint32_t RESEND_AFTER_MS = 5000;
    static constexpr uint32_t NEVER_SENT = 0xFFFFFFFFu;

    // The tracked types in the order the re-send check goes through them; the clock gives
    // milliseconds (the platform's tick when none is given).
    explicit CNetAckSender(std::initializer_list<uint8_t> trackedTypes, std::function<uint32_t()> clock = {});
    CNetAckSender(const CNetAckSender&) = delete;
    CNetAckSender& operator=(const CNetAckSender&) = delete;

    // Sends a message of a tracked type (its first byte) to the player of a slot, or to all with
    // slot -1. The slot's acknowledgement is cleared (both with -1) and the send stamped, also when
    // no transport is given or the send failed, so that the re-send check tries again. Battle
    // descriptions and formation sets go to all players whatever the slot, and count as sent to
    // all; only the named slot's acknowledgement is cleared. An army without generals is never
    // sent (cleared, not stamped). False when nothing was sent.
    bool Send(INetTransport* pTransport, int nSlot, uint32_t nPlayerId, const std::vector<uint8_t>& message);
    // An acknowledgement of the type from the player of the slot (any thread). A slot outside
    // 0..1 or an untracked type changes nothing.
    void OnAck(int nSlot, uint8_t nType);

    bool IsAcknowledged(uint8_t nType, int nSlot) const;
    uint32_t GetLastSent(uint8_t nType, int nSlot) const;
    // The tracked types due again for the slot, in the tracked order: not acknowledged, sent, and
    // sent more than 4999 ms ago; with bNeverSentIsDue a type never sent is due as well.
    std::vector<uint8_t> GetDue(int nSlot, bool bNeverSentIsDue = false) const;
    // Every flag cleared, every time "never sent".
    void Reset();

private:
    bool IsTracked(uint8_t nType) const;
    static bool IsEmptyArmy(const std::vector<uint8_t>& message);

    std::vector<uint8_t> m_TrackedTypes;
    std::function<uint32_t()> m_Clock;
    // Written by the network thread (acknowledgements) and the game thread.
    std::atomic<uint8_t> m_Acknowledged[NETMSG_TYPE_COUNT][SLOT_COUNT];
    std::atomic<uint32_t> m_LastSent[NETMSG_TYPE_COUNT][SLOT_COUNT];
};
