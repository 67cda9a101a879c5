// CDDModeWrld: the create-army panel, the division editor and its slider, the new army's portraits.
#include "MainCode/WorldMap/DDModeWrld.h"

#include <algorithm>
#include <vector>

#include "Engine/DDImageSet.h"
#include "Engine/DDScrollScene.h"
#include "Engine/DDSprite.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/WorldMap/WrldArmyManagementTable.h"
#include "MainCode/WorldMap/WrldPanelTexts.h"
#include "System/Log.h"

using namespace WrldPanelTexts;
using namespace WrldArmyManagementTable;

namespace {

// Builds the panel for creating an army and the box in which one person's soldiers are set, and
// moves troops between that person and the selected city's stock. The build methods need the army
// panel's frame sprite and leave their controls hidden. ShowDivisionEditor then picks the person
// and loads his values, and OnDivisionSliderDrag changes them. They share the division's person,
// kind and size, which the knob and the size label are drawn from. ResetDivisionEditor deletes the
// portraits and rows and puts those values back to their start.
constexpr int OK_BUTTON = 792204;
constexpr int CANCEL_BUTTON = 792205;
constexpr int MARSHAL_BUTTON = 792206;
constexpr int KIND_BUTTON_FIRST = 792197;
constexpr int KIND_COUNT = 5;
constexpr int KIND_BUTTON_SET = 2880;
constexpr int BOX_LABEL_TEXT = 1250170;
constexpr int BOX_LABEL_FONT = 20;
constexpr int EDITOR_PORTRAIT_SET_BASE = 102909;
constexpr int EDITOR_NAME_FONT = 30;
constexpr int ARMY_ICON_SET = 2906;
constexpr int EDITOR_TEMP_FIRST = 1342227;
constexpr int EDITOR_TEMP_END = 1392227;
constexpr int NEW_ARMY_ROW_Y = 328;
constexpr int NEW_ARMY_LAYER = 1000;
constexpr int EDITOR_ROW_PORTRAIT_BASE = 142183;
constexpr int KNOB_OFFSET = 9;

// Kinds run from 0 to 4. Stored unit types can lie outside that range, so they are tested before
// they pick a button or a stock.
bool IsKind(int nKind) { return nKind >= 0 && nKind < KIND_COUNT; }

// Takes the sprite out of its parent's children, then out of the scene.
void DeleteChildSprite(CDDScene& scene, int nId)
{
    CDDSprite* pSprite = scene.GetSprite(nId);
    if (!pSprite) return;
    // Must come before the deletion, or the parent's list would go on naming a sprite that is no
    // longer in the scene.
    if (CDDSprite* pParent = pSprite->GetParent()) pParent->GetChildren().Remove(pSprite);
    scene.DeleteSprite(nId, true);
}

} // namespace

