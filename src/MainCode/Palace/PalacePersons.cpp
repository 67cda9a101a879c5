// The palace's person list: three inner tabs of columns, twelve rows at a time, sorted by any header; the
// rows follow the map view's choice (a clan, a city or armies) and carry the persons page's selection.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Engine/DDImageSet.h"
#include "Engine/DDSprite.h"
#include "Engine/LocalTextManager.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Dialogs/DialogKit.h"
#include "MainCode/Palace/DDDlgPalace.h"
#include "MainCode/Palace/PalaceKit.h"
#include "MainCode/Palace/PalaceNinja.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/TextFit.h"
#include "MainCode/Shell/TextIds.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "MainCode/WorldMap/WrldArmyManagementTable.h"
#include "MainCode/WorldMap/WrldPanelTexts.h"
#include "System/Log.h"

using namespace WrldPanelTexts;

namespace {

// Builds, fills and draws the palace's person list from static column tables, one for the three
// inner tabs and one for the ninja page. RebuildPersonList gathers the persons into m_PersonList
// and sorts them, then RefreshPersonList draws the rows from m_nFirstVisibleRow on. Row sprites
// and texts are made on first need and found again by id, which is the person id plus an offset
// for each kind; PressPersonRow reverses that sum to get from a sprite to a person. m_Selection
// holds indexes into the sorted list, not person ids. A press marks rows, tabs or headers, and the
// release settles selection, drop and sorting.
enum EPalaceColumn { PCOL_NAME, PCOL_JOB, PCOL_NUMBER, PCOL_LOYALTY, PCOL_LOCATION, PCOL_FAMILY, PCOL_STATUS,
                     PCOL_SPECIAL };

// What a number column shows.
enum EPalaceValue { PVAL_AGE, PVAL_POLITICAL, PVAL_POPULARITY, PVAL_MORALS, PVAL_ASHI, PVAL_KSAM, PVAL_YUMI,
                    PVAL_KIS, PVAL_RIFLE, PVAL_LEADERSHIP, PVAL_BRAVERY, PVAL_BATTLES, PVAL_FLAGS, PVAL_HEADS,
                    PVAL_NONE };

// One header of an inner tab and the recipe for the cells below it. The same table builds the
// headers, fills the rows and hides them.
struct SPalacePersonColumn {
    // Runs from 1 to 3, like m_nPersonListTab, so arrays with one entry per tab are read at nTab -
    // 1.
    int nTab;
    int nHeaderId;
    const char* pszLabel;   // suffix of "LOCALTEXT_VRS_ARMY_MANAGEMENT_"
    const char* pszTooltip; // suffix of "LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_"
    int nImage;             // the number in the header picture's name
    // Columns drawn with icons have -1 here; PALACE_HidePersonRow skips them by that sign.
    int nTextOffset;        // person id + this: the row's text
    EPalaceColumn column;
    // Read for PCOL_NUMBER alone; the other kinds carry PVAL_NONE.
    EPalaceValue value;
    // Also the index into m_PersonSortUp, so columns with the same type share one direction: the
    // three NAME headers all use 0.
    int nSortType;
};

// Within a tab the order here is the order from left to right, since each header starts where the
// one before it ends. The text offsets lie at least 50001 apart, so person ids from 0 to 50000
// cannot run into the next column's ids. Label and tooltip suffixes may differ, as with INFLUENCE
// and POPULARITY.
constexpr SPalacePersonColumn PALACE_PERSON_COLUMNS[] = {
    {1, 6603115, "NAME", "NAME", 264, 121730, PCOL_NAME, PVAL_NONE, 0},
    {1, 6603116, "JOB", "JOB", 160, 171731, PCOL_JOB, PVAL_NONE, 2},
    {1, 6603117, "AGE", "AGE", 82, 221732, PCOL_NUMBER, PVAL_AGE, 4},
    {1, 6603118, "POLITICAL_SKILL", "POLITICAL_SKILL", 82, 271733, PCOL_NUMBER, PVAL_POLITICAL, 5},
    {1, 6603119, "INFLUENCE", "POPULARITY", 110, 321734, PCOL_NUMBER, PVAL_POPULARITY, 6},
    {1, 6603120, "MORALS", "MORALS", 82, 371735, PCOL_NUMBER, PVAL_MORALS, 7},
    {1, 6603121, "LOYALTY", "LOYALTY", 84, 421736, PCOL_LOYALTY, PVAL_NONE, 8},
    {1, 6603122, "LOCATION", "LOCATION", 224, 471737, PCOL_LOCATION, PVAL_NONE, 9},
    {1, 6603123, "STATUS", "STATUS", 82, -1, PCOL_STATUS, PVAL_NONE, 11},
    {2, 6603125, "NAME", "NAME", 264, 571740, PCOL_NAME, PVAL_NONE, 0},
    {2, 6603126, "ASHI_SKILL", "ASHI_SKILL", 152, 671742, PCOL_NUMBER, PVAL_ASHI, 13},
    {2, 6603127, "KSAM_SKILL", "KSAM_SKILL", 152, 621741, PCOL_NUMBER, PVAL_KSAM, 12},
    {2, 6603128, "YUMI_SKILL", "YUMI_SKILL", 152, 721743, PCOL_NUMBER, PVAL_YUMI, 14},
    {2, 6603129, "KIS_SKILL", "KIS_SKILL", 152, 821745, PCOL_NUMBER, PVAL_KIS, 16},
    {2, 6603130, "RIFLE_SKILL", "RIFLE_SKILL", 152, 771744, PCOL_NUMBER, PVAL_RIFLE, 15},
    {2, 6603131, "FAMILY", "FAMILY", 64, 871746, PCOL_FAMILY, PVAL_NONE, 10},
    {2, 6603132, "STATUS", "STATUS", 82, -1, PCOL_STATUS, PVAL_NONE, 11},
    {3, 6603134, "NAME", "NAME", 264, 971749, PCOL_NAME, PVAL_NONE, 0},
    {3, 6603135, "LEADERSHIP", "LEADERSHIP", 104, 1021750, PCOL_NUMBER, PVAL_LEADERSHIP, 17},
    {3, 6603136, "BRAVERY", "BRAVERY", 104, 1071751, PCOL_NUMBER, PVAL_BRAVERY, 18},
    {3, 6603137, "BATTLES", "BATTLES", 104, 1121752, PCOL_NUMBER, PVAL_BATTLES, 19},
    {3, 6603138, "FLAGS", "FLAGS", 106, 1171753, PCOL_NUMBER, PVAL_FLAGS, 20},
    {3, 6603139, "HEADS", "HEADS", 106, 1221754, PCOL_NUMBER, PVAL_HEADS, 21},
    {3, 6603140, "SPECIAL_SKILL1", "SPECIAL_SKILLS1", 78, -1, PCOL_SPECIAL, PVAL_NONE, 22},
    {3, 6603141, "SPECIAL_SKILL2", "SPECIAL_SKILLS2", 78, -1, PCOL_SPECIAL, PVAL_NONE, 23},
    {3, 6603142, "SPECIAL_SKILL3", "SPECIAL_SKILLS3", 78, -1, PCOL_SPECIAL, PVAL_NONE, 24},
    {3, 6603143, "FAMILY", "FAMILY", 64, 1271755, PCOL_FAMILY, PVAL_NONE, 10},
    {3, 6603144, "STATUS", "STATUS", 82, -1, PCOL_STATUS, PVAL_NONE, 11},
};

// The position in this array sets the image set id: 82 is at index 4 and gets 153138 + 4 = 153142.
// The ninja columns name 153142, 153150 and 153152 directly, so inserting or moving an entry here
// would give them other pictures.
constexpr int PALACE_HEADER_IMAGES[] = {62, 64, 74, 78, 82, 84, 104, 106, 108, 110, 152, 160, 172, 224, 264, 284};
constexpr int PALACE_HEADER_FIRST_SET = 153138;
constexpr SPalaceListFrame PALACE_PERSON_FRAME = {
    6603078,
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_TAB1_TITLE", "LOCALTEXT_VRS_ARMY_MANAGEMENT_TAB2_TITLE",
     "LOCALTEXT_VRS_ARMY_MANAGEMENT_TAB3_TITLE"},
    1377328, 1082, 2998, 1083, 6603086, 153137, CDDDlgPalace::PERSON_ARROW_UP, CDDDlgPalace::PERSON_ARROW_DOWN};
