// The network fuzz targets' transport: every send of a message with bytes succeeds and goes nowhere.
#pragma once

#include "MainCode/Multiplayer/NetTransport.h"

namespace FuzzInput {

class CFuzzTransport : public INetTransport {
public:
    HRESULT SendDirectPlayMessageToAllPlayers(const uint8_t*, uint32_t nSize) override { return nSize > 0 ? S_OK : E_FAIL; }
    HRESULT SendDirectPlayMessageToThisPlayer(uint32_t, const uint8_t*, uint32_t nSize) override
    {
        return nSize > 0 ? S_OK : E_FAIL;
    }
};

} // namespace FuzzInput
