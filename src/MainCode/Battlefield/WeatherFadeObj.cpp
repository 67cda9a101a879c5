// CWeatherFadeObj: the drift of kind-5 effects.
#include "MainCode/Battlefield/WeatherFadeObj.h"

#include <cmath>

#include "MainCode/Battlefield/WeatherGlobals.h"
#include "Math/RandStream.h"

// Drifting effects exist only while the display asks for the full weather, so their jitter draws from the
// effects stream: the main stream, shared by both machines and replays, must not depend on a display option.
void CWeatherFadeObj::Drift()
{
    const CPt2i ptWind = WEATHER_GetGlobals().ptWind;
    const int nRx = MATH_RandInt(-1, 1, RAND_STREAM_EFFECTS);
    const int nRy = MATH_RandInt(-1, 1, RAND_STREAM_EFFECTS);
    const int nDx = static_cast<int>(std::floor(ptWind.x / 7.0 + 0.5)) + nRx;
    const int nDy = static_cast<int>(std::floor(ptWind.y / 7.0 + 0.5)) + nRy;
    m_dHeight += m_afVelocity[1];
    m_ptPosition.x += static_cast<int>(m_afVelocity[0]) + nDx;
    m_ptPosition.y += static_cast<int>(m_afVelocity[2]) + nDy;
}
