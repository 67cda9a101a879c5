// CDDModeWrld: the army management panel: frame, tabs, headers, sorts, opening, closing and slide.
#include "MainCode/WorldMap/DDModeWrld.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Engine/DDImageSet.h"
#include "Engine/DDScrollScene.h"
#include "Engine/DDSprite.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/WorldMap/WrldArmyManagementTable.h"
#include "MainCode/WorldMap/WrldPanelTexts.h"
#include "System/Log.h"

using namespace WrldPanelTexts;
using namespace WrldArmyManagementTable;

namespace {

// Set numbers and picture paths go together in NewSet calls: the number names the image set, the
// path says which bitmap fills it.
constexpr int PANEL_FRAME_SET = 2826;
constexpr const char* PANEL_FRAME_PICTURE = "images\\wrld\\Wrld_icon_create_army_interface.BMP";
constexpr int TAB_SET = 2902;
constexpr const char* TAB_PICTURE = "images\\wrld\\dlgArmyManagement_tab_top.BMP";
constexpr int BACKGROUND_SET = 2901;
constexpr const char* BACKGROUND_PICTURE = "images\\wrld\\dlgArmyManagement_tab_bkgrnd.BMP";
// One text id serves all three tab titles: each title is taken back out of the scene before the
// loop makes the next one.
constexpr int TAB_TITLE_TEXT = 107;
// A label's place is an offset inside its sprite: the renderer adds the sprite's place when it draws it.
constexpr int TAB_TITLE_INSET = 5;
constexpr int HEADER_LABEL_INSET = 3;
// Subtracted from a header's sprite id to get the id of its label text, so a header with id 92100
// would use text id 67.
constexpr int HEADER_TEXT_OFFSET = 92033;
constexpr int ARROW_UP = 142181;
constexpr int ARROW_DOWN = 142182;
constexpr int HEADER_STRIP = CDDModeWrld::STATUS_AREA_ID;
// Also the y at which the panel counts as down: a frame whose top is at 768 or more lies wholly
// below the visible area.
constexpr int PANEL_SCREEN_HEIGHT = 768;
// Pixels moved per call of UpdateArmyManagementPanel; the last step of a slide may be shorter.
constexpr int PANEL_SLIDE_STEP = 30;
constexpr int OPEN_ARMY_BUTTON = 82048;
constexpr int CLOSE_ARMY_BUTTON = 82049;
constexpr int RAISE_CITY_BUTTON = 82046;
constexpr int LOWER_CITY_BUTTON = 82047;
// Indexed from 0, while m_nArmyPanelTab counts from 1: the title of tab 2 is TAB_TITLES[1].
constexpr const char* const TAB_TITLES[3] = {"LOCALTEXT_VRS_ARMY_MANAGEMENT_TAB1_TITLE",
                                             "LOCALTEXT_VRS_ARMY_MANAGEMENT_TAB2_TITLE",
                                             "LOCALTEXT_VRS_ARMY_MANAGEMENT_TAB3_TITLE"};

// An id without a sprite is skipped, so callers may name buttons that have not been built.
void ShowPanelSprite(CDDScene& scene, int nId, bool bVisible)
{
    if (CDDSprite* pSprite = scene.GetSprite(nId)) pSprite->SetVisible(bVisible);
}

// A city under manual control: its policy flags have none of the bits 1, 2 and 4.
bool IsManualControl(const CCastle* pCity) { return pCity && (pCity->m_nPolicyFlags & 0x7) == 0; }

} // namespace

// Maps a sort type to the member that holds its direction. The order of the array must match the
// case numbers in WRLD_SortPersonsByType: entry 4 is age in both. It returns a reference so that a
// header click can flip the flag in place; a type out of range gets the name column's flag.
bool& CDDModeWrld::SortFlag(int nType)
{
    bool* const flags[SORT_TYPE_COUNT] = {
        &m_bSortNameUp,      &m_bSortNoneUp,       &m_bSortJobUp,        &m_bSortBackgroundUp, &m_bSortAgeUp,
        &m_bSortPoliticalUp, &m_bSortInfluenceUp,  &m_bSortMoralsUp,     &m_bSortLoyaltyUp,    &m_bSortLocationUp,
        &m_bSortFamilyUp,    &m_bSortStatusUp,     &m_bSortKsamUp,       &m_bSortAshiUp,       &m_bSortYumiUp,
        &m_bSortRifleUp,     &m_bSortKisUp,        &m_bSortLeadershipUp, &m_bSortBraveryUp,    &m_bSortBattlesUp,
        &m_bSortFlagsUp,     &m_bSortHeadsUp,      &m_bSortSpecial1Up,   &m_bSortSpecial2Up,   &m_bSortSpecial3Up,
        &m_bSortCombatSkillUp, &m_bSortMissionSuccessUp, &m_bSortLatestMissionUp};
    return nType >= 0 && nType < SORT_TYPE_COUNT ? *flags[nType] : m_bSortNameUp;
}

