// INetTransport: what the network messages are sent through (the session manager, or a test's).
#pragma once

#include "Platform/Status.h"

#include <cstdint>

class INetTransport {
public:
    virtual ~INetTransport() = default;
    // Guaranteed, in order, never looped back to the sender.
    virtual HRESULT SendDirectPlayMessageToAllPlayers(const uint8_t* pData, uint32_t nSize) = 0;
    virtual HRESULT SendDirectPlayMessageToThisPlayer(uint32_t nPlayerId, const uint8_t* pData, uint32_t nSize) = 0;
};
