// Tests of world armies: the record in all its versions, persons and leaders, and the army list.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>

#include "CampaignFixture.h"
#include "CampaignTestData.h"
#include "MainCode/Campaign/WorldArmyList.h"

namespace {
// Fields 2 to 16 of every version (the version first); versions 1 to 8 add an int list after field
// 8, versions 1 to 9 an int after field 11.
CBytes ArmyHead(int v)
{
    CBytes b;
    b.Int(v).Byte(1).Byte(0).Byte(1).Byte(0).Double(15.0).Double(2.5).Int(1);
    // The parts that depend on the version lie in front of the castle id 4 or the army id 21, so a
    // reader that takes or skips them in the wrong version gets those ids wrong.
    if (v <= 8) b.List({5, 6});
    b.Ints({1, 0, 0, 0}).Ints({1, 0}).Int(4);
    if (v <= 9) b.Int(77);
    b.Ints({5, 21, 0, 300, 310, 290, 300});
    return b;
}
} // namespace

TEST(WorldArmyTest, NewestVersionRoundTrips)
{
    CWorldArmy army;
    army.m_nId = 21;
    army.m_nKind = CWorldArmy::KIND_FLEET;
    army.m_nLeaderId = 40;
    army.m_Path.push_back(CPt2i(1, 2));
    army.m_ReachMap.Set(10, 16384 * 9 + 3);
    army.m_nMorale = 33;
    army.m_dDelay = 1.5;
    army.m_nStoredC = 8;
    army.m_nFortifyCountdown = 2; // a game resumed from the save fortifies when the one played on does
    CPerson leader(true);
    leader.m_nId = 40;
    army.m_Persons.Add(&leader);
    const Bytes bytes = ToBytes(army);
    CWorldArmy read;
    unsigned nPosition = 0;
    ASSERT_TRUE(FromBytes(read, bytes, &nPosition));
    EXPECT_EQ(nPosition, bytes.size());
    EXPECT_EQ(read.m_Persons.GetPendingIds(), std::vector<int>{40});
    // Checked by itself, because the byte comparison below would also pass if the field were
    // missing from the record.
    EXPECT_EQ(read.m_nFortifyCountdown, 2);
    // Written while the person is still a pending id: saving a loaded army before its links are
    // resolved must give the same bytes.
    EXPECT_EQ(ToBytes(read), bytes);
    read.ConvertLinkIDsToRealPointers({}, {{40, &leader}});
    EXPECT_EQ(read.GetLeader(), &leader);
    EXPECT_EQ(read.m_pBaseCastle, nullptr) << "castle 0 names nothing";
}

TEST(WorldArmyTest, OlderVersionsGetTheirDefaults)
{
    struct SCase {
        int nVersion;
        CBytes tail;
        int nLeader, nKind, nSupplies, nMorale;
        size_t nPath;
        int nAIFlags;
    };
    // What a tail lacks shows the default: no leader is -1, and supplies and morale are 0 and 60
    // in versions 1 and 3 but 500 and 75 in version 4. The AI flags are 2 until the record brings
    // its own, the 9 of versions 8 and 12.
    const SCase cases[] = {
        {1, CBytes(), -1, 0, 0, 60, 0, 2},
        {3, CBytes().Ints({40, 1}), 40, 1, 0, 60, 0, 2},
        {4, CBytes().Ints({40, 0}).Byte(1).Ints({1, 0, 0, 1}).Ints({7, 8}), 40, 0, 500, 75, 1, 2},
        {8, CBytes().Ints({40, 0}).Byte(0).Ints({90, 50}).Ints({1, 0, 0, 0}).Ints({0, 0, 9, 16, -1, -1}).Byte(1)
                .Double(1.0),
         40, 0, 90, 50, 0, 9},
        {12, CBytes().Ints({40, 0}).Byte(0).Ints({90, 50}).Ints({1, 0, 0, 0}).Ints({0, 0, 9, 16, -1, -1}).Byte(1)
                 .Double(1.0).Byte(0).List({40}),
         40, 0, 90, 50, 0, 9},
    };
    for (const SCase& c : cases) {
        // The extra int stands for data after the record. The reader must stop in front of it, at
        // the size less 4 bytes.
        const Bytes bytes = CBytes().Append(ArmyHead(c.nVersion)).Append(c.tail).Int(0x1234567);
        CWorldArmy read;
        unsigned nPosition = 0;
        ASSERT_TRUE(FromBytes(read, bytes, &nPosition)) << c.nVersion;
        EXPECT_EQ(nPosition, bytes.size() - 4) << c.nVersion;
        EXPECT_EQ(read.m_nId, 21) << c.nVersion;
        EXPECT_EQ(read.GetStoredBaseCastleId(), 4) << c.nVersion;
        EXPECT_EQ(read.m_nLeaderId, c.nLeader) << c.nVersion;
        EXPECT_EQ(read.m_nKind, c.nKind) << c.nVersion;
        EXPECT_EQ(read.m_nSupplies, c.nSupplies) << c.nVersion;
        EXPECT_EQ(read.m_nMorale, c.nMorale) << c.nVersion;
        EXPECT_EQ(read.m_Path.size(), c.nPath) << c.nVersion;
        EXPECT_EQ(read.m_nAIFlags, c.nAIFlags) << c.nVersion;
        EXPECT_EQ(read.m_bFortified, c.nVersion == 4 ? 1 : 0) << c.nVersion;
    }
}

