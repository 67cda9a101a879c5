// Tests of the world's event boxes: what each shows of the campaign, the keys it chooses, what it leaves
// out when its objects are gone, and the answers of the questions.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/DDSprite.h"
#include "Engine/LocalTextManager.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Job.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Campaign/UnitFactors.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Dialogs/DlgAINinjaMissionResult.h"
#include "MainCode/Dialogs/DlgBreakTreaty.h"
#include "MainCode/Dialogs/DlgCapitalMoved.h"
#include "MainCode/Dialogs/DlgCastleTakenTactic.h"
#include "MainCode/Dialogs/DlgComingOfAge.h"
#include "MainCode/Dialogs/DlgConfirmDevAbility.h"
#include "MainCode/Dialogs/DlgConfirmNationJoinPlayer.h"
#include "MainCode/Dialogs/DlgConfirmRaiseMaxInventory.h"
#include "MainCode/Dialogs/DlgConfirmSpecialItem.h"
#include "MainCode/Dialogs/DlgConfirmTacticAbility.h"
#include "MainCode/Dialogs/DlgDeclarationOfWar.h"
#include "MainCode/Dialogs/DlgMarriageProposal.h"
#include "MainCode/Dialogs/DlgNationColorChange.h"
#include "MainCode/Dialogs/DlgNationElimination.h"
#include "MainCode/Dialogs/DlgNewNation.h"
#include "MainCode/Dialogs/DlgNonVendorVisitor.h"
#include "MainCode/Dialogs/DlgRebellion.h"
#include "MainCode/Dialogs/DlgSpecialItemEvent.h"
#include "MainCode/Dialogs/DlgStrongestNations.h"
#include "MainCode/Dialogs/DlgTacticAbilityFailure.h"
#include "MainCode/Persons/NationRelationEvent.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/SpecialItem.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/Portraits.h"
#include "Math/RandStream.h"
#include "System/Log.h"
#include "DialogFixture.h"

namespace {

using Keys = std::vector<std::string>;

// A campaign of clans 1..n (colour = id, flag = id) each with one castle of the clan's id x 10, and the
// flag pictures of two cells: flag 62's are 40 pixels wide, every other's 30, so that a sprite's width tells
// which it shows.
class EventBoxesTest : public CDialogTest {
protected:
    // The flag pictures go to disk first so that boxes built later can load them. A failed ASSERT
    // here ends SetUp and gtest skips the test body, but TearDown still runs, with no campaign
    // made yet; resetting an empty pointer is harmless.
    void SetUp() override
    {
        CDialogTest::SetUp();
        // Clans 1 to 8 have a flag picture of their own, and 62 is the one shown for a missing
        // flag. A test that measures a flag's width has to use one of these numbers.
        for (int nFlag : {1, 2, 3, 4, 5, 6, 7, 8, 62}) {
            char szPath[96];
            std::snprintf(szPath, sizeof szPath, "images/cmn/nationflags/cmn_btn_NationFlag%.3d.bmp", nFlag);
            // The file holds two cells side by side, so a sprite shows half its width: 80 / 2 = 40
            // for flag 62 and 60 / 2 = 30 for the others.
            ASSERT_TRUE(WritePicture(szPath, nFlag == 62 ? 80 : 60, 20, 0x00203040));
        }
        m_pCampaign = std::make_unique<CCampaignData>();
        // Opened under the same name that LogText reads back; tests that look for a logged
        // complaint depend on it.
        LOG_Open("result.txt");
    }
    // Runs after the test body, so boxes that are locals of the test are gone before the campaign
    // they were built from.
    void TearDown() override
    {
        LOG_Close();
        m_pCampaign.reset();
        // The text manager is global: without this the keys given to UseTexts would still be known
        // in the next test, which may expect a box to take its keys without any look-up.
        GAME_SetTextManager(nullptr, nullptr);
        CDialogTest::TearDown();
    }
    // Adds a clan without castles, capital or ruler; a test that needs them adds them afterwards.
    // The clan lives on the heap and the list stores its pointer, so the returned reference stays
    // good when further clans are added.
    CNation& AddClan(int nId, int nStrength = 0)
    {
        auto* pClan = new CNation;
        pClan->m_nId = nId;
        // Wraps at 18: clan 5 gets colour 5, while a clan 18 would get colour 0.
        pClan->m_nColourId = nId % 18;
        pClan->m_nFlagNumber = nId;
        pClan->m_pCampaign = m_pCampaign.get();
        // The strength that the strongest-clans list and the new-clan box are tested with. The
        // marriage box ranks by another array, m_anBlendedStrength, which its test fills itself.
        pClan->m_Assessment.m_anCastleStrength[5] = nStrength;
        m_pCampaign->m_NationList.Add(pClan);
        return *pClan;
    }
    // A castle of the clan (id clan id x 10 + n), its capital when it is the first.
    CCastle& AddCastle(CNation& clan, int nPopulation = 0)
    {
        auto* pCastle = new CCastle;
        // Uses the number of castles before this one is added: clan 3's first castle is 30, its
        // second 31. With more than ten castles the ids would run into the next clan's, as clan
        // 2's eleventh would be 30 too.
        pCastle->m_nId = clan.m_nId * 10 + static_cast<int>(clan.m_Castles.size());
        pCastle->m_nNationId = clan.m_nId;
        pCastle->m_pNation = &clan;
        pCastle->m_Resource.m_nPopulation = nPopulation;
        // The same pointer goes into the campaign's list and the clan's, so a castle is reachable
        // both by its id and through its owner.
        m_pCampaign->m_CastleList.Add(pCastle);
        clan.m_Castles.Add(pCastle);
        // Relies on a new clan having the capital id -1. A later castle leaves the capital as it
        // is, and so does a capital id a test has set by hand.
        if (clan.m_nCapitalId == -1) clan.m_nCapitalId = pCastle->m_nId;
        return *pCastle;
    }
    // A person of the clan living in its capital.
    CPerson& AddPerson(int nId, CNation& clan, bool bMale = true)
    {
        CPerson* pPerson = m_pCampaign->CreateNewPerson(nId);
        pPerson->m_nNationId = clan.m_nId;
        pPerson->m_bMale = bMale ? 1 : 0;
        // A clan without a capital gets its first castle here, so adding a person can also raise
        // the clan's castle count from 0 to 1. A second person of that clan finds this castle as
        // the capital and adds none.
        pPerson->m_pCastle = clan.GetCapital() ? clan.GetCapital() : &AddCastle(clan);
        return *pPerson;
    }
    // Local texts that know the keys (each its own block, from index 1 on).
    static void UseTexts(const Keys& keys)
    {
        // The block numbers start at 1, so the second key given has block 2, and the manager needs
        // one block more than there are keys: two keys give blocks 0 to 2. A box that asks for a
        // key not in the map leaves the text out and logs the key. Tests that never call this run
        // without a text manager, and their boxes record the keys unchecked.
        auto pKeys = std::make_unique<CStrToIntMap>();
        for (size_t i = 0; i < keys.size(); ++i) pKeys->Set(keys[i].c_str(), static_cast<int>(i) + 1);
        GAME_SetTextManager(std::make_unique<CLocalTextManager>(static_cast<int>(keys.size()) + 1), std::move(pKeys));
    }
    // Measures from the box's own corner, so an expected place does not depend on where the box
    // stands on the screen. A missing text gives (-9, -9), which makes a comparison fail instead
    // of crashing, and lets the duel test expect -9 for a line left out.
    static CPt2i At(const CDDDialog& box, int nTextID)
    {
        const CTextBlock* pText = box.GetText(nTextID);
        return pText ? CPt2i(pText->GetX() - box.GetRect().left, pText->GetY() - box.GetRect().top) : CPt2i(-9, -9);
    }
    // Closes the log first so that everything written has reached the file, then reads it and
    // opens the log again, because the test and TearDown go on using it.
    static std::string LogText()
    {
        LOG_Close();
        std::ifstream in("result.txt");
        std::ostringstream text;
        text << in.rdbuf();
        LOG_Open("result.txt");
        return text.str();
    }
    // Narrows each UTF-16 unit to one char, which is right for the ASCII names and figures used
    // here. A missing block and a block without text both give "", so a test that must tell them
    // apart asks GetText itself.
    static std::string Text(const CDDDialog& box, int nTextID)
    {
        const CTextBlock* pText = box.GetText(nTextID);
        const char16_t* psz = pText ? pText->GetText() : nullptr;
        std::string text;
        for (; psz && *psz; ++psz) text += static_cast<char>(*psz);
        return text;
    }
    // The width of one cell, not of the whole picture file. The answer -1 stands for a missing
    // sprite, which no expected width equals.
    static int Width(const CDDDialog& box, int nSpriteID)
    {
        const CDDSprite* pSprite = box.GetSprite(nSpriteID);
        return pSprite ? pSprite->GetWidth() : -1;
    }

