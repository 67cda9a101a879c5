// The battle's volleys: the hold at the release frame and its draws, the launch with its id from the volley
// stack, broken-off firing, the empty stack, the shot sound's draws, gun smoke, the firing state in the
// checksum, and the wandering scene object.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "Common/AllocationCount.h"
#include "Engine3D/3DScene.h"
#include "Engine3D/BillboardInst.h"
#include "Engine3D/MeshObject.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battle3D/DDModeBattle3D.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Projectile.h"
#include "MainCode/Battlefield/SmallField.h"
#include "MainCode/Battlefield/WeatherFadeObj.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/UnitFixture.h"
#include "Math/RandStream.h"

namespace {

constexpr int ARCHER = 6;
constexpr int RIFLEMAN = 9;
constexpr int LAST_VOLLEY_ID = CDDModeBattle3D::PROJECTILE_ID_FIRST + CDDModeBattle3D::PROJECTILE_ID_COUNT - 1;

// A battle on the open 2000 x 2000 field with one battalion of army 0 whose units the test makes fire.
struct SVolleyBattle {
    std::unique_ptr<CDDModeBattle3D> pMode;
    CBattlefield* pField = nullptr;
    SUnitForce force{0};
    CBattalion* pBattalion = nullptr;

    SVolleyBattle()
    {
        pMode = std::make_unique<CDDModeBattle3D>(std::make_unique<CModeTransition>(std::make_unique<CBattleInfo>()));
        auto pNewField = std::make_unique<CBattlefield>();
        EXPECT_TRUE(TEST_InitSmallField(*pNewField, [](int, int) { return 1; }));
        pField = pNewField.get();
        pMode->AdoptBattlefield(std::move(pNewField));
        pMode->InitEffectIds();
        pBattalion = &force.AddBattalion(0);
        TEST_ResetBattleClock(1);
    }

    ~SVolleyBattle() { pMode.reset(); }

    // A unit of the battalion, spaced along y so that no flight meets another unit.
    CUnit& AddShooter(int nType, int nDelay)
    {
        const int n = pBattalion->m_Units.GetSize();
        CUnit& unit = force.AddUnit(*pBattalion, pField, CPt2i(200, 200 + 100 * n), nType);
        unit.m_nVolleyDelay = nDelay;
        return unit;
    }

    // The unit starts its firing animation (frames a to b) at frame f with a projectile that flies east for
    // the number of fixed steps.
    void StartFiring(CUnit& unit, int a, int b, int f, int nSteps = 1000)
    {
        unit.m_Action.m_nAnimFirst = static_cast<uint8_t>(a);
        unit.m_Action.m_nAnimLast = static_cast<uint8_t>(b);
        unit.m_nAnimFrame = f;
        auto pShot = std::make_unique<CProjectile>(unit.m_nUnitType == RIFLEMAN ? 2 : 1, 100.0, 10.0, 0, 5,
                                                   CPt2i(100, 0), unit.GetPosition(), &unit, nullptr);
        pShot->m_nTimer = nSteps;
        pField->AddNewMissile(unit, std::move(pShot));
    }

    // One frame: the volleys, then each listed unit's animation step.
    void Frame(const std::vector<CUnit*>& animated)
    {
        pMode->ProcessVolleys();
        for (CUnit* pUnit : animated) ++pUnit->m_nAnimFrame;
    }

    int FiringCount() const { return pField->GetShootingUnits().GetSize(); }
    int InFlight() const { return static_cast<int>(pField->GetProjectiles().size()); }
    int FreeVolleyIds() { return pMode->GetProjectileIds().GetCount(); }
};

} // namespace

TEST(DDModeBattle3DVolleysTest, AnArcherHoldsItsLastFiringFrameForItsDelayThenLaunchesWithTheHighestId)
{
    SVolleyBattle battle;
    CUnit& archer = battle.AddShooter(ARCHER, 3);
    battle.StartFiring(archer, 2, 6, 6);
    for (int nHeld = 1; nHeld <= 3; ++nHeld) {
        battle.pMode->ProcessVolleys();
        EXPECT_EQ(archer.m_nAnimFrame, 5) << nHeld;
        EXPECT_EQ(archer.m_nVolleyDelayCounter, nHeld);
        EXPECT_EQ(battle.FiringCount(), 1);
        EXPECT_EQ(battle.InFlight(), 0);
        ++archer.m_nAnimFrame;
    }
    battle.pMode->ProcessVolleys();
    EXPECT_EQ(archer.m_nAnimFrame, 6);
    EXPECT_EQ(archer.m_nVolleyDelayCounter, 0);
    EXPECT_EQ(archer.m_pNewMissile, nullptr);
    EXPECT_EQ(battle.FiringCount(), 0);
    ASSERT_EQ(battle.InFlight(), 1);
    EXPECT_EQ((*battle.pField->GetProjectiles().begin())->m_nInstanceId, LAST_VOLLEY_ID);
    EXPECT_EQ(battle.FreeVolleyIds(), CDDModeBattle3D::PROJECTILE_ID_COUNT - 1);
    // A lone archer's shot sound needs no draw, and archers never draw for the weather.
    EXPECT_EQ(MATH_GetRandomDrawCount(), 0);
}

