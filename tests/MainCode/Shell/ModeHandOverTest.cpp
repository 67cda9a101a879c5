// Tests of the mode hand-over, the frame, the mode base's drivers and the window procedure, with test
// modes over the in-memory renderer.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "Engine/DDScene.h"
#include "Engine/DDStaticScene.h"
#include "Engine/Renderer.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/GameExit.h"
#include "MainCode/Shell/ModeTransition.h"
#include "Platform/MessageCodes.h"
#include "ShellFixture.h"

namespace {

// Both ids key m_logs as well as the mode registry, so they have to differ from each other and
// from the three shell modes that SetUp registers beside them.
constexpr int MODE_A = 40;
constexpr int MODE_B = 41;

// A payload whose destructor adds one to an outside counter, so that a test can see when its owner
// lets it go. The counter is optional, but when given it must outlive the payload.
struct SPayload : CRecordBase {
    explicit SPayload(int n, int* pDeleted = nullptr) : nValue(n), pDeletedCount(pDeleted) {}
    ~SPayload() override
    {
        if (pDeletedCount) ++*pDeletedCount;
    }
    int nValue;
    int* pDeletedCount;
};

// What the test modes saw, by mode id.
struct SModeLog {
    // The counters live outside the modes, in the fixture, so they can still be read after the
    // mode that raised them is destroyed.
    int nConstructed = 0;
    int nDestroyed = 0;
    int nActions = 0;
    // -1 means that no SPayload arrived, which keeps a missing payload apart from one carrying 0.
    int nReceivedPayload = -1;
    int nDialogsClosed = 0;
};

class CTestMode : public CDDMode {
public:
    CTestMode(int nID, std::unique_ptr<CModeTransition> pPrevious, SModeLog& log) : m_log(log)
    {
        // The payload is taken out of the previous mode's record and held by a local of the if, so
        // it is destroyed before the constructor ends. That is why a test sees its deletion count
        // rise as soon as the new mode exists.
        ++m_log.nConstructed;
        if (pPrevious)
            if (auto pPayload = pPrevious->TakePayload<SPayload>()) m_log.nReceivedPayload = pPayload->nValue;
        SetModeID(nID);
    }
    ~CTestMode() override { ++m_log.nDestroyed; }

    HRESULT Init() override
    {
        // The scene is set before the result is returned, so a mode told to fail its Init still
        // has one.
        SetScene(std::make_unique<CDDStaticScene>());
        return m_hrInit;
    }
    HRESULT SpecificAction() override
    {
        ++m_log.nActions;
        // The hook runs ahead of the base step, so a request it makes with SetNextMode is already
        // in place when CDDMode::SpecificAction runs in the same frame.
        if (m_onAction) m_onAction(*this);
        return CDDMode::SpecificAction();
    }
    int HandleDialogClosing(CDDDialog* pDialog) override
    {
        ++m_log.nDialogsClosed;
        if (m_onDialogClosing) m_onDialogClosing(*this, pDialog);
        return 0;
    }
    void Release() override { ReleaseScene(); }
    void AllowEscape(bool bAllowed) { SetEscapeAllowed(bAllowed); }

