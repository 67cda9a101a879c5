// Tests of the save-game dialog's screen: empty and used rows, saving through a double click and the
// name entry, overwriting, deleting, a failed save, the return button and the escape menu's save item.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "DataStructures/StrUtil.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Shell/DDDlgEscMenuVRS.h"
#include "MainCode/Shell/DDDlgSaveGameVRS.h"
#include "MainCode/Dialogs/DDDlgUserInput.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/SaveGameSource.h"
#include "MainCode/Shell/SavedGameSlotInfo.h"
#include "Platform/MessageCodes.h"
#include "ShellFixture.h"
#include "System/File.h"

namespace {

// Drives the save-game dialog as a player would, with mouse and key messages and a clock moved by
// hand, and checks both the sprites and the files on disk. The fixture writes the pictures, Open
// builds the dialog and lets it slide in, and SaveInto goes through double click, confirmation and
// name entry. CFakeSource stands in for the running game and can be told to fail. Time moves only
// through Frame, and child dialogs are opened and closed there, so a click on their buttons is
// followed by a Frame before the result is checked.
constexpr int SLOT_HEIGHT = 80;

// The game's paths use backslashes, which the standard file functions take as part of a name on
// systems where the separator is a slash.
std::string RealPath(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// A missing file reads as an empty string, so comparing with a text that is not empty also proves
// that the file exists.
std::string ReadAll(const std::string& gamePath)
{
    std::ifstream in(RealPath(gamePath), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Its text carries the number of the call, so a test can tell which save a file came from.
class CFakeSource : public CSaveGameSource {
public:
    bool SaveCampaign(CFile& file) override
    {
        ++m_nSaves;
        const std::string text = "campaign " + std::to_string(m_nSaves);
        // Writes its text first and reports the failure afterwards. This is the harder case: the
        // old slot must survive even though new data has already been written.
        return file.Write(text.data(), text.size()) && !m_bFail;
    }
    void DescribeCampaign(CSavedGameSlotInfo& info) override
    {
        info.m_strClanName = u"Clan";
        info.m_strLeaderName = u"Leader";
        info.m_strCampaignDate = u"BCE 250, March";
        // The flag is given with its full path but the portrait as a bare file name, which the
        // dialog has to look up in its portraits folder.
        info.m_strFlagPicture = "images\\cmn\\nationflags\\cmn_btn_NationFlag009.bmp";
        info.m_strLeaderPortrait = "cmn_icon_Portrait40Mini.bmp";
        info.m_nClanColour = 3;
        info.m_nClanId = 9;
        info.m_nLeaderId = 40;
    }
    bool m_bFail = false;
    int m_nSaves = 0;
};

class SaveGameDialogTest : public CShellTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, as the pictures below are written to relative paths.
        CShellTest::SetUp();
        ASSERT_TRUE(WritePicture("images/options/options_PopUp.bmp", 420, 690, 0x00503828));
        ASSERT_TRUE(WritePicture("images/options/options_btn_MenuItem.bmp", 520, 60, 0x00704830));
        // The top-left pixel is the colour key: the rest of the slot must be solid for the double click.
        CMyImage slots;
        // The row length needs no padding here: 600 * 3 = 1800 is already a multiple of four.
        ASSERT_TRUE(SUCCEEDED(slots.Create(SLOT_HEIGHT, 600, 600 * 3, IMAGE_FORMAT_BGR24)));
        for (int y = 0; y < SLOT_HEIGHT; ++y)
            for (int x = 0; x < 600; ++x) slots.SetPixel(x, y, x == 0 && y == 0 ? 0x00FF00FF : 0x00604830);
        // Takes the path of a file and makes the folders above it; x.bmp itself is never written.
        ASSERT_TRUE(PLAT_CreateFoldersFor("images/options/x.bmp"));
        ASSERT_TRUE(SUCCEEDED(slots.Save("images/options/options_save_slots.bmp")));
        ASSERT_TRUE(WritePicture("images/cmn/cmn_btn_Return.bmp", 80, 20, 0x00704830));
        ASSERT_TRUE(WritePicture("images/cmn/cmn_btn_delete_save.bmp", 80, 20, 0x00704830));
        ASSERT_TRUE(WritePicture("images/cmn/dlgUserInput_EntryBar.bmp", 200, 20, 0x00202020));
        ASSERT_TRUE(WritePicture("images/cmn/nationflags/cmn_btn_NationFlag009.bmp", 40, 20, 0x000000FF));
        ASSERT_TRUE(WritePicture("images/cmn/portraits/cmn_icon_Portrait40Mini.bmp", 60, 30, 0x0000FF00));
        ASSERT_TRUE(WritePicture(RealPath(FILE_GetFileName(CDDDlgConfirm::FILEID_BACKGROUND)), 120, 30, 0x00303030));
        for (int nFileID : {CDDDlgConfirm::FILEID_YES, CDDDlgConfirm::FILEID_NO})
            ASSERT_TRUE(WriteButtonPicture(RealPath(FILE_GetFileName(nFileID)), 60, 30, 0x00303030));
    }
    void TearDown() override
    {
        // The dialog holds a pointer to m_source, which is declared after it and would be
        // destroyed before it. Dropping the dialog here settles the order, and does so before the
        // base class tears down.
        m_pDialog.reset();
        CShellTest::TearDown();
    }
    void Open(CSaveGameSource* pSource)
    {
        m_pDialog = std::make_unique<CDDDlgSaveGameVRS>(pSource);
        // 700 ms are enough for the slide-in, which the check of the panel's position confirms.
        // The slot positions used by the tests hold only once the panel stands at 0.
        Frame(700);
        ASSERT_EQ(m_pDialog->GetSprite(CDDDlgSaveGameVRS::PANEL_ID)->GetY(), 0);
    }
    void Frame(uint32_t nAfter = 1)
    {
        // The clock must move before Action, which works from the new time.
        s_nNow += nAfter;
        m_pDialog->Action();
    }
    void Send(uint32_t nMessage, int x, int y, MSG_WPARAM wParam = 0)
    {
        bool bPassOn = true;
        m_pDialog->HandleMessage(nullptr, nMessage, wParam, PLAT_MakePointParam(x, y), bPassOn);
    }
    void Click(const CPt2i& pt)
    {
        // The move comes first so that the dialog knows what lies under the pointer when the
        // button goes down.
        Send(MSG_MOUSEMOVE, pt.x, pt.y);
        Send(MSG_LBUTTONDOWN, pt.x, pt.y, MK_LBUTTON);
        Send(MSG_LBUTTONUP, pt.x, pt.y);
    }
    void DoubleClick(const CPt2i& pt)
    {
        // Earlier single clicks count towards a double click only within the double-click time.
        Frame(CDDDialog::DOUBLE_CLICK_TIME + 1);
        Click(pt);
        Click(pt);
    }
    void Type(const char16_t* pszText)
    {
        // Control characters go the same way as letters: \r accepts the name and \b removes the
        // last character.
        for (; *pszText; ++pszText) Send(MSG_CHAR, 0, 0, MSG_WPARAM(*pszText));
        Frame();
    }
    // Saves through the dialog: a used slot is confirmed first, then the name is typed.
    void SaveInto(int nSlot, const char16_t* pszName)
    {
        // The assertions in this helper leave only the helper when they fail, not the test that
        // called it.
        DoubleClick(Slot(nSlot));
        if (!m_pDialog->IsSlotEmpty(nSlot)) {
            ASSERT_EQ(ChildID(), DIALOG_ID_CONFIRM);
            Click(YES);
            // The confirmation is replaced by the name entry in this frame, not during the click.
            Frame();
        }
        ASSERT_EQ(ChildID(), DIALOG_ID_TEXT_ENTRY);
        Type(pszName);
    }
    int ChildID() const { return m_pDialog->GetChild() ? m_pDialog->GetChild()->GetDialogID() : -1; }
    // A point well inside the row, away from the colour key pixel in its corner. Rows are 82
    // pixels apart, so slot 2 gives x 622 and y 130 + 164 + 70 = 364.
    static CPt2i Slot(int s) { return CPt2i(304 + 68 + 250, 130 + s * (SLOT_HEIGHT + 2) + 70); }
    // A missing sprite, a missing label and a null text all give an empty string, so a test can
    // compare without checking first.
    std::u16string Label(int nSpriteID) const
    {
        const CDDSprite* pSprite = m_pDialog->GetSprite(nSpriteID);
        const char16_t* pszText = pSprite && pSprite->GetLabel() ? pSprite->GetLabel()->GetText() : nullptr;
        return pszText ? pszText : u"";
    }
    // Unlike Label, this needs the sprite to exist.
    bool Visible(int nSpriteID) const { return !m_pDialog->GetSprite(nSpriteID)->IsHidden(); }
    bool LatestMarkShown(int s) const { return Visible(CDDDlgSaveGameVRS::LATEST_MARK_ID + s); }
    bool EmptyMarkShown(int s) const { return Visible(CDDDlgSaveGameVRS::EMPTY_MARK_ID + s); }
    bool DeleteEnabled() const { return !m_pDialog->GetSprite(CDDDlgSaveGameVRS::DELETE_BUTTON_ID)->IsDisabled(); }

    // Screen points five pixels inside the buttons' corners. The tests reach the No and Cancel
    // buttons by adding 75 to the x of YES.
    static constexpr CPt2i YES{213 + 430 + 5, 171 + 273 + 5};
    static constexpr CPt2i DELETE{304 + 214 + 5, 619 + 5};
    static constexpr CPt2i RETURN{304 + 311 + 5, 619 + 5};
    std::unique_ptr<CDDDlgSaveGameVRS> m_pDialog;
    CFakeSource m_source;
};

} // namespace

TEST_F(SaveGameDialogTest, EmptySlotSavesThroughTheNamePromptAndTheDialogStaysOpen)
{
    Open(&m_source);
    for (int s = 0; s < CDDDlgSaveGame::SLOT_COUNT; ++s) {
        EXPECT_TRUE(EmptyMarkShown(s)) << s;
        EXPECT_FALSE(LatestMarkShown(s)) << s;
    }
    EXPECT_FALSE(DeleteEnabled());
    DoubleClick(Slot(2));
    ASSERT_EQ(ChildID(), DIALOG_ID_TEXT_ENTRY);
    // The cast relies on the dialog id checked just before it.
    EXPECT_EQ(std::string(static_cast<CDDDlgUserInput*>(m_pDialog->GetChild())->m_szBuffer), "");
    Type(u"Alpha\r");
    EXPECT_EQ(ChildID(), -1);
    EXPECT_EQ(ReadAll(CDDDlgSaveGame::GetCampaignPath(2)), "campaign 1");
    CSavedGameSlotInfo stored;
    ASSERT_TRUE(stored.LoadFromFile(CDDDlgSaveGame::GetInfoPath(2).c_str()));
    EXPECT_STREQ(stored.m_strSlotName.GetBuffer(), "Alpha");
    EXPECT_EQ(stored.m_strSavingDate.GetLength(), 8);
    // The label ids run in blocks with one id per slot: 17 starts the slot names, 41 the clan
    // names and 65 the campaign dates.
    EXPECT_EQ(Label(17 + 2), u"Alpha");
    EXPECT_EQ(Label(65 + 2), u"BCE 250, March");
    EXPECT_EQ(Label(41 + 2), u"Clan");
    EXPECT_TRUE(LatestMarkShown(2));
    EXPECT_FALSE(EmptyMarkShown(2));
    EXPECT_TRUE(Visible(CDDDlgSaveGameVRS::FLAG_ID + 2));
    EXPECT_EQ(m_pDialog->GetSprite(CDDDlgSaveGameVRS::PORTRAIT_ID + 2)->GetX(),
              m_pDialog->GetSprite(CDDDlgSaveGameVRS::SlotPanelID(2))->GetX() + 20 + 20);
    // Saving leaves the slot selected, so it can be deleted without another click.
    EXPECT_TRUE(DeleteEnabled());
    EXPECT_FALSE(m_pDialog->IsClosing());
    EXPECT_FALSE(m_pDialog->HasSaveFailed());
}

TEST_F(SaveGameDialogTest, OverwriteAsksFirstOffersTheOldNameAndAFailedSaveKeepsTheOldSlot)
{
    Open(&m_source);
    SaveInto(1, u"Old\r");
    // Keeps the whole description file, so that a changed date would be noticed as well as a
    // changed name.
    const std::string oldInfo = ReadAll(CDDDlgSaveGame::GetInfoPath(1));
    m_source.m_bFail = true;
    DoubleClick(Slot(1));
    ASSERT_EQ(ChildID(), DIALOG_ID_CONFIRM);
    Click(YES);
    Frame();
    ASSERT_EQ(ChildID(), DIALOG_ID_TEXT_ENTRY);
    EXPECT_EQ(std::string(static_cast<CDDDlgUserInput*>(m_pDialog->GetChild())->m_szBuffer), "Old");
    Type(u"New\r");
    EXPECT_TRUE(m_pDialog->HasSaveFailed());
    // The failed call was the second and wrote "campaign 2" before it gave up, yet the slot's file
    // still holds the first text.
    EXPECT_EQ(ReadAll(CDDDlgSaveGame::GetCampaignPath(1)), "campaign 1");
    EXPECT_EQ(ReadAll(CDDDlgSaveGame::GetInfoPath(1)), oldInfo);
    EXPECT_EQ(Label(17 + 1), u"Old");
    // The next save that works clears the failure.
    m_source.m_bFail = false;
    // The old name is offered with the cursor at its end: "Old" loses its last letter and gains
    // "Newer", which makes "OlNewer".
    SaveInto(1, u"\bNewer\r");
    EXPECT_FALSE(m_pDialog->HasSaveFailed());
    EXPECT_EQ(Label(17 + 1), u"OlNewer");
}

TEST_F(SaveGameDialogTest, OverwrittenSlotsLongNameIsOfferedCutToTheBuffer)
{
    CDDDlgSaveGame slots(nullptr);
    CSavedGameSlotInfo info;
    info.m_strSlotName = std::string(300, 'n').c_str();
    // Fills the slot through the base class, without any screen, and before Open so that the new
    // dialog finds it in use.
    ASSERT_TRUE(slots.SaveToSlot(0, info, [](CFile& file) { return file.Write("x", 1); }));
    Open(&m_source);
    DoubleClick(Slot(0));
    Click(YES);
    Frame();
    ASSERT_EQ(ChildID(), DIALOG_ID_TEXT_ENTRY);
    // The stored name has 300 characters. The buffer takes 255 of them.
    EXPECT_EQ(std::string(static_cast<CDDDlgUserInput*>(m_pDialog->GetChild())->m_szBuffer), std::string(255, 'n'));
}

TEST_F(SaveGameDialogTest, NoAndCancelAndAMissingOwnerSaveNothing)
{
    Open(&m_source);
    SaveInto(0, u"Kept\r");
    DoubleClick(Slot(0));
    ASSERT_EQ(ChildID(), DIALOG_ID_CONFIRM);
    Click(CPt2i(YES.x + 75, YES.y));
    Frame();
    EXPECT_EQ(ChildID(), -1);
    DoubleClick(Slot(3));
    // No \r at the end, so the name entry stays open and the click below can cancel it.
    Type(u"Gone");
    Click(CPt2i(YES.x + 75, YES.y));
    Frame();
    EXPECT_EQ(ChildID(), -1);
    EXPECT_TRUE(m_pDialog->IsSlotEmpty(3));
    // Only the first save reached the source; both refusals stopped before asking it for data.
    EXPECT_EQ(m_source.m_nSaves, 1);

    // Without a source the prompts still run to the end, but the slot stays empty and no
    // description file is left.
    m_pDialog = std::make_unique<CDDDlgSaveGameVRS>(nullptr);
    Frame(700);
    SaveInto(4, u"Nobody\r");
    EXPECT_TRUE(m_pDialog->IsSlotEmpty(4));
    EXPECT_FALSE(std::filesystem::exists(RealPath(CDDDlgSaveGame::GetInfoPath(4))));
}

TEST_F(SaveGameDialogTest, DeletingTheLatestSlotMovesTheMarkAndTheOnlyOneLeavesNone)
{
    Open(&m_source);
    SaveInto(0, u"First\r");
    SaveInto(3, u"Second\r");
    // Two saves in quick succession could carry the same time, so the file times are set by hand,
    // with slot 3 the newer.
    std::filesystem::last_write_time(RealPath(CDDDlgSaveGame::GetInfoPath(0)),
                                     std::filesystem::file_time_type(std::chrono::seconds(1000)));
    std::filesystem::last_write_time(RealPath(CDDDlgSaveGame::GetInfoPath(3)),
                                     std::filesystem::file_time_type(std::chrono::seconds(2000)));
    // A new dialog is needed to pick the changed file times up from disk.
    Open(&m_source);
    EXPECT_TRUE(LatestMarkShown(3));
    EXPECT_FALSE(LatestMarkShown(0));
    Click(Slot(2));
    // An empty slot can be clicked but offers nothing to delete.
    EXPECT_FALSE(DeleteEnabled());
    Click(Slot(3));
    ASSERT_TRUE(DeleteEnabled());
    Click(DELETE);
    ASSERT_EQ(ChildID(), DIALOG_ID_CONFIRM);
    Click(YES);
    Frame();
    EXPECT_FALSE(std::filesystem::exists(RealPath(CDDDlgSaveGame::GetInfoPath(3))));
    EXPECT_FALSE(std::filesystem::exists(RealPath(CDDDlgSaveGame::GetCampaignPath(3))));
    EXPECT_TRUE(EmptyMarkShown(3));
    EXPECT_FALSE(Visible(17 + 3));
    EXPECT_TRUE(LatestMarkShown(0));
    // Deleting also drops the selection, so a second click on the button cannot reach another
    // slot.
    EXPECT_FALSE(DeleteEnabled());
    EXPECT_EQ(m_pDialog->GetSelectedSlot(), -1);
    Click(Slot(0));
    Click(DELETE);
    Click(YES);
    Frame();
    for (int s = 0; s < CDDDlgSaveGame::SLOT_COUNT; ++s) EXPECT_FALSE(LatestMarkShown(s)) << s;
    // A deleted row comes back whole when the slot is saved again.
    SaveInto(3, u"Again\r");
    EXPECT_TRUE(Visible(17 + 3));
    EXPECT_TRUE(Visible(CDDDlgSaveGameVRS::PORTRAIT_ID + 3));
    EXPECT_EQ(Label(17 + 3), u"Again");
    EXPECT_FALSE(EmptyMarkShown(3));
    EXPECT_TRUE(LatestMarkShown(3));
}

TEST_F(SaveGameDialogTest, ReturnClosesOnlyWhenReleasedOnItAfterTheSlideUp)
{
    Open(&m_source);
    // Pressed on the button but released elsewhere. The dialog must not start to leave, which the
    // check after 800 ms shows.
    Send(MSG_LBUTTONDOWN, RETURN.x, RETURN.y, MK_LBUTTON);
    Send(MSG_LBUTTONUP, 100, 100);
    Frame(800);
    EXPECT_TRUE(m_pDialog->IsSlidingIn());
    Click(RETURN);
    Frame(300);
    // The panel moves up one pixel per millisecond, so 300 ms after the click it stands at -300
    // and the dialog is still open.
    EXPECT_EQ(m_pDialog->GetSprite(CDDDlgSaveGameVRS::PANEL_ID)->GetY(), -300);
    EXPECT_FALSE(m_pDialog->IsClosing());
    Frame(400);
    // The slide is over after 300 + 400 = 700 ms; by the frame after that the dialog reports that
    // it is closing.
    Frame();
    EXPECT_TRUE(m_pDialog->IsClosing());
}

TEST_F(SaveGameDialogTest, UnknownClanColourShowsTheFirstBackground)
{
    CDDDlgSaveGame slots(nullptr);
    CSavedGameSlotInfo info;
    // Far outside the known colours. The dialog must fall back to image set 5 instead of using the
    // number as an index.
    info.m_nClanColour = 99;
    ASSERT_TRUE(slots.SaveToSlot(2, info, [](CFile& file) { return file.Write("x", 1); }));
    Open(&m_source);
    EXPECT_FALSE(m_pDialog->IsSlotEmpty(2));
    EXPECT_EQ(m_pDialog->GetSprite(CDDDlgSaveGameVRS::FLAG_BACKGROUND_ID + 2)->GetImageSet(),
              m_pDialog->GetImageSet(5));
}

TEST_F(SaveGameDialogTest, BrokenSlotDescriptionIsAnEmptySlot)
{
    // Nothing has been saved yet, so the folder for the description may not exist.
    ASSERT_TRUE(PLAT_CreateFoldersFor(RealPath(CDDDlgSaveGame::GetInfoPath(1)).c_str()));
    // The literal is streamed as a C string and ends at its zero, so the file holds the single
    // byte 1.
    std::ofstream(RealPath(CDDDlgSaveGame::GetInfoPath(1)), std::ios::binary) << "\x01\x00";
    Open(&m_source);
    EXPECT_TRUE(m_pDialog->IsSlotEmpty(1));
    EXPECT_TRUE(EmptyMarkShown(1));
    EXPECT_FALSE(LatestMarkShown(1));
}

TEST_F(SaveGameDialogTest, EscapeMenuSaveItemOpensTheDialogAndComesBackAfterIt)
{
    CDDDlgEscMenuVRS menu(true, nullptr);
    // The fixture's Frame and Click act on m_pDialog, so the menu gets its own versions on the
    // same clock.
    auto frame = [&menu](uint32_t nAfter) {
        s_nNow += nAfter;
        menu.Action();
    };
    auto click = [&menu](const CPt2i& pt) {
        bool bPassOn = true;
        menu.HandleMessage(nullptr, MSG_MOUSEMOVE, 0, PLAT_MakePointParam(pt.x, pt.y), bPassOn);
        menu.HandleMessage(nullptr, MSG_LBUTTONDOWN, MK_LBUTTON, PLAT_MakePointParam(pt.x, pt.y), bPassOn);
        menu.HandleMessage(nullptr, MSG_LBUTTONUP, 0, PLAT_MakePointParam(pt.x, pt.y), bPassOn);
    };
    frame(700);
    click(CPt2i(304 + 80 + 10, 169 + 10));
    // The menu slides out first and opens the dialog when it has gone, which takes the long frame
    // and one short one.
    frame(700);
    frame(1);
    // The menu hands out its child as a base class pointer. The cast gives null for another kind
    // of dialog, so it also checks that the right one was opened.
    auto* pSave = dynamic_cast<CDDDlgSaveGameVRS*>(menu.GetChild());
    ASSERT_NE(pSave, nullptr);
    frame(700);
    // Sent to the menu, which passes mouse messages on to its child.
    click(RETURN);
    frame(700);
    // The short frames let the closed dialog be removed and the menu begin its slide-in.
    frame(1);
    frame(1);
    EXPECT_EQ(menu.GetChild(), nullptr);
    EXPECT_TRUE(menu.IsSlidingIn());
    // Still above the screen's top edge, so the menu really starts its slide again instead of
    // jumping into place.
    EXPECT_LT(menu.GetSprite(CDDDlgEscMenuVRS::PANEL_ID)->GetY(), 0);
    EXPECT_FALSE(menu.IsClosing());
}
