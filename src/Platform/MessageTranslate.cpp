// Turning SDL events into window messages: a pure function of the event and the input state.
#include "Platform/MessageTranslate.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Maps one SDL event to zero or more window messages, appended to the caller's vector.
// PLAT_TranslateEvent picks a helper by event type, and the messages are built by Add, which
// leaves hWindow null for the queue to fill in. Nothing is remembered between calls: modifiers and
// buttons come from the event where it carries them and otherwise from the state passed in.
// PLAT_OrderPumpedEvents works on a whole pump, so it has to run before its events are translated
// one by one.
struct SScancodeKey {
    SDL_Scancode eScancode;
    int nVirtualKey;
};

// Keys other than letters and digits, by position.
constexpr SScancodeKey s_keys[] = {
    {SDL_SCANCODE_RETURN, VK_RETURN},        {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {SDL_SCANCODE_BACKSPACE, VK_BACK},       {SDL_SCANCODE_TAB, VK_TAB},
    {SDL_SCANCODE_SPACE, VK_SPACE},          {SDL_SCANCODE_MINUS, VK_OEM_MINUS},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},      {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},   {SDL_SCANCODE_BACKSLASH, VK_OEM_5},
    {SDL_SCANCODE_NONUSHASH, VK_OEM_5},      {SDL_SCANCODE_SEMICOLON, VK_OEM_1},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},     {SDL_SCANCODE_GRAVE, VK_OEM_3},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA},      {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},
    {SDL_SCANCODE_SLASH, VK_OEM_2},          {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT}, {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
    {SDL_SCANCODE_PAUSE, VK_PAUSE},          {SDL_SCANCODE_INSERT, VK_INSERT},
    {SDL_SCANCODE_HOME, VK_HOME},            {SDL_SCANCODE_PAGEUP, VK_PRIOR},
    {SDL_SCANCODE_DELETE, VK_DELETE},        {SDL_SCANCODE_END, VK_END},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT},        {SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDL_SCANCODE_LEFT, VK_LEFT},            {SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_UP, VK_UP},                {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},     {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},    {SDL_SCANCODE_KP_PLUS, VK_ADD},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN},      {SDL_SCANCODE_KP_0, VK_NUMPAD0},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102},
    {SDL_SCANCODE_APPLICATION, VK_APPS},     {SDL_SCANCODE_LCTRL, VK_CONTROL},
    {SDL_SCANCODE_RCTRL, VK_CONTROL},        {SDL_SCANCODE_LSHIFT, VK_SHIFT},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT},         {SDL_SCANCODE_LALT, VK_MENU},
    {SDL_SCANCODE_RALT, VK_MENU},            {SDL_SCANCODE_LGUI, VK_LWIN},
    {SDL_SCANCODE_RGUI, VK_RWIN},
};

// Runs that are consecutive in both numberings are mapped by offset: keypad 3 gives 0x60 + 1 + 2 =
// 0x63, and F5 gives 0x70 + 4 = 0x74. SDL places 0 after 9, on the main row and the keypad alike,
// so both zeros are handled apart from their runs.
int VirtualKeyByPosition(SDL_Scancode scancode)
{
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return 'A' + (scancode - SDL_SCANCODE_A);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return '1' + (scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0) return '0';
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) return VK_F1 + (scancode - SDL_SCANCODE_F1);
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
        return VK_NUMPAD0 + 1 + (scancode - SDL_SCANCODE_KP_1);
    }
    for (const SScancodeKey& key : s_keys) {
        if (key.eScancode == scancode) return key.nVirtualKey;
    }
    // TranslateKey drops a key that ends here, so a key missing from the table produces no message
    // at all.
    return 0;
}

// The character that typing the key gives although no text event comes for it.
char16_t ControlCharacterOf(int nVirtualKey)
{
    switch (nVirtualKey) {
    case VK_BACK: return u'\b';
    case VK_TAB: return u'\t';
    case VK_RETURN: return u'\r';
    case VK_ESCAPE: return u'\x1B';
    default: return 0;
    }
}

