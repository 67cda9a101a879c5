// The army management panel over the small campaign in memory: the list, its sorts, tabs, scroll, row
// status and slide; the division editor and its slider; the army info panel's army edited; the city's
// army icons.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Engine/DDImageSet.h"
#include "Engine/DDScrollScene.h"
#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "Graphics/Image.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "Math/MathUtil.h"
#include "WorldEventFixture.h"

namespace {

// Ids on the panel are built as person id + base, so person 200's row is sprite 92380. The status
// icons and count texts below follow the same scheme, while KNOB and BAR are whole ids of single
// sprites.
constexpr int ROW_BASE = 92180;
constexpr int NAME_TEXT = 142;   // tab 1's name text: person id + 142
constexpr int AWAY_ICON = 492190;
constexpr int AVAILABLE_ICON = 542191;
constexpr int IN_ARMY_ICON = 592192;
constexpr int COUNT_TEXT_TAB1 = 400150;
constexpr int KNOB = 792209;
constexpr int BAR = 792207;

class WrldArmyManagementTest : public CWorldEventTest {
protected:
    // Several tests call this again inside a loop to begin each case with a new mode. The mode has
    // to be given the scene again each time, before BuildPanel looks for the sprites in it.
    void StartMode() override
    {
        CWorldEventTest::StartMode();
        m_pMode->SetWorkScene(&m_Scene);
    }
    // m_pMode belongs to the base class and m_Scene to this one, and C++ destroys derived members
    // first. Dropping the mode here lets go of its scene pointer while the scene still exists.
    void TearDown() override
    {
        m_pMode.reset();
        CWorldEventTest::TearDown();
    }
    // A picture of the size for the image set of the id.
    void NewPicture(int nSetId, int nWidth, int nHeight, int nColumns)
    {
        CMyImage image;
        // Create takes the height before the width. The columns stand side by side in one picture:
        // 300 x 20 with two columns gives 600 pixels across and 600 * 3 = 1800 bytes a row.
        image.Create(nHeight, nWidth * nColumns, nWidth * nColumns * 3, IMAGE_FORMAT_BGR24);
        for (int y = 0; y < nHeight; ++y)
            for (int x = 0; x < nWidth * nColumns; ++x) image.SetPixel(x, y, 0x336699);
        // Each call overwrites the same file in the working directory. A failed ASSERT in a helper
        // leaves only the helper, so the test body goes on after it.
        ASSERT_GE(image.Save("picture.bmp"), 0);
        ASSERT_NE(m_Scene.NewImageSet("picture.bmp", nSetId, 1, nColumns, nullptr, false), nullptr);
    }
    // The panel built with a 600 x 400 frame, 20-pixel rows, a 400-pixel slider bar and 30-pixel army icons.
    void BuildPanel()
    {
        // The pictures must be registered before the panel is built, and the numbers expected in
        // the tests come from their sizes. The 400-pixel bar gives 400 / 80 = 5 pixels a soldier,
        // and the 400-pixel frame rests at y 768 - 400 = 368 when raised.
        NewPicture(2826, 600, 400, 1);
        NewPicture(2903, 300, 20, 2);
        NewPicture(152924, 400, 10, 1);
        NewPicture(2906, 30, 20, 2);
        NewPicture(152919, 500, 100, 1);
        for (int nSet : {152910, 152911, 152912}) NewPicture(nSet, 10, 10, 1);
        m_pMode->BuildArmyManagementPanel();
        ASSERT_NE(Sprite(81741), nullptr);
    }
    // n generals of the player in the city 4 from the id 200 on, aged 30.
    void AddGenerals(int n, int nCastleId = 4)
    {
        // Born in 1520 and aged 30 puts the campaign in 1550. The other ages in the tests follow
        // from that: 1545 is a child of 5 and 1536 a boy of 14.
        for (int i = 0; i < n; ++i) AddPerson(200 + i, 9, JOB_GENERAL, nCastleId)->m_nBirthYear = 1520;
    }
    void SelectCity(int nCastleId) { m_pMode->SetSelectedCity(Castle(nCastleId)); }
    CDDSprite* Sprite(int nId) const { return m_Scene.GetSprite(nId); }
    // False for a missing sprite as well as a hidden one. Where the difference matters, the tests
    // compare Sprite() with nullptr instead.
    bool Shown(int nId) const { return Sprite(nId) && !Sprite(nId)->IsHidden(); }
    CTextBlock* Text(int nId) const { return m_Scene.GetText(nId); }
    // The ids come in the list's current order, so the sort tests can compare the whole vector.
    std::vector<int> ListedIds() const
    {
        std::vector<int> ids;
        for (const CPerson* pPerson : m_pMode->GetPanelPersons()) ids.push_back(pPerson->m_nId);
        return ids;
    }
    // Makes an army that is both based at the city and standing on it. These are separate facts:
    // m_ArmiesHome brings the army its icon, while m_Position decides whether it counts as being
    // at the city.
    CWorldArmy* NewArmy(int nCastleId)
    {
        CWorldArmy* pArmy = Campaign().CreateNewWorldArmy(-1);
        pArmy->m_pBaseCastle = Castle(nCastleId);
        pArmy->m_Position = Castle(nCastleId)->GetPosition();
        Castle(nCastleId)->m_ArmiesHome.Add(pArmy);
        return pArmy;
    }
    // Presses the header on its own tab.
    void ClickHeader(int nHeaderId)
    {
        // A header can be clicked only on the tab that shows it. There are three tabs and they
        // wrap, so three steps at most reach it from whichever tab is current.
        for (int i = 0; i < 3 && !Shown(nHeaderId); ++i) m_pMode->NextArmyPanelTab();
        CDDSprite* pHeader = Sprite(nHeaderId);
        ASSERT_NE(pHeader, nullptr);
        // The click handler takes a header only while it shows cell 1, the pressed picture. The
        // cell goes back to 0 afterwards so that a later click finds just its own header pressed.
        pHeader->SetCol(1);
        m_pMode->OnArmyManagementHeaderClick(CPt2i(pHeader->GetX() + 1, pHeader->GetY() + 1));
        pHeader->SetCol(0);
    }
    void MovePointer(int x)
    {
        // The message packs y into the high 16 bits and x into the low ones: x 500 gives 100 *
        // 65536 + 500 = 6554100. The qualified call runs CDDMode's own handler and bypasses any
        // override, so only the base class's mouse handling takes part.
        m_pMode->CDDMode::HandleMessage(WINDOW_HANDLE{}, MSG_MOUSEMOVE, 0, static_cast<MSG_LPARAM>(100 << 16 | x));
    }