// The cast only lets the const reader share SortFlag's table; nothing is written through the
// reference.
bool CDDModeWrld::GetSortFlag(int nType) const { return const_cast<CDDModeWrld*>(this)->SortFlag(nType); }

// Gives -1 for an id that is not in the header table, which the click handler uses to ignore other
// sprites.
int CDDModeWrld::GetHeaderSortType(int nHeaderId)
{
    const SHeader* pHeader = FindHeader(nHeaderId);
    return pHeader ? pHeader->nSortType : -1;
}

// The panel's layer is tied to the minimap frame's, five less than it: a minimap frame on layer 20
// puts the panel on 15. Without that frame the layer is 0.
int CDDModeWrld::GetArmyPanelLayer(const CDDScene& scene)
{
    const CDDSprite* pMiniMapFrame = scene.GetSprite(MINIMAP_FRAME_SPRITE_ID);
    return pMiniMapFrame ? pMiniMapFrame->GetLayer() - 5 : 0;
}

// Builds the panel once per scene, out of view, and leaves raising it to
// UpdateArmyManagementPanel. The tabs find the frame by its id, so the frame has to exist before
// they are built.
void CDDModeWrld::BuildArmyManagementPanel()
{
    auto* pScene = dynamic_cast<CDDScrollScene*>(WorkScene());
    // An existing frame means the panel is already built; a second pass would create the same
    // sprite ids again.
    if (!pScene || pScene->GetSprite(ARMY_PANEL_FRAME_ID)) return;
    // The start is one pixel below the screen, at 769, so the first update finds the panel at rest
    // and down, not halfway through a slide.
    CDDSprite* pFrame = pScene->NewScreenSprite2(nullptr, NewSet(PANEL_FRAME_PICTURE, PANEL_FRAME_SET, 1, 1, true),
                                                 ARMY_PANEL_FRAME_ID, 410, PANEL_SCREEN_HEIGHT + 1, GetArmyPanelLayer(*pScene));
    if (!pFrame) return;
    BuildArmyManagementTabs();
    CDDImageSet* pUp = NewSet("images\\wrld\\wld_btn_arrowUp.bmp", 2904, 1, 2, true);
    CDDImageSet* pDown = NewSet("images\\wrld\\wld_btn_arrowDown.bmp", 2905, 1, 2, true);
    const int nUpWidth = pUp ? pUp->GetCellWidth() : 0;
    // The down arrow starts where the up arrow ends: with cells 20 wide they stand at 205 and 225.
    // If the up arrow's set is missing, its width counts as 0.
    for (const auto& [nId, pSet, x] : {std::tuple{ARROW_UP, pUp, 205}, std::tuple{ARROW_DOWN, pDown, 205 + nUpWidth}})
        if (CDDSprite* pArrow = pScene->NewScreenSprite2(pFrame, pSet, nId, x, 310, 1)) {
            pArrow->SetKeepsOwnVisibility(true);
            pArrow->SetVisible(false);
        }
    BuildDivisionEditor();
    BuildCreateArmyPanel();
}