constexpr int PALACE_ROW_SET = 19;
// One offset per inner tab, so a person has a separate slot sprite on each tab.
constexpr int PALACE_ROW_OFFSETS[3] = {3043, 53044, 103045};
constexpr int PALACE_ROW_TINY_PORTRAIT = 1310001;
constexpr int PALACE_SPECIAL_OFFSETS[3] = {7203161, 7253162, 7303163};
// The order matters: entry i is drawn with image set 155210 + i, and earlier entries take the free
// icon slots first.
constexpr int PALACE_SPECIAL_FLAGS[6] = {0x8, 0x80, 0x100, 0x4000000, 0x20000000, 0x40000000};
// Arriving, in city, in army, per tab.
constexpr int PALACE_STATUS_OFFSETS[3][3] = {
    {6603147, 6653148, 6703149}, {6803152, 6853153, 6903154}, {7003157, 7053158, 7103159}};
// One text per person, shared by the three tabs, because only one tab is on screen at a time.
constexpr int PALACE_ARRIVING_TEXT = 521738;
// The base of the stack: backgrounds go one below it, portraits and icons one above, texts and
// mini portraits two above.
constexpr int PALACE_ROW_LAYER = 10;

// The ninja page's list: its own background, headers and row ids; rows of the person list's machinery.
enum EPalaceNinjaValue { PNIN_NAME, PNIN_AGE, PNIN_LOCATION, PNIN_SKILL, PNIN_RECORD, PNIN_MISSION, PNIN_STATUS };
// The ninja page's counterpart of SPalacePersonColumn. It names its image set directly and has no
// tab, as the page shows all its columns at once.
struct SPalaceNinjaColumn {
    int nHeaderId;
    int nImageSet;
    const char* pszImage; // null: a person list header picture, loaded already
    const char* pszLabel;
    const char* pszTooltip;
    int nTextOffset; // ninja id + this: the row's text
    EPalaceNinjaValue value;
    // The same numbering as the person columns, so name, age, location and status share their sort
    // direction with that list.
    int nSortType;
};
// Header ids must stay consecutive and in order, because OnPersonListPress tests for a ninja
// header by the range from the first entry to the last.
constexpr SPalaceNinjaColumn PALACE_NINJA_COLUMNS[] = {
    {7353165, 153152, nullptr, "LOCALTEXT_VRS_ARMY_MANAGEMENT_NAME", "LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_NAME",
     1377397, PNIN_NAME, 0},
    {7353166, 153142, nullptr, "LOCALTEXT_VRS_ARMY_MANAGEMENT_AGE", "LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_AGE", 1427398,
     PNIN_AGE, 4},
    {7353167, 153150, nullptr, "LOCALTEXT_VRS_ARMY_MANAGEMENT_LOCATION", "LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_LOCATION",
     1477399, PNIN_LOCATION, 9},
    {7353168, 153163, "images\\wrld\\dlgPalace_btn_NinjaMode_skill.bmp", "LOCALTEXT_VRS_PALACE_NINJA_HEADER_SKILL",
     "LOCALTEXT_VRS_TOOLTIP_SKILL", 1527400, PNIN_SKILL, 25},
    {7353169, 153164, "images\\wrld\\dlgPalace_btn_NinjaMode_succ_rate.bmp", "LOCALTEXT_VRS_PALACE_NINJA_HEADER_SUCC_RATE",
     "LOCALTEXT_VRS_TOOLTIP_SUCC_RATE", 1577401, PNIN_RECORD, 26},
    {7353170, 153165, "images\\wrld\\dlgPalace_btn_NinjaMode_mission.bmp", "LOCALTEXT_VRS_PALACE_NINJA_HEADER_MISSION",
     "LOCALTEXT_VRS_TOOLTIP_MISSION", 1627402, PNIN_MISSION, 27},
    {7353171, 153142, nullptr, "LOCALTEXT_VRS_ARMY_MANAGEMENT_STATUS", "LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_STATUS", -1,
     PNIN_STATUS, 11},
};
constexpr int PALACE_NINJA_BACKGROUND = 6603088;
constexpr int PALACE_NINJA_HEADER_Y = 406;
constexpr int PALACE_NINJA_ROW = 153048;
constexpr int PALACE_NINJA_TINY = 659074;
constexpr int PALACE_NINJA_MINI = 358063;
// Arriving, in city, in army; the arriving number.
constexpr int PALACE_NINJA_STATUS_OFFSETS[3] = {7353179, 7403180, 7453181};
constexpr int PALACE_NINJA_ARRIVING_TEXT = 1677403;
// The empty entries stand where the person frame has its tabs and arrows. The ninja page hides
// those tabs and works with the person list's arrows, so it needs none of its own.
constexpr SPalaceListFrame PALACE_NINJA_FRAME = {
    0, {nullptr, nullptr, nullptr}, 0, 1084, 2998, 1085, PALACE_NINJA_BACKGROUND, 153137, 0, 0};

