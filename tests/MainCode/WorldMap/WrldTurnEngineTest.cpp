// World map turn engine: the frame step on the logical clock, the end of turn and the computer's turn,
// army steps and the computer's economic step.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "Common/AllocationCount.h"
#include "Common/MemoryScreen.h"
#include "DataStructures/PathMapInformation.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/CampaignEndInfo.h"
#include "Platform/Cursor.h"
#include "Platform/WindowMessages.h"
#include "MainCode/WorldMap/WorldTurnFixture.h"
#include "System/Date.h"
#include "System/Log.h"

namespace {

// Drives the world map mode by hand and checks what the campaign, its armies and the mode's
// counters hold afterwards. SpecificAction runs one frame a call; ProceddEndTurn starts the
// computer's turn, and RunUntilSeasonEnd then runs frames until the mode counts another ended
// season. The army tests put clan 9's army on an open grid and lay a path, then let the turn walk
// it or call StepArmy themselves. The frame limit makes a turn that never ends fail its test
// instead of hanging the run.
constexpr int FRAME_LIMIT = 1000;

class WrldTurnEngineTest : public CWorldTurnFixture {
protected:
    // Runs frames until the season has ended; the frames it took, or FRAME_LIMIT.
    int RunUntilSeasonEnd()
    {
        // Compared with the count at entry, not with zero, so a test can run a second season with
        // the same helper.
        const int nSeasons = m_pMode->GetSeasonsEnded();
        int nFrames = 0;
        // FRAME_LIMIT comes back when the loop gives up, so a caller has to expect a smaller
        // number to know that the season ended.
        while (m_pMode->GetSeasonsEnded() == nSeasons && nFrames < FRAME_LIMIT) {
            m_pMode->SpecificAction();
            ++nFrames;
        }
        return nFrames;
    }

    // A land grid of open cells 15 wide under the campaign's castles, given to clan 9's army.
    CWorldArmy& ArmyOnGrid()
    {
        CPathMapInformation& grid = Campaign().m_LandPathMap;
        // 600 by 150 in cells of 15 gives 40 columns and 10 rows, enough for the cell (30, 3) that
        // the pointer test blocks.
        EXPECT_TRUE(grid.Init(600, 150, 15, 15, 2, true, 16));
        for (int x = 0; x < grid.GetColumns(); ++x)
            for (int y = 0; y < grid.GetRows(); ++y) grid.SetCell(CPt2i(x, y), 1);
        CWorldArmy& army = *Campaign().m_ArmyList.GetFirst();
        army.m_pGrid = &grid;
        // Moves the army to its cell's own point, so that path points laid 15 apart fall on the
        // same spot of the neighbouring cells.
        army.m_Position = grid.CellToWorld(grid.WorldToCell(army.m_Position));
        // Entered in the index of armies by cell only after the position is final; the allocation
        // test reads this index back after each step.
        Campaign().AddArmyToCell(&army, -1);
        return army;
    }

    // Path points one cell apart eastward from the army.
    static void LayPath(CWorldArmy& army, int nPoints)
    {
        army.m_Path.clear();
        // n starts at 1 because the army's own position is no path point: three points end 45 to
        // the east.
        for (int n = 1; n <= nPoints; ++n) army.m_Path.push_back(army.m_Position + CPt2i(15 * n, 0));
    }

