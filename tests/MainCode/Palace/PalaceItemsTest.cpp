// Tests of giving special items from the palace.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "MainCode/Palace/PalaceItems.h"
#include "MainCode/Persons/SpecialItem.h"
#include "PalaceStepsFixture.h"

namespace {

// Checks how the palace names an item's bonus, finds its small picture, gives it to a person and
// sorts the item list. The fixture gives clan 1 a ruler, a general and three items without a
// holder; the two tests of plain text functions do without it. Giving goes through
// PALACE_AnswerItem, which takes a person id and an item id, records the holder on the item and
// sends his thanks to the recording sink.
class PalaceItemsTest : public CPalaceStepsFixture {
protected:
    void SetUp() override
    {
        CPalaceStepsFixture::SetUp();
        m_pRuler = AddRuler(1, 500);
        m_pGeneral = AddPerson(1, CastleOf(1), 601, JOB_GENERAL);
        for (int nId : {1, 2, 3}) AddItem(nId, 5000);
    }

    // The item goes into the campaign's list and the caller gets a plain pointer to it. Its holder
    // is left as the constructor sets it, which is -1 for nobody.
    CSpecialItem* AddItem(int nId, int nValue)
    {
        auto* pItem = new CSpecialItem();
        pItem->m_nId = nId;
        pItem->m_nKind = 4;
        pItem->m_nValue = nValue;
        pItem->m_nNationId = 1;
        pItem->m_pCampaign = &m_Data;
        m_Data.m_SpecialItemList.Add(pItem);
        return pItem;
    }

