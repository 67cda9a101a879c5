// Tests of the profiler: timing with a stepped clock, rates, bounded call lists, the report.
#include "System/Profiler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Checks the profiler against a clock stepped by hand, so call lengths are exact and no test has
// to wait. The fixture gives each test a new CProfiler that reads FakeClock; tests move
// g_nFakeTick between start and stop, mostly through Measure, and then look at the label's
// CProfilerTimer. The dump fixture adds a temporary folder and compares the written report. The
// last test uses the PROFILER_ functions and creates and destroys their shared profiler itself.
uint32_t g_nFakeTick = 1;
uint32_t FakeClock() { return g_nFakeTick; }

class ProfilerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Earlier tests leave the shared tick at other values, one of them at 0x10 after a wrap.
        g_nFakeTick = 1000;
        m_profiler.SetClock(FakeClock);
    }

    // Runs one start/stop pair of the label lasting nMilliseconds.
    void Measure(const char* pszLabel, unsigned nMilliseconds)
    {
        m_profiler.StartTimer(pszLabel, 0);
        g_nFakeTick += nMilliseconds;
        m_profiler.StopTimer(pszLabel);
    }

    CProfiler m_profiler;
};

TEST_F(ProfilerTest, StartAndStopRecordLengthsTotalsAndExtremes)
{
    const CProfilerTimer* pTimer = m_profiler.StartTimer("CGraph::GetPath", 0);
    ASSERT_NE(pTimer, nullptr);
    // The count rises at the start of a call, not at its stop.
    EXPECT_EQ(pTimer->GetCallCount(), 1);
    // No call has finished yet; the shortest length starts this high so that the first finished
    // call lowers it.
    EXPECT_EQ(pTimer->GetShortestCall(), 0x7fffffffu);
    g_nFakeTick += 30;
    m_profiler.StopTimer("CGraph::GetPath");
    Measure("CGraph::GetPath", 10);
    Measure("CGraph::GetPath", 20);

    // Later calls of a label reuse its timer, so a pointer from the first start still shows the
    // new figures.
    EXPECT_EQ(m_profiler.GetTimer("CGraph::GetPath"), pTimer);
    EXPECT_EQ(pTimer->GetCallCount(), 3);
    EXPECT_EQ(pTimer->GetTotal(), 60u);
    EXPECT_EQ(pTimer->GetLongestCall(), 30u);
    EXPECT_EQ(pTimer->GetShortestCall(), 10u);
    EXPECT_EQ(pTimer->GetCallLengths(), (std::deque<unsigned>{30, 10, 20}));
}

TEST_F(ProfilerTest, SecondStartBeforeStopCountsTwiceAndMeasuresFromSecondStart)
{
    m_profiler.StartTimer("a", 0);
    g_nFakeTick += 100;
    // The second start replaces the first start time: the 100 ms before it are lost, and two
    // counted calls leave a single length of 7.
    m_profiler.StartTimer("a", 0);
    g_nFakeTick += 7;
    m_profiler.StopTimer("a");
    const CProfilerTimer* pTimer = m_profiler.GetTimer("a");
    EXPECT_EQ(pTimer->GetCallCount(), 2);
    EXPECT_EQ(pTimer->GetCallLengths(), (std::deque<unsigned>{7}));
}

TEST_F(ProfilerTest, ElapsedTimeSurvivesClockWrap)
{
    g_nFakeTick = 0xFFFFFFF0u;
    m_profiler.StartTimer("wrap", 0);
    // The unsigned difference wraps with the clock: 0x10 - 0xFFFFFFF0 is 0x20, or 32 ms.
    g_nFakeTick = 0x10;
    m_profiler.StopTimer("wrap");
    EXPECT_EQ(m_profiler.GetTimer("wrap")->GetTotal(), 32u);
}

TEST_F(ProfilerTest, UnknownLabelsAndIndicesAreIgnored)
{
    m_profiler.StopTimer("never started");
    m_profiler.StopTimer(5);
    m_profiler.StopTimer(-1);
    EXPECT_EQ(m_profiler.GetTimer("never started"), nullptr);
    // An index can only start a timer that exists already, whereas a label creates one.
    EXPECT_EQ(m_profiler.StartTimer(3, 0), nullptr);
    EXPECT_EQ(m_profiler.CreateTimer(-2), nullptr);
    EXPECT_EQ(m_profiler.StartTimer(static_cast<const char*>(nullptr), 0), nullptr);
}

TEST_F(ProfilerTest, IndicesAreNeverReusedAfterClear)
{
    EXPECT_EQ(m_profiler.StartTimer("a", 0)->GetIndex(), 0);
    EXPECT_EQ(m_profiler.StartTimer("b", 0)->GetIndex(), 1);
    EXPECT_EQ(m_profiler.StartTimer("a", 0)->GetIndex(), 0);
    m_profiler.Clear();
    EXPECT_EQ(m_profiler.GetTimer("a"), nullptr);
    // Clear drops the timers but not the numbering: after 0 and 1 the new "a" gets 2, so an index
    // kept from before cannot reach a different timer.
    EXPECT_EQ(m_profiler.StartTimer("a", 0)->GetIndex(), 2);
}

