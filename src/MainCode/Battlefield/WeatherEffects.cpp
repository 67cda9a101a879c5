// CWeatherParams: making the fade effects of the battle (dust, drift, splash, area and oriented effects).
#include "MainCode/Battlefield/WeatherParams.h"

#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battlefield/AreaFadeObj.h"
#include "MainCode/Battlefield/DriftFadeObj.h"
#include "MainCode/Battlefield/OrientedFadeObj.h"
#include "MainCode/Battlefield/SplashFadeObj.h"
#include "MainCode/Units/DustEffect.h"

// Builds the battle's fade effects and puts them on the weather's active list. Each Create
// function constructs its class with the current frame counter, passes ownership to AddEffect,
// then fills in the fade values through the plain pointer it gets back. That pointer is borrowed:
// it survives growth of the list and the move to the finished list, since only the owning pointers
// move, but it dangles once DeleteFinishedEffects or Reset destroys the effect.
CWeatherFadeObj* CWeatherParams::AddEffect(std::unique_ptr<CWeatherFadeObj> pEffect, const CPt2i& position)
{
    pEffect->m_ptPosition = position;
    pEffect->SetActive(true);
    m_ActiveEffects.push_back(std::move(pEffect));
    // The pointer is read back from the list because pEffect is empty after the move.
    return m_ActiveEffects.back().get();
}

// Reads three velocity elements, so afVelocity must not be null or shorter. Drift adds [0] and [2]
// to the map position and [1] to the height.
void CWeatherParams::SetDriftValues(CWeatherFadeObj& effect, double dIntensity, double dFadeFactor,
                                    double dGrowthFactor, double dSize, double dEndThreshold, const float afVelocity[3])
{
    effect.m_dIntensity = dIntensity;
    effect.m_dFadeFactor = dFadeFactor;
    effect.m_dGrowthFactor = dGrowthFactor;
    effect.m_dSize = dSize;
    effect.m_dEndThreshold = dEndThreshold;
    for (int i = 0; i < 3; ++i) effect.m_afVelocity[i] = afVelocity[i];
}

CWeatherFadeObj* CWeatherParams::CreateDustEffect(int nId, const CPt2i& position, float fIntensity, float fFadeFactor,
                                                  int nEndValue, int nStyle, float fGrowthFactor, float fSize,
                                                  float fEndThreshold, bool bFlagged)
{
    auto pDust = std::make_unique<CDustEffect>(nId, B3D_GetFrameCounter(), nEndValue, nStyle);
    // The kind must be set before the move below empties pDust. Fade treats kind 6 like any dust,
    // as it singles out only kinds 5, 10 and 11.
    if (bFlagged) pDust->m_nKind = 6;
    CWeatherFadeObj* pEffect = AddEffect(std::move(pDust), position);
    // With intensity 1.0, factor 0.5 and threshold 0.2, the updates give 0.5, 0.25 and 0.125, so
    // the third one ends the effect.
    pEffect->m_dIntensity = fIntensity;
    pEffect->m_dFadeFactor = fFadeFactor;
    pEffect->m_dGrowthFactor = fGrowthFactor;
    pEffect->m_dSize = fSize;
    pEffect->m_dEndThreshold = fEndThreshold;
    return pEffect;
}

CWeatherFadeObj* CWeatherParams::CreateDriftEffect(int nId, const CPt2i& position, double dIntensity,
                                                   double dFadeFactor, double dGrowthFactor, double dSize,
                                                   double dEndThreshold, const float afVelocity[3], int nEndValue,
                                                   int nStyle)
{
    CWeatherFadeObj* pEffect =
        AddEffect(std::make_unique<CDriftFadeObj>(nId, B3D_GetFrameCounter(), nEndValue, nStyle), position);
    // Drift cuts the map velocity to whole units: 1.9 moves one unit per update and 0.9 none,
    // while the height keeps its fractions.
    SetDriftValues(*pEffect, dIntensity, dFadeFactor, dGrowthFactor, dSize, dEndThreshold, afVelocity);
    return pEffect;
}

CWeatherFadeObj* CWeatherParams::CreateSplashEffect(int nId, const CPt2i& position, float fIntensity,
                                                    float fFadeFactor, double dGrowthFactor, double dSize,
                                                    int nEndValue, int nStyle)
{
    CWeatherFadeObj* pEffect =
        AddEffect(std::make_unique<CSplashFadeObj>(nId, B3D_GetFrameCounter(), nEndValue, nStyle), position);
    // No end threshold or velocity is passed, so both stay as construction left them.
    pEffect->m_dIntensity = fIntensity;
    pEffect->m_dFadeFactor = fFadeFactor;
    pEffect->m_dGrowthFactor = dGrowthFactor;
    pEffect->m_dSize = dSize;
    return pEffect;
}

CWeatherFadeObj* CWeatherParams::CreateAreaEffect(int nId, const CPt2i& position, double dIntensity,
                                                  double dFadeFactor, double dGrowthFactor, double dSize,
                                                  double dEndThreshold, const float afVelocity[3], int nEndValue,
                                                  int nStyle)
{
    CWeatherFadeObj* pEffect =
        AddEffect(std::make_unique<CAreaFadeObj>(nId, B3D_GetFrameCounter(), nEndValue, nStyle), position);
    // Fade returns at once for kind 10, so these values stay as stored and the effect remains
    // active until something else deactivates it.
    SetDriftValues(*pEffect, dIntensity, dFadeFactor, dGrowthFactor, dSize, dEndThreshold, afVelocity);
    return pEffect;
}

CWeatherFadeObj* CWeatherParams::CreateOrientedEffect(int nId, const CPt2i& position, double dIntensity,
                                                      double dFadeFactor, double dGrowthFactor, double dSize,
                                                      double dEndThreshold, const float afVelocity[3], int nEndValue,
                                                      int nStyle, int nMode, const COrientation& orientation,
                                                      double dValue)
{
    // Mode, orientation and value go in through the constructor because the shared helper sets
    // only the common fade fields.
    CWeatherFadeObj* pEffect = AddEffect(std::make_unique<COrientedFadeObj>(nId, B3D_GetFrameCounter(), nEndValue,
                                                                            nStyle, nMode, orientation, dValue),
                                         position);
    SetDriftValues(*pEffect, dIntensity, dFadeFactor, dGrowthFactor, dSize, dEndThreshold, afVelocity);
    return pEffect;
}
