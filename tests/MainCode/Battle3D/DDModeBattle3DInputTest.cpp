// The battle commanded with the mouse, on the demo battle drawn on a scene without a renderer: portraits and
// the rubber band select, an order button, a target click and a facing drag give a division order, the army
// buttons act on release only over themselves, the wheel, the middle drag and the camera buttons move the
// camera, the keys and screen edges scroll and turn it; a replay lets only the camera buttons work; none of the
// camera's input moves the battle's checksum. Without data: the unit ids, the wheel's steps and the restricted
// view's area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/DDCmb.h"
#include "Engine/DDSprite.h"
#include "Engine3D/3DScrollScene.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battle3D/DDModeBattle3D.h"
#include "MainCode/Battle3D/DemoBattleModeFixture.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/SmallField.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Dialogs/DlgBttlDivInfo.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/ModeTransition.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Order.h"
#include "MainCode/Units/OrderInformation.h"
#include "MainCode/Units/Unit.h"
#include "Math/MathUtil.h"
#include "Platform/Cursor.h"
#include "Platform/MessageCodes.h"

namespace {

TEST(DDModeBattle3DInputIds, UnitIdsDecodeOnlyForTheFourArmySlots)
{
    struct SCase
    {
        int nId;
        bool bUnit;
        int nSlot, nDivision, nBattalion, nUnit;
    };
    const SCase cases[] = {
        {0, true, 0, 0, 0, 0},
        {1999, true, 0, 24, 3, 19},
        {2000 + 3 * 80 + 2 * 20 + 7, true, 1, 3, 2, 7},
        {7999, true, 3, 24, 3, 19},
        // Slots 4 to 10 that a larger id would give name no army.
        {8000, false, 0, 0, 0, 0},
        {19999, false, 0, 0, 0, 0},
        {20000, false, 0, 0, 0, 0},
        {-1, false, 0, 0, 0, 0},
    };
    for (const SCase& c : cases) {
        CDDModeBattle3D::SUnitObjectId id;
        ASSERT_EQ(CDDModeBattle3D::DecodeUnitObjectId(c.nId, id), c.bUnit) << c.nId;
        if (!c.bUnit) continue;
        EXPECT_EQ(id.nSlot, c.nSlot) << c.nId;
        EXPECT_EQ(id.nDivision, c.nDivision) << c.nId;
        EXPECT_EQ(id.nBattalion, c.nBattalion) << c.nId;
        EXPECT_EQ(id.nUnit, c.nUnit) << c.nId;
    }
}

TEST(DDModeBattle3DInputIds, WheelNotchesGiveTruncatedZoomSteps)
{
    struct SCase
    {
        int nDelta, nStep;
    };
    for (const SCase& c : {SCase{120, 2}, {240, 4}, {480, 9}, {-120, -2}, {-240, -4}, {60, 0}, {-60, 0}, {119, 0}}) {
        const MSG_WPARAM wParam = MSG_WPARAM(uint16_t(int16_t(c.nDelta))) << 16 | MK_SHIFT;
        EXPECT_EQ(CDDModeBattle3D::GetWheelZoomStep(wParam), c.nStep) << c.nDelta;
    }
}

uint32_t s_uInputNow = 100000;
uint32_t InputClock()
{
    return s_uInputNow;
}

// Keys the tests hold down.
bool s_abKeys[256] = {};
int16_t HeldKeys(int nVirtualKey)
{
    return nVirtualKey >= 0 && nVirtualKey < 256 && s_abKeys[nVirtualKey] ? int16_t(0x8000) : int16_t(0);
}

class DDModeBattle3DInputDemo : public CDemoBattleModeTest {
protected:
    void SetUp() override
    {
        CDemoBattleModeTest::SetUp();
        if (IsSkipped()) return;
        s_uInputNow = 100000;
        std::fill(std::begin(s_abKeys), std::end(s_abKeys), false);
        CDDModeBattle3D::SetMillisecondClock(InputClock);
        CDDModeBattle3D::SetKeyStateReader(HeldKeys);
        m_pMode = StartDemoBattle({.bScene = true, .bLocal = true});
        ASSERT_NE(m_pMode, nullptr);
        m_pMode->CloseDialog();
        m_pScene = m_pMode->GetScrollScene();
        ASSERT_NE(m_pScene, nullptr);
    }
    void TearDown() override
    {
        m_pMode.reset();
        CDDModeBattle3D::SetKeyStateReader(nullptr);
        CDDModeBattle3D::SetMillisecondClock(nullptr);
        CDemoBattleModeTest::TearDown();
    }

