// Tests of castles: the stores block, the castle record and its link pass, and the castle list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CampaignTestData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/CastleList.h"
#include "Math/RandStream.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"

TEST(CastleResourceTest, NewBlockIsTheNewestVersion)
{
    CCastleResource resource;
    const Bytes bytes = ToBytes(resource);
    // The size is fixed at 310 bytes because the version 16 layout has no variable part. A field
    // added to the block needs a new version number and a new row in the size table of the next
    // test.
    EXPECT_EQ(bytes.size(), 310u);
    EXPECT_EQ(resource.m_nVersion, 16);
    EXPECT_EQ(bytes[12], 1) << "first spare flag";
    CCastleResource read;
    // Food is moved off its default of 70 first, so the comparison below can only hold if reading
    // overwrites what the object held before.
    read.m_nFoodInventory = 5;
    ASSERT_TRUE(FromBytes(read, bytes));
    EXPECT_TRUE(read == resource);
    EXPECT_EQ(read.m_nFoodInventory, 70);
}

TEST(CastleResourceTest, EveryOlderVersionConsumesItsOwnLength)
{
    // Bytes of each version; a block's common part is rows 1-20 and four ints of row 21 (170 bytes).
    const int anSizes[17] = {0, 170, 178, 218, 226, 230, 234, 258, 262, 266, 262, 214, 210, 222, 270, 286, 310};
    // The lengths do not grow steadily: version 9 takes 266 bytes, version 10 takes 262 and
    // version 12 only 210. No version's length can therefore be worked out from its neighbour's.
    for (int v = 1; v <= 16; ++v) {
        Bytes bytes(static_cast<size_t>(anSizes[v]) + 4, 0);
        PutInt(bytes, 0, v);
        // These four bytes stand for whatever follows the block. Version 3, for example, must stop
        // at offset 218 and leave them unread, or the next item of a save would be read from the
        // wrong place.
        PutInt(bytes, static_cast<size_t>(anSizes[v]), 0x7E7E7E7E);
        // Gold, at offset 110 of every version.
        PutInt(bytes, 110, 250);
        CCastleResource read;
        unsigned nPosition = 0;
        ASSERT_TRUE(FromBytes(read, bytes, &nPosition)) << v;
        EXPECT_EQ(nPosition, static_cast<unsigned>(anSizes[v])) << v;
        EXPECT_EQ(read.m_nGold, 250) << v;
        // Apart from version and gold the bytes are zero, so a 0 here was taken from the block,
        // while a nonzero value is the default of a new object that the older version leaves
        // standing. Food turns to 0 from version 9, the production rate from 14 and the spare from
        // 2.
        EXPECT_EQ(read.m_nFoodInventory, v >= 9 ? 0 : 70) << v;
        EXPECT_EQ(read.m_dFoodMaxProductionRate, v >= 14 ? 0.0 : 1.0) << v;
        EXPECT_EQ(read.m_nSpare7, v >= 2 ? 0 : 1) << v;
    }
}

TEST(CastleResourceTest, UnknownAndShortBlocksFail)
{
    CCastleResource resource;
    const Bytes good = ToBytes(resource);
    Bytes unknown = good;
    PutInt(unknown, 0, 17);
    // One number above the newest version, one byte too few, and three bytes, which cannot even
    // hold the version number.
    for (const Bytes& bad : {unknown, Cut(good, 309), Cut(good, 3)}) {
        CCastleResource read;
        EXPECT_FALSE(FromBytes(read, bad));
    }
}

