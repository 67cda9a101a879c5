// CDDDlgPalace: dialog 22, the palace from which the player governs the clan: seven page tabs, a map of the
// country, the clan's main figures, the person and city lists, and the queue of child dialogs.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <string>
#include <utility>
#include <vector>

#include "Engine/DDDialog.h"
#include "MainCode/Campaign/CastleList.h"
#include "MainCode/Persons/PersonList.h"
#include "Math/IntList.h"
#include "Math/Pt2i.h"

class CCampaignData;
class CCastle;
class CDDImageSet;
class CDDModeWrld;
class CDDSprite;
class CMyImage;
class CWrldInfluenceMap;
class CDDDlgPalace;
class CNation;
class CPerson;
class CWorldArmy;

// The pages, named by the sprite ids of their tabs.
enum EPalacePage : int {
    PALACE_PAGE_NONE = -1,
    PALACE_PAGE_PERSONS = 6603070,
    PALACE_PAGE_MARRIAGE = 6603072,
    PALACE_PAGE_NINJA = 6603073,
    PALACE_PAGE_CITIES = 6603074,
    PALACE_PAGE_ITEMS = 6603075,
    PALACE_PAGE_TREATIES = 6603076,
    PALACE_PAGE_EMPEROR = 6603077,
};

// One page of the palace (or one part of a page): what its tab, its showing and hiding, the mouse and the
// answers of its child dialogs do. The frame calls the hooks; a page reaches the campaign and the shared
// state (lists, selections, drag state, queue) through the palace.
class CPalacePage {
public:
    explicit CPalacePage(CDDDlgPalace& palace) : m_palace(palace) {}
    virtual ~CPalacePage() = default;
    CPalacePage(const CPalacePage&) = delete;
    CPalacePage& operator=(const CPalacePage&) = delete;

    // Builds the page's sprites, hidden (once, while the palace opens).
    virtual void Build() {}
    // The tab was pressed: the page's own part of its selector, after the frame's (map mode, list rebuilds,
    // resets). True only for a page that acts at once instead of showing (the visit to the emperor).
    virtual bool Select() { return false; }
    // ShowPage (visible) and HidePage (not visible).
    virtual void Show(bool /*bVisible*/, bool /*bKeepSelection*/) {}
    // Left button down, after the shared press handling; bNoTabTook when no tab took the press.
    virtual void OnPress(const CPt2i& /*pt*/, MSG_WPARAM /*nKeys*/, bool /*bNoTabTook*/) {}
    // Left button up.
    virtual void OnClick(const CPt2i& /*pt*/) {}
    virtual void OnMove(const CPt2i& /*pt*/, MSG_WPARAM /*nKeys*/) {}
    // What the drag carries was let go over the point; true when the page took it.
    virtual bool OnDrop(const CPt2i& /*pt*/) { return false; }
    // A child dialog closed; true when it answered the page's question (the page acted on it).
    virtual bool OnAnswer(CDDDialog& /*child*/) { return false; }
    // Rows the page scrolls, -1 for a page that uses the frame's lists or none.
    virtual int GetRowCount() const { return -1; }
    // Fills the palace's person list by the page's own rules (the frame sorts it afterwards); false leaves
    // it to the map view's choice.
    virtual bool RebuildPersons() { return false; }

protected:
    CDDDlgPalace& m_palace;
};

class CDDDlgPalace : public CDDDialog {
public:
    static constexpr int DIALOG_ID = 22;
    static constexpr int PAGE_COUNT = 7;
    // The tabs left to right, which is also the Tab key's order.
    static constexpr std::array<int, PAGE_COUNT> PAGE_ORDER = {PALACE_PAGE_PERSONS,  PALACE_PAGE_TREATIES,
                                                               PALACE_PAGE_NINJA,    PALACE_PAGE_CITIES,
                                                               PALACE_PAGE_ITEMS,    PALACE_PAGE_MARRIAGE,
                                                               PALACE_PAGE_EMPEROR};
    static constexpr int VISIBLE_ROWS = 12;
    static constexpr int RETURN_BUTTON_ID = 15;
    static constexpr int TAB_Y = 722;
    static constexpr int TAB_LAYER = 2005;
    // Map-mode buttons (the map view builds them) and the lists' arrows.
    static constexpr int MAP_MODE_BUTTON_FIRST = 22;
    static constexpr int PERSON_ARROW_UP = 153046;
    static constexpr int PERSON_ARROW_DOWN = 153047;
    static constexpr int CITY_ARROW_UP = 3041;
    static constexpr int CITY_ARROW_DOWN = 3042;
    static constexpr int CLAN_ARROW_UP = 203550;
    static constexpr int CLAN_ARROW_DOWN = 203551;
    static constexpr int MAP_MODE_NATION = 0;
    static constexpr int MAP_MODE_CITY = 1;
    static constexpr int MAP_MODE_GOVERNOR = 2;
    static constexpr int MAP_MODE_ARMIES = 3;
    static constexpr int PERSON_SORT_COUNT = 29;
    static constexpr int CITY_SORT_COUNT = 17;
    // Id ranges of the objects that sprite ids are made of (base + id).
    static constexpr int MAX_PERSON_ID = 50000;
    static constexpr int MAX_CITY_ID = 500;
    static constexpr int MAX_CLAN_ID = 500;
    static constexpr int MAX_ARMY_ID = 1500;
    static constexpr MSG_WPARAM KEY_CONTROL = 0x8;
    // A person's mini portrait of the person list's inner tabs 1 to 3 (base + person id): it waits on his row,
    // hidden, with its badges, and is what a drag carries.
    static constexpr int PERSON_MINI_BASES[3] = {207058, 257059, 307060};

