// The battle's weather: the kind a random weather becomes, the timeline and its draws, the step with the fog
// option on and off, and the smoke and fire of damaged structures.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "Engine3D/3DScrollScene.h"
#include "Engine3D/BillboardInst.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battle3D/DDModeBattle3D.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/SmallField.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Battlefield/TerrainState.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Units/Unit.h"
#include "Math/RandStream.h"
#include "Math/Vector2D.h"

namespace {

constexpr float FIELD_FOG = 0.0004f;

// A battle on the open 2000 x 2000 field: the weather kind, the campaign's month (none below 0), the ground.
struct SWeatherBattle {
    std::unique_ptr<CDDModeBattle3D> pMode;

    SWeatherBattle(int nWeather, int nMonth, int nGroundKind)
    {
        auto pInfo = std::make_unique<CBattleInfo>();
        pInfo->m_nWeather = nWeather;
        if (nMonth >= 0) {
            pInfo->m_pCampaign = new CCampaignData(-1);
            pInfo->m_pCampaign->m_CampaignMonth = CDate(1550, nMonth);
        }
        pMode = std::make_unique<CDDModeBattle3D>(std::make_unique<CModeTransition>(std::move(pInfo)));
        auto pField = std::make_unique<CBattlefield>();
        EXPECT_TRUE(TEST_InitSmallField(*pField, [](int, int) { return 1; }));
        CBattlefieldInfo& info = pField->GetBattlefieldInfo();
        info.m_fFarDistance = 9000.0f;
        info.m_nGroundKind = nGroundKind;
        info.m_fFogDensity = FIELD_FOG;
        info.m_fFogStart = 1500.0f;
        info.m_nLightingInt3 = 0;
        info.m_nFirstColour = 0xfff0e0;
        info.m_nSecondColour = 0x808080;
        pMode->AdoptScene(std::make_unique<C3DScrollScene>(nullptr));
        pMode->AdoptBattlefield(std::move(pField));
        pMode->InitEffectIds();
        B3D_SetFrameCounter(0);
    }

    CBattlefield& Field() { return *pMode->GetBattlefield(); }
    C3DScene& Scene() { return dynamic_cast<C3DScene&>(*pMode->GetScene()); }
    CWeatherParams& Weather() { return Field().GetWeatherParams(); }

    // A structure of the fortification list with its smoke and fire points.
    CTerrain& AddStructure(int nId, unsigned nFlags, int nHitPoints, int nSmokePoints, int nFirePoints, int nBudget)
    {
        auto pStructure = std::make_unique<CTerrain>(TERRAIN_TYPE_MESH, nId, COrientation(), CPt2i(500, 500),
                                                     PT2I_NONE);
        CTerrain& structure = *pStructure;
        structure.m_nFlags = nFlags;
        structure.m_nHitPoints = nHitPoints;
        for (int i = 0; i < nSmokePoints; ++i) structure.m_FirstExtraPoints.push_back(CPt2i(480 + 10 * i, 500));
        for (int i = 0; i < nFirePoints; ++i) structure.m_SecondExtraPoints.push_back(CPt2i(490 + 10 * i, 520));
        structure.m_nSecondListCount = nBudget;
        Field().GetStructures().Add(std::move(pStructure));
        Field().FinalizeTerrain();
        return structure;
    }
};

int EffectDraws()
{
    return g_EffectsRandStream.GetDrawCount();
}

constexpr unsigned GATE = 0x100000;

} // namespace

TEST(DDModeBattle3DWeatherTest, ARandomWeatherBecomesAKindBySeasonAndGround)
{
    const struct {
        int w, nMonth, nGround, nKind;
    } cases[] = {
        {59, 4, 2, 3}, {60, 4, 2, 4}, {69, 4, 2, 4}, {70, 4, 2, 1}, {89, 4, 2, 1}, {90, 4, 2, 0},
        {1, 1, 4, 4},  {19, 1, 4, 4}, {20, 1, 4, 1}, {29, 1, 4, 1}, {30, 1, 4, 2}, {79, 1, 4, 2},
        {80, 1, 4, 0}, {100, 1, 8, 0}, {1, 4, 1, 0}, {1, 0, 1, 0},  {1, 4, 3, 0}, {1, -1, 2, 0},
        {14, 7, 2, 3}, {15, 7, 2, 4}, {19, 10, 2, 3}, {49, 10, 2, 4}, {59, 10, 2, 1}, {60, 10, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "w " << c.w << " month " << c.nMonth << " ground " << c.nGround);
        EXPECT_EQ(CDDModeBattle3D::ChooseWeatherKind(c.w, c.nMonth, c.nGround), c.nKind);
    }
}

