// CDDModeWrld: the army management list's rows: filling, values of the three tabs, status, scrolling.
#include "MainCode/WorldMap/DDModeWrld.h"

#include <cstdio>
#include <string>

#include "Engine/DDImageSet.h"
#include "Engine/DDScrollScene.h"
#include "Engine/DDSprite.h"
#include "Fonts/FontManager.h"
#include "Fonts/GameFont.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Shell/TextFit.h"
#include "MainCode/Shell/TextIds.h"
#include "MainCode/WorldMap/WrldArmyManagementTable.h"
#include "MainCode/WorldMap/WrldPanelTexts.h"
#include "Math/MathUtil.h"
#include "System/Log.h"

using namespace WrldPanelTexts;
using namespace WrldArmyManagementTable;

namespace {

// Fills the army management list with a city's residents who can hold office, one row sprite per
// person, and keeps the texts and icons of three tabs in step with it. FillArmyManagementList
// sorts the people, records which army lists whom, builds the rows, caches pointers to their
// sprites and texts, then scrolls to the top. Scrolling, showing and re-sorting work on that
// cache, so it has to be rebuilt after texts are made or deleted. Sprite and text ids are a fixed
// base plus the person id, which is how a later call finds them again.
constexpr int ROW_PORTRAIT_BASE = 142183;
constexpr int ROW_SET = 2903;
constexpr float UNAVAILABLE_ZOOM = 0.72f;
// Away, available, in an army.
constexpr int STATUS_ICON_BASES[3] = {492190, 542191, 592192};
// Parallel to STATUS_ICON_BASES: the index that ApplyRowStatus picks stands for the same status in
// both arrays.
constexpr int STATUS_ICON_SETS[3] = {152910, 152911, 152912};
constexpr int SPECIAL_BASES[3] = {642193, 692194, 742195};
constexpr int SPECIAL_X[3] = {395, 434, 474};
// Each flag pairs with the SPECIAL_SETS entry at the same index, while SPECIAL_BASES and SPECIAL_X
// go by display slot. The order here is also the display order when a person has several
// abilities.
constexpr int SPECIAL_FLAGS[6] = {0x8, 0x80, 0x100, 0x4000000, 0x20000000, 0x40000000};
constexpr int SPECIAL_SETS[6] = {152913, 152914, 152915, 152916, 152917, 152918};

// The upper bound is inclusive, matching the lookup tables of MAX_PERSON_ID + 1 entries, so an id
// that passes is a valid index once they are allocated.
bool IsRowPersonId(int nId) { return nId >= 0 && nId <= CDDModeWrld::MAX_PERSON_ID; }

// Falls back to 20 when the row picture is absent or has no cell height, so that rows do not land
// on top of one another.
int RowHeight(const CDDScene& scene)
{
    const CDDImageSet* pSet = scene.GetImageSet(ROW_SET);
    return pSet && pSet->GetCellHeight() > 0 ? pSet->GetCellHeight() : 20;
}

std::u16string NumberValue(int nValue) { return NumberText("%d", nValue); }

// A value cut to its column stays on one line: a wrapped one would run over the rows below.
int OneLineHeight(int nFont)
{
    const CGameFont* pFont = g_FontManager.GetFont(nFont);
    return pFont ? static_cast<int>(pFont->GetLineHeight()) : -1;
}

} // namespace

CDDSprite* CDDModeWrld::GetListBackground() const
{
    CDDScene* pScene = WorkScene();
    return pScene ? pScene->GetSprite(LIST_BACKGROUND_ID) : nullptr;
}

// True exactly when ApplyRowStatus would pick the available icon, so the two tests must change
// together. Being listed in an army rules a person out, as does an inactive state of 1 or more
// from age 15 on: at state 2 a person of 14 passes and one of 15 does not. The last test catches
// someone whose m_nWorldArmyId names an existing army that does not list him.
bool CDDModeWrld::IsPersonAvailable(const CPerson& person) const
{
    const int nListing = FindListingArmy(person.m_nId);
    if (nListing >= 0) return false;
    if (person.m_nInactiveState >= 1 && person.GetAge(GetCurrentDate().GetYear()) >= 15) return false;
    return !(person.m_nWorldArmyId >= 0 && ArmyExists(person.m_nWorldArmyId) && nListing != person.m_nWorldArmyId);
}