    // Counts the StepArmy calls before the one that reports the army finished, so an army that
    // cannot move gives 0. The loop has no limit and relies on StepArmy finishing once the points
    // or the path run out.
    int StepsTaken(CWorldArmy& army)
    {
        int nSteps = 0;
        for (;;) {
            bool bFinished = false;
            bool bDrawn = false;
            m_pMode->StepArmy(&army, bFinished, bDrawn);
            if (bFinished) return nSteps;
            ++nSteps;
        }
    }
};

TEST_F(WrldTurnEngineTest, FramesFollowTheLogicalClockWithoutMainStreamDraws)
{
    // Both numbers are taken before the first frame: the campaign's seed has to grow by one a
    // frame while the main stream's draw count stands still.
    const int nSeed = Campaign().m_nRandomSeed;
    const int nDraws = MATH_GetRandomDrawCount();
    // The first frame runs alone so that the cloud scale can be read before later frames change
    // it; the loop from 1 then makes up 16 frames.
    m_pMode->SpecificAction();
    EXPECT_FLOAT_EQ(m_pMode->GetCloudScale(), 0.85f) << "a new campaign's clouds thin out on the first frame";
    for (int n = 1; n < 16; ++n) m_pMode->SpecificAction();
    EXPECT_EQ(m_pMode->GetLogicalTime(), 16 * CDDModeWrld::FRAME_MS);
    // Sixteen frames are two full rounds of 8, hence the 0 here; they also give 16 / 4 = 4 marker
    // updates and 16 / 8 = 2 animation frames below.
    EXPECT_EQ(m_pMode->GetFrameCounter(), 0) << "the counter runs 0 to 7";
    EXPECT_EQ(m_pMode->GetAnimationTicks(), 16);
    EXPECT_EQ(m_pMode->GetMarkerUpdates(), 4) << "the 70-ms markers come every fourth frame";
    EXPECT_EQ(m_pMode->GetArmyAnimationFrames(), 2) << "the 150-ms animations every eighth";
    EXPECT_EQ(Campaign().m_nRandomSeed, nSeed + 16);
    EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws) << "clouds draw from the effects stream";
    EXPECT_GE(m_pMode->GetCloudScale(), 0.005f);
    EXPECT_LE(m_pMode->GetCloudScale(), 0.85f);
}

TEST_F(WrldTurnEngineTest, FrameStepEndsTreatiesWithEnemiesAndGivesComputerClansARuler)
{
    // Two treaties with the enemy clan 9 and one with clan 4 let a single frame show both what is
    // removed and what must survive.
    Clan(3)->m_MilitaryTreaties.Insert(9);
    Clan(3)->m_TradeTreaties.Insert(9);
    Clan(3)->m_PoliticalTreaties.Insert(4);
    Clan(3)->m_pRuler = nullptr;
    // The player's clan loses its ruler too, to show that a missing ruler alone is not enough for
    // the frame step to name a new one.
    Clan(9)->m_pRuler = nullptr;
    m_pMode->SpecificAction();
    EXPECT_FALSE(Clan(3)->m_MilitaryTreaties.Contains(9));
    EXPECT_FALSE(Clan(3)->m_TradeTreaties.Contains(9));
    EXPECT_TRUE(Clan(3)->m_PoliticalTreaties.Contains(4)) << "a treaty with a clan at peace stays";
    EXPECT_NE(Clan(3)->m_pRuler, nullptr);
    EXPECT_EQ(Clan(9)->m_pRuler, nullptr) << "the player's clan gets no ruler from the frame step";
}

TEST_F(WrldTurnEngineTest, DeadPlayerRulerEndsTheCampaignOnceAndHandsItToTheCampaignEnd)
{
    Campaign().m_nPendingDeathID = 90;
    // The address is kept before the frame because the mode gives the campaign away; comparing it
    // later shows that the same object was handed on, not a copy.
    const CCampaignData* pCampaign = &Campaign();
    m_pMode->SpecificAction();
    EXPECT_TRUE(m_pMode->IsLeaving());
    EXPECT_EQ(m_pMode->GetCampaignData(), nullptr);
    ASSERT_EQ(m_pMode->GetTransition()->GetNextMode(), MODE_CAMPAIGN_END);
    auto* pInfo = dynamic_cast<CCampaignEndInfo*>(m_pMode->GetTransition()->GetPayload());
    ASSERT_NE(pInfo, nullptr);
    EXPECT_EQ(pInfo->m_pCampaign.get(), pCampaign);
    EXPECT_EQ(pInfo->m_bVictory, 0);
    const int nTicks = m_pMode->GetAnimationTicks();
    m_pMode->SpecificAction();
    EXPECT_EQ(m_pMode->GetAnimationTicks(), nTicks) << "no animation after the mode change was asked";
}

