// Tests of CDDDialog: placement, child dialogs, tooltips, double clicks, push buttons, render list.
#include <gtest/gtest.h>

#include <memory>

#include "Engine/DDDialog.h"
#include "SceneFixture.h"

namespace {

// The time in milliseconds that the dialogs see. Tests add to it by hand, so delays are exact and
// nothing has to sleep.
uint32_t s_nNow = 0;
uint32_t FakeClock()
{
    return s_nNow;
}

// Counts what the base calls on a dialog.
class CCountingDialog : public CDDDialog {
public:
    // The -1 asks for no particular base layer and ends up as 0. The ID 7 is what the parent must
    // report when such a dialog closes as its child.
    CCountingDialog(const char* pszBackground, const CPt2i& pos) : CDDDialog(pszBackground, pos, -1, 7, false) {}
    // Called on the parent while a child closes. Besides counting, it notes whether the parent
    // still holds the child at that moment; pChild must still be alive here, since its ID is read.
    int HandleDialogClosing(CDDDialog* pChild) override
    {
        ++m_nClosings;
        m_nClosedID = pChild->GetDialogID();
        m_bChildStillSet = GetChild() != nullptr;
        return 0;
    }
    // Passes on to the base after counting, so the normal frame work of the dialog still runs in
    // the tests.
    void SpecificAction() override
    {
        ++m_nActions;
        CDDDialog::SpecificAction();
    }
    void OnDoubleClick(CDDSprite* pSprite) override
    {
        ++m_nDoubleClicks;
        m_nDoubleClickID = pSprite->GetID();
    }

    int m_nClosings = 0;
    int m_nClosedID = -1;
    // Starts as true, so it turns false only if the closing call really came, and came after the
    // child was detached.
    bool m_bChildStillSet = true;
    int m_nActions = 0;
    int m_nDoubleClicks = 0;
    int m_nDoubleClickID = -1;
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_nNow = 100000;
        // The clock is set on the class and not on one dialog, so it outlives the test; TearDown
        // has to take it back.
        CDDDialog::SetClock(FakeClock);
        // With 1 row and 3 columns this gives cells of 20 x 20, the size behind the rectangles and
        // click points below.
        m_set = m_files.SaveFilled("cells.bmp", 60, 20, IMAGE_FORMAT_BGR24, 0x00FFFFFF);
    }
    void TearDown() override { CDDDialog::SetClock(nullptr); }

    // Takes screen coordinates. As m_dialog stands at (100, 50), the point (105, 55) is (5, 5)
    // inside it. The pass-on answer of the dialog is dropped.
    void Send(uint32_t nMessage, int x, int y)
    {
        bool bPassOn = true;
        m_dialog.HandleMessage(nullptr, nMessage, 0, PLAT_MakePointParam(x, y), bPassOn);
    }
    void Click(int x, int y)
    {
        Send(MSG_LBUTTONDOWN, x, y);
        Send(MSG_LBUTTONUP, x, y);
    }

    CSceneFiles m_files;
    std::string m_set;
    CCountingDialog m_dialog{"", CPt2i(100, 50)};
};

