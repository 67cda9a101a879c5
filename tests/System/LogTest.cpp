// Tests of the log: threshold, opening and reopening, line content, closing at exit.
#include "System/Log.h"

#include "Common/LogFolderTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
// GCC 12 takes a std::function inside the optimised regex matcher for maybe uninitialised.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using LogTest = CLogFolderTest;

// Drives the log through its free functions and the global threshold, and judges it by return
// codes and by the text of the file. The fixture's threshold of 101 keeps out the level 100
// opening and closing lines, so a test that wants them lowers it to 25 before opening. Several
// tests read the file while the log is still open and so depend on written lines reaching the file
// before the close.
TEST_F(LogTest, LevelBelowThresholdWritesNothingAndCreatesNoFile)
{
    EXPECT_EQ(LOG_Write(100, "dropped %d\n", 1), S_OK);
    EXPECT_FALSE(LogExists());
}

TEST_F(LogTest, FirstLineAtOrAboveThresholdOpensResultFileAndWritesLineUnchanged)
{
    EXPECT_EQ(LOG_Write(200, "bad command line: %s %d\n", "-x", 7), S_OK);
    // A dropped line also returns S_OK, so the return value does not tell whether anything was
    // written.
    EXPECT_EQ(LOG_Write(100, "dropped\n"), S_OK);
    EXPECT_EQ(LOG_Write(LOG_LEVEL_BAD_INPUT, "no line end"), S_OK);
    // The opening lines are level 100, below the threshold.
    EXPECT_EQ(LogText(), "bad command line: -x 7\nno line end");
}

// Compared as unsigned numbers, -1 is 0xFFFFFFFF: as a level it passes a threshold of 101, and as
// a threshold it stops level 200.
TEST_F(LogTest, ThresholdComparesLevelsUnsigned)
{
    struct Case {
        int nThreshold;
        int nLevel;
        bool bWritten;
    };
    const Case cases[] = {
        {101, 100, false}, {101, 101, true}, {101, 200, true}, {25, 25, true},
        {25, 24, false},   {101, -1, true},  {-1, 200, false}, {0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "threshold " << c.nThreshold << " level " << c.nLevel);
        // At 1000 the level 100 opening lines are dropped, so the file holds the tested line or
        // nothing. The open also empties what the previous case left.
        g_nLogThreshold = 1000;
        ASSERT_EQ(LOG_Open("result.txt"), S_OK);
        g_nLogThreshold = c.nThreshold;
        EXPECT_EQ(LOG_Write(c.nLevel, "line\n"), S_OK);
        // Raised again before the close, or the closing lines would spoil the comparison in the
        // cases with a low threshold.
        g_nLogThreshold = 1000;
        LOG_Close();
        EXPECT_EQ(LogText() == "line\n", c.bWritten) << LogText();
    }
}

TEST_F(LogTest, NullFormatFails)
{
    EXPECT_EQ(LOG_Write(200, nullptr), E_FAIL);
}

TEST_F(LogTest, OpenAtNormalThresholdCreatesEmptyFileAndReopenEmptiesIt)
{
    EXPECT_EQ(LOG_Write(200, "old line\n"), S_OK);
    // The write above has already opened the file. This open starts it afresh, and at threshold
    // 101 it adds no lines of its own.
    EXPECT_EQ(LOG_Open("result.txt"), S_OK);
    EXPECT_TRUE(LogExists());
    EXPECT_EQ(LogText(), "");
}

TEST_F(LogTest, OpenAndCloseWriteTheirLinesAtLevel100)
{
    g_nLogThreshold = 25;
    ASSERT_EQ(LOG_Open("result.txt"), S_OK);
    LOG_Write(25, "trace\n");
    LOG_Close();
    const std::string text = LogText();
    // C-locale "%c %p": "Tue Mar 14 12:41:29 1995 PM".
    const std::string stamp = R"(\w{3} \w{3} [ \d]\d \d\d:\d\d:\d\d \d{4} (AM|PM))";
    const std::regex expected("\\*\\*\\* Log File Opened \\*\\*\\*\nTime: " + stamp +
                              " \ntrace\n\n\n\\*{18} Log file closed " + stamp + "\n\n");
    // The match must cover the whole text, so an extra or missing line fails as well.
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
}