// Lays out the tabs, then the list background under them, then the column headers on that
// background. Positions come from the sizes of the sprites just made, so the order of the three
// parts matters.
void CDDModeWrld::BuildArmyManagementTabs()
{
    auto* pScene = dynamic_cast<CDDScrollScene*>(WorkScene());
    CDDSprite* pFrame = pScene ? pScene->GetSprite(ARMY_PANEL_FRAME_ID) : nullptr;
    if (!pFrame) return;
    CDDImageSet* pTabSet = NewSet(TAB_PICTURE, TAB_SET, 1, 2, true);
    int x = 11;
    int nTabHeight = 0;
    for (int i = 0; i < 3; ++i) {
        CDDSprite* pTab = pScene->NewScreenSprite2(pFrame, pTabSet, TAB_FIRST_ID + i, x, 13, 1);
        // A tab that could not be made takes no room: x stays put and the next tab moves into its
        // place.
        if (!pTab) continue;
        CLocalTextManager* pTexts = GAME_GetTextManager();
        // The title is created in the scene, then taken out and moved into the tab, which from
        // then on holds it as its label.
        pScene->NewText(TAB_TITLE_TEXT, pTexts ? pTexts->GetTextBlockByTag(TAB_TITLES[i]) : nullptr,
                        CPt2i(TAB_TITLE_INSET, TAB_TITLE_INSET));
        if (auto pTitle = pScene->DeleteText(TAB_TITLE_TEXT, false)) pTab->SetLabel(std::move(pTitle));
        // With tabs 100 wide, the three start at 11, 119 and 227.
        x += pTab->GetWidth() + 8;
        nTabHeight = pTab->GetHeight();
    }
    // The tabs sit at y 13, so adding their height puts the background right beneath them: a
    // height of 30 gives 43.
    pScene->NewScreenSprite2(pFrame, NewSet(BACKGROUND_PICTURE, BACKGROUND_SET, 1, 1, true), LIST_BACKGROUND_ID, 11,
                             nTabHeight + 13, 1);
    CDDSprite* pBackground = pScene->GetSprite(LIST_BACKGROUND_ID);
    for (size_t i = 0; i < std::size(HEADER_IMAGES); ++i) {
        char szPath[64];
        // The buffer is ample: 19 characters of prefix, at most 11 for a 32-bit number, 4 of
        // extension and the terminator make 35.
        std::snprintf(szPath, sizeof szPath, "images\\cmn\\cmn_btn_%d.bmp", HEADER_IMAGES[i]);
        NewSet(szPath, HEADER_SET_FIRST + static_cast<int>(i), 1, 2, true);
    }
    int nTab = 0;
    for (const SHeader& header : HEADERS) {
        // Each tab's headers form their own row from x 4. This relies on HEADERS being grouped by
        // tab; mixed entries would restart x midway and lay headers over one another. Starting
        // from 0 makes the first entry set x as well.
        if (header.nTab != nTab) {
            nTab = header.nTab;
            x = 4;
        }
        CDDSprite* pHeader = pScene->NewScreenSprite1(pBackground, HeaderSetId(header.nImage), header.nId, x, 8, 1);
        if (!pHeader) continue;
        pHeader->SetKeepsOwnVisibility(true);
        // The headers of all tabs share the same strip of the background, so just those of the
        // current tab may show.
        pHeader->SetVisible(header.nTab == m_nArmyPanelTab);
        x += pHeader->GetWidth();
    }
    // The labels are attached to sprites looked up by id, so this has to follow the header loop.
    AddArmyManagementHeaderLabels();
}

// Gives each built header its caption and tooltip. Both tags are a fixed prefix plus the ending
// stored in the header table, so a new column needs matching entries in the text data.
void CDDModeWrld::AddArmyManagementHeaderLabels()
{
    CDDScene* pScene = WorkScene();
    if (!pScene) return;
    CLocalTextManager* pTexts = GAME_GetTextManager();
    for (const SHeader& header : HEADERS) {
        CDDSprite* pHeader = pScene->GetSprite(header.nId);
        if (!pHeader) continue;
        const std::string label = std::string("LOCALTEXT_VRS_ARMY_MANAGEMENT_") + header.pszLabel;
        const std::string tooltip = std::string("LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_") + header.pszTooltip;
        const int nTextId = header.nId - HEADER_TEXT_OFFSET;
        pScene->NewText(nTextId, pTexts ? pTexts->GetTextBlockByTag(label.c_str()) : nullptr,
                        CPt2i(HEADER_LABEL_INSET, 0));
        // As with the tab titles, the scene holds the text just long enough to create it; the
        // header then takes it over.
        if (auto pLabel = pScene->DeleteText(nTextId, false)) pHeader->SetLabel(std::move(pLabel));
        AddTooltip(*pScene, pHeader, tooltip.c_str());
    }
}

