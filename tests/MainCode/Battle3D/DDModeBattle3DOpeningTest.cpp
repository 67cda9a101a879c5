// The battle mode's start: the armies built from the battle description with their formation sets, the draws
// of the start in their order, and the opening's reserves. The demo battle's tests need the demo data
// (TORVASK_DEMO_DATA); the odd descriptions run on the small field.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include <cstdio>

#include "Common/DemoDataFolder.h"
#include "MainCode/Battle3D/DemoBattleModeFixture.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Army/ArmyList.h"
#include "MainCode/Battle3D/DDModeBattle3D.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Flag.h"
#include "MainCode/Battlefield/SmallField.h"
#include "Engine/LocalTextManager.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/History.h"
#include "MainCode/Campaign/Player.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/GameGlobals.h"
#include "MainCode/Shell/NameLookup.h"
#include "MainCode/Units/CombatScene.h"
#include "MainCode/Units/ArmyFormation.h"
#include "MainCode/Units/ArmyFormationList.h"
#include "MainCode/Units/Division.h"
#include "Math/RandStream.h"
#include "Platform/TempFolder.h"
#include "MainCode/Battle3D/TerrainObjectDBFile.h"
#include "battlescenario/BattleScenario.h"

namespace {

// Starts 3D battles and checks what the start leaves behind: armies, formation sets, flags,
// sounds, reserves and the count of random draws. The demo tests get a running battle from the
// fixture, or build the mode by hand when they need single phases or a replay folder. The plain
// tests put a small field into the mode before Init, so that one odd input at a time can be tried.
// The draw count and the seconds clock are shared by the whole process: a count has to be read
// before the next battle starts, and a test that sets the clock sets it back to null at its end.
int64_t FixedSeconds()
{
    return 777;
}

class DDModeBattle3DOpeningDemo : public CDemoBattleModeTest {
protected:
    // The demo battle on the map, started; null (failed) when the description cannot be made.
    static std::unique_ptr<CDDModeBattle3D> Start(bool bCastle, bool bRecord)
    {
        // Options not named here keep the defaults of the fixture's option struct, so castle and
        // recording are what varies between these tests.
        return StartDemoBattle({.bCastle = bCastle, .bRecord = bRecord});
    }

    // A set drops order and repeats, so comparing it tells which division numbers an army has, not
    // that each occurs once.
    static std::set<int> Numbers(const CArmy& army)
    {
        std::set<int> numbers;
        for (const auto& pDivision : army.GetDivisions()) numbers.insert(pDivision->m_nNumber);
        return numbers;
    }
};

} // namespace