MSG_WPARAM MouseFlags(const SPlatInputState& state)
{
    MSG_WPARAM flags = 0;
    if (state.nMouseButtons & SDL_BUTTON_LMASK) flags |= MK_LBUTTON;
    if (state.nMouseButtons & SDL_BUTTON_RMASK) flags |= MK_RBUTTON;
    if (state.nMouseButtons & SDL_BUTTON_MMASK) flags |= MK_MBUTTON;
    // The KMOD masks cover the left and the right key, so either one sets the flag.
    if (state.nModifiers & KMOD_SHIFT) flags |= MK_SHIFT;
    if (state.nModifiers & KMOD_CTRL) flags |= MK_CONTROL;
    return flags;
}

void Add(std::vector<SPlatMessage>& messages, uint32_t nWindowId, uint32_t nMessage, MSG_WPARAM wParam,
         MSG_LPARAM lParam)
{
    SPlatMessage message;
    message.nWindowId = nWindowId;
    message.nMessage = nMessage;
    message.wParam = wParam;
    message.lParam = lParam;
    messages.push_back(message);
}

// The modifiers come with the event: the state now may already hold later presses.
void TranslateKey(const SDL_KeyboardEvent& key, std::vector<SPlatMessage>& messages)
{
    const int nVirtualKey = PLAT_VirtualKeyOf(key.keysym.scancode, key.keysym.sym);
    if (nVirtualKey == 0) return;
    const bool bDown = key.type == SDL_KEYDOWN;
    // Alt is also recognised by its own key code, so its press and release are system keys
    // whatever the modifier bits say at that moment.
    const bool bAlt = (key.keysym.mod & KMOD_ALT) != 0 || nVirtualKey == VK_MENU;
    // The low word is the repeat count. Without Alt a first press gives 1, an auto-repeat
    // 0x40000001 and a release 0xC0000001; Alt adds 0x20000000 to each.
    MSG_LPARAM lParam = 1;
    if (bAlt) lParam |= KEYPARAM_ALT;
    if (!bDown || key.repeat) lParam |= KEYPARAM_WAS_DOWN;
    if (!bDown) lParam |= KEYPARAM_RELEASED;
    const uint32_t nMessage = bAlt ? (bDown ? MSG_SYSKEYDOWN : MSG_SYSKEYUP) : (bDown ? MSG_KEYDOWN : MSG_KEYUP);
    Add(messages, key.windowID, nMessage, MSG_WPARAM(nVirtualKey), lParam);
    const char16_t character = ControlCharacterOf(nVirtualKey);
    // The character follows its key-down and comes again with each auto-repeat. A release or a key
    // pressed with Alt gives none.
    if (bDown && !bAlt && character != 0) Add(messages, key.windowID, MSG_CHAR, character, lParam);
}

// Decodes UTF-8 into UTF-16 units; a malformed sequence is skipped byte by byte.
void TranslateText(const SDL_TextInputEvent& text, std::vector<SPlatMessage>& messages)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.text);
    // The length is bounded by the array, so the scan stays inside it even without a terminator.
    const unsigned char* pEnd = p + strnlen(text.text, sizeof text.text);
    while (p < pEnd) {
        const unsigned char lead = *p;
        // The top bits of the first byte tell how many bytes follow: 0 gives none, 110 one, 1110
        // two, 11110 three. Everything else, such as a stray continuation byte, gives -1.
        int nExtra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
        // A sequence cut off by the end of the text is skipped too, which keeps the reads of p[i]
        // below within bounds.
        if (nExtra < 0 || pEnd - p <= nExtra) {
            ++p;
            continue;
        }
        // The mask keeps the payload bits of the first byte: 0x1F, 0x0F or 0x07 for one, two or
        // three further bytes. For C3 A9, 0xC3 leaves 3, and (3 << 6) | 0x29 gives 0xE9.
        uint32_t nCode = nExtra == 0 ? lead : lead & (0x3F >> nExtra);
        bool bValid = true;
        for (int i = 1; i <= nExtra; ++i) {
            if ((p[i] & 0xC0) != 0x80) bValid = false;
            nCode = (nCode << 6) | (p[i] & 0x3F);
        }
        // The smallest code that needs each length. A longer spelling than necessary is refused:
        // C0 80 decodes to 0, which is below 0x80.
        constexpr std::array<uint32_t, 4> minimum = {0, 0x80, 0x800, 0x10000};
        if (!bValid || nCode < minimum[nExtra] || nCode > 0x10FFFF || (nCode >= 0xD800 && nCode <= 0xDFFF)) {
            ++p;
            continue;
        }
        p += nExtra + 1;
        if (nCode < 0x10000) {
            Add(messages, text.windowID, MSG_CHAR, nCode, 1);
        } else {
            // Codes above 0xFFFF become a surrogate pair, high unit first. For 0x1F600 the rest is
            // 0xF600, which gives 0xD83D and then 0xDE00.
            nCode -= 0x10000;
            Add(messages, text.windowID, MSG_CHAR, 0xD800 + (nCode >> 10), 1);
            Add(messages, text.windowID, MSG_CHAR, 0xDC00 + (nCode & 0x3FF), 1);
        }
    }
}

