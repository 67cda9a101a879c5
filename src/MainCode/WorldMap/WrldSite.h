// CWrldSite: a harbour record of the world map, one per coast or harbour cell, with the castle it serves.
#pragma once

#include "Math/Pt2i.h"

class CWrldSite {
public:
    CWrldSite() = default;
    CWrldSite(int nId, const CPt2i& position, int nCode) : m_nId(nId), m_Position(position), m_nCode(nCode) {}

    int m_nId = -1;
    int m_nCastleId = -1;  // -1 until a castle is given the harbour
    CPt2i m_Position;      // the centre of the cell
    int m_nCode = 0;       // the cell code, 42 to 53
};
