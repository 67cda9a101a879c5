// Tests of CSpecialItem and CSpecialItemList: ownership, effects, records and orders.
#include "MainCode/Persons/SpecialItem.h"

#include <gtest/gtest.h>

#include "PersonFixture.h"
#include "MainCode/Persons/SpecialItemList.h"

namespace {

// Each test starts with a small campaign of its own: nation 3, its capital castle 7 and person 100
// living there. The checks on nation, castle and holder ids further down rest on these three
// numbers.
class SpecialItemTest : public ::testing::Test {
protected:
    SpecialItemTest()
    {
        m_pNation = m_Campaign.AddNation(3);
        m_pCapital = m_Campaign.AddCastle(7, m_pNation, CPt2i(), true);
        m_pPerson = m_Campaign.AddPerson(100, m_pCapital);
    }
    // Ties a new item to the campaign both ways, by its campaign pointer and by an entry in the
    // campaign's item list. GoogleTest builds the fixture anew for each test, so items never carry
    // over from one test to the next.
    CSpecialItem* AddItem(int nId, int nFlags = 0)
    {
        auto* pItem = new CSpecialItem();
        pItem->m_nId = nId;
        pItem->m_nEffectFlags = nFlags;
        pItem->m_pCampaign = &m_Campaign.m_Data;
        m_Campaign.m_Data.m_SpecialItemList.Add(pItem);
        return pItem;
    }

    CSmallCampaign m_Campaign;
    CNation* m_pNation;
    CCastle* m_pCapital;
    CPerson* m_pPerson;
};

// Reduces a list to its ids in list order, so that one comparison checks both content and order
// and a failure prints readable numbers.
std::vector<int> Ids(const CSpecialItemList& list)
{
    std::vector<int> ids;
    for (const CSpecialItem* p : list) ids.push_back(p->m_nId);
    return ids;
}

} // namespace

TEST_F(SpecialItemTest, TwoItemLimitAndHolderMakeGivingFail)
{
    CSpecialItem* a = AddItem(10);
    CSpecialItem* b = AddItem(11);
    CSpecialItem* c = AddItem(12);
    // 950 / 100 is 9 in integer division, so a satisfaction of 50 has to rise to 59; a rounded
    // result would give 60.
    a->m_nValue = 950;
    const int nSatisfaction = m_pPerson->m_nSatisfaction = 50;
    EXPECT_TRUE(a->GiveToPerson(m_pPerson, true));
    EXPECT_EQ(a->m_nPersonId, 100);
    EXPECT_EQ(a->m_nNationId, 3);
    EXPECT_EQ(a->m_nCastleId, 7);
    EXPECT_EQ(m_pPerson->m_nSatisfaction, nSatisfaction + 9) << "value / 100";
    CPerson* pOther = m_Campaign.AddPerson(101, m_pCapital);
    EXPECT_FALSE(a->GiveToPerson(pOther, false)) << "the item already has a holder";
    EXPECT_TRUE(b->GiveToPerson(m_pPerson, false));
    // The person already holds a and b, so c is turned down although it is free. The refused call
    // must leave c without a holder, which is id -1.
    EXPECT_FALSE(c->GiveToPerson(m_pPerson, false)) << "a third item is refused";
    EXPECT_EQ(c->m_nPersonId, -1);
}