    // Made anew for each test, so clans, castles and persons never carry over from one to another.
    std::unique_ptr<CCampaignData> m_pCampaign;
};

// Codes 21 to 38 are gone through one by one. Code 32 lies inside that range and still speaks the
// dislike line, while 39, just past the end, and -5 show that a code without a reason of its own
// does the same rather than yielding no text.
TEST_F(EventBoxesTest, DeclarationOfWarSpeaksTheReasonOfItsCodeAndUnknownCodesDislike)
{
    const std::string R = "LOCALTEXT_VRS_DOW_REASON_";
    const std::vector<std::pair<int, std::string>> cases = {
        {21, "I_DONT_LIKE_YOU"},     {22, "PERSONAL_REVENGE"},   {23, "RELIGION"},
        {24, "SELF_DEFENSE"},        {25, "ON_TO_TOKYO"},        {26, "TRESPASSING"},
        {27, "PLAYER_ACTION"},       {28, "FAILED_MARRIAGE"},    {29, "ALLY_CALL"},
        {30, "CHOOSE_BETWEEN_ALLIES"}, {31, "HELP_ALLY"},        {32, "I_DONT_LIKE_YOU"},
        {33, "AGAINST_BIGGEST_NATION"}, {34, "SHOGUN_CALL_JOINT_ATTACK"}, {35, "ALLY_CALL_JOINT_ATTACK"},
        {36, "REBEL"},               {37, "YOU_ARE_WEAK"},       {38, "YOU_ARE_A_WEAK_ALLY"},
        {39, "I_DONT_LIKE_YOU"},     {-5, "I_DONT_LIKE_YOU"},
    };
    AddClan(3);
    for (const auto& [nReason, key] : cases) {
        CNationRelationEvent event;
        event.m_nNationId1 = 3;
        // No clan 9 is in the campaign: the box needs the declaring clan, not the one war is
        // declared on.
        event.m_nNationId2 = 9;
        event.m_nReason = nReason;
        auto pBox = CDlgDeclarationOfWar::New(event, *m_pCampaign);
        ASSERT_TRUE(pBox);
        EXPECT_EQ(pBox->m_ShownKeys.At(CDlgDeclarationOfWar::REASON_TEXT_ID), R + key) << nReason;
        // The place is checked for every code, so a reason must not shift the text.
        EXPECT_EQ(At(*pBox, CDlgDeclarationOfWar::REASON_TEXT_ID), CPt2i(221, 152)) << nReason;
    }
}

TEST_F(EventBoxesTest, DeclarationOfWarFiguresBannerAndAGoneClan)
{
    CNation& clan = AddClan(3);
    // Set after AddClan, which gave it flag 3. The width test below tells the two apart: flag 3
    // would be 30 pixels wide, flag 62 is 40.
    clan.m_nFlagNumber = -1;
    // Seven times the default person factor.
    clan.m_Assessment.m_anCastleStrength[5] = static_cast<int>(7 * UNITS_GetDefaultPersonFactor());
    // The clan's economy as its assessment keeps it: its castles' food limits in hundreds.
    clan.m_Assessment.m_anFoodLimit[5] = 345;
    // These armies are on the stack and the clan's list merely points to them, so they must be
    // taken out again before the test ends.
    CWorldArmy armies[2];
    for (CWorldArmy& army : armies) clan.m_ArmyList.Add(&army);
    CNationRelationEvent event;
    event.m_nNationId1 = 3;
    event.m_nReason = 26;
    // The count is taken directly before the box is built. A draw made by a box would move on the
    // shared random sequence and change whatever is drawn after it.
    const int nDraws = MATH_GetRandomDrawCount();
    auto pBox = CDlgDeclarationOfWar::New(event, *m_pCampaign);
    ASSERT_TRUE(pBox);
    EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws) << "building a box draws nothing";
    EXPECT_EQ(pBox->GetDialogID(), DIALOG_ID_CLICKABLE_IMAGE);
    EXPECT_EQ(Text(*pBox, 4), "0") << "no castles, no cities";
    EXPECT_EQ(Text(*pBox, 6), "2") << "its own armies only";
    // The strength is shown in units of the default person factor: 7 x factor / factor = 7.
    EXPECT_EQ(Text(*pBox, 8), "7");
    EXPECT_EQ(Width(*pBox, 9), 40) << "a negative flag shows flag 62";
    EXPECT_EQ(At(*pBox, 10), CPt2i(457, 95));
    EXPECT_EQ(Text(*pBox, 10), "345") << "the economy as it is kept";
    // The argument false makes the list drop the pointers without deleting them; the armies are
    // stack objects and must not be passed to delete.
    clan.m_ArmyList.Clear(false);

    // Same event, with the declaring clan replaced by one that was never added. New answers with
    // null and names the missing clan in the log, so callers have to check for null.
    event.m_nNationId1 = 77;
    EXPECT_EQ(CDlgDeclarationOfWar::New(event, *m_pCampaign), nullptr) << "a clan gone: no box";
    EXPECT_NE(LogText().find("clan 77 is gone"), std::string::npos);
}

// Kind 3 is trade, 2 political and 1 military; 7 belongs to no treaty and gives no line. The list
// {3, 1} must come out as trade, then military, in the order of the list and not of the numbers.
TEST_F(EventBoxesTest, BreakTreatyLinesFollowTheListAndUnknownKindsLeaveAGap)
{
    struct SCase {
        std::vector<int> kinds;
        Keys keys;
    };
    const std::string B = "LOCALTEXT_VRS_WRLD_BREAK_TREATY";
    const SCase cases[] = {
        {{3, 1}, {B, B + "_TRADE", B + "_MILITARY"}},
        {{}, {B}},
        {{7, 2}, {B, B + "_POLITICAL"}},
    };
    const CNation& clan = AddClan(4);
    for (const SCase& c : cases) {
        CIntList kinds;
        for (int n : c.kinds) kinds.push_back(n);
        CDlgBreakTreaty box(clan, kinds);
        // The heading has the lowest id, so it comes first. Comparing the keys in id order proves
        // which lines are there and their sequence, but not their rows; those are measured after
        // the loop.
        EXPECT_EQ(box.m_ShownKeys.InIdOrder(), c.keys);
        EXPECT_NE(box.GetText(1), nullptr) << "the clan's name";
    }
    CIntList kinds;
    for (int n : {3, 1}) kinds.push_back(n);
    CDlgBreakTreaty box(clan, kinds);
    // Text 2 is the first treaty line and text 3 the second, so their distance is one row step.
    EXPECT_EQ(At(box, 3).y - At(box, 2).y, CDlgBreakTreaty::LINE_GAP);
    EXPECT_EQ(box.m_ShownKeys.At(2), B + "_TRADE");
}

