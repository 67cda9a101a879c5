// Tests of clans: the clan record in all its versions, assessment, running history and the clan list.
#include <gtest/gtest.h>

#include "CampaignTestData.h"
#include "MainCode/Campaign/Castle.h"
#include "Math/RandStream.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Campaign/WorldArmy.h"

namespace {
// A clan record of version v built field by field: id 5, colour 3, tax rate 0.25, preferred colour 4,
// capital 9, banner 30, gift fund 8, one military treaty date and empty lists elsewhere.
Bytes ClanBytes(int v)
{
    CNationAssessment assessment;
    CNationHistory history;
    CBytes b;
    // The writer puts the version first and the id second, so the id starts at byte 4. An empty
    // List takes eight bytes, which the offset sum in UnknownVersionsAndBrokenRecordsFail counts
    // on.
    b.Ints({v, 5}).List({}).List({}).Ints({-1, -1});
    // Versions up to 21 carry one extra integer here. The 777 is filler that a reader has to step
    // over; if it did not, the colour and the texts after it would be read four bytes off.
    if (v <= 21) b.Int(777);
    b.Ints({-1, -1, -1, -1, 3}).Text("Clan").Text("Clanians").Text("Clanian").Text("");
    b.Ints({2, 0, 2, 0, 2, 0}).Ints({0, -1}).Double(0.25);
    if (v <= 22) b.Ints({7, 7, 7, 7, 7, 7, 7});
    b.Ints({0, 25635, 0}).Zeros(13 * 4);
    // The pair 4, 9 (preferred colour and capital) stands in the record three times over, so a
    // writer that emits it once fails the byte comparison.
    for (int i = 0; i < 3; ++i) b.Ints({4, 9});
    b.Append(ToBytes(assessment)).Ints({2, 0}).List({}).Ints({1, 0}).Ints({1, 0}).Ints({1, 0}).Ints({30, -1});
    if (v <= 22) b.Ints({7, 7, 7});
    b.Int(3).List({});
    if (v >= 17) b.List({});
    // OlderVersionsKeepTheDefaultsOfWhatTheyLack expects 2147483647 from versions 16 and 17 too,
    // which lack this block, so the constructor must set the same value that is written here.
    if (v >= 18) b.Ints({-1, -1, -1, -1, 2147483647, 2147483647, 2147483647, -1, -1});
    if (v >= 19)
        for (int i = 0; i < 6; ++i) b.List({});
    if (v >= 20) b.Append(ToBytes(history)).Int(8);
    if (v >= 21) b.List({}).List({});
    // The 6 is the key under which MakeClan stores its treaty date. Changing one without the other
    // breaks WriterLaysOutTheNewestVersion.
    if (v >= 24) b.Ints({1, 6}).Date(1550, 2).Int(0).Int(0);
    if (v >= 25) b.Ints({2, 0, 2, 0, 2, 0});
    if (v >= 26) b.Byte(0).Int(50);
    if (v >= 27) b.Int(0);
    if (v >= 28) b.Byte(1);
    return b;
}

// Sets through the members what ClanBytes spells out as bytes, so the two must be changed
// together. Fields not set here keep their constructor values, which ClanBytes repeats as
// literals. The caller owns the clan.
CNation* MakeClan()
{
    auto* pClan = new CNation();
    pClan->m_nId = 5;
    pClan->m_nColourId = 3;
    pClan->m_strName = "Clan";
    pClan->m_sPeopleName = "Clanians";
    pClan->m_sPeopleAdjective = "Clanian";
    pClan->m_dTaxRate = 0.25;
    pClan->m_nPreferredColour = 4;
    pClan->m_nCapitalId = 9;
    pClan->m_nFlagNumber = 30;
    pClan->m_nGiftFund = 8;
    pClan->m_MilitaryTreatyDates[6] = CDate(1550, 2);
    return pClan;
}
} // namespace

TEST(NationTest, WriterLaysOutTheNewestVersion)
{
    std::unique_ptr<CNation> pClan(MakeClan());
    // Comparing whole byte strings pins the order, the width and the default of each stored field
    // at once. A new field at the end of the record needs a new version and a new branch in
    // ClanBytes.
    EXPECT_EQ(ToBytes(*pClan), ClanBytes(28));
}