// Brings tabs, headers and rows into line with the current tab, list order and scroll position. It
// runs after a tab change or sort, on opening with a filled list and on each step of a slide, so
// it limits its work to rows that are, or were, on the page.
void CDDModeWrld::RefreshArmyManagementPanel()
{
    CDDScene* pScene = WorkScene();
    if (!pScene) return;
    // The current tab shows column 0 of its picture, the other two column 1.
    for (int i = 0; i < 3; ++i)
        if (CDDSprite* pTab = pScene->GetSprite(TAB_FIRST_ID + i)) pTab->SetCol(i + 1 == m_nArmyPanelTab ? 0 : 1);
    ScrollArmyManagementList(m_nPersonListTop);
    for (const SHeader& header : HEADERS) ShowPanelSprite(*pScene, header.nId, header.nTab == m_nArmyPanelTab);
    if (!m_pSelectedCity) return;
    const CNation* pPlayer = m_pCampaignData ? m_pCampaignData->m_NationList.FindByID(GetPlayerNationID()) : nullptr;
    // For a city the player's nation does not know, the texts are switched by tab and the row
    // cache and the record of shown rows stay untouched.
    if (!m_pSelectedCity->IsKnownToNation(pPlayer)) {
        ShowRowTexts1(m_nArmyPanelTab == 1);
        ShowRowTexts2(m_nArmyPanelTab == 2);
        ShowRowTexts3(m_nArmyPanelTab == 3);
        return;
    }
    BuildPersonArmyLookup();
    // Each row's texts of the three tabs, its sprite and its status column, as ShowRowTexts1 to 3 and
    // UpdateRowStatus give them; rows that were hidden and stay out of the page are left as they are.
    const SHeader* pStatus = FindStatusHeader(m_nArmyPanelTab);
    const CDDSprite* pStatusHeader = pStatus ? pScene->GetSprite(pStatus->nId) : nullptr;
    const int nStatusX = pStatusHeader ? pStatusHeader->GetX() : 0;
    const int nCountSlot = COUNT_SLOT_OF_TAB[m_nArmyPanelTab - 1];
    // nEnd is one past the last shown position and is cut at the list's end: with 12 rows, top 8
    // and a page of 10 it is 12, so positions 8 to 11 show.
    const int nEnd = std::min(static_cast<int>(m_PanelRows.size()), m_nPersonListTop + ARMY_PANEL_VISIBLE_ROWS);
    // With no record of what is on screen, each row has to be set once, shown or hidden.
    // m_PositionOfRow turns a row's index in the cache into its place in the sorted list.
    if (!m_bShownRowsKnown) {
        for (size_t i = 0; i < m_PanelRows.size(); ++i) {
            const int nPos = m_PositionOfRow[i];
            RefreshRow(m_PanelRows[i], nPos >= m_nPersonListTop && nPos < nEnd, nStatusX, nCountSlot);
        }
    } else {
        // Otherwise rows that were shown and have left the page are hidden first, then the page
        // itself is refreshed.
        for (CPerson* pPerson : m_ShownRowPersons) {
            const int nIndex = m_RowOfPerson[pPerson->m_nId];
            // A remembered person may no longer have a row, or the index may now belong to
            // somebody else; comparing the pointer keeps a stranger's row from being hidden.
            if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_PanelRows.size() || m_PanelRows[nIndex].pPerson != pPerson)
                continue;
            const int nPos = m_PositionOfRow[nIndex];
            if (nPos < m_nPersonListTop || nPos >= nEnd) RefreshRow(m_PanelRows[nIndex], false, nStatusX, nCountSlot);
        }
        // A negative top would ask RowAt for positions before the list, so the walk starts at 0 at
        // the earliest.
        for (int nPos = std::max(m_nPersonListTop, 0); nPos < nEnd; ++nPos)
            RefreshRow(RowAt(nPos), true, nStatusX, nCountSlot);
    }
    // Persons are remembered, not positions, because a sort changes the positions between two
    // refreshes while the person still leads to his row.
    m_ShownRowPersons.clear();
    for (int nPos = std::max(m_nPersonListTop, 0); nPos < nEnd; ++nPos) m_ShownRowPersons.push_back(RowAt(nPos).pPerson);
    m_bShownRowsKnown = true;
}

