// Tests of how clans stand towards each other, their distances and decisions, and the clans' ratings.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/ClanDistanceScope.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Campaign/WrldInfluenceMap.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/SpecialItem.h"
#include "Math/RandStream.h"
#include "NationFixture.h"

namespace {
using NationRelationsTest = CNationFixture;
} // namespace

// A relation that was never stored reads as 50, and adjusting it starts from that 50 and stores
// the result on both sides. Results are held between 0 and 100.
TEST_F(NationRelationsTest, RelationValuesStartAtFiftyAndStayWithinBounds)
{
    CNation& a = N(1);
    CNation& b = N(2);
    EXPECT_EQ(a.GetRelation(&b), 50);
    a.AdjustRelation(&b, 5, 0);
    EXPECT_EQ(a.GetRelation(&b), 55) << "from the 50 that GetRelation reports";
    EXPECT_EQ(b.GetRelation(&a), 55);
    const struct {
        int nStart, nDelta, nExpected;
    } cases[] = {{90, 30, 100}, {10, -30, 0}, {40, 0, 40}, {0, INT_MAX, 100}, {100, INT_MIN, 0}};
    for (const auto& c : cases) {
        // Only clan 1's side is set, yet clan 2 must show the same result. In the first row clan 2
        // still stands at 55, and 55 + 30 would give 85, so the new value is worked out once from
        // the caller's side and copied, not added on each side.
        a.m_RelationValues.Set(2, c.nStart);
        a.AdjustRelation(&b, c.nDelta, 0);
        EXPECT_EQ(a.GetRelation(&b), c.nExpected) << c.nStart << " + " << c.nDelta;
        EXPECT_EQ(b.GetRelation(&a), c.nExpected);
    }
    a.AdjustRelation(&a, -20, 0);
    EXPECT_EQ(a.m_RelationValues.GetCount(), 1) << "nothing stored towards itself";
    a.AdjustRelationWithAll(m_Data.m_NationList, -10, 0);
    EXPECT_EQ(N(3).GetRelation(&a), 40);
    EXPECT_EQ(a.GetRelation(&N(6)), 40);
    // The entries are for clans 2, 3 and 6. Adjusting with all skips the clan itself, whereas
    // InitRelations below stores an entry for it too.
    EXPECT_EQ(a.m_RelationValues.GetCount(), 3);
    a.InitRelations();
    EXPECT_EQ(a.m_RelationValues.GetCount(), 4) << "itself included";
    // Clan 6 stood at 40 towards clan 1 after the adjustment, so InitRelations must have reset the
    // other clan's side as well.
    EXPECT_EQ(N(6).GetRelation(&a), 50);
}

TEST_F(NationRelationsTest, RelationKindsInTheirOrder)
{
    CNation& a = N(1);
    a.m_Enemies.Insert(1);
    EXPECT_EQ(a.GetRelationKind(&a), 5) << "itself, even in its own enemies";
    EXPECT_EQ(a.GetRelationFlag(&a), 32);
    const struct {
        const char* pszWhat;
        // A plain function pointer, so the lambdas must not capture anything and work only on the
        // three clans passed in.
        void (*setUp)(CNation& a, CNation& b, CNation& c);
        int nKind;
    } cases[] = {
        {"neutral", [](CNation&, CNation&, CNation&) {}, 2},
        {"relation 70", [](CNation& a, CNation&, CNation&) { a.m_RelationValues.Set(2, 70); }, 2},
        {"relation 71", [](CNation& a, CNation&, CNation&) { a.m_RelationValues.Set(2, 71); }, 3},
        {"political treaty", [](CNation& a, CNation&, CNation&) { a.m_PoliticalTreaties.Insert(2); }, 3},
        {"military ally", [](CNation& a, CNation&, CNation&) { a.m_MilitaryTreaties.Insert(2); }, 4},
        {"at war and allied",
         [](CNation& a, CNation&, CNation&) {
             a.m_MilitaryTreaties.Insert(2);
             a.m_Enemies.Insert(2);
         },
         0},
        {"friend of an enemy",
         [](CNation& a, CNation& b, CNation&) {
             a.m_Enemies.Insert(3);
             b.m_RelationValues.Set(3, 90);
         },
         1},
        {"friend of an enemy, but friendly",
         [](CNation& a, CNation& b, CNation&) {
             a.m_Enemies.Insert(3);
             b.m_RelationValues.Set(3, 90);
             a.m_RelationValues.Set(2, 80);
         },
         3},
    };
    // The rows fix the order of the tests: war (0) beats a military treaty (4), and friendliness
    // (3) beats being a friend of an enemy (1). Friendliness takes a relation above 70 or a
    // political treaty, and what is left is neutral (2).
    for (const auto& c : cases) {
        for (int nId : {1, 2, 3}) {
            // Clearing the four sets of the three clans replaces a rebuild of the campaign, and
            // also removes the entry of clan 1 as its own enemy from above.
            N(nId).m_Enemies.Clear();
            N(nId).m_MilitaryTreaties.Clear();
            N(nId).m_PoliticalTreaties.Clear();
            N(nId).m_RelationValues.Clear();
        }
        c.setUp(N(1), N(2), N(3));
        EXPECT_EQ(N(1).GetRelationKind(&N(2)), c.nKind) << c.pszWhat;
        // Each kind from 0 to 5 has a bit of its own, so callers can ask for several kinds in one
        // mask. Kinds outside that range share the bit 64, as the last two checks show.
        EXPECT_EQ(N(1).GetRelationFlag(&N(2)), 1 << c.nKind) << c.pszWhat;
    }
    EXPECT_EQ(CNation::GetRelationFlagOfKind(7), 64);
    EXPECT_EQ(CNation::GetRelationFlagOfKind(-1), 64);
}