// Needs a number that is in PALACE_HEADER_IMAGES. Any other gives the id after the last header
// set, 153138 + 16 = 153154, without a warning.
int PalaceHeaderSet(int nImage)
{
    const auto* it = std::find(std::begin(PALACE_HEADER_IMAGES), std::end(PALACE_HEADER_IMAGES), nImage);
    return PALACE_HEADER_FIRST_SET + static_cast<int>(it - std::begin(PALACE_HEADER_IMAGES));
}

// Returns null for an id that is no person header, which OnPersonListPress uses as its test.
const SPalacePersonColumn* PalaceFindPersonColumn(int nHeaderId)
{
    for (const SPalacePersonColumn& column : PALACE_PERSON_COLUMNS)
        if (column.nHeaderId == nHeaderId) return &column;
    return nullptr;
}

// Gives the number for a PCOL_NUMBER cell. Whether the player may see it is decided later, in
// FillPersonRow.
int PalacePersonValue(const CPerson& person, EPalaceValue value)
{
    const CReward& reward = person.m_Reward;
    const CAbilityTable& skills = person.m_Abilities;
    switch (value) {
    case PVAL_AGE: return person.GetAge(PERSON_CURRENT_YEAR);
    case PVAL_POLITICAL: return person.m_nPoliticalSkill;
    case PVAL_POPULARITY: return person.GetPopularity();
    case PVAL_MORALS: return person.m_nMorals;
    case PVAL_ASHI: return skills.m_nAshigaruSkill;
    case PVAL_KSAM: return skills.m_nSamuraiSkill;
    case PVAL_YUMI: return skills.m_nArcherSkill;
    case PVAL_KIS: return skills.m_nCavalrySkill;
    case PVAL_RIFLE: return skills.m_nRifleSkill;
    case PVAL_LEADERSHIP: return person.m_nLeadership;
    case PVAL_BRAVERY: return reward.GetValue();
    // Battles fought, so victories and defeats count alike.
    case PVAL_BATTLES: return reward.GetBattlesWon() + reward.GetBattlesLost();
    case PVAL_FLAGS: return reward.GetFlagCount();
    case PVAL_HEADS: return reward.GetDeed(12) + reward.GetDeed(13);
    case PVAL_NONE: break;
    }
    return 0;
}

// A row's text in its column, made on first need; cut with dots to the header's width when one is given.
void ShowRowText(CDDDlgPalace& palace, int nTextId, const std::u16string& value, int x, int nRowY,
                 const CDDSprite* pFitHeader)
{
    CTextBlock* pText = palace.GetText(nTextId);
    if (!pText) pText = palace.NewText(nTextId, 28, u"", CPt2i(x, nRowY));
    if (!pText) return;
    // The whole value is set again on each call, before the fitting below, so a text cut earlier
    // is measured afresh and not cut twice.
    pText->SetText(value.c_str());
    // Moved each time as well, since an existing text may belong to another row after scrolling or
    // sorting.
    pText->SetPosition(x, nRowY + 3);
    pText->SetLayer(PALACE_ROW_LAYER + 2);
    if (pFitHeader) PALACE_FitToLine(*pText, pFitHeader->GetWidth());
    PALACE_ShowText(pText, true);
}

} // namespace

// The result, 0 arriving, 1 in a city or 2 in an army, is the index into the status offsets and
// PALACE_STATUS_SETS.
int PALACE_PersonStatus(const CPerson& person, const CCampaignData* pCampaign)
{
    // Arriving wins over being in an army. Someone under 15 is not shown as arriving even with an
    // inactive state of 1 or more, and falls through to the army test.
    if (person.m_nInactiveState >= 1 && person.GetAge(PERSON_CURRENT_YEAR) >= 15) return 0;
    return pCampaign && pCampaign->m_ArmyList.FindByPerson(person.m_nId) ? 2 : 1;
}

// A person belongs to the clan that holds their castle. Without a castle, or without a player
// nation, the answer is false.
bool PALACE_IsPlayersPerson(const CPerson& person, const CNation* pPlayer)
{
    const CCastle* pHome = person.GetCastle();
    return pPlayer && pHome && pHome->GetNation() == pPlayer;
}

// Decides whether a row is greyed for the given page. The base rule wants a player's own,
// assignable person, and the pages then loosen or tighten it in turn.
bool PALACE_IsPersonRowDisabled(const CPerson& person, const CNation* pPlayer, int nPage)
{
    // The ninja page has a rule of its own and does not ask whose person it is.
    if (nPage == PALACE_PAGE_NINJA) return !person.m_bAlive || !person.IsAdult() || person.m_nInactiveState != 0;
    bool bDisabled = !PALACE_IsPlayersPerson(person, pPlayer) || !person.IsAssignable();
    // Must come before the tests below: these two pages drop the base rule, then set their own
    // bar. An unmarried person of another clan is thus enabled on the marriage page, while one
    // with a spouse id of 0 or more is disabled.
    if (nPage == PALACE_PAGE_ITEMS || nPage == PALACE_PAGE_MARRIAGE) bDisabled = false;
    if (nPage == PALACE_PAGE_PERSONS && (person.m_nJob & JOB_GENERAL) == 0) bDisabled = true;
    if (nPage == PALACE_PAGE_ITEMS && (person.m_nJob & JOB_NINJA) != 0) bDisabled = true;
    if (nPage == PALACE_PAGE_MARRIAGE && person.m_nSpouseId >= 0) bDisabled = true;
    return bDisabled;
}

// Sorts in place by the current year; pRuler is null when the player has no nation.
void PALACE_SortPersons(CPersonList& list, int nSortType, bool bUp, const CPerson* pRuler)
{
    WRLD_SortPersonsByType(list, nSortType, bUp, pRuler, PERSON_CURRENT_YEAR);
}