TEST_F(WrldTurnEngineTest, TheCampaignEndLearnsAVictoryAndAnEndByThePlayer)
{
    // A pending death outweighs bWon, so {true, 90} is no victory. Reason 1 comes only from the
    // third row, where the map is left with neither a win nor a death.
    const struct {
        bool bWon;
        int nPendingDeath;
        int nVictory;
        int nReason;
    } cases[] = {{true, -1, 1, 0}, {true, 90, 0, 0}, {false, -1, 0, 1}, {false, 90, 0, 0}};
    for (const auto& c : cases) {
        // Each row needs a fresh mode, since leaving the map hands the campaign over to the
        // transition's payload.
        StartMode();
        Campaign().m_nPendingDeathID = c.nPendingDeath;
        m_pMode->LeaveWorldMap(MODE_CAMPAIGN_END, c.bWon);
        auto* pInfo = dynamic_cast<CCampaignEndInfo*>(m_pMode->GetTransition()->GetPayload());
        ASSERT_NE(pInfo, nullptr);
        ASSERT_NE(pInfo->m_pCampaign, nullptr);
        EXPECT_EQ(pInfo->m_bVictory, c.nVictory) << c.bWon << " " << c.nPendingDeath;
        EXPECT_EQ(pInfo->m_nReason, c.nReason) << c.bWon << " " << c.nPendingDeath;
    }
}

TEST_F(WrldTurnEngineTest, ComputerTurnTakesClansInListOrderAndEndsTheSeason)
{
    const int nMonth = Campaign().m_CampaignMonth.GetMonth();
    // This call already sets up the first clan, so clan 3 is current before any frame has run.
    m_pMode->ProceddEndTurn();
    EXPECT_TRUE(m_pMode->IsComputerTurnStarted());
    EXPECT_EQ(Campaign().m_nCurrentNationID, 3) << "a clan without armies ends the call after its set-up";
    EXPECT_EQ(RunUntilSeasonEnd(), 1) << "clan 9's army has no path: its clan and the season end in one call";
    EXPECT_FALSE(m_pMode->IsComputerTurnStarted());
    EXPECT_EQ(Campaign().m_nCurrentNationID, 9);
    // The sum is not wrapped at the year's end, so this check needs a campaign that starts in
    // month 8 or earlier, counted from 0.
    EXPECT_EQ(Campaign().m_CampaignMonth.GetMonth(), nMonth + 3);
}

// The season's long work (nearest cities, clan colours, the city statistics) and the computer's economic step
// for the whole campaign each show the wait cursor while they run, and the cursor is the one it was afterwards.
TEST_F(WrldTurnEngineTest, TheSeasonsWorkAndTheEconomicStepShowTheWaitCursor)
{
    const struct {
        const char* pszWork;
        std::function<void()> run;
    } cases[] = {
        {"the season", [this] { m_pMode->ProceddEndTurn(); RunUntilSeasonEnd(); }},
        {"the economic step", [this] { m_pMode->AI_MainProductionAndSpending(); }},
    };
    // Static because the cursor handler below is a lambda without captures, which can name a
    // static vector but not a local one.
    static std::vector<int> s_cursors;
    for (const auto& c : cases) {
        s_cursors.clear();
        CMemoryRenderer* pRenderer = TEST_SetMemoryScreen();
        ASSERT_NE(pRenderer, nullptr);
        const int nBefore = pRenderer->GetCursorName();
        // Had the wait cursor been shown from the start, the last check would pass even if the
        // work never put the old cursor back.
        ASSERT_NE(nBefore, PLAT_CURSOR_WAIT);
        // The work restores the cursor before it returns, so only a record made while it runs can
        // show that the wait cursor appeared.
        PLAT_SetCursorHandler([](int nCursor, bool) { s_cursors.push_back(nCursor); });
        c.run();
        PLAT_SetCursorHandler(nullptr);
        EXPECT_NE(std::find(s_cursors.begin(), s_cursors.end(), PLAT_CURSOR_WAIT), s_cursors.end()) << c.pszWork;
        EXPECT_EQ(pRenderer->GetCursorName(), nBefore) << c.pszWork;
        GAME_SetRenderer(nullptr);
    }
}