TEST_F(NationRelationsTest, WarTargetsCommonEnemiesAndRecentTreaties)
{
    CNation& a = N(1);
    CNation& b = N(2);
    CNation& c = N(3);
    EXPECT_TRUE(a.IsValidWarTarget(&b));
    EXPECT_FALSE(a.IsValidWarTarget(&a));
    b.m_Enemies.Insert(3);
    // A relation of 75 would normally mean friendly, but the war with clan 3 is tested first. Only
    // the political treaty added below makes clan 2 count as friendly with its own enemy.
    b.m_RelationValues.Set(3, 75);
    EXPECT_TRUE(a.IsValidWarTarget(&b)) << "a high relation does not make an enemy a friend";
    b.m_PoliticalTreaties.Insert(3);
    EXPECT_FALSE(a.IsValidWarTarget(&b)) << "friendly with one of its own enemies";
    b.m_PoliticalTreaties.Clear();
    a.m_MilitaryTreaties.Insert(2);
    EXPECT_FALSE(a.IsValidWarTarget(&b));
    a.m_Enemies.Insert(3);
    // The first argument has to be at war with both the caller and the second argument. Clan 2 is
    // no enemy of clan 1, so swapping the two gives false.
    EXPECT_TRUE(a.IsCommonEnemy(&c, &b));
    EXPECT_FALSE(a.IsCommonEnemy(&c, &c));
    EXPECT_FALSE(a.IsCommonEnemy(&b, &c));
    // The treaty exists but has no date yet, and without one it is not recent. Dated 1548, it
    // counts for a span of 2 but not for a span of 1.
    EXPECT_FALSE(a.HasRecentMilitaryTreaty(&b, 2));
    a.m_MilitaryTreatyDates[2] = CDate(1548, 0);
    EXPECT_TRUE(a.HasRecentMilitaryTreaty(&b, 2));
    EXPECT_FALSE(a.HasRecentMilitaryTreaty(&b, 1));
}

