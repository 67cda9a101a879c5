// CRainObj: a rain particle (kind 2), falling 50 a tick and recycled at the top at a new point.
#pragma once

#include "MainCode/Battlefield/PrecipitationObj.h"

class CRainObj : public CPrecipitationObj {
public:
    static constexpr int FALL = 50;
    // Updates from one return to the top to the next: it falls 20 times, then goes back up.
    static constexpr int PERIOD = 2 * SQUARE_HALF / FALL + 1;

    // A position of PT2I_NONE takes a random point of the particle square (effects stream).
    CRainObj(int nId, const CPt2i& position);
    void Update()
    {
        if (Fall()) TakeNewPoint();
    }
    // The height step of Update without a branch: falls, or when below the square goes back to the top and
    // returns true; the caller then owes it TakeNewPoint.
    bool Fall()
    {
        const int nWrapped = static_cast<int>(m_nHeight < -SQUARE_HALF);
        m_nHeight += nWrapped * (2 * SQUARE_HALF + FALL) - FALL;
        return nWrapped != 0;
    }
    // The number of updates before the one in which a particle at this height goes back to the top.
    static int UpdatesBeforeWrap(int nHeight)
    {
        if (nHeight < -SQUARE_HALF) return 0;
        return static_cast<int>((static_cast<long long>(nHeight) + SQUARE_HALF) / FALL + 1);
    }
    // A new random point of the particle square (effects stream).
    void TakeNewPoint();
};