TEST(DDModeBattle3DWeatherTest, TheTimelineDrawsInItsOrderAndKeepsItsKeyframesInBounds)
{
    for (int nKind = 0; nKind <= 4; ++nKind) {
        SCOPED_TRACE(nKind);
        SWeatherBattle battle(nKind, 4, 2);
        MATH_SeedRandom(RAND_STREAM_MAIN, 77u + static_cast<unsigned>(nKind));
        battle.pMode->InitWeather();
        EXPECT_EQ(battle.pMode->GetWeatherKind(), nKind);
        CWeatherParams& weather = battle.Weather();
        EXPECT_EQ(weather.GetPrecipitationType(), nKind == 2 ? CWeatherParams::PRECIPITATION_SNOW
                                                             : CWeatherParams::PRECIPITATION_RAIN);
        const CWeatherParamSet start = weather.GetCurrentSet();
        const double dZ = start.m_fFogDensity;
        EXPECT_GE(dZ, 0.75 * FIELD_FOG - 1e-9);
        EXPECT_LE(dZ, 1.25 * FIELD_FOG + 1e-9);
        EXPECT_EQ(start.m_nStartTick, 0);

        // K and n further keyframes, 2 to 101 in all.
        const int nKeys = weather.GetQueuedSetCount();
        ASSERT_GE(nKeys, 2);
        ASSERT_LE(nKeys, 101);
        const int nDraws = MATH_GetRandomDrawCount();
        // Walk the keyframes: each becomes the weather's next set once the frame passes the one before.
        std::vector<CWeatherParamSet> keys;
        int nFrame = 1;
        for (int i = 0; i < nKeys; ++i) {
            B3D_SetFrameCounter(nFrame);
            weather.UpdateParameterSets();
            keys.push_back(weather.GetToSet());
            nFrame = keys.back().m_nStartTick + 1;
        }
        EXPECT_GE(keys[0].m_nStartTick, 100);
        EXPECT_LE(keys[0].m_nStartTick, 500);
        int nSwitchDraws = nKind == 3 ? nKeys - 1 : 0;
        for (int i = 0; i < nKeys; ++i) {
            SCOPED_TRACE(i);
            const CWeatherParamSet& key = keys[static_cast<size_t>(i)];
            if (i > 0) {
                const CWeatherParamSet& previous = keys[static_cast<size_t>(i - 1)];
                EXPECT_GE(key.m_nStartTick - previous.m_nStartTick, 10);
                EXPECT_LE(key.m_nStartTick - previous.m_nStartTick, 500);
                EXPECT_GE(key.m_fFogDensity, 0.75 * dZ * 0.9999);
                EXPECT_LE(key.m_fFogDensity, 10.0 * dZ * 1.0001);
                if (key.m_fPrecipitationShare != previous.m_fPrecipitationShare) {
                    EXPECT_EQ(nKind, 3);
                    EXPECT_EQ(nSwitchDraws, nKeys - 1) << "a second switch";
                    nSwitchDraws = i;
                }
            }
            EXPECT_EQ(key.m_ptWind, start.m_ptWind);
            EXPECT_NEAR(key.m_fVisibility, std::clamp(1.0 - (key.m_fFogDensity - 0.00002) * 2000.0, 0.0, 1.04), 1e-5);
            const float fRain = nKind == 2 ? 0.8f : nKind == 3 ? key.m_fPrecipitationShare : 0.0f;
            EXPECT_FLOAT_EQ(key.m_fPrecipitationShare, fRain);
            EXPECT_FLOAT_EQ(key.m_fPrecipitationDimming, nKind == 2 ? 0.64f : fRain);
        }
        // Z, a, b; K's density, rain draw (kind 3) and time; n; each further keyframe's density, switch
        // draw (kind 3, until the switch) and time.
        EXPECT_EQ(nDraws, 3 + 2 + (nKind == 3 ? 1 : 0) + 1 + 2 * (nKeys - 1) + nSwitchDraws);
    }
}