// Sets one row completely. The texts of the three tabs lie one after another in apTexts, so nSlot
// runs on across tabs: if tab 1 had 8 texts, tab 2 would begin at slot 8.
void CDDModeWrld::RefreshRow(SPanelRow& row, bool bVisible, int nStatusX, int nCountSlot)
{
    for (int nSlot = 0, t = 1; t <= 3; ++t)
        for (int k = 0; k < ROW_TEXTS_OF_TAB[t - 1]; ++k, ++nSlot) {
            CTextBlock* pText = row.apTexts[nSlot];
            // Status counts are left out here; the later loop hides those of the other tabs and
            // ApplyRowStatus receives the current one.
            if (!pText || COUNT_SLOT_OF_TAB[t - 1] == nSlot) continue;
            if (bVisible && t == m_nArmyPanelTab)
                pText->RemoveFlags(RENDER_FLAG_HIDDEN);
            else
                pText->AddFlags(RENDER_FLAG_HIDDEN);
        }
    for (CDDSprite* pSpecial : row.apSpecials)
        if (pSpecial) pSpecial->SetVisible(bVisible && m_nArmyPanelTab == 3);
    // The other tabs' status counts show nothing.
    for (int t = 1; t <= 3; ++t) {
        const int nSlot = COUNT_SLOT_OF_TAB[t - 1];
        if (nSlot != nCountSlot && row.apTexts[nSlot]) row.apTexts[nSlot]->AddFlags(RENDER_FLAG_HIDDEN);
    }
    if (row.pRow) row.pRow->SetVisible(bVisible);
    ApplyRowStatus(*row.pPerson, row.apStatusIcons, nCountSlot >= 0 ? row.apTexts[nCountSlot] : nullptr, nStatusX,
                   row.pRow ? row.pRow->GetY() : 0, bVisible);
}

// Goes round from 3 to 1. The tab must stay within 1 to 3, because RefreshArmyManagementPanel uses
// it minus one as an array index.
void CDDModeWrld::NextArmyPanelTab()
{
    m_nArmyPanelTab = m_nArmyPanelTab >= 3 ? 1 : m_nArmyPanelTab + 1;
    RefreshArmyManagementPanel();
}

// The same round the other way, from 1 to 3.
void CDDModeWrld::PreviousArmyPanelTab()
{
    m_nArmyPanelTab = m_nArmyPanelTab <= 1 ? 3 : m_nArmyPanelTab - 1;
    RefreshArmyManagementPanel();
}

// Turns a click on a column header into a sort, reversing that column's direction each time. Each
// column keeps its own flag, so sorting by another one in between does not change it.
void CDDModeWrld::OnArmyManagementHeaderClick(const CPt2i& pt)
{
    auto* pScene = dynamic_cast<CDDScrollScene*>(WorkScene());
    CDDSprite* pSprite = pScene ? pScene->GetSpriteAtPoint(pt, true) : nullptr;
    // An empty list returns before the flag is flipped, so a click with nothing to sort does not
    // reverse the column.
    if (!pSprite || pSprite->GetCol() != 1 || m_PersonList.empty()) return;
    const int nType = GetHeaderSortType(pSprite->GetID());
    if (nType < 0) return;
    // The flip comes before the sort, which reads the flag: a column whose flag was false is now
    // sorted as up.
    SortFlag(nType) = !SortFlag(nType);
    // The wait cursor lasts until this object goes out of scope, so it covers both the sort and
    // the refresh.
    const CWaitCursor wait;
    SortArmyManagementList(nType);
}

