// CAreaFadeObj: an area effect (kind 10), a fire that the battlefield's fire pass feeds, spreads and ends.
#pragma once

#include "MainCode/Battlefield/WeatherFadeObj.h"

class CAreaFadeObj : public CWeatherFadeObj {
public:
    CAreaFadeObj(int nId, int nStart, int nEndValue, int nStyle) : CWeatherFadeObj(nId, nStart, nEndValue, nStyle)
    {
        m_nKind = 10;
        m_dFadeFactor = 0.05;
        m_dEndThreshold = 0.2;
    }
};