// Clans 2 and 3 are equal at 80. The later one, 3, goes in front, then 2, then 1 with 50; clan 4
// with 20 is the one too many for a list of three.
TEST_F(EventBoxesTest, StrongestClansTakeTheLaterOfEqualsFirstAndDropTheWeakest)
{
    for (auto [nId, nStrength] : {std::pair{1, 50}, {2, 80}, {3, 80}, {4, 20}}) AddClan(nId, nStrength);
    CNationList strongest;
    m_pCampaign->m_NationList.KeepStrongest(3, strongest);
    std::vector<int> ids;
    for (const CNation* pClan : strongest) ids.push_back(pClan->m_nId);
    EXPECT_EQ(ids, (std::vector<int>{3, 2, 1}));

    CDlgStrongestNations box(strongest, CDlgStrongestNations::KIND_MILITARY);
    EXPECT_EQ(box.m_ShownKeys.InIdOrder(), Keys{"LOCALTEXT_VRS_WRLD_NATION_STRONGEST_MILITARY"});
    // Plate sprite = clan id, flag sprite = clan id + 501, name = clan id + 1; each row 30 + flag width lower.
    std::vector<int> ys;
    for (int nId : ids) {
        // ASSERT rather than EXPECT, because the sprites are dereferenced further down.
        ASSERT_NE(box.GetSprite(nId), nullptr) << nId;
        ASSERT_NE(box.GetSprite(nId + 501), nullptr) << nId;
        EXPECT_EQ(At(box, nId + 1).x, 75 + 30 + 20) << nId;
        ys.push_back(box.GetSprite(nId + 501)->GetY() - box.GetRect().top);
    }
    // The flags of clans 3, 2 and 1 are 30 wide, so a row is 30 + 30 = 60 lower than the one
    // before: 65, 125, 185.
    EXPECT_EQ(ys, (std::vector<int>{65, 125, 185}));
    EXPECT_EQ(box.GetSprite(4 + 501), nullptr);
    // Plates are kept under the clan's colour, which is worked out here as in AddClan, so the
    // number asked for is the dropped clan's 4.
    EXPECT_EQ(box.GetImageSet(4 % 18), nullptr) << "only the plates of the clans shown are loaded";
}

// The kind, the damage and the result are tested apart from the box. Success is worded by kind,
// and for castle damage also by the damage bits; a failure has one wording for castle missions and
// one for army missions. A kind outside both groups, such as 0x400, gives no key, whether it
// succeeded or failed.
TEST_F(EventBoxesTest, NinjaReportMessageByKindResultAndDamage)
{
    const std::string M = "LOCALTEXT_VRS_NINJA_MISSION_RESULT_AI_";
    struct SCase {
        uint32_t dwKind;
        uint32_t dwDamage;
        uint32_t dwResult;
        bool bCastleFound;
        std::string key; // "" none
    };
    // Some rows fix a rule of choice. Kind 0x1 | 0x8 speaks as a spy mission, so spying is looked
    // at before rumour. Damage 0x2000 | 0x4000 gives one message, not two. Castle damage without
    // any damage bit has none. An assassination names the governor on a great success and the
    // general on a plain one, and needs the castle to have been found.
    const SCase cases[] = {
        {0x40, 0, JOB_RESULTS_FAILURE, true, M + "ARMY_FAILURE"},
        {0x2, 0x2000 | 0x4000, JOB_RESULTS_SUCCESS, true, M + "CASTLE_DAMAGE_SUCCESS_INVENTORY_SUPPLIES"},
        {0x2, 0x0040, JOB_RESULTS_SUCCESS, true, M + "CASTLE_DAMAGE_SUCCESS_BUILDING"},
        {0x2, 0x40000, JOB_RESULTS_SUCCESS_CAUGHT, true, M + "CASTLE_DAMAGE_SUCCESS_INVENTORY_TEPPO"},
        {0x2, 0, JOB_RESULTS_SUCCESS, true, ""},
        {0x1, 0, JOB_RESULTS_GREAT_SUCCESS, true, M + "CASTLE_SPY_SUCCESS"},
        {0x8, 0, JOB_RESULTS_SUCCESS, true, M + "CASTLE_RUMOUR_SUCCESS"},
        {0x10, 0, JOB_RESULTS_GREAT_SUCCESS, true, M + "CASTLE_ASSASSINATION_SUCCESS_GOVERNOR"},
        {0x10, 0, JOB_RESULTS_SUCCESS, true, M + "CASTLE_ASSASSINATION_SUCCESS_GENERAL"},
        {0x10, 0, JOB_RESULTS_SUCCESS, false, ""},
        {0x20, 0, JOB_RESULTS_SUCCESS, true, M + "ARMY_DELAY_ARMY_SUCCESS"},
        {0x40, 0, JOB_RESULTS_SUCCESS, true, M + "ARMY_RUMOUR_SUCCESS"},
        {0x100, 0, JOB_RESULTS_SUCCESS, true, M + "ARMY_BURN_SUPPLIES_SUCCESS"},
        {0x200, 0, JOB_RESULTS_SUCCESS, true, M + "ARMY_ASSASSINATION_SUCCESS"},
        {0x1 | 0x8, 0, JOB_RESULTS_SUCCESS, true, M + "CASTLE_SPY_SUCCESS"},
        {0x8, 0, JOB_RESULTS_FAILURE_CAUGHT, true, M + "CASTLE_FAILURE"},
        {0x400, 0, JOB_RESULTS_SUCCESS, true, ""},
        {0x400, 0, JOB_RESULTS_FAILURE, true, ""},
    };
    for (const SCase& c : cases) {
        // Null means no message; it is turned into "" because comparing a std::string with a null
        // pointer is undefined.
        const char* pszKey = CDlgAINinjaMissionResult::ResultKey(c.dwKind, c.dwDamage, c.dwResult, c.bCastleFound);
        EXPECT_EQ(pszKey ? pszKey : "", c.key) << std::hex << c.dwKind << " " << c.dwDamage << " " << c.dwResult;
    }
}