TEST_F(ProfilerTest, AverageRateIsCallsPerSecondOverLifeOrMinusOneWithoutTime)
{
    Measure("t", 0);
    // One call with a total of 0 ms has no rate; -1 stands in for the division by zero.
    EXPECT_DOUBLE_EQ(m_profiler.GetTimer("t")->GetAverageRate(), -1.0);
    Measure("t", 250);
    Measure("t", 250);
    // Three calls in 500 ms make 3 / 0.5 = 6; the call of zero length counts too.
    EXPECT_DOUBLE_EQ(m_profiler.GetTimer("t")->GetAverageRate(), 6.0);
}

TEST_F(ProfilerTest, RecentRateUsesNewestFiveLengths)
{
    struct Case {
        std::deque<unsigned> lengths;
        double dRate;
    };
    // Seven lengths: the newest five total 50 ms, so 5 / 0.05 = 100, and the two of 500 are
    // ignored. Two lengths: 2 / 0.1 = 20. In the last case the 1000 lies outside the newest five,
    // whose sum of zero gives -1. No lengths at all give 0.
    const Case cases[] = {
        {{}, 0.0},
        {{500, 500, 10, 10, 10, 10, 10}, 100.0},
        {{40, 60}, 20.0},
        {{1000, 0, 0, 0, 0, 0}, -1.0},
    };
    for (const Case& c : cases) {
        CProfilerTimer timer(0);
        for (const unsigned nLength : c.lengths) timer.AddCallLength(nLength);
        EXPECT_DOUBLE_EQ(timer.GetRecentRate(), c.dRate) << "with " << c.lengths.size() << " lengths";
    }
}

TEST_F(ProfilerTest, CallLengthsAreBoundedWhileTotalsCoverEveryCall)
{
    // 500 calls more than the list holds, so the lengths 1 to 500 fall out and 501 becomes the
    // oldest.
    const unsigned nCalls = PROFILER_MAX_CALL_LENGTHS + 500;
    for (unsigned i = 1; i <= nCalls; ++i) Measure("frame", i);
    const CProfilerTimer* pTimer = m_profiler.GetTimer("frame");
    EXPECT_EQ(pTimer->GetLengthCap(), PROFILER_MAX_CALL_LENGTHS);
    ASSERT_EQ(pTimer->GetCallLengths().size(), PROFILER_MAX_CALL_LENGTHS);
    EXPECT_EQ(pTimer->GetCallLengths().front(), 501u);
    EXPECT_EQ(pTimer->GetCallLengths().back(), nCalls);
    EXPECT_EQ(pTimer->GetCallCount(), static_cast<int>(nCalls));
    // The sum of 1 to nCalls. The product is formed in unsigned before halving, so the formula
    // holds up to 65535 calls; keep that in mind when raising the cap.
    EXPECT_EQ(pTimer->GetTotal(), nCalls * (nCalls + 1) / 2);
    // The call of length 1 has left the list, so the extremes cannot be worked out from the list
    // alone.
    EXPECT_EQ(pTimer->GetShortestCall(), 1u);
    EXPECT_EQ(pTimer->GetLongestCall(), nCalls);
    // The newest five lengths run from nCalls - 4 to nCalls and add up to 5 * nCalls - 10
    // milliseconds.
    EXPECT_DOUBLE_EQ(pTimer->GetRecentRate(), 5000.0 / (5.0 * nCalls - 10.0));
}

