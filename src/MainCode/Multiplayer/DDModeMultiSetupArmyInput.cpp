// The lobby's army panel input: its buttons, dragging portraits (commander, dismissal), hovering them,
// the sheet and the hiring list closing.
#include "MainCode/Multiplayer/DDModeMultiSetup.h"

#include "Engine/DDCmb.h"
#include "Engine/DDScene.h"
#include "MainCode/Dialogs/DDDlgMultisetupAvailableGenerals.h"
#include "MainCode/Dialogs/DDDlgPersonnelInfo.h"
#include "MainCode/Persons/Person.h"
#include "Math/IntList.h"

namespace {

// A portrait rests on this layer and is lifted to ARMY_INPUT_DRAG_LAYER while it is dragged;
// DropPortrait brings it back here whatever the drop did.
constexpr int ARMY_INPUT_PORTRAIT_LAYER = 10;
constexpr int ARMY_INPUT_DRAG_LAYER = 20;

bool IsArmyButton(int nID)
{
    return nID == CDDModeMultiSetup::NEW_GENERAL_BUTTON || nID == CDDModeMultiSetup::REFILL_BUTTON ||
           nID == CDDModeMultiSetup::DISBAND_BUTTON;
}

} // namespace

// Subtracts FIRST_PORTRAIT from the sprite's id and looks for that number among the m_nId values
// in m_Army: sprite FIRST_PORTRAIT + 7 belongs to general 7. A general whose holder is -1 does not
// match. A null sprite gives null, so hit test results can be passed in unchecked. The callers
// hold m_csArmies, since the army list is walked here.
CPerson* CDDModeMultiSetup::GeneralOfSprite(const CDDSprite* pSprite) const
{
    if (!pSprite) return nullptr;
    const int nId = pSprite->GetID() - FIRST_PORTRAIT;
    for (CPerson* pGeneral : m_Army)
        if (pGeneral && pGeneral->m_nId == nId && GetHolderOf(*pGeneral) != -1) return pGeneral;
    return nullptr;
}

bool CDDModeMultiSetup::IsLocalPlayerReady() const
{
    std::lock_guard<std::recursive_mutex> players(m_csPlayers);
    return m_pLocalPlayer && m_pLocalPlayer->m_bReady;
}

// Starts either a button press or a portrait drag, which HandleArmyButtonUp finishes. Returns
// false when the press is not for the army panel or the local player is already ready.
bool CDDModeMultiSetup::HandleArmyButtonDown(const CPt2i& pt)
{
    CDDScene* pScene = GetScene();
    if (!pScene || IsLocalPlayerReady()) return false;
    CDDSprite* pHit = pScene->GetSpriteAtPoint(pt, false, nullptr);
    if (!pHit) return false;
    if (IsArmyButton(pHit->GetID())) {
        static_cast<CDDCmb*>(pHit)->SetHover(true);
        // The release compares the sprite under the pointer with this id, so the button acts on
        // release and not on press.
        m_nPanelPressedSprite = pHit->GetID();
        return true;
    }
    // The unit icon lies on its portrait: a press on it takes the portrait.
    CDDSprite* pPortrait = pHit->GetID() >= FIRST_UNIT_ICON ? pHit->GetParent() : pHit;
    std::lock_guard<std::recursive_mutex> armies(m_csArmies);
    if (!GeneralOfSprite(pPortrait)) return false;
    // A non-null m_pDraggedPortrait is what marks a drag in progress; the origin is kept so that
    // the drop can put the portrait back or hand its place to another one.
    m_pDraggedPortrait = pPortrait;
    m_DragOrigin = CPt2i(pPortrait->GetX(), pPortrait->GetY());
    pPortrait->SetLayer(ARMY_INPUT_DRAG_LAYER);
    pPortrait->SetPosition(pt.x, pt.y, true);
    return true;
}

