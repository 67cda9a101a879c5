// Tests of the recruitment dialog: the slider's arithmetic (also on a narrow bar), the refund, type
// changes, and what OK and cancel write into the person and the budget.
#include <gtest/gtest.h>

#include <memory>

#include "MainCode/Dialogs/DDDlgRecruitment.h"
#include "MainCode/Persons/Person.h"
#include "DialogFixture.h"

namespace {

// The dialog at (213, 455) as the lobby's sheet opens it; the bar of 395 pixels starts at (398, 597).
class RecruitmentTest : public CDialogTest {
protected:
    // The pictures decide the sizes the dialog computes with. The bar of 395 pixels gives 5 pixels
    // for each of the 79 steps from 1 to 80 units.
    void SetUp() override
    {
        CDialogTest::SetUp();
        WriteBar(395);
        // Ten pixels wide: two cells' worth of the button writer, each with its transparent corner.
        ASSERT_TRUE(WriteButtonPicture("images/cmn/cmn_btn_Horizontal_Slider.bmp", 5, 30, 0x00C0C0C0));
        ASSERT_TRUE(WriteButtonPicture("images/cmn/cmn_btn_OkSmall.bmp", 50, 20, 0x00305030));
        ASSERT_TRUE(WriteButtonPicture("images/cmn/cmn_btn_cancelSmall.bmp", 50, 20, 0x00303050));
        for (const char* pszType : {"HInf", "LInf", "Arc", "Cav", "ACav"})
            ASSERT_TRUE(WriteButtonPicture(std::string("images/wrld/dlgRecruit_btn_") + pszType + ".bmp", 40, 40,
                                           0x00404040));
    }
    // Writes the bar with the given width, from which the slider's scale follows. A test that
    // wants another width has to call this before Open.
    static void WriteBar(int nWidth)
    {
        ASSERT_TRUE(WritePicture("images/cmn/cmn_Horizontal_sliding_bar.bmp", nWidth, 8, 0x00606060));
    }
    // Puts type and count into the person before the dialog is built, because the dialog takes its
    // starting values from him. The budget is held by pointer and written at the end, so the
    // variable has to outlive the dialog.
    std::unique_ptr<CDDDlgRecruitment> Open(int nType, int nCount, int* pBudget, bool bChargeOnCancel = false,
                                            int nCostKind = 9)
    {
        m_person.m_nUnitType = nType;
        m_person.SetSoldierCount(nCount);
        return std::make_unique<CDDDlgRecruitment>("", CPt2i(213, 455), CPt2i(550, 195), CPt2i(610, 195), &m_person,
                                                   false, pBudget, nCostKind, bChargeOnCancel);
    }
    static constexpr int BAR_X = 213 + 185;
    CPerson m_person{false};
};

TEST_F(RecruitmentTest, ThumbAndPointerArithmeticOnTheDemoBar)
{
    int nBudget = 0;
    auto pDialog = Open(0, 1, &nBudget);
    struct SCase {
        int nCount;
        int nPlace;
    };
    // The place is the bar's start plus 5 pixels for each unit above the first: 40 gives 39 x 5 =
    // 195. Counts of 0 and 99 are held at the two ends.
    for (const SCase& c : {SCase{0, BAR_X}, SCase{1, BAR_X}, SCase{2, BAR_X + 5}, SCase{40, BAR_X + 195},
                           SCase{79, BAR_X + 390}, SCase{80, BAR_X + 395}, SCase{99, BAR_X + 395}})
        EXPECT_EQ(pDialog->ThumbPlaceFor(c.nCount), c.nPlace) << c.nCount;
    // The way back rounds down: 1 pixel in is still unit 1, and 6 pixels in is unit 2. Pointers
    // beyond either end give 1 or 80.
    for (const SCase& c : {SCase{1, BAR_X - 3}, SCase{1, BAR_X}, SCase{1, BAR_X + 1}, SCase{2, BAR_X + 6},
                           SCase{80, BAR_X + 395}, SCase{80, BAR_X + 500}})
        EXPECT_EQ(pDialog->CountForPointer(c.nPlace), c.nCount) << c.nPlace;
}

TEST_F(RecruitmentTest, ANarrowBarCountsInFloatingPoint)
{
    // With whole numbers 40 pixels over 80 units would come to 0 pixels per unit, so the scale has
    // to keep its fraction.
    WriteBar(40);
    int nBudget = 0;
    auto pDialog = Open(0, 1, &nBudget);
    // Half a pixel per unit: 20 pixels in is unit 40.
    EXPECT_EQ(pDialog->CountForPointer(BAR_X + 20), 40);
    EXPECT_EQ(pDialog->CountForPointer(BAR_X + 39), 78);
    EXPECT_EQ(pDialog->ThumbPlaceFor(40), BAR_X + 20);
}

TEST_F(RecruitmentTest, SettingCountsWithAndWithoutRefund)
{
    int nBudget = 100;
    auto pDialog = Open(1, 10, &nBudget); // samurai at 2 each, 20 already held
    // With the refund flag the 10 samurai held count as money: 100 + 20 = 120 can be spent, which
    // pays for 60 and not for 61.
    EXPECT_FALSE(pDialog->SetCount(61, true));  // 122 > 120
    EXPECT_TRUE(pDialog->SetCount(60, true));
    EXPECT_EQ(pDialog->m_nBudgetLeft, 0);
    EXPECT_EQ(pDialog->GetLargestAffordable(), 60);
    // Counts outside 1 to 80 are refused outright, even with money to spare, and a refusal changes
    // nothing.
    EXPECT_FALSE(pDialog->SetCount(0, true));
    EXPECT_FALSE(pDialog->SetCount(81, true));
    // With nothing left the count can fall but not rise.
    EXPECT_TRUE(pDialog->SetCount(30, true));
    EXPECT_EQ(pDialog->m_nBudgetLeft, 60);
    // Without the refund flag the 30 held are not credited. The full price of 31 is 62, more than
    // the 60 left.
    EXPECT_FALSE(pDialog->SetCount(31, false));
    // The dialog works on its own m_nBudgetLeft; the caller's budget stays as it was until the
    // dialog is answered.
    EXPECT_EQ(nBudget, 100);
}

TEST_F(RecruitmentTest, DraggingDownCreditsTheUnitsHeld)
{
    // 80 riflemen at 30 dragged to 1 give 79 x 30 back, and dragged up again take it.
    int nBudget = 0;
    auto pDialog = Open(3, 80, &nBudget);
    // The press has to hit the thumb, which stands at the right end for 80 units. After that the
    // pointer's x alone sets the count, so the moves may leave the thumb's height.
    Run(*pDialog, {Down(BAR_X + 395, 455 + 132 + 5), Move(BAR_X, 600)});
    EXPECT_EQ(pDialog->m_nUnitCount, 1);
    EXPECT_EQ(pDialog->m_nBudgetLeft, 2370);
    // The drag goes on from the first script without a new press, so the held state lives in the
    // dialog and not in a single Run.
    Run(*pDialog, {Move(BAR_X + 395, 600), Up(BAR_X + 395, 600)});
    EXPECT_EQ(pDialog->m_nUnitCount, 80);
    EXPECT_EQ(pDialog->m_nBudgetLeft, 0);
}

TEST_F(RecruitmentTest, DraggingPastWhatIsAffordableStopsAtTheLargestCount)
{
    int nBudget = 50;
    auto pDialog = Open(2, 1, &nBudget); // cavalry at 10: 1 held, 5 more affordable
    // The pointer goes to the end of the bar, which means 80, but (50 + 10) / 10 allows 6. The
    // count stops there instead of refusing the whole move.
    Run(*pDialog, {Down(pDialog->ThumbPlaceFor(1), 455 + 132 + 5), Move(BAR_X + 395, 600)});
    EXPECT_EQ(pDialog->m_nUnitCount, 6);
    EXPECT_EQ(pDialog->m_nBudgetLeft, 0);
    // The thumb is 10 pixels wide and is centred on its place, so the sprite starts 5 pixels to
    // the left. It follows the count reached, not the pointer.
    EXPECT_EQ(pDialog->GetSprite(CDDDlgRecruitment::THUMB_ID)->GetX(), pDialog->ThumbPlaceFor(6) - 5);
    // The release ends the drag; the move after it must not change the count.
    Run(*pDialog, {Up(BAR_X + 395, 600), Move(BAR_X, 600)});
    EXPECT_EQ(pDialog->m_nUnitCount, 6);
}

TEST_F(RecruitmentTest, TypeChangesKeepTheFractionWhenAffordable)
{
    struct SCase {
        int nFromType, nFromCount, nBudget, nToType;
        bool bChanged;
        int nCount, nBudgetLeft;
    };
    // The count keeps its share of the type's maximum: 80 of 80 ashigaru become 40 of 40 cavalry,
    // and a single unit stays one. The old troops are refunded first, so 400 + 80 - 400 leaves 80.
    // With a budget of 319 the sum is 399, one short of 400, and type, count and budget stay as
    // they were.
    const SCase cases[] = {
        {0, 80, 400, 2, true, 40, 80},   // 80 ashigaru (80) to 40 cavalry (400): 320 more
        {0, 80, 319, 2, false, 80, 319}, // one short
        {0, 1, 0, 3, false, 1, 0},       // one rifleman costs 29 more
        {3, 1, 0, 0, true, 1, 29},       // back to one ashigaru, the difference refunded
        {1, 40, 0, 4, true, 40, 40},     // 40 samurai (80) to 40 archers (40)
        {0, 60, 0, 4, true, 60, 0},      // same cost
    };
    for (const SCase& c : cases) {
        int nBudget = c.nBudget;
        auto pDialog = Open(c.nFromType, c.nFromCount, &nBudget);
        EXPECT_EQ(pDialog->ChangeType(c.nToType), c.bChanged) << c.nFromType << "->" << c.nToType;
        EXPECT_EQ(pDialog->m_nDivType, c.bChanged ? c.nToType : c.nFromType);
        EXPECT_EQ(pDialog->m_nUnitCount, c.nCount);
        EXPECT_EQ(pDialog->m_nBudgetLeft, c.nBudgetLeft);
    }
}

TEST_F(RecruitmentTest, OkWritesPersonAndBudgetCancelOnlyChargesWhenAsked)
{
    const int okX = 213 + 550 + 5, cancelX = 213 + 610 + 5, y = 455 + 195 + 5;
    int nBudget = 100;
    auto pDialog = Open(0, 10, &nBudget);
    // The change to 30 lives in the dialog alone. Cancel has to drop it, leaving both the person
    // and the budget untouched.
    ASSERT_TRUE(pDialog->SetCount(30, true));
    Run(*pDialog, {Down(cancelX, y), Up(cancelX, y)});
    EXPECT_TRUE(pDialog->IsClosing());
    EXPECT_FALSE(pDialog->m_bOk);
    EXPECT_EQ(nBudget, 100);
    EXPECT_EQ(m_person.GetSoldierCount(), 10);

    // With the charge flag, cancel still takes the price of the 10 ashigaru at 1 each, so 100
    // falls to 90 while the person keeps his count.
    pDialog = Open(0, 10, &nBudget, true);
    Run(*pDialog, {Down(cancelX, y), Up(cancelX, y)});
    EXPECT_EQ(nBudget, 90);
    EXPECT_EQ(m_person.GetSoldierCount(), 10);

    pDialog = Open(0, 10, &nBudget);
    // The budget is 90 by now. The 10 ashigaru give 10 back and 10 samurai cost 20, so OK writes
    // 90 + 10 - 20 = 80.
    ASSERT_TRUE(pDialog->ChangeType(1));
    Run(*pDialog, {Down(okX, y), Up(okX, y)});
    EXPECT_TRUE(pDialog->m_bOk);
    EXPECT_EQ(m_person.m_nUnitType, 1);
    EXPECT_EQ(m_person.GetSoldierCount(), 10);
    EXPECT_EQ(nBudget, 80);
}

TEST_F(RecruitmentTest, TypeButtonsShowTheirCostAndTheCurrentTypeIsHighlighted)
{
    int nBudget = 0;
    auto pDialog = Open(2, 5, &nBudget);
    for (int id = CDDDlgRecruitment::FIRST_TYPE_BUTTON_ID; id < CDDDlgRecruitment::FIRST_TYPE_BUTTON_ID + 5; ++id) {
        // Buttons do not stand in the order of the type numbers, so the type is looked up through
        // TypeOfButton. The fifth button, for instance, is type 3.
        EXPECT_EQ(pDialog->GetSprite(id)->GetCol(), CDDDlgRecruitment::TypeOfButton(id) == 2 ? 1 : 0) << id;
        EXPECT_FALSE(pDialog->GetSprite(id)->IsDisabled());
    }
    // Numbers are padded with spaces on the left so that they line up; the comparison includes
    // those spaces.
    EXPECT_EQ(std::u16string(pDialog->GetText(CDDDlgRecruitment::FIRST_COST_TEXT_ID + 4)->GetText()), u" 30");
    EXPECT_EQ(std::u16string(pDialog->GetText(CDDDlgRecruitment::BUDGET_TEXT_ID)->GetText()), u"        0");
}

TEST_F(RecruitmentTest, ATypeTheCostKindDoesNotFieldIsDimmedWithoutItsCostAndCannotBeChosen)
{
    int nBudget = 1000;
    // Kind 1 fields no riflemen (the fifth button); the other four stay as they are.
    auto pDialog = Open(0, 10, &nBudget, false, 1);
    for (int i = 0; i < 5; ++i) {
        const CDDSprite* pButton = pDialog->GetSprite(CDDDlgRecruitment::FIRST_TYPE_BUTTON_ID + i);
        const bool bRifles = CDDDlgRecruitment::TypeOfButton(CDDDlgRecruitment::FIRST_TYPE_BUTTON_ID + i) == 3;
        EXPECT_EQ(pButton->IsDisabled(), bRifles) << i;
        EXPECT_EQ(pButton->GetAlphaFactor(), bRifles ? 0.5f : 1.0f) << i;
        // The cost text stays in the dialog with its hidden flag set, so it can still be found by
        // its id.
        EXPECT_EQ(pDialog->GetText(CDDDlgRecruitment::FIRST_COST_TEXT_ID + i)->HasFlags(RENDER_FLAG_HIDDEN), bRifles)
            << i;
    }
    const CDDSprite* pRifles = pDialog->GetSprite(CDDDlgRecruitment::FIRST_TYPE_BUTTON_ID + 4);
    // The click goes to the middle of the button, clear of its transparent corner, so nothing but
    // the disabled state can turn it away.
    const int x = pRifles->GetX() + pRifles->GetWidth() / 2, y = pRifles->GetY() + pRifles->GetHeight() / 2;
    Run(*pDialog, {Down(x, y), Up(x, y)});
    EXPECT_EQ(pDialog->m_nDivType, 0);
    EXPECT_EQ(pDialog->m_nBudgetLeft, 1000);
}

} // namespace