    // Held by the fixture, not by the mode, so the same scene object serves each mode that a test
    // starts.
    CDDScrollScene m_Scene;
};

TEST_F(WrldArmyManagementTest, FillingListsOfficeHoldersByJobAndScrollsWithinFullPages)
{
    BuildPanel();
    // nTopAfterPastEnd is the last allowed top row, the listed count less the 12 rows of a page,
    // but at least 0.
    struct SCase {
        int nGenerals;
        bool bArrows;
        int nTopAfterPastEnd;
    };
    // The city 4 holds its governor 91 and the general 92 besides the added ones.
    for (const SCase& c : {SCase{3, false, 0}, SCase{10, false, 0}, SCase{11, true, 1}, SCase{30, true, 20}}) {
        // With the two residents, 10 generals make exactly 12 rows, which still fit without
        // arrows. 11 make 13 rows, so the arrows appear and the top can reach 1, and 30 make 32
        // rows with a last top of 20.
        StartMode();
        BuildPanel();
        AddGenerals(c.nGenerals);
        AddPerson(400, 9, JOB_GENERAL, 4)->m_nBirthYear = 1545;   // a child holds no office
        SelectCity(4);
        m_pMode->FillArmyManagementList(Castle(4));
        const int nListed = c.nGenerals + 2;
        ASSERT_EQ(static_cast<int>(ListedIds().size()), nListed) << c.nGenerals;
        EXPECT_EQ(ListedIds().front(), 91) << "the governor's job comes first";
        EXPECT_TRUE(m_pMode->GetSortFlag(2));
        EXPECT_EQ(Shown(142181), c.bArrows) << c.nGenerals;
        EXPECT_EQ(Sprite(400 + ROW_BASE), nullptr);
        for (int nTop : {-5, 1000}) {
            // The raw top is stored first and the scroll call then brings it into range: -5
            // becomes 0 and 1000 becomes the last full page.
            m_pMode->SetPersonListTop(nTop);
            m_pMode->ScrollArmyManagementList(nTop);
            EXPECT_EQ(m_pMode->GetPersonListTop(), nTop < 0 ? 0 : c.nTopAfterPastEnd) << c.nGenerals;
        }
        m_pMode->RefreshArmyManagementPanel();
        // The list is still scrolled to its end here, so this also proves that the last page is
        // full: 12 rows for the longer lists and all 5 for three generals.
        int nRowsShown = 0;
        for (int nId : ListedIds()) nRowsShown += Shown(nId + ROW_BASE);
        EXPECT_EQ(nRowsShown, std::min(nListed, 12));
    }
}

TEST_F(WrldArmyManagementTest, HeaderClicksSortEachColumnAndToggleItsDirection)
{
    BuildPanel();
    AddGenerals(3);
    using FSetter = std::function<void(CPerson&, int)>;
    // The setter writes the one attribute that the header sorts by, so a single loop can test
    // unrelated columns.
    struct SCase {
        int nHeader;
        int nSortType;
        FSetter set;
        bool bFirstAscending;
    };
    // The birth year falls as the value rises, so that a higher value means an older person, as
    // the age sort expects. Values of 10 to 50 give the years 1520 to 1480, ages 30 to 70, so
    // nobody drops out of the list as a child.
    const SCase cases[] = {
        {92146, 4, [](CPerson& p, int v) { p.m_nBirthYear = 1530 - v; }, true},
        {92147, 5, [](CPerson& p, int v) { p.m_nPoliticalSkill = v; }, true},
        {92149, 7, [](CPerson& p, int v) { p.m_nMorals = v; }, true},
        {92155, 13, [](CPerson& p, int v) { p.m_Abilities.m_nAshigaruSkill = static_cast<int8_t>(v); }, true},
        {92156, 12, [](CPerson& p, int v) { p.m_Abilities.m_nSamuraiSkill = static_cast<int8_t>(v); }, true},
        {92164, 17, [](CPerson& p, int v) { p.m_nLeadership = static_cast<int8_t>(v); }, true},
    };
    for (const SCase& c : cases) {
        // Sort directions are kept in the mode between clicks. A new mode for each case makes the
        // first click on a column really its first.
        StartMode();
        BuildPanel();
        AddGenerals(3);
        SelectCity(4);
        // The values rise with the id: 91 lowest, then 92, 200, 201, 202.
        int v = 1;
        // Values must be written before the fill and the click, since the order is worked out
        // then. Person 91 gets 10 and 202 gets 50, with no ties that could leave the order open.
        for (int nId : {91, 92, 200, 201, 202}) c.set(*Person(nId), 10 * v++);
        m_pMode->FillArmyManagementList(Castle(4));
        const std::vector<int> up = {91, 92, 200, 201, 202};
        const std::vector<int> down(up.rbegin(), up.rend());
        ClickHeader(c.nHeader);
        EXPECT_EQ(m_pMode->GetPersonSortType(), c.nSortType) << c.nHeader;
        EXPECT_EQ(ListedIds(), c.bFirstAscending ? up : down) << c.nHeader;
        ClickHeader(c.nHeader);
        EXPECT_EQ(ListedIds(), c.bFirstAscending ? down : up) << c.nHeader;
    }
    // The job column starts set by the fill: the first click keeps the descending order.
    StartMode();
    BuildPanel();
    AddGenerals(2);
    SelectCity(4);
    m_pMode->FillArmyManagementList(Castle(4));
    const std::vector<int> filled = ListedIds();
    ClickHeader(92145);
    EXPECT_FALSE(m_pMode->GetSortFlag(2));
    EXPECT_EQ(ListedIds(), filled);
    ClickHeader(92145);
    EXPECT_EQ(ListedIds().back(), 91) << "ascending: the governor's job last";
}

TEST_F(WrldArmyManagementTest, HeadersMapToTheirSortsAndFlagsStartClear)
{
    // Several headers share one sort: 92144, 92154 and 92163 all give 0, and three others give 11.
    // The last three ids have no sort behind them and give -1.
    const std::pair<int, int> cases[] = {{92144, 0}, {92154, 0}, {92163, 0}, {92145, 2},  {92148, 6},  {92151, 9},
                                         {92152, 11}, {92161, 11}, {92173, 11}, {92160, 10}, {92172, 10}, {92158, 16},
                                         {92159, 15}, {92169, 22}, {92170, 23}, {92171, 24}, {92168, 21}, {92153, -1},
                                         {92162, -1}, {92174, -1}};
    for (const auto& [nHeader, nType] : cases) EXPECT_EQ(CDDModeWrld::GetHeaderSortType(nHeader), nType) << nHeader;
    // Checked before any fill, because filling the list sets the job column's flag.
    for (int nType = 0; nType < CDDModeWrld::SORT_TYPE_COUNT; ++nType) EXPECT_FALSE(m_pMode->GetSortFlag(nType));
}

TEST_F(WrldArmyManagementTest, InfluenceSortsDescendingFirstAndEmptyListsAndUnpressedHeadersAreIgnored)
{
    BuildPanel();
    SelectCity(4);
    // The city is selected but the list has not been filled yet, so the click finds no persons to
    // sort and must leave the flag alone.
    ClickHeader(92144);
    EXPECT_FALSE(m_pMode->GetSortFlag(0)) << "an empty list takes no click";
    AddGenerals(2);
    m_pMode->FillArmyManagementList(Castle(4));
    CDDSprite* pHeader = Sprite(92148);
    // The point lies on the header, but its cell was not set to 1 as ClickHeader does. Position
    // alone must not be enough to sort.
    m_pMode->OnArmyManagementHeaderClick(CPt2i(pHeader->GetX() + 1, pHeader->GetY() + 1));
    EXPECT_FALSE(m_pMode->GetSortFlag(6)) << "a header showing cell 0 is not pressed";
    ClickHeader(92148);
    EXPECT_TRUE(m_pMode->GetSortFlag(6));
    std::vector<int> popularity;
    for (const CPerson* pPerson : m_pMode->GetPanelPersons()) popularity.push_back(pPerson->GetPopularity());
    // Reading the vector backwards and finding it ascending means that the list is descending.
    // Equal popularities pass, so no order among ties is demanded.
    EXPECT_TRUE(std::is_sorted(popularity.rbegin(), popularity.rend()));
    // Type 1 has no header in the tables above and is asked for directly. A type outside the
    // range, such as 99, falls back to 0.
    m_pMode->SortArmyManagementList(1);
    EXPECT_EQ(m_pMode->GetPersonSortType(), 1);
    m_pMode->SortArmyManagementList(99);
    EXPECT_EQ(m_pMode->GetPersonSortType(), 0);
}

TEST_F(WrldArmyManagementTest, TabsWrapAndShowTheirHeadersAndVisibleRowsTexts)
{
    BuildPanel();
    // 14 generals and the two residents make 16 rows, so indexes 0 to 11 are on the first page and
    // the last top is 4.
    AddGenerals(14);
    SelectCity(4);
    m_pMode->FillArmyManagementList(Castle(4));
    m_pMode->PreviousArmyPanelTab();
    EXPECT_EQ(m_pMode->GetArmyPanelTab(), 3);
    EXPECT_TRUE(Shown(92163));
    EXPECT_FALSE(Shown(92144));
    m_pMode->NextArmyPanelTab();
    EXPECT_EQ(m_pMode->GetArmyPanelTab(), 1);
    EXPECT_EQ(Sprite(92176)->GetCol(), 0);
    EXPECT_EQ(Sprite(92178)->GetCol(), 1);
    const std::vector<int> ids = ListedIds();
    EXPECT_FALSE(Text(ids[0] + NAME_TEXT)->IsHidden());
    EXPECT_TRUE(Text(ids[12] + NAME_TEXT)->IsHidden()) << "the thirteenth row is below the page";
    EXPECT_TRUE(Text(ids[0] + 450152)->IsHidden()) << "tab 2's name";
    // The rows' texts stand on their rows after a scroll.
    m_pMode->SetPersonListTop(3);
    // With the top at 3 the page covers indexes 3 to 14, so index 14 comes into view and index 0
    // leaves it. The refresh has to follow the scroll, as it places the rows and their texts for
    // the new top.
    m_pMode->ScrollArmyManagementList(3);
    m_pMode->RefreshArmyManagementPanel();
    EXPECT_EQ(Text(ids[3] + NAME_TEXT)->GetY(), Sprite(ids[3] + ROW_BASE)->GetY());
    EXPECT_FALSE(Text(ids[14] + NAME_TEXT)->IsHidden());
    EXPECT_TRUE(Text(ids[0] + NAME_TEXT)->IsHidden());
}

TEST_F(WrldArmyManagementTest, RowStatusComesFromOneArmyLookupPerRefresh)
{
    BuildPanel();
    AddGenerals(4);
    SelectCity(4);
    CWorldArmy* pArmy = NewArmy(4);
    // Person 200 really joins the army, while 201 below only carries its id together with an
    // inactive state. The two must get different icons although both point to the same army.
    pArmy->AddPerson(Person(200), true, false);
    Person(201)->m_nWorldArmyId = pArmy->m_nId;   // on his way to it
    Person(201)->m_nInactiveState = 5;
    // 202 and 203 have the same inactive state and differ only in age. The boy of 14 still counts
    // as available and the man of 30 as away, so the state alone does not decide.
    Person(202)->m_nInactiveState = 4;
    Person(202)->m_nBirthYear = 1536;   // 14: not listed, but he would be available
    EXPECT_TRUE(m_pMode->IsPersonAvailable(*Person(202)));
    Person(203)->m_nInactiveState = 4;   // 30: away
    struct SCase {
        int nPerson;
        int nIcon;
        const char* pszCount;
        bool bDisabled;
    };
    const SCase cases[] = {{200, IN_ARMY_ICON, nullptr, true},
                           {201, AWAY_ICON, "2", true},
                           {203, AWAY_ICON, "1", true},
                           {91, AVAILABLE_ICON, nullptr, false}};
    m_pMode->FillArmyManagementList(Castle(4));
    // The fill may have made lookups of its own, so only the growth during one refresh is
    // measured. Five persons are listed, and a lookup for each row would raise the count by 5
    // instead of 1.
    const int nBefore = m_pMode->GetRowStatusLookups();
    m_pMode->RefreshArmyManagementPanel();
    EXPECT_EQ(m_pMode->GetRowStatusLookups(), nBefore + 1);
    for (const SCase& c : cases) {
        // The three icons exclude one another: exactly the expected one may show in each row.
        for (int nIcon : {AWAY_ICON, AVAILABLE_ICON, IN_ARMY_ICON})
            EXPECT_EQ(Shown(c.nPerson + nIcon), nIcon == c.nIcon) << c.nPerson << " " << nIcon;
        const CTextBlock* pCount = Text(c.nPerson + COUNT_TEXT_TAB1);
        ASSERT_NE(pCount, nullptr);
        EXPECT_EQ(!pCount->IsHidden(), c.pszCount != nullptr) << c.nPerson;
        if (c.pszCount) {
            // The range constructor widens one plain character to UTF-16, so the expected counts
            // in the table must be single digits.
            EXPECT_EQ(std::u16string(pCount->GetText()), std::u16string(c.pszCount, c.pszCount + 1));
        }
        EXPECT_EQ(Sprite(c.nPerson + ROW_BASE)->IsDisabled(), c.bDisabled) << c.nPerson;
    }
}

TEST_F(WrldArmyManagementTest, PanelSlidesUpWithItsTextsAndClosingResetsTheEditor)
{
    BuildPanel();
    AddGenerals(20);
    SelectCity(4);
    CDDSprite* pFrame = Sprite(81741);
    const int nUp = 768 - pFrame->GetHeight();
    // Opening and sliding the panel must draw no random numbers, since an extra draw would shift
    // the results of everything that uses the generator later.
    const int nDraws = MATH_GetRandomDrawCount();
    m_pMode->OpenArmyManagementPanel();
    EXPECT_TRUE(m_pMode->IsArmyPanelOpen());
    EXPECT_TRUE(m_pMode->IsPersonListFilled());
    int nFrames = 0;
    // The limit of 100 frames ends the test with a failure, not an endless loop, if the frame
    // stops moving.
    while (pFrame->GetY() > nUp && nFrames < 100) {
        m_pMode->UpdateArmyManagementPanel();
        ++nFrames;
        const std::vector<int> ids = ListedIds();
        for (int k = 0; k < 12; ++k)
            ASSERT_EQ(Text(ids[k] + NAME_TEXT)->GetY(), Sprite(ids[k] + ROW_BASE)->GetY()) << nFrames;
    }
    // The frame rises 30 pixels a frame from 769 to 368. 401 / 30 rounded up is 14, and adding 29
    // before the division does that rounding.
    EXPECT_EQ(nFrames, (769 - nUp + 29) / 30);
    // Reaching the top does not yet make the panel active; that takes one more update. Closing
    // needs the same extra update below before the list is emptied and the editor reset.
    m_pMode->UpdateArmyManagementPanel();
    EXPECT_TRUE(m_pMode->IsArmyPanelActive());
    EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws);