// Does nothing without the army panel's frame. An existing panel sprite is kept and not made
// twice.
void CDDModeWrld::BuildCreateArmyPanel()
{
    auto* pScene = dynamic_cast<CDDScrollScene*>(WorkScene());
    CDDSprite* pFrame = pScene ? pScene->GetSprite(ARMY_PANEL_FRAME_ID) : nullptr;
    if (!pFrame) return;
    CDDImageSet* pPanelSet = NewSet("images\\wrld\\wrld_icon_Army_create_panel.BMP", 152920, 1, 2, true);
    CDDImageSet* pMarshalSet = NewSet("images\\wrld\\wrld_btn_marshall.BMP", 152923, 1, 2, true);
    CDDImageSet* pOkSet = NewSet("images\\wrld\\wrld_btn_ok_small.BMP", 152921, 1, 2, true);
    CDDImageSet* pCancelSet = NewSet("images\\wrld\\wrld_btn_cancel_small.BMP", 152922, 1, 2, true);
    CDDSprite* pPanel = pScene->GetSprite(CREATE_ARMY_PANEL_ID);
    if (!pPanel) pPanel = pScene->NewScreenSprite2(pFrame, pPanelSet, CREATE_ARMY_PANEL_ID, 11, 323, 1);
    if (!pPanel) return;
    AddTooltip(*pScene, pPanel, "LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_CREATE_ARMY_MODE");
    struct SButton {
        int nId;
        CDDImageSet* pSet;
        int x;
        const char* pszTooltip;
    };
    const SButton buttons[] = {
        {MARSHAL_BUTTON, pMarshalSet, 410, "LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_CREATE_ARMY_ASSIGN_MARSHALL"},
        {OK_BUTTON, pOkSet, 435, "LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_CREATE_ARMY_OK"},
        {CANCEL_BUTTON, pCancelSet, 507, "LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_CREATE_ARMY_CANCEL"}};
    for (const SButton& button : buttons) {
        CDDSprite* pButton = pScene->NewScreenSprite2(pPanel, button.pSet, button.nId, button.x, 44, 1);
        if (!pButton) continue;
        AddTooltip(*pScene, pButton, button.pszTooltip);
        pButton->SetKeepsOwnVisibility(true);
        // The buttons start hidden; SetCreateArmyMode shows and hides them with the mode.
        pButton->SetVisible(false);
    }
    // No sprite here uses this set. It is loaded for the army icons, and IsChosenArmyAtCity
    // recognises a chosen icon by it.
    NewSet("images\\wrld\\wrld_icon_army_icon.BMP", ARMY_ICON_SET, 1, 2, true);
}

void CDDModeWrld::BuildDivisionEditor()
{
    auto* pScene = dynamic_cast<CDDScrollScene*>(WorkScene());
    CDDSprite* pFrame = pScene ? pScene->GetSprite(ARMY_PANEL_FRAME_ID) : nullptr;
    if (!pFrame) return;
    CDDImageSet* pBoxSet = NewSet("images\\wrld\\dlg_Army_selection.bmp", 152919, 1, 1, true);
    // Without the picture the height counts as 0. The box's bottom edge lies 12 above the frame's:
    // a frame 400 high and a box 100 high give 288.
    const int nBoxHeight = pBoxSet ? pBoxSet->GetCellHeight() : 0;
    CDDSprite* pBox =
        pScene->NewScreenSprite2(pFrame, pBoxSet, DIVISION_BOX_ID, 12, pFrame->GetHeight() - nBoxHeight - 12, 1);
    if (!pBox) return;
    pBox->SetKeepsOwnVisibility(true);
    pBox->SetVisible(false);
    CDDImageSet* pKindSet = NewSet("images\\wrld\\wrld_btn_selection_button.bmp", KIND_BUTTON_SET, 1, 2, true);
    // Kinds 0 to 2 fill the upper row from left to right. The lower row runs back the other way:
    // kind 3 is under kind 2, and kind 4 under kind 1.
    const CPt2i places[KIND_COUNT] = {{70, 4}, {178, 4}, {286, 4}, {286, 32}, {178, 32}};
    for (int k = 0; k < KIND_COUNT; ++k)
        if (CDDSprite* pButton = pScene->NewScreenSprite2(pBox, pKindSet, KIND_BUTTON_FIRST + k, places[k].x,
                                                          places[k].y, 1))
            pButton->SetCol(k == m_nDivisionType ? 1 : 0);
    CDDSprite* pBar = pScene->NewScreenSprite2(pBox, NewSet("images\\cmn\\cmn_sliding_bar_short.BMP", 152924, 1, 1, true),
                                               DIVISION_SLIDER_BAR_ID, 180, 72, 1);
    if (pBar)
        pScene->NewScreenSprite2(pBar, NewSet("images\\cmn\\cmn_gold_slider.BMP", 152925, 1, 1, true),
                                 DIVISION_SLIDER_KNOB_ID, 10, -7, 1);
    const int nStock = m_pSelectedCity ? m_pSelectedCity->GetTroopCountForDivType(m_nDivisionType) : 0;
    // One more than the stock, up to the kind's largest size: with a largest size of 50, a stock
    // of 30 gives 31 and a stock of 80 gives 50.
    m_nDivisionSizeLimit = std::min(nStock + 1, CCastle::GetMaxDivisionSize(m_nDivisionType));
    // The text is created in the scene, then taken out again and handed to the box, which owns it
    // from here on. UpdateDivisionSizeLabel writes into this label and does nothing without it.
    pScene->NewText(BOX_LABEL_TEXT, BOX_LABEL_FONT, u"", CPt2i(275, 67));
    if (auto pLabel = pScene->DeleteText(BOX_LABEL_TEXT, false)) pBox->SetLabel(std::move(pLabel));
    // With no drag under way this call changes no soldiers and only puts the knob in its place.
    OnDivisionSliderDrag(DIVISION_SLIDER_KNOB_ID);
}

