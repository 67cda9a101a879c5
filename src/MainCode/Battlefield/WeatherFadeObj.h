// CWeatherFadeObj: a weather object whose intensity fades by a factor each update until it ends itself.
#pragma once

#include <cstdint>

#include "MainCode/Battlefield/WeatherObj.h"

class CWeatherFadeObj : public CWeatherObj {
public:
    CWeatherFadeObj(int nId, int nStart, int nEndValue, int nStyle)
        : CWeatherObj(nId), m_nStart(nStart), m_nEndValue(nEndValue), m_nStyle(static_cast<uint8_t>(nStyle))
    {
    }
    // The intensity fades and the size grows; at or below the threshold the object deactivates itself.
    // Area and oriented effects (kinds 10, 11) are updated by the battlefield instead. A drifting effect
    // (kind 5) also moves by its velocity and the wind, with a jitter of at most one unit per axis.
    virtual void Update() { Fade(); }
    // The body of the base Update, without the virtual call: the weather's effect pass runs it for effects it
    // made itself, none of whose classes replaces Update.
    void Fade()
    {
        if (m_nKind == 10 || m_nKind == 11) return;
        m_dIntensity *= m_dFadeFactor;
        m_dSize *= m_dGrowthFactor;
        if (m_nKind == 5) Drift();
        if (m_dIntensity <= m_dEndThreshold) SetActive(false);
    }

    double m_dGrowthFactor = 1.0;
    double m_dSize = 1.0;
    double m_dEndThreshold = 0.0;
    float m_afVelocity[3] = {0.0f, 0.0f, 0.0f};
    double m_dHeight = 0.0;
    double m_dFadeFactor = 0.0;
    double m_dIntensity = 1.0;
    int m_nStart = 0;
    int m_nEndValue = 0;
    uint8_t m_nStyle = 0;

private:
    void Drift();
};
