// The lobby's army of generals: the panel, hiring and dismissing, the commander, the saved profile.
#include "MainCode/Multiplayer/DDModeMultiSetup.h"

#include "MainCode/Persons/Person.h"
#include "MainCode/Multiplayer/NetMessageCatalogue.h"
#include "System/File.h"

void CDDModeMultiSetup::BuildArmyPanel() {}

bool CDDModeMultiSetup::SendGenerals(int nSlot)
{
    std::lock_guard<std::recursive_mutex> lock(m_csArmies);
    CFile file;
    file.OpenMemoryWrite();
    file.WriteValue(NETMSG_GENERALS);
    if (!m_Army.Write(file, false)) return false;
    return SendLobbyMessage(nSlot, file.GetMemory());
}

CPerson* CDDModeMultiSetup::CopyGeneral(const CPerson&)
{
    return nullptr;
}

void CDDModeMultiSetup::RemoveGeneral(CPerson*) {}

void CDDModeMultiSetup::DisbandArmy() {}

void CDDModeMultiSetup::CloseHolderGap(int) {}

CDDSprite* CDDModeMultiSetup::GetPortraitSprite(CPerson*, int)
{
    return nullptr;
}

void CDDModeMultiSetup::SetPortraitUnitIcon(CDDSprite*, const CPerson*) {}

void CDDModeMultiSetup::RefreshPortraits() {}

CPerson* CDDModeMultiSetup::GetGeneralInHolder(int) const
{
    return nullptr;
}

int CDDModeMultiSetup::GetCommanderOfSlot(int nSlot)
{
    if (nSlot == GetLocalSlot()) return m_nCommanderId;
    if (nSlot < 0 || nSlot >= SLOT_COUNT) return -1;
    std::lock_guard<std::recursive_mutex> lock(m_csArmies);
    const CPersonList& army = m_ReceivedArmies[nSlot];
    if (army.size() == 1) return (*army.begin())->m_nId;
    for (const CPerson* pPerson : army)
        if (pPerson->m_nLordId != -1) return pPerson->m_nLordId;
    return -1;
}

void CDDModeMultiSetup::RebaseGeneralIds() {}

void CDDModeMultiSetup::OpenPersonnelInfo(CPerson*) {}

void CDDModeMultiSetup::ShowMoney() {}

void CDDModeMultiSetup::LoadPlayerProfile() {}

bool CDDModeMultiSetup::SavePlayerProfile()
{
    return true;
}

void CDDModeMultiSetup::FillComputerArmy(int, CPersonList&) {}

void CDDModeMultiSetup::FillPool() {}

int CDDModeMultiSetup::GetGeneralPrice(const CPerson& general)
{
    return const_cast<CPerson&>(general).GetTotalMilitarySkill();
}

bool CDDModeMultiSetup::HandleArmyButtonDown(const CPt2i&)
{
    return false;
}

bool CDDModeMultiSetup::HandleArmyButtonUp(const CPt2i&)
{
    return false;
}

void CDDModeMultiSetup::HandleArmyMouseMove(const CPt2i&) {}

bool CDDModeMultiSetup::HandleArmyRightClick(const CPt2i&)
{
    return false;
}

bool CDDModeMultiSetup::HandleArmyDialogClosing(CDDDialog*)
{
    return false;
}
