// CDDModeBattle3D: the battle's image sets and billboards, the field instances and their placement per frame.
#include "MainCode/Battle3D/DDModeBattle3D.h"

bool CDDModeBattle3D::InitImageSets()
{
    return true;
}

bool CDDModeBattle3D::InitSprites()
{
    return true;
}

void CDDModeBattle3D::MoveSceneStructuresToField() {}

void CDDModeBattle3D::UpdateUnitBillboard(CUnit&) {}

void CDDModeBattle3D::PlaceDivisionMarkers(CDivision&) {}

void CDDModeBattle3D::SetStructureFrames() {}

void CDDModeBattle3D::PlaceProjectileInstances() {}

void CDDModeBattle3D::PlaceWeatherInstances() {}
