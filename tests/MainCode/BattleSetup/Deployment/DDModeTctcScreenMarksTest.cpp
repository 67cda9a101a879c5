// The deployment screen's marks and boxes: the small sprites shrunk except under the pointer (with their star
// marks), the strength bar's row, the record button's name prompt, the chat of a two-player battle and the
// debug texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "DeploymentFixture.h"
#include "Engine/DDImageSet.h"
#include "Engine/DDPushCmb.h"
#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "Fonts/FontFixture.h"
#include "Fonts/FontManager.h"
#include "Fonts/GameFont.h"
#include "MainCode/Dialogs/DDDlgUserInput.h"
#include "MainCode/Shell/DebugPrint.h"

namespace {

// Sends the pointer through HandleMessage, as a mouse move in the game would arrive, so the hover
// and drag states checked afterwards come from the mode's own handling and not from a direct call.
void Move(CDDMode& mode, const CPt2i& at)
{
    mode.HandleMessage(nullptr, MSG_MOUSEMOVE, 0, PLAT_MakePointParam(at.x, at.y));
}

// Sends one MSG_CHAR per UTF-16 unit. Control characters in the string therefore act as keys: \b
// is a backspace and \r is return.
void Type(CDDMode& mode, const std::u16string& keys)
{
    for (char16_t c : keys) mode.HandleMessage(nullptr, MSG_CHAR, c, 0);
}

// Halves are whole numbers: a sprite 20 wide has its centre 10 in, one 8 wide 4 in. A sprite that
// changes size about its marker must move its corner for this point to stay put.
CPt2i CentreOf(const CDDSprite& sprite)
{
    return CPt2i(sprite.GetX() + sprite.GetWidth() / 2, sprite.GetY() + sprite.GetHeight() / 2);
}

// Column 0 is taken as the button at rest and any other column as pressed. A missing sprite counts
// as not pressed.
bool IsPressed(const CDDSprite* pSprite)
{
    return pSprite && pSprite->GetCol() != 0;
}

} // namespace

// Moves the pointer off, onto and off the lord's sprite and compares size, layer and star after
// each move, then follows a second general from the list to a slot to show that a dragged sprite
// stays small.
TEST_F(CDeploymentTest, SmallSpritesRestShrunkAndGrowWithTheirStarsUnderThePointer)
{
    // Small sprites of 20 x 20 (two cells): shrunk to 8 x 8.
    ASSERT_TRUE(WritePicture(FILE_MapFileName("images\\cmn\\portraits\\cmn_icon_Portrait0Mini.bmp"), 40, 20, 0x00506070));
    // The picture above must be on disk before this call, since the screen builds its sprites
    // while opening. The dialog shown at opening is closed next, so that pointer messages reach
    // the screen itself.
    CDDModeTctcVRS& mode = OpenDefault();
    mode.CloseDialog();
    CDDScene& scene = *mode.GetScene();
    CDDSprite* pLord = scene.GetSprite(CDDModeTctc::FIRST_MAP_SPRITE_ID);
    ASSERT_NE(pLord, nullptr);
    CPerson& lord = *mode.GetDivision(0).m_pPerson;
    // Rows count from 0, so rank 3 is expected on row 2 of the star picture.
    lord.m_Reward.SetTitleRank(3);
    mode.ShowRewardStars(pLord, 0, lord);
    const CDDSprite* pStar = scene.GetSprite(CDDModeTctcVRS::FIRST_MINI_STAR_ID);
    ASSERT_NE(pStar, nullptr);
    EXPECT_EQ(pStar->GetRow(), 2);
    // The order matters, because the same mode runs through the cases: the last one repeats the
    // first after a hover, which shows that growing is undone and not just absent at the start.
    const struct {
        const char* pszWhere;
        CPt2i at;
        int nSize;
        bool bOnTop, bStar;
    } cases[] = {
        {"away", CPt2i(1000, 740), 8, false, false},
        {"on the lord", SlotPoint(0), 20, true, true},
        {"away again", CPt2i(1000, 740), 8, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhere);
        Move(mode, c.at);
        EXPECT_EQ(pLord->GetWidth(), c.nSize);
        EXPECT_EQ(pLord->GetHeight(), c.nSize);
        EXPECT_EQ(CentreOf(*pLord), SlotPoint(0)) << "centred on its marker";
        // At rest the sprite is disabled. Under the pointer it is enabled and raised to layer
        // 32667, so the enlarged picture lies over its neighbours.
        EXPECT_EQ(pLord->IsDisabled(), !c.bOnTop);
        EXPECT_EQ(pLord->GetLayer() == 32667, c.bOnTop);
        EXPECT_EQ(!pStar->IsHidden(), c.bStar);
    }
    // A general taken from the list hangs shrunk on the pointer, and lands shrunk.
    ASSERT_TRUE(mode.PickFromList(1));
    Move(mode, CPt2i(500, 400));
    const CDDSprite* pDragged = scene.GetSprite(CDDModeTctc::FIRST_MAP_SPRITE_ID + 1);
    EXPECT_EQ(pDragged->GetWidth(), 8);
    // A dragged sprite hangs with its centre 12 pixels below the pointer: 400 + 12 = 412.
    EXPECT_EQ(CentreOf(*pDragged), CPt2i(500, 412));
    // Releasing the button is what places the general. The sprite pointer fetched during the drag
    // is still the one checked after the landing.
    mode.HandleMessage(nullptr, MSG_LBUTTONUP, 0, PLAT_MakePointParam(SlotPoint(2).x, SlotPoint(2).y));
    ASSERT_EQ(mode.GetSlot(2).m_nDivision, 1);
    EXPECT_EQ(pDragged->GetWidth(), 8);
    EXPECT_EQ(CentreOf(*pDragged), SlotPoint(2));
}