    void Send(uint32_t nMessage, const CPt2i& pt, MSG_WPARAM wParam = 0)
    {
        m_pMode->HandleMessage(nullptr, nMessage, wParam, PLAT_MakePointParam(pt.x, pt.y));
    }
    void MoveTo(const CPt2i& pt, MSG_WPARAM wParam = 0) { Send(MSG_MOUSEMOVE, pt, wParam); }
    // A left click where the pointer is moved to first; the release after moving to the second point.
    void Click(const CPt2i& pt, MSG_WPARAM wParam = 0) { Drag(pt, pt, wParam); }
    void Drag(const CPt2i& from, const CPt2i& to, MSG_WPARAM wParam = 0)
    {
        MoveTo(from, wParam);
        Send(MSG_LBUTTONDOWN, from, wParam | MK_LBUTTON);
        MoveTo(CPt2i((from.x + to.x) / 2, (from.y + to.y) / 2), wParam | MK_LBUTTON);
        MoveTo(to, wParam | MK_LBUTTON);
        Send(MSG_LBUTTONUP, to, wParam);
    }
    // The middle of a sprite.
    CPt2i CentreOf(int nId) const
    {
        const CDDSprite* pSprite = m_pScene->GetSprite(nId);
        EXPECT_NE(pSprite, nullptr) << nId;
        if (pSprite == nullptr) return CPt2i(-100, -100);
        return CPt2i(pSprite->GetX() + pSprite->GetWidth() / 2, pSprite->GetY() + pSprite->GetHeight() / 2);
    }
    CArmy& LocalArmy() const { return *m_pMode->GetBattlefield()->GetArmies().FindBySlot(0); }
    // A screen point over the field with no sprite on it.
    CPt2i FieldPoint(int x, int y) const
    {
        EXPECT_EQ(m_pScene->GetSpriteAtPoint(CPt2i(x, y), false, nullptr), nullptr) << x << ", " << y;
        return CPt2i(x, y);
    }
    // The first portrait's division, selected alone by a click on it.
    int SelectFirstPortrait()
    {
        for (int n = 0; n < CDDModeBattle3D::PORTRAIT_COUNT; ++n)
            if (const CDDSprite* pPortrait = m_pMode->GetPanelPortrait(n); pPortrait && !pPortrait->IsHidden()) {
                Click(CentreOf(142 + n) + CPt2i(0, 10));
                return n;
            }
        ADD_FAILURE() << "no portrait";
        return -1;
    }

