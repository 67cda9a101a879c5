// Tests of the visit to the emperor from the palace.
#include <gtest/gtest.h>

#include "MainCode/Palace/PalaceEmperor.h"
#include "Math/RandStream.h"
#include "PalaceStepsFixture.h"

namespace {

// Tests when a visit to the emperor is allowed and what a gift does to gold, favour and the yearly
// flag. The outcome hangs on one roll of the campaign's stream, so the tests first search for a
// seed that gives the wanted roll, then make the gift with that seed. The travel cost sets the
// limit up to which a roll loses the gift.
class PalaceEmperorTest : public CPalaceStepsFixture {
protected:
    void SetUp() override
    {
        CPalaceStepsFixture::SetUp();
        AddCastle(6, 5, CPt2i(375, 375), 3000); // the emperor's city
        SetTravelCost(10);                      // travel time 0
    }

    // A campaign seed whose roll from -20 to 250 satisfies the test.
    template <typename Test>
    void UseSeedWhoseRoll(Test test)
    {
        // The seed is left in place after the trial roll, so the gift repeats that roll only while
        // it uses the same range, -20 to 250. Changing the range in one place breaks the match.
        for (int nSeed = 1; nSeed < 1000; ++nSeed) {
            m_Data.m_nRandomSeed = nSeed;
            if (test(m_Data.TurnRandom(-20, 250))) return;
        }
        FAIL() << "no seed found";
    }
};

TEST_F(PalaceEmperorTest, VisitNeedsTheGiftsGoldAndNoGiftThisYear)
{
    struct SCase {
        int nGold;
        bool bVisited;
        int nExpected;
    };
    // The last case fails both conditions and expects 3779, which fixes the order: gold is checked
    // before the earlier visit.
    for (const SCase& c : {SCase{999, false, 3779}, SCase{1000, false, 0}, SCase{5000, true, 3780}, SCase{0, true, 3779}}) {
        CastleOf(1).m_Resource.m_nGold = c.nGold;
        N(1).m_bEmperorVisited = c.bVisited;
        EXPECT_EQ(PALACE_CheckEmperorVisit(m_Data), c.nExpected) << c.nGold;
    }
}

TEST_F(PalaceEmperorTest, GiftRollsOnTheCampaignStreamOnly)
{
    struct SCase {
        const char* pszName;
        bool (*pRoll)(int);
        bool bReceived;
        int nText;
    };
    const SCase cases[] = {
        {"lost: the roll is within three times the travel days", [](int r) { return r <= 0; }, false, 3782},
        {"received", [](int r) { return r > 0; }, true, 3783},
    };
    for (const SCase& c : cases) {
        UseSeedWhoseRoll(c.pRoll);
        // Both outcomes end at 500: the 1000 gold is spent even when the gift is lost on the way.
        CastleOf(1).m_Resource.m_nGold = 1500;
        N(1).m_bEmperorVisited = 0;
        N(1).m_nImperialFavour = 99;
        // A fresh sink for each case, so that the message list compared below holds this gift's
        // message alone.
        m_Sink = CRecordingSink();
        const int nDraws = MATH_GetRandomDrawCount();
        EXPECT_EQ(PALACE_GiveEmperorGift(m_Data, m_Sink), c.bReceived) << c.pszName;
        EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws) << c.pszName;
        EXPECT_EQ(Gold(1), 500) << c.pszName;
        EXPECT_EQ(N(1).m_bEmperorVisited, c.bReceived ? 1 : 0) << c.pszName;
        EXPECT_EQ(N(1).m_nImperialFavour, c.bReceived ? 100 : 99) << c.pszName << ": at most 100";
        // An ASSERT, because the next line reads the first message and must not run on an empty
        // list.
        ASSERT_EQ(m_Sink.Texts(), std::vector<int>{c.nText}) << c.pszName;
        EXPECT_EQ(m_Sink.m_Messages[0].nTag, PALACE_TAG_EMPEROR_RESULT);
    }
}

TEST_F(PalaceEmperorTest, TheRollOfAHundredIsAlwaysReceived)
{
    // 2000 / 22 gives 90, and three times that is 270, above the highest roll of 250.
    SetTravelCost(2000); // travel time 90: any other roll is lost
    UseSeedWhoseRoll([](int r) { return r == 100; });
    CastleOf(1).m_Resource.m_nGold = 1000;
    EXPECT_TRUE(PALACE_GiveEmperorGift(m_Data, m_Sink));
    EXPECT_EQ(Gold(1), 0);
    // The gold is not refilled after the first gift, so this one is charged to an empty treasury
    // and shows that the amount stops at 0.
    UseSeedWhoseRoll([](int r) { return r == 250; });
    EXPECT_FALSE(PALACE_GiveEmperorGift(m_Data, m_Sink));
    EXPECT_EQ(Gold(1), 0) << "not below 0";
}

// The travel time is the table's cost over 22: from 1000, 45, so that a roll above 135 is received.
TEST_F(PalaceEmperorTest, AGiftIsLostOnRollsUpToThreeTimesTheTravelTime)
{
    SetTravelCost(1000);
    const struct {
        bool (*pfnRoll)(int);
        // The windows meet at the limit, 131 to 135 lost and 136 to 149 received, and both keep
        // clear of 100, which is received at any distance.
        bool bReceived;
    } cases[] = {{[](int r) { return r > 130 && r <= 135; }, false}, {[](int r) { return r > 135 && r < 150; }, true}};
    for (const auto& c : cases) {
        UseSeedWhoseRoll(c.pfnRoll);
        CastleOf(1).m_Resource.m_nGold = 1000;
        EXPECT_EQ(PALACE_GiveEmperorGift(m_Data, m_Sink), c.bReceived);
    }
}

} // namespace
