// Tests of the message box's close rules and stacked lines, the save-formation question and the loading bar.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DataStructures/StringList.h"
#include "Fonts/FontFixture.h"
#include "Fonts/FontManager.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DDDlgLoading.h"
#include "MainCode/Dialogs/DDDlgSaveTaticForm.h"
#include "Math/IntList.h"
#include "DialogFixture.h"

namespace {

// A box of 100 x 50 at (200, 100): its edges are x 200 and 300, y 100 and 150.
class ClickableImageTest : public CDialogTest {
protected:
    void SetUp() override
    {
        CDialogTest::SetUp();
        // The constructor gets no size; the box takes its 100 x 50 from this picture.
        ASSERT_TRUE(WritePicture("images/box.bmp", 100, 50, 0x00304050));
    }
    static std::unique_ptr<CDDDlgClickableImage> Open()
    {
        return std::make_unique<CDDDlgClickableImage>("images\\box.bmp", CPt2i(200, 100));
    }
};

TEST_F(ClickableImageTest, CloseRulesAndPassOnFollowTheSixFlags)
{
    struct SCase {
        const char* pszName;
        int nFlags; // bits: left, left inside, right, any key, pass all, pass outside
        std::vector<SDialogMessage> script;
        bool bClosed;
        bool bPassed;
    };
    // The edge counts as inside: x 300 closes the box although the picture's last column is 299,
    // and x 301 does not. ESC closes under flag 1 without the any-key flag, but goes to the owner
    // under 2 | 32. Flag 16 overrides the closing rules, so neither the press nor ESC closes the
    // box.
    const SCase cases[] = {
        {"defaults: a left press anywhere closes", 1, {Down(5, 5)}, true, false},
        {"defaults: ESC closes", 1, {Key(27)}, true, false},
        {"defaults: moves, right presses and other keys are swallowed", 1,
         {Move(250, 120), {MSG_RBUTTONDOWN, 250, 120, 0}, Key('A'), Char(u'a')}, false, false},
        {"any key", 8, {Key('A')}, true, false},
        {"right press", 4, {{MSG_RBUTTONDOWN, 5, 5, 0}}, true, false},
        {"inside only: on the edge", 2 | 32, {Down(300, 150)}, true, false},
        {"inside only: one pixel outside goes to the owner", 2 | 32, {Down(301, 150)}, false, true},
        {"pass outside: ESC goes to the owner", 2 | 32, {Key(27)}, false, true},
        {"inside only without pass: outside swallowed", 2, {Down(5, 5)}, false, false},
        {"pass all: nothing closes", 1 | 16, {Down(250, 120), Key(27)}, false, true},
    };
    for (const SCase& c : cases) {
        // A new box for each case, since one that is already closing would carry that state into
        // the next.
        auto pBox = Open();
        // All six flags are set, so no case depends on the values the constructor chose.
        pBox->m_bCloseOnLeftClick = (c.nFlags & 1) != 0;
        pBox->m_bCloseOnLeftClickInside = (c.nFlags & 2) != 0;
        pBox->m_bCloseOnRightClick = (c.nFlags & 4) != 0;
        pBox->m_bCloseOnAnyKey = (c.nFlags & 8) != 0;
        pBox->m_bPassAllInput = (c.nFlags & 16) != 0;
        pBox->m_bPassOutsideClicks = (c.nFlags & 32) != 0;
        // Run returns true when a message is left for the owner, and false when the box swallows
        // the script.
        EXPECT_EQ(Run(*pBox, c.script), c.bPassed) << c.pszName;
        EXPECT_EQ(pBox->IsClosing(), c.bClosed) << c.pszName;
        EXPECT_EQ(pBox->GetDialogID(), DIALOG_ID_CLICKABLE_IMAGE);
    }
}

TEST_F(ClickableImageTest, StackedLinesSkipMissingIndicesAndMoveByTheWrappedHeight)
{
    ASSERT_TRUE(WriteTestFont(m_folder));
    // Both paths go into slot 0, making the test font number 0.
    g_FontManager.GetPicturePaths().Set(0, (m_folder / "font.bmp").c_str());
    g_FontManager.GetLookupPaths().Set(0, (m_folder / "font.luf").c_str());
    // Without local texts every index gives an empty block of font -1, measuring 0: use the font
    // through the texts the lines copy.
    CIntList indices;
    // The -1 in the middle is a missing line. Its id 1 stays unused, and the line after it keeps
    // id 2 instead of moving up.
    for (int n : {5, -1, 7}) indices.push_back(n);
    CDDDlgClickableImage box("images\\box.bmp", CPt2i(200, 100), indices, CPt2i(10, 30));
    ASSERT_NE(box.GetText(0), nullptr);
    EXPECT_EQ(box.GetText(1), nullptr);
    ASSERT_NE(box.GetText(2), nullptr);
    // The box's top of 100 plus the offset of 30.
    EXPECT_EQ(box.GetText(0)->GetY(), 130);
    EXPECT_EQ(box.GetText(2)->GetY(), 130 + 0 + CDDDlgClickableImage::INDEX_LINE_GAP);

    CStringList keys;
    keys.AddString("LOCALTEXT_A");
    keys.AddString("LOCALTEXT_B");
    CDDDlgClickableImage byKeys("images\\box.bmp", CPt2i(200, 100), keys, CPt2i(10, 30));
    // Lines given by key use their own gap, not the one for indices.
    EXPECT_EQ(byKeys.GetText(1)->GetY(), 130 + CDDDlgClickableImage::KEY_LINE_GAP);
    // The font manager is global and its paths point into this test's folder, so the fonts are
    // dropped before another test can meet them.
    g_FontManager.ClearFonts();

    CDDDlgClickableImage empty("images\\box.bmp", CPt2i(200, 100), CIntList(), CPt2i(10, 30));
    EXPECT_EQ(empty.GetText(0), nullptr);
}

TEST_F(ClickableImageTest, TextPositionMinusOneStandsForTheDefault)
{
    // The pair (-1, -1) selects the default offset of 5 right and 20 down, giving (205, 120) for a
    // box at (200, 100).
    CDDDlgClickableImage byDefault(CPt2i(200, 100), "images\\box.bmp", "LOCALTEXT_X", CPt2i(-1, -1), false);
    EXPECT_EQ(CPt2i(byDefault.GetText(0)->GetX(), byDefault.GetText(0)->GetY()), CPt2i(205, 120));
    // A single -1 is an ordinary offset: 200 - 1 gives x 199, one pixel left of the box.
    CDDDlgClickableImage ordinary(CPt2i(200, 100), "images\\box.bmp", "LOCALTEXT_X", CPt2i(-1, 0), false);
    EXPECT_EQ(CPt2i(ordinary.GetText(0)->GetX(), ordinary.GetText(0)->GetY()), CPt2i(199, 100));
    EXPECT_EQ(ordinary.GetRect(), CRect(200, 100, 300, 150));
}

// Writes the answer buttons' pictures before each test; the question itself is built anew for each
// case.
class SaveFormationTest : public CDialogTest {
protected:
    void SetUp() override
    {
        CDialogTest::SetUp();
        WriteAnswerButtons();
    }
};

TEST_F(SaveFormationTest, YesAndNoCloseByKeyOrButtonAndAReleaseBesideThemDoesNot)
{
    // The question stands at (100, 50) and its buttons at (453, 308) and (533, 308) inside it.
    // Five pixels further in each direction lies within a button.
    const int okX = 100 + 453 + 5, cancelX = 100 + 533 + 5, y = 50 + 308 + 5;
    // In the last case the release is at x 538, 15 pixels left of the OK button's edge at 553, so
    // the press on OK has no effect and the answer stays no.
    const SAnswerCase cases[] = {
        {"y", {Char(u'y')}, true, true},
        {"N closes with no", {Char(u'N')}, true, false},
        {"OK", {Down(okX, y), Up(okX, y)}, true, true},
        {"cancel", {Down(cancelX, y), Up(cancelX, y)}, true, false},
        {"release beside both", {Down(okX, y), Up(okX - 20, y)}, false, false},
    };
    for (const SAnswerCase& c : cases) {
        CDDDlgSaveTaticForm question(CPt2i(100, 50));
        // No message reaches the owner, whether or not it answers the question.
        EXPECT_FALSE(Run(question, c.script)) << c.pszName;
        EXPECT_EQ(question.IsClosing(), c.bClosed) << c.pszName;
        EXPECT_EQ(question.m_bAnswerYes, c.bYes) << c.pszName;
    }
}

class LoadingTest : public CDialogTest {
protected:
    void SetUp() override
    {
        CDialogTest::SetUp();
        // Four pixels wide, the same as the step from one slot to the next.
        ASSERT_TRUE(WritePicture("images/cmn/dlgLoading_icon_redSlot.bmp", 4, 8, 0x000000C0));
    }
    // Counts the visible slots of one row. The row must exist, because each sprite is used without
    // a null check.
    static int ShownSlots(const CDDDlgLoading& dialog, int nRow)
    {
        int n = 0;
        for (int i = 0; i < CDDDlgLoading::SLOTS_PER_ROW; ++i)
            if (!dialog.GetSprite(CDDDlgLoading::SlotID(nRow, i))->IsHidden()) ++n;
        return n;
    }
};

TEST_F(LoadingTest, SlotsOnlyGrowTheIconFollowsAndEveryMessageIsSwallowed)
{
    CDDDlgLoading loading(CPt2i(9, 9), 1, u"Loading", CPt2i(893, 650), 0, 0);
    EXPECT_TRUE(loading.IsFullScreen());
    // The position (9, 9) passed above is not used: a full-screen dialog starts at 0.
    EXPECT_EQ(loading.GetRect().left, 0);
    const CDDSprite* pFirst = loading.GetSprite(CDDDlgLoading::SlotID(0, 0));
    ASSERT_NE(pFirst, nullptr);
    // The first slot stands 118 left of and 40 below the given point, at (775, 690). Slot 99
    // follows 99 steps of 4 pixels later, at x 1171.
    EXPECT_EQ(CPt2i(pFirst->GetX(), pFirst->GetY()), CPt2i(893 - 118, 690));
    EXPECT_EQ(loading.GetSprite(CDDDlgLoading::SlotID(0, 99))->GetX(), 893 - 118 + 99 * 4);
    struct SStep {
        int nPercent;
        int nShown;
    };
    // The drop from 40 to 20 is the telling step: the row keeps its 40 slots, while the icon's
    // alpha follows the latest value down to 0.2.
    for (const SStep& step : {SStep{0, 0}, SStep{40, 40}, SStep{20, 40}, SStep{100, 100}}) {
        loading.SetProgress(0, step.nPercent);
        EXPECT_EQ(ShownSlots(loading, 0), step.nShown) << step.nPercent;
        EXPECT_FLOAT_EQ(loading.GetSprite(CDDDlgLoading::ICON_ID)->GetAlphaFactor(), step.nPercent * 0.01f);
    }
    // Needs a dialog of its own, since the first one already shows 100 slots and would not give
    // any back.
    CDDDlgLoading over(CPt2i(0, 0), 1, u"", CPt2i(893, 650), 0, 0);
    over.SetProgress(0, 120);
    EXPECT_EQ(ShownSlots(over, 0), 99);
    EXPECT_FALSE(Run(loading, {Down(900, 700), Up(900, 700), Key(27), Char(u'y')}));
    EXPECT_FALSE(loading.IsClosing());
}

TEST_F(LoadingTest, MissingRowsAreLoggedAndRowsStopBeforeTheIconsId)
{
    CDDDlgLoading loading(CPt2i(0, 0), 1, u"", CPt2i(893, 650), 0, 0);
    // With a single row only index 0 exists. Both 1 and -1 must leave that row untouched.
    loading.SetProgress(1, 50);
    loading.SetProgress(-1, 50);
    EXPECT_EQ(ShownSlots(loading, 0), 0);
    EXPECT_EQ(loading.GetSprite(CDDDlgLoading::SlotID(1, 0)), nullptr);

    CDDDlgLoading many(CPt2i(0, 0), 9, u"", CPt2i(893, 650), 0, 0);
    // Nine rows are asked for and MAX_ROWS are made. The icon still having its own image set shows
    // that no slot has taken its id.
    EXPECT_EQ(many.GetRowCount(), CDDDlgLoading::MAX_ROWS);
    EXPECT_EQ(many.GetSprite(CDDDlgLoading::ICON_ID)->GetImageSet()->GetID(), CDDDlgLoading::ICON_SET_ID);
}

} // namespace
