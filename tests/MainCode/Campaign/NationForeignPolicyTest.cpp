// Tests of the computer clan's foreign policy: remembered enemies, the war target, the defence of an
// ally, the dominant clan and the answers it leaves to the player.
#include <gtest/gtest.h>

#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "NationFixture.h"

namespace {
class NationForeignPolicyTest : public CNationFixture {
protected:
    // A ruler whose trait factor is 0 and whose diplomacy is 0: no war out of temper or against a
    // weak neighbour, no expansion, and no treaty reaches the threshold of 1.2.
    CPerson* AddQuietRuler(int nClanId, int nId)
    {
        CPerson* pRuler = AddRuler(nClanId, nId);
        pRuler->m_nAmbition = 0;
        pRuler->m_nTrait2 = 0;
        pRuler->m_nTrait3 = 100;
        pRuler->m_nSteadiness = 50;
        return pRuler;
    }

    void SetAtWar(int a, int b)
    {
        N(a).m_Enemies.Insert(b);
        N(b).m_Enemies.Insert(a);
    }

    void SetAllied(int a, int b)
    {
        N(a).m_MilitaryTreaties.Insert(b);
        N(b).m_MilitaryTreaties.Insert(a);
    }

    void SetRelation(int a, int b, int nValue)
    {
        N(a).m_RelationValues.Set(static_cast<uint32_t>(b), nValue);
        N(b).m_RelationValues.Set(static_cast<uint32_t>(a), nValue);
    }
};

TEST_F(NationForeignPolicyTest, ARememberedEnemyRulerIsTheWarTargetAndIsRememberedAgainEachTurn)
{
    CPerson* pRuler = AddQuietRuler(1, 495);
    AddQuietRuler(3, 312);
    pRuler->m_Memory.m_DisfavouredIds.push_back(312);
    pRuler->m_Memory.m_DisfavouredIds.push_back(7);
    SetAtWar(1, 2);
    for (int nTurn = 0; nTurn < 3; ++nTurn) {
        N(1).m_Assessment.m_nFirstWarTarget = -1;
        N(1).AI_SetForeignPolicy(false, nullptr);
        EXPECT_EQ(N(1).m_Assessment.m_nFirstWarTarget, 3) << "the clan that 312 rules, though at peace";
    }
    const std::vector<int> remembered(pRuler->m_Memory.m_DisfavouredIds.begin(),
                                      pRuler->m_Memory.m_DisfavouredIds.end());
    EXPECT_EQ(remembered, (std::vector<int>{312, 7, 312, 312, 312})) << "the enemy is remembered once a turn";

    SetAtWar(1, 3);
    N(1).m_Enemies.Clear();
    N(2).m_Enemies.Clear();
    N(3).m_Enemies.Clear();
    N(1).AI_SetForeignPolicy(false, nullptr);
    EXPECT_EQ(N(1).m_Assessment.m_nFirstWarTarget, -1) << "at peace with all there is no war target";
}

TEST_F(NationForeignPolicyTest, TheDefenceOfAnAllyFightsTheAllysEnemyThatIsAnAllyLikedLess)
{
    // Clan 1 defends its ally 2 against clan 3; the seed 0 is divisible by 4 and the seeded draw of
    // 60..100 lies below the relation of 100. An ally of clan 1 is passed over by the first declaration,
    // then fought for the ally liked better; one liked as much is spared.
    struct {
        bool bThreeIsAlly;
        int nRelationToThree;
        bool bAtWar;
    } const cases[] = {{false, 50, true}, {true, 50, true}, {true, 100, false}};
    for (const auto& c : cases) {
        m_Data.Clear(true);
        SetUp();
        for (int nId : {1, 2, 3, 6}) AddQuietRuler(nId, 500 + nId);
        N(1).m_Assessment.m_anCastleStrength[5] = 600;
        SetAllied(1, 2);
        SetRelation(1, 2, 100);
        SetAtWar(2, 3);
        if (c.bThreeIsAlly) SetAllied(1, 3);
        SetRelation(1, 3, c.nRelationToThree);
        int nReason = -1;
        EXPECT_EQ(N(1).AI_SetForeignPolicy(false, &nReason), 0);
        EXPECT_EQ(N(1).IsAtWarWith(&N(3)), c.bAtWar) << c.bThreeIsAlly << " " << c.nRelationToThree;
        EXPECT_EQ(N(1).IsMilitaryAlly(&N(3)), c.bThreeIsAlly && !c.bAtWar) << "war ends the treaty";
    }
}

TEST_F(NationForeignPolicyTest, WarOnTheDominantClanIsAskedOfThePlayerOnlyWithoutTheForceFlag)
{
    // Clan 2 holds 4 of the 7 castles; the relation 0 lies below the limit of 8, and the first draw of
    // the seed, 7 in 0..8, is above it.
    struct {
        bool bForce;
        int nCode, nReason;
        bool bAtWar;
    } const cases[] = {{false, 5, 33, false}, {true, 0, -1, true}};
    for (const auto& c : cases) {
        m_Data.Clear(true);
        SetUp();
        for (int nId : {1, 2, 3, 6}) AddQuietRuler(nId, 500 + nId);
        m_Data.m_nPlayerNationID = 2;
        N(2).m_bComputerLed = false;
        AddCastles(2, 3, 0);
        N(2).m_Assessment.m_anCastleStrength[5] = 5000;
        SetRelation(1, 2, 0);
        int nReason = -1;
        EXPECT_EQ(N(1).AI_SetForeignPolicy(c.bForce, &nReason), c.nCode);
        EXPECT_EQ(nReason, c.nReason);
        EXPECT_EQ(N(1).IsAtWarWith(&N(2)), c.bAtWar);
    }
}
} // namespace
