// Turning SDL events into window messages: a pure function of the event and the input state.
#pragma once

#include "Platform/MessageCodes.h"

#include <SDL.h>

#include <vector>

// What the translation needs beyond the event: modifier keys (SDL_Keymod bits) and mouse buttons
// (SDL_BUTTON masks), as they are after the event.
struct SPlatInputState {
    uint16_t nModifiers = 0;
    uint32_t nMouseButtons = 0;
};

// The input state now, from SDL's keyboard and mouse state.
SPlatInputState PLAT_GetInputState();

// Appends the messages an event stands for (none for events the game does not use). hWindow and
// nWindowId of the messages are left to the caller except nWindowId, taken from the event.
//  - key down / up: MSG_KEYDOWN / MSG_KEYUP with the virtual key (MSG_SYSKEYDOWN / MSG_SYSKEYUP
//    while Alt is held); Backspace, Tab, Enter and Escape also give their MSG_CHAR, as typing does;
//  - text input: one MSG_CHAR per UTF-16 unit;
//  - mouse motion: MSG_SETCURSOR then MSG_MOUSEMOVE; buttons: MSG_L/R/MBUTTONDOWN / UP; wheel:
//    MSG_MOUSEWHEEL with WHEEL_DELTA per notch; all with the MK_ flags in wParam;
//  - shown / restored: MSG_SIZE (SIZE_RESTORED); minimized: MSG_SIZE (SIZE_MINIMIZED); hidden:
//    MSG_SIZE (SIZE_MAXHIDE); focus: MSG_ACTIVATE; exposed: MSG_PAINT;
//  - quit (the window's close button): MSG_CLOSE then MSG_DESTROY.
void PLAT_TranslateEvent(const SDL_Event& event, const SPlatInputState& state,
                         std::vector<SPlatMessage>& messages);

// Puts the events of one pump in the order they were typed. An input method (IBus, Fcitx) keeps the keys it
// takes and hands their text over after every key event of the pump: a line typed quickly and ended by Enter
// then comes as the Enter key-down followed by the line's text. A text event that does not come right after the
// key-down that typed it is such late text; each is put back, in its order, before the pump's first Enter
// key-down ahead of it, so that the line is whole when Enter ends it. Text that comes with its key (no input
// method) keeps its place, after an Enter typed before it.
void PLAT_OrderPumpedEvents(std::vector<SDL_Event>& events);

// The virtual key of a physical key; 0 for keys the game has no code for. Letters follow the
// keyboard layout (the key's symbol) when it gives one; every other key goes by its position.
int PLAT_VirtualKeyOf(SDL_Scancode scancode, SDL_Keycode keycode);
