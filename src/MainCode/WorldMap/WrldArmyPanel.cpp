// The army info panel: its frame, values, icons and command buttons, the shown army's figures, clan,
// leader and generals, and the panel's slide.
#include "MainCode/WorldMap/DDModeWrld.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "Engine/DDImageSet.h"
#include "Engine/DDScrollScene.h"
#include "Engine/DDSprite.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/WorldMap/WrldPanelTexts.h"
#include "Math/MathUtil.h"
#include "System/Log.h"

using namespace WrldPanelTexts;

namespace {

// Builds the army info panel once per scene below the screen's lower edge, fills it for an army
// and slides it in and out. SetArmyInfoPanelUp just records the wanted state and the army id;
// UpdateArmyInfoPanel, called repeatedly, moves the panel a step at a time and cleans up after it
// has left the screen. The Show methods fill in values, clan, leader and generals, reusing sprites
// found by a base plus the person id. An army that does not belong to the player's nation shows
// question marks for its figures.
constexpr int PANEL = 81740;
constexpr int PANEL_SET = 2825;
constexpr const char* PANEL_PICTURE = "images\\wrld\\wrld_icon_armyinterface1.bmp";
constexpr int LABEL_SET = 2884;
constexpr const char* LABEL_PICTURE = "images\\options\\options_btn_MenuItem.bmp";
constexpr int TROOPS_LABEL = 92139;
constexpr int MORALE_LABEL = 92140;
constexpr int SUPPLIES_LABEL = 92141;
constexpr int HOME_LABEL = 92142;
constexpr int ARMY_PANEL_VALUE_FONT = 28;
constexpr int ARMY_PANEL_NAME_FONT = 30;
constexpr int CLAN_COLOUR_SPRITE = 1342221;
constexpr int CLAN_EMBLEM_SPRITE = 1342226;
constexpr int CLAN_COLOUR_SET_BASE = 2656;
constexpr int CLAN_EMBLEM_SET_BASE = 2675;
// A half-open range of 50,000 ids that UpdateArmyInfoPanel deletes once the panel is down. It
// starts right after CLAN_EMBLEM_SPRITE, so a lower start would delete the emblem too.
constexpr int TEMP_FIRST = 1342227;
constexpr int TEMP_END = 1392227;
constexpr int LEADER_BASE = 342187;
constexpr int LEADER_SET_BASE = 102909;
constexpr int GENERAL_BASE = 242185;
constexpr int SCREEN_HEIGHT = 768;
constexpr int SLIDE_STEP = 15;

// Row and place count from 1; InitArmyInfoPanel subtracts one from each to get the grid offset.
struct SPanelButton {
    int nRow;
    int nPlace;
    int nId;
    int nSetId;
    const char* pszPicture;
    const char* pszTooltip;
    bool bVisible;
};

// The cycle-forward button (70193) follows the cycle-back button; the four sets without a file id take
// the free ids 152945, 152946, 152952 and 152953.
constexpr SPanelButton BUTTONS[] = {
    {1, 1, 50159, 2856, "images\\wrld\\wrld_btn_ArmyMenuMove.bmp", "LOCALTEXT_VRS_TOOLTIP_WRLD_MOVE", true},
    {1, 2, 50163, 2857, "images\\wrld\\wrld_btn_ArmyMenuHold.bmp", "LOCALTEXT_VRS_TOOLTIP_WRLD_FORTIFY", true},
    {1, 3, 50162, 2861, "images\\wrld\\wrld_btn_ArmyMenuReturnHome.bmp", "LOCALTEXT_VRS_TOOLTIP_WRLD_GO_HOME", true},
    {1, 4, 50161, 2864, "images\\wrld\\wrld_btn_ArmyMenuDisband.bmp", "LOCALTEXT_VRS_TOOLTIP_WRLD_DISBAND", true},
    {2, 1, 50164, 2859, "images\\wrld\\wrld_btn_ArmyMenuMoveArea.bmp", "LOCALTEXT_VRS_TOOLTIP_WRLD_MOVEMENT_RADIUS",
     true},
    {2, 2, 50165, 2858, "images\\wrld\\wrld_btn_ArmyMenuAttackArea.bmp", "LOCALTEXT_VRS_TOOLTIP_WRLD_DEFENSE_RADIUS",
     true},
    {2, 3, 50166, 2862, "images\\wrld\\wrld_btn_ArmyMenuShowSupply.bmp", "LOCALTEXT_VRS_TOOLTIP_WRLD_SUPPLY_LINE",
     true},
    {2, 4, 50167, 2863, "images\\wrld\\wrld_btn_ArmyMenuShowPath.bmp", "LOCALTEXT_VRS_TOOLTIP_WRLD_CURR_PATH", true},
    {3, 1, 50168, 152945, "images\\wrld\\wrld_btn_ArmyMenuArmyCtrlType.bmp", "LOCALTEXT_VRS_TOOLTIP_WRLD_ARMY_CTRL",
     true},
    {3, 2, 50169, 152946, "images\\wrld\\wrld_btn_ArmyMenuRefill.bmp", "LOCALTEXT_VRS_TOOLTIP_WRLD_REFILL", true},
    {3, 3, 70194, 152952, "images\\wrld\\wrld_btn_MultipleArmiesCycleBack.bmp",
     "LOCALTEXT_VRS_TOOLTIP_WRLD_ARMY_CYCLE_BACK", false},
    {3, 4, 70193, 152953, "images\\wrld\\wrld_btn_MultipleArmiesCycle.bmp", "LOCALTEXT_VRS_TOOLTIP_WRLD_ARMY_CYCLE",
     false},
};

} // namespace