    // The world map passes (0, 0). Finds the player's clan and capital, then builds the dialog (Init).
    CDDDlgPalace(const CPt2i& pos, CDDModeWrld* pWorldMode);
    // Over a campaign without the world map (tools and benchmarks): the map view takes the campaign's world size.
    CDDDlgPalace(const CPt2i& pos, CCampaignData* pCampaign, int nPlayerNationId);
    ~CDDDlgPalace() override;

    void Init() override;
    int HandleDialogClosing(CDDDialog* pChild) override;
    void SpecificAction() override;
    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam,
                                     bool& bPassOn) override;

    // The world's reports while the palace is open.
    void OnPersonDied(CPerson* pPerson);
    void OnWorldArmyRemoved(CWorldArmy* pArmy);

    // Frame (PalaceFrame.cpp).
    int GetCurrentPage() const;
    void ShowPage(bool bVisible, bool bKeepSelection);
    void HidePage(bool bSwitchTabOff);
    // The current page shown again in full (its lists' tabs and headers too), as after a death.
    void ShowPageInFull();
    // Runs the selector of the page's tab (the frame's part, then the page's); true only for the visit.
    bool SelectPage(int nPage);
    // The visit to the emperor is over: its tab goes off and the page under it stays, or the Tab key's walk goes on.
    void EndEmperorVisit();
    CPalacePage* GetPage(int nPage) const;
    // Child dialogs waiting: warnings at the front, appointments at the back; one is handed over a frame.
    void QueueDialog(std::unique_ptr<CDDDialog> pDialog, bool bFront);
    size_t GetPendingCount() const { return m_PendingDialogs.size(); }
    // Ends a drag: the dragged sprite goes back to its layer and is forgotten; bFull also hides the carried
    // sprites and empties what is carried.
    void EndDrag(bool bFull);
    CCampaignData* GetCampaign() const;
    CDDModeWrld* GetWorldMode() const { return m_pWorldMode; }
    // The campaign's clan, city, person and army of an id (null for none or an id out of range).
    CNation* FindClan(int nId) const;
    CCastle* FindCity(int nId) const;
    CPerson* FindPerson(int nId) const;
    CWorldArmy* FindArmy(int nId) const;

    // Input (PalaceInput.cpp).
    void OnButtonDown(MSG_WPARAM wParam, MSG_LPARAM lParam);
    void OnClick(MSG_WPARAM wParam, MSG_LPARAM lParam);
    void OnMouseMove(MSG_WPARAM wParam, MSG_LPARAM lParam);
    void OnRightButtonDown(MSG_WPARAM wParam, MSG_LPARAM lParam);
    // The press handling every page runs first: the map view, rows, buttons; never takes the press.
    void OnSharedPress(const CPt2i& pt, MSG_WPARAM nKeys);
    bool ClampScroll();
    void ScrollUp(int nRows);
    void ScrollDown(int nRows);
    // A list arrow that is down goes up and scrolls its list a row.
    void ReleaseListArrows(int nUp, int nDown);
    void NextListTab();
    void PreviousListTab();
    void SelectNextPage();
    void SelectPreviousPage();
    // The Tab key's switch from the current page to the target page (nBeyond: the page after the target).
    void SelectPageByKey(int nPage, int nTarget, int nBeyond);
    // Rows of the current page's list (-1 for none) and its arrows (-1 for none).
    int GetRowCount() const;
    static std::pair<int, int> GetArrows(int nPage);

    // Person list (PalacePersons.cpp), shared by the persons, ninja, special items and marriage pages.
    void BuildPersonList();
    void RebuildPersonList(int nSortType);
    void SortPersonList(int nSortType);
    // Shows or hides the inner tabs, headers and arrows, then refreshes the rows.
    void ShowPersonList(bool bVisible);
    void RefreshPersonList(bool bVisible);
    // The row press of the shared press handling; true when a row was hit.
    bool PressPersonRow(int nSpriteId, MSG_WPARAM nKeys, const CPt2i& pt);
    void ReleasePendingRow();
    void OnPersonListPress(const CPt2i& pt);
    void OnPersonListClick(const CPt2i& pt);
    // The person list's persons whose rows are selected, in list order.
    std::vector<CPerson*> GetSelectedPersons() const;
    // The portrait image sets of a person (tiny, mini, full), loaded at first use.
    CDDImageSet* GetPortraitSet(CPerson& person, int nKind);

    // City list (PalaceCities.cpp), the cities page's.
    void BuildCityList();
    void RebuildCityList(int nSortType);
    void SortCityList(int nSortType);
    void ShowCityList(bool bVisible);
    void RefreshCityList(bool bVisible);
    void OnCityListPress(const CPt2i& pt);
    void OnCityListClick(const CPt2i& pt);

    // Map view (PalaceMap.cpp).
    void InitMapImagesAndSprites();
    void ShowMap(bool bVisible);
    // The map stage of the shared press handling; true when it changed the selection or the mode.
    bool OnMapPress(const CPt2i& pt, CDDSprite* pHit);
    // The map view focuses on a clan: it becomes the selected clan and the focus clan.
    void FocusClan(int nClanId);
    // Hides the markers of every city and field army that is not the clan's (during a transfer's drag).
    void ShowOnlyClanMarkers(int nClanId);
    // The city whose shown marker lies under the point (null for none).
    CCastle* CityMarkerAt(const CPt2i& pt) const;
    // The dialog position of a world-map point.
    CPt2i MapToDialog(const CPt2i& world) const;
    // Paints the relation overlay (for the selected clan) or the clan-colour overlay, made at first use.
    void PaintOverlay(bool bRelation);
    // A clan's flag (its picture, flag 62 when it has none) and its crest, the plate of its colour behind the
    // flag: image sets 152586 + clan id and 152085 + colour id, loaded at first use and shared by every
    // panel; null for a clan or colour out of range.
    static constexpr int CLAN_FLAG_SET = 152586;
    static constexpr int CLAN_CREST_SET = 152085;
    CDDImageSet* GetClanFlagSet(const CNation& clan);
    CDDImageSet* GetClanCrestSet(const CNation& clan);
    // The clan's flag over its crest at a place: the two sprites take the clan's pictures (crest on nLayer, flag
    // above it) and show; without a clan, or a picture, they hide.
    void ShowClanFlag(int nCrestId, int nFlagId, const CNation* pClan, const CPt2i& at, int nLayer);
    // Rebuilds both lists with their sort types, empties the selection and shows the page again.
    void RebuildListsAndShow(bool bWaitCursor);

    // The mini portrait's badges as its children: the gold star of the person's title rank (sprite nBadgeId)
    // and the family badge (nBadgeId + 1); the portrait is indexed under the person for the star's refresh.
    void SetMiniBadges(CDDSprite& portrait, const CPerson& person, int nBadgeId);
    // The mini portraits that carry badges, by what they are.
    enum EMiniBadges { MINI_BADGES_TRANSFER_TAB1, MINI_BADGES_TRANSFER_TAB2, MINI_BADGES_TRANSFER_TAB3,
                       MINI_BADGES_NINJA, MINI_BADGES_MARRIAGE, MINI_BADGES_GOVERNOR };
    // The badges' first sprite id of a person's mini portrait: two ids a person, in a range of their own.
    static constexpr int MiniBadgeId(int nKind, int nPersonId)
    {
        return 20000000 + nKind * 2 * (MAX_PERSON_ID + 1) + 2 * nPersonId;
    }
    // A panel's full portrait (its sprite id among the reward stars, 910131 to 1210654) with its decorations as
    // children, ids the portrait's id + an offset: the gold star of the title rank, the big family badge and,
    // for a person with a division type whose grade is not hidden, the division-type icon, which shows only
    // while the pointer is on the portrait. Indexed under the person for the star's refresh.
    static constexpr int FULL_STAR_OFFSET = 1970283;
    static constexpr int FULL_DIVISION_OFFSET = 1669759;
    static constexpr int FULL_FAMILY_OFFSETS[4] = {3883386, 4183910, 4484434, 4784958};
    static constexpr bool IsFullPortrait(int nId) { return nId >= 910131 && nId <= 1210654; }
    void SetFullBadges(CDDSprite& portrait, const CPerson& person);

    // Main information panel (PalaceInfoPanel.cpp).
    static constexpr int INFO_VALUE_COUNT = 7;
    struct SInfoFigures {
        int nGold = 0;
        int nSupply = 0;
        int nCities = 0;
        int nGenerals = 0;
        int nUnits = 0;
        int nArmies = 0;
        bool bRuler = false;
        bool bCapital = false;
    };
    void BuildInfoPanel();
    void RefreshInfoPanel();
    SInfoFigures SumInfoFigures() const;

    // Shared state (the pages read and change it).
    int m_nFocusClan = -1;
    int m_nFirstVisibleRow = 0;
    CIntList m_Selection;
    int m_nPendingClickRow = -1;
    bool m_bControlClick = false;
    int m_nCastleToShow = -1;
    int m_nMapMode = MAP_MODE_NATION;
    CDDModeWrld* m_pWorldMode = nullptr;
    CCampaignData* m_pCampaign = nullptr;
    CNation* m_pPlayerNation = nullptr;
    CCastle* m_pPlayerCapital = nullptr;
    int m_nSelectedCity = -1;
    int m_nSelectedClan = -1;
    int m_nListCity = -1;
    CIntList m_SelectedArmies;
    CCastleList m_CityList;
    CDDSprite* m_pDraggedSprite = nullptr;
    CPersonList m_CarriedPersons;
    CIntList m_CarriedSpriteIds;
    int m_nDraggedLayer = -1;
    CPt2i m_ptPress{-1000, -1000};
    CDDSprite* m_pClickedPersonSprite = nullptr;
    int m_nHoveredStar = -1;
    int m_nPersonSortType = 0;
    int m_nCitySortType = 0;
    std::array<uint8_t, PERSON_SORT_COUNT> m_PersonSortUp{};
    std::array<uint8_t, CITY_SORT_COUNT> m_CitySortUp{};
    int m_nPersonListTab = -1;
    int m_nCityListTab = -1;
    CPersonList m_PersonList;
    CDDSprite* m_pDescriptionButton = nullptr;
    uint8_t m_bShiftHeld = 0;
    // The page current when the Return button went down (its release elsewhere gives it back).
    int m_nReturnPressedPage = PALACE_PAGE_NONE;
    // The page the Tab key's walk goes on to once the visit to the emperor is over (none after a click).
    int m_nPageAfterVisit = PALACE_PAGE_NONE;

