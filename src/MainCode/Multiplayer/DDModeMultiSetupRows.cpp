// The lobby's player rows: slot status, clan, team, colour and ready, and the team check.
#include "MainCode/Multiplayer/DDModeMultiSetup.h"

#include <algorithm>

void CDDModeMultiSetup::BuildPlayerRows() {}

void CDDModeMultiSetup::RefreshPlayerRows()
{
    m_bRefreshRows = false;
}

bool CDDModeMultiSetup::CheckTeams()
{
    int counts[2] = {0, 0};
    {
        std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
        for (const CMultiPlayerInfoPtrList* pList : {&m_ComputerPlayers, &m_ConnectedPlayers})
            for (const auto& pPlayer : *pList)
                if (pPlayer->m_nTeam == 0 || pPlayer->m_nTeam == 1) ++counts[pPlayer->m_nTeam];
    }
    if (counts[0] > 2 || counts[1] > 2) {
        OpenMessageBox("LOCALTEXT_MULTISETUP_TOO_MANY_ON_A_TEAM");
        return true;
    }
    if (counts[0] >= 1 && counts[1] >= 1) return false;
    OpenMessageBox("LOCALTEXT_MULTISETUP_ONLY_ONE_PLAYER");
    return true;
}

int CDDModeMultiSetup::NextFreeColour(int nColour)
{
    std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
    int c = nColour < 0 || nColour >= COLOUR_COUNT ? 0 : nColour;
    for (int i = 0; i < COLOUR_COUNT && std::find(m_UsedColours.begin(), m_UsedColours.end(), c) != m_UsedColours.end(); ++i)
        c = (c + 1) % COLOUR_COUNT;
    return c;
}

int CDDModeMultiSetup::PreviousFreeColour(int nColour)
{
    std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
    int c = nColour < 0 || nColour >= COLOUR_COUNT ? 0 : nColour;
    for (int i = 0; i < COLOUR_COUNT && std::find(m_UsedColours.begin(), m_UsedColours.end(), c) != m_UsedColours.end(); ++i)
        c = (c + COLOUR_COUNT - 1) % COLOUR_COUNT;
    return c;
}

int CDDModeMultiSetup::NextClan(int nClan)
{
    return nClan == CLAN_A ? CLAN_B : nClan == CLAN_B ? CLAN_C : CLAN_A;
}

int CDDModeMultiSetup::PreviousClan(int nClan)
{
    return nClan == CLAN_A ? CLAN_C : nClan == CLAN_B ? CLAN_A : CLAN_B;
}

int CDDModeMultiSetup::FindFreeSlot()
{
    std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
    for (int nSlot = 0; nSlot < SLOT_COUNT; ++nSlot) {
        bool bTaken = std::find(m_ClosedSlots.begin(), m_ClosedSlots.end(), nSlot) != m_ClosedSlots.end();
        for (const CMultiPlayerInfoPtrList* pList : {&m_ComputerPlayers, &m_ConnectedPlayers})
            for (const auto& pPlayer : *pList) bTaken = bTaken || pPlayer->m_nSlot == nSlot;
        if (!bTaken) return nSlot;
    }
    return -1;
}

std::shared_ptr<CMultiPlayerInfo> CDDModeMultiSetup::FindComputerPlayer(int nSlot)
{
    std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
    for (const auto& pPlayer : m_ComputerPlayers)
        if (pPlayer->m_nSlot == nSlot) return pPlayer;
    return nullptr;
}

bool CDDModeMultiSetup::HasHumanInSlot(int nSlot)
{
    std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
    for (const auto& pPlayer : m_ConnectedPlayers)
        if (pPlayer->m_nSlot == nSlot) return true;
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
