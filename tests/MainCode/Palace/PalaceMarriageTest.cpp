// Tests of the marriages arranged from the palace.
#include <gtest/gtest.h>

#include <algorithm>

#include "MainCode/Palace/PalaceMarriage.h"
#include "Math/RandStream.h"
#include "PalaceStepsFixture.h"

namespace {

// Checks how a marriage is refused at the drop and what an answered one changes. Every test starts
// from two clans with male, unmarried rulers, a son of clan 1 and a bride of clan 2. The drop
// check gives a refusal text or 0, while the answer alters spouses, relations, treaties and the
// message sink. A test first arranges peace, war or alliance between the clans, then fixes the
// chance so that the draw cannot decide, then answers and looks at both sides.
class PalaceMarriageTest : public CPalaceStepsFixture {
protected:
    void SetUp() override
    {
        CPalaceStepsFixture::SetUp();
        m_pRuler = AddRuler(1, 500);
        m_pRuler->m_bMale = 1;
        m_pRuler->m_nSpouseId = -1;
        m_pOtherRuler = AddRuler(2, 510);
        m_pOtherRuler->m_bMale = 1;
        m_pOtherRuler->m_nSpouseId = -1;
        m_pSon = AddPerson(1, CastleOf(1), 601, JOB_NO_POST, true);
        m_pBride = AddPerson(2, CastleOf(2), 701, JOB_NO_POST, false);
    }

    // The proposal's chance beyond any draw (1) or below every draw (0).
    void SetChance(bool bSure) { m_pSon->m_nTrait3 = bSure ? 400 : -1000; }

    // The proposal accepted: the son of clan 1 marries the bride of clan 2, one draw at least, the message's
    // lines, the proposal remembered.
    void ExpectAccepted(const std::vector<int>& lines)
    {
        // Set here, so callers need to arrange nothing but the clans' relation. A failed ASSERT
        // below leaves this helper alone; the calling test still runs its remaining checks.
        SetChance(true);
        const int nDraws = MATH_GetRandomDrawCount();
        EXPECT_EQ(PALACE_AnswerMarriage(m_Data, m_Sink, 701, 601), 1);
        EXPECT_GT(MATH_GetRandomDrawCount(), nDraws);
        EXPECT_EQ(m_pSon->m_nSpouseId, 701);
        EXPECT_EQ(m_pBride->m_nSpouseId, 601);
        ASSERT_EQ(m_Sink.m_Messages.size(), 1u);
        EXPECT_EQ(m_Sink.m_Messages[0].lines, lines);
        EXPECT_EQ(N(2).m_MarriageProposalsReceived.size(), 1u);
    }

    // Borrowed pointers, filled by SetUp and not deleted by this class.
    CPerson* m_pRuler = nullptr;
    CPerson* m_pOtherRuler = nullptr;
    CPerson* m_pSon = nullptr;
    CPerson* m_pBride = nullptr;
};

TEST_F(PalaceMarriageTest, DropRefusals)
{
    SPalaceMessage refusal;
    EXPECT_EQ(PALACE_CheckMarriageDrop(m_Data, *m_pSon, *m_pBride, false, refusal), 0) << "no obstacle (bit 0x1)";

    CPerson* pGroom = AddPerson(2, CastleOf(2), 702, JOB_NO_POST, true);
    EXPECT_EQ(PALACE_CheckMarriageDrop(m_Data, *m_pSon, *pGroom, false, refusal), 3685) << "same sex";
    EXPECT_EQ(refusal.lines, (std::vector<int>{3685, 4034}));

    EXPECT_EQ(PALACE_CheckMarriageDrop(m_Data, *m_pSon, *m_pBride, true, refusal), 3685) << "disabled row";
    EXPECT_EQ(refusal.nTextIndex, 3685);

    // Both rulers start male, so without this change the pair could be refused for their sex
    // (3685) before the rule about two rulers is reached.
    m_pOtherRuler->m_bMale = 0;
    EXPECT_EQ(PALACE_CheckMarriageDrop(m_Data, *m_pRuler, *m_pOtherRuler, false, refusal), 3706) << "two rulers";

    // The same pair passed at the top with 0, so clan 2's flag is what brings 3993. It comes last
    // because it stays cleared for the rest of the test.
    N(2).m_bAcceptsMarriage = 0;
    EXPECT_EQ(PALACE_CheckMarriageDrop(m_Data, *m_pSon, *m_pBride, false, refusal), 3993);
}

TEST_F(PalaceMarriageTest, WithinTheClanItAlwaysSucceedsWithoutADraw)
{
    CPerson* pCousin = AddPerson(1, CastleOf(1), 602, JOB_NO_POST, false);
    // Counted after the setup, so a draw made while adding persons cannot disturb the comparison.
    const int nDraws = MATH_GetRandomDrawCount();
    EXPECT_EQ(PALACE_AnswerMarriage(m_Data, m_Sink, 602, 601), 1);
    EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws);
    EXPECT_EQ(pCousin->m_nSpouseId, 601);
    ASSERT_EQ(m_Sink.m_Messages.size(), 1u);
    EXPECT_EQ(m_Sink.m_Messages[0].lines, std::vector<int>{4098});
}