    std::unique_ptr<CDDModeBattle3D> m_pMode;
    C3DScrollScene* m_pScene = nullptr;
};

TEST_F(DDModeBattle3DInputDemo, PortraitClicksSelectAloneOrAddWithCtrlAndTheCameraGoesToADivisionSelectedAlone)
{
    CArmy& army = LocalArmy();
    std::vector<int> numbers;
    for (int n = 0; n < CDDModeBattle3D::PORTRAIT_COUNT; ++n)
        if (const CDDSprite* pPortrait = m_pMode->GetPanelPortrait(n); pPortrait && !pPortrait->IsHidden()) numbers.push_back(n);
    ASSERT_GE(numbers.size(), 2u);
    const int a = numbers[0], b = numbers[1];
    const int nYa = m_pMode->GetPanelPortrait(a)->GetY();
    // The battle starts looking at the lord: the camera is taken to a corner of the field first.
    m_pScene->CentreOnPoint(m_pScene->GetFieldRect().GetTopLeft() + CPt2i(300, 300));
    const CPt2i camera = m_pScene->GetCameraPosition();
    Click(CentreOf(142 + a) + CPt2i(0, 10));
    EXPECT_EQ(m_pMode->m_SelectedDivisions, std::vector<int>{a});
    EXPECT_TRUE(army.GetDivisionById(a)->m_bSelected);
    EXPECT_EQ(m_pMode->GetPanelPortrait(a)->GetY(), nYa - CDDModeBattle3D::PORTRAIT_RAISE);
    EXPECT_NE(m_pScene->GetCameraPosition(), camera) << "the camera looks at the division selected alone";
    // Ctrl adds the second; a plain click on it then leaves it alone, the first lowered again.
    Click(CentreOf(142 + b) + CPt2i(0, 10), MK_CONTROL);
    EXPECT_EQ(m_pMode->m_SelectedDivisions, (std::vector<int>{a, b}));
    Click(CentreOf(142 + b) + CPt2i(0, 10));
    EXPECT_EQ(m_pMode->m_SelectedDivisions, std::vector<int>{b});
    EXPECT_FALSE(army.GetDivisionById(a)->m_bSelected);
    EXPECT_EQ(m_pMode->GetPanelPortrait(a)->GetY(), nYa);
    // The raised portrait of the only selected division: still selected, raised once, the camera stays.
    const CPt2i still = m_pScene->GetCameraPosition();
    const int nYb = m_pMode->GetPanelPortrait(b)->GetY();
    Click(CentreOf(142 + b) + CPt2i(0, 10));
    EXPECT_EQ(m_pMode->m_SelectedDivisions, std::vector<int>{b});
    EXPECT_EQ(m_pMode->GetPanelPortrait(b)->GetY(), nYb);
    EXPECT_EQ(m_pScene->GetCameraPosition(), still);
    // A click on empty ground far ahead is a rubber band of no size: the selection goes.
    Click(FieldPoint(500, 120));
    EXPECT_TRUE(m_pMode->m_SelectedDivisions.empty());
    EXPECT_FALSE(army.GetDivisionById(b)->m_bSelected);
    EXPECT_EQ(m_pMode->GetPanelPortrait(b)->GetY(), nYb + CDDModeBattle3D::PORTRAIT_RAISE);
}

TEST_F(DDModeBattle3DInputDemo, CtrlWithTheRightButtonOnAPortraitOpensTheDivisionsBoxAndSelectsNothing)
{
    int n = -1;
    for (int k = 0; k < CDDModeBattle3D::PORTRAIT_COUNT && n < 0; ++k)
        if (const CDDSprite* pPortrait = m_pMode->GetPanelPortrait(k); pPortrait && !pPortrait->IsHidden()) n = k;
    ASSERT_GE(n, 0);
    const CPt2i pt = CentreOf(142 + n) + CPt2i(0, 10);
    MoveTo(pt);
    Send(MSG_RBUTTONDOWN, pt, MK_CONTROL);
    EXPECT_NE(dynamic_cast<CDlgBttlDivInfo*>(m_pMode->GetDialog()), nullptr);
    EXPECT_TRUE(m_pMode->m_SelectedDivisions.empty());
    m_pMode->CloseDialog();
    // Without Ctrl the right button selects the division and opens nothing.
    Send(MSG_RBUTTONDOWN, pt);
    EXPECT_EQ(m_pMode->GetDialog(), nullptr);
    EXPECT_EQ(m_pMode->m_SelectedDivisions, std::vector<int>{n});
}

TEST_F(DDModeBattle3DInputDemo, MoveButtonTargetClickAndFacingDragGiveOneDivisionOrderThroughTheQueue)
{
    const int n = SelectFirstPortrait();
    ASSERT_GE(n, 0);
    m_pMode->UpdateOrderPanel();
    const int nQueued = m_pMode->m_DispatchedOrders.GetCount();
    Click(CentreOf(121));
    EXPECT_EQ(PLAT_GetCursor(), PLAT_CURSOR_CROSS);
    EXPECT_EQ(static_cast<CDDCmb*>(m_pScene->GetSprite(121))->GetCol(), BUTTON_COLUMN_HIGHLIGHTED);
    const CPt2i from = FieldPoint(500, 350), to = FieldPoint(600, 350);
    const CPt2i target = m_pMode->PickFieldPoint(from), facingPoint = m_pMode->PickFieldPoint(to);
    MoveTo(from);
    Send(MSG_LBUTTONDOWN, from, MK_LBUTTON);
    EXPECT_TRUE(m_pScene->IsOrderLineShown() == false) << "the line starts and ends on the target";
    MoveTo(to, MK_LBUTTON);
    EXPECT_TRUE(m_pScene->IsOrderLineShown());
    Send(MSG_LBUTTONUP, to);
    EXPECT_FALSE(m_pScene->IsOrderLineShown());
    EXPECT_EQ(PLAT_GetCursor(), PLAT_CURSOR_ARROW);
    EXPECT_EQ(static_cast<CDDCmb*>(m_pScene->GetSprite(121))->GetCol(), BUTTON_COLUMN_NORMAL);
    ASSERT_EQ(m_pMode->m_DispatchedOrders.GetCount(), nQueued + 1);
    const COrderInformation* pFound = nullptr;
    for (const auto& pInfo : m_pMode->m_DispatchedOrders)
        if (pInfo->m_nDivisionId == n && pInfo->m_nStartFrame == B3D_GetFrameCounter() + 2) pFound = pInfo.get();
    ASSERT_NE(pFound, nullptr);
    EXPECT_EQ(pFound->m_nArmySlot, 0);
    EXPECT_EQ(pFound->m_pOrder->m_nType, 0x10);
    EXPECT_EQ(pFound->m_pOrder->m_ptTarget, target);
    EXPECT_FLOAT_EQ(pFound->m_pOrder->m_Facing.GetAngle(), MATH_GetOrientation(target, facingPoint).GetAngle());
    // The selection stays; a screen sprite clicked while a target is awaited cancels the order.
    EXPECT_EQ(m_pMode->m_SelectedDivisions, std::vector<int>{n});
    Click(CentreOf(121));
    Click(CentreOf(122));
    EXPECT_EQ(m_pMode->m_nDivisionOrderKind, 1) << "charge replaced move";
    EXPECT_EQ(static_cast<CDDCmb*>(m_pScene->GetSprite(121))->GetCol(), BUTTON_COLUMN_NORMAL);
    EXPECT_TRUE(m_pMode->m_DivisionOrder.m_bAwaitingTarget);
    EXPECT_EQ(m_pMode->m_DispatchedOrders.GetCount(), nQueued + 1);
}

// While the battle runs the main loop times its phases; the hand-over after an order button was pressed leaves
// the arrow, not the target's cross, for the next screen; the battle's release stops the timing.
TEST_F(DDModeBattle3DInputDemo, TheBattleTimesTheMainLoopAndHandsOverWithTheArrow)
{
    EXPECT_TRUE(GAME_IsProfiling());
    ASSERT_GE(SelectFirstPortrait(), 0);
    m_pMode->UpdateOrderPanel();
    Click(CentreOf(121));
    ASSERT_EQ(PLAT_GetCursor(), PLAT_CURSOR_CROSS);
    ASSERT_TRUE(m_pMode->SetNextMode(MODE_AFTER_BATTLE));
    EXPECT_EQ(m_pMode->GetTransition()->GetNextMode(), MODE_AFTER_BATTLE);
    EXPECT_EQ(PLAT_GetCursor(), PLAT_CURSOR_ARROW);
    m_pMode.reset();
    EXPECT_FALSE(GAME_IsProfiling());
}

TEST_F(DDModeBattle3DInputDemo, AMiniMapClickGivesTheAwaitedOrderAtOnceOrMovesTheCamera)
{
    m_pScene->SetHeading(COrientation(360, 90));
    const CPt2i pt(70, 110);
    const CDDSprite* pMap = m_pScene->GetSpriteAtPoint(m_pScene->MiniMapToScreen(m_pScene->ScreenToMiniMap(pt, true)), false, nullptr);
    ASSERT_NE(pMap, nullptr);
    ASSERT_TRUE(pMap->HasFlags(RENDER_FLAG_TURNS_WITH_VIEW));
    ASSERT_NE(pMap->GetID(), 295);
    // No order waiting: the camera looks at the point under the pointer of the turned map.
    const CPt2i camera = m_pScene->GetCameraPosition();
    Click(pt);
    EXPECT_NE(m_pScene->GetCameraPosition(), camera);
    const int n = SelectFirstPortrait();
    m_pMode->UpdateOrderPanel();
    const int nQueued = m_pMode->m_DispatchedOrders.GetCount();
    Click(CentreOf(121));
    MoveTo(pt);
    Send(MSG_LBUTTONDOWN, pt, MK_LBUTTON);
    ASSERT_EQ(m_pMode->m_DispatchedOrders.GetCount(), nQueued + 1) << "given on the press, without a facing drag";
    EXPECT_FALSE(m_pMode->m_DivisionOrder.m_bAwaitingTarget);
    EXPECT_EQ(PLAT_GetCursor(), PLAT_CURSOR_ARROW);
    Send(MSG_LBUTTONUP, pt);
    EXPECT_EQ(m_pMode->m_DispatchedOrders.GetCount(), nQueued + 1);
    const CPt2i target = m_pScene->MiniMapToField(m_pScene->ScreenToMiniMap(pt, true)) - m_pMode->GetFieldCorner();
    bool bFound = false;
    for (const auto& pInfo : m_pMode->m_DispatchedOrders)
        bFound = bFound || (pInfo->m_nDivisionId == n && pInfo->m_pOrder->m_ptTarget == target);
    EXPECT_TRUE(bFound) << target.x << ", " << target.y;
}

TEST_F(DDModeBattle3DInputDemo, ArmyButtonsActOnReleaseOverThemselvesOnly)
{
    m_pMode->UpdateOrderPanel();
    ASSERT_FALSE(m_pScene->GetSprite(9)->IsHidden());
    const int nQueued = m_pMode->m_DispatchedOrders.GetCount();
    // Move up pressed, released beside it: nothing.
    Drag(CentreOf(5), FieldPoint(500, 300));
    EXPECT_EQ(m_pMode->m_DispatchedOrders.GetCount(), nQueued);
    EXPECT_EQ(static_cast<CDDCmb*>(m_pScene->GetSprite(5))->GetCol(), BUTTON_COLUMN_NORMAL);
    // Halt released on itself: one army order, two frames ahead.
    Click(CentreOf(9));
    ASSERT_EQ(m_pMode->m_DispatchedOrders.GetCount(), nQueued + 1);
    const COrderInformation* pFound = nullptr;
    for (const auto& pInfo : m_pMode->m_DispatchedOrders)
        if (pInfo->m_nDivisionId == -1 && pInfo->m_pOrder && pInfo->m_pOrder->m_nType == 7) pFound = pInfo.get();
    ASSERT_NE(pFound, nullptr);
    EXPECT_EQ(pFound->m_nArmySlot, 0);
    EXPECT_EQ(pFound->m_nStartFrame, B3D_GetFrameCounter() + 2);
    EXPECT_TRUE(pFound->m_pOrder->m_bArmyOrder);
    EXPECT_EQ(pFound->m_pOrder->m_ptTarget, PT2I_NONE);
}

// A formation button shows its panel as soon as it is pressed, and the panel stays open after the release.
TEST_F(DDModeBattle3DInputDemo, TheFormationButtonsShowTheirPanelsWhilePressedAndAfterTheRelease)
{
    // The division's buttons while a division is selected; the army's once the click beside clears the selection.
    ASSERT_GE(SelectFirstPortrait(), 0);
    for (const auto& [nButton, nFrame] : {std::pair{128, 20536}, std::pair{12, 20332}}) {
        SCOPED_TRACE(nButton);
        m_pMode->UpdateOrderPanel();
        ASSERT_NE(m_pScene->GetSprite(nFrame), nullptr);
        ASSERT_TRUE(m_pScene->GetSprite(nFrame)->IsHidden());
        MoveTo(CentreOf(nButton));
        Send(MSG_LBUTTONDOWN, CentreOf(nButton), MK_LBUTTON);
        EXPECT_FALSE(m_pScene->GetSprite(nFrame)->IsHidden());
        Send(MSG_LBUTTONUP, CentreOf(nButton));
        EXPECT_FALSE(m_pScene->GetSprite(nFrame)->IsHidden());
        // A click beside it closes it.
        Click(FieldPoint(500, 300));
        EXPECT_TRUE(m_pScene->GetSprite(nFrame)->IsHidden());
    }
}

TEST_F(DDModeBattle3DInputDemo, WheelMiddleDragAndCameraButtonsMoveTheCamera)
{
    // From the zoom the camera buttons call the starting one.
    m_pScene->SetZoom(81, false);
    const int nZoom = m_pScene->GetZoom();
    Send(MSG_MOUSEWHEEL, CPt2i(500, 300), MSG_WPARAM(uint16_t(int16_t(240))) << 16);
    EXPECT_EQ(m_pScene->GetZoom(), nZoom + 4);
    // A whole screen's width to the left turns the view by 180 degrees; back again restores it.
    const float fYaw = m_pScene->GetCameraOrientation().GetAngle();
    Send(MSG_MBUTTONDOWN, CPt2i(1000, 300));
    MoveTo(CPt2i(-24, 300));
    EXPECT_NEAR(std::fmod(m_pScene->GetCameraOrientation().GetAngle() - fYaw + 360.0f, 360.0f), 180.0f, 0.01f);
    MoveTo(CPt2i(1000, 300));
    Send(MSG_MBUTTONUP, CPt2i(1000, 300));
    EXPECT_NEAR(m_pScene->GetCameraOrientation().GetAngle(), fYaw, 0.01f);
    MoveTo(CPt2i(200, 300));
    EXPECT_NEAR(m_pScene->GetCameraOrientation().GetAngle(), fYaw, 0.01f) << "no drag once the button is up";
    // A zoom button acts on release even off it; zoom in fully, then a step more stays at the most.
    Drag(CentreOf(131), FieldPoint(500, 300));
    EXPECT_EQ(m_pScene->GetZoom(), std::min(nZoom + 4 + 5, 95));
    Click(CentreOf(130));
    EXPECT_EQ(m_pScene->GetZoom(), 95);
    Click(CentreOf(131));
    EXPECT_EQ(m_pScene->GetZoom(), 95);
    Click(CentreOf(134));
    EXPECT_EQ(m_pScene->GetZoom(), 80);
    // View from the north while the view is turned: the ground under the screen's middle stays under it.
    m_pScene->SetHeading(COrientation(360, 100));
    const CPt2i middle = m_pScene->PickGroundPoint(CPt2i(512, 384), false);
    m_pMode->RunCameraButton(135);
    EXPECT_FLOAT_EQ(m_pScene->GetCameraOrientation().GetAngle(), 0.0f);
    const CPt2i after = m_pScene->PickGroundPoint(CPt2i(512, 384), false);
    EXPECT_LT(std::abs(after.x - middle.x) + std::abs(after.y - middle.y), 120) << after.x << ", " << after.y;
}

TEST_F(DDModeBattle3DInputDemo, TheFreeCameraWidensTheZoomButTheStartingAndFarthestZoomsStayTheBattles)
{
    m_pScene->SetZoom(81, false);
    m_pMode->HandleKeyDown(VK_F1 + 2);
    Send(MSG_MOUSEWHEEL, CPt2i(500, 300), MSG_WPARAM(uint16_t(int16_t(-480))) << 16);
    EXPECT_EQ(m_pScene->GetZoom(), 81 - 9) << "beyond the battle camera's farthest";
    Click(CentreOf(132));
    EXPECT_EQ(m_pScene->GetZoom(), 81);
    m_pMode->HandleKeyDown(VK_CONTROL);
    m_pMode->HandleKeyDown(VK_SUBTRACT);
    m_pMode->OnKeyUp(VK_CONTROL);
    EXPECT_EQ(m_pScene->GetZoom(), 80);
    // Back on the battle camera the next zoom keeps to its limits again.
    m_pMode->HandleKeyDown(VK_F1 + 3);
    m_pScene->SetZoom(60, false);
    Send(MSG_MOUSEWHEEL, CPt2i(500, 300), MSG_WPARAM(uint16_t(int16_t(-120))) << 16);
    EXPECT_EQ(m_pScene->GetZoom(), 80);
}

TEST_F(DDModeBattle3DInputDemo, KeysAndScreenEdgesScrollAndTurnAtTheirPace)
{
    m_pMode->m_nKeyScrollInterval = 40;
    m_pScene->SetHeading(COrientation());
    MoveTo(CPt2i(500, 300));
    auto step = [&](std::initializer_list<int> keys) {
        std::fill(std::begin(s_abKeys), std::end(s_abKeys), false);
        for (int k : keys) s_abKeys[k] = true;
        const CPt2i before = m_pScene->GetCameraPosition();
        s_uInputNow += 40;
        m_pMode->ScrollCameraByKeys();
        return m_pScene->GetCameraPosition() - before;
    };
    EXPECT_EQ(step({VK_RIGHT}), CPt2i(50, 0));
    EXPECT_EQ(step({VK_DOWN, VK_SHIFT}), CPt2i(0, 100));
    EXPECT_EQ(step({VK_LEFT, VK_RIGHT}), CPt2i(0, 0)) << "opposite keys cancel";
    // Within the interval nothing moves.
    s_abKeys[VK_LEFT] = true;
    const CPt2i held = m_pScene->GetCameraPosition();
    s_uInputNow += 10;
    m_pMode->ScrollCameraByKeys();
    EXPECT_EQ(m_pScene->GetCameraPosition(), held);
    // With Ctrl: Shift turns by 6 degrees, both turn keys none.
    EXPECT_EQ(step({VK_CONTROL, VK_RIGHT, VK_SHIFT}), CPt2i(0, 0));
    EXPECT_FLOAT_EQ(m_pScene->GetCameraOrientation().GetAngle(), 6.0f);
    step({VK_CONTROL, VK_LEFT, VK_RIGHT});
    EXPECT_FLOAT_EQ(m_pScene->GetCameraOrientation().GetAngle(), 6.0f);
    // The pointer in the top-left corner scrolls up and left; with Ctrl it turns left.
    m_pScene->SetHeading(COrientation());
    MoveTo(CPt2i(0, 0));
    EXPECT_EQ(step({}), CPt2i(-50, -50));
    step({VK_CONTROL});
    EXPECT_FLOAT_EQ(m_pScene->GetCameraOrientation().GetAngle(), 357.0f);
}

TEST_F(DDModeBattle3DInputDemo, AReplayLetsOnlyTheCameraButtonsWork)
{
    m_pMode->m_BattleInfo.m_bPlayReplay = true;
    CDDSprite* pPortrait = nullptr;
    int n = 0;
    for (; n < CDDModeBattle3D::PORTRAIT_COUNT && pPortrait == nullptr; ++n) pPortrait = m_pMode->GetPanelPortrait(n);
    ASSERT_NE(pPortrait, nullptr);
    Click(CPt2i(pPortrait->GetX() + pPortrait->GetWidth() / 2, pPortrait->GetY() + pPortrait->GetHeight() / 2 + 10));
    EXPECT_TRUE(m_pMode->m_SelectedDivisions.empty());
    const int nZoom = m_pScene->GetZoom();
    Click(CentreOf(133));
    EXPECT_EQ(m_pScene->GetZoom(), nZoom - 5 < 80 ? 80 : nZoom - 5);
    Click(CentreOf(130));
    EXPECT_EQ(m_pScene->GetZoom(), 95);
}

TEST_F(DDModeBattle3DInputDemo, TheRubberBandSelectsTheDivisionsWhoseUnitsItCatches)
{
    // The band around the first division's leading unit as the camera sees it.
    CArmy& army = LocalArmy();
    const CDivision* pTarget = nullptr;
    for (const auto& pDivision : army.GetDivisions())
        if (pDivision->m_bInPlay && pDivision->GetLeaderUnit() != nullptr) {
            pTarget = pDivision.get();
            break;
        }
    ASSERT_NE(pTarget, nullptr);
    m_pScene->CentreOnPoint(pTarget->GetPosition() + m_pMode->GetFieldCorner());
    // Everything on the screen's field part: the divisions in view are caught, the one looked at among them.
    Drag(FieldPoint(250, 200), FieldPoint(850, 560));
    const std::vector<int>& selected = m_pMode->m_SelectedDivisions;
    EXPECT_NE(std::find(selected.begin(), selected.end(), pTarget->m_nNumber), selected.end());
    const CFloatRect band = m_pScene->GetSelectionRect();
    EXPECT_EQ(band.right - band.left, 0.0f) << "the band is gone after the release";
    // A band over the sky (nothing of the army there) without Shift empties the selection.
    m_pScene->SetHeading(COrientation());
    m_pScene->CentreOnPoint(CPt2i(m_pScene->GetFieldRect().left + 200, m_pScene->GetFieldRect().top + 200));
    Drag(FieldPoint(250, 200), FieldPoint(260, 210), MK_SHIFT);
    EXPECT_FALSE(selected.empty()) << "Shift keeps what was selected";
}

TEST_F(DDModeBattle3DInputDemo, ViewFromBehindTheArmyTakesTheFirstDivisionInPlayWithoutTheLord)
{
    CArmy& army = LocalArmy();
    CDivision* pLord = army.GetDivisionById(0);
    ASSERT_NE(pLord, nullptr);
    pLord->m_nNumber = 30;
    m_pScene->SetHeading(COrientation(360, 45));
    m_pMode->ViewFromBehindArmy();
    EXPECT_FLOAT_EQ(m_pScene->GetCameraOrientation().GetAngle(), army.m_Facing.GetAngle());
    EXPECT_EQ(m_pScene->GetZoom(), 95);
    for (const auto& pDivision : army.GetDivisions()) pDivision->m_bInPlay = false;
    const CPt2i camera = m_pScene->GetCameraPosition();
    m_pMode->ViewFromBehindArmy();
    EXPECT_EQ(m_pScene->GetCameraPosition(), camera) << "no division to look at: the camera stays";
    pLord->m_nNumber = 0;
}

// The battle starts behind the player's army on either map: turned the way the army faces, looking over its lord
// at the ground ahead, zoomed fully in and at the flattest pitch.
TEST_F(DDModeBattle3DInputDemo, TheBattleStartsWithTheViewFromBehindTheArmy)
{
    for (bool bCastle : {false, true}) {
        auto pMode = bCastle ? StartDemoBattle({.bCastle = true, .bScene = true, .bLocal = true}) : std::move(m_pMode);
        ASSERT_NE(pMode, nullptr);
        const C3DScrollScene& scene = *pMode->GetScrollScene();
        const CArmy& army = *pMode->GetBattlefield()->GetArmies().FindBySlot(0);
        const CDivision* pLord = army.GetDivisionById(0);
        ASSERT_NE(pLord, nullptr);
        EXPECT_FLOAT_EQ(scene.GetCameraOrientation().GetAngle(), army.m_Facing.GetAngle()) << bCastle;
        EXPECT_EQ(scene.GetZoom(), 95) << bCastle;
        EXPECT_FLOAT_EQ(scene.GetPitch(), 12.0f) << bCastle;
        // The eye stands behind the lord: its way to him goes the way the army faces.
        CPt2i ahead;
        ahead.SetFromOrientation(army.m_Facing, 1000.0, true);
        const CPt2i toLord = pLord->GetPosition() + pMode->GetFieldCorner() - scene.GetCameraPosition();
        EXPECT_GT(int64_t(toLord.x) * ahead.x + int64_t(toLord.y) * ahead.y, 0) << bCastle;
    }
}

// The restricted view keeps to the rectangle around the local army's divisions' rectangles (wider than their
// positions), widened by a fifth of the field's width on every side but the one the army faces; its borders count.
TEST_F(DDModeBattle3DInputDemo, TheRestrictedViewBoundsTheDivisionsRectanglesWidenedOnAllButTheFacedSide)
{
    CArmy& army = LocalArmy();
    const CRect a = army.GetDivisionsBoundingRect();
    CRect positions(army.GetDivisions().front()->GetPosition(), army.GetDivisions().front()->GetPosition());
    for (const auto& pDivision : army.GetDivisions()) {
        const CPt2i p = pDivision->GetPosition();
        positions = CRect(std::min(positions.left, p.x), std::min(positions.top, p.y), std::max(positions.right, p.x),
                          std::max(positions.bottom, p.y));
    }
    ASSERT_TRUE(a.left < positions.left && a.top < positions.top && a.right > positions.right &&
                a.bottom > positions.bottom)
        << a.ToString() << " around the positions " << positions.ToString();
    const int m = MATH_Round(m_pMode->GetBattlefield()->GetWidth() * 0.2);
    struct SCase
    {
        float fFacing;
        CPt2i pt;
        bool bIn;
    };
    const SCase cases[] = {
        // A diagonal facing gets the rectangle alone, its corners included.
        {45.0f, {a.left, a.top}, true},
        {45.0f, {a.right, a.bottom}, true},
        {45.0f, {a.left - 1, a.top}, false},
        {45.0f, {a.right, a.bottom + 1}, false},
        // North: no margin above.
        {0.0f, {a.left - m, a.bottom + m}, true},
        {0.0f, {a.left, a.top - 1}, false},
        {0.0f, {a.right + m + 1, a.top}, false},
        // East: none to the right.
        {90.0f, {a.right + 1, a.top}, false},
        {90.0f, {a.left - m, a.top - m}, true},
        // South: none below.
        {180.0f, {a.left, a.bottom + 1}, false},
        {180.0f, {a.right + m, a.top - m}, true},
        // West: none to the left.
        {270.0f, {a.left - 1, a.bottom}, false},
        {270.0f, {a.right + m, a.bottom + m}, true},
    };
    for (const SCase& c : cases) {
        army.m_Facing.SetAngle(c.fFacing);
        EXPECT_EQ(m_pMode->IsInRestrictedView(c.pt, false), c.bIn)
            << c.fFacing << " (" << c.pt.x << ", " << c.pt.y << ")";
    }
}

// The camera and the selection change nothing the battle's simulation reads: the same battle with and without
// them keeps its checksum frame by frame.
TEST_F(DDModeBattle3DInputDemo, CameraAndSelectionLeaveTheChecksumAlone)
{
    constexpr int FRAMES = 20;
    m_pMode.reset();
    std::vector<uint32_t> quiet;
    {
        std::unique_ptr<CDDModeBattle3D> pQuiet = StartDemoBattle({.bScene = true, .bLocal = true});
        ASSERT_NE(pQuiet, nullptr);
        pQuiet->CloseDialog();
        quiet.push_back(pQuiet->GetStateChecksum());
        for (int i = 0; i < FRAMES; ++i) {
            pQuiet->ProcessFrame();
            quiet.push_back(pQuiet->GetStateChecksum());
        }
    }
    m_pMode = StartDemoBattle({.bScene = true, .bLocal = true});
    ASSERT_NE(m_pMode, nullptr);
    m_pMode->CloseDialog();
    m_pScene = m_pMode->GetScrollScene();
    ASSERT_EQ(m_pMode->GetStateChecksum(), quiet[0]);
    SelectFirstPortrait();
    Send(MSG_MOUSEWHEEL, CPt2i(500, 300), MSG_WPARAM(uint16_t(int16_t(-360))) << 16);
    Send(MSG_MBUTTONDOWN, CPt2i(600, 300));
    MoveTo(CPt2i(300, 200));
    Send(MSG_MBUTTONUP, CPt2i(300, 200));
    Click(CentreOf(137));
    Send(MSG_RBUTTONDOWN, FieldPoint(500, 300), MK_SHIFT);
    Drag(FieldPoint(250, 200), FieldPoint(850, 560));
    s_abKeys[VK_UP] = true;
    for (int i = 0; i < FRAMES; ++i) {
        s_uInputNow += 100;
        m_pMode->ScrollCameraByKeys();
        m_pMode->ProcessFrame();
        ASSERT_EQ(m_pMode->GetStateChecksum(), quiet[size_t(i) + 1]) << "frame " << i;
    }
}

TEST_F(DDModeBattle3DInputDemo, TheCheatClickWoundsALeaderOnlyWithSpotTwoAskedOutsideRecordingsAndNetworkBattles)
{
    // A unit under a point of the field.
    const CUnit* pUnit = nullptr;
    CPt2i at;
    for (int y = 150; y < 620 && pUnit == nullptr; y += 6)
        for (int x = 150; x < 880 && pUnit == nullptr; x += 6)
            if (m_pScene->GetSpriteAtPoint(CPt2i(x, y), false, nullptr) == nullptr) {
                at = CPt2i(x, y);
                pUnit = m_pMode->PickUnitAt(at);
            }
    ASSERT_NE(pUnit, nullptr);
    ASSERT_NE(pUnit->m_pDivision, nullptr);
    CUnit* pLeader = pUnit->m_pDivision->GetLeaderUnit();
    ASSERT_TRUE(pLeader && pLeader->m_bAlive);
    const struct {
        const char* pszWhat;
        int nSpotFlags;
        bool bRecording;
        int nGameKind;
        MSG_WPARAM wParam;
        int nHitPointsBefore;
        int nHitPointsAfter;
    } cases[] = {
        {"no campaign", -1, false, 0, MK_CONTROL, 100, 100},
        {"spot 2 not asked", 0x1FD, false, 0, MK_CONTROL, 100, 100},
        {"spot 2 asked", 0x2, false, 0, MK_CONTROL, 100, 90},
        {"never to death", 0x2, false, 0, MK_CONTROL, 5, 1},
        {"without Ctrl", 0x2, false, 0, 0, 100, 100},
        {"while recording", 0x2, true, 0, MK_CONTROL, 100, 100},
        {"in a two-player battle", 0x2, false, CDDModeBattle3D::GAME_KIND_TWO_PLAYERS, MK_CONTROL, 100, 100},
    };
    CBattleInfo& info = m_pMode->m_BattleInfo;
    CCampaignData* pHeld = info.m_pCampaign;
    CCampaignData campaign;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        campaign.m_nHiddenSpotFlags = c.nSpotFlags;
        info.m_pCampaign = c.nSpotFlags >= 0 ? &campaign : nullptr;
        info.m_bRecordReplay = c.bRecording;
        const int nKind = info.m_nGameKind;
        info.m_nGameKind = c.nGameKind == 0 ? nKind : c.nGameKind;
        pLeader->m_nHitPoints = c.nHitPointsBefore;
        Click(at, c.wParam);
        EXPECT_EQ(pLeader->m_nHitPoints, c.nHitPointsAfter);
        info.m_nGameKind = nKind;
        info.m_bRecordReplay = false;
    }
    info.m_pCampaign = pHeld;
}

} // namespace
