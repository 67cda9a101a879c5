// CFogObj: a fog bank (kind 3) that drifts across the battlefield with the wind and re-enters from beyond its edges.
#pragma once

#include "MainCode/Battlefield/WeatherFadeObj.h"

class CFogObj : public CWeatherFadeObj {
public:
    // A position of PT2I_NONE takes a random point of the current weather's area (effects stream).
    CFogObj(int nId, const CPt2i& position, int nStart, int nEndValue, int nStyle);

    // Also keeps the current weather's count of banks out; only a change of state counts.
    void SetActive(bool bActive) override;
    void SetPosition(const CPt2i& position) { m_ptPosition = position; }
    // A random point beyond one of the four edges of the current weather's area (effects stream).
    CPt2i GetSpawnPoint() const;
    // An active bank leaves when outside the area widened by 350, else drifts by a tenth of the wind; an
    // inactive one spawns when fog is allowed and no bank spawned in the last 10 ticks.
    void Update() override;
    // Update within a weather area of the given width and height (the weather's pass finds them once).
    void UpdateIn(int nWidth, int nHeight);
};