TEST_F(SpecialItemTest, EffectsSetBitsAndRaiseOnlyTheFirstListedSkill)
{
    struct SCase {
        int nFlags;
        int nPopularityGain, nLeadershipGain, nCavalryGain;
    };
    // A trait 3 of 0 scales popularity by 0.75, so the 375 of the first case is a raw gain of 500.
    // That case also carries 0x10, which alone raises cavalry by 50, yet its cavalry gain is 0:
    // one skill at most is raised per item. 0x80000 sets its bit and raises none of the three
    // values.
    for (const SCase& c : {SCase{0x1000 | 0x10, 375, 0, 0}, SCase{0x80000, 0, 0, 0}, SCase{0x800000, 0, 10, 0},
                           SCase{0x10, 0, 0, 50}}) {
        CPerson* p = m_Campaign.AddPerson(-1, m_pCapital);
        p->m_nTrait3 = 0; // popularity gains are scaled by 0.75 + 0.005 x trait 3
        p->m_Abilities.m_nCavalrySkill = 20;
        const int nPopularity = p->m_nPopularity;
        const int nLeadership = p->m_nLeadership;
        CSpecialItem item;
        item.m_nEffectFlags = c.nFlags;
        item.ApplyEffects(p, c.nFlags);
        // The ability bits are checked for the whole mask, so in the first case 0x10 must be set
        // even though its skill gain was passed over.
        EXPECT_EQ(p->m_nSpecialAbilities & c.nFlags, c.nFlags);
        EXPECT_EQ(p->m_nPopularity - nPopularity, c.nPopularityGain) << c.nFlags;
        EXPECT_EQ(p->m_nLeadership - nLeadership, c.nLeadershipGain) << c.nFlags;
        EXPECT_EQ(p->m_Abilities.m_nCavalrySkill - 20, c.nCavalryGain) << c.nFlags;
    }
    CPerson* p = m_Campaign.AddPerson(-1, m_pCapital);
    p->m_Abilities.m_nCavalrySkill = 90;
    // 90 + 50 would be 140; the skill stops at its upper limit of 100.
    p->RaiseCavalrySkill(50);
    EXPECT_EQ(p->m_Abilities.m_nCavalrySkill, 100) << "never a wrapped byte";
}

TEST_F(SpecialItemTest, PairBonusNeedsTheOtherItemOfThePair)
{
    // Flags 0x4 and 0x8 form the pair. The bonus bit 0x40000000 must still be clear after the
    // first gift and appear with the second, when one person holds both.
    CSpecialItem* one = AddItem(1, 0x4);
    CSpecialItem* two = AddItem(2, 0x8);
    EXPECT_TRUE(one->GiveToPerson(m_pPerson, false));
    EXPECT_EQ(m_pPerson->m_nSpecialAbilities & 0x40000000, 0);
    EXPECT_TRUE(two->GiveToPerson(m_pPerson, false));
    EXPECT_NE(m_pPerson->m_nSpecialAbilities & 0x40000000, 0);
    // Moving the items away keeps the bits the person got.
    one->MoveToCastle(9);
    // Giving to a nation names no castle: the item lands in castle 7, the capital of nation 3.
    // With -1 the treasury check also accepts this item, without asking for a particular nation.
    two->GiveToNation(3);
    EXPECT_EQ(two->m_nCastleId, 7);
    EXPECT_TRUE(two->IsInTreasury(3));
    EXPECT_TRUE(two->IsInTreasury(-1));
    EXPECT_TRUE(one->IsUnowned());
    EXPECT_NE(m_pPerson->m_nSpecialAbilities & 0x40000000, 0);
    EXPECT_TRUE(AddItem(55)->IsSetPiece());
}

TEST_F(SpecialItemTest, ValueClassesAndDummyPicture)
{
    CSpecialItem item;
    // The class falls as the value rises, and both borders are tested from each side: up to 3333
    // is class 2, 3334 to 6666 is class 1, from 6667 on is class 0. A value of -1 counts as class
    // 0 and not, like 0, as class 2.
    for (auto [nValue, nClass] : {std::pair{3333, 2}, {3334, 1}, {6666, 1}, {6667, 0}, {-1, 0}, {0, 2}}) {
        item.m_nValue = nValue;
        EXPECT_EQ(item.GetValueClass(), nClass) << nValue;
    }
    // The prefix in force at the first request becomes part of the item's path. The second
    // request, under another prefix, must therefore return the same text.
    CAMPAIGN_SetDataPrefix("data\\");
    EXPECT_STREQ(item.GetImageFileName(), "data\\images\\cmn\\portraits\\cmn_specialitems_Dummy001.bmp");
    CAMPAIGN_SetDataPrefix("other\\");
    EXPECT_STREQ(item.GetImageFileName(), "data\\images\\cmn\\portraits\\cmn_specialitems_Dummy001.bmp")
        << "the path is stored";
    // The prefix is set outside the fixture and would outlive this test, so it is put back to
    // empty for the tests that follow.
    CAMPAIGN_SetDataPrefix("");
}