// Checks the row calculation by itself first, with plain numbers, and then that the bars on the
// screen use the same calculation for their generals.
TEST_F(CDeploymentTest, TheStrengthBarIsFullAtTheMostTroopsOfTheGeneralsKind)
{
    // With 20 rows, row 0 is a full bar and row 19 an empty one. Type 0 is full at 80 soldiers,
    // type 2 at 40; half of either gives 19 / 2 = 9.5, cut to 9. Counts above the most stay at row
    // 0 and negative ones at row 19. Types 7 and -1 are expected to show a full bar here, even
    // with a single soldier.
    const struct {
        int nUnitType, nSoldiers, nRow;
    } cases[] = {
        {0, 80, 0}, {0, 200, 0}, {0, 40, 9}, {0, 0, 19}, {0, -5, 19}, {2, 20, 9}, {2, 40, 0}, {7, 1, 0}, {-1, 80, 0},
    };
    for (const auto& c : cases) {
        CPerson person(true);
        person.m_nUnitType = c.nUnitType;
        person.m_nSoldiers = c.nSoldiers;
        EXPECT_EQ(CDDModeTctcVRS::GetStrengthRow(person, 20), c.nRow) << c.nUnitType << " " << c.nSoldiers;
    }
    // Under every portrait of the list: the frame and the bar at the portrait's bottom edge.
    CDDModeTctcVRS& mode = OpenDefault();
    CDDScene& scene = *mode.GetScene();
    // Portrait, frame and bar of general j share the same offset j from their own first ids, which
    // is how they are paired here.
    for (int j = 0; j < mode.GetNumGenerals(); ++j) {
        const CDDSprite* pPortrait = scene.GetSprite(CDDModeTctc::FIRST_LIST_ICON_ID + j);
        const CDDSprite* pBar = scene.GetSprite(CDDModeTctcVRS::FIRST_STRENGTH_BAR_ID + j);
        ASSERT_NE(scene.GetSprite(CDDModeTctcVRS::FIRST_STRENGTH_FRAME_ID + j), nullptr) << j;
        ASSERT_NE(pBar, nullptr) << j;
        EXPECT_EQ(pBar->GetParent(), pPortrait);
        EXPECT_EQ(pBar->GetY(), pPortrait->GetY() + pPortrait->GetHeight() - 1);
        // The row is computed from the bar picture's own number of rows, so the check holds for a
        // picture of another height than the 20 rows used above.
        EXPECT_EQ(pBar->GetRow(), CDDModeTctcVRS::GetStrengthRow(*mode.GetDivision(j).m_pPerson, pBar->GetImageSet()->GetRows()));
    }
}

