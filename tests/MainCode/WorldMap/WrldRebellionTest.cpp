// Tests of the month's rebellion check and of an assassin's attempt on the player's ruler.
#include <gtest/gtest.h>

#include <string>

#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Dialogs/DlgRebellion.h"
#include "MainCode/Persons/Person.h"
#include "WorldTurnFixture.h"

namespace {

class WrldRebellionTest : public CWorldTurnFixture {
protected:
    // The governor of castle 2 (31, clan 3) or of castle 4 (91, clan 9) is ready to rise: disloyal,
    // unsteady and rash.
    void MakeRebellious(int nId)
    {
        CPerson* pPerson = Person(nId);
        pPerson->m_nLoyalty = 10;
        pPerson->m_nSteadiness = 50;
        pPerson->m_nTrait5 = 10;
    }

    // Loyal persons never rise: each castle with a lord candidate costs its one draw.
    void MakeEveryoneLoyal()
    {
        for (CPerson* pPerson : Campaign().m_PersonList) pPerson->m_nLoyalty = 100;
    }
};

TEST_F(WrldRebellionTest, LoyalCandidatesDrawOnlyTheirChancesAndNobodyRises)
{
    MakeEveryoneLoyal();
    const int nBefore = MATH_GetRandomDrawCount();
    m_pMode->CheckForRebellions();
    // Castles 2 and 4: their governors' chance; castles 1 and 3: the rulers' stay draw, then passed over.
    EXPECT_EQ(MATH_GetRandomDrawCount() - nBefore, 4);
    EXPECT_TRUE(Keys().empty());
}

TEST_F(WrldRebellionTest, AtMostOneCastleRisesInAMonth)
{
    bool bRose = false;
    for (uint32_t uSeed = 1; uSeed < 80 && !bRose; ++uSeed) {
        StartMode();
        for (int nId : {31, 91}) MakeRebellious(nId);
        MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
        m_pMode->CheckForRebellions();
        int nRisings = 0;
        const CDlgRebellion* pMessage = nullptr;
        for (const auto& pDialog : m_pMode->GetMessageQueue())
            if (auto* pRising = dynamic_cast<const CDlgRebellion*>(pDialog.get())) {
                ++nRisings;
                pMessage = pRising;
            }
        if (nRisings == 0) continue;
        bRose = true;
        ASSERT_EQ(nRisings, 1);
        const bool bFirst = pMessage->m_nRebelId == 31;
        EXPECT_TRUE(bFirst || pMessage->m_nRebelId == 91);
        EXPECT_EQ(pMessage->m_strOldClanName, bFirst ? "North" : "South");
        EXPECT_NE(Castle(bFirst ? 2 : 4)->GetNationID(), bFirst ? 3 : 9);
        if (pMessage->m_bJoined) {
            EXPECT_GE(Person(pMessage->m_nRebelId)->m_nLoyalty, 75);
        }
    }
    EXPECT_TRUE(bRose);
}

// The month's event check ends with the rebellion check: a governor in unrest rises from it, and his
// message waits in the queue.
TEST_F(WrldRebellionTest, TheMonthsEventCheckRaisesARebellion)
{
    int nRisings = 0;
    for (uint32_t uSeed = 1; uSeed < 80 && nRisings == 0; ++uSeed) {
        StartMode();
        MakeEveryoneLoyal();
        MakeRebellious(31);
        MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
        m_pMode->CheckForEvents();
        for (const auto& pDialog : m_pMode->GetMessageQueue())
            if (auto* pRising = dynamic_cast<const CDlgRebellion*>(pDialog.get())) {
                ++nRisings;
                EXPECT_EQ(pRising->m_nRebelId, 31);
            }
    }
    EXPECT_EQ(nRisings, 1);
    EXPECT_EQ(m_pMode->GetRebellionCount(), 1);
    EXPECT_NE(Castle(2)->GetNationID(), 3);
}

// Lord candidates kept by the caller: the answer and its draws are those of candidates chosen anew, and each
// castle of the clan other than its capital is asked for once.
TEST_F(WrldRebellionTest, KeptCandidatesGiveTheSameAnswer)
{
    class CCountingCandidates final : public CLordCandidates {
    public:
        CPerson* For(const CCastle& castle) override
        {
            ++m_nAsked;
            return castle.ChooseBestGovernorCandidate();
        }
        int m_nAsked = 0;
    };
    MakeRebellious(31);
    Person(31)->m_nTrait5 = 50; // not rash: the clan's castles are weighed
    const CPerson* pLord = Person(31);
    int nCastles = 0;
    for (const CCastle* pCastle : pLord->GetNation()->m_Castles)
        if (pCastle && !pCastle->IsCapital()) ++nCastles;
    for (uint32_t uSeed = 1; uSeed < 20; ++uSeed) {
        MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
        const int nBefore = MATH_GetRandomDrawCount();
        const bool bAnew = pLord->WantsToRebel(49, uSeed % 2 == 0, false);
        const int nDraws = MATH_GetRandomDrawCount() - nBefore;
        CCountingCandidates candidates;
        MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
        const int nKeptBefore = MATH_GetRandomDrawCount();
        EXPECT_EQ(pLord->WantsToRebel(49, uSeed % 2 == 0, false, &candidates), bAnew) << uSeed;
        EXPECT_EQ(MATH_GetRandomDrawCount() - nKeptBefore, nDraws) << uSeed;
        EXPECT_EQ(candidates.m_nAsked, nCastles) << uSeed;
    }
}

TEST_F(WrldRebellionTest, Castle14OfClan10StaysQuietBefore1560)
{
    CNation* pClan = Clan(3);
    CCastle* pCastle = Castle(2);
    pCastle->m_nId = 14;
    pClan->m_nId = 10;
    MakeRebellious(31);
    for (uint32_t uSeed = 1; uSeed < 40; ++uSeed) {
        MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
        m_pMode->CheckForRebellions();
    }
    for (const auto& pDialog : m_pMode->GetMessageQueue())
        if (auto* pRising = dynamic_cast<const CDlgRebellion*>(pDialog.get())) {
            EXPECT_NE(pRising->m_nRebelId, 31);
        }
    pClan->m_nId = 3;
    pCastle->m_nId = 2;
}

TEST_F(WrldRebellionTest, AnAssassinationWithoutAPlayerRulerIsRefused)
{
    Clan(9)->m_pRuler = nullptr;
    const int nBefore = MATH_GetRandomDrawCount();
    m_pMode->HandleAssassinationAttempt(Person(31));
    EXPECT_EQ(MATH_GetRandomDrawCount(), nBefore);
    EXPECT_TRUE(Keys().empty());
    EXPECT_NE(Person(31), nullptr);
}

TEST_F(WrldRebellionTest, AnAssassinationAttemptShowsItsOutcomeAndBuriesTheDead)
{
    m_pMode->HandleAssassinationAttempt(Person(32));
    // Deaths bring their own notices; the attempt's outcome is shown once.
    std::string key;
    for (const std::string& raised : Keys())
        if (raised.rfind("LOCALTEXT_VISITORDLG_ASSASSIN_", 0) == 0) {
            EXPECT_TRUE(key.empty()) << raised;
            key = raised;
        }
    ASSERT_FALSE(key.empty());
    const bool bSuccess = key.find("SUCCESS") != std::string::npos;
    // A success kills the ruler; a failure the assassin (a charm success both).
    if (bSuccess) {
        EXPECT_TRUE(Person(90) == nullptr || !Person(90)->m_bAlive);
    } else {
        EXPECT_EQ(Person(32), nullptr);
    }
}

} // namespace
