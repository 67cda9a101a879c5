// CDDDlgMultisetupAvailableGenerals: the lobby's hiring list, a sortable table of the generals not yet taken.
#include "MainCode/Dialogs/DDDlgMultisetupAvailableGenerals.h"

#include <cstdio>
#include <set>
#include <string>

#include "Engine/DDCmb.h"
#include "Engine/Renderer.h"
#include "Engine/TextBlock.h"
#include "MainCode/Dialogs/DlgHeadsCut.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/FrontEnd.h"
#include "MainCode/Shell/GameDefs.h"
#include "Platform/Cursor.h"
#include "Platform/MessageCodes.h"
#include "System/Log.h"

namespace {

using CGeneralsDialog = CDDDlgMultisetupAvailableGenerals;

// Offers the generals that can still be hired as a table that scrolls, sorts by column and lets
// one row be selected. The constructor filters the full list against the taken one, builds
// headers, arrows and one row of sprites and texts per remaining general, then has the rows
// placed. Object ids are computed from the person id, so a click leads back to a person by
// subtraction. Scrolling and sorting change only m_nFirstRow or the list order and place the
// existing rows again. The choice stays in m_nSelectedGeneral, and the answer buttons are left to
// CDDDlgConfirm.
constexpr const char* GENERALS_HEADER_KEYS[CGeneralsDialog::COLUMNS] = {
    "LOCALTEXT_VRS_ARMY_MANAGEMENT_NAME",       "LOCALTEXT_MULTISETUP_AVAILABLE_GENERALS_COST_LABEL",
    "LOCALTEXT_VRS_ARMY_MANAGEMENT_ASHI_SKILL", "LOCALTEXT_VRS_ARMY_MANAGEMENT_KSAM_SKILL",
    "LOCALTEXT_VRS_ARMY_MANAGEMENT_YUMI_SKILL", "LOCALTEXT_VRS_ARMY_MANAGEMENT_KIS_SKILL",
    "LOCALTEXT_VRS_ARMY_MANAGEMENT_RIFLE_SKILL", "LOCALTEXT_VRS_ARMY_MANAGEMENT_LEADERSHIP"};
// The header pictures by image set id (5: 104 wide, 6: 152, 7: 264) and each column's set.
constexpr int GENERALS_FIRST_HEADER_SET = 5;
// Entry i is loaded as image set 5 + i, so the order here must fit the set ids used in
// GENERALS_HEADER_SETS.
constexpr const char* GENERALS_HEADER_PICTURES[3] = {"images\\cmn\\cmn_btn_104.bmp", "images\\cmn\\cmn_btn_152.bmp",
                                                     "images\\cmn\\cmn_btn_264.bmp"};
constexpr int GENERALS_HEADER_SETS[CGeneralsDialog::COLUMNS] = {7, 5, 6, 6, 6, 6, 6, 5};
constexpr int GENERALS_SLOT_SET = 13;
constexpr int GENERALS_VALUE_FONT = 28;
constexpr int GENERALS_ROW_LAYER = 2;
const CPt2i GENERALS_TABLE_CORNER(25, 50);
constexpr int GENERALS_FIRST_ROW_Y = 70;
constexpr float GENERALS_DISABLED_FACTOR = 0.5f;

// Widens char by char without decoding, which suits the plain digits it is given here; the pointer
// must not be null.
std::u16string Widen(const char* psz)
{
    return std::u16string(psz, psz + std::char_traits<char>::length(psz));
}

} // namespace