// Makes the frame and all headers once, hidden; ShowPersonList later picks which of them appear.
void CDDDlgPalace::BuildPersonList()
{
    const int nHeaderY = PALACE_BuildListFrame(*this, PALACE_PERSON_FRAME);
    for (int n : PALACE_HEADER_IMAGES) {
        const std::string path = "images\\cmn\\cmn_btn_" + std::to_string(n) + ".bmp";
        NewImageSet(path.c_str(), PalaceHeaderSet(n), 1, 2, true);
    }
    // Running x for each tab, indexed by nTab itself; entry 0 is unused because tabs count from 1.
    int nHeaderX[4] = {0, 19, 19, 19};
    for (const SPalacePersonColumn& column : PALACE_PERSON_COLUMNS) {
        CDDSprite* pHeader = NewSprite2(GetImageSet(PalaceHeaderSet(column.nImage)), column.nHeaderId,
                                        nHeaderX[column.nTab], nHeaderY, PALACE_ROW_LAYER);
        if (!pHeader) continue;
        // Measured from the sprite that was really made, so a header that could not be created
        // takes no room and the next one closes up.
        nHeaderX[column.nTab] = pHeader->GetX() + pHeader->GetWidth();
        const std::string label = std::string("LOCALTEXT_VRS_ARMY_MANAGEMENT_") + column.pszLabel;
        // Shifts header ids into a block of label ids: 6603115 gives 1377358 and the last,
        // 6603144, gives 1377387. The ninja labels follow from 1377389.
        PALACE_AttachKeyLabel(*pHeader, label.c_str(), column.nHeaderId - 5225757, -1, 3);
        const std::string tooltip = std::string("LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_") + column.pszTooltip;
        PALACE_AttachTooltip(*this, *pHeader, tooltip.c_str());
        pHeader->SetVisible(false);
    }
    // Runs after the loops above because some ninja headers reuse the pictures loaded there, and
    // its title is placed by the person list's title.
    BuildNinjaColumns();
    m_nPersonListTab = 1;
}

void CDDDlgPalace::BuildNinjaColumns()
{
    if (CDDSprite* pBackground = NewSprite2(GetImageSet(PALACE_NINJA_FRAME.nBackgroundSet), PALACE_NINJA_BACKGROUND, 15,
                                            PALACE_NINJA_HEADER_Y, PALACE_ROW_LAYER - 1))
        pBackground->SetVisible(false);
    int x = 19;
    for (const SPalaceNinjaColumn& column : PALACE_NINJA_COLUMNS) {
        CDDImageSet* pSet = GetImageSet(column.nImageSet);
        // Loads a picture only if its set is not there yet and the column names one; a null name
        // relies on the person headers' sets.
        if (!pSet && column.pszImage) pSet = NewImageSet(column.pszImage, column.nImageSet, 1, 2, true);
        CDDSprite* pHeader = NewSprite2(pSet, column.nHeaderId, x, PALACE_NINJA_HEADER_Y, PALACE_ROW_LAYER);
        if (!pHeader) continue;
        x = pHeader->GetX() + pHeader->GetWidth();
        PALACE_AttachKeyLabel(*pHeader, column.pszLabel, column.nHeaderId - 5975776, -1, 3);
        PALACE_AttachTooltip(*this, *pHeader, column.pszTooltip);
        pHeader->SetVisible(false);
    }
    // The title and count where the person list has them.
    const CTextBlock* pPersonTitle = GetText(PALACE_PERSON_FRAME.nTitleText);
    // Both titles share one spot since only one of the two lists is shown at a time; the fixed
    // point serves when the person title does not exist.
    const CPt2i title = pPersonTitle ? CPt2i(pPersonTitle->GetX(), pPersonTitle->GetY()) : CPt2i(19, 385);
    if (CTextBlock* pTitle = PALACE_NewIndexText(*this, PALACE_NINJA_FRAME.nTitleText, 2998, PALACE_SMALL_FONT, title)) {
        // The count follows the title text, whose width depends on the language, with a gap of 10
        // pixels.
        const int nRight = title.x + DLG_TextWidth(PALACE_SMALL_FONT, pTitle->GetText() ? pTitle->GetText() : u"");
        PALACE_ShowText(NewText(PALACE_NINJA_FRAME.nCountText, PALACE_SMALL_FONT, u"", CPt2i(nRight + 10, title.y)), false);
        PALACE_ShowText(pTitle, false);
    }
}

// Empties the list and fills it from one source: the current page if it lists its own persons,
// otherwise the map mode's choice. A mode without a branch here leaves the list empty.
void CDDDlgPalace::RebuildPersonList(int nSortType)
{
    m_PersonList.Clear(false);
    // A city's residents are listed if they can hold office and are not ordinary retainers. The
    // armies branch below applies the office test alone.
    const auto addFiltered = [this](const CCastle& city) {
        for (CPerson* pPerson : city.m_Residents)
            if (pPerson && !pPerson->IsOrdinaryRetainer() && pPerson->CanHoldOffice()) m_PersonList.Add(pPerson);
    };
    CCampaignData* pCampaign = GetCampaign();
    CPalacePage* pPage = GetPage(GetCurrentPage());
    // The page is asked first; a true answer keeps the map mode's persons from being added on top
    // of its own.
    if (pPage && pPage->RebuildPersons()) {
        // the page listed its own persons
    } else if (pCampaign && m_nMapMode == MAP_MODE_NATION) {
        // The clan number must be 0 or more, so having no clan selected cannot match a city whose
        // nation id is negative too.
        for (CCastle* pCity : pCampaign->m_CastleList)
            if (pCity && pCity->GetNationID() == m_nSelectedClan && m_nSelectedClan >= 0) addFiltered(*pCity);
    } else if (m_nMapMode == MAP_MODE_CITY || m_nMapMode == MAP_MODE_GOVERNOR) {
        // The governor mode also lists a single city, the selected one.
        if (const CCastle* pCity = FindCity(m_nSelectedCity)) addFiltered(*pCity);
    } else if (m_nMapMode == MAP_MODE_ARMIES) {
        for (int nArmy : m_SelectedArmies)
            if (const CWorldArmy* pArmy = FindArmy(nArmy))
                for (CPerson* pPerson : pArmy->m_Persons)
                    if (pPerson && pPerson->CanHoldOffice()) m_PersonList.Add(pPerson);
    }
    SortPersonList(nSortType);
}

void CDDDlgPalace::SortPersonList(int nSortType)
{
    // An unknown type leaves both the order and the remembered type as they were, and keeps the
    // index into m_PersonSortUp in range.
    if (nSortType < 0 || nSortType >= PERSON_SORT_COUNT) return;
    PALACE_SortPersons(m_PersonList, nSortType, m_PersonSortUp[static_cast<size_t>(nSortType)] != 0,
                       m_pPlayerNation ? m_pPlayerNation->m_pRuler : nullptr);
    // Remembered only after a sort that took place.
    m_nPersonSortType = nSortType;
}