// A failed mission can add up to two lines about the dead. The first line shown takes y 230 and a
// second one 270, 40 lower, so text 4 moves up to 230 when text 3 is absent.
TEST_F(EventBoxesTest, NinjaReportDuelLinesAndAGoneTarget)
{
    CNation& player = AddClan(9);
    // Made by hand and linked through the lists alone: its own clan id and clan pointer are not
    // set, and the clan has no capital. The report has to find the target by its id, 90.
    auto* pCastle = new CCastle;
    pCastle->m_nId = 90;
    m_pCampaign->m_CastleList.Add(pCastle);
    player.m_Castles.Add(pCastle);
    struct SCase {
        bool bKilledOne;
        int nDead;
        std::vector<std::pair<int, int>> lines; // text id, y
    };
    const SCase cases[] = {
        {false, 2, {{4, 230}}},
        {true, 1, {{3, 230}, {4, 270}}},
        {true, 0, {{3, 230}}},
        {false, 0, {}},
    };
    for (const SCase& c : cases) {
        // The last argument is the target's id, here the castle added above.
        CJob mission(5, NINJA_ACTION_CASTLE_SPY, 90);
        mission.m_dwResultType = JOB_RESULTS_FAILURE;
        mission.m_bAttackingNinjaKilled = c.bKilledOne;
        mission.m_nDefendingNinjasKilled = c.nDead;
        auto pBox = CDlgAINinjaMissionResult::New(mission, *m_pCampaign);
        ASSERT_TRUE(pBox);
        for (int nID : {3, 4}) {
            // Equals the y that At gives for a missing text, so lines that must be absent are
            // checked by the same comparison as those that must be present.
            int y = -9;
            for (const auto& [nLine, nY] : c.lines)
                if (nLine == nID) y = nY;
            EXPECT_EQ(At(*pBox, nID).y, y) << nID << " " << c.nDead;
        }
        EXPECT_EQ(pBox->m_ShownKeys.At(0), "LOCALTEXT_VRS_NINJA_MISSION_RESULT_AI_TARGET_CASTLE_LABEL");
    }
    // Being caught is not enough for the duel picture: a failure that was caught shows it, a
    // success that was caught does not.
    EXPECT_STREQ(CDlgAINinjaMissionResult::Background(JOB_RESULTS_FAILURE_CAUGHT),
                 CDlgAINinjaMissionResult::BACKGROUND_DUEL);
    EXPECT_STREQ(CDlgAINinjaMissionResult::Background(JOB_RESULTS_SUCCESS_CAUGHT),
                 CDlgAINinjaMissionResult::BACKGROUND_NO_DUEL);
    // A target gone meanwhile: the result still shows, without the target line.
    for (uint32_t dwKind : {NINJA_ACTION_CASTLE_RUMOUR, NINJA_ACTION_ARMY_DELAY}) {
        // No castle and no army has the id 4242. One kind aims at a castle and the other at an
        // army, so both searches are tried with nothing to find.
        CJob gone(5, dwKind, 4242);
        gone.m_dwResultType = JOB_RESULTS_SUCCESS;
        auto pBox = CDlgAINinjaMissionResult::New(gone, *m_pCampaign);
        ASSERT_TRUE(pBox) << dwKind;
        // Texts 0 and 1 make up the target line, label and name; both go, while the message in
        // text 2 stays.
        EXPECT_EQ(pBox->GetText(0), nullptr) << dwKind;
        EXPECT_EQ(pBox->GetText(1), nullptr) << dwKind;
        EXPECT_EQ(pBox->m_ShownKeys.At(2), dwKind == NINJA_ACTION_CASTLE_RUMOUR
                                               ? "LOCALTEXT_VRS_NINJA_MISSION_RESULT_AI_CASTLE_RUMOUR_SUCCESS"
                                               : "LOCALTEXT_VRS_NINJA_MISSION_RESULT_AI_ARMY_DELAY_ARMY_SUCCESS");
    }
}

TEST_F(EventBoxesTest, RebellionVoiceByExactKeyAndTheNewClansLabel)
{
    const std::string S = "sound\\dlg\\sfx_vrs_wrld_rebelliondlg_msg";
    // The last key holds the start of a joining key but equals none of them, so it falls back to
    // the plain file. The look-up therefore has to compare whole keys, not beginnings.
    const std::vector<std::pair<std::string, std::string>> voices = {
        {CDlgRebellion::KEY_JOIN_US, S + "_join_us.wav"},
        {CDlgRebellion::KEY_DEFECT_TO_ENEMY, S + "_defect_to_enemy.wav"},
        {CDlgRebellion::KEY_JOIN, S + "_join.wav"},
        {CDlgRebellion::KEY_DEFECT_TO_NEW, S + "_defect_to_new_nation.wav"},
        {CDlgRebellion::KEY_NEW, S + ".wav"},
        {"LOCALTEXT_VRS_WRLD_REBELLIONDLG_MSG_JOIN_U", S + ".wav"},
    };
    for (const auto& [key, file] : voices) EXPECT_EQ(CDlgRebellion::VoiceFile(key), file) << key;

    const std::string L = "LOCALTEXT_VRS_WRLD_REBELLIONDLG_";
    for (bool bJoined : {true, false}) {
        // A failed foundation: flag 62, colour 0, no name.
        CDlgRebellion box(nullptr, 3, 3, "Old", "Town", bJoined ? 4 : DLG_NO_FLAG, 0, "", bJoined, "",
                          CDlgRebellion::KEY_NEW);
        EXPECT_EQ(box.GetDialogID(), DIALOG_ID_REBELLION);
        EXPECT_EQ(box.m_ShownKeys.At(1005), L + (bJoined ? "NEW_CLAN_JOIN_LABEL" : "NEW_CLAN_LABEL"));
        // Flag 4 is 30 wide; with DLG_NO_FLAG the sprite is flag 62's, 40 wide.
        EXPECT_EQ(Width(box, 13), bJoined ? 30 : 40);
        // The voice is not asked for by hand: the box's own steps must have marked it as played by
        // the fifth one.
        for (int i = 0; i < 5; ++i) box.Action();
        EXPECT_TRUE(box.m_bVoicePlayed);
    }
}

TEST_F(EventBoxesTest, NewClanFiguresAndACapitalThatIsGone)
{
    // The percentage behaves as one point per 1000 of strength, cut at 100: 50001 gives 50, 100000
    // gives 100, and 2000000 stays at 100 rather than 2000. Strengths of 1 and 2 give 0.
    const std::vector<std::pair<int, int>> military = {{0, 0},        {1, 0},        {2, 0},
                                                       {50001, 50},   {100000, 100}, {2000000, 100}};
    for (const auto& [nStrength, nPercent] : military)
        EXPECT_EQ(CDlgNewNation::MilitaryPercent(nStrength), nPercent) << nStrength;

    // The box asks for more keys than these two. The others must be left out of m_ShownKeys and
    // named in the log.
    UseTexts({"LOCALTEXT_VRS_WRLD_NEWNATIONDLG_MAINDESC", "LOCALTEXT_VRS_WRLD_NEWNATIONDLG_REBELRULER_TITLE"});
    CNation& rebel = AddClan(5, 100000);
    rebel.m_strName = "Kesrith Hadrel"; // named after its founder, a name the look-up file does not hold
    CNation& old = AddClan(6, 0);
    auto* pCastle = new CCastle;
    pCastle->m_nId = 60;
    m_pCampaign->m_CastleList.Add(pCastle);
    old.m_Castles.Add(pCastle);
    // The clan owns castle 60 but its capital id names no castle. The count in text 21 is still 1,
    // while the capital's name stays empty.
    old.m_nCapitalId = 4242;
    CDlgNewNation box(rebel, old);
    EXPECT_EQ(box.GetDialogID(), DIALOG_ID_NEW_NATION);
    // The rebel clan's strength of 100000 passed through MilitaryPercent.
    EXPECT_EQ(Text(box, 13), "100");
    EXPECT_EQ(Text(box, 18), "0");
    EXPECT_EQ(Text(box, 16), "0");
    EXPECT_EQ(Text(box, 21), "1");
    EXPECT_EQ(Text(box, 22), "") << "no capital: an empty city name";
    EXPECT_EQ(Text(box, 5), "Kesrith Hadrel");
    // Only the two keys the texts know are shown; the others are logged.
    EXPECT_EQ(box.m_ShownKeys.InIdOrder(),
              (Keys{"LOCALTEXT_VRS_WRLD_NEWNATIONDLG_MAINDESC", "LOCALTEXT_VRS_WRLD_NEWNATIONDLG_REBELRULER_TITLE"}));
    EXPECT_NE(LogText().find("no text of the key LOCALTEXT_VRS_WRLD_NEWNATIONDLG_OLDNATIONDATA_TITLE"),
              std::string::npos);
    EXPECT_EQ(At(box, 19), CPt2i(379, 231));
}

