// Tests of a world army's battle results: losses, fame, experience, the army list's share-out and
// disbanding at the home castle.
#include <gtest/gtest.h>

#include <climits>

#include <memory>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Campaign/WorldArmyList.h"
#include "MainCode/Persons/Person.h"
#include "Math/RandStream.h"

namespace {
// Clan 4 (the player's is 7) with its capital (castle 1) and castle 2, whose governor is person 20;
// one home army of castle 2 with two ashigaru generals of 80 soldiers, the first leading.
class WorldArmyBattleTest : public ::testing::Test {
protected:
    // The castles must be in m_CastleList before FindByID can hand them to Person. The links are
    // set by hand, so an army a test adds later needs its base castle and home list set too.
    void SetUp() override
    {
        // The health roll in ApplyLosses is random; the fixed seed makes its outcome repeatable.
        MATH_SeedRandom(RAND_STREAM_MAIN, 5);
        m_Data.m_CampaignMonth = CDate(1550, 0);
        m_Data.m_nPlayerNationID = 7;
        m_pClan = m_Data.CreateNewNation(4);
        for (int nId : {1, 2}) {
            auto* pCastle = new CCastle();
            pCastle->m_nId = nId;
            pCastle->m_nCastleType = 1;
            pCastle->m_Position = CPt2i(300 * nId, 300);
            pCastle->m_pCampaign = &m_Data;
            pCastle->m_pNation = m_pClan;
            pCastle->m_nNationId = 4;
            m_pClan->m_Castles.Add(pCastle);
            m_Data.m_CastleList.Add(pCastle);
        }
        m_pClan->m_nCapitalId = 1;
        m_pCastle = m_Data.m_CastleList.FindByID(2);
        m_pRuler = Person(10, m_Data.m_CastleList.FindByID(1), JOB_RULER, 0);
        m_pClan->m_pRuler = m_pRuler;
        m_pGovernor = Person(20, m_pCastle, JOB_GOVERNOR, 0);
        m_pCastle->m_pGovernor = m_pGovernor;
        m_pArmy = m_Data.CreateNewWorldArmy(-1);
        m_pArmy->m_pCampaign = &m_Data;
        m_pArmy->m_pBaseCastle = m_pCastle;
        // Exactly on the castle: the last test expects an army standing here to be disbanded at
        // once.
        m_pArmy->m_Position = m_pCastle->GetPosition();
        m_pCastle->m_ArmiesHome.Add(m_pArmy);
        m_pLeader = Person(30, m_pCastle, JOB_GENERAL, 80);
        m_pSecond = Person(31, m_pCastle, JOB_GENERAL, 80);
        m_pArmy->AddPerson(m_pLeader, true, false);
        m_pArmy->AddPerson(m_pSecond, false, false);
    }

    // Puts the person among the castle's residents but not into m_Generals, so finding him there
    // later is a result of disbanding. Popularity and fame start at 100 so that a fall shows as
    // well as a rise.
    CPerson* Person(int nId, CCastle* pCastle, int nJob, int nSoldiers)
    {
        CPerson* p = m_Data.CreateNewPerson(nId);
        p->m_nJob = nJob;
        p->m_bMale = 1;
        p->m_nBirthYear = 1520;
        p->m_nNationId = 4;
        p->m_pCastle = pCastle;
        p->m_nBaseCastleId = pCastle->m_nId;
        p->m_nUnitType = 0;
        p->m_nSoldiers = nSoldiers;
        p->m_nTrait3 = 50; // positive popularity changes count in full
        p->m_nPopularity = 100;
        p->m_nFame = 100;
        p->m_nLeadership = 50;
        pCastle->m_Residents.Add(p);
        return p;
    }

    // Looks for the pointer in the campaign's list; ask this before using m_pArmy after a call
    // that may end the army.
    bool ArmyExists() const { return m_Data.m_ArmyList.Contains(m_pArmy); }

