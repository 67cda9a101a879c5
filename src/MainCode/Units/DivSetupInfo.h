// CDivSetupInfo: what a new division is given: its formation, commander, facing, position and army.
#pragma once

#include "MainCode/BattleSetup/RecordBase.h"
#include "Math/Orientation.h"
#include "Math/Pt2i.h"

class CArmy;
class CDivFormation;
class CPerson;

class CDivSetupInfo : public CRecordBase {
public:
    CDivSetupInfo() { Reset(); }

    void Reset()
    {
        m_pFormation = nullptr;
        m_pCommander = nullptr;
        m_Facing = COrientation();
        m_ptPosition = CPt2i(-1000, -1000);
        m_pArmy = nullptr;
    }

    const CDivFormation* m_pFormation = nullptr;
    CPerson* m_pCommander = nullptr;
    COrientation m_Facing;
    CPt2i m_ptPosition;
    CArmy* m_pArmy = nullptr;
};
