// CSnowObj: a snow particle (kind 1), falling 5 a tick, drifting with the wind and jittering.
#pragma once

#include "MainCode/Battlefield/PrecipitationObj.h"

class CSnowObj : public CPrecipitationObj {
public:
    // Draws its height from 0 to 500 first; a position of PT2I_NONE then takes a random point of the particle
    // square (effects stream).
    CSnowObj(int nId, const CPt2i& position);
    void Update();
};