// His clan's allies and her clan's enemy are looked up by id in the campaign's list, ranked and
// shown as banners. The two clans have no relation to each other, and the box then takes 50 as
// their friendliness.
TEST_F(EventBoxesTest, MarriageShowsTheFirstThreeAlliesAfterSortingAndFriendlinessOf50WithoutRelation)
{
    CNation& his = AddClan(1);
    CNation& hers = AddClan(2);
    // Five allies of his clan of strengths 10..50: the three strongest are listed, strongest first.
    for (int nId = 3; nId <= 7; ++nId) {
        // Clan n gets the strength 10 x n, so clans 7, 6 and 5 lead with 70, 60 and 50, and clans
        // 4 and 3 are left out.
        AddClan(nId).m_Assessment.m_anBlendedStrength[5] = nId * 10;
        his.m_MilitaryTreaties.Insert(nId);
    }
    // The set holds ids, so the enemy can be entered before clan 8 is added; it has to exist by
    // the time the box is built.
    hers.m_Enemies.Insert(8);
    AddClan(8);
    // Her clan's plate is his colour: her flag still shows over it.
    hers.m_nColourId = his.m_nColourId;
    ASSERT_TRUE(WritePicture(GamePath(DLG_PlatePath(his.m_nColourId)), 60, 20, 0x00808080));
    // Neither person is registered with the campaign. The box reaches their clans through
    // m_nNationId alone.
    CPerson man(false), woman(false);
    man.m_nId = 100;
    man.m_nNationId = 1;
    woman.m_nId = 101;
    woman.m_nNationId = 2;
    auto pBox = CDlgMarriageProposal::New(man, woman, 0, CDlgMarriageProposal::KEY_OFFER, *m_pCampaign);
    ASSERT_TRUE(pBox);
    CNationList allies;
    // Called directly because the banners in the box tell which clans were chosen but not their
    // order.
    CDlgMarriageProposal::Foremost(m_pCampaign->m_NationList, his, 16, allies);
    std::vector<int> ids;
    for (const CNation* pClan : allies) ids.push_back(pClan->m_nId);
    EXPECT_EQ(ids, (std::vector<int>{7, 6, 5}));
    // An ally's sprite id is the clan's id + 12: sprites 17, 18 and 19 must exist for clans 5 to
    // 7, and 15 and 16 for clans 3 and 4 must not.
    for (int nId = 3; nId <= 7; ++nId) EXPECT_EQ(pBox->GetSprite(nId + 12) != nullptr, nId >= 5) << nId;
    EXPECT_NE(pBox->GetSprite(8 + 1014), nullptr) << "her clan's enemy";
    EXPECT_EQ(pBox->m_nFriendliness, 50);
    EXPECT_EQ(Text(*pBox, 9), "50");
    EXPECT_EQ(Text(*pBox, 12), "0");
    EXPECT_EQ(At(*pBox, 11), CPt2i(84, 68)) << "his clan's castles";
    EXPECT_EQ(At(*pBox, 13), CPt2i(438, 68)) << "her clan's castles";
    for (int nId : {8, 9, 10, 11}) EXPECT_NE(pBox->GetSprite(nId), nullptr) << "own banners' sprite " << nId;
    ASSERT_NE(pBox->GetText(10), nullptr);
    // Measured on the screen, unlike At: 213 is the box's left edge and 30 the distance from it.
    // The question is the box's own text 10, so the usual question text of the confirm box must be
    // missing.
    EXPECT_EQ(pBox->GetText(10)->GetX(), 213 + 30) << "the question";
    EXPECT_EQ(pBox->GetText(CDDDlgConfirm::QUESTION_TEXT_ID), nullptr);

    // With her clan gone no box is made, and the log names both the clan and the person who led to
    // it.
    woman.m_nNationId = 4242;
    EXPECT_EQ(CDlgMarriageProposal::New(man, woman, 0, CDlgMarriageProposal::KEY_OFFER, *m_pCampaign), nullptr);
    EXPECT_NE(LogText().find("clan 4242 of person 101 not found"), std::string::npos);
}

TEST_F(EventBoxesTest, MarriageAnswersByKeyOrButton)
{
    // The buttons need pictures, for a click can only hit a sprite that has a size.
    ASSERT_TRUE(WriteButtonPicture("images/wrld/wrld_btn_ok_small.BMP", 60, 30, 0x00305030));
    ASSERT_TRUE(WriteButtonPicture("images/wrld/wrld_btn_cancel_small.BMP", 60, 30, 0x00303050));
    AddClan(1);
    CPerson man(false), woman(false);
    man.m_nNationId = woman.m_nNationId = 1;
    // Screen coordinates of a point 5 pixels inside each button: the box's corner (213, 171) plus
    // the button's place, so OK is hit at (648, 449) and cancel at (723, 449).
    const int okX = 213 + 430 + 5, cancelX = 213 + 505 + 5, y = 171 + 273 + 5;
    const SAnswerCase cases[] = {
        {"Y", {Char(u'Y')}, true, true},
        {"n", {Char(u'n')}, true, false},
        {"OK", {Down(okX, y), Up(okX, y)}, true, true},
        {"cancel", {Down(cancelX, y), Up(cancelX, y)}, true, false},
        {"released outside", {Down(okX, y), Up(5, 5)}, false, false},
    };
    for (const SAnswerCase& c : cases) {
        // A new box for each case, since an answer closes it and leaves its result behind.
        auto pBox = CDlgMarriageProposal::New(man, woman, 0, CDlgMarriageProposal::KEY_OFFER, *m_pCampaign);
        Run(*pBox, c.script);
        EXPECT_EQ(pBox->IsClosing(), c.bClosed) << c.pszName;
        EXPECT_EQ(pBox->m_bAnswerYes != 0, c.bYes) << c.pszName;
        // Column 0 is the raised cell. The press shows another one, so the button must come back
        // up even when the mouse is released outside it.
        EXPECT_EQ(pBox->GetSprite(0)->GetCol(), 0) << c.pszName << ": the button is raised";
    }
}

TEST_F(EventBoxesTest, AbilityQuestionsAnswerByKeyOrByTheButtonReleasedOn)
{
    ASSERT_TRUE(WriteButtonPicture("images/wrld/wrld_btn_ok_small.BMP", 60, 30, 0x00305030));
    ASSERT_TRUE(WriteButtonPicture("images/wrld/wrld_btn_cancel_small.BMP", 60, 30, 0x00303050));
    // These boxes have their buttons at other places than the marriage box: OK is hit at (671,
    // 484) and cancel at (751, 484).
    const int okX = 213 + 453 + 5, cancelX = 213 + 533 + 5, y = 171 + 308 + 5;
    // An answer by mouse needs press and release on the same button. Pressing OK and releasing on
    // cancel gives neither answer and leaves the box open.
    const SAnswerCase cases[] = {
        {"y", {Char(u'y')}, true, true},
        {"N", {Char(u'N')}, true, false},
        {"OK", {Down(okX, y), Up(okX, y)}, true, true},
        {"cancel", {Down(cancelX, y), Up(cancelX, y)}, true, false},
        {"OK pressed, released on cancel", {Down(okX, y), Up(cancelX, y)}, false, false},
        {"other keys", {Char(u'x'), Key(27)}, false, false},
    };
    // Lambdas without captures turn into plain function pointers, so three box types fit one list.
    // Every case gets a fresh box through the common base, and a further question box is tested by
    // adding one line here.
    std::vector<std::unique_ptr<CDlgAbilityQuestion> (*)()> makers = {
        [] { return std::unique_ptr<CDlgAbilityQuestion>(new CDlgConfirmTacticAbility()); },
        [] { return std::unique_ptr<CDlgAbilityQuestion>(new CDlgConfirmDevAbility()); },
        [] { return std::unique_ptr<CDlgAbilityQuestion>(new CDlgConfirmSpecialItem(nullptr, 10)); },
    };
    for (auto make : makers)
        for (const SAnswerCase& c : cases) {
            auto pBox = make();
            Run(*pBox, c.script);
            EXPECT_EQ(pBox->IsClosing(), c.bClosed) << pBox->GetDialogID() << " " << c.pszName;
            EXPECT_EQ(pBox->m_bAnswerYes != 0, c.bYes) << pBox->GetDialogID() << " " << c.pszName;
            // Both buttons are checked, since the press and the release may fall on different
            // ones.
            for (int nID : {pBox->GetOkButtonID(), pBox->GetCancelButtonID()})
                EXPECT_EQ(pBox->GetSprite(nID)->GetCol(), 0) << pBox->GetDialogID() << " " << c.pszName;
        }
}