// Records the army list in two tables indexed by id, so the status of many rows costs one pass
// over the armies. The tables do not follow later changes: once armies or their members change,
// this has to run again before FindListingArmy or ArmyExists gives current answers.
void CDDModeWrld::BuildPersonArmyLookup()
{
    ++m_nRowStatusLookups;
    if (m_PersonArmyLookup.empty()) m_PersonArmyLookup.assign(MAX_PERSON_ID + 1, -1);
    if (m_ArmyExistsLookup.empty()) m_ArmyExistsLookup.assign(MAX_ARMY_ID + 1, 0);
    // Resets just the entries written last time, using the ids noted then, instead of clearing the
    // whole tables. It comes before the campaign check, so without campaign data the tables read
    // as no armies.
    for (int nId : m_LookupPersonIds) m_PersonArmyLookup[nId] = -1;
    for (int nId : m_LookupArmyIds) m_ArmyExistsLookup[nId] = 0;
    m_LookupPersonIds.clear();
    m_LookupArmyIds.clear();
    if (!m_pCampaignData) return;
    for (const CWorldArmy* pArmy : m_pCampaignData->m_ArmyList) {
        if (!pArmy) continue;
        if (pArmy->m_nId >= 0 && pArmy->m_nId <= MAX_ARMY_ID) {
            m_ArmyExistsLookup[pArmy->m_nId] = 1;
            m_LookupArmyIds.push_back(pArmy->m_nId);
        }
        // The first army in list order that names a person keeps him. If army 3 comes before army
        // 8 and both list person 40, his entry stays 3.
        for (const CPerson* pPerson : pArmy->m_Persons)
            if (pPerson && IsRowPersonId(pPerson->m_nId) && m_PersonArmyLookup[pPerson->m_nId] < 0) {
                m_PersonArmyLookup[pPerson->m_nId] = pArmy->m_nId;
                m_LookupPersonIds.push_back(pPerson->m_nId);
            }
    }
}

// Once the table is built, its -1 is the final answer. The army list itself is searched while the
// table is still empty, or for an id outside it.
int CDDModeWrld::FindListingArmy(int nPersonId) const
{
    if (IsRowPersonId(nPersonId) && static_cast<size_t>(nPersonId) < m_PersonArmyLookup.size())
        return m_PersonArmyLookup[nPersonId];
    const CWorldArmy* pArmy = m_pCampaignData ? m_pCampaignData->m_ArmyList.FindByPerson(nPersonId) : nullptr;
    return pArmy ? pArmy->m_nId : -1;
}

bool CDDModeWrld::ArmyExists(int nArmyId) const
{
    if (nArmyId >= 0 && static_cast<size_t>(nArmyId) < m_ArmyExistsLookup.size()) return m_ArmyExistsLookup[nArmyId];
    return m_pCampaignData && m_pCampaignData->m_ArmyList.FindByID(nArmyId);
}

