// Tests of the file selection (rows, scrolling, the random pick and its one draw) and the help pages
// (slide-in, single sound, leafing, closing).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "MainCode/Dialogs/DDDlgFileSelection.h"
#include "MainCode/Dialogs/DlgHelp.h"
#include "Math/RandStream.h"
#include "Platform/FileSystem.h"
#include "DialogFixture.h"

namespace {

// The dialog at (100, 50): row r at (134, 104 + 25 r); OK at (660, 336), cancel at (740, 336) and
// random at (580, 336); scroll up at (737, 105), down at (737, 290).
class FileSelectionTest : public CDialogTest {
protected:
    void SetUp() override
    {
        CDialogTest::SetUp();
        WriteAnswerButtons();
        ASSERT_TRUE(WritePicture("images/cmn/dlgFileSel_bkgnd.bmp", 720, 330, 0x00302020));
        ASSERT_TRUE(WriteButtonPicture("images/cmn/dlgFileSel_btn_entrySel.bmp", 400, 20, 0x00503030));
        ASSERT_TRUE(WriteButtonPicture("images/cmn/cmn_btn_randomReplay.bmp", 60, 30, 0x00505030));
        ASSERT_TRUE(WriteButtonPicture(GamePath(FILE_GetFileName(300)), 30, 30, 0x00505050));
        ASSERT_TRUE(WriteButtonPicture(GamePath(FILE_GetFileName(299)), 30, 30, 0x00505050));
        // std::ofstream creates no folders, so replays must exist before MakeFiles writes into it.
        ASSERT_TRUE(PLAT_CreateFoldersFor("replays/x"));
    }
    // Numbers in the names start at 1 while the dialog's entries start at 0, so entry 1 is
    // battle02. Two digits keep name order equal to number order up to 99. Each file holds a
    // single byte, as only its name matters to these tests.
    static void MakeFiles(int nCount)
    {
        for (int i = 0; i < nCount; ++i) {
            char szName[64];
            std::snprintf(szName, sizeof(szName), "replays/battle%02d.rpd", i + 1);
            std::ofstream(szName).put('x');
        }
    }
    // The click points below hold only for a dialog at (100, 50), so a test that presses anything
    // must open it there. The extension is passed without its dot.
    static std::unique_ptr<CDDDlgFileSelection> Open(bool bKeepExtension = false)
    {
        return std::make_unique<CDDDlgFileSelection>(CPt2i(100, 50), nullptr, "replays", "rpd", bKeepExtension);
    }
    // A point 6 right of and 4 below the corner of row r: Row(1) is (140, 133), inside the picture
    // that starts at (134, 129).
    static CPt2i Row(int r) { return CPt2i(140, 108 + 25 * r); }
    static std::vector<SDialogMessage> ClickAt(const CPt2i& pt) { return {Down(pt.x, pt.y), Up(pt.x, pt.y)}; }
    static const CPt2i OK, CANCEL, RANDOM, UP, DOWN;
};

// Each point lies 5 right of and 5 below its button's corner, so OK at (660, 336) is pressed at
// (665, 341).
const CPt2i FileSelectionTest::OK(665, 341), FileSelectionTest::CANCEL(745, 341), FileSelectionTest::RANDOM(585, 341),
    FileSelectionTest::UP(742, 110), FileSelectionTest::DOWN(742, 295);

TEST_F(FileSelectionTest, NamesWithoutExtensionRowsAndTheSelectedNameOnOk)
{
    MakeFiles(3);
    // A file of another extension in the same folder must not be counted: three entries are
    // expected, not four.
    std::ofstream("replays/other.txt").put('x');
    auto pDialog = Open();
    ASSERT_EQ(pDialog->GetEntryCount(), 3);
    const CDDSprite* pSecond = pDialog->GetSprite(CDDDlgFileSelection::EntrySpriteID(1));
    EXPECT_EQ(CPt2i(pSecond->GetX(), pSecond->GetY()), CPt2i(134, 129));
    EXPECT_EQ(std::u16string(pSecond->GetLabel()->GetText()), u"battle02");
    // Label IDs count from 1, so entry 1 carries label 2.
    EXPECT_EQ(pSecond->GetLabel()->GetID(), 2);
    EXPECT_FALSE(Run(*pDialog, ClickAt(Row(1))));
    EXPECT_EQ(pDialog->m_nSelected, CDDDlgFileSelection::EntrySpriteID(1));
    // A press between the rows' pictures clears the selection; a press on OK keeps it.
    Run(*pDialog, ClickAt(CPt2i(600, 120)));
    // The press at x 600 misses the row, whose 400 wide picture ends at 134 + 400 = 534.
    EXPECT_EQ(pDialog->m_nSelected, -1);
    Run(*pDialog, ClickAt(Row(2)));
    Run(*pDialog, ClickAt(OK));
    EXPECT_TRUE(pDialog->IsClosing());
    EXPECT_TRUE(pDialog->m_bOk);
    EXPECT_STREQ(pDialog->m_szResult, "battle03");

    // Cancel closes the dialog with an empty result even though a row was selected first.
    auto pKept = Open(true);
    Run(*pKept, ClickAt(Row(0)));
    Run(*pKept, ClickAt(CANCEL));
    EXPECT_TRUE(pKept->IsClosing());
    EXPECT_FALSE(pKept->m_bOk);
    EXPECT_STREQ(pKept->m_szResult, "");
}

TEST_F(FileSelectionTest, ScrollingStopsWithTheLastNameInTheBottomRow)
{
    MakeFiles(10);
    auto pDialog = Open();
    // With ten names and eight rows the first visible entry can move by at most 10 - 8 = 2, so the
    // third and fourth presses must change nothing.
    for (int n = 0; n < 4; ++n) Run(*pDialog, ClickAt(DOWN));
    EXPECT_EQ(pDialog->m_nFirstVisible, CDDDlgFileSelection::FIRST_ENTRY_ID + 2);
    EXPECT_FALSE(pDialog->GetSprite(CDDDlgFileSelection::EntrySpriteID(9))->IsHidden());
    EXPECT_TRUE(pDialog->GetSprite(CDDDlgFileSelection::EntrySpriteID(1))->IsHidden());
    // Entry 9 with entry 2 on top stands in row 9 - 2 = 7, at y 104 + 175 = 279.
    EXPECT_EQ(pDialog->GetSprite(CDDDlgFileSelection::EntrySpriteID(9))->GetY(), 104 + 25 * 7);
    // Two presses would bring the list back; the other two check that it stops at the first entry.
    for (int n = 0; n < 4; ++n) Run(*pDialog, ClickAt(UP));
    EXPECT_EQ(pDialog->m_nFirstVisible, CDDDlgFileSelection::FIRST_ENTRY_ID);

    // No file has this extension, so the list is empty despite the ten replays. Scrolling down
    // must then leave the first visible entry alone, though the count less the eight rows is
    // negative. The folder is given here with a trailing separator.
    auto pEight = std::make_unique<CDDDlgFileSelection>(CPt2i(100, 50), nullptr, "replays\\", "nothing", false);
    EXPECT_EQ(pEight->GetEntryCount(), 0);
    Run(*pEight, ClickAt(DOWN));
    EXPECT_EQ(pEight->m_nFirstVisible, CDDDlgFileSelection::FIRST_ENTRY_ID);
}

TEST_F(FileSelectionTest, TheHiddenNinthRowCannotBeSelected)
{
    MakeFiles(10);
    auto pDialog = Open();
    // The ninth entry lies hidden under the first row's place; a press in the bottom row's place
    // below the eighth must not pick it up.
    Run(*pDialog, ClickAt(Row(8)));
    EXPECT_EQ(pDialog->m_nSelected, -1);
    Run(*pDialog, ClickAt(Row(7)));
    EXPECT_EQ(pDialog->m_nSelected, CDDDlgFileSelection::EntrySpriteID(7));
}

TEST_F(FileSelectionTest, RandomMakesOneDrawAndEveryNameCanComeUp)
{
    MakeFiles(3);
    std::vector<std::string> picked;
    // Each seed gets a new dialog, since the random pick closes it. The seeds are fixed, so the
    // picks repeat from run to run.
    for (uint32_t uSeed = 1; uSeed <= 40; ++uSeed) {
        MATH_SeedRandom(0, uSeed);
        auto pDialog = Open();
        Run(*pDialog, ClickAt(RANDOM));
        ASSERT_TRUE(pDialog->IsClosing());
        EXPECT_TRUE(pDialog->m_bRandom);
        EXPECT_FALSE(pDialog->m_bOk);
        // The count is compared with 1 on every pass, so this relies on seeding to start the count
        // again.
        EXPECT_EQ(MATH_GetRandomDrawCount(), 1);
        picked.push_back(pDialog->m_szResult);
    }
    for (const char* pszName : {"battle01", "battle02", "battle03"})
        EXPECT_NE(std::find(picked.begin(), picked.end(), pszName), picked.end()) << pszName;
    // The draw n of 1..3 names name n - 1.
    MATH_SeedRandom(0, 7);
    // The expected draw is taken from the same seed first, then the stream is seeded again so that
    // the dialog gets that very draw. If n is 2, the pick is entry 1, battle02.
    const int n = MATH_RandInt(1, 3, 0);
    MATH_SeedRandom(0, 7);
    auto pDialog = Open();
    Run(*pDialog, ClickAt(RANDOM));
    EXPECT_EQ(pDialog->m_szResult, "battle0" + std::to_string(n));

    auto pEmpty = std::make_unique<CDDDlgFileSelection>(CPt2i(100, 50), nullptr, "replays", "none", false);
    MATH_SeedRandom(0, 7);
    Run(*pEmpty, ClickAt(RANDOM));
    EXPECT_STREQ(pEmpty->m_szResult, "");
    // An empty list must not use up a draw.
    EXPECT_EQ(MATH_GetRandomDrawCount(), 0);
}

TEST_F(FileSelectionTest, ANameTooLongForTheResultIsLeftOut)
{
    MakeFiles(1);
    const std::string longName = "replays/" + std::string(262, 'n') + ".rpd";
    std::ofstream(longName).put('x');
    auto pDialog = Open();
    EXPECT_EQ(pDialog->GetEntryCount(), 1);
}

class HelpTest : public CDialogTest {
protected:
    // File names count pages from 1, while the dialog's page sprites count from 0, so pg1 is
    // sprite 0. A failed ASSERT here leaves only this helper; the calling test still goes on.
    void WritePages(int nCount)
    {
        for (int i = 1; i <= nCount; ++i)
            ASSERT_TRUE(WritePicture("images/help/wrld_mode_pg" + std::to_string(i) + ".jpg", 64, 48, 0x00203040));
        ASSERT_TRUE(WritePicture("images/menu/menu_btn_ToCLoad.bmp", 200, 30, 0x00404040));
    }
    // The clock has to move before Action runs, so that the dialog sees the new time in this
    // frame.
    static void Frame(CDDDialog& dialog, uint32_t nAfter)
    {
        s_nNow += nAfter;
        dialog.Action();
    }
    static std::vector<SDialogMessage> PressAt(int x, int y) { return {Down(x, y), Up(x, y)}; }
};

TEST_F(HelpTest, FirstPageSlidesInOverOneSecondWithOneSoundAndOnlyThenAClickCloses)
{
    WritePages(1);
    CDlgHelp help(0);
    EXPECT_EQ(help.GetPageCount(), 1);
    // A single page has no next button at all, whereas with three pages the button exists and is
    // hidden on the last.
    EXPECT_EQ(help.GetSprite(CDlgHelp::NEXT_BUTTON_ID), nullptr);
    EXPECT_EQ(help.GetSprite(0)->GetX(), -1000);
    Frame(help, 400);
    // The page starts at -1000 and moves one pixel per clock unit: -1000 + 400 = -600, and 0 after
    // 400 + 600.
    EXPECT_EQ(help.GetSprite(0)->GetX(), -600);
    Run(help, PressAt(500, 500));
    EXPECT_FALSE(help.IsClosing());
    Frame(help, 600);
    EXPECT_EQ(help.GetSprite(0)->GetX(), 0);
    EXPECT_TRUE(help.IsSoundPlayed());
    // Reaching x 0 does not yet end the slide; the frame after it does, and only then does the
    // same press close the dialog.
    EXPECT_FALSE(help.IsSlidIn());
    Frame(help, 16);
    EXPECT_TRUE(help.IsSlidIn());
    ASSERT_NE(help.GetSprite(0)->GetLabel(), nullptr);
    EXPECT_EQ(help.GetSprite(0)->GetLabel()->GetID(), CDlgHelp::HOTKEY_TEXT_ID);
    Run(help, PressAt(500, 500));
    EXPECT_TRUE(help.IsClosing());
}

TEST_F(HelpTest, EscClosesAtOnceWhileOtherKeysDoNot)
{
    WritePages(3);
    CDlgHelp help(0);
    Run(help, {Key('A'), Char(u'a')});
    EXPECT_FALSE(help.IsClosing());
    Run(help, {Key(VK_ESCAPE)});
    EXPECT_TRUE(help.IsClosing()) << "even before the page has slid in";
}

TEST_F(HelpTest, ThreePagesLeafWithinTheLoadedPages)
{
    WritePages(3);
    CDlgHelp help(0);
    // Two frames are needed: the first brings the page to its place, the second marks it as slid
    // in.
    Frame(help, 1000);
    Frame(help, 16);
    ASSERT_TRUE(help.IsSlidIn());
    const CDDSprite* pNext = help.GetSprite(CDlgHelp::NEXT_BUTTON_ID);
    const CDDSprite* pPrev = help.GetSprite(CDlgHelp::PREV_BUTTON_ID);
    ASSERT_NE(pNext, nullptr);
    EXPECT_EQ(CPt2i(pNext->GetX(), pNext->GetY()), CPt2i(800, 728));
    EXPECT_TRUE(pPrev->IsHidden());
    // The point (810, 735) is inside the next button at (800, 728). Two presses lead from page 0
    // to page 2, the last.
    Run(help, PressAt(810, 735));
    Run(help, PressAt(810, 735));
    EXPECT_EQ(help.GetCurrentPage(), 2);
    EXPECT_TRUE(pNext->IsHidden());
    EXPECT_TRUE(help.GetSprite(1)->IsHidden());
    EXPECT_FALSE(help.GetSprite(2)->IsHidden());
    // The next button is hidden now, so a press in its place counts as a click on the page: it
    // closes the help and leaves the page at 2.
    Run(help, PressAt(810, 735));
    EXPECT_EQ(help.GetCurrentPage(), 2);
    EXPECT_TRUE(help.IsClosing());
}

TEST_F(HelpTest, PreviousFromThePageAfterTheFirstHidesItself)
{
    WritePages(3);
    CDlgHelp help(0);
    Frame(help, 1000);
    Frame(help, 16);
    Run(help, PressAt(810, 735));
    const CDDSprite* pPrev = help.GetSprite(CDlgHelp::PREV_BUTTON_ID);
    ASSERT_FALSE(pPrev->IsHidden());
    Run(help, PressAt(0, 735));
    EXPECT_EQ(help.GetCurrentPage(), 0);
    EXPECT_TRUE(pPrev->IsHidden());
    EXPECT_FALSE(help.GetSprite(CDlgHelp::NEXT_BUTTON_ID)->IsHidden());
    // The press went to the previous button, so it leafed back instead of closing.
    EXPECT_FALSE(help.IsClosing());
}

TEST_F(HelpTest, WithoutPagesTheFirstClickCloses)
{
    CDlgHelp help(2);
    EXPECT_EQ(help.GetPageCount(), 0);
    // Only 10 clock units pass: with no page to slide in, a click need not wait out the second.
    Frame(help, 10);
    Run(help, PressAt(5, 5));
    EXPECT_TRUE(help.IsClosing());
    // This dialog gets no frame at all before the press and must still close.
    CDlgHelp unknown(9);
    Run(unknown, PressAt(5, 5));
    EXPECT_TRUE(unknown.IsClosing());
}

} // namespace
