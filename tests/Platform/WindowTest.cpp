// Tests of the window, its message queue, cursor, key state and message boxes on SDL's dummy video
// driver (no display needed).
#include "Platform/Cursor.h"
#include "Platform/KeyState.h"
#include "Platform/MessageBox.h"
#include "Platform/MessageQueue.h"
#include "Platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

namespace {

// Runs a test on the dummy video driver and leaves the environment and the queue as it found them.
class DummyVideo : public ::testing::Test {
protected:
    // SDL reads the driver name when video starts, so the variable has to be set before a test
    // opens its window.
    void SetUp() override
    {
        const char* pszOld = std::getenv("SDL_VIDEODRIVER");
        // Copied at once, because the pointer from getenv may no longer hold the old value after
        // setenv.
        if (pszOld != nullptr) m_strOldDriver = pszOld;
        // Kept apart from the string so that a variable set to an empty value is told from one not
        // set at all; TearDown writes back the first and removes the second.
        m_bHadDriver = pszOld != nullptr;
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The queue is shared by the whole process, so messages left by an earlier test would
        // otherwise be taken for this test's own.
        PLAT_ClearMessages();
    }
    void TearDown() override
    {
        // Closed before the queue is cleared, so anything that closing leaves there goes too, and
        // before the driver variable changes back.
        m_window.Close();
        PLAT_ClearMessages();
        if (m_bHadDriver) {
            setenv("SDL_VIDEODRIVER", m_strOldDriver.c_str(), 1);
        } else {
            unsetenv("SDL_VIDEODRIVER");
        }
    }

    // Opens the fixture's window without OpenGL, which the dummy driver tests do not need. The
    // result of Create is handed back unchecked, so a test can also expect a refusal, as
    // BadSizeIsRefused does.
    HRESULT OpenSoftwareWindow(bool bFullScreen = false, int nWidth = 1024, int nHeight = 768)
    {
        SPlatWindowSettings settings;
        settings.bOpenGL = false;
        settings.bFullScreen = bFullScreen;
        settings.nWidth = nWidth;
        settings.nHeight = nHeight;
        settings.nColourBits = 0;
        return m_window.Create("Test", settings);
    }

    // Empties the queue and returns what was in it, in order. It stops after MSG_QUIT, which is
    // kept as the last entry. Tests also call it just to throw away the messages of opening the
    // window.
    static std::vector<SPlatMessage> TakeAll()
    {
        std::vector<SPlatMessage> messages;
        SPlatMessage message;
        while (PLAT_PeekMessage(message, true)) {
            messages.push_back(message);
            if (message.nMessage == MSG_QUIT) break;
        }
        return messages;
    }

    CPlatWindow m_window;

private:
    std::string m_strOldDriver;
    bool m_bHadDriver = false;
};

// Takes the id of a real open window, since the test expects the message to come back with that
// window's handle.
SDL_Event KeyDown(uint32_t nWindowId, SDL_Scancode scancode, SDL_Keycode sym)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = nWindowId;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = sym;
    return event;
}

} // namespace

TEST_F(DummyVideo, NewWindowStartsItsFramesWithASizeMessage)
{
    ASSERT_EQ(OpenSoftwareWindow(), S_OK) << m_window.GetErrorText();
    EXPECT_TRUE(m_window.IsOpen());
    EXPECT_EQ(m_window.GetWidth(), 1024);
    EXPECT_EQ(m_window.GetHeight(), 768);
    EXPECT_EQ(CPlatWindow::GetMain(), &m_window);
    EXPECT_EQ(CPlatWindow::FindById(m_window.GetId()), &m_window);

    const std::vector<SPlatMessage> messages = TakeAll();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0].nMessage, MSG_SIZE);
    EXPECT_EQ(messages[0].wParam, SIZE_RESTORED);
    EXPECT_EQ(messages[0].hWindow, m_window.GetHandle());
    // The size message carries the width in the low word and the height in the high word of
    // lParam.
    EXPECT_EQ(PLAT_PointParamX(messages[0].lParam), 1024);
    EXPECT_EQ(PLAT_PointParamY(messages[0].lParam), 768);

    // Closing must also take the window out of the lookups: there is no main window any more, and
    // the handle gives id 0, which stands for no window.
    m_window.Close();
    EXPECT_FALSE(m_window.IsOpen());
    EXPECT_EQ(CPlatWindow::GetMain(), nullptr);
    EXPECT_EQ(CPlatWindow::IdOf(m_window.GetHandle()), 0u);
}

