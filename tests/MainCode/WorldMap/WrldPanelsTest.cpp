// The map's panels over the small campaign in memory: portraits and the person sheet, complaints,
// army sprites on a shared cell, the army info panel's values and slide, the city status area, the
// management panel's figures and the city panel's slide.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Engine/DDImageSet.h"
#include "Engine/DDScrollScene.h"
#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "DataStructures/StrUtil.h"
#include "Fonts/FontFixture.h"
#include "Fonts/FontManager.h"
#include "Graphics/Image.h"
#include "DataStructures/PathMapInformation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Dialogs/DDDlgPersonnelInfo.h"
#include "MainCode/Dialogs/DlgConfirmRaiseMaxInventory.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/NameLookupFile.h"
#include "Platform/PathResolver.h"
#include "Math/MathUtil.h"
#include "WorldEventFixture.h"

namespace {

// The map's scene with its lines in view.
class CPanelScene : public CDDScrollScene {
public:
    using CDDScene::GetLines;
};

// Fixture that gives the mode a scene owned by the test, so a test can drive the mode and then
// read sprites, labels and lines straight from that scene. Dialogs are caught by the base
// fixture's m_Recorder unless a test sets another sink.
class WrldPanelsTest : public CWorldEventTest {
protected:
    // The base call has to come first, because it is what makes m_pMode; only then can the mode be
    // pointed at the test's scene.
    void StartMode() override
    {
        CWorldEventTest::StartMode();
        m_pMode->SetWorkScene(&m_Scene);
    }
    // The mode is released before the base fixture tears down its own state. m_Scene is a member
    // and so outlives this call, which means the mode never holds a dangling scene.
    void TearDown() override
    {
        m_pMode.reset();
        CWorldEventTest::TearDown();
    }
    // A 40 x 20 opaque picture for the image set of the id, as a loaded portrait gives.
    void NewPicture(int nSetId, int nColumns = 2)
    {
        // Create takes the height before the width, then the bytes per line: 40 pixels of 3 bytes
        // are 120. Each call overwrites picture.bmp, so the file must be loaded before the next
        // picture is made. A failed ASSERT leaves only this helper, not the calling test.
        CMyImage image;
        image.Create(20, 40, 40 * 3, IMAGE_FORMAT_BGR24);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) image.SetPixel(x, y, 0x336699);
        ASSERT_GE(image.Save("picture.bmp"), 0);
        ASSERT_NE(m_Scene.NewImageSet("picture.bmp", nSetId, 1, nColumns, nullptr, false), nullptr);
    }
    CDDSprite* Sprite(int nId) const { return m_Scene.GetSprite(nId); }
    // A sprite that does not exist counts as not shown. EXPECT_FALSE(Shown(id)) therefore passes
    // for a deleted or never made sprite as well, so tests of hiding first check that the sprite
    // was there.
    bool Shown(int nId) const { return Sprite(nId) && !Sprite(nId)->IsHidden(); }
    void RightClickOn(const CDDSprite& sprite)
    {
        // Packs the position as a mouse message does, y in the high word and x in the low one. The
        // 5 pixels move the click off the corner and into the sprite.
        const MSG_LPARAM lParam = static_cast<MSG_LPARAM>((sprite.GetY() + 5) << 16 | (sprite.GetX() + 5));
        m_pMode->OnRightButtonDown(WINDOW_HANDLE{}, MSG_RBUTTONDOWN, 0, lParam);
    }
    // Makes an army based and standing at the castle. It is not entered in the campaign's list of
    // armies by cell; a test that needs armies sharing a cell calls AddArmyToCell itself.
    CWorldArmy* NewArmy(int nCastleId)
    {
        CWorldArmy* pArmy = Campaign().CreateNewWorldArmy(-1);
        pArmy->m_pBaseCastle = Castle(nCastleId);
        pArmy->m_Position = Castle(nCastleId)->GetPosition();
        Castle(nCastleId)->m_ArmiesHome.Add(pArmy);
        return pArmy;
    }

    CPanelScene m_Scene;
};

TEST_F(WrldPanelsTest, PortraitIdsBelongToTheirFamilies)
{
    // Each family spans 50001 ids, for persons 0 to 50000. The one from 142183 ends at 192183, and
    // 192184 is person 0 of the next. The last begins at 442189 and ends at 492189, so 492190
    // gives -1, as does an id below the first family.
    const std::pair<int, int> cases[] = {{142182, -1},     {142183, 0},      {192183, 50000}, {192184, 0},
                                         {242185 + 7, 7},  {342187 + 90, 90}, {442189 + 50000, 50000},
                                         {492190, -1},     {81739, -1}};
    for (const auto& [nSprite, nPerson] : cases) EXPECT_EQ(CDDModeWrld::GetPortraitPersonId(nSprite), nPerson) << nSprite;
}

