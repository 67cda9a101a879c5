// Tests of breaking treaties, war and peace, the chances of agreements and the signings.
#include <gtest/gtest.h>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/History.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Persons/NationRelationEvent.h"
#include "MainCode/Persons/Person.h"
#include "Math/RandStream.h"
#include "NationFixture.h"

namespace {
// Adds to the shared fixture what treaty tests need: a known next roll, a relation equal on both
// sides, and a reign record in which a ruler's deeds are counted.
class NationTreatiesTest : public CNationFixture {
protected:
    // Seeds the main stream so that its next draw of 1..100 is nRoll.
    static void SeedForRoll(int nRoll)
    {
        // Tries seeds from 1 upwards until the first draw fits. There is no upper limit, so a roll
        // outside 1 to 100 would keep the loop running for good.
        for (uint32_t uSeed = 1;; ++uSeed) {
            MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
            if (MATH_RandInt(1, 100, RAND_STREAM_MAIN) != nRoll) continue;
            // The trial draw has moved the stream on; seeding again puts it back, so that the
            // tested code gets the wanted number as its first draw.
            MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
            return;
        }
    }

    // Each clan keeps its own value for the other. Setting one side alone would leave the pair out
    // of step and make the expected sums depend on which side is asked.
    void SetBoth(int nFirst, int nSecond, int nValue)
    {
        N(nFirst).m_RelationValues.Set(static_cast<uint32_t>(nSecond), nValue);
        N(nSecond).m_RelationValues.Set(static_cast<uint32_t>(nFirst), nValue);
    }

