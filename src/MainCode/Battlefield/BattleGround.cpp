// CBattleGround: the slow-ground test and the nearest crossing point.
#include "MainCode/Battlefield/BattleGround.h"

// Keeps the slow rectangles and crossing points of a battle and answers point queries by scanning
// them in the order they were added. Clear brings it back to plain ground with no path load.
void CBattleGround::Clear()
{
    m_SlowGround.clear();
    m_CrossingPoints.clear();
    m_nPathLoad = 0;
}

bool CBattleGround::IsSlowGround(const CPt2i& point) const
{
    for (const CRect& rect : m_SlowGround)
        if (rect.Contains(point)) return true;
    return false;
}

CPt2i CBattleGround::FindNearestCrossingPoint(const CPt2i& point) const
{
    CPt2i best = PT2I_NONE;
    long long nBest = -1;
    for (const CPt2i& crossing : m_CrossingPoints) {
        // Widening first keeps the subtraction and squares out of int: a difference of 50000
        // squares to 2500000000, too much for 32 bits.
        const long long dx = crossing.x - static_cast<long long>(point.x);
        const long long dy = crossing.y - static_cast<long long>(point.y);
        if (nBest < 0 || dx * dx + dy * dy < nBest) {
            nBest = dx * dx + dy * dy;
            best = crossing;
        }
    }
    return best;
}
