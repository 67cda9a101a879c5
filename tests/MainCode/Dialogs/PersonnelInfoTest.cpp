// Tests of the person sheet: the rows' values, the description's fit and more button, the heads-taken
// button, closing on a press beside the buttons, the children it opens, and the lobby's recruitment.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "DataStructures/StrToIntMap.h"
#include "Engine/LocalTextManager.h"
#include "Engine/TextBlock.h"
#include "Fonts/FontFixture.h"
#include "Fonts/FontManager.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Dialogs/DDDlgPersonnelInfo.h"
#include "MainCode/Dialogs/DDDlgRecruitment.h"
#include "MainCode/Dialogs/DialogKit.h"
#include "MainCode/Dialogs/DlgHeadsCut.h"
#include "MainCode/Persons/Person.h"
#include "DialogFixture.h"

namespace {

// Opens the person sheet over the fixture's person and reads back its texts, button visibility,
// closing state and child dialog. A test sets the person's fields first and then builds the sheet,
// with a new one for each variation. Tests that depend on the description's length call UseTexts
// beforehand, which installs a text manager with one long and one short description in a test
// font. Mouse input goes through Run, while the recruitment dialog is opened and its answer
// collected by calls of Action.
constexpr int LONG_INDEX = 10;
// Both indices must stay below the 16 given to the text manager in UseTexts.
constexpr int SHORT_INDEX = 11;

// The sheet at (213, 171): the heads-taken button's cells are 30 x 20 at (515, 243), the more button's at
// (260, 300).
class PersonnelInfoTest : public CDialogTest {
protected:
    void SetUp() override
    {
        CDialogTest::SetUp();
        ASSERT_TRUE(WritePicture("images/cmn/dlgPersonalInfo_bkgnd.bmp", 600, 330, 0x00302020));
        ASSERT_TRUE(WritePicture("images/cmn/dlgPersonalInfo_bkgnd_blank.bmp", 600, 330, 0x00302020));
        // This picture and the next belong to the dialogs that the sheet opens as children, not to
        // the sheet itself.
        ASSERT_TRUE(WritePicture("images/wrld/wrld_dlg_bkgnd_HeadsCut.bmp", 600, 330, 0x00302020));
        ASSERT_TRUE(WritePicture("images/wrld/dlgRecruit_bkgnd.bmp", 680, 240, 0x00202030));
        ASSERT_TRUE(WriteButtonPicture("images/cmn/dlgPersonalInfo_heads_cut_btn.bmp", 30, 20, 0x00505050));
        ASSERT_TRUE(WriteButtonPicture("images/cmn/cmn_btn_more.bmp", 30, 20, 0x00505050));
        m_person.m_nLoyalty = 64;
        m_person.m_nPoliticalSkill = 71;
        // The pairs are chosen for their sums: the sheet shows 3 + 2 as 5, and deeds 12 and 13
        // together as 10.
        m_person.m_Reward.SetBattles(3, 2);
        m_person.m_Reward.SetDeed(12, 6);
        m_person.m_Reward.SetDeed(13, 4);
    }
    void TearDown() override
    {
        // Runs even after a test stopped at a failed ASSERT. The fonts go before the base teardown
        // because they come from files in the fixture's folder.
        g_FontManager.ClearFonts();
        CDialogTest::TearDown();
    }
    // Local texts in the test font: a description far too long for its box, and a short one.
    void UseTexts()
    {
        ASSERT_TRUE(WriteTestFont(m_folder));
        g_FontManager.GetPicturePaths().Set(0, (m_folder / "font.bmp").c_str());
        g_FontManager.GetLookupPaths().Set(0, (m_folder / "font.luf").c_str());
        auto pKeys = std::make_unique<CStrToIntMap>();
        // The person holds only a key; this map turns it into the index of a text block.
        pKeys->Set("LOCALTEXT_LONG_DESC", LONG_INDEX);
        pKeys->Set("LOCALTEXT_SHORT_DESC", SHORT_INDEX);
        auto pTexts = std::make_unique<CLocalTextManager>(16);
        // The manager gets a plain pointer to the map. Handing over both unique_ptrs below leaves
        // the map at the same address, so the pointer stays good.
        pTexts->SetTagMap(pKeys.get());
        std::string longText;
        // 120 times 6 characters make 720, the length that the cut description is compared with.
        for (int i = 0; i < 120; ++i) longText += "Ab Ba ";
        pTexts->GetTextBlock(LONG_INDEX)->SetText(longText.c_str());
        pTexts->GetTextBlock(SHORT_INDEX)->SetText("Ab");
        // Selects the test font set up above, so that the texts have a real size to be fitted by.
        for (int nIndex : {LONG_INDEX, SHORT_INDEX}) pTexts->GetTextBlock(nIndex)->SetFont(0);
        GAME_SetTextManager(std::move(pTexts), std::move(pKeys));
    }
    // Builds a sheet over m_person, varying only the campaign and the not-campaign flag. The sheet
    // is given the person's address, so changes for a case are made before the call.
    std::unique_ptr<CDDDlgPersonnelInfo> Open(bool bNotCampaign, CCampaignData* pCampaign = nullptr)
    {
        return std::make_unique<CDDDlgPersonnelInfo>(CDDDlgPersonnelInfo::BACKGROUND, CPt2i(213, 171), &m_person,
                                                     pCampaign, nullptr, false, bNotCampaign, false, nullptr, 1,
                                                     false, false, false, true);
    }
    // Returns a copy, so the result outlives a sheet that exists only within the calling
    // expression. A missing text gives a marker word that a failed comparison can print, instead
    // of a null pointer.
    static std::u16string Text(const CDDDialog& dialog, int nID)
    {
        const CTextBlock* pText = dialog.GetText(nID);
        return pText && pText->GetText() ? std::u16string(pText->GetText()) : u"<none>";
    }
    // False for a hidden sprite and also for one that was never made, so a false result does not
    // tell the two apart.
    static bool Shown(const CDDDialog& dialog, int nID)
    {
        const CDDSprite* pSprite = dialog.GetSprite(nID);
        return pSprite && !pSprite->IsHidden();
    }

