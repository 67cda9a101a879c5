// CDDModeWrld: the army management list's rows: filling, values of the three tabs, status, scrolling.
#include "MainCode/WorldMap/DDModeWrld.h"

void CDDModeWrld::FillArmyManagementList(CCastle*) {}
void CDDModeWrld::BuildRowTab1(CCastle*, CPerson*, int) {}
void CDDModeWrld::BuildRowTab2(CCastle*, CPerson*, int) {}
void CDDModeWrld::BuildRowTab3(CCastle*, CPerson*, int) {}
void CDDModeWrld::BuildRowStatus(int, CPerson*) {}
void CDDModeWrld::ScrollArmyManagementList(int) {}
void CDDModeWrld::PlaceRow(CPerson*, int) {}
void CDDModeWrld::UpdateRowStatus(CPerson*, bool) {}
void CDDModeWrld::ShowRowTexts1(bool) {}
void CDDModeWrld::ShowRowTexts2(bool) {}
void CDDModeWrld::ShowRowTexts3(bool) {}
void CDDModeWrld::DeleteRowTexts1(CPerson*) {}
void CDDModeWrld::DeleteRowTexts2(CPerson*) {}
void CDDModeWrld::DeleteRowTexts3(CPerson*) {}
bool CDDModeWrld::IsPersonAvailable(const CPerson&) const { return true; }
void CDDModeWrld::BuildPersonArmyLookup() {}
int CDDModeWrld::FindListingArmy(int) const { return -1; }
bool CDDModeWrld::ArmyExists(int) const { return false; }
