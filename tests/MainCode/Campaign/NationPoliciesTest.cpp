// Tests of the computer's clan and castle policies, the visit to the emperor and the war targets.
#include <gtest/gtest.h>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "NationFixture.h"

namespace {
// Checks the orders the computer writes into clans and castles, the tax rate, the gold and
// standing that a visit to the emperor changes, and the end of a joint attack. AI_SetCastlePolicy
// and AI_SetNationPolicy leave their results in bit fields, so the tests compare single bits, low
// mode numbers or whole values depending on what must survive a call. These results carry over
// from turn to turn, so most tables rebuild the campaign before each row, while the test of the
// player's castles depends on the carry-over. Where chance decides, the campaign's random seed is
// checked or chosen beforehand.
constexpr int OFFENSIVE_MARKER = 0x10000;

class NationPoliciesTest : public CNationFixture {
protected:
    static int CountWithMode(const CNation& clan, int nMode)
    {
        int n = 0;
        for (const CCastle* pCastle : clan.m_Castles) {
            const bool bOffensive = (pCastle->m_nPolicyFlagsB & OFFENSIVE_MARKER) != 0;
            // The mode is in the low three bits of one field and the offensive marker in another,
            // and both must agree. A mode 1 castle without the marker counts in neither group, so
            // the two totals would then fall short of the clan's castles.
            if ((pCastle->m_nPolicyFlags & 0x7) == nMode && bOffensive == (nMode == 1)) ++n;
        }
        return n;
    }

