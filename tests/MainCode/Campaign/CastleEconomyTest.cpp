// Tests of a castle's economy and turn: worked numbers, mended faults, unrest and the pinned draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "Math/MathUtil.h"
#include "Math/Pt2iList.h"
#include "Math/RandStream.h"

namespace {
// Clan 3 (capital 1 and castle 2) and clan 7 (capital 3) on a 4 x 3 grid of 150-unit cells, every
// travel cost 10; each clan has a ruler, castle 2 a governor and a general.
class CastleEconomyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixed seed makes later draws repeatable, so tests may compare draw counts and
        // results that hang on dice.
        MATH_SeedRandom(RAND_STREAM_MAIN, 2024);
        m_Data.m_CampaignMonth = CDate(1550, 0);
        for (int nClanId : {3, 7}) {
            CNation* pNation = m_Data.CreateNewNation(nClanId);
            pNation->m_dTaxRate = 0.2;
        }
        // Owners in castle order, and all three castles sit in the middle of a cell in the top
        // row, at x = 75, 225 and 375. Index n here, in m_apCastle and in the influence map's
        // cities always means the castle with id n + 1.
        const int anOwner[] = {3, 3, 7};
        for (int n = 0; n < 3; ++n) {
            auto* pCastle = new CCastle();
            pCastle->m_nId = n + 1;
            pCastle->m_Position = CPt2i(150 * n + 75, 75);
            pCastle->m_pCampaign = &m_Data;
            pCastle->m_pNation = m_Data.m_NationList.FindByID(anOwner[n]);
            pCastle->m_Resource.m_nPopulation = 20000 * (n + 1);
            pCastle->m_Resource.m_nFoodMaxInventory = 5000;
            pCastle->m_Resource.m_dFoodProductionRate = 1000.0 * (n + 1);
            pCastle->m_nLoyalty = 40 + 20 * n;
            pCastle->m_pNation->m_Castles.Add(pCastle);
            // A new clan starts with a negative capital id, so the first castle added to it
            // becomes its capital: castle 1 for clan 3, castle 3 for clan 7. Castle 2 finds the id
            // already set and leaves it.
            if (pCastle->m_pNation->m_nCapitalId < 0) pCastle->m_pNation->m_nCapitalId = pCastle->m_nId;
            m_Data.m_CastleList.Add(pCastle);
            m_apCastle[n] = pCastle;
        }
        // People come after the castles because AddPerson reads the castle's clan and id. It does
        // not fill m_pGovernor, so that link is set by hand from the returned pointer.
        AddPerson(30, m_apCastle[0], JOB_RULER);
        AddPerson(70, m_apCastle[2], JOB_RULER);
        m_apCastle[1]->m_pGovernor = AddPerson(31, m_apCastle[1], JOB_GOVERNOR);
        AddPerson(32, m_apCastle[1], JOB_GENERAL);
        m_Data.m_LandPathMap.Init(600, 450, 150, 150, 2, true, 16);
        m_Data.m_InfluenceMap.Init(&m_Data.m_LandPathMap, &m_Data.m_NationList, &m_Data.m_CastleList);
        // Equal costs everywhere give a neutral start; a test that needs a near, far or foreign
        // cell overrides single entries. Cells are numbered row by row with four to a row, so
        // index 5 is cell (1, 1) and index 2 is cell (2, 0).
        for (int nCity = 0; nCity < 3; ++nCity)
            for (int nCell = 0; nCell < 12; ++nCell) m_Data.m_InfluenceMap.SetMoveCostByIndex(nCity, nCell, 10);
    }

    // Creates a person in the campaign and ties them to the castle in both directions, through
    // m_pCastle and through m_Residents. The castle must already have an owner, since its clan id
    // is copied and a ruler is also entered in the clan.
    CPerson* AddPerson(int nId, CCastle* pCastle, int nJob)
    {
        CPerson* pPerson = m_Data.CreateNewPerson(nId);
        pPerson->m_nJob = nJob;
        pPerson->m_nBirthYear = 1510;
        pPerson->m_nPoliticalSkill = 0;
        pPerson->m_nNationId = pCastle->GetNationID();
        pPerson->m_nBaseCastleId = pCastle->m_nId;
        pPerson->m_pCastle = pCastle;
        pCastle->m_Residents.Add(pPerson);
        if (nJob == JOB_RULER) pCastle->m_pNation->m_pRuler = pPerson;
        return pPerson;
    }

    CCampaignData m_Data;
    CCastle* m_apCastle[3] = {};
};

// Folds one value into a running digest by xor and then multiplication, so the order of values
// matters. Scaling by 1e6 and rounding first lets differences far below a millionth, such as
// floating-point noise, usually leave the digest unchanged. Overflow wraps, which is well defined
// for unsigned numbers.
uint64_t Mix(uint64_t h, double d)
{
    return (h ^ static_cast<uint64_t>(std::llround(d * 1e6))) * 1099511628211ULL;
}
} // namespace