TEST_F(DialogTest, EmptyBackgroundGivesAnEmptyRectangleAtThePosition)
{
    EXPECT_EQ(m_dialog.GetRect(), CRect(100, 50, 100, 50));
    EXPECT_EQ(m_dialog.GetImageFolder(), "images/dialogs/");
    EXPECT_EQ(m_dialog.GetBaseLayer(), 0);
    EXPECT_TRUE(m_dialog.IsModal());
    EXPECT_FALSE(m_dialog.IsClosing());
    CDDSprite* pSprite = m_dialog.NewSprite3(m_set.c_str(), 1, 1, 1, 3, 10, 20, -1, false);
    ASSERT_NE(pSprite, nullptr);
    // Offsets count from the dialog's corner: 100 + 10 and 50 + 20 give (110, 70), and the 20 x 20
    // cell ends at (130, 90).
    EXPECT_EQ(pSprite->GetRect(), CRect(110, 70, 130, 90));
    EXPECT_EQ(pSprite->GetLayer(), 20);
    CDDSprite* pChild = m_dialog.NewSprite2(pSprite, pSprite->GetImageSet(), 2, 5, 5, -1);
    // A child sprite is offset from its parent and not from the dialog: 110 + 5 and 70 + 5.
    EXPECT_EQ(pChild->GetRect().GetTopLeft(), CPt2i(115, 75));
    // A null parent gives no sprite at all; it does not fall back to placing the sprite on the
    // dialog itself.
    EXPECT_EQ(m_dialog.NewSprite2(nullptr, pSprite->GetImageSet(), 3, 0, 0, 0), nullptr);
    EXPECT_EQ(m_dialog.NewText(4, -1, u"x", CPt2i(1, 2))->GetRect().GetTopLeft(), CPt2i(101, 52));
}

TEST_F(DialogTest, BackgroundSizesTheRectangle)
{
    const std::string path = m_files.SaveFilled("bg.bmp", 200, 120, IMAGE_FORMAT_BGR24, 0);
    CDDDialog dialog(path.c_str(), CPt2i(30, 40), 5, 57, true);
    EXPECT_EQ(dialog.GetRect(), CRect(30, 40, 230, 160));
    EXPECT_EQ(dialog.GetBaseLayer(), 5);
    EXPECT_TRUE(dialog.IsFullScreen());
    // A background that fails to load removes the old one, but the rectangle keeps the size the
    // old one gave it.
    EXPECT_EQ(dialog.NewBackground((m_files.Folder() / "none.bmp").c_str()), nullptr);
    EXPECT_EQ(dialog.GetBackground(), nullptr);
    EXPECT_EQ(dialog.GetRect(), CRect(30, 40, 230, 160));
    // Unlike a background, a missing image set gives a usable set with cells 4 wide, so callers
    // get no null here.
    EXPECT_EQ(dialog.NewImageSet((m_files.Folder() / "none.bmp").c_str(), 1, 1, 1, true)->GetCellWidth(), 4);
}

TEST_F(DialogTest, DoubleClickNeedsTwoUpsOnTheSameIdInTime)
{
    m_dialog.NewSprite3(m_set.c_str(), 1, 1, 1, 3, 0, 0, -1, false);
    // Covers x 140 to 160, clear of the first sprite at 100 to 120, so the points 105 and 145 hit
    // different IDs.
    m_dialog.NewSprite3(m_set.c_str(), 2, 2, 1, 3, 40, 0, -1, false);
    Click(105, 55);
    s_nNow += 300;
    m_dialog.Action();
    Click(105, 55);
    EXPECT_EQ(m_dialog.m_nDoubleClicks, 1);
    EXPECT_EQ(m_dialog.m_nDoubleClickID, 1);
    Click(105, 55);
    EXPECT_EQ(m_dialog.m_nDoubleClicks, 1) << "a third up starts a new pair";

    // Lets the time for a pair run out, so the click left over from above cannot pair with the
    // next one.
    s_nNow += 1000;
    m_dialog.Action();
    Click(105, 55);
    Click(145, 55);
    EXPECT_EQ(m_dialog.m_nDoubleClicks, 1) << "two sprites with different ids";
    // The two ups on different sprites have used up their pair, so this one starts a new pair. If
    // it completed one with the click before it, the count would already be 2.
    Click(145, 55);
    s_nNow += 500;
    m_dialog.Action();
    Click(145, 55);
    EXPECT_EQ(m_dialog.m_nDoubleClicks, 1) << "500 ms after the first button-down the counts are reset";
}

