// Tests of the battle tallies: sums, the army score and rating, and what the tallies change in persons.
#include <gtest/gtest.h>

#include <memory>

#include "MainCode/Persons/Person.h"
#include "MainCode/Units/ArmyBattleResults.h"

namespace {

// Sets the returned count to 1 for each battalion, so a division's sum of it tells how many
// battalions were added. The leader is only pointed to and must outlive the results.
std::unique_ptr<CBattleResults> Battalion(int nDead, int nLost, int nScore, CPerson* pLeader = nullptr,
                                          bool bKilled = false)
{
    auto pResults = std::make_unique<CBattleResults>();
    pResults->m_nDead = nDead;
    pResults->m_nLost = nLost;
    pResults->m_nReturned = 1;
    pResults->m_nScore = nScore;
    pResults->m_pLeader = pLeader;
    pResults->m_bLeaderKilled = bKilled;
    return pResults;
}

} // namespace

TEST(BattleResultsTest, DivisionSumsItsBattalionsAndTakesBattalionZerosLeader)
{
    CPerson leader(false);
    CDivisionBattleResults division;
    // Slot 1 stays empty between the two battalions, so the sum has to step over null slots and go
    // on. The expected score is 100 - 30 = 70.
    division.m_pBattalions[0] = Battalion(3, 1, 100, &leader, true);
    division.m_pBattalions[2] = Battalion(2, 4, -30);
    division.m_pBattalions[2]->m_Reward.SetDeed(1, 5);
    division.SumBattalions();
    EXPECT_EQ(division.m_pLeader, &leader);
    EXPECT_TRUE(division.m_bLeaderKilled);
    EXPECT_EQ(division.m_nDead, 5);
    EXPECT_EQ(division.m_nLost, 5);
    EXPECT_EQ(division.m_nReturned, 2);
    EXPECT_EQ(division.m_nScore, 70);
    // The deed set on battalion 2 must stay there: rewards move up in ApplyToPersons, and adding
    // them here too would count them twice.
    EXPECT_EQ(division.m_Reward.GetDeed(1), 0) << "rewards are not summed here";
}

TEST(BattleResultsTest, ArmyScoreBonusAndLeadersRating)
{
    struct SCase {
        int nScore, nBonus, nRating;
        double dFactor;
        int nStoredBonus, nFinalScore, nFinalRating;
    };
    // Each row runs from input to result. In the seventh, (3000 + 1000) * 1.5 gives 6000 and
    // raises the rating by 3, as 12000 raises it by 6. A negative bonus is stored a quarter
    // larger, -1000 as -1250. A loss counts from -500 on, not at -499, and the rating stays within
    // 1 and 99. The last row cuts 500.5 down to 500.
    const SCase cases[] = {
        {12000, 0, 50, 1.0, 0, 12000, 56},  {-499, 0, 50, 1.0, 0, -499, 50},   {-500, 0, 50, 1.0, 0, -500, 47},
        {50000, 0, 98, 1.0, 0, 50000, 99},  {0, -1000, 50, 1.0, -1250, -1250, 44}, {-100000, 0, 5, 1.0, 0, -100000, 1},
        {3000, 1000, 50, 1.5, 1000, 6000, 53}, {1001, 0, 50, 0.5, 0, 500, 50},
    };
    for (const SCase& c : cases) {
        CPerson leader(false);
        leader.m_nLeadership = int8_t(c.nRating);
        CArmyBattleResults army;
        army.m_pDivisions[0] = std::make_unique<CDivisionBattleResults>();
        army.m_pDivisions[0]->m_pLeader = &leader;
        army.m_pDivisions[0]->m_nScore = c.nScore;
        // A second division far from the first, with losses but no score, shows that all slots are
        // summed while the score stays that of division 0.
        army.m_pDivisions[7] = std::make_unique<CDivisionBattleResults>();
        army.m_pDivisions[7]->m_nDead = 4;
        army.SumDivisions(c.dFactor, c.nBonus);
        EXPECT_EQ(army.m_nBonus, c.nStoredBonus) << c.nScore;
        EXPECT_EQ(army.m_nScore, c.nFinalScore) << c.nScore;
        EXPECT_EQ(leader.m_nLeadership, c.nFinalRating) << c.nScore;
        EXPECT_EQ(army.m_nDead, 4);
    }
    // The army takes its leader from division 0. With that slot empty there is nobody to rate, but
    // the score of division 1 must still be summed.
    CArmyBattleResults leaderless;
    leaderless.m_pDivisions[1] = std::make_unique<CDivisionBattleResults>();
    leaderless.m_pDivisions[1]->m_nScore = 9000;
    leaderless.SumDivisions(1.0, 0);
    EXPECT_EQ(leaderless.m_pLeader, nullptr);
    EXPECT_EQ(leaderless.m_nScore, 9000);
}

