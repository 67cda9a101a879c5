// Tests of the campaign's battle boxes: the battle report and the captured-city question, the command
// panel, the successor choice, the division box and popup frame, and the popularity rewards.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DataStructures/StrToIntMap.h"
#include "Engine/DDSprite.h"
#include "Engine/LocalTextManager.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Campaign/WorldArmyList.h"
#include "MainCode/Dialogs/DDDlgBattleReport.h"
#include "MainCode/Dialogs/DDDlgCapturedCity.h"
#include "MainCode/Dialogs/DDDlgPopularityReward.h"
#include "MainCode/Dialogs/DDDlgSuccessorSel.h"
#include "MainCode/Dialogs/DDDlgWrldCommandBttle.h"
#include "MainCode/Dialogs/DlgBttlDivInfo.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Shell/Portraits.h"
#include "DialogFixture.h"

namespace {

// The place in this table, counted from 1, is the text index that SetUp gives the key. Some tests
// use these numbers directly: 9, 10 and 11 are the three captured-city options and 1 serves as a
// name. A new key therefore belongs at the end, or those numbers must be changed as well. The text
// manager is made with 64 blocks, so the table must stay smaller than that.
const char* const BOX_KEYS[] = {
    "LOCALTEXT_VRS_WRLD_BATTLE_RESULT_EFFICIENCY",
    "LOCALTEXT_VRS_WRLD_BATTLE_RESULT_BEGINNING_ARMY_STRENGTH",
    "LOCALTEXT_VRS_WRLD_BATTLE_RESULT_ENDING_ARMY_STRENGTH",
    "LOCALTEXT_VRS_WRLD_BATTLE_RESULT_TOTAL",
    "LOCALTEXT_VRS_WRLD_BATTLE_RESULT_KILLED",
    "LOCALTEXT_VRS_WRLD_BATTLE_RESULT_VICTORY",
    "LOCALTEXT_VRS_WRLD_BATTLE_RESULT_DEFEAT",
    "LOCALTEXT_VRS_WRLD_CAPTURED_CITY_PERSONNEL_QUESTION",
    "LOCALTEXT_VRS_WRLD_CAPTURED_CITY_PERSONNEL_OPTION_KILL",
    "LOCALTEXT_VRS_WRLD_CAPTURED_CITY_PERSONNEL_OPTION_KEEP_GOV",
    "LOCALTEXT_VRS_WRLD_CAPTURED_CITY_PERSONNEL_OPTION_DO_NOTHING",
    "LOCALTEXT_VRS_WRLD_CMMD_BTTL_LEADERSHIP_BONUS",
    "LOCALTEXT_VRS_WRLD_CMMD_BTTL_MORALE_EFF",
    "LOCALTEXT_VRS_WRLD_CMMD_BTTL_OVERALL_STRENGTH",
    "LOCALTEXT_VRS_CMPGNEND_RULERS_CHILD_AGE",
    "LOCALTEXT_VRS_CMPGNEND_RULERS_CHILD_MARRIED_STATUS",
    "LOCALTEXT_VRS_CMPGNEND_RULERS_CHILD_MARRY",
    "LOCALTEXT_VRS_CMPGNEND_RULERS_CHILD_SINGLE",
    "LOCALTEXT_VRS_CMPGNEND_RULERS_CHILD_NUM_CHILDREN",
    "LOCALTEXT_VRS_DLGBTTLDIVINFO_MORALE",
    "LOCALTEXT_VRS_DLGBTTLDIVINFO_FATIGUE",
    "LOCALTEXT_VRS_DLGBTTLDIVINFO_READNESS",
    "LOCALTEXT_VRS_DLGBTTLDIVINFO_NUM_UNITS",
    "LOCALTEXT_VRS_DLGBTTLDIVINFO_STRENGTH",
    "LOCALTEXT_VRS_DLGBTTLDIVINFO_HP",
    "LOCALTEXT_POP_REWARD_TITLE",
    "LOCALTEXT_CIVILREWARD_TO_ONLY_ONE",
    "LOCALTEXT_CIVILREWARD_TO_SELF",
};

// Narrows each 16-bit character to one byte, which is enough for the plain ASCII texts compared
// here. A missing text block gives an empty string just like an empty text, so tests that care
// about the difference check the pointer itself.
std::string BoxText(const CTextBlock* pText)
{
    std::string text;
    if (pText && pText->GetText())
        for (const char16_t* p = pText->GetText(); *p; ++p) text.push_back(static_cast<char>(*p));
    return text;
}

// Clans 1 (the player's), 2 (his ally) and 3 (his enemy), each with a castle, and armies made on demand.
class BattleBoxesTest : public CDialogTest {
protected:
    void SetUp() override
    {
        CDialogTest::SetUp();
        WriteAnswerButtons();
        auto pKeys = std::make_unique<CStrToIntMap>();
        auto pTexts = std::make_unique<CLocalTextManager>(64);
        // Each text is set to its own key. A box that shows a localised text then shows the name
        // of the key, and the tests can tell which key was used without a language file.
        int nIndex = 1;
        for (const char* pszKey : BOX_KEYS) {
            pKeys->Set(pszKey, nIndex);
            pTexts->GetTextBlock(nIndex)->SetText(pszKey);
            ++nIndex;
        }
        // The tag map is handed over as a plain pointer before both objects are moved into the
        // game's global text manager. Moving a unique_ptr does not move the object, so the pointer
        // stays valid.
        pTexts->SetTagMap(pKeys.get());
        GAME_SetTextManager(std::move(pTexts), std::move(pKeys));
        // The pictures have to exist before any box is built. The flag is picture 001 because each
        // clan gets flag number 1 below, and the portrait variants are those of portrait 0.
        ASSERT_TRUE(WritePicture(GamePath("images\\cmn\\nationflags\\cmn_btn_NationFlag001.bmp"), 40, 30, 0x00A02020));
        ASSERT_TRUE(WritePicture(GamePath("images\\cmn\\portraits\\cmn_icon_Portrait0.bmp"), 60, 80, 0x00208020));
        ASSERT_TRUE(WritePicture(GamePath("images\\cmn\\portraits\\cmn_icon_Portrait0Mini.bmp"), 80, 50, 0x00208060));
        ASSERT_TRUE(WritePicture(GamePath("images\\cmn\\portraits\\cmn_icon_Portrait0Bttl.bmp"), 60, 80, 0x00208040));
        // The campaign year gives the ages: people born in 1530 are 30.
        m_Data.m_CampaignMonth = CDate(1560, 0);
        // Castle ids equal clan ids, and AddPerson and AddArmy rely on that when they look up a
        // castle by the number of the clan.
        for (int nId : {1, 2, 3}) {
            CNation* pClan = m_Data.CreateNewNation(nId);
            pClan->m_nFlagNumber = 1;
            pClan->m_nColourId = nId;
            auto* pCastle = new CCastle();
            pCastle->m_nId = nId;
            pCastle->m_pCampaign = &m_Data;
            pCastle->m_pNation = pClan;
            pClan->m_Castles.Add(pCastle);
            pClan->m_nCapitalId = nId;
            m_Data.m_CastleList.Add(pCastle);
        }
        m_Data.m_nPlayerNationID = 1;
        // The treaty is signed once from each side. Clan 3 signs with nobody.
        Clan(1)->SignMilitaryTreaty(Clan(2), 11, 1.0, nullptr, 0.0, false);
        Clan(2)->SignMilitaryTreaty(Clan(1), 11, 1.0, nullptr, 0.0, false);
    }
    CNation* Clan(int nId) { return m_Data.m_NationList.FindByID(nId); }
    CCastle* Castle(int nId) { return m_Data.m_CastleList.FindByID(nId); }
    // The person is made in the campaign data, so lookups by id find him there. His castle is the
    // one with the clan's number, which exists for clans 1 to 3.
    CPerson* AddPerson(int nId, int nClan, int nJob)
    {
        CPerson* pPerson = m_Data.CreateNewPerson(nId);
        pPerson->m_nJob = nJob;
        pPerson->m_nBirthYear = 1530;
        pPerson->m_nNationId = nClan;
        pPerson->m_pCastle = Castle(nClan);
        return pPerson;
    }
    // An army of the clan with a leader of the id (army id too) and its soldiers.
    CWorldArmy* AddArmy(int nId, int nClan, int nSoldiers)
    {
        // The leader's id is the army's plus 1000, so army 12 is led by person 1012. Army ids must
        // differ within a test, or two leaders would share an id.
        CPerson* pLeader = AddPerson(1000 + nId, nClan, 8);
        pLeader->SetSoldierCount(nSoldiers);
        pLeader->m_nLeadership = 30;
        CWorldArmy* pArmy = m_Data.CreateNewWorldArmy(nId);
        // The army gets no clan directly, only a base castle and a leader who both belong to it.
        pArmy->m_pBaseCastle = Castle(nClan);
        pArmy->AddPerson(pLeader, true, false);
        return pArmy;
    }
    static CWorldArmyList List(std::initializer_list<CWorldArmy*> armies)
    {
        CWorldArmyList list;
        for (CWorldArmy* p : armies) list.Add(p);
        return list;
    }
    // Keeps only the key of each entry and drops the id it belongs to.
    static std::vector<std::string> Keys(const CBoxKeys& keys)
    {
        std::vector<std::string> shown;
        for (const auto& entry : keys) shown.push_back(entry.second);
        return shown;
    }

