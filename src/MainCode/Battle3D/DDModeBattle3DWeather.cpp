// CDDModeBattle3D: the weather's set-up and step, the dust behind units, structure smoke and fire columns.
#include <algorithm>

#include "Engine3D/3DScene.h"
#include "Engine3D/BillboardInst.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battle3D/DDModeBattle3D.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Units/Unit.h"
#include "Math/RandStream.h"
#include "System/Log.h"
#include "System/Profiler.h"

namespace {

// Shares in percent of the random weathers by season: rain (kind 3), kind 4, kind 1 and snow (kind 2).
struct SSeasonShares
{
    int r, f, c, s;
};
// The row is the month divided by three, with months counted from 0. What the shares leave open up
// to 100 becomes kind 0.
constexpr SSeasonShares SEASON_SHARES[4] = {{0, 20, 10, 50}, {60, 10, 20, 0}, {15, 10, 5, 0}, {20, 30, 10, 0}};

constexpr int WEATHER_SNOW = 2;
constexpr int WEATHER_RAIN = 3;
constexpr int DUST_RAISING_ACTION = 7;
constexpr int CHARGE_ACTION = 2;
constexpr unsigned SMOKING_STRUCTURE_FLAGS = 0x3000C2;
constexpr int FIRE_COLUMN_FRAMES = 10;
constexpr int FIRE_ID_BASE = 30622;

int WeatherDrawMain(int nLo, int nHi)
{
    return MATH_RandInt(nLo, nHi, RAND_STREAM_MAIN);
}

// Effects draw from a stream of their own, so dust and smoke, which depend on the fog option,
// leave the main stream where it was.
int DrawEffect(int nLo, int nHi)
{
    return MATH_RandInt(nLo, nHi, RAND_STREAM_EFFECTS);
}

// The unit types that raise dust when they charge: 0, 1, 2 and 7.
bool RaisesChargeDust(const CUnit& unit)
{
    return unit.m_nUnitType <= 2 || unit.m_nUnitType == 7;
}

// The speed the unit is set to march at (not what it moves at now).
double GetSpeedSetting(const CUnit& unit)
{
    return unit.m_dBaseSpeed;
}

} // namespace

// Settles the kind first, as the timeline depends on it. A random setting is resolved into
// m_nWeatherKind, and m_BattleInfo keeps the original choice.
void CDDModeBattle3D::InitWeather()
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDDModeBattle3D::InitWeather()\n");
    if (!m_pBattlefield) return;
    m_nWeatherKind = m_BattleInfo.m_nWeather;
    if (m_nWeatherKind == WEATHER_RANDOM) m_nWeatherKind = DrawWeatherKind();
    ApplyBattlefieldLighting();
    if (m_nWeatherKind >= 0 && m_nWeatherKind < WEATHER_RANDOM) BuildWeatherTimeline(m_nWeatherKind);
    // A structure burns in at most one column per fire point, and columns are never removed: room for all
    // of them now, so that the frames that light them allocate nothing.
    size_t nColumns = 0;
    for (const CTerrain* pStructure : m_pBattlefield->GetCategoryList(TERRAIN_LIST_OBSTACLES))
        nColumns += pStructure->m_SecondExtraPoints.size();
    m_FireColumns.reserve(nColumns);
}

int CDDModeBattle3D::DrawWeatherKind() const
{
    // The season is the campaign's. A two-player battle is fought without one; its replay holds the generals
    // in an empty campaign whose date is no season either: played back, it keeps the kind it was recorded in.
    const int nGameKind = m_BattleInfo.m_bPlayReplay ? m_ReplayData.m_nGameKind : m_BattleInfo.m_nGameKind;
    const CCampaignData* pCampaign = nGameKind == GAME_KIND_TWO_PLAYERS ? nullptr : m_BattleInfo.m_pCampaign;
    const int nMonth = pCampaign ? pCampaign->m_CampaignMonth.GetMonth() : -1;
    // The draw is made even when the month or the ground will lead to kind 0, so the main stream
    // advances by one in each case.
    return ChooseWeatherKind(WeatherDrawMain(1, 100), nMonth, m_pBattlefield->GetBattlefieldInfo().m_nGroundKind);
}