TEST(CastleResourceTest, InventoryStrengthAndScaling)
{
    CCastleResource r;
    // The result is the stock after the change, not the amount moved: 70 - 500 stops at 0, and
    // below 10 + 1000 stops at the maximum of 300, although only 290 were added.
    EXPECT_EQ(r.AddInventory(-500, CCastleResource::KIND_FOOD), 0);
    r.m_nSamuraiInventory = 10;
    r.m_nSamuraiMaxInventory = 300;
    EXPECT_EQ(r.AddInventory(1000, CCastleResource::KIND_SAMURAI), 300);
    EXPECT_EQ(r.AddInventory(5, 9), 0);

    CCastleResource troops;
    troops.m_nRifleInventory = 50;
    EXPECT_EQ(troops.GetTroopStrength(false, true, 1), 0) << "rifles do not count";
    // The second argument lets the navy count: four ships give 4 with it and 0 without it.
    troops.m_nNavyInventory = 4;
    EXPECT_EQ(troops.GetTroopStrength(false, true, 1), 4);
    EXPECT_EQ(troops.GetTroopStrength(false, false, 1), 0);
    CCastleResource cavalry;
    cavalry.m_nCavalryInventory = 100;
    // The weight per man depends on the kind of troops: 100 cavalry give 1200 here, 12 each, and
    // 100 samurai give 300 below, 3 each.
    EXPECT_EQ(cavalry.GetTroopStrength(true, false, 7), 1200);
    CCastleResource samurai;
    samurai.m_nSamuraiInventory = 100;
    EXPECT_EQ(samurai.GetTroopStrength(true, false, 1), 300);

    CCastleResource scaled;
    scaled.m_nAshigaruInventory = 99;
    scaled.m_nGold = 10;
    scaled.m_nFoodInventory = 80;
    // Results are cut down to whole numbers, not rounded: 99 * 0.75 = 74.25 gives 74 and 10 * 0.75
    // = 7.5 gives 7. Food is left as it is.
    scaled.ScaleTroopsAndGold(0.75);
    EXPECT_EQ(scaled.m_nAshigaruInventory, 74);
    EXPECT_EQ(scaled.m_nGold, 7);
    EXPECT_EQ(scaled.m_nFoodInventory, 80);
}

namespace {
// A castle record of an older version: the newest bytes with items 34, 43 and 44 rewritten. The
// shares are found by their distinctive values.
Bytes OlderCastle(CCastle& castle, int nVersion)
{
    // This changes the caller's castle. The three values add up to 1, as shares must, and each
    // call sets the same ones, so repeated calls build on equal records.
    castle.m_adReligionShare[0] = 0.123;
    castle.m_adReligionShare[1] = 0.456;
    castle.m_adReligionShare[2] = 0.421;
    const Bytes bytes = ToBytes(castle);
    const Bytes shares = CBytes().Double(0.123).Double(0.456).Double(0.421);
    // The part before the shares is the same from version 45 to 50 except for the version number
    // at offset 0, so it can be copied whole.
    const size_t nShares =
        static_cast<size_t>(std::search(bytes.begin(), bytes.end(), shares.begin(), shares.end()) - bytes.begin());
    Bytes head(bytes.begin(), bytes.begin() + static_cast<long>(nShares));
    PutInt(head, 0, nVersion);
    CBytes out;
    out.Append(head);
    const int nStoredShares = nVersion == 45 ? 11 : nVersion <= 48 ? 4 : 3;
    // The first three shares become 0.1, 0.2 and 0.3, and any further ones 9.0. A reader that
    // takes too few or too many doubles ends up at the wrong position, which the caller checks.
    for (int i = 0; i < nStoredShares; ++i) out.Double(i < 3 ? 0.1 * (i + 1) : 9.0);
    // What follows the three stored doubles (24 bytes). The cuts below add up, since each later
    // version put its fields at the end: version 49 loses 16 bytes, version 47 loses 20 and
    // version 45 loses 25.
    size_t nKeep = bytes.size() - nShares - 24;
    // The two army id lists (version, count, no ids) of version 50.
    if (nVersion < 50) nKeep -= 16;
    if (nVersion < 48) nKeep -= 4;
    if (nVersion < 47) nKeep -= 5;
    out.Append(Bytes(bytes.begin() + static_cast<long>(nShares + 24),
                     bytes.begin() + static_cast<long>(nShares + 24 + nKeep)));
    return out;
}
} // namespace