    CCampaignData m_Data;
    CNation* m_pClan = nullptr;
    CCastle* m_pCastle = nullptr;
    CPerson* m_pRuler = nullptr;
    CPerson* m_pGovernor = nullptr;
    CWorldArmy* m_pArmy = nullptr;
    CPerson* m_pLeader = nullptr;
    CPerson* m_pSecond = nullptr;
};
} // namespace

TEST_F(WorldArmyBattleTest, LossesThinSoldiersAndSuppliesAndKeepSuppliesWithinThreeMonths)
{
    // A quarter is lost: 80 soldiers become 60 and 1000 supplies 750. The upkeep is asked for
    // after the losses, so the limit is that of the army as it is left.
    m_pArmy->m_nSupplies = 1000;
    EXPECT_TRUE(m_pArmy->ApplyLosses(0.25, 1));
    EXPECT_EQ(m_pLeader->m_nSoldiers, 60);
    EXPECT_EQ(m_pSecond->m_nSoldiers, 60);
    EXPECT_EQ(m_pArmy->m_nSupplies, 3 * m_pArmy->GetMonthlyUpkeep()) << "750 held to three months' upkeep";
}

TEST_F(WorldArmyBattleTest, APersonKilledByLossesLeavesTheArmyAndTheLastDeathEndsIt)
{
    m_pLeader->m_nHealth = 0;   // never saved by the health roll
    m_pSecond->m_nHealth = 101; // always keeps one soldier
    // With everything lost, only the health roll keeps a person in the army. The result says
    // whether the army still exists: true while the second person holds it, false below once he
    // dies too.
    EXPECT_TRUE(m_pArmy->ApplyLosses(1.0, 9));
    ASSERT_TRUE(ArmyExists());
    ASSERT_EQ(m_pArmy->m_Persons.size(), 1u);
    EXPECT_EQ(m_pArmy->GetLeader(), m_pSecond) << "the dead leader's place is taken";
    EXPECT_EQ(m_pSecond->m_nSoldiers, 1);

    m_pSecond->m_nHealth = 0;
    EXPECT_FALSE(m_pArmy->ApplyLosses(1.0, 9));
    EXPECT_FALSE(ArmyExists());
    // Looked up by id and not through m_pSecond, because death takes the person out of the
    // campaign as well.
    EXPECT_EQ(m_Data.m_PersonList.FindById(31), nullptr);
}

TEST_F(WorldArmyBattleTest, FameGoesToTheArmyAndToTheCastleOrClanInCharge)
{
    CPerson* pMinister = Person(40, m_Data.m_CastleList.FindByID(1), JOB_MILITARY_MINISTER, 0);
    m_pClan->m_pMilitaryMinister = pMinister;
    // The last five columns are changes, not totals. Divisions cut towards zero: q = 2 gives the
    // ruler 2 / 3 = 0, and p = 1 gives the second person 1 / 10 = 0. A fall in popularity counts
    // double here: q = -4 costs the governor 8, and q / 3 = -1 costs the ruler 2.
    const struct {
        int nGain, nLoss;
        double dFactor;
        bool bWon, bServesClan;
        int nLeader, nSecond, nRuler, nGovernor, nMinister;
    } cases[] = {
        // d = 40: won, p = max(120, 50), q = 12; the others get p / 10.
        {1000, 0, 1.0, true, false, 120, 12, 4, 12, 0},
        // Lost with v = 40: q = 2, p = 20, but a factor of 1.5 or less gives the army nothing.
        {1000, 0, 1.0, false, false, 0, 0, 0, 2, 0},
        // Lost with factor 2: v = 80, p = 40, q = 4.
        {1000, 0, 2.0, false, false, 40, 4, 1, 4, 0},
        // Lost heavily: v = -20, q = -4, p at least 1.
        {0, 500, 2.0, false, false, 1, 0, -2, -8, 0},
        // An army serving the clan: ruler q / 3, military minister q, no governor.
        {1000, 0, 1.0, true, true, 120, 12, 4, 0, 12},
    };
    for (const auto& c : cases) {
        // Popularity starts again at 100 in each case, while the leader's fame grows from case to
        // case and is therefore measured from nFame.
        for (CPerson* p : {m_pLeader, m_pSecond, m_pRuler, m_pGovernor, pMinister}) p->m_nPopularity = 100;
        const int nFame = m_pLeader->m_nFame;
        m_pArmy->m_bServesClan = c.bServesClan;
        m_pArmy->AwardBattleFame(c.nGain, c.nLoss, c.dFactor, c.bWon);
        EXPECT_EQ(m_pLeader->m_nPopularity - 100, c.nLeader) << c.nGain << c.bWon << c.dFactor;
        EXPECT_EQ(m_pLeader->m_nFame - nFame, c.nLeader) << c.nGain << c.bWon << c.dFactor;
        EXPECT_EQ(m_pSecond->m_nPopularity - 100, c.nSecond) << c.nGain << c.bWon << c.dFactor;
        EXPECT_EQ(m_pRuler->m_nPopularity - 100, c.nRuler) << c.nGain << c.bWon << c.dFactor;
        EXPECT_EQ(m_pGovernor->m_nPopularity - 100, c.nGovernor) << c.nGain << c.bWon << c.dFactor;
        EXPECT_EQ(pMinister->m_nPopularity - 100, c.nMinister) << c.nGain << c.bWon << c.dFactor;
    }
}

