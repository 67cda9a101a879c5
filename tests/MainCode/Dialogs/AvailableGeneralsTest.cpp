// Tests of the lobby's hiring list: generals already taken are left out, rows dearer than the budget and
// every row once twelve are taken cannot be chosen, header clicks sort stably both ways, twelve rows
// show and scrolling stops at the last twelve, each row's values draw over its slot, and the answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "MainCode/Dialogs/DDDlgMultisetupAvailableGenerals.h"
#include "MainCode/Persons/Person.h"
#include "Platform/MessageCodes.h"
#include "DialogFixture.h"

namespace {

using CGenerals = CDDDlgMultisetupAvailableGenerals;

// The dialog at (213, 171); the slots are 600 x 20, so row k of the table lies at y = 171 + 70 + 20k.
constexpr int ROW_X = 213 + 300;
// The middle of a slot by its place on the screen, not by general id: row 0 gives 251, row 2 gives
// 291. After scrolling, row 0 is the first shown general.
int RowY(int nRow) { return 171 + 70 + 20 * nRow + 10; }

class AvailableGeneralsTest : public CDialogTest {
protected:
    // The pictures are written before a test builds its dialog, since the dialog loads them when
    // it is made. The sizes matter too: the tests' click positions are worked out from 600 x 20
    // slots and 40 x 20 headers.
    void SetUp() override
    {
        CDialogTest::SetUp();
        WriteAnswerButtons();
        ASSERT_TRUE(WritePicture("images/multisetup/multisetup_bkgnd_available_generals.bmp", 640, 360, 0x00302020));
        ASSERT_TRUE(WriteButtonPicture("images/multisetup/multisetup_info_slot.bmp", 600, 20, 0x00403030));
        for (const char* pszButton : {"cmn_btn_104", "cmn_btn_152", "cmn_btn_264"})
            ASSERT_TRUE(WriteButtonPicture(std::string("images/cmn/") + pszButton + ".bmp", 40, 20, 0x00505050));
        for (const char* pszArrow : {"wld_btn_arrowUp", "wld_btn_arrowDown"})
            ASSERT_TRUE(WriteButtonPicture(std::string("images/wrld/") + pszArrow + ".bmp", 20, 20, 0x00505050));
        ASSERT_TRUE(WritePicture("images/cmn/portraits/cmn_icon_Portrait0Tiny.bmp", 16, 16, 0x00806040));
    }
    // A general whose cost (total military skill) is 5 x nSkill + nLeadership.
    CPerson* Add(int nId, const char16_t* pszName, int nSkill, int nLeadership)
    {
        // The person is owned by m_persons, while the list gets a plain pointer. Moving the
        // unique_ptr afterwards does not move the person, so that pointer stays valid.
        auto pPerson = std::make_unique<CPerson>(false);
        pPerson->m_nId = nId;
        pPerson->m_wstrName = pszName;
        for (int8_t* p : {&pPerson->m_Abilities.m_nAshigaruSkill, &pPerson->m_Abilities.m_nSamuraiSkill,
                          &pPerson->m_Abilities.m_nArcherSkill, &pPerson->m_Abilities.m_nCavalrySkill,
                          &pPerson->m_Abilities.m_nRifleSkill})
            *p = static_cast<int8_t>(nSkill);
        pPerson->m_nLeadership = static_cast<int8_t>(nLeadership);
        // Passing -1 makes the total be worked out from the skills and the leadership, so it has
        // to come after they are set. Skill 10 and leadership 10 give 60.
        pPerson->SetTotalMilitarySkill(-1);
        m_all.Add(pPerson.get());
        m_persons.push_back(std::move(pPerson));
        return m_persons.back().get();
    }
    // A lobby general copied from the person.
    void Take(const CPerson& source)
    {
        // The copy gets an id of its own from 50000 up, so it can be matched with its source only
        // through the copied-from mark, not by an equal id.
        auto pCopy = std::make_unique<CPerson>(false);
        pCopy->m_nId = 50000 + static_cast<int>(m_taken.size());
        CGenerals::SetCopiedFrom(*pCopy, source.m_nId);
        m_taken.Add(pCopy.get());
        m_persons.push_back(std::move(pCopy));
    }
    static std::vector<int> Order(const CGenerals& dialog)
    {
        std::vector<int> ids;
        for (const CPerson* p : dialog.GetAvailable()) ids.push_back(p->m_nId);
        return ids;
    }
    // A general without a slot sprite counts as not shown, the same as one whose slot is hidden.
    static bool Shown(const CGenerals& dialog, int nId)
    {
        const CDDSprite* pSlot = dialog.GetSprite(CGenerals::ROW_BASE + nId);
        return pSlot && !pSlot->IsHidden();
    }