TEST_F(DDModeBattle3DOpeningDemo, TheDescriptionsSidesBecomeArmiesWithTheirFormationSets)
{
    for (const bool bCastle : {false, true}) {
        SCOPED_TRACE(bCastle ? "castle" : "field");
        // Recording is switched on because the replay's formation sets are compared below.
        std::unique_ptr<CDDModeBattle3D> pMode = Start(bCastle, true);
        ASSERT_NE(pMode, nullptr);
        const CBattlefield& field = *pMode->GetBattlefield();
        ASSERT_EQ(field.GetArmies().GetCount(), 2);
        const std::set<int> expected(std::begin(CBattleScenario::DEMO_BATTLE_DIVISIONS),
                                     std::end(CBattleScenario::DEMO_BATTLE_DIVISIONS));
        // A count above 0 is required first; otherwise two empty sets would count as equal in the
        // comparison with the replay.
        const int nComputerFormations = pMode->m_ComputerFormationSet.GetArmyFormations().GetCount();
        EXPECT_GT(nComputerFormations, 0);
        for (int nSlot = 0; nSlot < 2; ++nSlot) {
            const CArmy* pArmy = field.GetArmies().FindBySlot(nSlot);
            ASSERT_NE(pArmy, nullptr) << "slot " << nSlot;
            EXPECT_EQ(Numbers(*pArmy), expected) << "slot " << nSlot;
            // The addresses are compared, not the contents: an army points into the mode's own
            // set, so that set must stay in place as long as the armies use it.
            EXPECT_EQ(pArmy->m_pArmyFormationList, &pMode->m_ComputerFormationSet.GetArmyFormations());
            EXPECT_FALSE(pArmy->m_bScriptedOrders);
            // Each army carries a table of the armies by slot, its own entry included. Slots 2 and
            // 3 have no army here, and their entries must agree with the lookup too.
            for (int k = 0; k < 4; ++k) EXPECT_EQ(pArmy->m_apArmies[k], field.GetArmies().FindBySlot(k));
            // The recording keeps the set each army was built from.
            EXPECT_EQ(pMode->m_ReplayData.m_FormationSets[nSlot].GetArmyFormations().GetCount(), nComputerFormations);
            // Only the castle has a garrison (slot 1) and a besieger (slot 0).
            EXPECT_EQ(pArmy->m_bCastleGarrison, bCastle && nSlot == 1);
            // In the field battle bCastle is false, so both flags must be false for both slots.
            EXPECT_EQ(pArmy->m_bAttacker, bCastle && nSlot == 0);
        }
        // Two of the four sides take part, so the recording must not hold formations for the other
        // two.
        for (int nSlot = 2; nSlot < 4; ++nSlot)
            EXPECT_TRUE(pMode->m_ReplayData.m_FormationSets[nSlot].GetArmyFormations().IsEmpty());
        // The three battle sounds are picked from their five files each.
        for (int i = 0; i < 3; ++i) {
            // The ranges follow each other without overlap: 7061 to 7065 for the first sound, 7066
            // to 7070 for the second, 7071 to 7075 for the third.
            EXPECT_GE(pMode->m_anBattleSoundFiles[i], 7061 + 5 * i);
            EXPECT_LE(pMode->m_anBattleSoundFiles[i], 7065 + 5 * i);
        }
    }
}

