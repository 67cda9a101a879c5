// CDDModeWrld: an army of the army info panel edited in the army management panel; the city's army icons.
#include "MainCode/WorldMap/DDModeWrld.h"

#include "Engine/DDImageSet.h"
#include "Engine/DDScrollScene.h"
#include "Engine/DDSprite.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "System/Log.h"

namespace {

// Opens an existing army for editing in the army management panel, and lays out icons for the
// armies at home in a city. The edit finds the army by the id the info panel holds, switches panel
// flags and selection to its home city, then refills the list of new army person ids and marks the
// marshal. Sprite ids are a base plus a person or army id, so a later call finds the same sprite
// again.
constexpr int MARSHAL_MARKER_SET = 152956;
constexpr int ARMY_ICONS_SET = 2906;

} // namespace

void CDDModeWrld::EditInfoPanelArmy()
{
    CWorldArmy* pArmy = m_pCampaignData ? m_pCampaignData->m_ArmyList.FindByID(m_nArmyInfoArmyId) : nullptr;
    if (!pArmy) {
        LOG_Write(LOG_LEVEL_WARNING, "World map: the army %d of the army panel is gone, nothing to edit\n",
                  m_nArmyInfoArmyId);
        return;
    }
    CCastle* pCity = pArmy->m_pBaseCastle;
    if (!pCity) {
        LOG_Write(LOG_LEVEL_WARNING, "World map: army %d has no home city, nothing to edit\n", pArmy->m_nId);
        return;
    }
    // Both lists are copied before the panel calls below, so the matching loop sees them as they
    // stood on entry.
    const CPersonList members = pArmy->m_Persons;
    const CPersonList residents = pCity->m_Residents;
    m_pSelectedCity = pCity;
    m_nSelectedCityId = pCity->m_nId;
    m_bArmyInfoPanelUp = false;
    m_bCityPanelOpen = false;
    m_bArmyPanelOpen = true;
    m_bCityPanelDirty = true;
    m_bPlayerCitySelected = true;
    SetCityStatusArea(pCity);
    SetCreateArmyMode(true);
    m_pNewArmyPersonIds->clear();
    // A member is taken over if he is also a resident, matched by id: members 4, 9, 12 against
    // residents 9, 12, 20 give 9 and 12. The marshal id is written when the leader is among them.
    for (const CPerson* pMember : members)
        for (const CPerson* pResident : residents) {
            if (!pMember || !pResident || pMember->m_nId != pResident->m_nId) continue;
            m_pNewArmyPersonIds->push_back(pMember->m_nId);
            if (pResident->m_nId == pArmy->m_nLeaderId) m_nMarshalId = pResident->m_nId;
        }
    ShowNewArmyPortraits(true);
    if (auto* pScene = dynamic_cast<CDDScrollScene*>(WorkScene())) {
        // The marker has one fixed id, so the old one is unlinked from its parent and deleted
        // before another is made on the marshal's portrait.
        if (CDDSprite* pMarker = pScene->GetSprite(MARSHAL_MARKER_ID)) {
            if (CDDSprite* pParent = pMarker->GetParent()) pParent->GetChildren().Remove(pMarker);
            pScene->DeleteSprite(MARSHAL_MARKER_ID, true);
        }
        CDDSprite* pPortrait = m_nMarshalId >= 0 ? pScene->GetSprite(m_nMarshalId + NEW_ARMY_PORTRAIT_BASE) : nullptr;
        if (pPortrait && pScene->NewScreenSprite1(pPortrait, MARSHAL_MARKER_SET, MARSHAL_MARKER_ID, 20, 20, 1)) {
            const CDDImageSet* pSet = pPortrait->GetImageSet();
            if (pSet && pSet->GetColumns() > 1) pPortrait->SetCol(1);
        }
    }
    m_bEditingCityArmy = true;
    m_bCityArmyChosen = true;
}

void CDDModeWrld::ShowCityArmyIcons(CCastle* pCity, bool bVisible)
{
    auto* pScene = dynamic_cast<CDDScrollScene*>(WorkScene());
    CDDSprite* pFrame = pScene ? pScene->GetSprite(ARMY_PANEL_FRAME_ID) : nullptr;
    if (!pFrame || !pCity) return;
    if (!pScene->GetImageSet(ARMY_ICONS_SET)) {
        LOG_Write(LOG_LEVEL_WARNING, "World map: the army icons' image set %d is missing\n", ARMY_ICONS_SET);
        return;
    }
    const CWorldArmyList armies = pCity->m_ArmiesHome;
    // An offset from the frame that grows by each placed icon's width plus 3: icons 30 wide land
    // at 423, 456 and 489. Skipped armies leave no gap.
    int x = 423;
    for (const CWorldArmy* pArmy : armies) {
        if (!pArmy || pArmy->m_nId < 0 || pArmy->m_nId > MAX_ARMY_ID) continue;
        const int nId = pArmy->m_nId + ARMY_ICON_BASE;
        CDDSprite* pIcon = pScene->GetSprite(nId);
        if (!pIcon) {
            pIcon = pScene->NewScreenSprite1(pFrame, ARMY_ICONS_SET, nId, 0, 0, 1);
            if (!pIcon) continue;
            pIcon->SetKeepsOwnVisibility(true);
        }
        pIcon->SetPosition(pFrame->GetX() + x, pFrame->GetY() + 398);
        x += pIcon->GetWidth() + 3;
        pIcon->SetCol(0);
        pIcon->SetVisible(bVisible);
    }
}