    m_pMode->CloseArmyManagementPanel();
    EXPECT_FALSE(m_pMode->IsArmyPanelOpen());
    for (int i = 0; i < 100 && pFrame->GetY() < 768; ++i) m_pMode->UpdateArmyManagementPanel();
    m_pMode->UpdateArmyManagementPanel();
    EXPECT_TRUE(m_pMode->IsNoPanelActive());
    EXPECT_FALSE(m_pMode->IsPersonListFilled());
    // The reset removes the rows and their texts from the scene instead of hiding them, so
    // pointers to them must not be kept past a close.
    EXPECT_EQ(Sprite(200 + ROW_BASE), nullptr);
    EXPECT_EQ(Text(200 + NAME_TEXT), nullptr);
    // 792197 is the button of division type 0, so the pressed cell here and the type 0 below have
    // to agree.
    EXPECT_EQ(Sprite(792197)->GetCol(), 1);
    EXPECT_EQ(m_pMode->GetDivisionSize(), 1);
    EXPECT_EQ(m_pMode->GetDivisionType(), 0);
    EXPECT_EQ(m_pMode->GetDivisionPerson(), nullptr);
}

TEST_F(WrldArmyManagementTest, SliderStepsByTheBarWidthAndRefusesSizesOutOfReach)
{
    BuildPanel();
    SelectCity(4);
    CCastle& city = *Castle(4);
    CPerson& general = *AddPerson(300, 9, JOB_GENERAL, 4);
    general.m_nUnitType = 0;
    general.m_nSoldiers = 10;
    // The moves are pointer steps in pixels, each followed by a drag call, and nSize is the
    // division left after the last one.
    struct SCase {
        int nStock;
        std::vector<int> moves;
        int nSize;
    };
    // Kind 0 (largest 80) on a 400-pixel bar: 5 pixels a soldier.
    const SCase cases[] = {{100, {25}, 15},   {100, {4, 4, 4, 4}, 10}, {100, {-50}, 10},
                           {3, {20}, 10},     {3, {15}, 13},           {100, {400}, 10},
                           {100, {-45}, 1}};
    for (const SCase& c : cases) {
        general.m_nSoldiers = 10;
        city.m_Resource.m_nAshigaruInventory = c.nStock;
        m_pMode->ShowDivisionEditor(&general);
        ASSERT_EQ(m_pMode->GetDivisionSize(), 10);
        // Gives the drag a known starting point, so that the moves below are measured from 500 and
        // not from the previous case's last position.
        MovePointer(500);
        for (int nMove : c.moves) {
            MovePointer(m_pMode->GetMousePosition().x + nMove);
            m_pMode->SetDragSpriteId(KNOB);
            m_pMode->OnDivisionSliderDrag(KNOB);
        }
        m_pMode->SetDragSpriteId(-1);
        EXPECT_EQ(m_pMode->GetDivisionSize(), c.nSize) << c.nStock << " " << c.moves[0];
        EXPECT_EQ(general.m_nSoldiers, c.nSize);
        EXPECT_EQ(city.m_Resource.m_nAshigaruInventory, c.nStock + 10 - c.nSize) << "soldiers are conserved";
        // The knob stands 9 pixels left of the point it marks: for 15 soldiers it is at the bar's
        // x + 75 - 9 = 66 pixels in.
        EXPECT_EQ(Sprite(KNOB)->GetX(), c.nSize * 5 + Sprite(BAR)->GetX() - 9);
    }
    // A bar narrower than the largest division steps one pixel a soldier.
    Sprite(BAR)->SetWidth(30);
    // 30 / 80 in whole pixels would be 0 and the knob could not move, hence the lower limit of
    // one. Size 10 then puts the knob 1 pixel right of the bar's left edge.
    general.m_nSoldiers = 10;
    m_pMode->ShowDivisionEditor(&general);
    EXPECT_EQ(Sprite(KNOB)->GetX(), 10 + Sprite(BAR)->GetX() - 9);
}