TEST(DDModeBattle3DVolleysTest, AHeldRiflemanDrawsInEveryHeldFrameWhateverItsCounterAndTheWeatherDelaysItOnlyAboveFifty)
{
    // Seeds whose second held draw lies in 50 to 59 and the next two at 60 or above: at a precipitation level
    // of 0.6 the second held frame takes one off the counter, at 0.5 the draw never wins.
    uint32_t uSeed = 0;
    for (uint32_t u = 1; u < 10000 && uSeed == 0; ++u) {
        MATH_SeedRandom(RAND_STREAM_MAIN, u);
        MATH_RandInt(50, 100, RAND_STREAM_MAIN);
        const int d2 = MATH_RandInt(50, 100, RAND_STREAM_MAIN);
        const int d3 = MATH_RandInt(50, 100, RAND_STREAM_MAIN);
        const int d4 = MATH_RandInt(50, 100, RAND_STREAM_MAIN);
        if (d2 < 60 && d3 >= 60 && d4 >= 60) uSeed = u;
    }
    ASSERT_NE(uSeed, 0u);
    const struct {
        int nType;
        float fPrecipitation;
        int nDelay;
        int nFramesToLaunch;
        int nDraws;
    } cases[] = {
        // Held frames draw one each, the launch two (the smoke's scale, then its picture).
        {RIFLEMAN, 0.0f, 0, 1, 2}, {RIFLEMAN, 0.0f, 2, 3, 4}, {RIFLEMAN, 0.5f, 2, 3, 4},
        {RIFLEMAN, 0.6f, 2, 5, 6}, {ARCHER, 0.6f, 2, 3, 0},
    };
    for (const auto& c : cases) {
        SVolleyBattle battle;
        battle.pField->GetWeatherParams().GetCurrentSet().m_fPrecipitationShare = c.fPrecipitation;
        CUnit& unit = battle.AddShooter(c.nType, c.nDelay);
        // Release at the first frame + 3 for riflemen, at the last for archers.
        const int nRelease = c.nType == RIFLEMAN ? 13 : 20;
        battle.StartFiring(unit, 10, 20, nRelease);
        MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
        int nFrames = 0;
        while (battle.FiringCount() > 0 && nFrames < 20) {
            battle.Frame({&unit});
            ++nFrames;
        }
        EXPECT_EQ(nFrames, c.nFramesToLaunch) << c.nType << " " << c.fPrecipitation << " " << c.nDelay;
        EXPECT_EQ(MATH_GetRandomDrawCount(), c.nDraws) << c.nType << " " << c.fPrecipitation << " " << c.nDelay;
        EXPECT_EQ(battle.InFlight(), 1);
    }
}

TEST(DDModeBattle3DVolleysTest, FramesBeforeTheReleaseWaitAndABrokenOffFiringLeavesTheListWithoutAShot)
{
    const struct {
        int nFrame;
        bool bOnList;
    } cases[] = {{9, false}, {10, true}, {12, true}, {21, false}};
    for (const auto& c : cases) {
        SVolleyBattle battle;
        CUnit& rifleman = battle.AddShooter(RIFLEMAN, 0);
        battle.StartFiring(rifleman, 10, 20, c.nFrame);
        rifleman.m_nVolleyDelayCounter = 2;
        battle.pMode->ProcessVolleys();
        EXPECT_EQ(battle.FiringCount() == 1, c.bOnList) << c.nFrame;
        EXPECT_EQ(rifleman.m_pNewMissile != nullptr, c.bOnList) << c.nFrame;
        EXPECT_EQ(rifleman.m_nVolleyDelayCounter, c.bOnList ? 2 : 0) << c.nFrame;
        EXPECT_EQ(rifleman.m_nAnimFrame, c.nFrame);
        EXPECT_EQ(battle.InFlight(), 0);
        EXPECT_EQ(battle.FreeVolleyIds(), CDDModeBattle3D::PROJECTILE_ID_COUNT);
        EXPECT_EQ(MATH_GetRandomDrawCount(), 0) << c.nFrame;
    }
}

