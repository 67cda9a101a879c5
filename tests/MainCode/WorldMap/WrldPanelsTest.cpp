// The map's panels over the small campaign in memory: portraits and the person sheet, complaints,
// army sprites on a shared cell, the army info panel's values and slide, the city status area, the
// management panel's figures and the city panel's slide.
#include <gtest/gtest.h>

#include "Engine/DDImageSet.h"
#include "Engine/DDScrollScene.h"
#include "Engine/DDSprite.h"
#include "Graphics/Image.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "Math/MathUtil.h"
#include "WorldEventFixture.h"

namespace {

class WrldPanelsTest : public CWorldEventTest {
protected:
    void StartMode() override
    {
        CWorldEventTest::StartMode();
        m_pMode->SetWorkScene(&m_Scene);
    }
    void TearDown() override
    {
        m_pMode.reset();
        CWorldEventTest::TearDown();
    }
    // A 40 x 20 opaque picture for the image set of the id, as a loaded portrait gives.
    void NewPicture(int nSetId, int nColumns = 2)
    {
        CMyImage image;
        image.Create(20, 40, 40 * 3, IMAGE_FORMAT_BGR24);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) image.SetPixel(x, y, 0x336699);
        ASSERT_GE(image.Save("picture.bmp"), 0);
        ASSERT_NE(m_Scene.NewImageSet("picture.bmp", nSetId, 1, nColumns, nullptr, false), nullptr);
    }
    CDDSprite* Sprite(int nId) const { return m_Scene.GetSprite(nId); }
    bool Shown(int nId) const { return Sprite(nId) && !Sprite(nId)->IsHidden(); }
    void RightClickOn(const CDDSprite& sprite)
    {
        const MSG_LPARAM lParam = static_cast<MSG_LPARAM>((sprite.GetY() + 5) << 16 | (sprite.GetX() + 5));
        m_pMode->OnRightButtonDown(WINDOW_HANDLE{}, MSG_RBUTTONDOWN, 0, lParam);
    }
    CWorldArmy* NewArmy(int nCastleId)
    {
        CWorldArmy* pArmy = Campaign().CreateNewWorldArmy(-1);
        pArmy->m_pBaseCastle = Castle(nCastleId);
        pArmy->m_Position = Castle(nCastleId)->GetPosition();
        Castle(nCastleId)->m_ArmiesHome.Add(pArmy);
        return pArmy;
    }

    CDDScrollScene m_Scene;
};

TEST_F(WrldPanelsTest, PortraitIdsBelongToTheirFamilies)
{
    const std::pair<int, int> cases[] = {{142182, -1},     {142183, 0},      {192183, 50000}, {192184, 0},
                                         {242185 + 7, 7},  {342187 + 90, 90}, {442189 + 50000, 50000},
                                         {492190, -1},     {81739, -1}};
    for (const auto& [nSprite, nPerson] : cases) EXPECT_EQ(CDDModeWrld::GetPortraitPersonId(nSprite), nPerson) << nSprite;
}

TEST_F(WrldPanelsTest, RightClickOpensThePersonSheetOfTheClansOwnPersonsOnly)
{
    m_pMode->SetCityStatusFrame(nullptr);
    for (int nPerson : {90, 91, 31}) NewPicture(nPerson + 52908);
    // The player's city with a governor, his capital (its ruler), and the other clan's city.
    m_pMode->SetSelectedCity(Castle(4));
    m_pMode->ShowCityPortrait(Castle(4));
    ASSERT_EQ(m_pMode->GetCityPortraitSpriteId(), 91 + 392188);
    RightClickOn(*Sprite(91 + 392188));
    ASSERT_EQ(m_Recorder.GetRaised().size(), 1u);
    EXPECT_EQ(m_Recorder.GetRaised()[0].m_nDialogId, 37);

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
    EXPECT_EQ(m_Recorder.GetRaised().size(), 1u);
}