TEST_F(LogTest, GamePathWithBackslashesAndOtherCaseFindsExistingFolder)
{
    fs::create_directory(m_dir / "Logs");
    g_nLogThreshold = 25;
    ASSERT_EQ(LOG_Open("LOGS\\run.txt"), S_OK);
    LOG_Close();
    EXPECT_NE(ReadText(m_dir / "Logs" / "run.txt").find("*** Log File Opened ***\n"), std::string::npos);
}

// A program that keeps a log of its own (a tool run in a game folder) keeps it when the log is begun afresh,
// and leaves the game's "result.txt" alone.
TEST_F(LogTest, ReopenBeginsTheFileLastOpenedAfresh)
{
    g_nLogThreshold = 25;
    ASSERT_EQ(LOG_Open("tool.txt"), S_OK);
    LOG_Write(25, "first decade\n");
    // This failed open must not replace "tool.txt" as the file that LOG_Reopen begins again.
    EXPECT_EQ(LOG_Open("missing-folder/x.txt"), E_FAIL);
    ASSERT_EQ(LOG_Reopen(), S_OK);
    LOG_Write(25, "second decade\n");
    LOG_Close();
    const std::string text = ReadText(m_dir / "tool.txt");
    EXPECT_EQ(text.find("first decade"), std::string::npos) << text;
    EXPECT_NE(text.find("second decade"), std::string::npos) << text;
    EXPECT_FALSE(LogExists());
}

TEST_F(LogTest, CloseWithoutOpenLogDoesNothing)
{
    LOG_Close();
    EXPECT_FALSE(LogExists());
}

TEST_F(LogTest, FailedOpenLeavesNoLogOpenAndLaterWritesOpenResultFile)
{
    g_nLogThreshold = 25;
    ASSERT_EQ(LOG_Open("result.txt"), S_OK);
    EXPECT_EQ(LOG_Open("no-such-folder/log.txt"), E_FAIL);
    // The first log was closed before the failed open.
    EXPECT_NE(LogText().find("Log file closed"), std::string::npos);

    g_nLogThreshold = 101;
    // With no log open, this write opens "result.txt" anew, which removes the first log's lines.
    EXPECT_EQ(LOG_Write(200, "after\n"), S_OK);
    EXPECT_EQ(LogText(), "after\n");
}

TEST_F(LogTest, WriteFailsWhenResultFileCannotBeOpened)
{
    // A folder of that name blocks the open even for a user whom file permissions do not stop.
    fs::create_directory(m_dir / "result.txt");
    EXPECT_EQ(LOG_Write(200, "line\n"), E_FAIL);
}

TEST_F(LogTest, LineLongerThanFormatBufferIsWrittenWhole)
{
    const std::string longText(2000, 'x');
    EXPECT_EQ(LOG_Write(200, "%s|%d\n", longText.c_str(), 42), S_OK);
    EXPECT_EQ(LogText(), longText + "|42\n");
}

TEST_F(LogTest, WriteTimeWritesStampAtGivenLevel)
{
    LOG_WriteTime(100);
    EXPECT_FALSE(LogExists());
    LOG_WriteTime(200);
    EXPECT_TRUE(std::regex_match(LogText(), std::regex(R"(Time: .+ (AM|PM) \n)"))) << LogText();
}

TEST_F(LogTest, LinesFromSeveralThreadsStayWhole)
{
    constexpr int THREADS = 4;
    constexpr int LINES = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        // The index is captured by value because the loop changes it while the threads run. The
        // first writes also compete to open the file; a second open would empty it and lower the
        // line count below 800.
        threads.emplace_back([t] {
            for (int i = 0; i < LINES; ++i) LOG_Write(200, "thread %d line %d\n", t, i);
        });
    }
    for (std::thread& thread : threads) thread.join();

    std::istringstream lines(LogText());
    std::string line;
    int nLines = 0;
    while (std::getline(lines, line)) {
        EXPECT_TRUE(std::regex_match(line, std::regex(R"(thread \d line \d+)"))) << line;
        ++nLines;
    }
    EXPECT_EQ(nLines, THREADS * LINES);
}

TEST_F(LogTest, LogIsClosedAtProgramExitAfterReopening)
{
    // The block runs in a child process, so the exit ends only that process and the parent can
    // read the file it leaves behind.
    EXPECT_EXIT(
        {
            g_nLogThreshold = 25;
            LOG_Open("result.txt");
            LOG_Open("result.txt");
            LOG_Write(25, "last line\n");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    const std::string text = LogText();
    EXPECT_NE(text.find("last line\n\n\n****************** Log file closed "), std::string::npos) << text;
}

}  // namespace