    CPerson* m_pRuler = nullptr;
    CPerson* m_pGeneral = nullptr;
};

TEST(PalaceItems, BonusTextIsTheFirstFlagInTheTablesOrder)
{
    struct SCase {
        int nFlags;
        const char* pszKey;
    };
    // Order in the table decides, not the size of the bit: 0x8 wins over 0x10, yet 0x40000000 wins
    // over 0x20. Flags without a text, such as 0x80, give null.
    const SCase cases[] = {
        {0x8 | 0x10, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_ESCAPE_FROM_BATTLE"},
        {0x10 | 0x1000, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_INCREASES_CAVALRY_SKILL"},
        {0x40000000 | 0x20, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_FEAR"},
        {0x1 | 0x800, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_INCREASES_LIGHT_INF_MAX_INV"},
        {0x800, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_INCREASES_SUPPLIES_MAX_INV"},
        {0x80, nullptr},
        {0x100 | 0x80, nullptr},
        {0, nullptr},
    };
    for (const SCase& c : cases) {
        const char* pszKey = PALACE_GetItemBonusKey(c.nFlags);
        if (!c.pszKey)
            EXPECT_EQ(pszKey, nullptr) << c.nFlags;
        else
            EXPECT_STREQ(pszKey, c.pszKey) << c.nFlags;
    }
}

TEST(PalaceItems, MiniPictureReplacesTheExtensionAndSurvivesShortPaths)
{
    // The last four characters are cut when the path is longer than four: "a.bmp" becomes "a",
    // while ".bmp" and "ab" stay whole. Null is treated like an empty path.
    const std::pair<const char*, const char*> cases[] = {
        {"images\\cmn\\specialitems\\sword.bmp", "images\\cmn\\specialitems\\swordMini.bmp"},
        {"a.bmp", "aMini.bmp"},
        {".bmp", ".bmpMini.bmp"},
        {"ab", "abMini.bmp"},
        {"", "Mini.bmp"},
    };
    for (const auto& [pszPath, pszMini] : cases) EXPECT_EQ(PALACE_GetItemMiniPicture(pszPath), pszMini) << pszPath;
    EXPECT_EQ(PALACE_GetItemMiniPicture(nullptr), "Mini.bmp");
}

TEST_F(PalaceItemsTest, DropRefusals)
{
    CPerson* pStranger = AddPerson(2, CastleOf(2), 700, JOB_GENERAL);
    EXPECT_EQ(PALACE_CheckItemDrop(m_Data, *pStranger, false), 3654);
    EXPECT_EQ(PALACE_CheckItemDrop(m_Data, *m_pGeneral, true), 3654);
    EXPECT_EQ(PALACE_CheckItemDrop(m_Data, *m_pGeneral, false), 0);
    // Two gifts bring the general to his limit, so the drop accepted just above is now refused
    // with another text.
    ASSERT_TRUE(PALACE_AnswerItem(m_Data, m_Sink, 601, 1));
    ASSERT_TRUE(PALACE_AnswerItem(m_Data, m_Sink, 601, 2));
    EXPECT_EQ(PALACE_CheckItemDrop(m_Data, *m_pGeneral, false), 3650);
}

TEST_F(PalaceItemsTest, TheNewOwnerThanksByTheItemsValueAndWhetherHeRules)
{
    struct SCase {
        int nValue;
        bool bRuler;
        const char* pszKey;
    };
    const SCase cases[] = {
        {9000, true, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_THANK_YOU_HIGH_RULER"},
        {5000, false, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_THANK_YOU_MEDIUM"},
        {100, false, "LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_THANK_YOU_LOW"},
    };
    // Ids from 10 on keep clear of the items 1 to 3, and 600 + id keeps clear of the general 601.
    int nId = 10;
    for (const SCase& c : cases) {
        CSpecialItem* pItem = AddItem(nId, c.nValue);
        CPerson* pPerson = c.bRuler ? m_pRuler : AddPerson(1, CastleOf(1), 600 + nId, JOB_GENERAL);
        m_Sink = CRecordingSink();
        ASSERT_TRUE(PALACE_AnswerItem(m_Data, m_Sink, pPerson->m_nId, nId));
        EXPECT_EQ(pItem->m_nPersonId, pPerson->m_nId);
        ASSERT_EQ(m_Sink.m_Messages.size(), 1u);
        EXPECT_STREQ(m_Sink.m_Messages[0].pszKey, c.pszKey);
        EXPECT_EQ(m_Sink.m_Messages[0].nPersonId, pPerson->m_nId);
        ++nId;
    }
}

TEST_F(PalaceItemsTest, AnOwnedItemOrAVanishedObjectGivesNothing)
{
    ASSERT_TRUE(PALACE_AnswerItem(m_Data, m_Sink, 601, 1));
    m_Sink = CRecordingSink();
    // The item is already with 601, so even the ruler cannot take it through this step.
    EXPECT_FALSE(PALACE_AnswerItem(m_Data, m_Sink, 500, 1)) << "already owned";
    EXPECT_FALSE(PALACE_AnswerItem(m_Data, m_Sink, 601, 99)) << "item gone";
    EXPECT_FALSE(PALACE_AnswerItem(m_Data, m_Sink, 9999, 2)) << "person gone";
    EXPECT_TRUE(m_Sink.Empty());
    // Item 2 does exist, so this shows that a failed gift leaves its holder unset.
    EXPECT_EQ(m_Data.m_SpecialItemList.FindById(2)->m_nPersonId, -1);
}

TEST_F(PalaceItemsTest, ItemsSortByNameOrByTheirHoldersNameWithUnheldItemsAtTheEnds)
{
    // Holder names run against holder ids: the ruler (id 500) is Zed, the general (id 601) Abe.
    m_pRuler->m_wstrName = u"Zed";
    m_pGeneral->m_wstrName = u"Abe";
    const struct {
        int nId;
        const char* pszName;
        int nHolder;
    } items[] = {{1, "Zeta", 500}, {2, "alpha", -1}, {3, "Mid", 601}, {4, "Beta", -1}};
    for (const auto& item : items) {
        CSpecialItem* pItem = m_Data.m_SpecialItemList.FindById(item.nId);
        // Items 1 to 3 come from the setup; item 4 is made here.
        if (!pItem) pItem = AddItem(item.nId, 5000);
        pItem->m_strName = item.pszName;
        pItem->m_nPersonId = item.nHolder;
    }
    struct SCase {
        int nColumn;
        bool bAscending;
        std::vector<int> order;
    };
    // Names compare with case, so "Beta", "Mid" and "Zeta" come before "alpha". By holder, Abe's
    // item 3 precedes Zed's item 1 and the unheld 2 and 4 follow; descending reverses all four. Id
    // 99 has no item and stays last in both directions.
    for (const SCase& c : {SCase{0, true, {4, 3, 1, 2, 99}}, SCase{0, false, {2, 1, 3, 4, 99}},
                           SCase{1, true, {3, 1, 2, 4, 99}}, SCase{1, false, {4, 2, 1, 3, 99}}}) {
        // The unknown id starts in the middle, so its place at the end is the work of the sort.
        std::vector<int> ids = {1, 2, 99, 3, 4};
        PALACE_SortItems(m_Data, ids, c.nColumn, c.bAscending);
        EXPECT_EQ(ids, c.order) << "column " << c.nColumn << (c.bAscending ? " ascending" : " descending");
    }
}

} // namespace