void CDDModeWrld::FillArmyManagementList(CCastle* pCity)
{
    auto* pScene = dynamic_cast<CDDScrollScene*>(WorkScene());
    m_PersonList.Clear(false);
    m_PanelRows.clear();
    m_RowOrder.clear();
    m_PositionOfRow.clear();
    if (pCity)
        for (CPerson* pPerson : pCity->m_Residents)
            if (pPerson && pPerson->CanHoldOffice()) m_PersonList.Add(pPerson);
    m_PersonList.SortByJobDescending();
    m_nPersonSortType = 2;
    m_bSortJobUp = true;
    CDDSprite* pBackground = GetListBackground();
    if (pScene) {
        const bool bArrows = m_PersonList.size() > ARMY_PANEL_VISIBLE_ROWS;
        for (int nId : {142181, 142182})
            if (CDDSprite* pArrow = pScene->GetSprite(nId)) pArrow->SetVisible(bArrows);
    }
    // Has to precede the rows, because IsPersonAvailable reads these tables for each of them.
    BuildPersonArmyLookup();
    int nIndex = 0;
    for (CPerson* pPerson : m_PersonList) {
        if (!pScene || !pBackground) break;
        // Such a person stays in m_PersonList but gets no row, and nIndex does not advance, so the
        // next person takes the place without a gap. RebuildRowCache skips the same ids.
        if (!IsRowPersonId(pPerson->m_nId)) {
            LOG_Write(LOG_LEVEL_WARNING, "World map: person id %d out of range, no army list row\n", pPerson->m_nId);
            continue;
        }
        const int nRowId = pPerson->m_nId + ARMY_PANEL_ROW_BASE;
        CDDSprite* pRow = pScene->GetSprite(nRowId);
        if (!pRow) {
            // The offsets match those of ScrollArmyManagementList: at a height of 20 the first
            // three rows sit 28, 48 and 68 below the background's top. A row found by its id keeps
            // its old place until that scroll moves it.
            pRow = pScene->NewScreenSprite1(pBackground, ROW_SET, nRowId, 4, 28 + nIndex * RowHeight(*pScene), 1);
            if (!pRow) continue;
            pRow->SetKeepsOwnVisibility(true);
        }
        if (nIndex >= ARMY_PANEL_VISIBLE_ROWS) pRow->SetVisible(false);
        const bool bAvailable = IsPersonAvailable(*pPerson);
        pRow->SetDisabled(!bAvailable);
        pRow->SetZoom(bAvailable ? 1.0f : UNAVAILABLE_ZOOM);
        BuildRowTab1(pCity, pPerson, pRow->GetY());
        BuildRowTab2(pCity, pPerson, pRow->GetY());
        BuildRowTab3(pCity, pPerson, pRow->GetY());
        ++nIndex;
    }
    m_bPersonListFilled = true;
    m_nPersonListTop = 0;
    // The cache holds pointers found by id, so it is built after the rows and texts exist and
    // before the scroll, which moves the rows through it.
    RebuildRowCache();
    ScrollArmyManagementList(0);
}

void CDDModeWrld::BuildRowTab1(CCastle* pCity, CPerson* pPerson, int nRowY) { BuildRowTab(1, pCity, pPerson, nRowY); }
void CDDModeWrld::BuildRowTab2(CCastle* pCity, CPerson* pPerson, int nRowY) { BuildRowTab(2, pCity, pPerson, nRowY); }
void CDDModeWrld::BuildRowTab3(CCastle* pCity, CPerson* pPerson, int nRowY) { BuildRowTab(3, pCity, pPerson, nRowY); }

