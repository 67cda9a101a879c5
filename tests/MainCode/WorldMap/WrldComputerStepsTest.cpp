// Tests of the computer's steps on the world map: supplies and morale, the morale boost, relation events, statistics.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Dialogs/DlgDeclarationOfWar.h"
#include "MainCode/Persons/NationRelationEvent.h"
#include "MainCode/Persons/Person.h"
#include "Platform/PathResolver.h"
#include "WorldMapFixture.h"
#include "WorldTurnFixture.h"

namespace {

// The boost is one bit of m_nSpecialAbilities, so the tests set it with |= and leave the person's
// other abilities as they are.
constexpr int MORALE_BOOST = 1 << 29;

class WrldComputerStepsTest : public CWorldTurnFixture {
protected:
    // The army of clan 9 (led by person 92) with supplies enough for the month.
    CWorldArmy& Army()
    {
        // The list's iterator yields a pointer, hence the double dereference. It needs at least
        // one army in the list, and gives the first.
        CWorldArmy& army = **Campaign().m_ArmyList.begin();
        // Supplies are topped up again on each call, so that a shortage does not enter into the
        // morale numbers the tests compare.
        army.m_nSupplies = 100000;
        return army;
    }
};

TEST_F(WrldComputerStepsTest, HighMoraleFallsOnlyAtItsOwnClansTurn)
{
    CWorldArmy& army = Army();
    Person(92)->m_nLeadership = 45;
    army.m_nMorale = 90;
    // The argument is the clan whose turn it is: at clan 3's turn the army of clan 9 keeps its 90,
    // at its own turn it drops by 12.
    m_pMode->ConsumeArmySupplies(3);
    EXPECT_EQ(army.GetMorale(), 90);
    m_pMode->ConsumeArmySupplies(9);
    EXPECT_EQ(army.GetMorale(), 78);
    // No clan has the number -1, yet the army's morale falls by another 3, so this value does not
    // shut the army out as clan 3's number did.
    m_pMode->ConsumeArmySupplies(-1);
    EXPECT_EQ(army.GetMorale(), 75);
}

TEST_F(WrldComputerStepsTest, TheMoraleBoostLiftsALowArmyTowards75)
{
    struct SCase {
        int nMorale;
        int nAfter;
    };
    // The gain is not one flat amount: 20 rises by 30 and 44 by 31, which ends exactly at 75. A
    // morale of 45 is already too high for any boost, so 44 and 45 pin the border.
    for (const SCase& c : {SCase{44, 75}, SCase{20, 50}, SCase{45, 45}}) {
        // Each case starts the mode anew, and the army and the person are fetched only afterwards,
        // so they belong to the campaign this case runs on.
        StartMode();
        m_pMode->SetQuietMode(true);
        CWorldArmy& army = Army();
        CPerson* pBooster = Person(92);
        pBooster->m_nSpecialAbilities |= MORALE_BOOST;
        pBooster->m_nServiceCounter = 0;
        army.m_nMorale = c.nMorale;
        const int nDraws = MATH_GetRandomDrawCount();
        m_pMode->CheckMoraleBoostAbility(&army);
        EXPECT_EQ(army.GetMorale(), c.nAfter) << c.nMorale;
        // The counter tells whether the ability was used: a boost sets it to 10, while the case 45
        // to 45 must leave it at 0.
        EXPECT_EQ(pBooster->m_nServiceCounter, c.nAfter == c.nMorale ? 0 : 10);
        EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws);   // no notice in quiet mode, so no text drawn
        EXPECT_TRUE(Keys().empty());
    }
}

