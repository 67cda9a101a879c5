// CWeatherParamSet: one weather parameter set of a battle's weather timeline.
#pragma once

#include <memory>
#include <vector>

#include "Math/Pt2i.h"

class CWeatherParamSet {
public:
    CWeatherParamSet() = default;
    CWeatherParamSet(const CWeatherParamSet&) = default;
    CWeatherParamSet& operator=(const CWeatherParamSet&) = default;
    virtual ~CWeatherParamSet() = default;

    void SetDefaults();
    // Every field but the gust.
    void CopyFrom(const CWeatherParamSet& other);
    // The shares, the wind and the colours move the share t of the way to the other set; the start tick, gust,
    // visibility and dimming stay.
    void Interpolate(const CWeatherParamSet& to, float t);
    // 1 - (fog density - 0.00002) x 2000, within 0 and its value without fog.
    void ComputeVisibility();
    // The precipitation share, at most 0.8, times 0.8 for rain (type 2).
    void ComputeDimming(int nPrecipitationType);

    // The wind vector; the structures' cloths and flags follow its direction.
    CPt2i m_ptWind;
    // Follows the wind one unit at a time.
    CPt2i m_ptGust;
    // Colours 0x00RRGGBB: the light and the fog.
    int m_nFirstColour = 0xffffff;
    int m_nSecondColour = 0xc1c1c1;
    float m_fExtraValue = 0.0f;
    float m_fFogDensity = 0.0f;
    // Share of the fog banks that may be out at once, and of the particles that are active.
    float m_fFogBankShare = 0.0f;
    float m_fPrecipitationShare = 0.0f;
    // The battle tick from which the set holds fully.
    int m_nStartTick = -1;
    float m_fVisibility = 1.0f;
    float m_fPrecipitationDimming = 0.0f;
};

// The queued sets of a weather timeline, owned, in order of their start ticks.
using CWeatherParamSetList = std::vector<std::unique_ptr<CWeatherParamSet>>;