TEST_F(WrldPanelsTest, RightClickOpensThePersonSheetOfTheClansOwnPersonsOnly)
{
    m_pMode->SetCityStatusFrame(nullptr);
    // A person's picture is the image set with the id person + 52908. The sets must be in the
    // scene before ShowCityPortrait builds a sprite from them.
    for (int nPerson : {90, 91, 31}) NewPicture(nPerson + 52908);
    // The player's city with a governor, his capital (its ruler), and the other clan's city.
    m_pMode->SetSelectedCity(Castle(4));
    m_pMode->ShowCityPortrait(Castle(4));
    // A governor's portrait comes from the family at 392188, a ruler's in his capital from the one
    // at 442189. The sprite id thus tells both the person and his role.
    ASSERT_EQ(m_pMode->GetCityPortraitSpriteId(), 91 + 392188);
    RightClickOn(*Sprite(91 + 392188));
    ASSERT_EQ(m_Recorder.GetRaised().size(), 1u);
    EXPECT_EQ(m_Recorder.GetRaised()[0].m_nDialogId, 37);

    // Passing null takes the portrait off the scene and sets the id back to -1.
    m_pMode->ShowCityPortrait(nullptr);
    EXPECT_EQ(m_pMode->GetCityPortraitSpriteId(), -1);
    EXPECT_FALSE(Shown(91 + 392188));
    m_pMode->SetSelectedCity(Castle(3));
    m_pMode->ShowCityPortrait(Castle(3));
    EXPECT_EQ(m_pMode->GetCityPortraitSpriteId(), 90 + 442189);

    m_pMode->ShowCityPortrait(nullptr);
    m_pMode->SetSelectedCity(Castle(2));
    m_pMode->ShowCityPortrait(Castle(2));
    RightClickOn(*Sprite(31 + 392188));
    // Still the one sheet from the governor of city 4: the click on the other clan's person 31
    // raised nothing.
    EXPECT_EQ(m_Recorder.GetRaised().size(), 1u);
}

// The person sheets the map raises and whether the ruler's mark stands on their portraits.
class CSheetSink : public CWrldDialogSink {
public:
    // The dialog is looked at during the call and only the results are kept, so no reference to it
    // outlives the callback. Other dialogs are ignored, and m_bRulerMark tells of the latest sheet
    // only.
    void OnDialogRaised(const CDDDialog& dialog, const char*, bool) override
    {
        if (dialog.GetDialogID() != DIALOG_ID_PERSONNEL_INFO) return;
        ++m_nSheets;
        m_bRulerMark = dialog.GetSprite(CDDDlgPersonnelInfo::STATUS_RULER_SET_ID) != nullptr;
    }
    int m_nSheets = 0;
    bool m_bRulerMark = false;
};

TEST_F(WrldPanelsTest, ThePersonSheetFromTheMapMarksTheRulersPortrait)
{
    CSheetSink sink;
    m_pMode->SetDialogSink(&sink);
    m_pMode->SetCityStatusFrame(nullptr);
    NewPicture(90 + 52908);
    m_pMode->SetSelectedCity(Castle(3));
    m_pMode->ShowCityPortrait(Castle(3));
    RightClickOn(*Sprite(90 + 442189));
    // The sink is local to this test while the mode lives on until TearDown, so the recorder is
    // put back before the sink goes out of scope.
    m_pMode->SetDialogSink(&m_Recorder);
    EXPECT_EQ(sink.m_nSheets, 1);
    EXPECT_TRUE(sink.m_bRulerMark);
}