// A boost keeps its army's animation running through the player's turn; ending the turn lets it run out.
TEST_F(WrldComputerStepsTest, AMoraleBoostsAnimationRunsUntilTheTurnIsEnded)
{
    m_pMode->SetQuietMode(true);
    m_pMode->SetHoldAtPlayerTurn(true);
    Person(92)->m_nSpecialAbilities |= MORALE_BOOST;
    Person(92)->m_nServiceCounter = 0;
    // Morale 30 lies below the border of 45, so the check really gives a boost.
    Army().m_nMorale = 30;
    m_pMode->CheckMoraleBoostAbility(&Army());
    EXPECT_FALSE(m_pMode->IsEndTurnInProgress());
    m_pMode->ProceddEndTurn();
    // The call only begins the end of the turn; it is still in progress when the call returns.
    EXPECT_TRUE(m_pMode->IsEndTurnInProgress());
}

TEST_F(WrldComputerStepsTest, ThePlayersMoraleBoostIsToldWithOneOfFiveTexts)
{
    CWorldArmy& army = Army();
    Person(92)->m_nSpecialAbilities |= MORALE_BOOST;
    Person(92)->m_nServiceCounter = 0;
    army.m_nMorale = 30;
    const int nDraws = MATH_GetRandomDrawCount();
    m_pMode->CheckMoraleBoostAbility(&army);
    // Outside quiet mode the boost costs exactly one draw of the random stream, the choice of the
    // text.
    EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws + 1);
    ASSERT_EQ(Keys().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this compares the prefix
    // and accepts whichever text was drawn.
    EXPECT_EQ(Keys()[0].rfind("LOCALTEXT_VRS_WRLD_SPEC_ABILITY_MORALE_BOOST_", 0), 0u);
}

TEST_F(WrldComputerStepsTest, ARelationEventThatGotItsDialogLeavesTheCampaignsList)
{
    for (bool bQuiet : {true, false}) {
        StartMode();
        m_pMode->SetQuietMode(bQuiet);
        // The first number is the declaring clan and the second its target, so the event is
        // handled when clan 3 is run below.
        Campaign().m_RelationEvents.AddDeclarationOfWar(3, 9, false, 1);
        m_pMode->AI_MainNations(3);
        int nWars = 0;
        // The queue may hold other dialogs too; the cast counts just the declarations of war.
        for (const auto& pDialog : m_pMode->GetMessageQueue())
            if (dynamic_cast<const CDlgDeclarationOfWar*>(pDialog.get())) ++nWars;
        EXPECT_EQ(nWars, bQuiet ? 0 : 1);
        // Unshown in quiet mode, the event waits in the list for a turn that can show it.
        EXPECT_EQ(Campaign().m_RelationEvents.size(), bQuiet ? 1u : 0u);
    }
}

// A clan that finds the player's army in its land and declares war shows its own declaration at once; a
// declaration another clan made earlier waits for that clan's turn.
TEST_F(WrldComputerStepsTest, ATrespassWarShowsOnlyTheDeclaringClansBox)
{
    CPathMapInformation& grid = Campaign().m_LandPathMap;
    WorldMapFixture::InitGrid(grid, 40, 10);
    // Every cell gets the same value, so the land itself favours no castle.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x) grid.SetCell(CPt2i(x, y), 2);
    CWrldInfluenceMap& map = Campaign().m_InfluenceMap;
    map.Init(&grid, &Campaign().m_NationList, &Campaign().m_CastleList);
    // The cost is the distance in columns alone, rows being ignored. With 40 cells to a row, cell
    // 85 lies in column 5, and a castle in column 12 reaches it at cost 7.
    for (int k = 0; k < map.GetCityCount(); ++k) {
        const int nCastleColumn = grid.WorldToCell(map.GetCity(k)->GetPosition()).x;
        for (int nCell = 0; nCell < map.GetCellCount(); ++nCell)
            map.SetMoveCostByIndex(k, nCell, static_cast<uint16_t>(std::abs(nCell % 40 - nCastleColumn)));
    }
    // This has to follow the loop, because it assigns the cells to castles by the costs set there.
    map.ComputeNearestCities();
    // The enmity is removed on both sides, so the war found after the call can only have come from
    // the call.
    Clan(3)->m_Enemies.Remove(9);
    Clan(9)->m_Enemies.Remove(3);
    Clan(9)->m_bComputerLed = false;
    // AdjustRelation takes a difference, not a target: from a relation of 50 this passes -40, and
    // the result is 10 whatever the start.
    Clan(3)->AdjustRelation(Clan(9), 10 - Clan(3)->GetRelation(Clan(9)), 0);
    Campaign().CreateNewNation(5);
    Campaign().m_RelationEvents.AddDeclarationOfWar(5, 9, false, 29);
    // Castle 1 belongs to clan 3, so an army of clan 9 standing on it is certain to be in clan 3's
    // land.
    Army().m_Position = Castle(1)->GetPosition();

    // The clan passed is the owner of the trespassing army; the declaration comes from clan 3, the
    // owner of the land.
    m_pMode->AI_CheckForArmiesInNationsTerritory(Clan(9));
    EXPECT_TRUE(Clan(3)->IsAtWarWith(Clan(9)));
    int nWars = 0;
    for (const auto& pDialog : m_pMode->GetMessageQueue())
        if (dynamic_cast<const CDlgDeclarationOfWar*>(pDialog.get())) ++nWars;
    EXPECT_EQ(nWars, 1);
    // An assertion that stops the test, since the next line dereferences the first event. The one
    // left must be clan 5's, so clan 3's shown declaration is no longer listed.
    ASSERT_EQ(Campaign().m_RelationEvents.size(), 1u);
    EXPECT_EQ((*Campaign().m_RelationEvents.begin())->m_nNationId1, 5);
}