TEST_F(DDModeBattle3DOpeningDemo, TheStartDrawsItsPhasesInOrderAndTheSameNumbersEveryTime)
{
    // Seed 777 (the seconds clock). The phases run one by one count their draws: the weather, the armies with
    // their AI modes, the three sounds, the emitter points, the flags' open spots and the carried flags' swing,
    // the camps, then placement, the
    // commanders' levels, first orders and reserves. Init runs them in that order: the same count and the same
    // next number.
    const struct {
        // Apart from this switch the fields are numbers of draws, each counted from the previous
        // check. A change that adds, drops or moves a draw in the start shows up in the phase
        // where it happens.
        bool bCastle;
        int nArmies;
        int nEmitterPoints;
        int nFlags;
        int nCamps;
        // One total for everything from InitEffectIds to GiveInitialOrders, as the count is not
        // read in between: 8 draws in the field, 516 in the castle.
        int nOpening;
    } cases[] = {{false, 46191, 0, 630, 0, 8}, {true, 46189, 26, 630, 0, 516}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bCastle ? "castle" : "field");
        std::string reason;
        // The description is moved into the mode, so each pass makes a new one.
        std::unique_ptr<CBattleInfo> pInfo = CBattleScenario::MakeDemoBattleInfo(c.bCastle, reason);
        ASSERT_NE(pInfo, nullptr) << reason;
        CDDModeBattle3D byPhases(std::make_unique<CModeTransition>(std::move(pInfo)));
        // The seed comes first, since the draws of the later phases depend on it.
        byPhases.InitRandomSeed();
        ASSERT_TRUE(byPhases.InitBattlefield());
        byPhases.InitWeather();
        // The baseline is read after the weather. Its draws belong to no phase below, yet they
        // stay in the absolute count that is compared with Init at the end.
        int nCount = MATH_GetRandomDrawCount();
        // Each call moves nCount forward, so a second call without draws in between returns 0.
        // After the last call nCount holds the absolute count of the whole start.
        const auto drawsSince = [&nCount]() {
            const int nBefore = nCount;
            nCount = MATH_GetRandomDrawCount();
            return nCount - nBefore;
        };
        byPhases.InitArmyData();
        EXPECT_EQ(drawsSince(), c.nArmies);
        byPhases.InitSound();
        EXPECT_EQ(drawsSince(), 3);
        // No check follows the loading or the moving of the structures, so a draw made in either
        // would be added to the emitter points: 0 in the field, 26 in the castle.
        ASSERT_TRUE(byPhases.LoadTerrainObjectDB());
        byPhases.MoveSceneStructuresToField();
        byPhases.InitStructureDressing();
        EXPECT_EQ(drawsSince(), c.nEmitterPoints);
        byPhases.InitFlags();
        EXPECT_EQ(drawsSince(), c.nFlags);
        byPhases.InitCamps();
        EXPECT_EQ(drawsSince(), c.nCamps);
        byPhases.InitEffectIds();
        byPhases.BeginBattle();
        byPhases.PlaceUnitsOnFreePoints();
        byPhases.GiveInitialOrders();
        EXPECT_EQ(drawsSince(), c.nOpening);
        // Every division in a slot of its army's formation keeps its first order as the record its idle step
        // and its units' type read: the slot's order type, where it stands, the way it faces.
        int nRecorded = 0;
        // Armies without a formation and slots without a division are passed over; nRecorded makes
        // sure that the checks ran at least once.
        for (CArmy* pArmy : byPhases.GetBattlefield()->GetArmies())
            for (int n = 0; n < CArmyFormation::SLOT_COUNT && pArmy->m_pFormation != nullptr; ++n)
                if (const CDivision* pDivision = pArmy->GetDivisionById(n)) {
                    EXPECT_EQ(pDivision->GetType(), pArmy->m_pFormation->m_SlotOrderTypes[n]) << n;
                    // The record has to match the division as it stands after placement, which is
                    // why placement runs before the first orders.
                    EXPECT_EQ(pDivision->m_Action.GetPosition(), pDivision->GetPosition()) << n;
                    EXPECT_EQ(pDivision->m_Action.m_Facing.GetAngle(), pDivision->GetFacing().GetAngle()) << n;
                    ++nRecorded;
                }
        EXPECT_GT(nRecorded, 0);
        // This number is taken before the second battle starts, because that start seeds the
        // generator anew. It comes after nCount was read and so does not change it.
        const int nNext = MATH_RandInt(0, 0x7FFFFFFF, RAND_STREAM_MAIN);

        // The second battle goes through Init with the same clock, and without recording.
        std::unique_ptr<CDDModeBattle3D> pInit = Start(c.bCastle, false);
        ASSERT_NE(pInit, nullptr);
        // The count is compared before the next draw, which would raise it by itself. Equality
        // also needs the count to begin again with each start, as it is an absolute number and not
        // a difference.
        EXPECT_EQ(MATH_GetRandomDrawCount(), nCount);
        EXPECT_EQ(MATH_RandInt(0, 0x7FFFFFFF, RAND_STREAM_MAIN), nNext);
    }
}

TEST_F(DDModeBattle3DOpeningDemo, APlayedBackBattleBuildsEveryArmyFromTheRecordedSetsWithTheSameStart)
{
    // Declared before both modes, so the folder is destroyed after them and the recording stays
    // readable during playback.
    CTempFolder replays;
    std::string reason;
    std::unique_ptr<CBattleInfo> pInfo = CBattleScenario::MakeDemoBattleInfo(false, reason);
    ASSERT_NE(pInfo, nullptr) << reason;
    // The same name is used for recording and playback; snprintf cuts a name that is too long and
    // still ends it with a zero.
    std::snprintf(pInfo->m_szReplayName, sizeof pInfo->m_szReplayName, "opening");
    pInfo->m_bRecordReplay = true;
    auto pRecorded = std::make_unique<CDDModeBattle3D>(std::make_unique<CModeTransition>(std::move(pInfo)));
    // The folder is set between construction and Init, so this test cannot use Start, which
    // returns a battle already started.
    pRecorded->SetReplayFolder(replays.Path() + "/");
    ASSERT_EQ(pRecorded->Init(), S_OK);
    // Kept now, because the second Init starts the count again.
    const int nDraws = MATH_GetRandomDrawCount();
    std::vector<int> activations;
    for (const CDivision* pDivision : pRecorded->GetBattlefield()->GetDivisions())
        activations.push_back(pDivision->m_nSpecialState);
    // The recording must be in the folder before the second mode opens it, so the first battle is
    // left and its mode destroyed before playback begins.
    ASSERT_TRUE(pRecorded->SetNextMode(MODE_AFTER_BATTLE));
    pRecorded.reset();

    // No sides are filled in here, so the two armies found below can come only from the recording.
    auto pPlay = std::make_unique<CBattleInfo>();
    std::snprintf(pPlay->m_szReplayName, sizeof pPlay->m_szReplayName, "opening");
    pPlay->m_bPlayReplay = true;
    auto pPlayed = std::make_unique<CDDModeBattle3D>(std::make_unique<CModeTransition>(std::move(pPlay)));
    pPlayed->SetReplayFolder(replays.Path() + "/");
    ASSERT_EQ(pPlayed->Init(), S_OK);
    EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws);
    const CBattlefield& field = *pPlayed->GetBattlefield();
    ASSERT_EQ(field.GetArmies().GetCount(), 2);
    // In playback an army points to the recorded set of its own slot, not to the mode's computer
    // set as in a battle started from a description.
    for (const CArmy* pArmy : field.GetArmies())
        EXPECT_EQ(pArmy->m_pArmyFormationList, &pPlayed->m_ReplayData.m_FormationSets[pArmy->m_nSlot].GetArmyFormations());
    std::vector<int> played;
    for (const CDivision* pDivision : field.GetDivisions()) played.push_back(pDivision->m_nSpecialState);
    // Comparing the vectors checks the order of the divisions as well as the values, so a changed
    // order fails even with the same draws.
    EXPECT_EQ(played, activations);
}