private:
    void Open(int nPlayerNationId);
    void FillPersonRow(CPerson& person, CDDSprite& row, int nTab, bool bOwn);
    // The status icons (arriving, in city, in army: person id + the offsets) and the arriving number.
    void FillPersonStatus(CPerson& person, CDDSprite& row, const int (&anOffsets)[3], int nNumberOffset, int nHeaderX,
                          bool bOwn);
    void BuildNinjaColumns();
    void FillNinjaRow(CPerson& ninja, CDDSprite& row);
    void ClickPersonHeader();
    std::u16string CityValue(const CCastle& city, int nColumn) const;
    void FillCityRow(CCastle& city, CDDSprite& row, int nTab);
    void HideCityRow(int nCityId);
    CDDSprite* CreateArmyMarker(CWorldArmy* pArmy);
    void ShowGovernorMarker(CCastle& city, bool bShown, bool bSelected);
    void ShowMapBoxes(bool bVisible, int nPage);
    // The box's clan flag over its background (box 0 city, 1 governor, 2 army; the city's or army's id).
    void ShowBoxFlag(int nBox, int nObjectId, const CNation* pClan);
    void InitImagesAndSprites();
    void BuildTabs();
    void LoadSharedImageSets();
    bool RunPageSelector(int nPage);
    bool PageUsesPersonList(int nPage) const;
    void OpenFirstHelp();
    void RefreshRewardStars();
    void HoverRewardStar(const CPt2i& pt);

    std::vector<int> m_ShownPersonRows;
    std::vector<int> m_ShownCityRows;
    std::array<int, INFO_VALUE_COUNT> m_InfoShown{};
    // Person id -> (portrait sprite, first badge sprite) of the portraits that carry badges.
    std::unordered_multimap<int, std::pair<int, int>> m_BadgedPortraits;
    int m_nRelationOverlayClan = -2;
    // The box flag and background shown (-1 none).
    std::array<int, 2> m_ShownBoxFlag{-1, -1};
    std::array<std::unique_ptr<CPalacePage>, PAGE_COUNT> m_Pages;
    std::deque<std::unique_ptr<CDDDialog>> m_PendingDialogs;
};

// The page objects (PalacePages.cpp): one per tab; the cities page carries the governor assignment as a
// part of its own.
std::unique_ptr<CPalacePage> PALACE_MakePage(int nPage, CDDDlgPalace& palace);
std::unique_ptr<CPalacePage> PALACE_MakeGovernorPart(CDDDlgPalace& palace);
// Paints a map overlay: each pixel takes the colour of the clan of its influence-map cell's city (cityClans
// by city index), colour 0 on a border (a neighbour cell of a higher clan id, or a black or sea cell).
void PALACE_PaintOverlay(CMyImage& picture, const CWrldInfluenceMap& map, const std::vector<int>& cityClans,
                         const std::function<uint32_t(int)>& colourOfClan);