void CDDDlgPalace::ShowPersonList(bool bVisible)
{
    // The ninja page shows the list under its own headers, without the inner tabs.
    const bool bNinja = GetCurrentPage() == PALACE_PAGE_NINJA;
    // The person frame is shown on the ninja page too; what that page does not want, the three
    // tabs and the background, is hidden right after, so this call has to come first.
    PALACE_ShowListFrame(*this, PALACE_PERSON_FRAME, m_nPersonListTab, bVisible);
    if (bNinja) {
        for (int i = 0; i < 3; ++i)
            if (CDDSprite* pTab = GetSprite(PALACE_PERSON_FRAME.nTabFirst + i)) pTab->SetVisible(false);
        if (CDDSprite* pBackground = GetSprite(PALACE_PERSON_FRAME.nBackground)) pBackground->SetVisible(false);
    }
    // On the ninja page this passes false, which takes the person headers away while the ninja
    // headers appear.
    PALACE_ShowHeaders(*this, PALACE_PERSON_COLUMNS, m_nPersonListTab, bVisible && !bNinja);
    for (const SPalaceNinjaColumn& column : PALACE_NINJA_COLUMNS)
        if (CDDSprite* pHeader = GetSprite(column.nHeaderId)) pHeader->SetVisible(bVisible && bNinja);
    if (CDDSprite* pBackground = GetSprite(PALACE_NINJA_BACKGROUND)) pBackground->SetVisible(bVisible && bNinja);
    RefreshPersonList(bVisible);
}

// Finds or loads a person's portrait: kind 0 is tiny, 1 is mini and 2 is full size. Returns null
// for another kind or a person id out of range.
CDDImageSet* CDDDlgPalace::GetPortraitSet(CPerson& person, int nKind)
{
    // Set ids are the person id plus the base of the kind: person 7 has 40, 50041 and 100042.
    static constexpr int SET_BASES[3] = {33, 50034, 100035};
    static constexpr const char* SUFFIXES[3] = {"Tiny.bmp", "Mini.bmp", ""};
    static constexpr const char* FALLBACKS[3] = {"images\\cmn\\portraits\\cmn_icon_Portrait0Tiny.bmp",
                                                 "images\\cmn\\portraits\\cmn_icon_Portrait0Mini.bmp",
                                                 "images\\cmn\\portraits\\cmn_icon_Portrait0.bmp"};
    if (nKind < 0 || nKind > 2 || person.m_nId < 0 || person.m_nId > MAX_PERSON_ID) return nullptr;
    const int nSetId = person.m_nId + SET_BASES[nKind];
    if (CDDImageSet* pSet = GetImageSet(nSetId)) return pSet;
    std::string path = person.GetPortraitFileName(true);
    // Puts the suffix in place of the four characters of the extension, so a name ending in
    // "5.bmp" becomes "5Tiny.bmp".
    if (nKind < 2 && path.size() >= 4) path = path.substr(0, path.size() - 4) + SUFFIXES[nKind];
    const int nColumns = nKind < 2 ? 2 : 1;
    // A fallback picture is loaded under the person's own set id, so the early return above finds
    // it next time.
    return NewImageSet(PALACE_PictureOr(path, FALLBACKS[nKind]).c_str(), nSetId, 1, nColumns, true);
}

void CDDDlgPalace::RefreshPersonList(bool bVisible)
{
    // Rows shown before are hidden; only the twelve visible ones are placed and filled.
    for (int nPersonId : m_ShownPersonRows) PALACE_HidePersonRow(*this, nPersonId);
    // Cleared after hiding and filled again by the loop below, so it names just the persons now on
    // screen.
    m_ShownPersonRows.clear();
    const int nPage = GetCurrentPage();
    const bool bNinja = nPage == PALACE_PAGE_NINJA;
    // Rows hang below the first header. The name header of tab 1 serves all three tabs, as each
    // tab's first header has the same x and y.
    const CDDSprite* pOrigin = GetSprite(bNinja ? PALACE_NINJA_COLUMNS[0].nHeaderId : 6603115);
    const int nOriginX = pOrigin ? pOrigin->GetX() : 19;
    const int nOriginY = pOrigin ? pOrigin->GetY() + pOrigin->GetHeight() : 420;
    // Guards the reads at nTab - 1 in the offset arrays.
    const int nTab = std::clamp(m_nPersonListTab, 1, 3);
    const std::vector<CPerson*>& persons = m_PersonList.GetFlat();
    const int nCount = static_cast<int>(persons.size());
    // With bVisible false the loop does not run, and the call just hides the old rows. From first
    // row 5, twelve rows cover indexes 5 to 16, or fewer at the end of the list.
    for (int i = m_nFirstVisibleRow; bVisible && i < nCount && i < m_nFirstVisibleRow + VISIBLE_ROWS; ++i) {
        CPerson* pPerson = persons[static_cast<size_t>(i)];
        if (!pPerson) continue;
        // Ids are added to offsets, so one out of range would reach the sprites and texts of
        // another kind.
        if (pPerson->m_nId < 0 || pPerson->m_nId > MAX_PERSON_ID) {
            LOG_Write(LOG_LEVEL_WARNING, "CDDDlgPalace: person id %d out of range, no row\n", pPerson->m_nId);
            continue;
        }
        const int nRowId = pPerson->m_nId + (bNinja ? PALACE_NINJA_ROW : PALACE_ROW_OFFSETS[nTab - 1]);
        CDDSprite* pRow = GetSprite(nRowId);
        if (!pRow) pRow = NewSprite2(GetImageSet(PALACE_ROW_SET), nRowId, nOriginX, nOriginY, PALACE_ROW_LAYER);
        // Names the slot picture's file only when its image set is not loaded yet.
        if (!pRow && !GetImageSet(PALACE_ROW_SET))
            pRow = NewSprite3("images\\cmn\\cmn_info_slot.bmp", PALACE_ROW_SET, nRowId, 1, 2, nOriginX, nOriginY,
                              PALACE_ROW_LAYER, true);
        if (!pRow) continue;
        const bool bOwn = PALACE_IsPlayersPerson(*pPerson, m_pPlayerNation);
        const bool bDisabled = PALACE_IsPersonRowDisabled(*pPerson, m_pPlayerNation, nPage);
        pRow->SetDisabled(bDisabled);
        pRow->SetAlphaFactor(bDisabled ? 0.5f : 1.0f);
        const bool bSelected = std::find(m_Selection.begin(), m_Selection.end(), i) != m_Selection.end();
        // A disabled row is not highlighted even when its index is in the selection.
        pRow->SetCol(bSelected && !bDisabled ? 1 : 0);
        // Placed by its distance from the first visible row, so the same sprite moves when the
        // list scrolls.
        pRow->SetPosition(nOriginX, nOriginY + (i - m_nFirstVisibleRow) * pRow->GetHeight());
        pRow->SetVisible(true);
        if (bNinja)
            FillNinjaRow(*pPerson, *pRow);
        else
            FillPersonRow(*pPerson, *pRow, nTab, bOwn);
        // Recorded so that the next refresh can hide it; rows skipped above have nothing to hide.
        m_ShownPersonRows.push_back(pPerson->m_nId);
    }
    // Both counts are set on every refresh, so changing between the ninja page and another page
    // hides the one not in use.
    PALACE_ShowListCount(*this, PALACE_PERSON_FRAME, nCount, bVisible && !bNinja);
    PALACE_ShowListCount(*this, PALACE_NINJA_FRAME, nCount, bVisible && bNinja);
}