// Runs good names, names with path parts and a cancelled prompt through one button in turn, so
// what an earlier case leaves behind would show up in the next.
TEST_F(CDeploymentTest, EveryClickOnTheRecordButtonAsksANameAndOnlyAFileNameIsKept)
{
    ASSERT_TRUE(WritePicture(FILE_MapFileName("images\\tctc\\tctc_btn_BttlReplay.bmp"), 192, 40, 0x00405060));
    CDDModeTctcVRS& mode = OpenDefault();
    mode.CloseDialog();
    const CDDSprite* pRecord = mode.GetScene()->GetSprite(CDDModeTctcVRS::RECORD_BUTTON_ID);
    ASSERT_NE(pRecord, nullptr);
    const CPt2i at(pRecord->GetX() + 2, pRecord->GetY() + 2);
    // The sequence carries state: "e2e" is kept, and the click of the next case must drop it
    // before anything is typed. "dusk" is a good name that is lost because the prompt is not
    // confirmed, and "dawn" shows that a name is accepted again after refusals and a cancel.
    const struct {
        const char* pszTyped;
        bool bOk;
        const char* pszKept;
    } cases[] = {
        {"e2e", true, "e2e"}, {"..\\up", true, ""}, {"a/b", true, ""}, {"..", true, ""},
        {"dusk", false, ""},  {"dawn", true, "dawn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszTyped);
        ClickMode(mode, at);
        auto* pPrompt = dynamic_cast<CDDDlgUserInput*>(mode.GetDialog());
        ASSERT_NE(pPrompt, nullptr);
        EXPECT_STREQ(pPrompt->m_szBuffer, "") << "each prompt starts empty";
        EXPECT_EQ(mode.GetReplayName(), "");
        // One more than the longest name, for the terminating zero.
        EXPECT_EQ(pPrompt->m_nBufferSize, static_cast<int>(CDDModeTctc::REPLAY_NAME_MAX) + 1);
        // Stands in for typing: the text goes straight into the prompt's buffer, and the answer is
        // set beside it. Both must be there before CloseDialog, because the mode reads the result
        // when the dialog closes.
        std::strcpy(pPrompt->m_szBuffer, c.pszTyped);
        pPrompt->m_bOk = c.bOk ? 1 : 0;
        mode.CloseDialog();
        EXPECT_EQ(mode.GetReplayName(), c.pszKept);
        EXPECT_EQ(IsPressed(pRecord), *c.pszKept != 0) << "pressed while a name is kept";
    }
}

// Follows one line of chat from the keys through the entry line to the log, then checks the empty
// line and the length limit.
TEST_F(CDeploymentTest, ATwoPlayerBattleTypesIntoTheChatLineAndTheLog)
{
    WritePersons(5, 8);
    WriteFormationFiles();
    // The typed line must end 15 pixels before the entry box's right edge.
    ASSERT_TRUE(WritePicture(FILE_MapFileName("images\\tctc\\tctc_btn_multiplayChatEntryBox.bmp"), 312, 20, 0x00202020));
    auto pEngagement = MakeEngagement();
    // Kind and player name must be set before the screen opens: the kind decides whether the chat
    // sprites and texts are created, and the name heads the lines in the log.
    pEngagement->m_nEngagementKind = CEngagementData::KIND_MULTIPLAYER;
    pEngagement->m_Players.m_strPlayerName = u"Kenji";
    CDDModeTctcVRS& mode = Open(std::move(pEngagement));
    if (mode.IsDialogOpen()) mode.CloseDialog();
    CDDScene& scene = *mode.GetScene();
    for (int nId : {CDDModeTctcVRS::CHAT_BOX_ID, CDDModeTctcVRS::CHAT_ENTRY_BOX_ID})
        EXPECT_NE(scene.GetSprite(nId), nullptr) << nId;
    EXPECT_EQ(scene.GetSprite(CDDModeTctcVRS::CHAT_ENTRY_BOX_ID)->GetCol(), 1);
    const CTextBlock* pLine = scene.GetText(CDDModeTctcVRS::CHAT_LINE_TEXT_ID);
    const CTextBlock* pLog = scene.GetText(CDDModeTctcVRS::CHAT_LOG_TEXT_ID);
    ASSERT_NE(pLine, nullptr);
    ASSERT_NE(pLog, nullptr);
    EXPECT_TRUE(pLine->IsHidden());
    // Typing, a backspace, a key outside the printable range, then return.
    Type(mode, u"hix\b\x01");
    EXPECT_EQ(mode.GetChatLine(), u"hi");
    EXPECT_FALSE(pLine->IsHidden());
    EXPECT_EQ(std::u16string(pLine->GetText()), u"hi");
    EXPECT_FALSE(mode.IsAutoDeployAll()) << "no key of the screen while chatting";
    Type(mode, u"\r");
    EXPECT_EQ(mode.GetChatLine(), u"");
    EXPECT_EQ(mode.GetLastChat(), u"hi");
    // A said line takes two rows in the log: the name with a colon, then the text in quotes,
    // closed by a line break.
    EXPECT_EQ(mode.GetChatLog(), u"Kenji:\n\"hi\"\n");
    EXPECT_EQ(std::u16string(pLog->GetText()), mode.GetChatLog());
    // An empty line sends nothing; a line holds at most 50 characters.
    Type(mode, u"\r");
    EXPECT_EQ(mode.GetChatLog(), u"Kenji:\n\"hi\"\n");
    std::u16string words;
    // Gives 60 characters, 10 more than the line may hold, so the last ones must be dropped.
    for (int i = 0; i < 30; ++i) words += u"a ";
    Type(mode, words);
    EXPECT_EQ(mode.GetChatLine().size(), CDDModeTctcVRS::CHAT_LINE_MAX);
}

TEST_F(CDeploymentTest, WithoutASecondPlayerThereIsNoChatAndDTogglesAutomaticDeployment)
{
    CDDModeTctcVRS& mode = OpenDefault();
    mode.CloseDialog();
    EXPECT_EQ(mode.GetScene()->GetSprite(CDDModeTctcVRS::CHAT_BOX_ID), nullptr);
    EXPECT_EQ(mode.GetScene()->GetText(CDDModeTctcVRS::CHAT_LINE_TEXT_ID), nullptr);
    // Without the chat the same MSG_CHAR is a command of the screen: d switches automatic
    // deployment on and leaves the chat line empty.
    Type(mode, u"d");
    EXPECT_TRUE(mode.IsAutoDeployAll());
    EXPECT_EQ(mode.GetChatLine(), u"");
}

TEST_F(CDeploymentTest, TheDebugTextsShowWhileTheirSwitchesAreOn)
{
    CDDModeTctcVRS& mode = OpenDefault();
    // Both texts must exist even while hidden, since the first case has both switches off. The
    // switches are set through free functions and outlive the mode, so the last case also turns
    // them off again.
    const struct {
        bool bWorld, bBattle;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}, {false, false}};
    for (const auto& c : cases) {
        GAME_SetDebugPrint(GAME_DEBUG_PRINT_WORLD, c.bWorld);
        GAME_SetDebugPrint(GAME_DEBUG_PRINT_BATTLE, c.bBattle);
        // The switches take effect on the texts when the mode runs its step, so the step must come
        // between setting and checking.
        mode.SpecificAction();
        const CTextBlock* pWorld = mode.GetScene()->GetText(CDDModeTctcVRS::WORLD_DEBUG_TEXT_ID);
        const CTextBlock* pBattle = mode.GetScene()->GetText(CDDModeTctcVRS::BATTLE_DEBUG_TEXT_ID);
        ASSERT_NE(pWorld, nullptr);
        ASSERT_NE(pBattle, nullptr);
        EXPECT_EQ(!pWorld->IsHidden(), c.bWorld) << c.bWorld << c.bBattle;
        EXPECT_EQ(!pBattle->IsHidden(), c.bBattle) << c.bWorld << c.bBattle;
    }
    EXPECT_EQ(std::u16string(mode.GetScene()->GetText(CDDModeTctcVRS::WORLD_DEBUG_TEXT_ID)->GetText()),
              u"Printing World Mode Debug Info to file");
}