TEST_F(NationRelationsTest, DistancesAndStrengthBetweenClans)
{
    // Clan 2's castle stands in cell (1, 0); clan 1's table gives its cost, and clan 2's table the
    // cost back to clan 1's cell (0, 0).
    CWrldInfluenceMap& map = m_Data.m_InfluenceMap;
    // A distance is 16 times the table cost, so 74 gives 1184, and 75 gives 1200, which is no
    // longer adjacent. IsDistant describes a band and not a minimum: 1200 is too near for it, 2400
    // still passes a limit of 2400, and 3200 passes only the larger limit.
    const struct {
        int nCost;
        int nDistance;
        bool bAdjacent, bDistant2400, bDistant5000;
    } cases[] = {{74, 1184, true, false, false}, {75, 1200, false, false, false}, {150, 2400, false, true, true},
                 {200, 3200, false, false, true}};
    for (const auto& c : cases) {
        // Both directions get the same cost, so the result does not depend on whose table is read.
        map.SetMoveCostByIndex(1, 0, static_cast<uint16_t>(c.nCost));
        map.SetMoveCostByIndex(0, 1, static_cast<uint16_t>(c.nCost));
        EXPECT_EQ(N(1).GetMinCastleDistance(&N(2)), c.nDistance);
        EXPECT_EQ(N(1).IsAdjacent(&N(2)), c.bAdjacent) << c.nCost;
        EXPECT_EQ(N(1).IsDistant(&N(2), 2400), c.bDistant2400) << c.nCost;
        EXPECT_EQ(N(1).IsDistant(&N(2), 5000), c.bDistant5000) << c.nCost;
    }
    // A clan without castles is INT_MAX away. As the other clan it is never distant, even with
    // INT_MAX as the limit, but when it asks itself the answer is true even with a limit of 0.
    CNation empty;
    EXPECT_EQ(N(1).GetMinCastleDistance(&empty), INT_MAX);
    EXPECT_FALSE(N(1).IsDistant(&empty, 100000));
    EXPECT_FALSE(N(1).IsDistant(&empty, INT_MAX));
    EXPECT_TRUE(empty.IsDistant(&N(1), 0));
    N(1).m_Assessment.m_anBlendedStrength[5] = 100;
    N(2).m_Assessment.m_anBlendedStrength[5] = 201;
    // The distance is still 3200 from the last row and must be below the limit, so 3201 passes and
    // 3200 does not. Clan 2's 201 is more than twice clan 1's 100.
    EXPECT_TRUE(N(1).IsThreatenedBy(&N(2), 3201));
    EXPECT_FALSE(N(1).IsThreatenedBy(&N(2), 3200));
    // The argument is the possible prey and the caller is the stronger clan. A strength of 201
    // against 100 is not enough, while 301 is.
    EXPECT_FALSE(N(2).IsPreyWithin(&N(1), 99999));
    N(2).m_Assessment.m_anBlendedStrength[5] = 301;
    EXPECT_TRUE(N(2).IsPreyWithin(&N(1), 3201));
}

// The computer turn keeps each pair of clans' distance while it runs: inside the scope the distances and the
// neighbours are those found without it, also after a castle changed hands inside the scope.
TEST_F(NationRelationsTest, DistanceScopeAnswersAsTheCastlesStandNow)
{
    // The cost grows with the gap between city and cell: 10 on the spot, 50 one apart, 90 two
    // apart. Different pairs thus get different distances, and a mix-up would show.
    for (int nCity = 0; nCity < 4; ++nCity)
        for (int nCell = 0; nCell < 4; ++nCell)
            m_Data.m_InfluenceMap.SetMoveCostByIndex(nCity, nCell, static_cast<uint16_t>(40 * std::abs(nCity - nCell) + 10));
    auto distances = [this] {
        std::vector<int> found;
        for (int a : {1, 2, 3, 6}) {
            for (int b : {1, 2, 3, 6}) found.push_back(N(a).GetMinCastleDistance(&N(b)));
            CNationList neighbours;
            N(a).GetNeighbours(neighbours, -1);
            // Neighbours are stored as negative ids, so they cannot be mistaken for distances when
            // the two lists are compared.
            for (const CNation* p : neighbours) found.push_back(-p->m_nId);
        }
        return found;
    };
    const std::vector<int> before = distances();
    ASSERT_EQ(before[1], 16 * 50) << "clan 2's castle one cell from clan 1's";
    std::vector<int> inScope;
    {
        // The scope works just by existing. The lambda calls the same clan methods as before, so
        // the inner block decides which calls run under it.
        const CClanDistanceScope scope(m_Data);
        EXPECT_EQ(distances(), before);
        CCastle& castle = CastleOf(3);
        // The castle changes hands only in the two clans' lists, and the scope is not told. It has
        // to notice this itself to answer correctly.
        N(3).m_Castles.Remove(&castle);
        N(1).m_Castles.Add(&castle);
        inScope = distances();
    }
    // Makes sure that the transfer changed something, as the comparison after it would otherwise
    // also pass with outdated distances.
    EXPECT_NE(inScope, before);
    // The scope has ended here, so this call works out the distances afresh and serves as the
    // reference for those found inside it.
    EXPECT_EQ(inScope, distances()) << "clan 3's castle went to clan 1 inside the scope";
    EXPECT_EQ(N(1).GetMinCastleDistance(&N(3)), INT_MAX) << "clan 3 holds no castle";
}