    // Enters one and the same record in the campaign's list and in the ruler's references, so a
    // counter raised through the ruler can be read from the returned pointer. The id is taken
    // before the insertion, one above the highest so far.
    CHistory* AddReign(CPerson* pRuler, int nClanId)
    {
        auto* pRecord = new CHistory();
        pRecord->m_nID = m_Data.m_HistoryList.GetHighestID() + 1;
        pRecord->m_nPersonID = pRuler->m_nId;
        pRecord->m_nNationID = nClanId;
        m_Data.m_HistoryList.PushFront(pRecord);
        pRuler->m_HistoryRefs.PushFront(pRecord);
        return pRecord;
    }
};

TEST_F(NationTreatiesTest, BreakingChargesTheBreakerAndTellsOnlookersAboveTheThreshold)
{
    // The rows come in pairs around the limit for onlookers. At exactly 75, 80 and 90 for
    // military, political and trade treaties they stay calm, while the row above the limit makes
    // them react. The partner's loss does not depend on it.
    struct {
        int nKind, nRelation, nOnlookerDelta, nPartnerDelta;
    } const cases[] = {{0, 80, -6, -25}, {0, 75, 0, -25}, {1, 85, -1, -15}, {1, 80, 0, -15}, {2, 91, -1, -10},
                       {2, 90, 0, -10}};
    for (const auto& c : cases) {
        // Relations, broken-treaty sets and counters of the previous row would spoil the sums, so
        // each row starts from a freshly built campaign.
        m_Data.Clear(true);
        SetUp();
        CNation& a = N(1);
        CNation& b = N(2);
        CIntSet* apA[] = {&a.m_MilitaryTreaties, &a.m_PoliticalTreaties, &a.m_TradeTreaties};
        CIntSet* apB[] = {&b.m_MilitaryTreaties, &b.m_PoliticalTreaties, &b.m_TradeTreaties};
        CIntSet* apBrokenA[] = {&a.m_BrokenMilitaryTreaties, &a.m_BrokenPoliticalTreaties, &a.m_BrokenTradeTreaties};
        CIntSet* apBrokenB[] = {&b.m_BrokenMilitaryTreaties, &b.m_BrokenPoliticalTreaties, &b.m_BrokenTradeTreaties};
        apA[c.nKind]->Insert(2);
        apB[c.nKind]->Insert(1);
        a.m_MilitaryTreaties.Insert(6); // clan 6 is a military ally of the breaker
        N(6).m_MilitaryTreaties.Insert(1);
        SetBoth(1, 2, c.nRelation);
        // Without a reign record the break has no counter to raise, so the ruler needs one before
        // the treaty is broken.
        CHistory* pReign = AddReign(AddRuler(1, 100), 1);
        const int anCounters[] = {HISTORY_MILITARY_TREATIES_BROKEN, HISTORY_POLITICAL_TREATIES_BROKEN,
                                  HISTORY_TRADE_TREATIES_BROKEN};
        if (c.nKind == 0) a.BreakMilitaryTreaty(&b, 20, 0, true);
        if (c.nKind == 1) a.BreakPoliticalTreaty(&b, 0, true);
        if (c.nKind == 2) a.BreakTradeTreaty(&b, 0, true);
        EXPECT_EQ(N(3).GetRelation(&a), 50 + c.nOnlookerDelta) << c.nKind << " at " << c.nRelation;
        // Only a military break spares the breaker's military ally. After a political or trade
        // break clan 6 loses as much regard as clan 3.
        EXPECT_EQ(N(6).GetRelation(&a), c.nKind == 0 ? 50 : 50 + c.nOnlookerDelta) << "an ally does not react";
        // Ending the treaty touches both clans, but the loss must not be taken twice: a military
        // break at 80 leaves 55, not 30.
        EXPECT_EQ(a.GetRelation(&b), c.nRelation + c.nPartnerDelta) << "charged once";
        EXPECT_FALSE(apA[c.nKind]->Contains(2));
        EXPECT_FALSE(apB[c.nKind]->Contains(1));
        EXPECT_TRUE(apBrokenA[c.nKind]->Contains(2));
        EXPECT_FALSE(apBrokenB[c.nKind]->Contains(1)) << "the partner broke nothing";
        EXPECT_EQ(pReign->m_nCounters[anCounters[c.nKind]], 1);
        // The reign history lists military breaks only; political and trade breaks show up in the
        // sets and the counters.
        EXPECT_EQ(a.m_ReignHistory.m_BrokenTreatyList.Contains(2), c.nKind == 0);
        EXPECT_FALSE(b.m_ReignHistory.m_BrokenTreatyList.Contains(1));
    }
}

TEST_F(NationTreatiesTest, BreakingNothingChangesNothingAndARulerWithoutRecordCountsNothing)
{
    CNation& a = N(1);
    CNation& b = N(2);
    // This ruler gets no reign record on purpose, so the trade break below has to manage without a
    // counter.
    AddRuler(1, 100);
    SetBoth(1, 2, 90);
    // There is no treaty to break, so neither the relation nor the set of broken treaties may
    // change.
    a.BreakMilitaryTreaty(&b, 20, 0, true);
    EXPECT_EQ(a.GetRelation(&b), 90);
    EXPECT_TRUE(a.m_BrokenMilitaryTreaties.empty());
    a.m_TradeTreaties.Insert(2);
    a.BreakTradeTreaty(&b, 0, false);
    EXPECT_EQ(a.GetRelation(&b), 80);
    EXPECT_EQ(N(3).GetRelation(&a), 50) << "others not told";
}

TEST_F(NationTreatiesTest, PeaceRollsEvenAtCertainChancesAndMirrorsOnSuccess)
{
    CNation& a = N(1);
    CNation& b = N(2);
    CPerson* pOtherRuler = AddRuler(2, 200);
    a.m_Enemies.Insert(2);
    b.m_Enemies.Insert(1);
    SetBoth(1, 2, 10);
    int nBefore = MATH_GetRandomDrawCount();
    // A chance of 0 cannot succeed but still takes one draw. Skipping the roll as a shortcut would
    // shift every later number of the main stream.
    EXPECT_FALSE(a.MakePeace(&b, 0, nullptr, 0.0, 0.0));
    EXPECT_EQ(MATH_GetRandomDrawCount(), nBefore + 1);
    EXPECT_TRUE(a.IsAtWarWith(&b));
    const int nPopularity = pOtherRuler->m_nPopularity;
    nBefore = MATH_GetRandomDrawCount();
    EXPECT_TRUE(a.MakePeace(&b, 0, nullptr, 1.0, 0.0));
    EXPECT_EQ(MATH_GetRandomDrawCount(), nBefore + 2) << "the mirrored call draws again";
    EXPECT_FALSE(a.IsAtWarWith(&b));
    EXPECT_FALSE(b.IsAtWarWith(&a));
    EXPECT_EQ(a.GetRelation(&b), 60);
    EXPECT_TRUE(a.m_ReignHistory.m_PeaceList.Contains(2));
    EXPECT_TRUE(b.m_ReignHistory.m_PeaceList.Contains(1));
    EXPECT_GT(pOtherRuler->m_nPopularity, nPopularity);
    // The peace roll compares chance x 100 as a double: 0.505 makes peace on a roll of 50 only.
    for (int nRoll : {50, 51}) {
        // The successful peace before has ended the war, so the enemy is entered again ahead of
        // each roll. 0.505 x 100 is 50.5: a roll of 50 lies within it, 51 does not.
        a.m_Enemies.Insert(2);
        SeedForRoll(nRoll);
        EXPECT_EQ(a.MakePeace(&b, 0, nullptr, 0.505, 0.0), nRoll == 50);
    }
}

TEST_F(NationTreatiesTest, SigningRollsOnceSignsBackAndRewards)
{
    CNation& a = N(1);
    CNation& b = N(2);
    CPerson* pRuler = AddRuler(1, 100);
    CHistory* pReign = AddReign(pRuler, 1);
    // With a chance of 0.5 these two rolls are the last success and the first failure. Both paths
    // use two draws, though for different purposes.
    for (int nRoll : {50, 51}) {
        SeedForRoll(nRoll);
        const int nBefore = MATH_GetRandomDrawCount();
        const bool bSigned = a.SignMilitaryTreaty(&b, 0, 0.5, nullptr, 0.0, false);
        EXPECT_EQ(bSigned, nRoll == 50);
        // The partner's signing back rolls too (it cannot fail); a failure draws for the ruler's diplomacy.
        EXPECT_EQ(MATH_GetRandomDrawCount(), nBefore + 2) << nRoll;
        // A standing alliance makes a further signing fail, so the treaty has to go before the
        // roll of 51 can test the chance.
        if (bSigned) a.BreakMilitaryTreaty(&b, 0, 0, false);
    }
    // The signing and the break in the loop have moved the relation and left an entry in the
    // broken set. Both are put back so that the 70 below can be worked out from 50.
    SetBoth(1, 2, 50);
    a.m_BrokenMilitaryTreaties.Clear();
    EXPECT_TRUE(a.SignMilitaryTreaty(&b, 0, 1.0, nullptr, 0.0, false));
    EXPECT_TRUE(b.m_MilitaryTreaties.Contains(1)) << "signed back";
    EXPECT_EQ(a.GetRelation(&b), 70) << "+10 from each side";
    EXPECT_EQ(a.m_MilitaryTreatyDates.at(2).GetMonthsSince(m_Data.m_CampaignMonth), 0);
    // The failed roll of 51 adds nothing, and neither does the partner's signing back, which would
    // otherwise bring the count to 4.
    EXPECT_EQ(pReign->m_nCounters[HISTORY_MILITARY_TREATIES_SIGNED], 2) << "the first roll of 50 and this one";
    EXPECT_FALSE(a.SignMilitaryTreaty(&b, 0, 1.0, nullptr, 0.0, false)) << "already allied";
    EXPECT_TRUE(a.SignTradeTreaty(&b, 1.0, nullptr));
    EXPECT_TRUE(b.m_TradeTreaties.Contains(1));
}

TEST_F(NationTreatiesTest, JointAttackIsATradeTreatyOnTheProposersSideAndAWar)
{
    CNation& a = N(1);
    CNation& b = N(2);
    CNation& target = N(3);
    EXPECT_TRUE(a.SignJointAttack(&b, 1.0, nullptr, &target));
    EXPECT_TRUE(a.m_TradeTreaties.Contains(2));
    // Unlike SignTradeTreaty, which the partner signs back, this agreement stays on one side. What
    // the partner takes on is the war and the target.
    EXPECT_FALSE(b.m_TradeTreaties.Contains(1));
    EXPECT_TRUE(b.IsAtWarWith(&target));
    EXPECT_EQ(b.m_nJointTargetId, 3);
    EXPECT_EQ(a.m_nJointPartnerId, 1);
    EXPECT_FALSE(a.SignJointAttack(&b, 1.0, nullptr, &target)) << "the partner already has this target";
    EXPECT_FALSE(a.SignJointAttack(&b, 1.0, nullptr, nullptr));
}

TEST_F(NationTreatiesTest, MemoryListsOverrideChancesAndBrokenTreatiesCostABase)
{
    CNation& a = N(1);
    CNation& b = N(2);
    CPerson* pMine = AddRuler(1, 100);
    CPerson* pTheirs = AddRuler(2, 200);
    // A skill of 0 takes the other ruler's influence out of the sum, which leaves the plain
    // product worked out below.
    pTheirs->m_nPoliticalSkill = 0;
    // 50 x 0.35 x 0.02 = 0.35
    EXPECT_NEAR(a.GetChanceOfSigningTreatySuccessfully(&b, 1, nullptr, 0.0, nullptr), 0.35, 1e-12);
    // Kind 3 has a lower base than kind 1: 50 x 0.1 x 0.02 = 0.1.
    EXPECT_NEAR(a.GetChanceOfSigningTreatySuccessfully(&b, 3, nullptr, 0.0, nullptr), 0.1, 1e-12);
    a.m_ReignHistory.m_BrokenTreatyList.push_back(2);
    // The broken treaty takes 1 off the base, 0.35 - 1 = -0.65, and the result is -0.65. The
    // chance is not cut off at 0, so callers must expect negative values.
    EXPECT_NEAR(a.GetChanceOfSigningTreatySuccessfully(&b, 1, nullptr, 0.0, nullptr), 50 * -0.65 * 0.02, 1e-12);
    CNationList conflicting;
    EXPECT_EQ(a.GetChanceOfSigningMilitaryTreatyOverOtherAllies(&b, conflicting), 0.0);
    pTheirs->m_Memory.m_FavouredIds.push_back(pMine->m_nId);
    // The other ruler's favour replaces the computed chance altogether, even the negative one from
    // the broken treaty.
    EXPECT_EQ(a.GetChanceOfSigningTreatySuccessfully(&b, 1, nullptr, 0.0, nullptr), 1.0);
    pTheirs->m_Memory.m_DisfavouredIds.push_back(pMine->m_nId);
    // The declarer's ruler now stands in both lists, and the disfavour wins. The order of the two
    // checks matters here.
    EXPECT_EQ(a.GetChanceOfSigningTreatySuccessfully(&b, 1, nullptr, 0.0, nullptr), 0.0);
    // This chance is a percentage from the same memory list, whereas the treaty chances above
    // count 1.0 as certain.
    EXPECT_EQ(a.GetChanceToDeclareWar(&b), 100) << "the other ruler's enemy";
    a.m_MilitaryTreatyDates[2] = m_Data.m_CampaignMonth;
    EXPECT_NE(a.GetChanceToDeclareWar(&b), 100) << "not within a year of a military treaty";
}

TEST_F(NationTreatiesTest, DeclaringWarEndsTreatiesAndAClanBoundToBothDropsTheDeclarerOnEqualScores)
{
    CNation& a = N(1);
    CNation& b = N(2);
    CNation& u = N(3);
    a.m_TradeTreaties.Insert(2);
    b.m_TradeTreaties.Insert(1);
    a.m_BrokenTradeTreaties.Insert(2);
    // Clan 3 is bound by a military treaty to both sides and cannot keep both once they are at
    // war. Nothing sets the two apart here, which makes the scores equal.
    u.m_MilitaryTreaties.Insert(1);
    u.m_MilitaryTreaties.Insert(2);
    a.m_MilitaryTreaties.Insert(3);
    b.m_MilitaryTreaties.Insert(3);
    a.DeclareWar(&b, 22);
    EXPECT_TRUE(a.IsAtWarWith(&b));
    EXPECT_TRUE(b.IsAtWarWith(&a));
    EXPECT_FALSE(a.m_TradeTreaties.Contains(2));
    EXPECT_FALSE(b.m_TradeTreaties.Contains(1));
    EXPECT_FALSE(a.m_BrokenTradeTreaties.Contains(2)) << "the notice sets forget the target";
    EXPECT_EQ(a.GetRelation(&b), 0);
    EXPECT_FALSE(u.m_MilitaryTreaties.Contains(1)) << "equal scores drop the declarer";
    EXPECT_TRUE(u.m_MilitaryTreaties.Contains(2));
    const int nBefore = MATH_GetRandomDrawCount();
    a.DeclareWar(&b, 22);
    // A second declaration against an enemy returns without a draw, so repeating it does not
    // disturb the random stream.
    EXPECT_EQ(MATH_GetRandomDrawCount(), nBefore);
}

TEST_F(NationTreatiesTest, DeclaringWarOnAFriendCostsTheDeclarersNameWithEveryClan)
{
    const struct {
        int nRelation, nTreatyMonthsAgo; // -1: no military treaty
        bool bPlayerArmyAtTarget;
        int nOthersRelation;
        bool bNotified;
        const char* szWhy;
    } cases[] = {
        {50, -1, false, 50, false, "neither friend nor recent ally: nobody minds"},
        {71, -1, false, 40, true, "a friend"},
        {50, 20, false, 15, true, "a military treaty within two years"},
        {50, 30, false, 50, false, "a treaty older than two years is no friendship by itself"},
        {71, -1, true, 15, true, "the player's own army already stands at the friend's castle"},
    };
    for (const auto& c : cases) {
        m_Data.Clear(true);
        SetUp();
        CNation& a = N(1);
        CNation& b = N(2);
        SetBoth(1, 2, c.nRelation);
        if (c.nTreatyMonthsAgo >= 0) {
            const CDate now = m_Data.m_CampaignMonth;
            // Goes back three years and forward by 36 minus the age: for 20 months that is 36 - 16
            // = 20 months ago. The month passed in can exceed 12, and the date has to carry it
            // into the years.
            CNation::GetTreatyDate(a.m_MilitaryTreatyDates, 2) = CDate(now.GetYear() - 3, now.GetMonth() + 36 - c.nTreatyMonthsAgo);
        }
        // The declarer is the player's clan in all rows, so the army set up for the last row
        // counts as the player's own.
        m_Data.m_nPlayerNationID = 1;
        if (c.bPlayerArmyAtTarget) {
            CWorldArmy* pArmy = AddArmy(CastleOf(1), AddResident(1, CastleOf(1), 40, JOB_GENERAL));
            // The army is created at the clan's own castle and then moved by its position alone.
            // That turns the loss for befriending and attacking clan 2 from 10 into 35.
            pArmy->m_Position = CastleOf(2).GetPosition();
        }
        // Starts from the opposite of the expected value, so the test fails if DeclareWar leaves
        // the flag unwritten in either case.
        bool bNotified = !c.bNotified;
        a.DeclareWar(&b, 22, nullptr, &bNotified);
        EXPECT_EQ(bNotified, c.bNotified) << c.szWhy;
        for (int nOther : {3, 6}) EXPECT_EQ(N(nOther).GetRelation(&a), c.nOthersRelation) << c.szWhy;
    }
}

TEST_F(NationTreatiesTest, AWarOnThePlayerLeavesOneNoticePerDeclarerAndEndsTheRulersFriendship)
{
    CNation& a = N(1);
    CNation& player = N(2);
    // A notice is meant for a human player, so clan 2 must not count as led by the computer.
    player.m_bComputerLed = false;
    CPerson* pRulerA = AddRuler(1, 100);
    CPerson* pRulerB = AddRuler(2, 200);
    pRulerA->m_Memory.m_FavouredIds.push_back(200);
    pRulerB->m_Memory.m_FavouredIds.push_back(100);
    N(3).DeclareWar(&N(6), 22);
    // This war does hit the player, but its reason 36 leaves no notice, whereas reason 23 below
    // does.
    N(6).DeclareWar(&player, 36);
    EXPECT_EQ(m_Data.m_RelationEvents.size(), 0u) << "a war between computers, and a new clan's war, tell nobody";
    a.DeclareWar(&player, 23);
    ASSERT_EQ(m_Data.m_RelationEvents.size(), 1u);
    const CNationRelationEvent& notice = **m_Data.m_RelationEvents.begin();
    EXPECT_EQ(notice.m_nNationId1, 1);
    EXPECT_EQ(notice.m_nNationId2, 2);
    EXPECT_EQ(notice.m_nReason, 23);
    // The friendship is removed from both rulers' memories, not just from the declarer's.
    EXPECT_FALSE(pRulerA->m_Memory.m_FavouredIds.Contains(200));
    EXPECT_FALSE(pRulerB->m_Memory.m_FavouredIds.Contains(100));
    // The war is taken out on both sides by hand, since a declaration against a present enemy
    // would return early and the check for a waiting notice would not be reached.
    a.m_Enemies.Remove(2);
    player.m_Enemies.Remove(1);
    a.DeclareWar(&player, 24);
    EXPECT_EQ(m_Data.m_RelationEvents.size(), 1u) << "the first notice is still waiting to be shown";
}
} // namespace