TEST(SpecialItemRecordTest, RoundTripAndOlderVersions)
{
    // The numbers all differ from one another, so two fields swapped between writing and reading
    // would show up in the comparison.
    CSpecialItem item;
    item.m_nId = 4;
    item.m_nEffectFlags = 0x10;
    item.m_nKind = 14;
    item.m_nCastleId = 8;
    item.m_strName = "Book";
    item.m_nPersonId = 33;
    std::strcpy(item.m_szText, "text");
    std::strcpy(item.m_szImageFile, "pic.bmp");
    item.m_strTextKey = "KEY";
    item.m_nNationId = 2;
    item.m_nValue = 5000;
    item.m_bAvailable = 1;
    item.m_nItemSpare = -9;
    const Bytes bytes = WriteRecord(item);
    CSpecialItem read;
    ASSERT_TRUE(ReadRecord(read, bytes));
    EXPECT_TRUE(read == item);

    // Version 3 and 4 hold id, flags, kind, castle and name; the rest keeps its defaults.
    for (int nVersion : {3, 4}) {
        // The last number is no part of the record. Reading must stop right before it, which is
        // why the position has to be the size less 4 bytes; a reader that took one field too many
        // would run into it.
        const Bytes old = ByteBuilder().Int(nVersion).Int(4).Int(0x10).Int(14).Int(8).Text("Book").Int(0x5E47);
        CSpecialItem oldItem;
        unsigned nPosition = 0;
        ASSERT_TRUE(ReadRecord(oldItem, old, &nPosition));
        EXPECT_EQ(nPosition, old.size() - 4);
        EXPECT_EQ(oldItem.m_strName.GetText(), "Book");
        EXPECT_EQ(oldItem.m_nPersonId, -1);
        EXPECT_EQ(oldItem.m_nValue, 0);
    }
    // Version 1 ends after the id and the flags: three numbers of 4 bytes, so the position is 12.
    // There is no name to read, and the item gets a substitute one.
    const Bytes v1 = ByteBuilder().Int(1).Int(6).Int(0x20).Int(0x5E47);
    CSpecialItem first;
    unsigned nPosition = 0;
    ASSERT_TRUE(ReadRecord(first, v1, &nPosition));
    EXPECT_EQ(nPosition, 12u);
    EXPECT_EQ(first.m_strName.GetText(), "Unknown item");
}

TEST(SpecialItemRecordTest, UnknownVersionsTruncationAndOverlongTextsFail)
{
    CSpecialItem item;
    const Bytes good = WriteRecord(item);
    // The record begins with its version, so changing the first byte is enough to make it 0 or 11.
    // The refused item must still have its initial id of -1.
    for (int nVersion : {0, 11}) {
        Bytes bad = good;
        bad[0] = static_cast<uint8_t>(nVersion);
        CSpecialItem read;
        EXPECT_FALSE(ReadRecord(read, bad));
        EXPECT_EQ(read.m_nId, -1);
    }
    CSpecialItem read;
    // Three bytes short, so the last field is incomplete and the read has to fail instead of
    // returning a half-filled item.
    EXPECT_FALSE(ReadRecord(read, Bytes(good.begin(), good.end() - 3)));
    // The fields follow the order of a version 5 record: version, id, flags, kind, castle, name,
    // holder and then the text. Its 1025 characters have to be refused, not cut to fit.
    const Bytes longText = ByteBuilder().Int(5).Int(1).Int(0).Int(0).Int(0).Text("n").Int(-1).Text(std::string(1025, 'a'));
    CSpecialItem overlong;
    EXPECT_FALSE(ReadRecord(overlong, longText));
}

TEST_F(SpecialItemTest, ListRecordsKeepIdsAndRefuseBrokenItems)
{
    CSpecialItemList list;
    list.Add(AddItem(5));
    list.Add(AddItem(6));
    CFile whole;
    whole.OpenMemoryWrite();
    list.Write(whole, false);
    CSpecialItemList read;
    CFile in;
    in.OpenMemory(whole.GetMemory().data(), whole.GetMemory().size());
    ASSERT_TRUE(read.Read(in, false));
    EXPECT_EQ(Ids(read), (std::vector<int>{5, 6}));
    // Read made these items itself and they stand in no other list, so they are cleared with true.
    // Those in the first list are also entered in the campaign's list and are left alone.
    read.Clear(true);

    Bytes broken = whole.GetMemory();
    // The list's own two leading numbers fill bytes 0 to 7, so byte 8 belongs to the first item.
    // One bad item makes the whole list fail and leaves it empty.
    broken[8] = 12; // the first item's version
    CSpecialItemList refused;
    CFile bad;
    bad.OpenMemory(broken.data(), broken.size());
    EXPECT_FALSE(refused.Read(bad, false));
    EXPECT_TRUE(refused.empty());

    // In this form the list holds only ids: a leading 1, the count 2, then 6 and 77. Writing must
    // give back the same bytes.
    const Bytes ids = ByteBuilder().Int(1).Int(2).Int(6).Int(77);
    CSpecialItemList idList;
    CFile idFile;
    idFile.OpenMemory(ids.data(), ids.size());
    ASSERT_TRUE(idList.Read(idFile, true));
    CFile out;
    out.OpenMemoryWrite();
    idList.Write(out, true);
    EXPECT_EQ(out.GetMemory(), ids) << "a person's items keep the ids they were read with";
}