TEST_F(WrldArmyManagementTest, DivisionSizesMoveSoldiersBetweenCityAndGeneral)
{
    BuildPanel();
    SelectCity(4);
    CCastle& city = *Castle(4);
    CPerson& general = *AddPerson(300, 9, JOB_GENERAL, 4);
    general.m_nUnitType = 2;
    struct SCase {
        int nSoldiers;
        int nStock;
        int nWanted;
        int nAfter;
        int nStockAfter;
    };
    // Unlike the slider, a direct request is cut to what is possible and not refused. Wanting 30
    // with 5 soldiers and 4 in the city gives 9, and wanting -4 gives 0. Lowering 20 to 6 returns
    // 14 to the stock.
    const SCase cases[] = {{5, 10, 12, 12, 3}, {5, 4, 30, 9, 0}, {20, 0, 6, 6, 14}, {3, 0, -4, 0, 3}};
    for (const SCase& c : cases) {
        general.m_nSoldiers = c.nSoldiers;
        city.m_Resource.m_nCavalryInventory = c.nStock;
        m_pMode->SetDivisionSize(&general, c.nWanted);
        EXPECT_EQ(general.m_nSoldiers, c.nAfter) << c.nWanted;
        EXPECT_EQ(city.m_Resource.m_nCavalryInventory, c.nStockAfter) << c.nWanted;
        EXPECT_EQ(m_pMode->GetDivisionSize(), c.nAfter);
        EXPECT_EQ(m_pMode->GetDivisionType(), 2);
    }
    // Taking 500 from a stock of 20 stops at 0. Kind 4 is the archers, 1 + 7 = 8, and the kinds 5
    // and -1 name no troops, so those calls must change nothing.
    const std::pair<int, int> troops[] = {{0, -500}, {4, 7}, {5, 9}, {-1, 9}};
    city.m_Resource.m_nAshigaruInventory = 20;
    city.m_Resource.m_nArcherInventory = 1;
    for (const auto& [nKind, nDelta] : troops) m_pMode->AdjustCityTroops(&city, nKind, nDelta);
    EXPECT_EQ(city.m_Resource.m_nAshigaruInventory, 0);
    EXPECT_EQ(city.m_Resource.m_nArcherInventory, 8);
    const std::pair<int, int> buttons[] = {{0, 792197}, {2, 792199}, {4, 792201}, {5, -1}, {-1, -1}};
    for (const auto& [nKind, nId] : buttons) EXPECT_EQ(CDDModeWrld::GetDivisionTypeButtonId(nKind), nId);
}