    void SetAtWar(int a, int b)
    {
        // Each clan keeps its own set of enemies, so a war has to be entered on both sides.
        N(a).m_Enemies.Insert(b);
        N(b).m_Enemies.Insert(a);
    }
};

TEST_F(NationPoliciesTest, CastlesSplitIntoOffensiveAndDefensiveGroupsByTheWeights)
{
    // Without a ruler the trait factor is 0.5: the seed's draw of 474 in 1..1000 starts no countdown.
    struct {
        // The offensive share is X / (X + 1). With 10 castles, X = 4 gives 8 and 2, while X = 2
        // gives 6.67 and 3.33, cut to 6 and 3, and the tenth castle goes to the defence. A
        // countdown of -1 means that none is running.
        int nClan, nCastles, nCountdown, nFlags, nOffensive, nDefensive;
    } const cases[] = {
        {1, 1, -1, 0, 0, 1},      // trunc(0.67) and trunc(0.33): one defensive castle
        {1, 1, 3, 0, 1, 0},       // the countdown running: one offensive castle
        {1, 1, -1, 0x100, 1, 0},  // the policy bit forces one offensive castle
        {1, 10, 3, 0, 8, 2},      // X = 4
        {1, 10, -1, 0, 6, 4},     // X = 2: 6 and 3, the castle left over is written defensive
        {1, 10, -1, 0x80000, 8, 2},
        {3, 10, 3, 0, 1, 9},      // clan 3 before 1570 keeps nine defensive castles for one offensive
    };
    for (const auto& c : cases) {
        m_Data.Clear(true);
        SetUp();
        // The expected numbers rest on this draw. If the fixture's seed changes, the test stops
        // here instead of failing later with a misleading castle count.
        ASSERT_EQ(m_Data.TurnRandom(1, 1000), 474);
        // The fixture already gives the clan its capital, so one castle fewer is added.
        AddCastles(c.nClan, c.nCastles - 1, 1000);
        CNation& clan = N(c.nClan);
        clan.m_nOffensiveCountdown = c.nCountdown;
        clan.m_nPolicyFlags = c.nFlags;
        clan.AI_SetCastlePolicy(false);
        EXPECT_EQ(CountWithMode(clan, 1), c.nOffensive) << c.nCastles << " castles, countdown " << c.nCountdown;
        EXPECT_EQ(CountWithMode(clan, 2), c.nDefensive) << c.nCastles << " castles, countdown " << c.nCountdown;
        // The call reads the countdown but must neither start nor shorten it.
        EXPECT_EQ(clan.m_nOffensiveCountdown, c.nCountdown);
    }
}

TEST_F(NationPoliciesTest, OffensiveGarrisonsFollowWarJointAttackAndPolicy)
{
    struct {
        bool bAtWar;
        int nFlags, nGarrison, nTarget;
    } const cases[] = {
        {false, 0, 2, -1},         // at peace the war garrison is never given
        {false, 0x2000, 0x4000, -1},
        {true, 0, 4, 2},           // at war the capital of the weakest enemy is the target
        {true, 0x80000, 0x400, 2}, // a joint attack
    };
    for (const auto& c : cases) {
        m_Data.Clear(true);
        SetUp();
        if (c.bAtWar) SetAtWar(1, 2);
        CNation& clan = N(1);
        // A running countdown makes the clan's only castle offensive, as the split test shows, so
        // it is the garrison order of an offensive castle that is read here.
        clan.m_nOffensiveCountdown = 3;
        clan.m_nPolicyFlags = c.nFlags;
        clan.AI_SetCastlePolicy(false);
        const CCastle& castle = CastleOf(1);
        EXPECT_EQ(castle.m_nGarrisonPolicy, c.nGarrison) << "flags " << c.nFlags;
        EXPECT_EQ(castle.m_nTargetId, c.nTarget) << "flags " << c.nFlags;
        EXPECT_EQ(castle.m_nArmyPolicy & 0xF, 1) << "size class 1 without the stance bits";
        // This is a clan id, whereas m_nTargetId above is a castle id. Both are 2 only because
        // clan 2's capital happens to be castle 2.
        EXPECT_EQ(clan.m_Assessment.m_nFirstWarTarget, c.bAtWar ? 2 : -1);
    }
}

TEST_F(NationPoliciesTest, TheSizeClassFollowsTheAverageStrengthOfTheClansOwnLandArmies)
{
    // An army led by a person of 400 soldiers is worth between 0 and 2500: 0 < v <= 0.5, size class 7.
    // A fleet is not counted, and without land armies v is 0: size class 1.
    struct {
        int nArmyKind, nSizeClass;
    } const cases[] = {{-1, 1}, {CWorldArmy::KIND_LAND, 7}, {CWorldArmy::KIND_FLEET, 1}};
    for (const auto& c : cases) {
        m_Data.Clear(true);
        SetUp();
        // The value -1 creates no army at all and so covers a clan whose average has nothing to
        // count.
        if (c.nArmyKind >= 0) {
            CWorldArmy* pArmy = m_Data.CreateNewWorldArmy(-1);
            pArmy->m_nKind = c.nArmyKind;
            CPerson* pLeader = m_Data.CreateNewPerson(-1);
            pLeader->m_nUnitType = 0;
            pLeader->m_nSoldiers = 400;
            pArmy->AddPerson(pLeader, true, false);
            // Size class 7 holds only for a strength above 0 and up to 2500, so both ends are
            // asserted before the policy is judged.
            ASSERT_GT(pArmy->GetStrength(true, true), 0);
            ASSERT_LE(pArmy->GetStrength(true, true), 2500);
            N(1).m_ArmyList.Add(pArmy);
        }
        N(1).m_nPolicyFlags = 0x1000;
        N(1).AI_SetCastlePolicy(false);
        EXPECT_EQ(N(1).m_nStanceCode, 2);
        EXPECT_EQ(N(1).m_nArmyPolicyCode, c.nSizeClass) << "army kind " << c.nArmyKind;
    }
}

TEST_F(NationPoliciesTest, AClanAtWarWithoutCapitalKeepsItsTargets)
{
    SetAtWar(1, 2);
    // Without a capital the war planning has no starting point, so the made-up targets 7 and 8
    // must come through untouched instead of being reset.
    N(1).m_nCapitalId = -1;
    N(1).m_anTargetCastleIds[0] = 7;
    N(1).m_anTargetCastleIds[1] = 8;
    N(1).AI_SetCastlePolicy(false);
    EXPECT_EQ(N(1).m_anTargetCastleIds[0], 7);
    EXPECT_EQ(N(1).m_anTargetCastleIds[1], 8);
}

TEST_F(NationPoliciesTest, ThePlayersAutomatedCastlesKeepOneGarrisonModeTurnAfterTurn)
{
    m_Data.m_nPlayerNationID = 1;
    // The clan must be both the player's and not led by the computer. Its castles then keep their
    // high bits, while the call still picks the mode in the low ones.
    N(1).m_bComputerLed = false;
    AddRuler(1, 500)->m_nAmbition = 50;
    CCastle& castle = CastleOf(1);
    castle.m_nPolicyFlags = 0x80000 | 1;
    castle.m_nGarrisonPolicy = 0x4000 | 4;
    castle.m_nArmyPolicy = 0x100 | 5;
    // Nothing is reset between the turns, so each call starts from the result of the one before. A
    // bit added or lost per turn would show in the second or third round.
    for (int nTurn = 0; nTurn < 3; ++nTurn) {
        N(1).AI_SetCastlePolicy(false);
        EXPECT_EQ(castle.m_nGarrisonPolicy, 0x4000 | 2) << "turn " << nTurn;
        EXPECT_EQ(castle.m_nPolicyFlags, 0x80000 | 2) << "1000 inhabitants: mode 2";
        EXPECT_EQ(castle.m_nArmyPolicy & 0xF, 0);
        EXPECT_EQ(castle.m_nArmyPolicy & 0x100, 0x100) << "the troop kinds stay";
    }

    struct {
        int nMode, nArmyPolicy, nGarrison;
    } const byMode[] = {{1, 5, 4}, {2, 7, 2}, {4, 7, 2}, {0, 3, 0x4000}};
    for (const auto& c : byMode) {
        // With 0x100000 set the mode is taken as given. The army policy is then written anew: mode
        // 1 turns 0x2000 | 1 into exactly 5, so here the high bit does not stay, unlike 0x100 in
        // the loop above.
        castle.m_nPolicyFlags = 0x100000 | c.nMode;
        castle.m_nArmyPolicy = 0x2000 | 1;
        N(1).AI_SetCastlePolicy(false);
        EXPECT_EQ(castle.m_nArmyPolicy, c.nArmyPolicy) << "mode " << c.nMode;
        EXPECT_EQ(castle.m_nGarrisonPolicy, c.nGarrison) << "mode " << c.nMode;
    }
}

TEST_F(NationPoliciesTest, NationPolicyCopiesTheRulerOrResetsAndKeepsTheTaxRateInItsRange)
{
    struct {
        // With trait 5 at 10 the clan takes over the ruler's personal flags and the tax moves by 5
        // percent, as from 0.2 to 0.21. With trait 5 at 50 it jumps to a set rate whatever it was
        // before: 0.2 to 0.35, or 0.3 to 0.05 or 0.25.
        int nTrait5, nTrait6, nLoyalty, nProblems, nPersonal;
        double dTax;
        int nFlags;
        double dNewTax;
    } const cases[] = {
        {10, 50, 100, 0, 0x10, 0.5, 0x10, 0.5},   // 0.5 x 1.05 is held at 0.5
        {10, 50, 0, 0, 0x10, 0.05, 0x10, 0.05},   // 0.05 x 0.95 is held at 0.05
        {10, 50, 80, 0, 0, 0.2, 0, 0.21},         // loyalty 80 above 75
        {50, 60, 50, 0x1, 0x10, 0.2, 0x198 | 0x1000000 | 0x8008900, 0.35},
        {50, 60, 50, 0x10, 0, 0.2, 0x21a | 0x1000000 | 0x8008900, 0.35},
        {50, 40, 50, 0, 0x2000000, 0.3, 0x2000000, 0.05},
        {50, 40, 50, 0, 0x1000000, 0.3, 0x1000000, 0.25},
    };
    for (const auto& c : cases) {
        m_Data.Clear(true);
        SetUp();
        CPerson* pRuler = AddRuler(1, 500);
        pRuler->m_nTrait5 = c.nTrait5;
        pRuler->m_nTrait6 = c.nTrait6;
        pRuler->m_nTrait2 = 50;
        pRuler->m_nAmbition = 50;
        pRuler->m_nTraitFlags = c.nPersonal;
        CastleOf(1).m_nLoyalty = c.nLoyalty;
        N(1).m_Assessment.m_nProblemFlags = c.nProblems;
        // The old rate is part of the input, because the first three rows scale it and hold the
        // result between 0.05 and 0.5.
        N(1).m_dTaxRate = c.dTax;
        N(1).AI_SetNationPolicy(m_Data);
        EXPECT_EQ(N(1).m_nPolicyFlags, c.nFlags) << "trait 5 " << c.nTrait5 << ", tax " << c.dTax;
        EXPECT_DOUBLE_EQ(N(1).m_dTaxRate, c.dNewTax) << "trait 5 " << c.nTrait5 << ", tax " << c.dTax;
    }
}

TEST_F(NationPoliciesTest, AJointTargetThatIsGoneIsForgotten)
{
    AddRuler(1, 500)->m_nTrait5 = 10;
    N(1).m_nJointPartnerId = 2;
    N(1).m_nJointTargetId = 3;
    N(1).AI_SetNationPolicy(m_Data);
    EXPECT_EQ(N(1).m_nPolicyFlags & 0x80000, 0x80000);
    // No clan has the id 44. The second call must clear the joint attack bit that the first one
    // set, and forget the partner along with the target.
    N(1).m_nJointTargetId = 44;
    N(1).AI_SetNationPolicy(m_Data);
    EXPECT_EQ(N(1).m_nPolicyFlags & 0x80000, 0);
    EXPECT_EQ(N(1).m_nJointPartnerId, -1);
    EXPECT_EQ(N(1).m_nJointTargetId, -1);
}

TEST_F(NationPoliciesTest, TheEmperorIsVisitedOnlyInItsCityAndTheGoldIsSpentWhateverTheOutcome)
{
    CCastle& capital = CastleOf(1);
    capital.m_Resource.m_nGold = 1500;
    EXPECT_FALSE(N(1).VisitEmperor(1000)) << "the campaign has no castle 5";
    EXPECT_EQ(capital.m_Resource.m_nGold, 1500) << "no visit, no gold spent";

    auto* pEmperor = new CCastle();
    // The visit looks for the castle with id 5, which the fixture does not create, so the call
    // above had nowhere to go.
    pEmperor->m_nId = 5;
    pEmperor->m_Position = CastleOf(6).m_Position;
    pEmperor->m_pCampaign = &m_Data;
    m_Data.m_CastleList.Add(pEmperor);
    const int nCost = CCastle::GetMoveCostToPoint(pEmperor, capital.GetPosition());
    // The highest possible draw is 250, so a threshold of three times the travel cost above that
    // can never be reached. That leaves the draw of exactly 100 as the one success.
    ASSERT_GT(3 * nCost, 250) << "only a draw of exactly 100 succeeds";
    int nSucceeding = -1;
    int nFailing = -1;
    for (int nSeed = 0; nSeed < 100000 && (nSucceeding < 0 || nFailing < 0); ++nSeed) {
        // The same range is drawn here as in the visit, so a seed that gives 100 here gives it
        // there too. Each row below therefore sets its seed again before the call.
        m_Data.m_nRandomSeed = nSeed;
        (m_Data.TurnRandom(-20, 250) == 100 ? nSucceeding : nFailing) = nSeed;
    }
    ASSERT_GE(nSucceeding, 0);
    struct {
        // The visit costs 1000 whether it succeeds or not: 1500 becomes 500, and 800 drops to 0
        // instead of going negative. Success adds 3 to the standing, but 99 stops at 100.
        int nSeed, nStanding, nGold;
        bool bSuccess;
        int nNewStanding, nNewGold;
    } const cases[] = {{nFailing, 50, 1500, false, 50, 500}, {nSucceeding, 50, 800, true, 53, 0},
                       {nSucceeding, 99, 3000, true, 100, 2000}};
    for (const auto& c : cases) {
        m_Data.m_nRandomSeed = c.nSeed;
        N(1).m_nImperialFavour = c.nStanding;
        // A successful row leaves the flag set, so it is cleared before the next one.
        N(1).m_bEmperorVisited = 0;
        capital.m_Resource.m_nGold = c.nGold;
        EXPECT_EQ(N(1).VisitEmperor(1000), c.bSuccess);
        EXPECT_EQ(N(1).m_nImperialFavour, c.nNewStanding);
        EXPECT_EQ(capital.m_Resource.m_nGold, c.nNewGold);
        EXPECT_EQ(N(1).m_bEmperorVisited, c.bSuccess ? 1 : 0);
    }
}

TEST_F(NationPoliciesTest, ANewWarTargetCancelsTheJointAttackOnBothSides)
{
    N(1).m_nJointPartnerId = 2;
    N(1).m_nJointTargetId = 3;
    N(2).m_nJointPartnerId = 1;
    N(2).m_nJointTargetId = 3;
    N(2).m_nPolicyFlags = 0x80000 | 0x10;
    N(2).m_nOffensiveCountdown = 5;
    N(1).SetWarTarget(&N(3));
    EXPECT_EQ(N(1).m_nJointTargetId, 3) << "the joint target itself changes nothing";
    N(1).SetWarTarget(&N(6));
    EXPECT_EQ(N(1).m_Assessment.m_nFirstWarTarget, 6);
    for (int nId : {1, 2}) {
        EXPECT_EQ(N(nId).m_nJointPartnerId, -1);
        EXPECT_EQ(N(nId).m_nJointTargetId, -1);
        EXPECT_EQ(N(nId).m_JointTargetDate.GetYear(), 1);
    }
    // Of the partner's flags only the joint attack bit 0x80000 goes, and the unrelated 0x10 stays.
    // Its countdown and war target fall back to -1, since they served the cancelled attack.
    EXPECT_EQ(N(2).m_nPolicyFlags, 0x10);
    EXPECT_EQ(N(2).m_nOffensiveCountdown, -1);
    EXPECT_EQ(N(2).m_Assessment.m_nFirstWarTarget, -1);
}
} // namespace