TEST(DDModeBattle3DVolleysTest, WithTheVolleyStackEmptyAUnitHoldsItsReleaseFrameAndNoIdFliesTwice)
{
    SVolleyBattle battle;
    CUnit& first = battle.AddShooter(ARCHER, 0);
    CUnit& second = battle.AddShooter(ARCHER, 0);
    CDDModeBattle3D::CIdStack& ids = battle.pMode->GetProjectileIds();
    std::vector<int> taken;
    while (ids.GetCount() > 1) taken.push_back(ids.Take());
    battle.StartFiring(first, 2, 6, 6, 3);
    battle.StartFiring(second, 2, 6, 6, 1000);

    battle.pMode->ProcessVolleys();
    EXPECT_EQ(ids.GetCount(), 0);
    ASSERT_EQ(battle.InFlight(), 1);
    EXPECT_EQ((*battle.pField->GetProjectiles().begin())->GetShooter(), &first);
    const int nFirstId = (*battle.pField->GetProjectiles().begin())->m_nInstanceId;
    EXPECT_EQ(nFirstId, CDDModeBattle3D::PROJECTILE_ID_FIRST);
    // The second waits at its release frame with its projectile.
    EXPECT_EQ(second.m_nAnimFrame, 5);
    EXPECT_NE(second.m_pNewMissile, nullptr);
    EXPECT_EQ(battle.FiringCount(), 1);

    // It keeps waiting while the first's flight lasts (three frames more: the id comes back after the frame's
    // volleys), and flies with the id that flight gives back.
    int nFrames = 0;
    while (battle.FiringCount() > 0 && nFrames < 10) {
        battle.Frame({&second});
        ++nFrames;
        EXPECT_GE(ids.GetCount(), 0);
    }
    EXPECT_EQ(nFrames, 4);
    ASSERT_EQ(battle.InFlight(), 1);
    EXPECT_EQ((*battle.pField->GetProjectiles().begin())->GetShooter(), &second);
    EXPECT_EQ((*battle.pField->GetProjectiles().begin())->m_nInstanceId, nFirstId);
    EXPECT_EQ(ids.GetCount(), 0);
    for (int nId : taken) ids.Give(nId);
    EXPECT_EQ(ids.GetCount(), CDDModeBattle3D::PROJECTILE_ID_COUNT - 1);
}

TEST(DDModeBattle3DVolleysTest, EndedFlightsGiveTheirIdsBack)
{
    SVolleyBattle battle;
    CUnit& archer = battle.AddShooter(ARCHER, 0);
    battle.StartFiring(archer, 2, 6, 6, 2);
    battle.pMode->ProcessVolleys();
    EXPECT_EQ(battle.InFlight(), 1);
    EXPECT_EQ(battle.FreeVolleyIds(), CDDModeBattle3D::PROJECTILE_ID_COUNT - 1);
    battle.pMode->ProcessVolleys();
    battle.pMode->ProcessVolleys();
    EXPECT_EQ(battle.InFlight(), 0);
    EXPECT_EQ(battle.FreeVolleyIds(), CDDModeBattle3D::PROJECTILE_ID_COUNT);
    // The id given back is the next one taken.
    EXPECT_EQ(battle.pMode->GetProjectileIds().Take(), LAST_VOLLEY_ID);
}