TEST_F(WrldArmyManagementTest, ClampToSliderTellsPointsOutsideTheBar)
{
    BuildPanel();
    const CDDSprite* pBar = Sprite(BAR);
    const int nLeft = pBar->GetX();
    const int nRight = nLeft + pBar->GetWidth();
    struct SCase {
        int x;
        bool bOutside;
        int nOut;
    };
    // Both edges belong to the bar. Only a point beyond them writes to out.x, the nearer edge less
    // the knob's offset of 9. The starting values -1 and 7 show that x is left alone for a point
    // on the bar and y in each case.
    for (const SCase& c : {SCase{nLeft, false, -1}, SCase{nRight, false, -1}, SCase{nLeft - 1, true, nLeft - 9},
                           SCase{nRight + 1, true, nRight - 9}}) {
        CPt2i out(-1, 7);
        EXPECT_EQ(m_pMode->ClampToSlider(CPt2i(c.x, 0), &out, BAR), c.bOutside) << c.x;
        EXPECT_EQ(out.x, c.nOut) << c.x;
        EXPECT_EQ(out.y, 7);
    }
    CPt2i out;
    // Without a sprite to measure against there is no outside, so an unknown bar id reports false.
    EXPECT_FALSE(m_pMode->ClampToSlider(CPt2i(0, 0), &out, 12345));
}