// Gives -1 and logs a warning for a kind outside 0 to 4, so the result needs a check before it is
// used as a sprite id.
int CDDModeWrld::GetDivisionTypeButtonId(int nKind)
{
    if (IsKind(nKind)) return KIND_BUTTON_FIRST + nKind;
    LOG_Write(LOG_LEVEL_WARNING, "World map: no division button for troop kind %d\n", nKind);
    return -1;
}

void CDDModeWrld::SetCreateArmyMode(bool bOn)
{
    if (bOn) RememberCompositionStart();
    if (CDDScene* pScene = WorkScene()) {
        if (CDDSprite* pPanel = pScene->GetSprite(CREATE_ARMY_PANEL_ID)) pPanel->SetCol(bOn ? 1 : 0);
        for (int nId : {OK_BUTTON, CANCEL_BUTTON, MARSHAL_BUTTON})
            if (CDDSprite* pButton = pScene->GetSprite(nId)) pButton->SetVisible(bOn);
    }
    // The mode is stored even when there is no scene to show it in.
    m_bCreateArmyMode = bOn;
}

// Shows the size against the kind's largest size, as in "12 / 50". The second number does not
// depend on the city's stock.
void CDDModeWrld::UpdateDivisionSizeLabel()
{
    CDDScene* pScene = WorkScene();
    CDDSprite* pBox = pScene ? pScene->GetSprite(DIVISION_BOX_ID) : nullptr;
    if (!pBox || !pBox->GetLabel()) return;
    char szText[32];
    std::snprintf(szText, sizeof szText, "%d / %d", m_nDivisionSize, CCastle::GetMaxDivisionSize(m_nDivisionType));
    pBox->GetLabel()->SetText(Ascii(szText).c_str());
}

// A positive change gives troops back to the city and a negative one takes them. The stock stops
// at 0: 5 with a change of -8 becomes 0. A null city or an unknown kind is ignored.
void CDDModeWrld::AdjustCityTroops(CCastle* pCity, int nKind, int nDelta)
{
    if (!pCity || !IsKind(nKind)) return;
    int* pStock = pCity->m_Resource.GetInventoryOfUnitType(nKind);
    if (pStock) *pStock = std::max(0, *pStock + nDelta);
}

// True means that the point lay outside the sprite and pOut->x was set to the nearer end;
// otherwise pOut is left alone. With the sprite at 100 and 150 wide, x 80 gives 91, x 300 gives
// 241, and x 120 returns false. Both edges count as inside, and y is never changed.
bool CDDModeWrld::ClampToSlider(const CPt2i& pt, CPt2i* pOut, int nSpriteId)
{
    CDDScene* pScene = WorkScene();
    const CDDSprite* pSprite = pScene ? pScene->GetSprite(nSpriteId) : nullptr;
    if (!pSprite) {
        LOG_Write(LOG_LEVEL_WARNING, "World map: no slider sprite %d\n", nSpriteId);
        return false;
    }
    const int nLeft = pSprite->GetX();
    const int nRight = nLeft + pSprite->GetWidth();
    if (pt.x >= nLeft && pt.x <= nRight) return false;
    if (pOut) pOut->x = (pt.x < nLeft ? nLeft : nRight) - KNOB_OFFSET;
    return true;
}