TEST(NationTest, RecordRoundTripsWithItsSetsAndMaps)
{
    std::unique_ptr<CNation> pClan(MakeClan());
    pClan->m_TradeTreaties.Insert(2);
    pClan->m_MilitaryTreaties.Insert(3);
    pClan->m_Enemies.Insert(8);
    pClan->m_RelationValues.Set(8, 12);
    pClan->m_BrokenTradeTreaties.Insert(4);
    pClan->m_ReignHistory.m_PeaceList.push_back(6);
    pClan->m_Assessment.m_anCastleStrength[5] = 900;
    pClan->m_nTreasuryTally = -40;
    pClan->m_bAcceptsMarriage = 0;
    // The bytes are taken after the changes, so the comparison of the rewritten record below also
    // covers members that have no check of their own, such as the treasury tally of -40.
    const Bytes bytes = ToBytes(*pClan);
    CNation read;
    unsigned nPosition = 0;
    ASSERT_TRUE(FromBytes(read, bytes, &nPosition));
    // The reader must consume exactly what the writer produced; a field read but not written, or
    // the reverse, shows up here.
    EXPECT_EQ(nPosition, bytes.size());
    EXPECT_EQ(ToBytes(read), bytes);
    EXPECT_TRUE(read.m_TradeTreaties.Contains(2));
    EXPECT_FALSE(read.m_TradeTreaties.Contains(3)) << "the trade set is stored before the military set";
    EXPECT_EQ(read.GetRelation(nullptr), 50);
}

TEST(NationTest, OlderVersionsKeepTheDefaultsOfWhatTheyLack)
{
    for (int v = 16; v <= 28; ++v) {
        // The extra integer behind the record is a marker. A reader that takes a field its version
        // does not have would still find bytes to read, and the position check, four bytes before
        // the end, catches that.
        const Bytes bytes = CBytes().Append(ClanBytes(v)).Int(31337);
        CNation read;
        unsigned nPosition = 0;
        ASSERT_TRUE(FromBytes(read, bytes, &nPosition)) << v;
        EXPECT_EQ(nPosition, bytes.size() - 4) << v;
        // The capital and the banner lie behind the fillers of the old versions, so they come out
        // right only if the reader skipped exactly 4 bytes up to version 21 and 28 more up to
        // version 22.
        EXPECT_EQ(read.m_nCapitalId, 9) << v;
        EXPECT_EQ(read.m_nFlagNumber, 30) << v;
        EXPECT_EQ(read.m_nStanceCode, 3) << v;
        // The gift fund is stored from version 20 on. For 16 to 19 the clan must keep 0 and not
        // pick up a neighbouring value.
        EXPECT_EQ(read.m_nGiftFund, v >= 20 ? 8 : 0) << v;
        EXPECT_EQ(read.m_MilitaryTreatyDates.size(), v >= 24 ? 1u : 0u) << v;
        EXPECT_EQ(read.m_anStoredInts3[0], 2147483647) << v;
        EXPECT_EQ(read.m_nImperialFavour, 50) << v;
        EXPECT_EQ(read.m_bAcceptsMarriage, 1) << v;
    }
}

TEST(NationTest, UnknownVersionsAndBrokenRecordsFail)
{
    const Bytes good = ClanBytes(28);
    // The readable versions run from 16 to 28, so these are the nearest numbers outside on both
    // sides. A new version moves the upper one.
    for (int v : {15, 29}) {
        Bytes bytes = good;
        PutInt(bytes, 0, v);
        CNation read;
        EXPECT_FALSE(FromBytes(read, bytes)) << v;
    }
    // Six bytes end in the middle of the id, a third of the record ends further on, and the last
    // cut lacks a single byte. Each must be reported as a failure, not filled up with defaults.
    for (size_t nCut : {size_t(6), good.size() / 3, good.size() - 1}) {
        CNation read;
        EXPECT_FALSE(FromBytes(read, Cut(good, nCut))) << nCut;
    }
    Bytes badSet = good;
    // The terms are version, id, two empty lists, six integers, colour and the four texts with
    // their end bytes ("Clan" takes 5, the empty text 1). They add up to 75, the first byte after
    // the texts.
    PutInt(badSet, 4 + 4 + 16 + 24 + 4 + 5 + 9 + 8 + 1, 3); // version of the trade-treaty set
    CNation read;
    EXPECT_FALSE(FromBytes(read, badSet));
}