TEST(CastleTest, NewCastleDefaultsAndDrawnReligion)
{
    // The religion shares of a new castle are drawn at random. A fixed seed gives the same 20
    // castles on every run.
    MATH_SeedRandom(RAND_STREAM_MAIN, 99);
    for (int i = 0; i < 20; ++i) {
        CCastle castle;
        EXPECT_EQ(castle.GetName().GetText(), "Unknown Castle");
        EXPECT_EQ(castle.GetPosition(), CPt2i(200, 200));
        EXPECT_EQ(castle.GetCastleType(), 0);
        EXPECT_EQ(castle.m_nArmyPolicy, 25635);
        EXPECT_DOUBLE_EQ(castle.m_dTaxShare, 0.3);
        const double* s = castle.m_adReligionShare;
        EXPECT_DOUBLE_EQ(s[0] + s[1] + s[2], 1.0);
        int nAtLeastOnePercent = 0;
        // The small tolerance lets a share of 0.01 pass when rounding leaves it a hair below. One
        // of the three may be smaller than a hundredth, but not two.
        for (int r = 0; r < 3; ++r) nAtLeastOnePercent += s[r] >= 0.01 - 1e-12 ? 1 : 0;
        EXPECT_GE(nAtLeastOnePercent, 2);
    }
}

TEST(CastleTest, RecordRoundTripsAndOlderVersionsReadTheirShares)
{
    CCastle castle;
    castle.m_nId = 7;
    castle.m_sName = "Hill";
    castle.m_Position = CPt2i(310, 420);
    castle.m_nCastleType = 8;
    castle.m_asTexts[1][2] = "kept";
    castle.m_anReserved[0] = 5;
    castle.m_anReserved[14] = 6;
    castle.m_nStateFlags = 0x100;
    castle.m_Resource.m_nPopulation = 1200;
    castle.m_aImprovements[3].m_nLevel = 40;
    castle.m_aImprovements[3].m_nCurLevel = 40;
    castle.m_adImprovementValue[3] = 2.5;
    // The port site is not part of the record, so it must come back as -1, and writing the castle
    // again still gives equal bytes.
    castle.m_nPortSiteId = 3;
    const Bytes bytes = ToBytes(castle);
    CCastle read;
    unsigned nPosition = 0;
    ASSERT_TRUE(FromBytes(read, bytes, &nPosition));
    EXPECT_EQ(nPosition, bytes.size());
    // Comparing the rewritten bytes covers all stored fields at once, including those this test
    // does not name.
    EXPECT_EQ(ToBytes(read), bytes);
    EXPECT_EQ(read.m_anReserved[0], 0) << "entry 0 is not stored";
    EXPECT_EQ(read.m_anReserved[14], 6);
    EXPECT_EQ(read.m_nPortSiteId, -1);

    for (int v : {45, 46, 47, 48, 49}) {
        // The extra number plays the next record: each old version has to stop exactly four bytes
        // before the end.
        const Bytes old = CBytes().Append(OlderCastle(castle, v)).Int(4242);
        CCastle oldRead;
        ASSERT_TRUE(FromBytes(oldRead, old, &nPosition)) << v;
        EXPECT_EQ(nPosition, old.size() - 4) << v;
        EXPECT_FALSE(oldRead.m_bNearbyArmiesStored) << v << ": the load lists the nearby armies anew";
        EXPECT_DOUBLE_EQ(oldRead.m_adReligionShare[2], 0.3) << v;
        // The flags came with the four bytes that OlderCastle cuts off below version 48, so older
        // records leave them at 0.
        EXPECT_EQ(oldRead.m_nStateFlags, v >= 48 ? 0x100 : 0) << v;
        EXPECT_EQ(oldRead.m_aImprovements[3].m_nLevel, 40) << v;
    }
}