// Once the map keeps its cities' costs to each other, the scope reads them: its distances stay those of the
// cost tables after a cost is set and after a castle moved to another cell.
TEST_F(NationRelationsTest, DistanceScopeReadsTheKeptCityCostsAsTheTablesStand)
{
    CWrldInfluenceMap& map = m_Data.m_InfluenceMap;
    for (int nCity = 0; nCity < 4; ++nCity)
        for (int nCell = 0; nCell < 4; ++nCell)
            map.SetMoveCostByIndex(nCity, nCell, static_cast<uint16_t>(40 * std::abs(nCity - nCell) + 10));
    auto distances = [this] {
        std::vector<int> found;
        for (int a : {1, 2, 3, 6})
            for (int b : {1, 2, 3, 6}) found.push_back(N(a).GetMinCastleDistance(&N(b)));
        return found;
    };
    // Opens a new scope for each call and closes it on return, so each comparison sets a freshly
    // scoped answer against one found without a scope.
    auto scoped = [&] {
        const CClanDistanceScope scope(m_Data);
        return distances();
    };
    // From here on the map holds the cities' costs to each other. The changes below come after it
    // and test whether the scope still trusts them.
    map.ComputeNearestCities();
    const std::vector<int> kept = distances();
    EXPECT_EQ(scoped(), kept);
    // Only the direction from clan 2's castle to clan 1's cell becomes cheap. One cheap direction
    // is enough to bring the distance down from 800 to 16.
    map.SetMoveCostByIndex(1, 0, 1);
    const std::vector<int> changed = distances();
    ASSERT_EQ(changed[1], 16) << "clan 2's castle to clan 1's cell now costs 1";
    EXPECT_EQ(scoped(), changed) << "a cost set after the cities' costs were kept";
    map.ComputeNearestCities();
    EXPECT_EQ(scoped(), changed);
    // The costs are not computed again after the move, so the kept ones still belong to the old
    // cell and must not be used for this castle.
    CastleOf(6).m_Position = CPt2i(375, 75);
    const std::vector<int> moved = distances();
    EXPECT_NE(moved, changed);
    EXPECT_EQ(scoped(), moved) << "clan 6's castle stands on another cell than when the costs were kept";
}

TEST_F(NationRelationsTest, WantsToJoinOnlyInItsMonthsAndDrawsForAllies)
{
    CNation& weak = N(1);
    CNation& strong = N(6);
    // The wish to join is tested between enemies first. Everything else is set strongly in favour,
    // with strength 1 against 1000 and popularity 50 against 5000, so that only the month decides.
    weak.m_Enemies.Insert(6);
    weak.m_RelationValues.Set(6, 100);
    strong.m_Assessment.m_anCastleStrength[5] = 1000;
    weak.m_Assessment.m_anCastleStrength[5] = 1;
    AddRuler(1, 100)->m_nPopularity = 50;
    AddRuler(6, 101)->m_nPopularity = 5000;
    int nYes = 0;
    for (int nMonth = 0; nMonth < 10; ++nMonth) {
        m_Data.m_CampaignMonth = CDate(1550, nMonth);
        const int nBefore = MATH_GetRandomDrawCount();
        const bool bWeak = weak.WantsToJoin(&strong, 0);
        EXPECT_EQ(MATH_GetRandomDrawCount(), nBefore) << "no draw unless allied";
        // The clan agrees in one month out of five, counted from a fixed date far back. Any ten
        // months in a row therefore contain exactly two such months, which is the total checked
        // after the loop.
        const int nMonths = m_Data.m_CampaignMonth.GetMonthsSince(CDate(-50000, 0));
        EXPECT_EQ(bWeak, nMonths % 5 == 1) << nMonth;
        nYes += bWeak;
    }
    EXPECT_EQ(nYes, 2);
    weak.m_Enemies.Clear();
    EXPECT_FALSE(weak.WantsToJoin(&strong, 0)) << "neither ally nor enemy";
    weak.m_MilitaryTreaties.Insert(6);
    const int nBefore = MATH_GetRandomDrawCount();
    // The answer is ignored, because for an ally it depends on chance. What counts is that asking
    // costs exactly one draw.
    weak.WantsToJoin(&strong, 0);
    EXPECT_EQ(MATH_GetRandomDrawCount(), nBefore + 1);
    strong.m_pRuler->m_nPopularity = 0;
    EXPECT_FALSE(weak.WantsToJoin(&strong, 0)) << "a ruler of no standing";
}