// Sorts the given list in place by one column. The case numbers are the sort types of the header
// table and of SortFlag, so the three must change together. pRuler matters just for type 10 and
// nYear just for type 4 downwards; an unknown type leaves the order as it was.
void WRLD_SortPersonsByType(CPersonList& list, int nType, bool bUp, const CPerson* pRuler, int nYear)
{
    switch (nType) {
    case 0: bUp ? list.SortByNameAscending() : list.SortByNameDescending(); break;
    case 2: bUp ? list.SortByJobAscending() : list.SortByJobDescending(); break;
    case 3: bUp ? list.SortByBackgroundAscending() : list.SortByBackgroundDescending(); break;
    case 4: bUp ? list.SortByAgeAscending() : list.SortByAgeDescending(nYear); break;
    case 5: bUp ? list.SortByPoliticalSkillAscending() : list.SortByPoliticalSkillDescending(); break;
    // The one column whose first click lists the highest first.
    case 6: bUp ? list.SortByPopularityDescending() : list.SortByPopularityAscending(); break;
    case 7: bUp ? list.SortByMoralsAscending() : list.SortByMoralsDescending(); break;
    case 8: bUp ? list.SortByLoyaltyAscending(true) : list.SortByLoyaltyDescending(true); break;
    case 9: bUp ? list.SortByLocationAscending(false) : list.SortByLocationDescending(false); break;
    // Family order is measured against the ruler passed in, and the direction goes along as an
    // argument instead of choosing between two methods.
    case 10: list.SortByFamily(pRuler, bUp); break;
    case 11: bUp ? list.SortByStatusAscending() : list.SortByStatusDescending(); break;
    case 12: bUp ? list.SortByKsamSkillAscending() : list.SortByKsamSkillDescending(); break;
    case 13: bUp ? list.SortByAshiSkillAscending() : list.SortByAshiSkillDescending(); break;
    case 14: bUp ? list.SortByYumiSkillAscending() : list.SortByYumiSkillDescending(); break;
    case 15: bUp ? list.SortByRifleSkillAscending() : list.SortByRifleSkillDescending(); break;
    case 16: bUp ? list.SortByKisSkillAscending() : list.SortByKisSkillDescending(); break;
    case 17: bUp ? list.SortByLeadershipAscending() : list.SortByLeadershipDescending(); break;
    case 18: bUp ? list.SortByBraveryAscending() : list.SortByBraveryDescending(); break;
    case 19: bUp ? list.SortByBattlesAscending() : list.SortByBattlesDescending(); break;
    case 20: bUp ? list.SortByFlagsAscending() : list.SortByFlagsDescending(); break;
    case 21: bUp ? list.SortByHeadsAscending() : list.SortByHeadsDescending(); break;
    // For the ability columns, up means that those who have the abilities come first, not that the
    // smallest count does.
    case 22: bUp ? list.SortWithSpecialAbilitiesFirst() : list.SortWithoutSpecialAbilitiesFirst(); break;
    case 23: bUp ? list.SortWithTwoSpecialAbilitiesFirst() : list.SortWithTwoSpecialAbilitiesLast(); break;
    // Three or more first; the other direction is type 23's own (exactly two last): the column has no
    // three-last order of its own.
    case 24: bUp ? list.SortWithThreeSpecialAbilitiesFirst() : list.SortWithTwoSpecialAbilitiesLast(); break;
    case 25: bUp ? list.SortByCombatSkillAscending() : list.SortByCombatSkillDescending(); break;
    case 26: bUp ? list.SortByMissionSuccessAscending() : list.SortByMissionSuccessDescending(); break;
    case 27: bUp ? list.SortByLatestMissionAscending() : list.SortByLatestMissionDescending(); break;
    default: break; // type 1 keeps the list's order
    }
}

// Sorts in the column's present direction without flipping it, so it can also be called to restore
// an order. The row cache has to be reordered before the refresh, which finds rows by their place
// in the list.
void CDDModeWrld::SortArmyManagementList(int nType)
{
    if (nType < 0 || nType >= SORT_TYPE_COUNT) nType = 0;
    WRLD_SortPersonsByType(m_PersonList, nType, GetSortFlag(nType), GetPlayerRuler(), GetCurrentDate().GetYear());
    m_nPersonSortType = nType;
    ReorderRowCache();
    RefreshArmyManagementPanel();
}

// Starts the opening, or asks for it. Nothing moves here: the open flag is set, and
// UpdateArmyManagementPanel then sees a frame below its target and raises it. The settings after
// the branch are made even when the panel cannot open now.
void CDDModeWrld::OpenArmyManagementPanel()
{
    if (!m_bCityPanelSliding && !m_bArmyPanelSliding && !m_bArmyPanelOpen && m_pSelectedCity) {
        if (m_bCityPanelOpen) {
            // The two panels are not up together. The city panel is sent down first and this flag
            // keeps the wish to open the army panel, the counterpart of m_bCityPanelPending in
            // ArmyPanelDown.
            m_bArmyPanelPending = true;
            CloseCityPanel();
        } else {
            m_nArmyPanelToggleTime = static_cast<uint32_t>(m_nLogicalTime);
            m_bArmyPanelOpen = true;
            m_bCityPanelOpen = false;
            FillArmyManagementList(m_pSelectedCity);
            const CNation* pPlayer =
                m_pCampaignData ? m_pCampaignData->m_NationList.FindByID(GetPlayerNationID()) : nullptr;
            if (m_pSelectedCity->IsKnownToNation(pPlayer)) ShowCityArmyIcons(m_pSelectedCity, true);
            // Hidden for the length of the slide; the update decides about showing it once the
            // frame has arrived.
            if (CDDScene* pScene = WorkScene()) ShowPanelSprite(*pScene, CLOSE_ARMY_BUTTON, false);
            if (m_bPersonListFilled) RefreshArmyManagementPanel();
        }
    }
    m_bCityPanelDirty = true;
    m_nPanelPersonCount = CountOfficeCandidates(m_pSelectedCity);
    // Each call begins without a marshal, -1 standing for none, and outside army creation.
    m_nMarshalId = -1;
    m_bEditingCityArmy = false;
    SetCreateArmyMode(false);
}