TEST_F(WrldPanelsTest, ComplaintsComeFromThePlayersResidentsOnly)
{
    // The general in city 4 has two marks and two complaint flags, so that taking one complaint
    // can be told from taking both. Person 32 is set up the same way with one of each, but in the
    // other clan's city.
    CPerson* pGeneral = Person(92);
    pGeneral->m_nAIMarks = 2 | 4;
    pGeneral->m_Memory.m_nComplaintFlags = 0x800 | 0x10000000;
    Person(32)->m_nAIMarks = 2;
    Person(32)->m_Memory.m_nComplaintFlags = 0x800;
    // For the other clan's city the call must both return false and leave the person's mark as it
    // was.
    EXPECT_FALSE(m_pMode->ShowFirstComplaint(2));
    EXPECT_EQ(Person(32)->m_nAIMarks, 2);

    ASSERT_TRUE(m_pMode->ShowFirstComplaint(4));
    ASSERT_EQ(m_Recorder.GetRaised().size(), 1u);
    EXPECT_EQ(m_Recorder.GetRaised()[0].m_nDialogId, 10004);
    // One call takes one complaint: the marks go from 2 | 4 to 4, and of the two flags only
    // 0x10000000 still counts as new, since 0x800 is now recorded as heard.
    EXPECT_EQ(pGeneral->m_nAIMarks, 4);
    EXPECT_EQ(pGeneral->m_Memory.GetNewComplaintFlags(6), 0x10000000);
    // Heard once: the mark is gone.
    EXPECT_FALSE(m_pMode->ShowFirstComplaint(4));

    // In quiet mode the complaint is still taken and recorded, but no notice opens.
    m_pMode->CloseOpenDialog();
    m_pMode->SetQuietMode(true);
    // Mark 1 brings out the flag that is left. After the call no flag is new, yet the recorder
    // still holds just the first notice.
    pGeneral->m_nAIMarks = 1;
    EXPECT_TRUE(m_pMode->ShowFirstComplaint(4));
    EXPECT_EQ(pGeneral->m_Memory.GetNewComplaintFlags(6), 0);
    EXPECT_EQ(m_Recorder.GetRaised().size(), 1u);
}

TEST_F(WrldPanelsTest, ArmiesOnOneCellShowTheFirstWithTheCount)
{
    m_pMode->LoadImageSets();
    CWorldArmy* pOwn = Campaign().m_ArmyList.GetFirst();
    CWorldArmy* apArmies[3] = {pOwn, NewArmy(4), NewArmy(4)};
    // All three armies are entered in the cell before any sprite is updated, so every update sees
    // the full list.
    for (CWorldArmy* pArmy : apArmies) Campaign().AddArmyToCell(pArmy, -1);
    const CWorldArmy* pFirst = Campaign().m_ArmiesByCell.at(apArmies[0]->GetCellIndex())->GetFirst();
    for (CWorldArmy* pArmy : apArmies) m_pMode->UpdateArmySprites(pArmy, nullptr);
    for (const CWorldArmy* pArmy : apArmies) {
        // The army's own sprite has the id 154 + army id and the count beside it 50191 + army id.
        // Both are shown for the first army of the cell and hidden for the others.
        EXPECT_EQ(Shown(pArmy->m_nId + 154), pArmy == pFirst) << pArmy->m_nId;
        EXPECT_EQ(Shown(pArmy->m_nId + 50191), pArmy == pFirst) << pArmy->m_nId;
    }
    // Three armies on the cell give column 1 of the count's picture.
    EXPECT_EQ(Sprite(pFirst->m_nId + 50191)->GetCol(), 1);

    // Selecting must move an army that is not yet first to the front of its cell's list, so one is
    // picked that differs from pFirst. The sprites on view then change over with the order of the
    // list.
    CWorldArmy* pOther = apArmies[0] == pFirst ? apArmies[1] : apArmies[0];
    m_pMode->SelectArmy(pOther, false, false, false, false, false);
    EXPECT_EQ(Campaign().m_ArmiesByCell.at(pOther->GetCellIndex())->GetFirst(), pOther);
    EXPECT_TRUE(Shown(pOther->m_nId + 154));
    EXPECT_FALSE(Shown(pFirst->m_nId + 154));
    m_pMode->SelectArmy(nullptr, false, false, false, false, false);
    EXPECT_EQ(m_pMode->GetSelectedArmy(), nullptr);

    CWorldArmy* pFar = NewArmy(4);
    // An id above MAX_ARMY_ID gets no sprites at all, neither from the family at 154 nor from the
    // one at 70195.
    pFar->m_nId = CDDModeWrld::MAX_ARMY_ID + 1;
    m_pMode->UpdateArmySprites(pFar, nullptr);
    EXPECT_EQ(Sprite(pFar->m_nId + 154), nullptr);
    EXPECT_EQ(Sprite(pFar->m_nId + 70195), nullptr);
}