TEST_F(DDModeBattle3DOpeningDemo, EveryArmyPlantsItsTwoFlagsAndTheRoutePointsAreTheNodes)
{
    for (const bool bCastle : {false, true}) {
        SCOPED_TRACE(bCastle ? "castle" : "field");
        std::unique_ptr<CDDModeBattle3D> pMode = Start(bCastle, false);
        ASSERT_NE(pMode, nullptr);
        CBattlefield& field = *pMode->GetBattlefield();
        for (const CArmy* pArmy : field.GetArmies()) {
            // The flag kind is also the number of the flag's record in the terrain database, which
            // gives its hit points below.
            const int nKind = CDDModeBattle3D::FlagKindOf(pArmy->m_nCivilization);
            for (int i = 0; i < 2; ++i) {
                const CFlag* pFlag = pArmy->m_pFlag[i];
                ASSERT_NE(pFlag, nullptr) << "slot " << pArmy->m_nSlot << " flag " << i;
                EXPECT_EQ(pFlag->m_nType, nKind);
                // Ids run through the slots in pairs: slot 0 has flags 0 and 1, slot 1 has flags 2
                // and 3.
                EXPECT_EQ(pFlag->m_nId, pArmy->m_nSlot * 2 + i);
                EXPECT_EQ(pFlag->m_nHitPoints, pMode->m_TerrainRectDB.GetRecord(nKind)->m_nHitPoints);
                EXPECT_TRUE(pFlag->IsStanding());
                EXPECT_TRUE(field.GetStructures().Contains(pFlag));
                const CPt2i at = pFlag->GetPosition();
                // Dividing the position by the cell size gives the cell's column and row, rounded
                // down.
                const CBattlefieldCell* pCell = field.GetCell(at.x / field.GetCellSize(), at.y / field.GetCellSize());
                ASSERT_NE(pCell, nullptr);
                // The structure list and the cells hold the flag separately, so being found in one
                // does not prove the other.
                EXPECT_NE(std::find(pCell->m_Structures.begin(), pCell->m_Structures.end(), pFlag),
                          pCell->m_Structures.end())
                    << "the flag stands in the cells";
            }
            // The second flag, index 1, marks where the army falls back to.
            EXPECT_EQ(pArmy->m_ptFallback, pArmy->m_pFlag[1]->GetPosition());
        }
        const CBattlePathController& map = field.GetBattlefieldInfo().m_PathController;
        // Without this check, two empty lists would pass the comparison of sizes.
        EXPECT_GT(field.GetRoutePoints().size(), 0u);
        EXPECT_EQ(field.GetRoutePoints().size(), map.GetGraph().GetPositions().size());
    }
}