TEST_F(WrldArmyManagementTest, EditingTheInfoPanelsArmyPicksItsResidentsAndMarksTheMarshal)
{
    BuildPanel();
    NewPicture(152956, 8, 8, 1);
    AddGenerals(3);
    // A portrait's image set is the person's id + 52908, and its sprite in the panel is the id +
    // 192184. The stranger gets no picture here, as he must not be picked.
    for (int nId : {200, 201, 202, 92}) NewPicture(nId + 52908, 20, 40, 2);
    CWorldArmy* pArmy = NewArmy(4);
    pArmy->AddPerson(Person(201), true, false);
    pArmy->AddPerson(Person(200), false, false);
    // Lives in city 3, not in the selected city 4. He is in the army but must be left out of the
    // persons picked for editing.
    CPerson* pStranger = AddPerson(210, 9, JOB_GENERAL, 3);
    pArmy->AddPerson(pStranger, false, false);

    // An army that is gone: nothing changes.
    m_pMode->SetArmyInfoPanelUp(true, 9999);
    m_pMode->EditInfoPanelArmy();
    EXPECT_FALSE(m_pMode->IsArmyPanelOpen());
    EXPECT_FALSE(m_pMode->IsCreateArmyMode());
    EXPECT_NE(LogText().find("army 9999"), std::string::npos);

    m_pMode->SetArmyInfoPanelUp(true, pArmy->m_nId);
    m_pMode->EditInfoPanelArmy();
    EXPECT_TRUE(m_pMode->IsArmyPanelOpen());
    EXPECT_TRUE(m_pMode->IsCreateArmyMode());
    EXPECT_TRUE(m_pMode->IsEditingCityArmy());
    EXPECT_TRUE(m_pMode->IsCityArmyChosen());
    EXPECT_EQ(std::vector<int>(m_pMode->GetNewArmyPersonIds().begin(), m_pMode->GetNewArmyPersonIds().end()),
              (std::vector<int>{201, 200}));
    EXPECT_EQ(m_pMode->GetMarshalId(), 201);
    ASSERT_NE(Sprite(1392228), nullptr);
    EXPECT_EQ(Sprite(1392228)->GetParent(), Sprite(201 + 192184));
    EXPECT_EQ(Sprite(201 + 192184)->GetCol(), 1);
    // A later pick goes to the left and pushes the earlier ones right by the portrait's width of
    // 20 and a gap of 4. Person 200, picked last, therefore stands before 201.
    EXPECT_EQ(Sprite(201 + 192184)->GetX(), Sprite(200 + 192184)->GetX() + 20 + 4) << "the last picked comes first";

    // A leader from elsewhere is not picked and the marshal stays; no portrait of his, no marker.
    CWorldArmy* pAway = NewArmy(4);
    pAway->AddPerson(pStranger, true, false);
    pAway->AddPerson(Person(202), false, false);
    m_pMode->SetArmyInfoPanelUp(true, pAway->m_nId);
    // A second edit replaces the picks of the first instead of adding to them, so only 202
    // remains.
    m_pMode->EditInfoPanelArmy();
    EXPECT_EQ(m_pMode->GetMarshalId(), 201);
    EXPECT_EQ(std::vector<int>(m_pMode->GetNewArmyPersonIds().begin(), m_pMode->GetNewArmyPersonIds().end()),
              (std::vector<int>{202}));
    EXPECT_EQ(Sprite(1392228)->GetParent(), Sprite(201 + 192184));
}