TEST(DDModeBattle3DVolleysTest, VolleysFlyInTheInstancesOfEndedFlightsSoTheirStorageNeverOutgrowsTheMostInFlight)
{
    SVolleyBattle battle;
    auto pNewScene = std::make_unique<C3DScene>();
    C3DScene& scene = *pNewScene;
    ASSERT_NE(scene.NewBillboard(6412, 0, true), nullptr);
    battle.pMode->AdoptScene(std::move(pNewScene));
    std::vector<CUnit*> archers;
    for (int i = 0; i < 3; ++i) archers.push_back(&battle.AddShooter(ARCHER, 0));
    const CBillboardInstMap& instances = scene.GetBillboardInsts();
    std::set<const CBillboardInst*> storage;
    int nMostInFlight = 0, nWarmStorage = 0;
    const bool bCounted = TEST_CanCountAllocations();
    long nWarmAllocations = 0;
    for (int nFrame = 0; nFrame < 30; ++nFrame) {
        // Every frame one of the archers looses a flight of three steps.
        battle.StartFiring(*archers[size_t(nFrame % 3)], 2, 6, 6, 3);
        const long nAllocations = TEST_CountAllocations([&] { battle.pMode->ProcessVolleys(); });
        if (nFrame >= 10) nWarmAllocations += nAllocations;
        ASSERT_EQ(instances.GetCount(), battle.InFlight());
        for (const auto& pShot : battle.pField->GetProjectiles()) {
            const CBillboardInst* pInstance = scene.GetBillboardInst(pShot->m_nInstanceId);
            ASSERT_NE(pInstance, nullptr);
            storage.insert(pInstance);
        }
        nMostInFlight = std::max(nMostInFlight, battle.InFlight());
        // A frame's launch comes before its ended flights leave: one instance more than stay in flight.
        const int nStorage = instances.GetCount() + instances.GetSpareCount();
        EXPECT_LE(nStorage, nMostInFlight + 1) << nFrame;
        if (nFrame == 10) nWarmStorage = nStorage;
        if (nFrame > 10) {
            EXPECT_EQ(nStorage, nWarmStorage) << nFrame;
        }
    }
    EXPECT_GT(nMostInFlight, 1);
    EXPECT_LE(static_cast<int>(storage.size()), nWarmStorage);
    // A new instance and its map entry took two blocks, a flight each frame; the block recyclers under the
    // flights still grow now and then (a block in some frames).
    if (bCounted) {
        EXPECT_LT(nWarmAllocations, 20) << "the flights' instances are reused: fewer than one allocation a frame";
    }
}

TEST(DDModeBattle3DVolleysTest, AFrameOfShotsMakesOneSoundDrawOnlyWhenTheLastShootersBattalionHasMoreThanOneUnitOnTheField)
{
    const struct {
        int nType;
        int nShooters;
        int nOffField;
        int nDraws;
    } cases[] = {
        {ARCHER, 1, 0, 0},   {ARCHER, 2, 0, 1},   {ARCHER, 3, 0, 1},  {ARCHER, 2, 1, 0},
        {RIFLEMAN, 1, 0, 2}, {RIFLEMAN, 2, 0, 5}, {RIFLEMAN, 2, 1, 4},
    };
    for (const auto& c : cases) {
        SVolleyBattle battle;
        std::vector<CUnit*> shooters;
        for (int i = 0; i < c.nShooters; ++i) shooters.push_back(&battle.AddShooter(c.nType, 0));
        for (int i = 0; i < c.nOffField; ++i) shooters[static_cast<size_t>(i)]->m_bActive = false;
        for (CUnit* pUnit : shooters) battle.StartFiring(*pUnit, 10, 13, 13);
        battle.pMode->ProcessVolleys();
        EXPECT_EQ(battle.InFlight(), c.nShooters);
        EXPECT_EQ(MATH_GetRandomDrawCount(), c.nDraws) << c.nType << " " << c.nShooters << " " << c.nOffField;
    }
}

TEST(DDModeBattle3DVolleysTest, ASmokePuffIsAFadingSmokeEffectAtItsHeightAndNothingWithTheSmokeStackEmpty)
{
    SVolleyBattle battle;
    CWeatherParams& weather = battle.pField->GetWeatherParams();
    const size_t nBefore = weather.GetActiveEffects().size();
    battle.pMode->CreateSmokePuff(CPt2i(300, 400), 6457, 0.85, 0.915, 1.07, 0.02, 0.1, 25.0);
    ASSERT_EQ(weather.GetActiveEffects().size(), nBefore + 1);
    const CWeatherFadeObj& puff = *weather.GetActiveEffects().back();
    EXPECT_EQ(puff.m_nKind, 6);
    EXPECT_EQ(puff.m_nId, CDDModeBattle3D::SMOKE_ID_FIRST + CDDModeBattle3D::EFFECT_ID_COUNT - 1);
    EXPECT_EQ(puff.m_dHeight, 25.0);
    EXPECT_EQ(puff.m_ptPosition, CPt2i(300, 400));

    CDDModeBattle3D::CIdStack& smoke = battle.pMode->GetSmokeIds();
    while (smoke.GetCount() > 0) smoke.Take();
    battle.pMode->CreateSmokePuff(CPt2i(300, 400), 6457, 0.85, 0.915, 1.07, 0.02, 0.1, 25.0);
    EXPECT_EQ(weather.GetActiveEffects().size(), nBefore + 1);
}