// How many pixels of the bar stand for one soldier. A bar 150 wide and a largest size of 50 give
// 3; a largest size of 200 would give 0 and is raised to 1. It must never be 0, because
// OnDivisionSliderDrag divides by it.
int CDDModeWrld::GetDivisionStep() const
{
    CDDScene* pScene = WorkScene();
    const CDDSprite* pBar = pScene ? pScene->GetSprite(DIVISION_SLIDER_BAR_ID) : nullptr;
    const int nLargest = CCastle::GetMaxDivisionSize(m_nDivisionType);
    return pBar && nLargest > 0 ? std::max(1, pBar->GetWidth() / nLargest) : 1;
}

void CDDModeWrld::PlaceDivisionKnob()
{
    CDDScene* pScene = WorkScene();
    CDDSprite* pBar = pScene ? pScene->GetSprite(DIVISION_SLIDER_BAR_ID) : nullptr;
    CDDSprite* pKnob = pScene ? pScene->GetSprite(DIVISION_SLIDER_KNOB_ID) : nullptr;
    // With size 20, step 3 and the bar at 100 the knob goes to 151. The offset is the one
    // ClampToSlider takes off at the bar's ends.
    if (pBar && pKnob) pKnob->SetX(m_nDivisionSize * GetDivisionStep() + pBar->GetX() - KNOB_OFFSET);
}

// Works from the mouse's movement since its previous position, not from the knob's place. Calls
// for another sprite, or before both bar and knob exist, are ignored.
void CDDModeWrld::OnDivisionSliderDrag(int nSpriteId)
{
    CDDScene* pScene = WorkScene();
    if (nSpriteId != DIVISION_SLIDER_KNOB_ID || !pScene || !pScene->GetSprite(DIVISION_SLIDER_KNOB_ID) ||
        !pScene->GetSprite(DIVISION_SLIDER_BAR_ID))
        return;
    const int nStep = GetDivisionStep();
    // The division drops the remainder: at step 3 a move of 7 pixels adds 2 soldiers, and a move
    // of 2 pixels adds none.
    const int nSize = (GetMousePosition().x - GetPreviousMousePosition().x) / nStep + m_nDivisionSize;
    const int nStock = m_pSelectedCity && IsKind(m_nDivisionType) ? m_pSelectedCity->GetTroopCountForDivType(m_nDivisionType)
                                                                   : 0;
    // The soldiers already in the division count as available along with the stock: 10 in the city
    // and 20 in the division allow 30, unless the kind's largest size is lower.
    const int nLargest = std::min(CCastle::GetMaxDivisionSize(m_nDivisionType), nStock + m_nDivisionSize);
    // A size out of range is refused as a whole, not cut to the nearest allowed one.
    if (m_nDragSpriteId != -1 && nSize >= 1 && nSize <= nLargest) {
        m_nDivisionSize = nSize;
        UpdateDivisionSizeLabel();
        if (CPerson* pPerson = m_pDivisionPerson) {
            // Has to run before SetSoldierCount, because it needs the old count: going from 20 to
            // 25 soldiers takes 5 from the city.
            AdjustCityTroops(m_pSelectedCity, m_nDivisionType, pPerson->m_nSoldiers - nSize);
            ShowCityStatus(m_pSelectedCity);
            pPerson->SetUnitType(m_nDivisionType);
            pPerson->SetSoldierCount(nSize);
            if (CDDSprite* pPortrait = pScene->GetSprite(pPerson->m_nId + EDITOR_PORTRAIT_BASE))
                DecoratePortrait(pPortrait, pPerson);
        }
    }
    // Runs for a refused move as well, which puts the knob back where the stored size belongs.
    PlaceDivisionKnob();
}