// If the id already exists, that sprite comes back unchanged and the position, set and font passed
// in are ignored.
CDDSprite* CDDModeWrld::NewValueLabel(CDDSprite* pParent, int nSpriteId, int nSetId, int x, int y, int nFont)
{
    auto* pScene = dynamic_cast<CDDScrollScene*>(WorkScene());
    if (!pScene) return nullptr;
    if (CDDSprite* pExisting = pScene->GetSprite(nSpriteId)) return pExisting;
    CDDSprite* pSprite = pScene->NewScreenSprite1(pParent, nSetId, nSpriteId, x, y, pParent ? 1 : -1);
    GiveOwnLabel(*pScene, pSprite, nSpriteId, nFont);
    return pSprite;
}

// Returns the sprite even when it has no label to write to, so a non-null result does not prove
// the text was set.
CDDSprite* CDDModeWrld::SetLabelText(int nSpriteId, const std::u16string& text)
{
    CDDScene* pScene = WorkScene();
    CDDSprite* pSprite = pScene ? pScene->GetSprite(nSpriteId) : nullptr;
    if (pSprite && pSprite->GetLabel()) pSprite->GetLabel()->SetText(text.c_str());
    return pSprite;
}

// Reduces the label to ASCII on one line, with a question mark for each other code unit. A dash
// means the sprite, label or text is missing, while a label with empty text gives an empty string.
std::string CDDModeWrld::GetSpriteLabelText(int nSpriteId) const
{
    CDDScene* pScene = WorkScene();
    const CDDSprite* pSprite = pScene ? pScene->GetSprite(nSpriteId) : nullptr;
    if (!pSprite || !pSprite->GetLabel() || !pSprite->GetLabel()->GetText()) return "-";
    // One line: a wrapped label's line breaks read as spaces.
    std::string out;
    for (const char16_t* p = pSprite->GetLabel()->GetText(); *p; ++p)
        out += *p == u'\n' ? ' ' : *p < 0x80 ? static_cast<char>(*p) : '?';
    return out;
}

// Joins troops, morale, supplies and home with bars, relying on the four label ids being
// consecutive. With none of the labels present it gives -|-|-|-.
std::string CDDModeWrld::DescribeArmyValues() const
{
    std::string out;
    for (int nId = TROOPS_LABEL; nId <= HOME_LABEL; ++nId) out += (nId == TROOPS_LABEL ? "" : "|") + GetSpriteLabelText(nId);
    return out;
}

std::string CDDModeWrld::DescribeSpriteCell(int nSpriteId) const
{
    CDDScene* pScene = WorkScene();
    const CDDSprite* pSprite = pScene ? pScene->GetSprite(nSpriteId) : nullptr;
    return pSprite ? std::to_string(pSprite->GetRow()) + "," + std::to_string(pSprite->GetCol()) : "-";
}