    // Static because the registered factory builds the mode, and Init may run before a test can
    // reach the object. The value outlasts a test, hence the reset in SetUp.
    static inline HRESULT m_hrInit = S_OK;
    // The hooks belong to one mode object. A mode created later by a change starts with empty
    // hooks and just counts, unless its factory fills them in.
    std::function<void(CTestMode&)> m_onAction;
    std::function<void(CTestMode&, CDDDialog*)> m_onDialogClosing;

private:
    SModeLog& m_log;
};

class ModeHandOverTest : public CShellTest {
protected:
    void SetUp() override
    {
        CShellTest::SetUp();
        // The menu factory is static to CDDMode, so the one found here is kept and put back by
        // TearDown. Otherwise a test's own factory would stay for the tests after it.
        m_pfnEscMenuFactory = CDDMode::GetEscMenuFactory();
        CTestMode::m_hrInit = S_OK;
        // The five ids share one class and differ in id and log. The lambda copies nID but holds
        // the fixture by pointer, so the registrations must be removed before the fixture goes.
        for (int nID : {MODE_A, MODE_B, MODE_MAIN_MENU, MODE_EXIT, MODE_WORLD_MAP})
            GAME_RegisterMode(nID, [this, nID](std::unique_ptr<CModeTransition> pPrevious) {
                return std::make_unique<CTestMode>(nID, std::move(pPrevious), m_logs[nID]);
            });
    }
    void TearDown() override
    {
        // Any CTestMode still alive writes to m_logs when it is destroyed, so it has to go while
        // the fixture's members exist.
        CShellTest::TearDown();
        for (int nID : {MODE_A, MODE_B, MODE_MAIN_MENU, MODE_EXIT, MODE_WORLD_MAP}) GAME_UnregisterMode(nID);
        CDDMode::SetEscMenuFactory(m_pfnEscMenuFactory);
    }
    // The cast holds because SetUp registers CTestMode for its ids. With no current mode the
    // result is null, so a test must not follow it after a change to an unknown mode.
    CTestMode* Current() { return static_cast<CTestMode*>(GAME_GetCurrentMode()); }
    // Calls the window procedure directly, past the message queue, so the effect is there on
    // return. Messages that the procedure posts in answer still wait in the queue.
    static MSG_RESULT Send(uint32_t nMessage, MSG_WPARAM wParam = 0, MSG_LPARAM lParam = 0)
    {
        return GAME_WindowProc(nullptr, nMessage, wParam, lParam);
    }
    // Takes messages off the queue up to and including the first quit, and drops the others on the
    // way. A quit is thus reported once; a second call needs a new one.
    static bool QuitPosted()
    {
        SPlatMessage message;
        while (PLAT_PeekMessage(message, true))
            if (message.nMessage == MSG_QUIT) return true;
        return false;
    }

