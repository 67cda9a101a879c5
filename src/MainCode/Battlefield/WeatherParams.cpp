// CWeatherParams: the direction of the current wind.
#include "MainCode/Battlefield/WeatherParams.h"

#include "Math/Orientation.h"

float CWeatherParams::GetWindDirection() const
{
    COrientation direction;
    direction.SetFromVector(m_CurrentSet.m_ptWind);
    return direction.GetAngle();
}