TEST(CastleTest, ReadLimitsLevelsAndWeights)
{
    CCastle castle;
    // The level is limited to 1000000, and a maximum below the level is raised to the limited
    // level, not to the 2000000 that was written.
    castle.m_aImprovements[0].m_nLevel = 2000000;
    castle.m_aImprovements[0].m_nMaxLevel = 0;
    // A negative level becomes 0, yet its maximum comes back as 1, so neither maximum is ever 0
    // after reading.
    castle.m_aImprovements[1].m_nLevel = -5;
    castle.m_aImprovements[1].m_nMaxLevel = 0;
    // Balance weights are held between 0 and 1: 1.7 becomes 1 and -0.2 becomes 0.
    castle.m_adBalance[0] = 1.7;
    castle.m_adBalance[1] = -0.2;
    CCastle read;
    ASSERT_TRUE(FromBytes(read, ToBytes(castle)));
    EXPECT_EQ(read.m_aImprovements[0].m_nLevel, 1000000);
    EXPECT_EQ(read.m_aImprovements[0].m_nMaxLevel, 1000000);
    EXPECT_EQ(read.m_aImprovements[1].m_nLevel, 0);
    EXPECT_EQ(read.m_aImprovements[1].m_nMaxLevel, 1);
    EXPECT_EQ(read.m_aImprovements[1].m_nCurMaxLevel, 1);
    EXPECT_EQ(read.m_adBalance[0], 1.0);
    EXPECT_EQ(read.m_adBalance[1], 0.0);
}

TEST(CastleTest, UnknownVersionsAndBrokenRecordsFail)
{
    CCastle castle;
    const Bytes good = ToBytes(castle);
    // The numbers just outside the accepted range of 45 to 50.
    for (int v : {44, 51}) {
        Bytes bytes = good;
        PutInt(bytes, 0, v);
        CCastle read;
        EXPECT_FALSE(FromBytes(read, bytes)) << v;
    }
    // The casts give all three entries one type, which the loop over a braced list needs. The last
    // cut lacks a single byte, so the end of the record is checked as strictly as its start.
    for (size_t nCut : {size_t(8), good.size() / 2, good.size() - 1}) {
        CCastle read;
        EXPECT_FALSE(FromBytes(read, Cut(good, nCut))) << nCut;
    }
}

namespace {
std::vector<std::string> s_logged;
// A plain function has no place for state of its own, so the lines go to a shared vector that each
// user has to clear first. The text is copied, so the pointer need not outlive the call.
void KeepLogged(int, const char* pszLine) { s_logged.emplace_back(pszLine); }

std::vector<int> ArmyIds(const CWorldArmyList& list)
{
    std::vector<int> ids;
    for (const CWorldArmy* p : list) ids.push_back(p->m_nId);
    return ids;
}
} // namespace

