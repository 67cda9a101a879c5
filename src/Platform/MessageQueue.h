// The main thread's message queue: window-system events turned into messages, and posted messages.
#pragma once

#include "Platform/MessageCodes.h"

// Takes the window system's pending events into the queue, then gives the first message (and
// removes it when bRemove is set). False when nothing waits. A quit asked for with
// PLAT_PostQuitMessage comes as MSG_QUIT (wParam the exit code) once every other message is taken.
// Main thread only.
bool PLAT_PeekMessage(SPlatMessage& message, bool bRemove);
// Waits for the next message and removes it; false when it is MSG_QUIT. Main thread only.
bool PLAT_GetMessage(SPlatMessage& message);
// Sleeps until a message may be waiting, at most nMaxMilliseconds (a wake-up without a message is
// possible; callers loop). Main thread only.
void PLAT_WaitMessage(unsigned nMaxMilliseconds = 100);

// Adds a message at the end of the queue; from any thread. A close request is always followed by
// the window's MSG_DESTROY: nothing in the game refuses to close.
void PLAT_PostMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam);
void PLAT_PostQuitMessage(int nExitCode);
// Drops every queued message and a pending quit (a new window starts with an empty queue).
void PLAT_ClearMessages();