CDDDlgMultisetupAvailableGenerals::CDDDlgMultisetupAvailableGenerals(const CPersonList& allGenerals,
                                                                     const CPersonList& takenGenerals,
                                                                     CNation* pNation, int nBudget)
    : CDDDlgConfirm(CPt2i(213, 171), "images\\multisetup\\multisetup_bkgnd_available_generals.bmp",
                    FILE_GetFileName(FILEID_YES).c_str(), FILE_GetFileName(FILEID_NO).c_str(), CPt2i(25, 30),
                    CPt2i(490, 320), CPt2i(570, 320), "LOCALTEXT_MULTISETUP_AVAILABLE_GENERALS_MAIN_MSG", false,
                    BUTTON_FLAG_OK | BUTTON_FLAG_CANCEL, false),
      m_lstAllGenerals(allGenerals), m_lstTakenGenerals(takenGenerals), m_pNation(pNation), m_nBudget(nBudget)
{
    SetDialogID(DIALOG_ID_AVAILABLE_GENERALS);
    // Taken generals are copies, so they are matched by the person they came from and not by their
    // own id: a copy with id 900 made from person 42 puts 42 in the set, and person 42 is left out
    // of the table.
    std::set<int> taken;
    for (const CPerson* pTaken : m_lstTakenGenerals)
        if (pTaken) taken.insert(GetCopiedFrom(*pTaken));
    for (CPerson* pGeneral : m_lstAllGenerals) {
        if (!pGeneral || taken.count(pGeneral->m_nId)) continue;
        // Beyond this range the computed ids would run into other objects: text ids, for example,
        // leave 100000 numbers to a column.
        if (pGeneral->m_nId < 0 || pGeneral->m_nId > MAX_PERSON_ID) {
            LOG_Write(LOG_LEVEL_ERROR, "CDDDlgMultisetupAvailableGenerals: general %d left out: ids go from 0 to %d\n",
                      pGeneral->m_nId, MAX_PERSON_ID);
            continue;
        }
        m_lstAvailable.Add(pGeneral);
    }
    m_rows.SetTop(GENERALS_FIRST_ROW_Y);
    // Headers come before the rows, because BuildRow reads the column positions that BuildHeaders
    // stores; the slot picture must be loaded before the rows for the same reason.
    BuildHeaders();
    NewCmb3("images\\wrld\\wld_btn_arrowUp.bmp", SCROLL_UP_ID, SCROLL_UP_ID, 56, 330, -1, true);
    NewCmb3("images\\wrld\\wld_btn_arrowDown.bmp", SCROLL_DOWN_ID, SCROLL_DOWN_ID, 175, 330, -1, true);
    NewImageSet("images\\multisetup\\multisetup_info_slot.bmp", GENERALS_SLOT_SET, 1, 2, false);
    for (CPerson* pGeneral : m_lstAvailable) BuildRow(*pGeneral);
    PlaceRows();
}

// Shares spare id 0 with SetCopiedFrom; the two must go on using the same entry, or taken generals
// would show up as available.
int CDDDlgMultisetupAvailableGenerals::GetCopiedFrom(const CPerson& general)
{
    return general.m_nSpareIds[0];
}

void CDDDlgMultisetupAvailableGenerals::SetCopiedFrom(CPerson& general, int nPersonId)
{
    general.m_nSpareIds[0] = nPersonId;
}

// The one source of the price: both the cost column and the budget test in BuildRow go through it.
int CDDDlgMultisetupAvailableGenerals::CostOf(CPerson& general)
{
    return general.GetTotalMilitarySkill();
}

// The case numbers follow the order of GENERALS_HEADER_KEYS and of the switch in SortByColumn; a
// column moved in one has to move in all three.
int CDDDlgMultisetupAvailableGenerals::ColumnValue(CPerson& general, int nColumn)
{
    switch (nColumn) {
    case 1: return CostOf(general);
    case 2: return general.m_Abilities.m_nAshigaruSkill;
    case 3: return general.m_Abilities.m_nSamuraiSkill;
    case 4: return general.m_Abilities.m_nArcherSkill;
    case 5: return general.m_Abilities.m_nCavalrySkill;
    case 6: return general.m_Abilities.m_nRifleSkill;
    case 7: return general.m_nLeadership;
    default: return 0;
    }
}