TEST_F(CastleEconomyTest, WorkedNumbers)
{
    // Loyalty moves a quarter of the way to its target: 60 + (100 - 60) / 4 = 70. Further down, 0
    // towards 35 gives 8.75, which rounds to 9.
    EXPECT_EQ(CCastle::BlendLoyalty(60, 100), 70);
    EXPECT_EQ(CCastle::GetLoyaltyTarget(0.4, 1.1, 250000), 35) << "target 50, government below 0.5: 1.4 x 50 x 0.5";
    EXPECT_EQ(CCastle::BlendLoyalty(0, 35), 9);
    // The first two rows straddle a population limit: one more inhabitant, 30000 instead of 29999,
    // lowers the best target from 99 to 95. The row with both factors at 0 shows that the target
    // may fall to 0.
    const struct {
        double g, s;
        int nPopulation, nTarget;
    } targets[] = {{1.0, 1.0, 29999, 99}, {1.0, 1.0, 30000, 95}, {1.0, 0.0, 250000, 33}, {0.0, 0.0, 1000, 0},
                   {0.6, 0.2, 120000, 36}};
    for (const auto& c : targets)
        EXPECT_EQ(CCastle::GetLoyaltyTarget(c.g, c.s, c.nPopulation), c.nTarget) << c.g << " " << c.nPopulation;

    CCastle& castle = *m_apCastle[1];
    // Project 3 at level 0 still counts for 0.4 once complete and 0.2 before, while project 4 at
    // level 0 and progress 0 gives nothing. Project 1 gives 0.55 at half its maximum level and 1.0
    // at or above it.
    const struct {
        int nProject, nLevel, nProgress;
        double dFactor;
    } factors[] = {{3, 0, 100, 0.4}, {3, 0, 0, 0.2}, {1, 250, 100, 0.55}, {1, 600, 0, 1.0}, {4, 0, 0, 0.0}};
    for (const auto& c : factors) {
        castle.m_aImprovements[c.nProject].m_nCurLevel = c.nLevel;
        castle.m_aImprovements[c.nProject].m_nCurMaxLevel = 500;
        castle.m_aImprovements[c.nProject].m_nProgress = c.nProgress;
        EXPECT_NEAR(castle.GetProjectFactor(c.nProject), c.dFactor, 1e-12) << c.nProject << " " << c.nLevel;
    }
    // GetProjectFactor changes the castle as well as answering: the last row for project 1 stored
    // level 600, and the call wrote 500 back. This check therefore depends on the order of the
    // rows.
    EXPECT_EQ(castle.m_aImprovements[1].m_nCurLevel, 500) << "lowered to its maximum";
    castle.m_aImprovements[3].m_nBuildMonths = 4;
    EXPECT_EQ(castle.GetProjectCost(3), 800);
    EXPECT_EQ(CCastle::GetProjectMonthlyCost(6), 800);
    EXPECT_EQ(CCastle::GetProjectMonthlyCost(7), 0);

    // The stock starts 10 below 5000000 and the huge population with a full project 4 would add
    // more than that, so the result shows the upper limit rather than the growth.
    castle.m_nStock = 4999990;
    castle.m_Resource.m_nPopulation = 3000000;
    castle.m_aImprovements[4].m_nCurLevel = 500;
    castle.m_aImprovements[4].m_nCurMaxLevel = 500;
    castle.UpdateStock(1.0);
    EXPECT_EQ(castle.m_nStock, 5000000);
}

TEST_F(CastleEconomyTest, FoodTaxAndTheCapitalsGold)
{
    CCastle& capital = *m_apCastle[0];
    CCastle& other = *m_apCastle[1];
    CNation& clan = *capital.m_pNation;
    // A start value of -1 makes it visible that the capital's update replaces the tally instead of
    // adding to it. That is why the capital is updated before castle 2.
    clan.m_nTreasuryTally = -1;
    // Computer clans produce at 0.45: 450 and 900 food, tax 45 and 90.
    capital.UpdateFoodAndTax(1.0);
    EXPECT_EQ(capital.m_Resource.m_nGold, 45) << "the capital's own tax once";
    // The tax is a tenth of the food produced, half the clan's rate of 0.2: 900 x 0.1 = 90. It
    // shows in castle 2's own gold and is also added to the capital's, 45 + 90 = 135.
    other.UpdateFoodAndTax(1.0);
    EXPECT_EQ(other.m_Resource.m_nGold, 90);
    EXPECT_EQ(capital.m_Resource.m_nGold, 135);
    EXPECT_EQ(clan.m_nTaxIncomeTotal, 135);
    EXPECT_EQ(clan.m_nTreasuryTally, 45 + 45 + 90) << "set to the capital's gold, then the tax added";
    EXPECT_DOUBLE_EQ(other.m_dTaxShare, 0.1);

    // With no production there is neither new food nor tax, so any change in the following rows
    // comes from buying food with the capital's gold.
    other.m_Resource.m_dFoodProductionRate = 0.0;
    // One gold buys one unit of food, and buying stops once the capital is down to 9999. From
    // 10500 the whole shortage of 300 is bought; from 10100 it is 10100 - 9999 = 101; at 9999
    // nothing is bought.
    const struct {
        int nGold, nShort, nMoved;
    } purchases[] = {{10500, 300, 300}, {10100, 300, 101}, {9999, 300, 0}};
    for (const auto& c : purchases) {
        capital.m_Resource.m_nGold = c.nGold;
        // The shortage is measured against the store's maximum of 5000 set in SetUp.
        other.m_Resource.m_nFoodInventory = 5000 - c.nShort;
        other.UpdateFoodAndTax(1.0);
        EXPECT_EQ(other.m_Resource.m_nFoodInventory, 5000 - c.nShort + c.nMoved) << c.nGold;
        EXPECT_EQ(capital.m_Resource.m_nGold, c.nGold - c.nMoved);
    }

    other.m_nStateFlags = CCastle::STATE_BLOCKED;
    // A blockade leaves a tiny rate instead of zero, so 1000 food shrinks to 0.01.
    EXPECT_DOUBLE_EQ(other.GetProductionRate(3), 0.00001);
    other.m_Resource.m_dFoodProductionRate = 1000.0;
    other.m_Resource.m_nGold = 0;
    other.UpdateFoodAndTax(1.0);
    EXPECT_EQ(other.m_Resource.m_nGold, 0) << "a blocked castle pays no tax";
    other.m_nStateFlags = 0;
    other.m_bInRevolt = 1;
    other.m_Resource.m_dAshigaruProductionRate = 100;
    other.m_Resource.m_nAshigaruMaxInventory = 1000;
    // The store is still below its maximum of 5000 after the last purchase row, so an unchanged
    // amount really means that nothing was produced, not that there was no room.
    const int nFood = other.m_Resource.m_nFoodInventory;
    other.UpdateFoodAndTax(1.0);
    other.UpdateTroopProduction();
    EXPECT_EQ(other.m_Resource.m_nFoodInventory, nFood) << "no food in revolt";
    EXPECT_GT(other.m_Resource.m_nAshigaruInventory, 0) << "but troops";
}

TEST_F(CastleEconomyTest, ReligionSharesStayWithinBoundsAndSumToOne)
{
    CCastle& castle = *m_apCastle[0];
    // In the first row the share rises from 0.5 to 0.6 and the other two divide the remaining 0.4
    // in their old proportion of 3 to 2, giving 0.24 and 0.16. In the third row both others are 0,
    // so there is no proportion to keep and the freed 0.5 is split equally. Changes of 10.0 and
    // -3.0 are far out of range and stop at 1 and 0.
    const struct {
        double adBefore[3];
        int nIndex;
        double dChange;
        double adAfter[3];
    } cases[] = {{{0.5, 0.3, 0.2}, 0, 0.2, {0.6, 0.24, 0.16}},
                 {{0.5, 0.3, 0.2}, 1, 10.0, {0.0, 1.0, 0.0}},
                 {{0.0, 0.0, 1.0}, 2, -0.5, {0.25, 0.25, 0.5}},
                 {{0.0, 0.0, 1.0}, 2, 0.5, {0.0, 0.0, 1.0}},
                 {{0.2, 0.3, 0.5}, 1, -3.0, {0.2 / 0.7, 0.0, 0.5 / 0.7}}};
    for (const auto& c : cases) {
        for (int n = 0; n < 3; ++n) castle.m_adReligionShare[n] = c.adBefore[n];
        castle.AdjustReligionShare(c.nIndex, c.dChange);
        double dSum = 0;
        for (int n = 0; n < 3; ++n) {
            EXPECT_NEAR(castle.m_adReligionShare[n], c.adAfter[n], 1e-12) << c.nIndex << " " << c.dChange;
            dSum += castle.m_adReligionShare[n];
        }
        EXPECT_NEAR(dSum, 1.0, 1e-12);
    }
    // This reads the shares left by the last row, so it must stay directly after the loop. With
    // all shares at 0, which breaks the rule that they sum to one, the factor rests at 0.5.
    EXPECT_EQ(castle.GetReligionFactor(), 1.0);
    for (double& d : castle.m_adReligionShare) d = 0;
    EXPECT_EQ(castle.GetReligionFactor(), 0.5);
}

