// Tests of the confirmation, text input and options dialogs: message scripts in, answers, closing and
// pass-on out, with a fake clock and no window.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Engine/DDCmb.h"
#include "Fonts/FontFixture.h"
#include "Fonts/FontManager.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Dialogs/DDDlgMessageWithOptions.h"
#include "MainCode/Dialogs/DDDlgUserInput.h"
#include "DialogFixture.h"

namespace {

// The system menus' question: OK at (643, 444), cancel at (718, 444) on the screen, each 60 x 30.
constexpr int OK_X = 213 + 430, CANCEL_X = 213 + 505, BUTTON_Y = 171 + 273;

// Screen points in these tests are the dialog's corner (213, 171) plus an offset inside it, so a
// change to the factory's placement has to be repeated in OK_X, CANCEL_X and BUTTON_Y.
class ConfirmTest : public CDialogTest {
protected:
    void SetUp() override
    {
        CDialogTest::SetUp();
        WriteAnswerButtons();
    }
};

TEST_F(ConfirmTest, AnswersByClickOrCharacterAndSwallowsEverything)
{
    // A row gives the messages, then whether the dialog closes and whether the answer is yes.
    // Clicks aim 5 pixels inside a button because the corner pixel of the written pictures is
    // transparent: a release at exactly (OK_X, BUTTON_Y) misses although it lies in the button's
    // rectangle.
    const SAnswerCase cases[] = {
        {"Y answers yes", {Char(u'Y')}, true, true},
        {"y answers yes", {Char(u'y')}, true, true},
        {"n answers no", {Char(u'n')}, true, false},
        {"a key down answers nothing", {Key('Y'), Key('N')}, false, false},
        {"ESC does not close", {Key(27), Char(27)}, false, false},
        {"other characters do nothing", {Char(u'x')}, false, false},
        {"release on OK answers yes", {Down(OK_X + 5, BUTTON_Y + 5), Up(OK_X + 5, BUTTON_Y + 5)}, true, true},
        {"release on cancel answers no", {Down(CANCEL_X + 5, BUTTON_Y + 5), Up(CANCEL_X + 5, BUTTON_Y + 5)}, true,
         false},
        {"press on OK, release off it", {Down(OK_X + 5, BUTTON_Y + 5), Up(100, 100)}, false, false},
        {"release on the transparent corner", {Down(OK_X + 5, BUTTON_Y + 5), Up(OK_X, BUTTON_Y)}, false, false},
        {"release without a press", {Up(OK_X + 5, BUTTON_Y + 5)}, false, false},
        {"moves and right presses", {Move(OK_X + 5, BUTTON_Y + 5), {MSG_RBUTTONDOWN, 5, 5, 0}}, false, false},
    };
    for (const SAnswerCase& c : cases) {
        // A new dialog for each row keeps an answer or a held press from reaching the next script.
        auto pConfirm = CDDDlgConfirm::NewSystemQuestion(7);
        // Run tells whether a message was passed on. It has to be false even for rows that answer
        // nothing, as the question is modal and whatever lies beneath must not see the input.
        EXPECT_FALSE(Run(*pConfirm, c.script)) << c.pszName;
        EXPECT_EQ(pConfirm->IsClosing(), c.bClosed) << c.pszName;
        EXPECT_EQ(pConfirm->m_bAnswerYes, c.bYes) << c.pszName;
        // The three flags are joined by a bitwise or, so a single one set makes the result
        // nonzero. Neither yes nor no may set them.
        EXPECT_EQ(pConfirm->m_bAnswerButton2 | pConfirm->m_bAnswerButton3 | pConfirm->m_bAnswerButton4, 0);
        // The tag given to the factory comes back unchanged, whatever the answer, so a caller can
        // tell which question was answered.
        EXPECT_EQ(pConfirm->m_nQuestionTag, 7);
    }
}

TEST_F(ConfirmTest, ButtonFlagsTextAndLabelsBuildWhatIsAsked)
{
    const std::string bg = FILE_GetFileName(3723), ok = FILE_GetFileName(215), no = FILE_GetFileName(216);
    // The flag argument picks the buttons and the first of the -1 arguments stands for the
    // question text. This dialog therefore has a cancel button, no OK button and no text.
    CDDDlgConfirm onlyCancel(CPt2i(213, 171), bg.c_str(), ok.c_str(), no.c_str(), CPt2i(50, 50), CPt2i(430, 273),
                             CPt2i(505, 273), -1, -1, -1, -1, -1, CDDDlgConfirm::BUTTON_FLAG_CANCEL, false);
    EXPECT_EQ(onlyCancel.GetSprite(CDDDlgConfirm::OK_BUTTON_ID), nullptr);
    EXPECT_NE(onlyCancel.GetSprite(CDDDlgConfirm::CANCEL_BUTTON_ID), nullptr);
    EXPECT_EQ(onlyCancel.GetText(CDDDlgConfirm::QUESTION_TEXT_ID), nullptr);
    // The size comes from the background picture: 813 - 213 = 600 wide and 491 - 171 = 320 high.
    EXPECT_EQ(onlyCancel.GetRect(), CRect(213, 171, 813, 491));
    // A complete click where OK would stand meets no sprite, so the dialog has to stay open.
    Run(onlyCancel, {Down(OK_X + 5, BUTTON_Y + 5), Up(OK_X + 5, BUTTON_Y + 5)});
    EXPECT_FALSE(onlyCancel.IsClosing());
    // The character path does not depend on the buttons: Y still answers yes in a dialog built
    // without OK.
    Run(onlyCancel, {Char(u'Y')});
    EXPECT_TRUE(onlyCancel.IsClosing());
    EXPECT_TRUE(onlyCancel.m_bAnswerYes);

    // This constructor takes the question as a text key instead of an index. The text block has to
    // exist even if the key has no translation loaded, or the checks below would have nothing to
    // read.
    CDDDlgConfirm byKey(CPt2i(213, 171), bg.c_str(), ok.c_str(), no.c_str(), CPt2i(50, 50), CPt2i(430, 273),
                        CPt2i(505, 273), "LOCALTEXT_VRS_WRLD_CONFIRM_DISBAND_ARMY", false, 3, false);
    ASSERT_NE(byKey.GetText(CDDDlgConfirm::QUESTION_TEXT_ID), nullptr);
    EXPECT_EQ(byKey.GetText(CDDDlgConfirm::QUESTION_TEXT_ID)->GetLayer(), CDDDlgConfirm::QUESTION_LAYER);
    // The text offset of 50 is added to the dialog's left edge: 213 + 50 = 263.
    EXPECT_EQ(byKey.GetText(CDDDlgConfirm::QUESTION_TEXT_ID)->GetX(), 263);
    EXPECT_EQ(byKey.GetSprite(CDDDlgConfirm::OK_BUTTON_ID)->GetLayer(), 273);

    // Here the first index is 3, so a question text is built, and the last argument asks for push
    // buttons with labels instead of plain picture buttons.
    CDDDlgConfirm pushButtons(CPt2i(0, 0), bg.c_str(), ok.c_str(), no.c_str(), CPt2i(50, 50), CPt2i(430, 273),
                              CPt2i(505, 273), 3, -1, -1, -1, -1, 3, true);
    // The static cast is unchecked. It is valid because the dialog was built with push buttons;
    // for plain buttons the sprite need not be a CDDCmb.
    const auto* pOk = static_cast<const CDDCmb*>(pushButtons.GetSprite(CDDDlgConfirm::OK_BUTTON_ID));
    ASSERT_NE(pOk, nullptr);
    EXPECT_TRUE(pOk->IsPushButton());
    ASSERT_NE(pOk->GetNormalLabel(), nullptr);
    EXPECT_EQ(pOk->GetNormalLabel()->GetID(), 0);
    EXPECT_NE(pushButtons.GetText(CDDDlgConfirm::QUESTION_TEXT_ID), nullptr);
}

// The name prompt of the save-game dialog over a field of 60 pixels: the text starts at field x + 5
// and must end left of field x + 50.
class UserInputTest : public CDialogTest {
protected:
    // The entry bar and the font have to be in place before a dialog is opened. The written font
    // gives known widths, 5 pixels for 'a' and 'b' and 10 for 'W', on which the scrolling and
    // caret numbers below rest.
    void SetUp() override
    {
        CDialogTest::SetUp();
        WriteAnswerButtons();
        ASSERT_TRUE(WritePicture("images/cmn/dlgUserInput_EntryBar.bmp", 120, 20, 0x00202020));
        ASSERT_TRUE(WriteTestFont(m_folder));
        // The font manager needs two paths for one font, the picture and the lookup table, both
        // stored under the input font's id.
        g_FontManager.GetPicturePaths().Set(CDDDlgUserInput::INPUT_FONT, (m_folder / "font.bmp").c_str());
        g_FontManager.GetLookupPaths().Set(CDDDlgUserInput::INPUT_FONT, (m_folder / "font.luf").c_str());
    }
    void TearDown() override
    {
        // The font manager is global, so what was loaded from this test's folder is dropped here
        // and cannot serve a later test.
        g_FontManager.ClearFonts();
        CDialogTest::TearDown();
    }
    // The dialog edits the caller's buffer in place, so the buffer has to outlive it. nSize counts
    // the terminator: a size of 4 leaves room for three characters.
    std::unique_ptr<CDDDlgUserInput> Open(char* pszBuffer, int nSize)
    {
        return std::make_unique<CDDDlgUserInput>(CPt2i(213, 171), CPt2i(430, 273), CPt2i(505, 273), CPt2i(50, 50),
                                                 CPt2i(50, 80), pszBuffer, nSize, "LOCALTEXT_PROMPT",
                                                 FILE_GetFileName(3723).c_str(), CDDDlgUserInput::ENTRY_BAR_PICTURE);
    }
    // Makes one character message per UTF-16 unit and no key-down messages, as typing reaches the
    // dialog through characters.
    static std::vector<SDialogMessage> Typed(const std::u16string& text)
    {
        std::vector<SDialogMessage> script;
        for (char16_t c : text) script.push_back(Char(c));
        return script;
    }
    // Returns the part of the text visible in the field, which can be shorter than the buffer once
    // it scrolls. A missing block or a null text counts as empty.
    std::u16string Shown(const CDDDlgUserInput& dialog) const
    {
        const CTextBlock* pText = dialog.GetText(CDDDlgUserInput::INPUT_TEXT_ID);
        return pText && pText->GetText() ? pText->GetText() : u"";
    }
};

TEST_F(UserInputTest, TypingKeepsTheBufferBoundAndRefusesFileNameCharacters)
{
    struct SCase {
        const char* pszInitial;
        int nSize;
        std::u16string typed;
        const char* pszExpected;
        bool bClosed;
        bool bOk;
    };
    // In the first row 16 characters meet a buffer of 16, so 15 stay and the last place keeps the
    // terminator. Backspace on an empty text does nothing. Enter, as \r or \n, closes when there
    // is text but not when the buffer is empty. An initial text that is too long is cut: "abcdef"
    // with size 4 becomes "abc".
    const SCase cases[] = {
        {"", 16, u"abababababababab", "abababababababa", false, false},
        {"ab", 256, u"a:b?c*/<>|\\\"", "ababc", false, false},
        {"ab", 256, u"\b\ba\b", "", false, false},
        {"", 256, u"\u20ac\x01\x1b\t", "", false, false},
        {"", 256, u"\r", "", false, false},
        {"", 256, u"ab\r", "ab", true, true},
        {"b", 256, u"a\n", "ba", true, true},
        {"abcdef", 4, u"", "abc", false, false},
        {"", 1, u"a", "", false, false},
    };
    for (const SCase& c : cases) {
        // The array has 256 bytes whatever size the dialog is told. A write beyond nSize then
        // shows up as a wrong string and does not damage other memory.
        char buffer[256] = {};
        // strncpy adds no terminator when the source fills the count. The zeroed array and the
        // count of one less than its size guarantee one.
        std::strncpy(buffer, c.pszInitial, sizeof(buffer) - 1);
        auto pInput = Open(buffer, c.nSize);
        EXPECT_FALSE(Run(*pInput, Typed(c.typed))) << c.pszInitial;
        EXPECT_STREQ(buffer, c.pszExpected) << c.pszInitial;
        EXPECT_EQ(pInput->IsClosing(), c.bClosed) << c.pszInitial;
        EXPECT_EQ(pInput->m_bOk, c.bOk) << c.pszInitial;
    }
}

TEST_F(UserInputTest, ButtonsCloseWithOkEvenEmptyAndCancelEmptiesTheBuffer)
{
    char buffer[16] = "name";
    auto pInput = Open(buffer, sizeof(buffer));
    Run(*pInput, {Down(CANCEL_X + 5, BUTTON_Y + 5), Up(CANCEL_X + 5, BUTTON_Y + 5)});
    EXPECT_TRUE(pInput->IsClosing());
    EXPECT_FALSE(pInput->m_bOk);
    EXPECT_STREQ(buffer, "");

    // The buffer is still empty from the cancel above. That makes this the case of OK on an empty
    // name, which the button accepts although Enter refuses it.
    pInput = Open(buffer, sizeof(buffer));
    // The release falls on OK's transparent corner, so it misses and uses up the press. The full
    // click that follows needs its own press.
    Run(*pInput, {Down(OK_X + 5, BUTTON_Y + 5), Up(OK_X, BUTTON_Y)});
    EXPECT_FALSE(pInput->IsClosing());
    Run(*pInput, {Down(OK_X + 5, BUTTON_Y + 5), Up(OK_X + 5, BUTTON_Y + 5)});
    EXPECT_TRUE(pInput->IsClosing());
    EXPECT_TRUE(pInput->m_bOk);
}

TEST_F(UserInputTest, TextStaysLeftOfTheFieldsEndAndShowsItsLastCharacters)
{
    char buffer[64] = "";
    auto pInput = Open(buffer, sizeof(buffer));
    // Eight 'a' of 5 pixels end at x + 40, left of the limit 45.
    Run(*pInput, Typed(u"aaaaaaaa"));
    EXPECT_EQ(Shown(*pInput), u"aaaaaaaa");
    // A 'W' of 10 would end at 50: refused.
    Run(*pInput, Typed(u"W"));
    EXPECT_STREQ(buffer, "aaaaaaaa");
    // A ninth 'a' ends exactly at the limit: the field shows from the second character.
    Run(*pInput, Typed(u"b"));
    EXPECT_STREQ(buffer, "aaaaaaaab");
    // Nine characters of 5 pixels end at 45, and the end has to be strictly below 45. Dropping one
    // from the view brings it back to 40.
    EXPECT_EQ(pInput->GetFirstShown(), 1u);
    EXPECT_EQ(Shown(*pInput), u"aaaaaaab");
    // The caret stands behind the shown characters: the text starts at 213 + 50 + 5 and eight
    // characters add 40. The pointer is read again after later edits, so the dialog has to move
    // this block and not replace it.
    const CTextBlock* pCaret = pInput->GetText(CDDDlgUserInput::CARET_TEXT_ID);
    EXPECT_EQ(pCaret->GetX(), 213 + 55 + 40);
    // A deletion brings back the first character as soon as the whole text ends left of the limit.
    Run(*pInput, Typed(u"\b"));
    EXPECT_EQ(pInput->GetFirstShown(), 0u);
    EXPECT_EQ(Shown(*pInput), u"aaaaaaaa");
    EXPECT_EQ(pCaret->GetX(), 213 + 55 + 40);
    // Four more characters scroll four out at the left; deleting nine leaves three, all shown again
    // (the field did not go blank while the buffer held "aaa").
    Run(*pInput, Typed(u"bbbb"));
    // Twelve characters are in the buffer and eight fit, so the view starts at index 4.
    EXPECT_EQ(pInput->GetFirstShown(), 4u);
    EXPECT_EQ(Shown(*pInput), u"aaaabbbb");
    // With three characters left, the old start of 4 lies beyond the end of the text. The start
    // has to be pulled back to 0 or nothing would be drawn.
    Run(*pInput, Typed(u"\b\b\b\b\b\b\b\b\b"));
    EXPECT_STREQ(buffer, "aaa");
    EXPECT_EQ(pInput->GetFirstShown(), 0u);
    EXPECT_EQ(Shown(*pInput), u"aaa");
    EXPECT_EQ(pCaret->GetX(), 213 + 55 + 15);
}

TEST_F(UserInputTest, CaretBlinksEveryHalfSecondHidesOnEnterAndShowsOnClick)
{
    char buffer[16] = "";
    auto pInput = Open(buffer, sizeof(buffer));
    const CTextBlock* pCaret = pInput->GetText(CDDDlgUserInput::CARET_TEXT_ID);
    ASSERT_NE(pCaret, nullptr);
    // The clock moves only when the test moves it, which allows both sides of the limit to be
    // checked: nothing changes after 499 ms, and the caret toggles at 500.
    s_nNow += 499;
    pInput->Action();
    EXPECT_FALSE(pCaret->IsHidden());
    s_nNow += 1;
    // The blink is worked out in Action, not in drawing or on a message, so the caret keeps its
    // state until Action is called after the clock has moved.
    pInput->Action();
    EXPECT_TRUE(pCaret->IsHidden());
    s_nNow += 500;
    pInput->Action();
    EXPECT_FALSE(pCaret->IsHidden());
    // Enter on an empty buffer does not close the dialog, yet it hides the caret at once without
    // waiting for the next blink.
    Run(*pInput, {Char(u'\r')});
    EXPECT_TRUE(pCaret->IsHidden());
    // The press at (10, 10) lies left of and above the dialog, so a press need not hit the field
    // to bring the caret back.
    Run(*pInput, {Down(10, 10)});
    EXPECT_FALSE(pCaret->IsHidden());
}

// Options from (275, 275) on the screen, 20 pixels high with gaps of 10; OK at (666, 479) and cancel
// at (746, 479) on the screen.
class OptionsTest : public CDialogTest {
protected:
    void SetUp() override
    {
        CDialogTest::SetUp();
        WriteAnswerButtons();
        ASSERT_TRUE(WritePicture("images/wrld/wrld_btn_selection_button.bmp", 200, 20, 0x00406040));
    }
    // Opens nCount options whose text indexes run from 0, while the options themselves are
    // numbered from 1. nBreak is the number of options in the first column, and the second column
    // starts 195 pixels to the right. pDisabled may be null and holds option numbers.
    std::unique_ptr<CDDDlgMessageWithOptions> Open(int nCount, const CIntList* pDisabled, bool bCancel = true,
                                                   int nBreak = 5)
    {
        CIntList texts;
        for (int k = 0; k < nCount; ++k) texts.push_back(k);
        return std::make_unique<CDDDlgMessageWithOptions>(CPt2i(213, 171), "LOCALTEXT_MESSAGE", texts,
                                                          FILE_GetFileName(3723).c_str(), CPt2i(275, 275), 10,
                                                          pDisabled, nBreak, CPt2i(453, 308), CPt2i(533, 308),
                                                          bCancel, 195, CPt2i(-1, -1));
    }
    // A point 5 pixels inside an option, clear of its transparent corner; rows and columns count
    // from 0. Row 1 of column 1 gives (475, 310), which is option 7 when the column breaks after
    // five.
    static CPt2i OptionPoint(int nRow, int nColumn = 0) { return CPt2i(280 + 195 * nColumn, 280 + 30 * nRow); }
    static SDialogMessage DownAt(const CPt2i& pt) { return Down(pt.x, pt.y); }
    static SDialogMessage UpAt(const CPt2i& pt) { return Up(pt.x, pt.y); }
};

constexpr int OPT_OK_X = 213 + 453 + 5, OPT_CANCEL_X = 213 + 533 + 5, OPT_Y = 171 + 308 + 5;

TEST_F(OptionsTest, SelectionAndAnswersFollowTheScript)
{
    CIntList firstDisabled;
    firstDisabled.push_back(1);
    struct SCase {
        const char* pszName;
        const CIntList* pDisabled;
        std::vector<SDialogMessage> script;
        int nSelected;
        bool bClosed;
        int nChosen;
    };
    // The first enabled option starts selected, so disabling option 1 moves the start to 2.
    // Clicking changes the selection alone; the chosen option stays -1 until OK takes the
    // selection over. Cancel closes with -1 and leaves the selection as it was.
    const SCase cases[] = {
        {"OK takes the first option", nullptr, {Down(OPT_OK_X, OPT_Y), Up(OPT_OK_X, OPT_Y)}, 1, true, 1},
        {"a click selects", nullptr, {DownAt(OptionPoint(2)), UpAt(OptionPoint(2))}, 3, false, -1},
        {"press, move off, release keeps it", nullptr, {DownAt(OptionPoint(2)), UpAt(CPt2i(10, 10))}, 1, false, -1},
        {"the selection is answered",
         nullptr,
         {DownAt(OptionPoint(1, 1)), UpAt(OptionPoint(1, 1)), Down(OPT_OK_X, OPT_Y), Up(OPT_OK_X, OPT_Y)},
         7,
         true,
         7},
        {"cancel answers -1", nullptr, {Down(OPT_CANCEL_X, OPT_Y), Up(OPT_CANCEL_X, OPT_Y)}, 1, true, -1},
        {"a disabled first option", &firstDisabled, {DownAt(OptionPoint(0)), UpAt(OptionPoint(0))}, 2, false, -1},
        {"keys do nothing", nullptr, {Char(u'y'), Key(13), Key(27)}, 1, false, -1},
    };
    for (const SCase& c : cases) {
        auto pDialog = Open(7, c.pDisabled);
        EXPECT_FALSE(Run(*pDialog, c.script)) << c.pszName;
        EXPECT_EQ(pDialog->m_nSelectedOption, c.nSelected) << c.pszName;
        EXPECT_EQ(pDialog->IsClosing(), c.bClosed) << c.pszName;
        EXPECT_EQ(pDialog->m_nChosenOption, c.nChosen) << c.pszName;
        // Closing is not enough to count as an answer: cancel closes too, with m_bOk false.
        EXPECT_EQ(pDialog->m_bOk, c.bClosed && c.nChosen != -1) << c.pszName;
        // Option k has sprite id k + 1. Column 1 of its picture is the highlighted state, so this
        // also proves that no second option stays lit.
        for (int k = 1; k <= 7; ++k)
            EXPECT_EQ(pDialog->GetSprite(k + 1)->GetCol(), k == c.nSelected ? 1 : 0) << c.pszName << " " << k;
    }
}

TEST_F(OptionsTest, ColumnBreakDisabledShadeLabelsAndNoCancel)
{
    CIntList disabled;
    disabled.push_back(3);
    auto pDialog = Open(7, &disabled);
    ASSERT_EQ(pDialog->GetOptionCount(), 7);
    for (int k = 1; k <= 7; ++k) {
        const CDDSprite* pOption = pDialog->GetSprite(CDDDlgMessageWithOptions::OptionSpriteID(k));
        ASSERT_NE(pOption, nullptr);
        // Options 1 to 5 fill column 0 in rows 0 to 4. Option 6 starts column 1 at row 0, which is
        // (470, 275) on the screen.
        const int nColumn = k <= 5 ? 0 : 1, nRow = k <= 5 ? k - 1 : k - 6;
        EXPECT_EQ(CPt2i(pOption->GetX(), pOption->GetY()), CPt2i(275 + 195 * nColumn, 275 + 30 * nRow)) << k;
        EXPECT_EQ(pOption->IsDisabled(), k == 3);
        EXPECT_FLOAT_EQ(pOption->GetAlphaFactor(), k == 3 ? 0.5f : 1.0f);
        const auto* pButton = static_cast<const CDDCmb*>(pOption);
        // The two labels of an option need different ids: k when highlighted and k + 21 otherwise.
        // With at most 20 options these ranges, 1 to 20 and 22 to 41, do not meet.
        EXPECT_EQ(pButton->GetHighlightedLabel()->GetID(), k);
        EXPECT_EQ(pButton->GetNormalLabel()->GetID(), k + 21);
    }
    ASSERT_NE(pDialog->GetFirstTextItem(), nullptr);
    EXPECT_EQ(pDialog->GetFirstTextItem()->GetX(), 213 + 50);

    auto pNoCancel = Open(2, nullptr, false);
    // Both the sprite and the member pointer have to be empty, since code that uses
    // m_pCancelButton tests it separately from the sprite list.
    EXPECT_EQ(pNoCancel->GetSprite(CDDDlgMessageWithOptions::CANCEL_BUTTON_ID), nullptr);
    EXPECT_EQ(pNoCancel->m_pCancelButton, nullptr);
}

TEST_F(OptionsTest, OptionsPastTwentyAreLeftOutSoTheyNeverMeetOtherIds)
{
    // A column break of 100 keeps all options in one column, so the limit of 20 is tested apart
    // from the break.
    auto pDialog = Open(23, nullptr, true, 100);
    EXPECT_EQ(pDialog->GetOptionCount(), CDDDlgMessageWithOptions::MAX_OPTIONS);
    // Sprite 21 belongs to option 20. Option 21 would take id 22, which has to stay free.
    EXPECT_NE(pDialog->GetSprite(21), nullptr);
    EXPECT_EQ(pDialog->GetSprite(22), nullptr);
}

} // namespace