TEST_F(NationRelationsTest, JointAttackAnswersAndGoldByPopulation)
{
    CNation& a = N(1);
    CNation& b = N(2);
    // Looks for a seed whose first draw from 0 to 2 is the wanted one, sets it again and then
    // asks. nWanted must lie in that range, as the search has no other end.
    auto answerWithDraw = [&](int nWanted, int& nGold, int& nChange) {
        for (uint32_t nSeed = 1;; ++nSeed) {
            MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
            if (MATH_RandInt(0, 2, RAND_STREAM_MAIN) != nWanted) continue;
            MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
            const bool bYes = a.AnswerJointAttackRequest(&b, 0, nGold, nChange);
            // The count is exactly 1 although the search drew many numbers, because seeding the
            // stream also starts its counter again. The draw is made even when the request is
            // bound to fail.
            EXPECT_EQ(MATH_GetRandomDrawCount(), 1);
            return bYes;
        }
    };
    int nGold = -1;
    int nChange = 0;
    EXPECT_FALSE(answerWithDraw(1, nGold, nChange)) << "no military treaty";
    EXPECT_EQ(nChange, -10);
    // The refusal itself lowers the relation, from 50 to 40. The caller gets the -10 only as
    // information and must not apply it again.
    EXPECT_EQ(a.GetRelation(&b), 40);
    a.m_MilitaryTreaties.Insert(2);
    EXPECT_FALSE(answerWithDraw(0, nGold, nChange));
    EXPECT_TRUE(answerWithDraw(2, nGold, nChange));
    EXPECT_EQ(nGold, 0);
    // Draw 0 refuses, 2 agrees for nothing and 1 agrees for gold. The price steps are uneven:
    // 150000 people still cost 2000, 450000 cost 8000, and the step from 499999 to 500000 raises
    // 9000 to 10000.
    const struct {
        int nPopulation, nGold;
    } cases[] = {{50000, 1000}, {50001, 2000}, {150000, 2000}, {450000, 8000}, {499999, 9000}, {500000, 10000}};
    for (const auto& c : cases) {
        // The price follows the population of clan 2, which asks, and not that of clan 1, which
        // answers.
        CastleOf(2).m_Resource.m_nPopulation = c.nPopulation;
        EXPECT_TRUE(answerWithDraw(1, nGold, nChange));
        EXPECT_EQ(nGold, c.nGold) << c.nPopulation;
    }
    a.m_nJointPartnerId = 3;
    // Draw 2 would agree for free, so the refusal can come only from the partner already set.
    EXPECT_FALSE(answerWithDraw(2, nGold, nChange)) << "already in a joint attack";
}

TEST_F(NationRelationsTest, EnvoyAndNinjaRolls)
{
    CNation& a = N(1);
    CNation& b = N(2);
    CPerson* pEnvoy = m_Data.CreateNewPerson(200);
    pEnvoy->m_nTrait3 = 41;
    // Two of the three refusals name clan 2, and only those count against the envoy. The sum is
    // 0.35 + 0.3 - 0.15 = 0.5, hence a chance of 50.
    a.m_ReignHistory.m_RefusalList.push_back(2);
    a.m_ReignHistory.m_RefusalList.push_back(3);
    a.m_ReignHistory.m_RefusalList.push_back(2);
    // (50 x 0.35 x 0.02 + (20 x 0.01 + 0.1) - 2 x 0.075) x 100
    EXPECT_NEAR(a.GetEnvoyChance(pEnvoy, &b), 50.0, 1e-9);
    int nBefore = MATH_GetRandomDrawCount();
    EXPECT_TRUE(a.RollEnvoy(&a, pEnvoy));
    a.RollEnvoy(&b, pEnvoy);
    // An envoy to the own clan succeeds without a draw, so the two calls together use only one
    // number.
    EXPECT_EQ(MATH_GetRandomDrawCount(), nBefore + 1);
    EXPECT_FALSE(a.RollNinjaReception(&b, nullptr));
    // The value is set on clan 2's side, because the reception depends on how clan 2 stands
    // towards the sender. With 51 + 50 = 101, every draw from 1 to 100 lies below it.
    b.m_RelationValues.Set(1, 51);
    int nYes = 0;
    for (int n = 0; n < 200; ++n) nYes += a.RollNinjaReception(&b, pEnvoy);
    EXPECT_EQ(nYes, 200) << "without a ruler: a draw of 1..100 below 51 + 50";
    b.m_RelationValues.Set(1, 0);
    CPerson* pRuler = AddRuler(1, 100);
    nBefore = MATH_GetRandomDrawCount();
    nYes = 0;
    for (int n = 0; n < 200; ++n) nYes += a.RollNinjaReception(&b, pEnvoy);
    EXPECT_EQ(MATH_GetRandomDrawCount(), nBefore + 200);
    EXPECT_GT(nYes, 0) << "a chance of 10 with relation 0";
    // A chance of 10 in 100 gives about 20 successes in 200 rolls, so fewer than 40 leaves ample
    // room for chance.
    EXPECT_LT(nYes, 40);
    (void)pRuler;
}

