// The player's ways out of the demo battle: the army order buttons (the retreat that ends a battle by leaving the
// field), the end button that the victory or defeat box leaves (both ends make the beaten armies leave), and the
// keys that run several frames a drawn frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "Engine3D/3DScrollScene.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battle3D/DDModeBattle3D.h"
#include "MainCode/Battle3D/DemoBattleModeFixture.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Dialogs/DDDlgMessageWithOptions.h"
#include "MainCode/Units/Order.h"
#include "MainCode/Units/OrderInformation.h"
#include "Platform/WindowMessages.h"

namespace end_input_test {

// Milliseconds the mode sees instead of real time, so that the tests decide when a frame step is
// due. Setup puts it back to 1000, and the tests move it on by hand between calls of
// SpecificAction; nothing else advances it.
uint32_t s_uEndInputNow = 1000;
uint32_t EndInputClock()
{
    return s_uEndInputNow;
}

// Drives the mode through the same message entry the window uses, then checks the armies, the
// order queue and the sprites directly. Each test starts its own battle, so a case can mark armies
// beaten without disturbing the next one.
class DDModeBattle3DEndInput : public CDemoBattleModeTest {
protected:
    void SetUp() override
    {
        CDemoBattleModeTest::SetUp();
        // A skip in the base setup only leaves that function, so it has to be asked for again here
        // before the clock is replaced.
        if (IsSkipped()) return;
        CDDModeBattle3D::SetMillisecondClock(EndInputClock);
        s_uEndInputNow = 1000;
    }
    void TearDown() override
    {
        // The clock is set on the class and not on one mode, so it would outlive this test and
        // stand still for later ones if it were not taken back.
        CDDModeBattle3D::SetMillisecondClock(nullptr);
        CDemoBattleModeTest::TearDown();
    }

    // The demo field battle on a scene without a renderer, slot 0 the local player's, the loading box closed
    // and the army order buttons shown.
    static std::unique_ptr<CDDModeBattle3D> Start(bool bRecord = false)
    {
        std::unique_ptr<CDDModeBattle3D> pMode =
            StartDemoBattle({.bRecord = bRecord, .bScene = true, .bLocal = true});
        // No battle could be started; the callers assert on the pointer before they use it.
        if (!pMode) return nullptr;
        pMode->CloseDialog();
        pMode->UpdateOrderPanel();
        return pMode;
    }

