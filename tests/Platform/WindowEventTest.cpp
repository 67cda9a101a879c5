// Tests of turning SDL events into window messages.
#include "Platform/MessageTranslate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// One message that a translated event should give. All three values are compared exactly, so every
// flag bit matters. The window id is not held here, as the test works it out from the type of the
// event.
struct SExpected {
    uint32_t nMessage;
    MSG_WPARAM wParam;
    MSG_LPARAM lParam;
};

// Builds a key event for window 7, an id the other builders share, except Plain, so the test can
// see it carried into the messages. Any type other than SDL_KEYDOWN is marked as released.
// scancode is the position on the keyboard and sym is what the layout puts there; the cases set
// them apart on purpose.
SDL_Event Key(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = 0, Uint8 repeat = 0)
{
    SDL_Event event{};
    event.type = type;
    event.key.windowID = 7;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    return event;
}

// Builds typed text in UTF-8. At most one byte less than SDL's fixed array is copied, which leaves
// room for the ending zero; a longer string would be cut, perhaps inside a character.
SDL_Event Text(const char* pszUtf8)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = 7;
    std::strncpy(event.text.text, pszUtf8, sizeof event.text.text - 1);
    return event;
}

// Here buttons is a mask of the buttons held during the move, such as SDL_BUTTON_LMASK, unlike the
// single button number that Button takes.
SDL_Event Motion(int x, int y, Uint32 buttons)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = 7;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.state = buttons;
    return event;
}

// An SDL button event names only the button that changed. Other held buttons and the modifiers
// have to come from the SPlatInputState of the case.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    event.button.windowID = 7;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// Only vertical notches are set, so 0 notches stands for a purely sideways turn, which must give
// no message. With SDL_MOUSEWHEEL_FLIPPED the sign is reversed: 1 notch flipped expects the same
// wheel value as -1 unflipped.
SDL_Event Wheel(int notches, int x, int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = 7;
    event.wheel.y = notches;
    event.wheel.direction = direction;
    event.wheel.mouseX = x;
    event.wheel.mouseY = y;
    return event;
}

// Sets no size or position data, which is why the MSG_SIZE cases expect an lParam of 0.
SDL_Event WindowEvent(Uint8 what)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = 7;
    event.window.event = what;
    return event;
}

// For events that belong to no window: no window id is set, and the messages of SDL_QUIT are
// expected with id 0.
SDL_Event Plain(Uint32 type)
{
    SDL_Event event{};
    event.type = type;
    return event;
}

// The modifiers and mouse buttons held when the event arrives. Mouse events carry no modifiers of
// their own, so MK_SHIFT and MK_CONTROL in the expected messages come from here.
SPlatInputState State(uint16_t nModifiers, uint32_t nButtons)
{
    SPlatInputState state;
    state.nModifiers = nModifiers;
    state.nMouseButtons = nButtons;
    return state;
}

// The low 1 is the repeat count. A released key was down before, so both flags are set on each key
// up; releasing alt itself adds KEYPARAM_ALT.
constexpr MSG_LPARAM KEY_UP_PARAM = 1 | KEYPARAM_WAS_DOWN | KEYPARAM_RELEASED;

// One row of the table: an event, the input state at that moment and the messages it must give.
// pszName is printed on failure to tell which row went wrong.
struct SCase {
    const char* pszName;
    SDL_Event event;
    SPlatInputState state;
    // In the order they must come; empty means the event must give nothing. One typed character
    // can need two entries: U+1F600 less 0x10000 is 0xF600, whose upper ten bits give 0xD83D and
    // lower ten bits 0xDE00.
    std::vector<SExpected> expected;
};

} // namespace

