// The shell's network hooks: the session manager global, the message callback that reaches the
// current mode, and the acknowledgement message.
#pragma once

#include "MainCode/Multiplayer/NetMessageCatalogue.h"
#include "MainCode/Shell/DPlayManager.h"

#include "Platform/Status.h"

#include <cstdint>
#include <memory>

class CNetworkMode;

// The session manager; null while no network mode has started it.
extern std::unique_ptr<CDPlayManager> g_pDPlayManager;

// Creates the manager and its session with GAME_DirectPlayCallback as the handler. On failure logs
// "Could not initialize direct play!\n" and returns the code; the manager stays until
// GAME_FreeDirectPlay.
HRESULT GAME_InitDirectPlay();
// Leaves any session and deletes the manager. Not from a network thread.
void GAME_FreeDirectPlay();
// Leaves any session and installs the handler again; E_FAIL without a manager.
HRESULT GAME_ReinitDirectPlay();
// The session's handler: the registered mode's CNetworkMode::HandleNetworkCallback; without a mode
// the message is dropped (GAME_DroppedMessageAnswer).
HRESULT GAME_DirectPlayCallback(void* pvContext, uint32_t dwMessageId, void* pMessage);
// What a message that no mode handles is answered: a host search or a player asking to join is
// refused (E_FAIL), anything else is done with (0).
HRESULT GAME_DroppedMessageAnswer(uint32_t dwMessageId);
// Sends {10, nMessageType} to one player, or to all with -1; E_FAIL (nothing sent) without a manager.
HRESULT GAME_SendAck(int nPlayer, int nMessageType);

// Makes a mode the one that network messages reach (null: none). Returns only when no message is
// being handled by the mode registered before, so that mode may then be deleted. Not from a
// network thread.
void GAME_SetNetworkMode(CNetworkMode* pMode);
// Unregisters the mode when it is the registered one (a mode's destructor does this).
void GAME_ForgetNetworkMode(CNetworkMode* pMode);