TEST_F(SpecialItemTest, ListQueries)
{
    CSpecialItemList list;
    // A single item is returned even with id -1. As soon as there are two, items with that id are
    // passed over, so the result is null until the item with id 3 joins them.
    auto* pLone = AddItem(-1);
    list.Add(pLone);
    EXPECT_EQ(list.GetRandomItem(), pLone);
    list.Add(AddItem(-1));
    EXPECT_EQ(list.GetRandomItem(), nullptr) << "items with id -1 only: none, and no endless draw";
    CSpecialItem* pReal = AddItem(3);
    list.Add(pReal);
    EXPECT_EQ(list.GetRandomItem(), pReal);
    list.AddUnique(pReal);
    EXPECT_EQ(list.size(), 3u);
    // AddUnique compares the items themselves and not their ids: the same pointer is ignored,
    // while another item with id 3 is added as the fourth.
    CSpecialItem sameId;
    sameId.m_nId = 3;
    list.AddUnique(&sameId);
    EXPECT_EQ(list.size(), 4u);

    CSpecialItemList counted;
    // Of the three items of nation 3, one is held by person 100, and the fourth item belongs to
    // nation 4, which leaves 2.
    for (auto [nNation, nPerson] : {std::pair{3, -1}, {3, 100}, {4, -1}, {3, -1}}) {
        CSpecialItem* p = AddItem(20);
        p->m_nNationId = nNation;
        p->m_nPersonId = nPerson;
        counted.Add(p);
    }
    EXPECT_EQ(counted.CountUnheldOfNation(3), 2);
}

TEST_F(SpecialItemTest, NameAndHolderOrdersAreStable)
{
    CPerson* pAnna = m_Campaign.AddPerson(201, m_pCapital);
    CPerson* pBert = m_Campaign.AddPerson(202, m_pCapital);
    pAnna->m_wstrName = u"Anna";
    pBert->m_wstrName = u"Bert";
    CSpecialItemList list;
    auto add = [&](int nId, const char* pszName, int nHolder) {
        CSpecialItem* p = AddItem(nId);
        p->m_strName = pszName;
        p->m_nPersonId = nHolder;
        list.Add(p);
    };
    add(1, "b", 202);
    add(2, "a", -1);
    add(3, "b", 201);
    // As an unsigned byte this is 233 and sorts after "b"; as a signed one it would be negative
    // and come before "a".
    add(4, "\xE9", 202);
    list.SortByNameAscending();
    EXPECT_EQ(Ids(list), (std::vector<int>{2, 1, 3, 4})) << "bytes compare unsigned; equal names keep their order";
    list.SortByNameDescending();
    // This is not the ascending order reversed, which would be 4, 3, 1, 2: items 1 and 3 share the
    // name "b" and keep their places.
    EXPECT_EQ(Ids(list), (std::vector<int>{4, 1, 3, 2}));
    list.SortByHolderNameAscending();
    // The sort starts from 4, 1, 3, 2. Anna's item 3 comes first, then Bert's 4 and 1 in the order
    // they had, so the result depends on the sort before it.
    EXPECT_EQ(Ids(list), (std::vector<int>{3, 4, 1, 2})) << "an item without a holder goes to the end";
    list.SortByHolderNameDescending();
    // Descending moves the item without a holder to the front, while 4 and 1 again keep their
    // order.
    EXPECT_EQ(Ids(list), (std::vector<int>{2, 4, 1, 3}));
    list.SortByHolderNameAscending();
    const std::vector<int> sorted = Ids(list);
    list.SortByHolderNameAscending();
    EXPECT_EQ(Ids(list), sorted) << "a sorted list stays as it is";
}