// The chance is 50 x ((1 - min(1, people / 3000)) + strength ratio / 3); castle 1 has no troops (ratio 0).
TEST_F(WrldComputerStepsTest, AConfirmedTacticSucceedsBelowItsChanceByPeopleAndStrength)
{
    // Without people the chance is 50 x 1 = 50, with 1500 it is 50 x 0.5 = 25, and with 3000 it is
    // 0. The draw must be strictly below it: 49 succeeds and 50 fails.
    struct SCase {
        int nPopulation;
        int nLo, nHi;   // the draw's range
        bool bTaken;
    } const cases[] = {
        {0, 1, 49, true}, {0, 50, 100, false}, {1500, 1, 24, true}, {1500, 25, 100, false}, {3000, 1, 100, false},
    };
    for (const SCase& c : cases) {
        Castle(1)->m_Resource.m_nPopulation = c.nPopulation;
        // Tries seeds until the first draw falls in the case's range, then seeds again with the
        // same number, so that the call under test meets that very draw.
        for (uint32_t nSeed = 1;; ++nSeed) {
            MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
            const int r = MATH_RandInt(1, 100, RAND_STREAM_MAIN);
            if (r < c.nLo || r > c.nHi) continue;
            MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
            break;
        }
        EXPECT_EQ(m_pMode->TacticAbilitySucceeds(Castle(1)), c.bTaken) << c.nPopulation << " " << c.nLo;
        // Seeding also restarts the draw count, so the total is 1 however many seeds were tried.
        EXPECT_EQ(MATH_GetRandomDrawCount(), 1);
    }
    // Without a castle the tactic fails before any draw, and the count stays at 1.
    EXPECT_FALSE(m_pMode->TacticAbilitySucceeds(nullptr));
    EXPECT_EQ(MATH_GetRandomDrawCount(), 1);
}