TEST_F(WrldTurnEngineTest, ArmyStoppedShortIsNotTakenAgainSoTheTurnEnds)
{
    CWorldArmy& army = ArmyOnGrid();
    LayPath(army, 3);
    // m_dFortifyProgress holds the points left and m_dFortifyTime the full amount. 5 is just the
    // third of 15 that an army moving on its own keeps, so any step with a cost would go below it.
    army.m_dFortifyTime = 15.0;
    army.m_dFortifyProgress = 5.0;
    const CPt2i start = army.m_Position;
    m_pMode->ProceddEndTurn();
    const int nFrames = RunUntilSeasonEnd();
    // A few frames, far below FRAME_LIMIT, show that the halted army is not picked again frame
    // after frame.
    EXPECT_LT(nFrames, 10);
    EXPECT_EQ(army.m_Position, start) << "an army on its own keeps a third of its points";
    EXPECT_EQ(army.m_Path.size(), 3u);
    EXPECT_EQ(m_pMode->GetMovingArmy(), nullptr);
}

TEST_F(WrldTurnEngineTest, ArmyStepsPayTheirCostAndSelfMovingArmiesKeepAThird)
{
    CWorldArmy& army = ArmyOnGrid();
    const CPathMapInformation& grid = *army.m_pGrid;
    const double c = grid.GetStepCost(CPt2i(0, 0), CPt2i(1, 0));
    ASSERT_GT(c, 0.0);
    struct Case {
        double dPoints;
        double dReserve;
        int nPlayerOrdered;
        int nExpected;
    };
    // With a step cost of 1 this would give floor(6.6) = 6 steps for an army on its own and 10 for
    // an ordered one. The 1e-9 keeps a quotient that falls just short of a whole number from
    // losing a step.
    const int nOwn = static_cast<int>(std::floor((10.0 - 3.4) / c + 1e-9));
    const int nOrdered = static_cast<int>(std::floor(10.0 / c + 1e-9));
    const CPt2i start = army.m_Position;
    // In the first row half a point does not pay for a step. In the last, the reserve of 10 - c is
    // reached exactly by the first step, which is allowed, and a second would go below it.
    const Case cases[] = {
        {0.5, 0.0, 1, 0},
        {10.0, 0.0, 0, nOwn},
        {10.0, 0.0, 1, nOrdered},
        {10.0, 10.0 - c, 1, 1},
    };
    for (const Case& test : cases) {
        army.m_Position = start;
        // The path has to be longer than the largest count expected, or its end and not the points
        // would stop the army.
        LayPath(army, 12);
        army.m_dFortifyTime = 10.0;
        army.m_dFortifyProgress = test.dPoints;
        army.m_dDelay = test.dReserve;
        // With 1 the army may spend down to the reserve in m_dDelay; with 0 it also keeps back a
        // third of m_dFortifyTime.
        army.m_nStoredA = test.nPlayerOrdered;
        EXPECT_EQ(StepsTaken(army), test.nExpected) << test.dPoints << " points, ordered " << test.nPlayerOrdered;
    }
    army.m_Position = start;
    army.m_Path.clear();
    army.m_Path.push_back(army.m_Position + CPt2i(1, 1));
    // 2.0 is less than a third of 10, but m_nStoredA is still 1 from the last row, so nothing is
    // kept back and the step is taken.
    army.m_dFortifyProgress = 2.0;
    army.m_dDelay = 0.0;
    EXPECT_EQ(StepsTaken(army), 1);
    EXPECT_DOUBLE_EQ(army.m_dFortifyProgress, 2.0) << "a point in the same cell costs nothing";
}