TEST(DDModeBattle3DWeatherTest, ARandomWeatherDrawsItsKindFirstAndTheDescriptionKeepsKindFive)
{
    const auto run = [](int nWeather, int& nKind, int& nDraws, int& nKeys) {
        SWeatherBattle battle(nWeather, 4, 2);
        MATH_SeedRandom(RAND_STREAM_MAIN, 2024);
        battle.pMode->InitWeather();
        EXPECT_EQ(battle.pMode->m_BattleInfo.m_nWeather, nWeather);
        nKind = battle.pMode->GetWeatherKind();
        nDraws = MATH_GetRandomDrawCount();
        nKeys = battle.Weather().GetQueuedSetCount();
    };
    MATH_SeedRandom(RAND_STREAM_MAIN, 2024);
    const int nExpectedKind = CDDModeBattle3D::ChooseWeatherKind(MATH_RandInt(1, 100, RAND_STREAM_MAIN), 4, 2);
    int nKind = -1, nDraws = 0, nKeys = 0;
    run(CDDModeBattle3D::WEATHER_RANDOM, nKind, nDraws, nKeys);
    EXPECT_EQ(nKind, nExpectedKind);
    // A replay starts from the same description and seed, so it draws the same weather again.
    int nAgainKind = -1, nAgainDraws = 0, nAgainKeys = 0;
    run(CDDModeBattle3D::WEATHER_RANDOM, nAgainKind, nAgainDraws, nAgainKeys);
    EXPECT_EQ(nAgainKind, nKind);
    EXPECT_EQ(nAgainDraws, nDraws);
    EXPECT_EQ(nAgainKeys, nKeys);
    // The pinned course of seed 2024 in month 4 on ground 2: kind 4 and 69 keyframes, so the kind's draw,
    // Z, a, b, K's density and time, n and 68 further densities and times.
    EXPECT_EQ(nKind, 4);
    EXPECT_EQ(nKeys, 69);
    EXPECT_EQ(nDraws, 1 + 3 + 2 + 1 + 2 * 68);
}

TEST(DDModeBattle3DWeatherTest, AKindOutsideTheTableBuildsNoTimelineButLightsTheScene)
{
    SWeatherBattle battle(9, 4, 2);
    MATH_SeedRandom(RAND_STREAM_MAIN, 5);
    battle.pMode->InitWeather();
    EXPECT_EQ(MATH_GetRandomDrawCount(), 0);
    EXPECT_EQ(battle.Weather().GetQueuedSetCount(), 0);
    EXPECT_EQ(battle.Weather().GetParticleCount(), 0);
    C3DScene& scene = battle.Scene();
    EXPECT_FLOAT_EQ(scene.GetFogEnd(), 9000.0f);
    EXPECT_FLOAT_EQ(scene.GetFogDensity(), FIELD_FOG);
    EXPECT_FLOAT_EQ(scene.GetFogStart(), 1500.0f);
    EXPECT_EQ(scene.GetFogColour(), 0x808080);
    EXPECT_EQ(scene.GetFogMode(), 0);
    EXPECT_FLOAT_EQ(scene.GetLightDirection().z, -0.5f);
}

// From the first weather step on, the scene's light colour, fog colour and fog density are the weather's
// current ones, with the fog option on or off; the fog's range and mode stay the battlefield's.
TEST(DDModeBattle3DWeatherTest, TheScenesFogFollowsTheWeatherTimeline)
{
    for (const bool bFog : {false, true}) {
        SCOPED_TRACE(bFog);
        SWeatherBattle battle(3, 4, 2);
        battle.pMode->SetFogOption(bFog);
        MATH_SeedRandom(RAND_STREAM_MAIN, 31);
        battle.pMode->InitWeather();
        C3DScene& scene = battle.Scene();
        std::set<float> densities;
        for (int nFrame = 1; nFrame < 3000; nFrame += 7) {
            B3D_SetFrameCounter(nFrame);
            battle.pMode->ProcessWeather();
            const CWeatherParamSet& current = battle.Weather().GetCurrentSet();
            ASSERT_EQ(scene.GetFogDensity(), current.m_fFogDensity) << nFrame;
            ASSERT_EQ(scene.GetFogColour(), 0xc1c1c1);
            ASSERT_EQ(scene.GetLightColour(), 0xfff0e0);
            densities.insert(scene.GetFogDensity());
        }
        EXPECT_GT(densities.size(), 100u) << "the density moves between the keyframes";
        EXPECT_FLOAT_EQ(scene.GetFogEnd(), 9000.0f);
        EXPECT_FLOAT_EQ(scene.GetFogStart(), 1500.0f);
        EXPECT_EQ(scene.GetFogMode(), 0);
    }
}