// Fills a ninja's row: portrait, hidden mini portrait, then one text per column and the status
// icons. Values are not masked here as they are in FillPersonRow.
void CDDDlgPalace::FillNinjaRow(CPerson& ninja, CDDSprite& row)
{
    const int P = ninja.m_nId;
    CDDSprite* pPortrait = GetSprite(P + PALACE_NINJA_TINY);
    if (!pPortrait) pPortrait = NewSprite2(GetPortraitSet(ninja, 0), P + PALACE_NINJA_TINY, 0, 0, PALACE_ROW_LAYER + 1);
    if (pPortrait) {
        pPortrait->SetPosition(row.GetX() + 2, row.GetY() + 1);
        pPortrait->SetVisible(true);
    }
    // The mini portrait is what a drag lifts: it waits on the row, hidden, with its badges.
    CDDSprite* pMini = GetSprite(P + PALACE_NINJA_MINI);
    if (!pMini) {
        pMini = NewSprite2(GetPortraitSet(ninja, 1), P + PALACE_NINJA_MINI, row.GetX(), row.GetY(), PALACE_ROW_LAYER + 2);
        if (pMini) {
            pMini->SetVisible(false);
            SetMiniBadges(*pMini, ninja, MiniBadgeId(MINI_BADGES_NINJA, P));
        }
    }
    // The name starts to the right of the portrait, 4 pixels wider than the picture; without a
    // portrait it starts at the header's edge.
    const int nPortraitWidth = pPortrait ? pPortrait->GetWidth() + 4 : 0;
    for (const SPalaceNinjaColumn& column : PALACE_NINJA_COLUMNS) {
        const CDDSprite* pHeader = GetSprite(column.nHeaderId);
        const int x = pHeader ? pHeader->GetX() : row.GetX();
        // Status is drawn with icons, so it leaves the loop before any text is made; the final
        // true shows it whoever the ninja belongs to.
        if (column.value == PNIN_STATUS) {
            FillPersonStatus(ninja, row, PALACE_NINJA_STATUS_OFFSETS, PALACE_NINJA_ARRIVING_TEXT, x, true);
            continue;
        }
        std::u16string value;
        bool bFit = false;
        switch (column.value) {
        case PNIN_NAME: value = ninja.GetDisplayName(); break;
        case PNIN_AGE: value = NumberText("%d", ninja.GetAge(PERSON_CURRENT_YEAR)); break;
        case PNIN_LOCATION:
            if (const CCastle* pHome = ninja.GetCastle()) value = CityName(*pHome);
            bFit = true;
            break;
        case PNIN_SKILL: value = NumberText("%d", ninja.GetCombatSkill()); break;
        case PNIN_RECORD: {
            // Two ints of 11 characters, the separator of 3 and the closing zero need 26 bytes at
            // most.
            char szRecord[32];
            std::snprintf(szRecord, sizeof szRecord, "%d / %d", ninja.CountMissionJobs(), ninja.GetJobCount());
            value = Ascii(szRecord);
            break;
        }
        case PNIN_MISSION:
            value = KeyText(PALACE_GetNinjaMissionKey(ninja));
            bFit = true;
            break;
        default: break;
        }
        const int nX = column.value == PNIN_NAME ? x + nPortraitWidth : x;
        // Only location and mission are cut to their header's width; the other texts keep their
        // full length.
        ShowRowText(*this, P + column.nTextOffset, value, nX, row.GetY(), bFit ? pHeader : nullptr);
    }
}

// Fills a row for one inner tab. bOwn decides how much is shown: for another clan's person every
// column but the name is masked or empty.
void CDDDlgPalace::FillPersonRow(CPerson& person, CDDSprite& row, int nTab, bool bOwn)
{
    const int P = person.m_nId;
    CDDSprite* pPortrait = GetSprite(P + PALACE_ROW_TINY_PORTRAIT);
    if (!pPortrait) pPortrait = NewSprite2(GetPortraitSet(person, 0), P + PALACE_ROW_TINY_PORTRAIT, 0, 0,
                                           PALACE_ROW_LAYER + 1);
    if (pPortrait) {
        pPortrait->SetPosition(row.GetX() + 2, row.GetY() + 1);
        pPortrait->SetVisible(true);
    }
    // The mini portrait has an id for each tab, made on first need and kept hidden.
    const int nMiniId = P + PERSON_MINI_BASES[nTab - 1];
    if (!GetSprite(nMiniId))
        if (CDDSprite* pMini = NewSprite2(GetPortraitSet(person, 1), nMiniId, row.GetX(), row.GetY(), PALACE_ROW_LAYER + 2)) {
            pMini->SetVisible(false);
            // Relies on the badge kinds of the three tabs being consecutive, starting with tab 1.
            SetMiniBadges(*pMini, person, MiniBadgeId(MINI_BADGES_TRANSFER_TAB1 + nTab - 1, P));
        }
    const int nPortraitWidth = pPortrait ? pPortrait->GetWidth() + 4 : 0;
    const CPerson* pRuler = m_pPlayerNation ? m_pPlayerNation->m_pRuler : nullptr;
    CLocalTextManager* pTexts = GAME_GetTextManager();
    for (const SPalacePersonColumn& column : PALACE_PERSON_COLUMNS) {
        if (column.nTab != nTab) continue;
        const CDDSprite* pHeader = GetSprite(column.nHeaderId);
        const int x = pHeader ? pHeader->GetX() : row.GetX();
        if (column.column == PCOL_STATUS) {
            FillPersonStatus(person, row, PALACE_STATUS_OFFSETS[nTab - 1], PALACE_ARRIVING_TEXT, x, bOwn);
            continue;
        }
        // The special skill icons are packed into slots regardless of the column, so they are
        // drawn together after this loop.
        if (column.column == PCOL_SPECIAL) continue;
        std::u16string value;
        bool bFit = false;
        // Another clan's persons show their names only: where they live is as hidden as what they can.
        const bool bHidden = !bOwn && column.column != PCOL_NAME;
        switch (column.column) {
        case PCOL_NAME: value = person.GetDisplayName(); break;
        case PCOL_JOB:
            if (pTexts) value = BlockText(pTexts->GetTextBlock(GAME_GetJobTextIndex(person, GetCampaign())));
            bFit = true;
            break;
        case PCOL_NUMBER: value = NumberText("%d", PalacePersonValue(person, column.value)); break;
        // A ruler has no loyalty to show and gets dashes.
        case PCOL_LOYALTY: value = person.IsRuler() ? u"--" : NumberText("%d", person.m_nLoyalty); break;
        case PCOL_LOCATION:
            if (const CCastle* pHome = person.GetCastle()) value = CityName(*pHome);
            bFit = true;
            break;
        case PCOL_FAMILY:
            // Marks the player's ruler and his close relatives; without a ruler the cell stays
            // empty.
            if (pRuler && (&person == pRuler || person.IsCloseRelativeOf(pRuler))) value = u"X";
            break;
        default: break;
        }
        // Replaces the value after the switch, so a new column is masked by default. Family stays
        // blank instead of a question mark, which could be read as a mark.
        if (bHidden) value = column.column == PCOL_FAMILY ? u"" : u"?";
        const int nX = column.column == PCOL_NAME ? x + nPortraitWidth : x;
        ShowRowText(*this, P + column.nTextOffset, value, nX, row.GetY(), bFit ? pHeader : nullptr);
    }
    if (nTab == 3) {
        // Another clan's person gets no flags and therefore no icons.
        const int nFlags = bOwn ? person.GetSpecialAbilityFlags() : 0;
        int nSlot = 0;
        for (int i = 0; i < 6 && nSlot < 3; ++i) {
            // Slots fill from the left without gaps. With flags 0x80 and 0x4000000, entry 1 goes
            // to slot 0 with set 155211 and entry 3 to slot 1 with set 155213; a fourth ability
            // finds no slot.
            if (!(nFlags & PALACE_SPECIAL_FLAGS[i])) continue;
            // The three special skill headers have the consecutive ids 6603140 to 6603142.
            const CDDSprite* pHeader = GetSprite(6603140 + nSlot);
            const int nId = P + PALACE_SPECIAL_OFFSETS[nSlot];
            CDDSprite* pIcon = GetSprite(nId);
            if (!pIcon) pIcon = NewSprite2(GetImageSet(155210 + i), nId, 0, 0, PALACE_ROW_LAYER + 1);
            if (pIcon) {
                // The sprite belongs to the slot, not to the ability, so one made earlier may
                // still hold another picture.
                pIcon->SetImageSet(GetImageSet(155210 + i));
                pIcon->SetPosition(pHeader ? pHeader->GetX() + 4 : row.GetX(), row.GetY() + 2);
                pIcon->SetVisible(true);
            }
            ++nSlot;
        }
    }
}

