// Tests of the portrait sprite: icon sets, reward stars, family and grade icons, missing and unsafe
// pictures.
#include "MainCode/Shell/Portraits.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "Engine/DDDialog.h"
#include "Engine/DDImageSet.h"
#include "Engine/DDSprite.h"
#include "Graphics/Image.h"
#include "MainCode/Persons/PersonFixture.h"
#include "Platform/TempFolder.h"

namespace {

// Builds portrait sprites in a dialog and checks their picture, label and child icons, then the
// rules that turn a campaign person into portrait data. PortraitsTest writes small pictures to a
// temporary folder and fills an SPortraitPerson by hand; PortraitPersonTest adds a small campaign
// on top, so that the data comes from CPerson records and their family links. The picture sizes
// act as markers: icon cells are 8 wide, the battle portrait 20, and the blank picture 4. The last
// tests call the family icon and path functions directly.
constexpr int ICON_CELL = 8;
// Icon set k gets image set id 40 + k, and its sprite gets the sprite base plus the icon number.
// Keeping the two ranges apart from the portrait's own ids 7 and 70 avoids clashes in the dialog.
constexpr int SET_BASE = 40;
constexpr int SPRITE_BASE = 400;

bool WritePicture(const std::string& path, int nWidth, int nHeight)
{
    CMyImage picture;
    // Create takes the height before the width. The row length is rounded up to a multiple of four
    // bytes: 20 pixels need 60 bytes and stay at 60, while 21 pixels need 63 and get 64.
    if (FAILED(picture.Create(nHeight, nWidth, (nWidth * 3 + 3) / 4 * 4, IMAGE_FORMAT_BGR24))) return false;
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x) picture.SetPixel(x, y, 0x00336699);
    return SUCCEEDED(picture.Save(path.c_str()));
}

class PortraitsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Must come before the pictures are written, because their paths are relative to the
        // current folder.
        m_folder.EnterFolder();
        PLAT_ForgetFolders();
        ASSERT_TRUE(PLAT_CreateFolders("images/cmn/portraits"));
        // Sizes each sheet from its own row and column counts, so cutting it into that grid gives
        // cells of 8 by 8.
        for (const SPortraitIconSet& set : GAME_GetPortraitIconSets())
            ASSERT_TRUE(WritePicture(set.pszPath, set.nColumns * ICON_CELL, set.nRows * ICON_CELL));
        // Only the "Bttl" picture is written, not the one the person names. A cell width of 20
        // therefore proves that the battle path was derived and loaded.
        ASSERT_TRUE(WritePicture("images\\cmn\\portraits\\cmn_icon_Portrait3Bttl.bmp", 20, 30));
        m_person.portraitFileName = "images\\cmn\\portraits\\cmn_icon_Portrait3.bmp";
        m_person.displayName = u"Aldric Vorsan";
    }

    // Reads m_person at the time of the call, so a test sets its fields first. A second portrait
    // in the same dialog needs another sprite id, and another sprite base if it is to have icons
    // of its own.
    CDDSprite* NewPortrait(int nSetID = 7, int nSpriteID = 70, int nSpriteBase = SPRITE_BASE)
    {
        return GAME_NewPersonPortraitSprite(m_dialog, m_person, CPt2i(10, 20), nSetID, nSpriteID, SET_BASE,
                                            nSpriteBase);
    }

    // Declared first and so destroyed last, after the dialog that loaded pictures from it.
    CTempFolder m_folder;
    CDDDialog m_dialog{CPt2i(100, 50), 3, false};
    SPortraitPerson m_person;
};