    // GoogleTest builds a new fixture for each test, so changes to the person last through one
    // test's cases but do not reach the next test.
    CPerson m_person{false};
};

TEST_F(PersonnelInfoTest, RowsShowTheFiguresAndStandInsForWhatIsNotKnown)
{
    CCampaignData campaign;
    // An id that the new campaign has no castle for.
    m_person.m_nBaseCastleId = 4711;
    m_person.m_nBirthYear = campaign.GetYear() - 30;
    auto pSheet = Open(false, &campaign);
    EXPECT_EQ(pSheet->GetDialogID(), DIALOG_ID_PERSONNEL_INFO);
    // Without name entries the name reads "Unknown", shown as "--".
    EXPECT_EQ(Text(*pSheet, CDDDlgPersonnelInfo::NAME_TEXT_ID), u"--");
    EXPECT_EQ(Text(*pSheet, CDDDlgPersonnelInfo::OTHER_NAME_TEXT_ID), u"--");
    EXPECT_EQ(Text(*pSheet, CDDDlgPersonnelInfo::LOYALTY_TEXT_ID), u"64");
    EXPECT_EQ(Text(*pSheet, CDDDlgPersonnelInfo::POLITICAL_TEXT_ID), u"71");
    // The battles 3 and 2 from SetUp, added up.
    EXPECT_EQ(Text(*pSheet, CDDDlgPersonnelInfo::FIRST_RECORD_TEXT_ID), u"5");
    // Deeds 12 and 13 from SetUp: 6 + 4.
    EXPECT_EQ(Text(*pSheet, CDDDlgPersonnelInfo::FIRST_RECORD_TEXT_ID + 3), u"10");
    // A home castle the campaign does not know: the value "?" without its label.
    EXPECT_EQ(Text(*pSheet, CDDDlgPersonnelInfo::BASE_CITY_TEXT_ID), u"?");
    EXPECT_EQ(pSheet->GetText(CDDDlgPersonnelInfo::BASE_CITY_LABEL_ID), nullptr);
    EXPECT_NE(Text(*pSheet, CDDDlgPersonnelInfo::AGE_TEXT_ID), u"?");
    // The age is the campaign's year less the birth year; a birth year never set (the year itself
    // would show) or one after the year reads "?".
    const struct {
        int nBirthYear;
        const char16_t* pszAge;
    } ages[] = {{campaign.GetYear() - 27, u"27"}, {campaign.GetYear(), u"0"}, {0, u"?"}, {campaign.GetYear() + 1, u"?"},
                {campaign.GetYear() - 120, u"120"}, {campaign.GetYear() - 121, u"?"}};
    // The range has two ends: born in the campaign's year reads 0, and 120 is the last age shown,
    // with 121 turning into a question mark.
    for (const auto& a : ages) {
        m_person.m_nBirthYear = a.nBirthYear;
        EXPECT_EQ(Text(*Open(false, &campaign), CDDDlgPersonnelInfo::AGE_TEXT_ID), a.pszAge) << a.nBirthYear;
    }

    auto pSetUp = Open(true);
    // Outside a campaign there is no year to count from, so the age is unknown, and the home city
    // is left out altogether instead of reading as unknown.
    EXPECT_EQ(Text(*pSetUp, CDDDlgPersonnelInfo::AGE_TEXT_ID), u"?");
    EXPECT_EQ(pSetUp->GetText(CDDDlgPersonnelInfo::BASE_CITY_TEXT_ID), nullptr);
}

TEST_F(PersonnelInfoTest, HeadsButtonOnlyForACampaignPersonWithHeadsTaken)
{
    struct SCase {
        int nHeads;
        bool bNotCampaign;
        bool bShown;
    };
    // The last case has heads but no campaign, which shows that the count alone does not bring up
    // the button.
    for (const SCase& c : {SCase{10, false, true}, SCase{0, false, false}, SCase{10, true, false}}) {
        m_person.m_Reward.SetDeed(12, c.nHeads);
        // SetUp left 4 here, and the heads are the sum of deeds 12 and 13. Without the reset the
        // case of 0 would count 4 heads.
        m_person.m_Reward.SetDeed(13, 0);
        auto pSheet = Open(c.bNotCampaign);
        EXPECT_EQ(Shown(*pSheet, CDDDlgPersonnelInfo::HEADS_BUTTON_ID), c.bShown) << c.nHeads << c.bNotCampaign;
    }
}

TEST_F(PersonnelInfoTest, ALongDescriptionEndsInDotsAndShowsTheMoreButton)
{
    UseTexts();
    struct SCase {
        const char* pszKey;
        bool bMore;
    };
    for (const SCase& c : {SCase{"LOCALTEXT_SHORT_DESC", false}, SCase{"LOCALTEXT_LONG_DESC", true}}) {
        // The key is cut to the person's fixed buffer and always terminated. It must be in place
        // before the sheet opens.
        std::snprintf(m_person.m_szDescription, sizeof(m_person.m_szDescription), "%s", c.pszKey);
        auto pSheet = Open(false);
        EXPECT_EQ(Shown(*pSheet, CDDDlgPersonnelInfo::MORE_BUTTON_ID), c.bMore) << c.pszKey;
        const std::u16string text = Text(*pSheet, CDDDlgPersonnelInfo::DESCRIPTION_TEXT_ID);
        // The dots and the more button must appear together or not at all. The size is tested
        // first because size() - 3 would wrap round for a shorter text and make substr throw.
        EXPECT_EQ(text.size() >= 3 && text.substr(text.size() - 3) == u"...", c.bMore) << c.pszKey;
        if (c.bMore) {
            EXPECT_LT(text.size(), 120u * 6u);
        }
    }
    // An empty key chooses the fallback description. The function is static, so no sheet is opened
    // for this.
    m_person.m_szDescription[0] = 0;
    EXPECT_STREQ(CDDDlgPersonnelInfo::DescriptionKey(m_person), CDDDlgPersonnelInfo::FICTIONAL_DESCRIPTION);
}

TEST_F(PersonnelInfoTest, PressBesideTheButtonsClosesAndReleasesOnThemOpenTheirDialogs)
{
    UseTexts();
    // Only a description too long for its box brings up the more button that two of the cases
    // press.
    std::snprintf(m_person.m_szDescription, sizeof(m_person.m_szDescription), "LOCALTEXT_LONG_DESC");
    // Each point lies 5 pixels inside its button: the sheet's corner plus (515, 243) or (260,
    // 300), plus 5 each way.
    const int headsX = 213 + 520, headsY = 171 + 248, moreX = 213 + 265, moreY = 171 + 305;
    struct SCase {
        const char* pszName;
        std::vector<SDialogMessage> script;
        bool bClosed;
        int nChild;
    };
    // Beside the buttons a press is enough to close, even outside the sheet. On a button the press
    // keeps the sheet open and the release decides: over the same button it opens the child, and
    // 100 pixels to the right it does nothing.
    const SCase cases[] = {
        {"a press on the background", {Down(213 + 100, 171 + 200)}, true, -1},
        {"a press outside the sheet", {Down(5, 5)}, true, -1},
        {"heads taken", {Down(headsX, headsY), Up(headsX, headsY)}, false, DIALOG_ID_HEADS_TAKEN},
        {"more", {Down(moreX, moreY), Up(moreX, moreY)}, false, 3},
        {"released beside the button", {Down(moreX, moreY), Up(moreX + 100, moreY)}, false, -1},
    };
    for (const SCase& c : cases) {
        auto pSheet = Open(false);
        EXPECT_FALSE(Run(*pSheet, c.script)) << c.pszName;
        EXPECT_EQ(pSheet->IsClosing(), c.bClosed) << c.pszName;
        // Here -1 means that no child is open.
        EXPECT_EQ(pSheet->GetChild() ? pSheet->GetChild()->GetDialogID() : -1, c.nChild) << c.pszName;
        // Neither opening a child nor letting go beside the button may leave it highlighted.
        EXPECT_FALSE(DLG_IsHighlightedButton(pSheet->GetSprite(CDDDlgPersonnelInfo::MORE_BUTTON_ID))) << c.pszName;
    }
}

TEST_F(PersonnelInfoTest, TheLobbyOpensTheRecruitmentOnceAndReadsItsOk)
{
    int nBudget = 5000;
    m_person.m_nUnitType = 0;
    m_person.SetSoldierCount(10);
    CDDDlgPersonnelInfo sheet(CDDDlgPersonnelInfo::BACKGROUND, CPt2i(213, 171), &m_person, nullptr, nullptr, true,
                              true, true, &nBudget, 9, false, false, false, true);
    // Building the sheet opens nothing; the first Action does.
    EXPECT_EQ(sheet.GetChild(), nullptr);
    sheet.Action();
    ASSERT_NE(sheet.GetChild(), nullptr);
    // The cast itself checks nothing. The dialog id compared on the next line confirms the type.
    auto& recruitment = static_cast<CDDDlgRecruitment&>(*sheet.GetChild());
    EXPECT_EQ(recruitment.GetDialogID(), DIALOG_ID_RECRUITMENT);
    // The child shares the caller's budget through the same pointer and does not work on a copy.
    EXPECT_EQ(recruitment.m_pBudget, &nBudget);
    EXPECT_EQ(recruitment.m_nCostKind, 9);
    EXPECT_EQ(recruitment.m_bRecruitFlag, 1);
    // The test plays the user: it sets the answer and marks the child as closing. The next Action
    // reads the answer and lets the child go, so the reference is not used after that call.
    recruitment.m_bOk = 1;
    recruitment.SetClosing(true);
    sheet.Action();
    EXPECT_EQ(sheet.GetChild(), nullptr);
    EXPECT_EQ(sheet.m_bRecruited, 1);
    // A further Action must not offer the recruitment again once it has been answered.
    sheet.Action();
    EXPECT_EQ(sheet.GetChild(), nullptr);

    // Anywhere else the sheet never opens it.
    CDDDlgPersonnelInfo campaignSheet(CDDDlgPersonnelInfo::BACKGROUND, CPt2i(213, 171), &m_person, nullptr, nullptr,
                                      true, false, true, &nBudget, 1, false, false, false, true);
    // This sheet differs from the lobby's in its not-campaign flag, now false, and in a cost kind
    // of 1, so the same call that opened the child there opens none here.
    campaignSheet.Action();
    EXPECT_EQ(campaignSheet.GetChild(), nullptr);
}

} // namespace
