// CDriftFadeObj: a drifting effect (kind 5), the smoke that rises from damaged structures and drifts with the wind.
#pragma once

#include "MainCode/Battlefield/WeatherFadeObj.h"

class CDriftFadeObj : public CWeatherFadeObj {
public:
    CDriftFadeObj(int nId, int nStart, int nEndValue, int nStyle) : CWeatherFadeObj(nId, nStart, nEndValue, nStyle)
    {
        m_nKind = 5;
        m_dFadeFactor = 0.05;
        m_dEndThreshold = 0.2;
    }
};