// The refresh keeps each army's sprites: it must reach the new ones after they were deleted and made
// again, and those of the scene it works on.
TEST_F(WrldPanelsTest, ArmySpritesAreReachedAfterTheirRenewalAndOnTheWorkScene)
{
    m_pMode->LoadImageSets();
    CWorldArmy* pArmy = Campaign().m_ArmyList.GetFirst();
    Campaign().AddArmyToCell(pArmy, -1);
    m_pMode->UpdateArmySprites(pArmy, nullptr);
    ASSERT_TRUE(Shown(pArmy->m_nId + 154));
    // The old sprite is hidden before it is deleted, so a visible one afterwards has to be the
    // newly made one.
    Sprite(pArmy->m_nId + 154)->SetVisible(false);
    m_pMode->DeleteArmySprites(pArmy);
    ASSERT_EQ(Sprite(pArmy->m_nId + 154), nullptr);
    m_pMode->UpdateArmySprites(pArmy, nullptr);
    // The first update makes the sprites again; the second is a plain refresh, which has to find
    // the new sprites and not the deleted ones.
    m_pMode->UpdateArmySprites(pArmy, nullptr);
    ASSERT_NE(Sprite(pArmy->m_nId + 154), nullptr);
    EXPECT_TRUE(Shown(pArmy->m_nId + 154));

    CDDScrollScene other;
    m_pMode->SetWorkScene(&other);
    // The image sets belong to a scene, so the new scene needs its own before army sprites can be
    // made in it.
    m_pMode->LoadImageSets();
    m_pMode->UpdateArmySprites(pArmy, nullptr);
    ASSERT_NE(other.GetSprite(pArmy->m_nId + 154), nullptr);
    EXPECT_FALSE(other.GetSprite(pArmy->m_nId + 154)->IsHidden());
    // The mode must leave the local scene before that scene is destroyed at the end of the test.
    // The sprite hidden next shows whether the refresh follows the change: if it still worked on
    // the other scene's sprite, this one would stay hidden.
    m_pMode->SetWorkScene(&m_Scene);
    Sprite(pArmy->m_nId + 154)->SetVisible(false);
    m_pMode->UpdateArmySprites(pArmy, nullptr);
    EXPECT_TRUE(Shown(pArmy->m_nId + 154));
}

// Selecting with the supply update recomputes the supplies of the army's castle and draws its line;
// leaving the army clears the line.
TEST_F(WrldPanelsTest, SelectionWithTheSupplyUpdateDrawsTheSupplyLine)
{
    m_pMode->LoadImageSets();
    CWorldArmy* pArmy = Campaign().m_ArmyList.GetFirst();
    ASSERT_NE(pArmy->m_pBaseCastle, nullptr);
    pArmy->m_PointsB.clear();
    // The first selection makes the army's sprites and with them its supply path.
    m_pMode->SelectArmy(pArmy, false, false, false, false, false);
    pArmy->m_PointsB.clear();
    for (int x : {0, 10, 20}) pArmy->m_PointsB.push_back(pArmy->GetPosition() + CPt2i(x, 0));
    pArmy->m_TempIds.clear();
    // The -7 is a sentinel: recomputing the supplies overwrites it, so its survival proves that a
    // selection without the supply update left them alone.
    pArmy->m_TempIds.push_back(-7);
    m_pMode->SelectArmy(pArmy, false, false, false, false, false);
    EXPECT_EQ(pArmy->m_TempIds.front(), -7);
    EXPECT_TRUE(m_Scene.GetLines().empty());
    // Only the last argument differs from the selection before. The three points of the path give
    // two line segments.
    m_pMode->SelectArmy(pArmy, false, false, false, false, true);
    EXPECT_NE(pArmy->m_TempIds.front(), -7);
    EXPECT_EQ(m_Scene.GetLines().size(), 2u);
    m_pMode->SelectArmy(nullptr, false, false, false, false, false);
    EXPECT_TRUE(m_Scene.GetLines().empty());
}

TEST_F(WrldPanelsTest, StatusIndicatorCellsByStrengthAndMorale)
{
    struct SCase {
        int nStrength;
        int nMorale;
        int nRow;
        int nColumn;
    };
    // Strength is taken as a share of 3000 and gives the row in steps of a tenth: 2700 is 90% and
    // row 1, 2699 falls just short and is row 2, anything under 20% is row 9, and 3500 stays at
    // row 0. Morale gives the column in steps of 20: 59 is column 2, 60 is column 3, and 100 stays
    // at column 4.
    const SCase cases[] = {{3000, 80, 0, 4}, {599, 19, 9, 0}, {2700, 60, 1, 3}, {2699, 59, 2, 2},
                           {600, 40, 8, 2},  {3500, 20, 0, 1}, {0, 100, 9, 4}};
    for (const SCase& c : cases) {
        const CPt2i cell = CDDModeWrld::GetStatusIndicatorCell(c.nStrength, 3000, c.nMorale);
        EXPECT_EQ(cell.y, c.nRow) << c.nStrength;
        EXPECT_EQ(cell.x, c.nColumn) << c.nMorale;
    }
}