// One seeded draw of the campaign's stream serves every clan of the month; the main stream draws nothing.
TEST_F(WrldComputerStepsTest, JulyPromotesEveryQualifyingRulerOnOneSharedDrawAndTellsThePlayer)
{
    // Leaves the campaign with a seed whose draw is on the wanted side of 25. The seed is not set
    // again after the probe: the test relies on the same seed giving the same draw in the step
    // itself.
    auto seedWithDraw = [this](bool bBelow25) {
        for (int nSeed = 1;; ++nSeed) {
            Campaign().m_nRandomSeed = nSeed;
            if ((Campaign().TurnRandom(1, 100) < 25) == bBelow25) return;
        }
    };
    // Months count from 0, so 6 is July and 5 is June, when nobody is promoted even on a passing
    // draw. Quiet mode drops the notice but not the promotion.
    struct SCase {
        int nMonth;
        bool bDrawPasses, bQuiet;
        int nIdentity3, nIdentity9;
        bool bNotice;
    } const cases[] = {
        {6, true, false, 1, 4, true}, {6, true, true, 1, 4, false}, {6, false, false, 8, 8, false},
        {5, true, false, 8, 8, false},
    };
    for (const SCase& c : cases) {
        StartMode();
        Campaign().m_CampaignMonth = CDate(1550, c.nMonth);
        for (int nClan : {3, 9}) {
            Clan(nClan)->m_nImperialFavour = 1000000;
            Clan(nClan)->m_pRuler->m_nIdentity = 8;
        }
        // The seed is looked for after the month is set, so the probe runs under the same date as
        // the step.
        seedWithDraw(c.bDrawPasses);
        m_pMode->SetQuietMode(c.bQuiet);
        const int nDraws = MATH_GetRandomDrawCount();
        m_pMode->AI_MainCheckForEmperorVisit();
        // Packs the case into one number for failure messages: July, passing draw, not quiet gives
        // 610.
        SCOPED_TRACE(c.nMonth * 100 + c.bDrawPasses * 10 + c.bQuiet);
        EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws);
        EXPECT_EQ(Clan(3)->m_pRuler->m_nIdentity, c.nIdentity3);
        EXPECT_EQ(Clan(9)->m_pRuler->m_nIdentity, c.nIdentity9);
        EXPECT_EQ(Keys(), c.bNotice ? std::vector<std::string>{"LOCALTEXT_VRS_WRLD_TITLE_PROMOTION_PLAYERS"}
                                    : std::vector<std::string>{})
            << "a computer clan's title below 4 is not told";
    }
}

TEST_F(WrldComputerStepsTest, TheNextArmyToMoveIsTheFirstOfTheClanNotMovedYet)
{
    CWorldArmy& army = Army();
    // Clan 3 has no army here, which gives null, as does a clan whose armies have all moved.
    EXPECT_EQ(m_pMode->GetNextArmyToMove(3), nullptr);
    EXPECT_EQ(m_pMode->GetNextArmyToMove(9), &army);
    army.m_bTurnDone = 1;
    EXPECT_EQ(m_pMode->GetNextArmyToMove(9), nullptr);
}

TEST_F(WrldComputerStepsTest, TheMonthStatisticsListEveryCastleUnderItsHeader)
{
    ASSERT_TRUE(m_pMode->WriteCityStatistics());
    const int nMonth = CCampaignData::GetAbsoluteMonth(Campaign().m_CampaignMonth);
    const std::string name = "stats\\results_wrld_cities_month" + std::to_string(nMonth) + ".xls";
    std::ifstream in(PLAT_ResolvePath(name.c_str()));
    ASSERT_TRUE(in);
    std::string line;
    std::getline(in, line);
    // The first line repeats the name as built, with its backslash, and not the resolved path used
    // to open the file.
    EXPECT_EQ(line, name);
    std::getline(in, line);
    // Only the start is compared, because the time itself differs from run to run.
    EXPECT_EQ(line.rfind("Time: ", 0), 0u);
    std::getline(in, line);
    EXPECT_EQ(line, "CASTLE NAME:\tCASTLE ID:\tNATIONID:\tRIFLE RESERVE:\tRIFLE IN ARMY:\t");
    int nRows = 0;
    while (std::getline(in, line)) {
        // The first cell, the name, is read and overwritten by the second, the castle's id. The
        // ids must run 1, 2, 3, 4 in file order; a blank line at the end would fail too, its cell
        // being empty.
        std::istringstream cells(line);
        std::string cell;
        std::getline(cells, cell, '\t');
        std::getline(cells, cell, '\t');
        EXPECT_EQ(cell, std::to_string(++nRows));
    }
    EXPECT_EQ(nRows, 4);
}

} // namespace
