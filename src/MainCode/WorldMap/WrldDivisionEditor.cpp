// CDDModeWrld: the create-army panel, the division editor and its slider, the new army's portraits.
#include "MainCode/WorldMap/DDModeWrld.h"

void CDDModeWrld::BuildCreateArmyPanel() {}
void CDDModeWrld::BuildDivisionEditor() {}
int CDDModeWrld::GetDivisionTypeButtonId(int) { return -1; }
void CDDModeWrld::SetCreateArmyMode(bool) {}
void CDDModeWrld::UpdateDivisionSizeLabel() {}
void CDDModeWrld::AdjustCityTroops(CCastle*, int, int) {}
bool CDDModeWrld::ClampToSlider(const CPt2i&, CPt2i*, int) { return false; }
void CDDModeWrld::OnDivisionSliderDrag(int) {}
void CDDModeWrld::SetDivisionSize(CPerson*, int) {}
void CDDModeWrld::ShowDivisionEditor(CPerson*) {}
void CDDModeWrld::ShowNewArmyPortraits(bool) {}
bool CDDModeWrld::IsChosenArmyAtCity(CCastle*) { return true; }
void CDDModeWrld::ResetDivisionEditor() {}