void CDDModeMultiSetup::HandleArmyMouseMove(const CPt2i& pt)
{
    if (m_pDraggedPortrait) m_pDraggedPortrait->SetPosition(pt.x, pt.y, true);
    CDDScene* pScene = GetScene();
    if (!pScene) return;
    CDDSprite* pPortrait = PortraitAtPoint(pt);
    // A portrait wins over the child sprite that was really hit, so moving from a portrait to its
    // unit icon does not count as leaving it.
    const CDDSprite* pHit = pPortrait ? pPortrait : pScene->GetSpriteAtPoint(pt, false, nullptr);
    const int nHovered = pHit ? pHit->GetID() : -1;
    if (nHovered == m_nHoveredSprite) return;
    // The old highlight goes off before the new one comes on. The old id may be -1 or a button,
    // which ShowHighlightChildren ignores.
    ShowHighlightChildren(m_nHoveredSprite, false);
    if (pPortrait) ShowHighlightChildren(nHovered, true);
    m_nHoveredSprite = nHovered;
}

// Climbs from the topmost sprite through its parents until one belongs to a general, so a hit on
// any depth of child finds the portrait.
CDDSprite* CDDModeMultiSetup::PortraitAtPoint(const CPt2i& pt)
{
    CDDScene* pScene = GetScene();
    if (!pScene) return nullptr;
    std::lock_guard<std::recursive_mutex> armies(m_csArmies);
    for (CDDSprite* pSprite = pScene->GetSpriteAtPoint(pt, false, nullptr); pSprite; pSprite = pSprite->GetParent())
        if (GeneralOfSprite(pSprite)) return pSprite;
    return nullptr;
}

void CDDModeMultiSetup::ShowHighlightChildren(int nSpriteID, bool bShow)
{
    CDDScene* pScene = GetScene();
    CDDSprite* pSprite = pScene && nSpriteID != -1 ? pScene->GetSprite(nSpriteID) : nullptr;
    {
        std::lock_guard<std::recursive_mutex> armies(m_csArmies);
        // A null sprite also ends here, which covers a missing scene and the id -1 before the
        // children are read.
        if (!GeneralOfSprite(pSprite)) return;
    }
    for (CDDSprite* pChild : pSprite->GetChildren())
        if (pChild && pChild->GetKeepsOwnVisibility()) pChild->SetVisible(bShow);
}

bool CDDModeMultiSetup::HandleArmyButtonUp(const CPt2i& pt)
{
    CDDScene* pScene = GetScene();
    if (!pScene) return false;
    if (m_pDraggedPortrait) {
        DropPortrait(pt);
        return true;
    }
    const int nPressed = m_nPanelPressedSprite;
    if (!IsArmyButton(nPressed)) return false;
    // Cleared before anything else happens, so one press can lead to one action at most.
    m_nPanelPressedSprite = -1;
    auto* pButton = static_cast<CDDCmb*>(pScene->GetSprite(nPressed));
    if (pButton) pButton->SetHover(false);
    // The click counts if the release is on the same button and the player has not become ready
    // since the press. Otherwise the release is still consumed but does nothing.
    if (!pButton || pScene->GetSpriteAtPoint(pt, false, nullptr) != pButton || IsLocalPlayerReady()) return true;
    if (nPressed == NEW_GENERAL_BUTTON) OpenAvailableGenerals();
    if (nPressed == REFILL_BUTTON) RefillArmy();
    if (nPressed == DISBAND_BUTTON) {
        DisbandArmy();
        ShowMoney();
    }
    return true;
}