TEST(DDModeBattle3DVolleysTest, TheChecksumFollowsTheFiringListAndTheVolleyStack)
{
    SVolleyBattle battle;
    CUnit& archer = battle.AddShooter(ARCHER, 2);
    const uint32_t uIdle = battle.pMode->AddVolleysToChecksum(0);
    battle.StartFiring(archer, 2, 6, 6);
    const uint32_t uFiring = battle.pMode->AddVolleysToChecksum(0);
    EXPECT_NE(uFiring, uIdle);
    battle.pMode->ProcessVolleys();
    const uint32_t uHeld = battle.pMode->AddVolleysToChecksum(0);
    EXPECT_NE(uHeld, uFiring);
    archer.m_nVolleyDelayCounter = 2;
    archer.m_nAnimFrame = 6;
    battle.pMode->ProcessVolleys();
    EXPECT_NE(battle.pMode->AddVolleysToChecksum(0), uIdle);
    EXPECT_EQ(battle.FiringCount(), 0);
}

namespace {

// The volley battle with a scene holding the wandering object at the field point, and army 1's division at
// the other point.
struct SMarkerBattle : SVolleyBattle {
    C3DScene* pScene = nullptr;
    CMeshObject* pObject = nullptr;

    SMarkerBattle(const CPt2i& objectAt, const CPt2i& divisionAt)
    {
        auto pNewScene = std::make_unique<C3DScene>();
        pScene = pNewScene.get();
        pScene->NewMesh(1);
        pObject = pScene->NewObject(CDDModeBattle3D::WANDERING_OBJECT_ID, 1, false, false);
        pObject->m_vPosition = CVec3f(static_cast<float>(objectAt.x), 0.0f, static_cast<float>(objectAt.y));
        pObject->m_nCurrentFrame = 3;
        pObject->m_nNextFrame = 3;
        pObject->m_fFrameWeight = 0.5f;
        pMode->AdoptScene(std::move(pNewScene));
        auto pArmy = std::make_unique<CArmy>(1);
        auto pDivision = std::make_unique<CDivision>();
        pDivision->m_nNumber = 0;
        pDivision->m_ptPosition = divisionAt;
        pDivision->m_bActive = true;
        pArmy->AddDivision(std::move(pDivision));
        pField->AddArmy(std::move(pArmy));
    }

    CPt2i ObjectPoint() const
    {
        return CPt2i(static_cast<int>(pObject->m_vPosition.x), static_cast<int>(pObject->m_vPosition.z));
    }
};

} // namespace

TEST(DDModeBattle3DVolleysTest, TheWanderingObjectWalksEightTowardTheNearestDivisionStopsNearItAndPlaysOverTroops)
{
    {
        // No scene, or a scene without the object: nothing happens.
        SVolleyBattle battle;
        battle.pMode->UpdateWanderingMarker();
        battle.pMode->AdoptScene(std::make_unique<C3DScene>());
        battle.pMode->UpdateWanderingMarker();
    }
    const struct {
        CPt2i division;
        CPt2i after;
    } walks[] = {{{1000, 1500}, {1000, 1008}}, {{400, 1000}, {992, 1000}}, {{1000, 1006}, {1000, 1000}}};
    for (const auto& w : walks) {
        SMarkerBattle battle(CPt2i(1000, 1000), w.division);
        battle.pMode->UpdateWanderingMarker();
        EXPECT_EQ(battle.ObjectPoint(), w.after) << w.division.x << " " << w.division.y;
        EXPECT_EQ(battle.pObject->m_nCurrentFrame, 0);
        EXPECT_EQ(battle.pObject->m_nNextFrame, 1);
        EXPECT_EQ(battle.pObject->m_fFrameWeight, 1.0f);
        EXPECT_FLOAT_EQ(battle.pObject->m_vPosition.y,
                        static_cast<float>(battle.pField->GetAltitude(w.after, true, false, nullptr) + 200.0));
    }
    {
        // A unit within the watch rectangle: the object stays and runs through its four keyframes, a second each,
        // by the mode's clock (at 6.25 s: keyframe 2 a quarter of the way to 3).
        SMarkerBattle battle(CPt2i(1000, 1000), CPt2i(1000, 1500));
        CUnit& unit = battle.AddShooter(ARCHER, 0);
        battle.pField->UpdateUnitCells(CRect(1040, 1040, 1050, 1050), &unit);
        CDDModeBattle3D::SetMillisecondClock([] { return uint32_t(6250); });
        battle.pMode->UpdateWanderingMarker();
        CDDModeBattle3D::SetMillisecondClock(nullptr);
        EXPECT_EQ(battle.ObjectPoint(), CPt2i(1000, 1000));
        EXPECT_EQ(battle.pObject->m_nCurrentFrame, 2);
        EXPECT_EQ(battle.pObject->m_nNextFrame, 3);
        EXPECT_FLOAT_EQ(battle.pObject->m_fFrameWeight, 0.75f);
        // Turned 6.25 radians about the vertical.
        EXPECT_NEAR(battle.pObject->m_qRotation.w, std::cos(3.125f), 1e-5f);
        EXPECT_NEAR(battle.pObject->m_qRotation.y, std::sin(3.125f), 1e-5f);
    }
    EXPECT_EQ(MATH_GetRandomDrawCount(), 0);
}