TEST_F(DDModeBattle3DOpeningDemo, ReservesOfTheOpenFieldArriveWithinTheirFirstFrames)
{
    std::unique_ptr<CDDModeBattle3D> pMode = Start(false, false);
    ASSERT_NE(pMode, nullptr);
    const CBattlefield& field = *pMode->GetBattlefield();
    // On an ordinary map the base delay is 0: reserves 12 and 13 of either side face an empty wing and win;
    // 20 is in play from the first frame; every other division has no special state.
    EXPECT_EQ(pMode->m_nReserveDelay, 0);
    EXPECT_EQ(pMode->m_nReserveRemarkValue, 0);
    for (const CDivision* pDivision : field.GetDivisions()) {
        const int n = pDivision->m_nNumber;
        // Number 20 has the value 0 and not ACTIVATION_NONE: it still carries a special state
        // here, which is gone after the frames below.
        if (n == 20) EXPECT_EQ(pDivision->m_nSpecialState, 0);
        else if (n == 12 || n == 13) {
            // The value is the base delay, here 0, shifted by up to 250 either way; a negative one
            // is already due at frame 0.
            EXPECT_GE(pDivision->m_nSpecialState, -250) << n;
            EXPECT_LE(pDivision->m_nSpecialState, 250) << n;
            EXPECT_NE(pDivision->m_nSpecialState, CDDModeBattle3D::ACTIVATION_HELD_BACK) << n;
        } else
            EXPECT_EQ(pDivision->m_nSpecialState, CDDModeBattle3D::ACTIVATION_NONE) << n;
    }
    // Frames 0 to 262 go 12 past the latest possible value of 250. The divisions are driven
    // directly, so the rest of the mode does not run.
    for (int nFrame = 0; nFrame <= 262; ++nFrame)
        for (CDivision* pDivision : field.GetDivisions()) pDivision->Action(nFrame);
    for (const CDivision* pDivision : field.GetDivisions())
        EXPECT_EQ(pDivision->m_nSpecialState, CDDModeBattle3D::ACTIVATION_NONE) << pDivision->m_nNumber;
}

TEST_F(DDModeBattle3DOpeningDemo, TheCastlesReservesWaitForTheBaseDelay)
{
    std::unique_ptr<CDDModeBattle3D> pMode = Start(true, false);
    ASSERT_NE(pMode, nullptr);
    const int D = pMode->m_nReserveDelay;
    // The delay is one of four values, so the bounds below are worked out from D and not written
    // as fixed numbers.
    EXPECT_TRUE(D == 500 || D == 8000 || D == 1500 || D == 4000) << D;
    // With D = 500 the integer divisions give 166 to 250, with D = 8000 they give 2666 to 4000.
    EXPECT_GE(pMode->m_nReserveRemarkValue, D / 3);
    EXPECT_LE(pMode->m_nReserveRemarkValue, D / 2);
    for (const CDivision* pDivision : pMode->GetBattlefield()->GetDivisions()) {
        const int n = pDivision->m_nNumber;
        // The other numbers are not checked here. For 12 and 13 the shift is again up to 250
        // either way, so D = 500 allows 250 to 750.
        if (n != 12 && n != 13) continue;
        EXPECT_GE(pDivision->m_nSpecialState, D - 250) << n;
        EXPECT_LE(pDivision->m_nSpecialState, D + 250) << n;
    }
}

