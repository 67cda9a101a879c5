// CWeatherParams: the weather of one battle: its timeline of parameter sets, wind and gust, precipitation
// particles, fog banks and the fade effects it owns.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "MainCode/Battlefield/FogObj.h"
#include "MainCode/Battlefield/RainObj.h"
#include "MainCode/Battlefield/SnowObj.h"
#include "MainCode/Battlefield/WeatherFadeObj.h"
#include "MainCode/Battlefield/WeatherGlobals.h"
#include "MainCode/Battlefield/WeatherParamSet.h"
#include "Math/Orientation.h"
#include "Math/Rect.h"

class CWeatherParams {
public:
    static constexpr int PARTICLE_COUNT = 2500;
    static constexpr int FOG_BANK_COUNT = 50;
    // Precipitation types: snow; any other value is rain.
    static constexpr int PRECIPITATION_SNOW = 1;
    static constexpr int PRECIPITATION_RAIN = 2;
    using EffectList = std::vector<std::unique_ptr<CWeatherFadeObj>>;

    CWeatherParams();
    virtual ~CWeatherParams();
    CWeatherParams(const CWeatherParams&) = delete;
    CWeatherParams& operator=(const CWeatherParams&) = delete;

    // Rain, no particles, no fog banks, default sets, no queued set; every effect it made is deleted.
    void Reset();
    // The bounds, the particles, the three sets from the initial one; publishes this weather, puts the
    // published fog-spawn tick and fog-allowed flag back to their starting values, makes the 50 fog banks;
    // then sends out the initial share of fog banks (a point each) and activates the initial share of
    // particles (a height and a point each), all drawn on the main stream.
    void Init(int nPrecipitationType, const CWeatherParamSet& initial, const CRect& bounds);
    // 2500 particles of the type (snow for 1, else rain), each at its own random point; none active.
    void CreateParticles(int nPrecipitationType);
    // Takes the set; it goes before the first queued set whose start tick is equal or later.
    void QueueParameterSet(std::unique_ptr<CWeatherParamSet> pSet);
    // Once per frame: the sets and the gust (one main-stream draw); with bFull also the particles, fog banks
    // and effects (these draw on the effects stream only). Effects that ended move to the finished list.
    void Update(bool bFull);
    // The current set at the battle's frame counter, interpolated between the from and to sets.
    void UpdateParameterSets();
    // One main-stream draw: the gust follows the wind or falls back toward still air by one unit per axis.
    void UpdateWind();
    // Deletes the effects that have ended, once the battle has taken back what it gave them.
    void DeleteFinishedEffects() { m_FinishedEffects.clear(); }

    int GetWidth() const;
    int GetHeight() const;
    const CRect& GetBounds() const { return m_rcBounds; }
    CWeatherParamSet& GetCurrentSet() { return m_CurrentSet; }
    const CWeatherParamSet& GetCurrentSet() const { return m_CurrentSet; }
    const CWeatherParamSet& GetFromSet() const { return m_FromSet; }
    const CWeatherParamSet& GetToSet() const { return m_ToSet; }
    int GetQueuedSetCount() const { return static_cast<int>(m_QueuedSets.size()); }
    // The facing (degrees clockwise from north, [0, 360)) toward which the current set's wind blows.
    float GetWindDirection() const;
    int GetPrecipitationType() const { return m_nPrecipitationType; }
    int GetParticleCount() const { return m_nParticleCount; }
    int GetActiveParticleCount() const { return m_nActiveParticles; }
    CPrecipitationObj& GetParticle(int i) { return *m_apParticles[static_cast<size_t>(i)]; }
    int GetFogBankCount() const { return m_nFogBankCount; }
    CFogObj& GetFogBank(int i) { return m_FogBanks[static_cast<size_t>(i)]; }
    int GetFogBanksOut() const { return m_nFogBanksOut; }
    void AddFogBanksOut(int nChange) { m_nFogBanksOut += nChange; }
    const EffectList& GetActiveEffects() const { return m_ActiveEffects; }
    const EffectList& GetFinishedEffects() const { return m_FinishedEffects; }

    // Effects, each made at the current tick at the position, activated, given the values and appended to the
    // active effects. Dust is kind 4, or kind 6 with bFlagged; drift 5, splash 8, area 10, oriented 11.
    CWeatherFadeObj* CreateDustEffect(int nId, const CPt2i& position, float fIntensity, float fFadeFactor,
                                      int nEndValue, int nStyle, float fGrowthFactor, float fSize,
                                      float fEndThreshold, bool bFlagged);
    CWeatherFadeObj* CreateDriftEffect(int nId, const CPt2i& position, double dIntensity, double dFadeFactor,
                                       double dGrowthFactor, double dSize, double dEndThreshold,
                                       const float afVelocity[3], int nEndValue, int nStyle);
    CWeatherFadeObj* CreateSplashEffect(int nId, const CPt2i& position, float fIntensity, float fFadeFactor,
                                        double dGrowthFactor, double dSize, int nEndValue, int nStyle);
    CWeatherFadeObj* CreateAreaEffect(int nId, const CPt2i& position, double dIntensity, double dFadeFactor,
                                      double dGrowthFactor, double dSize, double dEndThreshold,
                                      const float afVelocity[3], int nEndValue, int nStyle);
    CWeatherFadeObj* CreateOrientedEffect(int nId, const CPt2i& position, double dIntensity, double dFadeFactor,
                                          double dGrowthFactor, double dSize, double dEndThreshold,
                                          const float afVelocity[3], int nEndValue, int nStyle, int nMode,
                                          const COrientation& orientation, double dValue);

private:
    void ActivateParticles(int nEnd);
    void UpdateParticles();
    void UpdateRain();
    void BuildWrapGroups();
    void UpdateEffects();
    CWeatherFadeObj* AddEffect(std::unique_ptr<CWeatherFadeObj> pEffect, const CPt2i& position);
    static void SetDriftValues(CWeatherFadeObj& effect, double dIntensity, double dFadeFactor, double dGrowthFactor,
                               double dSize, double dEndThreshold, const float afVelocity[3]);

    int m_nParticleCount = 0;
    int m_nFogBankCount = 0;
    // The particles live in one of the two pools, by type; the pointer array lists them by id.
    std::vector<CRainObj> m_RainPool;
    std::vector<CSnowObj> m_SnowPool;
    std::vector<CPrecipitationObj*> m_apParticles;
    // The active rain particles grouped by the update, counted modulo CRainObj::PERIOD, in which they next go
    // back to the top, ascending ids in each group; group g runs from m_anWrapGroupStart[g] to [g + 1]. Heights
    // change only in the weather's own updates, so a group, once built, holds until the active share changes.
    std::vector<int> m_anWrapOrder;
    std::array<int, CRainObj::PERIOD + 1> m_anWrapGroupStart{};
    int m_nRainPhase = 0;
    bool m_bWrapGroupsBuilt = false;
    std::vector<CFogObj> m_FogBanks;
    // The weather owns its effects: active ones are updated, finished ones wait for DeleteFinishedEffects.
    EffectList m_ActiveEffects;
    EffectList m_FinishedEffects;
    CRect m_rcBounds;
    CWeatherParamSetList m_QueuedSets;
    CWeatherParamSet m_CurrentSet;
    CWeatherParamSet m_FromSet;
    CWeatherParamSet m_ToSet;
    int m_nActiveParticles = 0;
    int m_nFogBanksOut = 0;
    int m_nPrecipitationType = PRECIPITATION_RAIN;
};
