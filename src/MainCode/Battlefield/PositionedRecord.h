// CPositionedRecord: a small placed marker of a battlefield (id, point, orientation, two values).
#pragma once

#include "Math/Orientation.h"
#include "Math/Pt2i.h"

class CFile;

class CPositionedRecord {
public:
    // Version 1: version, id, x, y, first value, orientation record, second value (40 bytes).
    bool Write(CFile& file) const;
    // False (logged, file marked) on another version, a record cut short or a value that is no number.
    bool Read(CFile& file);

    int m_nId = -1;
    CPt2i m_ptPoint = PT2I_NONE;
    double m_dFirstValue = -1.0;
    COrientation m_Orientation;
    double m_dSecondValue = -1.0;
};