// The hostile armies near and the own armies coming are kept as army ids in their order and linked again;
// an id without an army is dropped with a logged line; a list cut short or of an unknown version fails.
TEST(CastleTest, NearbyArmiesComeBackInTheirOrder)
{
    CWorldArmy a3, a5, a7;
    a3.m_nId = 3;
    a5.m_nId = 5;
    a7.m_nId = 7;
    CCastle castle;
    castle.m_nId = 4;
    // Army 7 goes in before army 3, so a list that came back sorted by id would be noticed.
    castle.m_ArmiesB.Add(&a7);
    castle.m_ArmiesB.Add(&a3);
    castle.m_ArmiesC.Add(&a5);
    const Bytes bytes = ToBytes(castle);
    // The lists end the record: version, count and two ids take 16 bytes, version, count and one
    // id take 12, together 28. The damaged copies below rely on these offsets.
    ASSERT_EQ(Bytes(bytes.end() - 28, bytes.end()), CBytes().List({7, 3}).List({5}).Get());

    CCastle read;
    unsigned nPosition = 0;
    ASSERT_TRUE(FromBytes(read, bytes, &nPosition));
    EXPECT_EQ(nPosition, bytes.size());
    EXPECT_TRUE(read.m_bNearbyArmiesStored);
    EXPECT_EQ(ToBytes(read), bytes) << "the ids wait for the link pass";
    LOG_SetProblemWatcher(KeepLogged);
    s_logged.clear();
    read.LinkNearbyArmies({{3, &a3}, {5, &a5}, {7, &a7}});
    EXPECT_TRUE(s_logged.empty());
    EXPECT_EQ(ArmyIds(read.m_ArmiesB), (std::vector<int>{7, 3}));
    EXPECT_EQ(ArmyIds(read.m_ArmiesC), (std::vector<int>{5}));
    // After linking, the lists are written from real armies, and the ids must be neither lost nor
    // doubled.
    EXPECT_EQ(ToBytes(read), bytes);

    CCastle unknown;
    ASSERT_TRUE(FromBytes(unknown, bytes));
    // Army 3 is absent from this map. Only its entry goes, and army 7 from the same list stays
    // linked.
    unknown.LinkNearbyArmies({{5, &a5}, {7, &a7}});
    LOG_SetProblemWatcher(nullptr);
    EXPECT_EQ(ArmyIds(unknown.m_ArmiesB), (std::vector<int>{7}));
    EXPECT_EQ(ArmyIds(unknown.m_ArmiesC), (std::vector<int>{5}));
    // This has to stop the test on failure, because the next check reads the first logged line.
    ASSERT_EQ(s_logged.size(), 1u);
    EXPECT_NE(s_logged[0].find("army 3 among the hostile armies near it does not exist"), std::string::npos)
        << s_logged[0];
    s_logged.clear();

    // The first list's version, its count beyond the bytes, the second list cut short.
    Bytes badVersion = bytes;
    PutInt(badVersion, bytes.size() - 28, 2);
    Bytes badCount = bytes;
    PutInt(badCount, bytes.size() - 24, 1000000);
    // Cutting 2 bytes splits the id 5, and cutting 12 removes the second list as a whole. A
    // missing list is an error too, not an empty one.
    for (const Bytes& bad : {badVersion, badCount, Cut(bytes, bytes.size() - 2), Cut(bytes, bytes.size() - 12)}) {
        CCastle broken;
        EXPECT_FALSE(FromBytes(broken, bad)) << bad.size();
    }
}

TEST(CastleTest, LinkPassChecksGovernorAndGenerals)
{
    CNation clan;
    clan.m_nId = 2;
    CPerson elsewhere(true);
    elsewhere.m_nId = 10;
    // Castle 99 is not the castle linked below, which has id 4. This alone costs him the post, as
    // his clan matches.
    elsewhere.m_nBaseCastleId = 99;
    elsewhere.m_nNationId = 2;
    CPerson general(true);
    general.m_nId = 11;
    general.m_nJob = JOB_GENERAL;
    CPerson governor(true);
    governor.m_nId = 12;
    governor.m_nJob = JOB_GOVERNOR;
    CPerson ninja(true);
    ninja.m_nId = 13;
    ninja.m_nJob = JOB_NINJA;

    CCastle castle;
    castle.m_nId = 4;
    castle.m_pNation = &clan;
    castle.m_pGovernor = &elsewhere;
    // The ninja stands first, so dropping him must not disturb the order of the two who stay.
    for (CPerson* p : {&ninja, &general, &governor}) castle.m_Generals.Add(p);
    const Bytes bytes = ToBytes(castle);

    CCastle read;
    ASSERT_TRUE(FromBytes(read, bytes));
    read.ConvertLinkIDsToRealPointers({{2, &clan}},
                                      {{10, &elsewhere}, {11, &general}, {12, &governor}, {13, &ninja}});
    EXPECT_EQ(read.GetNation(), &clan);
    EXPECT_EQ(read.GetGovernor(), nullptr) << "the governor lives in another castle";
    std::vector<CPerson*> generals(read.m_Generals.begin(), read.m_Generals.end());
    EXPECT_EQ(generals, (std::vector<CPerson*>{&general, &governor}));
    // He stays among the generals but is not this castle's governor, so his job is brought into
    // line with the list.
    EXPECT_EQ(governor.m_nJob, JOB_GENERAL);
    EXPECT_TRUE(clan.m_Castles.Contains(&read));
    // The link pass entered a castle that lives on the stack and is destroyed before the clan. The
    // list is emptied without deleting it.
    clan.m_Castles.Clear(false);
}