// Compares w with the running sums of the shares. In month 4 the row is {60, 10, 20, 0}: 65 is not
// below 60 but is below 70, so the result is 4. A month outside 0 to 11 has no shares and gives 0.
int CDDModeBattle3D::ChooseWeatherKind(int w, int nMonth, int nGroundKind)
{
    const SSeasonShares shares = nMonth >= 0 && nMonth < 12 ? SEASON_SHARES[nMonth / 3] : SSeasonShares{0, 0, 0, 0};
    // Whole values are compared, not bits: a ground kind that combines 2 and 4 gives 0, unlike the
    // bit tests in CreateDustForUnit.
    if (nGroundKind != 2 && nGroundKind != 4 && nGroundKind != 8) return 0;
    if (w < shares.r) return WEATHER_RAIN;
    if (w < shares.r + shares.f) return 4;
    if (w < shares.r + shares.f + shares.c) return 1;
    if (w < shares.r + shares.f + shares.c + shares.s) return WEATHER_SNOW;
    return 0;
}

void CDDModeBattle3D::ApplyBattlefieldLighting()
{
    C3DScene* pScene = Get3DScene();
    if (pScene == nullptr) return;
    const CBattlefieldInfo& info = m_pBattlefield->GetBattlefieldInfo();
    pScene->SetLightDirection(CVec3f(info.m_afLightDirection[0], info.m_afLightDirection[1], info.m_afLightDirection[2]));
    pScene->SetFog(info.m_nSecondColour, info.m_fFogDensity, info.m_fFogStart, info.m_fFarDistance, info.m_nLightingInt3);
}

// Changes only the colours and the fog density. The fog's range and mode are read back from the
// scene, so the values set by ApplyBattlefieldLighting stay in force.
void CDDModeBattle3D::ApplyWeatherLighting(const CWeatherParamSet& current)
{
    C3DScene* pScene = Get3DScene();
    if (pScene == nullptr) return;
    pScene->SetLightColour(current.m_nFirstColour);
    pScene->SetFog(current.m_nSecondColour, current.m_fFogDensity, pScene->GetFogStart(), pScene->GetFogEnd(),
                   pScene->GetFogMode());
}