TEST(NationAssessmentTest, SituationCodesByBand)
{
    struct SCase {
        int nWar, nHostile, nFriendly, nOwn, nMode;
        double dFactor;
        int nCode;
    };
    // In mode 1 with 99 in the war slot, own strengths of 61, 86, 201 and 301 give 8, 4, 2 and 1.
    // In mode 5, with 9 hostile and 400 own, friendly strengths of 1, 10 and 40 give 16, 4 and 1.
    const SCase cases[] = {
        {0, 0, 0, 0, 5, 1.0, 8},         {0, 0, 0, 5000, 5, 1.0, 4},      {99, 0, 0, 86, 1, 1.0, 4},
        {99, 0, 0, 301, 1, 1.0, 1},      {99, 0, 0, 201, 1, 1.0, 2},      {99, 0, 0, 61, 1, 1.0, 8},
        {99, 9, 40, 400, 5, 1.0, 1},     {99, 9, 10, 400, 5, 1.0, 4},     {99, 9, 1, 400, 5, 1.0, 16},
        {99, 0, 0, 50, 5, 1.0, 16},      {99, 1, 7, 50, 5, 1.0, 4},       {99, 4, 16, 90, 5, 1.0, 2},
    };
    for (const SCase& c : cases) {
        CNationAssessment a;
        a.m_anCastleStrength[0] = c.nWar;
        a.m_anCastleStrength[1] = c.nHostile;
        a.m_anCastleStrength[3] = c.nFriendly;
        a.m_anCastleStrength[5] = c.nOwn;
        // A bit that is not among the expected codes is set beforehand: the comparison below holds
        // only if the call replaces the old flags instead of adding to them.
        a.m_nProblemFlags = 0x800;
        a.SetSituationCode(c.nMode, c.dFactor);
        EXPECT_EQ(a.m_nProblemFlags, c.nCode) << c.nWar << " " << c.nOwn << " " << c.nFriendly;
    }
}

TEST(NationAssessmentTest, BlendAndRecordVersions)
{
    CNationAssessment a;
    a.m_anCastleStrength[5] = 1000;
    a.m_anFoodLimit[5] = 30;
    a.m_anGovernorPopularity[5] = 60;
    a.ComputeBlend(1.5, 1.0, 0.5);
    // The blend is an average weighted by the three factors, whose sum is 3: 1000 x 1.5 / 3 = 500,
    // 30 x 1.0 / 3 = 10 and 60 x 0.5 / 3 = 10.
    EXPECT_EQ(a.GetBlendedStrength(), 500 + 10 + 10);
    EXPECT_EQ(a.m_anBlendedStrength[6], 0);

    a.m_nStoredF = 4;
    a.m_nFirstWarTarget = 7;
    CNationAssessment read;
    ASSERT_TRUE(FromBytes(read, ToBytes(a)));
    EXPECT_TRUE(read == a);

    // Version 1 held whole armies: they are read and dropped.
    CWorldArmy army;
    CWorldArmyList armies;
    armies.Add(&army);
    Bytes old = ToBytes(a);
    // The record ends in three empty lists of eight bytes each. Cutting them off leaves the part
    // both versions share, and the army list plus two empty lists then take their place.
    const size_t nListsAt = old.size() - 3 * 8;
    Bytes v1(old.begin(), old.begin() + static_cast<long>(nListsAt));
    PutInt(v1, 0, 1);
    const Bytes whole = CBytes().Append(v1).Append(ToBytes(armies, false)).Ints({1, 0, 1, 0});
    CNationAssessment oldRead;
    ASSERT_TRUE(FromBytes(oldRead, whole));
    EXPECT_TRUE(oldRead.m_SecondArmies.empty());
    // The army is a local variable, so the list must let go of it without deleting it.
    armies.Clear(false);
    Bytes unknown = ToBytes(a);
    PutInt(unknown, 0, 3);
    EXPECT_FALSE(FromBytes(read, unknown));
}