// Needs a scene and a dragged portrait; HandleArmyButtonUp checks both. Dropping on another
// general swaps places when one of the two is the commander, dropping on the new general button
// dismisses, and other drops just return the portrait.
void CDDModeMultiSetup::DropPortrait(const CPt2i& pt)
{
    CDDScene* pScene = GetScene();
    CDDSprite* pDragged = m_pDraggedPortrait;
    m_pDraggedPortrait = nullptr;
    // Ranges of ids left out of the hit test: the dragged portrait and what it carries.
    CIntList excluded;
    // Each id goes in twice, as the first and last of a range holding one id: 205 becomes 205,
    // 205.
    excluded.push_back(pDragged->GetID());
    excluded.push_back(pDragged->GetID());
    for (const CDDSprite* pChild : pDragged->GetChildren()) {
        if (!pChild) continue;
        excluded.push_back(pChild->GetID());
        excluded.push_back(pChild->GetID());
    }
    CDDSprite* pUnder = pScene->GetSpriteAtPoint(pt, false, &excluded);
    if (pUnder && pUnder->GetID() >= FIRST_UNIT_ICON) pUnder = pUnder->GetParent();
    CPerson* pRemoved = nullptr;
    bool bSwap = false;
    {
        std::lock_guard<std::recursive_mutex> armies(m_csArmies);
        CPerson* pGeneral = GeneralOfSprite(pDragged);
        CPerson* pTarget = GeneralOfSprite(pUnder);
        // Going back to the origin is the default result; a swap below overrides it.
        pDragged->SetPosition(m_DragOrigin.x, m_DragOrigin.y);
        bSwap = pGeneral && pTarget && pTarget != pGeneral &&
                           (pGeneral->m_nId == m_nCommanderId || pTarget->m_nId == m_nCommanderId);
        if (bSwap) {
            // Both holders are read before either is set, otherwise the second general would be
            // given the holder just written for the first.
            const int nDraggedHolder = GetHolderOf(*pGeneral), nTargetHolder = GetHolderOf(*pTarget);
            pDragged->SetPosition(pUnder->GetX(), pUnder->GetY());
            pUnder->SetPosition(m_DragOrigin.x, m_DragOrigin.y);
            m_HolderOfGeneral.Set(static_cast<uint32_t>(pGeneral->m_nId), nTargetHolder);
            m_HolderOfGeneral.Set(static_cast<uint32_t>(pTarget->m_nId), nDraggedHolder);
            // The one who was not commander takes over, whichever was dragged. With commander 4,
            // dragging 9 onto 4 or 4 onto 9 makes 9 the commander.
            SetCommander(pGeneral->m_nId == m_nCommanderId ? pTarget->m_nId : pGeneral->m_nId);
        } else if (pGeneral && pUnder && pUnder->GetID() == NEW_GENERAL_BUTTON) {
            pRemoved = pGeneral;
        }
    }
    pDragged->SetLayer(ARMY_INPUT_PORTRAIT_LAYER);
    m_DragOrigin = CPt2i(-1, -1);
    // Removal and sending wait until the m_csArmies block above has ended, which is why the
    // outcome is carried out of it in pRemoved and bSwap.
    if (pRemoved) RemoveGeneral(pRemoved);
    else if (bSwap) SendGenerals(-1);
}

// Unlike a left press, this works while the player is ready, as it just opens the general's sheet.
bool CDDModeMultiSetup::HandleArmyRightClick(const CPt2i& pt)
{
    CDDScene* pScene = GetScene();
    CDDSprite* pHit = pScene ? pScene->GetSpriteAtPoint(pt, false, nullptr) : nullptr;
    if (pHit && pHit->GetID() >= FIRST_UNIT_ICON) pHit = pHit->GetParent();
    CPerson* pGeneral = nullptr;
    {
        std::lock_guard<std::recursive_mutex> armies(m_csArmies);
        pGeneral = GeneralOfSprite(pHit);
    }
    if (!pGeneral) return false;
    OpenPersonnelInfo(pGeneral);
    return true;
}

bool CDDModeMultiSetup::HandleArmyDialogClosing(CDDDialog* pDialog)
{
    if (!pDialog) return false;
    if (pDialog->GetDialogID() == DIALOG_PERSONNEL_INFO) {
        CloseSheet(*static_cast<CDDDlgPersonnelInfo*>(pDialog));
        return true;
    }
    if (pDialog->GetDialogID() != DIALOG_AVAILABLE_GENERALS) return false;
    const auto* pList = static_cast<const CDDDlgMultisetupAvailableGenerals*>(pDialog);
    // Hiring needs a yes, given to this list's own question, with a general selected. Closing the
    // list in another way is still reported as handled.
    if (pList->m_bAnswerYes && pList->m_nQuestionTag == TAG_AVAILABLE_GENERALS && pList->m_nSelectedGeneral != -1)
        HireGeneral(pList->m_nSelectedGeneral);
    return true;
}