TEST(DDModeBattle3DOpeningTest, OddSidesAreLoggedAndLeftOutWithoutACrash)
{
    // The clock is static and serves every battle mode, so it stays fixed until it is set back at
    // the end of the test.
    CDDModeBattle3D::SetSecondsClock(FixedSeconds);
    CTempFolder folder;
    // Init fails without this database, so it is written even though the test is about the sides.
    ASSERT_TRUE(TEST_WriteTerrainObjectDB(folder));
    folder.EnterFolder();
    auto pInfo = std::make_unique<CBattleInfo>();
    pInfo->m_nWeather = 0;
    // Slot 0: generals no person list holds; slot 2: a clan but no formation file to build from; slot 1 and 3
    // take no part.
    pInfo->m_Sides[0].m_nNationID = 4;
    pInfo->m_Sides[0].SetGeneralId(0, 12345);
    pInfo->m_Sides[0].SetGeneralId(13, 777);
    pInfo->m_Sides[2].m_nNationID = 7;
    pInfo->m_Sides[2].m_nMorale = 100;
    auto pMode = std::make_unique<CDDModeBattle3D>(std::make_unique<CModeTransition>(std::move(pInfo)));
    auto pField = std::make_unique<CBattlefield>();
    // The lambda returns 1 for every pair of coordinates, which makes the field uniform.
    ASSERT_TRUE(TEST_InitSmallField(*pField, [](int, int) { return 1; }));
    // The field is handed over before Init, as the description names no battlefield to load.
    pMode->AdoptBattlefield(std::move(pField));
    // Sides that cannot be built are no reason for the start to fail; it goes on without them.
    ASSERT_EQ(pMode->Init(), S_OK);
    // No formation file in the test's folder: the sets stay empty and no army can stand.
    EXPECT_TRUE(pMode->m_ComputerFormationSet.GetArmyFormations().IsEmpty());
    EXPECT_EQ(pMode->GetBattlefield()->GetArmies().GetCount(), 0);
    // The start still makes its draws: the three sounds and the reserves' delay draw.
    for (int i = 0; i < 3; ++i) EXPECT_NE(pMode->m_anBattleSoundFiles[i], -1);
    // No message waits for the player: the sides left out show up in the log alone.
    EXPECT_TRUE(pMode->m_PopupMessages.empty());
    CDDModeBattle3D::SetSecondsClock(nullptr);
}

TEST(DDModeBattle3DOpeningTest, TheStartReadsTheTerrainObjectDatabaseAndHandsTheTerrainIdOver)
{
    CDDModeBattle3D::SetSecondsClock(FixedSeconds);
    for (const bool bDatabase : {false, true}) {
        SCOPED_TRACE(bDatabase ? "with the database" : "without it");
        // A new folder for each pass keeps the first one free of a database.
        CTempFolder folder;
        if (bDatabase) {
            ASSERT_TRUE(TEST_WriteTerrainObjectDB(folder));
        }
        folder.EnterFolder();
        auto pInfo = std::make_unique<CBattleInfo>();
        pInfo->m_nWeather = 0;
        pInfo->m_nTerrainId = 18;
        auto pMode = std::make_unique<CDDModeBattle3D>(std::make_unique<CModeTransition>(std::move(pInfo)));
        auto pField = std::make_unique<CBattlefield>();
        ASSERT_TRUE(TEST_InitSmallField(*pField, [](int, int) { return 1; }));
        pMode->AdoptBattlefield(std::move(pField));
        // A missing database makes Init fail, but the field has its terrain id by then, so the two
        // checks that follow hold in both passes.
        EXPECT_EQ(pMode->Init(), bDatabase ? S_OK : E_FAIL);
        EXPECT_EQ(pMode->GetBattlefield()->GetTerrainId(), 18);
        EXPECT_TRUE(pMode->GetBattlefield()->IsCastleBattlefield());
        // Counted from 0, 505 records reach up to 504, the highest flag kind an army can get in
        // the table of civilisations below.
        EXPECT_EQ(pMode->m_TerrainRectDB.GetCount(), bDatabase ? 505 : 0);
        if (bDatabase) {
            // Record 503 is the flag kind of civilisation 3; a known value shows that records are
            // found under their own numbers.
            EXPECT_EQ(pMode->m_TerrainRectDB.GetRecord(503)->m_nHitPoints, 103);
        }
    }
    CDDModeBattle3D::SetSecondsClock(nullptr);
}

TEST(DDModeBattle3DOpeningTest, AnArmysFlagKindFollowsItsCivilisation)
{
    // Kinds do not follow the numbers in order: 3 gives 503 and 4 gives 502. Values outside 1 to
    // 9, such as 0, 10 and -1, get 500, as do 1 and 5 to 8.
    const std::pair<int, int> cases[] = {{1, 500}, {2, 501}, {3, 503}, {4, 502}, {5, 500}, {6, 500},
                                         {7, 500}, {8, 500}, {9, 504}, {0, 500}, {10, 500}, {-1, 500}};
    for (const auto& [nCivilization, nKind] : cases)
        EXPECT_EQ(CDDModeBattle3D::FlagKindOf(nCivilization), nKind) << nCivilization;
}