TEST(DDModeBattle3DVolleysTest, WithAScenePuffsGunSmokeAtTheMuzzleByTheShootersRowAndTheCameraAndShowsTheFlight)
{
    const struct {
        int nRow;
        float fYaw;
        CPt2i muzzle;
        double dHeight;
    } cases[] = {{1, 0.0f, {525, 600}, 25.0}, {4, 0.0f, {495, 600}, 10.0}, {1, 90.0f, {500, 625}, 25.0}};
    for (const auto& c : cases) {
        SVolleyBattle battle;
        auto pNewScene = std::make_unique<C3DScene>();
        C3DScene& scene = *pNewScene;
        for (int nSheet : {7000, 6412, 6413, 6456, 6457, 6458, 6459}) ASSERT_NE(scene.NewBillboard(nSheet, 0, true), nullptr);
        scene.SetCameraOrientation(COrientation(360, static_cast<int>(c.fYaw)));
        battle.pMode->AdoptScene(std::move(pNewScene));
        CUnit& rifleman = battle.AddShooter(RIFLEMAN, 0);
        rifleman.m_nDivisionNo = 2;
        rifleman.m_nBattalionNo = 1;
        rifleman.m_nIndexInBattalion = 3;
        CBillboardInst* pFigure = scene.NewBillboardInst(183, 7000, false);
        ASSERT_NE(pFigure, nullptr);
        pFigure->m_vPosition = CVec3f(500.0f, 0.0f, 600.0f);
        pFigure->m_nRow = c.nRow;
        battle.StartFiring(rifleman, 10, 20, 13, 1);
        const size_t nEffects = battle.pField->GetWeatherParams().GetActiveEffects().size();
        battle.pMode->ProcessVolleys();

        const CBillboardInst* pFlight = scene.GetBillboardInst(LAST_VOLLEY_ID);
        ASSERT_NE(pFlight, nullptr);
        EXPECT_EQ(pFlight->m_pBillboard, scene.GetBillboard(6413));
        // Flying east.
        EXPECT_EQ(pFlight->m_nRow, 2);
        const auto& effects = battle.pField->GetWeatherParams().GetActiveEffects();
        ASSERT_EQ(effects.size(), nEffects + 1);
        const CWeatherFadeObj& puff = *effects.back();
        EXPECT_EQ(puff.m_nKind, 6);
        EXPECT_EQ(puff.m_ptPosition, c.muzzle) << c.nRow << " " << c.fYaw;
        EXPECT_EQ(puff.m_dHeight, c.dHeight);
        const CBillboardInst* pPuff = scene.GetBillboardInst(puff.m_nId);
        ASSERT_NE(pPuff, nullptr);
        EXPECT_TRUE(pPuff->m_material.m_bTint);
        EXPECT_EQ(MATH_GetRandomDrawCount(), 2);

        // The flight ends: its instance leaves the scene and its id the stack.
        battle.pMode->ProcessVolleys();
        battle.pMode->ProcessVolleys();
        EXPECT_EQ(scene.GetBillboardInst(LAST_VOLLEY_ID), nullptr);
        EXPECT_EQ(battle.FreeVolleyIds(), CDDModeBattle3D::PROJECTILE_ID_COUNT);
    }
}