TEST_F(WrldTurnEngineTest, PointerInMoveModePlansThePlayersArmyToPassableCellsOnly)
{
    CWorldArmy& army = ArmyOnGrid();
    CPathMapInformation& grid = *army.m_pGrid;
    grid.SetCell(CPt2i(30, 3), CPathMapInformation::CELL_BLOCKED_HARD);
    army.m_bAutomatic = 0;
    // Packs a point as a mouse message carries it, y in the upper 16 bits and x in the lower. A
    // negative x would overwrite y, so the points must not be negative.
    const auto pointer = [](int x, int y) { return static_cast<MSG_LPARAM>((y << 16) | x); };
    const CPt2i target = grid.CellToWorld(CPt2i(29, 3));
    struct Case {
        bool bMoveMode;
        uint8_t bAutomatic;
        CPt2i point;
        bool bPlanned;
    };
    // The first point lies beside the cell's own point, yet the plan must end on that point. Each
    // other row breaks one condition: a blocked cell, move mode off, an automatic army.
    const Case cases[] = {
        {true, 0, target + CPt2i(4, -3), true},
        {true, 0, grid.CellToWorld(CPt2i(30, 3)), false},
        {false, 0, target, false},
        {true, 1, target, false},
    };
    for (const Case& test : cases) {
        army.m_PointsA.clear();
        // A plan of one point that is not the target lets the checks tell an untouched plan from a
        // cleared or a new one.
        army.m_PointsA.push_back(CPt2i(1, 1));
        army.m_bAutomatic = test.bAutomatic;
        m_pMode->SelectArmyForMove(&army, test.bMoveMode);
        // Through the mode's message driver, as the window's messages come.
        m_pMode->HandleMessage(nullptr, MSG_MOUSEMOVE, 0, pointer(test.point.x, test.point.y));
        // std::prev must not be used on an empty list, so an empty plan is read as (-1, -1), which
        // never equals the target.
        const CPt2i last = army.m_PointsA.empty() ? CPt2i(-1, -1) : *std::prev(army.m_PointsA.end());
        EXPECT_EQ(last == target, test.bPlanned) << test.point.x << "," << test.point.y;
        if (!test.bPlanned) {
            EXPECT_EQ(army.m_PointsA.size(), 1u) << "the previous plan stays";
        }
    }
    EXPECT_EQ(m_pMode->GetHoverSpriteId(), -1);
}

TEST_F(WrldTurnEngineTest, EconomicStepShortensAbsencesByThree)
{
    Person(30)->m_nInactiveState = 5;
    // 2 - 3 would give -1, the mark of the dead, so the count has to stop at 0.
    Person(31)->m_nInactiveState = 2;
    Person(32)->m_nInactiveState = -1;
    m_pMode->SetQuietMode(true);
    m_pMode->AI_MainProductionAndSpending();
    EXPECT_EQ(Person(30)->m_nInactiveState, 2);
    EXPECT_EQ(Person(31)->m_nInactiveState, 0);
    EXPECT_EQ(Person(32)->m_nInactiveState, -1) << "the dead stay dead";
}

TEST_F(WrldTurnEngineTest, AutomaticPlayHeldAtThePlayersTurnGoesOnWhenAsked)
{
    m_pMode->SetQuietMode(true);
    m_pMode->SetHoldAtPlayerTurn(true);
    m_pMode->ProceddEndTurn();
    EXPECT_EQ(RunUntilSeasonEnd(), 1);
    EXPECT_TRUE(m_pMode->IsHeldAtPlayerTurn());
    // A season takes one frame here, so five frames leave ample room for one to run by mistake.
    for (int n = 0; n < 5; ++n) m_pMode->SpecificAction();
    EXPECT_EQ(m_pMode->GetSeasonsEnded(), 1) << "held: no season runs by itself";
    // The call that starts a turn also releases the hold.
    m_pMode->ProceddEndTurn();
    EXPECT_FALSE(m_pMode->IsHeldAtPlayerTurn());
    EXPECT_EQ(RunUntilSeasonEnd(), 1);
    EXPECT_EQ(m_pMode->GetSeasonsEnded(), 2);
}