TEST_F(WrldPanelsTest, ArmyPanelShowsOthersArmiesAsQuestionMarksAndSlides)
{
    m_pMode->InitArmyInfoPanel();
    CWorldArmy* pOwn = Campaign().m_ArmyList.GetFirst();
    m_pMode->ShowArmyValues(pOwn);
    const std::string own = m_pMode->DescribeArmyValues();
    // Compares the first two figures only, by cutting the text at its second bar.
    EXPECT_EQ(own.substr(0, own.find('|', own.find('|') + 1)), std::to_string(pOwn->GetTroopCount(-1)) + "|60/100");

    CWorldArmy* pOther = NewArmy(2);
    m_pMode->ShowArmyValues(pOther);
    EXPECT_EQ(m_pMode->DescribeArmyValues(), "?|? /100|? |???");
    pOther->m_pBaseCastle = nullptr;
    m_pMode->ShowArmyValues(pOwn);
    m_pMode->ShowArmyValues(pOther);
    EXPECT_NE(m_pMode->DescribeArmyValues().substr(m_pMode->DescribeArmyValues().rfind('|')), "|???");

    CDDSprite* pPanel = Sprite(81740);
    ASSERT_NE(pPanel, nullptr);
    const int nUp = 768 - pPanel->GetHeight();
    m_pMode->SetArmyInfoPanelUp(true, pOwn->m_nId);
    m_pMode->UpdateArmyInfoPanel();
    // The panel rests at 769, just below the 768-pixel screen, and moves 15 pixels per update. One
    // step leads to 754, or to nUp if the panel is so low that this would overshoot.
    EXPECT_EQ(pPanel->GetY(), std::max(769 - 15, nUp));
    // A hundred updates could cover 1500 pixels, more than the whole way, so this also checks that
    // the panel stops at its end position.
    for (int i = 0; i < 100; ++i) m_pMode->UpdateArmyInfoPanel();
    EXPECT_EQ(pPanel->GetY(), nUp);
    m_pMode->SetArmyInfoPanelUp(false, -1);
    for (int i = 0; i < 100; ++i) m_pMode->UpdateArmyInfoPanel();
    EXPECT_EQ(pPanel->GetY(), 769);
}

TEST_F(WrldPanelsTest, CityStatusAreaWritesFiguresSharesAndQuestionMarks)
{
    m_pMode->BuildCityPanelFrame();
    m_pMode->BuildCityStatusArea();
    CCastle* pCity = Castle(4);
    pCity->m_adReligionShare[0] = 0.333;
    pCity->m_adReligionShare[1] = 0.336;
    pCity->m_adReligionShare[2] = 1.0;
    pCity->m_Resource.m_nSamuraiInventory = 17;
    pCity->m_pGovernor = nullptr;
    m_pMode->ShowCityStatus(pCity);
    const std::string status = m_pMode->DescribeCityStatus();
    EXPECT_NE(status.find("|??|"), std::string::npos) << status;
    EXPECT_NE(status.find("|17|"), std::string::npos) << status;
    // The last three fields are the religion shares in the order 2, 0, 1, rounded to whole
    // percents: 1.0 gives 100%, 0.333 gives 33% and 0.336 gives 34%. Together with their bars they
    // are 13 characters.
    EXPECT_EQ(status.substr(status.size() - 13), "|100%|33%|34%") << status;

    m_pMode->ShowUnscoutedCityStatus(Castle(1));
    // The comparison starts at the first bar, so the leading field is left out; every field after
    // it must be question marks.
    EXPECT_EQ(m_pMode->DescribeCityStatus().substr(m_pMode->DescribeCityStatus().find('|')),
              "|??|??|??|??|??|??|??|??|??|??|??|??|??");

    // The ordinary city comes before the capital, so the sprites 92056 and 92067, which go with a
    // capital only, have to appear on the change. 92066 is shown for both.
    for (CCastle* pShown : {Castle(4), Castle(3)}) {
        m_pMode->SetCityStatusArea(pShown);
        EXPECT_EQ(Shown(92056), pShown->IsCapital());
        EXPECT_EQ(Shown(92067), pShown->IsCapital());
        EXPECT_TRUE(Shown(92066));
    }
    m_pMode->SetCityStatusArea(nullptr);
    for (int nId : {92066, 82046, 82047, 82048, 82049}) EXPECT_FALSE(Shown(nId)) << nId;
}

