// The battle scene's construction on the demo data (a scroll scene without a renderer): the HUD's sprites and
// their edge cases, the portraits' status icons, the minimap's name, the dialog queue and the end box, and a
// drawn battle that stays the headless one. The cells of the icons are checked without data.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Common/DemoDataFolder.h"
#include "MainCode/Battle3D/DemoBattleModeFixture.h"
#include "Engine/DDDialog.h"
#include "Engine/DDImageSet.h"
#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "Engine3D/3DScrollScene.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battle3D/DDModeBattle3D.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Campaign/Player.h"
#include "MainCode/Dialogs/DDDlgMessageWithOptions.h"
#include "MainCode/Dialogs/DlgHelp.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/DebugPrint.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/OptionsInfo.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "Math/RandStream.h"
#include "Platform/PathResolver.h"
#include "battlescenario/BattleScenario.h"

namespace {

// Starts the demo battle inside the test process and checks its HUD by looking sprites and texts
// up by id, calling the mode's own steps directly instead of running a game loop. Tests on a
// battle get the mode from Start, and those that change army or battle state then call Rebuild,
// because portraits and notices are laid out while the scene is built. Time comes from s_uNow,
// which TestClock hands to the mode, so a test moves the clock by assigning it. The first test
// calls static functions alone and needs no battle.
uint32_t s_uNow = 1000;
uint32_t TestClock()
{
    return s_uNow;
}

TEST(DDModeBattle3DSceneCells, MoraleStrengthHealthAndOrderPictures)
{
    struct SMorale
    {
        double m;
        int nLevel;
    };
    // The level falls as the factor rises, and a band's lower bound belongs to that band: 1.19 is
    // still level 3 while 1.2 is level 2. Below 1.0 is level 4, from 1.4 on level 0.
    for (const SMorale& c : {SMorale{0.99, 4}, {1.0, 3}, {1.19, 3}, {1.2, 2}, {1.3, 1}, {1.39, 1}, {1.4, 0}, {2.0, 0}})
        EXPECT_EQ(CDDModeBattle3D::GetMoraleLevel(c.m), c.nLevel) << c.m;
    struct SStrength
    {
        // Row 0 is the full bar and row 19 the empty one, so with 20 rows the share is scaled by
        // 19: 80 of 80 gives 19 - 19 = 0 and 0 of 80 gives 19 - 0 = 19.
        int nUnits, nMax, nRow;
    };
    // 40 of 80: 19 - round(9.5) = 9; more than the most is full; no room counts as empty.
    for (const SStrength& c : {SStrength{40, 80, 9}, {80, 80, 0}, {120, 80, 0}, {0, 80, 19}, {5, 0, 19}})
        EXPECT_EQ(CDDModeBattle3D::GetStrengthRow(c.nUnits, c.nMax, 20), c.nRow) << c.nUnits << "/" << c.nMax;
    struct SHealth
    {
        // Health runs the other way from strength, with row 0 the lowest. A row is 25 hit points,
        // held to 0 to 19: 24 gives 0, 25 gives 1, 499 / 25 gives 19, and 500 would give 20 but
        // stays at 19.
        int nHitPoints, nRow;
    };
    for (const SHealth& c : {SHealth{499, 19}, {500, 19}, {900, 19}, {24, 0}, {25, 1}, {-5, 0}})
        EXPECT_EQ(CDDModeBattle3D::GetHealthRow(c.nHitPoints), c.nRow) << c.nHitPoints;
    struct SOrder
    {
        // The codes are looked up, not counted: they follow no order among the pictures, and the
        // two codes 512 and 4 share picture 4.
        int nCode, nPicture;
    };
    for (const SOrder& c : {SOrder{16, 0}, {1, 1}, {2, 2}, {128, 3}, {512, 4}, {4, 4}, {64, 5}, {256, 6},
                            {CDDModeBattle3D::ORDER_KIND_FORMATION, 7}})
        EXPECT_EQ(CDDModeBattle3D::GetOrderPicture(c.nCode), c.nPicture) << c.nCode;
}

class DDModeBattle3DSceneDemo : public CDemoBattleModeTest {
protected:
    void SetUp() override
    {
        CDemoBattleModeTest::SetUp();
        // A skip in the base set-up returns from that function alone, so this one has to ask
        // before it goes on.
        if (IsSkipped()) return;
        CDDModeBattle3D::SetMillisecondClock(TestClock);
        // The variable outlives a test, and some tests move it on to 7000, so each starts again
        // from 1000.
        s_uNow = 1000;
    }
    void TearDown() override
    {
        // The clock is held statically by the mode's class and would otherwise stay in place for
        // tests that know nothing of s_uNow.
        CDDModeBattle3D::SetMillisecondClock(nullptr);
        CDemoBattleModeTest::TearDown();
    }

