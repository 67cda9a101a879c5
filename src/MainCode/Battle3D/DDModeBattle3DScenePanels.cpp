// CDDModeBattle3D: the army and division order panels and the status icons of the side panel's portraits.
#include "MainCode/Battle3D/DDModeBattle3D.h"

#include <algorithm>
#include <string>

#include "Engine/DDCmb.h"
#include "Engine/DDImageSet.h"
#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "Engine3D/3DScrollScene.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/FrontEnd.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/Portraits.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/MathUtil.h"
#include "System/Profiler.h"

namespace {

// One button of an order panel. A null pszPath makes MakeOrderButton take the picture from
// nFileId; the rows with a path of their own carry -1 there.
struct SOrderButton
{
    // Offset from the panel's origin, not a screen position.
    CPt2i cell;
    // Id of the sprite in the scene, by which the button is found again later.
    int nSprite;
    int nSet;
    // A picture of its own, or the file id of its picture.
    const char* pszPath;
    int nFileId;
    const char* pszTip;
};

// In the order they are made.
const SOrderButton ARMY_BUTTONS[] = {
    {{44, 92}, 6, 6, "images\\bttl\\interface\\bttl_btn_IfcArmyMoveDown.bmp", -1,
     "LOCALTEXT_VRS_TOOLTIP_BTTL_ARMY_ORDER_MOVE"},
    {{44, 28}, 5, 5, "images\\bttl\\interface\\bttl_btn_IfcArmyMoveUp.bmp", -1,
     "LOCALTEXT_VRS_TOOLTIP_BTTL_ARMY_ORDER_MOVE"},
    {{2, 60}, 7, 7, "images\\bttl\\interface\\bttl_btn_IfcArmyMoveLeft.bmp", -1,
     "LOCALTEXT_VRS_TOOLTIP_BTTL_ARMY_ORDER_MOVE"},
    {{86, 60}, 8, 8, "images\\bttl\\interface\\bttl_btn_IfcArmyMoveRight.bmp", -1,
     "LOCALTEXT_VRS_TOOLTIP_BTTL_ARMY_ORDER_MOVE"},
    {{44, 60}, 9, 9, nullptr, 9789, "LOCALTEXT_VRS_TOOLTIP_BTTL_ARMY_ORDER_HALT"},
    {{2, 28}, 12, 12, nullptr, 9792, "LOCALTEXT_VRS_TOOLTIP_BTTL_ARMY_ORDER_FORMATION"},
    {{86, 28}, 11, 11, nullptr, 9791, "LOCALTEXT_VRS_TOOLTIP_BTTL_ARMY_ORDER_MORALE"},
    {{2, 92}, 10, 10, nullptr, 9790, "LOCALTEXT_VRS_TOOLTIP_BTTL_ARMY_ORDER_RETREAT"},
};
// Lowest sprite id in ARMY_BUTTONS. An id minus this is the index in m_apArmyOrderButtons: ids 5
// to 12 fill 0 to 7, so the first row, sprite 6, lands at index 1.
constexpr int FIRST_ARMY_BUTTON = 5;

// The rows follow the layout, not the ids. The ids must still fill 121 to 128 without a gap,
// because showing and hiding count through them.
const SOrderButton DIVISION_BUTTONS[] = {
    {{2, 28}, 128, 253, nullptr, 9759, "LOCALTEXT_VRS_TOOLTIP_BTTL_DIVISION_ORDER_FORMATION"},
    {{44, 28}, 122, 247, nullptr, 9753, "LOCALTEXT_VRS_TOOLTIP_BTTL_DIVISION_ORDER_CHARGE"},
    {{86, 28}, 126, 251, nullptr, 9757, "LOCALTEXT_VRS_TOOLTIP_BTTL_DIVISION_ORDER_REGROUP"},
    {{2, 60}, 123, 248, nullptr, 9754, "LOCALTEXT_VRS_TOOLTIP_BTTL_DIVISION_ORDER_ATTACK"},
    {{44, 60}, 124, 249, nullptr, 9755, "LOCALTEXT_VRS_TOOLTIP_BTTL_DIVISION_ORDER_STAND_GUARD"},
    {{86, 60}, 125, 250, nullptr, 9756, "LOCALTEXT_VRS_TOOLTIP_BTTL_DIVISION_ORDER_DEFEND"},
    {{2, 92}, 127, 252, nullptr, 9758, "LOCALTEXT_VRS_TOOLTIP_BTTL_DIVISION_ORDER_RETREAT"},
    {{44, 92}, 121, 246, nullptr, 9752, "LOCALTEXT_VRS_TOOLTIP_BTTL_DIVISION_ORDER_MOVE"},
};
constexpr int FIRST_DIVISION_BUTTON = 121;
// Must equal the number of rows in DIVISION_BUTTONS; a button beyond it would stay hidden, as
// MakeOrderButton leaves it.
constexpr int DIVISION_BUTTON_COUNT = 8;

// Makes one button at the origin plus its cell: origin (100, 200) and cell (44, 92) give (144,
// 292). It starts hidden, and the Show methods reveal it later. Null comes back when the scene
// makes no button, and then there is no tooltip either.
CDDCmb* MakeOrderButton(C3DScrollScene& scene, const SOrderButton& button, const CPt2i& origin)
{
    const std::string path = std::string(GAME_GetDataPrefix()) +
                             (button.pszPath ? std::string(button.pszPath) : FILE_GetFileName(button.nFileId));
    CDDImageSet* pSet = scene.NewImageSet(path.c_str(), button.nSet, 1, 2, nullptr, false);
    const CPt2i pt = origin + button.cell;
    CDDCmb* pButton = scene.NewScreenCmb1(pSet, button.nSprite, pt.x, pt.y, -1);
    if (pButton == nullptr) return nullptr;
    pButton->SetVisible(false);
    // Stands in for a tooltip text that is not found. It is static so that the pointer handed to
    // the scene stays valid after this call.
    static const CTextBlock s_Empty;
    const CTextBlock* pTip = FRONTEND_GetTextBlock(button.pszTip);
    if (CDDSprite* pFound = scene.GetSprite(button.nSprite)) scene.NewTooltip(pFound, pTip ? pTip : &s_Empty);
    return pButton;
}

// Sprite id bases of the icons (plus the division number).
constexpr int LARGE_STARS = 22121, LARGE_CROSS = 20741, LARGE_ORDER = 22283, MORALE_FRAME = 21788, MORALE_BAR = 21686,
              HEALTH_FRAME = 21992, HEALTH_BAR = 21890, GRADE = 22094;
constexpr int SMALL_STARS = 20870, SMALL_CROSS = 21584, SMALL_ORDER = 21482;
// One base per icon of RefreshFamilyIcon: ruler, spouse, child, other relative. The large bases
// lie 27 apart and the last block ends where LARGE_ORDER begins, so ids stay distinct for division
// numbers 0 to 26 and would collide from 27 on.
constexpr int LARGE_FAMILY[4] = {22175, 22202, 22229, 22256};
constexpr int SMALL_FAMILY[4] = {21074, 21176, 21278, 21380};
// The icon index is added to these: 842 to 845 for large portraits, 846 to 849 for small ones.
constexpr int LARGE_FAMILY_SETS = 842, SMALL_FAMILY_SETS = 846;
constexpr int ICON_BAR_ROWS = 20;

// The icon of a portrait, made under it on first use; null when its image set is missing.
CDDSprite* PortraitIcon(C3DScrollScene& scene, CDDSprite& portrait, int nId, int nSet, int dx, int dy, int dLayer)
{
    // An icon that exists is returned as it is: set, offset and layer count just when it is made.
    // A caller whose picture can change must set it again itself, as the order icon does.
    if (CDDSprite* pIcon = scene.GetSprite(nId)) return pIcon;
    CDDSprite* pIcon = scene.NewSprite2(&portrait, scene.GetImageSet(nSet), nId, dx, dy, dLayer);
    if (pIcon) pIcon->AddFlags(RENDER_FLAG_SCREEN);
    return pIcon;
}

// Shown exactly when the portrait is.
void FollowPortrait(CDDSprite* pIcon, bool bPortraitShown)
{
    // Hidden equal to shown means the icon disagrees with its portrait, so SetVisible is called
    // just on a change. A null icon is skipped, which lets callers pass PortraitIcon's result
    // straight in.
    if (pIcon && pIcon->IsHidden() == bPortraitShown) pIcon->SetVisible(bPortraitShown);
}

} // namespace