TEST(NationHistoryTest, WindowsAndVersions)
{
    CNationHistory history;
    history.m_RefusalList.push_back(4);
    history.m_PeaceList.push_back(6);
    // AdvanceTurn appends -1 to the lists. After five calls the peace list holds the 6 and five
    // times -1, which is six entries; the sixth call pushes the 6 out.
    for (int i = 0; i < 5; ++i) history.AdvanceTurn();
    EXPECT_EQ(history.m_PeaceList.front(), 6) << "a peace partner stays six turns";
    history.AdvanceTurn();
    EXPECT_EQ(history.m_PeaceList.front(), -1);
    // The refusal window is longer: the 4 and six times -1 still fit. Two more calls would make
    // nine entries, and the limit of eight drops the 4.
    EXPECT_EQ(history.m_RefusalList.size(), 7u);
    history.AdvanceTurn();
    history.AdvanceTurn();
    EXPECT_EQ(history.m_RefusalList.size(), 8u);
    EXPECT_EQ(history.m_RefusalList.front(), -1) << "the eighth -1 pushed the refusal out";

    history.m_PopulationHistory.push_back(1000);
    history.m_BrokenTreatyList.push_back(3);
    const Bytes bytes = ToBytes(history);
    CNationHistory read;
    ASSERT_TRUE(FromBytes(read, bytes));
    EXPECT_EQ(ToBytes(read), bytes);

    // Version 2 ends after the fifth list; the base record is followed by the version.
    CHistory base;
    // The trailing 4711 lies outside the record. Reading on for the lists of later versions would
    // move the position past it or fill the peace list.
    const Bytes v2 = CBytes().Append(ToBytes(base)).Int(2).List({900}).List({5}).List({}).Int(4711);
    CNationHistory old;
    unsigned nPosition = 0;
    ASSERT_TRUE(FromBytes(old, v2, &nPosition));
    EXPECT_EQ(nPosition, v2.size() - 4);
    EXPECT_TRUE(old.m_PeaceList.empty());
    EXPECT_EQ(old.m_RefusalList.front(), 5);
    const Bytes v5 = CBytes().Append(ToBytes(base)).Int(5).List({});
    EXPECT_FALSE(FromBytes(old, v5));
}

namespace {
// Puts both strengths into slot 5, the one the list's searches and sorts are tested with. The
// caller owns the clan until a list's Clear(true) deletes it.
CNation* Clan(int nId, int nCastleStrength = 0, int nBlended = 0)
{
    auto* p = new CNation();
    p->m_nId = nId;
    p->m_Assessment.m_anCastleStrength[5] = nCastleStrength;
    p->m_Assessment.m_anBlendedStrength[5] = nBlended;
    return p;
}

std::vector<int> Ids(const CNationList& list)
{
    std::vector<int> ids;
    for (const CNation* p : list) ids.push_back(p->m_nId);
    return ids;
}
} // namespace

TEST(NationListTest, IdsLookupsAndRecord)
{
    struct SCase {
        std::vector<int> ids;
        int nFilter;
        int nHighest;
    };
    // Id 61 beside 3 leaves 3 as the highest, yet 60 beside 61 gives 62. A filter equal to the
    // highest id does not exclude it, and an empty list gives 0.
    for (const SCase& c : {SCase{{3, 61}, -1, 3}, SCase{{60, 61}, -1, 62}, SCase{{3, 5}, 5, 5}, SCase{{}, -1, 0}}) {
        CNationList list;
        for (int nId : c.ids) list.Add(Clan(nId));
        EXPECT_EQ(list.GetHighestId(c.nFilter), c.nHighest);
        list.Clear(true);
    }
    CNationList list;
    for (int nId : {1, 2, 3}) list.Add(Clan(nId, nId * 10));
    // The search wraps from the last clan to the first, while an id that is not in the list gives
    // a null pointer.
    EXPECT_EQ(list.GetNextAfter(3)->m_nId, 1);
    EXPECT_EQ(list.GetNextAfter(9), nullptr);
    // The argument names a clan to leave out: without clan 3 and its 30, clan 2 with 20 wins. The
    // -1 below matches no clan, so the whole list takes part.
    EXPECT_EQ(list.FindStrongest(3)->m_nId, 2);
    EXPECT_EQ(list.FindWeakest(-1)->m_nId, 1);

    CNationList read;
    ASSERT_TRUE(FromBytes(read, ToBytes(list)));
    EXPECT_EQ(Ids(read), (std::vector<int>{1, 2, 3}));
    CNationList again;
    again.Add(Clan(2));
    EXPECT_FALSE(FromBytes(again, ToBytes(list))) << "clan 2 twice";
    // The refused record must not leave clans 1 or 3 behind: the list still has the one clan it
    // had before.
    EXPECT_EQ(again.size(), 1u);
    EXPECT_FALSE(FromBytes(again, CBytes().Ints({2, 0})));
    for (CNationList* p : {&list, &read, &again}) p->Clear(true);
}