TEST_F(WrldTurnEngineTest, LogBeginsAfreshEachJanuaryOfANewDecadeFrom1558)
{
    struct Case {
        int nYear;
        int nMonth;
        bool bRestarted;
    };
    // The season end advances three months before the log is looked at.
    const Case cases[] = {
        {1557, 9, true}, {1567, 9, true}, {1547, 9, false}, {1559, 9, false}, {1558, 0, false}, {1557, 6, false},
    };
    // Months count from 0, so 1557/9 ends in January 1558 and 1567/9 in January 1568, and both
    // restart the log. 1547/9 ends in January 1548, before the first such year, and 1559/9 in
    // January 1560, between two of them. The last two rows end in April and October.
    for (const Case& test : cases) {
        StartMode();
        Campaign().m_CampaignMonth = CDate(test.nYear, test.nMonth);
        LOG_Write(LOG_LEVEL_BAD_INPUT, "written before the season end\n");
        m_pMode->ProceddEndTurn();
        // A season that never ended would leave the old line in the log and let the rows without a
        // restart pass for the wrong reason.
        ASSERT_LT(RunUntilSeasonEnd(), FRAME_LIMIT);
        EXPECT_EQ(LogText().find("written before the season end") == std::string::npos, test.bRestarted)
            << test.nYear << "/" << test.nMonth;
        LOG_Close();
    }
}

TEST_F(WrldTurnEngineTest, EnteringTheMapWithAPlayerOfNoMilitaryRatingAssessesEveryClan)
{
    struct Case {
        int nPlayerStrength;
        bool bAssessed;
    };
    // The rating rounds to 0 up to a castle strength of 500.
    const Case cases[] = {{0, true}, {500, true}, {501, false}, {20000, false}};
    for (const Case& test : cases) {
        StartMode();
        Campaign().m_nCurrentNationID = Campaign().m_nPlayerNationID;
        Clan(9)->m_Assessment.m_anCastleStrength[5] = test.nPlayerStrength;
        // -1 is planted as a value that an assessment replaces; if it survives InitMisc, clan 3
        // was not assessed.
        Clan(3)->m_Assessment.m_anCastleStrength[5] = -1;
        m_pMode->InitMisc();
        EXPECT_EQ(Clan(3)->m_Assessment.GetCastleStrength() != -1, test.bAssessed) << test.nPlayerStrength;
    }
}

// What the walk runs for each step of the moving army: the frame, the step and the engagement checks.
TEST_F(WrldTurnEngineTest, ArmyStepsFromCellToCellAllocateNothing)
{
    if (!TEST_CanCountAllocations()) GTEST_SKIP() << "allocations are counted through the sanitizer's hooks";
    CWorldArmy& army = ArmyOnGrid();
    // One walk before the loop and eight in it use nine of the ten points, so bFinished stays
    // false throughout.
    LayPath(army, 10);
    army.m_dFortifyTime = army.m_dFortifyProgress = 100.0;
    army.m_nStoredA = 1;
    const auto walk = [&]() {
        m_pMode->SpecificAction();
        bool bFinished = false;
        bool bDrawn = false;
        m_pMode->StepArmy(&army, bFinished, bDrawn);
        EXPECT_FALSE(bFinished);
        EXPECT_FALSE(m_pMode->CheckArmyEngagement(&army));
        EXPECT_FALSE(m_pMode->CheckCastleEngagement(&army));
    };
    // The first walk is not counted, so that anything set up once on the first frame or step is
    // not charged to the steady walk.
    walk();
    for (int nStep = 0; nStep < 8; ++nStep) {
        const int nFrom = army.GetCellIndex();
        EXPECT_EQ(TEST_CountAllocations(walk), 0) << "step " << nStep;
        EXPECT_NE(army.GetCellIndex(), nFrom);
        // The index is read outside the counted call, because filling these lists may itself
        // allocate.
        CWorldArmyList entered;
        EXPECT_TRUE(Campaign().GetArmiesInCell(army.GetCellIndex(), entered) && entered.Contains(&army));
        CWorldArmyList left;
        EXPECT_FALSE(Campaign().GetArmiesInCell(nFrom, left)) << "the cell left is out of the index";
    }
}

} // namespace