// A missing scene is not treated as a failure: nothing is made and the result is still true. A
// button that could not be made leaves a null entry, which the show and hide loops skip.
bool CDDModeBattle3D::InitArmyOrderPanel(const CPt2i& origin)
{
    C3DScrollScene* pScene = GetScrollScene();
    if (pScene == nullptr) return true;
    for (const SOrderButton& button : ARMY_BUTTONS)
        m_apArmyOrderButtons[button.nSprite - FIRST_ARMY_BUTTON] = MakeOrderButton(*pScene, button, origin);
    return true;
}

// Keeps no pointers, unlike the army panel; the buttons are looked up by sprite id whenever they
// are shown or hidden.
bool CDDModeBattle3D::InitDivisionOrderPanel(const CPt2i& origin)
{
    C3DScrollScene* pScene = GetScrollScene();
    if (pScene == nullptr) return true;
    for (const SOrderButton& button : DIVISION_BUTTONS) MakeOrderButton(*pScene, button, origin);
    return true;
}

// During a replay this hides the buttons instead, so orders to the army are not offered.
void CDDModeBattle3D::ShowArmyOrderButtons()
{
    for (CDDSprite* pButton : m_apArmyOrderButtons)
        if (pButton) pButton->SetVisible(!m_BattleInfo.m_bPlayReplay);
}