    // The demo field battle with slot 0 the local player's, drawn on a scene without a renderer (or headless),
    // the loading box closed.
    static std::unique_ptr<CDDModeBattle3D> Start(bool bScene, bool bLocal = true)
    {
        std::unique_ptr<CDDModeBattle3D> pMode = StartDemoBattle({.bScene = bScene, .bLocal = bLocal});
        // A battle that did not start comes back as null; the callers stop on it with their own
        // ASSERT_NE.
        if (pMode) pMode->CloseDialog();
        return pMode;
    }

    // A fresh scene built again over the running battle.
    static C3DScrollScene& Rebuild(CDDModeBattle3D& mode)
    {
        // The mode takes ownership of the new scene, so sprites must be looked up again in the
        // scene returned here, not kept from before the call.
        mode.AdoptScene(std::make_unique<C3DScrollScene>(nullptr));
        // An ASSERT would not compile here, since it returns without a value and this function
        // returns a reference; hence EXPECT.
        EXPECT_TRUE(mode.InitScene());
        return *mode.GetScrollScene();
    }

    // Slot 0 must hold an army, as the search result is dereferenced without a check. Start gives
    // it one whether or not the slot is the local player's.
    static CArmy& LocalArmy(CDDModeBattle3D& mode) { return *mode.GetBattlefield()->GetArmies().FindBySlot(0); }
};

TEST_F(DDModeBattle3DSceneDemo, PortraitsSkipDivisions18And19AndHideThoseAbove11)
{
    std::unique_ptr<CDDModeBattle3D> pMode = Start(true);
    ASSERT_NE(pMode, nullptr);
    CArmy& army = LocalArmy(*pMode);
    // The demo army's divisions 6, 7 and 8 become 18, 19 and 24; 5 is held back.
    army.GetDivisionById(6)->m_nNumber = 18;
    army.GetDivisionById(7)->m_nNumber = 19;
    army.GetDivisionById(8)->m_nNumber = 24;
    army.GetDivisionById(5)->m_nSpecialState = CDDModeBattle3D::ACTIVATION_HELD_BACK;
    // A portrait named outside the game folder gets the blank picture; the portrait stands.
    std::snprintf(army.GetDivisionById(3)->m_pCommander->m_szPortraitFile, 64, "..\\..\\secret.bmp");
    // The divisions are changed before this call because the build reads their numbers, states and
    // portrait files.
    C3DScrollScene& scene = Rebuild(*pMode);
    int nPlaced = 0;
    for (int n = 0; n < 25; ++n) {
        SCOPED_TRACE(n);
        const CDivision* pDivision = army.GetDivisionById(n);
        CDDSprite* pPortrait = scene.GetSprite(142 + n);
        // Numbers 6, 7 and 8 no longer exist after the renumbering, so the search finds no
        // division there and no portrait is expected.
        const bool bExpected = pDivision != nullptr && n != 5 && n != 18 && n != 19;
        ASSERT_EQ(pPortrait != nullptr, bExpected);
        EXPECT_EQ(pMode->GetPanelPortrait(n), pPortrait);
        if (!pPortrait) continue;
        EXPECT_EQ(pPortrait->IsHidden(), n > 11);
        // The place comes from the count of portraits made so far, not from the division's number.
        // Divisions 0 to 4 take the first five places, so division 12 stands at 10 + 74 * 5 = 380.
        // Hidden portraits take a place too, while skipped divisions leave no gap.
        EXPECT_EQ(pPortrait->GetX(), 10 + 74 * nPlaced);
        EXPECT_EQ(pPortrait->GetY(), 670);
        ++nPlaced;
        // Image set 418 is the blank picture. It must appear for division 3 and for no other, so
        // one refused file name does not spoil its neighbours.
        EXPECT_EQ(pPortrait->GetImageSet() == scene.GetImageSet(318 + 100), n == 3);
        // Its icons hang under it and follow it.
        const CDDSprite* pFrame = scene.GetSprite(21788 + n);
        ASSERT_NE(pFrame, nullptr);
        EXPECT_EQ(pFrame->GetParent(), pPortrait);
        EXPECT_EQ(pFrame->IsHidden(), n > 11);
    }
    // The hotkeys list the divisions that got a portrait, in rising order, the hidden ones above
    // 11 included; 5, 18 and 19 are missing from it.
    EXPECT_EQ(pMode->m_DivisionHotkeys, (std::vector<int>{0, 1, 2, 3, 4, 12, 13, 20, 24}));
}

TEST_F(DDModeBattle3DSceneDemo, OrderButtonsStartHiddenWithTooltipsAndFollowTheSelection)
{
    std::unique_ptr<CDDModeBattle3D> pMode = Start(true);
    ASSERT_NE(pMode, nullptr);
    C3DScrollScene& scene = *pMode->GetScrollScene();
    std::vector<int> ids;
    // The army's buttons are 5 to 12 and the divisions' 121 to 128, so comparing an id with 12
    // tells the two sets apart in the checks below.
    for (int id = 5; id <= 12; ++id) ids.push_back(id);
    for (int id = 121; id <= 128; ++id) ids.push_back(id);
    for (int id : ids) {
        SCOPED_TRACE(id);
        CDDSprite* pButton = scene.GetSprite(id);
        ASSERT_NE(pButton, nullptr);
        EXPECT_TRUE(pButton->IsHidden());
        EXPECT_NE(pButton->GetTooltip(), nullptr);
        EXPECT_EQ(pButton->GetImageSet()->GetColumns(), 2);
        // The bottom-right cell is the camera button's.
        EXPECT_FALSE(pButton->GetX() == 896 + 86 && pButton->GetY() == 644 + 92);
    }
    EXPECT_EQ(scene.GetSprite(22310)->GetX(), 896 + 86);
    EXPECT_EQ(scene.GetSprite(121)->GetImageSet(), scene.GetImageSet(246));
    EXPECT_EQ(scene.GetSprite(12)->GetX(), 898);
    EXPECT_EQ(scene.GetSprite(12)->GetY(), 672);
    // The frame step shows the army set without a selection, the division set with one.
    pMode->UpdateOrderPanel();
    for (int id : ids) EXPECT_EQ(scene.GetSprite(id)->IsHidden(), id > 12) << id;
    // The selection is written straight into the mode, so the buttons can change only through the
    // UpdateOrderPanel call that follows.
    pMode->m_SelectedDivisions = {2};
    pMode->UpdateOrderPanel();
    for (int id : ids) EXPECT_EQ(scene.GetSprite(id)->IsHidden(), id <= 12) << id;
}

TEST_F(DDModeBattle3DSceneDemo, AReplayHidesThePanelTheCameraAndZoomButtonsAndHasNoPortraitsAndTheDebugNoticesFollowTheirSwitches)
{
    std::unique_ptr<CDDModeBattle3D> pMode = Start(true);
    ASSERT_NE(pMode, nullptr);
    // The battle has to come before the replay: the replay round sets the local slot to -1 and
    // nothing puts it back.
    for (const bool bReplay : {false, true}) {
        SCOPED_TRACE(bReplay ? "replay" : "battle");
        pMode->m_BattleInfo.m_bPlayReplay = bReplay;
        // A replay has no local army.
        if (bReplay) pMode->m_nLocalArmySlot = -1;
        // The debug-print notices follow their switches at the time of the build.
        GAME_SetDebugPrint(GAME_DEBUG_PRINT_BATTLE, bReplay);
        C3DScrollScene& scene = Rebuild(*pMode);
        // The switch is global, so it is turned off as soon as the scene stands. The notice keeps
        // the state it was built with, which is what the checks on texts 38 and 39 read.
        GAME_SetDebugPrint(GAME_DEBUG_PRINT_BATTLE, false);
        EXPECT_TRUE(scene.GetText(38)->IsHidden());
        EXPECT_EQ(scene.GetText(39)->IsHidden(), !bReplay);
        // These are on view in a battle and hidden in a replay; the sprites in the next loop start
        // hidden in both.
        for (int id : {22, 22310, 130, 131, 132, 133, 134}) {
            ASSERT_NE(scene.GetSprite(id), nullptr) << id;
            EXPECT_EQ(scene.GetSprite(id)->IsHidden(), bReplay) << id;
        }
        for (int id : {135, 136, 137, 138, 139, 140, 0, 1, 25, 28, 31, 35, 2}) {
            ASSERT_NE(scene.GetSprite(id), nullptr) << id;
            EXPECT_TRUE(scene.GetSprite(id)->IsHidden()) << id;
        }
        EXPECT_EQ(scene.GetSprite(142) != nullptr, !bReplay);
        ASSERT_TRUE(scene.HasMiniMap());
        EXPECT_NE(scene.GetSprite(295), nullptr);
        EXPECT_EQ(scene.GetZoom(), 81);
        // Asking for the army's buttons outright must not bring them up in a replay either.
        pMode->ShowArmyOrderButtons();
        EXPECT_EQ(scene.GetSprite(5)->IsHidden(), bReplay);
    }
}

TEST_F(DDModeBattle3DSceneDemo, AnUnknownOrUnsafeBattlefieldNameGetsTheDefaultMinimap)
{
    // The game's names are found whatever the case of the folders on disk.
    std::filesystem::create_directories("images/bttl/mapdata");
    // One byte is enough, since only the name is looked up and no picture is loaded. The folders
    // are in lower case on purpose, against the "Images" of the expected name.
    std::ofstream("images/bttl/mapdata/HillsMinimap.bmp") << "x";
    const std::string def = "Images\\bttl\\mapdata\\bttl_data_TerrainDataDefaultMinimap.bmp";
    struct SCase
    {
        const char* pszName;
        std::string expected;
    };
    // A name with two dots, a slash of either kind or a colon ends at the default picture, just
    // like an empty name or one without a file.
    for (const SCase& c : {SCase{"Hills", "Images\\bttl\\mapdata\\HillsMinimap.bmp"}, {"Nowhere", def}, {"", def},
                           {"../Hills", def}, {"a/Hills", def}, {"a\\Hills", def}, {"c:Hills", def}, {"Hi..lls", def}}) {
        std::string name;
        CDDModeBattle3D::GetMinimapFileName(c.pszName, name);
        EXPECT_EQ(name, c.expected) << c.pszName;
    }
}

TEST_F(DDModeBattle3DSceneDemo, PortraitIconsShowStarsOrderMoraleStrengthHealthAndFamily)
{
    std::unique_ptr<CDDModeBattle3D> pMode = Start(true);
    ASSERT_NE(pMode, nullptr);
    CArmy& army = LocalArmy(*pMode);
    CDivision& division = *army.GetDivisionById(1);
    CPerson& commander = *division.m_pCommander;
    C3DScrollScene& scene = *pMode->GetScrollScene();
    CDDSprite* pPortrait = pMode->GetPanelPortrait(1);
    ASSERT_NE(pPortrait, nullptr);
    commander.m_Reward.SetTitleRank(7);
    division.m_CurrentOrder.m_nType = 4;
    division.m_dMoraleFactor = 1.2;
    commander.m_nJob = JOB_RULER;
    // The fourth argument chooses the large icons here and the small ones in the next call; the
    // fifth is the slot of the army in which the commander's division is sought.
    pMode->RefreshIconsOnPanelPortrait(pPortrait, 1, &commander, true, 0, true);
    ASSERT_NE(scene.GetSprite(22121 + 1), nullptr);
    // Order type 4 has picture 4 in GetOrderPicture, and the picture's number is the row of the
    // icon's sheet, for the large icon and the small one below alike.
    EXPECT_EQ(scene.GetSprite(22121 + 1)->GetRow(), 4);
    EXPECT_EQ(scene.GetSprite(22283 + 1)->GetImageSet(), scene.GetImageSet(266));
    // A morale factor of 1.2 is level 2, which is the column of the icon.
    EXPECT_EQ(scene.GetSprite(21686 + 1)->GetCol(), 2);
    EXPECT_FALSE(scene.GetSprite(20741 + 1)->IsHidden());
    ASSERT_NE(scene.GetSprite(22175 + 1), nullptr);
    // The small icons of the same division.
    pMode->RefreshIconsOnPanelPortrait(pPortrait, 1, &commander, false, 0, false);
    EXPECT_EQ(scene.GetSprite(20870 + 1)->GetRow(), 4);
    EXPECT_EQ(scene.GetSprite(21482 + 1)->GetImageSet(), scene.GetImageSet(258));
    EXPECT_TRUE(scene.GetSprite(21584 + 1)->IsHidden());
    // Hiding the portrait hides its icons but for the red cross, which the caller drives.
    pPortrait->SetVisible(false);
    pMode->RefreshIconsOnPanelPortrait(pPortrait, 1, &commander, true, 0, true);
    EXPECT_TRUE(scene.GetSprite(21788 + 1)->IsHidden());
    EXPECT_TRUE(scene.GetSprite(20741 + 1)->IsHidden());
    // A two-player battle shows no royal family, not even the ruler.
    CDivision& other = *army.GetDivisionById(2);
    other.m_pCommander->m_nJob = JOB_RULER;
    // Division 2 is used because division 1 already has its family icon from the first call; a
    // null sprite here shows that none was made.
    pMode->m_BattleInfo.m_nGameKind = 2;
    pMode->RefreshIconsOnPanelPortrait(pMode->GetPanelPortrait(2), 2, other.m_pCommander, true, 0, false);
    EXPECT_EQ(scene.GetSprite(22175 + 2), nullptr);
    // A commander of no division of the slot's army changes nothing.
    const int nSprites = scene.GetSprites().GetCount();
    // The commander belongs to slot 0, so asking with slot 1 finds no division. The sprite count
    // shows that nothing was added.
    pMode->RefreshIconsOnPanelPortrait(pPortrait, 1, &commander, true, 1, true);
    EXPECT_EQ(scene.GetSprites().GetCount(), nSprites);
}

TEST_F(DDModeBattle3DSceneDemo, WithoutALocalArmyThereAreNoPortraitsAndNothingFails)
{
    std::unique_ptr<CDDModeBattle3D> pMode = Start(true, false);
    ASSERT_NE(pMode, nullptr);
    EXPECT_EQ(pMode->m_nLocalArmySlot, -1);
    C3DScrollScene& scene = *pMode->GetScrollScene();
    for (int n = 0; n < 25; ++n) EXPECT_EQ(scene.GetSprite(142 + n), nullptr) << n;
    EXPECT_TRUE(scene.GetSprite(28)->IsHidden());
    // These two calls have no check after them: they have to return quietly when the local slot is
    // -1.
    pMode->RefreshPanelPortraits();
    pMode->CreateReserveMarkers();
}

TEST_F(DDModeBattle3DSceneDemo, ReserveMarkersWaitHiddenOnTheMinimap)
{
    std::unique_ptr<CDDModeBattle3D> pMode = Start(true);
    ASSERT_NE(pMode, nullptr);
    CArmy& army = LocalArmy(*pMode);
    C3DScrollScene& scene = *pMode->GetScrollScene();
    for (const auto& pDivision : army.GetDivisions()) {
        const int n = pDivision->m_nNumber;
        const int s = pDivision->m_nSpecialState;
        // A division waits in reserve when its number is above 11 and its state is none of these
        // three values. The check below works both ways, so a marker for another division fails
        // too.
        const bool bWaiting = n > 11 && s != -1 && s != -2 && s != 0x7FFFFFFF;
        // The markers' pictures are the image sets 314 to 317; without them no marker is made.
        const bool bPictures = scene.GetImageSet(314) != nullptr;
        const CDDSprite* pMarker = scene.GetSprite(20307 + n);
        EXPECT_EQ(pMarker != nullptr, bWaiting && bPictures) << n;
        if (pMarker) {
            EXPECT_TRUE(pMarker->IsHidden());
        }
    }
}

// Each living unit's dot stands where the minimap shows its field point, inside the minimap; a dot hidden and moved
// while its unit stood still, and the dots after the minimap was switched off and on, come back there.
TEST_F(DDModeBattle3DSceneDemo, UnitDotsStandOnTheMinimap)
{
    std::unique_ptr<CDDModeBattle3D> pMode = Start(true);
    ASSERT_NE(pMode, nullptr);
    C3DScrollScene& scene = *pMode->GetScrollScene();
    const CRect map = scene.GetMiniMapRect();
    const auto countDots = [&](const char* pszWhen) {
        int nDots = 0;
        for (CUnit* pUnit : pMode->GetBattlefield()->GetUnits()) {
            // The dot is placed by this call, so it runs before the dot is read; the later rounds
            // rely on it to bring moved dots back.
            pUnit->UpdateMapMarker();
            const CDDSprite* pDot = pUnit->m_pMapMarker;
            // Hidden dots are left out of the count, which is why the round with the minimap off
            // expects 0.
            if (pDot == nullptr || !pUnit->m_bAlive || pDot->IsHidden()) continue;
            ++nDots;
            const CPt2i at(pDot->GetX(), pDot->GetY());
            // A unit's position is relative to the battlefield, so the field's corner is added
            // before the point is turned into a minimap point and then a screen point.
            EXPECT_EQ(at, scene.MiniMapToScreen(scene.FieldToMiniMap(pUnit->GetPosition() + pMode->GetFieldCorner())))
                << pszWhen;
            EXPECT_TRUE(at.x >= map.left && at.x <= map.right && at.y >= map.top && at.y <= map.bottom)
                << pszWhen << ": " << at.x << "," << at.y;
        }
        return nDots;
    };
    const int nDots = countDots("placed");
    // Without this the later comparisons would also hold for a battle that shows no dots at all.
    EXPECT_GT(nDots, 0);
    for (CUnit* pUnit : pMode->GetBattlefield()->GetUnits())
        if (pUnit->m_pMapMarker != nullptr) {
            // The units do not move in between, so a dot refreshed only on a change of position
            // would stay hidden at 0, 0 and fail the next count.
            pUnit->m_pMapMarker->SetVisible(false);
            pUnit->m_pMapMarker->SetPosition(0, 0);
        }
    EXPECT_EQ(countDots("hidden and moved"), nDots);
    pMode->SetMiniMapVisible(false);
    EXPECT_EQ(countDots("minimap off"), 0);
    pMode->SetMiniMapVisible(true);
    EXPECT_EQ(countDots("minimap on again"), nDots);
}

// Until the pointer first moves it stands over the field, clear of the panels; a scene built again over a battle
// whose minimap the player switched off (the '/' key) keeps it off, and on again when switched on.
TEST_F(DDModeBattle3DSceneDemo, ThePointerStartsOverTheFieldAndARebuiltSceneKeepsTheMinimapAsSwitched)
{
    std::unique_ptr<CDDModeBattle3D> pMode = Start(true);
    ASSERT_NE(pMode, nullptr);
    EXPECT_EQ(pMode->GetMousePosition(), CPt2i(500, 500));
    // The minimap starts switched on, so the first key press turns it off and the second on again;
    // the order of the values follows from that.
    for (const bool bShown : {false, true}) {
        SCOPED_TRACE(bShown ? "on" : "off");
        pMode->HandleChar('/');
        ASSERT_EQ(pMode->m_bMiniMapVisible, bShown);
        // The new scene's sprites know nothing of the key press. The switch lives in the mode's
        // m_bMiniMapVisible, and the build has to apply it to both sprites and the view cone.
        C3DScrollScene& scene = Rebuild(*pMode);
        for (int nId : {294, 295}) {
            ASSERT_NE(scene.GetSprite(nId), nullptr) << nId;
            EXPECT_EQ(scene.GetSprite(nId)->IsHidden(), !bShown) << nId;
        }
        EXPECT_EQ(scene.IsViewConeShown(), bShown);
    }
}

TEST_F(DDModeBattle3DSceneDemo, TheEndBoxOpens15sAfterAnEndAndItsOptionsEndOrLeaveTheBattle)
{
    // Each option needs a battle of its own, as the box opens once per battle.
    for (const int nOption : {2, 1}) {
        SCOPED_TRACE(nOption);
        std::unique_ptr<CDDModeBattle3D> pMode = Start(true);
        ASSERT_NE(pMode, nullptr);
        C3DScrollScene& scene = *pMode->GetScrollScene();
        // The end button, made hidden with the field's instances.
        CDDSprite* pEnd = scene.GetSprite(CDDModeBattle3D::END_BUTTON_SPRITE);
        ASSERT_NE(pEnd, nullptr);
        EXPECT_TRUE(pEnd->IsHidden());
        pMode->WatchForEndBox(5000);
        EXPECT_EQ(pMode->GetDialog(), nullptr);
        pMode->GetBattlefield()->GetArmies().FindBySlot(1)->m_bDefeated = true;
        // The first call that finds a defeated army starts the wait at 5000 and opens nothing.
        pMode->WatchForEndBox(5000);
        // The wait must be longer than 15000 ms: 20000 - 5000 is exactly 15000 and opens nothing,
        // while 20001 gives 15001 and opens the box.
        pMode->WatchForEndBox(20000);
        EXPECT_EQ(pMode->GetDialog(), nullptr);
        pMode->WatchForEndBox(20001);
        auto* pBox = dynamic_cast<CDDDlgMessageWithOptions*>(pMode->GetDialog());
        ASSERT_NE(pBox, nullptr);
        EXPECT_EQ(pBox->GetDialogID(), 13);
        EXPECT_EQ(pBox->m_nQuestionTag, 39);
        EXPECT_FALSE(pBox->IsModal());
        EXPECT_EQ(pBox->GetOptionCount(), 2);
        EXPECT_TRUE(pMode->m_bEndDialogShown);
        // This stands in for the player's click; the choice takes effect when the box is closed.
        pBox->m_nChosenOption = nOption;
        pMode->CloseDialog();
        EXPECT_EQ(pMode->m_bBattleOver, nOption == 2);
        EXPECT_EQ(pMode->m_bEndedByLocalPlayer, nOption == 2);
        // Option 2 ends the battle and leaves the end button hidden. Option 1 lets the battle go
        // on and shows the button.
        EXPECT_EQ(pEnd->IsHidden(), nOption == 2);
        // Once shown, never again.
        pMode->WatchForEndBox(60000);
        EXPECT_EQ(pMode->GetDialog(), nullptr);
    }
}

TEST_F(DDModeBattle3DSceneDemo, AReplayOrAHeadlessBattleNeverOpensTheEndBox)
{
    for (const bool bScene : {true, false}) {
        std::unique_ptr<CDDModeBattle3D> pMode = Start(bScene);
        ASSERT_NE(pMode, nullptr);
        // Each round has a single reason to keep the box shut: the first has a scene but is a
        // replay, the second is no replay but has no scene.
        pMode->m_BattleInfo.m_bPlayReplay = bScene;
        pMode->GetBattlefield()->GetArmies().FindBySlot(1)->m_bDefeated = true;
        // The later times lie far beyond the 15 s wait counted from the first call, so the box is
        // not just late.
        for (uint32_t t : {1000u, 100000u, 200000u}) pMode->WatchForEndBox(t);
        EXPECT_EQ(pMode->GetDialog(), nullptr);
        EXPECT_FALSE(pMode->m_bEndDialogShown);
    }
}

TEST_F(DDModeBattle3DSceneDemo, DialogsWaitTheirTurnAndTheFrameRateTextsFollowTheSwitch)
{
    std::unique_ptr<CDDModeBattle3D> pMode = Start(true);
    ASSERT_NE(pMode, nullptr);
    s_uNow = 3000;
    pMode->OpenEndBox(true);
    CDDDialog* pFirst = pMode->GetDialog();
    ASSERT_NE(pFirst, nullptr);
    // With a box already open, the second one goes into the queue instead of replacing it, and
    // updating the queue leaves it there until the first is closed.
    pMode->OpenEndBox(false);
    EXPECT_EQ(pMode->GetDialog(), pFirst);
    EXPECT_EQ(pMode->m_PendingDialogs.GetCount(), 1);
    pMode->UpdateDialogQueue();
    EXPECT_EQ(pMode->GetDialog(), pFirst);
    pMode->CloseDialog();
    s_uNow = 7000;
    pMode->UpdateDialogQueue();
    ASSERT_NE(pMode->GetDialog(), nullptr);
    EXPECT_NE(pMode->GetDialog(), pFirst);
    // The opening time is taken when the box leaves the queue, at 7000, not when it was asked for
    // at 3000.
    EXPECT_EQ(pMode->m_dwDialogOpenTime, 7000u);
    EXPECT_EQ(pMode->m_PendingDialogs.GetCount(), 0);

    C3DScrollScene& scene = *pMode->GetScrollScene();
    for (const bool bShow : {true, false}) {
        pMode->m_bShowFPS = bShow;
        pMode->UpdateTimerVars();
        for (int id = 6; id <= 8; ++id) {
            ASSERT_NE(scene.GetText(id), nullptr);
            EXPECT_EQ(scene.GetText(id)->IsHidden(), !bShow) << id;
        }
    }
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    // The last round hid the text, yet its words are still there.
    EXPECT_EQ(std::u16string(scene.GetText(8)->GetText()).rfind(u"Min FPS: ", 0), 0u);
}

// The first-time help waits its turn behind an open box and counts as seen only when it opens (the options file
// is written then, into a folder of the test's own): a battle over before its turn shows it the next time.
TEST_F(DDModeBattle3DSceneDemo, TheFirstHelpCountsAsSeenWhenItOpensNotWhileItWaits)
{
    // The options are global. The guard clears them even when an ASSERT leaves the test early, and
    // as it is declared before the mode it is destroyed after it.
    struct SOptionsGuard {
        SOptionsGuard() { GAME_SetOptions(std::make_unique<COptionsInfo>()); }
        ~SOptionsGuard() { GAME_SetOptions(nullptr); }
    } options;
    std::unique_ptr<CDDModeBattle3D> pMode = Start(true);
    ASSERT_NE(pMode, nullptr);
    // This is a reference into the options object, so the later checks read the current value, not
    // a copy from the start.
    const uint8_t& nSeen = GAME_GetOptions()->m_HelpShown[COptionsInfo::HELP_BATTLE];
    EXPECT_EQ(pMode->m_PendingDialogs.GetCount(), 1);
    EXPECT_EQ(nSeen, 0);
    // No box is open at this point, so this one opens at once, ahead of the help already waiting
    // in the queue.
    pMode->OpenEndBox(false);
    pMode->UpdateDialogQueue();
    EXPECT_EQ(dynamic_cast<CDlgHelp*>(pMode->GetDialog()), nullptr);
    EXPECT_EQ(nSeen, 0);
    pMode->CloseDialog();

    const std::filesystem::path demo = std::filesystem::current_path();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("battle-help-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::create_directories(folder / "data" / "cmn");
    // The options file is written relative to the current folder, so the test moves to its own one
    // before the help opens. The resolver is told to forget its folders after each move, so that
    // it does not go on using the ones before it.
    std::filesystem::current_path(folder);
    PLAT_ForgetFolders();
    pMode->UpdateDialogQueue();
    // The answer is kept in a variable because the folder is deleted before the checks run.
    const bool bWritten = std::filesystem::exists(folder / "data" / "cmn" / "cmn_data_option_settings.opt");
    std::filesystem::current_path(demo);
    PLAT_ForgetFolders();
    std::filesystem::remove_all(folder);
    EXPECT_NE(dynamic_cast<CDlgHelp*>(pMode->GetDialog()), nullptr);
    EXPECT_EQ(nSeen, 1);
    EXPECT_TRUE(bWritten);
    EXPECT_EQ(pMode->m_PendingDialogs.GetCount(), 0);
}

TEST_F(DDModeBattle3DSceneDemo, TheDrawnBattleKeepsTheHeadlessChecksum)
{
    constexpr int FRAMES = 300;
    std::vector<uint32_t> crcs[2];
    std::vector<int> draws[2];
    for (const bool bScene : {false, true}) {
        std::unique_ptr<CDDModeBattle3D> pMode = Start(bScene);
        ASSERT_NE(pMode, nullptr);
        crcs[bScene].push_back(pMode->GetStateChecksum());
        // The count of random draws is compared as well as the checksum, so drawing code that
        // takes a number from the battle's stream shows up even where the state still agrees.
        draws[bScene].push_back(MATH_GetRandomDrawCount());
        for (int f = 1; f <= FRAMES; ++f) {
            pMode->ProcessFrame();
            pMode->RunDrawPasses();
            // With the sample taken before the first frame this makes seven for each battle, at
            // frames 0, 50 and so on to 300, so a difference is narrowed down to 50 frames.
            if (f % 50 == 0) {
                crcs[bScene].push_back(pMode->GetStateChecksum());
                draws[bScene].push_back(MATH_GetRandomDrawCount());
            }
        }
    }
    EXPECT_EQ(crcs[0], crcs[1]);
    EXPECT_EQ(draws[0], draws[1]);
}

} // namespace
