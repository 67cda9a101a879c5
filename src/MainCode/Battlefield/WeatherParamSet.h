// CWeatherParamSet: one weather parameter set of a battle's weather timeline (its wind so far).
#pragma once

#include "Math/Pt2i.h"

class CWeatherParamSet {
public:
    virtual ~CWeatherParamSet() = default;

    // The wind vector; the structures' cloths and flags follow its direction.
    CPt2i m_ptWind;
    // Follows the wind one unit at a time.
    CPt2i m_ptGust;
};