// The check for an existing panel sprite makes repeated calls harmless. The panel starts at y 769,
// one below the screen height, which is also where UpdateArmyInfoPanel lets it come to rest when
// it is down.
void CDDModeWrld::InitArmyInfoPanel()
{
    auto* pScene = dynamic_cast<CDDScrollScene*>(WorkScene());
    if (!pScene || pScene->GetSprite(PANEL)) return;
    CDDSprite* pPanel = pScene->NewScreenSprite3(nullptr, PANEL_PICTURE, PANEL_SET, PANEL, 1, 1, 410, SCREEN_HEIGHT + 1,
                                                 -1, true);
    if (!pPanel) return;
    // Loaded before the value labels, which draw from this set; the two clan sprites at the end
    // use it too.
    NewSet(LABEL_PICTURE, LABEL_SET, 1, 2, true);
    const std::pair<int, CPt2i> values[] = {{TROOPS_LABEL, {160, 79}}, {MORALE_LABEL, {237, 79}},
                                            {SUPPLIES_LABEL, {318, 79}}, {HOME_LABEL, {160, 22}}};
    for (const auto& [nId, pos] : values) NewValueLabel(pPanel, nId, LABEL_SET, pos.x, pos.y, ARMY_PANEL_VALUE_FONT);
    struct SIcon {
        int nId;
        int nSetId;
        const char* pszPicture;
        int x;
        const char* pszTooltip;
    };
    const SIcon icons[] = {
        {1342223, 152954, "images\\wrld\\wrld_icon_symbol_units.BMP", 116, "LOCALTEXT_VRS_TOOLTIP_ARMY_INFO_NUM_UNITS"},
        {1342224, 152955, "images\\wrld\\wrld_icon_symbol_moral.BMP", 193, "LOCALTEXT_VRS_TOOLTIP_ARMY_INFO_MORALE"},
        {1342225, 152939, "images\\wrld\\wrld_icon_symbol_supply.BMP", 270, "LOCALTEXT_VRS_TOOLTIP_ARMY_INFO_SUPPLIES"},
    };
    for (const SIcon& icon : icons) {
        NewSet(icon.pszPicture, icon.nSetId, 1, 1, true);
        AddTooltip(*pScene, pScene->NewScreenSprite1(pPanel, icon.nSetId, icon.nId, icon.x, 62, 1), icon.pszTooltip);
    }
    int nWidth = 0;
    int nHeight = 0;
    int nCycleBackX = 0;
    for (const SPanelButton& button : BUTTONS) {
        CDDImageSet* pSet = NewSet(button.pszPicture, button.nSetId, 1, 2, true);
        // The first set that loads fixes the grid's cell size for the buttons that follow, so the
        // button pictures are expected to share one size.
        if (nWidth == 0 && pSet) {
            nWidth = pSet->GetCellWidth();
            nHeight = pSet->GetCellHeight();
        }
        // With cells of 40 by 30, the button in row 2, place 3 sits at x 477 and y 49.
        int x = 397 + (button.nPlace - 1) * nWidth;
        // Placed by the cycle-back button's own width, so 70194 has to come before 70193 in
        // BUTTONS; otherwise nCycleBackX would still be 0.
        if (button.nId == 70193) x = nCycleBackX + (pScene->GetImageSet(152952) ? pScene->GetImageSet(152952)->GetCellWidth() : nWidth);
        if (button.nId == 70194) nCycleBackX = x;
        CDDSprite* pButton = pScene->NewScreenSprite2(pPanel, pSet, button.nId, x, 19 + (button.nRow - 1) * nHeight, 1);
        AddTooltip(*pScene, pButton, button.pszTooltip);
        if (pButton && !button.bVisible) {
            pButton->SetKeepsOwnVisibility(true);
            pButton->SetVisible(false);
        }
    }
    for (int nId : {CLAN_COLOUR_SPRITE, CLAN_EMBLEM_SPRITE})
        if (CDDSprite* pSprite = pScene->NewScreenSprite1(pPanel, LABEL_SET, nId, nId == CLAN_COLOUR_SPRITE ? 10 : 30, 10, 1)) {
            pSprite->SetKeepsOwnVisibility(true);
            pSprite->SetVisible(false);
        }
}

