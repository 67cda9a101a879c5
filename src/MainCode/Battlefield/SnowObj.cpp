// CSnowObj: the snow particle's fall, drift and jitter.
#include "MainCode/Battlefield/SnowObj.h"

#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battlefield/WeatherGlobals.h"
#include "Math/RandStream.h"

namespace {

// Moves a flake by its height and the frame counter: it falls until it is below the square, then
// returns to the top at a new random point. Drift and jitter are spread over the ticks by id, so
// the flakes do not all shift in the same frame. The draws here come from the effects stream.
int SnowObjDraw(int nLo, int nHi)
{
    return MATH_RandInt(nLo, nHi, RAND_STREAM_EFFECTS);
}

CPt2i SnowObjRandomSquarePoint()
{
    const int x = SnowObjDraw(-CPrecipitationObj::SQUARE_HALF, CPrecipitationObj::SQUARE_HALF);
    return CPt2i(x, SnowObjDraw(-CPrecipitationObj::SQUARE_HALF, CPrecipitationObj::SQUARE_HALF));
}

int Sign(int n)
{
    return (n > 0) - (n < 0);
}

} // namespace

CSnowObj::CSnowObj(int nId, const CPt2i& position) : CPrecipitationObj(nId)
{
    m_nKind = 1;
    m_nHeight = SnowObjDraw(0, SQUARE_HALF);
    m_ptPosition = position == PT2I_NONE ? SnowObjRandomSquarePoint() : position;
}

void CSnowObj::Update()
{
    const int nTick = B3D_GetFrameCounter();
    if (m_nHeight < -SQUARE_HALF) {
        // A flake at -505 goes to 495 and neither falls nor drifts in this update.
        m_nHeight += 2 * SQUARE_HALF;
        m_ptPosition = SnowObjRandomSquarePoint();
    } else {
        // Each flake drifts one tick in five: id 7 moves on ticks 2, 7 and 12, by at most 1 on
        // each axis.
        if (m_nId % 5 == nTick % 5) {
            const CPt2i ptWind = WEATHER_GetGlobals().ptWind;
            m_ptPosition = m_ptPosition + CPt2i(Sign(ptWind.x), Sign(ptWind.y));
        }
        m_nHeight -= 5;
    }
    // Ids whose remainder by 25 is 20 or more never meet a tick's remainder by 20: those flakes never jitter.
    if (m_nId % 25 == nTick % 20) {
        const int dx = SnowObjDraw(-3, 3);
        m_ptPosition = m_ptPosition + CPt2i(dx, SnowObjDraw(-3, 3));
    }
}
