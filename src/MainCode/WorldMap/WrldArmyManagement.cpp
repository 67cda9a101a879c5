// CDDModeWrld: the army management panel: frame, tabs, headers, sorts, opening, closing and slide.
#include "MainCode/WorldMap/DDModeWrld.h"

void CDDModeWrld::BuildArmyManagementPanel() {}
void CDDModeWrld::BuildArmyManagementTabs() {}
void CDDModeWrld::AddArmyManagementHeaderLabels() {}
void CDDModeWrld::RefreshArmyManagementPanel() {}
void CDDModeWrld::NextArmyPanelTab() {}
void CDDModeWrld::PreviousArmyPanelTab() {}
void CDDModeWrld::OnArmyManagementHeaderClick(const CPt2i&) {}
void CDDModeWrld::SortArmyManagementList(int) {}
void CDDModeWrld::OpenArmyManagementPanel() {}
void CDDModeWrld::CloseArmyManagementPanel() {}
void CDDModeWrld::UpdateArmyManagementPanel() {}
bool CDDModeWrld::IsNoPanelActive() const { return false; }
bool CDDModeWrld::IsCityPanelActive() const { return false; }
bool CDDModeWrld::IsArmyPanelActive() const { return false; }
int CDDModeWrld::GetHeaderSortType(int) { return -1; }
bool CDDModeWrld::GetSortFlag(int) const { return false; }
bool& CDDModeWrld::SortFlag(int) { return m_bSortNoneUp; }