// Keeps one portrait sprite per person and reuses it: person 12 gets sprite 342199 and image set
// 102921. The picture is loaded when the sprite is first made, while the name and marks are
// refreshed on each successful call.
void CDDModeWrld::ShowArmyLeaderPortrait(CWorldArmy* pArmy)
{
    auto* pScene = dynamic_cast<CDDScrollScene*>(WorkScene());
    CDDSprite* pPanel = pScene ? pScene->GetSprite(PANEL) : nullptr;
    if (!pPanel || !pArmy) return;
    // Done before the leader is looked up, so an army without a usable leader shows no portrait
    // instead of the previous army's. The end is exclusive, hence the + 1 to cover MAX_PERSON_ID
    // itself.
    HideSpriteRange(LEADER_BASE, LEADER_BASE + MAX_PERSON_ID + 1);
    CPerson* pLeader = pArmy->GetLeader();
    if (!pLeader) {
        LOG_Write(LOG_LEVEL_WARNING, "World map: army %d has not its leader %d among its persons, no portrait\n",
                  pArmy->m_nId, pArmy->m_nLeaderId);
        return;
    }
    if (pLeader->m_nId < 0 || pLeader->m_nId > MAX_PERSON_ID) {
        LOG_Write(LOG_LEVEL_WARNING, "World map: person id %d out of range, no portrait\n", pLeader->m_nId);
        return;
    }
    const int nId = pLeader->m_nId + LEADER_BASE;
    CDDSprite* pPortrait = pScene->GetSprite(nId);
    if (!pPortrait) {
        CDDImageSet* pSet = NewSet(pLeader->GetPortraitFileName(true).c_str(), pLeader->m_nId + LEADER_SET_BASE, 1, 1,
                                   true);
        pPortrait = pScene->NewScreenSprite2(pPanel, pSet, nId, 46, 21, 1);
        if (!pPortrait) return;
        GiveOwnLabel(*pScene, pPortrait, nId, ARMY_PANEL_NAME_FONT);
        pPortrait->SetKeepsOwnVisibility(true);
    }
    // His name as it reads now: a title won or a name changed since the portrait was made shows.
    if (pPortrait->GetLabel()) pPortrait->GetLabel()->SetText(pLeader->GetDisplayName().c_str());
    pPortrait->SetVisible(true);
    // His marks as they are now: title, family, troop.
    DecoratePortrait(pPortrait, pLeader);
}

// The range is half-open: nFirst is hidden, nEnd is not. Stopping at the first id past the end
// relies on GetSprites being walked in ascending id order.
void CDDModeWrld::HideSpriteRange(int nFirst, int nEnd)
{
    CDDScene* pScene = WorkScene();
    if (!pScene) return;
    for (const auto& [nId, pSprite] : pScene->GetSprites()) {
        if (nId >= nEnd) break;
        if (nId >= nFirst && pSprite) pSprite->SetVisible(false);
    }
}

// Real figures appear just for an army of the player's nation. The home label is written when the
// army has a base castle and otherwise keeps its text.
void CDDModeWrld::ShowArmyValues(CWorldArmy* pArmy)
{
    CDDScene* pScene = WorkScene();
    if (!pScene || !pArmy) return;
    const std::u16string month = KeyText("LOCALTEXT_VRS_WRLD_ARMYMENU_MONTHTAG");
    if (pArmy->GetNationID() == GetPlayerNationID()) {
        char szText[64];
        std::snprintf(szText, sizeof szText, "%d", pArmy->GetTroopCount(-1));
        SetLabelText(TROOPS_LABEL, Ascii(szText));
        std::snprintf(szText, sizeof szText, "%d/100", pArmy->GetMorale());
        SetLabelText(MORALE_LABEL, Ascii(szText));
        // The trailing space separates the number from the month text appended below.
        std::snprintf(szText, sizeof szText, "%d ", MATH_Round(pArmy->GetSupplyRatio()));
        SetLabelText(SUPPLIES_LABEL, Ascii(szText) + month);
        if (pScene->GetSprite(HOME_LABEL) && pArmy->m_pBaseCastle)
            SetLabelText(HOME_LABEL, CityName(*pArmy->m_pBaseCastle));
        return;
    }
    SetLabelText(TROOPS_LABEL, u"?");
    SetLabelText(MORALE_LABEL, u"? /100");
    SetLabelText(SUPPLIES_LABEL, u"? " + month);
    if (pScene->GetSprite(HOME_LABEL) && pArmy->m_pBaseCastle) SetLabelText(HOME_LABEL, u"???");
}