void TranslateButton(const SDL_MouseButtonEvent& button, const SPlatInputState& state,
                     std::vector<SPlatMessage>& messages)
{
    const bool bDown = button.type == SDL_MOUSEBUTTONDOWN;
    uint32_t nMessage = 0;
    switch (button.button) {
    case SDL_BUTTON_LEFT: nMessage = bDown ? MSG_LBUTTONDOWN : MSG_LBUTTONUP; break;
    case SDL_BUTTON_RIGHT: nMessage = bDown ? MSG_RBUTTONDOWN : MSG_RBUTTONUP; break;
    case SDL_BUTTON_MIDDLE: nMessage = bDown ? MSG_MBUTTONDOWN : MSG_MBUTTONUP; break;
    default: return;
    }
    // The flags say how the buttons are after this press or release.
    SPlatInputState after = state;
    // Setting or clearing the bit here gives the right flags whether or not the state already
    // includes this event. A left press with Shift held gives 0x0001 | 0x0004 = 5.
    if (bDown) {
        after.nMouseButtons |= SDL_BUTTON(button.button);
    } else {
        after.nMouseButtons &= ~SDL_BUTTON(button.button);
    }
    Add(messages, button.windowID, nMessage, MouseFlags(after), PLAT_MakePointParam(button.x, button.y));
}

void TranslateWheel(const SDL_MouseWheelEvent& wheel, const SPlatInputState& state,
                    std::vector<SPlatMessage>& messages)
{
    // SDL reports a flipped wheel with its sign reversed, so negating it gives both directions one
    // meaning.
    int nNotches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
    if (nNotches == 0) return;
    // The limit keeps the product within 16 signed bits: 255 * 120 = 30600, below 32767.
    if (nNotches > 255) nNotches = 255;
    if (nNotches < -255) nNotches = -255;
    // Going through uint16_t stops the sign from spreading above the high word: one notch towards
    // the player is -120, stored as 0xFF88.
    const MSG_WPARAM delta = uint16_t(int16_t(nNotches * WHEEL_DELTA));
    Add(messages, wheel.windowID, MSG_MOUSEWHEEL, (delta << 16) | MouseFlags(state),
        PLAT_MakePointParam(wheel.mouseX, wheel.mouseY));
}

// Shown, restored and maximized give the same message, so a receiver can tell a visible window
// from a minimized or hidden one but not a maximized one. lParam is 0 and carries no width or
// height.
void TranslateWindowEvent(const SDL_WindowEvent& window, std::vector<SPlatMessage>& messages)
{
    switch (window.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        Add(messages, window.windowID, MSG_SIZE, SIZE_RESTORED, 0);
        break;
    case SDL_WINDOWEVENT_MINIMIZED: Add(messages, window.windowID, MSG_SIZE, SIZE_MINIMIZED, 0); break;
    case SDL_WINDOWEVENT_HIDDEN: Add(messages, window.windowID, MSG_SIZE, SIZE_MAXHIDE, 0); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: Add(messages, window.windowID, MSG_ACTIVATE, ACTIVATE_ACTIVE, 0); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: Add(messages, window.windowID, MSG_ACTIVATE, ACTIVATE_INACTIVE, 0); break;
    case SDL_WINDOWEVENT_EXPOSED: Add(messages, window.windowID, MSG_PAINT, 0, 0); break;
    default: break;
    }
}

} // namespace