// Lays out the battle's whole weather in advance: a start set, a first key set and 1 to 100
// further ones, each derived from the one before. All draws use the main stream, so their number
// and order must not change.
void CDDModeBattle3D::BuildWeatherTimeline(int nKind)
{
    // The base fog density, 75 to 125 percent of the battlefield's own. A draw of 110 on 0.002
    // gives 0.0022. The limits for all later sets are taken from it.
    const double dZ = WeatherDrawMain(75, 125) * 0.01 * m_pBattlefield->GetBattlefieldInfo().m_fFogDensity;
    // Two separate statements fix which draw comes first. As arguments of one constructor call
    // their order would be left to the compiler.
    const int a = WeatherDrawMain(-50, 50);
    const int b = WeatherDrawMain(-50, 50);
    CWeatherParamSet start;
    start.m_nFirstColour = m_pBattlefield->GetBattlefieldInfo().m_nFirstColour;
    start.m_fFogBankShare = 0.0f;
    start.m_fFogDensity = static_cast<float>(dZ);
    start.m_fPrecipitationShare = 0.0f;
    start.m_nStartTick = 0;
    start.m_ptWind = CPt2i(b, a);
    CWeatherParams& weather = m_pBattlefield->GetWeatherParams();
    // Every kind but snow is set up as rain. For kinds that are neither, the precipitation share
    // stays 0, so none falls.
    weather.Init(nKind == WEATHER_SNOW ? CWeatherParams::PRECIPITATION_SNOW : CWeatherParams::PRECIPITATION_RAIN,
                 start, m_pBattlefield->GetBounds());

    auto pKey = std::make_unique<CWeatherParamSet>();
    pKey->m_nFirstColour = start.m_nFirstColour;
    pKey->m_fFogBankShare = start.m_fFogBankShare;
    pKey->m_fFogDensity = static_cast<float>(WeatherDrawMain(75, 125) * 0.01 * dZ);
    if (nKind == WEATHER_SNOW) pKey->m_fPrecipitationShare = 0.8f;
    // A rain battle may open dry: a draw below 50 starts it with 0.8, otherwise the loop below may
    // bring the rain later.
    if (nKind == WEATHER_RAIN) pKey->m_fPrecipitationShare = WeatherDrawMain(1, 100) < 50 ? 0.8f : 0.0f;
    pKey->m_nStartTick = WeatherDrawMain(100, 500) + start.m_nStartTick;
    pKey->m_ptWind = start.m_ptWind;
    // Both computations run once the set's density and precipitation are filled in, here and in
    // the loop; keep that order.
    pKey->ComputeVisibility();
    pKey->ComputeDimming(nKind);
    // Copied before the pointer is moved into the queue, after which pKey is empty. The loop does
    // the same with pNext.
    CWeatherParamSet previous = *pKey;
    weather.QueueParameterSet(std::move(pKey));

    const int n = WeatherDrawMain(1, 100);
    bool bSwitched = false;
    for (int i = 0; i < n; ++i) {
        auto pNext = std::make_unique<CWeatherParamSet>();
        pNext->m_nFirstColour = previous.m_nFirstColour;
        pNext->m_fFogBankShare = previous.m_fFogBankShare;
        // The density wanders by up to a quarter per set, but the clamp stops it from fading out
        // or growing without end. With dZ at 0.002, a previous 0.0016 and a draw of 75, the 0.0012
        // is raised to 0.0015.
        pNext->m_fFogDensity =
            static_cast<float>(std::clamp(WeatherDrawMain(75, 125) * 0.01 * previous.m_fFogDensity, 0.75 * dZ, 10.0 * dZ));
        pNext->m_fPrecipitationShare = previous.m_fPrecipitationShare;
        // Rain starts or stops at most once per battle, with a chance of 10 in 100 at each set
        // until it has. Because the flag is tested first, no draws are made for this after the
        // switch.
        if (nKind == WEATHER_RAIN && !bSwitched && WeatherDrawMain(1, 100) <= 10) {
            pNext->m_fPrecipitationShare = previous.m_fPrecipitationShare > 0.0f ? 0.0f : 0.8f;
            bSwitched = true;
        }
        pNext->m_fExtraValue = previous.m_fExtraValue;
        // At least 10 ticks lie between neighbours, so the start ticks strictly increase.
        pNext->m_nStartTick = previous.m_nStartTick + WeatherDrawMain(10, 500);
        pNext->m_ptWind = previous.m_ptWind;
        pNext->ComputeVisibility();
        pNext->ComputeDimming(nKind);
        previous = *pNext;
        weather.QueueParameterSet(std::move(pNext));
    }
}

// Moves the timeline on, applies its light and fog, and then creates effects. Without the fog
// option the work ends after the lighting, and no effect draws are made.
void CDDModeBattle3D::ProcessWeather()
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDDModeBattle3D::ProcessWeather()\n");
    if (!m_pBattlefield) return;
    PROFILER_StartTimer("CDDMB3D::ProcessWeather():FadeObjs", 0);
    CWeatherParams& weather = m_pBattlefield->GetWeatherParams();
    weather.Update(m_bFogOption);
    const CWeatherParamSet& current = weather.GetCurrentSet();
    ApplyWeatherLighting(current);
    if (!m_bFogOption) {
        // The timer started above has to be stopped on this early way out as well.
        PROFILER_StopTimer("CDDMB3D::ProcessWeather():FadeObjs");
        return;
    }
    // A single draw decides both kinds of effect. At 20 dust and structure smoke are made, at 50
    // only dust, and from 65 on neither.
    const int c = DrawEffect(1, 100);
    // Comes before the new effects so that ids freed now can be taken again in the same call.
    ReturnFinishedEffectIds();
    PROFILER_StopTimer("CDDMB3D::ProcessWeather():FadeObjs");
    PROFILER_StartTimer("CDDMB3D::ProcessWeather():CreateDustAndSplashes", 0);
    if (c < 65) CreateDustAndUnitSplashes();
    PROFILER_StopTimer("CDDMB3D::ProcessWeather():CreateDustAndSplashes");
    if (c < 35) CreateStructureSmokeAndFire();
}