// The colour goes by the nation's colour id and the emblem by the nation's own id: colour 4 picks
// set 2660, nation 4 picks set 2679. The sets are looked up, not loaded, so they have to be in the
// scene already.
void CDDModeWrld::ShowArmyClan(CWorldArmy* pArmy)
{
    CDDScene* pScene = WorkScene();
    const CNation* pClan = pArmy ? pArmy->GetNation() : nullptr;
    if (!pScene || !pClan) return;
    if (CDDSprite* pColour = pScene->GetSprite(CLAN_COLOUR_SPRITE))
        pColour->SetImageSet(pScene->GetImageSet(CLAN_COLOUR_SET_BASE + pClan->m_nColourId));
    if (CDDSprite* pEmblem = pScene->GetSprite(CLAN_EMBLEM_SPRITE))
        pEmblem->SetImageSet(pScene->GetImageSet(CLAN_EMBLEM_SET_BASE + pClan->m_nId));
}

void CDDModeWrld::ShowArmyClanSprites(bool bVisible)
{
    CDDScene* pScene = WorkScene();
    if (!pScene) return;
    for (int nId : {CLAN_COLOUR_SPRITE, CLAN_EMBLEM_SPRITE})
        if (CDDSprite* pSprite = pScene->GetSprite(nId)) pSprite->SetVisible(bVisible);
}

// Toggles a portrait that ShowArmyLeaderPortrait has already made; if there is none, nothing is
// created.
void CDDModeWrld::ShowArmyLeader(CWorldArmy* pArmy, bool bVisible)
{
    CDDScene* pScene = WorkScene();
    const CPerson* pLeader = pArmy ? pArmy->GetLeader() : nullptr;
    if (!pScene || !pLeader) return;
    if (CDDSprite* pPortrait = pScene->GetSprite(pLeader->m_nId + LEADER_BASE)) pPortrait->SetVisible(bVisible);
}

// Hides the previous portraits first, even when pArmy is null, then lines up the army's members
// followed by the residents who march with it unlisted. With bVisible false the portraits are
// still made and placed, but stay hidden.
void CDDModeWrld::ShowArmyGenerals(CWorldArmy* pArmy, bool bVisible)
{
    auto* pScene = dynamic_cast<CDDScrollScene*>(WorkScene());
    if (!pScene) return;
    HideSpriteRange(GENERAL_BASE, GENERAL_BASE + MAX_PERSON_ID);
    CDDSprite* pPanel = pScene->GetSprite(PANEL);
    if (!pArmy || !pPanel) return;
    int x = 45;
    // Captures x by reference, so the residents continue the line where the members ended. With
    // portraits 24 wide, the offsets are 45, 70 and 95.
    auto place = [&](CPerson* pPerson, bool bMember) {
        // Excludes MAX_PERSON_ID itself, in line with the end of the range hidden above; a
        // portrait accepted beyond that range would not be hidden by the next call.
        if (!pPerson || pPerson->m_nId < 0 || pPerson->m_nId >= MAX_PERSON_ID) return;
        CDDSprite* pPortrait = pScene->GetSprite(pPerson->m_nId + GENERAL_BASE);
        if (!pPortrait) {
            const int nSet = GetMiniPortraitSet(pPerson);
            pPortrait = pScene->NewScreenSprite1(pPanel, nSet, pPerson->m_nId + GENERAL_BASE, x, 119, 1);
            if (!pPortrait) return;
            pPortrait->SetKeepsOwnVisibility(true);
        }
        // Set again for a reused portrait too, since the panel may have slid and the person's
        // place in the line may differ from last time.
        pPortrait->SetPosition(pPanel->GetX() + x, pPanel->GetY() + 119);
        pPortrait->SetLayer(pPanel->GetLayer() + 1);
        pPortrait->SetVisible(bVisible);
        pPortrait->SetDisabled(!bMember);
        // A resident who marches with the army without being on its list shows at half size.
        pPortrait->SetZoom(bMember ? 1.0f : 0.5f);
        x += pPortrait->GetWidth() + 1;
    };
    for (CPerson* pPerson : pArmy->m_Persons) place(pPerson, true);
    if (!pArmy->m_pBaseCastle) return;
    CPersonList residents;
    // Collected into a local list and then filtered: a resident counts if his m_nWorldArmyId is
    // this army and its list lacks him. Without the second test a listed member would be placed
    // twice, moving his one sprite and dimming it.
    pArmy->m_pBaseCastle->CollectPersons(residents, false, true, std::numeric_limits<int>::min(), true);
    for (CPerson* pPerson : residents)
        if (pPerson && pPerson->m_nWorldArmyId == pArmy->m_nId && !pArmy->m_Persons.FindById(pPerson->m_nId))
            place(pPerson, false);
}

