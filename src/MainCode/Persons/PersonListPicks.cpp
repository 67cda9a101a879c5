// CPersonList's picks of captains by their ability for a unit type, with the taken marks.
#include "MainCode/Persons/PersonList.h"

#include "MainCode/Persons/Person.h"

// Marks the person it returns as taken, so repeated calls pick different persons until
// ClearTakenMarks resets the marks. A best value below nMinimum returns null and marks nobody.
CPerson* CPersonList::PickBestForAbility(int nUnitType, int nMinimum) const
{
    CPerson* pBest = nullptr;
    double dBest = 0.0;
    for (CPerson* pPerson : m_Nodes) {
        if (pPerson == nullptr || pPerson->IsTaken()) continue;
        const double dValue = pPerson->GetUnitKindAbilityValue(nUnitType);
        // The >= lets the last of equal values win: 5, 7, 7 picks the third.
        if (pBest == nullptr || dValue >= dBest) {
            pBest = pPerson;
            dBest = dValue;
        }
    }
    if (pBest == nullptr || dBest < nMinimum) return nullptr;
    pBest->SetTaken(true);
    return pBest;
}

void CPersonList::ClearTakenMarks() const
{
    for (CPerson* pPerson : m_Nodes)
        if (pPerson != nullptr) pPerson->SetTaken(false);
}
