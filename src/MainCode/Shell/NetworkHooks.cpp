// The shell's network hooks: the session manager global, the message callback that reaches the
// current mode, and the acknowledgement message.
#include "MainCode/Shell/NetworkHooks.h"

#include "MainCode/Shell/NetworkMode.h"

#include "Platform/NetLog.h"
#include "System/Log.h"

#include <mutex>

// Links the session layer to whichever mode is registered. GAME_InitDirectPlay hands
// GAME_DirectPlayCallback to the manager, and the callback passes a message on to the registered
// mode, or has GAME_DroppedMessageAnswer reply when there is none. Registration and message
// handling share g_NetworkModeMutex, which is not recursive, so a message handler must not
// register or unregister a mode itself.
std::unique_ptr<CDPlayManager> g_pDPlayManager;

namespace {

// Held while a message is handled by the registered mode, and while the registration changes: a
// mode is never deleted under a running handler.
std::mutex g_NetworkModeMutex;
CNetworkMode* g_pNetworkMode = nullptr;

void LogNetworkLine(int nKind, const char* pszText)
{
    LOG_Write(nKind == NET_LOG_BAD_INPUT ? LOG_LEVEL_BAD_INPUT : LOG_LEVEL_FAILURE, "%s", pszText);
}

}  // namespace

HRESULT GAME_InitDirectPlay()
{
    // The log handler goes in first so that lines written while the session is being created
    // already reach the game's log.
    NET_SetLogHandler(LogNetworkLine);
    // An existing manager is kept, so a call after a failed start tries again on the same object.
    if (!g_pDPlayManager) g_pDPlayManager = std::make_unique<CDPlayManager>();
    const HRESULT hr = g_pDPlayManager->InitDirectPlay(GAME_DirectPlayCallback);
    if (FAILED(hr)) LOG_Write(LOG_LEVEL_ERROR, "Could not initialize direct play!\n");
    return hr;
}

void GAME_FreeDirectPlay()
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering GAME_FreeDirectPlay()\n");
    if (!g_pDPlayManager) return;
    g_pDPlayManager->Shutdown();
    g_pDPlayManager.reset();
}

HRESULT GAME_ReinitDirectPlay()
{
    if (!g_pDPlayManager) return E_FAIL;
    return g_pDPlayManager->InitDirectPlayObj(GAME_DirectPlayCallback);
}

HRESULT GAME_DirectPlayCallback(void* pvContext, uint32_t dwMessageId, void* pMessage)
{
    std::lock_guard lock(g_NetworkModeMutex);
    if (g_pNetworkMode == nullptr) return GAME_DroppedMessageAnswer(dwMessageId);
    return g_pNetworkMode->HandleNetworkCallback(pvContext, dwMessageId, pMessage);
}

HRESULT GAME_DroppedMessageAnswer(uint32_t dwMessageId)
{
    const bool bAsksForAnswer = dwMessageId == NET_MSGID_ENUM_HOSTS_QUERY || dwMessageId == NET_MSGID_INDICATE_CONNECT;
    return bAsksForAnswer ? E_FAIL : S_OK;
}

HRESULT GAME_SendAck(int nPlayer, int nMessageType)
{
    if (!g_pDPlayManager) return E_FAIL;
    // The type travels in one byte; without this check 256 would go out as 0.
    if (nMessageType < 0 || nMessageType > 0xFF) return E_INVALIDARG;
    const uint8_t message[2] = {NETMSG_ACK, static_cast<uint8_t>(nMessageType)};
    // Tested before the cast below, which would turn -1 into player number 0xFFFFFFFF.
    if (nPlayer == -1) return g_pDPlayManager->SendDirectPlayMessageToAllPlayers(message, sizeof message);
    return g_pDPlayManager->SendDirectPlayMessageToThisPlayer(static_cast<uint32_t>(nPlayer), message,
                                                             sizeof message);
}

void GAME_SetNetworkMode(CNetworkMode* pMode)
{
    std::lock_guard lock(g_NetworkModeMutex);
    g_pNetworkMode = pMode;
}

void GAME_ForgetNetworkMode(CNetworkMode* pMode)
{
    std::lock_guard lock(g_NetworkModeMutex);
    // A mode destroyed after its successor was registered must not unregister that successor.
    if (g_pNetworkMode == pMode) g_pNetworkMode = nullptr;
}