// The effect's kind tells which pool its id came from: 4 dust, 5 structure smoke, 6 gun smoke. The
// effects are deleted only after the loop, which still reads their ids.
void CDDModeBattle3D::ReturnFinishedEffectIds()
{
    CWeatherParams& weather = m_pBattlefield->GetWeatherParams();
    for (const auto& pEffect : weather.GetFinishedEffects()) {
        RemoveEffectInstance(pEffect->m_nId);
        if (pEffect->m_nKind == 4) m_DustIds.Give(pEffect->m_nId);
        if (pEffect->m_nKind == 5) m_StructureSmokeIds.Give(pEffect->m_nId);
        if (pEffect->m_nKind == 6) m_SmokeIds.Give(pEffect->m_nId);
    }
    weather.DeleteFinishedEffects();
}

void CDDModeBattle3D::CreateDustAndUnitSplashes()
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDDModeBattle3D::CreateDustAndUnitSplashes()\n");
    for (const CUnit* pUnit : m_pBattlefield->GetUnits())
        if (pUnit->m_bAlive && pUnit->m_bActive) CreateDustForUnit(*pUnit);
}

// The ground's bits choose pictures and limits. Bit 0x1 takes precedence over 0x2, and ground with
// neither raises no dust. A charge needs both the right unit type and a high enough speed setting;
// failing that, only the dust-raising action counts.
void CDDModeBattle3D::CreateDustForUnit(const CUnit& unit)
{
    // One unit in three on average is passed over. The units of this model do not stand in water, so none
    // makes a splash instead of dust.
    if (DrawEffect(0, 2) == 0) return;
    const int nAction = unit.m_Action.m_nType;
    const double v = unit.GetSpeed();
    const bool bChargeDust = nAction == CHARGE_ACTION && RaisesChargeDust(unit);
    const int nGroundKind = m_pBattlefield->GetBattlefieldInfo().m_nGroundKind;
    int nFirstPicture = 0;
    if (nGroundKind & 0x1) {
        nFirstPicture = 6420;
        // The setting decides whether there is dust, the present speed v how it grows. At v = 4
        // the growth is 0.72, and from 6 on it stays at the cap of 1.08.
        if (bChargeDust && GetSpeedSetting(unit) > 40) {
            const double dScale = DrawEffect(1, 4) * 0.015;
            CreateDust(unit.GetPosition(), DrawEffect(nFirstPicture, nFirstPicture + 3), 1.0, 0.93,
                       std::min(v * 0.18, 1.08), dScale, 0.1);
        } else if (nAction == DUST_RAISING_ACTION) {
            const double dScale = DrawEffect(1, 3) * 0.05;
            CreateDust(unit.GetPosition(), DrawEffect(nFirstPicture, nFirstPicture + 3), 0.2, 0.95, 1.025, dScale,
                       0.12);
        }
    } else if (nGroundKind & 0x2) {
        nFirstPicture = 6428;
        // This ground needs a higher speed setting, 90 instead of 40, and its charge dust also
        // takes its opacity from the speed: 0.66 at v = 2, full from a little above 3.
        if (bChargeDust && GetSpeedSetting(unit) > 90) {
            const double dScale = DrawEffect(1, 4) * 0.015;
            CreateDust(unit.GetPosition(), DrawEffect(nFirstPicture, nFirstPicture + 3), std::min(v * 0.33, 1.0),
                       0.88, std::min(v * 0.18, 1.08), dScale, 0.07);
        } else if (nAction == DUST_RAISING_ACTION) {
            const double dScale = DrawEffect(1, 3) * 0.05;
            CreateDust(unit.GetPosition(), DrawEffect(nFirstPicture, nFirstPicture + 3), 0.2, 0.9, 1.015, dScale,
                       0.15);
        }
    }
}

// When the dust ids are used up the cloud is simply left out. The id is taken before the instance
// is made, since picture and effect share it.
void CDDModeBattle3D::CreateDust(const CPt2i& ptField, int nPicture, double dAlpha, double dFade, double dGrowth,
                                 double dScale, double dThreshold)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDModeBattle3D::CreateDust\n");
    const int nId = m_DustIds.Take();
    if (nId < 0) return;
    CreateEffectInstance(nId, nPicture);
    m_pBattlefield->GetWeatherParams().CreateDustEffect(
        nId, ptField, static_cast<float>(dAlpha), static_cast<float>(dFade), 3, 0, static_cast<float>(dGrowth),
        static_cast<float>(dScale), static_cast<float>(dThreshold), false);
}

