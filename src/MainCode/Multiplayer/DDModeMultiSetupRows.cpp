// The lobby's player rows: slot status, clan, team, colour and ready, and the team check.
#include "MainCode/Multiplayer/DDModeMultiSetup.h"

void CDDModeMultiSetup::BuildPlayerRows() {}

void CDDModeMultiSetup::RefreshPlayerRows()
{
    m_bRefreshRows = false;
}

bool CDDModeMultiSetup::CheckTeams()
{
    return false;
}

int CDDModeMultiSetup::NextFreeColour(int nColour)
{
    return nColour;
}

int CDDModeMultiSetup::PreviousFreeColour(int nColour)
{
    return nColour;
}

int CDDModeMultiSetup::NextClan(int nClan)
{
    return nClan;
}

int CDDModeMultiSetup::PreviousClan(int nClan)
{
    return nClan;
}

int CDDModeMultiSetup::FindFreeSlot()
{
    return -1;
}

std::shared_ptr<CMultiPlayerInfo> CDDModeMultiSetup::FindComputerPlayer(int)
{
    return nullptr;
}

bool CDDModeMultiSetup::HasHumanInSlot(int)
{
    return false;
}

void CDDModeMultiSetup::ToggleReady() {}

bool CDDModeMultiSetup::HandleRowsButtonDown(const CPt2i&)
{
    return false;
}

bool CDDModeMultiSetup::HandleRowsButtonUp(const CPt2i&)
{
    return false;
}

bool CDDModeMultiSetup::HandleRowsDialogClosing(CDDDialog*)
{
    return false;
}
