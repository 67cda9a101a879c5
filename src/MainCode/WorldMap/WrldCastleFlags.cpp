// CWrldCastleFlags: a castle's owner sprites, the city icons with their siege markers, and the flag key.
#include "MainCode/WorldMap/WrldCastleFlags.h"

#include "Engine/DDImageSet.h"
#include "Engine/DDScrollScene.h"
#include "Engine/DDSprite.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/CastleList.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/WorldMap/WrldClanColors.h"
#include "System/Log.h"

namespace {

// Shows the cell when the sprite's image set has it.
void ShowColumn(CDDSprite& sprite, int nColumn)
{
    const CDDImageSet* pSet = sprite.GetImageSet();
    // A missing set or a column outside it leaves the sprite on the cell it already shows.
    if (pSet && nColumn >= 0 && nColumn < pSet->GetColumns()) sprite.SetCol(nColumn);
}

void ToggleVisible(CDDSprite* pSprite)
{
    // The hidden state is passed back as the new visibility: a hidden sprite gets true and
    // appears, a shown one gets false.
    if (pSprite) pSprite->SetVisible(pSprite->IsHidden());
}

} // namespace

bool CWrldCastleFlags::PlaceCastleFlags(CDDScene& scene, const CCastle& castle, const CNationList& clans,
                                        const ReloadFlagsFn& reloadFlags)
{
    CDDSprite* pFlag = scene.GetSprite(castle.m_nId + FLAG_BASE);
    CDDSprite* pBack = scene.GetSprite(castle.m_nId + FLAG_BACK_BASE);
    const CNation* pClan = clans.FindByID(castle.GetNationID());
    // Everything that can fail is looked up before the first sprite is changed, so an early return
    // never leaves the flag and its background with different owners.
    if (!pFlag || !pBack || !pClan) return false;
    CDDImageSet* pFlagSet = scene.GetImageSet(pClan->m_nId + FLAG_SET_BASE);
    if (!pFlagSet && reloadFlags) {
        reloadFlags(*pClan);
        // The reload returns nothing, so the set is looked up again by its id; if it is still
        // missing, the check below gives up.
        pFlagSet = scene.GetImageSet(pClan->m_nId + FLAG_SET_BASE);
    }
    // A colour out of range is shown as white, as everywhere else.
    CDDImageSet* pBackSet =
        scene.GetImageSet(FLAG_BACK_SET_BASE + CWrldClanColors::ColorIndexOf(pClan->m_nColourId));
    if (!pFlagSet || !pBackSet) {
        LOG_Write(LOG_LEVEL_WARNING, "CWrldCastleFlags::PlaceCastleFlags - no flag image set for clan %d\n",
                  pClan->m_nId);
        return false;
    }
    const CPt2i position = castle.GetPosition();
    pFlag->SetImageSet(pFlagSet);
    pBack->SetImageSet(pBackSet);
    for (CDDSprite* pSprite : {pFlag, pBack}) pSprite->SetPosition(position.x + 20, position.y - 10);
    // Layers grow with y. A castle at y 300 has its background on 18773 and its flag on 18774.
    pFlag->SetLayer(position.y + FLAG_LAYER);
    pBack->SetLayer(position.y + FLAG_BACK_LAYER);
    return true;
}

bool CWrldCastleFlags::UpdateCastleSprites(CDDScene& scene, const CCastle& castle, const CNationList& clans,
                                           CDDSprite* pHarbourSprite, const ReloadFlagsFn& reloadFlags)
{
    if (!PlaceCastleFlags(scene, castle, clans, reloadFlags)) return false;
    const int nColour = CWrldClanColors::GetClanColorIndex(clans, castle.GetNationID());
    CDDSprite* pDot = scene.GetSprite(castle.m_nId + DOT_BASE);
    CDDImageSet* pDotSet = scene.GetImageSet(DOT_SET_BASE + nColour);
    if (pDot && pDotSet) pDot->SetImageSet(pDotSet);
    // A site id of -1 means no harbour. Colour index 0 selects column 1, index 1 column 2, and so
    // on.
    if (pHarbourSprite && castle.m_nPortSiteId != -1) ShowColumn(*pHarbourSprite, nColour + 1);
    return true;
}

void CWrldCastleFlags::UpdateCityIcons(CDDScrollScene& scene, const CCastleList& castles)
{
    for (const CCastle* pCastle : castles) {
        if (!pCastle) continue;
        const int c = pCastle->m_nId;
        CDDSprite* pIcon = scene.GetSprite(c + ICON_BASE);
        if (!pIcon) continue;
        ShowColumn(*pIcon, CWrldClanColors::GetCityIconCell(pCastle->GetPopulation()));
        if (!(pCastle->m_nStateFlags & CCastle::STATE_BLOCKED)) {
            // A siege that has ended loses its marker here, at the next update, since both halves
            // are deleted for each castle that is not blocked.
            scene.DeleteSprite(c + SIEGE_UPPER_BASE, true);
            scene.DeleteSprite(c + SIEGE_LOWER_BASE, true);
            continue;
        }
        // A marker left from an earlier update is kept as it is; position and layer are set just
        // when a half is created.
        CDDSprite* pUpper = scene.GetSprite(c + SIEGE_UPPER_BASE);
        if (!pUpper)
            pUpper = scene.NewFieldSprite1(SIEGE_UPPER_SET, c + SIEGE_UPPER_BASE, pIcon->GetX() - 40,
                                           pIcon->GetY() - 10, pIcon->GetLayer() - 1);
        // The lower half starts at the bottom edge of the upper one, so it needs the upper sprite
        // first. Their layers, one below and one above the icon's, put the icon between the
        // halves.
        if (pUpper && !scene.GetSprite(c + SIEGE_LOWER_BASE))
            scene.NewFieldSprite1(SIEGE_LOWER_SET, c + SIEGE_LOWER_BASE, pUpper->GetX(),
                                  pUpper->GetY() + pUpper->GetHeight(), pIcon->GetLayer() + 1);
    }
}

void CWrldCastleFlags::ToggleCityFlags(CDDScene& scene, const CCastleList& castles)
{
    for (const CCastle* pCastle : castles) {
        if (!pCastle) continue;
        // Each sprite is flipped from its own state, so a flag and background that differ
        // beforehand still differ afterwards.
        ToggleVisible(scene.GetSprite(pCastle->m_nId + FLAG_BASE));
        ToggleVisible(scene.GetSprite(pCastle->m_nId + FLAG_BACK_BASE));
    }
}