// Ending the turn drops the selected city: its status area and panel buttons go with it.
TEST_F(WrldPanelsTest, EndingTheTurnHidesTheSelectedCitysStatusAndButtons)
{
    m_pMode->BuildCityPanelFrame();
    m_pMode->BuildCityStatusArea();
    m_pMode->SetCityStatusArea(Castle(4));
    // Checked before the turn ends, since Shown is also false for sprites that were never made.
    EXPECT_TRUE(Shown(82046));
    EXPECT_TRUE(Shown(92066));
    m_pMode->HideCitySelectionForTurn();
    for (int nId : {92066, 82046, 82047, 82048, 82049}) EXPECT_FALSE(Shown(nId)) << nId;
}

// A store raised with the capital's gold: the capital on show prints what is left.
TEST_F(WrldPanelsTest, RaisingAStoreRefreshesTheGoldOfTheCapitalOnShow)
{
    m_pMode->BuildCityPanelFrame();
    m_pMode->BuildCityStatusArea();
    CCastle* pCapital = Castle(3);
    ASSERT_TRUE(pCapital->IsCapital());
    pCapital->m_Resource.m_nGold = 1000;
    m_pMode->SetSelectedCity(pCapital);
    m_pMode->SetCityStatusArea(pCapital);
    m_pMode->ShowCityStatus(pCapital);
    EXPECT_EQ(m_pMode->GetSpriteLabelText(92067), "1000");
    CDlgConfirmRaiseMaxInventory offer("", "", "", Person(91));
    offer.m_nKind = CCastleResource::KIND_FOOD;
    offer.m_nCost = 300;
    offer.m_nAmount = 40;
    // Stands for the player's yes. HandleStoreRaiseClosing then takes the cost from the capital's
    // gold, 1000 - 300, and prints the label again without a further ShowCityStatus.
    offer.m_bAnswerYes = true;
    m_pMode->HandleStoreRaiseClosing(offer);
    EXPECT_EQ(m_pMode->GetSpriteLabelText(92067), "700");
}

// Disbanding the shown army puts the next army of its cell in the panel, or empties the figures.
TEST_F(WrldPanelsTest, DisbandingTheShownArmyShowsTheNextOnItsCellOrEmptiesThePanel)
{
    m_pMode->InitArmyInfoPanel();
    CPathMapInformation& grid = Campaign().m_LandPathMap;
    ASSERT_TRUE(grid.Init(600, 150, 15, 15, 2, true, 16));
    CWorldArmy* pOwn = Campaign().m_ArmyList.GetFirst();
    CWorldArmy* pFirst = NewArmy(2);
    CWorldArmy* pSecond = NewArmy(2);
    for (CWorldArmy* pArmy : {pFirst, pSecond}) {
        pArmy->m_pGrid = &grid;
        // Grid and position are set before AddArmyToCell, because the army is entered under the
        // cell they give. Both armies get cell (3, 3), so each is the other's neighbour.
        pArmy->m_Position = grid.CellToWorld(CPt2i(3, 3));
        Campaign().AddArmyToCell(pArmy, -1);
    }
    // The own army's figures begin with a number, so the question marks after the first disbanding
    // can only come from pSecond.
    m_pMode->ShowArmyValues(pOwn);
    m_pMode->DisbandArmy(pFirst);
    EXPECT_EQ(m_pMode->DescribeArmyValues(), "?|? /100|? |???") << "the other clan's army left on the cell";
    m_pMode->DisbandArmy(pSecond);
    EXPECT_EQ(m_pMode->DescribeArmyValues(), "|||");
}

