// The weather values published while a battle runs, which the weather objects read.
#pragma once

#include "Math/Pt2i.h"

class CWeatherParams;

struct SWeatherGlobals
{
    // The weather of the running battle (set by CWeatherParams::Init), or null.
    CWeatherParams* pCurrent = nullptr;
    // The current set's wind, published by every full weather update.
    CPt2i ptWind;
    // Fog banks may spawn: fewer are out than the current set's share allows.
    bool bFogAllowed = true;
    // One spawn for all fog banks per interval.
    int nLastFogSpawnTick = -1000;
};

SWeatherGlobals& WEATHER_GetGlobals();