// Shows one of three status icons left of the header's x, and the arrival number for an arriving
// person. Both page layouts use it with their own offsets.
void CDDDlgPalace::FillPersonStatus(CPerson& person, CDDSprite& row, const int (&anOffsets)[3], int nNumberOffset,
                                    int nHeaderX, bool bOwn)
{
    const int P = person.m_nId;
    // For a person whose status is not to be seen, -1 matches no icon, so the loop hides all that
    // exist.
    const int nShown = bOwn ? PALACE_PersonStatus(person, GetCampaign()) : -1;
    for (int i = 0; i < 3; ++i) {
        const int nId = P + anOffsets[i];
        CDDSprite* pIcon = GetSprite(nId);
        // Only the icon to be shown is created; the other two are touched if an earlier refresh
        // made them.
        if (!pIcon && i == nShown) pIcon = NewSprite2(GetImageSet(PALACE_STATUS_SETS[i]), nId, 0, 0, 5);
        if (!pIcon) continue;
        pIcon->SetPosition(nHeaderX - 20, row.GetY() + 2);
        pIcon->SetLayer(PALACE_ROW_LAYER + 1);
        pIcon->SetVisible(i == nShown);
    }
    // The seasons until the person arrives stand right beside the arriving icon.
    const int nNumberX = nHeaderX - 20 + 15;
    const int nTextId = P + nNumberOffset;
    CTextBlock* pNumber = GetText(nTextId);
    if (nShown == 0) {
        if (!pNumber) pNumber = NewText(nTextId, 28, u"", CPt2i(nNumberX, row.GetY() + 3));
        if (pNumber) {
            // The inactive state is divided by three and rounded to the nearest whole: 2 and 4
            // give 1, 5 gives 2. The divisor 3.0 keeps the fraction that rounding needs.
            pNumber->SetText(NumberText("%d", static_cast<int>(std::floor(person.m_nInactiveState / 3.0 + 0.5))).c_str());
            pNumber->SetPosition(nNumberX, row.GetY() + 3);
            pNumber->SetLayer(PALACE_ROW_LAYER + 2);
        }
    }
    PALACE_ShowText(pNumber, nShown == 0);
}

// Hides what a row may have left on screen in any tab or on the ninja page, since the tab or page
// may have changed since it was drawn. It looks sprites up and makes none. A new kind of visible
// row part has to be added here too, or it stays behind after scrolling.
void PALACE_HidePersonRow(CDDDialog& palace, int nPersonId)
{
    for (int nOffset : PALACE_ROW_OFFSETS)
        if (CDDSprite* pRow = palace.GetSprite(nPersonId + nOffset)) pRow->SetVisible(false);
    if (CDDSprite* pPortrait = palace.GetSprite(nPersonId + PALACE_ROW_TINY_PORTRAIT)) pPortrait->SetVisible(false);
    for (const SPalacePersonColumn& column : PALACE_PERSON_COLUMNS)
        if (column.nTextOffset >= 0) PALACE_ShowText(palace.GetText(nPersonId + column.nTextOffset), false);
    for (int nOffset : PALACE_SPECIAL_OFFSETS)
        if (CDDSprite* pIcon = palace.GetSprite(nPersonId + nOffset)) pIcon->SetVisible(false);
    for (const auto& tab : PALACE_STATUS_OFFSETS)
        for (int nOffset : tab)
            if (CDDSprite* pIcon = palace.GetSprite(nPersonId + nOffset)) pIcon->SetVisible(false);
    PALACE_ShowText(palace.GetText(nPersonId + PALACE_ARRIVING_TEXT), false);
    for (int nOffset : {PALACE_NINJA_ROW, PALACE_NINJA_TINY, PALACE_NINJA_STATUS_OFFSETS[0], PALACE_NINJA_STATUS_OFFSETS[1],
                        PALACE_NINJA_STATUS_OFFSETS[2]})
        if (CDDSprite* pSprite = palace.GetSprite(nPersonId + nOffset)) pSprite->SetVisible(false);
    for (const SPalaceNinjaColumn& column : PALACE_NINJA_COLUMNS)
        if (column.nTextOffset >= 0) PALACE_ShowText(palace.GetText(nPersonId + column.nTextOffset), false);
    PALACE_ShowText(palace.GetText(nPersonId + PALACE_NINJA_ARRIVING_TEXT), false);
}