TEST(BattleResultsTest, CommandersSoldiersAndCommandValue)
{
    struct SCase {
        int nSoldiers, nDead, nLost;
        bool bKilled;
        int nExpected;
    };
    // The dead and the lost are taken off: 100 - 30 - 20 = 50. With the commander killed the
    // result is one higher, 51. When the losses exceed the soldiers, a living commander keeps 1,
    // himself, and a killed one ends at 0.
    const SCase soldiers[] = {{100, 30, 20, false, 50}, {100, 30, 20, true, 51}, {10, 12, 0, false, 1},
                              {10, 12, 0, true, 0}};
    for (const SCase& c : soldiers) {
        // The mounted soldiers follow the new count only for unit type 2; for type 0 they must
        // keep their old number.
        for (int nUnitType : {0, 2}) {
            CPerson commander(false);
            commander.m_bAlive = 1;
            commander.m_nUnitType = nUnitType;
            commander.SetSoldierCount(c.nSoldiers);
            commander.m_nMountedSoldiers = c.nSoldiers;
            CDivisionBattleResults division;
            division.m_pLeader = &commander;
            division.m_nDead = c.nDead;
            division.m_nLost = c.nLost;
            division.m_bLeaderKilled = c.bKilled;
            division.ApplyToPersons(-1);
            EXPECT_EQ(commander.GetSoldierCount(), c.nExpected) << c.nSoldiers << " " << c.nDead;
            EXPECT_EQ(commander.m_nMountedSoldiers, nUnitType == 2 ? c.nExpected : c.nSoldiers) << nUnitType;
            EXPECT_EQ(commander.m_bAlive, c.bKilled ? 0 : 1);
        }
    }

    struct SCommandCase {
        int nCommand, nDeeds, v, nExpected;
    };
    // Deed 1 weighs 200 / 3 in the reward's value; v is the value divided by 100.
    const SCommandCase commands[] = {{20, 5, 3, 25}, {97, 2, 1, 98}, {97, 4, 2, 99}, {60, 0, 0, 60}, {26, -9, -6, 25}};
    for (const SCommandCase& c : commands) {
        CPerson commander(false);
        commander.m_BaseAbilities2.m_nCommand = int8_t(c.nCommand);
        CDivisionBattleResults division;
        division.m_pLeader = &commander;
        division.m_Reward.SetDeed(1, c.nDeeds);
        // Checks the table's v before the call, so that a change in the weight of deeds shows up
        // here and not as a puzzling command value.
        ASSERT_EQ(division.m_Reward.GetValue() / 100, c.v) << c.nCommand;
        division.ApplyToPersons(-1);
        EXPECT_EQ(commander.m_BaseAbilities2.m_nCommand, c.nExpected) << c.nCommand << " " << c.v;
    }
}

TEST(BattleResultsTest, RewardsFlowUpwardAndFallenLeadersAreMarked)
{
    CPerson captain(false), commander(false), general(false);
    for (CPerson* pPerson : {&captain, &commander, &general}) pPerson->m_bAlive = 1;
    CArmyBattleResults army;
    army.m_pLeader = &general;
    army.m_bLeaderKilled = true;
    army.m_pDivisions[3] = std::make_unique<CDivisionBattleResults>();
    CDivisionBattleResults& division = *army.m_pDivisions[3];
    division.m_pLeader = &commander;
    division.m_pBattalions[1] = Battalion(0, 0, 0, &captain, true);
    division.m_pBattalions[1]->m_Reward.SetDeed(2, 40);
    division.m_pBattalions[1]->m_nUnitKind = 1;
    // The person has a reward of his own, so the test compares with what it held before and does
    // not assume zero.
    const int nCommanderDeeds = commander.m_Reward.GetDeed(2);
    // One call on the army reaches its divisions and their battalions. The 40 of deed 2 passes
    // from the battalion to the division, and from there to both the commander and the army.
    army.ApplyToPersons(-1);
    EXPECT_EQ(captain.m_bAlive, 0);
    EXPECT_EQ(captain.m_nInactiveState, -1);
    EXPECT_EQ(general.m_bAlive, 0);
    EXPECT_EQ(commander.m_bAlive, 1);
    EXPECT_EQ(division.m_Reward.GetDeed(2), 40);
    EXPECT_GT(division.m_Reward.GetKindCounter(1), 0);
    EXPECT_EQ(commander.m_Reward.GetDeed(2), nCommanderDeeds + 40);
    EXPECT_EQ(army.m_Reward.GetDeed(2), 40);

    // A division without a commander changes nobody but its battalion leaders.
    CPerson bystander(false);
    bystander.m_bAlive = 1;
    const int nSoldiers = bystander.GetSoldierCount();
    // SumBattalions is not called, so the division has no leader although battalion 0 has one. Its
    // 5 dead must not be taken from that battalion leader.
    CDivisionBattleResults leaderless;
    leaderless.m_nDead = 5;
    leaderless.m_pBattalions[0] = Battalion(5, 0, 0, &bystander, false);
    leaderless.ApplyToPersons(-1);
    EXPECT_EQ(bystander.GetSoldierCount(), nSoldiers);
    EXPECT_EQ(bystander.m_bAlive, 1);

    // Destroys the divisions, so the reference named division must not be used from here on.
    army.Reset();
    EXPECT_EQ(army.m_pDivisions[3], nullptr);
    EXPECT_EQ(army.m_nCarried[0], 0);
    EXPECT_EQ(army.m_Reward.GetDeed(2), 0);
}