TEST_F(WrldArmyManagementTest, CityArmyIconsLineUpAndChooseTheArmyAtTheCity)
{
    BuildPanel();
    SelectCity(4);
    // The city 4 keeps the general's army; two more.
    CWorldArmy* pNear = NewArmy(4);
    CWorldArmy* pFar = NewArmy(4);
    // The army stays in the city's list of home armies but stands far away. It still gets an icon,
    // yet it must not pass as being at the city.
    pFar->m_Position = CPt2i(5000, 5000);
    const CDDSprite* pFrame = Sprite(81741);
    m_pMode->ShowCityArmyIcons(Castle(4), true);
    // The icons start 423 pixels from the frame's left edge and follow every 33 pixels, the icon's
    // 30 and a gap of 3.
    int nOffset = 423;
    for (const CWorldArmy* pArmy : Castle(4)->m_ArmiesHome) {
        CDDSprite* pIcon = Sprite(pArmy->m_nId + 82050);
        ASSERT_NE(pIcon, nullptr);
        EXPECT_EQ(pIcon->GetX() - pFrame->GetX(), nOffset);
        EXPECT_EQ(pIcon->GetY() - pFrame->GetY(), 398);
        EXPECT_TRUE(Shown(pArmy->m_nId + 82050));
        nOffset += 33;
    }
    // Proves that the loop met exactly three armies; with an empty list its own checks would pass
    // unseen.
    EXPECT_EQ(nOffset, 423 + 3 * 33);
    CDDSprite* pIcon = Sprite(pNear->m_nId + 82050);
    m_pMode->ShowCityArmyIcons(Castle(4), false);
    EXPECT_FALSE(Shown(pNear->m_nId + 82050));
    m_pMode->ShowCityArmyIcons(Castle(4), true);
    // Hiding and showing keeps the same sprite, so a pressed cell or a held pointer is not lost to
    // a rebuilt icon.
    EXPECT_EQ(Sprite(pNear->m_nId + 82050), pIcon);

    EXPECT_TRUE(m_pMode->IsChosenArmyAtCity(Castle(4))) << "no army chosen";
    // Once an army counts as chosen, the pressed icon tells which one. With none pressed the
    // answer is no, and otherwise that army's position decides: the near one passes and the far
    // one fails.
    m_pMode->SetCityArmyChosen(true);
    EXPECT_FALSE(m_pMode->IsChosenArmyAtCity(Castle(4))) << "no icon pressed";
    pIcon->SetCol(1);
    EXPECT_TRUE(m_pMode->IsChosenArmyAtCity(Castle(4)));
    pIcon->SetCol(0);
    Sprite(pFar->m_nId + 82050)->SetCol(1);
    EXPECT_FALSE(m_pMode->IsChosenArmyAtCity(Castle(4)));
}

} // namespace

namespace {

TEST_F(WrldArmyManagementTest, EachBottomPanelWaitsForTheOtherToGoDown)
{
    BuildPanel();
    m_pMode->BuildCityPanelFrame();
    AddGenerals(3);
    SelectCity(4);
    // Runs both panels side by side, as each waits on the other's state. 60 frames leave time for
    // one to go down and the other to rise, which takes the army panel about 14.
    auto frames = [&] {
        for (int i = 0; i < 60; ++i) {
            m_pMode->UpdateCityPanel();
            m_pMode->UpdateArmyManagementPanel();
        }
    };
    m_pMode->OpenCityPanel();
    frames();
    ASSERT_TRUE(m_pMode->IsCityPanelActive());
    // The request is only remembered while the city panel is up. The panel opens from a later
    // update, so a caller cannot count on it being open on return.
    m_pMode->OpenArmyManagementPanel();
    EXPECT_FALSE(m_pMode->IsArmyPanelOpen()) << "not before the city panel is down";
    frames();
    EXPECT_TRUE(m_pMode->IsArmyPanelActive());
    EXPECT_FALSE(m_pMode->IsCityPanelActive());
    EXPECT_TRUE(m_pMode->IsPersonListFilled());
    EXPECT_EQ(Sprite(81741)->GetY(), 768 - Sprite(81741)->GetHeight());

    m_pMode->OpenCityPanel();
    frames();
    EXPECT_TRUE(m_pMode->IsCityPanelActive());
    EXPECT_FALSE(m_pMode->IsArmyPanelOpen());
    EXPECT_FALSE(m_pMode->IsPersonListFilled()) << "the army panel went down and was reset";
    EXPECT_EQ(Sprite(81741)->GetY(), 768);
}

} // namespace