// The panel's row of generals: the army's own persons whole and enabled, then the residents of its city who march
// with it without being on its list, disabled and at half size.
TEST_F(WrldPanelsTest, GeneralsRowShowsTheMarchersBesideTheListAtHalfSize)
{
    m_pMode->InitArmyInfoPanel();
    CWorldArmy* pArmy = NewArmy(1);
    const int nClan = Castle(1)->GetNationID();
    CPerson* pMember = AddPerson(901, nClan, JOB_GENERAL, 1);
    // The member leaves the residents and joins the army's list, while the marcher stays a
    // resident and is tied to the army by m_nWorldArmyId alone. That is the difference the row has
    // to show.
    Castle(1)->m_Residents.Remove(pMember, false);
    pArmy->AddPerson(pMember, true, false);
    CPerson* pMarcher = AddPerson(902, nClan, JOB_GENERAL, 1);
    pMarcher->m_nWorldArmyId = pArmy->m_nId;
    AddPerson(903, nClan, JOB_GENERAL, 1)->m_nWorldArmyId = pArmy->m_nId + 1;
    // Person 903 gets a picture too, so that his absence from the row is due to his army id and
    // not to a missing image set.
    for (int nPerson : {901, 902, 903}) NewPicture(52908 + nPerson);
    m_pMode->ShowArmyGenerals(pArmy, true);
    const CDDSprite* pOwn = Sprite(242185 + 901);
    const CDDSprite* pBeside = Sprite(242185 + 902);
    ASSERT_TRUE(pOwn && pBeside);
    EXPECT_FALSE(pOwn->IsDisabled());
    EXPECT_EQ(pOwn->GetZoom(), 1.0f);
    EXPECT_TRUE(pBeside->IsDisabled());
    EXPECT_EQ(pBeside->GetZoom(), 0.5f);
    // The marchers follow the army's own persons with a gap of one pixel.
    EXPECT_EQ(pBeside->GetX(), pOwn->GetX() + pOwn->GetWidth() + 1);
    EXPECT_FALSE(Shown(242185 + 903)) << "a resident of another army";
}

// An army destroyed while the panel shows it (lost in a battle) takes its figures with it, and the panel goes down.
TEST_F(WrldPanelsTest, TheShownArmysEndLowersThePanel)
{
    m_pMode->InitArmyInfoPanel();
    CWorldArmy* pLost = NewArmy(2);
    CWorldArmy* pOther = NewArmy(2);
    CDDSprite* pPanel = Sprite(81740);
    ASSERT_NE(pPanel, nullptr);
    m_pMode->ShowArmyValues(pLost);
    m_pMode->SetArmyInfoPanelUp(true, pLost->m_nId);
    for (int i = 0; i < 100; ++i) m_pMode->UpdateArmyInfoPanel();
    // Makes sure the panel is really up, as otherwise its position at the end would prove nothing.
    ASSERT_LT(pPanel->GetY(), 768);

    Campaign().DestroyWorldArmy(pOther);
    EXPECT_EQ(m_pMode->DescribeArmyValues(), "?|? /100|? |???") << "another army's end leaves the panel be";
    Campaign().DestroyWorldArmy(pLost);
    EXPECT_EQ(m_pMode->DescribeArmyValues(), "|||");
    for (int i = 0; i < 100; ++i) m_pMode->UpdateArmyInfoPanel();
    EXPECT_EQ(pPanel->GetY(), 769);
}

// The governor's name in the status area (font 28) is wrapped to its 96-pixel column; a word wider
// than the column is cut with dots where it no longer fits, and what follows it goes; a short name
// stays whole.
TEST_F(WrldPanelsTest, GovernorsNameIsWrappedAndCutToItsColumn)
{
    CTempFolder fonts;
    std::vector<STestGlyph> glyphs = TestGlyphs();
    glyphs.push_back({u'.', 3, 12});
    ASSERT_TRUE(WriteTestFont(fonts, glyphs));
    // Font 28 is the test font for this test only.
    struct SFontSwap {
        std::string picture, lookup;
        explicit SFontSwap(const CTempFolder& folder)
        {
            g_FontManager.GetPicturePaths().Lookup(28, picture);
            g_FontManager.GetLookupPaths().Lookup(28, lookup);
            g_FontManager.ClearFonts();
            g_FontManager.GetPicturePaths().Set(28, (folder / "font.bmp").c_str());
            g_FontManager.GetLookupPaths().Set(28, (folder / "font.luf").c_str());
        }
        ~SFontSwap()
        {
            g_FontManager.ClearFonts();
            g_FontManager.GetPicturePaths().Set(28, picture.c_str());
            g_FontManager.GetLookupPaths().Set(28, lookup.c_str());
        }
    } swap(fonts);
    UseTexts({"LOCALTEXT_TEST_LONG", "LOCALTEXT_TEST_SHORT"});
    GAME_GetTextManager()->GetTextBlock(1)->SetText(u"AAAAAAAAAAAAAAAA AAAAAAAAAAAAAAAA"); // 112 pixels a word
    GAME_GetTextManager()->GetTextBlock(2)->SetText(u"ab");
    CNameLookupFile lookup;
    lookup.SetVersion(CNameLookupFile::CURRENT_VERSION);
    // The person's name fields hold keys, which this file maps to text numbers: "Long" to text 1
    // and "Short" to text 2.
    lookup.AddName(CNameLookupFile::SECTION_PERSON, "Long", 1);
    lookup.AddName(CNameLookupFile::SECTION_PERSON, "Short", 2);
    std::string name = FILE_GetFileName(FILEID_NAME_LOOKUP);
    std::replace(name.begin(), name.end(), '\\', '/');
    const std::filesystem::path path = name;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before anything reads it.
    std::ofstream(path, std::ios::binary) << lookup.ToText();
    PLAT_ForgetFolders();

    m_pMode->BuildCityPanelFrame();
    m_pMode->BuildCityStatusArea();
    CCastle* pCity = Castle(4);
    CPerson* pGovernor = pCity->GetGovernor();
    ASSERT_NE(pGovernor, nullptr);
    ASSERT_FALSE(pCity->IsCapital());
    struct SCase {
        const char* pszFamily;
        const char* pszGiven;
        std::u16string expected;
    };
    // Sixteen letters in 112 pixels make 7 a letter. Ten take 70 of the 96 pixels, which leaves 26
    // for the dots. In the second case the given name is dropped after the cut; in the third the
    // long word first moves to a line of its own.
    const SCase cases[] = {{"Short", "Short", u"ab ab"},
                           {"Long", "Short", u"AAAAAAAAAA..."},
                           {"Short", "Long", u"ab\nAAAAAAAAAA..."}};
    for (const SCase& c : cases) {
        STR_CopyToBuffer(pGovernor->m_szFamilyName, CPerson::TEXT_SIZE, c.pszFamily);
        STR_CopyToBuffer(pGovernor->m_szGivenName, CPerson::TEXT_SIZE, c.pszGiven);
        m_pMode->ShowCityStatus(pCity);
        const CTextBlock* pLabel = Sprite(92066)->GetLabel();
        ASSERT_NE(pLabel, nullptr);
        EXPECT_EQ(std::u16string(pLabel->GetText()), c.expected) << c.pszFamily << " " << c.pszGiven;
    }
}

