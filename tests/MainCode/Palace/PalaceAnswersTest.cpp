// The palace's answers to its child dialogs on the demo campaign: rebellion messages close it, appointment
// messages do not; the visit to the emperor's question and result; a no ends the drag.
#include <gtest/gtest.h>

#include <memory>

#include "Engine/DDSprite.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Palace/DDDlgPalace.h"
#include "MainCode/Palace/PalaceBoxes.h"
#include "MainCode/Palace/PalaceEmperor.h"
#include "MainCode/Palace/PalaceQuestions.h"
#include "MainCode/WorldMap/DemoWorldModeFixture.h"
#include "Math/RandStream.h"

namespace {

// Checks how the palace dialog reacts when one of its child dialogs closes. Each test opens a
// palace over the demo world mode, gets a child either by building a tagged message or by pressing
// the emperor tab, and hands it to HandleDialogClosing directly. The outcome is read from the
// closing flag, the tab sprite's column, the page shown or the capital's gold. The tab press has
// to come before GetChild, because it puts the question or message there.
class PalaceAnswersTest : public CDemoWorldModeTest<1> {
protected:
    std::unique_ptr<CDDDlgPalace> Open()
    {
        m_pMode->SetQuietMode(true);
        return std::make_unique<CDDDlgPalace>(CPt2i(0, 0), m_pMode.get());
    }
    static std::unique_ptr<CDDDlgClickableImage> Message(int nTag)
    {
        auto pBox = std::make_unique<CDDDlgClickableImage>(CDDDlgConfirm::FILEID_BACKGROUND, CPt2i(213, 171));
        // The tag is the only thing that differs between these messages, so a different reaction
        // of the palace can only come from it.
        pBox->m_nIdentifier = nTag;
        return pBox;
    }
    // Presses the tab, as the player does.
    static void PressTab(CDDDlgPalace& palace, int nPage)
    {
        // Tabs are found by using the page number as the sprite ID. A failed ASSERT_NE leaves only
        // this helper, so the calling test still runs on to its own check of the child.
        const CDDSprite* pTab = palace.GetSprite(nPage);
        ASSERT_NE(pTab, nullptr);
        bool bPassOn = true;
        const MSG_LPARAM point = PLAT_MakePointParam(pTab->GetX() + 5, pTab->GetY() + 5);
        palace.HandleMessage(nullptr, MSG_LBUTTONDOWN, 0, point, bPassOn);
        palace.HandleMessage(nullptr, MSG_LBUTTONUP, 0, point, bPassOn);
    }
};

TEST_F(PalaceAnswersTest, RebellionMessagesCloseThePalaceAppointmentMessagesDoNot)
{
    auto pPalace = Open();
    for (int nTag : {2917, 3976, 3779, 42}) {
        auto pBox = Message(nTag);
        pPalace->HandleDialogClosing(pBox.get());
        EXPECT_FALSE(pPalace->IsClosing()) << nTag;
    }
    for (int nTag : {2916, 2948, 3004, 3005, 3006, 3007}) {
        // Cleared for each tag, because the flag left by the previous message would otherwise let
        // the next one pass without closing anything.
        pPalace->SetClosing(false);
        auto pBox = Message(nTag);
        pPalace->HandleDialogClosing(pBox.get());
        EXPECT_TRUE(pPalace->IsClosing()) << nTag;
    }
}

// The visit has no page of its own: the page shown stays under its question and after its answer.
TEST_F(PalaceAnswersTest, TheVisitTabAsksAtOnceAndANoSwitchesItOff)
{
    auto pPalace = Open();
    ASSERT_NE(pPalace->m_pPlayerCapital, nullptr);
    // Exactly the price of the gift: with 999 the same press brings up a message instead of the
    // question, as the next test shows.
    pPalace->m_pPlayerCapital->m_Resource.m_nGold = 1000;
    pPalace->m_pPlayerNation->m_bEmperorVisited = 0;
    // Both signs are needed: the page number alone would not show that the page's own sprites are
    // still visible.
    const auto treatiesShown = [&] {
        const CDDSprite* pArrow = pPalace->GetSprite(CDDDlgPalace::CLAN_ARROW_UP);
        return pPalace->GetCurrentPage() == PALACE_PAGE_TREATIES && pArrow && !pArrow->IsHidden();
    };
    ASSERT_TRUE(treatiesShown());
    const int nDraws = MATH_GetRandomDrawCount();
    PressTab(*pPalace, PALACE_PAGE_EMPEROR);
    auto* pQuestion = dynamic_cast<CPalaceConfirm*>(pPalace->GetChild());
    ASSERT_NE(pQuestion, nullptr);
    EXPECT_TRUE(pQuestion->Answers(EPalaceQuestion::EMPEROR_GIFT));
    EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws) << "asking draws nothing";
    EXPECT_EQ(pPalace->GetSprite(PALACE_PAGE_EMPEROR)->GetCol(), 1);
    EXPECT_TRUE(treatiesShown()) << "under the question";
    // The answer is stored in the question before the palace is told of its closing, since the
    // palace gets nothing but the dialog to read it from.
    pQuestion->m_bAnswerYes = 0;
    pPalace->HandleDialogClosing(pQuestion);
    EXPECT_EQ(pPalace->GetSprite(PALACE_PAGE_EMPEROR)->GetCol(), 0);
    EXPECT_TRUE(treatiesShown()) << "after the no";
    EXPECT_EQ(pPalace->m_pPlayerCapital->m_Resource.m_nGold, 1000);
}

TEST_F(PalaceAnswersTest, TheEmperorsResultMessageSwitchesTheTabOff)
{
    auto pPalace = Open();
    pPalace->m_pPlayerCapital->m_Resource.m_nGold = 999;
    PressTab(*pPalace, PALACE_PAGE_EMPEROR);
    auto* pBox = dynamic_cast<CDDDlgClickableImage*>(pPalace->GetChild());
    ASSERT_NE(pBox, nullptr);
    // The refusal for too little gold carries the same tag as the message after a gift, so one
    // closing path switches the tab off for both.
    EXPECT_EQ(pBox->m_nIdentifier, PALACE_TAG_EMPEROR_RESULT);
    EXPECT_EQ(pPalace->GetSprite(PALACE_PAGE_EMPEROR)->GetCol(), 1);
    pPalace->HandleDialogClosing(pBox);
    EXPECT_EQ(pPalace->GetSprite(PALACE_PAGE_EMPEROR)->GetCol(), 0);
    EXPECT_FALSE(pPalace->IsClosing());
}

} // namespace