TEST_F(PalaceMarriageTest, AcceptedFromANeutralClanSignsAMilitaryTreaty)
{
    // The third line depends on how the clans stood: 3709 with the new treaty, 3877 with peace,
    // and none between allies.
    ExpectAccepted({3684, 3708, 3709});
    EXPECT_TRUE(N(2).IsMilitaryAlly(&N(1)));
    EXPECT_TRUE(N(1).IsMilitaryAlly(&N(2)));
}

TEST_F(PalaceMarriageTest, AcceptedFromAClanAtWarMakesPeace)
{
    N(1).DeclareWar(&N(2), 28);
    ASSERT_TRUE(N(2).IsAtWarWith(&N(1)));
    ExpectAccepted({3684, 3708, 3877});
    EXPECT_FALSE(N(2).IsAtWarWith(&N(1)));
}

TEST_F(PalaceMarriageTest, AcceptedFromAnAllyRaisesTheRelation)
{
    N(1).SignMilitaryTreaty(&N(2), 18, 1.0, nullptr, 0.0, false);
    ASSERT_TRUE(N(2).IsMilitaryAlly(&N(1)));
    // Read after signing, so that the ten points are measured from the relation the treaty left.
    // The sum stops at 100: 85 becomes 95, but 95 becomes 100.
    const int nRelation = N(2).GetRelation(&N(1));
    ExpectAccepted({3684, 3708});
    EXPECT_EQ(N(2).GetRelation(&N(1)), std::min(100, nRelation + 10));
}

TEST_F(PalaceMarriageTest, RefusalsLowerTheRelationUntilWar)
{
    SetChance(false);
    const std::pair<int, bool> steps[] = {{3711, false}, {3723, true}}; // 50 -> 40: no war; 40 -> 30: war
    for (const auto& [nText, bWar] : steps) {
        // A fresh sink for each round; otherwise the second round would find two messages and fail
        // the size check.
        m_Sink = CRecordingSink();
        EXPECT_EQ(PALACE_AnswerMarriage(m_Data, m_Sink, 701, 601), 0);
        ASSERT_EQ(m_Sink.m_Messages.size(), 1u);
        EXPECT_EQ(m_Sink.m_Messages[0].lines, std::vector<int>{nText});
        EXPECT_EQ(N(2).IsAtWarWith(&N(1)), bWar);
    }
    EXPECT_EQ(m_pSon->m_nSpouseId, -1);
    // Refused proposals are remembered too, one for each round.
    EXPECT_EQ(N(2).m_MarriageProposalsReceived.size(), 2u);
}

TEST_F(PalaceMarriageTest, EachEarlierProposalLowersTheChanceBySevenAndAHalfPoints)
{
    // With a chance near one half the draw decides; two proposals more take 15 points off.
    const double dBase = N(2).GetChanceOfSigningTreatySuccessfully(&N(1), 1, nullptr, 0.0, nullptr);
    // Brings the chance to about 0.4, counting a trait unit as half a point. With a base of 0.277
    // the gap is 12.3 points, cut to 12, so the trait becomes 24. A base above 0.4 gives a
    // negative trait.
    m_pSon->m_nTrait3 = 2 * static_cast<int>((0.4 - dBase) * 100);
    int nAccepted[2] = {};
    for (int nRound = 0; nRound < 2; ++nRound) {
        for (int nSeed = 1; nSeed <= 400; ++nSeed) {
            // Both rounds use the same 400 seeds, so the difference comes from the added proposals
            // and not from other draws.
            MATH_SeedRandom(RAND_STREAM_MAIN, static_cast<uint32_t>(nSeed));
            nAccepted[nRound] += PALACE_AcceptsMarriage(N(2), N(1), *m_pSon);
        }
        // Takes effect between the rounds; the second push, after the last round, changes no
        // count.
        for (int i = 0; i < 2; ++i) N(2).m_MarriageProposalsReceived.push_back(1);
    }
    EXPECT_LT(nAccepted[1], nAccepted[0]);
    // 15 points of 400 tries are 60 acceptances, so a difference from 35 to 85 passes.
    EXPECT_NEAR(nAccepted[0] - nAccepted[1], 0.15 * 400, 25);
}

TEST_F(PalaceMarriageTest, AMarriedGeneralKeepsAParentHeHas)
{
    // The father is known and the mother missing, so one person covers both outcomes: a male head
    // must leave father 77 alone, a female head must fill the empty mother with her own id.
    CPerson* pGeneral = AddPerson(2, CastleOf(2), 702, JOB_GENERAL, false);
    pGeneral->m_nFatherId = 77;
    pGeneral->m_nMotherId = -1;
    SetChance(true);
    ASSERT_EQ(PALACE_AnswerMarriage(m_Data, m_Sink, 702, 601), 1);
    const CPerson* pHead = N(1).GetPersonInCharge(true);
    ASSERT_NE(pHead, nullptr);
    EXPECT_EQ(pHead->m_bMale ? pGeneral->m_nFatherId : pGeneral->m_nMotherId, pHead->m_bMale ? 77 : pHead->m_nId);
}

TEST_F(PalaceMarriageTest, AVanishedPersonDropsTheAnswer)
{
    // -1 sets a lost person apart from a refusal (0) and an acceptance (1), and no message is
    // sent.
    EXPECT_EQ(PALACE_AnswerMarriage(m_Data, m_Sink, 9999, 601), -1);
    EXPECT_TRUE(m_Sink.Empty());
}

} // namespace