// Slot and small portrait both lead to the person, so a click on either selects the row: 57 and
// 200042 both give 42. Header ids 5 to 12 and the arrows at 100017 and 100018 fall outside both
// ranges and give -1.
int CDDDlgMultisetupAvailableGenerals::PersonOfSprite(int nSpriteID)
{
    if (nSpriteID >= ROW_BASE && nSpriteID <= ROW_BASE + MAX_PERSON_ID) return nSpriteID - ROW_BASE;
    if (nSpriteID >= TINY_SPRITE_BASE && nSpriteID <= TINY_SPRITE_BASE + MAX_PERSON_ID)
        return nSpriteID - TINY_SPRITE_BASE;
    return -1;
}

void CDDDlgMultisetupAvailableGenerals::BuildHeaders()
{
    for (int i = 0; i < 3; ++i)
        NewImageSet(GENERALS_HEADER_PICTURES[i], GENERALS_FIRST_HEADER_SET + i, 1, 2, true);
    int x = GENERALS_TABLE_CORNER.x;
    for (int c = 0; c < COLUMNS; ++c) {
        // Stored before the button is made, so a column has a position even if its header fails;
        // the next column then starts at the same x, since no width is added.
        m_anColumnX[c] = x;
        const int nID = HEADER_BASE + c;
        CDDCmb* pHeader = NewCmb1(GetImageSet(GENERALS_HEADER_SETS[c]), nID, x, GENERALS_TABLE_CORNER.y, -1);
        if (!pHeader) continue;
        if (CTextBlock* pText =
                NewText(nID, FRONTEND_GetTextBlock(GENERALS_HEADER_KEYS[c]), CPt2i(x, GENERALS_TABLE_CORNER.y)))
            pText->SetLayer(pHeader->GetLayer() + 1);
        x += pHeader->GetWidth();
    }
}

// Creates everything at the first row's height; PlaceRows moves it later. Without a slot sprite
// the general gets no row at all, though he stays in m_lstAvailable.
void CDDDlgMultisetupAvailableGenerals::BuildRow(CPerson& general)
{
    const int nId = general.m_nId;
    CDDSprite* pSlot = NewSprite2(GetImageSet(GENERALS_SLOT_SET), ROW_BASE + nId, GENERALS_TABLE_CORNER.x,
                                  GENERALS_FIRST_ROW_Y, GENERALS_ROW_LAYER);
    if (!pSlot) return;
    m_rows.AddShown(nId);
    const std::string tinyPath = CDlgHeadsCut::GetTinyPortraitPath(general.GetPortraitFileName(false));
    CDDSprite* pTiny = NewSprite3(pSlot, tinyPath.c_str(), TINY_SET_BASE + nId, TINY_SPRITE_BASE + nId, 1, 1, 3, 0,
                                  1, false);
    // The name starts after the portrait with a margin on both sides: 3 + 20 + 5 = 28 into the
    // column for a portrait 20 wide, 8 when there is none.
    const int nNameX = m_anColumnX[0] + 3 + (pTiny ? pTiny->GetWidth() : 0) + 5;
    // The row's words lie on its slot, one layer above it.
    const auto onSlot = [](CTextBlock* pText) {
        if (pText) pText->SetLayer(GENERALS_ROW_LAYER + 1);
    };
    onSlot(NewText(TextID(0, nId), 0, general.GetDisplayName().c_str(), CPt2i(nNameX, GENERALS_FIRST_ROW_Y)));
    for (int c = 1; c < COLUMNS; ++c) {
        // Room for any 32-bit int, whose longest form is eleven characters and the closing zero.
        char szValue[16];
        std::snprintf(szValue, sizeof(szValue), "%d", ColumnValue(general, c));
        onSlot(NewText(TextID(c, nId), GENERALS_VALUE_FONT, Widen(szValue).c_str(),
                       CPt2i(m_anColumnX[c], GENERALS_FIRST_ROW_Y)));
    }
    // At twelve taken generals every row is disabled, whatever it costs. Otherwise a cost equal to
    // the budget is still allowed: with a budget of 120, a general at 120 stays enabled and one at
    // 121 does not.
    const bool bNoHolder = static_cast<int>(m_lstTakenGenerals.size()) >= MAX_ARMY;
    if (CostOf(general) > m_nBudget || bNoHolder) {
        pSlot->SetDisabled(true);
        pSlot->SetAlphaFactor(GENERALS_DISABLED_FACTOR);
    }
}