class ProfilerDumpTest : public ProfilerTest {
protected:
    void SetUp() override
    {
        // The override hides the base version; without this call the profiler would not use the
        // fake clock and the lengths in the report would vary.
        ProfilerTest::SetUp();
        std::string pattern = (fs::temp_directory_path() / "profilertest-XXXXXX").string();
        // mkdtemp replaces the X's in place, so afterwards the string holds the name of the folder
        // it made.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Writes the report into the test's folder and returns its text, which is empty if no file was
    // written.
    std::string DumpText(CProfiler& profiler)
    {
        const std::string path = (m_dir / "timerdata.txt").string();
        profiler.Dump(path.c_str());
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path m_dir;
};

TEST_F(ProfilerDumpTest, ReportListsLabelsInByteOrderWithSummaryAndCallLengths)
{
    // "b" is measured first and gets number 0, though the report lists it last.
    Measure("b", 10);
    Measure("a", 1500);
    Measure("a", 500);
    // Eleven lengths, one more than fits in a row of ten, force a second row.
    for (int i = 0; i < 11; ++i) Measure("ab", 3);
    // Started but never stopped: "b" shows 2 calls and one length, and its average is 0.010 / 2 =
    // 0.005.
    m_profiler.StartTimer("b", 0);

    const std::string text = DumpText(m_profiler);
    const std::string path = (m_dir / "timerdata.txt").string();
    const std::string head = "TIMER DATA DUMP\n-----\nFile: " + path + "\nTime: ";
    // The time after this head changes from run to run, so the text is compared up to it and again
    // from behind the summary heading.
    ASSERT_EQ(text.substr(0, head.size()), head);
    const std::string summary = " \n-----\nSUMMARY TABLE:\n-----\n";
    const size_t nSummary = text.find(summary);
    ASSERT_NE(nSummary, std::string::npos);

    char header[256];
    std::snprintf(header, sizeof header, "%-50s%10s%18s%18s%18s%18s%18s\n", "TimerName:", "Timer#:",
                  "ElapsedTime:", "AvgTimePerCall:", "MaxCallLength:", "MinCallLength:", "TotalCalls:");
    const std::string expected =
        std::string(header) +
        "a                                                          1          2.000000          1.000000"
        "          1.500000          0.500000                 2\n"
        "ab                                                         2          0.033000          0.003000"
        "          0.003000          0.003000                11\n"
        "b                                                          0          0.010000          0.005000"
        "          0.010000          0.010000                 2\n"
        "\n-----\n"
        "TimerName:a|Timer#:    1\n"
        "Call#    0:1.500000|Call#    1:0.500000|\n\n"
        "TimerName:ab|Timer#:    2\n"
        "Call#    0:0.003000|Call#    1:0.003000|Call#    2:0.003000|Call#    3:0.003000|"
        "Call#    4:0.003000|Call#    5:0.003000|Call#    6:0.003000|Call#    7:0.003000|"
        "Call#    8:0.003000|Call#    9:0.003000|\n"
        "Call#   10:0.003000|\n\n"
        "TimerName:b|Timer#:    0\n"
        "Call#    0:0.010000|\n\n"
        "-----\n";
    EXPECT_EQ(text.substr(nSummary + summary.size()), expected);
}

TEST_F(ProfilerDumpTest, SecondsUseSinglePrecisionFactor)
{
    // 10,000,000 ms times the float nearest 0.001 (0.001000000047...) shows in the sixth decimal.
    Measure("long", 10000000);
    const std::string text = DumpText(m_profiler);
    // The six leading spaces pad the twelve characters to a column of 18, which ties the match to
    // the summary table; in the call list a colon precedes the number.
    EXPECT_NE(text.find("      10000.000475"), std::string::npos) << text;
}

TEST_F(ProfilerDumpTest, GamePathWithBackslashesAndOtherCaseFindsExistingFolder)
{
    fs::create_directory(m_dir / "Reports");
    Measure("a", 1);
    const std::string gamePath = m_dir.string() + "/REPORTS\\timerdata.txt";
    m_profiler.Dump(gamePath.c_str());
    EXPECT_TRUE(fs::exists(m_dir / "Reports" / "timerdata.txt"));
}

TEST_F(ProfilerDumpTest, UnwritablePathWritesNothing)
{
    Measure("a", 1);
    m_profiler.Dump((m_dir / "missing" / "timerdata.txt").string().c_str());
    // Checking the whole folder shows that the missing subfolder was not created either.
    EXPECT_TRUE(fs::is_empty(m_dir));
}

TEST(ProfilerModuleTest, FunctionsDoNothingWithoutProfilerAndRouteToItOtherwise)
{
    // Starts from a state without a profiler, whatever ran before in this process.
    PROFILER_Destroy();
    EXPECT_EQ(PROFILER_StartTimer("a", 0), nullptr);
    PROFILER_StopTimer("a");
    EXPECT_EQ(PROFILER_GetTimer("a"), nullptr);
    PROFILER_Dump("never-written.txt");
    EXPECT_FALSE(fs::exists("never-written.txt"));

    CProfiler* pProfiler = PROFILER_Create();
    ASSERT_NE(pProfiler, nullptr);
    // This test has no fixture, so it sets the tick and the clock itself.
    g_nFakeTick = 50;
    pProfiler->SetClock(FakeClock);
    const CProfilerTimer* pTimer = PROFILER_StartTimer("TimeBetweenBattleGameActions", 7);
    g_nFakeTick += 16;
    PROFILER_StopTimer("TimeBetweenBattleGameActions");
    EXPECT_EQ(PROFILER_GetTimer("TimeBetweenBattleGameActions"), pTimer);
    // Read before PROFILER_Destroy, as the timer belongs to the profiler.
    EXPECT_EQ(pTimer->GetTotal(), 16u);

    PROFILER_Destroy();
    EXPECT_EQ(PROFILER_GetTimer("TimeBetweenBattleGameActions"), nullptr);
}

}  // namespace
