// Tests of the world map's input on the screens' campaign in memory: tables of fake messages through the
// map's handler for the wheel, the key table, the buttons' press and release, the army info panel, the
// minimap overlays, map clicks and the sprite ids decoded from clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Common/DemoDataFolder.h"
#include "DemoWorldModeFixture.h"
#include "Engine/DDDialog.h"
#include "Engine/DDImageSet.h"
#include "Engine/DDLine.h"
#include "Engine/DDScrollScene.h"
#include "Engine/DDSprite.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DDDlgWrldCommandBttle.h"
#include "MainCode/Dialogs/DlgHelp.h"
#include "MainCode/Dialogs/DlgPlunderQuestion.h"
#include "Graphics/Image.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WrldInfluenceMap.h"
#include "MainCode/WorldMap/WrldCastleFlags.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/ModeTransition.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "MainCode/WorldMap/WrldGeography.h"
#include "DataStructures/PathMapInformation.h"
#include "MainCode/WorldMap/WrldGeneralOffers.h"
#include "Math/RandStream.h"
#include "Platform/MessageCodes.h"
#include "Platform/PathResolver.h"
#include "Platform/WindowMessages.h"
#include "System/Log.h"

namespace {

constexpr int INPUT_CAMPAIGN = 1;
constexpr int INPUT_TEST_END_TURN = 50174, INPUT_TEST_PALACE = 50175, INPUT_TEST_ZOOM_IN = 50187, INPUT_TEST_ZOOM_MAX = 50186;
constexpr int INPUT_TEST_INFLUENCE = 50178, INPUT_TEST_TREATY = 50185;
constexpr int INPUT_TEST_IMMUNE_TO_UPRISING = 0x4000000;
constexpr int INPUT_TEST_FORTIFY = 50163, INPUT_TEST_MOVE = 50159, INPUT_TEST_GO_HOME = 50162;
constexpr int INPUT_TEST_ARMY_CONTROL = 50168;

// The lines a scene holds, through the accessor its derived scenes use.
struct CSceneLines : CDDScene {
    static const std::vector<std::unique_ptr<CDDLine>>& Of(const CDDScene& scene)
    {
        return (scene.*(&CSceneLines::GetLines))();
    }
};

class WrldInputTest : public CDemoWorldModeTest<INPUT_CAMPAIGN> {
protected:
    CDDScrollScene& Scene() const { return *dynamic_cast<CDDScrollScene*>(m_pMode->GetScene()); }
    void Send(uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam = 0) const
    {
        m_pMode->SpecificHandleMessage(nullptr, nMessage, wParam, lParam);
    }
    void Key(int nKey) const
    {
        Send(MSG_KEYDOWN, static_cast<MSG_WPARAM>(nKey));
        Send(MSG_KEYUP, static_cast<MSG_WPARAM>(nKey));
    }
    void Wheel(int nDelta) const { Send(MSG_MOUSEWHEEL, static_cast<MSG_WPARAM>(uint16_t(int16_t(nDelta))) << 16); }
    // The sprite's centre on the screen (a field sprite's through the view).
    CPt2i CentreOf(int nId) const
    {
        const CDDSprite* pSprite = Scene().GetSprite(nId);
        EXPECT_NE(pSprite, nullptr) << nId;
        if (!pSprite) return CPt2i(-1, -1);
        CPt2i at(pSprite->GetX() + pSprite->GetWidth() / 2, pSprite->GetY() + pSprite->GetHeight() / 2);
        if (!pSprite->HasFlags(RENDER_FLAG_FIELD)) return at;
        const CRect& view = Scene().GetView();
        const CRect& area = Scene().GetScreenArea();
        return CPt2i(area.left + (at.x - view.left) * area.GetWidth() / view.GetWidth(),
                     area.top + (at.y - view.top) * area.GetHeight() / view.GetHeight());
    }
    void Press(const CPt2i& at) const { Send(MSG_LBUTTONDOWN, 0, PLAT_MakePointParam(at.x, at.y)); }
    void Release(const CPt2i& at) const { Send(MSG_LBUTTONUP, 0, PLAT_MakePointParam(at.x, at.y)); }
    void Click(const CPt2i& at) const
    {
        Press(at);
        Release(at);
    }
    int Column(int nId) const { return Scene().GetSprite(nId) ? Scene().GetSprite(nId)->GetCol() : -1; }
    // A player's army that may walk (its base castle known, not on the computer's orders).
    CWorldArmy* PlayersArmy() const
    {
        CCampaignData& campaign = *m_pMode->GetCampaignData();
        for (CWorldArmy* pArmy : campaign.m_ArmyList)
            if (pArmy->m_pBaseCastle && pArmy->GetNationID() == campaign.m_nPlayerNationID) return pArmy;
        return nullptr;
    }
    void HideClouds() const
    {
        for (int n = 0; n < CDDModeWrld::CLOUD_SPRITE_COUNT; ++n)
            if (CDDSprite* pCloud = Scene().GetSprite(CDDModeWrld::CLOUD_SPRITE_FIRST + n)) pCloud->SetVisible(false);
    }
    // The player's army in his own hands, unfortified, on a map clear of boxes and clouds; null when he has none.
    CWorldArmy* ArmyInHand() const
    {
        CWorldArmy* pArmy = PlayersArmy();
        if (!pArmy) return nullptr;
        while (m_pMode->GetOpenDialog()) m_pMode->CloseOpenDialog();
        HideClouds();
        pArmy->m_bAutomatic = 0;
        pArmy->m_bFortified = 0;
        return pArmy;
    }
    void MoveTo(const CPt2i& at) const { Send(MSG_MOUSEMOVE, 0, PLAT_MakePointParam(at.x, at.y)); }
    // A point on the map, within the view's middle, where a click meets the given test; (-1, -1) when none.
    template <typename Test>
    CPt2i FindPoint(const Test& test) const
    {
        for (int y = 120; y < 520; y += 16)
            for (int x = 120; x < 900; x += 16)
                if (test(CPt2i(x, y), m_pMode->GetSpriteAtPoint(CPt2i(x, y)))) return CPt2i(x, y);
        return CPt2i(-1, -1);
    }
    // The army selected by a click on its sprite, its panel slid in.
    void ClickToSelect(const CWorldArmy& army) const
    {
        const CPt2i centre = CentreOf(army.m_nId + 154);
        CPt2i at(-1, -1);
        for (int dy = -12; dy <= 12 && at.x == -1; dy += 2)
            for (int dx = -12; dx <= 12 && at.x == -1; dx += 2)
                if (const CDDSprite* p = m_pMode->GetSpriteAtPoint(centre + CPt2i(dx, dy));
                    p && m_pMode->DecodeArmySprite(p->GetID()) == army.m_nId)
                    at = centre + CPt2i(dx, dy);
        ASSERT_NE(at.x, -1) << "army " << army.m_nId << " not on the screen";
        MoveTo(at);
        Click(at);
        ASSERT_EQ(m_pMode->GetSelectedArmy(), &army);
        for (int n = 0; n < 20; ++n) m_pMode->Action();
        while (m_pMode->GetOpenDialog()) m_pMode->CloseOpenDialog();
    }
};

TEST_F(WrldInputTest, TheWheelZoomsByWholeNotchesUnlessAPanelIsRaised)
{
    struct SCase {
        int nDelta;
        double dStep;
    };
    const SCase cases[] = {{120, 0.05}, {240, 0.10}, {100, 0.0}, {-120, -0.05}, {-100, 0.0}, {-250, -0.10}};
    for (const SCase& c : cases) {
        Scene().SetZoom(0.8);
        Wheel(c.nDelta);
        EXPECT_NEAR(m_pMode->GetZoom(), 0.8 + c.dStep, 1e-9) << "delta " << c.nDelta;
    }
    // A raised panel stops the wheel, not the numeric pad.
    m_pMode->OpenCityPanel();
    Scene().SetZoom(0.8);
    Wheel(120);
    EXPECT_NEAR(m_pMode->GetZoom(), 0.8, 1e-9);
    Key(VK_ADD);
    EXPECT_NEAR(m_pMode->GetZoom(), 0.85, 1e-9);
    Key(VK_SUBTRACT);
    Key(VK_SUBTRACT);
    EXPECT_NEAR(m_pMode->GetZoom(), 0.75, 1e-9);
    EXPECT_EQ(MATH_GetRandomDrawCount(), m_nDraws) << "input draws nothing";
}

TEST_F(WrldInputTest, ZoomKeysTakeCtrlBeforeShift)
{
    CDDScrollScene& scene = Scene();
    const double dMiddle = (scene.GetLargestZoom() + scene.GetSmallestZoom()) / 2.0;
    struct SCase {
        bool bCtrl, bShift;
        int nKey;
        double dExpected;
    };
    const SCase cases[] = {{true, true, VK_ADD, scene.GetLargestZoom()},   {false, true, VK_ADD, dMiddle},
                           {false, false, VK_ADD, 0.85},                   {true, false, VK_SUBTRACT, scene.GetSmallestZoom()},
                           {false, true, VK_SUBTRACT, 0.75},               {true, false, VK_ADD, scene.GetLargestZoom()}};
    for (const SCase& c : cases) {
        scene.SetZoom(0.8);
        if (c.bCtrl) Send(MSG_KEYDOWN, VK_CONTROL);
        if (c.bShift) Send(MSG_KEYDOWN, VK_SHIFT);
        Key(c.nKey);
        if (c.bCtrl) Send(MSG_KEYUP, VK_CONTROL);
        if (c.bShift) Send(MSG_KEYUP, VK_SHIFT);
        EXPECT_NEAR(m_pMode->GetZoom(), c.dExpected, 1e-9) << c.bCtrl << c.bShift << " key " << c.nKey;
        EXPECT_FALSE(m_pMode->IsCtrlDown());
        EXPECT_FALSE(m_pMode->IsShiftDown());
    }
}

TEST_F(WrldInputTest, ReturnEndsTheTurnOnlyWhileTheMapInputIsFree)
{
    m_pMode->OpenCityPanel();
    Key(VK_RETURN);
    EXPECT_FALSE(m_pMode->IsComputerTurnStarted()) << "panel raised";
    for (int n = 0; n < 20; ++n) m_pMode->Action();
    m_pMode->CloseCityPanel();
    m_pMode->Action();
    ASSERT_FALSE(m_pMode->IsMapInputFree()) << "the panel slides down";
    Key(VK_RETURN);
    EXPECT_FALSE(m_pMode->IsComputerTurnStarted()) << "panel moving";
    for (int n = 0; n < 20 && !m_pMode->IsMapInputFree(); ++n) m_pMode->Action();
    ASSERT_TRUE(m_pMode->IsMapInputFree());
    while (m_pMode->GetOpenDialog()) m_pMode->CloseOpenDialog();
    Key(VK_RETURN);
    EXPECT_TRUE(m_pMode->IsComputerTurnStarted());
}

TEST_F(WrldInputTest, F1QueuesTheHelpBehindAnOpenDialog)
{
    m_pMode->Action();
    if (!m_pMode->GetOpenDialog())
        m_pMode->ShowEventDialog(std::make_unique<CDDDlgClickableImage>(3723, CPt2i(213, 171)), "");
    const CDDDialog* pOpen = m_pMode->GetOpenDialog();
    ASSERT_NE(pOpen, nullptr);
    const size_t nQueued = m_pMode->GetMessageQueue().size();
    Key(VK_F1);
    EXPECT_EQ(m_pMode->GetOpenDialog(), pOpen);
    ASSERT_EQ(m_pMode->GetMessageQueue().size(), nQueued + 1);
    EXPECT_NE(dynamic_cast<const CDlgHelp*>(m_pMode->GetMessageQueue().back().get()), nullptr);
}

TEST_F(WrldInputTest, ArmyListKeysScrollWithinTheListAndWrapTheTabs)
{
    m_pMode->OpenArmyManagementPanel();
    for (int n = 0; n < 30 && !m_pMode->IsArmyListActive(); ++n) m_pMode->Action();
    ASSERT_TRUE(m_pMode->IsArmyListActive());
    const int n = static_cast<int>(m_pMode->GetPanelPersons().size());
    ASSERT_GT(n, 12) << "the capital lists more than a page";
    struct SCase {
        int nKey;
        int nTop;
        int nTab;
    };
    // Up at the first row stays there; Page Down stops at the last full page, whatever the list's length.
    const int nLast = n - 12;
    const SCase cases[] = {{VK_UP, 0, 1},
                           {VK_DOWN, 1, 1},
                           {VK_NEXT, std::min(13, nLast), 1},
                           {VK_NEXT, std::min(25, nLast), 1},
                           {VK_NEXT, nLast, 1},
                           {VK_NEXT, nLast, 1},
                           {VK_DOWN, nLast, 1},
                           {VK_PRIOR, nLast - 12 > 0 ? nLast - 12 : 0, 1},
                           {VK_RIGHT, -1, 2},
                           {VK_RIGHT, -1, 3},
                           {VK_RIGHT, -1, 1},
                           {VK_LEFT, -1, 3}};
    for (const SCase& c : cases) {
        Key(c.nKey);
        if (c.nTop >= 0) {
            EXPECT_EQ(m_pMode->GetPersonListTop(), c.nTop) << "key " << c.nKey;
        }
        EXPECT_EQ(m_pMode->GetArmyPanelTab(), c.nTab) << "key " << c.nKey;
    }
    Send(MSG_KEYDOWN, VK_DOWN);
    EXPECT_EQ(Column(142182), 1) << "the arrow shows pressed while the key is down";
    Send(MSG_KEYUP, VK_DOWN);
    EXPECT_EQ(Column(142182), 0);
}

TEST_F(WrldInputTest, AReleaseAwayFromThePressedButtonRunsNothing)
{
    const CPt2i endTurn = CentreOf(INPUT_TEST_END_TURN);
    Press(endTurn);
    EXPECT_EQ(Column(INPUT_TEST_END_TURN), 1);
    Release(CPt2i(900, 80));
    EXPECT_EQ(Column(INPUT_TEST_END_TURN), 0);
    EXPECT_FALSE(m_pMode->IsComputerTurnStarted());
    Scene().SetZoom(0.8);
    Press(CentreOf(INPUT_TEST_ZOOM_IN));
    Release(CPt2i(900, 80));
    EXPECT_NEAR(m_pMode->GetZoom(), 0.8, 1e-9);
    Click(CentreOf(INPUT_TEST_ZOOM_IN));
    EXPECT_NEAR(m_pMode->GetZoom(), 0.85, 1e-9) << "pressed and released over the button";
    EXPECT_EQ(Column(INPUT_TEST_ZOOM_IN), 0);
}

TEST_F(WrldInputTest, MapButtonsDoNothingWhileAPanelIsUp)
{
    m_pMode->OpenCityPanel();
    Scene().SetZoom(0.8);
    for (int nId : {INPUT_TEST_END_TURN, INPUT_TEST_PALACE, INPUT_TEST_ZOOM_IN, INPUT_TEST_ZOOM_MAX}) {
        Click(CentreOf(nId));
        EXPECT_EQ(Column(nId), 0) << nId;
    }
    EXPECT_FALSE(m_pMode->IsComputerTurnStarted());
    EXPECT_NEAR(m_pMode->GetZoom(), 0.8, 1e-9);
    Click(CentreOf(INPUT_TEST_INFLUENCE));
    EXPECT_EQ(Column(INPUT_TEST_INFLUENCE), 0);
}

TEST_F(WrldInputTest, TheInfluenceAndTreatyMapsExcludeEachOther)
{
    struct SCase {
        int nButton;
        int nInfluence, nTreaty, nDisplay;
    };
    const SCase cases[] = {{INPUT_TEST_INFLUENCE, 1, 0, 1}, {INPUT_TEST_TREATY, 0, 1, 2}, {INPUT_TEST_INFLUENCE, 1, 0, 1}, {INPUT_TEST_INFLUENCE, 0, 0, 1}};
    for (const SCase& c : cases) {
        Click(CentreOf(c.nButton));
        EXPECT_EQ(Column(INPUT_TEST_INFLUENCE), c.nInfluence) << c.nButton;
        EXPECT_EQ(Column(INPUT_TEST_TREATY), c.nTreaty) << c.nButton;
        EXPECT_EQ(m_pMode->GetInfluenceDisplay(), c.nDisplay) << c.nButton;
    }
}

TEST_F(WrldInputTest, FortifyAfterMovingQueuesTheMessageAndChangesNothing)
{
    CWorldArmy* pArmy = PlayersArmy();
    ASSERT_NE(pArmy, nullptr);
    m_pMode->SelectArmy(pArmy, false, false, false, false, false);
    m_pMode->SetArmyInfoPanelUp(true, pArmy->m_nId);
    for (int n = 0; n < 20; ++n) m_pMode->Action();
    while (m_pMode->GetOpenDialog()) m_pMode->CloseOpenDialog();
    ASSERT_FALSE(Scene().GetSprite(INPUT_TEST_FORTIFY)->IsHidden());
    pArmy->m_bFortified = 0;
    pArmy->m_dFortifyProgress = pArmy->m_dFortifyTime - 1.0;
    const size_t nQueued = m_pMode->GetMessageQueue().size();
    Click(CentreOf(INPUT_TEST_FORTIFY));
    EXPECT_EQ(m_pMode->GetMessageQueue().size(), nQueued + 1);
    EXPECT_EQ(pArmy->m_bFortified, 0);
    EXPECT_DOUBLE_EQ(pArmy->m_dFortifyProgress, pArmy->m_dFortifyTime - 1.0);
    EXPECT_EQ(Column(INPUT_TEST_FORTIFY), 0);
    // Not moved yet: fortified, its points spent, move mode left.
    pArmy->m_dFortifyProgress = pArmy->m_dFortifyTime;
    Click(CentreOf(INPUT_TEST_FORTIFY));
    EXPECT_EQ(pArmy->m_bFortified, 1);
    EXPECT_DOUBLE_EQ(pArmy->m_dFortifyProgress, 0.0);
    EXPECT_EQ(Column(INPUT_TEST_FORTIFY), 1);
    EXPECT_EQ(Column(INPUT_TEST_MOVE), 0);
    EXPECT_FALSE(m_pMode->IsArmyMoveMode());
}

TEST_F(WrldInputTest, AClickOnTheMapInMoveModeCommitsThePlannedPath)
{
    CWorldArmy* pArmy = ArmyInHand();
    ASSERT_NE(pArmy, nullptr);
    const CPt2i target = pArmy->m_Position + CPt2i(60, 0);
    struct SCase {
        double dPoints;
        bool bWalks;
    };
    for (const SCase c : {SCase{0.0, false}, SCase{pArmy->m_dFortifyTime, true}}) {
        pArmy->m_dFortifyProgress = c.dPoints;
        pArmy->m_Path.clear();
        m_pMode->SelectArmyForMove(pArmy, true);
        ASSERT_TRUE(m_pMode->GetGeography().FindArmyPath(*pArmy, target, true));
        const size_t nPlanned = pArmy->m_PointsA.size();
        ASSERT_GT(nPlanned, 0u);
        Click(CPt2i(600, 300));
        EXPECT_EQ(pArmy->m_Path.size(), nPlanned) << c.dPoints;
        EXPECT_TRUE(pArmy->m_PointsA.empty());
        EXPECT_EQ(m_pMode->GetMovingArmy() == pArmy, c.bWalks) << c.dPoints;
        EXPECT_FALSE(m_pMode->IsArmyMoveMode());
    }
    EXPECT_EQ(MATH_GetRandomDrawCount(), m_nDraws);
}

TEST_F(WrldInputTest, SpriteIdsDecodeOnlyToObjectsTheCampaignHolds)
{
    CCampaignData& campaign = *m_pMode->GetCampaignData();
    const int nArmy = campaign.m_ArmyList.GetFirst()->m_nId;
    const int nCity = (*campaign.m_CastleList.begin())->m_nId;
    struct SCase {
        int nSpriteId;
        int nCity, nArmy;
    };
    const SCase cases[] = {{nArmy + 154, -1, nArmy},
                           {nArmy + 20156, -1, nArmy},
                           {nArmy + 40158, -1, nArmy},
                           {9999 + 154, -1, -1},
                           {nCity + 2, nCity, -1},
                           {nCity + 81920, nCity, -1},
                           {37 + 78, -1, -1},
                           {50000, -1, -1}};
    for (const SCase& c : cases) {
        EXPECT_EQ(m_pMode->DecodeCitySprite(c.nSpriteId), c.nCity) << c.nSpriteId;
        EXPECT_EQ(m_pMode->DecodeArmySprite(c.nSpriteId), c.nArmy) << c.nSpriteId;
    }
}

TEST_F(WrldInputTest, ACitysMarkReleasesTheDeathNoticesWaitingThere)
{
    CCampaignData& campaign = *m_pMode->GetCampaignData();
    CCastle* pCapital = campaign.m_CastleList.FindByID(m_pMode->GetSelectedCityId());
    ASSERT_NE(pCapital, nullptr);
    CPerson* pPerson = nullptr;
    for (CPerson* p : pCapital->m_Residents)
        if (p && p->GetCastle() == pCapital) pPerson = p;
    ASSERT_NE(pPerson, nullptr);
    m_pMode->ShowDeathNotice(pPerson, 0, true);
    m_pMode->ShowDeathNotice(pPerson, 0, true);
    ASSERT_EQ(m_pMode->GetMarkerList().size(), 2u);
    for (CPerson* p : pCapital->m_Residents)
        if (p) p->m_nAIMarks &= ~3;
    m_pMode->UpdateCityAlarm(pCapital);
    const int nMark = CDDModeWrld::CITY_ALARM_BASE + pCapital->m_nId;
    ASSERT_EQ(Scene().GetSprite(nMark)->GetRow(), 2);
    HideClouds();
    Scene().CenterOn(pCapital->GetPosition());
    const size_t nQueued = m_pMode->GetMessageQueue().size();
    Click(CentreOf(nMark));
    EXPECT_TRUE(m_pMode->GetMarkerList().empty());
    EXPECT_EQ(m_pMode->GetMessageQueue().size(), nQueued + 2);
}

// A resident's grievance raises the mark over the player's city; a click on it lets him voice it, and once
// heard the mark opens the city's management again.
TEST_F(WrldInputTest, ACitysMarkLetsAResidentVoiceHisComplaint)
{
    CCampaignData& campaign = *m_pMode->GetCampaignData();
    CCastle* pCapital = campaign.m_CastleList.FindByID(m_pMode->GetSelectedCityId());
    ASSERT_NE(pCapital, nullptr);
    CPerson* pGeneral = nullptr;
    for (CPerson* p : pCapital->m_Residents) {
        if (!p) continue;
        p->m_nAIMarks &= ~3;
        if (!pGeneral && p->m_nJob == JOB_GENERAL) pGeneral = p;
    }
    ASSERT_NE(pGeneral, nullptr);
    pGeneral->m_nAIMarks = 2;
    pGeneral->m_Memory.m_nComplaintFlags = 0x800;
    m_pMode->UpdateCityAlarm(pCapital);
    const int nMark = CDDModeWrld::CITY_ALARM_BASE + pCapital->m_nId;
    ASSERT_EQ(Scene().GetSprite(nMark)->GetRow(), 1);
    HideClouds();
    m_pMode->CloseCityPanel();
    Scene().CenterOn(pCapital->GetPosition());
    Click(CentreOf(nMark));
    ASSERT_NE(m_pMode->GetOpenDialog(), nullptr);
    EXPECT_EQ(m_pMode->GetOpenDialog()->GetDialogID(), 10004);
    EXPECT_FALSE(m_pMode->IsCityPanelOpen());
    EXPECT_EQ(pGeneral->m_nAIMarks & 2, 0);
    EXPECT_EQ(pGeneral->m_Memory.GetNewComplaintFlags(6), 0) << "the complaint is recorded as voiced";
    m_pMode->CloseOpenDialog();
    Click(CentreOf(nMark));
    EXPECT_EQ(m_pMode->GetOpenDialog(), nullptr);
    EXPECT_TRUE(m_pMode->IsCityPanelOpen());
}

TEST_F(WrldInputTest, ThePointerOnAScreenEdgeScrollsTheViewEachFrame)
{
    struct SCase {
        int x, y;
        int dx, dy;
    };
    const SCase cases[] = {{0, 0, -30, -30}, {1022, 400, 0, 0}, {1023, 400, 30, 0},
                           {512, 767, 0, 30}, {512, 1, 0, -30},  {2, 766, 0, 0}};
    const CPt2i middle(m_pMode->GetMapWidth() / 2, m_pMode->GetMapHeight() / 2);
    // The first frame only starts the frame clock.
    m_pMode->Action();
    for (const SCase& c : cases) {
        Scene().CenterOn(middle);
        Send(MSG_MOUSEMOVE, 0, PLAT_MakePointParam(c.x, c.y));
        const CPt2i before = Scene().GetView().GetTopLeft();
        m_pMode->Action();
        EXPECT_EQ(Scene().GetView().GetTopLeft(), before + CPt2i(c.dx, c.dy)) << c.x << "," << c.y;
    }
    // Not while a bottom panel is up.
    m_pMode->OpenCityPanel();
    Scene().CenterOn(middle);
    Send(MSG_MOUSEMOVE, 0, PLAT_MakePointParam(0, 0));
    const CPt2i before = Scene().GetView().GetTopLeft();
    m_pMode->Action();
    EXPECT_EQ(Scene().GetView().GetTopLeft(), before);
}

// 'S' writes the master list only in a designer's game (the "-designer" switch).
TEST_F(WrldInputTest, CharacterKeysFlipNamePlatesQuietModeAndSaveOnlyInCapitalsForADesigner)
{
    // 'S' writes the master list: the folder's copy is put back for the tests that read it after this one.
    const std::string masterList = PLAT_ResolvePath(FILE_GetFileName(CDDModeWrld::FILEID_MASTER_LIST).c_str());
    std::ifstream in(masterList, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    struct SRestore {
        const std::string& path;
        const std::string& bytes;
        ~SRestore()
        {
            GAME_SetDesignerKeys(false);
            std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        }
    } restore{masterList, bytes};
    const auto masterListBytes = [&] {
        std::ifstream file(masterList, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    };
    const auto plateShown = [this] { return !Scene().GetSprite(1 + CDDModeWrld::CITY_NAME_BASE)->IsHidden(); };
    ASSERT_NE(Scene().GetSprite(1 + CDDModeWrld::CITY_NAME_BASE), nullptr);
    const bool bShown = plateShown();
    struct SCase {
        char c;
        bool bDesigner, bPlates, bQuiet;
        int nSaved;
    };
    const SCase cases[] = {{'t', false, !bShown, false, 0}, {'T', false, bShown, false, 0},
                           {'s', false, bShown, false, 0},  {'q', false, bShown, true, 0},
                           {'Q', false, bShown, false, 0},  {'S', false, bShown, false, 0},
                           {'S', true, !bShown, false, 1}};
    for (const SCase& c : cases) {
        GAME_SetDesignerKeys(c.bDesigner);
        Send(MSG_CHAR, static_cast<MSG_WPARAM>(c.c));
        if (c.nSaved == 0) {
            EXPECT_EQ(masterListBytes(), bytes) << c.c;
        }
        EXPECT_EQ(plateShown(), c.bPlates) << c.c;
        EXPECT_EQ(m_pMode->IsQuietMode(), c.bQuiet) << c.c;
        EXPECT_EQ(m_pMode->GetSavedCampaignCount() > 0, c.nSaved > 0) << c.c;
        // Only the save draws: reading back the master list's other campaigns makes their persons.
        if (c.c != 'S') {
            EXPECT_EQ(MATH_GetRandomDrawCount(), m_nDraws) << c.c;
        }
    }
}

TEST_F(WrldInputTest, TheOverlayIsRedrawnOnlyWhileItsButtonIsPressed)
{
    CCampaignData& campaign = *m_pMode->GetCampaignData();
    const CDDImageSet* pSet = Scene().GetImageSet(2405);
    const CDDImageSet* pTiles = Scene().GetImageSet(2406);
    ASSERT_TRUE(pSet && pSet->GetImage() && pSet->GetImage()->GetPixels() && pTiles && pTiles->GetImage());
    // Every tile of the sheet a colour of its own: its column and its border bits.
    CMyImage& tiles = *pTiles->GetImage();
    const int nTileWidth = tiles.GetWidth() / 18, nTileHeight = tiles.GetHeight() / 16;
    ASSERT_GT(nTileWidth * nTileHeight, 0);
    for (int y = 0; y < tiles.GetHeight(); ++y)
        for (int x = 0; x < tiles.GetWidth(); ++x)
            tiles.SetPixel(x, y, static_cast<uint32_t>((x / nTileWidth) << 16 | (y / nTileHeight) << 8 | 7));
    const CMyImage& overlay = *pSet->GetImage();
    const auto pixels = [&overlay] {
        const uint8_t* p = overlay.GetPixels();
        return std::vector<uint8_t>(p, p + static_cast<size_t>(overlay.GetPitch()) * overlay.GetHeight());
    };
    // Another clan's city that holds land.
    const CWrldInfluenceMap& map = campaign.m_InfluenceMap;
    CCastle* pCity = nullptr;
    for (int nCell = 0; nCell < map.GetCellCount() && !pCity; ++nCell)
        if (CCastle* p = map.GetCity(map.GetNearestCityIndex(nCell)); p && p->GetNationID() != campaign.m_nPlayerNationID)
            pCity = p;
    ASSERT_NE(pCity, nullptr);
    CNation* pPlayer = campaign.m_NationList.FindByID(campaign.m_nPlayerNationID);
    ASSERT_NE(pPlayer, nullptr);
    const auto redraw = [this] {
        const int nDraws = MATH_GetRandomDrawCount();
        m_pMode->UpdateInfluenceMap();
        EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws);
    };
    const std::vector<uint8_t> loaded = pixels();
    redraw();
    EXPECT_EQ(pixels(), loaded);

    Click(CentreOf(INPUT_TEST_INFLUENCE));
    EXPECT_FALSE(Scene().GetSprite(CDDModeWrld::POINTER_MARKER_ID)->IsHidden());
    const std::vector<uint8_t> drawn = pixels();
    EXPECT_NE(drawn, loaded);
    pCity->TransferToNation(pPlayer, 0.0, false);
    redraw();
    const std::vector<uint8_t> moved = pixels();
    EXPECT_NE(moved, drawn);
    // The treaty map colours by the player's relations, not by the clans' own colours.
    Click(CentreOf(INPUT_TEST_TREATY));
    EXPECT_NE(pixels(), moved);
    Click(CentreOf(INPUT_TEST_TREATY));
    EXPECT_TRUE(Scene().GetSprite(CDDModeWrld::POINTER_MARKER_ID)->IsHidden());
    const std::vector<uint8_t> off = pixels();
    CNation* pOther = nullptr;
    for (CNation* p : campaign.m_NationList)
        if (p && p != pPlayer) pOther = p;
    ASSERT_NE(pOther, nullptr);
    pCity->TransferToNation(pOther, 0.0, false);
    redraw();
    EXPECT_EQ(pixels(), off);
}

TEST_F(WrldInputTest, ACityClickOpensTheManagementOfThePlayersOwnManualCitiesOnly)
{
    CCampaignData& campaign = *m_pMode->GetCampaignData();
    CCastle* pOwn = campaign.m_CastleList.FindByID(m_pMode->GetSelectedCityId());
    CCastle* pOther = nullptr;
    for (CCastle* p : campaign.m_CastleList)
        if (p && p->GetNationID() != campaign.m_nPlayerNationID) pOther = p;
    ASSERT_TRUE(pOwn && pOther);
    HideClouds();
    struct SCase {
        const char* pszName;
        CCastle* pCity;
        int nPolicy;
        uint8_t byHalted;
        bool bOpens;
    };
    const SCase cases[] = {{"own manual", pOwn, 0, 0, true},
                           {"own halted", pOwn, 0, 1, false},
                           {"own aggressive", pOwn, 0x100001, 0, false},
                           {"own defensive", pOwn, 0x100002, 0, false},
                           {"other clan", pOther, 0, 0, false}};
    for (const SCase& c : cases) {
        m_pMode->CloseCityPanel();
        ASSERT_FALSE(m_pMode->IsCityPanelOpen());
        c.pCity->m_nPolicyFlags = c.nPolicy;
        c.pCity->m_bFlagB = c.byHalted;
        Scene().CenterOn(c.pCity->GetPosition());
        const int nIcon = c.pCity->m_nId + CWrldCastleFlags::ICON_BASE;
        ASSERT_EQ(m_pMode->DecodeCitySprite(m_pMode->GetSpriteAtPoint(CentreOf(nIcon))->GetID()), c.pCity->m_nId);
        Click(CentreOf(nIcon));
        EXPECT_EQ(m_pMode->GetSelectedCityId(), c.pCity->m_nId) << c.pszName;
        EXPECT_EQ(m_pMode->IsCityPanelOpen(), c.bOpens) << c.pszName;
        EXPECT_EQ(MATH_GetRandomDrawCount(), m_nDraws) << c.pszName;
    }
    pOwn->m_nPolicyFlags = 0;
    pOwn->m_bFlagB = 0;

    // The city's mark opens its management too when no dialog waits there.
    m_pMode->CloseCityPanel();
    const int nMark = CDDModeWrld::CITY_ALARM_BASE + pOwn->m_nId;
    ASSERT_NE(Scene().GetSprite(nMark), nullptr);
    Scene().GetSprite(nMark)->SetRow(0);
    Scene().GetSprite(nMark)->SetVisible(true);
    Scene().CenterOn(pOwn->GetPosition());
    Click(CentreOf(nMark));
    EXPECT_TRUE(m_pMode->IsCityPanelOpen());
    EXPECT_EQ(m_pMode->GetSelectedCityId(), pOwn->m_nId);
    EXPECT_EQ(MATH_GetRandomDrawCount(), m_nDraws);
}

// A move order, a click in move mode or Go home, sets the point the army heads for: each turn's replanning leads
// to the same point, and a click with no route planned holds the army where it stands.
TEST_F(WrldInputTest, AMoveOrderKeepsItsPointThroughEachTurnsReplanning)
{
    CWorldArmy* pArmy = PlayersArmy();
    ASSERT_NE(pArmy, nullptr);
    ASSERT_NE(pArmy->m_pBaseCastle, nullptr);
    while (m_pMode->GetOpenDialog()) m_pMode->CloseOpenDialog();
    HideClouds();
    pArmy->m_bAutomatic = 0;
    pArmy->m_bPlaced = 1;
    const CPt2i home = pArmy->m_pBaseCastle->GetPosition();
    const CPt2i clicked = pArmy->m_Position + CPt2i(90, 30);
    const auto lastOf = [](const CPt2iList& path) { return path.empty() ? CPt2i(-1, -1) : *std::prev(path.end()); };
    pArmy->m_dFortifyProgress = 0.0;
    m_pMode->SelectArmyForMove(pArmy, true);
    ASSERT_TRUE(m_pMode->GetGeography().FindArmyPath(*pArmy, clicked, true));
    const CPt2i planned = lastOf(pArmy->m_PointsA);
    ASSERT_NE(planned, home);
    Click(CPt2i(600, 300));
    EXPECT_EQ(pArmy->m_ptTarget, planned);
    EXPECT_EQ(pArmy->m_ptDestination, planned);
    ASSERT_TRUE(m_pMode->GetGeography().ReplanArmyPath(*pArmy));
    EXPECT_EQ(lastOf(pArmy->m_Path), planned) << "the replanned route leads to the clicked point, not home";
    // Away from home, Go home: the route home, and the replanning keeps it.
    m_pMode->GetCampaignData()->RemoveArmyFromCell(pArmy, pArmy->GetCellIndex());
    pArmy->SetPosition(planned);
    m_pMode->GetCampaignData()->AddArmyToCell(pArmy, pArmy->GetCellIndex());
    pArmy->m_ReachMap.Clear();
    m_pMode->SelectArmy(pArmy, false, false, false, false, false);
    m_pMode->SetArmyInfoPanelUp(true, pArmy->m_nId);
    for (int n = 0; n < 20; ++n) m_pMode->Action();
    while (m_pMode->GetOpenDialog()) m_pMode->CloseOpenDialog();
    Click(CentreOf(INPUT_TEST_GO_HOME));
    ASSERT_FALSE(pArmy->m_Path.empty());
    const CPt2i wayHome = lastOf(pArmy->m_Path);
    EXPECT_EQ(pArmy->m_pGrid->WorldToCell(wayHome), pArmy->m_pGrid->WorldToCell(home));
    EXPECT_EQ(pArmy->m_ptDestination, wayHome);
    ASSERT_TRUE(m_pMode->GetGeography().ReplanArmyPath(*pArmy));
    EXPECT_EQ(lastOf(pArmy->m_Path), wayHome);
    // A click with nothing planned gives no order: the army keeps its way home.
    pArmy->m_PointsA.clear();
    m_pMode->SelectArmyForMove(pArmy, true);
    Click(CPt2i(600, 300));
    EXPECT_EQ(lastOf(pArmy->m_Path), wayHome);
    EXPECT_EQ(pArmy->m_ptDestination, wayHome);
    EXPECT_EQ(pArmy->m_ptTarget, wayHome);
}

// With one of the player's armies selected, a click on a city selects the city and one on the open map orders the
// march; once Move is pressed, the click on the city orders the march there. An army left to the computer takes
// no order from a click, and its Move button arms nothing.
TEST_F(WrldInputTest, AClickOnACitySelectsItUnlessMoveIsPressedAndOnlyAnArmyInHandMarches)
{
    CWorldArmy* pArmy = ArmyInHand();
    ASSERT_NE(pArmy, nullptr);
    // Without movement points an order is stored and no walk starts.
    pArmy->m_dFortifyProgress = 0.0;
    Scene().CenterOn(pArmy->m_Position);
    int nCity = -1;
    const CPt2i city = FindPoint([&](const CPt2i&, CDDSprite* p) {
        nCity = p ? m_pMode->DecodeCitySprite(p->GetID()) : -1;
        return nCity >= 0;
    });
    ASSERT_NE(city.x, -1) << "no city on the screen";
    // Under an automatic policy: a click on the city opens no management panel that would hold the map's input.
    m_pMode->GetCampaignData()->m_CastleList.FindByID(nCity)->m_nPolicyFlags |= 1;
    ClickToSelect(*pArmy);
    const CPt2i open = FindPoint([&](const CPt2i& at, CDDSprite* p) {
        if (p || std::abs(at.x - city.x) + std::abs(at.y - city.y) < 100) return false;
        MoveTo(at);
        return !pArmy->m_PointsA.empty();
    });
    ASSERT_NE(open.x, -1) << "no open ground in reach";
    struct SCase {
        bool bComputer, bPressMove, bOnCity, bMarches;
    };
    const SCase cases[] = {{false, false, true, false}, {false, true, true, true},  {false, false, false, true},
                           {true, false, false, false}, {true, true, true, false}};
    for (const SCase& c : cases) {
        const std::string what = std::string(c.bComputer ? "computer's army, " : "army in hand, ") +
                                 (c.bPressMove ? "Move, " : "") + (c.bOnCity ? "city" : "open map");
        pArmy->m_bAutomatic = c.bComputer ? 1 : 0;
        pArmy->m_Path.clear();
        const CPt2i noPoint = pArmy->m_Position + CPt2i(7, 7);
        pArmy->m_ptDestination = pArmy->m_ptTarget = noPoint;
        ClickToSelect(*pArmy);
        if (c.bPressMove) Click(CentreOf(INPUT_TEST_MOVE));
        const CPt2i at = c.bOnCity ? city : open;
        MoveTo(at);
        Click(at);
        EXPECT_EQ(!pArmy->m_Path.empty(), c.bMarches) << what;
        EXPECT_EQ(pArmy->m_ptDestination != noPoint, c.bMarches) << what;
        EXPECT_EQ(m_pMode->GetSelectedCityId() == nCity, c.bOnCity && !c.bMarches) << what;
        EXPECT_FALSE(m_pMode->IsArmyMoveMode() && c.bMarches) << what;
    }
    EXPECT_EQ(MATH_GetRandomDrawCount(), m_nDraws);
}

// A right click calls move mode off: the Move button is released and the route planned to the pointer leaves the
// map with the army's planned path.
TEST_F(WrldInputTest, ARightClickCallsMoveModeOffAndTakesTheRouteOffTheMap)
{
    CWorldArmy* pArmy = ArmyInHand();
    ASSERT_NE(pArmy, nullptr);
    pArmy->m_dFortifyProgress = pArmy->m_dFortifyTime;
    Scene().CenterOn(pArmy->m_Position);
    ClickToSelect(*pArmy);
    Click(CentreOf(INPUT_TEST_MOVE));
    ASSERT_TRUE(m_pMode->IsArmyMoveMode());
    ASSERT_TRUE(m_pMode->IsArmyInfoPanelUp());
    const CPt2i open = FindPoint([&](const CPt2i& at, CDDSprite* p) {
        if (p) return false;
        MoveTo(at);
        return !pArmy->m_PointsA.empty();
    });
    ASSERT_NE(open.x, -1) << "no open ground in reach";
    pArmy->m_Path = pArmy->m_PointsA;
    m_pMode->ShowPlannedPath(pArmy);
    ASSERT_GT(m_pMode->GetPathLineCount(), 0);
    Send(MSG_RBUTTONDOWN, 0, PLAT_MakePointParam(open.x, open.y));
    EXPECT_FALSE(m_pMode->IsArmyMoveMode());
    EXPECT_EQ(Column(INPUT_TEST_MOVE), 0);
    EXPECT_TRUE(pArmy->m_Path.empty());
    EXPECT_TRUE(pArmy->m_PointsA.empty());
    EXPECT_EQ(m_pMode->GetPathLineCount(), 0) << "the route's lines stay on the map";
    EXPECT_EQ(MATH_GetRandomDrawCount(), m_nDraws);
}

// The route planned to the pointer's cell is planned again once the pointer has passed over a button, or after
// an order: the same point clicked again orders the march there, and never halts the army.
TEST_F(WrldInputTest, TheSamePointClickedAfterAButtonOrAnOrderStillOrdersTheMarch)
{
    CWorldArmy* pArmy = ArmyInHand();
    ASSERT_NE(pArmy, nullptr);
    pArmy->m_dFortifyProgress = 0.0;
    Scene().CenterOn(pArmy->m_Position);
    ClickToSelect(*pArmy);
    const CPt2i open = FindPoint([&](const CPt2i& at, CDDSprite* p) {
        if (p) return false;
        MoveTo(at);
        return pArmy->m_PointsA.size() > 1;
    });
    ASSERT_NE(open.x, -1) << "no open ground in reach";
    const CPt2i button = CentreOf(INPUT_TEST_MOVE);
    // Over a button and back: the click orders the march.
    MoveTo(button);
    EXPECT_TRUE(pArmy->m_PointsA.empty());
    MoveTo(open);
    Click(open);
    ASSERT_FALSE(pArmy->m_Path.empty());
    const CPt2i destination = pArmy->m_ptDestination;
    // Move pressed again and the same point clicked: the same order, not a halt.
    MoveTo(button);
    Click(button);
    ASSERT_EQ(Column(INPUT_TEST_MOVE), 1);
    MoveTo(open);
    Click(open);
    EXPECT_FALSE(pArmy->m_Path.empty());
    EXPECT_EQ(pArmy->m_ptDestination, destination);
}

// Neither the click that selects an army nor the walk it is ordered on moves the view while the army stays clear
// of the view's edges: the next click lands where the player aims.
TEST_F(WrldInputTest, SelectingAnArmyAndItsShortWalkLeaveTheViewWhereItIs)
{
    CWorldArmy* pArmy = ArmyInHand();
    ASSERT_NE(pArmy, nullptr);
    pArmy->m_dFortifyProgress = pArmy->m_dFortifyTime;
    // The army a fifth of the view off the middle.
    const CRect& view = Scene().GetView();
    Scene().CenterOn(pArmy->m_Position + CPt2i(view.GetWidth() / 5, view.GetHeight() / 6));
    const CPt2i centre = Scene().GetView().GetCenter();
    ASSERT_NE(centre, pArmy->m_Position);
    ClickToSelect(*pArmy);
    EXPECT_EQ(Scene().GetView().GetCenter(), centre) << "selection";
    const CPt2i army = CentreOf(pArmy->m_nId + 154);
    const CPt2i open = FindPoint([&](const CPt2i& at, CDDSprite* p) {
        if (p || std::abs(at.x - army.x) > 60 || std::abs(at.y - army.y) > 60) return false;
        MoveTo(at);
        return !pArmy->m_PointsA.empty();
    });
    ASSERT_NE(open.x, -1) << "no open ground beside the army";
    const CPt2i start = pArmy->m_Position;
    Click(open);
    ASSERT_EQ(m_pMode->GetMovingArmy(), pArmy);
    for (int n = 0; n < 200 && m_pMode->GetMovingArmy(); ++n) m_pMode->Action();
    EXPECT_EQ(m_pMode->GetMovingArmy(), nullptr);
    EXPECT_NE(pArmy->m_Position, start);
    EXPECT_EQ(Scene().GetView().GetCenter(), centre) << "walk";
}

// The markers, lines and move mode of the selected army are left on the map by neither the end of its walk nor
// End turn; the walk's end also lowers the army's panel.
TEST_F(WrldInputTest, TheWalksEndAndEndTurnLeaveNoMarkerOrLineOfTheArmy)
{
    CWorldArmy* pArmy = ArmyInHand();
    ASSERT_NE(pArmy, nullptr);
    const auto markersShown = [&](int nFirst, int nCount) {
        int n = 0;
        for (int nId = nFirst; nId < nFirst + nCount; ++nId)
            if (const CDDSprite* pMarker = Scene().GetSprite(nId); pMarker && !pMarker->IsHidden()) ++n;
        return n;
    };
    const auto linesShown = [&] {
        int n = 0;
        for (const auto& pLine : CSceneLines::Of(Scene())) n += pLine ? 1 : 0;
        return n;
    };
    // Selected with every display, the route planned to a point in reach.
    const auto selectWithDisplays = [&] {
        pArmy->m_dFortifyProgress = pArmy->m_dFortifyTime;
        m_pMode->SelectArmy(nullptr, false, false, false, false, false);
        m_pMode->SelectArmy(pArmy, false, true, true, true, true);
        m_pMode->SetArmyInfoPanelUp(true, pArmy->m_nId);
        m_pMode->SelectArmyForMove(pArmy, true);
        ASSERT_TRUE(m_pMode->GetGeography().FindArmyPath(*pArmy, pArmy->m_Position + CPt2i(45, 0), true));
        m_pMode->ShowPlannedPath(pArmy);
        ASSERT_GT(markersShown(CDDModeWrld::RANGE_MARKER_FIRST, CDDModeWrld::RANGE_MARKER_COUNT), 0);
        ASSERT_GT(markersShown(CDDModeWrld::DEFENCE_MARKER_FIRST, CDDModeWrld::DEFENCE_MARKER_COUNT), 0);
        ASSERT_GT(m_pMode->GetPathLineCount(), 0);
        ASSERT_GT(linesShown(), m_pMode->GetPathLineCount()) << "the supply line too";
    };
    const auto expectNothingLeft = [&](const char* pszWhen) {
        EXPECT_EQ(m_pMode->GetSelectedArmy(), nullptr) << pszWhen;
        EXPECT_EQ(markersShown(CDDModeWrld::RANGE_MARKER_FIRST, CDDModeWrld::RANGE_MARKER_COUNT), 0) << pszWhen;
        EXPECT_EQ(markersShown(CDDModeWrld::DEFENCE_MARKER_FIRST, CDDModeWrld::DEFENCE_MARKER_COUNT), 0) << pszWhen;
        EXPECT_EQ(m_pMode->GetPathLineCount(), 0) << pszWhen;
        EXPECT_EQ(linesShown(), 0) << pszWhen;
        EXPECT_FALSE(m_pMode->IsArmyMoveMode()) << pszWhen;
    };
    selectWithDisplays();
    Click(CPt2i(600, 300));
    ASSERT_EQ(m_pMode->GetMovingArmy(), pArmy);
    for (int n = 0; n < 200 && m_pMode->GetMovingArmy(); ++n) m_pMode->Action();
    ASSERT_EQ(m_pMode->GetMovingArmy(), nullptr);
    expectNothingLeft("after the walk");
    EXPECT_FALSE(m_pMode->IsArmyInfoPanelUp());
    selectWithDisplays();
    m_pMode->ProceddEndTurn();
    expectNothingLeft("after End turn");
}

// An army of the player sent to an enemy castle several seasons away comes closer every season (the first
// season's step is the walk the order starts at once), stands before the castle within its route's cost over
// its points a season, plus one, End turns, and meets the castle's defence there: the battle command box is
// asked for that castle and that army.
TEST_F(WrldInputTest, AnArmySentSeveralSeasonsAwayComesCloserEachSeasonArrivesAndEngages)
{
    CWorldArmy* pArmy = ArmyInHand();
    ASSERT_NE(pArmy, nullptr);
    ASSERT_NE(pArmy->m_pBaseCastle, nullptr);
    pArmy->m_bPlaced = 1;   // as every army raised at a castle: its route is planned again each End turn
    pArmy->m_dFortifyProgress = pArmy->m_dFortifyTime;
    const CNation* pClan = pArmy->GetNation();
    ASSERT_NE(pClan, nullptr);
    CCampaignData& campaign = *m_pMode->GetCampaignData();
    CWrldGeography& geography = m_pMode->GetGeography();
    const auto routeCost = [&](const CPt2i& to) {
        pArmy->m_PointsA.clear();
        if (!geography.FindArmyPath(*pArmy, to, true)) return -1.0;
        CPt2iList route = pArmy->m_PointsA;
        route.push_front(pArmy->m_Position);
        pArmy->m_PointsA.clear();
        return pArmy->m_pGrid->GetPathCost(route);
    };
    const auto placeAt = [&](const CPt2i& at) {
        campaign.RemoveArmyFromCell(pArmy, pArmy->GetCellIndex());
        pArmy->SetPosition(at);
        campaign.AddArmyToCell(pArmy, pArmy->GetCellIndex());
        pArmy->m_ReachMap.Clear();
    };
    // The nearest castle at war with the player's clan (its clan keeps it through the seasons of the walk), the
    // army set on its way home at the first point from which that castle is three seasons' walk away.
    const double dPoints = pArmy->m_dFortifyTime;
    const CCastle* pTarget = nullptr;
    double dNearest = 0.0;
    for (const CCastle* pCastle : campaign.m_CastleList) {
        if (!pCastle || !pClan->IsAtWarWith(pCastle->GetNation())) continue;
        const double d = routeCost(pCastle->GetPosition());
        if (d >= 0.0 && (!pTarget || d < dNearest)) {
            pTarget = pCastle;
            dNearest = d;
        }
    }
    ASSERT_NE(pTarget, nullptr) << "no castle at war with the player's clan";
    const int nTargetClan = pTarget->GetNationID();
    // The nearest enemy is the monks' clan, whose castles' believers rise against an army walking by: its leader,
    // by the ability that keeps them off, brings the small army to the castle's gate.
    ASSERT_NE(pArmy->GetLeader(), nullptr);
    pArmy->GetLeader()->m_nSpecialAbilities |= INPUT_TEST_IMMUNE_TO_UPRISING;
    ASSERT_TRUE(geography.FindArmyPath(*pArmy, pArmy->m_pBaseCastle->GetPosition(), true));
    const CPt2iList wayHome = pArmy->m_PointsA;
    double dCost = -1.0;
    for (const CPt2i& at : wayHome) {
        placeAt(at);
        dCost = routeCost(pTarget->GetPosition());
        if (dCost >= 3.0 * dPoints) break;
    }
    ASSERT_GE(dCost, 3.0 * dPoints) << "castle " << pTarget->m_nId << " is nowhere three seasons away";
    const int nBound = static_cast<int>(std::ceil(dCost / dPoints)) + 1;
    // The Move button, the route to the castle, a click on the map.
    m_pMode->SelectArmy(pArmy, false, false, false, false, false);
    m_pMode->SetArmyInfoPanelUp(true, pArmy->m_nId);
    for (int n = 0; n < 20; ++n) m_pMode->Action();
    while (m_pMode->GetOpenDialog()) m_pMode->CloseOpenDialog();
    Scene().GetSprite(INPUT_TEST_MOVE)->SetCol(0);
    Click(CentreOf(INPUT_TEST_MOVE));
    ASSERT_TRUE(m_pMode->IsArmyMoveMode());
    ASSERT_TRUE(geography.FindArmyPath(*pArmy, pTarget->GetPosition(), true));
    Click(CPt2i(600, 300));
    // Each box closed unanswered; the battle command box of this army before this castle is noted.
    bool bAsked = false;
    const auto closeBoxes = [&] {
        while (const CDDDialog* pOpen = m_pMode->GetOpenDialog()) {
            if (const auto* pCommand = dynamic_cast<const CDDDlgWrldCommandBttle*>(pOpen))
                bAsked |= pCommand->m_nCastleId == pTarget->m_nId && pCommand->m_nArmyId == pArmy->m_nId;
            m_pMode->CloseOpenDialog();
        }
    };
    for (int n = 0; n < 2000 && m_pMode->GetMovingArmy(); ++n) m_pMode->Action();
    const auto arrived = [&] {
        const CPt2i apart = pArmy->m_Position - pTarget->GetPosition();
        return std::hypot(apart.x, apart.y) <= 40.0;
    };
    double dLeft = dCost;
    int nSeasons = 0, nHeld = 0;
    // The battle at the castle, fought out unanswered, may cost the army itself: it is not read once it is gone.
    bool bGone = false;
    while (!arrived() && nSeasons <= nBound + nHeld) {
        // A season's event may take the army's points: it is held where it stands in the next season. (The first
        // season's step is the walk the order made at once.)
        const bool bHeld = nSeasons > 0 && pArmy->m_dFortifyProgress <= 0.0;
        nHeld += bHeld ? 1 : 0;
        m_pMode->ProceddEndTurn();
        for (int n = 0; n < 20000 && m_pMode->IsComputerTurnStarted(); ++n) {
            closeBoxes();
            m_pMode->Action();
        }
        ++nSeasons;
        bGone = !campaign.m_ArmyList.Contains(pArmy);
        if (bGone || arrived()) break;
        closeBoxes();
        bGone = !campaign.m_ArmyList.Contains(pArmy);
        if (bGone) break;
        const double dNow = routeCost(pTarget->GetPosition());
        if (bHeld)
            EXPECT_LE(dNow, dLeft) << "season " << nSeasons << " (held) took the army farther";
        else
            EXPECT_LT(dNow, dLeft) << "season " << nSeasons << " brought the army no closer";
        dLeft = dNow;
    }
    EXPECT_TRUE(bGone ? bAsked : arrived()) << "not at the castle after " << nSeasons << " seasons"
                                            << (bGone ? " (the army is gone)" : "");
    EXPECT_LE(nSeasons, nBound + nHeld) << "a route of cost " << dCost << " at " << dPoints << " a season, "
                                         << nHeld << " seasons held";
    closeBoxes();
    EXPECT_TRUE(bAsked) << "no battle command box before castle " << pTarget->m_nId << " of clan " << nTargetClan
                        << " (now of clan " << pTarget->GetNationID() << ") after " << nSeasons << " seasons";
}

// A march ordered by the Move button spends all the army's points this turn; one ordered by a click alone keeps
// 34 % of its maximum, also after an order of the Move button (the flag of that order goes with it). The
// preview's bright green part ends where the walk stops.
TEST_F(WrldInputTest, AMarchByTheMoveButtonSpendsAllPointsAndOneByAClickAloneKeepsAThird)
{
    CWorldArmy* pArmy = ArmyInHand();
    ASSERT_NE(pArmy, nullptr);
    // A short reach, so that a route on the screen leads beyond this turn's walk.
    const double dMax = 30.0;
    pArmy->m_dFortifyTime = dMax;
    pArmy->m_dDelay = 0.0;
    const double dKept = dMax - 0.66 * dMax;
    CCampaignData& campaign = *m_pMode->GetCampaignData();
    const CPt2i start = pArmy->m_Position;
    Scene().CenterOn(start);
    for (const bool bMove : {true, false, true, false}) {
        const std::string what = bMove ? "by the Move button" : "by a click alone";
        campaign.RemoveArmyFromCell(pArmy, pArmy->GetCellIndex());
        pArmy->SetPosition(start);
        campaign.AddArmyToCell(pArmy, pArmy->GetCellIndex());
        m_pMode->FaceArmy(*pArmy, CPt2i(0, 0));
        pArmy->m_dFortifyProgress = dMax;
        pArmy->m_Path.clear();
        ClickToSelect(*pArmy);
        if (bMove) Click(CentreOf(INPUT_TEST_MOVE));
        ASSERT_EQ(Column(INPUT_TEST_MOVE), bMove ? 1 : 0);
        int nGreen = 0;
        const CPt2i far = FindPoint([&](const CPt2i& at, CDDSprite* p) {
            if (p) return false;
            MoveTo(at);
            nGreen = 0;
            for (const auto& pLine : CSceneLines::Of(Scene()))
                if (pLine && pLine->GetID() < m_pMode->GetPathLineCount() && pLine->GetColour() == 0x00FF00) ++nGreen;
            return nGreen > 0 && nGreen < m_pMode->GetPathLineCount();
        });
        ASSERT_NE(far.x, -1) << "no route beyond this turn's walk, " << what;
        Click(far);
        ASSERT_EQ(m_pMode->GetMovingArmy(), pArmy) << what;
        EXPECT_EQ(pArmy->m_nStoredA, bMove ? CDDModeWrld::ARMY_PLAYER_ORDERED : 0) << what;
        // The walk's steps, without the engagements of the frames' walk.
        const size_t nRoute = pArmy->m_Path.size();
        for (bool bFinished = false; !bFinished;) {
            bool bDrawn = false;
            m_pMode->StepArmy(pArmy, bFinished, bDrawn);
        }
        ASSERT_FALSE(pArmy->m_Path.empty()) << "arrived, " << what;
        EXPECT_EQ(static_cast<int>(nRoute - pArmy->m_Path.size()), nGreen) << what;
        if (bMove)
            EXPECT_LT(pArmy->m_dFortifyProgress, dKept) << what;
        else
            EXPECT_GE(pArmy->m_dFortifyProgress, dKept) << what;
        // The frame finds the walk at its end.
        m_pMode->Action();
        ASSERT_EQ(m_pMode->GetMovingArmy(), nullptr) << what;
    }
    // Go home and the army given to the computer are orders of their own: the army keeps its share again.
    for (const int nButton : {INPUT_TEST_GO_HOME, INPUT_TEST_ARMY_CONTROL}) {
        pArmy->m_dFortifyProgress = 0.0;
        pArmy->m_nStoredA = CDDModeWrld::ARMY_PLAYER_ORDERED;
        ClickToSelect(*pArmy);
        Click(CentreOf(nButton));
        EXPECT_EQ(pArmy->m_nStoredA, 0) << nButton;
    }
    EXPECT_EQ(pArmy->m_bAutomatic, 1);
}

} // namespace

TEST_F(WrldInputTest, ThePlunderQuestionShowsTheMarshalAndIsAnsweredByItsButtons)
{
    CCampaignData& campaign = *m_pMode->GetCampaignData();
    CNation* pPlayer = campaign.m_NationList.FindByID(campaign.m_nPlayerNationID);
    ASSERT_NE(pPlayer, nullptr);
    CWorldArmy* pUnfed = nullptr;
    for (CWorldArmy* pArmy : campaign.m_ArmyList) {
        if (pArmy->GetNationID() != pPlayer->m_nId) continue;
        pArmy->m_nSupplies = 1000000;
        if (!pUnfed && pArmy->GetLeader() && pArmy->GetLeader() != pPlayer->m_pRuler) pUnfed = pArmy;
    }
    ASSERT_NE(pUnfed, nullptr);
    pUnfed->m_nSupplies = 0;
    CPerson* pMarshal = pUnfed->GetLeader();
    pMarshal->m_nSteadiness = 0;
    while (m_pMode->GetDialog()) m_pMode->CloseDialog();
    struct SAnswer {
        CPt2i ptButton;
        const char* pszNotice;
    };
    const SAnswer answers[] = {{CDlgPlunderQuestion::OK_AT, "LOCALTEXT_VRS_EVENTS_GENERAL_ANSWER_PLUNDERING_ARMY_YES"},
                               {CDlgPlunderQuestion::CANCEL_AT, "LOCALTEXT_VRS_EVENTS_GENERAL_ANSWER_PLUNDERING_ARMY_NO"}};
    uint32_t nSeed = 1;
    for (const SAnswer& answer : answers) {
        while (!m_pMode->GetDialog() && nSeed < 1000) {
            MATH_SeedRandom(RAND_STREAM_MAIN, nSeed++);
            WRLD_CheckPlunderingArmy(*m_pMode, *pPlayer);
        }
        const auto* pQuestion = dynamic_cast<const CDlgPlunderQuestion*>(m_pMode->GetDialog());
        ASSERT_NE(pQuestion, nullptr) << "no seed up to " << nSeed << " asks";
        EXPECT_EQ(pQuestion->m_pPerson, pMarshal);
        EXPECT_EQ(pQuestion->m_nEventCategory, pMarshal->m_nId);
        EXPECT_NE(pQuestion->GetSprite(CDDDlgConfirmPerson::PORTRAIT_ID), nullptr);
        EXPECT_NE(pQuestion->GetBackground(), nullptr);
        const CPt2i at(pQuestion->GetRect().left + answer.ptButton.x + 10,
                       pQuestion->GetRect().top + answer.ptButton.y + 10);
        // The pointer comes over the button (a frame lights it up), presses and lets go; the next frame closes.
        m_pMode->HandleMessage(nullptr, MSG_MOUSEMOVE, 0, PLAT_MakePointParam(at.x, at.y));
        m_pMode->Action();
        m_pMode->HandleMessage(nullptr, MSG_LBUTTONDOWN, 0, PLAT_MakePointParam(at.x, at.y));
        m_pMode->HandleMessage(nullptr, MSG_LBUTTONUP, 0, PLAT_MakePointParam(at.x, at.y));
        m_pMode->Action();
        EXPECT_EQ(dynamic_cast<const CDlgPlunderQuestion*>(m_pMode->GetDialog()), nullptr) << "the question closed";
        m_pMode->ShowNextQueuedDialog();
        const auto* pNotice = dynamic_cast<const CDDDlgClickableImage*>(m_pMode->GetDialog());
        ASSERT_NE(pNotice, nullptr) << "the question closes on its button and the notice follows";
        EXPECT_EQ(pNotice->m_strTextKey, answer.pszNotice);
        m_pMode->CloseDialog();
    }
}

// In move mode the pointer plans the preview path and draws it as lines, bright green as far as the army's
// movement points reach and black beyond; the current-path button adds the planned path in its own colours.
TEST_F(WrldInputTest, ThePointerDrawsThePreviewRouteColouredByMovementPoints)
{
    CWorldArmy* pArmy = PlayersArmy();
    ASSERT_NE(pArmy, nullptr);
    pArmy->m_bAutomatic = 0;
    pArmy->m_bFortified = 0;
    while (m_pMode->GetOpenDialog()) m_pMode->CloseDialog();
    HideClouds();
    m_pMode->SelectArmy(pArmy, true, false, false, false, false);
    m_pMode->SelectArmyForMove(pArmy, true);
    // The route's lines of the colour, read by taking them out of the scene; the route is then drawn again.
    const auto linesOf = [&](uint32_t nColour) {
        int n = 0;
        for (int nId = 0; nId < m_pMode->GetPathLineCount(); ++nId)
            if (std::unique_ptr<CDDLine> pLine = Scene().DeleteLine(nId, false); pLine && pLine->GetColour() == nColour)
                ++n;
        m_pMode->ShowPlannedPath(pArmy);
        return n;
    };
    const CPt2i army = CentreOf(pArmy->m_nId + 154);
    const CPt2i targets[] = {army + CPt2i(60, 0), army + CPt2i(-60, 0), army + CPt2i(0, 60), army + CPt2i(0, -60)};
    const CPt2i* pTarget = nullptr;
    pArmy->m_dFortifyProgress = 1000.0;
    for (const CPt2i& target : targets) {
        Send(MSG_MOUSEMOVE, 0, PLAT_MakePointParam(target.x, target.y));
        if (m_pMode->GetPathLineCount() > 0) {
            pTarget = &target;
            break;
        }
    }
    ASSERT_NE(pTarget, nullptr) << "no passable cell beside the army";
    EXPECT_EQ(linesOf(0x00FF00), m_pMode->GetPathLineCount()) << "all within the movement points";
    // Without movement points the same route is black; a move within the same cell plans nothing new.
    pArmy->m_dFortifyProgress = 0.0;
    m_pMode->ShowPlannedPath(pArmy);
    EXPECT_EQ(linesOf(0x000000), m_pMode->GetPathLineCount());
    // The current-path button adds the planned path, drawn first.
    pArmy->m_Path = pArmy->m_PointsA;
    const int nPreview = m_pMode->GetPathLineCount();
    Scene().GetSprite(50167)->SetCol(1);
    m_pMode->ShowPlannedPath(pArmy);
    EXPECT_EQ(m_pMode->GetPathLineCount(), 2 * nPreview);
    EXPECT_EQ(linesOf(0x464646), nPreview);
    Scene().GetSprite(50167)->SetCol(0);
    m_pMode->ShowPlannedPath(pArmy);
    EXPECT_EQ(m_pMode->GetPathLineCount(), nPreview) << "the preview stays with the button off";
    // Over a button the preview goes.
    Send(MSG_MOUSEMOVE, 0, PLAT_MakePointParam(CentreOf(INPUT_TEST_END_TURN).x, CentreOf(INPUT_TEST_END_TURN).y));
    EXPECT_EQ(m_pMode->GetPathLineCount(), 0);
}

// Closing the palace redraws the route of the player's own selected army only: another clan's army, selected
// to look at it, keeps its plans to itself.
TEST_F(WrldInputTest, ClosingThePalaceDrawsTheRouteOfThePlayersArmyOnly)
{
    CCampaignData& campaign = *m_pMode->GetCampaignData();
    CWorldArmy* pOwn = ArmyInHand();
    CWorldArmy* pOther = nullptr;
    for (CWorldArmy* pArmy : campaign.m_ArmyList)
        if (!pOther && pArmy->m_pGrid && pArmy->GetNationID() != campaign.m_nPlayerNationID) pOther = pArmy;
    ASSERT_NE(pOwn, nullptr);
    ASSERT_NE(pOther, nullptr);
    CDDSprite* pPathButton = Scene().GetSprite(50167);
    ASSERT_NE(pPathButton, nullptr);
    m_pMode->SetQuietMode(true);
    struct Case {
        CWorldArmy* pArmy;
        bool bDrawn;
    };
    for (const Case& c : {Case{pOther, false}, Case{pOwn, true}}) {
        c.pArmy->m_bFortified = 0;
        ASSERT_TRUE(m_pMode->GetGeography().FindArmyPath(*c.pArmy, c.pArmy->m_Position + CPt2i(45, 0), false));
        ASSERT_FALSE(c.pArmy->m_Path.empty());
        m_pMode->SelectArmy(nullptr, false, false, false, false, false);
        // As a click selects it: another clan's army without its route.
        m_pMode->SelectArmy(c.pArmy, false, c.bDrawn, false, false, false);
        pPathButton->SetCol(1);
        ASSERT_EQ(m_pMode->GetPathLineCount() > 0, c.bDrawn);
        Send(MSG_CHAR, MSG_WPARAM('p'));
        ASSERT_NE(m_pMode->GetOpenPalace(), nullptr);
        m_pMode->CloseOpenDialog();
        ASSERT_EQ(m_pMode->GetOpenPalace(), nullptr);
        EXPECT_EQ(m_pMode->GetPathLineCount() > 0, c.bDrawn) << "army " << c.pArmy->m_nId;
    }
}
