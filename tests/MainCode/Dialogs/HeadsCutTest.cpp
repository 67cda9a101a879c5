// Tests of the heads-taken list: ids by range, eight visible rows and scrolling, stable sorts by each
// column, the selection with its description, the rows' words over their backgrounds, and the tiny portrait's
// path.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/History.h"
#include "MainCode/Dialogs/DlgHeadsCut.h"
#include "DialogFixture.h"

namespace {

// Drives the heads-taken dialog with histories built by the fixture. Add fills a record, keeps
// ownership in m_records and puts the raw pointer into m_list, from which each fixture test then
// builds its dialog. Sprite and text ids are a base plus the record's id, so a lookup follows the
// record and not the line it stands on. Tests act through direct calls such as Scroll and
// SortByColumn or through scripts of presses and releases, and Order turns the dialog's current
// sequence back into ids. The path test at the end needs neither a dialog nor the fixture.
class HeadsCutTest : public CDialogTest {
protected:
    void SetUp() override
    {
        CDialogTest::SetUp();
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so a picture that could
        // not be written does not surface as a puzzling dialog failure.
        ASSERT_TRUE(WritePicture("images/wrld/wrld_dlg_bkgnd_HeadsCut.bmp", 600, 330, 0x00302020));
        ASSERT_TRUE(WriteButtonPicture("images/wrld/wrld_dlg_content_HeadsCut.bmp", 460, 20, 0x00403030));
        // These pictures are 100 x 20, so a click 50 right and 10 down from a header's corner hits
        // its middle.
        for (const char* pszButton : {"cmn_btn_100", "cmn_btn_200", "cmn_btn_620"})
            ASSERT_TRUE(WriteButtonPicture(std::string("images/cmn/") + pszButton + ".bmp", 100, 20, 0x00505050));
        for (const char* pszButton : {"cmn_btn_uparrow", "cmn_btn_dnarrow", "cmn_btn_Return", "cmn_btn_more"})
            ASSERT_TRUE(WriteButtonPicture(std::string("images/cmn/") + pszButton + ".bmp", 20, 20, 0x00505050));
    }
    CHistory* Add(int nID, const char16_t* pszName, int nYear, int nMonth, int nTitle, const char* pszClan)
    {
        auto pRecord = std::make_unique<CHistory>();
        pRecord->m_nID = nID;
        pRecord->m_Head.m_sName = pszName;
        pRecord->m_Head.m_Date = CDate(nYear, nMonth);
        pRecord->m_Head.m_nTitle = nTitle;
        pRecord->m_Head.m_sNationName = pszClan;
        // The list takes the raw pointer before the move below empties pRecord. The address stays
        // valid when m_records grows, because only the unique_ptrs move, not the records.
        m_list.PushBack(pRecord.get());
        m_records.push_back(std::move(pRecord));
        return m_records.back().get();
    }
    std::vector<int> Order(const CDlgHeadsCut& dialog) const
    {
        std::vector<int> ids;
        for (const CHistory* pRecord : dialog.GetHeads()) ids.push_back(pRecord->m_nID);
        return ids;
    }