TEST(WorldArmyTest, BrokenRecordsFail)
{
    CWorldArmy army;
    const Bytes good = ToBytes(army);
    for (int v : {0, 17}) {
        Bytes bytes = good;
        PutInt(bytes, 0, v);
        CWorldArmy read;
        EXPECT_FALSE(FromBytes(read, bytes)) << v;
    }
    Bytes badMap = good;
    // Offset 48: the version (4), four single bytes (4), two doubles (16) and six ints (24), which
    // leads to the second int of the pair {1, 0} in ArmyHead. The count put there is far larger
    // than the whole record.
    PutInt(badMap, 4 + 4 + 16 + 4 + 4 + 4 + 4 + 4 + 4, 0x3FFFFFFF); // the reach map's count
    // One cut loses just the last byte; the cut at 20 falls inside the second double, bytes 16 to
    // 23.
    for (const Bytes& bad : {Cut(good, good.size() - 1), Cut(good, 20), badMap}) {
        CWorldArmy read;
        EXPECT_FALSE(FromBytes(read, bad));
    }
}

TEST(WorldArmyTest, MoraleAndMembership)
{
    CWorldArmy army;
    army.m_nMorale = 20;
    army.AddMorale(-30);
    EXPECT_EQ(army.GetMorale(), 0);
    army.m_nMorale = 80;
    army.AddMorale(50);
    EXPECT_EQ(army.GetMorale(), 100);

    CCampaignData campaign;
    FillSmallCampaign(campaign);
    CWorldArmy* pArmy = campaign.m_ArmyList.GetFirst();
    CPerson* pGeneral = campaign.m_PersonList.FindById(92);
    CPerson* pGovernor = campaign.m_PersonList.FindById(91);
    // Joining without taking the lead makes the leader, person 92, his lord; SetLeader below turns
    // this round.
    pArmy->AddPerson(pGovernor, false, false);
    EXPECT_EQ(pGovernor->m_nLordId, 92);
    EXPECT_EQ(pGovernor->m_nWorldArmyId, pArmy->m_nId);
    EXPECT_TRUE(pArmy->SetLeader(pGovernor));
    EXPECT_EQ(pGeneral->m_nLordId, 91);
    EXPECT_TRUE(pArmy->RemovePerson(pGovernor, true));
    EXPECT_EQ(pArmy->GetLeader(), pGeneral) << "a new leader is chosen";
    // False means that the last person left and the army is gone, so the checks that follow go
    // through the campaign and not through pArmy.
    EXPECT_FALSE(pArmy->RemovePerson(pGeneral, true));
    EXPECT_TRUE(campaign.m_ArmyList.empty()) << "the emptied army was destroyed";
    EXPECT_TRUE(campaign.m_CastleList.FindByID(4)->m_ArmiesHome.empty());
}

TEST(WorldArmyListTest, LookupsAndIdForm)
{
    CWorldArmyList list;
    EXPECT_EQ(list.GetMaxId(), 0);
    CWorldArmy a;
    a.m_nId = 3;
    a.m_nKind = 1;
    CWorldArmy b;
    b.m_nId = 7;
    b.m_nLeaderId = 12;
    list.Add(&a);
    list.Add(&b);
    // GetNth counts from 1; 0 and numbers past the end give null.
    EXPECT_EQ(list.GetNth(0), nullptr);
    EXPECT_EQ(list.GetNth(1), &a);
    EXPECT_EQ(list.GetNth(3), nullptr);
    EXPECT_EQ(list.GetMaxId(), 7);
    EXPECT_EQ(list.CountOfKind(1), 1);
    EXPECT_EQ(list.FindByLeader(12), &b);

    CWorldArmyList ids;
    ASSERT_TRUE(FromBytes(ids, ToBytes(list, true), true));
    // The id form holds 3 and 7, but the map knows only 7.
    ids.ConvertLinkIDsToRealPointers({{7, &b}});
    ASSERT_EQ(ids.size(), 1u) << "an id without an army is dropped";
    EXPECT_EQ(ids.GetFirst(), &b);

    CWorldArmyList whole;
    ASSERT_TRUE(FromBytes(whole, ToBytes(list, false), false));
    EXPECT_EQ(whole.size(), 2u);
    // These armies were made by reading, so they are deleted with the list, while the list of a
    // and b, which live on the stack, is cleared with false at the end.
    whole.Clear(true);
    // Both inputs are too short to hold an army, and a failed read must leave the list empty.
    EXPECT_FALSE(FromBytes(whole, CBytes().Ints({2, 0}), false));
    EXPECT_FALSE(FromBytes(whole, CBytes().Ints({1, 3, 1}), false));
    EXPECT_TRUE(whole.empty());
    list.Clear(false);
}