TEST_F(NationRelationsTest, RatingsAndFigures)
{
    CNation& a = N(1);
    const struct {
        int nStrength;
        // The rating is (strength - 1) / 99999, held between 0 and 1. Strength 0 thus gives 0
        // instead of a negative value, and 5000000 gives no more than 100000 does.
        double dRating;
    } military[] = {{0, 0.0}, {1, 0.0}, {50000, 49999 / 99999.0}, {100000, 1.0}, {5000000, 1.0}};
    for (const auto& c : military) {
        a.m_Assessment.m_anCastleStrength[5] = c.nStrength;
        EXPECT_NEAR(a.GetMilitaryRating(), c.dRating, 1e-12) << c.nStrength;
    }
    EXPECT_DOUBLE_EQ(a.GetGovernmentRating(8), 0.1) << "every post empty";
    CPerson* pRuler = AddRuler(1, 100);
    pRuler->m_nPoliticalSkill = 80;
    CPerson* pMinister = m_Data.CreateNewPerson(101);
    pMinister->m_nPoliticalSkill = 60;
    pMinister->m_nBirthYear = 1500;
    a.m_pEconomicMinister = pMinister;
    // The ruler gives 0.8 x 0.25 = 0.2 and the minister 0.6 x 0.5 = 0.3, so the rating is 0.5 x
    // 0.9 + 0.1 = 0.55. For area 8 the same minister counts only 0.2, which makes 0.37.
    EXPECT_NEAR(a.GetGovernmentRating(5), ((0.8 * 0.25) + 0.6 * 0.5) * 0.9 + 0.1, 1e-12);
    EXPECT_NEAR(a.GetGovernmentRating(8), ((0.8 * 0.25) + 0.2 * 0.5) * 0.9 + 0.1, 1e-12);
    // An absent ruler brings a quarter of his usual share: 0.2 x 0.25 x 0.9 + 0.1 = 0.145. The
    // minister has no part in area 7.
    pRuler->m_nInactiveState = 3;
    EXPECT_NEAR(a.GetGovernmentRating(7), 0.8 * 0.25 * 0.25 * 0.9 + 0.1, 1e-12) << "the ruler away";

    CCastle& castle = CastleOf(1);
    castle.m_Resource.m_dOutputRate = 0.1;
    castle.m_dTaxShare = 0.3;
    a.m_dTaxRate = 0.8;
    // a = 100, c = 30, d = 80: the clan takes what the castle's share leaves.
    EXPECT_EQ(a.GetNationalTaxIncome(0, 1.0), 70);
    a.m_dTaxRate = 0.25;
    EXPECT_EQ(a.GetNationalTaxIncome(0, 1.0), 25);

    EXPECT_EQ(a.GetGoldDemand(&N(2)), 3000) << "both strengths 0";
    CastleOf(2).m_Resource.m_nGold = 100000;
    a.m_Assessment.m_anBlendedStrength[5] = 300;
    N(2).m_Assessment.m_anBlendedStrength[5] = 100;
    // Needs both strengths and the other clan's gold: 37500 is three eighths of the 100000 in its
    // capital. Without strengths or without a capital the demand is 3000.
    EXPECT_EQ(a.GetGoldDemand(&N(2)), 37500);
    CNation noCapital;
    EXPECT_EQ(a.GetGoldDemand(&noCapital), 3000);

    for (double& dShare : castle.m_adReligionShare) dShare = 0.0;
    EXPECT_EQ(a.GetMainReligion(), -1);
    castle.m_adReligionShare[2] = 0.25;
    castle.m_adReligionShare[1] = 0.25;
    EXPECT_EQ(a.GetMainReligion(), 1) << "the first of equal shares";
    EXPECT_DOUBLE_EQ(a.GetReligionShare(2), 0.25);
    castle.m_Resource.m_nPopulation = 0;
    // With no inhabitants there is nobody to take a share of, so the result is 0 even though the
    // castle still lists 0.25.
    EXPECT_EQ(a.GetReligionShare(2), 0.0) << "no people";
    EXPECT_EQ(a.GetReligionShare(3), 0.0);

    castle.m_Resource.m_nGold = 40;
    // Bit 0x1 decides alone when it is set. The same 40 gold is too little for bit 0x2 on its own.
    EXPECT_TRUE(a.CanAffordMission(0x3)) << "only bit 0x1 is tested";
    EXPECT_FALSE(a.CanAffordMission(0x2));
    EXPECT_FALSE(a.CanAffordMission(0x4));
    castle.m_Resource.m_nGold = 199;
    EXPECT_FALSE(a.CanAffordMission(0x210));

    EXPECT_FALSE(a.HoldsTreatyItems()) << "no treaty item at all";
    auto* pItem = new CSpecialItem();
    pItem->m_nId = 55;
    pItem->m_pCampaign = &m_Data;
    pItem->m_nNationId = 1;
    pItem->m_nCastleId = castle.m_nId;
    m_Data.m_SpecialItemList.Add(pItem);
    EXPECT_TRUE(a.HoldsTreatyItems());
    // Once a person carries the item it no longer counts as held by the clan, although its clan
    // and castle are unchanged.
    pItem->m_nPersonId = 100;
    EXPECT_FALSE(a.HoldsTreatyItems());

    pRuler->m_nTrait3 = 71;
    int nBefore = MATH_GetRandomDrawCount();
    int anMoods[3] = {};
    // The mood is used directly as an index, so it must be 0, 1 or 2. With trait 3 at 71, mood 0
    // never comes up and 1 is more frequent than 2.
    for (int n = 0; n < 100; ++n) ++anMoods[a.RollRulerMood(0)];
    EXPECT_EQ(MATH_GetRandomDrawCount(), nBefore + 100);
    EXPECT_EQ(anMoods[0], 0);
    EXPECT_GT(anMoods[2], 0);
    EXPECT_GT(anMoods[1], anMoods[2]);

    EXPECT_STREQ(CNation::GetTableName(9), "Kesrith");
    EXPECT_STREQ(CNation::GetTableName(12), "Vorsan");
    // Numbers below and above the table give the same substitute name instead of reading outside
    // it.
    EXPECT_STREQ(CNation::GetTableName(24), "Unknown Nation");
    EXPECT_STREQ(CNation::GetTableName(-1), "Unknown Nation");
}

