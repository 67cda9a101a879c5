// World map input: the army management panel's composition sprites handed to the composition's
// operations (which decode and check the person of a sprite themselves).
#include "MainCode/WorldMap/DDModeWrld.h"

namespace {

constexpr int CREATE_ARMY_MODE = 1342222;
constexpr int UNIT_TYPE_FIRST = 792197, UNIT_TYPE_LAST = 792201;
constexpr int PERSON_ROW_BASE = 92180;
constexpr int PORTRAIT_BASE = 192184;
constexpr int ASSIGN_MARSHAL = 792206, CREATE_OK = 792204, CREATE_CANCEL = 792205;

} // namespace

void CDDModeWrld::PressCompositionSprite(int nId)
{
    if (nId == CREATE_ARMY_MODE)
        OnCreateArmyModePress();
    else if (nId >= UNIT_TYPE_FIRST && nId <= UNIT_TYPE_LAST)
        OnUnitTypePress(nId);
    else if (nId >= PERSON_ROW_BASE && nId <= PERSON_ROW_BASE + MAX_PERSON_ID)
        OnPersonRowPress(nId);
    else if (nId >= PORTRAIT_BASE && nId <= PORTRAIT_BASE + MAX_PERSON_ID)
        OnCompositionPortraitPress(nId);
}

void CDDModeWrld::ReleaseCompositionButton(int nId)
{
    if (!IsArmyListActive()) return;
    if (nId == ASSIGN_MARSHAL) OnMarshalRelease();
    if (nId == CREATE_OK) OnArmyOkRelease();
    if (nId == CREATE_CANCEL) OnArmyCancelRelease();
}