    // A std::map keeps its elements in place when others are added, which the SModeLog reference
    // held by a living mode depends on.
    std::map<int, SModeLog> m_logs;
    CDDMode::EscMenuFactory m_pfnEscMenuFactory = nullptr;
};

TEST_F(ModeHandOverTest, RequestFinishesTheFrameAndTheChangeComesAtTheNextOne)
{
    ASSERT_EQ(GAME_InitMode(MODE_A, nullptr), S_OK);
    int nDeleted = 0;
    Current()->m_onAction = [&](CTestMode& mode) {
        // The payload goes into the record of the asking mode, which the next mode's constructor
        // receives as pPrevious. It can be set before the request because the change waits for the
        // next GAME_Action.
        mode.GetTransition()->SetPayload(std::make_unique<SPayload>(7, &nDeleted));
        EXPECT_TRUE(mode.SetNextMode(MODE_B));
        EXPECT_FALSE(mode.SetNextMode(MODE_EXIT)); // only the first request counts
    };
    // Presents are compared with the count taken here, so those made earlier, if there were any,
    // do not matter.
    const int nPresents = m_pRenderer->GetPresentCount();
    EXPECT_EQ(GAME_Action(), S_OK);
    EXPECT_EQ(GAME_GetCurrentModeID(), MODE_A); // the frame in which it asked still runs...
    EXPECT_TRUE(Current()->IsFinished());
    EXPECT_EQ(GAME_DrawScene(), S_OK); // ...and is drawn
    EXPECT_EQ(m_pRenderer->GetPresentCount(), nPresents + 1);
    EXPECT_EQ(m_logs[MODE_B].nConstructed, 0);

    EXPECT_EQ(GAME_Action(), S_OK);
    EXPECT_EQ(GAME_GetCurrentModeID(), MODE_B);
    EXPECT_EQ(m_logs[MODE_A].nDestroyed, 1);
    // Still 1 after two calls of GAME_Action: the second made the change instead of giving the old
    // mode another step.
    EXPECT_EQ(m_logs[MODE_A].nActions, 1);
    EXPECT_EQ(m_logs[MODE_B].nReceivedPayload, 7);
    EXPECT_EQ(m_logs[MODE_EXIT].nConstructed, 0);
    EXPECT_EQ(nDeleted, 1); // taken by the new mode, which let it go
    EXPECT_EQ(Current()->GetTransition()->GetCurrentMode(), MODE_B);
    EXPECT_EQ(Current()->GetTransition()->GetPayload(), nullptr);
}

TEST_F(ModeHandOverTest, PayloadNotTakenIsDeletedWithTheRecord)
{
    ASSERT_EQ(GAME_InitMode(MODE_A, nullptr), S_OK);
    int nDeleted = 0;
    // The hook's SetPayload replaces this plain record. Just the second payload carries the
    // counter, so nDeleted reaches 1 through that one alone.
    Current()->GetTransition()->SetPayload(std::make_unique<CRecordBase>());
    Current()->m_onAction = [&](CTestMode& mode) {
        mode.GetTransition()->SetPayload(std::make_unique<SPayload>(3, &nDeleted));
        mode.SetNextMode(MODE_QUIT);
    };
    EXPECT_EQ(GAME_Action(), S_OK);
    // This check also empties the queue, so a quit found at the end must come from the second
    // GAME_Action.
    EXPECT_FALSE(QuitPosted());
    EXPECT_EQ(GAME_Action(), S_OK); // mode 0: the record goes and the quit is posted
    EXPECT_EQ(nDeleted, 1);
    EXPECT_EQ(Current()->GetTransition(), nullptr);
    EXPECT_TRUE(QuitPosted());
    EXPECT_EQ(m_logs[MODE_A].nActions, 1);
}

TEST_F(ModeHandOverTest, UnknownModeShowsTheMessageAndTheNextFrameFails)
{
    ASSERT_EQ(GAME_InitMode(MODE_A, nullptr), S_OK);
    // The request itself is accepted for an id nobody registered. The id is looked up at the
    // change, so the first GAME_Action still succeeds and the message box appears in the second.
    Current()->m_onAction = [](CTestMode& mode) { mode.SetNextMode(99); };
    EXPECT_EQ(GAME_Action(), S_OK);
    EXPECT_EQ(GAME_Action(), S_OK); // the change: no mode 99
    EXPECT_EQ(GAME_GetCurrentMode(), nullptr);
    EXPECT_EQ(s_messageBoxes, std::vector<std::string>{"Torvask - Error: Invalid Mode specified"});
    EXPECT_EQ(GAME_DrawScene(), S_OK);
    // The change to the unknown mode returned S_OK and drawing without a mode does too. It is the
    // next step without a mode that reports the failure.
    EXPECT_EQ(GAME_Action(), E_FAIL);
}

TEST_F(ModeHandOverTest, FailedInitOfTheNextModeIsReturnedByTheChange)
{
    ASSERT_EQ(GAME_InitMode(MODE_A, nullptr), S_OK);
    // Set after MODE_A has been initialised, so the failure meets MODE_B, whose Init runs inside
    // the second GAME_Action.
    CTestMode::m_hrInit = E_FAIL;
    Current()->m_onAction = [](CTestMode& mode) { mode.SetNextMode(MODE_B); };
    EXPECT_EQ(GAME_Action(), S_OK);
    EXPECT_EQ(GAME_Action(), E_FAIL);
}

TEST_F(ModeHandOverTest, MainLoopRunsFramesUntilAModeAsksForZero)
{
    ASSERT_EQ(GAME_InitMode(MODE_A, nullptr), S_OK);
    Current()->m_onAction = [](CTestMode& mode) {
        mode.SetNextMode(MODE_B);
    };
    // MODE_B does not exist yet, so its hook cannot be set from here as for MODE_A. This
    // registration takes the place of the one from SetUp and hands out a mode that asks to quit in
    // its first step; without that request the loop would go on.
    GAME_RegisterMode(MODE_B, [this](std::unique_ptr<CModeTransition> pPrevious) {
        auto pMode = std::make_unique<CTestMode>(MODE_B, std::move(pPrevious), m_logs[MODE_B]);
        pMode->m_onAction = [](CTestMode& mode) { mode.SetNextMode(MODE_QUIT); };
        return pMode;
    });
    // No frame runs before the window says it is shown.
    PLAT_PostMessage(nullptr, MSG_SIZE, SIZE_RESTORED, 0);
    EXPECT_EQ(GAME_RunMainLoop(), 0);
    EXPECT_EQ(m_logs[MODE_A].nActions, 1);
    EXPECT_EQ(m_logs[MODE_B].nActions, 1);
    EXPECT_EQ(m_logs[MODE_B].nDestroyed, 1);
    EXPECT_EQ(GAME_GetRenderer(), nullptr); // released at the quit
    // The main loop has released the renderer, so the fixture's pointer to it would dangle;
    // clearing it keeps later fixture code from using it.
    m_pRenderer = nullptr;
}

// A failed frame ends the program as a failure, with its cause on the error stream.
TEST_F(ModeHandOverTest, MainLoopEndsWhenTheFrameHasNoMode)
{
    // The window is reported as shown but no mode was initialised, so the loop does reach a frame
    // and that frame fails.
    PLAT_PostMessage(nullptr, MSG_SIZE, SIZE_RESTORED, 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(GAME_RunMainLoop(), GAME_EXIT_FAILURE);
    // rfind with position 0 can match just at the start, so this compares the beginning of the
    // output and leaves the rest of the message open.
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("Torvask: the frame failed", 0), 0u);
    EXPECT_EQ(GAME_GetRenderer(), nullptr);
    m_pRenderer = nullptr;
}

TEST_F(ModeHandOverTest, WindowProcedure)
{
    ASSERT_EQ(GAME_InitMode(MODE_A, nullptr), S_OK);
    Send(MSG_SIZE, SIZE_MINIMIZED);
    EXPECT_FALSE(GAME_IsWindowActive());
    Send(MSG_SIZE, SIZE_RESTORED);
    EXPECT_TRUE(GAME_IsWindowActive());
    Send(MSG_SIZE, SIZE_MAXHIDE);
    EXPECT_FALSE(GAME_IsWindowActive());

    // A move of the window is swallowed; the same command with low bits (a caption drag) reaches the mode.
    EXPECT_EQ(Send(MSG_SYSCOMMAND, 0xF010), 1);
    // 0xF012 is 0xF010 with the bit of value 2 set. If the procedure masked the low four bits
    // before comparing, this command would be swallowed as well and give 1.
    EXPECT_EQ(Send(MSG_SYSCOMMAND, 0xF012), 0);

    // Alt+X: the exit command closes the window, which destroys it, which quits.
    EXPECT_EQ(Send(MSG_COMMAND, GAME_COMMAND_EXIT), 0);
    std::vector<uint32_t> messages;
    SPlatMessage message;
    // A small message loop: each message taken is sent back to the procedure, which may post the
    // next one. The quit is recorded but not sent on, and the loop ends once the queue is empty.
    while (PLAT_PeekMessage(message, true)) {
        messages.push_back(message.nMessage);
        if (message.nMessage != MSG_QUIT) Send(message.nMessage, message.wParam, message.lParam);
    }
    EXPECT_EQ(messages, (std::vector<uint32_t>{MSG_CLOSE, MSG_DESTROY, MSG_QUIT}));
}

TEST_F(ModeHandOverTest, DialogOpenedWhileAnotherClosesStaysCurrent)
{
    ASSERT_EQ(GAME_InitMode(MODE_A, nullptr), S_OK);
    CTestMode* pMode = Current();
    CDDDialog* pSecond = nullptr;
    pMode->m_onDialogClosing = [&](CTestMode& mode, CDDDialog* pClosing) {
        // Without this test a reported closing of dialog 2 would open yet another dialog.
        if (pClosing->GetDialogID() != 1) return;
        auto pDialog = std::make_unique<CDDDialog>(CPt2i(0, 0), 2, false);
        // The plain pointer is read before the move, since pDialog is empty once NewDialog has
        // taken it.
        pSecond = pDialog.get();
        mode.NewDialog(std::move(pDialog));
    };
    pMode->NewDialog(std::make_unique<CDDDialog>(CPt2i(0, 0), 1, false));
    // This just marks the dialog. The closing itself happens in the next GAME_Action, which calls
    // HandleDialogClosing while the old dialog can still be asked for its id.
    pMode->GetDialog()->SetClosing(true);
    EXPECT_EQ(GAME_Action(), S_OK);
    EXPECT_EQ(m_logs[MODE_A].nDialogsClosed, 1);
    EXPECT_EQ(pMode->GetDialog(), pSecond);
    EXPECT_TRUE(pMode->IsDialogOpen());
    // Mode and scene each give access to the dialog, and the two must agree. Clearing either one
    // after the hook has run would lose the new dialog.
    EXPECT_EQ(pMode->GetScene()->GetDialog(), pSecond);
    EXPECT_EQ(m_logs[MODE_A].nActions, 1); // the frame of the closing goes on
    EXPECT_EQ(GAME_Action(), S_OK);
    EXPECT_EQ(m_logs[MODE_A].nActions, 1); // a modal dialog holds the mode's own step

    pMode->CloseDialog();
    EXPECT_EQ(pMode->GetDialog(), nullptr);
    EXPECT_FALSE(pMode->IsDialogOpen());
}

TEST_F(ModeHandOverTest, EscapeOpensTheEscMenuOnlyWhereAllowed)
{
    // The id 57 has to equal DIALOG_ID_ESC_MENU, as checked below. The factory ignores both
    // arguments, and TearDown puts the former factory back.
    CDDMode::SetEscMenuFactory([](bool, CDDMode*) { return std::make_unique<CDDDialog>(CPt2i(0, 0), 57, false); });
    ASSERT_EQ(GAME_InitMode(MODE_A, nullptr), S_OK);
    Send(MSG_KEYDOWN, VK_ESCAPE);
    ASSERT_NE(Current()->GetDialog(), nullptr);
    EXPECT_EQ(Current()->GetDialog()->GetDialogID(), DIALOG_ID_ESC_MENU);
    EXPECT_FALSE(Current()->IsSceneActive());
    CDDDialog* pMenu = Current()->GetDialog();
    Send(MSG_KEYDOWN, VK_ESCAPE); // a dialog is open: nothing more
    EXPECT_EQ(Current()->GetDialog(), pMenu);
    Current()->CloseDialog();
    EXPECT_TRUE(Current()->IsSceneActive());
    EXPECT_EQ(m_logs[MODE_A].nDialogsClosed, 0); // the ESC menu is reported through OnEscMenuClosed

    Current()->AllowEscape(false);
    Send(MSG_KEYDOWN, VK_ESCAPE);
    EXPECT_EQ(Current()->GetDialog(), nullptr);

    // MODE_EXIT runs the same test class, and nothing here switches Escape off for it, yet no menu
    // is expected.
    ASSERT_EQ(GAME_InitMode(MODE_EXIT, nullptr), S_OK);
    Send(MSG_KEYDOWN, VK_ESCAPE);
    EXPECT_EQ(Current()->GetDialog(), nullptr);
}

TEST_F(ModeHandOverTest, ScreenshotsSaveEveryFrameUnderTheModeNameButNotWhileTextIsTyped)
{
    // The folder has to exist first, because frames are counted but not saved without it, as the
    // end of this test shows.
    ASSERT_TRUE(PLAT_CreateFolders("screenshots"));
    ASSERT_EQ(GAME_InitMode(MODE_MAIN_MENU, nullptr), S_OK);
    Send(MSG_KEYDOWN, VK_F12);
    EXPECT_FALSE(Current()->AreScreenshotsOn()) << "F12 is the battle's key alone";
    Send(MSG_CHAR, 'r');
    EXPECT_TRUE(Current()->AreScreenshotsOn());
    // Three frames give the files numbered 0 to 2. The capital letter then switches recording off,
    // so the fourth GAME_Action must leave no file numbered 3.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(GAME_Action(), S_OK);
    Send(MSG_CHAR, 'R');
    ASSERT_EQ(GAME_Action(), S_OK);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(std::filesystem::exists("screenshots/screen_menu-frame" + std::to_string(i) + ".bmp")) << i;
    EXPECT_FALSE(std::filesystem::exists("screenshots/screen_menu-frame3.bmp"));

    // A text box in a dialog (even a child's) gets the letter; screenshots stay off.
    auto pDialog = std::make_unique<CDDDialog>(CPt2i(0, 0), 58, false);
    // The outer dialog's id 58 is an ordinary one; the text entry sits one level down. The key
    // handling therefore has to look through the child dialogs too.
    pDialog->SetChildDialog(std::make_unique<CDDDialog>(CPt2i(0, 0), DIALOG_ID_TEXT_ENTRY, false));
    Current()->NewDialog(std::move(pDialog));
    Send(MSG_CHAR, 'r');
    EXPECT_FALSE(Current()->AreScreenshotsOn());

    // Without the folder a screenshot is skipped, the count goes on.
    ASSERT_EQ(GAME_InitMode(MODE_EXIT, nullptr), S_OK);
    std::filesystem::remove_all("screenshots");
    PLAT_ForgetFolders();
    Send(MSG_CHAR, 'r');
    ASSERT_EQ(GAME_Action(), S_OK);
    EXPECT_EQ(Current()->GetScreenshotFrame(), 1);
}

namespace {

// The figure that FakeFreeSpace reports. The test changes it between cases and also within a case.
uint64_t s_nFreeBytes = 0;
bool FakeFreeSpace(const char*, uint64_t& nFreeBytes)
{
    nFreeBytes = s_nFreeBytes;
    return true;
}

} // namespace

// Without the folder the frames are counted without filling a disk. At exactly 1 GB free the
// recording goes on; a few frames show that without running to the frame limit again.
TEST_F(ModeHandOverTest, ARecordingStopsItselfAfter600FramesOrWhenTheDiskFillsUp)
{
    const std::string sFrames = "recording stopped by itself after 600 frames: 'r' records again";
    // The first case runs ten steps past the limit to show that the count stays at 600. The second
    // is one byte short of 1 GB, taken as 2^30 bytes, and stops before any frame is counted. The
    // third has exactly 2^30 and counts all its ten steps.
    const struct {
        uint64_t nFreeBytes;
        int nSteps;
        int nFrames;
        bool bStillOn;
        std::string sLine;
    } cases[] = {
        {uint64_t(1) << 40, 610, 600, false, sFrames},
        {(uint64_t(1) << 30) - 1, 10, 0, false,
         "recording stopped by itself with less than 1 GB free on the disk of screenshots: 'r' records again"},
        {uint64_t(1) << 30, 10, 10, true, ""},
    };
    CDDMode::SetFreeSpaceFunction(FakeFreeSpace);
    for (const auto& c : cases) {
        s_nFreeBytes = c.nFreeBytes;
        // A new mode for each case starts with recording off and a frame count of 0, whatever the
        // case before left.
        ASSERT_EQ(GAME_InitMode(MODE_EXIT, nullptr), S_OK);
        Send(MSG_CHAR, 'r');
        testing::internal::CaptureStderr();
        for (int i = 0; i < c.nSteps; ++i) ASSERT_EQ(GAME_Action(), S_OK);
        // The whole output is compared, so the line must appear once and not be repeated by the
        // steps that follow the stop.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.sLine.empty() ? "" : "Torvask: " + c.sLine + "\n");
        EXPECT_EQ(Current()->AreScreenshotsOn(), c.bStillOn) << c.nFreeBytes;
        EXPECT_EQ(Current()->GetScreenshotFrame(), c.nFrames) << c.nFreeBytes;
        // Recording is still on here, so the key switches it off; the restart checks below are for
        // cases that stopped by themselves.
        if (c.bStillOn) {
            Send(MSG_CHAR, 'r');
            continue;
        }
        // Pressed again, it records anew.
        Send(MSG_CHAR, 'r');
        EXPECT_TRUE(Current()->AreScreenshotsOn());
        // Plenty of space again, otherwise the second case would stop at once. The count carries
        // on from the earlier recording, 600 to 601 or 0 to 1, so the limit of 600 applies to one
        // recording and not to the running number.
        s_nFreeBytes = uint64_t(1) << 40;
        ASSERT_EQ(GAME_Action(), S_OK);
        EXPECT_EQ(Current()->GetScreenshotFrame(), c.nFrames + 1);
    }
    // The function is static to CDDMode, so it is taken out again lest later tests read
    // FakeFreeSpace.
    CDDMode::SetFreeSpaceFunction(nullptr);
}

TEST_F(ModeHandOverTest, ModeNamesAndPortraitIndexes)
{
    // Ids without a name of their own, here 14 and 0, give the text UnknownMode and not null.
    const std::pair<int, const char*> names[] = {
        {4, "bttl3D"},    {5, "tctc"},      {6, "wrld"},     {7, "afbt"},         {10, "credits"},
        {11, "cmenu"},    {13, "menu"},     {14, "UnknownMode"}, {15, "cmpgnend"}, {16, "mconn"},
        {17, "mcreategame"}, {18, "msetup"}, {20, "mission"}, {22, "debrief"}, {0, "UnknownMode"}};
    for (const auto& [nID, pszName] : names) EXPECT_STREQ(CDDMode::GetModeName(nID), pszName) << nID;

    ASSERT_EQ(GAME_InitMode(MODE_A, nullptr), S_OK);
    // Indexes are given out in order of first use: a, b and c get 0, 1 and 2, and asking for b
    // again returns its 1 without using up a new number.
    EXPECT_EQ(Current()->GetPortraitIndex("a.bmp"), 0);
    EXPECT_EQ(Current()->GetPortraitIndex("b.bmp"), 1);
    EXPECT_EQ(Current()->GetPortraitIndex("c.bmp"), 2);
    EXPECT_EQ(Current()->GetPortraitIndex("b.bmp"), 1);
}

TEST_F(ModeHandOverTest, TooltipShowsAfterTheDelayAndStaysOnScreen)
{
    ASSERT_EQ(GAME_InitMode(MODE_A, nullptr), S_OK);
    CDDScene* pScene = Current()->GetScene();
    ASSERT_TRUE(WritePicture("cell.bmp", 40, 20, 0x00405060));
    // With the 40 by 20 picture this sprite covers x 1000 to 1039 and y 300 to 319, so the cursor
    // at (1010, 305) hits it. The second one, at (100, 0), touches the top edge and is hit by
    // (105, 5).
    CDDSprite* pRight = pScene->NewSprite3("cell.bmp", 1, 1, 1, 1, 1000, 300, -1, false);
    CDDSprite* pTop = pScene->NewSprite3("cell.bmp", 1, 2, 1, 1, 100, 0, -1, false);
    ASSERT_TRUE(pRight && pTop);
    CTextBlock tip;
    tip.SetText(u"tip");
    tip.SetWidth(100);
    tip.SetHeight(30);
    pScene->NewTooltip(pRight, &tip);
    pScene->NewTooltip(pTop, &tip);
    ASSERT_NE(pRight->GetTooltip(), nullptr);

    Send(MSG_MOUSEMOVE, 0, PLAT_MakePointParam(1010, 305));
    ASSERT_EQ(GAME_Action(), S_OK);
    EXPECT_EQ(pScene->GetTooltipSprite(), pRight->GetTooltip());
    EXPECT_TRUE(pRight->GetTooltip()->IsHidden());
    // The delay is 1000 on the test clock, counted from the frame that found the sprite: still
    // hidden at 999, shown at 1000.
    s_nNow += 999;
    ASSERT_EQ(GAME_Action(), S_OK);
    EXPECT_TRUE(pRight->GetTooltip()->IsHidden());
    s_nNow += 1;
    ASSERT_EQ(GAME_Action(), S_OK);
    CDDSprite* pTip = pRight->GetTooltip();
    EXPECT_FALSE(pTip->IsHidden());
    EXPECT_EQ(pTip->GetX(), 1010 - pTip->GetWidth()); // shifted left by its width
    EXPECT_EQ(pTip->GetY(), 305 - pTip->GetHeight());

    Send(MSG_MOUSEMOVE, 0, PLAT_MakePointParam(105, 5));
    ASSERT_EQ(GAME_Action(), S_OK);
    EXPECT_TRUE(pTip->IsHidden());
    // Moving to another sprite starts the delay again, so the second tooltip needs its own full
    // 1000.
    s_nNow += 1000;
    ASSERT_EQ(GAME_Action(), S_OK);
    CDDSprite* pTopTip = pTop->GetTooltip();
    EXPECT_FALSE(pTopTip->IsHidden());
    // Placed above the cursor, the tip would start at 5 minus its height, which is off the screen
    // for any height over 5. With a height of 30 it would start at 60 instead.
    EXPECT_EQ(pTopTip->GetY(), 5 + pTopTip->GetHeight() + 25); // below the cursor near the top

    Send(MSG_MOUSEMOVE, 0, PLAT_MakePointParam(500, 500));
    ASSERT_EQ(GAME_Action(), S_OK);
    EXPECT_TRUE(pTopTip->IsHidden());
    EXPECT_EQ(pScene->GetTooltipSprite(), nullptr);
}

} // namespace