    CCampaignData m_Data;
};

TEST_F(BattleBoxesTest, ReportShowsTwoPanelsASideWithTotalsOfTroopsAndLosses)
{
    CWorldArmy* a1 = AddArmy(11, 1, 300);
    CWorldArmy* b1 = AddArmy(21, 3, 200);
    CWorldArmy* b2 = AddArmy(22, 3, 100);
    CWorldArmy* b3 = AddArmy(23, 3, 50);
    // Only army 21 has an entry. The report treats an army without one as having lost nobody.
    CUIntMap killed;
    killed.Set(21, 40);
    CDDDlgBattleReport report(true, CPt2i(213, 171), 1.5, 0.25, a1, List({a1}), List({b1, b2, b3}), killed, 9, 8,
                              7, 6, 10096);
    EXPECT_EQ(report.GetDialogID(), DIALOG_ID_BATTLE_REPORT);
    struct SPanel {
        int nArmy;
        bool bShown;
        const char* pszTotal;
        const char* pszKilled;
    };
    // The soldiers set on an army are those left after the battle, and the total adds the fallen:
    // army 21 shows 200 + 40 = 240. Army 23 is the third on its side and gets no panel.
    const SPanel panels[] = {{11, true, "300", "0"}, {21, true, "240", "40"}, {22, true, "100", "0"},
                             {23, false, "", ""}};
    for (const SPanel& p : panels) {
        const bool bShown = report.GetSprite(p.nArmy + CDDDlgBattleReport::FLAG_SPRITE_OFFSET) != nullptr;
        EXPECT_EQ(bShown, p.bShown) << p.nArmy;
        // The flag picture is checked apart from the sprite, because an army without a panel must
        // not have its flag loaded either.
        EXPECT_EQ(report.GetImageSet(p.nArmy + CDDDlgBattleReport::FLAG_SET_OFFSET) != nullptr, p.bShown) << p.nArmy;
        if (!p.bShown) continue;
        EXPECT_EQ(BoxText(report.GetText(p.nArmy + CDDDlgBattleReport::TOTAL_VALUE_OFFSET)), p.pszTotal);
        EXPECT_EQ(BoxText(report.GetText(p.nArmy + CDDDlgBattleReport::KILLED_VALUE_OFFSET)), p.pszKilled);
    }
    // The second panel of a side stands 50 pixels below the first; side B in the right column.
    const CDDSprite* pFirstB = report.GetSprite(21 + CDDDlgBattleReport::FLAG_SPRITE_OFFSET);
    const CDDSprite* pSecondB = report.GetSprite(22 + CDDDlgBattleReport::FLAG_SPRITE_OFFSET);
    EXPECT_EQ(CPt2i(pFirstB->GetX(), pFirstB->GetY()), CPt2i(213 + 330, 171 + 150));
    EXPECT_EQ(pSecondB->GetY(), pFirstB->GetY() + 50);
    // The two ratios, 1.5 and 0.25, are printed with two decimals. The four whole numbers follow
    // as given; the first and the last of them are checked.
    EXPECT_EQ(BoxText(report.GetText(7007)), "1.50");
    EXPECT_EQ(BoxText(report.GetText(7008)), "0.25");
    EXPECT_EQ(BoxText(report.GetText(7011)), "9");
    EXPECT_EQ(BoxText(report.GetText(7016)), "6");
    EXPECT_TRUE(report.IsOnWinningSide(a1));
    EXPECT_FALSE(report.IsOnWinningSide(b1));
    // A null army is on neither side, so it gives false.
    EXPECT_FALSE(report.IsOnWinningSide(nullptr));
}

TEST_F(BattleBoxesTest, ReportTitleByOutcomeAndTheArmysKind)
{
    struct SCase {
        bool bVictory;
        int nKind;
        const char* pszTitle;
    };
    // A victory is titled for both kinds. A defeat is titled for kind 0 but not for kind 2, where
    // the title stays empty.
    const SCase cases[] = {
        {true, 0, "LOCALTEXT_VRS_WRLD_BATTLE_RESULT_VICTORY"},
        {true, 2, "LOCALTEXT_VRS_WRLD_BATTLE_RESULT_VICTORY"},
        {false, 0, "LOCALTEXT_VRS_WRLD_BATTLE_RESULT_DEFEAT"},
        {false, 2, ""},
    };
    CWorldArmy* pArmy = AddArmy(11, 1, 100);
    for (const SCase& c : cases) {
        // The same army is used again with another kind, and a new report is built for each case,
        // since the title is chosen when the report is made.
        pArmy->m_nKind = c.nKind;
        CDDDlgBattleReport report(c.bVictory, CPt2i(213, 171), 1, 1, pArmy, List({pArmy}), CWorldArmyList(),
                                  CUIntMap(), 1, 1, 1, 1, 10097);
        EXPECT_EQ(BoxText(report.GetText(CDDDlgBattleReport::TITLE_TEXT_ID)), c.pszTitle) << c.bVictory << c.nKind;
    }
}

TEST_F(BattleBoxesTest, ObjectIdsBeyondEachBoxsRangeGiveNoId)
{
    struct SCase {
        // The id functions share one signature, so a plain function pointer lets one table test
        // the three boxes.
        int (*pfnId)(int, int);
        int nObject;
        int nOffset;
        int nExpected;
    };
    // A valid object gives the sum of object and offset, otherwise the result is -1. Both ends are
    // valid: 0 + 1511 = 1511 and 1500 + 1511 = 3011, while 1501 and -1 are refused. Armies end at
    // 1500, persons at 50000.
    const SCase cases[] = {
        {CDDDlgBattleReport::PanelID, 0, 1511, 1511},      {CDDDlgBattleReport::PanelID, 1500, 1511, 3011},
        {CDDDlgBattleReport::PanelID, 1501, 1511, -1},     {CDDDlgBattleReport::PanelID, -1, 1511, -1},
        {CDDDlgWrldCommandBttle::EntryID, 1500, 1507, 3007}, {CDDDlgWrldCommandBttle::EntryID, 1501, 1507, -1},
        {CDDDlgSuccessorSel::PanelID, 50000, 25, 50025},   {CDDDlgSuccessorSel::PanelID, 50001, 25, -1},
    };
    for (const SCase& c : cases) EXPECT_EQ(c.pfnId(c.nObject, c.nOffset), c.nExpected) << c.nObject;
    // The hits map back only within the range.
    EXPECT_EQ(CDDDlgWrldCommandBttle::ArmyOfFlag(1507 + 1500), 1500);
    // A number above the range, 1507 + 1501 = 3008, and one below the offset are both no flag.
    // Without the limits, sprites with other purposes would be taken for armies.
    EXPECT_EQ(CDDDlgWrldCommandBttle::ArmyOfFlag(1507 + 1501), -1);
    EXPECT_EQ(CDDDlgWrldCommandBttle::ArmyOfFlag(6), -1);
    EXPECT_EQ(CDDDlgSuccessorSel::PersonOfPortrait(25 + 50000), 50000);
    EXPECT_EQ(CDDDlgSuccessorSel::PersonOfPortrait(25 + 50001), -1);
    // Reward portraits use the person's id plus 1, so sprite 1 is person 0 and sprite 50002 would
    // be person 50001, beyond the limit.
    EXPECT_EQ(CDDDlgPopularityReward::PersonOfPortrait(1), 0);
    EXPECT_EQ(CDDDlgPopularityReward::PersonOfPortrait(50002), -1);
    // An army beyond the range has no panel and no flag loaded.
    CWorldArmy* pFar = AddArmy(1600, 1, 100);
    CDDDlgBattleReport report(true, CPt2i(213, 171), 1, 1, pFar, List({pFar}), CWorldArmyList(), CUIntMap(), 1, 1, 1,
                              1, 10097);
    EXPECT_EQ(report.GetImageSet(1600 + CDDDlgBattleReport::FLAG_SET_OFFSET), nullptr);
    EXPECT_EQ(report.GetText(1600 + CDDDlgBattleReport::TOTAL_VALUE_OFFSET), nullptr);
}

TEST_F(BattleBoxesTest, CapturedCityAnswersOnlyByOkWithTheFirstOptionSelected)
{
    CIntList options;
    // Text indices of the options to kill, to keep the governor and to do nothing, from their
    // places in BOX_KEYS.
    for (int nIndex : {9, 10, 11}) options.push_back(nIndex);
    CPerson* pGovernor = AddPerson(31, 3, 2);
    CDDDlgCapturedCity question(pGovernor, options);
    EXPECT_EQ(question.GetDialogID(), DIALOG_ID_CAPTURED_CITY);
    EXPECT_EQ(question.m_pCancelButton, nullptr);
    EXPECT_EQ(question.GetOptionCount(), 3);
    EXPECT_EQ(question.m_nLeaderId, 31);
    EXPECT_NE(question.GetSprite(CDDDlgCapturedCity::PORTRAIT_ID), nullptr);
    EXPECT_EQ(Keys(question.GetKeys()), std::vector<std::string>{CDDDlgCapturedCity::QUESTION_KEY});
    // Neither the letter n nor Escape (27) closes the question. It has no cancel button, so an
    // answer must be given.
    Run(question, {Char(u'n'), {MSG_KEYDOWN, 0, 0, 27}});
    EXPECT_FALSE(question.IsClosing());
    const int x = 213 + 510 + 5, y = 171 + 295 + 5;
    Run(question, {Down(x, y), Up(x, y)});
    EXPECT_TRUE(question.IsClosing());
    EXPECT_TRUE(question.m_bOk);
    // Options are counted from 1, and the first is chosen from the start, so OK alone gives 1.
    EXPECT_EQ(question.m_nChosenOption, 1);

    // Without a governor the box still opens, with no portrait and -1 as the leader.
    CDDDlgCapturedCity empty(nullptr, options);
    EXPECT_EQ(empty.GetSprite(CDDDlgCapturedCity::PORTRAIT_ID), nullptr);
    EXPECT_EQ(empty.m_nLeaderId, -1);
}

TEST_F(BattleBoxesTest, CommandPanelPutsThePlayersSideLeftAndSelectsOnlyFriendlyArmies)
{
    CWorldArmy* pEnemy = AddArmy(21, 3, 200);
    CWorldArmy* pOwn = AddArmy(11, 1, 300);
    CWorldArmy* pAlly = AddArmy(12, 2, 100);
    // Side A is the enemy's: the player's side B goes left and its first army is chosen.
    CDDDlgWrldCommandBttle panel(CPt2i(213, 171), Clan(1), List({pEnemy}), List({pOwn, pAlly}), 5, nullptr, 77, 3);
    EXPECT_EQ(panel.GetDialogID(), DIALOG_ID_COMMAND_BATTLE);
    EXPECT_EQ(panel.m_nSelectedArmy, 11);
    // Finds the flag sprite of an army by id, so the checks do not depend on the order of the
    // lists.
    const auto flag = [&panel](int nArmy) { return panel.GetSprite(nArmy + CDDDlgWrldCommandBttle::FLAG_SPRITE_OFFSET); };
    // The left column is at x 60 and the right at x 270, and the armies of a side stand 90 pixels
    // apart. Army 11 is on the left although its list was passed second.
    EXPECT_EQ(CPt2i(flag(11)->GetX(), flag(11)->GetY()), CPt2i(213 + 60, 171 + 90));
    EXPECT_EQ(CPt2i(flag(12)->GetX(), flag(12)->GetY()), CPt2i(213 + 60, 171 + 180));
    EXPECT_EQ(CPt2i(flag(21)->GetX(), flag(21)->GetY()), CPt2i(213 + 270, 171 + 90));
    // Cell 1 of the flag picture marks the selected army and cell 0 the others.
    EXPECT_EQ(flag(11)->GetCol(), 1);
    EXPECT_EQ(BoxText(panel.GetText(11 + CDDDlgWrldCommandBttle::TROOPS_TEXT_OFFSET)), "300");
    EXPECT_EQ(BoxText(panel.GetText(11 + CDDDlgWrldCommandBttle::LEADERSHIP_VALUE_OFFSET)), "30");
    struct SClick {
        int nArmy;
        int nSelected;
    };
    // A press on the enemy's army 21 leaves 11 selected. The ally's army 12 can be selected, and
    // the last press goes back to 11.
    for (const SClick& c : {SClick{21, 11}, SClick{12, 12}, SClick{11, 11}}) {
        // Selecting needs the press only. The point is taken from the sprite's own place, so it
        // stays inside the flag if the layout moves.
        Run(panel, {Down(flag(c.nArmy)->GetX() + 10, flag(c.nArmy)->GetY() + 15)});
        EXPECT_EQ(panel.m_nSelectedArmy, c.nSelected) << c.nArmy;
        EXPECT_EQ(flag(c.nSelected)->GetCol(), 1) << c.nArmy;
        // Checks that the mark moved: exactly one of the three flags may show cell 1.
        for (int nOther : {11, 12, 21}) {
            if (nOther != c.nSelected) {
                EXPECT_EQ(flag(nOther)->GetCol(), 0) << c.nArmy << " " << nOther;
            }
        }
    }
    // Without a castle the owner's leader stays.
    EXPECT_EQ(panel.m_nLeaderId, 77);
    // Choosing an army is not an answer, so the panel must still be open.
    EXPECT_FALSE(panel.IsClosing());
}

TEST_F(BattleBoxesTest, CommandPanelTakesTheLeaderOfAnArmyOfTheCastlesClan)
{
    CWorldArmy* pOwn = AddArmy(11, 1, 300);
    CWorldArmy* pAlly = AddArmy(12, 2, 100);
    CWorldArmy* pEnemy = AddArmy(21, 3, 200);
    // The castle belongs to clan 2 while the army selected first belongs to clan 1, so the leader
    // passed in, 77, is kept.
    CDDDlgWrldCommandBttle panel(CPt2i(213, 171), Clan(1), List({pOwn, pAlly}), List({pEnemy}), 5, Castle(2), 77, 3);
    EXPECT_EQ(panel.m_nLeaderId, 77) << "the first army is not of the castle's clan";
    const CDDSprite* pAllyFlag = panel.GetSprite(12 + CDDDlgWrldCommandBttle::FLAG_SPRITE_OFFSET);
    Run(panel, {Down(pAllyFlag->GetX() + 10, pAllyFlag->GetY() + 15)});
    // Army 12 is of the castle's clan, so selecting it replaces 77 with its own leader, 1000 + 12.
    EXPECT_EQ(panel.m_nLeaderId, 1012);
    // When the army selected at the start is already of the castle's clan, its leader is taken at
    // once, without a press.
    CDDDlgWrldCommandBttle atHome(CPt2i(213, 171), Clan(1), List({pOwn}), List({pEnemy}), 5, Castle(1), 77, 3);
    EXPECT_EQ(atHome.m_nLeaderId, 1011);
}

TEST_F(BattleBoxesTest, CommandPanelAnswersByKeyOrButton)
{
    const SAnswerCase cases[] = {
        {"Y commands", {Char(u'Y')}, true, true},
        {"N declines and closes", {Char(u'N')}, true, false},
        {"OK commands", {Down(213 + 458, 171 + 313), Up(213 + 458, 171 + 313)}, true, true},
        {"cancel declines", {Down(213 + 538, 171 + 313), Up(213 + 538, 171 + 313)}, true, false},
        {"a press beside both", {Down(300, 300), Up(300, 300)}, false, false},
    };
    CWorldArmy* pOwn = AddArmy(11, 1, 300);
    // A new panel is built for each case, because the answer and the closing state stay with a
    // panel once given.
    for (const SAnswerCase& c : cases) {
        CDDDlgWrldCommandBttle panel(CPt2i(213, 171), Clan(1), List({pOwn}), CWorldArmyList(), 5, nullptr, -1, 3);
        Run(panel, c.script);
        EXPECT_EQ(panel.IsClosing(), c.bClosed) << c.pszName;
        // Declining and not answering both leave the flag at 0, so the closing state is needed to
        // tell them apart.
        EXPECT_EQ(panel.m_bAnswerYes != 0, c.bYes) << c.pszName;
    }
}

TEST_F(BattleBoxesTest, SuccessorPanelsStandBesideTheirOptionsAndThePortraitOpensTheSheet)
{
    CPersonList children;
    std::vector<const CTextBlock*> names;
    CUIntMap childCounts, married;
    for (int i = 0; i < 4; ++i) {
        CPerson* pChild = AddPerson(201 + i, 1, 4);
        // Only the second child gets a title rank, so stars must appear on his panel and on no
        // other.
        if (i == 1) pChild->m_Reward.SetTitleRank(7);
        children.Add(pChild);
        // The same text serves as every name, as the names are not compared here. The pointers
        // belong to the global text manager.
        names.push_back(GAME_GetTextManager()->GetTextBlock(1));
        // The number of children is kept by person id and equals i, so the four panels show
        // different numbers.
        childCounts.Set(201 + i, i);
    }
    // The others have no entry and count as single.
    married.Set(202, 1);
    // Option buttons 20 pixels high: the rows 75 apart, each panel's portrait 5 under its button.
    ASSERT_TRUE(WritePicture(GamePath(CDDDlgMessageWithOptions::OPTION_PICTURE), 208, 20, 0x00406040));
    CDDDlgSuccessorSel dialog(children, &m_Data, names, "LOCALTEXT_VRS_CMPGNEND_RULERS_CHILD_AGE", "", childCounts,
                              married);
    EXPECT_EQ(dialog.GetDialogID(), DIALOG_ID_MESSAGE_WITH_OPTIONS);
    EXPECT_EQ(dialog.GetOptionCount(), 4);
    struct SPanel {
        int nPerson;
        CPt2i pt;
        bool bStars;
        const char* pszMarried;
        const char* pszChildren;
    };
    // Three panels fit in a column, 75 pixels apart at 105, 180 and 255. The fourth starts the
    // next column at x 369 and returns to y 105.
    const SPanel panels[] = {
        {201, {101, 105}, false, "LOCALTEXT_VRS_CMPGNEND_RULERS_CHILD_SINGLE", " 0"},
        {202, {101, 180}, true, "LOCALTEXT_VRS_CMPGNEND_RULERS_CHILD_MARRY", " 1"},
        {203, {101, 255}, false, "LOCALTEXT_VRS_CMPGNEND_RULERS_CHILD_SINGLE", " 2"},
        {204, {369, 105}, false, "LOCALTEXT_VRS_CMPGNEND_RULERS_CHILD_SINGLE", " 3"},
    };
    for (const SPanel& p : panels) {
        const CDDSprite* pPortrait = dialog.GetSprite(p.nPerson + CDDDlgSuccessorSel::PORTRAIT_OFFSET);
        ASSERT_NE(pPortrait, nullptr) << p.nPerson;
        EXPECT_EQ(CPt2i(pPortrait->GetX() - 213, pPortrait->GetY() - 171), p.pt) << p.nPerson;
        const CDDSprite* pStars = dialog.GetSprite(p.nPerson + CDDDlgSuccessorSel::STARS_OFFSET);
        EXPECT_EQ(pStars != nullptr, p.bStars) << p.nPerson;
        if (pStars) {
            // The row is the rank minus one and stops at the last cell: rank 7 would be row 6 but
            // shows row 4.
            EXPECT_EQ(pStars->GetRow(), 4) << "rank 7 shows the fifth cell, the stars' cells one under the other";
        }
        EXPECT_EQ(BoxText(dialog.GetText(p.nPerson + CDDDlgSuccessorSel::MARRIED_VALUE_OFFSET)), p.pszMarried);
        EXPECT_EQ(BoxText(dialog.GetText(p.nPerson + CDDDlgSuccessorSel::CHILDREN_VALUE_OFFSET)), p.pszChildren);
        // Born in 1530 with the campaign in 1560 gives 30. The value starts with a space, as the
        // children's number does.
        EXPECT_EQ(BoxText(dialog.GetText(p.nPerson + CDDDlgSuccessorSel::AGE_VALUE_OFFSET)), " 30");
    }
    // The fourth panel's row is the fourth option's row.
    EXPECT_EQ(dialog.GetSprite(CDDDlgMessageWithOptions::OptionSpriteID(4))->GetY(), 251);
    const int nSelected = dialog.m_nSelectedOption;
    // A right press on the frame, away from the portraits, must neither open a sheet nor change
    // the chosen option.
    Run(dialog, {{MSG_RBUTTONDOWN, 213 + 5, 171 + 5, 0}});
    EXPECT_EQ(dialog.GetChild(), nullptr);
    EXPECT_EQ(dialog.m_nSelectedOption, nSelected);
    // This point lies on the fourth child's portrait: 379 is right of its left edge 369, and 110
    // is below its top 105.
    Run(dialog, {{MSG_RBUTTONDOWN, 213 + 369 + 10, 171 + 100 + 10, 0}});
    ASSERT_NE(dialog.GetChild(), nullptr);
    EXPECT_EQ(dialog.GetChild()->GetDialogID(), 37);
    // The suffix goes before the extension. A path with nothing before the extension has no mini
    // picture and gives an empty string.
    EXPECT_EQ(CDDDlgSuccessorSel::MiniPortraitPath("images\\a.bmp"), "images\\aMini.bmp");
    EXPECT_EQ(CDDDlgSuccessorSel::MiniPortraitPath(".bmp"), "");
}

TEST_F(BattleBoxesTest, DivisionBoxShowsTheOrderIconAndZeroFiguresWithoutUnits)
{
    struct SOrder {
        int nType;
        int nSet;
    };
    // The type is compared as a whole, not bit by bit: 3 contains both 1 and 2 but gives neither
    // 19 nor 20. It gets 22, the same set as type 0.
    const SOrder orders[] = {{1, 19}, {2, 20}, {3, 22}, {16, 18}, {64, 23}, {128, 21}, {256, 24}, {512, 22},
                             {65536, 25}, {0, 22}};
    for (const SOrder& o : orders) EXPECT_EQ(CDlgBttlDivInfo::OrderIconSet(o.nType), o.nSet) << o.nType;

    CDivision division;
    division.m_nType = 16;
    // The unit knows its division, but the division has no units of its own, so the figures are
    // worked out over nothing. They must come out as zero, without dividing by the number of
    // units.
    CUnit unit;
    unit.m_pDivision = &division;
    CDlgBttlDivInfo box(unit);
    EXPECT_EQ(box.GetDialogID(), DIALOG_ID_CLICKABLE_IMAGE);
    const CDlgBttlDivInfo::SFigures& f = box.GetFigures();
    EXPECT_EQ(f.nMorale + f.nFatigue + f.nHitPoints + f.nUnits + f.nStrength, 0);
    EXPECT_EQ(f.dReadiness, 0.0);
    // Readiness is a floating-point number and is printed with six decimals, while the figures
    // beside it are whole numbers.
    EXPECT_EQ(BoxText(box.GetText(1006)), "0.000000");
    EXPECT_EQ(BoxText(box.GetText(1002)), "0");
    EXPECT_EQ(Keys(box.GetKeys()).size(), 6u);
    const CDDSprite* pIcon = box.GetSprite(CDlgBttlDivInfo::ORDER_SPRITE_ID);
    ASSERT_NE(pIcon, nullptr);
    // Type 16 picks set 18, as in the table above. Comparing the pointers proves that the sprite
    // uses the loaded set and not a copy.
    EXPECT_EQ(pIcon->GetImageSet(), box.GetImageSet(18));
    // The icon hangs on the portrait, so its place follows the portrait's.
    EXPECT_EQ(pIcon->GetParent(), box.GetSprite(CDlgBttlDivInfo::PORTRAIT_ID));

    // A unit without a division still gets a box, but the figure texts are not made at all, which
    // differs from the zeros above.
    CUnit stray;
    CDlgBttlDivInfo alone(stray);
    EXPECT_EQ(alone.GetText(1002), nullptr);
}

TEST_F(BattleBoxesTest, PopupHidesTheInterfaceSpriteUntilDeleted)
{
    ASSERT_TRUE(WritePicture(GamePath("images\\ifc.bmp"), 20, 20, 0x00FFFFFF));
    // The last argument of the popup decides what happens at its end: 1 shows the interface sprite
    // again, 0 leaves it hidden.
    for (uint8_t nRestore : {uint8_t(0), uint8_t(1)}) {
        // The sprite belongs to this dialog, which is declared before the popup and so outlives
        // it. The popup still needs the sprite when it is deleted.
        CDDDlgClickableImage owner("images\\ifc.bmp", CPt2i(0, 0));
        CDDSprite* pInterface = owner.NewSprite3("images\\ifc.bmp", 1, 1, 1, 1, 0, 0, 5, false);
        ASSERT_NE(pInterface, nullptr);
        auto pPopup = std::make_unique<CDlgBttlPopup>(nullptr, pInterface, "", "images\\ifc.bmp", CPt2i(750, 490),
                                                      CPt2i(5, 5), false, nRestore);
        EXPECT_TRUE(pInterface->IsHidden());
        // Deleting the popup is what restores the sprite, so the checks below have to come after
        // this line.
        pPopup.reset();
        EXPECT_EQ(pInterface->IsHidden(), nRestore == 0);
        // Whichever way the popup ends, the sprite must not be left with a visibility setting of
        // its own, or it would no longer follow its owner.
        EXPECT_FALSE(pInterface->GetKeepsOwnVisibility());
    }
}

TEST_F(BattleBoxesTest, RewardsShowTheOfficialsInOrderAndTurnPagesRound)
{
    CPersonList candidates;
    // Persons 3 and 5 have the same job 64, persons 1 and 8 share job 32, and person 6 has job 8,
    // which is not among those shown.
    const std::pair<int, int> people[] = {{1, 32}, {2, 16}, {3, 64}, {4, 1024}, {5, 64}, {6, 8}, {7, 0x4000},
                                          {8, 32}, {9, 256}, {10, 512}};
    for (const auto& [nId, nJob] : people) candidates.Add(AddPerson(nId, 1, nJob));
    // Person 1 is entered a second time, and the result must still name him once.
    candidates.Add(m_Data.m_PersonList.FindById(1));
    // The order follows the job, not the list: job 16 comes first, then 64, 0x4000, 256, 512, 1024
    // and last 32. For job 64 the later person, 5, replaces 3, whereas both with job 32 are kept,
    // in list order.
    EXPECT_EQ(CDDDlgPopularityReward::ChooseShown(candidates), (std::vector<int>{2, 5, 7, 9, 10, 4, 1, 8}));
    struct SPage {
        int nPage;
        int nPages;
        bool bNext;
        int nExpected;
    };
    // Pages count from 0 and turn round: forward from 2 of 3 gives 0, back from 0 gives 2. A
    // single page stays at 0 in both directions.
    for (const SPage& p : {SPage{0, 1, true, 0}, SPage{0, 1, false, 0}, SPage{2, 3, true, 0}, SPage{0, 3, false, 2},
                           SPage{1, 3, true, 2}})
        EXPECT_EQ(CDDDlgPopularityReward::TurnPage(p.nPage, p.nPages, p.bNext), p.nExpected) << p.nPage;
    struct SFund {
        int nRewards;
        int nMedals;
    };
    // The number of rewards becomes the number of medals up to ten, so 15 gives 10. The first case
    // divides whole numbers, 1099 / 100 = 10, and sits just at the limit; zero rewards give a
    // dialog without medals.
    for (const SFund& f : {SFund{1099 / 100, 10}, SFund{15, 10}, SFund{3, 3}, SFund{0, 0}}) {
        CDDDlgPopularityReward dialog(f.nRewards, candidates, &m_Data);
        EXPECT_EQ(dialog.GetMedalCount(), f.nMedals) << f.nRewards;
        EXPECT_EQ(dialog.GetDialogID(), DIALOG_ID_POPULARITY_REWARD);
        // Eight people are shown, but only six of them count towards the grid, and they fill no
        // second page.
        EXPECT_EQ(dialog.GetPages(), 1) << "six in the grid";
    }
}

TEST_F(BattleBoxesTest, ARewardGoesOncePerPersonAndNeverToTheHead)
{
    // The medal's picture has to exist before the dialog is built, and its size of 20 x 20 makes
    // (10, 10) the middle, where the drag below takes hold.
    ASSERT_TRUE(WritePicture(GamePath("images\\wrld\\wrld_icon_civilReward.bmp"), 20, 20, 0x0000A0FF));
    CPersonList candidates;
    // Job 16 makes this person the head of the clan, who must not be given a reward.
    CPerson* pHead = AddPerson(2, 1, 16);
    CPerson* pOfficial = AddPerson(8, 1, 32);
    candidates.Add(pHead);
    candidates.Add(pOfficial);
    // A reward costs 100, so 250 covers the two medals and leaves 150 after the first.
    Clan(1)->m_nGiftFund = 250;
    CDDDlgPopularityReward dialog(2, candidates, &m_Data);
    const int nPopularity = pOfficial->GetPopularity();
    // A portrait's sprite id is the person's id plus 1.
    const CDDSprite* pOfficialPortrait = dialog.GetSprite(8 + 1);
    const CDDSprite* pHeadPortrait = dialog.GetSprite(2 + 1);
    ASSERT_NE(pOfficialPortrait, nullptr);
    ASSERT_NE(pHeadPortrait, nullptr);
    const CPt2i onOfficial(pOfficialPortrait->GetX() + 30, pOfficialPortrait->GetY() + 40);
    const CPt2i onHead(pHeadPortrait->GetX() + 30, pHeadPortrait->GetY() + 40);
    // Drags a medal by its middle to a point and tells whether it ended where it began. True means
    // the drop was refused and the medal went back; false means it was used. The start is kept in
    // a variable because the sprite's own position changes on the way.
    const auto drag = [&dialog](int nMedal, const CPt2i& to) {
        const CDDSprite* pMedal = dialog.GetSprite(CDDDlgPopularityReward::FIRST_MEDAL_ID + nMedal);
        const CPt2i from(pMedal->GetX() + 10, pMedal->GetY() + 10);
        Run(dialog, {Down(from.x, from.y), Move(to.x, to.y), Up(to.x, to.y)});
        return CPt2i(pMedal->GetX() + 10, pMedal->GetY() + 10) == from;
    };
    EXPECT_FALSE(drag(0, onOfficial)) << "the medal is used";
    // The reward takes effect at the drop, without a further question: popularity rises by 100,
    // the fund falls by 100 and one medal is gone.
    EXPECT_EQ(pOfficial->GetPopularity(), nPopularity + 100);
    EXPECT_EQ(Clan(1)->m_nGiftFund, 150);
    EXPECT_EQ(dialog.GetMedalCount(), 1);
    struct SDrop {
        CPt2i to;
        const char* pszKey;
    };
    // The second medal is tried first on the official who already has one, then on the head. Both
    // refusals give it back, so the same medal serves for both drops.
    for (const SDrop& d : {SDrop{onOfficial, "LOCALTEXT_CIVILREWARD_TO_ONLY_ONE"},
                           SDrop{onHead, "LOCALTEXT_CIVILREWARD_TO_SELF"}}) {
        EXPECT_TRUE(drag(1, d.to)) << d.pszKey << ": the medal goes back";
        ASSERT_NE(dialog.GetChild(), nullptr) << d.pszKey;
        // The refusal is shown in a child box. It is cast to the box type to reach its text key,
        // which tells the two reasons apart.
        const auto* pBox = dynamic_cast<const CDDDlgClickableImage*>(dialog.GetChild());
        ASSERT_NE(pBox, nullptr);
        EXPECT_EQ(pBox->m_strTextKey, d.pszKey);
        Run(*dialog.GetChild(), {Down(5, 5), Up(5, 5)});
        // The box is removed before the next drag, so that the input reaches the reward dialog and
        // the next check cannot find the old box.
        dialog.SetChildDialog(nullptr);
    }
    // After two refusals neither the fund nor the number of medals may have changed.
    EXPECT_EQ(Clan(1)->m_nGiftFund, 150);
    EXPECT_EQ(dialog.GetMedalCount(), 1);
}


// The officials show their stars and family marks only: an official of high standing with a troop kind of his
// own shows no division icon on the shown page.
TEST_F(BattleBoxesTest, RewardPortraitsShowNoDivisionIcon)
{
    CPersonList candidates;
    CPerson* pOfficial = AddPerson(8, 1, 32);
    // A high standing together with a unit type is what could bring up a division icon, so both
    // are set here.
    pOfficial->m_nStanding = 250;
    pOfficial->m_nUnitType = 1;
    candidates.Add(pOfficial);
    CDDDlgPopularityReward dialog(1, candidates, &m_Data);
    const CDDSprite* pPortrait = dialog.GetSprite(8 + 1);
    ASSERT_NE(pPortrait, nullptr);
    EXPECT_FALSE(pPortrait->IsHidden());
    // Each person has ten sprite ids for his icons, so those of person 8 start 80 above the base,
    // and the grade constant picks the one for the division.
    const CDDSprite* pIcon = dialog.GetSprite(CDDDlgPopularityReward::ICON_SPRITE_BASE + 10 * 8 + PORTRAIT_ICON_GRADE);
    // The sprite may be missing or merely hidden; both mean that the icon is not seen.
    EXPECT_TRUE(pIcon == nullptr || pIcon->IsHidden());
}

TEST_F(BattleBoxesTest, AMedalOnAPortraitsStarRewardsHimAndHisStarsAreShownAnew)
{
    ASSERT_TRUE(WritePicture(GamePath("images\\wrld\\wrld_icon_civilReward.bmp"), 20, 20, 0x0000A0FF));
    // Five star cells of 12 x 12 stand one under the other, so the cell's row tells how many stars
    // are shown.
    ASSERT_TRUE(WritePicture(GamePath("images\\cmn\\cmn_icon_GoldRewardStar.bmp"), 12, 60, 0x0000C0C0));
    CPersonList candidates;
    CPerson* pOfficial = AddPerson(8, 1, 32);
    pOfficial->m_Reward.SetTitleRank(1);
    candidates.Add(pOfficial);
    // Exactly enough for the one medal.
    Clan(1)->m_nGiftFund = 100;
    CDDDlgPopularityReward dialog(1, candidates, &m_Data);
    const int nStarsId = CDDDlgPopularityReward::ICON_SPRITE_BASE + 10 * 8;
    const CDDSprite* pStars = dialog.GetSprite(nStarsId);
    ASSERT_NE(pStars, nullptr);
    // Rank 1 shows row 0, the first cell.
    EXPECT_EQ(pStars->GetRow(), 0);
    // His rank rose meanwhile; the medal lands on the middle of his star.
    pOfficial->m_Reward.SetTitleRank(3);
    const int nPopularity = pOfficial->GetPopularity();
    const CDDSprite* pMedal = dialog.GetSprite(CDDDlgPopularityReward::FIRST_MEDAL_ID);
    // Half of 12 is 6, so the drop point is the middle of the star. The star lies over the
    // portrait and takes the hit there, and the dialog still has to find the person it belongs to.
    const CPt2i from(pMedal->GetX() + 10, pMedal->GetY() + 10), to(pStars->GetX() + 6, pStars->GetY() + 6);
    Run(dialog, {Down(from.x, from.y), Move(to.x, to.y), Up(to.x, to.y)});
    EXPECT_EQ(pOfficial->GetPopularity(), nPopularity + 100) << "the star is the portrait";
    EXPECT_EQ(dialog.GetMedalCount(), 0);
    // Rank 3 shows row 2. The rank was changed behind the dialog's back, so the new row proves
    // that the reward made it read the rank again. The same sprite is used on, which keeps the
    // pointer valid.
    EXPECT_EQ(pStars->GetRow(), 2) << "three stars";
    EXPECT_FALSE(pStars->IsHidden());
}

} // namespace
