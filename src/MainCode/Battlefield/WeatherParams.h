// CWeatherParams: the weather of one battle (so far the current parameter set with its wind).
#pragma once

#include "MainCode/Battlefield/WeatherParamSet.h"

class CWeatherParams {
public:
    virtual ~CWeatherParams() = default;

    CWeatherParamSet& GetCurrentSet() { return m_CurrentSet; }
    const CWeatherParamSet& GetCurrentSet() const { return m_CurrentSet; }
    // The facing (degrees clockwise from north, [0, 360)) toward which the current set's wind blows.
    float GetWindDirection() const;

private:
    CWeatherParamSet m_CurrentSet;
};
