// CDustEffect: the dust a moving unit raises: a fading battle effect of kind 4 that ends after one update by default.
#pragma once

#include "MainCode/Battlefield/WeatherFadeObj.h"

class CDustEffect : public CWeatherFadeObj {
public:
    CDustEffect(int nIndex, int nStartTick, int nValue1, int nValue2);
    ~CDustEffect() override = default;
};