// Malformed text must lose only its bad bytes: in the row with \xC3\xFF both bytes go, and
// \xED\xA0\x80 goes because it encodes half of a surrogate pair, while 'a' and 'b' stay. That
// literal is split before the b, since b would otherwise be read as another hex digit of \xFF.
TEST(WindowEvents, TranslateToTheMessagesModesHandle)
{
    const SPlatInputState none;
    // x is in the low 16 bits and y in the high 16. The row with the mouse at (-3, 5) shows the
    // layout: -3 is 0xFFFD in 16 bits, so the value is 0x0005FFFD.
    const MSG_LPARAM at10x20 = PLAT_MakePointParam(10, 20);
    // The turn is a signed 16-bit number in the high word. With the usual WHEEL_DELTA of 120, -120
    // becomes 0xFF88 and the result 0xFF880000. Going through uint16_t keeps the sign from
    // spreading into higher bits where MSG_WPARAM is wider than 32 bits; the low word stays free
    // for the MK_ flags.
    const MSG_WPARAM wheelDown = MSG_WPARAM(uint16_t(int16_t(-WHEEL_DELTA))) << 16;
    // Letters follow the layout and digits follow the position: the key at Q that types a gives
    // 'A', while the key at 1 that types an ampersand still gives '1'. Escape, backspace and enter
    // add a MSG_CHAR at once, but a letter key does not, as its character arrives by a separate
    // text event.
    const SCase cases[] = {
        {"letter key", Key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a), none, {{MSG_KEYDOWN, 'A', 1}}},
        {"letter by layout", Key(SDL_KEYDOWN, SDL_SCANCODE_Q, SDLK_a), none, {{MSG_KEYDOWN, 'A', 1}}},
        {"digit by position", Key(SDL_KEYDOWN, SDL_SCANCODE_1, SDLK_AMPERSAND), none, {{MSG_KEYDOWN, '1', 1}}},
        {"digit zero", Key(SDL_KEYDOWN, SDL_SCANCODE_0, SDLK_0), none, {{MSG_KEYDOWN, '0', 1}}},
        {"escape types its character", Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), none,
         {{MSG_KEYDOWN, VK_ESCAPE, 1}, {MSG_CHAR, 0x1B, 1}}},
        {"backspace types its character", Key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), none,
         {{MSG_KEYDOWN, VK_BACK, 1}, {MSG_CHAR, 0x08, 1}}},
        {"enter on the keypad", Key(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), none,
         {{MSG_KEYDOWN, VK_RETURN, 1}, {MSG_CHAR, 0x0D, 1}}},
        {"auto-repeat", Key(SDL_KEYDOWN, SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0, 1), none,
         {{MSG_KEYDOWN, VK_PRIOR, 1 | KEYPARAM_WAS_DOWN}}},
        {"key up", Key(SDL_KEYUP, SDL_SCANCODE_F1, SDLK_F1), none, {{MSG_KEYUP, VK_F1, KEY_UP_PARAM}}},
        {"F12", Key(SDL_KEYDOWN, SDL_SCANCODE_F12, SDLK_F12), none, {{MSG_KEYDOWN, VK_F12, 1}}},
        {"right control", Key(SDL_KEYDOWN, SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL), none,
         {{MSG_KEYDOWN, VK_CONTROL, 1}}},
        {"left shift up", Key(SDL_KEYUP, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT), none,
         {{MSG_KEYUP, VK_SHIFT, KEY_UP_PARAM}}},
        {"control + T", Key(SDL_KEYDOWN, SDL_SCANCODE_T, SDLK_t, KMOD_LCTRL), none, {{MSG_KEYDOWN, 'T', 1}}},
        {"alt + X is a system key", Key(SDL_KEYDOWN, SDL_SCANCODE_X, SDLK_x, KMOD_LALT), none,
         {{MSG_SYSKEYDOWN, 'X', 1 | KEYPARAM_ALT}}},
        {"alt itself", Key(SDL_KEYUP, SDL_SCANCODE_LALT, SDLK_LALT), none,
         {{MSG_SYSKEYUP, VK_MENU, KEY_UP_PARAM | KEYPARAM_ALT}}},
        {"keypad digit", Key(SDL_KEYDOWN, SDL_SCANCODE_KP_5, SDLK_KP_5), none, {{MSG_KEYDOWN, 0x65, 1}}},
        {"keypad zero", Key(SDL_KEYDOWN, SDL_SCANCODE_KP_0, SDLK_KP_0), none, {{MSG_KEYDOWN, VK_NUMPAD0, 1}}},
        {"minus of the main keys", Key(SDL_KEYDOWN, SDL_SCANCODE_MINUS, SDLK_MINUS), none,
         {{MSG_KEYDOWN, VK_OEM_MINUS, 1}}},
        {"equals of the main keys", Key(SDL_KEYDOWN, SDL_SCANCODE_EQUALS, SDLK_EQUALS), none,
         {{MSG_KEYDOWN, VK_OEM_PLUS, 1}}},
        {"pause", Key(SDL_KEYDOWN, SDL_SCANCODE_PAUSE, SDLK_PAUSE), none, {{MSG_KEYDOWN, VK_PAUSE, 1}}},
        {"arrow", Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT, SDLK_LEFT), none, {{MSG_KEYDOWN, VK_LEFT, 1}}},
        {"key without a code", Key(SDL_KEYDOWN, SDL_SCANCODE_F20, SDLK_F20), none, {}},
        {"text", Text("rR"), none, {{MSG_CHAR, 'r', 1}, {MSG_CHAR, 'R', 1}}},
        {"text beyond ASCII", Text("\xC3\xA9\xE2\x82\xAC"), none, {{MSG_CHAR, 0xE9, 1}, {MSG_CHAR, 0x20AC, 1}}},
        {"text beyond 16 bits", Text("\xF0\x9F\x98\x80"), none, {{MSG_CHAR, 0xD83D, 1}, {MSG_CHAR, 0xDE00, 1}}},
        {"malformed text is skipped", Text("a\xC3\xFF" "b\xED\xA0\x80"), none, {{MSG_CHAR, 'a', 1}, {MSG_CHAR, 'b', 1}}},
        {"text cut inside a sequence", Text("z\xE2\x82"), none, {{MSG_CHAR, 'z', 1}}},
        {"mouse move", Motion(10, 20, SDL_BUTTON_LMASK), State(KMOD_LSHIFT, 0),
         {{MSG_SETCURSOR, 0, SETCURSOR_CLIENT | (MSG_LPARAM(MSG_MOUSEMOVE) << 16)},
          {MSG_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, at10x20}}},
        {"mouse outside to the left", Motion(-3, 5, 0), none,
         {{MSG_SETCURSOR, 0, SETCURSOR_CLIENT | (MSG_LPARAM(MSG_MOUSEMOVE) << 16)},
          {MSG_MOUSEMOVE, 0, MSG_LPARAM(0x0005FFFD)}}},
        {"left down", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), none,
         {{MSG_LBUTTONDOWN, MK_LBUTTON, at10x20}}},
        {"left up", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 20), State(0, SDL_BUTTON_LMASK),
         {{MSG_LBUTTONUP, 0, at10x20}}},
        {"right down with control", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 20), State(KMOD_RCTRL, 0),
         {{MSG_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, at10x20}}},
        {"right up", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 10, 20), State(0, SDL_BUTTON_RMASK),
         {{MSG_RBUTTONUP, 0, at10x20}}},
        {"middle down", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 10, 20), none,
         {{MSG_MBUTTONDOWN, MK_MBUTTON, at10x20}}},
        {"extra button", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 10, 20), none, {}},
        {"wheel towards the player", Wheel(-1, 10, 20), none, {{MSG_MOUSEWHEEL, wheelDown, at10x20}}},
        {"flipped wheel", Wheel(1, 10, 20, SDL_MOUSEWHEEL_FLIPPED), State(0, SDL_BUTTON_LMASK),
         {{MSG_MOUSEWHEEL, wheelDown | MK_LBUTTON, at10x20}}},
        {"sideways wheel", Wheel(0, 10, 20), none, {}},
        {"shown", WindowEvent(SDL_WINDOWEVENT_SHOWN), none, {{MSG_SIZE, SIZE_RESTORED, 0}}},
        {"restored", WindowEvent(SDL_WINDOWEVENT_RESTORED), none, {{MSG_SIZE, SIZE_RESTORED, 0}}},
        {"minimized", WindowEvent(SDL_WINDOWEVENT_MINIMIZED), none, {{MSG_SIZE, SIZE_MINIMIZED, 0}}},
        {"hidden", WindowEvent(SDL_WINDOWEVENT_HIDDEN), none, {{MSG_SIZE, SIZE_MAXHIDE, 0}}},
        {"focus gained", WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), none, {{MSG_ACTIVATE, ACTIVATE_ACTIVE, 0}}},
        {"focus lost", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), none, {{MSG_ACTIVATE, ACTIVATE_INACTIVE, 0}}},
        {"exposed", WindowEvent(SDL_WINDOWEVENT_EXPOSED), none, {{MSG_PAINT, 0, 0}}},
        {"moved", WindowEvent(SDL_WINDOWEVENT_MOVED), none, {}},
        {"quit", Plain(SDL_QUIT), none, {{MSG_CLOSE, 0, 0}, {MSG_DESTROY, 0, 0}}},
        {"joystick", Plain(SDL_JOYAXISMOTION), none, {}},
    };
    for (const SCase& c : cases) {
        // New for each row, so the count below covers this row's messages only.
        std::vector<SPlatMessage> messages;
        PLAT_TranslateEvent(c.event, c.state, messages);
        // Must be an assertion, not an expectation: the loop below indexes expected by the
        // position in messages and would read past its end if more came than expected. A wrong
        // count therefore also ends the test before the later rows.
        ASSERT_EQ(messages.size(), c.expected.size()) << c.pszName;
        for (size_t i = 0; i < messages.size(); ++i) {
            EXPECT_EQ(messages[i].nMessage, c.expected[i].nMessage) << c.pszName << " #" << i;
            EXPECT_EQ(messages[i].wParam, c.expected[i].wParam) << c.pszName << " #" << i;
            EXPECT_EQ(messages[i].lParam, c.expected[i].lParam) << c.pszName << " #" << i;
            // SDL_QUIT concerns the whole program and names no window, so its messages carry 0;
            // the others keep the 7 set by the builders.
            EXPECT_EQ(messages[i].nWindowId, c.event.type == SDL_QUIT ? 0u : 7u) << c.pszName;
        }
    }
}

// Walks through ranges that SDL numbers without gaps, so adding i to the first scancode reaches
// each key in turn.
TEST(WindowEvents, EveryLetterAndFunctionKeyHasItsCode)
{
    for (int i = 0; i < 26; ++i) {
        // With SDLK_UNKNOWN the layout gives no letter, so the code has to come from the position:
        // i = 25 is SDL_SCANCODE_Z and must give 'Z'.
        EXPECT_EQ(PLAT_VirtualKeyOf(SDL_Scancode(SDL_SCANCODE_A + i), SDLK_UNKNOWN), 'A' + i);
    }
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(PLAT_VirtualKeyOf(SDL_Scancode(SDL_SCANCODE_F1 + i), SDLK_UNKNOWN), VK_F1 + i);
    }
    // SDL places keypad 0 after keypad 9, so only 1 to 9 can be walked in step with the codes; i =
    // 4 is keypad 5 and gives VK_NUMPAD0 + 5. Keypad 0 has its own row in the table above.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(PLAT_VirtualKeyOf(SDL_Scancode(SDL_SCANCODE_KP_1 + i), SDLK_UNKNOWN), VK_NUMPAD0 + 1 + i);
    }
}
