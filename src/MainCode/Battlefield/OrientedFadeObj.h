// COrientedFadeObj: an oriented effect (kind 11) that the battlefield's drifting pass fades and moves.
#pragma once

#include "MainCode/Battlefield/WeatherFadeObj.h"
#include "Math/Orientation.h"

class COrientedFadeObj : public CWeatherFadeObj {
public:
    COrientedFadeObj(int nId, int nStart, int nEndValue, int nStyle, int nMode, const COrientation& orientation,
                     double dValue)
        : CWeatherFadeObj(nId, nStart, nEndValue, nStyle), m_nMode(nMode), m_Orientation(orientation), m_dValue(dValue)
    {
        m_nKind = 11;
        m_dFadeFactor = 0.05;
        m_dEndThreshold = 0.2;
    }

    // 1: moves along the nearest positioned record of the first platform; 2 and 3 stay in place.
    int m_nMode = 0;
    COrientation m_Orientation;
    // The length of a mode-1 move per update.
    double m_dValue = 0.0;
};