// Uses a small test font with known sizes, so that the widths and heights at which the chat line
// and the log reach their limits can be worked out.
TEST_F(CDeploymentTest, TheChatLineFitsTheLogsWidthAndTheLogStartsAfreshWhenTooHigh)
{
    // Glyphs 'a' and 'b' 5 pixels wide, lines 12 high.
    ASSERT_TRUE(WriteTestFont(m_folder));
    // The shared font manager gets the test font as font 0 before the screen opens. ClearFonts at
    // the end drops it again.
    g_FontManager.GetPicturePaths().Set(0, (m_folder / "font.bmp").c_str());
    g_FontManager.GetLookupPaths().Set(0, (m_folder / "font.luf").c_str());
    const CGameFont* pFont = g_FontManager.GetFont(0);
    ASSERT_NE(pFont, nullptr);
    WritePersons(5, 8);
    WriteFormationFiles();
    // The picture holds two cells, so the box is 100 pixels wide. With its left edge at 681, the
    // text must end before 681 + 100 - 15 = 766.
    ASSERT_TRUE(WritePicture(FILE_MapFileName("images\\tctc\\tctc_btn_multiplayChatEntryBox.bmp"), 200, 20, 0x00202020));
    auto pEngagement = MakeEngagement();
    pEngagement->m_nEngagementKind = CEngagementData::KIND_MULTIPLAYER;
    pEngagement->m_Players.m_strPlayerName = u"AB";
    CDDModeTctcVRS& mode = Open(std::move(pEngagement));
    if (mode.IsDialogOpen()) mode.CloseDialog();
    auto width = [&](const std::u16string& text) {
        CSize2i size;
        return pFont->MeasureText(size, text.c_str(), 0).width;
    };
    // The line stops growing where the line as the log shows it would pass 140 pixels.
    Type(mode, std::u16string(40, u'a'));
    const std::u16string line = mode.GetChatLine();
    ASSERT_GT(line.size(), 10u);
    ASSERT_LT(line.size(), 40u);
    EXPECT_LE(width(pFont->WrapText((u"AB:\n\"" + line + u"\"\n").c_str(), 140)), 140);
    // Together with the check above this pins the exact stopping point: the line fits as it
    // stands, and one more letter would not.
    EXPECT_GT(width(pFont->WrapText((u"AB:\n\"" + line + u"a\"\n").c_str(), 140)), 140);
    // The shown part is the line's end and stays left of the entry box's right edge less 15.
    const CTextBlock* pShown = mode.GetScene()->GetText(CDDModeTctcVRS::CHAT_LINE_TEXT_ID);
    const std::u16string shown = pShown->GetText();
    EXPECT_LT(shown.size(), line.size()) << "the line's start scrolled out";
    EXPECT_EQ(line.substr(line.size() - shown.size()), shown);
    EXPECT_LT(pShown->GetX() + width(shown), 681 + 100 - 15);
    const CTextBlock* pCaret = mode.GetScene()->GetText(CDDModeTctcVRS::CHAT_CARET_TEXT_ID);
    // The caret stands directly behind the visible text, so it follows the scrolled part and not
    // the full line.
    EXPECT_EQ(pCaret->GetX(), pShown->GetX() + width(shown));
    // Backspaced to three characters, the whole line is in view again.
    Type(mode, std::u16string(line.size() - 3, u'\b'));
    EXPECT_EQ(std::u16string(pShown->GetText()), u"aaa");
    // Typing the removed letters again must give the same line, which shows that scrolling and
    // backspacing do not shift the width limit.
    Type(mode, std::u16string(line.size() - 3, u'a'));
    ASSERT_EQ(mode.GetChatLine(), line);
    // Three said lines stand in the log (84 pixels high); the fourth would pass 100 and stands alone.
    Type(mode, u"\rb\raa\r");
    EXPECT_EQ(mode.GetChatLog(), u"AB:\n\"" + line + u"\"\nAB:\n\"b\"\nAB:\n\"aa\"\n");
    Type(mode, u"bb\r");
    EXPECT_EQ(mode.GetChatLog(), u"AB:\n\"bb\"\n");
    g_FontManager.ClearFonts();
}