using CastleTravelTest = NationRelationsTest;

TEST_F(CastleTravelTest, CostsDaysNearestCastlesAndRelationTest)
{
    CWrldInfluenceMap& map = m_Data.m_InfluenceMap;
    CCastle& first = CastleOf(1);
    const CPt2i ptCell5(225, 225);
    // Days come in steps of three: a cost of 11 is still 0 days, 12 is already 3, and 34 and 45
    // both give 6.
    const struct {
        int nCost, nDays;
    } days[] = {{45, 6}, {11, 0}, {12, 3}, {34, 6}};
    for (const auto& c : days) {
        map.SetMoveCostByIndex(0, 5, static_cast<uint16_t>(c.nCost));
        EXPECT_EQ(first.GetTravelDays(&first, ptCell5), c.nDays) << c.nCost;
        EXPECT_EQ(CCastle::GetMoveCostToPoint(&first, ptCell5), 16 * c.nCost);
    }
    CCastle stranger;
    stranger.m_nId = 77;
    stranger.m_pCampaign = &m_Data;
    // The cost tables belong to the cities of the map. A castle without one, or no castle at all,
    // gets the highest cost a table can hold, 16 x 65535, and so never looks near.
    EXPECT_EQ(CCastle::GetMoveCostToPoint(&stranger, ptCell5), 16 * 65535) << "no table of another city";
    EXPECT_EQ(CCastle::GetMoveCostToPoint(nullptr, ptCell5), 16 * 65535);

    map.SetMoveCostByIndex(2, 5, 3);
    map.SetMoveCostByIndex(3, 5, 3);
    EXPECT_EQ(m_Data.m_CastleList.FindNearestByTravelCost(ptCell5)->m_nId, 3) << "the first of equals";
    // Castles 3 and 4 both cost 16 x 3 = 48. The limit itself is excluded, so 48 finds nothing and
    // 49 finds castle 3, the first in the list.
    EXPECT_EQ(m_Data.m_CastleList.FindNearestCastle(ptCell5, nullptr, 0, 48, true), nullptr) << "limit not passed";
    EXPECT_EQ(m_Data.m_CastleList.FindNearestCastle(ptCell5, nullptr, 0, 49, true)->m_nId, 3);
    EXPECT_EQ(m_Data.m_CastleList.FindNearestCastle(ptCell5, nullptr, 0, 0, false), nullptr);
    EXPECT_EQ(m_Data.m_CastleList.FindNearestCastle(CPt2i(80, 75), nullptr, 0, 1000, false)->m_nId, 1);
    N(1).m_Enemies.Insert(3);
    const int nWar = CNation::GetRelationFlagOfKind(0);
    EXPECT_EQ(m_Data.m_CastleList.FindNearestCastle(ptCell5, &N(1), nWar, 1000, true)->m_nId, 3);
    // Flag 4 asks for neutral clans. Castle 3 now belongs to an enemy, so the equally near castle
    // 4 of clan 6 is returned.
    EXPECT_EQ(m_Data.m_CastleList.FindNearestCastle(ptCell5, &N(1), 4, 1000, true)->m_nId, 4);
    CCastleList near;
    m_Data.m_CastleList.CollectWithinTravelCost(near, ptCell5, 160, &N(1), 4 | 32);
    // Castle 3 is at war and castle 1 costs 16 x 34 = 544, which leaves castles 2 and 4. Here the
    // limit is included, as castle 2 costs exactly 160.
    ASSERT_EQ(near.size(), 2u);
    EXPECT_EQ(near.GetNth(2)->m_nId, 4);

    int nBits = -1;
    EXPECT_TRUE(CastleOf(3).MatchesRelation(&N(1), nWar | 4, &nBits, nullptr));
    // The output receives the one matching bit, not the whole mask, and is set to 0 when nothing
    // matches.
    EXPECT_EQ(nBits, nWar);
    EXPECT_FALSE(CastleOf(3).MatchesRelation(&N(1), 4, &nBits, nullptr));
    EXPECT_EQ(nBits, 0);
    // The last argument takes the place of the castle's owner. Castle 3 is judged as if it were
    // clan 1's and so matches the bit for the clan itself.
    EXPECT_TRUE(CastleOf(3).MatchesRelation(&N(1), 32, &nBits, &N(1)));
    EXPECT_FALSE(stranger.MatchesRelation(&N(1), 127, &nBits, nullptr)) << "no owner";

    // Must follow the cost changes above, since it decides which city owns each cell. Cell 5 goes
    // to castle 3, the first with cost 3, and the trip is then read from that castle's table.
    map.ComputeNearestCities();
    EXPECT_EQ(first.GetMoveCostBetween(ptCell5, CPt2i(75, 75)), 16 * 10) << "from city 3, which owns cell 5";
    map.SetMoveCostByIndex(2, 0, 45);
    // The cost set after the owners were worked out is used at once, because only the ownership of
    // cells is kept.
    EXPECT_EQ(first.GetMoveCostBetween(ptCell5, CPt2i(75, 75)), 16 * 45);
    EXPECT_EQ(first.GetTravelDaysBetween(ptCell5, CPt2i(75, 75)), 6);
}