TEST_F(WorldArmyBattleTest, FameFromExtremeStrengthsStaysInsideTheIntRange)
{
    // Strengths come from the battle and the campaign file: the largest gain and loss, with a large factor,
    // give the leader the most fame an int holds instead of overflowing.
    m_pArmy->m_bServesClan = false;
    m_pLeader->m_nFame = 0;
    // The difference INT_MAX - INT_MIN lies outside the int range even before the factor of 1000.
    m_pArmy->AwardBattleFame(INT_MAX, INT_MIN, 1000.0, true);
    EXPECT_EQ(m_pLeader->m_nFame, INT_MAX);
    // Back to 0, since the 1 from the defeat could not be seen on top of INT_MAX.
    m_pLeader->m_nFame = 0;
    m_pArmy->AwardBattleFame(INT_MIN, INT_MAX, 1000.0, false);
    EXPECT_EQ(m_pLeader->m_nFame, 1) << "a heavy defeat still gives at least 1";
}

TEST_F(WorldArmyBattleTest, ExperienceMovesLeadershipWithinLimitsAndCountsBattles)
{
    // Leadership is held between 1 and 99: 98 + 6 ends at 99 and 3 - 6 at 1. In the last case even
    // a large loss does not lower it, because the gain is 0.
    const struct {
        int nLeadership, nGain, nLoss, nAfter;
    } cases[] = {
        {50, 20000, 0, 56}, // value 10000: + 3 x 2
        {98, 20000, 0, 99},
        {3, 1, 40000, 1},  // value -13332: - 3 x 2
        {50, 0, 40000, 50}, // no gain: leadership stays
    };
    for (const auto& c : cases) {
        m_pLeader->m_nLeadership = static_cast<int8_t>(c.nLeadership);
        // Rewards add up over the cases, so the difference is compared. It is the whole gain, with
        // nothing taken off for the loss.
        const int nExperience = m_pLeader->m_Reward.GetKindTotal();
        m_pArmy->ApplyBattleExperience(c.nGain, c.nLoss, true, false);
        EXPECT_EQ(m_pLeader->m_nLeadership, c.nAfter) << c.nLeadership << " " << c.nGain;
        EXPECT_EQ(m_pLeader->m_Reward.GetKindTotal() - nExperience, c.nGain);
    }
    // One defeat after the table's four victories. The counts are read from the second person, so
    // battles count for him as well as for the leader.
    m_pArmy->ApplyBattleExperience(0, 0, false, false);
    EXPECT_EQ(m_pSecond->m_Reward.GetBattlesWon(), 4);
    EXPECT_EQ(m_pSecond->m_Reward.GetBattlesLost(), 1);
    EXPECT_EQ(m_pSecond->m_Reward.GetDeed(6), 0) << "nothing shared without bShare";
}

