// CEnumeratedHost: one host that answered a host search, as a mode keeps it in its host list.
#pragma once

#include "MainCode/Multiplayer/MultiplayerGameInfo.h"

#include "Platform/NetAddress.h"
#include "Platform/NetMessages.h"

#include <memory>
#include <string>

class CEnumeratedHost {
public:
    // The host's description; its session name and reserved data are cleared here and kept below.
    NetAppDesc m_ApplicationDesc;
    // The game the host offers, read from the description's reserved data.
    std::unique_ptr<CMultiplayerGameInfo> m_pGameInfo;
    // Where the host answered from: the address to join.
    CNetAddress m_HostAddress;
    // Empty when the host gave none.
    std::u16string m_strSessionName;
};