TEST_F(EventBoxesTest, AbilityQuestionsWordingAndPlaces)
{
    CPerson ruler(false), general(false);
    // Job 16 makes the box speak the ruler's words; job 4 stands for someone who is not the ruler.
    ruler.m_nJob = 16;
    general.m_nJob = 4;
    EXPECT_STREQ(CDlgConfirmDevAbility::SpokenKey(&ruler), CDlgConfirmDevAbility::KEY_RULER);
    EXPECT_STREQ(CDlgConfirmDevAbility::SpokenKey(&general), CDlgConfirmDevAbility::KEY_NON_RULER);
    CDlgConfirmDevAbility dev(nullptr, &ruler, 300, 1200);
    EXPECT_EQ(dev.m_ShownKeys.At(2), CDlgConfirmDevAbility::KEY_RULER);
    EXPECT_EQ(Text(dev, 4), "300");
    EXPECT_EQ(Text(dev, 6), "1200");

    CDlgConfirmRaiseMaxInventory raise("", "", "LOCALTEXT_RAISE", nullptr, 2, 50, 10);
    EXPECT_EQ(At(raise, 0), CPt2i(134, 54))
        << "no question position: inside the talk bubble";
    EXPECT_EQ(raise.GetDialogID(), DIALOG_ID_CONFIRM_RAISE_MAX_INVENTORY);
    // Kinds 0 and 4 are troop icons and 5 is the supply icon; 6 and -1, just outside the range,
    // must give null instead of reading past a table.
    const std::vector<std::pair<int, const char*>> icons = {
        {0, "images\\wrld\\wrld_icon_symbol_Hinfantry.BMP"}, {4, "images\\wrld\\wrld_icon_symbol_rifle.BMP"},
        {5, CDlgConfirmRaiseMaxInventory::SUPPLY_ICON},      {6, nullptr},
        {-1, nullptr}};
    for (const auto& [nKind, pszIcon] : icons) {
        const char* psz = CDlgConfirmRaiseMaxInventory::KindIcon(nKind);
        // A null icon becomes "-", because building a std::string from a null pointer is
        // undefined.
        EXPECT_EQ(std::string(psz ? psz : "-"), std::string(pszIcon ? pszIcon : "-")) << nKind;
    }
}

// The message depends on whether the clan that lost its capital is the player's, here clan 2. The
// other texts are the same four titles in both cases.
TEST_F(EventBoxesTest, CapitalMovedSpeaksToThePlayerOnlyForHisOwnClanAndShowsBothClans)
{
    const Keys keys = {CDlgCapitalMoved::KEY_PLAYER, CDlgCapitalMoved::KEY_OTHER,
                       "LOCALTEXT_VRS_WRLD_CAPITALMOVEDDLG_CONQUEREDNATION_TITLE",
                       "LOCALTEXT_VRS_WRLD_CAPITALMOVEDDLG_OLDCAPITAL_TITLE",
                       "LOCALTEXT_VRS_WRLD_CAPITALMOVEDDLG_NEWCAPITAL_TITLE",
                       "LOCALTEXT_VRS_WRLD_CAPITALMOVEDDLG_CONQUERINGNATION_TITLE"};
    // All six keys are made known; a box would otherwise leave an unknown title out and the
    // comparison below would fail.
    UseTexts(keys);
    m_pCampaign->m_nPlayerNationID = 2;
    CNation& player = AddClan(2);
    CNation& other = AddClan(3);
    CNation& winner = AddClan(4);
    const std::vector<std::pair<CNation*, std::string>> cases = {{&player, keys[0]}, {&other, keys[1]}};
    for (const auto& [pLost, key] : cases) {
        // The first castle becomes the capital by AddCastle, so the one taken really is the old
        // capital: 20 and 21 for clan 2, 30 and 31 for clan 3.
        CCastle& taken = AddCastle(*pLost);
        CCastle& next = AddCastle(*pLost);
        CDlgCapitalMoved box(taken, next, *pLost, &winner);
        EXPECT_EQ(box.GetDialogID(), DIALOG_ID_CAPITAL_MOVED);
        EXPECT_EQ(box.m_ShownKeys.InIdOrder(), (Keys{key, keys[2], keys[3], keys[4], keys[5]})) << pLost->m_nId;
        EXPECT_EQ(box.m_nTakenCastleId, taken.m_nId);
        EXPECT_EQ(box.m_nNewCapitalId, next.m_nId);
        EXPECT_EQ(Width(box, 2), 30) << "the conquered clan's flag";
        EXPECT_EQ(Width(box, 4), 30) << "the conqueror's flag";
    }
    // A conqueror gone by now: its row keeps its title, without name or banner.
    CDlgCapitalMoved gone(*other.GetCapital(), *other.GetCapital(), other, nullptr);
    EXPECT_EQ(gone.m_nWinnerClanId, -1);
    EXPECT_EQ(Text(gone, 8), "");
    EXPECT_EQ(gone.GetSprite(4), nullptr);
}

TEST_F(EventBoxesTest, ColourChangeCountsTheCastlesAndTheirPeople)
{
    CNation& clan = AddClan(5);
    AddCastle(clan, 1200);
    AddCastle(clan, 800);
    CDlgNationColorChange box(clan);
    EXPECT_EQ(box.GetDialogID(), DIALOG_ID_NATION_COLOR_CHANGE);
    EXPECT_EQ(box.m_nColourId, 5);
    EXPECT_EQ(Text(box, 4), "2");
    // The sum of the two castles' populations: 1200 + 800.
    EXPECT_EQ(Text(box, 6), "2000");
    EXPECT_EQ(Width(box, 2), 30) << "the banner's flag";
}

TEST_F(EventBoxesTest, EliminationPictureByHowTheClanFellAndItsRuler)
{
    CNation& lost = AddClan(3);
    CNation& winner = AddClan(4);
    // AddPerson also gives this clan its first castle. The clan taking over gets neither ruler nor
    // castle.
    lost.m_pRuler = &AddPerson(300, lost);
    lost.m_pRuler->m_nJob = 16;
    struct SCase {
        bool bPeaceful;
        const char* pszKey;
        const char* pszBackground;
    };
    const SCase cases[] = {
        {true, CDlgNationElimination::KEY_PEACEFUL, CDlgNationElimination::BACKGROUND_PEACEFUL},
        {false, CDlgNationElimination::KEY_MILITARY, CDlgNationElimination::BACKGROUND_MILITARY},
    };
    for (const SCase& c : cases) {
        // The two backgrounds differ in height, 370 against 360, and the box takes its size from
        // its picture, so the height tells which one was loaded.
        ASSERT_TRUE(WritePicture(GamePath(c.pszBackground), 600, 360 + (c.bPeaceful ? 10 : 0), 0x00404040));
        CDlgNationElimination box(c.bPeaceful, lost, winner, c.pszKey);
        EXPECT_EQ(box.GetDialogID(), DIALOG_ID_NATION_ELIMINATION);
        EXPECT_EQ(box.GetRect().bottom - box.GetRect().top, c.bPeaceful ? 370 : 360) << c.pszKey;
        EXPECT_EQ(box.m_strMessageKey, c.pszKey);
    }
    CDlgNationElimination box(false, lost, winner, CDlgNationElimination::KEY_MILITARY);
    EXPECT_NE(box.GetSprite(20), nullptr) << "the eliminated clan's ruler";
    // A panel without a person makes no sprite at all, rather than an empty one.
    EXPECT_EQ(box.GetSprite(21), nullptr) << "the clan taking over has none";
}

