// The palace's frame: construction, the shared pictures and the tabs, the current page, showing and hiding,
// the page selectors, the per-frame work, the queue of child dialogs and the world's reports.
#include <algorithm>
#include <string>

#include "Engine/DDImageSet.h"
#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "Engine/LocalTextManager.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Dialogs/DialogKit.h"
#include "MainCode/Dialogs/DlgHelp.h"
#include "MainCode/Palace/DDDlgPalace.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/OptionsInfo.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "Math/RandStream.h"
#include "Platform/Clock.h"
#include "System/Log.h"

namespace {

// Builds the palace dialog and keeps its tabs, lists, map and child dialogs in step. Both
// constructors end in Open, which finds the player's clan and capital, makes the page objects and
// builds what is shown, with the treaties tab lit first. The lit tab is itself the record of the
// current page, so showing, hiding and counting rows read it back through GetCurrentPage. The
// pages share the scroll row, the selection and the map mode, which the selector resets for every
// page but the emperor's. Reports from the world hide the page, rebuild lists and show it again,
// in that order.
struct SPalaceTab {
    int nPage;
    int nTextIndex;
    int nLabelId;
};

// The tabs left to right. Each label has an id of its own (the marriage and emperor labels would otherwise
// share the cities label's).
constexpr SPalaceTab PALACE_TABS[] = {
    {PALACE_PAGE_PERSONS, 3403, 1377321}, {PALACE_PAGE_TREATIES, 3548, 1377327}, {PALACE_PAGE_NINJA, 3406, 1377324},
    {PALACE_PAGE_CITIES, 3407, 1377323},  {PALACE_PAGE_ITEMS, 3408, 1377326},    {PALACE_PAGE_MARRIAGE, 3405, 1377322},
    {PALACE_PAGE_EMPEROR, 3778, 1377325},
};
constexpr int PALACE_TAB_FONT = 13;
constexpr int PALACE_TAB_SET = 153135;

// One picture set to load under a fixed id, cut into nRows by nColumns; bMapName sends the path
// through FILE_MapFileName first.
struct SPalaceSharedSet {
    int nId;
    const char* pszPath;
    int nRows;
    int nColumns;
    bool bAlpha;
    bool bMapName;
};

// Sets are known by id, not by their place here. A picture may stand under two ids, as the
// arriving person does under 153102 and 155207, so removing an entry that looks like a duplicate
// would leave its id without a set.
constexpr SPalaceSharedSet PALACE_SHARED_SETS[] = {
    {151547, "images\\wrld\\dlgpalace_icon_PortraitHolder.bmp", 1, 1, false, false},
    {151565, "images\\wrld\\dlgpalace_btn_uparrow.bmp", 1, 2, true, false},
    {151566, "images\\wrld\\dlgpalace_btn_dnarrow.bmp", 1, 2, true, false},
    {153102, "images\\wrld\\dlgPalace_icon_arrivingPerson.bmp", 1, 1, true, false},
    {153104, "images\\wrld\\dlgPalace_icon_inArmy.bmp", 1, 1, true, false},
    {153103, "images\\wrld\\dlgPalace_icon_inCity.bmp", 1, 1, true, false},
    {155210, "images\\wrld\\wrld_icon_personSpecialAblEscFrmBttl.bmp", 1, 1, false, false},
    {155211, "images\\wrld\\wrld_icon_personSpecialAblDev.bmp", 1, 1, false, false},
    {155212, "images\\wrld\\wrld_icon_personSpecialAblTctc.bmp", 1, 1, false, false},
    {155213, "images\\wrld\\wrld_icon_personSpecialAblScout.bmp", 1, 1, false, false},
    {155214, "images\\wrld\\wrld_icon_personSpecialAblMorale.bmp", 1, 1, false, false},
    {155215, "images\\wrld\\wrld_icon_personSpecialAblFear.bmp", 1, 1, false, false},
    {5, "images\\wrld\\dlgPalace_btn_menuItemAction.bmp", 1, 2, true, false},
    {16, "images\\wrld\\dlgPalace_icon_capital.bmp", 1, 1, true, false},
    {151561, "Images\\cmn\\dlgEventWithOptions_btn_radio.bmp", 1, 2, true, false},
    {151560, "Images\\wrld\\dlgPalace_btn_tinyCheckBox.bmp", 1, 2, false, false},
    {153100, "images\\wrld\\dlgPalace_icon_noGovernorPortraitTiny.bmp", 1, 1, true, false},
    {153101, "images\\wrld\\dlgPalace_icon_noGovernorPortraitMini.bmp", 1, 1, true, false},
    {153113, "images\\cmn\\cmn_icon_GoldRewardStar.bmp", 5, 1, true, true},
    {153114, "images\\cmn\\cmn_icon_JobType.bmp", 1, 15, false, false},
    {153112, "images\\cmn\\cmn_icon_DivType.bmp", 5, 5, true, false},
    {153115, "images\\cmn\\cmn_icon_MiniJobType.bmp", 1, 15, false, false},
    {153116, "images\\cmn\\cmn_icon_MiniGoldRewardStar.bmp", 5, 1, true, true},
    {153118, "images\\cmn\\cmn_icon_bigRuler.bmp", 1, 1, true, false},
    {153119, "images\\cmn\\cmn_icon_bigSpouse.bmp", 1, 1, true, false},
    {153120, "images\\cmn\\cmn_icon_bigChild.bmp", 1, 1, true, false},
    {153121, "images\\cmn\\cmn_icon_bigOtherRoyalFamilyMember.bmp", 1, 1, true, false},
    {153122, "images\\cmn\\cmn_icon_miniRuler.bmp", 1, 1, true, false},
    {153123, "images\\cmn\\cmn_icon_miniSpouse.bmp", 1, 1, true, false},
    {153124, "images\\cmn\\cmn_icon_miniChild.bmp", 1, 1, true, false},
    {153125, "images\\cmn\\cmn_icon_miniOtherRoyalFamilyMember.bmp", 1, 1, true, false},
    {153126, "images\\cmn\\cmn_icon_bigPortraitStatus.bmp", 20, 5, true, false},
    {153127, "images\\wrld\\dlgPalace_btn_sortingName.bmp", 1, 2, true, false},
    {153128, "images\\wrld\\dlgPalace_btn_sortingLeadership.bmp", 1, 2, true, false},
    {153129, "images\\wrld\\dlgPalace_btn_sortingPop.bmp", 1, 2, true, false},
    {153130, "images\\wrld\\dlgPalace_btn_sortingParty.bmp", 1, 2, true, false},
    {153131, "images\\wrld\\dlgPalace_btn_sortingLeadership.bmp", 1, 2, true, false},
    {153132, "images\\wrld\\dlgPalace_btn_sortingJob.bmp", 1, 2, true, false},
    {153133, "images\\wrld\\dlgPalace_btn_sortingHappiness.bmp", 1, 2, true, false},
    {153134, "images\\wrld\\dlgPalace_btn_sortingCtrlStatus.bmp", 1, 2, true, false},
    {155207, "images\\wrld\\dlgPalace_icon_arrivingPerson.bmp", 1, 1, true, false},
    {155208, "images\\wrld\\dlgPalace_icon_inArmy.bmp", 1, 1, true, false},
    {155209, "images\\wrld\\dlgPalace_icon_inCity.bmp", 1, 1, true, false},
};

// Gives the place of a page in PAGE_ORDER, which is also its place in m_Pages, or -1 for a number
// that is not in the order.
int PalacePageIndex(int nPage)
{
    const auto& order = CDDDlgPalace::PAGE_ORDER;
    const auto it = std::find(order.begin(), order.end(), nPage);
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

} // namespace

// Takes the campaign and the player from the world mode. Without a mode or a campaign the player's
// id is passed on as -1 and the mode is not asked for it.
CDDDlgPalace::CDDDlgPalace(const CPt2i& pos, CDDModeWrld* pWorldMode)
    : CDDDialog(pos, DIALOG_ID, true),
      m_pWorldMode(pWorldMode),
      m_pCampaign(pWorldMode ? pWorldMode->GetCampaignData() : nullptr)
{
    Open(pWorldMode && m_pCampaign ? pWorldMode->GetPlayerNationID() : -1);
}

CDDDlgPalace::CDDDlgPalace(const CPt2i& pos, CCampaignData* pCampaign, int nPlayerNationId)
    : CDDDialog(pos, DIALOG_ID, true), m_pCampaign(pCampaign)
{
    Open(nPlayerNationId);
}

// The clan, the capital and the page objects must be set before Init, because Init builds the
// pages and focuses the player's clan.
void CDDDlgPalace::Open(int nPlayer)
{
    CCampaignData* pCampaign = GetCampaign();
    m_pPlayerNation = pCampaign ? pCampaign->m_NationList.FindByID(nPlayer) : nullptr;
    m_pPlayerCapital = pCampaign && m_pPlayerNation ? pCampaign->m_CastleList.FindCapital(m_pPlayerNation) : nullptr;
    for (size_t i = 0; i < PAGE_ORDER.size(); ++i) m_Pages[i] = PALACE_MakePage(PAGE_ORDER[i], *this);
    // The count of random draws is logged here and again on closing, so the two lines show how
    // many draws were made in between.
    LOG_Write(LOG_LEVEL_WARNING, "CDDDlgPalace: opened, draws=%d\n", MATH_GetRandomDrawCount());
    Init();
}

CDDDlgPalace::~CDDDlgPalace()
{
    LOG_Write(LOG_LEVEL_WARNING, "CDDDlgPalace: closed, draws=%d\n", MATH_GetRandomDrawCount());
    // Dialogs still waiting are destroyed here, while the palace's pages and lists still exist.
    m_PendingDialogs.clear();
    m_PersonList.Clear(false);
    m_CityList.Clear(false);
    m_CarriedPersons.Clear(false);
}

CCampaignData* CDDDlgPalace::GetCampaign() const
{
    return m_pCampaign;
}

// An id outside 0 to MAX_CLAN_ID gives null without reaching the list, so -1 can stand for no
// clan. The finders for cities, persons and armies below keep the same rule with their own limits,
// and callers must test the result.
CNation* CDDDlgPalace::FindClan(int nId) const
{
    CCampaignData* pCampaign = GetCampaign();
    return pCampaign && nId >= 0 && nId <= MAX_CLAN_ID ? pCampaign->m_NationList.FindByID(nId) : nullptr;
}

CCastle* CDDDlgPalace::FindCity(int nId) const
{
    CCampaignData* pCampaign = GetCampaign();
    return pCampaign && nId >= 0 && nId <= MAX_CITY_ID ? pCampaign->m_CastleList.FindByID(nId) : nullptr;
}

CPerson* CDDDlgPalace::FindPerson(int nId) const
{
    CCampaignData* pCampaign = GetCampaign();
    return pCampaign && nId >= 0 && nId <= MAX_PERSON_ID ? pCampaign->m_PersonList.FindById(nId) : nullptr;
}

CWorldArmy* CDDDlgPalace::FindArmy(int nId) const
{
    CCampaignData* pCampaign = GetCampaign();
    return pCampaign && nId >= 0 && nId <= MAX_ARMY_ID ? pCampaign->m_ArmyList.FindByID(nId) : nullptr;
}

void CDDDlgPalace::Init()
{
    {
        // The inner block destroys this object before OpenFirstHelp, so the wait cursor covers
        // only the loading.
        const CWaitCursor wait;
        InitImagesAndSprites();
    }
    OpenFirstHelp();
}

// Opens the palace help once for a set of options. The flag in the options decides, and it is
// saved at once instead of when the palace closes.
void CDDDlgPalace::OpenFirstHelp()
{
    COptionsInfo* pOptions = GAME_GetOptions();
    if (!pOptions || pOptions->m_HelpShown[COptionsInfo::HELP_PALACE] != 0) return;
    // Quiet mode returns before the flag is set, so the help stays due for a later opening.
    if (m_pWorldMode && m_pWorldMode->IsQuietMode()) return;
    SetChildDialog(std::make_unique<CDlgHelp>(1));
    // The flag is set before saving, so even after a failed write the help does not open again
    // while these options stay in memory.
    pOptions->m_HelpShown[COptionsInfo::HELP_PALACE] = 1;
    if (!pOptions->SaveToFile(GAME_GetOptionsFileName()))
        LOG_Write(LOG_LEVEL_ERROR, "CDDDlgPalace: the options file \"%s\" could not be written\n",
                  GAME_GetOptionsFileName());
}

// Builds the tabs and shared picture sets first, then the map, the person and city lists, the
// remaining pages and the information panel. Only then is a page shown, because ShowPage works on
// the tabs, arrows, lists and map together.
void CDDDlgPalace::InitImagesAndSprites()
{
    if (CCampaignData* pCampaign = GetCampaign()) pCampaign->m_ChangedPersons.Clear(false);
    NewBackground("images\\wrld\\dlgPalace_bkgnd.bmp");
    // This set may already be loaded under its id, so it is looked up first.
    if (!GetImageSet(155206)) NewImageSet("images\\options\\options_btn_MenuItem.bmp", 155206, 1, 2, true);
    BuildTabs();
    NewCmb3("images\\cmn\\cmn_btn_Return.bmp", 14, RETURN_BUTTON_ID, 927, 735, TAB_LAYER, true);
    LoadSharedImageSets();
    // The map's build and its time make one line.
    LOG_Write(LOG_LEVEL_ERROR, "CDDDlgPalace::InitImagesAndSprites() - InitMapImagesAndSprites");
    const uint32_t nStart = PLAT_GetTickCount();
    InitMapImagesAndSprites();
    // The unsigned difference stays right when the tick counter wraps once between the two
    // readings; 2500 ticks are logged as 2.5 seconds.
    LOG_Write(LOG_LEVEL_ERROR, " - Done after %f seconds\n", static_cast<double>(PLAT_GetTickCount() - nStart) * 0.001);
    LOG_Write(LOG_LEVEL_ERROR, "CDDDlgPalace::InitImagesAndSprites() - InitPersonnelImagesAndSprites\n");
    BuildPersonList();
    // The cities page is built ahead of the city list, apart from the other pages, which follow
    // once both lists exist.
    if (CPalacePage* pCities = GetPage(PALACE_PAGE_CITIES)) pCities->Build();
    BuildCityList();
    for (int nPage : {PALACE_PAGE_NINJA, PALACE_PAGE_TREATIES, PALACE_PAGE_ITEMS, PALACE_PAGE_MARRIAGE,
                      PALACE_PAGE_PERSONS, PALACE_PAGE_EMPEROR})
        if (CPalacePage* pPage = GetPage(nPage)) pPage->Build();
    BuildInfoPanel();

    {
        const CWaitCursor wait;
        m_nMapMode = MAP_MODE_NATION;
        m_nFirstVisibleRow = 0;
        m_Selection.clear();
        if (CPalacePage* pTreaties = GetPage(PALACE_PAGE_TREATIES)) pTreaties->Show(true, false);
    }

    // Column 1 lights the tab and so makes treaties the current page; without it the ShowPage call
    // below would find no current page.
    if (CDDSprite* pTab = GetSprite(PALACE_PAGE_TREATIES)) pTab->SetCol(1);
    m_nFirstVisibleRow = 0;
    m_Selection.clear();
    FocusClan(m_pPlayerNation ? m_pPlayerNation->m_nId : -1);
    ShowPage(true, true);
}

void CDDDlgPalace::BuildTabs()
{
    CDDImageSet* pSet = NewImageSet("images\\cmn\\cmn_btn_blankWooden.bmp", PALACE_TAB_SET, 1, 2, true);
    int x = 4;
    for (const SPalaceTab& tab : PALACE_TABS) {
        // The tab's sprite id is the page number, which is what lets GetSprite(nPage) find the tab
        // of a page elsewhere.
        CDDSprite* pTab = NewSprite2(pSet, tab.nPage, x, TAB_Y, TAB_LAYER);
        if (!pTab) continue;
        if (auto pLabel = DLG_MakeLabel(tab.nTextIndex, tab.nLabelId, CPt2i(5, 15))) {
            pLabel->SetFont(PALACE_TAB_FONT);
            pLabel->SetLayer(TAB_LAYER + 1);
            pTab->SetLabel(std::move(pLabel));
        }
        // The next tab starts 15 pixels after the real width of this one: a tab at 4 that is 120
        // wide puts the next at 139. A tab that could not be made is skipped above and leaves no
        // gap.
        x = pTab->GetX() + pTab->GetWidth() + 15;
    }
}

void CDDDlgPalace::LoadSharedImageSets()
{
    for (const SPalaceSharedSet& set : PALACE_SHARED_SETS) {
        const std::string path = set.bMapName ? FILE_MapFileName(set.pszPath) : std::string(set.pszPath);
        NewImageSet(path.c_str(), set.nId, set.nRows, set.nColumns, set.bAlpha);
    }
}

// Null for a number outside PAGE_ORDER or a page that was not made, so callers test it before use.
CPalacePage* CDDDlgPalace::GetPage(int nPage) const
{
    const int i = PalacePageIndex(nPage);
    return i < 0 ? nullptr : m_Pages[static_cast<size_t>(i)].get();
}

// Scans the tabs by page number and returns the first whose column is not 0. At most one tab
// should therefore be lit at a time, since a second one with a higher number would go unnoticed.
int CDDDlgPalace::GetCurrentPage() const
{
    for (int nPage = PALACE_PAGE_PERSONS; nPage <= PALACE_PAGE_EMPEROR; ++nPage) {
        const CDDSprite* pTab = GetSprite(nPage);
        if (pTab && pTab->GetCol() != 0) return nPage;
    }
    return PALACE_PAGE_NONE;
}

// Names the pages that show the palace's person list beside their own content. The persons page is
// left out because the callers handle it in a branch of its own.
bool CDDDlgPalace::PageUsesPersonList(int nPage) const
{
    return nPage == PALACE_PAGE_ITEMS || nPage == PALACE_PAGE_MARRIAGE;
}

// Four pages scroll with the same pair of person arrows, so equal pairs do not mean equal pages. A
// page without arrows here gets -1 twice.
std::pair<int, int> CDDDlgPalace::GetArrows(int nPage)
{
    switch (nPage) {
    case PALACE_PAGE_PERSONS:
    case PALACE_PAGE_NINJA:
    case PALACE_PAGE_ITEMS:
    case PALACE_PAGE_MARRIAGE:
        return {PERSON_ARROW_UP, PERSON_ARROW_DOWN};
    case PALACE_PAGE_TREATIES:
        return {CLAN_ARROW_UP, CLAN_ARROW_DOWN};
    case PALACE_PAGE_CITIES:
        return {CITY_ARROW_UP, CITY_ARROW_DOWN};
    default:
        return {-1, -1};
    }
}

// Counts the rows of the current page; -1 means that it has no rows to count, while 0 is an empty
// list. The ninja page counts the person list too, although PageUsesPersonList does not name it.
int CDDDlgPalace::GetRowCount() const
{
    const int nPage = GetCurrentPage();
    switch (nPage) {
    case PALACE_PAGE_PERSONS:
    case PALACE_PAGE_NINJA:
    case PALACE_PAGE_ITEMS:
    case PALACE_PAGE_MARRIAGE:
        return static_cast<int>(m_PersonList.size());
    case PALACE_PAGE_CITIES:
        return static_cast<int>(m_CityList.size());
    case PALACE_PAGE_TREATIES: {
        const CPalacePage* pPage = GetPage(nPage);
        return pPage ? pPage->GetRowCount() : -1;
    }
    default:
        return -1;
    }
}

// Shows or hides the current page together with the controls the pages share: the map mode
// buttons, the scroll arrows and the map. The emperor's page is passed over as null, since it has
// nothing to show.
void CDDDlgPalace::ShowPage(bool bVisible, bool bKeepSelection)
{
    ClampScroll();
    const int nPage = GetCurrentPage();
    if (nPage == PALACE_PAGE_PERSONS) {
        RefreshPersonList(bVisible);
    } else if (CPalacePage* pPage = nPage == PALACE_PAGE_EMPEROR ? nullptr : GetPage(nPage)) {
        pPage->Show(bVisible, bKeepSelection);
        if (PageUsesPersonList(nPage)) RefreshPersonList(bVisible);
    }
    for (int i = 0; i < 4; ++i)
        if (CDDSprite* pButton = GetSprite(MAP_MODE_BUTTON_FIRST + i)) {
            // On the treaties page only the first of the four buttons can be visible; elsewhere
            // all four follow bVisible. The button whose number equals the map mode is drawn in
            // column 1.
            pButton->SetVisible(bVisible && (i == 0 || nPage != PALACE_PAGE_TREATIES));
            pButton->SetCol(m_nMapMode == i ? 1 : 0);
        }
    // For cities, for the emperor and with no page lit, the arrows are left as they are.
    if (nPage != PALACE_PAGE_CITIES && nPage != PALACE_PAGE_EMPEROR && nPage != PALACE_PAGE_NONE) {
        const std::pair<int, int> shown = GetArrows(nPage);
        for (const std::pair<int, int>& arrows : {GetArrows(PALACE_PAGE_PERSONS), GetArrows(PALACE_PAGE_CITIES),
                                                   GetArrows(PALACE_PAGE_TREATIES)})
            for (int nId : {arrows.first, arrows.second})
                if (CDDSprite* pArrow = GetSprite(nId)) {
                    // Goes through all three pairs, so the arrows of other pages are hidden in the
                    // same pass. On the ninja page the person pair is shown, and the clan and city
                    // pairs are hidden.
                    pArrow->SetVisible(arrows == shown && bVisible);
                    if (arrows == shown) pArrow->SetCol(0);
                }
    }
    ShowMap(bVisible);
}

// Hides the current page's content. With bSwitchTabOff false the tab stays lit, so the page
// remains current and can be shown again after a rebuild; with true, GetCurrentPage no longer
// finds it.
void CDDDlgPalace::HidePage(bool bSwitchTabOff)
{
    const int nPage = GetCurrentPage();
    if (nPage == PALACE_PAGE_NONE) return;
    if (nPage == PALACE_PAGE_PERSONS) {
        ShowPersonList(false);
    } else if (CPalacePage* pPage = nPage == PALACE_PAGE_EMPEROR ? nullptr : GetPage(nPage)) {
        pPage->Show(false, false);
        if (PageUsesPersonList(nPage)) ShowPersonList(false);
    }
    if (bSwitchTabOff)
        if (CDDSprite* pTab = GetSprite(nPage)) pTab->SetCol(0);
}

bool CDDDlgPalace::SelectPage(int nPage)
{
    const CWaitCursor wait;
    return RunPageSelector(nPage);
}

// Sets the shared state for the new page, then lets the page's own Select act on it. The tab is
// not lit here: the ShowPage call near the end goes by the lit tab and not by nPage, so the right
// tab must be lit by then.
bool CDDDlgPalace::RunPageSelector(int nPage)
{
    CPalacePage* pPage = GetPage(nPage);
    // The scroll row and the selection refer to the former lists, so they are reset along with the
    // rebuild.
    const auto rebuildAndReset = [this] {
        RebuildPersonList(m_nPersonSortType);
        RebuildCityList(m_nCitySortType);
        m_nFirstVisibleRow = 0;
        m_Selection.clear();
    };
    const int nPlayer = m_pPlayerNation ? m_pPlayerNation->m_nId : -1;
    switch (nPage) {
    case PALACE_PAGE_PERSONS:
        m_nMapMode = MAP_MODE_CITY;
        rebuildAndReset();
        ShowPersonList(true);
        break;
    case PALACE_PAGE_NINJA:
        m_nMapMode = MAP_MODE_NATION;
        rebuildAndReset();
        break;
    case PALACE_PAGE_MARRIAGE:
        m_nMapMode = MAP_MODE_NATION;
        rebuildAndReset();
        ShowPersonList(true);
        break;
    case PALACE_PAGE_ITEMS:
        m_nMapMode = MAP_MODE_NATION;
        // Items and cities go back to the player's clan, or to -1 without one; the other cases
        // leave the selected clan as it was.
        m_nSelectedClan = nPlayer;
        rebuildAndReset();
        ShowPersonList(true);
        break;
    case PALACE_PAGE_CITIES:
        m_nMapMode = MAP_MODE_NATION;
        m_nSelectedClan = nPlayer;
        // This page needs only the city list, so the person list is not rebuilt.
        RebuildCityList(m_nCitySortType);
        m_nFirstVisibleRow = 0;
        m_Selection.clear();
        break;
    case PALACE_PAGE_TREATIES:
        m_nMapMode = MAP_MODE_NATION;
        m_nFirstVisibleRow = 0;
        m_Selection.clear();
        break;
    // The emperor's tab comes here: it only opens messages, so the map mode, the scroll row and
    // the selection stay untouched.
    default:
        break;
    }
    const bool bResult = pPage ? pPage->Select() : false;
    // The ninja page too: its rows were shown from the list before the rebuild; the marriage page's family is
    // collected by its selector.
    if (nPage == PALACE_PAGE_ITEMS || nPage == PALACE_PAGE_CITIES || nPage == PALACE_PAGE_NINJA ||
        nPage == PALACE_PAGE_MARRIAGE)
        ShowPage(true, true);
    return bResult;
}

// Takes over the dialog and opens nothing itself; SpecificAction does that later. With A and B
// waiting, C queued with bFront gives C, A, B. A null dialog is ignored.
void CDDDlgPalace::QueueDialog(std::unique_ptr<CDDDialog> pDialog, bool bFront)
{
    if (!pDialog) return;
    if (bFront)
        m_PendingDialogs.push_front(std::move(pDialog));
    else
        m_PendingDialogs.push_back(std::move(pDialog));
}

// Ends a drag. The dragged sprite is always released, but the carried sprites and persons are
// cleared only when bFull is true, so after a partial end they are still there for a later step.
void CDDDlgPalace::EndDrag(bool bFull)
{
    if (m_pDraggedSprite) {
        // A saved layer of -1 means that there is none to put back.
        if (m_nDraggedLayer != -1) m_pDraggedSprite->SetLayer(m_nDraggedLayer);
        m_pDraggedSprite->SetVisible(false);
    }
    m_pDraggedSprite = nullptr;
    m_nDraggedLayer = -1;
    if (!bFull) return;
    for (int nId : m_CarriedSpriteIds)
        if (CDDSprite* pSprite = GetSprite(nId)) pSprite->SetVisible(false);
    m_CarriedSpriteIds.clear();
    m_CarriedPersons.Clear(false);
}

void CDDDlgPalace::SpecificAction()
{
    RefreshInfoPanel();
    RefreshRewardStars();
    // At most one waiting dialog opens per call, and only when no child is open, so queued dialogs
    // appear one after another.
    if (!m_PendingDialogs.empty() && !GetChild()) {
        std::unique_ptr<CDDDialog> pNext = std::move(m_PendingDialogs.front());
        // The entry leaves the queue before SetChildDialog runs, so a dialog put in front during
        // that call cannot be popped in its place.
        m_PendingDialogs.pop_front();
        SetChildDialog(std::move(pNext));
    }
    CDDDialog::SpecificAction();
}

// The person is not looked at, because the whole list is rebuilt. The page is hidden with its tab
// still lit, so that the same page can be found and shown again afterwards.
void CDDDlgPalace::OnPersonDied(CPerson* /*pPerson*/)
{
    HidePage(false);
    const int nPage = GetCurrentPage();
    // The treaties page does not use the person list, so the rebuild is skipped there.
    if (nPage != PALACE_PAGE_TREATIES && nPage != PALACE_PAGE_NONE) RebuildPersonList(m_nPersonSortType);
    ShowPageInFull();
}

// Shows the current page again after a rebuild, the person list first where the page uses it. The
// page is told not to keep its selection, because the rows may have changed.
void CDDDlgPalace::ShowPageInFull()
{
    const int nPage = GetCurrentPage();
    if (nPage == PALACE_PAGE_PERSONS || PageUsesPersonList(nPage)) ShowPersonList(true);
    ShowPage(true, false);
}

void CDDDlgPalace::OnWorldArmyRemoved(CWorldArmy* pArmy)
{
    if (!pArmy) return;
    // The page stays current and is shown again in full, as after a death.
    HidePage(false);
    // Out of its own clan's list and the campaign's before the lists are rebuilt (the campaign deletes it
    // after this report); the palace keeps only ids.
    CCastle* pBase = pArmy->m_pBaseCastle;
    // The owner is reached through the army's base castle; without a castle or its nation, only
    // the campaign's list is changed.
    if (CNation* pOwner = pBase ? pBase->GetNation() : nullptr) pOwner->m_ArmyList.Remove(pArmy);
    if (CCampaignData* pCampaign = GetCampaign()) pCampaign->m_ArmyList.Remove(pArmy);
    m_SelectedArmies.remove(pArmy->m_nId);
    // A carried army's sprite id is the army's id plus 1261685, so army 7 has sprite 1261692.
    // Removing an id that is not in the list does nothing.
    m_CarriedSpriteIds.remove(pArmy->m_nId + 1261685);
    // Both lists are rebuilt whichever page is current, before anything is shown from them again.
    RebuildPersonList(m_nPersonSortType);
    RebuildCityList(m_nCitySortType);
    ShowPageInFull();
}