// Driven by HEADERS: a column's value goes into a text whose id is the person id plus the column's
// base, at the header's x and the row's y. For person 7, tab 1's age is text 100151. An existing
// text is refilled and moved, so a repeated call makes no duplicates. The texts are left hidden;
// ShowRowTexts reveals them.
void CDDModeWrld::BuildRowTab(int nTab, CCastle*, CPerson* pPerson, int nRowY)
{
    auto* pScene = dynamic_cast<CDDScrollScene*>(WorkScene());
    CDDSprite* pRow = pScene && pPerson ? pScene->GetSprite(pPerson->m_nId + ARMY_PANEL_ROW_BASE) : nullptr;
    if (!pRow) return;
    const int P = pPerson->m_nId;
    // The portrait's id does not depend on the tab, so the three tabs share one sprite. Its width
    // shifts the name: with the header at x 100 and a portrait 20 wide, the name starts at 125.
    CDDSprite* pPortrait = pScene->GetSprite(P + ROW_PORTRAIT_BASE);
    if (!pPortrait) {
        pPortrait = pScene->NewScreenSprite1(pRow, GetTinyPortraitSet(pPerson), P + ROW_PORTRAIT_BASE, 0, 0, 1);
        if (pPortrait) pPortrait->SetVisible(false);
    }
    const int nPortraitWidth = pPortrait ? pPortrait->GetWidth() : 0;
    const int nYear = GetCurrentDate().GetYear();
    const CPerson* pRuler = GetPlayerRuler();
    CLocalTextManager* pTexts = GAME_GetTextManager();
    for (const SHeader& header : HEADERS) {
        if (header.nTab != nTab) continue;
        const CDDSprite* pHeader = pScene->GetSprite(header.nId);
        const int x = pHeader ? pHeader->GetX() : pRow->GetX();
        std::u16string value;
        bool bFit = false;
        switch (header.column) {
        case COLUMN_NAME: value = pPerson->GetDisplayName(); break;
        case COLUMN_JOB:
            if (pTexts) value = BlockText(pTexts->GetTextBlock(GAME_GetJobTextIndex(*pPerson, m_pCampaignData.get())));
            bFit = true;
            break;
        case COLUMN_LOCATION:
            if (const CCastle* pHome = pPerson->GetCastle()) value = CityName(*pHome);
            bFit = true;
            break;
        case COLUMN_LOYALTY: value = pPerson->IsRuler() ? std::u16string(2, u'-') : NumberValue(pPerson->m_nLoyalty); break;
        case COLUMN_FAMILY:
            if (pRuler && (pPerson == pRuler || pPerson->IsCloseRelativeOf(pRuler))) value.push_back(u'X');
            break;
        case COLUMN_NUMBER: {
            const CReward& reward = pPerson->m_Reward;
            const CAbilityTable& skills = pPerson->m_Abilities;
            // Indexed by EValue, so the order must match that enum: VALUE_AGE is 1 and picks the
            // age, VALUE_HEADS is 14 and picks the last entry. Battles are won plus lost, so 3 and
            // 2 show as 5.
            const int values[] = {0,
                                  pPerson->GetAge(nYear),
                                  pPerson->m_nPoliticalSkill,
                                  pPerson->GetPopularity(),
                                  pPerson->m_nMorals,
                                  skills.m_nAshigaruSkill,
                                  skills.m_nSamuraiSkill,
                                  skills.m_nArcherSkill,
                                  skills.m_nCavalrySkill,
                                  skills.m_nRifleSkill,
                                  pPerson->m_nLeadership,
                                  reward.GetValue(),
                                  reward.GetBattlesWon() + reward.GetBattlesLost(),
                                  reward.GetFlagCount(),
                                  reward.GetDeed(12) + reward.GetDeed(13)};
            value = NumberValue(values[header.nValue]);
            break;
        }
        // No value text is made for these columns: the special icons follow after the loop, and
        // BuildRowStatus makes the status count.
        case COLUMN_STATUS:
        case COLUMN_SPECIAL: continue;
        }
        const int nTextId = P + header.nTextBase;
        const int nX = header.column == COLUMN_NAME ? nPortraitWidth + x + 5 : x;
        CTextBlock* pText = pScene->GetText(nTextId);
        if (!pText) pText = pScene->NewText(nTextId, header.nFont, u"", CPt2i(nX, nRowY));
        if (!pText) continue;
        // The full value is set again before the fit below, so the fit starts from uncut text even
        // when an earlier build shortened it.
        pText->SetText(value.c_str());
        pText->SetPosition(nX, nRowY);
        pText->SetLayer(pRow->GetLayer() + 1);
        pText->AddFlags(RENDER_FLAG_HIDDEN | RENDER_FLAG_SCREEN);
        if (bFit && pHeader) GAME_FitTextWithEllipsis(*pText, pHeader->GetWidth(), OneLineHeight(header.nFont), 3);
    }
    if (nTab == 3) {
        // Abilities fill the slots from the left in table order, and a fourth is dropped. Flags
        // 0x108 put set 152913 at x 395 and set 152915 at x 434.
        int nSlot = 0;
        const int nFlags = pPerson->GetSpecialAbilityFlags();
        for (int i = 0; i < 6 && nSlot < 3; ++i) {
            if (!(nFlags & SPECIAL_FLAGS[i])) continue;
            const int nId = P + SPECIAL_BASES[nSlot];
            CDDSprite* pIcon = pScene->GetSprite(nId);
            if (!pIcon) pIcon = pScene->NewScreenSprite1(pRow, SPECIAL_SETS[i], nId, SPECIAL_X[nSlot], 3, 1);
            if (pIcon) {
                // A sprite found by its id may have been made for another ability in this slot, so
                // its picture is set here too.
                pIcon->SetImageSet(pScene->GetImageSet(SPECIAL_SETS[i]));
                pIcon->SetKeepsOwnVisibility(true);
                pIcon->SetVisible(false);
            }
            ++nSlot;
        }
    }
    BuildRowStatus(nTab, pPerson);
}