TEST_F(DialogTest, TooltipShowsAfterTheDelayInsideTheScreen)
{
    CDDDialog wide(CPt2i(0, 0), 1, false);
    const std::string big = m_files.SaveFilled("big.bmp", 1024, 100, IMAGE_FORMAT_BGR24, 0x00FFFFFF);
    CDDSprite* pSprite = wide.NewSprite3(big.c_str(), 1, 1, 1, 1, 0, 0, -1, false);
    CTextBlock tip;
    tip.SetWidth(90);
    tip.SetHeight(20);
    CDDSprite* pTooltip = wide.NewTooltip(pSprite, &tip);
    ASSERT_NE(pTooltip, nullptr);
    bool bPassOn = true;
    // The mouse is near the right edge of the 1024 wide sprite, where a tip 90 wide to its right
    // would reach 1090.
    wide.HandleMessage(nullptr, MSG_MOUSEMOVE, 0, PLAT_MakePointParam(1000, 10), bPassOn);
    wide.Action();
    // The tooltip is chosen in the first frame after the move but stays hidden until 1000 ms have
    // passed: hidden at 999, shown at 1000.
    EXPECT_EQ(wide.GetShownTooltip(), pTooltip);
    s_nNow += 999;
    wide.Action();
    EXPECT_TRUE(pTooltip->IsHidden());
    s_nNow += 1;
    wide.Action();
    EXPECT_FALSE(pTooltip->IsHidden());
    // From x 900 the tip ends at 990, to the left of the mouse and inside the screen.
    EXPECT_EQ(pTooltip->GetRect().GetTopLeft(), CPt2i(900, 65));
    wide.BuildRenderList();
    EXPECT_EQ(wide.GetRenderList().back(), pTooltip);

    // The mouse has not moved, so it is the next Action that must notice the change, hide the tip
    // and forget it.
    pSprite->SetTooltipEnabled(0);
    wide.Action();
    EXPECT_TRUE(pTooltip->IsHidden());
    EXPECT_EQ(wide.GetShownTooltip(), nullptr);
    pSprite->SetTooltipEnabled(1);
    wide.Action();
    // Below the sprite, which is only 100 high.
    wide.HandleMessage(nullptr, MSG_MOUSEMOVE, 0, PLAT_MakePointParam(500, 500), bPassOn);
    wide.Action();
    EXPECT_EQ(wide.GetShownTooltip(), nullptr);
}

TEST_F(DialogTest, ModalChildStopsTheParentsFrameAndIsDeletedWhenClosing)
{
    auto pChild = std::make_unique<CCountingDialog>("", CPt2i(0, 0));
    // The dialog owns the child after the move. This pointer is good only until the Action that
    // follows SetClosing, which deletes the child.
    CCountingDialog* pRaw = pChild.get();
    m_dialog.SetChildDialog(std::move(pChild));
    m_dialog.Action();
    EXPECT_EQ(pRaw->m_nActions, 1);
    EXPECT_EQ(m_dialog.m_nActions, 0);
    // A child that is not modal lets the parent run its own SpecificAction in the same frame.
    pRaw->SetModal(false);
    m_dialog.Action();
    EXPECT_EQ(m_dialog.m_nActions, 1);
    pRaw->SetClosing(true);
    m_dialog.Action();
    // The hook runs with the child detached yet still readable, and the parent then does its own
    // frame as well, which makes its second action.
    EXPECT_EQ(m_dialog.m_nClosings, 1);
    EXPECT_EQ(m_dialog.m_nClosedID, 7);
    EXPECT_FALSE(m_dialog.m_bChildStillSet);
    EXPECT_EQ(m_dialog.GetChild(), nullptr);
    EXPECT_EQ(m_dialog.m_nActions, 2);
}