// Turns a press on a row's slot or portrait into a selection change. Returns false, with nothing
// changed, if the sprite is no row of a listed person.
bool CDDDlgPalace::PressPersonRow(int nSpriteId, MSG_WPARAM nKeys, const CPt2i& pt)
{
    const int nTab = std::clamp(m_nPersonListTab, 1, 3);
    const bool bNinja = GetCurrentPage() == PALACE_PAGE_NINJA;
    // The row's slot or the portrait lying on it.
    const int nTiny = bNinja ? PALACE_NINJA_TINY : PALACE_ROW_TINY_PORTRAIT;
    // Portraits have their own id range, tested first because it decides which offset is taken off
    // below.
    const bool bPortrait = nSpriteId >= nTiny && nSpriteId <= nTiny + MAX_PERSON_ID;
    // On tab 2 the slot sprite 53051 gives 53051 - 53044 = person 7.
    const int nPersonId = nSpriteId - (bPortrait ? nTiny : bNinja ? PALACE_NINJA_ROW : PALACE_ROW_OFFSETS[nTab - 1]);
    if (nPersonId < 0 || nPersonId > MAX_PERSON_ID) return false;
    const std::vector<CPerson*>& persons = m_PersonList.GetFlat();
    // The selection needs the place in the sorted list, so the person id is looked up there.
    const auto it = std::find_if(persons.begin(), persons.end(),
                                 [nPersonId](const CPerson* p) { return p && p->m_nId == nPersonId; });
    if (it == persons.end()) return false;
    const int nIndex = static_cast<int>(it - persons.begin());
    const bool bSelected = std::find(m_Selection.begin(), m_Selection.end(), nIndex) != m_Selection.end();
    const bool bControl = (nKeys & KEY_CONTROL) != 0;
    if (bSelected) {
        // A press on a selected row changes nothing yet, so a drag can start with the whole
        // selection; ReleasePendingRow decides on release.
        m_nPendingClickRow = nIndex;
    } else if (bControl) {
        m_Selection.push_back(nIndex);
    } else {
        m_Selection.clear();
        m_Selection.push_back(nIndex);
    }
    // Kept for ReleasePendingRow, which is given no key state.
    m_bControlClick = bControl;
    // The press point stays as it was while a sprite is being dragged.
    if (m_pDraggedSprite == nullptr) m_ptPress = pt;
    ShowPage(true, true);
    return true;
}

// Finishes a click on a row that was already selected. With rows 2, 4 and 6 selected, a plain
// click on 4 leaves 4 alone, and one with Control leaves 2 and 6.
void CDDDlgPalace::ReleasePendingRow()
{
    if (m_nPendingClickRow < 0) return;
    if (m_bControlClick) {
        m_Selection.remove(m_nPendingClickRow);
    } else {
        m_Selection.clear();
        m_Selection.push_back(m_nPendingClickRow);
    }
    // A negative value means that nothing is pending; without this reset the next release would
    // repeat the change.
    m_nPendingClickRow = -1;
    ShowPage(true, true);
}

// The persons come in list order, not in the order they were clicked; an index beyond the list's
// end adds nobody.
std::vector<CPerson*> CDDDlgPalace::GetSelectedPersons() const
{
    std::vector<CPerson*> selected;
    const std::vector<CPerson*>& persons = m_PersonList.GetFlat();
    for (size_t i = 0; i < persons.size(); ++i)
        if (std::find(m_Selection.begin(), m_Selection.end(), static_cast<int>(i)) != m_Selection.end())
            selected.push_back(persons[i]);
    return selected;
}

void CDDDlgPalace::OnPersonListPress(const CPt2i& pt)
{
    const CDDSprite* pHit = GetSpriteAtPoint(pt, false);
    if (!pHit) return;
    const int nId = pHit->GetID();
    // Zero means the sprite is no tab. A tab switches at once on the press, while headers wait for
    // the release.
    if (const int nTab = PALACE_ListTabOf(PALACE_PERSON_FRAME, nId)) {
        m_nPersonListTab = nTab;
        ShowPersonList(true);
        return;
    }
    const bool bNinjaHeader = nId >= PALACE_NINJA_COLUMNS[0].nHeaderId && nId <= std::end(PALACE_NINJA_COLUMNS)[-1].nHeaderId;
    // Headers and arrows only take their pressed look here; OnPersonListClick carries out the
    // rest.
    if (PalaceFindPersonColumn(nId) || bNinjaHeader || nId == PERSON_ARROW_UP || nId == PERSON_ARROW_DOWN)
        if (CDDSprite* pSprite = GetSprite(nId)) pSprite->SetCol(1);
}

void CDDDlgPalace::ClickPersonHeader()
{
    // Both tables are released on each click, whichever list is on screen; a negative result means
    // no header of that table was pressed.
    const int nPersonSort = PALACE_ReleaseHeaders(*this, PALACE_PERSON_COLUMNS);
    const int nNinjaSort = PALACE_ReleaseHeaders(*this, PALACE_NINJA_COLUMNS);
    const int nSortType = nPersonSort >= 0 ? nPersonSort : nNinjaSort;
    // Also keeps front() below from being called on an empty list.
    if (nSortType < 0 || m_PersonList.empty()) return;
    const CPerson* pFirst = m_PersonList.GetFlat().front();
    // The first person stands for the whole list when deciding whether it is another clan's.
    const bool bForeign = !pFirst || !PALACE_IsPlayersPerson(*pFirst, m_pPlayerNation);
    uint8_t& bUp = m_PersonSortUp[static_cast<size_t>(nSortType)];
    // Flipped before sorting, so repeated clicks on a header alternate between the two directions.
    bUp = bUp ? 0 : 1;
    // A foreign list is sorted by the name and location columns alone, types 0 and 9.
    if (bForeign && nSortType != 0 && nSortType != 9) return;
    const CWaitCursor wait;
    // Gathers the persons again instead of sorting the old list, so changes since the last build
    // show up too.
    RebuildPersonList(nSortType);
    RefreshPersonList(true);
}

void CDDDlgPalace::OnPersonListClick(const CPt2i& pt)
{
    ReleasePendingRow();
    // Something must be in hand, a dragged sprite or carried persons, for the release to count as
    // a drop. Its result is not used: arrows and headers are released either way, so none stays
    // pressed.
    if (CPalacePage* pPage = GetPage(GetCurrentPage()); pPage && (m_pDraggedSprite || !m_CarriedPersons.empty()))
        pPage->OnDrop(pt);
    ReleaseListArrows(PERSON_ARROW_UP, PERSON_ARROW_DOWN);
    ClickPersonHeader();
}
