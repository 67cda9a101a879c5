// Tests of the answer to a visitor at court: a guest for 250 gold in the capital, or turned away on one draw.
#include <gtest/gtest.h>

#include <memory>

#include "MainCode/Dialogs/DlgNonVendorVisitor.h"
#include "WorldTurnFixture.h"

namespace {

class VisitorOutcomeTest : public CWorldTurnFixture {
protected:
    // Person 91 of the player's clan, living at castle 4, asks; the capital is castle 3.
    void Answer(bool bYes, int nGold, int nKind)
    {
        Castle(3)->m_Resource.m_nGold = nGold;
        Person(91)->m_nNinjaSpeciality = nKind;
        CDlgNonVendorVisitor dialog;
        dialog.m_nVisitorId = 91;
        dialog.m_bAnswerYes = bYes ? 1 : 0;
        m_pMode->HandleVisitorClosing(dialog);
    }
};

TEST_F(VisitorOutcomeTest, AVisitorBecomesAGuestOnlyWhenTheCapitalHolds250Gold)
{
    struct Case {
        int nGold;
        int nKind;
        bool bGuest;
        int nGoldAfter;
        const char* pszKey;
    };
    const Case cases[] = {
        {250, 0x2000, true, 0, "LOCALTEXT_VRS_VISITORDLG_REACTION_ACCEPTED_AS_GUEST"},
        {250, 0, true, 250, "LOCALTEXT_VRS_VISITORDLG_REACTION_ACCEPTED_AS_GUEST"},
        {249, 0x2000, false, 249, "LOCALTEXT_VRS_EVENTS_GENERAL_ANSWER_SPECIAL_ITEM_MERCHANT_NOT_ENOUGH_GOLD"},
    };
    for (const Case& c : cases) {
        StartMode();
        Answer(true, c.nGold, c.nKind);
        EXPECT_EQ(Person(91)->m_nBaseCastleId == 3, c.bGuest) << c.nGold;
        EXPECT_EQ(Castle(3)->m_Resource.m_nGold, c.nGoldAfter) << c.nGold;
        EXPECT_EQ(Keys(), std::vector<std::string>{c.pszKey}) << c.nGold;
    }
}

TEST_F(VisitorOutcomeTest, ATurnedAwayVisitorMakesOneDrawAndMayDieFurious)
{
    const int nBefore = MATH_GetRandomDrawCount();
    Answer(false, 1000, 0);
    EXPECT_EQ(MATH_GetRandomDrawCount() - nBefore, 1);
    ASSERT_EQ(Keys().size(), 1u);
    const bool bFurious = Keys()[0] == "LOCALTEXT_VRS_VISITORDLG_REACTION_TURNED_AWAY_FURIOUS";
    EXPECT_TRUE(bFurious || Keys()[0] == "LOCALTEXT_VRS_VISITORDLG_REACTION_TURNED_AWAY");
    EXPECT_EQ(Person(91) == nullptr || !Person(91)->m_bAlive, bFurious);
    // A visitor gone by the answer is passed over.
    m_Recorder.Clear();
    CDlgNonVendorVisitor dialog;
    dialog.m_nVisitorId = 4242;
    m_pMode->HandleVisitorClosing(dialog);
    EXPECT_TRUE(Keys().empty());
}

} // namespace

namespace {

// The gold a visitor asks for is checked again when his dialog comes up from the queue: below 250 gold in the
// capital he is not shown; otherwise the dialog shows the gold the capital holds then.
TEST_F(VisitorOutcomeTest, AQueuedVisitorAskingForGoldIsCheckedWhenShown)
{
    const struct {
        int nGoldThen;
        bool bShown;
    } cases[] = {{249, false}, {250, true}, {900, true}};
    for (const auto& c : cases) {
        StartMode();
        Castle(3)->m_Resource.m_nGold = 600;
        m_pMode->QueueEventDialog(std::make_unique<CDlgNonVendorVisitor>(Person(91), 600), "visitor");
        Castle(3)->m_Resource.m_nGold = c.nGoldThen;
        EXPECT_TRUE(m_pMode->ShowNextQueuedDialog());
        const auto* pShown = dynamic_cast<const CDlgNonVendorVisitor*>(m_pMode->GetOpenDialog());
        EXPECT_EQ(pShown != nullptr, c.bShown) << c.nGoldThen;
        if (pShown) {
            EXPECT_EQ(pShown->m_nGold, c.nGoldThen);
        }
    }
    // A visitor who asks for no gold is shown whatever the capital holds.
    StartMode();
    Castle(3)->m_Resource.m_nGold = 0;
    m_pMode->QueueEventDialog(std::make_unique<CDlgNonVendorVisitor>(Person(91), -1), "visitor");
    m_pMode->ShowNextQueuedDialog();
    EXPECT_NE(dynamic_cast<const CDlgNonVendorVisitor*>(m_pMode->GetOpenDialog()), nullptr);
}

} // namespace