// With a French layout the key in the Q position has the symbol a and gives 'A'. A layout whose
// symbols are not a to z, such as a Cyrillic one, falls back to the position, so letter commands
// still work there.
int PLAT_VirtualKeyOf(SDL_Scancode scancode, SDL_Keycode keycode)
{
    if (keycode >= SDLK_a && keycode <= SDLK_z) return 'A' + (keycode - SDLK_a);
    return VirtualKeyByPosition(scancode);
}

// SDL updates this state while pumping, so it can already include events that are still waiting to
// be translated.
SPlatInputState PLAT_GetInputState()
{
    SPlatInputState state;
    state.nModifiers = static_cast<uint16_t>(SDL_GetModState());
    state.nMouseButtons = SDL_GetMouseState(nullptr, nullptr);
    return state;
}

void PLAT_OrderPumpedEvents(std::vector<SDL_Event>& events)
{
    const auto isEnter = [](const SDL_Event& event) {
        return event.type == SDL_KEYDOWN &&
               (event.key.keysym.scancode == SDL_SCANCODE_RETURN || event.key.keysym.scancode == SDL_SCANCODE_KP_ENTER);
    };
    // A key-down that gives text: a character key (its symbol is the character) without Control or Alt.
    const auto typesText = [](const SDL_Event& event) {
        const SDL_Keycode sym = event.key.keysym.sym;
        return event.type == SDL_KEYDOWN && (sym & SDLK_SCANCODE_MASK) == 0 && sym >= SDLK_SPACE &&
               sym != SDLK_DELETE && (event.key.keysym.mod & (KMOD_CTRL | KMOD_ALT)) == 0;
    };
    const auto firstEnter = std::find_if(events.begin(), events.end(), isEnter);
    if (firstEnter == events.end()) return;
    std::vector<SDL_Event> ordered(events.begin(), firstEnter);
    // The index of the first Enter in the new list. It moves up with each insertion, so late texts
    // keep their own order: Enter, "a", "b" becomes "a", "b", Enter.
    size_t nEnterAt = ordered.size();
    for (auto it = firstEnter; it != events.end(); ++it) {
        // The first pass is at the Enter key-down, which is no text event, so the look at the
        // previous event never goes before the beginning. It reads the original list, where a text
        // still stands beside its key.
        const bool bLateText = it->type == SDL_TEXTINPUT && !typesText(*(it - 1));
        if (bLateText) ordered.insert(ordered.begin() + static_cast<std::ptrdiff_t>(nEnterAt++), *it);
        else ordered.push_back(*it);
    }
    events = std::move(ordered);
}

void PLAT_TranslateEvent(const SDL_Event& event, const SPlatInputState& state, std::vector<SPlatMessage>& messages)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: TranslateKey(event.key, messages); break;
    case SDL_TEXTINPUT: TranslateText(event.text, messages); break;
    case SDL_MOUSEMOTION:
        Add(messages, event.motion.windowID, MSG_SETCURSOR, 0, SETCURSOR_CLIENT | (MSG_LPARAM(MSG_MOUSEMOVE) << 16));
        {
            SPlatInputState now = state;
            // The motion event carries the buttons held during the move, which may differ from
            // those held now; the modifiers still come from the state.
            now.nMouseButtons = event.motion.state;
            Add(messages, event.motion.windowID, MSG_MOUSEMOVE, MouseFlags(now),
                PLAT_MakePointParam(event.motion.x, event.motion.y));
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: TranslateButton(event.button, state, messages); break;
    case SDL_MOUSEWHEEL: TranslateWheel(event.wheel, state, messages); break;
    case SDL_WINDOWEVENT: TranslateWindowEvent(event.window, messages); break;
    case SDL_QUIT:
        // Window id 0 makes the queue address both messages to the main window.
        Add(messages, 0, MSG_CLOSE, 0, 0);
        Add(messages, 0, MSG_DESTROY, 0, 0);
        break;
    default: break;
    }
}