// The battlefield's description gives the ground kind that a random weather reads: each ground kind's row
// of the table, from the first draw of the main stream; ground 1 is dry whatever the season.
TEST(DDModeBattle3DWeatherTest, ARandomWeatherReadsTheGroundOfTheBattlefieldsDescription)
{
    const struct {
        int nGround, nMonth;
        unsigned uSeed;
    } cases[] = {{1, 4, 3}, {1, 1, 3}, {2, 4, 3}, {2, 4, 11}, {4, 1, 3}, {4, 1, 11}, {8, 10, 3}, {8, 10, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "ground " << c.nGround << " month " << c.nMonth << " seed " << c.uSeed);
        MATH_SeedRandom(RAND_STREAM_MAIN, c.uSeed);
        const int w = MATH_RandInt(1, 100, RAND_STREAM_MAIN);
        SWeatherBattle battle(CDDModeBattle3D::WEATHER_RANDOM, c.nMonth, c.nGround);
        MATH_SeedRandom(RAND_STREAM_MAIN, c.uSeed);
        battle.pMode->InitWeather();
        const int nKind = battle.pMode->GetWeatherKind();
        EXPECT_EQ(nKind, CDDModeBattle3D::ChooseWeatherKind(w, c.nMonth, c.nGround)) << "w " << w;
        if (c.nGround == 1) {
            EXPECT_EQ(nKind, 0);
        }
        EXPECT_EQ(battle.Weather().GetPrecipitationType(),
                  nKind == 2 ? CWeatherParams::PRECIPITATION_SNOW : CWeatherParams::PRECIPITATION_RAIN);
    }
}

TEST(DDModeBattle3DWeatherTest, TheFogOptionChangesNoDrawOfTheBattlesOwnStream)
{
    int anMainDraws[2] = {};
    for (int nFog = 0; nFog < 2; ++nFog) {
        SCOPED_TRACE(nFog);
        SWeatherBattle battle(3, 4, 2);
        battle.AddStructure(7, GATE, 40, 3, 2, 2);
        battle.AddStructure(8, GATE, -5, 2, 3, 3);
        battle.pMode->SetFogOption(nFog == 1);
        MATH_SeedRandom(RAND_STREAM_MAIN, 31);
        MATH_SeedRandom(RAND_STREAM_EFFECTS, 9);
        battle.pMode->InitWeather();
        const int nEffects = EffectDraws();
        const int nTimelineDraws = MATH_GetRandomDrawCount();
        for (int nFrame = 0; nFrame < 300; ++nFrame) {
            B3D_SetFrameCounter(nFrame);
            battle.pMode->ProcessWeather();
        }
        anMainDraws[nFog] = MATH_GetRandomDrawCount();
        // The gust's one draw a frame is the weather step's only draw of the battle's own stream.
        EXPECT_EQ(anMainDraws[nFog], nTimelineDraws + 300);
        if (nFog == 0) {
            EXPECT_EQ(EffectDraws(), nEffects);
            EXPECT_TRUE(battle.Weather().GetActiveEffects().empty());
            EXPECT_TRUE(battle.pMode->GetFireColumns().empty());
        } else {
            EXPECT_GT(EffectDraws(), nEffects + 300);
            EXPECT_FALSE(battle.Weather().GetActiveEffects().empty());
            EXPECT_FALSE(battle.pMode->GetFireColumns().empty());
            // Every effect's id came from its stack: those in the air are missing from it.
            EXPECT_EQ(battle.pMode->GetStructureSmokeIds().GetCount() +
                          static_cast<int>(battle.Weather().GetActiveEffects().size()),
                      CDDModeBattle3D::EFFECT_ID_COUNT);
        }
    }
    EXPECT_EQ(anMainDraws[0], anMainDraws[1]);
    // Pinned for seed 31, kind 3: the timeline's 181 draws and the 300 gusts.
    EXPECT_EQ(anMainDraws[0], 481);
}