void CDDModeBattle3D::HideArmyOrderButtons()
{
    for (CDDSprite* pButton : m_apArmyOrderButtons)
        if (pButton) pButton->SetVisible(false);
}

void CDDModeBattle3D::ShowDivisionOrderButtons()
{
    if (CDDScene* pScene = GetScene())
        for (int i = 0; i < DIVISION_BUTTON_COUNT; ++i)
            if (CDDSprite* pButton = pScene->GetSprite(FIRST_DIVISION_BUTTON + i)) pButton->SetVisible(true);
}

void CDDModeBattle3D::HideDivisionOrderButtons()
{
    if (CDDScene* pScene = GetScene())
        for (int i = 0; i < DIVISION_BUTTON_COUNT; ++i)
            if (CDDSprite* pButton = pScene->GetSprite(FIRST_DIVISION_BUTTON + i)) pButton->SetVisible(false);
}

// Swaps the two button sets, which share the same cells: an empty selection gives the army's
// orders, any selected division the divisions' orders. One set is hidden before the other is
// shown. Panel pages other than 0 are left alone.
void CDDModeBattle3D::UpdateOrderPanel()
{
    if (m_nPanelPage != 0) return;
    if (m_SelectedDivisions.empty()) {
        HideDivisionOrderButtons();
        ShowArmyOrderButtons();
    } else {
        HideArmyOrderButtons();
        ShowDivisionOrderButtons();
    }
}

// Gives the column of the morale bar, where a higher factor means a lower column. A limit belongs
// to the better level: 1.0 gives 3, 1.2 gives 2 and 1.4 gives 0.
int CDDModeBattle3D::GetMoraleLevel(double dMoraleFactor)
{
    if (dMoraleFactor < 1.0) return 4;
    if (dMoraleFactor < 1.2) return 3;
    if (dMoraleFactor < 1.3) return 2;
    if (dMoraleFactor < 1.4) return 1;
    return 0;
}

// Row 0 is the full bar and the last row the empty one. With 20 rows, 10 of 38 units give 19 - 5 =
// 14. More units than the maximum count as full, and a maximum of 0 gives the empty row. nUnits
// must not be negative, or the row would pass the last one.
int CDDModeBattle3D::GetStrengthRow(int nUnits, int nMaxUnits, int nRows)
{
    const double f = nMaxUnits > 0 ? std::min(1.0, double(nUnits) / double(nMaxUnits)) : 0.0;
    return (nRows - 1) - MATH_Round(f * double(nRows - 1));
}

// Runs the other way from GetStrengthRow: more hit points give a higher row. 250 points give 250 *
// 20 / 500 = 10; 500 would give 20 and is held at 19, and negative values give 0.
int CDDModeBattle3D::GetHealthRow(int nHitPoints)
{
    return std::clamp(nHitPoints * ICON_BAR_ROWS / 500, 0, ICON_BAR_ROWS - 1);
}

// Maps an order code to a picture from 0 to 7, with 4 for codes not listed. The caller adds it to
// set 254 or 262; the small sets end at 261, right before the large ones, so a picture 8 would
// show a large icon on a small portrait.
int CDDModeBattle3D::GetOrderPicture(int nOrderCode)
{
    switch (nOrderCode) {
    case 16: return 0;
    case 1: return 1;
    case 2: return 2;
    case 128: return 3;
    case 64: return 5;
    case 256: return 6;
    case ORDER_KIND_FORMATION: return 7;
    default: return 4;
    }
}