// The three icons are shared by the tabs and made hidden at 0, 0, since ApplyRowStatus places
// them. The count text is separate for each tab and sits 15 to the right of the status header.
void CDDModeWrld::BuildRowStatus(int nTab, CPerson* pPerson)
{
    auto* pScene = dynamic_cast<CDDScrollScene*>(WorkScene());
    CDDSprite* pRow = pScene && pPerson ? pScene->GetSprite(pPerson->m_nId + ARMY_PANEL_ROW_BASE) : nullptr;
    const SHeader* pStatus = FindStatusHeader(nTab);
    if (!pRow || !pStatus) return;
    const int P = pPerson->m_nId;
    for (int i = 0; i < 3; ++i) {
        if (pScene->GetSprite(P + STATUS_ICON_BASES[i])) continue;
        if (CDDSprite* pIcon = pScene->NewScreenSprite1(pRow, STATUS_ICON_SETS[i], P + STATUS_ICON_BASES[i], 0, 0, 1)) {
            pIcon->SetKeepsOwnVisibility(true);
            pIcon->SetVisible(false);
        }
    }
    const CDDSprite* pHeader = pScene->GetSprite(pStatus->nId);
    const int x = (pHeader ? pHeader->GetX() : pRow->GetX()) + 15;
    CTextBlock* pCount = pScene->GetText(P + pStatus->nTextBase);
    if (!pCount) pCount = pScene->NewText(P + pStatus->nTextBase, pStatus->nFont, u"", CPt2i(x, pRow->GetY()));
    if (!pCount) return;
    pCount->SetPosition(x, pRow->GetY());
    pCount->SetLayer(pRow->GetLayer() + 1);
    pCount->AddFlags(RENDER_FLAG_HIDDEN | RENDER_FLAG_SCREEN);
}

void CDDModeWrld::RebuildRowCache()
{
    m_PanelRows.clear();
    m_RowOrder.clear();
    m_PositionOfRow.clear();
    m_bShownRowsKnown = false;
    CDDScene* pScene = WorkScene();
    if (!pScene) return;
    m_PanelRows.reserve(m_PersonList.size());
    for (CPerson* pPerson : m_PersonList) {
        if (!pPerson || !IsRowPersonId(pPerson->m_nId)) continue;
        SPanelRow row;
        const int P = pPerson->m_nId;
        row.pPerson = pPerson;
        row.pRow = pScene->GetSprite(P + ARMY_PANEL_ROW_BASE);
        // Slots follow the text ids, not the order of HEADERS: in tab 2, slot 10 has base 500153
        // and slot 11 has 550154, though HEADERS names those two the other way round.
        for (int t = 0, nSlot = 0; t < 3; ++t)
            for (int k = 0; k < ROW_TEXTS_OF_TAB[t]; ++k, ++nSlot)
                row.apTexts[nSlot] = pScene->GetText(P + ROW_TEXT_FIRST[t] + k * ROW_TEXT_STEP);
        for (int i = 0; i < 3; ++i) {
            row.apStatusIcons[i] = pScene->GetSprite(P + STATUS_ICON_BASES[i]);
            row.apSpecials[i] = pScene->GetSprite(P + SPECIAL_BASES[i]);
        }
        m_PanelRows.push_back(row);
    }
    if (m_RowOfPerson.empty()) m_RowOfPerson.assign(MAX_PERSON_ID + 1, -1);
    for (size_t i = 0; i < m_PanelRows.size(); ++i) {
        // Entries of people from an earlier list are not cleared, so an index read from here has
        // to be checked against the row's person, as ReorderRowCache does.
        m_RowOfPerson[m_PanelRows[i].pPerson->m_nId] = static_cast<int>(i);
        m_RowOrder.push_back(static_cast<int>(i));
        m_PositionOfRow.push_back(static_cast<int>(i));
    }
}

