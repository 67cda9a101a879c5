// PENDING stand-ins for the panel's and the composition's operations.
#include "MainCode/WorldMap/DDModeWrld.h"

#include <algorithm>

#include "MainCode/Campaign/Castle.h"

// Keeps the army management panel's state: whether it is open, which tab it shows and which part
// of the person list is in view. A panel counts as active only while neither panel slides. Opening
// needs a selected city, closes the city panel and refills the list from that city's residents,
// starting at the top.
bool CDDModeWrld::IsArmyPanelActive() const { return m_bArmyPanelOpen && !m_bArmyPanelSliding && !m_bCityPanelSliding; }
bool CDDModeWrld::IsCityPanelActive() const { return m_bCityPanelOpen && !m_bArmyPanelSliding && !m_bCityPanelSliding; }
bool CDDModeWrld::IsNoPanelActive() const { return IsMapInputFree(); }
void CDDModeWrld::OpenArmyManagementPanel()
{
    if (m_bArmyPanelSliding || m_bCityPanelSliding || m_bArmyPanelOpen || !m_pSelectedCity) return;
    m_bArmyPanelOpen = true;
    m_bCityPanelOpen = false;
    m_PersonList.Clear(false);
    for (CPerson* p : m_pSelectedCity->m_Residents) m_PersonList.Add(p);
    m_nPersonListTop = 0;
}
void CDDModeWrld::CloseArmyManagementPanel() { m_bArmyPanelOpen = false; }
void CDDModeWrld::ScrollArmyManagementList(int nTop)
{
    // The last full page holds 12 rows: 20 people allow tops 0 to 8, and 12 or fewer allow only 0.
    m_nPersonListTop = std::clamp(nTop, 0, std::max(0, static_cast<int>(m_PersonList.size()) - 12));
}
void CDDModeWrld::RefreshArmyManagementPanel() {}
// Tabs run from 1 to 3 and wrap, so 3 goes to 1.
void CDDModeWrld::NextArmyPanelTab() { m_nArmyPanelTab = m_nArmyPanelTab % 3 + 1; }
// Adding 1 before the remainder steps back without going negative: 1 gives 3, 2 gives 1.
void CDDModeWrld::PreviousArmyPanelTab() { m_nArmyPanelTab = (m_nArmyPanelTab + 1) % 3 + 1; }
void CDDModeWrld::OnArmyManagementHeaderClick(const CPt2i&) {}
void CDDModeWrld::OnDivisionSliderDrag(int) {}
void CDDModeWrld::EditInfoPanelArmy(CWorldArmy*) {}
void CDDModeWrld::SelectExistingArmy(CDDSprite*) {}
void CDDModeWrld::OnCreateArmyModeButton() {}
void CDDModeWrld::OnUnitTypeButton(int) {}
void CDDModeWrld::OnPersonRowClick(CPerson*) {}
void CDDModeWrld::OnCompositionPortraitClick(CPerson*) {}
void CDDModeWrld::OnAssignMarshalButton() {}
void CDDModeWrld::OnCreateArmyOk() {}
void CDDModeWrld::OnCreateArmyCancel() {}