TEST_F(PortraitsTest, PortraitWithLabelAndEveryIconSet)
{
    CDDSprite* pPortrait = NewPortrait();
    ASSERT_NE(pPortrait, nullptr);
    EXPECT_EQ(pPortrait->GetID(), 70);
    EXPECT_EQ(pPortrait->GetImageSet(), m_dialog.GetImageSet(7));
    EXPECT_EQ(pPortrait->GetImageSet()->GetCellWidth(), 20); // the "Bttl" picture
    // The dialog's position is added to the one asked for: 100 + 10 and 50 + 20.
    EXPECT_EQ(pPortrait->GetX(), 110);
    EXPECT_EQ(pPortrait->GetY(), 70);
    ASSERT_NE(pPortrait->GetLabel(), nullptr);
    EXPECT_EQ(std::u16string(pPortrait->GetLabel()->GetText()), u"Aldric Vorsan");
    EXPECT_EQ(pPortrait->GetLabel()->GetFont(), 30);
    const auto sets = GAME_GetPortraitIconSets();
    for (int k = 0; k < static_cast<int>(sets.size()); ++k) {
        // The icon sets are loaded even though this person shows no icons, and their ids follow
        // the order of the list.
        const CDDImageSet* pSet = m_dialog.GetImageSet(SET_BASE + k);
        ASSERT_NE(pSet, nullptr) << k;
        EXPECT_EQ(pSet->GetRows(), sets[k].nRows);
        EXPECT_EQ(pSet->GetColumns(), sets[k].nColumns);
        EXPECT_EQ(pSet->GetCellWidth(), ICON_CELL);
    }
    EXPECT_TRUE(pPortrait->GetChildren().IsEmpty()); // no stars, family or grade
}

TEST_F(PortraitsTest, StarsFamilyAndGradeIconsAreChildrenOfThePortrait)
{
    m_person.nRewardStars = 7;
    m_person.nFamilyIcon = PORTRAIT_ICON_RULER;
    m_person.nUnitType = 3;
    m_person.nUnitTypeSkill = 75;
    m_person.bShowsGrade = true;
    CDDSprite* pPortrait = NewPortrait();
    ASSERT_NE(pPortrait, nullptr);

    // The stars take the first id of the sprite block.
    const CDDSprite* pStars = m_dialog.GetSprite(SPRITE_BASE);
    ASSERT_NE(pStars, nullptr);
    EXPECT_EQ(pStars->GetRow(), 4); // seven stars show the fifth row
    EXPECT_EQ(pStars->GetX(), pPortrait->GetX() + 5);
    EXPECT_EQ(pStars->GetY(), pPortrait->GetY() + 53);
    EXPECT_EQ(pStars->GetParent(), pPortrait);

    const CDDSprite* pRuler = m_dialog.GetSprite(SPRITE_BASE + PORTRAIT_ICON_RULER);
    ASSERT_NE(pRuler, nullptr);
    EXPECT_EQ(pRuler->GetImageSet(), m_dialog.GetImageSet(SET_BASE + PORTRAIT_ICON_RULER));
    EXPECT_EQ(pRuler->GetX(), pPortrait->GetX() + 2);
    EXPECT_FALSE(pRuler->IsHidden());
    // A person has one place in the family, so the other three family icons must not be made at
    // all, rather than made and hidden.
    for (int nIcon : {PORTRAIT_ICON_SPOUSE, PORTRAIT_ICON_CHILD, PORTRAIT_ICON_OTHER_FAMILY})
        EXPECT_EQ(m_dialog.GetSprite(SPRITE_BASE + nIcon), nullptr);

    const CDDSprite* pGrade = m_dialog.GetSprite(SPRITE_BASE + PORTRAIT_ICON_GRADE);
    ASSERT_NE(pGrade, nullptr);
    // Neither index is the plain input: unit type 3 gives column 4 and a skill of 75 gives row 2,
    // while the ruler's test further down has type 4 in column 3 and 85 in row 1.
    EXPECT_EQ(pGrade->GetCol(), 4);
    EXPECT_EQ(pGrade->GetRow(), 2);
    // Sits 23 pixels above the portrait's top edge, at y 47 for a portrait at 70.
    EXPECT_EQ(pGrade->GetY(), pPortrait->GetY() - 23);
}

