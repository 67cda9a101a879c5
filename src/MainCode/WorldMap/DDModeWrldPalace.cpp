// CDDModeWrld: the palace opened over the map (P, the palace button) and the map's answer to its closing.
#include "MainCode/WorldMap/DDModeWrld.h"

#include "Engine/DDScrollScene.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Palace/DDDlgPalace.h"
#include "System/Log.h"

CDDDlgPalace* CDDModeWrld::OpenPalace()
{
    if (!m_pCampaignData) {
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeWrld: no campaign, no palace\n");
        return nullptr;
    }
    if (GetOpenDialog()) return nullptr;
    auto pPalace = std::make_unique<CDDDlgPalace>(CPt2i(0, 0), this);
    CDDDlgPalace* pOpened = pPalace.get();
    if (GetScene())
        NewDialog(std::move(pPalace));
    else
        m_pHeadlessDialog = std::move(pPalace);
    return pOpened;
}

CDDDlgPalace* CDDModeWrld::GetOpenPalace() const
{
    return dynamic_cast<CDDDlgPalace*>(GetOpenDialog());
}

void CDDModeWrld::HandlePalaceClosing(const CDDDlgPalace& palace)
{
    UpdateInfluenceMap();
    if (!m_pCampaignData) return;
    if (const CCastle* pCastle = m_pCampaignData->m_CastleList.FindByID(palace.m_nCastleToShow))
        if (auto* pScroll = dynamic_cast<CDDScrollScene*>(WorkScene())) pScroll->CenterOn(pCastle->GetPosition());
    // Another clan's army, selected to look at it, keeps its route hidden.
    if (CWorldArmy* pArmy = m_pSelectedArmy; pArmy && pArmy->GetNationID() == GetPlayerNationID()) {
        // A marching army gets its route planned afresh, as at the start of its turn.
        if (pArmy->m_bPlaced) m_Geography.ReplanArmyPath(*pArmy);
        ShowPlannedPath(pArmy);
        UpdateArmySprites(pArmy, nullptr);
    }
    // The palace may have changed the selected city's lord or gold: its status area and portrait are redrawn.
    if (CCastle* pCity = m_pSelectedCity; pCity && m_pCampaignData->m_CastleList.Contains(pCity)) {
        ShowCityStatus(pCity);
        ShowCityPortrait(pCity);
    }
    UpdateCityPanel();
}