// Given to m_rows as a function pointer, so it must build the same ids as BuildRow. The portrait
// is not among them; BuildRow creates it with the slot.
CDlgTableRows::SRowIds CDDDlgMultisetupAvailableGenerals::RowIdsOf(int nPersonId)
{
    CDlgTableRows::SRowIds ids;
    ids.nSprite = ROW_BASE + nPersonId;
    for (int c = 0; c < COLUMNS; ++c) ids.texts[static_cast<size_t>(c)] = TextID(c, nPersonId);
    ids.nTexts = COLUMNS;
    return ids;
}

void CDDDlgMultisetupAvailableGenerals::PlaceRows()
{
    // The lambda can use the pointer unchecked, because the constructor puts no null into
    // m_lstAvailable.
    m_rows.Place(*this, m_nFirstRow, m_lstAvailable.begin(), static_cast<int>(m_lstAvailable.size()),
                 [](const CPerson* pGeneral) { return pGeneral->m_nId; });
}

// Negative values go towards the start of the list: arrows and arrow keys pass 1 or -1, the page
// keys a full page of 12.
void CDDDlgMultisetupAvailableGenerals::Scroll(int nBy)
{
    m_nFirstRow += nBy;
    PlaceRows();
}

void CDDDlgMultisetupAvailableGenerals::SortByColumn(int nColumn)
{
    if (nColumn < 0 || nColumn >= COLUMNS) return;
    // The flag is flipped before it is read, so a set flag means ascending from here on: 0 becomes
    // 1 on the first click, and the second click turns it back to 0 for descending. Each column
    // has its own flag, so coming back to a column reverses the order it was last sorted in.
    m_abSortDescending[nColumn] = !m_abSortDescending[nColumn];
    // The first click on a column sorts ascending.
    const bool bAscending = m_abSortDescending[nColumn] != 0;
    CRenderer* pRenderer = GAME_GetRenderer();
    // Push and pop hang on the same pointer and there is no return between them, so the wait
    // cursor is always taken off again; without a renderer the sort runs all the same.
    if (pRenderer) pRenderer->PushCursor(PLAT_CURSOR_WAIT);
    CPersonList& l = m_lstAvailable;
    switch (nColumn) {
    case 0: bAscending ? l.SortByNameAscending() : l.SortByNameDescending(); break;
    case 1: bAscending ? l.SortByTotalMilitarySkillAscending() : l.SortByTotalMilitarySkillDescending(); break;
    case 2: bAscending ? l.SortByAshiSkillAscending() : l.SortByAshiSkillDescending(); break;
    case 3: bAscending ? l.SortByKsamSkillAscending() : l.SortByKsamSkillDescending(); break;
    case 4: bAscending ? l.SortByYumiSkillAscending() : l.SortByYumiSkillDescending(); break;
    case 5: bAscending ? l.SortByKisSkillAscending() : l.SortByKisSkillDescending(); break;
    case 6: bAscending ? l.SortByRifleSkillAscending() : l.SortByRifleSkillDescending(); break;
    // Only column 7 gets here, as the range check has turned away everything else.
    default: bAscending ? l.SortByLeadershipAscending() : l.SortByLeadershipDescending(); break;
    }
    m_nSortType = nColumn;
    // No sprite is rebuilt, the rows just take their new places. The selection is kept by person
    // id and not by row number, so it stays with the same general.
    PlaceRows();
    if (pRenderer) pRenderer->PopCursor();
}

void CDDDlgMultisetupAvailableGenerals::PressRow(int nPersonId)
{
    CDDSprite* pPressed = GetSprite(ROW_BASE + nPersonId);
    if (!pPressed) return;
    const bool bEnabled = !pPressed->IsDisabled();
    // The old row is reset before the new one is marked, so pressing the selected row again leaves
    // it marked. The test for -1 keeps "no selection" from being looked up as sprite 14.
    if (CDDSprite* pOld = m_nSelectedGeneral == -1 ? nullptr : GetSprite(ROW_BASE + m_nSelectedGeneral))
        pOld->SetCol(0);
    if (bEnabled) pPressed->SetCol(1);
    m_nSelectedGeneral = bEnabled ? nPersonId : -1;
}