// The person panels of the new-clan, elimination and raise boxes keep the division icon hidden, for a ruler of
// high standing with a troop kind of his own too; the portrait itself is shown.
TEST_F(EventBoxesTest, PersonPanelsKeepTheDivisionIconHidden)
{
    CNation& rebel = AddClan(3);
    CNation& old = AddClan(4);
    CPerson& ruler = AddPerson(300, rebel);
    ruler.m_nJob = 16;
    ruler.m_nStanding = 250;
    ruler.m_nUnitType = 1;
    rebel.m_pRuler = &ruler;
    // Holds the different boxes through their common base, with the sprite ids that vary: the
    // portrait's, and the base to which the icon's number is added.
    struct SCase {
        const char* pszBox;
        std::unique_ptr<CDDDialog> pBox;
        int nPortrait;
        int nIconBase;
    };
    // A plain array, because the unique_ptr members cannot be copied out of a vector's initializer
    // list.
    SCase cases[] = {
        {"new clan", std::make_unique<CDlgNewNation>(rebel, old), 0, 30},
        {"elimination", std::make_unique<CDlgNationElimination>(false, rebel, old, CDlgNationElimination::KEY_MILITARY),
         20, 30},
        {"raise", std::make_unique<CDlgConfirmRaiseMaxInventory>("", "", "LOCALTEXT_RAISE", &ruler, 2, 50, 10), 20, 30},
    };
    for (const SCase& c : cases) {
        const CDDSprite* pPortrait = c.pBox->GetSprite(c.nPortrait);
        ASSERT_NE(pPortrait, nullptr) << c.pszBox;
        EXPECT_FALSE(pPortrait->IsHidden()) << c.pszBox;
        const CDDSprite* pIcon = c.pBox->GetSprite(c.nIconBase + PORTRAIT_ICON_GRADE);
        // The icon has to exist and be hidden. Without this check a panel that never made the icon
        // would crash the next line.
        ASSERT_NE(pIcon, nullptr) << c.pszBox << ": the icon is made";
        EXPECT_TRUE(pIcon->IsHidden()) << c.pszBox;
    }
}

TEST_F(EventBoxesTest, JoiningClanQuestionTagBannerAndAnswers)
{
    const char* pszKey = "LOCALTEXT_VRS_WRLD_NATION_JOIN_PLAYERS_SURRENDER";
    // The key under test comes second on purpose: its block is 2, so the tag checked below proves
    // that it was looked up and not just set to the first.
    UseTexts({"LOCALTEXT_OTHER", pszKey});
    WriteAnswerButtons();
    CNation& clan = AddClan(7);
    clan.m_nFlagNumber = -3;
    CDlgConfirmNationJoinPlayer box(clan, pszKey);
    EXPECT_EQ(box.GetDialogID(), DIALOG_ID_CONFIRM);
    EXPECT_EQ(box.m_nQuestionTag, 2);
    EXPECT_STREQ(box.m_pszKey, pszKey);
    EXPECT_EQ(At(box, CDDDlgConfirm::QUESTION_TEXT_ID), CPt2i(50, 50));
    EXPECT_EQ(Width(box, 6), 40) << "no flag: flag 62";
    const int okX = 213 + 453 + 5, cancelX = 213 + 533 + 5, y = 171 + 308 + 5;
    const SAnswerCase cases[] = {
        {"Y", {Char(u'Y')}, true, true},
        {"n", {Char(u'n')}, true, false},
        {"OK", {Down(okX, y), Up(okX, y)}, true, true},
        {"cancel", {Down(cancelX, y), Up(cancelX, y)}, true, false},
        {"a click beside", {Down(5, 5), Up(5, 5)}, false, false},
    };
    for (const SAnswerCase& c : cases) {
        // The key's pointer is handed over again for each new question; the box above is used for
        // its looks alone and receives no input.
        CDlgConfirmNationJoinPlayer question(clan, pszKey);
        Run(question, c.script);
        EXPECT_EQ(question.IsClosing(), c.bClosed) << c.pszName;
        EXPECT_EQ(question.m_bAnswerYes != 0, c.bYes) << c.pszName;
    }
}

// The profession is tested by bits: NINJA | 1 still asks as a ninja, while 8 matches neither
// profession and asks nothing. A gold of -1 means no gold row; 1500 adds its label and the figure
// in text 8.
TEST_F(EventBoxesTest, VisitorAsksByProfessionAndShowsTheGoldGiven)
{
    CNation& clan = AddClan(2);
    CPerson& visitor = AddPerson(900, clan);
    struct SCase {
        const char* pszName;
        int nProfession;
        int nGold;
        Keys keys;
    };
    const std::string gold = CDlgNonVendorVisitor::KEY_PLAYERS_GOLD;
    const SCase cases[] = {
        {"ninja for hire", CDlgNonVendorVisitor::NINJA, 1500, {CDlgNonVendorVisitor::KEY_NINJA, gold}},
        {"ninja with more bits", CDlgNonVendorVisitor::NINJA | 1, -1, {CDlgNonVendorVisitor::KEY_NINJA}},
        {"alchemist", CDlgNonVendorVisitor::ALCHEMIST, -1, {CDlgNonVendorVisitor::KEY_GOLD_REQUESTED}},
        {"another visitor", 8, -1, {}},
    };
    for (const SCase& c : cases) {
        visitor.m_nNinjaSpeciality = c.nProfession;
        CDlgNonVendorVisitor box(&visitor, c.nGold);
        EXPECT_EQ(box.GetDialogID(), DIALOG_ID_VISITOR) << c.pszName;
        EXPECT_EQ(box.m_nVisitorId, 900);
        Keys shown;
        for (const std::string& key : box.m_ShownKeys.InIdOrder()) shown.push_back(key);
        EXPECT_EQ(shown, c.keys) << c.pszName;
        EXPECT_EQ(Text(box, 8), c.nGold >= 0 ? "1500" : "") << c.pszName;
    }
    visitor.m_nNinjaSpeciality = CDlgNonVendorVisitor::ALCHEMIST;
    CDlgNonVendorVisitor alchemist(&visitor, -1);
    EXPECT_EQ(At(alchemist, 0), CPt2i(163, 150));
    // The same visitor with his profession changed: the alchemist box read it when it was built.
    // The ninja's question stands at y 40 instead of 150, above the gold row at 210.
    visitor.m_nNinjaSpeciality = CDlgNonVendorVisitor::NINJA;
    CDlgNonVendorVisitor ninja(&visitor, 70);
    EXPECT_EQ(At(ninja, CDDDlgConfirm::QUESTION_TEXT_ID), CPt2i(163, 40));
    EXPECT_EQ(At(ninja, 7), CPt2i(151, 210));
    EXPECT_EQ(At(ninja, 8), CPt2i(301, 210));
}