TEST_F(NationRelationsTest, WeakAndStrongClansNear)
{
    // Every travel cost is 10 x 16 = 160 between castles.
    N(1).m_Assessment.m_anBlendedStrength[5] = 100;
    N(2).m_Assessment.m_anBlendedStrength[5] = 20;
    N(3).m_Assessment.m_anBlendedStrength[5] = 300;
    N(6).m_Assessment.m_anBlendedStrength[5] = 30;
    N(6).m_Enemies.Insert(1);
    N(1).m_Enemies.Insert(6);
    CNationList weak;
    m_Data.m_NationList.GetWeakNationsNear(weak, &N(1), 0x4, 161);
    ASSERT_EQ(weak.size(), 1u) << "neutral and below a third";
    EXPECT_EQ(*weak.begin(), &N(2));
    // The list is not emptied by the call, so the 1 is clan 2 from the first search. Clan 6, at 30
    // against 100, is weak enough, but its distance of 160 is not below the limit.
    m_Data.m_NationList.GetWeakNationsNear(weak, &N(1), 0x1, 160);
    EXPECT_EQ(weak.size(), 1u) << "clan 6 at war and weak, but not nearer than the limit";
    CNationList strong;
    // The mask 0x3F covers the six kinds from war to the clan itself, so only strength and
    // distance choose here: clan 3 has 300 against 100.
    m_Data.m_NationList.GetStrongNationsNear(strong, &N(1), 0x3F, 161);
    ASSERT_EQ(strong.size(), 1u);
    EXPECT_EQ(*strong.begin(), &N(3));
    // Without a clan to compare with, nothing is added and the earlier result stays in the list.
    m_Data.m_NationList.GetStrongNationsNear(strong, nullptr, 0x3F, 161);
    EXPECT_EQ(strong.size(), 1u);
}
