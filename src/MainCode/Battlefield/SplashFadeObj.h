// CSplashFadeObj: a splash effect (kind 8).
#pragma once

#include "MainCode/Battlefield/WeatherFadeObj.h"

// Adds no state of its own; the constructor body sets inherited members, which an initializer list
// cannot name.
class CSplashFadeObj : public CWeatherFadeObj {
public:
    CSplashFadeObj(int nId, int nStart, int nEndValue, int nStyle) : CWeatherFadeObj(nId, nStart, nEndValue, nStyle)
    {
        m_nKind = 8;
        m_dFadeFactor = 0.05;
        m_dEndThreshold = 0.2;
    }
};