TEST_F(EventBoxesTest, SpecialItemDescriptionFitsItsRoomInBothForms)
{
    const char* pszGift = "LOCALTEXT_VRS_EVENTS_GENERAL_INFO_SPECIAL_ITEM_DAUGHTER";
    // The citizen's message is missing from these texts on purpose, the gift's is there.
    UseTexts({"LOCALTEXT_ITEM_DESC", pszGift});
    CSpecialItem item;
    item.m_nId = 4;
    item.m_strTextKey = "LOCALTEXT_ITEM_DESC";
    CDlgSpecialItemEvent citizen(10014, &item);
    // This form gets its message after it is built. The unknown key is dropped and logged, and the
    // description stays the one text shown.
    citizen.AddMessage("LOCALTEXT_VRS_EVENTS_GENERAL_INFO_SPECIAL_ITEM_CITIZEN");
    EXPECT_EQ(citizen.GetDialogID(), DIALOG_ID_SPECIAL_ITEM_EVENT);
    EXPECT_EQ(citizen.m_nItemId, 4);
    EXPECT_NE(citizen.GetSprite(CDlgSpecialItemEvent::PICTURE_ID), nullptr);
    EXPECT_NE(citizen.GetSprite(CDlgSpecialItemEvent::BONUS_ICON_ID), nullptr);
    EXPECT_EQ(citizen.m_ShownKeys.InIdOrder(), Keys{"LOCALTEXT_ITEM_DESC"}) << "a message the texts lack is left out";
    EXPECT_NE(LogText().find("SPECIAL_ITEM_CITIZEN"), std::string::npos);

    CNation& clan = AddClan(2);
    CPerson& daughter = AddPerson(901, clan, false);
    // This form gets giver and message at once. The message has the lower id, so it comes before
    // the description in m_ShownKeys.
    CDlgSpecialItemEvent gift(10015, &item, &daughter, pszGift);
    EXPECT_EQ(gift.m_nGiverId, 901);
    // The box keeps the giver's id and not the pointer; the portrait checked below was already
    // made while it was being built.
    EXPECT_EQ(gift.m_pPerson, nullptr) << "the giver is not kept";
    EXPECT_EQ(gift.m_ShownKeys.InIdOrder(), (Keys{pszGift, "LOCALTEXT_ITEM_DESC"}));
    EXPECT_EQ(At(gift, CDDDlgClickableImage::TEXT_ID), CPt2i(180, 53));
    EXPECT_NE(gift.GetSprite(CDDDlgClickableImage::PORTRAIT_ID), nullptr);
}

TEST_F(EventBoxesTest, TacticFailureLineByTheFirstFlagOf2_4_8)
{
    // The flags are tried in the order 2, 4, 8 and the first hit wins: 6 = 2 | 4 speaks of death,
    // 12 = 4 | 8 of lost soldiers. Flags 1 and 0 match none and give no line.
    const std::vector<std::pair<int, std::string>> cases = {
        {2, "DEATH"}, {6, "DEATH"}, {4, "LOST_SOLDIERS"}, {12, "LOST_SOLDIERS"}, {8, "ARMY_DELAYED"}, {1, ""}, {0, ""},
    };
    for (const auto& [nFlags, tail] : cases) {
        const char* pszKey = CDlgTacticAbilityFailure::ResultKey(nFlags);
        EXPECT_EQ(std::string(pszKey ? pszKey : ""),
                  tail.empty() ? "" : "LOCALTEXT_VRS_DLGTACTICABILITYFAILURE_RESULT_" + tail)
            << nFlags;
        // Built without a performer, which the box has to bear; the result line depends on the
        // flags alone.
        CDlgTacticAbilityFailure box(nullptr, nFlags);
        EXPECT_EQ(box.GetText(CDlgTacticAbilityFailure::RESULT_TEXT_ID) != nullptr, !tail.empty()) << nFlags;
    }
    CNation& clan = AddClan(2);
    CPerson& performer = AddPerson(902, clan);
    CDlgTacticAbilityFailure box(&performer, 4);
    EXPECT_EQ(box.GetDialogID(), DIALOG_ID_TACTIC_ABILITY_FAILURE);
    EXPECT_EQ(At(box, 0), CPt2i(50, 50));
    EXPECT_EQ(At(box, CDlgTacticAbilityFailure::RESULT_TEXT_ID), CPt2i(50, 100));
    EXPECT_EQ(Width(box, 8), 30) << "his clan's flag";
}

TEST_F(EventBoxesTest, TacticOutcomesCloseOnALeftClickOnly)
{
    CNation& clan = AddClan(2);
    CPerson& performer = AddPerson(903, clan);
    CNation& target = AddClan(3);
    CCastle& castle = AddCastle(target);
    CDlgCastleTakenTactic taken(&castle, &performer);
    EXPECT_EQ(taken.GetDialogID(), DIALOG_ID_CASTLE_TAKEN_TACTIC);
    EXPECT_EQ(taken.m_ShownKeys.At(0), CDlgCastleTakenTactic::KEY_SURRENDER);
    EXPECT_EQ(taken.m_ShownKeys.At(2), CDlgCastleTakenTactic::KEY_PERFORMER_TALK);
    EXPECT_EQ(Width(taken, 8), 30) << "the castle's clan's flag";
    // The same box is used again below, so it must still be open after these inputs for the left
    // click to prove anything.
    Run(taken, {Char(u'y'), Key(27), {MSG_RBUTTONDOWN, 5, 5, 0}});
    EXPECT_FALSE(taken.IsClosing()) << "keys and the right button";
    Run(taken, {Down(300, 300)});
    EXPECT_TRUE(taken.IsClosing());
    CDlgTacticAbilityFailure failure(&performer, 4);
    Run(failure, {Char(u'n'), Key(27)});
    EXPECT_FALSE(failure.IsClosing());
    Run(failure, {Down(900, 10)});
    EXPECT_TRUE(failure.IsClosing());
}

// The heading compares the parents' ids with the id of the clan's ruler: a match on either side
// gives son or daughter by the person's sex, otherwise the general wording.
TEST_F(EventBoxesTest, ComingOfAgeHeadingByParentInChargeAndSex)
{
    CNation& clan = AddClan(2);
    CPerson& ruler = AddPerson(10, clan);
    clan.m_pRuler = &ruler;
    CNation& headless = AddClan(3);
    struct SCase {
        const char* pszName;
        CNation* pClan;
        int nFather;
        int nMother;
        bool bMale;
        const char* pszKey;
    };
    // The parent ids 11 to 14 belong to nobody in the campaign, as the ids alone are compared. In
    // the last case both parents are -1 and the clan has no ruler; that must not count as a match.
    const SCase cases[] = {
        {"son by his father", &clan, 10, 11, true, CDlgComingOfAge::KEY_SON},
        {"daughter by her mother", &clan, 12, 10, false, CDlgComingOfAge::KEY_DAUGHTER},
        {"son by his mother", &clan, -1, 10, true, CDlgComingOfAge::KEY_SON},
        {"nephew", &clan, 13, 14, true, CDlgComingOfAge::KEY_GENERIC},
        {"clan without one in charge", &headless, -1, -1, false, CDlgComingOfAge::KEY_GENERIC},
    };
    // Starts well above the ruler's id 10 and the parents' ids, so no person made here is taken
    // for one of them.
    int nId = 500;
    for (const SCase& c : cases) {
        CPerson& person = AddPerson(nId++, *c.pClan, c.bMale);
        person.m_nFatherId = c.nFather;
        person.m_nMotherId = c.nMother;
        CDlgComingOfAge box(&person);
        EXPECT_STREQ(box.m_pszKey, c.pszKey) << c.pszName;
        EXPECT_EQ(box.m_nPersonId, person.m_nId);
    }
}

} // namespace