TEST_F(CastleEconomyTest, UnrestGrowsDecaysAndBreaksOut)
{
    CCastle& castle = *m_apCastle[2];
    castle.m_Resource.m_nPopulation = 100;
    // Full loyalty adds no unrest and loyalty 0 adds 14, which policy bit 0x80000 reduces to 8.
    // None of these rows may touch the random stream, because an extra draw would shift the
    // results of whatever draws next.
    const struct {
        int nLoyalty, nPolicy, nUnrest, nDraws;
    } cases[] = {{100, 0, 0, 0}, {0, 0, 14, 0}, {0, 0x80000, 8, 0}};
    for (const auto& c : cases) {
        castle.m_nUnrest = 0;
        castle.m_nLoyalty = c.nLoyalty;
        castle.m_nPolicyFlags = c.nPolicy;
        const int nBefore = MATH_GetRandomDrawCount();
        castle.UpdateUnrest();
        EXPECT_EQ(castle.m_nUnrest, c.nUnrest) << c.nLoyalty << " " << c.nPolicy;
        EXPECT_EQ(MATH_GetRandomDrawCount() - nBefore, c.nDraws);
    }
    castle.m_nPolicyFlags = 0;
    // At loyalty 100 the castle adds no unrest of its own, as the first row showed, which leaves
    // the regional share and the decay as the only changes: 44 + 8 = 52, then 52 - 3 = 49.
    castle.m_nLoyalty = 100;
    castle.m_nUnrest = 44; // its own unrest counts among its region's: 44 + 8, then 49 after the decay
    int nBefore = MATH_GetRandomDrawCount();
    castle.UpdateUnrest();
    EXPECT_EQ(castle.m_nUnrest, 49);
    EXPECT_EQ(MATH_GetRandomDrawCount(), nBefore);
    // The outbreak is a roll of the dice, so several turns may pass. Unrest is put back to 100
    // before each try because an update changes it, and the limit of 40 turns makes a missing
    // outbreak fail at the assertion below instead of looping forever.
    for (int nTurn = 0; nTurn < 40 && !castle.m_bInRevolt; ++nTurn) {
        castle.m_nUnrest = 100;
        castle.UpdateUnrest();
    }
    ASSERT_TRUE(castle.m_bInRevolt);
    EXPECT_TRUE(castle.IsNearRevolt());
    // In revolt: no growth, the unused draw, the leaders' popularity, and the end roll below 30.
    const int nPopularity = castle.m_pNation->m_pRuler->m_nPopularity;
    castle.m_nUnrest = 0;
    nBefore = MATH_GetRandomDrawCount();
    castle.UpdateUnrest();
    EXPECT_EQ(MATH_GetRandomDrawCount() - nBefore, 2);
    EXPECT_FALSE(castle.m_bInRevolt) << "unrest 0 ends it with certainty";
    EXPECT_LT(castle.m_pNation->m_pRuler->m_nPopularity, nPopularity);
}

TEST_F(CastleEconomyTest, CastlesWithoutOwnerSkipTheOwnersSteps)
{
    // This castle has no clan. Its loyalty of 0 would breed unrest and its 1000 food would bring
    // tax under an owner, so the zeros at the end show that those steps were skipped, and that the
    // list passes got through without following the null owner.
    CCastle* pLoose = new CCastle();
    pLoose->m_nId = 9;
    pLoose->m_pCampaign = &m_Data;
    pLoose->m_nLoyalty = 0;
    pLoose->m_Resource.m_dFoodProductionRate = 1000;
    m_Data.m_CastleList.Add(pLoose);
    m_Data.m_CastleList.UpdateFoodAndTax(-1, 1.0);
    m_Data.m_CastleList.UpdateTurn(-1, 1.0);
    EXPECT_EQ(pLoose->m_nLoyalty, 0);
    EXPECT_EQ(pLoose->m_nUnrest, 0);
    EXPECT_EQ(pLoose->m_Resource.m_nGold, 0);
}

TEST_F(CastleEconomyTest, ConstructionAndResidentUpdates)
{
    CCastle& castle = *m_apCastle[1];
    castle.m_aImprovements[3].m_bUnderConstruction = true;
    // Months count from 0, so from month 8 of 1549 to month 0 of 1550 is 4 months. Of 6 months'
    // work that is 66.7 percent, cut to 66.
    castle.m_aImprovements[3].m_StartMonth = CDate(1549, 8);
    castle.m_aImprovements[3].m_nBuildMonths = 6;
    castle.m_aImprovements[0].m_bUnderConstruction = true;
    // A build time of 0 would be a zero divisor in the progress sum; such a project instead counts
    // as finished at the first update.
    castle.m_aImprovements[0].m_nBuildMonths = 0;
    castle.UpdateConstruction();
    EXPECT_EQ(castle.m_aImprovements[3].m_nProgress, 66);
    EXPECT_EQ(castle.m_aImprovements[0].m_nProgress, 100);
    EXPECT_EQ(castle.m_Resource.m_nImprovementDone0, 1);
    EXPECT_FALSE(castle.m_aImprovements[0].m_bUnderConstruction);
    // Six months have now passed since the start, exactly the build time, and that is enough to
    // finish.
    m_Data.m_CampaignMonth = CDate(1550, 2);
    castle.UpdateConstruction();
    EXPECT_EQ(castle.m_Resource.m_nImprovementDone3, 1);

    // The governor's steadiness steers the general's chance: at 50 the value is 0 and nothing is
    // rolled, at 100 it is high enough for a roll.
    castle.m_pGovernor->m_nSteadiness = 50;
    int nBefore = MATH_GetRandomDrawCount();
    castle.UpdateResidentFidelity();
    EXPECT_EQ(MATH_GetRandomDrawCount(), nBefore) << "fidelity value 0";
    castle.m_pGovernor->m_nSteadiness = 100;
    CPerson* pGeneral = castle.m_Residents.FindById(32);
    pGeneral->m_nSteadiness = 50;
    nBefore = MATH_GetRandomDrawCount();
    castle.UpdateResidentFidelity();
    const int nDraws = MATH_GetRandomDrawCount() - nBefore;
    // Either outcome of the first roll is accepted, so this does not depend on the seed. The
    // general's gain of one point must then agree with the number of draws seen.
    EXPECT_TRUE(nDraws == 1 || nDraws == 2);
    EXPECT_EQ(pGeneral->m_nSteadiness, nDraws == 2 ? 51 : 50) << "the second draw only after the first passes";
}