TEST_F(WorldArmyBattleTest, SharedExperienceFollowsEachDivisionsPartOfTheStrength)
{
    // He stays in the army, but the leader now holds all its strength and gets the full 400.
    m_pSecond->m_nSoldiers = 0; // no strength: no share
    m_pArmy->ApplyBattleExperience(400, 0, true, true);
    EXPECT_EQ(m_pLeader->m_Reward.GetDeed(6), 400);
    EXPECT_EQ(m_pSecond->m_Reward.GetDeed(6), 0);
    EXPECT_GT(m_pLeader->m_Reward.GetKindCounter(0), 0) << "booked under the ashigaru counter";

    CWorldArmyList list;
    CWorldArmy* pOther = m_Data.CreateNewWorldArmy(-1);
    pOther->m_pBaseCastle = m_pCastle;
    CPerson* pOtherLeader = Person(32, m_pCastle, JOB_GENERAL, 80);
    pOther->AddPerson(pOtherLeader, true, false);
    m_pSecond->m_nSoldiers = 80;
    list.Add(m_pArmy);
    list.Add(pOther);
    const int nBefore = m_pLeader->m_Reward.GetKindTotal();
    const int nOtherBefore = pOtherLeader->m_Reward.GetKindTotal();
    const double dTotal = m_pArmy->GetStrength(false, false) + pOther->GetStrength(false, false);
    // The gain is the third argument here but the first in ApplyBattleExperience. The expected
    // shares ask for the strengths again after the call, so they hold only while sharing out
    // leaves strength unchanged.
    list.DistributeBattleResult(1.0, 0, 900, true, false);
    EXPECT_EQ(m_pLeader->m_Reward.GetKindTotal() - nBefore,
              static_cast<int>(900 * (m_pArmy->GetStrength(false, false) / dTotal)));
    EXPECT_EQ(pOtherLeader->m_Reward.GetKindTotal() - nOtherBefore,
              static_cast<int>(900 * (pOther->GetStrength(false, false) / dTotal)));
    const int nAfter = m_pLeader->m_Reward.GetKindTotal();

    // With a total strength of 0 each army's part would be 0 / 0, so the total must stay at
    // nAfter.
    m_pLeader->m_nSoldiers = m_pSecond->m_nSoldiers = pOtherLeader->m_nSoldiers = 0;
    list.DistributeBattleResult(1.0, 10, 900, true, false);
    EXPECT_EQ(m_pLeader->m_Reward.GetKindTotal(), nAfter) << "no strength anywhere: no share, no fault";
}

TEST_F(WorldArmyBattleTest, LossesToAllReportAnyChangeAndSurviveArmiesThatEnd)
{
    CWorldArmy* pOther = m_Data.CreateNewWorldArmy(-1);
    pOther->m_pBaseCastle = m_pCastle;
    m_pCastle->m_ArmiesHome.Add(pOther);
    CPerson* pDoomed = Person(33, m_pCastle, JOB_GENERAL, 1);
    // Losing nine tenths of one soldier leaves none, and health 0 rules out the roll that could
    // save him.
    pDoomed->m_nHealth = 0;
    pOther->AddPerson(pDoomed, true, false);
    // One army ends and leaves the home list during the call, yet the other must still take its
    // losses, from 80 down to 8. True means here that something changed, not that an army
    // survived.
    EXPECT_TRUE(m_pCastle->m_ArmiesHome.ApplyLossesToAll(0.9, 9));
    EXPECT_FALSE(m_Data.m_ArmyList.Contains(pOther)) << "its only person fell";
    EXPECT_EQ(m_pCastle->m_ArmiesHome.size(), 1u);
    EXPECT_EQ(m_pLeader->m_nSoldiers, 8);
}

