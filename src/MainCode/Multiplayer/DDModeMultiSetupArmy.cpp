// The lobby's army of generals: the panel, hiring and dismissing, the commander, the saved profile.
#include "MainCode/Multiplayer/DDModeMultiSetup.h"

#include "MainCode/Persons/Person.h"

void CDDModeMultiSetup::BuildArmyPanel() {}

bool CDDModeMultiSetup::SendGenerals(int)
{
    return false;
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

int CDDModeMultiSetup::GetCommanderOfSlot(int)
{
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

int CDDModeMultiSetup::GetGeneralPrice(const CPerson&)
{
    return 0;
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