TEST_F(DummyVideo, EventsReachTheQueueAsMessagesOfTheirWindow)
{
    ASSERT_EQ(OpenSoftwareWindow(), S_OK) << m_window.GetErrorText();
    // Drops the messages of opening, so the first one seen below is the key.
    TakeAll();
    SDL_Event key = KeyDown(m_window.GetId(), SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);

    SPlatMessage message;
    // Passing false looks without taking, so the same MSG_KEYDOWN must appear again as the first
    // entry from TakeAll.
    ASSERT_TRUE(PLAT_PeekMessage(message, false));
    EXPECT_EQ(message.nMessage, MSG_KEYDOWN);
    std::vector<uint32_t> ids;
    for (const SPlatMessage& taken : TakeAll()) {
        // Holds for the quit messages too, although SDL_QUIT names no window: they must arrive
        // with the handle of the open one.
        EXPECT_EQ(taken.hWindow, m_window.GetHandle());
        ids.push_back(taken.nMessage);
    }
    // The escape key gives the first two messages and SDL_QUIT the last two, in the order the
    // events were pushed.
    EXPECT_EQ(ids, (std::vector<uint32_t>{MSG_KEYDOWN, MSG_CHAR, MSG_CLOSE, MSG_DESTROY}));
}

TEST_F(DummyVideo, PostedMessagesComeInOrderAndQuitComesLast)
{
    // Posted first on purpose: quit must wait until the messages posted after it have been taken.
    // The 3 is the exit code and comes back in wParam.
    PLAT_PostQuitMessage(3);
    PLAT_PostMessage(nullptr, MSG_COMMAND, 40001, 0);
    PLAT_PostMessage(nullptr, MSG_CLOSE, 0, 0);

    SPlatMessage message;
    ASSERT_TRUE(PLAT_GetMessage(message));
    EXPECT_EQ(message.nMessage, MSG_COMMAND);
    EXPECT_EQ(message.wParam, 40001u);
    ASSERT_TRUE(PLAT_GetMessage(message));
    EXPECT_EQ(message.nMessage, MSG_CLOSE);
    // MSG_DESTROY was never posted here; it follows from taking MSG_CLOSE.
    ASSERT_TRUE(PLAT_GetMessage(message));
    EXPECT_EQ(message.nMessage, MSG_DESTROY);
    // PLAT_GetMessage returns false for quit, which ends a message loop, but still fills in the
    // message. Quit is delivered once, so the peek afterwards finds nothing.
    EXPECT_FALSE(PLAT_GetMessage(message));
    EXPECT_EQ(message.nMessage, MSG_QUIT);
    EXPECT_EQ(message.wParam, 3u);
    EXPECT_FALSE(PLAT_PeekMessage(message, true));
}

TEST_F(DummyVideo, MessagePostedFromAnotherThreadWakesTheWait)
{
    ASSERT_EQ(OpenSoftwareWindow(), S_OK) << m_window.GetErrorText();
    TakeAll();
    std::thread poster([] {
        // The delay gives the main thread time to enter its wait before the message is posted.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        PLAT_PostMessage(nullptr, MSG_PAINT, 0, 0);
    });
    SPlatMessage message;
    const auto start = std::chrono::steady_clock::now();
    bool bGot = false;
    // A wait may end without a message for us, so it is repeated until one is there. The limit of
    // 5 seconds turns a lost message into a failure instead of a hang.
    while (!bGot && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        PLAT_WaitMessage(1000);
        bGot = PLAT_PeekMessage(message, true);
    }
    // Joined before the assertion: a failed ASSERT_TRUE returns at once, and destroying a thread
    // that is still joinable ends the whole program.
    poster.join();
    ASSERT_TRUE(bGot);
    EXPECT_EQ(message.nMessage, MSG_PAINT);
}

TEST_F(DummyVideo, SoftwareWindowShowsTheFrameItIsGiven)
{
    ASSERT_EQ(OpenSoftwareWindow(false, 64, 32), S_OK) << m_window.GetErrorText();
    EXPECT_FALSE(m_window.HasOpenGL());
    std::vector<uint8_t> frame(64 * 32 * 3);
    // A row is 64 * 3 = 192 bytes, and 192 * 7 is 64 modulo 256, so without the added row number
    // every fourth row would be the same. With it row 1 starts at 65 and all 32 rows start
    // differently, so swapped rows are noticed.
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i * 7 + i / 192);
    ASSERT_EQ(m_window.PresentPixels(frame.data(), 64 * 3), S_OK);
    std::vector<uint8_t> shown;
    ASSERT_TRUE(m_window.ReadPixels(shown));
    EXPECT_EQ(shown, frame);
    // A row needs 192 bytes, so a pitch of 10 must be refused. Failure codes are negative, hence
    // the comparison with 0.
    EXPECT_LT(m_window.PresentPixels(frame.data(), 10), 0) << "a pitch shorter than a row";
    EXPECT_LT(m_window.SwapBuffers(), 0) << "no OpenGL context to swap";
}

