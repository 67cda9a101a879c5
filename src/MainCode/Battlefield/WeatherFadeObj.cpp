// CWeatherFadeObj: the fading update.
#include "MainCode/Battlefield/WeatherFadeObj.h"

void CWeatherFadeObj::Update()
{
    if (m_nKind == 10 || m_nKind == 11) return;
    m_dIntensity *= m_dFadeFactor;
    m_dSize *= m_dGrowthFactor;
    if (m_dIntensity <= m_dEndThreshold) SetActive(false);
}