// Starts the downward slide if the panel is open and at rest, then shows the selected city's
// status again. That second part runs whether or not a slide was started.
void CDDModeWrld::CloseArmyManagementPanel()
{
    if (m_bArmyPanelOpen && !m_bArmyPanelSliding && !m_bCityPanelSliding && m_pSelectedCity) {
        m_nArmyPanelToggleTime = static_cast<uint32_t>(m_nLogicalTime);
        m_bArmyPanelOpen = false;
        m_bCityPanelOpen = false;
        if (CDDScene* pScene = WorkScene()) ShowPanelSprite(*pScene, OPEN_ARMY_BUTTON, false);
    }
    CCastle* pCity = m_pSelectedCity;
    m_bCityArmyChosen = false;
    if (!pCity) return;
    const CNation* pPlayer = m_pCampaignData ? m_pCampaignData->m_NationList.FindByID(GetPlayerNationID()) : nullptr;
    // Three cases: the player's own city under manual control, another city his nation knows, and
    // an unknown one. Only the first sets m_bPlayerCitySelected, which the update needs before it
    // offers the open button again.
    if (!pCity->m_bFlagB && pCity->m_nNationId == GetPlayerNationID() && IsManualControl(pCity)) {
        ShowCityStatus(pCity);
        m_bPlayerCitySelected = true;
    } else if (pCity->IsKnownToNation(pPlayer)) {
        ShowCityStatus(pCity);
        m_bPlayerCitySelected = false;
    } else {
        ShowUnscoutedCityStatus(pCity);
        m_bPlayerCitySelected = false;
    }
}

// The sliding flags are needed too: a closing panel has already cleared its open flag while it is
// still moving.
bool CDDModeWrld::IsNoPanelActive() const
{
    return !m_bArmyPanelOpen && !m_bCityPanelOpen && !m_bArmyPanelSliding && !m_bCityPanelSliding;
}

bool CDDModeWrld::IsCityPanelActive() const
{
    return m_bCityPanelOpen && !m_bArmyPanelSliding && !m_bCityPanelSliding;
}

// True only once the panel has arrived: during the rise m_bArmyPanelOpen is set, but the sliding
// flag keeps this false.
bool CDDModeWrld::IsArmyPanelActive() const
{
    return m_bArmyPanelOpen && !m_bArmyPanelSliding && !m_bCityPanelSliding;
}