TEST_F(PortraitsTest, GradeNeedsAUnitTypeAndStanding)
{
    m_person.nUnitType = -1;
    m_person.bShowsGrade = true;
    NewPortrait(7, 70);
    m_person.nUnitType = 2;
    m_person.bShowsGrade = false;
    // The new ids and the shifted sprite base keep this portrait independent of the first, so a
    // missing grade icon cannot be caused by an id already in use.
    NewPortrait(8, 71, SPRITE_BASE + 100);
    EXPECT_EQ(m_dialog.GetSprite(SPRITE_BASE + PORTRAIT_ICON_GRADE), nullptr);
    EXPECT_EQ(m_dialog.GetSprite(SPRITE_BASE + 100 + PORTRAIT_ICON_GRADE), nullptr);
}

TEST_F(PortraitsTest, SecondPortraitKeepsTheIconSetsAndTheFamilyIcon)
{
    m_person.nFamilyIcon = PORTRAIT_ICON_SPOUSE;
    CDDSprite* pFirst = NewPortrait(7, 70);
    const CDDImageSet* pStarSet = m_dialog.GetImageSet(SET_BASE);
    const CDDSprite* pSpouse = m_dialog.GetSprite(SPRITE_BASE + PORTRAIT_ICON_SPOUSE);
    ASSERT_NE(pSpouse, nullptr);
    // Uses the same sprite base on purpose. The spouse icon's id is taken by the first portrait,
    // so the second portrait is made without that icon and the existing one keeps its parent.
    CDDSprite* pSecond = NewPortrait(8, 71);
    ASSERT_NE(pSecond, nullptr);
    // Compares pointers: the set loaded for the first portrait is reused, not loaded again under
    // the same id.
    EXPECT_EQ(m_dialog.GetImageSet(SET_BASE), pStarSet);
    EXPECT_EQ(m_dialog.GetSprite(SPRITE_BASE + PORTRAIT_ICON_SPOUSE), pSpouse);
    EXPECT_EQ(pSpouse->GetParent(), pFirst);
    EXPECT_TRUE(pSecond->GetChildren().IsEmpty());
}

TEST_F(PortraitsTest, MissingOrUnsafePictureGivesTheBlankPicture)
{
    // One file that does not exist, one path that climbs out of the folder, one absolute path, and
    // two names too short to hold an extension.
    for (const char* pszPath : {"images\\cmn\\portraits\\cmn_icon_Portrait9.bmp", "..\\..\\outside\\x.bmp",
                                "/tmp/x.bmp", "x", ""}) {
        m_person.portraitFileName = pszPath;
        // A fresh dialog for each path, because the ids 7 and 70 would be taken from the second
        // round on.
        CDDDialog dialog(CPt2i(0, 0), 4, false);
        CDDSprite* pPortrait = GAME_NewPersonPortraitSprite(dialog, m_person, CPt2i(0, 0), 7, 70, SET_BASE, 400);
        ASSERT_NE(pPortrait, nullptr) << pszPath;
        EXPECT_EQ(pPortrait->GetImageSet()->GetCellWidth(), 4) << pszPath;
    }
    // At 604 characters this is beyond the 520 that the battle path accepts, as the path test
    // below shows.
    m_person.portraitFileName = std::string(600, 'a') + ".bmp";
    CDDSprite* pPortrait = NewPortrait();
    ASSERT_NE(pPortrait, nullptr);
    EXPECT_EQ(pPortrait->GetImageSet()->GetCellWidth(), 4);
}

TEST_F(PortraitsTest, TakenPortraitIdGivesNoSprite)
{
    ASSERT_NE(NewPortrait(7, 70), nullptr);
    // Image set id and sprite base are new here, so sprite id 70 is the only clash. The result is
    // null, and callers have to check for it.
    EXPECT_EQ(NewPortrait(8, 70, SPRITE_BASE + 100), nullptr);
}

