// CArmy: its flags, the local army it reports to and its mean morale, which its drum reads.
#include "MainCode/Army/Army.h"

#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Flag.h"

int CArmy::GetAverageMorale() const
{
    return GetStrengthValue();
}

bool CArmy::AreFlagsStanding() const
{
    for (const CFlag* pFlag : m_pFlag)
        if (pFlag != nullptr && !pFlag->IsStanding()) return false;
    return true;
}

CArmy* CArmy::GetLocalArmy() const
{
    return m_pBattlefield != nullptr ? m_pBattlefield->GetLocalArmy() : nullptr;
}
