// CRainObj: a rain particle (kind 2), falling 50 a tick and recycled at the top at a new point.
#pragma once

#include "MainCode/Battlefield/PrecipitationObj.h"

class CRainObj : public CPrecipitationObj {
public:
    // A position of PT2I_NONE takes a random point of the particle square (effects stream).
    CRainObj(int nId, const CPt2i& position);
    // Inline: the weather runs it for thousands of particles a frame.
    void Update()
    {
        if (m_nHeight < -SQUARE_HALF)
            Recycle();
        else
            m_nHeight -= 50;
    }

private:
    // Back to the top at a new random point of the particle square (effects stream).
    void Recycle();
};