// Brings the person as near to nWanted as the stock allows and books the opposite change in the
// city. If he leads 20, 60 are wanted and the stock is 15, he ends with 35 and the city with 0. A
// negative wish takes him down to 0, no further.
void CDDModeWrld::SetDivisionSize(CPerson* pPerson, int nWanted)
{
    if (!pPerson) return;
    m_nDivisionSize = pPerson->m_nSoldiers;
    m_nDivisionType = IsKind(pPerson->m_nUnitType) ? pPerson->m_nUnitType : 0;
    // Tests his own unit type, not the replaced one: an unknown type shows as kind 0 but gets a
    // stock of 0, so he cannot draw on the troops of kind 0.
    const int nStock =
        m_pSelectedCity && IsKind(pPerson->m_nUnitType) ? m_pSelectedCity->GetTroopCountForDivType(m_nDivisionType) : 0;
    // What he gains the city's stock gives; he never gives back more than he leads.
    const int nChange = std::max(std::min(nWanted - pPerson->m_nSoldiers, nStock), -pPerson->m_nSoldiers);
    pPerson->SetSoldierCount(pPerson->m_nSoldiers + nChange);
    m_nDivisionSize = pPerson->m_nSoldiers;
    AdjustCityTroops(m_pSelectedCity, pPerson->m_nUnitType, -nChange);
    ShowCityStatus(m_pSelectedCity);
    PlaceDivisionKnob();
    UpdateDivisionSizeLabel();
}

// Null closes the box. A person's portrait is built the first time he is shown and reused until
// ResetDivisionEditor deletes it.
void CDDModeWrld::ShowDivisionEditor(CPerson* pPerson)
{
    auto* pScene = dynamic_cast<CDDScrollScene*>(WorkScene());
    // All the portraits lie at the same spot in the box, so those of the residents are hidden
    // before the new one is shown.
    if (m_pSelectedCity && pScene)
        for (const CPerson* pResident : m_pSelectedCity->m_Residents)
            if (pResident && pResident->CanHoldOffice())
                if (CDDSprite* pPortrait = pScene->GetSprite(pResident->m_nId + EDITOR_PORTRAIT_BASE))
                    pPortrait->SetVisible(false);
    m_pDivisionPerson = pPerson;
    CDDSprite* pBox = pScene ? pScene->GetSprite(DIVISION_BOX_ID) : nullptr;
    if (!pPerson) {
        if (pBox) pBox->SetVisible(false);
        return;
    }
    // Portrait ids are a base plus the person's id, so an id outside the range gets neither box
    // nor portrait.
    if (pBox && pPerson->m_nId >= 0 && pPerson->m_nId <= MAX_PERSON_ID) {
        pBox->SetVisible(true);
        const int nId = pPerson->m_nId + EDITOR_PORTRAIT_BASE;
        CDDSprite* pPortrait = pScene->GetSprite(nId);
        if (!pPortrait) {
            CDDImageSet* pSet = NewSet(pPerson->GetPortraitFileName(true).c_str(),
                                       pPerson->m_nId + EDITOR_PORTRAIT_SET_BASE, 1, 1, true);
            pPortrait = pScene->NewScreenSprite2(pBox, pSet, nId, 5, 5, 1);
            if (pPortrait) {
                pPortrait->SetKeepsOwnVisibility(true);
                // The name is made as a scene text under the portrait's own id, then moved into
                // the portrait as its label.
                pScene->NewText(nId, EDITOR_NAME_FONT, pPerson->GetDisplayName().c_str(),
                                CPt2i(4, 63));
                if (auto pLabel = pScene->DeleteText(nId, false)) pPortrait->SetLabel(std::move(pLabel));
            }
        }
        if (pPortrait) {
            DecoratePortrait(pPortrait, pPerson);
            pPortrait->SetVisible(true);
        }
    }
    // An unknown unit type leaves every button unpressed, although the division's kind is set to 0
    // below.
    for (int k = 0; k < KIND_COUNT && pScene; ++k)
        if (CDDSprite* pButton = pScene->GetSprite(KIND_BUTTON_FIRST + k))
            pButton->SetCol(k == pPerson->m_nUnitType ? 1 : 0);
    m_nDivisionType = IsKind(pPerson->m_nUnitType) ? pPerson->m_nUnitType : 0;
    // Asking for the number he already leads moves no troops; the call loads the size and
    // refreshes the knob, the label and the city's status.
    SetDivisionSize(pPerson, pPerson->m_nSoldiers);
}