    std::vector<std::unique_ptr<CPerson>> m_persons;
    // Both lists are declared after m_persons, so they are destroyed before the persons they point
    // to.
    CPersonList m_all;
    CPersonList m_taken;
};

TEST_F(AvailableGeneralsTest, TakenGeneralsAreLeftOutAndTheDialogReportsItsId)
{
    CPerson* pTaken = Add(4, u"Taken", 10, 10);
    Add(7, u"Free", 10, 10);
    // Id 60000 lies beyond the ids that the dialog gives rows to. This general stays in
    // m_lstAllGenerals, which counts three, but is not offered.
    Add(60000, u"Beyond", 10, 10);
    Take(*pTaken);
    CGenerals dialog(m_all, m_taken, nullptr, 1000);
    EXPECT_EQ(dialog.GetDialogID(), DIALOG_ID_AVAILABLE_GENERALS);
    EXPECT_EQ(Order(dialog), std::vector<int>{7});
    EXPECT_EQ(dialog.m_lstAllGenerals.size(), 3u);
    // Column 1 is the cost, 5 * 10 + 10 = 60, and column 7 the leadership.
    EXPECT_EQ(std::u16string(dialog.GetText(CGenerals::TextID(1, 7))->GetText()), u"60");
    EXPECT_EQ(std::u16string(dialog.GetText(CGenerals::TextID(7, 7))->GetText()), u"10");
}

// Each value of an affordable row draws over its slot, not under it.
TEST_F(AvailableGeneralsTest, EachRowsValuesDrawOverItsSlot)
{
    Add(7, u"Free", 10, 10);
    CGenerals dialog(m_all, m_taken, nullptr, 1000);
    const CDDSprite* pSlot = dialog.GetSprite(CGenerals::ROW_BASE + 7);
    ASSERT_NE(pSlot, nullptr);
    // The check runs over the columns one by one, because each value is a text of its own and
    // could end up beneath the slot by itself.
    for (int c = 0; c < CGenerals::COLUMNS; ++c) {
        const CTextBlock* pText = dialog.GetText(CGenerals::TextID(c, 7));
        ASSERT_NE(pText, nullptr) << c;
        EXPECT_TRUE(CDDRenderObject::DrawsBefore(pSlot, pText)) << c;
    }
}

// Costs 60, 110 and 160 with a budget of 110: the dearest row is greyed and a press on it clears the
// selection; with twelve generals taken no row can be chosen.
TEST_F(AvailableGeneralsTest, OnlyAffordableRowsAreChosenAndNoneOnceTwelveAreTaken)
{
    struct SCase {
        const char* pszName;
        int nTaken;
        std::vector<int> presses; // rows pressed in turn
        // The id of the chosen general, or -1 when none is chosen.
        int nSelected;
        int nSelectedColumn; // the cell row 0 shows
    };
    // A row costing exactly the budget can be chosen. In the second case general 2 is chosen, so
    // row 0 keeps cell 0; cell 1 marks the chosen row. Twelve taken generals block even the row of
    // cost 60, eleven do not.
    const std::vector<SCase> cases = {
        {"affordable row", 0, {0}, 1, 1},
        {"the budget itself", 0, {1}, 2, 0},
        {"dearer row", 0, {2}, -1, 0},
        {"dearer row clears a choice", 0, {0, 2}, -1, 0},
        {"another row moves the choice", 0, {0, 1}, 2, 0},
        {"eleven taken", 11, {0}, 1, 1},
        {"twelve taken", 12, {0}, -1, 0},
    };
    for (const SCase& c : cases) {
        // Every case starts from empty lists. Passing false makes Clear drop the pointers without
        // deleting, as m_persons owns the persons.
        m_persons.clear();
        m_all.Clear(false);
        m_taken.Clear(false);
        Add(1, u"Al", 10, 10);
        Add(2, u"Bo", 20, 10);
        Add(3, u"Cy", 30, 10);
        // The taken generals are put in the full list as well and then left out by the dialog, so
        // the rows 0 to 2 remain generals 1 to 3.
        for (int i = 0; i < c.nTaken; ++i) Take(*Add(100 + i, u"Old", 1, 1));
        CGenerals dialog(m_all, m_taken, nullptr, 110);
        // The presses of one case go to the same dialog, so a later press acts on the choice made
        // by an earlier one.
        for (int nRow : c.presses) Run(dialog, {Down(ROW_X, RowY(nRow)), Up(ROW_X, RowY(nRow))});
        EXPECT_EQ(dialog.m_nSelectedGeneral, c.nSelected) << c.pszName;
        EXPECT_EQ(dialog.GetSprite(CGenerals::ROW_BASE + 1)->GetCol(), c.nSelectedColumn) << c.pszName;
        EXPECT_EQ(dialog.GetSprite(CGenerals::ROW_BASE + 3)->IsDisabled(), true) << c.pszName;
        EXPECT_EQ(dialog.GetSprite(CGenerals::ROW_BASE + 1)->IsDisabled(), c.nTaken >= 12) << c.pszName;
    }
}

TEST_F(AvailableGeneralsTest, HeaderClicksSortStablyAscendingThenDescending)
{
    Add(1, u"Cy", 10, 4);
    Add(2, u"Al", 20, 4);
    Add(3, u"Bo", 10, 9);
    Add(4, u"Al", 5, 4);
    // Raises one skill of general 1, so the rifle column has no ties and the costs become 74, 104,
    // 59 and 29 for generals 1 to 4. The totals are then worked out again, or the cost would still
    // be the old one.
    m_persons[0]->m_Abilities.m_nRifleSkill = 30;
    for (auto& p : m_persons) p->SetTotalMilitarySkill(-1);
    CGenerals dialog(m_all, m_taken, nullptr, 1000);
    // Headers are 40 wide from (25, 50): the cost header is sprite 6 at x 65.
    const int x = 213 + 65 + 20, y = 171 + 50 + 10;
    Run(dialog, {Down(x, y), Up(x, y)});
    EXPECT_EQ(Order(dialog), (std::vector<int>{4, 3, 1, 2}));
    // The flag tells how the next click on that column will sort: after the ascending sort it is
    // set, and the second click gives the reverse order.
    EXPECT_TRUE(dialog.IsDescending(1));
    Run(dialog, {Down(x, y), Up(x, y)});
    EXPECT_EQ(Order(dialog), (std::vector<int>{2, 1, 3, 4}));
    // A release over a header that was not pressed sorts nothing.
    Run(dialog, {Up(x, y)});
    EXPECT_EQ(Order(dialog), (std::vector<int>{2, 1, 3, 4}));
    struct SCase {
        int nColumn;
        std::vector<int> order;
    };
    // Each sort starts from the order that the one before left, and ties keep that order in both
    // directions. From 2, 1, 3, 4 the names give 2, 4, 3, 1, and descending 1, 3, 2, 4: the two
    // named Al stay as 2 before 4. Each column has its own direction, so the first sort on columns
    // 6, 7 and 3 is ascending.
    for (const SCase& c : {SCase{0, {2, 4, 3, 1}}, SCase{0, {1, 3, 2, 4}}, SCase{6, {4, 3, 2, 1}},
                           SCase{7, {4, 2, 1, 3}}, SCase{7, {3, 4, 2, 1}}, SCase{3, {4, 3, 1, 2}}}) {
        dialog.SortByColumn(c.nColumn);
        EXPECT_EQ(Order(dialog), c.order) << "column " << c.nColumn;
        EXPECT_EQ(dialog.GetSortType(), c.nColumn);
    }
    // The shown rows follow the order.
    EXPECT_EQ(dialog.GetSprite(CGenerals::ROW_BASE + 4)->GetY(), 171 + 70);
    // General 2 is fourth in the final order 4, 3, 1, 2, three rows of 20 below the first.
    EXPECT_EQ(dialog.GetSprite(CGenerals::ROW_BASE + 2)->GetY(), 171 + 70 + 60);
}

TEST_F(AvailableGeneralsTest, TwelveRowsShowAndScrollingStopsAtTheLastTwelve)
{
    // Equal names and costs, with ids counted from 0, so an id is also the general's place in the
    // list.
    for (int i = 0; i < 12; ++i) Add(i, u"G", 1, 1);
    {
        CGenerals dialog(m_all, m_taken, nullptr, 1000);
        Run(dialog, {Key(VK_NEXT), Key(VK_DOWN)});
        EXPECT_EQ(dialog.GetFirstRow(), 0) << "twelve rows cannot scroll";
    }
    for (int i = 12; i < 30; ++i) Add(i, u"G", 1, 1);
    CGenerals dialog(m_all, m_taken, nullptr, 1000);
    EXPECT_TRUE(Shown(dialog, 11));
    EXPECT_FALSE(Shown(dialog, 12));
    // The texts are separate from the slot sprite and have to be hidden along with it.
    EXPECT_TRUE(dialog.GetText(CGenerals::TextID(0, 12))->IsHidden());
    struct SStep {
        std::vector<SDialogMessage> script;
        int nFirst;
    };
    // The down arrow at (175, 330), the up arrow at (56, 330).
    const int nDownX = 213 + 185, nUpX = 213 + 66, nArrowY = 171 + 340;
    // The steps build on one another in one dialog. A page is twelve rows, and the first row stays
    // between 0 and 30 - 12 = 18: from 13 a page down would give 25 and stops at 18, and from 4 a
    // page up stops at 0. The comma expression runs the script before the first row is read.
    for (const SStep& s : {SStep{{Key(VK_DOWN)}, 1}, SStep{{Key(VK_NEXT)}, 13}, SStep{{Key(VK_NEXT)}, 18},
                           SStep{{Down(nDownX, nArrowY), Up(nDownX, nArrowY)}, 18},
                           SStep{{Down(nUpX, nArrowY), Up(nUpX, nArrowY)}, 17}, SStep{{Key(VK_PRIOR)}, 5},
                           SStep{{Key(VK_UP)}, 4}, SStep{{Key(VK_PRIOR)}, 0}})
        EXPECT_EQ((Run(dialog, s.script), dialog.GetFirstRow()), s.nFirst);
    Run(dialog, {Key(VK_NEXT), Key(VK_NEXT)});
    EXPECT_TRUE(Shown(dialog, 29));
    EXPECT_FALSE(Shown(dialog, 17));
    // With 18 as the first row, general 29 stands in row 11, the last one shown. The slot and its
    // text must have moved together.
    EXPECT_EQ(dialog.GetSprite(CGenerals::ROW_BASE + 29)->GetY(), 171 + 70 + 11 * 20);
    EXPECT_EQ(dialog.GetText(CGenerals::TextID(3, 29))->GetY(), 171 + 70 + 11 * 20);
}

TEST_F(AvailableGeneralsTest, AnswersByKeyAndButton)
{
    Add(1, u"Al", 10, 10);
    // Letters answer in either case. A button answers only when the release is on it too, so the
    // last case leaves the dialog open.
    const std::vector<SAnswerCase> cases = {
        {"Y", {Char(u'Y')}, true, true},
        {"n", {Char(u'n')}, true, false},
        {"OK", {Down(213 + 495, 171 + 325), Up(213 + 495, 171 + 325)}, true, true},
        {"cancel", {Down(213 + 575, 171 + 325), Up(213 + 575, 171 + 325)}, true, false},
        {"OK pressed, released beside it", {Down(213 + 495, 171 + 325), Up(213 + 300, 171 + 10)}, false, false},
    };
    for (const SAnswerCase& c : cases) {
        CGenerals dialog(m_all, m_taken, nullptr, 1000);
        // A press without a release is enough to choose the row.
        Run(dialog, {Down(ROW_X, RowY(0))});
        Run(dialog, c.script);
        EXPECT_EQ(dialog.IsClosing(), c.bClosed) << c.pszName;
        EXPECT_EQ(dialog.m_bAnswerYes != 0, c.bYes) << c.pszName;
        // Cancelling keeps the choice, so a caller must look at the answer before it uses the
        // selected general.
        EXPECT_EQ(dialog.m_nSelectedGeneral, 1) << c.pszName;
    }
}

} // namespace