// One season's passes from a fixed seed; the digest of the castles' fields afterwards.
static uint64_t RunSeason(CCampaignData& data, CCastle* apCastle[3], bool bNearbyLists)
{
    // The nearby lists may save work but must not alter a result, so both callers expect the same
    // digest and the same number of draws.
    if (bNearbyLists) data.m_CastleList.BuildNearbyLists();
    // High unrest with no loyalty in castle 1 and another religion in castle 3 bring the unrest
    // and religion rules into play, which a quiet season would barely touch.
    apCastle[0]->m_nUnrest = 60;
    apCastle[0]->m_nLoyalty = 0;
    apCastle[2]->m_nReligion = 2;
    // Seeding again here, after the lists are built, keeps draws made during the setup from
    // shifting the season. The three passes below must keep their order, since the later ones work
    // on what the earlier ones left and share the stream.
    MATH_SeedRandom(RAND_STREAM_MAIN, 7);
    data.m_CastleList.UpdateFoodAndTax(-1, 1.0);
    data.m_CastleList.UpdateTurn(-1, 1.0);
    data.m_CastleList.UpdateConstruction();
    uint64_t h = 1469598103934665603ULL;
    // The order of the castles and of the fields is part of the digest. Adding, dropping or moving
    // a field changes the expected number even when the rules stay the same.
    for (const CCastle* p : data.m_CastleList) {
        for (double d : p->m_adReligionShare) h = Mix(h, d);
        for (int n : {p->m_nLoyalty, p->m_nUnrest, int(p->m_bInRevolt), p->m_nStock, p->m_Resource.m_nGold,
                      p->m_Resource.m_nFoodInventory, p->m_Resource.m_nAshigaruInventory, p->m_nReligion})
            h = Mix(h, n);
    }
    return h;
}

TEST_F(CastleEconomyTest, OneSeasonOverThreeCastlesIsPinned)
{
    // The same digest stands in the next test as well, so a deliberate change of the rules means
    // renewing both.
    EXPECT_EQ(RunSeason(m_Data, m_apCastle, true), 4266793839502764881u);
    // The digest alone could miss a draw whose result is thrown away; the count catches it.
    EXPECT_EQ(MATH_GetRandomDrawCount(), 29);
}

TEST_F(CastleEconomyTest, NearbyListsChangeNothing)
{
    EXPECT_EQ(RunSeason(m_Data, m_apCastle, false), 4266793839502764881u);
    EXPECT_EQ(MATH_GetRandomDrawCount(), 29);
}

TEST_F(CastleEconomyTest, NearbyArmiesAndTheThreatRatio)
{
    CCastle& castle = *m_apCastle[0];
    castle.m_Resource.m_nAshigaruInventory = 200;
    // The garrison counts as the strength the ruler living there gives its 200 ashigaru.
    const int nGarrison = m_Data.m_PersonList.FindById(30)->GetUnitStrength(0, 200);
    ASSERT_EQ(castle.GetGarrisonCount(0), nGarrison);
    // Values of -1 show that the call writes both results even when there is no hostile army.
    int h = -1;
    int f = -1;
    EXPECT_DOUBLE_EQ(castle.GetThreatRatio(2, &h, &f), nGarrison) << "no hostile army: the friendly strength alone";
    EXPECT_EQ(h, 0);
    // Passing 1 instead of 2 reports the hostile strength as 1 when there is none, while the ratio
    // stays the same: the friendly strength divided by 1.
    EXPECT_DOUBLE_EQ(castle.GetThreatRatio(1, &h, &f), nGarrison);
    EXPECT_EQ(h, 1);
    // Builds an army of one general with 80 soldiers. Position and destination are given apart,
    // because a friendly army is listed by where it is going and a hostile one by how near it
    // stands.
    auto addArmy = [&](CCastle* pHome, CPt2i position, CPt2i destination, int nPersonId) {
        CWorldArmy* pArmy = m_Data.CreateNewWorldArmy(-1);
        pArmy->m_pBaseCastle = pHome;
        pArmy->m_Position = position;
        pArmy->m_ptDestination = destination;
        CPerson* pGeneral = AddPerson(nPersonId, pHome, JOB_GENERAL);
        pGeneral->m_nUnitType = 0;
        pGeneral->m_nSoldiers = 80;
        pArmy->AddPerson(pGeneral, true, false);
        return pArmy;
    };
    // For castle 1 this puts cell (1, 1) at 50 x 16 = 800. Other cells keep 10 x 16 = 160, within
    // the limit of 300, and its own cell costs nothing.
    m_Data.m_InfluenceMap.SetMoveCostByIndex(0, 5, 50);
    m_Data.m_InfluenceMap.SetMoveCostByIndex(0, 0, 0);
    CWorldArmy* pComing = addArmy(m_apCastle[1], CPt2i(75, 225), CPt2i(75, 75), 40);
    CWorldArmy* pPassing = addArmy(m_apCastle[1], CPt2i(75, 225), CPt2i(375, 75), 41);
    CWorldArmy* pEnemy = addArmy(m_apCastle[2], CPt2i(375, 75), CPt2i(375, 75), 42);
    CWorldArmy* pFarEnemy = addArmy(m_apCastle[2], CPt2i(225, 225), CPt2i(225, 225), 43);
    // The war has to be declared before the refresh, because hostility decides which list an army
    // enters.
    castle.m_pNation->m_Enemies.Insert(7);
    castle.RefreshNearbyArmies(1);
    // Two friendly armies stand in the same cell, but the one marching on to x = 375 is in neither
    // list and adds nothing to the friendly strength below.
    ASSERT_EQ(castle.m_ArmiesC.size(), 1u);
    EXPECT_EQ(castle.m_ArmiesC.GetFirst(), pComing);
    ASSERT_EQ(castle.m_ArmiesB.size(), 1u) << "cell (1, 1) costs 50 x 16, beyond 300";
    EXPECT_EQ(castle.m_ArmiesB.GetFirst(), pEnemy);
    (void)pPassing;
    (void)pFarEnemy;
    const int nHostile = pEnemy->GetStrength(true, true);
    ASSERT_GT(nHostile, 0);
    const int nFriendly = nGarrison + pComing->GetStrength(true, true);
    EXPECT_DOUBLE_EQ(castle.GetThreatRatio(2, &h, &f), static_cast<double>(nFriendly) / nHostile);
    EXPECT_EQ(h, nHostile);
    EXPECT_EQ(f, nFriendly);
    CCastleList threatened;
    m_Data.m_CastleList.CollectThreatened(threatened, 5);
    ASSERT_EQ(threatened.size(), 1u) << "only castle 1 has a hostile army near";
    CCastleList byArmies;
    // The limits are an upper and a lower strength. At nHostile + 1 castle 1 qualifies; at exactly
    // nHostile it no longer does.
    m_Data.m_CastleList.CollectByNearbyArmies(byArmies, false, nHostile + 1, 0);
    EXPECT_EQ(byArmies.size(), 1u);
    // Collecting adds to the list, so it is emptied between the two calls. The castles themselves
    // stay alive and are used again below.
    byArmies.Clear(false);
    m_Data.m_CastleList.CollectByNearbyArmies(byArmies, false, nHostile, 0);
    EXPECT_TRUE(byArmies.empty()) << "strictly between";
    m_Data.m_InfluenceMap.ComputeNearestCities();
    const CWorldArmy* pNearest = m_Data.m_CastleList.FindNearestArmy(CPt2i(75, 75), m_Data.m_ArmyList, -1,
                                                                      castle.m_pNation, 0x1, 300, 1000);
    EXPECT_EQ(pNearest, pEnemy) << "the first enemy at the lowest cost";
    // The enemy's cell costs 10 x 16 = 160, so a limit of 159 just leaves it out.
    EXPECT_EQ(m_Data.m_CastleList.FindNearestArmy(CPt2i(75, 75), m_Data.m_ArmyList, -1, castle.m_pNation, 0x1, 300,
                                                  159),
              nullptr);
    // This comes last because the checks above need castle 3 to have its owner.
    m_apCastle[2]->m_pNation = nullptr;
    m_apCastle[2]->RefreshNearbyArmies(1);
    EXPECT_TRUE(m_apCastle[2]->m_ArmiesB.empty() && m_apCastle[2]->m_ArmiesC.empty()) << "no owner";
}