TEST_F(WorldArmyBattleTest, DisbandingSendsSoldiersHomeAndKillsTheRest)
{
    m_pCastle->m_pWorldGrid = &m_Data.m_LandPathMap;
    m_pCastle->m_Resource.m_nFoodInventory = 100;
    // Empty, so the store afterwards shows what the army sent: of 80 soldiers 40 survive, 1 stays
    // with the leader and 39 go in.
    m_pCastle->m_Resource.m_nAshigaruInventory = 0;
    m_pArmy->m_nSupplies = 51;
    m_pArmy->m_nAIFlags |= 0x10000;
    m_pSecond->m_nSoldiers = 1;
    // He names the army by id but was not added with AddPerson, so going through the army's
    // persons alone would miss him.
    CPerson* pStray = Person(34, m_pCastle, JOB_GENERAL, 0);
    pStray->m_nWorldArmyId = m_pArmy->m_nId;
    pStray->m_nInactiveState = 3;
    m_pArmy->Disband(0.5, true, 9);
    EXPECT_FALSE(ArmyExists());
    EXPECT_EQ(m_pCastle->m_Resource.m_nFoodInventory, 125) << "half of 51 supplies, truncated";
    ASSERT_EQ(m_Data.m_PersonList.FindById(30), m_pLeader);
    EXPECT_EQ(m_pLeader->m_nSoldiers, 1) << "the rest went to the store";
    EXPECT_EQ(m_pCastle->m_Resource.m_nAshigaruInventory, 39);
    EXPECT_EQ(m_pLeader->m_nJob, JOB_GENERAL);
    EXPECT_TRUE(m_pCastle->m_Generals.Contains(m_pLeader));
    EXPECT_EQ(m_pLeader->m_nWorldArmyId, -1);
    EXPECT_EQ(m_Data.m_PersonList.FindById(31), nullptr) << "half of one soldier is none";
    EXPECT_EQ(pStray->m_nWorldArmyId, -1);
    EXPECT_EQ(pStray->m_nInactiveState, 0);
}

TEST_F(WorldArmyBattleTest, DisbandingWithAllLostKillsEveryGeneralAndGivesNoFood)
{
    m_pCastle->m_pWorldGrid = &m_Data.m_LandPathMap;
    m_pCastle->m_Resource.m_nFoodInventory = 100;
    m_pArmy->m_nSupplies = 80;
    // The factor is the part lost: at 1.0 nothing is left of the soldiers or of the 80 supplies,
    // so the food stays at 100.
    m_pArmy->Disband(1.0, true, 9);
    EXPECT_FALSE(ArmyExists());
    EXPECT_EQ(m_Data.m_PersonList.FindById(30), nullptr);
    EXPECT_EQ(m_Data.m_PersonList.FindById(31), nullptr);
    EXPECT_EQ(m_pCastle->m_Resource.m_nFoodInventory, 100);
}

TEST_F(WorldArmyBattleTest, HomeArmiesAreRecalledAndDisbandedAtTheCastleWhenStrongAtHome)
{
    m_pCastle->m_nGarrisonPolicy = 0x2;
    m_pCastle->m_nTargetId = 1; // a target castle: the army decides for itself
    m_pCastle->UpdateHomeArmies();
    ASSERT_TRUE(ArmyExists());
    EXPECT_EQ(m_pArmy->m_nAIFlags, 0x2) << "the garrison policy becomes the army's flags";

    m_pCastle->m_nTargetId = 0; // no such castle; a garrison without enemies near makes the ratio at least 3
    m_pCastle->m_Resource.m_nAshigaruInventory = 100;
    m_pArmy->m_bAutomatic = 0;
    m_pCastle->UpdateHomeArmies();
    ASSERT_TRUE(ArmyExists()) << "an army under orders is left alone";

    // The only change since the previous call, so the disbanding follows from the army being
    // automatic.
    m_pArmy->m_bAutomatic = 1;
    m_pCastle->UpdateHomeArmies();
    EXPECT_FALSE(ArmyExists()) << "an army at the castle is disbanded";
    EXPECT_TRUE(m_pCastle->m_Generals.Contains(m_pLeader));
    // He keeps all his soldiers, where Disband(0.5, true, 9) above left him 1 and sent the others
    // to the store.
    EXPECT_EQ(m_pLeader->m_nSoldiers, 80) << "disbanded without losses";
}
