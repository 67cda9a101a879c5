// Main-stream draws of the campaign routines that peers and replays repeat: how many each takes and
// what they make of them, worked out by hand from the stream's own values for a fixed seed.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "Math/RandStream.h"

TEST(DrawCountTest, ANewCastleDrawsItsAbilitiesThenItsReligionWithItsRedraws)
{
    // Seed 79. The ability block comes first: its twelve normal values take sixteen pairs (32 draws;
    // the 4th, 6th, 8th and 9th need a second pair) and none is clamped, 12 x 4 + 16 x 2 = 80 on the
    // counter. Then draws 33 to 42 of the stream, RandInt(lo, hi) = lo + v x (hi - lo + 1) / 32768:
    //   religion   6028 -> 0
    //   i1         1055 -> 0
    //   p1        15596 -> 48
    //   i2         9683 -> 0, equal to i1: drawn again 18191 -> 1
    //   p2        24825 -> 76, 48 + 76 > 100: drawn again 13798 -> 42
    //   i3        15262 -> 1, equal to i2: 12371 -> 1 again: 27622 -> 2
    // Shares: 0.48, 0.42 and 1 - 0.90 for religion 2; 80 + 10 = 90 on the counter.
    MATH_SeedRandom(RAND_STREAM_MAIN, 79);
    const auto pCastle = std::make_unique<CCastle>();
    EXPECT_EQ(g_MainRandStream.GetDrawCount(), 42);
    EXPECT_EQ(MATH_GetRandomDrawCount(), 90);
    EXPECT_EQ(pCastle->m_nReligion, 0);
    EXPECT_DOUBLE_EQ(pCastle->m_adReligionShare[0], 0.48);
    EXPECT_DOUBLE_EQ(pCastle->m_adReligionShare[1], 0.42);
    EXPECT_DOUBLE_EQ(pCastle->m_adReligionShare[2], 0.10);
}

TEST(DrawCountTest, TheLinkPassDrawsTheHintOrderFourteenTimes)
{
    // Seed 2026. Draw k picks place r = 1 + v x (15 - k) / 32768 among the hints still left:
    //   v      20318 16705 10099 18848 16365 20801 26136  9183 24047 24993  3718  9465  2057 20383
    //   left      14    13    12    11    10     9     8     7     6     5     4     3     2     1
    //   place      9     7     4     7     5     6     7     2     5     4     1     1     1     1
    //   hint       9     7     4    10     6    11    13     2    12     8     1     3     5    14
    CCampaignData campaign(5);
    MATH_SeedRandom(RAND_STREAM_MAIN, 2026);
    ASSERT_TRUE(campaign.ConvertLinkIDsToRealPointers());
    EXPECT_EQ(MATH_GetRandomDrawCount(), 14) << "the last place of one is drawn too";
    const std::vector<int> order(campaign.m_RandomOrder.begin(), campaign.m_RandomOrder.end());
    EXPECT_EQ(order, (std::vector<int>{9, 7, 4, 10, 6, 11, 13, 2, 12, 8, 1, 3, 5, 14}));

    MATH_SeedRandom(RAND_STREAM_MAIN, 2026);
    ASSERT_TRUE(campaign.ConvertLinkIDsToRealPointers());
    EXPECT_EQ(MATH_GetRandomDrawCount(), 0) << "a stored order is kept and draws nothing";
}

TEST(DrawCountTest, RefittingDrawsOneUnitTypePerPersonFromTheStoreBands)
{
    CCampaignData campaign(0);
    auto* pCastle = new CCastle();
    pCastle->m_nId = 1;
    pCastle->m_pCampaign = &campaign;
    campaign.m_CastleList.Add(pCastle);
    CWorldArmy* pArmy = campaign.CreateNewWorldArmy(-1);
    pArmy->m_pBaseCastle = pCastle;
    pArmy->m_nSupplies = 0; // no reinforcing afterwards, so the stores show what the draws took
    for (int i = 0; i < 7; ++i) {
        CPerson* pPerson = campaign.CreateNewPerson(-1);
        pPerson->m_nUnitType = i == 0 ? 1 : 0;
        pPerson->m_nSoldiers = i == 0 ? 21 : 1;
        pArmy->AddPerson(pPerson, i == 0, false);
    }
    CCastleResource& stores = pCastle->m_Resource;
    stores.m_nType6Inventory = 2;
    stores.m_nSamuraiInventory = 20;
    stores.m_nCavalryInventory = 20;
    stores.m_nArcherInventory = 20;
    stores.m_nAshigaruInventory = 20;

    // The first person hands in 20 samurai before the bands are measured: type 6 2 x 80 / 3 = 53,
    // samurai 40, cavalry 20 x 2 = 40, archers 20, ashigaru 20; total 173, bands 0-52, 53-92,
    // 93-132, 133-152, 153-172. Seed 903, r = v x 173 / 32768:
    //   v   8603 17265 25522  613 23453 30798  8584
    //   r     45    91   134    3   123   162    45
    //   type   6     1     4    6     2     0     0 (type 6 is used up: its band gives ashigaru)
    MATH_SeedRandom(RAND_STREAM_MAIN, 903);
    pCastle->RefitArmy(pArmy);
    EXPECT_EQ(MATH_GetRandomDrawCount(), 7);
    std::vector<int> types;
    for (const CPerson* pPerson : pArmy->m_Persons) types.push_back(pPerson->m_nUnitType);
    EXPECT_EQ(types, (std::vector<int>{6, 1, 4, 6, 2, 0, 0}));
    EXPECT_EQ(stores.m_nType6Inventory, 0);
    EXPECT_EQ(stores.m_nSamuraiInventory, 40);
}
