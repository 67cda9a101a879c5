// The main thread's message queue: window-system events turned into messages, and posted messages.
#include "Platform/MessageQueue.h"

#include "Platform/MessageTranslate.h"
#include "Platform/Window.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

namespace {

// Merges two sources into one first-in, first-out queue: SDL events, which the main thread pumps,
// reorders and translates, and messages posted from any thread. PLAT_GetMessage alternates peeking
// and waiting until a message comes. A quit is a flag beside the deque, not an entry in it, so it
// surfaces once the deque is empty. The deque, the flag and the exit code are shared under
// s_mutex, and a poster stores its change there before it wakes the waiter.
std::mutex s_mutex;
std::condition_variable s_posted;
std::deque<SPlatMessage> s_queue;
bool s_bQuit = false;
int s_nExitCode = 0;

// Events of a window of ours carry its handle; events without a window (quit) go to the main window.
void Resolve(SPlatMessage& message)
{
    CPlatWindow* pWindow = message.nWindowId != 0 ? CPlatWindow::FindById(message.nWindowId) : CPlatWindow::GetMain();
    message.hWindow = pWindow;
    if (pWindow != nullptr && message.nWindowId == 0) message.nWindowId = pWindow->GetId();
}

// Translation and window look-up run before the lock is taken, so s_mutex is held just for the
// append, and the messages of one event stay together even while other threads post.
void AddEvent(const SDL_Event& event)
{
    std::vector<SPlatMessage> messages;
    PLAT_TranslateEvent(event, PLAT_GetInputState(), messages);
    if (messages.empty()) return;
    for (SPlatMessage& message : messages) Resolve(message);
    std::lock_guard lock(s_mutex);
    s_queue.insert(s_queue.end(), messages.begin(), messages.end());
}

bool EventsAvailable()
{
    return SDL_WasInit(SDL_INIT_EVENTS) != 0;
}

void PumpEvents()
{
    if (!EventsAvailable()) return;
    SDL_PumpEvents();
    // The pump's events are taken together, so that text an input method hands over late is put back in the
    // order it was typed.
    static std::vector<SDL_Event> s_pumped;
    s_pumped.clear();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) s_pumped.push_back(event);
    PLAT_OrderPumpedEvents(s_pumped);
    for (const SDL_Event& pumped : s_pumped) AddEvent(pumped);
}

// A waiting main thread sleeps either in the window system's event wait or on the condition.
void WakeWaiter()
{
    s_posted.notify_all();
    if (!EventsAvailable()) return;
    // This event carries nothing: it exists to end SDL_WaitEventTimeout, and the translation gives
    // no message for it.
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
}

bool TakeFirst(SPlatMessage& message, bool bRemove)
{
    std::lock_guard lock(s_mutex);
    if (!s_queue.empty()) {
        message = s_queue.front();
        if (bRemove) s_queue.pop_front();
        return true;
    }
    // A peek without removal leaves the flag set, so the same quit is given again at the next
    // call.
    if (!s_bQuit) return false;
    message = SPlatMessage{};
    message.nMessage = MSG_QUIT;
    message.wParam = static_cast<MSG_WPARAM>(s_nExitCode);
    if (bRemove) s_bQuit = false;
    return true;
}

bool HasMessage()
{
    std::lock_guard lock(s_mutex);
    return !s_queue.empty() || s_bQuit;
}

} // namespace

bool PLAT_PeekMessage(SPlatMessage& message, bool bRemove)
{
    PumpEvents();
    return TakeFirst(message, bRemove);
}

bool PLAT_GetMessage(SPlatMessage& message)
{
    while (!PLAT_PeekMessage(message, true)) PLAT_WaitMessage();
    return message.nMessage != MSG_QUIT;
}

void PLAT_WaitMessage(unsigned nMaxMilliseconds)
{
    if (HasMessage()) return;
    if (EventsAvailable()) {
        SDL_Event event;
        // The wait takes the event off SDL's queue, so it has to be translated here or it would be
        // lost.
        if (SDL_WaitEventTimeout(&event, static_cast<int>(nMaxMilliseconds)) == 1) AddEvent(event);
        return;
    }
    std::unique_lock lock(s_mutex);
    // The condition is tested under the lock before sleeping, so a message posted just after
    // HasMessage returned is still noticed.
    s_posted.wait_for(lock, std::chrono::milliseconds(nMaxMilliseconds), [] { return !s_queue.empty() || s_bQuit; });
}

void PLAT_PostMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam)
{
    SPlatMessage message;
    message.hWindow = hWindow;
    message.nWindowId = CPlatWindow::IdOf(hWindow);
    message.nMessage = nMessage;
    message.wParam = wParam;
    message.lParam = lParam;
    {
        std::lock_guard lock(s_mutex);
        s_queue.push_back(message);
        // Both messages go in under one lock, so no other thread's message can come between them.
        if (nMessage == MSG_CLOSE) {
            message.nMessage = MSG_DESTROY;
            message.wParam = 0;
            message.lParam = 0;
            s_queue.push_back(message);
        }
    }
    WakeWaiter();
}

void PLAT_PostQuitMessage(int nExitCode)
{
    {
        std::lock_guard lock(s_mutex);
        s_bQuit = true;
        s_nExitCode = nExitCode;
    }
    WakeWaiter();
}

void PLAT_ClearMessages()
{
    std::lock_guard lock(s_mutex);
    s_queue.clear();
    s_bQuit = false;
    s_nExitCode = 0;
}