// Does one step per call. The open flag and the frame's y select one of three states: resting
// below, resting on top, or sliding. Open and close just set the flag; this method does the moving
// and, on arrival, sets the buttons and clears the sliding flag.
void CDDModeWrld::UpdateArmyManagementPanel()
{
    CDDScene* pScene = WorkScene();
    CDDSprite* pFrame = pScene ? pScene->GetSprite(ARMY_PANEL_FRAME_ID) : nullptr;
    if (!pFrame) return;
    const int y = pFrame->GetY();
    // The raised position puts the frame's lower edge on the bottom of the screen: a height of 400
    // gives 368.
    const int nUp = PANEL_SCREEN_HEIGHT - pFrame->GetHeight();
    // IsManualControl is false for a null city, so it must stand before the access to m_nNationId.
    const bool bManaged = m_bPlayerCitySelected && IsManualControl(m_pSelectedCity) &&
                          m_pSelectedCity->m_nNationId == GetPlayerNationID();
    // Holds on every call while the panel rests below, so ArmyPanelDown has to bear being
    // repeated.
    if (!m_bArmyPanelOpen && y > PANEL_SCREEN_HEIGHT - 1) {
        ArmyPanelDown(*pScene, bManaged);
        return;
    }
    if (m_bArmyPanelOpen && y <= nUp) {
        ShowPanelSprite(*pScene, LOWER_CITY_BUTTON, false);
        ShowPanelSprite(*pScene, RAISE_CITY_BUTTON, true);
        ShowPanelSprite(*pScene, CLOSE_ARMY_BUTTON, m_bPlayerCitySelected && IsManualControl(m_pSelectedCity));
        ShowPanelSprite(*pScene, OPEN_ARMY_BUTTON, false);
        m_bArmyPanelSliding = false;
        return;
    }
    // Until this is cleared at either end, open and close requests do not start another slide.
    m_bArmyPanelSliding = true;
    // The division editor follows the first person chosen for the new army; -1 stands for nobody
    // chosen.
    const int nFirstId = m_pNewArmyPersonIds->empty() ? -1 : m_pNewArmyPersonIds->front();
    CPerson* pFirst = nFirstId >= 0 && m_pCampaignData ? m_pCampaignData->m_PersonList.FindById(nFirstId) : nullptr;
    // The editor already showing him stays as it is: its texts are not written anew every frame.
    if (!pFirst || pFirst != m_pDivisionPerson) ShowDivisionEditor(pFirst);
    // Catches up when the list is not filled while the panel is moving, but just for a city the
    // player's nation knows.
    if (!m_bPersonListFilled && m_pSelectedCity) {
        const CNation* pPlayer =
            m_pCampaignData ? m_pCampaignData->m_NationList.FindByID(GetPlayerNationID()) : nullptr;
        if (m_pSelectedCity->IsKnownToNation(pPlayer)) {
            FillArmyManagementList(m_pSelectedCity);
            ShowCityArmyIcons(m_pSelectedCity, true);
        }
    }
    RefreshArmyManagementPanel();
    const int nTarget = m_bArmyPanelOpen ? nUp : PANEL_SCREEN_HEIGHT;
    // Clamping stops the frame exactly on its target. Rising from 769 to 368, thirteen steps of 30
    // reach 379 and the fourteenth moves only 11; the next call finds y at the target and ends the
    // slide.
    const int nNext = nTarget < y ? std::max(y - PANEL_SLIDE_STEP, nTarget) : std::min(y + PANEL_SLIDE_STEP, nTarget);
    // The texts follow the frame by its own step, so that a step cut short at the target keeps them on their rows.
    MoveRowTexts(nNext - y);
    pFrame->SetY(nNext);
    // The strip rides on the frame with its lower edge at the frame's top: a frame at 500 and a
    // strip 40 high give 460.
    if (CDDSprite* pStrip = pScene->GetSprite(HEADER_STRIP)) pStrip->SetY(nNext - pStrip->GetHeight());
}

// Keeps the resting state below the screen: sets the buttons, starts a waiting city panel and ends
// any army composition. Since it is repeated while the panel is down, one-time work depends on
// flags that are cleared here.
void CDDModeWrld::ArmyPanelDown(CDDScene& scene, bool bManaged)
{
    ShowPanelSprite(scene, OPEN_ARMY_BUTTON, bManaged);
    ShowPanelSprite(scene, CLOSE_ARMY_BUTTON, false);
    const CDDSprite* pCityPanel = scene.GetSprite(MANAGEMENT_PANEL_ID);
    // A waiting city panel is started only when its own sprite is absent or fully below the
    // screen; otherwise a later call tries again.
    if (m_bCityPanelPending && (!pCityPanel || pCityPanel->GetY() > PANEL_SCREEN_HEIGHT - 1)) {
        m_bCityPanelDirty = false;
        ClearCityManagementLabels();
        ClearCityManagementValues();
        m_nCityPanelToggleTime = static_cast<uint32_t>(m_nLogicalTime);
        m_bCityPanelOpen = true;
        ShowPanelSprite(scene, RAISE_CITY_BUTTON, false);
        ShowPanelSprite(scene, LOWER_CITY_BUTTON, true);
        // Clearing the request keeps the next call from building the city panel again.
        m_bCityPanelPending = false;
        BuildCityManagementPanel(m_pSelectedCity);
    }
    m_bArmyPanelSliding = false;
    ShowNewArmyPortraits(false);
    // A composition left without OK or cancel gives back what it took.
    if (IsCompositionStartKept()) RestoreCompositionStart();
    if (m_bPersonListFilled) ResetDivisionEditor();
    m_bCreateArmyMode = false;
    if (CDDSprite* pCreate = scene.GetSprite(CREATE_ARMY_PANEL_ID)) pCreate->SetCol(0);
}

// Null when there is no campaign, when the player's nation is not found, or when that nation has
// no ruler.
CPerson* CDDModeWrld::GetPlayerRuler() const
{
    const CNation* pPlayer = m_pCampaignData ? m_pCampaignData->m_NationList.FindByID(GetPlayerNationID()) : nullptr;
    return pPlayer ? pPlayer->m_pRuler : nullptr;
}