// Follows a new order of m_PersonList without looking up sprites again. m_RowOrder maps list
// position to cached row and m_PositionOfRow is its inverse: with A, B, C cached and the list now
// C, A, B, they become 2, 0, 1 and 1, 2, 0. On a mismatch the full rebuild replaces whatever was
// written so far.
void CDDModeWrld::ReorderRowCache()
{
    if (m_PanelRows.size() != m_PersonList.size() || m_RowOfPerson.empty()) return RebuildRowCache();
    int nPos = 0;
    for (const CPerson* pPerson : m_PersonList) {
        const int nIndex = pPerson && IsRowPersonId(pPerson->m_nId) ? m_RowOfPerson[pPerson->m_nId] : -1;
        if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_PanelRows.size() || m_PanelRows[nIndex].pPerson != pPerson)
            return RebuildRowCache();
        m_RowOrder[nPos] = nIndex;
        m_PositionOfRow[nIndex] = nPos++;
    }
}

// Clamps the top row and moves the rows in the window to their places. With 14 candidates and a
// window of 10, nLast is 4, so an nTop of 6 gives 4. An nTop within range is not stored here:
// m_nPersonListTop must already hold it, as FillArmyManagementList sets it before its call.
// Visibility is left alone.
void CDDModeWrld::ScrollArmyManagementList(int nTop)
{
    const int nCount = CountOfficeCandidates(m_pSelectedCity);
    const int nLast = std::max(0, nCount - ARMY_PANEL_VISIBLE_ROWS);
    if (nTop < 0) m_nPersonListTop = 0;
    if (nTop > nLast) m_nPersonListTop = nLast;
    const CDDSprite* pBackground = GetListBackground();
    CDDScene* pScene = WorkScene();
    if (!pBackground || !pScene) return;
    const int nRowHeight = RowHeight(*pScene);
    for (int k = 0; k < ARMY_PANEL_VISIBLE_ROWS; ++k) {
        const size_t nPos = static_cast<size_t>(m_nPersonListTop + k);
        if (nPos >= m_PanelRows.size()) break;
        // The row moved through its cached record.
        SPanelRow& row = RowAt(static_cast<int>(nPos));
        const int y = pBackground->GetY() + 28 + k * nRowHeight;
        // Measured before the row moves, then applied to its texts, so text and row keep their
        // distance. A missing row gives 0 and is skipped.
        const int dy = row.pRow ? y - row.pRow->GetY() : 0;
        if (dy == 0) continue;
        row.pRow->SetY(y);
        for (CTextBlock* pText : row.apTexts)
            if (pText) pText->SetPosition(pText->GetX(), pText->GetY() + dy);
    }
}

// Shifts the texts of the cached rows, including those outside the window, and leaves the row
// sprites where they are.
void CDDModeWrld::MoveRowTexts(int dy)
{
    if (dy == 0) return;
    for (SPanelRow& row : m_PanelRows)
        for (CTextBlock* pText : row.apTexts)
            if (pText) pText->SetPosition(pText->GetX(), pText->GetY() + dy);
}

// Hides the three icons first, because they are shared and another status may still be showing,
// then places the one that applies. The count appears just for an away person while bVisible is
// set.
void CDDModeWrld::ApplyRowStatus(const CPerson& person, CDDSprite* const* apIcons, CTextBlock* pCount, int x, int y,
                                 bool bVisible)
{
    for (int i = 0; i < 3; ++i)
        if (apIcons[i]) apIcons[i]->SetVisible(false);
    const int nListing = FindListingArmy(person.m_nId);
    const bool bAway = (person.m_nWorldArmyId >= 0 && ArmyExists(person.m_nWorldArmyId) &&
                        nListing != person.m_nWorldArmyId) ||
                       (person.m_nInactiveState >= 1 && person.GetAge(GetCurrentDate().GetYear()) >= 15);
    // Away wins over listed: a person on army 5's list whose m_nWorldArmyId names another existing
    // army shows icon 0, and icon 2 if it names army 5 and he is not inactive.
    const int nShown = bAway ? 0 : nListing >= 0 ? 2 : 1;
    if (CDDSprite* pIcon = apIcons[nShown]) {
        pIcon->SetPosition(x, y);
        pIcon->SetVisible(bVisible);
    }
    if (!pCount) return;
    if (bAway) {
        // Dividing by 3.0 keeps the fraction for the rounding: a state of 8 passes 2.67, where
        // integer division would pass 2.
        pCount->SetText(NumberValue(MATH_Round(person.m_nInactiveState / 3.0)).c_str());
        pCount->SetPosition(x + 15, y);
    }
    if (bAway && bVisible)
        pCount->RemoveFlags(RENDER_FLAG_HIDDEN);
    else
        pCount->AddFlags(RENDER_FLAG_HIDDEN);
}