    // The pointer moves to the point, then the button goes down or up there, as the window delivers them.
    static void Mouse(CDDModeBattle3D& mode, uint32_t nMessage, const CPt2i& pt)
    {
        mode.HandleMessage(nullptr, MSG_MOUSEMOVE, 0, PLAT_MakePointParam(pt.x, pt.y));
        mode.HandleMessage(nullptr, nMessage, 0, PLAT_MakePointParam(pt.x, pt.y));
    }
    static CPt2i Inside(const CDDSprite& sprite)
    {
        // The middle of the sprite, in whole pixels: x 10 and width 25 give 22. It keeps the press
        // clear of the edges.
        return CPt2i(sprite.GetX() + sprite.GetWidth() / 2, sprite.GetY() + sprite.GetHeight() / 2);
    }
    // The slot must be one the battle has, as the result is dereferenced without a check. The demo
    // battle's are 0, the local player's, and 1, the enemy's.
    static CArmy& Army(CDDModeBattle3D& mode, int nSlot) { return *mode.GetBattlefield()->GetArmies().FindBySlot(nSlot); }
};

TEST_F(DDModeBattle3DEndInput, TheEndButtonEndsTheBattleWhenReleasedOverItAndTheBeatenArmiesLeave)
{
    // Where the left button goes down and comes up; whether the battle then ends.
    struct SCase
    {
        bool bShown;
        bool bDownOver;
        bool bUpOver;
        bool bEnds;
    };
    // The first case meets all three conditions and each other case drops exactly one, so a
    // failure points at the condition that was ignored. The first element names its type because
    // the loop deduces the list's type from it; the bare braces after it could not supply one.
    for (const SCase& c : {SCase{true, true, true, true}, {true, true, false, false}, {true, false, true, false},
                           {false, true, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.bShown << c.bDownOver << c.bUpOver);
        std::unique_ptr<CDDModeBattle3D> pMode = Start();
        ASSERT_NE(pMode, nullptr);
        CDDSprite* pEnd = pMode->GetScrollScene()->GetSprite(CDDModeBattle3D::END_BUTTON_SPRITE);
        ASSERT_NE(pEnd, nullptr);
        pEnd->SetVisible(c.bShown);
        // Beaten but still active: the button must make this army leave, while army 0, which is
        // not beaten, has to stay.
        Army(*pMode, 1).m_bDefeated = true;
        const CPt2i over = Inside(*pEnd);
        const CPt2i off(over.x - 300, over.y + 300);
        Mouse(*pMode, MSG_LBUTTONDOWN, c.bDownOver ? over : off);
        // Column 1 is the pressed picture. A hidden button or a press beside it must leave column
        // 0.
        EXPECT_EQ(pEnd->GetCol(), c.bShown && c.bDownOver ? 1 : 0);
        Mouse(*pMode, MSG_LBUTTONUP, c.bUpOver ? over : off);
        // The picture goes back wherever the button is released, even when the release ends
        // nothing.
        EXPECT_EQ(pEnd->GetCol(), 0);
        EXPECT_EQ(pMode->m_bBattleOver, c.bEnds);
        EXPECT_EQ(pMode->m_bEndedByLocalPlayer, c.bEnds);
        EXPECT_EQ(Army(*pMode, 1).m_bActive, !c.bEnds);
        EXPECT_TRUE(Army(*pMode, 0).m_bActive);
    }
}

TEST_F(DDModeBattle3DEndInput, TheEndBoxsEndAnswerMakesTheBeatenArmiesLeaveAndItsOtherAnswerLeavesTheEndButton)
{
    for (const int nOption : {2, 1}) {
        SCOPED_TRACE(nOption);
        std::unique_ptr<CDDModeBattle3D> pMode = Start();
        ASSERT_NE(pMode, nullptr);
        Army(*pMode, 0).m_bDefeated = true;
        pMode->OpenEndBox(false);
        auto* pBox = dynamic_cast<CDDDlgMessageWithOptions*>(pMode->GetDialog());
        ASSERT_NE(pBox, nullptr);
        EXPECT_FALSE(pBox->IsModal());
        // The answer is written into the box as a click would leave it. It has to be there before
        // CloseDialog, which acts on the chosen option.
        pBox->m_nChosenOption = nOption;
        pMode->CloseDialog();
        EXPECT_EQ(Army(*pMode, 0).m_bActive, nOption != 2);
        EXPECT_TRUE(Army(*pMode, 1).m_bActive);
        // The button the other answer shows ends the battle later.
        CDDSprite* pEnd = pMode->GetScrollScene()->GetSprite(CDDModeBattle3D::END_BUTTON_SPRITE);
        ASSERT_NE(pEnd, nullptr);
        // After answer 2 the beaten army has already left, so there is nothing for the end button
        // to do.
        if (nOption == 2) continue;
        EXPECT_FALSE(pMode->m_bBattleOver);
        Mouse(*pMode, MSG_LBUTTONDOWN, Inside(*pEnd));
        Mouse(*pMode, MSG_LBUTTONUP, Inside(*pEnd));
        EXPECT_TRUE(pMode->m_bBattleOver);
        EXPECT_FALSE(Army(*pMode, 0).m_bActive);
    }
}

TEST_F(DDModeBattle3DEndInput, TheFrameStepOpensTheVictoryBox15sAfterTheEnemyIsBeatenWhilePopupsCome)
{
    std::unique_ptr<CDDModeBattle3D> pMode = Start();
    ASSERT_NE(pMode, nullptr);
    // A general's popup is up when the enemy is seen beaten; more come while the battle runs on.
    Army(*pMode, 1).m_bDefeated = true;
    const uint32_t uEnd = s_uEndInputNow;
    const CDDDlgMessageWithOptions* pBox = nullptr;
    // At most 400 steps of 100 ms, or 40 s, so a box that never opens fails the test instead of
    // hanging it.
    for (int i = 0; i < 400 && pBox == nullptr; ++i) {
        pMode->SpecificAction();
        ASSERT_FALSE(pMode->m_bBattleOver) << "the beaten army still stands: no hand-over";
        pBox = dynamic_cast<const CDDDlgMessageWithOptions*>(pMode->GetDialog());
        // Closes a popup only on every seventh step, so some stay up for several steps while the
        // delay runs. The end box itself is not closed, because pBox is then set.
        if (CDDDialog* pDialog = pMode->GetDialog(); pDialog != nullptr && pBox == nullptr && i % 7 == 0)
            pMode->CloseDialog();
        s_uEndInputNow += 100;
    }
    ASSERT_NE(pBox, nullptr);
    // The clock has moved once more after the step that found the box. With a delay of 15000, a
    // box opened in the step at 15000 ms measures 15100. The upper bound leaves 6 s for popups in
    // the way.
    EXPECT_GT(s_uEndInputNow - uEnd, static_cast<uint32_t>(CDDModeBattle3D::END_BOX_DELAY));
    EXPECT_LE(s_uEndInputNow - uEnd, static_cast<uint32_t>(CDDModeBattle3D::END_BOX_DELAY) + 6000);
    EXPECT_EQ(pBox->m_nQuestionTag, 39);
}

TEST_F(DDModeBattle3DEndInput, AnArmyOrderButtonGivesItsOrderOnTheReleaseOverItIntoTheQueueAndTheReplay)
{
    struct SCase
    {
        int nButton;
        int nType;
        CPt2i target;
    };
    // The order type is the button number less 2. Types 3 to 6 carry a target 10000 along one
    // axis, and 7 to 9 carry (-1000, -1000).
    for (const SCase& c : {SCase{5, 3, {0, 10000}}, {6, 4, {0, -10000}}, {7, 5, {10000, 0}}, {8, 6, {-10000, 0}},
                           {9, 7, {-1000, -1000}}, {10, 8, {-1000, -1000}}, {11, 9, {-1000, -1000}}}) {
        SCOPED_TRACE(c.nButton);
        std::unique_ptr<CDDModeBattle3D> pMode = Start(true);
        ASSERT_NE(pMode, nullptr);
        // The array starts at button 5, so button 11 is entry 6.
        CDDSprite* pButton = pMode->m_apArmyOrderButtons[c.nButton - 5];
        ASSERT_NE(pButton, nullptr);
        ASSERT_FALSE(pButton->IsHidden());
        const int nQueued = pMode->m_DispatchedOrders.GetCount();
        const int nRecorded = pMode->m_ReplayData.m_Orders.GetCount();
        Mouse(*pMode, MSG_LBUTTONDOWN, Inside(*pButton));
        EXPECT_EQ(pButton->GetCol(), 1);
        Mouse(*pMode, MSG_LBUTTONUP, Inside(*pButton));
        EXPECT_EQ(pButton->GetCol(), 0);
        ASSERT_EQ(pMode->m_DispatchedOrders.GetCount(), nQueued + 1);
        EXPECT_EQ(pMode->m_ReplayData.m_Orders.GetCount(), nRecorded + 1);
        const COrderInformation* pInfo = pMode->m_DispatchedOrders.GetFirst();
        ASSERT_NE(pInfo, nullptr);
        ASSERT_NE(pInfo->m_pOrder, nullptr);
        EXPECT_EQ(pInfo->m_nArmySlot, 0);
        EXPECT_EQ(pInfo->m_nDivisionId, -1);
        // No frame runs between the click and this check, so the counter is still the one the
        // order was stamped from: at 10 the order starts at 12.
        EXPECT_EQ(pInfo->m_nStartFrame, B3D_GetFrameCounter() + 2);
        EXPECT_TRUE(pInfo->m_pOrder->m_bArmyOrder);
        EXPECT_EQ(pInfo->m_pOrder->m_nType, c.nType);
        EXPECT_EQ(pInfo->m_pOrder->m_ptTarget, c.target);
    }
    // The numbers just outside 5 to 11 on both sides give no order.
    EXPECT_EQ(CDDModeBattle3D::GetArmyButtonOrderType(12, nullptr), -1);
    EXPECT_EQ(CDDModeBattle3D::GetArmyButtonOrderType(4, nullptr), -1);
}

TEST_F(DDModeBattle3DEndInput, NoArmyOrderWhenTheReleaseIsOffTheButtonOrTheButtonsAreHidden)
{
    for (const bool bHidden : {false, true}) {
        SCOPED_TRACE(bHidden);
        std::unique_ptr<CDDModeBattle3D> pMode = Start();
        ASSERT_NE(pMode, nullptr);
        CDDSprite* pRetreat = pMode->m_apArmyOrderButtons[10 - 5];
        ASSERT_NE(pRetreat, nullptr);
        if (bHidden) pMode->HideArmyOrderButtons();
        const CPt2i over = Inside(*pRetreat);
        const int nQueued = pMode->m_DispatchedOrders.GetCount();
        Mouse(*pMode, MSG_LBUTTONDOWN, over);
        // The hidden case releases over the button, so only the hiding can stop the order. The
        // shown case releases 400 left and up of it, so only the place can.
        Mouse(*pMode, MSG_LBUTTONUP, bHidden ? over : CPt2i(over.x - 400, over.y - 400));
        EXPECT_EQ(pMode->m_DispatchedOrders.GetCount(), nQueued);
        EXPECT_EQ(pRetreat->GetCol(), 0);
    }
}

TEST_F(DDModeBattle3DEndInput, TheRetreatButtonsOrderReachesTheLocalArmyTwoFramesOn)
{
    // Headless: the order is the frames' business, not the scene's.
    std::unique_ptr<CDDModeBattle3D> pMode = StartDemoBattle({.bLocal = true});
    ASSERT_NE(pMode, nullptr);
    // Without a scene there is no button to press, so the handler is called directly. Button 10
    // gives order type 8.
    pMode->OnArmyOrderButtonClicked(10);
    pMode->ProcessFrame();
    EXPECT_FALSE(Army(*pMode, 0).m_bRetreatOrdered);
    pMode->ProcessFrame();
    pMode->ProcessFrame();
    EXPECT_TRUE(Army(*pMode, 0).m_bRetreatOrdered);
    EXPECT_FALSE(Army(*pMode, 1).m_bRetreatOrdered);
}

TEST_F(DDModeBattle3DEndInput, PAndPRunOneToTenFramesACallShownAsFastForwardStoppingAtAnEndExceptBetweenTwoPlayers)
{
    std::unique_ptr<CDDModeBattle3D> pMode = Start();
    ASSERT_NE(pMode, nullptr);
    CTextBlock* pText = pMode->GetScrollScene()->GetText(5);
    ASSERT_NE(pText, nullptr);
    const auto Type = [&](char c, int nTimes) {
        for (int i = 0; i < nTimes; ++i) pMode->HandleMessage(nullptr, MSG_CHAR, static_cast<MSG_WPARAM>(c), 0);
    };
    // One is the lowest count, so p leaves it there and the text stays hidden.
    Type('p', 1);
    EXPECT_EQ(pMode->m_nActionsPerRender, 1);
    EXPECT_TRUE(pText->IsHidden());
    Type('P', 1);
    EXPECT_EQ(pMode->m_nActionsPerRender, 2);
    EXPECT_FALSE(pText->IsHidden());
    EXPECT_EQ(std::u16string(pText->GetText()), u"FFx2");
    // Two and twelve more would be 14; the count stops at 10.
    Type('P', 12);
    EXPECT_EQ(pMode->m_nActionsPerRender, 10);
    EXPECT_EQ(std::u16string(pText->GetText()), u"FFx10");
    Type('p', 9);
    EXPECT_EQ(pMode->m_nActionsPerRender, 1);
    EXPECT_TRUE(pText->IsHidden());
    // Ten frames a processed call.
    Type('P', 9);
    const int nFrame = B3D_GetFrameCounter();
    // The mode reads this clock, so it moves on a full second before each call that is expected to
    // run frames.
    s_uEndInputNow += 1000;
    pMode->SpecificAction();
    EXPECT_EQ(B3D_GetFrameCounter(), nFrame + 10);
    // A call stops at the frame after which a side has no standing army, as the replay, a frame a call, ends there.
    Army(*pMode, 1).m_bActive = false;
    s_uEndInputNow += 1000;
    pMode->SpecificAction();
    // The count is still 10, yet only one more frame runs: the end check comes after each frame,
    // not after the whole batch.
    EXPECT_EQ(B3D_GetFrameCounter(), nFrame + 11);
    EXPECT_TRUE(pMode->m_bBattleOver);
    // In this game kind the keys do nothing; otherwise three presses would bring 10 down to 7.
    pMode->m_BattleInfo.m_nGameKind = 2;
    Type('p', 3);
    EXPECT_EQ(pMode->m_nActionsPerRender, 10);
}

} // namespace end_input_test