// Does nothing unless the panel holds this army. The portraits are hidden first, while the army's
// leader and members can still be read through the reference.
void CDDModeWrld::ForgetInfoPanelArmy(CWorldArmy& army)
{
    if (army.m_nId != m_nArmyInfoArmyId) return;
    ShowArmyGenerals(&army, false);
    ShowArmyLeader(&army, false);
    ShowArmyClanSprites(false);
    for (int nId = TROOPS_LABEL; nId <= HOME_LABEL; ++nId) SetLabelText(nId, std::u16string());
    SetArmyInfoPanelUp(false, -1);
    // Cleared by hand, because SetArmyInfoPanelUp ignores a negative id. Otherwise the cleanup in
    // UpdateArmyInfoPanel would look this army up again.
    m_nArmyInfoArmyId = -1;
}

// Cleanup is requested just on the change from up to down, so lowering a panel that is already
// down asks for nothing. A negative id keeps the current army, which the cleanup still needs to
// find its portraits.
void CDDModeWrld::SetArmyInfoPanelUp(bool bUp, int nArmyId)
{
    if (!bUp && m_bArmyInfoPanelUp) m_bArmyInfoPanelClearing = true;
    m_bArmyInfoPanelUp = bUp;
    if (nArmyId >= 0) m_nArmyInfoArmyId = nArmyId;
}

// Moves the panel at most 15 per call and stops at the exact end. A panel 150 high rises from 769
// to 618: ten full steps reach 619, and the eleventh call is clamped to 618.
void CDDModeWrld::UpdateArmyInfoPanel()
{
    CDDScene* pScene = WorkScene();
    CDDSprite* pPanel = pScene ? pScene->GetSprite(PANEL) : nullptr;
    if (!pPanel) return;
    // True from y 768 on, when nothing of the panel is left on the screen, so the sprites do not
    // vanish in view. The test precedes the move, so a panel arriving in this call is cleaned up
    // in the next one.
    if (m_bArmyInfoPanelClearing && pPanel->GetY() > SCREEN_HEIGHT - 1) {
        for (int nId = TEMP_FIRST; nId < TEMP_END; ++nId) {
            CDDSprite* pSprite = pScene->GetSprite(nId);
            if (!pSprite) continue;
            // Unlinked first, so the parent's child list does not keep a pointer to the deleted
            // sprite.
            if (CDDSprite* pParent = pSprite->GetParent()) pParent->GetChildren().Remove(pSprite);
            pScene->DeleteSprite(nId, true);
        }
        m_bArmyInfoPanelClearing = false;
        if (CWorldArmy* pArmy = m_pCampaignData ? m_pCampaignData->m_ArmyList.FindByID(m_nArmyInfoArmyId) : nullptr) {
            ShowArmyGenerals(pArmy, false);
            ShowArmyClanSprites(false);
        }
    }
    const int y = pPanel->GetY();
    const int nTarget = m_bArmyInfoPanelUp ? std::max(y - SLIDE_STEP, SCREEN_HEIGHT - pPanel->GetHeight())
                                           : std::min(y + SLIDE_STEP, SCREEN_HEIGHT + 1);
    if (nTarget != y) pPanel->SetY(nTarget);
}
