// Tests of the person-and-cost confirmation: answers by key and button, the stars' cell, the family
// icon and the cost line.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MainCode/Dialogs/DDDlgConfirmPerson.h"
#include "MainCode/Persons/Person.h"
#include "DialogFixture.h"

namespace {

// OK at (213 + 400, 171 + 300) and cancel at (213 + 480, 171 + 300) on the screen.
class ConfirmPersonTest : public CDialogTest {
protected:
    void SetUp() override
    {
        CDialogTest::SetUp();
        ASSERT_TRUE(WriteButtonPicture("images/wrld/wrld_btn_ok_small.bmp", 60, 30, 0x00305030));
        ASSERT_TRUE(WriteButtonPicture("images/wrld/wrld_btn_cancel_small.bmp", 60, 30, 0x00303050));
        // At 10 by 50 pixels the picture holds five star cells, each 10 high, stacked as rows 0 to
        // 4.
        ASSERT_TRUE(WritePicture("images/cmn/cmn_icon_GoldRewardStar.bmp", 10, 50, 0x0000C0C0));
    }
    // Builds the dialog at (213, 171) about the fixture's own person, so a test must set that
    // person up before calling this. With bCost the longer constructor is used, which takes the
    // cost of 250 after the user value 77.
    std::unique_ptr<CDDDlgConfirmPerson> Open(bool bStatusIcons, bool bCost = false)
    {
        if (bCost)
            return std::make_unique<CDDDlgConfirmPerson>(&m_person, CPt2i(213, 171), CPt2i(20, 20), "", CPt2i(150, 50),
                                                         CPt2i(400, 300), CPt2i(480, 300), "LOCALTEXT_Q", 77, 250,
                                                         bStatusIcons);
        return std::make_unique<CDDDlgConfirmPerson>(&m_person, CPt2i(213, 171), CPt2i(20, 20), "", CPt2i(150, 50),
                                                     CPt2i(400, 300), CPt2i(480, 300), "LOCALTEXT_Q", 77,
                                                     bStatusIcons);
    }
    CPerson m_person{false};
};

TEST_F(ConfirmPersonTest, AnswersByKeyOrReleaseOverAHighlightedButton)
{
    // Five pixels in from each button's top left corner, which is enough to miss the transparent
    // corner: OK is hit at (618, 476), its corner being (613, 471).
    const int okX = 213 + 405, cancelX = 213 + 485, y = 171 + 305;
    // The release decides, not the press: both failing scripts press on OK first, then let go at
    // (518, 476), left of both buttons, or on the see-through corner pixel, and the dialog stays
    // open.
    const SAnswerCase cases[] = {
        {"Y", {Char(u'Y')}, true, true},
        {"n", {Char(u'n')}, true, false},
        {"OK", {Down(okX, y), Up(okX, y)}, true, true},
        {"cancel", {Down(cancelX, y), Up(cancelX, y)}, true, false},
        {"release over neither", {Down(okX, y), Up(okX - 100, y)}, false, false},
        {"the transparent corner", {Down(okX, y), Up(213 + 400, 171 + 300)}, false, false},
    };
    for (const SAnswerCase& c : cases) {
        // A fresh dialog for each case, since an answer closes it.
        auto pDialog = Open(false);
        // Run returns true if any message was passed on, so the dialog must consume even the
        // clicks that answer nothing.
        EXPECT_FALSE(Run(*pDialog, c.script)) << c.pszName;
        EXPECT_EQ(pDialog->IsClosing(), c.bClosed) << c.pszName;
        // False both for a refusal and for no answer yet; only IsClosing tells these apart.
        EXPECT_EQ(pDialog->m_bAnswerYes, c.bYes) << c.pszName;
        EXPECT_EQ(pDialog->m_nUserValue, 77);
        EXPECT_EQ(pDialog->GetDialogID(), DIALOG_ID_CONFIRM_PERSON);
    }
}

TEST_F(ConfirmPersonTest, StarsFamilyIconAndCostLine)
{
    // Rank 7 is more than the five cells can show, so the row expected below is the last one, 4,
    // and not 6.
    m_person.m_Reward.SetTitleRank(7);
    auto pPlain = Open(false);
    ASSERT_NE(pPlain->GetSprite(CDDDlgConfirmPerson::PORTRAIT_ID), nullptr);
    EXPECT_EQ(pPlain->GetSprite(CDDDlgConfirmPerson::STARS_ID), nullptr);
    EXPECT_EQ(pPlain->GetText(CDDDlgConfirmPerson::COST_TEXT_ID), nullptr);

    auto pIcons = Open(true, true);
    ASSERT_NE(pIcons->GetSprite(CDDDlgConfirmPerson::STARS_ID), nullptr);
    EXPECT_EQ(pIcons->GetSprite(CDDDlgConfirmPerson::STARS_ID)->GetRow(), 4);
    // Neither in charge nor of a clan: no family icon.
    for (int nIcon = 6; nIcon <= 9; ++nIcon) EXPECT_EQ(pIcons->GetSprite(nIcon), nullptr);
    ASSERT_NE(pIcons->GetText(CDDDlgConfirmPerson::COST_TEXT_ID), nullptr);
    EXPECT_EQ(std::u16string(pIcons->GetText(CDDDlgConfirmPerson::COST_TEXT_ID)->GetText()), u"250");
    EXPECT_EQ(pIcons->GetText(CDDDlgConfirmPerson::COST_TEXT_ID)->GetY(), 171 + 125);
}

} // namespace