// Lays the picked people out in one row and applies bVisible to each, so the same walk serves for
// showing and hiding. With nobody picked it returns at once.
void CDDModeWrld::ShowNewArmyPortraits(bool bVisible)
{
    auto* pScene = dynamic_cast<CDDScrollScene*>(WorkScene());
    CDDSprite* pFrame = pScene ? pScene->GetSprite(ARMY_PANEL_FRAME_ID) : nullptr;
    if (!pFrame || !m_pCampaignData || m_pNewArmyPersonIds->empty()) return;
    // The army is taken from the person picked last; if he is in none, only the picked people are
    // placed.
    const CPerson* pLast = m_pCampaignData->m_PersonList.FindById(m_pNewArmyPersonIds->back());
    const CWorldArmy* pArmy = pLast ? pLast->GetWorldArmy() : nullptr;
    int x = 16;
    auto place = [&](CPerson* pPerson, bool bDisabled) {
        if (pPerson->m_nId < 0 || pPerson->m_nId > MAX_PERSON_ID) return;
        const int nId = pPerson->m_nId + NEW_ARMY_PORTRAIT_BASE;
        CDDSprite* pPortrait = pScene->GetSprite(nId);
        if (!pPortrait) {
            pPortrait = pScene->NewScreenSprite1(pFrame, GetMiniPortraitSet(pPerson), nId, x, NEW_ARMY_ROW_Y,
                                                 NEW_ARMY_LAYER);
            if (!pPortrait) return;
            pPortrait->SetKeepsOwnVisibility(true);
        }
        // An existing portrait is moved too, since its place in the row changes as people are
        // picked.
        pPortrait->SetPosition(pFrame->GetX() + x, pFrame->GetY() + NEW_ARMY_ROW_Y);
        pPortrait->SetCol(0);
        pPortrait->SetDisabled(bDisabled);
        pPortrait->SetZoom(bDisabled ? 0.5f : 1.0f);
        pPortrait->SetVisible(bVisible);
        // Only a placed portrait moves the row on, so skipped people leave no gap. Portraits 40
        // wide stand at 16, 60 and 104.
        x += pPortrait->GetWidth() + 4;
    };
    // Walks backwards, so the person picked last stands at the left.
    for (auto it = m_pNewArmyPersonIds->end(); it != m_pNewArmyPersonIds->begin();) {
        --it;
        CPerson* pPerson = m_pCampaignData->m_PersonList.FindById(*it);
        if (!pPerson) {
            LOG_Write(LOG_LEVEL_WARNING, "World map: picked person %d is gone, no portrait\n", *it);
            continue;
        }
        place(pPerson, pPerson->m_nInactiveState != 0 && pPerson->m_nWorldArmyId >= 0);
    }
    // Residents of the base castle who bear the army's id but are not among its persons follow at
    // the end, disabled and at half size.
    if (!pArmy || !pArmy->m_pBaseCastle) return;
    for (CPerson* pResident : pArmy->m_pBaseCastle->m_Residents)
        if (pResident && pResident->m_nWorldArmyId == pArmy->m_nId && !pArmy->m_Persons.Contains(pResident))
            place(pResident, true);
}