TEST_F(CastleEconomyTest, TradeAlongRoutesAndAcrossWar)
{
    CWrldInfluenceMap& map = m_Data.m_InfluenceMap;
    // The route between castles 1 and 2 is made to run on to castle 3's cell, two steps in all, so
    // that a later war with clan 7 can affect its second step. It is stored in one direction and
    // gives the same length from either end.
    CPt2iList route;
    route.push_back(CPt2i(75, 75));
    route.push_back(CPt2i(225, 75));
    route.push_back(CPt2i(375, 75));
    map.SetRoute(0, 1, &route);
    map.ComputeNearestCities();
    for (int x = 0; x < 3; ++x) m_Data.m_LandPathMap.SetCell(CPt2i(x, 0), 4);
    CCastle& a = *m_apCastle[0];
    CCastle& b = *m_apCastle[1];
    const double dStep = 16 * m_Data.m_LandPathMap.GetStepCost(CPt2i(0, 0), CPt2i(1, 0));
    EXPECT_DOUBLE_EQ(a.GetTradeRouteLength(&b), 2 * dStep);
    EXPECT_DOUBLE_EQ(b.GetTradeRouteLength(&a), 2 * dStep);
    EXPECT_EQ(a.GetTradeIncome(), 0) << "no market built";
    a.m_aImprovements[1].m_nProgress = 100;
    b.m_aImprovements[1].m_nProgress = 100;
    // The populations are large enough for 0.066 of the smaller output to round to more than 0.
    // The two assertions below secure this and a short route, so that the trade value is not
    // compared with an accidental 0.
    a.m_Resource.m_nPopulation = b.m_Resource.m_nPopulation = 2000000;
    const double dMine = a.GetPopulation() * a.UpdateOutputRate();
    const double dTheirs = b.GetPopulation() * b.UpdateOutputRate();
    ASSERT_LE(2 * dStep, 200.0);
    ASSERT_GT(MATH_Round(std::min(dMine, dTheirs) * 0.066), 0);
    EXPECT_EQ(a.GetTradeValue(&b), MATH_Round(std::min(dMine, dTheirs) * 0.066)) << "t = min(0.066, 0.7)";
    EXPECT_EQ(a.GetTradeValue(&a), 0);
    EXPECT_EQ(a.GetTradeIncome(), a.GetTradeValue(&b)) << "castle 3 has no market and no treaty";
    // Cell (2, 0) belongs to castle 3's city; a war with its clan makes that step a million times dearer.
    map.SetMoveCostByIndex(2, 2, 1);
    map.ComputeNearestCities();
    a.m_pNation->m_Enemies.Insert(7);
    EXPECT_DOUBLE_EQ(a.GetTradeRouteLength(&b), 2 * dStep) << "a route is walked once per turn";
    // A turn lasts three months, and moving the date on by that much makes the stored length
    // stale. The second step then counts a million times, which is too far for any trade, so the
    // value drops to 0.
    m_Data.m_CampaignMonth = CDate(m_Data.m_CampaignMonth.GetYear(), m_Data.m_CampaignMonth.GetMonth() + 3);
    EXPECT_DOUBLE_EQ(a.GetTradeRouteLength(&b), dStep + dStep * 1000000) << "the next turn";
    EXPECT_EQ(a.GetTradeValue(&b), 0);
}