// A clan whose ruler has a father, a spouse, a son and a brother, and a retainer of no kin.
class PortraitPersonTest : public PortraitsTest {
protected:
    void SetUp() override
    {
        // The base set-up must run first: it enters the folder and writes the pictures that the
        // portrait of the ruler needs.
        PortraitsTest::SetUp();
        CNation* pNation = m_campaign.AddNation(1);
        CCastle* pCapital = m_campaign.AddCastle(1, pNation, CPt2i(), true);
        m_pFather = m_campaign.AddPerson(10, pCapital, JOB_NO_POST, 70);
        m_pRuler = m_campaign.AddRuler(11, pNation);
        m_pSpouse = m_campaign.AddPerson(12, pCapital, JOB_HOUSEHOLD, 35, false);
        m_pSon = m_campaign.AddPerson(13, pCapital, JOB_GENERAL, 20);
        m_pBrother = m_campaign.AddPerson(14, pCapital, JOB_GENERAL, 38);
        m_pRetainer = m_campaign.AddPerson(15, pCapital, JOB_GENERAL, 30);
        // Kinship is stored as ids. The brother is a brother only because he has the same father
        // id as the ruler.
        m_pRuler->m_nFatherId = m_pBrother->m_nFatherId = m_pFather->m_nId;
        m_pRuler->m_nSpouseId = m_pSpouse->m_nId;
        // The marriage is entered on both sides.
        m_pSpouse->m_nSpouseId = m_pRuler->m_nId;
        m_pSon->m_nFatherId = m_pRuler->m_nId;
        SetText(m_pRuler->m_szPortraitFile, CPerson::PORTRAIT_SIZE, "images\\cmn\\portraits\\cmn_icon_Portrait3.bmp");
        m_pRuler->m_wstrName = u"Aldric";
    }

    CSmallCampaign m_campaign;
    // Plain pointers to people added to m_campaign; the fixture frees none of them.
    CPerson* m_pFather = nullptr;
    CPerson* m_pRuler = nullptr;
    CPerson* m_pSpouse = nullptr;
    CPerson* m_pSon = nullptr;
    CPerson* m_pBrother = nullptr;
    CPerson* m_pRetainer = nullptr;
};

TEST_F(PortraitPersonTest, FamilyIconFollowsThePlaceInTheRulersFamily)
{
    const std::pair<CPerson*, int> cases[] = {
        {m_pRuler, PORTRAIT_ICON_RULER},         {m_pSpouse, PORTRAIT_ICON_SPOUSE},
        {m_pSon, PORTRAIT_ICON_CHILD},           {m_pBrother, PORTRAIT_ICON_OTHER_FAMILY},
        {m_pFather, PORTRAIT_ICON_OTHER_FAMILY}, {m_pRetainer, -1},
    };
    for (const auto& [pPerson, nIcon] : cases)
        EXPECT_EQ(GAME_GetPortraitPerson(*pPerson).nFamilyIcon, nIcon) << pPerson->m_nId;
    CPerson outsider(true);
    outsider.m_nJob = JOB_GENERAL;
    // Without a clan there is no ruler to be related to, so the result is -1, as for the retainer.
    EXPECT_EQ(GAME_GetPortraitPerson(outsider).nFamilyIcon, -1); // no clan
}

TEST_F(PortraitPersonTest, GradeNeedsUnitTypeHighStandingAndTheFlagClear)
{
    struct SCase {
        int nUnitType;
        int nStanding;
        int nNinjaSpeciality;
        bool bShowsGrade;
    };
    const SCase cases[] = {
        {3, 201, 0, true},     {3, 201, 0x1000, true}, {3, 201, 0x2000, false},
        {3, 201, 0x2001, false}, {3, 200, 0, false},   {-1, 500, 0, false},
    };
    for (const SCase& c : cases) {
        // The same person serves all the cases, so the three fields are set again in each round.
        m_pBrother->m_nUnitType = c.nUnitType;
        m_pBrother->m_nStanding = c.nStanding;
        m_pBrother->m_nNinjaSpeciality = c.nNinjaSpeciality;
        const SPortraitPerson shown = GAME_GetPortraitPerson(*m_pBrother);
        EXPECT_EQ(shown.nUnitType, c.nUnitType);
        // The grade appears only when both parts hold, so they are checked together. This leaves
        // open what bShowsGrade says for a person without a unit type.
        EXPECT_EQ(shown.nUnitType != -1 && shown.bShowsGrade, c.bShowsGrade)
            << c.nUnitType << " " << c.nStanding << " " << c.nNinjaSpeciality;
    }
}

