// Tests of the program's error line: the problems the log saw in the failed step, whatever the
// threshold, and game paths in it turned into the real paths the resolver finds.
#include "MainCode/Shell/GameExit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Platform/MessageBox.h"
#include "Platform/PathResolver.h"
#include "Platform/TempFolder.h"
#include "System/Log.h"

namespace {

// Path repair, the watch for logged problems and the logging of message boxes are tested on a
// temporary folder that holds one small picture. The path test hands sentences straight to the
// resolver. The other two switch the watch on, write log lines at several levels and compare the
// sentence built from what was kept, then read result.txt back to see what reached the log itself.
// The watch, the open log and the message box switches are shared by the whole program, so what a
// test turns on has to be undone before the next one runs.
class GameExitTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder.EnterFolder();
        // The current folder has just changed, so whatever was remembered about folders must go
        // before paths are looked up here.
        PLAT_ForgetFolders();
        ASSERT_TRUE(PLAT_CreateFolders("Images/Menu"));
        std::ofstream("Images/Menu/menu_bkgnd.bmp") << "x";
    }
    void TearDown() override
    {
        GAME_WatchProblems(false);
        // result.txt lies in the temporary folder, so the log is closed before that folder is
        // left.
        LOG_Close();
        m_folder.LeaveFolder();
    }

    CTempFolder m_folder;
};

TEST_F(GameExitTest, GamePathsInTheLineBecomeTheRealPaths)
{
    // The full stop, bracket, comma or quote after a file name stays outside the path. A missing
    // file keeps its name as written while its folders take their real spelling; with an unknown
    // folder just the slashes change.
    const struct {
        const char* pszText;
        const char* pszLine;
    } cases[] = {
        {"CMyImage::Load(images\\menu\\MENU_Bkgnd.bmp) failed.", "CMyImage::Load(Images/Menu/menu_bkgnd.bmp) failed."},
        {"from bitmap images\\menu\\Menu_Bkgnd.bmp.", "from bitmap Images/Menu/menu_bkgnd.bmp."},
        {"\"images\\menu\\menu_bkgnd.bmp\": cut", "\"Images/Menu/menu_bkgnd.bmp\": cut"},
        {"missing images\\menu\\Nothing.bmp, really", "missing Images/Menu/Nothing.bmp, really"},
        {"no folder Pictures\\Menu\\a.bmp", "no folder Pictures/Menu/a.bmp"},
        {"no path here: 3.5 (mode 13)", "no path here: 3.5 (mode 13)"},
    };
    for (const auto& c : cases) EXPECT_EQ(GAME_ResolvePathsInText(c.pszText), c.pszLine) << c.pszText;
}

TEST_F(GameExitTest, ProblemsBelowTheThresholdAreKeptFromTheLastClear)
{
    ASSERT_EQ(g_nLogThreshold, 101);
    GAME_WatchProblems(true);
    // Logged while the watch is on but before the clear, so it must be absent from the sentences
    // below.
    LOG_Write(LOG_LEVEL_ERROR, "before the step\n");
    GAME_ClearProblems();
    // Neither a trace nor a warning counts as a problem, so the sentence below gets no colon and
    // no list.
    LOG_Write(LOG_LEVEL_TRACE, "a trace\n");
    LOG_Write(LOG_LEVEL_WARNING, "a warning\n");
    EXPECT_EQ(GAME_WithProblems("the step failed"), "the step failed");
    LOG_Write(LOG_LEVEL_ERROR, "first\n");
    LOG_Write(LOG_LEVEL_BAD_INPUT, "second\n");
    // Seven problems are logged after the clear, yet the sentence names three: the five equal
    // lines add a single "more".
    for (int i = 0; i < 5; ++i) LOG_Write(LOG_LEVEL_ERROR, "more\n");
    EXPECT_EQ(GAME_WithProblems("the step failed"), "the step failed: first second more");
    // The log file still holds only what passes its threshold.
    LOG_Close();
    // This test opens no log by name; the first line that passes the threshold is found in
    // result.txt all the same.
    std::ifstream in("result.txt");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(log.find("first"), std::string::npos) << log;
    EXPECT_NE(log.find("second"), std::string::npos) << log;

    testing::internal::CaptureStderr();
    EXPECT_EQ(GAME_ExitWithError(GAME_EXIT_FAILURE, "cannot read images\\menu\\menu_bkgnd.bmp.\n"), GAME_EXIT_FAILURE);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Torvask: cannot read Images/Menu/menu_bkgnd.bmp.\n");
}

TEST_F(GameExitTest, AMessageBoxIsLoggedOnceAndALineSetAsideIsGluedToNoCause)
{
    ASSERT_EQ(LOG_Open("result.txt"), S_OK);
    GAME_WatchProblems(true);
    GAME_LogMessageBoxes(true);
    PLAT_EnableMessageBoxes(false);
    // This line starts with the very text of the box shown next, and the final sentence must carry
    // that text once.
    LOG_Write(LOG_LEVEL_ERROR, "Invalid Mode specified: mode 17 is not built\n");
    testing::internal::CaptureStderr();
    PLAT_MessageBox("Invalid Mode specified", "Torvask - Error");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Torvask - Error: Invalid Mode specified\n");
    // The sound notice is bad input and would count as a problem. Taking the kept list out first
    // and putting it back afterwards keeps the notice out of the frame's error.
    std::vector<std::string> kept = GAME_SetProblemsAside();
    LOG_Write(LOG_LEVEL_BAD_INPUT, "No sound device (none): playing on without sound\n");
    GAME_RestoreProblems(std::move(kept));
    EXPECT_EQ(GAME_WithProblems("the frame failed"), "the frame failed: Invalid Mode specified: mode 17 is not built");
    GAME_LogMessageBoxes(false);
    PLAT_EnableMessageBoxes(true);
    LOG_Close();
    std::ifstream in("result.txt");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Searching again from one past the first hit shows that the box was not logged a second time.
    const size_t nAt = log.find("Torvask - Error: Invalid Mode specified\n");
    EXPECT_NE(nAt, std::string::npos) << log;
    EXPECT_EQ(log.find("Torvask - Error", nAt + 1), std::string::npos) << log;
}

} // namespace