    // Declared before m_list and so destroyed after it: the list never outlives the records it
    // points to.
    std::vector<std::unique_ptr<CHistory>> m_records;
    CHistoryList m_list;
};

TEST_F(HeadsCutTest, EightRowsShowAndScrollingStopsAtTheLastEight)
{
    for (int i = 0; i < 20; ++i) Add(i, u"Name", 1560 + i, 1, 1, "Clan");
    CDlgHeadsCut dialog(m_list);
    // Takes a record id, not a line on screen: shown(19) asks about the twentieth record wherever
    // it stands.
    auto shown = [&dialog](int r) { return !dialog.GetSprite(CDlgHeadsCut::ROW_BASE + r)->IsHidden(); };
    EXPECT_TRUE(shown(7));
    EXPECT_FALSE(shown(8));
    // Twenty records less eight visible rows leave 12 as the last first row, reached by exactly
    // twelve steps.
    for (int n = 0; n < 12; ++n) dialog.Scroll(1);
    EXPECT_EQ(dialog.GetFirstRow(), 12);
    EXPECT_TRUE(shown(19));
    EXPECT_FALSE(shown(11));
    EXPECT_TRUE(dialog.GetText(CDlgHeadsCut::NAME_TEXT_BASE + 11)->IsHidden());
    dialog.Scroll(1);
    EXPECT_EQ(dialog.GetFirstRow(), 12);
    // Records 12 and 19 are now the top and bottom visible rows, seven steps of 20 pixels apart.
    EXPECT_EQ(dialog.GetSprite(CDlgHeadsCut::ROW_BASE + 12)->GetY(),
              dialog.GetSprite(CDlgHeadsCut::ROW_BASE + 19)->GetY() - 7 * 20);
}

// A row's words draw over its background, not under it.
TEST_F(HeadsCutTest, EachRowsWordsDrawOverItsBackground)
{
    // The id 3 differs from the row's position 0, so a lookup by position would miss it.
    Add(3, u"Cy", 1570, 3, 1, "Vorsan");
    CDlgHeadsCut dialog(m_list);
    const CDDSprite* pRow = dialog.GetSprite(CDlgHeadsCut::ROW_BASE + 3);
    ASSERT_NE(pRow, nullptr);
    for (int nBase : {CDlgHeadsCut::NAME_TEXT_BASE, CDlgHeadsCut::YEAR_TEXT_BASE, CDlgHeadsCut::TITLE_TEXT_BASE,
                      CDlgHeadsCut::FLAG_TEXT_BASE}) {
        const CTextBlock* pText = dialog.GetText(nBase + 3);
        ASSERT_NE(pText, nullptr) << nBase;
        EXPECT_TRUE(CDDRenderObject::DrawsBefore(pRow, pText)) << nBase;
    }
}

TEST_F(HeadsCutTest, HeaderClicksSortStablyAscendingThenDescending)
{
    // Records 1 and 3 share a date, 2 and 4 share a name and a clan, and 1 and 2 share a title, so
    // each column has a tie that shows whether the sort is stable.
    Add(1, u"Bo", 1570, 3, 2, "Kesrith");
    Add(2, u"Al", 1565, 1, 2, "Duvane");
    Add(3, u"Cy", 1570, 3, 1, "Vorsan");
    Add(4, u"Al", 1580, 6, 3, "Duvane");
    CDlgHeadsCut dialog(m_list);
    // The year header is sprite 2 at (15 + 100, 20) in the dialog at (213, 171).
    const int x = 213 + 115 + 50, y = 171 + 20 + 10;
    Run(dialog, {Down(x, y), Up(x, y)});
    EXPECT_EQ(Order(dialog), (std::vector<int>{2, 1, 3, 4}));
    EXPECT_EQ(dialog.GetSortColumn(), 1);
    Run(dialog, {Down(x, y), Up(x, y)});
    // Descending reverses the dates but not the ties: 1 still stands before 3, which reversing the
    // ascending list would have swapped.
    EXPECT_EQ(Order(dialog), (std::vector<int>{4, 1, 3, 2}));
    dialog.SortByColumn(0);
    // A new column starts ascending, and ties keep the order of the sort before: 4 came before 2
    // by year, so the two named Al stay 4, 2.
    EXPECT_EQ(Order(dialog), (std::vector<int>{4, 2, 1, 3}));
    dialog.SortByColumn(2);
    EXPECT_EQ(Order(dialog), (std::vector<int>{3, 2, 1, 4}));
    dialog.SortByColumn(3);
    EXPECT_EQ(Order(dialog), (std::vector<int>{2, 4, 1, 3}));
    // A release over a header that was not pressed sorts nothing.
    Run(dialog, {Up(x, y)});
    // A sort by year would have given 2, 1, 3, 4, so an unwanted one would show here.
    EXPECT_EQ(Order(dialog), (std::vector<int>{2, 4, 1, 3}));
}

TEST_F(HeadsCutTest, RecordIdsOutsideTheirRangeAreLeftOut)
{
    // 50000 is the last id accepted; the next one up and a negative one get no row.
    Add(50000, u"Last", 1560, 1, 1, "A");
    Add(50001, u"Over", 1560, 1, 1, "A");
    Add(-2, u"Under", 1560, 1, 1, "A");
    CDlgHeadsCut dialog(m_list);
    EXPECT_EQ(Order(dialog), std::vector<int>{50000});
    EXPECT_NE(dialog.GetSprite(CDlgHeadsCut::ROW_BASE + 50000), nullptr);
    // A control's id belongs to no record and gives -1. Row, tiny portrait and flag ids each lead
    // back to the record's id.
    EXPECT_EQ(CDlgHeadsCut::RecordOfSprite(CDlgHeadsCut::RETURN_ID), -1);
    EXPECT_EQ(CDlgHeadsCut::RecordOfSprite(CDlgHeadsCut::ROW_BASE + 50000), 50000);
    EXPECT_EQ(CDlgHeadsCut::RecordOfSprite(CDlgHeadsCut::TINY_SPRITE_BASE + 7), 7);
    EXPECT_EQ(CDlgHeadsCut::RecordOfSprite(CDlgHeadsCut::FLAG_SPRITE_BASE + 7), 7);
}

TEST_F(HeadsCutTest, SelectingShowsTheFictionalDescriptionForAnEmptyKey)
{
    Add(3, u"Cy", 1570, 3, 1, "Vorsan");
    CDlgHeadsCut dialog(m_list);
    // The point is 45 pixels below the dialog's top, on the only row. The press alone selects,
    // without a release.
    Run(dialog, {Down(213 + 300, 171 + 40 + 5)});
    EXPECT_EQ(dialog.GetSelected(), 3);
    EXPECT_EQ(dialog.GetSprite(CDlgHeadsCut::ROW_BASE + 3)->GetCol(), 1);
    EXPECT_NE(dialog.GetText(CDlgHeadsCut::DESCRIPTION_TEXT_BASE + 3), nullptr);
    EXPECT_FALSE(dialog.GetSprite(CDlgHeadsCut::PORTRAIT_SPRITE_BASE + 3)->IsHidden());
    // Add sets no description key, so the fallback key is used.
    EXPECT_EQ(CDlgHeadsCut::DescriptionKey(*m_records[0]), CDlgHeadsCut::FICTIONAL_DESCRIPTION);
    // The description of no local texts is empty: it fits, so the more button stays hidden.
    EXPECT_TRUE(dialog.GetSprite(CDlgHeadsCut::MORE_ID)->IsHidden());
    Run(dialog, {Down(213 + 496 + 5, 171 + 289 + 5)});
    EXPECT_TRUE(dialog.IsClosing());
}

TEST(HeadsCutPathTest, TinyPortraitReplacesOnlyARealExtension)
{
    struct SCase {
        const char* pszPath;
        const char* pszTiny;
    };
    // A dot counts as an extension only after the last backslash. Cutting at the last dot of
    // images\v1.2\face would give images\v1Tiny.bmp and lose the file name.
    for (const SCase& c : {SCase{"images\\cmn\\portraits\\p12.bmp", "images\\cmn\\portraits\\p12Tiny.bmp"},
                           SCase{"abc", "abcTiny.bmp"}, SCase{"", "Tiny.bmp"},
                           SCase{"images\\v1.2\\face", "images\\v1.2\\faceTiny.bmp"}})
        EXPECT_EQ(CDlgHeadsCut::GetTinyPortraitPath(c.pszPath), c.pszTiny) << c.pszPath;
}

} // namespace