void CDDModeBattle3D::CreateUnitSplash(const CPt2i&, double, double, bool, double, double)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDModeBattle3D::CreateUnitSplash\n");
}

// A flagged structure smokes below 100 hit points and burns at 0 or less while its second count
// lasts. At 60 it only smokes; at 0 it does both.
void CDDModeBattle3D::CreateStructureSmokeAndFire()
{
    for (CTerrain* pStructure : m_pBattlefield->GetCategoryList(TERRAIN_LIST_OBSTACLES)) {
        if ((pStructure->m_nFlags & SMOKING_STRUCTURE_FLAGS) == 0) continue;
        if (pStructure->m_nHitPoints < 100) SmokeFromStructure(*pStructure);
        if (pStructure->m_nHitPoints <= 0 && pStructure->m_nSecondListCount > 0) FireOnStructure(*pStructure);
    }
}

// Picture and scale are drawn once, so all the puffs of a structure look alike in one call, while
// each point has its own even chance of smoking.
void CDDModeBattle3D::SmokeFromStructure(CTerrain& structure)
{
    static constexpr float RISE[3] = {0.0f, 10.0f, 0.0f};
    const double dScale = DrawEffect(1, 3) * 0.05;
    const int nPicture = DrawEffect(6432, 6435);
    for (const CPt2i& point : structure.m_FirstExtraPoints)
        if (DrawEffect(1, 100) <= 50) CreateStructureSmoke(point, nPicture, 0.9, 0.9, 1.07, dScale, 0.01, RISE);
}

void CDDModeBattle3D::FireOnStructure(CTerrain& structure)
{
    int i = 0;
    for (const CPt2i& point : structure.m_SecondExtraPoints) {
        if (DrawEffect(1, 100) <= 50) {
            // Five ids are set aside per structure. Structure 2 with point 3 gives (2 + 30622) * 5
            // + 3 = 153123. A sixth point would run into the ids of the next structure.
            CreateFireColumn(point, (structure.m_nId + FIRE_ID_BASE) * 5 + i);
            --structure.m_nSecondListCount;
        }
        // Counts points passed over as well, so a point has the same id in every call and
        // CreateFireColumn can recognise it.
        ++i;
    }
}

void CDDModeBattle3D::CreateStructureSmoke(const CPt2i& ptField, int nPicture, double dAlpha, double dFade,
                                           double dGrowth, double dScale, double dThreshold,
                                           const float afVelocity[3])
{
    const int nId = m_StructureSmokeIds.Take();
    if (nId < 0) return;
    CreateEffectInstance(nId, nPicture);
    m_pBattlefield->GetWeatherParams().CreateDriftEffect(nId, ptField, dAlpha, dFade, dGrowth, dScale, dThreshold,
                                                         afVelocity, 3, 0);
}

// A point that already burns is recognised by its id and left alone, before a frame is drawn for
// it.
void CDDModeBattle3D::CreateFireColumn(const CPt2i& ptField, int nId)
{
    for (const SFireColumn& column : m_FireColumns)
        if (column.nId == nId) return;
    // The frame is a picture only: it comes from the effects stream, so the fog option that shows fire
    // never moves the battle's own stream.
    const int nFrame = DrawEffect(0, FIRE_COLUMN_FRAMES);
    m_FireColumns.push_back({nId, ptField, nFrame});
    CreateFireColumnInstance(nId, ptField, nFrame);
}

void CDDModeBattle3D::AdvanceFireColumns()
{
    C3DScene* pScene = Get3DScene();
    for (SFireColumn& column : m_FireColumns) {
        // The stored frame moves on even when there is no scene or instance to show it. After
        // frame 9 it returns to 0.
        column.nFrame = (column.nFrame + 1) % FIRE_COLUMN_FRAMES;
        if (CBillboardInst* pInstance = pScene != nullptr ? pScene->GetBillboardInst(column.nId) : nullptr)
            pInstance->m_nColumn = column.nFrame;
    }
}