TEST(DDModeBattle3DOpeningTest, TheModeFactoryBuildsTheBattleModeForMode4)
{
    // The factory can build the mode only after it is registered; the test removes the entry again
    // at its end.
    B3D_RegisterBattleMode();
    auto pInfo = std::make_unique<CBattleInfo>();
    pInfo->m_nWeather = 0;
    pInfo->m_strBattlefieldName = "no such field";
    auto pTransition = std::make_unique<CModeTransition>(std::move(pInfo));
    // The battlefield does not load: the mode is built and asks for the main menu.
    EXPECT_EQ(GAME_InitMode(MODE_BATTLE3D, std::move(pTransition)), S_OK);
    // The globals own the mode, so this pointer is valid only until GAME_DeleteCurrentMode. The
    // cast gives null if another kind of mode was built.
    const auto* pMode = dynamic_cast<const CDDModeBattle3D*>(GAME_Globals().pCurrentMode.get());
    ASSERT_NE(pMode, nullptr);
    EXPECT_EQ(pMode->GetModeID(), MODE_BATTLE3D);
    GAME_DeleteCurrentMode();
    GAME_UnregisterMode(MODE_BATTLE3D);
}

// The battle's start hands the units the text tables' person names: the record of a commander who falls
// carries his local name.
TEST(DDModeBattle3DOpeningTest, AFallenCommandersRecordCarriesHisLocalName)
{
    // Cleared first, so that a name found later must come through the lookup the battle's start
    // has set.
    CUnit::SetLocalNameLookup(nullptr);
    // The text manager has to be in place before Init, which hands its names to the units.
    GAME_SetTextManager(std::make_unique<CLocalTextManager>(1), nullptr);
    CDDModeBattle3D::SetSecondsClock(FixedSeconds);
    CTempFolder folder;
    ASSERT_TRUE(TEST_WriteTerrainObjectDB(folder));
    folder.EnterFolder();
    auto pInfo = std::make_unique<CBattleInfo>();
    pInfo->m_nWeather = 0;
    auto pMode = std::make_unique<CDDModeBattle3D>(std::make_unique<CModeTransition>(std::move(pInfo)));
    auto pField = std::make_unique<CBattlefield>();
    ASSERT_TRUE(TEST_InitSmallField(*pField, [](int, int) { return 1; }));
    pMode->AdoptBattlefield(std::move(pField));
    ASSERT_EQ(pMode->Init(), S_OK);

    // The fight takes place in a scene of its own and not on the mode's field; it sees the name
    // lookup because that is shared by the units.
    SCombatScene scene(4, 4, CPt2i(1000, 960), 0);
    CPerson victor(false);
    CPerson fallen(false);
    std::snprintf(fallen.m_szFullName, sizeof fallen.m_szFullName, "Brenn Aldo");
    CCampaignData campaign(-1);
    victor.m_pCampaign = &campaign;
    scene.own.pDivision->m_pCommander = &victor;
    scene.enemy.pDivision->m_pCommander = &fallen;
    scene.own.pArmy->m_Player.m_nControllerKind = CPlayer::CONTROLLER_HUMAN;
    scene.own.pArmy->m_Player.m_nPlayerId = PLAYER_GetLocalPlayerId();
    TEST_MakePlainTarget(*scene.pEnemy, 5);
    // This one hit has to fell the unit and its commander, since no other follows.
    scene.pEnemy->TakeHit(50.0, scene.pUnit, true);
    // Asserted, because the record is read through begin() below, which is not allowed on an empty
    // list.
    ASSERT_EQ(victor.m_HistoryRecords.size(), 1u);
    std::u16string expected;
    GAME_GetLocalPersonName(fallen.m_szFullName, fallen, *GAME_GetTextManager(), expected);
    // Two empty names would be equal, so the expected one must hold text.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ((*victor.m_HistoryRecords.begin())->m_Head.m_sLocalName.GetText(), expected);
    // campaign was declared after victor and is destroyed before him; clearing the pointer keeps
    // him from holding a dead address.
    victor.m_pCampaign = nullptr;
    GAME_SetTextManager(nullptr, nullptr);
    CDDModeBattle3D::SetSecondsClock(nullptr);
}