TEST_F(CastleEconomyTest, ProblemFlagsWithZeroDivisors)
{
    CCastle& castle = *m_apCastle[1];
    CPerson* pAdviser = castle.m_pGovernor;
    // Without an adviser the flags come back exactly as they were passed in.
    EXPECT_EQ(castle.GetProblemFlags(nullptr, 0x12345), 0x12345);
    castle.m_Resource.m_nFoodInventory = 1000;
    castle.m_Resource.m_nGold = 0;
    castle.m_nLoyalty = 40;
    castle.m_dLoyaltyGovernment = 0.9;
    castle.m_dLoyaltyOrder = 0.6;
    castle.m_dLoyaltyFaith = 0.4;
    for (CCastleImprovement& project : castle.m_aImprovements) project.m_nLevel = 0;
    // Food 1000 x 0.004 = 4; no garrison reserve and no building levels: those bits stay clear.
    const int nFlags = castle.GetProblemFlags(pAdviser, 0x40 | 0x20 | 0x80 | 0x1000);
    EXPECT_EQ(nFlags & 0x10, 0);
    EXPECT_EQ(nFlags & 0x20, 0);
    EXPECT_EQ(nFlags & 0x80, 0);
    EXPECT_EQ(nFlags & (0x40 | 0x1000), 0x40 | 0x1000) << "bits outside the problems pass through";
    EXPECT_EQ(nFlags & 0xE00, 0x200 | 0x800);
    // A tenth of the food gives 100 x 0.004 = 0.4, which raises the food bit; the 4 from before
    // did not.
    castle.m_Resource.m_nFoodInventory = 100;
    EXPECT_EQ(castle.GetProblemFlags(pAdviser, 0) & 0x10, 0x10);
}

using WorldArmyMoveTest = CastleEconomyTest;

// The alias gives these tests a suite name of their own while they run on the same fixture of
// castles, clans and people.
TEST_F(WorldArmyMoveTest, PathCostsReachAndDestinations)
{
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) m_Data.m_LandPathMap.SetCell(CPt2i(x, y), 4);
    m_Data.m_InfluenceMap.SetMoveCostByIndex(2, 2, 1); // cell (2, 0) goes to castle 3's clan
    m_Data.m_InfluenceMap.ComputeNearestCities();
    auto newArmy = [&](CCastle* pHome, CPt2i position) {
        CWorldArmy* pArmy = m_Data.CreateNewWorldArmy(-1);
        pArmy->m_pBaseCastle = pHome;
        pArmy->m_pCampaign = &m_Data;
        pArmy->m_pGrid = &m_Data.m_LandPathMap;
        pArmy->m_Position = position;
        return pArmy;
    };
    CWorldArmy* pArmy = newArmy(m_apCastle[0], CPt2i(75, 75));
    // Both paths are a single step over equal ground. The second costs twice as much because it
    // enters the land of another clan, although there is no war yet.
    const struct {
        CPt2i from, to;
        double dCost;
    } paths[] = {{{75, 75}, {225, 75}, 4 * 16 / 15.0}, {{225, 75}, {375, 75}, 2 * 4 * 16 / 15.0}};
    for (const auto& c : paths) {
        pArmy->m_Path.clear();
        pArmy->m_Path.push_back(c.from);
        pArmy->m_Path.push_back(c.to);
        EXPECT_NEAR(pArmy->GetPathCost(), c.dCost, 1e-9);
    }
    CWorldArmy* pEnemy = newArmy(m_apCastle[2], CPt2i(375, 75));
    m_apCastle[2]->m_pNation->m_Enemies.Insert(3);
    m_apCastle[0]->m_pNation->m_Enemies.Insert(7);
    // The reach map goes from cell index to cost, here cell (2, 0) at cost 3. Together with the
    // war declared on both sides it raises the factor of the step from 2 to 8.
    pEnemy->m_ReachMap.Set(2, 3);
    EXPECT_NEAR(pArmy->GetPathCost(), 8 * 4 * 16 / 15.0, 1e-9) << "a step that an enemy reaches, in enemy land";
    pArmy->m_Path.clear();
    EXPECT_EQ(pArmy->GetPathCost(), 0.0);

    // The entry packs another number above the lowest 14 bits, which hold the cost of 5. Reading
    // the whole value as a cost would put the cell far out of reach, even for a fortified army.
    pEnemy->m_ReachMap.Set(5, (4 << 14) | 5);
    EXPECT_FALSE(pEnemy->IsWithinReach(CPt2i(75, 75))) << "a cell absent from the reach map";
    EXPECT_TRUE(pEnemy->IsWithinReach(CPt2i(375, 75))) << "cost 3";
    EXPECT_FALSE(pEnemy->IsWithinReach(CPt2i(225, 225))) << "cost 5, not fortified";
    pEnemy->m_bFortified = 1;
    EXPECT_TRUE(pEnemy->IsWithinReach(CPt2i(225, 225)));
    CWorldArmyList reaching;
    EXPECT_TRUE(pArmy->FindEnemyArmiesReaching(CPt2i(375, 75), reaching));
    EXPECT_EQ(reaching.size(), 1u);

    CCastle& home = *m_apCastle[1];
    pArmy->SetDestination(home.GetPosition(), &home);
    pArmy->SetDestination(home.GetPosition(), &home);
    EXPECT_EQ(home.m_ArmiesC.size(), 1u) << "once";
    EXPECT_TRUE(home.m_ArmiesB.empty());
    EXPECT_EQ(pArmy->m_nTargetCastleId, home.m_nId);
    // The enemy now stands in castle 2's cell, and setting its destination enters it in the
    // hostile list at once, without a refresh.
    pEnemy->m_Position = CPt2i(225, 75);
    pEnemy->SetDestination(home.GetPosition(), &home);
    EXPECT_EQ(home.m_ArmiesC.size(), 1u) << "an enemy is never listed as coming";
    EXPECT_EQ(home.m_ArmiesB.GetFirst(), pEnemy);
    CWorldArmy* pNeutral = newArmy(m_apCastle[2], CPt2i(225, 75));
    // With the wars ended, an army of clan 7 is neither friend nor enemy and enters neither list.
    // The former enemy stays in m_ArmiesB, since ending a war does not rebuild the lists, so the
    // size is still 1.
    m_apCastle[2]->m_pNation->m_Enemies.Clear();
    m_apCastle[0]->m_pNation->m_Enemies.Clear();
    pNeutral->SetDestination(home.GetPosition(), &home);
    EXPECT_EQ(home.m_ArmiesB.size(), 1u);
    EXPECT_EQ(home.m_ArmiesC.size(), 1u);
}