// Makes missing icons and updates the ones already there, so it can be called again and again. The
// division is found by its commander, while nDivision picks the sprite ids; both must belong to
// the same portrait. A commander who leads no division of that army changes nothing.
void CDDModeBattle3D::RefreshIconsOnPanelPortrait(CDDSprite* pPortrait, int nDivision, CPerson* pCommander,
                                                  bool bLarge, int nArmySlot, bool bShowCross)
{
    C3DScrollScene* pScene = GetScrollScene();
    if (pScene == nullptr || pPortrait == nullptr || pCommander == nullptr || !m_pBattlefield) return;
    // Keeps the number inside the id blocks, since it is added to each base below.
    if (nDivision < 0 || nDivision >= PORTRAIT_COUNT) return;
    CArmy* pArmy = m_pBattlefield->GetArmies().FindBySlot(nArmySlot);
    if (pArmy == nullptr) return;
    CDivision* pFound = nullptr;
    for (const auto& pDivision : pArmy->GetDivisions())
        if (pDivision->m_pCommander == pCommander) {
            pFound = pDivision.get();
            break;
        }
    if (pFound == nullptr) return;
    // Started after the last early return, so each start reaches its stop at the end.
    PROFILER_StartTimer("CDDMB3D::RefreshIconsOnPanelPortrait", 0);
    C3DScrollScene& scene = *pScene;
    CDDSprite& portrait = *pPortrait;
    const CDivision& division = *pFound;
    const bool bShown = !portrait.IsHidden();
    const int n = nDivision;
    const int nStars = pCommander->m_Reward.GetTitleRank();
    // Ranks 1 to 5 use rows 0 to 4 and higher ones stay on row 4. Rank 0 makes no icon, as its row
    // would be -1.
    if (nStars > 0) {
        CDDSprite* pStars = bLarge ? PortraitIcon(scene, portrait, LARGE_STARS + n, 840, 5, 53, 1)
                                   : PortraitIcon(scene, portrait, SMALL_STARS + n, 837, 1, 26, 1);
        if (pStars) pStars->SetRow(std::min(nStars, 5) - 1);
        FollowPortrait(pStars, bShown);
    }
    if (CDDSprite* pCross = bLarge ? PortraitIcon(scene, portrait, LARGE_CROSS + n, 832, 0, 0, 5)
                                   : PortraitIcon(scene, portrait, SMALL_CROSS + n, 831, 0, 0, 5)) {
        pCross->SetKeepsOwnVisibility(true);
        // The cross depends on the caller's flag as well as on the portrait, so it does not go
        // through FollowPortrait like the other icons.
        const bool bCross = bShowCross && bShown;
        if (pCross->IsHidden() == bCross) pCross->SetVisible(bCross);
    }
    const int nPicture = GetOrderPicture(division.GetOrderType());
    const int nOrderSet = (bLarge ? 262 : 254) + nPicture;
    if (CDDSprite* pOrder = bLarge ? PortraitIcon(scene, portrait, LARGE_ORDER + n, nOrderSet, 46, 46, 1)
                                   : PortraitIcon(scene, portrait, SMALL_ORDER + n, nOrderSet, 21, 20, 1)) {
        CDDImageSet* pSet = scene.GetImageSet(nOrderSet);
        // The order can change after the icon was made, and PortraitIcon then returns the sprite
        // with its old picture. The set is therefore exchanged here, when it differs.
        if (pSet && pOrder->GetImageSet() != pSet) pOrder->SetImageSet(pSet);
        FollowPortrait(pOrder, bShown);
    }
    if (bLarge) {
        FollowPortrait(PortraitIcon(scene, portrait, MORALE_FRAME + n, 833, 0, 79, 1), bShown);
        if (CDDSprite* pBar = PortraitIcon(scene, portrait, MORALE_BAR + n, 830, 2, 79, 2)) {
            const int nMax = CCastle::GetMaxDivisionSize(pCommander->m_nUnitType);
            // One bar tells two things: the column is the morale level, the row the strength
            // against the largest division size for the commander's unit type.
            pBar->SetCol(GetMoraleLevel(division.m_dMoraleFactor));
            pBar->SetRow(GetStrengthRow(division.CountUnits(false, true), nMax, ICON_BAR_ROWS));
            FollowPortrait(pBar, bShown);
        }
        FollowPortrait(PortraitIcon(scene, portrait, HEALTH_FRAME + n, 835, 0, 88, 1), bShown);
        if (CDDSprite* pHealth = PortraitIcon(scene, portrait, HEALTH_BAR + n, 834, 2, 89, 2)) {
            const CUnit* pLeader = division.GetActiveLeaderUnit();
            // Without an active leader the bar takes row 0, the same as for no hit points.
            pHealth->SetRow(pLeader ? GetHealthRow(pLeader->m_nHitPoints) : 0);
            FollowPortrait(pHealth, bShown);
        }
    }
    RefreshFamilyIcon(portrait, n, *pCommander, bLarge);
    if (bLarge && pCommander->m_nUnitType != -1 && pCommander->HasHighStanding() &&
        (pCommander->m_nNinjaSpeciality & 0x2000) == 0)
        if (CDDSprite* pGrade = PortraitIcon(scene, portrait, GRADE + n, 839, -10, -23, 1)) {
            const CPt2i cell =
                GAME_GetSkillIconCell(pCommander->m_nUnitType, pCommander->GetUnitTypeSkill(pCommander->m_nUnitType));
            pGrade->SetCol(cell.x);
            pGrade->SetRow(cell.y);
            FollowPortrait(pGrade, bShown);
        }
    PROFILER_StopTimer("CDDMB3D::RefreshIconsOnPanelPortrait");
}