TEST_F(DialogTest, ChildGetsMessagesFirst)
{
    auto pChild = std::make_unique<CCountingDialog>("", CPt2i(0, 0));
    CCountingDialog* pRaw = pChild.get();
    pRaw->NewSprite3(m_set.c_str(), 1, 9, 1, 3, 0, 0, -1, false);
    m_dialog.NewSprite3(m_set.c_str(), 1, 1, 1, 3, 0, 0, -1, false);
    m_dialog.SetChildDialog(std::move(pChild));
    Click(5, 5);
    // The clock stands still between the clicks, so they count as a double click on the child's
    // sprite.
    Click(5, 5);
    EXPECT_EQ(pRaw->m_nDoubleClicks, 1);
    EXPECT_EQ(m_dialog.m_nDoubleClicks, 0);
    Send(MSG_MOUSEMOVE, 33, 44);
    // A mouse move reaches both dialogs although the child is asked first, so each keeps the
    // current position.
    EXPECT_EQ(m_dialog.GetMousePosition(), CPt2i(33, 44));
    EXPECT_EQ(pRaw->GetMousePosition(), CPt2i(33, 44));
}

TEST_F(DialogTest, PushButtonsFollowTheMouse)
{
    CDDPushCmb* pButton = m_dialog.NewPushCmb3(m_set.c_str(), 1, 1, 0, 0, -1, false);
    ASSERT_NE(pButton, nullptr);
    EXPECT_EQ(m_dialog.GetButtons().GetCount(), 1);
    Send(MSG_MOUSEMOVE, 105, 55);
    Send(MSG_LBUTTONDOWN, 105, 55);
    EXPECT_EQ(pButton->GetCol(), BUTTON_COLUMN_PRESSED);
    Send(MSG_LBUTTONUP, 105, 55);
    // The release itself gives the normal column. The highlight comes only with the next Action,
    // and it also goes only with an Action after the mouse has left.
    EXPECT_EQ(pButton->GetCol(), BUTTON_COLUMN_NORMAL);
    m_dialog.Action();
    EXPECT_EQ(pButton->GetCol(), BUTTON_COLUMN_HIGHLIGHTED);
    Send(MSG_MOUSEMOVE, 300, 300);
    m_dialog.Action();
    EXPECT_EQ(pButton->GetCol(), BUTTON_COLUMN_NORMAL);

    pButton->SetDisabled(true);
    Send(MSG_LBUTTONDOWN, 105, 55);
    EXPECT_EQ(pButton->GetCol(), BUTTON_COLUMN_NORMAL);
}

TEST_F(DialogTest, RenderListHasNoFixedLimitAndSkipsHiddenObjects)
{
    CDDImageSet* pSet = m_dialog.NewImageSet(m_set.c_str(), 1, 1, 3, false);
    constexpr int COUNT = 2001;
    for (int i = 0; i < COUNT; ++i) m_dialog.NewSprite2(pSet, i, i % 50, i / 50, 0);
    m_dialog.NewText(5000, -1, u"t", CPt2i())->AddFlags(RENDER_FLAG_HIDDEN);
    m_dialog.GetSprite(0)->SetVisible(false);
    m_dialog.BuildRenderList();
    // Of 2001 sprites and one text, sprite 0 and the text are hidden, which leaves 2000, beginning
    // with ID 1.
    EXPECT_EQ(m_dialog.GetRenderList().size(), size_t(COUNT - 1));
    EXPECT_EQ(m_dialog.GetRenderList().front()->GetID(), 1);
}

TEST_F(DialogTest, PortraitIndexesCountPaths)
{
    // A path gets the next free index when it is first asked for and keeps it afterwards.
    EXPECT_EQ(m_dialog.GetPortraitIndex("a.bmp"), 0);
    EXPECT_EQ(m_dialog.GetPortraitIndex("b.bmp"), 1);
    EXPECT_EQ(m_dialog.GetPortraitIndex("a.bmp"), 0);
    CDDSprite* pPortrait = m_dialog.NewPortraitSprite3(m_set.c_str(), u"Lord", 3, 3, 2, 1, 3, 0, 0, 4, false,
                                                       CPt2i(0, 22));
    ASSERT_NE(pPortrait, nullptr);
    // One above the portrait's own layer 4, so the name is not hidden by the picture.
    EXPECT_EQ(pPortrait->GetLabel()->GetLayer(), 5);
}

} // namespace