TEST_F(WorldArmyMoveTest, FortifyingAndBreakingCamp)
{
    CWorldArmy* pArmy = m_Data.CreateNewWorldArmy(-1);
    pArmy->m_pBaseCastle = m_apCastle[1];
    pArmy->m_pCampaign = &m_Data;
    pArmy->m_pGrid = &m_Data.m_LandPathMap;
    pArmy->m_Position = CPt2i(100, 100);
    pArmy->m_ptDestination = CPt2i(500, 100);
    // A countdown above 0 stands for a recent move and forbids digging in. One tick brings it from
    // 1 to 0, after which the same call succeeds, with the works starting at 0.
    pArmy->m_nFortifyCountdown = 1;
    EXPECT_FALSE(pArmy->Fortify()) << "just moved";
    EXPECT_EQ(pArmy->m_ptDestination, pArmy->m_Position) << "but it stops";
    pArmy->TickFortifyCountdown();
    EXPECT_TRUE(pArmy->Fortify());
    EXPECT_EQ(pArmy->m_dFortifyProgress, 0.0);
    EXPECT_FALSE(pArmy->MarchToCastle(m_apCastle[0])) << "the turn is spent breaking camp";
    EXPECT_FALSE(pArmy->m_bFortified);
    EXPECT_EQ(pArmy->m_ptDestination, pArmy->m_Position);
    // Camp was broken by the order before, so this one takes effect at once. Unfortify then
    // returns false because there is nothing left to break.
    EXPECT_TRUE(pArmy->GoHome());
    EXPECT_EQ(pArmy->m_ptDestination, m_apCastle[1]->GetPosition());
    EXPECT_FALSE(pArmy->Unfortify());
}

TEST_F(WorldArmyMoveTest, SupplyCastlesPreferDefensiveStoresOfTheOwnClanThatAreNotThreatened)
{
    // Cell 3 lies beyond the reach of castles 1 and 2, cell 0 (castle 1's) beyond that of castle 2.
    for (int nCity : {0, 1}) m_Data.m_InfluenceMap.SetMoveCostByIndex(nCity, 3, 5000);
    m_Data.m_InfluenceMap.SetMoveCostByIndex(1, 0, 5000);
    m_Data.m_InfluenceMap.ComputeNearestCities();
    CWorldArmy* pArmy = m_Data.CreateNewWorldArmy(-1);
    pArmy->m_pBaseCastle = m_apCastle[0];
    pArmy->m_pCampaign = &m_Data;
    // From this cell castles 1 and 2 cost the same, so the choice between them rests on policy,
    // food and threat, and after that on the order of the list.
    pArmy->m_Position = CPt2i(375, 75);
    // The enemy's castle 3 is as near and far richer; it is never a candidate.
    m_apCastle[2]->m_Resource.m_nFoodInventory = 9000;
    m_apCastle[2]->m_Resource.m_nAshigaruInventory = 1000;
    m_apCastle[0]->m_pNation->m_Enemies.Insert(7);
    m_apCastle[2]->m_pNation->m_Enemies.Insert(3);
    CWorldArmy* pEnemy = m_Data.CreateNewWorldArmy(-1);
    pEnemy->m_pBaseCastle = m_apCastle[2];
    pEnemy->m_pCampaign = &m_Data;
    CPerson* pGeneral = AddPerson(71, m_apCastle[2], JOB_GENERAL);
    pGeneral->m_nUnitType = 1;
    // A force this large outweighs a garrison of 1000 ashigaru, so its position alone decides
    // whether castle 1 is under threat.
    pGeneral->m_nSoldiers = 5000;
    pEnemy->AddPerson(pGeneral, true, false);
    constexpr int DEFENSIVE = 0x2;
    // The rows go down the order of preference. The limits are strict: a store of exactly 200 is
    // not enough. In the third row castle 2 holds three times as much food and still loses,
    // because without the policy the distance decides and not the amount.
    const struct {
        int anPolicy[2], anFood[2];
        bool bEnemyAtCastle1;
        int nRange, nChosen; // castle 1 or 2, 0 for none
        const char* szWhy;
    } cases[] = {
        {{0, DEFENSIVE}, {600, 300}, false, 3, 2, "a defensive store above 200 before any other"},
        {{DEFENSIVE, DEFENSIVE}, {300, 600}, false, 3, 2, "above 500 before above 200"},
        {{0, 0}, {300, 900}, false, 3, 1, "otherwise the nearest above 200: the first of equal costs"},
        {{DEFENSIVE, 0}, {600, 300}, true, 3, 2, "a castle under threat is passed over"},
        {{0, 0}, {200, 150}, false, 3, 0, "no store above 200"},
        {{DEFENSIVE, DEFENSIVE}, {600, 600}, false, 0, 0, "no castle within the range"},
    };
    for (const auto& c : cases) {
        for (int n = 0; n < 2; ++n) {
            m_apCastle[n]->m_nPolicyFlags = c.anPolicy[n];
            m_apCastle[n]->m_Resource.m_nFoodInventory = c.anFood[n];
            m_apCastle[n]->m_Resource.m_nAshigaruInventory = 1000;
        }
        // When it is not at castle 1 the enemy waits in cell 3, which was made too costly to reach
        // from castles 1 and 2. Its destination is set as well, so that it does not count as
        // marching on either.
        pEnemy->m_Position = pEnemy->m_ptDestination = c.bEnemyAtCastle1 ? CPt2i(75, 75) : CPt2i(525, 75);
        // A successful search overwrites target and destination. Putting both back to the army's
        // own position keeps one row's choice from passing for the next one's, and shows that a
        // failed search leaves them alone.
        pArmy->m_ptTarget = pArmy->m_ptDestination = pArmy->m_Position;
        EXPECT_EQ(pArmy->FindSupplyCastle(c.nRange), c.nChosen != 0) << c.szWhy;
        const CPt2i expected = c.nChosen ? m_apCastle[c.nChosen - 1]->GetPosition() : pArmy->m_Position;
        EXPECT_EQ(pArmy->m_ptDestination, expected) << c.szWhy;
        EXPECT_EQ(pArmy->m_ptTarget, expected) << c.szWhy;
    }
}

