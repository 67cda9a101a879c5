// The army composition of the army management panel: person rows, composition portraits, unit types,
// the create-army mode and the soldiers a general takes from the city.
#include "MainCode/WorldMap/DDModeWrld.h"

#include "MainCode/WorldMap/WrldArmyComposition.h"

void CDDModeWrld::OnPersonRowPress(int nSpriteId)
{
    (void)nSpriteId;
}

void CDDModeWrld::OnCompositionPortraitPress(int nSpriteId)
{
    (void)nSpriteId;
}

void CDDModeWrld::OnUnitTypePress(int nSpriteId)
{
    (void)nSpriteId;
}

void CDDModeWrld::OnCreateArmyModePress() {}

int CDDModeWrld::GetJoinRefusalFlags(const CPerson& person) const
{
    (void)person;
    return 0;
}

std::vector<const char*> CDDModeWrld::GetJoinRefusalKeys(int nFlags)
{
    (void)nFlags;
    return {};
}

int CDDModeWrld::GetGeneralSoldiers(const CCastle& city, int nUnitType)
{
    (void)city;
    (void)nUnitType;
    return 1;
}

void CDDModeWrld::GiveGeneralSoldiers(CPerson* pPerson, int nSoldiers)
{
    (void)pPerson;
    (void)nSoldiers;
}

void CDDModeWrld::ReturnSoldiersButOne(CPerson* pPerson)
{
    (void)pPerson;
}
