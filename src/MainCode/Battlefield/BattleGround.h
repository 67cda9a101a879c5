// CBattleGround: what a battle's ground adds for moving units: slow ground, crossing points and the path load.
#pragma once

#include <vector>

#include "Math/Pt2i.h"
#include "Math/Rect.h"

class CTerrain;

// The least form: the battlefield file carries none of these, so a battle's ground has none until
// its owner (a test, a later reader) adds them.
class CBattleGround {
public:
    void Clear();
    // Ground inside the rectangle slows units (left and top inclusive).
    void AddSlowGround(const CRect& rect) { m_SlowGround.push_back(rect); }
    bool IsSlowGround(const CPt2i& point) const;
    // A point at which units may pass through one another.
    void AddCrossingPoint(const CPt2i& point) { m_CrossingPoints.push_back(point); }
    // The crossing point nearest to the point (the first of equals); PT2I_NONE without any.
    CPt2i FindNearestCrossingPoint(const CPt2i& point) const;
    int GetCrossingPointCount() const { return static_cast<int>(m_CrossingPoints.size()); }
    // The path load: the budget of a unit's path request is 1000 minus it.
    int GetPathLoad() const { return m_nPathLoad; }
    void SetPathLoad(int nLoad) { m_nPathLoad = nLoad; }
    // The castle structure at a point: no battlefield of this system has one.
    CTerrain* FindCastleStructureAt(const CPt2i&) const { return nullptr; }

private:
    std::vector<CRect> m_SlowGround;
    std::vector<CPt2i> m_CrossingPoints;
    int m_nPathLoad = 0;
};