TEST_F(WrldPanelsTest, ComplaintsComeFromThePlayersResidentsOnly)
{
    CPerson* pGeneral = Person(92);
    pGeneral->m_nAIMarks = 2 | 4;
    pGeneral->m_Memory.m_nComplaintFlags = 0x800 | 0x10000000;
    Person(32)->m_nAIMarks = 2;
    Person(32)->m_Memory.m_nComplaintFlags = 0x800;
    EXPECT_FALSE(m_pMode->ShowFirstComplaint(2));
    EXPECT_EQ(Person(32)->m_nAIMarks, 2);

    ASSERT_TRUE(m_pMode->ShowFirstComplaint(4));
    ASSERT_EQ(m_Recorder.GetRaised().size(), 1u);
    EXPECT_EQ(m_Recorder.GetRaised()[0].m_nDialogId, 10004);
    EXPECT_EQ(pGeneral->m_nAIMarks, 4);
    EXPECT_EQ(pGeneral->m_Memory.GetNewComplaintFlags(6), 0x10000000);
    // Heard once: the mark is gone.
    EXPECT_FALSE(m_pMode->ShowFirstComplaint(4));

    // In quiet mode the complaint is still taken and recorded, but no notice opens.
    m_pMode->CloseOpenDialog();
    m_pMode->SetQuietMode(true);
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
    for (CWorldArmy* pArmy : apArmies) Campaign().AddArmyToCell(pArmy, -1);
    const CWorldArmy* pFirst = Campaign().m_ArmiesByCell.at(apArmies[0]->GetCellIndex())->GetFirst();
    for (CWorldArmy* pArmy : apArmies) m_pMode->UpdateArmySprites(pArmy, nullptr);
    for (const CWorldArmy* pArmy : apArmies) {
        EXPECT_EQ(Shown(pArmy->m_nId + 154), pArmy == pFirst) << pArmy->m_nId;
        EXPECT_EQ(Shown(pArmy->m_nId + 50191), pArmy == pFirst) << pArmy->m_nId;
    }
    EXPECT_EQ(Sprite(pFirst->m_nId + 50191)->GetCol(), 1);

    CWorldArmy* pOther = apArmies[0] == pFirst ? apArmies[1] : apArmies[0];
    m_pMode->SelectArmy(pOther, false, false, false, false, false);
    EXPECT_EQ(Campaign().m_ArmiesByCell.at(pOther->GetCellIndex())->GetFirst(), pOther);
    EXPECT_TRUE(Shown(pOther->m_nId + 154));
    EXPECT_FALSE(Shown(pFirst->m_nId + 154));
    m_pMode->SelectArmy(nullptr, false, false, false, false, false);
    EXPECT_EQ(m_pMode->GetSelectedArmy(), nullptr);

    CWorldArmy* pFar = NewArmy(4);
    pFar->m_nId = CDDModeWrld::MAX_ARMY_ID + 1;
    m_pMode->UpdateArmySprites(pFar, nullptr);
    EXPECT_EQ(Sprite(pFar->m_nId + 154), nullptr);
    EXPECT_EQ(Sprite(pFar->m_nId + 70195), nullptr);
}

TEST_F(WrldPanelsTest, StatusIndicatorCellsByStrengthAndMorale)
{
    struct SCase {
        int nStrength;
        int nMorale;
        int nRow;
        int nColumn;
    };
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
    EXPECT_EQ(pPanel->GetY(), std::max(769 - 15, nUp));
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
    EXPECT_EQ(status.substr(status.size() - 13), "|100%|33%|34%") << status;

    m_pMode->ShowUnscoutedCityStatus(Castle(1));
    EXPECT_EQ(m_pMode->DescribeCityStatus().substr(m_pMode->DescribeCityStatus().find('|')),
              "|??|??|??|??|??|??|??|??|??|??|??|??|??");

    for (CCastle* pShown : {Castle(4), Castle(3)}) {
        m_pMode->SetCityStatusArea(pShown);
        EXPECT_EQ(Shown(92056), pShown->IsCapital());
        EXPECT_EQ(Shown(92067), pShown->IsCapital());
        EXPECT_TRUE(Shown(92066));
    }
    m_pMode->SetCityStatusArea(nullptr);
    for (int nId : {92066, 82046, 82047, 82048, 82049}) EXPECT_FALSE(Shown(nId)) << nId;
}

TEST_F(WrldPanelsTest, ManagementPanelPrintsNegativeProductionWithItsOwnSign)
{
    m_pMode->BuildCityPanelFrame();
    m_pMode->BuildCityStatusArea();
    CCastle* pCity = Castle(4);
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
    for (int i = 0; i < 60; ++i) m_pMode->UpdateCityPanel();
    EXPECT_EQ(pPanel->GetY(), 768 - pPanel->GetHeight());
    EXPECT_EQ(pStatus->GetY() + pStatus->GetHeight(), pPanel->GetY());
    EXPECT_TRUE(Shown(82047));
    EXPECT_FALSE(Shown(82046));
    m_pMode->CloseCityPanel();
    for (int i = 0; i < 60; ++i) m_pMode->UpdateCityPanel();
    EXPECT_EQ(pPanel->GetY(), 768);
    EXPECT_TRUE(Shown(82046));
    EXPECT_EQ(Sprite(92110), nullptr);
}

} // namespace