namespace {
// The caller owns the castle. Tests free it with Clear(true) on exactly one of the lists that hold
// it.
CCastle* NewCastle(int nId, int nLoyalty = 0, int nPopulation = 0)
{
    auto* pCastle = new CCastle();
    pCastle->m_nId = nId;
    pCastle->m_nLoyalty = nLoyalty;
    pCastle->m_Resource.m_nPopulation = nPopulation;
    return pCastle;
}

std::vector<int> Ids(const CCastleList& list)
{
    std::vector<int> ids;
    for (const CCastle* p : list) ids.push_back(p->m_nId);
    return ids;
}
} // namespace

TEST(CastleListTest, RecordAppendsAndRefusesBadInput)
{
    CCastleList empty;
    ASSERT_TRUE(FromBytes(empty, CBytes().Ints({1, 0})));
    EXPECT_TRUE(empty.empty());
    CCastleList wrong;
    EXPECT_FALSE(FromBytes(wrong, CBytes().Ints({2, 0})));

    CCastleList written;
    written.Add(NewCastle(3));
    written.Add(NewCastle(5));
    const Bytes bytes = ToBytes(written);
    CCastleList read;
    // Castle 1 is there beforehand and must stay in front: reading adds to a list and does not
    // replace it.
    read.Add(NewCastle(1));
    ASSERT_TRUE(FromBytes(read, bytes));
    EXPECT_EQ(Ids(read), (std::vector<int>{1, 3, 5}));

    CCastleList duplicate;
    duplicate.Add(NewCastle(3));
    // Castle 5 would be new, but it is not added either: a failed read leaves the list as it was.
    EXPECT_FALSE(FromBytes(duplicate, bytes)) << "castle 3 twice";
    EXPECT_EQ(duplicate.size(), 1u);
    CCastleList shortList;
    // Castle 3 is complete in these bytes, and still nothing of it may remain in the list.
    EXPECT_FALSE(FromBytes(shortList, Cut(bytes, bytes.size() - 2)));
    EXPECT_TRUE(shortList.empty());
    Bytes huge = bytes;
    // The count follows the version at offset 4. It now claims over 268 million castles, far more
    // than the bytes can hold.
    PutInt(huge, 4, 1 << 28);
    EXPECT_FALSE(FromBytes(shortList, huge));
    for (CCastleList* p : {&written, &read, &duplicate}) p->Clear(true);
}

