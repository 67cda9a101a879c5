// CWeatherObj: a short-lived visual object of the battle: a position, an active flag, its creator's index and a kind.
#pragma once

#include "Math/Pt2i.h"

class CWeatherObj {
public:
    // Kinds: 1 snow, 2 rain, 3 fog bank, 4 dust, 5 drifting effect, 6 flagged dust, 8 splash, 10 area
    // effect, 11 oriented effect.
    explicit CWeatherObj(int nId = -1) : m_nId(nId) {}
    virtual ~CWeatherObj() = default;
    virtual void SetActive(bool bActive) { m_bActive = bActive; }
    bool IsActive() const { return m_bActive; }

    CPt2i m_ptPosition;
    bool m_bActive = false;
    int m_nId = -1;
    int m_nKind = 0;
};
