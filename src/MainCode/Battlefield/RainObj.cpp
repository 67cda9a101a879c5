// CRainObj: the rain particle's start and its return to the top.
#include "MainCode/Battlefield/RainObj.h"

#include "Math/RandStream.h"

namespace {

// Gives drops a random ground point when they are made without a position and again, through
// TakeNewPoint, each time they return to the top.
CPt2i RandomSquarePoint()
{
    // Drawn in its own statement because C++ leaves the order of arguments open, and x must take
    // the first draw.
    const int x = MATH_RandInt(-CPrecipitationObj::SQUARE_HALF, CPrecipitationObj::SQUARE_HALF, RAND_STREAM_EFFECTS);
    return CPt2i(x, MATH_RandInt(-CPrecipitationObj::SQUARE_HALF, CPrecipitationObj::SQUARE_HALF,
                                 RAND_STREAM_EFFECTS));
}

} // namespace

CRainObj::CRainObj(int nId, const CPt2i& position) : CPrecipitationObj(nId)
{
    m_nKind = 2;
    m_ptPosition = position == PT2I_NONE ? RandomSquarePoint() : position;
}

void CRainObj::TakeNewPoint()
{
    m_ptPosition = RandomSquarePoint();
}