// The first match decides: ruler, then the ruler's spouse, then a child, then any other family
// member. Someone outside the family gets no icon. The scene is used unchecked, so the caller must
// have made sure there is one, as RefreshIconsOnPanelPortrait does.
void CDDModeBattle3D::RefreshFamilyIcon(CDDSprite& portrait, int nDivision, CPerson& commander, bool bLarge)
{
    // A two-player battle shows no royal family.
    if (m_BattleInfo.m_nGameKind == 2) return;
    int nIcon = -1;
    if (commander.m_nJob == JOB_RULER) {
        nIcon = 0;
    } else if (const CNation* pClan = commander.GetNation();
               pClan && pClan->IsInRoyalFamily(&commander, false, true, true, true)) {
        const CPerson* pRuler = pClan->m_pRuler;
        if (pRuler && pRuler->m_nSpouseId == commander.m_nId) nIcon = 1;
        else if (pRuler && commander.IsChildOf(pRuler->m_nId)) nIcon = 2;
        else nIcon = 3;
    }
    if (nIcon < 0) return;
    C3DScrollScene& scene = *GetScrollScene();
    // For a child on the large portrait of division 3 this gives sprite 22229 + 3 = 22232 and
    // image set 842 + 2 = 844.
    const int nId = (bLarge ? LARGE_FAMILY : SMALL_FAMILY)[nIcon] + nDivision;
    const int nSet = (bLarge ? LARGE_FAMILY_SETS : SMALL_FAMILY_SETS) + nIcon;
    FollowPortrait(PortraitIcon(scene, portrait, nId, nSet, 2, 2, 1), !portrait.IsHidden());
}

// Goes over the local army's portraits, where the index is also the division id. Divisions not in
// play are skipped, and a routed one has its portrait hidden.
void CDDModeBattle3D::RefreshPanelPortraits()
{
    if (GetScrollScene() == nullptr || !m_pBattlefield || m_nLocalArmySlot < 0) return;
    CArmy* pArmy = m_pBattlefield->GetArmies().FindBySlot(m_nLocalArmySlot);
    if (pArmy == nullptr) return;
    // Makes the cross blink, one second on and one off: at 12400 ms the second is 12 and it shows,
    // at 13050 ms it is 13 and it does not.
    const bool bEvenSecond = (s_pfnMillisecondClock() / 1000) % 2 == 0;
    for (int n = 0; n < PORTRAIT_COUNT; ++n) {
        CDDSprite* pPortrait = m_apPanelPortraits[n];
        if (pPortrait == nullptr) continue;
        CDivision* pDivision = pArmy->GetDivisionById(n);
        if (pDivision == nullptr || !pDivision->m_bInPlay) continue;
        if (pDivision->m_bRouted) {
            if (!pPortrait->IsHidden()) pPortrait->SetVisible(false);
            continue;
        }
        CPerson* pCommander = pDivision->m_pCommander;
        // A dead commander gets a steady cross. For a living one it blinks while the leader has
        // fewer than 200 hit points and his battalion is engaged.
        bool bBlink = pCommander == nullptr || !pCommander->m_bAlive;
        if (!bBlink) {
            const CUnit* pLeader = pDivision->GetActiveLeaderUnit();
            bBlink = pLeader && pLeader->m_nHitPoints < 200 && pLeader->m_pBattalion && pLeader->m_pBattalion->m_bEngaged && bEvenSecond;
        }
        // The portrait was made for its commander; a division that lost him keeps the icons it had.
        if (pCommander != nullptr) RefreshIconsOnPanelPortrait(pPortrait, n, pCommander, true, m_nLocalArmySlot, bBlink);
    }
}