TEST(DDModeBattle3DWeatherTest, DamagedStructuresSmokeAndDestroyedOnesSpendTheirFireBudget)
{
    // Effects-stream draws of one call: scale and picture and one per smoke point below 100 hit points,
    // one per fire point when destroyed with budget left; flags outside 0x3000C2 take no part.
    const struct {
        const char* pszCase;
        unsigned nFlags;
        int nHitPoints, nSmoke, nFire, nBudget, nDraws;
    } cases[] = {
        {"whole", GATE, 100, 3, 2, 2, 0},
        {"damaged", GATE, 99, 3, 2, 2, 5},
        {"destroyed", GATE, 0, 3, 2, 2, 7},
        {"destroyed without budget", GATE, -3, 1, 2, 0, 3},
        {"a wall piece", 0x2, 50, 2, 0, 0, 4},
        {"not a fortification", 0x4, 0, 2, 2, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        SWeatherBattle battle(0, 4, 2);
        battle.AddStructure(3, c.nFlags, c.nHitPoints, c.nSmoke, c.nFire, c.nBudget);
        const int nBefore = EffectDraws();
        const int nMainBefore = MATH_GetRandomDrawCount();
        battle.pMode->CreateStructureSmokeAndFire();
        // A new fire column draws its first picture frame too.
        const int nColumns = static_cast<int>(battle.pMode->GetFireColumns().size());
        EXPECT_EQ(EffectDraws() - nBefore, c.nDraws + nColumns);
        EXPECT_EQ(MATH_GetRandomDrawCount(), nMainBefore);
    }
}

TEST(DDModeBattle3DWeatherTest, AGatesSmokeAndFirePointsLieAcrossItsNearestCompassPoint)
{
    // Facing 60 degrees is nearest east: the points lie on the north-south centre line; 30 and 330 are nearest
    // north.
    for (const float fFacing : {60.0f, 30.0f, 330.0f}) {
        SCOPED_TRACE(fFacing);
        SWeatherBattle battle(0, -1, 2);
        COrientation facing;
        facing.SetAngle(fFacing);
        auto pGate = std::make_unique<CTerrain>(TERRAIN_TYPE_MESH, 7, facing, CPt2i(500, 500), PT2I_NONE);
        CTerrain& gate = *pGate;
        gate.m_nFlags = static_cast<int>(GATE);
        gate.m_apStates[0] = std::make_unique<CTerrainState>();
        gate.m_apStates[0]->m_Footprint.push_back(CRect(400, 300, 700, 900));
        battle.Field().GetStructures().Add(std::move(pGate));
        battle.Field().FinalizeTerrain();
        MATH_SeedRandom(RAND_STREAM_MAIN, 5);
        battle.pMode->InitEmitterPoints();
        CRectList shape;
        gate.GetStateShape(shape, gate.GetCurrentState(), 1);
        ASSERT_FALSE(shape.empty());
        const CPt2i centre = shape.begin()->GetCenter();
        ASSERT_EQ(gate.m_SecondExtraPoints.size(), 1u);
        const bool bAcrossEast = fFacing == 60.0f;
        for (const CPt2i& pt : gate.m_FirstExtraPoints) EXPECT_EQ(bAcrossEast ? pt.x : pt.y, bAcrossEast ? centre.x : centre.y);
        const CPt2i fire = gate.m_SecondExtraPoints.Front();
        EXPECT_EQ(bAcrossEast ? fire.x : fire.y, bAcrossEast ? centre.x : centre.y);
    }
}

TEST(DDModeBattle3DWeatherTest, AFireColumnBurnsOncePerPointAndTheBudgetOnlyFalls)
{
    SWeatherBattle battle(0, 4, 2);
    CTerrain& gate = battle.AddStructure(7, GATE, 0, 0, 3, 3);
    MATH_SeedRandom(RAND_STREAM_EFFECTS, 123);
    int nCalls = 0;
    while (gate.m_nSecondListCount > 0 && nCalls < 100) {
        battle.pMode->CreateStructureSmokeAndFire();
        ++nCalls;
    }
    ASSERT_EQ(gate.m_nSecondListCount, 0);
    const auto& columns = battle.pMode->GetFireColumns();
    ASSERT_FALSE(columns.empty());
    for (const auto& column : columns) {
        EXPECT_GE(column.nId, (7 + 30622) * 5);
        EXPECT_LE(column.nId, (7 + 30622) * 5 + 2);
        EXPECT_GE(column.nFrame, 0);
        EXPECT_LE(column.nFrame, 10);
    }
    // With the budget spent, the structure's fire draws nothing more.
    const size_t nColumns = columns.size();
    const int nBefore = EffectDraws();
    battle.pMode->CreateStructureSmokeAndFire();
    EXPECT_EQ(EffectDraws(), nBefore + 2);
    EXPECT_EQ(columns.size(), nColumns);

    // The column of fire point 2 of structure 7.
    battle.pMode->CreateFireColumn(CPt2i(10, 10), (7 + 30622) * 5 + 2);
    EXPECT_EQ(columns.back().nId, 153147);
    const size_t nWithPoint2 = columns.size();
    battle.pMode->CreateFireColumn(CPt2i(10, 10), 153147);
    EXPECT_EQ(columns.size(), nWithPoint2);
    // A column at frame 10 shows frame 1 after the next step.
    battle.pMode->AdvanceFireColumns();
    for (const auto& column : columns) EXPECT_LT(column.nFrame, 10);
}

// A fire column is a billboard of the scene: the fire picture 104 above the ground at its field point, see-through,
// lit in full by the ambient light and a fifth by the directed one (it glows, never stands black), its frame following
// the column's.
TEST(DDModeBattle3DWeatherTest, AFireColumnIsTheScenesBillboardAboveItsPoint)
{
    SWeatherBattle battle(0, 4, 2);
    const CBillboard* pSheet = battle.Scene().NewBillboard(6548, 0, false);
    ASSERT_NE(pSheet, nullptr);
    const CPt2i point(620, 740);
    const int nId = (9 + 30622) * 5 + 1;
    battle.pMode->CreateFireColumn(point, nId);
    const CBillboardInst* pFire = battle.Scene().GetBillboardInst(nId);
    ASSERT_NE(pFire, nullptr);
    EXPECT_EQ(pFire->m_pBillboard, pSheet);
    const CPt2i corner = battle.pMode->GetFieldCorner();
    EXPECT_FLOAT_EQ(pFire->m_vPosition.x, float(corner.x + point.x));
    EXPECT_FLOAT_EQ(pFire->m_vPosition.z, float(corner.y + point.y));
    EXPECT_FLOAT_EQ(pFire->m_vPosition.y, float(battle.Field().GetAltitude(point, true, false, nullptr)) + 104.0f);
    EXPECT_TRUE(pFire->m_material.m_bTint);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(pFire->m_material.m_afAmbient[i], i < 3 ? 1.0f : 0.6f) << i;
        EXPECT_FLOAT_EQ(pFire->m_material.m_afDiffuse[i], i < 3 ? 0.2f : 0.6f) << i;
    }
    for (int i = 0; i < 12; ++i) {
        battle.pMode->AdvanceFireColumns();
        EXPECT_EQ(pFire->m_nColumn, battle.pMode->GetFireColumns().front().nFrame);
    }
    // The same id again makes no second billboard.
    battle.pMode->CreateFireColumn(point, nId);
    EXPECT_EQ(battle.pMode->GetFireColumns().size(), 1u);
}

