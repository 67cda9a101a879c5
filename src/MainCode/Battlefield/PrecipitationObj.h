// CPrecipitationObj: a rain or snow particle, falling in a fixed square around the viewer.
#pragma once

#include "MainCode/Battlefield/WeatherObj.h"

class CPrecipitationObj : public CWeatherObj {
public:
    // Particles fall in the square (-500, -500) to (500, 500), heights from 500 down to -500.
    static constexpr int SQUARE_HALF = 500;

    explicit CPrecipitationObj(int nId) : CWeatherObj(nId) {}

    // The height in the square's vertical range.
    int m_nHeight = 0;
};
