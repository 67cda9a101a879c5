// CBattalionSetup: what a division hands a new battalion: kind, size, commander, formation, place and facing.
#pragma once

#include "Math/Orientation.h"
#include "Math/Pt2i.h"

class CDivision;
class CPerson;

class CBattalionSetup {
public:
    CBattalionSetup() = default;
    virtual ~CBattalionSetup() = default;

    COrientation m_Facing;
    int m_nFormationId = -1;
    // The owning division; not owned.
    CDivision* m_pDivision = nullptr;
    // 0 to 7.
    int m_nKind = 0;
    // Units to create; the division sets it before use.
    int m_nUnits = -1;
    // Not owned; may be null.
    CPerson* m_pCommander = nullptr;
    CPt2i m_ptPosition{0, 0};
};