TEST(NationListTest, SortsKeepOrReverseTies)
{
    CNationList list;
    for (int nId : {1, 2, 3}) list.Add(Clan(nId, 5, 7));
    list.Add(Clan(4, 9, 9));
    CNationList byBlend = list;
    byBlend.Sort();
    // Clans 1, 2 and 3 share the blend 7 and come out in reverse order; the sort by castle
    // strength below leaves equals in list order. Swapping the sort algorithm can change either
    // result.
    EXPECT_EQ(Ids(byBlend), (std::vector<int>{4, 3, 2, 1}));
    CNationList byCastles = list;
    byCastles.SortByCastleStrength();
    EXPECT_EQ(Ids(byCastles), (std::vector<int>{4, 1, 2, 3}));
    CNationList strongest;
    list.KeepStrongest(2, strongest);
    // With room for two, 2 goes before 1, 3 with equal strength displaces nobody, and 4 then
    // pushes out 1, which leaves 4 and 2.
    EXPECT_EQ(Ids(strongest), (std::vector<int>{4, 2})) << "a tie goes before its equals";
    list.Clear(true);
}

TEST(NationListTest, ColoursAreUniqueAndTheWeakestGoWhite)
{
    CNationList list;
    std::map<int, int> strengths;
    for (int i = 0; i < 20; ++i) {
        CNation* p = Clan(i + 1, 0, i < 2 ? 5000 : 20000);
        p->m_nPreferredColour = i % 18;
        list.Add(p);
        // Strength falls with the id, from 100 for clan 1 to 81 for clan 20, so ids 18 to 20 are
        // the three weakest.
        strengths[i + 1] = 100 - i;
    }
    std::set<int> free;
    // White, number 10, is withheld from the free colours. Clan 11 prefers it and must get
    // another; the 17 colours left are enough for the 15 clans with ids 3 to 17.
    for (int c = 0; c < 18; ++c)
        if (c != 10) free.insert(c);
    list.AssignColours(strengths, true, free);
    std::set<int> used;
    for (const CNation* p : list) {
        if (p->m_nId > 17) {
            EXPECT_EQ(p->m_nColourId, 10) << "the three weakest get White";
        } else if (p->m_nId <= 2) {
            EXPECT_EQ(p->m_nColourId, 10) << "weak and with few castles";
        } else {
            EXPECT_NE(p->m_nColourId, 10) << p->m_nId;
            EXPECT_TRUE(used.insert(p->m_nColourId).second) << "colour used twice";
        }
    }
    list.Clear(true);
}

TEST(NationListTest, BannersRunOutAt62)
{
    // A fixed seed makes the run repeatable if the assignment draws from the main stream.
    MATH_SeedRandom(RAND_STREAM_MAIN, 5);
    CNationList list;
    std::map<int, int> strengths;
    for (int i = 0; i < 40; ++i) list.Add(Clan(i));
    CCastleList castles;
    list.AssignBanners(strengths, 1, castles);
    std::set<int> banners;
    int nNone = 0;
    for (const CNation* p : list) {
        if (p->m_nFlagNumber == 62)
            ++nNone;
        else
            EXPECT_TRUE(banners.insert(p->m_nFlagNumber).second);
    }
    // Of 40 clans, 37 get a banner of their own and the other three the value 62, which may
    // therefore repeat while the others may not.
    EXPECT_EQ(banners.size(), 37u);
    EXPECT_EQ(nNone, 3);
    list.Clear(true);
}