TEST_F(DummyVideo, FullScreenOnlyWhenTheDisplayHasTheMode)
{
    const std::vector<SPlatDisplayMode> modes = PLAT_GetDisplayModes();
    ASSERT_FALSE(modes.empty());
    const SPlatDisplayMode& mode = modes.front();
    ASSERT_EQ(OpenSoftwareWindow(true, mode.nWidth, mode.nHeight), S_OK) << m_window.GetErrorText();
    EXPECT_TRUE(m_window.IsFullScreen());
    EXPECT_EQ(m_window.GetColourBits(), mode.nBitsPerPixel);
    m_window.Close();

    // One pixel narrower than a listed mode: opening must still succeed, but in a window, where
    // the colour depth is reported as 24.
    ASSERT_EQ(OpenSoftwareWindow(true, mode.nWidth - 1, mode.nHeight), S_OK) << m_window.GetErrorText();
    EXPECT_FALSE(m_window.IsFullScreen());
    EXPECT_EQ(m_window.GetColourBits(), 24);
}

TEST_F(DummyVideo, BadSizeIsRefused)
{
    // A refused window must leave nothing open and must leave a text that says why.
    EXPECT_LT(OpenSoftwareWindow(false, 0, 768), 0);
    EXPECT_FALSE(m_window.IsOpen());
    EXPECT_FALSE(m_window.GetErrorText().empty());
}

TEST_F(DummyVideo, CursorVisibilityFollowsTheDisplayCount)
{
    ASSERT_EQ(OpenSoftwareWindow(), S_OK) << m_window.GetErrorText();
    PLAT_SetCursor(PLAT_CURSOR_WAIT);
    // The cursor shows while the count is 0 or more. It starts at 0, so one hide gives -1 and one
    // show brings it back; SDL is asked each time to confirm that the real cursor follows.
    EXPECT_EQ(PLAT_ShowCursor(false), -1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(PLAT_ShowCursor(true), 0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    PLAT_SetCursor(PLAT_CURSOR_ARROW);
    m_window.Close();
    // Without a window the state is only kept.
    EXPECT_EQ(PLAT_ShowCursor(false), -1);
    // Brings the count back to 0. It outlives the window, so leaving it at -1 would upset later
    // tests.
    EXPECT_EQ(PLAT_ShowCursor(true), 0);
}

TEST_F(DummyVideo, ModifierStateIsQueriedByVirtualKey)
{
    EXPECT_EQ(PLAT_GetAsyncKeyState(VK_CONTROL), 0) << "no window yet";
    ASSERT_EQ(OpenSoftwareWindow(), S_OK) << m_window.GetErrorText();
    // Sets the modifiers in SDL directly, without key events. Left control and then right shift
    // are used, as either side must answer for the common VK_CONTROL and VK_SHIFT.
    SDL_SetModState(KMOD_LCTRL);
    // The bit 0x8000 means held down now; the other bits are left out of the check.
    EXPECT_NE(PLAT_GetAsyncKeyState(VK_CONTROL) & 0x8000, 0);
    EXPECT_EQ(PLAT_GetAsyncKeyState(VK_SHIFT), 0);
    SDL_SetModState(KMOD_RSHIFT);
    EXPECT_EQ(PLAT_GetAsyncKeyState(VK_CONTROL), 0);
    EXPECT_NE(PLAT_GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);
    // SDL keeps this state for the whole process, so it is cleared before the test ends.
    SDL_SetModState(KMOD_NONE);
    EXPECT_EQ(PLAT_GetAsyncKeyState('T'), 0);
    EXPECT_EQ(PLAT_GetAsyncKeyState(VK_LBUTTON), 0);
}

namespace {

// Holds the last logged box for the test to read. It outlives a single test, so it is cleared
// before use.
std::string s_strLogged;

// Joins the caption and the text in that order, the reverse of the arguments of PLAT_MessageBox,
// so a mix-up of the two shows in the result.
void RememberMessage(const char* pszCaption, const char* pszText)
{
    s_strLogged = std::string(pszCaption) + "|" + pszText;
}

} // namespace

// Covers two ways for a box not to be shown: first with no window open, then with a window but
// with boxes turned off. Both times it must be logged and return false.
TEST_F(DummyVideo, MessageBoxIsLoggedAndNotShownWithoutADisplay)
{
    s_strLogged.clear();
    PLAT_SetMessageLogWriter(RememberMessage);
    EXPECT_FALSE(PLAT_MessageBox("Invalid Mode specified", "Torvask - Error"));
    EXPECT_EQ(s_strLogged, "Torvask - Error|Invalid Mode specified");

    PLAT_EnableMessageBoxes(false);
    ASSERT_EQ(OpenSoftwareWindow(), S_OK) << m_window.GetErrorText();
    EXPECT_FALSE(PLAT_MessageBox("second", "caption"));
    EXPECT_EQ(s_strLogged, "caption|second");
    // The switch and the log writer are global, so both are put back for the tests that follow.
    PLAT_EnableMessageBoxes(true);
    PLAT_SetMessageLogWriter(nullptr);
}