// Takes tabs 1 to 3, whose slots start at 0, 9 and 17. Rows outside the scroll window are visited
// as well and get hidden, so a call after scrolling also clears rows that left the window.
void CDDModeWrld::ShowRowTexts(int nTab, bool bVisible)
{
    m_bShownRowsKnown = false;
    int nFirst = 0;
    for (int t = 1; t < nTab; ++t) nFirst += ROW_TEXTS_OF_TAB[t - 1];
    // The tab's last text is its status count, which the status column shows.
    const int nEnd = nFirst + ROW_TEXTS_OF_TAB[nTab - 1];
    // Looked up because the count is the final slot in tab 1 alone: tab 2 spans slots 9 to 16 with
    // its count at 15, tab 3 spans 17 to 24 with its count at 23.
    const int nCountSlot = COUNT_SLOT_OF_TAB[nTab - 1];
    for (size_t i = 0; i < m_PanelRows.size(); ++i) {
        const int nPos = m_PositionOfRow[i];
        const bool bShown =
            bVisible && nPos >= m_nPersonListTop && nPos < m_nPersonListTop + ARMY_PANEL_VISIBLE_ROWS;
        for (int nSlot = nFirst; nSlot < nEnd; ++nSlot) {
            CTextBlock* pText = m_PanelRows[i].apTexts[nSlot];
            if (!pText || nSlot == nCountSlot) continue;
            if (bShown)
                pText->RemoveFlags(RENDER_FLAG_HIDDEN);
            else
                pText->AddFlags(RENDER_FLAG_HIDDEN);
        }
        if (nTab == 3)
            for (CDDSprite* pSpecial : m_PanelRows[i].apSpecials)
                if (pSpecial) pSpecial->SetVisible(bShown);
    }
}

void CDDModeWrld::ShowRowTexts1(bool bVisible) { ShowRowTexts(1, bVisible); }
void CDDModeWrld::ShowRowTexts2(bool bVisible) { ShowRowTexts(2, bVisible); }
void CDDModeWrld::ShowRowTexts3(bool bVisible) { ShowRowTexts(3, bVisible); }

// Deletes one person's texts for one tab but empties the whole row cache, so RebuildRowCache must
// run before the rows are scrolled or shown again.
void CDDModeWrld::DeleteRowTexts(int nTab, CPerson* pPerson)
{
    CDDScene* pScene = WorkScene();
    if (!pScene || !pPerson) return;
    // The cached pointers would outlive the texts.
    m_PanelRows.clear();
    m_RowOrder.clear();
    m_PositionOfRow.clear();
    m_ShownRowPersons.clear();
    m_bShownRowsKnown = false;
    for (int k = 0; k < ROW_TEXTS_OF_TAB[nTab - 1]; ++k)
        pScene->DeleteText(pPerson->m_nId + ROW_TEXT_FIRST[nTab - 1] + k * ROW_TEXT_STEP, true);
}

void CDDModeWrld::DeleteRowTexts1(CPerson* pPerson) { DeleteRowTexts(1, pPerson); }
void CDDModeWrld::DeleteRowTexts2(CPerson* pPerson) { DeleteRowTexts(2, pPerson); }
void CDDModeWrld::DeleteRowTexts3(CPerson* pPerson) { DeleteRowTexts(3, pPerson); }