TEST(CastleListTest, OrdersSelectionAndSums)
{
    CCastleList list;
    list.Add(NewCastle(1, 50, 100));
    list.Add(NewCastle(2, 70, 300));
    list.Add(NewCastle(3, 50, 100));
    list.Add(NewCastle(4, 90, 0));
    // Copies of a list share its castles, so only the original is cleared with deletion at the
    // end.
    CCastleList unchanged = list;
    unchanged.SortByCriterion(1);
    EXPECT_EQ(Ids(unchanged), (std::vector<int>{1, 2, 3, 4}));
    CCastleList byLoyalty = list;
    byLoyalty.SortByCriterion(CCastleList::CRITERION_LOYALTY);
    // Highest loyalty first. Castles 1 and 3 both have 50 and keep their earlier order.
    EXPECT_EQ(Ids(byLoyalty), (std::vector<int>{4, 2, 1, 3}));

    CCastleList byId;
    CCastleList mixed;
    for (int nId : {3, 7, 5}) mixed.Add(NewCastle(nId));
    mixed.CollectCastlesOfNation(-1, byId);
    // Collected castles come out by falling id, not in the order 3, 7, 5 in which they were added.
    EXPECT_EQ(Ids(byId), (std::vector<int>{7, 5, 3}));

    (*std::next(list.begin(), 2))->m_Resource.m_nSamuraiInventory = 50;
    (*std::next(list.begin(), 1))->m_Resource.m_nSamuraiInventory = 80;
    CCastleList best;
    list.SelectBest(CCastleList::CRITERION_MILITARY_STRENGTH, best, 2);
    EXPECT_EQ(Ids(best), (std::vector<int>{2, 3}));

    EXPECT_EQ(list.GetTotalPopulation(-1), 500);
    // Loyalty is weighted by population: 31000 / 500 = 62, where a plain mean would give 65.
    // Castle 4, without people, has no influence.
    EXPECT_DOUBLE_EQ(list.GetAverageLoyalty(-1), (50 * 100 + 70 * 300 + 50 * 100) / 500.0);
    // Counting starts at 1, so 0 and 5 both lie outside a list of four.
    EXPECT_EQ(list.GetNth(0), nullptr);
    EXPECT_EQ(list.GetNth(5), nullptr);
    EXPECT_EQ(list.FindMostPopulous(-1)->m_nId, 2);

    list.LowerLoyalty(30);
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ((*list.begin())->m_nLoyalty, 20);
    (*list.begin())->m_nLoyalty = 20;
    // The second cut would bring castle 1 to -10 and stops at 0, while castle 4 goes from 90 over
    // 60 to 30.
    list.LowerLoyalty(30);
    EXPECT_EQ((*list.begin())->m_nLoyalty, 0);
    EXPECT_EQ((*std::next(list.begin(), 3))->m_nLoyalty, 30);
    list.Clear(true);
    mixed.Clear(true);
}

// The consistency check and the choice of a castle's lord read of every castle its id, policies,
// governor and owner and the fronts of its residents' and generals' lists (each list's flat array with
// its made mark just after it): two lines, the id's and the generals' front line, on the heap too.
TEST(CastleTest, FieldsOfTheConsistencyCheckShareTwoLines)
{
    const auto pCastle = std::make_unique<CCastle>();
    const CCastle& castle = *pCastle;
    const auto address = [](const void* p) { return reinterpret_cast<uintptr_t>(p); };
    const uintptr_t nLine = address(&castle.m_nId);
    EXPECT_EQ(nLine % 64, 0u);
    // The extra byte is the made mark behind the array. The loop below asks the same room of the
    // smaller fields, which is stricter than they need.
    const size_t nArrayAndMark = sizeof(std::vector<CPerson*>) + 1;
    const std::pair<const char*, const void*> firstLine[] = {
        {"defence policy", &castle.m_nDefencePolicy},
        {"governor", &castle.m_pGovernor},
        {"owner", &castle.m_pNation},
        {"residents' array", &castle.m_Residents.GetFlat()},
    };
    for (const auto& [pszName, pField] : firstLine) {
        EXPECT_GE(address(pField), nLine) << pszName;
        EXPECT_LE(address(pField) + nArrayAndMark, nLine + 64) << pszName;
    }
    const uintptr_t nGenerals = address(&castle.m_Generals.GetFlat());
    // The last byte lies at start + size - 1. If it falls in the same block of 64 as the first,
    // the whole range does.
    EXPECT_EQ(nGenerals / 64, (nGenerals + nArrayAndMark - 1) / 64) << "the generals' array and mark in one line";
    EXPECT_EQ(address(&castle.m_nGarrisonPolicy) / 64, nGenerals / 64) << "the garrison policy beside them";
}