TEST(WorldArmyListTest, SelectionsByRelationFlagsAndDistance)
{
    CCampaignData campaign;
    FillSmallCampaign(campaign);
    CNation* pNorth = campaign.m_NationList.FindByID(3);
    CWorldArmy* pSouthArmy = campaign.m_ArmyList.GetFirst();
    CWorldArmy* pNorthArmy = campaign.CreateNewWorldArmy(-1);
    // The army carries no nation of its own here; its side follows from the base castle.
    pNorthArmy->m_pBaseCastle = campaign.m_CastleList.FindByID(2);
    pNorthArmy->m_Position = CPt2i(0, 0);
    pNorthArmy->m_nAIFlags = 0x20000;

    CWorldArmyList atWar;
    // The second argument is a mask with one bit per relation: bit 0 is at war, bit 5 the nation's
    // own armies, and 0x3F takes bits 0 to 5 together.
    campaign.m_ArmyList.CollectByRelation(atWar, 1 << 0, pNorth, -1);
    ASSERT_EQ(atWar.size(), 1u);
    EXPECT_EQ(atWar.GetFirst(), pSouthArmy);
    CWorldArmyList own;
    campaign.m_ArmyList.CollectByRelation(own, 1 << 5, pNorth, -1);
    EXPECT_EQ(own.GetFirst(), pNorthArmy);
    CWorldArmyList fleets;
    campaign.m_ArmyList.CollectByAIFlags(fleets, 0x20000, -1);
    EXPECT_EQ(fleets.GetFirst(), pNorthArmy);
    EXPECT_EQ(campaign.m_ArmyList.FindNearestArmy(CPt2i(10, 10), 0x3F, pNorth, -1), pNorthArmy);
    // The mask 1 takes enemies only, so the northern army does not find itself.
    EXPECT_EQ(campaign.m_ArmyList.FindNearestTo(pNorthArmy, 1, -1), pSouthArmy);
    // Without a nation there is no relation to compare, so even the full mask finds nothing.
    EXPECT_EQ(campaign.m_ArmyList.FindNearestArmy(CPt2i(10, 10), 0x3F, nullptr, -1), nullptr);
    campaign.m_ArmyList.AddMoraleToAll(55.9);
    EXPECT_EQ(pSouthArmy->GetMorale(), 100);
    // The northern army has no persons and so no leader, and must be passed over.
    EXPECT_EQ(campaign.m_ArmyList.GetHighestRankingLeader(), campaign.m_PersonList.FindById(92));
}

// The consistency check reads of every army its id, leader id, base castle and the flat array of its
// persons (with the array's made mark just after it): one cache line of the record, on the heap too.
TEST(WorldArmyTest, FieldsOfTheConsistencyCheckShareOneLine)
{
    const auto pArmy = std::make_unique<CWorldArmy>();
    const CWorldArmy& army = *pArmy;
    const auto address = [](const void* p) { return reinterpret_cast<uintptr_t>(p); };
    const uintptr_t nLine = address(&army.m_nId);
    EXPECT_EQ(nLine % 64, 0u);
    const std::pair<const char*, const void*> fields[] = {
        {"leader id", &army.m_nLeaderId},
        {"base castle", &army.m_pBaseCastle},
        {"persons' array", &army.m_Persons.GetFlat()},
    };
    for (const auto& [pszName, pField] : fields) {
        EXPECT_GE(address(pField), nLine) << pszName;
        // The 24 bytes are the flat array and the 1 its made mark. The same bound is used for all
        // three fields, so each may start at byte 39 of the line at the latest.
        EXPECT_LE(address(pField) + 24 + 1, nLine + 64) << pszName;
    }
}