TEST_F(WorldArmyMoveTest, ReligiousUprisingsDrawOncePerCastle)
{
    m_Data.m_InfluenceMap.ComputeNearestCities();
    CNation* pReligious = m_Data.CreateNewNation(2);
    CNation& clan = *m_apCastle[0]->m_pNation;
    CWorldArmy* pArmy = m_Data.CreateNewWorldArmy(-1);
    pArmy->m_pBaseCastle = m_apCastle[0];
    pArmy->m_pCampaign = &m_Data;
    pArmy->m_Position = CPt2i(375, 75);
    // These start values differ from what the calls should write, so an output that was left
    // untouched would be noticed.
    int nLost = -1;
    double dLoss = -1;
    double dRatio = -1;
    bool bWins = true;
    int nBefore = MATH_GetRandomDrawCount();
    EXPECT_FALSE(pArmy->CheckReligiousUprising(&nLost, &dLoss, &dRatio, &bWins)) << "not at war with the believers";
    EXPECT_EQ(MATH_GetRandomDrawCount(), nBefore);
    EXPECT_EQ(dLoss, 0.0);
    clan.m_Enemies.Insert(2);
    pReligious->m_Enemies.Insert(3);
    // With no believers nothing can rise, yet each castle still takes its draw. That keeps the
    // number of draws independent of the religion shares.
    for (CCastle* pCastle : m_apCastle) pCastle->m_adReligionShare[1] = 0.0;
    nBefore = MATH_GetRandomDrawCount();
    EXPECT_FALSE(pArmy->CheckReligiousUprising(&nLost, &dLoss, &dRatio, &bWins));
    EXPECT_EQ(MATH_GetRandomDrawCount(), nBefore + 3) << "one draw per castle";
    // Castle 3's believers (clan 7, at war with the army's clan) rise against an army without strength.
    m_apCastle[2]->m_adReligionShare[1] = 1.0;
    clan.m_Enemies.Insert(7);
    m_apCastle[2]->m_pNation->m_Enemies.Insert(3);
    // The army is entered by hand in clan 7's assessment, because this test runs no pass that
    // would fill it.
    m_apCastle[2]->m_pNation->m_Assessment.m_FirstArmies.Add(pArmy);
    EXPECT_TRUE(pArmy->CheckReligiousUprising(&nLost, &dLoss, &dRatio, &bWins));
    EXPECT_EQ(nLost, 0);
    EXPECT_EQ(dLoss, 0.0) << "no strength, nothing lost";
    EXPECT_FALSE(bWins);
    CPerson* pGeneral = AddPerson(50, m_apCastle[0], JOB_GENERAL);
    pGeneral->m_nUnitType = 1;
    pGeneral->m_nSoldiers = 80;
    pArmy->AddPerson(pGeneral, true, false);
    EXPECT_TRUE(pArmy->CheckReligiousUprising(&nLost, &dLoss, &dRatio, &bWins));
    // Once the army has strength the exact loss depends on the draws, so only the bounds are
    // checked: a loss between 0 and 1 and a ratio of at least 0.05.
    EXPECT_GE(dLoss, 0.0);
    EXPECT_LE(dLoss, 1.0);
    EXPECT_GE(dRatio, 0.05);
    // Taking the army out of the list does not destroy it, as the same pointer is put back at the
    // front straight away.
    m_Data.m_ArmyList.Remove(pArmy);
    m_Data.m_ArmyList.AddFront(pArmy);
    m_Data.m_ArmyList.SortByStrength();
    EXPECT_EQ(m_Data.m_ArmyList.GetFirst(), pArmy);
    CWorldArmyList atSea;
    m_Data.m_ArmyList.CollectAtSea(atSea);
    EXPECT_TRUE(atSea.empty());
    // The kind alone decides whether an army counts as being at sea; its position on land has not
    // changed.
    pArmy->m_nKind = CWorldArmy::KIND_FLEET;
    m_Data.m_ArmyList.CollectAtSea(atSea);
    EXPECT_EQ(atSea.size(), 1u);
}

TEST_F(WorldArmyMoveTest, NearbyArmiesLeaveOutAnArmyPursuedByAsManyAsTheLimit)
{
    m_Data.m_InfluenceMap.ComputeNearestCities();
    CCastle& castle = *m_apCastle[0];
    CWorldArmy* pTarget = m_Data.CreateNewWorldArmy(-1);
    pTarget->m_pBaseCastle = &castle;
    pTarget->m_Position = castle.GetPosition();
    castle.m_pNation->m_Assessment.m_FirstArmies.Add(pTarget);
    CWorldArmy* pPursuer = m_Data.CreateNewWorldArmy(-1);
    pPursuer->m_pBaseCastle = &castle;
    // A pursuer is recognised by the id of the army he is after, and he is looked for in the
    // castle's m_ArmiesHome. The castle serves as base for both armies, so each belongs to clan 3.
    pPursuer->m_nTargetArmyId = pTarget->m_nId;
    castle.m_ArmiesHome.Add(pPursuer);
    // No limit (-1), a limit the one pursuer reaches, and one he does not.
    for (const auto& [nLimit, nFound] : {std::pair{-1, 1u}, std::pair{1, 0u}, std::pair{2, 1u}}) {
        CWorldArmyList near;
        // The distance limit is far above any cost on this map, so the pursuer limit is the one
        // thing that can leave the target out.
        castle.CollectNearbyArmiesOfClan(0x20, near, castle.GetPosition(), 1000000, nLimit);
        EXPECT_EQ(near.size(), nFound) << "pursuer limit " << nLimit;
    }
    castle.m_ArmiesHome.Remove(pPursuer);
}

TEST_F(CastleEconomyTest, ResidentQueriesAndPurges)
{
    CCastle& castle = *m_apCastle[1];
    CPerson* pGovernor = castle.m_pGovernor;
    CPerson* pGeneral = castle.m_Residents.FindById(32);
    // AddPerson fills m_Residents but not m_Generals, so the general is entered here by hand.
    castle.m_Generals.Add(pGeneral);
    EXPECT_TRUE(castle.HasGeneral(32, true));
    pGeneral->m_nInactiveState = 2;
    EXPECT_TRUE(castle.HasGeneral(32, false));
    EXPECT_FALSE(castle.HasGeneral(32, true)) << "away";
    CPersonList out;
    // Jobs are bits and can be combined in one mask. Castle 2 has no ruler, which leaves the
    // governor, and GetNth counts from 1.
    castle.CollectByJob(out, JOB_GOVERNOR | JOB_RULER);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out.GetNth(1), pGovernor);
    out.Clear(false);
    castle.CollectOutsideJobs(out, JOB_GOVERNOR);
    EXPECT_EQ(out.size(), 1u);
    out.Clear(false);
    castle.CollectFreeOutsideJobs(out, JOB_GOVERNOR);
    EXPECT_TRUE(out.empty()) << "the general is away";
    // The general is made active again before the purge, so that the loss of satisfaction is
    // measured on a resident who is present.
    pGeneral->m_nInactiveState = 0;
    const int nSatisfaction = pGeneral->m_nSatisfaction;
    castle.PurgeResidents(0);
    // The governor is looked up by id instead of through pGovernor, which may not be followed once
    // he is dead. The general survives the purge, but at a cost in satisfaction.
    EXPECT_EQ(castle.m_Residents.FindById(31), nullptr) << "the governor died";
    ASSERT_EQ(castle.m_Residents.FindById(32), pGeneral);
    EXPECT_LT(pGeneral->m_nSatisfaction, nSatisfaction);
    castle.KillAllResidents(0);
    EXPECT_TRUE(castle.m_Residents.empty());
}