TEST_F(WrldPanelsTest, ManagementPanelPrintsNegativeProductionWithItsOwnSign)
{
    m_pMode->BuildCityPanelFrame();
    m_pMode->BuildCityStatusArea();
    CCastle* pCity = Castle(4);
    // Opposite rates, so that one city shows both forms: the negative figure carries just its
    // minus, the positive one gets a plus put before it.
    pCity->m_Resource.m_dSamuraiProductionRate = -50.0;
    pCity->m_Resource.m_dFoodProductionRate = 50.0;
    const int p = MATH_Round(pCity->GetProductionRate(0));
    ASSERT_LT(p, 0);
    m_pMode->SetSelectedCity(pCity);
    m_pMode->SetCityStatusArea(pCity);
    m_pMode->OpenCityPanel();
    // Row 1 (samurai): base 92105, production at base + 5; the supplies' production at 92136.
    EXPECT_EQ(m_pMode->GetSpriteLabelText(92110), std::to_string(p));
    EXPECT_EQ(m_pMode->GetSpriteLabelText(92136), "+" + std::to_string(MATH_Round(pCity->GetProductionRate(5))));
    // The ashigaru column sums the city's armies.
    EXPECT_EQ(m_pMode->GetSpriteLabelText(92098), std::to_string(Campaign().m_ArmyList.GetFirst()->GetTroopCount(0)));

    // The panel slides up 30 pixels a frame, carrying the status area on top of it.
    CDDSprite* pPanel = Sprite(81738);
    CDDSprite* pStatus = Sprite(81739);
    // Sixty frames of 30 pixels are 1800, more than the way up, so the panel must have stopped at
    // the top of its slide.
    for (int i = 0; i < 60; ++i) m_pMode->UpdateCityPanel();
    EXPECT_EQ(pPanel->GetY(), 768 - pPanel->GetHeight());
    EXPECT_EQ(pStatus->GetY() + pStatus->GetHeight(), pPanel->GetY());
    // The buttons 82046 and 82047 change places: the first is shown while the panel is closed, the
    // second while it is open.
    EXPECT_TRUE(Shown(82047));
    EXPECT_FALSE(Shown(82046));
    m_pMode->CloseCityPanel();
    for (int i = 0; i < 60; ++i) m_pMode->UpdateCityPanel();
    EXPECT_EQ(pPanel->GetY(), 768);
    EXPECT_TRUE(Shown(82046));
    // The figures' sprites are deleted on closing, not just hidden, so opening the panel has to
    // make them anew.
    EXPECT_EQ(Sprite(92110), nullptr);
}

} // namespace