TEST_F(PortraitPersonTest, PortraitOfTheRulerWithStarsAndGrade)
{
    m_pRuler->m_Reward.SetTitleRank(3);
    m_pRuler->m_nUnitType = 4;
    m_pRuler->m_Abilities.m_nArcherSkill = 85;
    // This overload takes the CPerson itself, so the test covers the whole way from campaign
    // record to sprites.
    CDDSprite* pPortrait = GAME_NewPersonPortraitSprite(m_dialog, *m_pRuler, CPt2i(10, 20), 7, 70, SET_BASE,
                                                        SPRITE_BASE);
    ASSERT_NE(pPortrait, nullptr);
    EXPECT_EQ(pPortrait->GetImageSet()->GetCellWidth(), 20); // his "Bttl" picture
    ASSERT_NE(pPortrait->GetLabel(), nullptr);
    EXPECT_EQ(std::u16string(pPortrait->GetLabel()->GetText()), u"Aldric");
    const CDDSprite* pStars = m_dialog.GetSprite(SPRITE_BASE + PORTRAIT_ICON_REWARD_STARS);
    ASSERT_NE(pStars, nullptr);
    EXPECT_EQ(pStars->GetRow(), 2);
    EXPECT_NE(m_dialog.GetSprite(SPRITE_BASE + PORTRAIT_ICON_RULER), nullptr);
    const CDDSprite* pGrade = m_dialog.GetSprite(SPRITE_BASE + PORTRAIT_ICON_GRADE);
    ASSERT_NE(pGrade, nullptr);
    EXPECT_EQ(pGrade->GetCol(), 3); // unit type 4
    EXPECT_EQ(pGrade->GetRow(), 1); // 85 percent
}

TEST(PortraitFamilyIcon, RulerSpouseChildOrOtherFamily)
{
    struct SCase {
        bool bRuler, bFamily, bClanHasRuler, bSpouse, bChild;
        int nIcon;
    };
    // The rows fix the order of the questions: ruler first, then membership of the family, then
    // whether the clan has a ruler, then spouse before child. In the second row spouse and child
    // are both set, yet the answer is -1 because the person is not family.
    const SCase cases[] = {
        {true, false, true, false, false, PORTRAIT_ICON_RULER},
        {false, false, true, true, true, -1},
        {false, true, false, true, false, PORTRAIT_ICON_OTHER_FAMILY}, // clan without ruler
        {false, true, true, true, true, PORTRAIT_ICON_SPOUSE},
        {false, true, true, false, true, PORTRAIT_ICON_CHILD},
        {false, true, true, false, false, PORTRAIT_ICON_OTHER_FAMILY},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(GAME_GetPortraitFamilyIcon(c.bRuler, c.bFamily, c.bClanHasRuler, c.bSpouse, c.bChild), c.nIcon);
}

TEST(PortraitPaths, BattlePortraitReplacesTheExtension)
{
    EXPECT_EQ(GAME_GetBattlePortraitPath("images\\cmn\\portraits\\cmn_icon_Portrait3.bmp"),
              "images\\cmn\\portraits\\cmn_icon_Portrait3Bttl.bmp");
    // Four characters are the shortest name accepted; the three of "abc" give an empty path.
    EXPECT_EQ(GAME_GetBattlePortraitPath(".bmp"), "Bttl.bmp");
    EXPECT_EQ(GAME_GetBattlePortraitPath("abc"), "");
    // The longest name accepted has 516 + 4 = 520 characters and grows by the four of "Bttl" to
    // 524. One more character gives an empty path.
    EXPECT_EQ(GAME_GetBattlePortraitPath(std::string(516, 'a') + ".bmp").size(), 524u);
    EXPECT_EQ(GAME_GetBattlePortraitPath(std::string(517, 'a') + ".bmp"), "");
}

} // namespace