namespace {

// After any run of sorts, scrolls and tab changes exactly the page's rows show, with their texts of the
// current tab only.
TEST_F(WrldArmyManagementTest, RefreshesShowExactlyThePagesRowsAndTheirTabsTexts)
{
    BuildPanel();
    AddGenerals(30);
    // 7 and 30 share no factor, so the 30 generals get each value from 0 to 29 once: 0, 7, 14, 21,
    // 28, 5 and so on. The sort then really reorders the rows instead of keeping them by id.
    for (int i = 0; i < 30; ++i) Person(200 + i)->m_nMorals = (i * 7) % 30;
    SelectCity(4);
    m_pMode->FillArmyManagementList(Castle(4));
    m_pMode->RefreshArmyManagementPanel();
    // The steps build on one another in a single mode, so leftovers of an earlier one would show
    // up later. The tab goes from 1 to 2 and then 3, and the call that turns on tab 2's texts
    // comes while tab 3 is current, so the refresh after it has to hide them again.
    const std::function<void()> steps[] = {
        [&] { m_pMode->SortArmyManagementList(7); },
        [&] { m_pMode->SetPersonListTop(13); m_pMode->ScrollArmyManagementList(13); m_pMode->RefreshArmyManagementPanel(); },
        [&] { m_pMode->NextArmyPanelTab(); },
        [&] { m_pMode->SortArmyManagementList(0); },
        [&] { m_pMode->NextArmyPanelTab(); },
        [&] { m_pMode->SetPersonListTop(5); m_pMode->ScrollArmyManagementList(5); m_pMode->RefreshArmyManagementPanel(); },
        [&] { m_pMode->ShowRowTexts2(true); m_pMode->RefreshArmyManagementPanel(); },
        [&] { m_pMode->SortArmyManagementList(4); },
    };
    const int bases[3][2] = {{142, 350149}, {450152, 700157}, {850161, 1100166}};   // each tab's name and a value
    int nStep = 0;
    for (const auto& step : steps) {
        step();
        ++nStep;
        const std::vector<int> ids = ListedIds();
        const int nTop = m_pMode->GetPersonListTop();
        for (size_t i = 0; i < ids.size(); ++i) {
            // The 32 listed persons leave 20 as the last top, so the tops 13 and 5 are kept as
            // given and the page has 12 rows after each step.
            const bool bPage = static_cast<int>(i) >= nTop && static_cast<int>(i) < nTop + 12;
            ASSERT_EQ(Shown(ids[i] + ROW_BASE), bPage) << "step " << nStep << " row " << i;
            for (int t = 0; t < 3; ++t)
                for (int nBase : bases[t])
                    ASSERT_EQ(!Text(ids[i] + nBase)->IsHidden(), bPage && t + 1 == m_pMode->GetArmyPanelTab())
                        << "step " << nStep << " row " << i << " text " << nBase;
        }
    }
}

} // namespace

namespace {

TEST_F(WrldArmyManagementTest, TheEditedArmysFirstPersonFillsTheEditorEachTimeThePanelRises)
{
    BuildPanel();
    AddGenerals(2);
    for (int nId : {200, 201}) NewPicture(nId + 52908, 20, 40, 2);
    CWorldArmy* pArmy = NewArmy(4);
    pArmy->AddPerson(Person(201), true, false);
    pArmy->AddPerson(Person(200), false, false);
    CDDSprite* pFrame = Sprite(81741);
    // The second round matters: closing clears the editor, and the next opening must fill it again
    // from the army and not rely on what the first one left.
    for (int nRound = 0; nRound < 2; ++nRound) {
        m_pMode->SetArmyInfoPanelUp(true, pArmy->m_nId);
        m_pMode->EditInfoPanelArmy();
        // 40 updates are more than the 14 frames of the slide and the extra one that makes the
        // panel active, after which the editor must hold the army's first person.
        for (int i = 0; i < 40; ++i) m_pMode->UpdateArmyManagementPanel();
        EXPECT_TRUE(m_pMode->IsArmyPanelActive()) << nRound;
        EXPECT_EQ(m_pMode->GetDivisionPerson(), Person(201)) << nRound;
        EXPECT_TRUE(Shown(792196)) << nRound;
        EXPECT_TRUE(Shown(201 + 292186)) << nRound;
        m_pMode->CloseArmyManagementPanel();
        for (int i = 0; i < 40; ++i) m_pMode->UpdateArmyManagementPanel();
        EXPECT_EQ(pFrame->GetY(), 768);
        EXPECT_EQ(Sprite(201 + 292186), nullptr) << "the editor's portrait goes with the reset";
    }
}

} // namespace