// Runs on every left release, wherever the pointer is, so a header or arrow pressed and then left
// does not stay lit. The casts rely on these ids being made only by NewCmb1 and NewCmb3.
void CDDDlgMultisetupAvailableGenerals::ReleaseButtons()
{
    for (int nID = HEADER_BASE; nID < HEADER_BASE + COLUMNS; ++nID)
        if (CDDSprite* pButton = GetSprite(nID)) static_cast<CDDCmb*>(pButton)->SetHover(false);
    for (int nID : {SCROLL_UP_ID, SCROLL_DOWN_ID})
        if (CDDSprite* pButton = GetSprite(nID)) static_cast<CDDCmb*>(pButton)->SetHover(false);
}

MSG_RESULT CDDDlgMultisetupAvailableGenerals::SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage,
                                                                   MSG_WPARAM wParam, MSG_LPARAM lParam,
                                                                   bool& bPassOn)
{
    const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    if (nMessage == MSG_KEYDOWN || nMessage == MSG_KEYUP) {
        const bool bDown = nMessage == MSG_KEYDOWN;
        const int nArrow = wParam == VK_UP ? SCROLL_UP_ID : wParam == VK_DOWN ? SCROLL_DOWN_ID : -1;
        // The matching arrow is lit while the key is down and unlit on key up; scrolling happens
        // on key down only, so a held key that repeats goes on scrolling.
        if (CDDSprite* pArrow = GetSprite(nArrow)) static_cast<CDDCmb*>(pArrow)->SetHover(bDown);
        if (bDown && wParam == VK_UP) Scroll(-1);
        if (bDown && wParam == VK_DOWN) Scroll(1);
        if (bDown && wParam == VK_PRIOR) Scroll(-ROWS);
        if (bDown && wParam == VK_NEXT) Scroll(ROWS);
    } else if (nMessage == MSG_LBUTTONDOWN) {
        CDDSprite* pHit = GetSpriteAtPoint(pt, true);
        const int nID = pHit ? pHit->GetID() : -1;
        // The press then still goes on to CDDDlgConfirm below, unlike one on a header or an arrow,
        // which returns early through CDDDialog.
        if (PersonOfSprite(nID) != -1) PressRow(PersonOfSprite(nID));
        const bool bHeader = nID >= HEADER_BASE && nID < HEADER_BASE + COLUMNS;
        if (bHeader || nID == SCROLL_UP_ID || nID == SCROLL_DOWN_ID) {
            static_cast<CDDCmb*>(pHit)->SetHover(true);
            // The answer buttons only are pressed by the base.
            bPassOn = false;
            return CDDDialog::SpecificHandleMessage(hWnd, nMessage, wParam, lParam, bPassOn);
        }
    } else if (nMessage == MSG_LBUTTONUP) {
        CDDSprite* pHit = GetSpriteAtPoint(pt, true);
        const int nID = pHit ? pHit->GetID() : -1;
        const bool bHeader = nID >= HEADER_BASE && nID < HEADER_BASE + COLUMNS;
        // A picture still in column 0 was not pressed, so pressing one header and releasing on
        // another sorts nothing.
        const bool bHeld = pHit && pHit->GetCol() != 0;
        if (bHeader && bHeld) SortByColumn(nID - HEADER_BASE);
        if (nID == SCROLL_UP_ID && bHeld) Scroll(-1);
        if (nID == SCROLL_DOWN_ID && bHeld) Scroll(1);
        // Has to follow the bHeld tests, since it takes away the hover state set by the press.
        ReleaseButtons();
    }
    return CDDDlgConfirm::SpecificHandleMessage(hWnd, nMessage, wParam, lParam, bPassOn);
}