TEST(DDModeBattle3DWeatherTest, SmokeWithoutFreeIdsIsSkippedWithTheSameDraws)
{
    SWeatherBattle battle(0, 4, 2);
    battle.AddStructure(3, GATE, 10, 4, 0, 0);
    auto& ids = battle.pMode->GetStructureSmokeIds();
    while (ids.Take() >= 0) {
    }
    const int nBefore = EffectDraws();
    battle.pMode->CreateStructureSmokeAndFire();
    EXPECT_EQ(EffectDraws() - nBefore, 6);
    EXPECT_TRUE(battle.Weather().GetActiveEffects().empty());
}

TEST(DDModeBattle3DWeatherTest, UnitsRaiseDustByGroundActionTypeAndSpeed)
{
    // Ground kind, unit type, action, speed setting, velocity; then the dust made (alpha, fade, growth,
    // threshold) or none (alpha 0).
    const struct {
        const char* pszCase;
        int nGround, nType, nAction;
        double dSpeedSetting, dVelocity;
        double dAlpha, dFade, dGrowth, dThreshold;
    } cases[] = {
        {"charging foot on ground 1", 1, 0, 2, 41.0, 3.0, 1.0, 0.93, 0.54, 0.1},
        {"charging at speed 40 on ground 1", 1, 0, 2, 40.0, 3.0, 0.0, 0, 0, 0},
        {"fast charge grows at most 1.08", 1, 1, 2, 60.0, 8.0, 1.0, 0.93, 1.08, 0.1},
        {"charging type 7 on ground 1", 1, 7, 2, 41.0, 3.0, 1.0, 0.93, 0.54, 0.1},
        {"charging cavalry on ground 1", 1, 3, 2, 80.0, 3.0, 0.0, 0, 0, 0},
        {"action 7 on ground 1", 1, 5, 7, 0.0, 0.0, 0.2, 0.95, 1.025, 0.12},
        {"charging foot on ground 2", 2, 2, 2, 91.0, 0.2, 0.066, 0.88, 0.036, 0.07},
        {"charging at speed 90 on ground 2", 2, 2, 2, 90.0, 3.0, 0.0, 0, 0, 0},
        {"action 7 on ground 2", 2, 4, 7, 0.0, 0.0, 0.2, 0.9, 1.015, 0.15},
        {"ground 3 takes ground 1's rows", 3, 4, 7, 0.0, 0.0, 0.2, 0.95, 1.025, 0.12},
        {"ground 4 raises none", 4, 0, 7, 0.0, 0.0, 0.0, 0, 0, 0},
        {"ground 8 raises none", 8, 0, 2, 95.0, 3.0, 0.0, 0, 0, 0},
        {"a march raises none", 1, 0, 6, 95.0, 3.0, 0.0, 0, 0, 0},
    };
    constexpr int CALLS = 30;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        SWeatherBattle battle(0, 4, c.nGround);
        CUnit unit(0, CPt2i(300, 400), COrientation(), c.nType);
        unit.m_Action.m_nType = c.nAction;
        unit.m_dBaseSpeed = c.dSpeedSetting;
        unit.m_vVelocity = CVector2D(c.dVelocity, 0.0);
        MATH_SeedRandom(RAND_STREAM_EFFECTS, 77);
        const int nBefore = EffectDraws();
        const int nMain = MATH_GetRandomDrawCount();
        for (int i = 0; i < CALLS; ++i) battle.pMode->CreateDustForUnit(unit);
        const auto& effects = battle.Weather().GetActiveEffects();
        const int nMade = static_cast<int>(effects.size());
        // One draw passes one unit in three over; a dust puff draws its scale and its picture.
        EXPECT_EQ(EffectDraws() - nBefore, CALLS + 2 * nMade);
        EXPECT_EQ(MATH_GetRandomDrawCount(), nMain);
        EXPECT_EQ(battle.pMode->GetDustIds().GetCount(), CDDModeBattle3D::EFFECT_ID_COUNT - nMade);
        if (c.dAlpha == 0.0) {
            EXPECT_EQ(nMade, 0);
            continue;
        }
        ASSERT_GT(nMade, CALLS / 3);
        const CWeatherFadeObj& dust = *effects.front();
        EXPECT_EQ(dust.m_nKind, 4);
        EXPECT_EQ(dust.m_nId, CDDModeBattle3D::DUST_ID_FIRST + CDDModeBattle3D::EFFECT_ID_COUNT - 1);
        EXPECT_NEAR(dust.m_dIntensity, c.dAlpha, 1e-6);
        EXPECT_NEAR(dust.m_dFadeFactor, c.dFade, 1e-6);
        EXPECT_NEAR(dust.m_dGrowthFactor, c.dGrowth, 1e-6);
        EXPECT_NEAR(dust.m_dEndThreshold, c.dThreshold, 1e-6);
        EXPECT_EQ(dust.m_nEndValue, 3);
    }
}

TEST(DDModeBattle3DWeatherTest, AnIdStackHandsOutItsHighestIdAndTakesBackNoMoreThanItHolds)
{
    CDDModeBattle3D::CIdStack stack;
    stack.Fill(100, 3);
    EXPECT_EQ(stack.Take(), 102);
    EXPECT_EQ(stack.Take(), 101);
    stack.Give(102);
    EXPECT_EQ(stack.Take(), 102);
    EXPECT_EQ(stack.Take(), 100);
    EXPECT_EQ(stack.Take(), -1);
    EXPECT_EQ(stack.GetCount(), 0);
    for (int nId : {100, 101, 102, 103}) stack.Give(nId);
    EXPECT_EQ(stack.GetCount(), 3);
}