// True when no army is chosen. Otherwise the choice is read from the icons: the first one with the
// army icon set and column 1 decides, by whether its army is within 40 of the city.
bool CDDModeWrld::IsChosenArmyAtCity(CCastle* pCity)
{
    if (!m_bCityArmyChosen) return true;
    CDDScene* pScene = WorkScene();
    if (pScene && pCity)
        for (const CWorldArmy* pArmy : pCity->m_ArmiesHome) {
            const CDDSprite* pIcon = pArmy ? pScene->GetSprite(pArmy->m_nId + ARMY_ICON_BASE) : nullptr;
            if (pIcon && pIcon->GetImageSet() == pScene->GetImageSet(ARMY_ICON_SET) && pIcon->GetCol() == 1)
                return pArmy->IsNearCastle(pCity, 40);
        }
    // Reached also without a scene or a city, and the answer is then false.
    LOG_Write(LOG_LEVEL_WARNING, "World map: an army of the city is chosen but none of its icons shows it\n");
    return false;
}

void CDDModeWrld::ResetDivisionEditor()
{
    CDDScene* pScene = WorkScene();
    if (!pScene) return;
    // The ids are collected first and deleted afterwards, because deleting changes the container
    // this loop walks through.
    std::vector<int> ids;
    for (const auto& [nId, pSprite] : pScene->GetSprites()) {
        // Stopping here relies on the sprites being ordered by id. The end itself is outside the
        // range, so 1392226 is the last id taken.
        if (nId >= EDITOR_TEMP_END) break;
        if (nId >= EDITOR_TEMP_FIRST) ids.push_back(nId);
    }
    ids.push_back(MARSHAL_MARKER_ID);
    for (int nId : ids) DeleteChildSprite(*pScene, nId);
    // Clears one person's row texts and his four possible sprites. Someone who is both in the
    // person list and a resident comes through twice; the second time his sprites are already gone
    // and are passed over.
    auto clear = [&](CPerson* pPerson) {
        if (!pPerson || !pPerson->CanHoldOffice()) return;
        DeleteRowTexts1(pPerson);
        DeleteRowTexts2(pPerson);
        DeleteRowTexts3(pPerson);
        for (int nBase : {EDITOR_ROW_PORTRAIT_BASE, NEW_ARMY_PORTRAIT_BASE, ARMY_PANEL_ROW_BASE, EDITOR_PORTRAIT_BASE})
            DeleteChildSprite(*pScene, pPerson->m_nId + nBase);
    };
    for (CPerson* pPerson : m_PersonList) clear(pPerson);
    if (m_pSelectedCity)
        for (CPerson* pResident : m_pSelectedCity->m_Residents) clear(pResident);
    // The row tables describe the rows deleted above, so they are emptied along with them.
    m_PanelRows.clear();
    m_RowOrder.clear();
    m_PositionOfRow.clear();
    m_ShownRowPersons.clear();
    m_bShownRowsKnown = false;
    m_pNewArmyPersonIds->clear();
    // Pressing button 0 matches the kind set to 0 below; the two must agree, since the size limit
    // is worked out for that kind.
    for (int k = 0; k < KIND_COUNT; ++k)
        if (CDDSprite* pButton = pScene->GetSprite(KIND_BUTTON_FIRST + k)) pButton->SetCol(k == 0 ? 1 : 0);
    m_nDivisionType = 0;
    const int nStock = m_pSelectedCity ? m_pSelectedCity->GetTroopCountForDivType(0) : 0;
    m_nDivisionSizeLimit = std::min(nStock + 1, CCastle::GetMaxDivisionSize(0));
    m_nDivisionSize = 1;
    // His editor portrait is gone: the next showing builds it again.
    m_pDivisionPerson = nullptr;
    ShowCityArmyIcons(m_pSelectedCity, false);
    m_bPersonListFilled = false;
}
