// World map input: the army management panel's composition sprites handed to the composition's
// operations (which decode and check the person of a sprite themselves).
#include "MainCode/WorldMap/DDModeWrld.h"

namespace {

constexpr int INPUT_COMPOSE_CREATE_ARMY_MODE = 1342222;
constexpr int INPUT_COMPOSE_UNIT_TYPE_FIRST = 792197, INPUT_COMPOSE_UNIT_TYPE_LAST = 792201;
constexpr int INPUT_COMPOSE_PERSON_ROW_BASE = 92180;
constexpr int INPUT_COMPOSE_PORTRAIT_BASE = 192184;
constexpr int INPUT_COMPOSE_ASSIGN_MARSHAL = 792206, INPUT_COMPOSE_CREATE_OK = 792204, INPUT_COMPOSE_CREATE_CANCEL = 792205;

} // namespace

// Takes what PressMapButton's other branches left over and passes the whole sprite id on, not the
// person's number. Ranges include both ends, so row 92187 belongs to person 7. An id outside all
// of them is ignored.
void CDDModeWrld::PressCompositionSprite(int nId)
{
    if (nId == INPUT_COMPOSE_CREATE_ARMY_MODE)
        OnCreateArmyModePress();
    else if (nId >= INPUT_COMPOSE_UNIT_TYPE_FIRST && nId <= INPUT_COMPOSE_UNIT_TYPE_LAST)
        OnUnitTypePress(nId);
    else if (nId >= INPUT_COMPOSE_PERSON_ROW_BASE && nId <= INPUT_COMPOSE_PERSON_ROW_BASE + MAX_PERSON_ID)
        OnPersonRowPress(nId);
    else if (nId >= INPUT_COMPOSE_PORTRAIT_BASE && nId <= INPUT_COMPOSE_PORTRAIT_BASE + MAX_PERSON_ID)
        OnCompositionPortraitPress(nId);
}

// The list must still be open and at rest at the moment of release; if a panel has started to
// slide since the press, the button's command is not carried out.
void CDDModeWrld::ReleaseCompositionButton(int nId)
{
    if (!IsArmyListActive()) return;
    if (nId == INPUT_COMPOSE_ASSIGN_MARSHAL) OnMarshalRelease();
    if (nId == INPUT_COMPOSE_CREATE_OK) OnArmyOkRelease();
    if (nId == INPUT_COMPOSE_CREATE_CANCEL) OnArmyCancelRelease();
}
