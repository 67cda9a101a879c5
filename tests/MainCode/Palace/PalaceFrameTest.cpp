// The palace's frame on the demo campaign: the page it opens on, the Tab key's round, and that looking draws
// nothing from the main stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Palace/DDDlgPalace.h"
#include "MainCode/WorldMap/DemoWorldModeFixture.h"
#include "Math/RandStream.h"
#include "Platform/MessageCodes.h"
#include "System/Log.h"

namespace {

// Builds the palace dialog over a demo campaign and drives it with the key and mouse messages a
// player would cause, then reads back its page, lists, sprites and texts. Tests open the dialog,
// bring it to a page through its tabs, choose a city by its map marker and compare the state after
// each message. Sprites and texts are found by number, often an object's id plus a fixed offset,
// so a change of those offsets has to be followed here. Closing a child or the palace takes two
// steps: a flag is set first, and the owner's next Action removes the object.
class PalaceFrameTest : public CDemoWorldModeTest<1> {
protected:
    // The caller owns the dialog, so a discarded result, as in the log test, destroys it at the
    // end of that statement.
    std::unique_ptr<CDDDlgPalace> Open()
    {
        m_pMode->SetQuietMode(true);
        return std::make_unique<CDDDlgPalace>(CPt2i(0, 0), m_pMode.get());
    }
    static void Key(CDDDlgPalace& palace, uint32_t nMessage, int nKey)
    {
        // The flag's value after the call is ignored, so these tests say nothing about whether the
        // dialog passes a message on.
        bool bPassOn = true;
        palace.HandleMessage(nullptr, nMessage, MSG_WPARAM(nKey), 0, bPassOn);
    }
    static void Mouse(CDDDlgPalace& palace, uint32_t nMessage, const CPt2i& pt)
    {
        bool bPassOn = true;
        // The button flag goes with the press alone. A move during a drag is sent with 0, so the
        // dialog has to remember the press by itself.
        palace.HandleMessage(nullptr, nMessage, nMessage == MSG_LBUTTONDOWN ? MK_LBUTTON : 0,
                             PLAT_MakePointParam(pt.x, pt.y), bPassOn);
    }
    static CPt2i Centre(const CDDSprite& sprite)
    {
        // Integer halves: a sprite at x 10 that is 25 wide gives 10 + 12 = 22.
        return CPt2i(sprite.GetX() + sprite.GetWidth() / 2, sprite.GetY() + sprite.GetHeight() / 2);
    }
    // The page's tab pressed and let go, as the player does (Tab stops at the visit to the emperor, which acts
    // at once).
    static void PressTab(CDDDlgPalace& palace, int nPage)
    {
        // Without a tab sprite nothing is sent and the page stays as it was, so a caller that
        // depends on the page has to check it.
        if (const CDDSprite* pTab = palace.GetSprite(nPage)) {
            Mouse(palace, MSG_LBUTTONDOWN, Centre(*pTab));
            Mouse(palace, MSG_LBUTTONUP, Centre(*pTab));
        }
    }
    // The persons page with the player's capital chosen by its marker on the map (null without one).
    static const CCastle* ChooseCapital(CDDDlgPalace& palace)
    {
        PressTab(palace, PALACE_PAGE_PERSONS);
        const CCastle* pCapital = palace.m_pPlayerCapital;
        // A city's marker has the sprite id city id + 204053, so city 7 is marked by sprite
        // 204060. A city without a marker gives null here, which callers assert against.
        const CDDSprite* pMarker = pCapital ? palace.GetSprite(pCapital->m_nId + 204053) : nullptr;
        if (!pMarker) return nullptr;
        Mouse(palace, MSG_LBUTTONDOWN, Centre(*pMarker));
        Mouse(palace, MSG_LBUTTONUP, Centre(*pMarker));
        return pCapital;
    }
    // The persons page listing the first n persons of the campaign.
    void ListPersons(CDDDlgPalace& palace, int n)
    {
        PressTab(palace, PALACE_PAGE_PERSONS);
        // The rows the page chose for itself go first, because the size test below counts what is
        // in the list.
        palace.m_PersonList.Clear(false);
        for (CPerson* pPerson : m_pMode->GetCampaignData()->m_PersonList)
            if (static_cast<int>(palace.m_PersonList.size()) < n) palace.m_PersonList.Add(pPerson);
        // The scroll position is reset before the page is shown again, or the offset of an earlier
        // case would carry over to the new list.
        palace.m_nFirstVisibleRow = 0;
        // Showing the page again brings its rows in line with the replaced list. It must leave the
        // list itself alone, which the scrolling test confirms by asserting the size.
        palace.ShowPage(true, true);
    }
};

// The round has seven stops but six page values, because the visit to the emperor keeps marriage
// as the current page.
TEST_F(PalaceFrameTest, OpensOnTheTreatiesPageAndTabVisitsEveryPageInOrder)
{
    auto pPalace = Open();
    EXPECT_EQ(pPalace->GetCurrentPage(), PALACE_PAGE_TREATIES);
    ASSERT_NE(pPalace->m_pPlayerNation, nullptr);
    EXPECT_EQ(pPalace->m_nFocusClan, pPalace->m_pPlayerNation->m_nId);
    // Treaties, then ninja ... and the visit to the emperor, which acts at once over the marriage page: its
    // question or message is the palace's child, and once it is answered the walk goes on to the persons page.
    const std::vector<int> forward = {PALACE_PAGE_NINJA, PALACE_PAGE_CITIES, PALACE_PAGE_ITEMS, PALACE_PAGE_MARRIAGE,
                                      PALACE_PAGE_MARRIAGE};
    for (int nPage : forward) {
        Key(*pPalace, MSG_KEYDOWN, VK_TAB);
        EXPECT_EQ(pPalace->GetCurrentPage(), nPage);
    }
    // With the page number still at marriage, the column of the emperor's tab tells the fifth
    // press from the fourth: 1 while the child is open, 0 after it is answered.
    EXPECT_EQ(pPalace->GetSprite(PALACE_PAGE_EMPEROR)->GetCol(), 1);
    ASSERT_NE(pPalace->GetChild(), nullptr);
    // The child is asked to close, and the palace's next Action drops it and moves the walk on. A
    // pointer to the child must not be kept across that call.
    pPalace->GetChild()->SetClosing(true);
    pPalace->Action();
    EXPECT_EQ(pPalace->GetChild(), nullptr);
    EXPECT_EQ(pPalace->GetCurrentPage(), PALACE_PAGE_PERSONS);
    EXPECT_EQ(pPalace->GetSprite(PALACE_PAGE_EMPEROR)->GetCol(), 0);
    // From the persons page Tab goes on to the treaties page and Shift+Tab walks back.
    Key(*pPalace, MSG_KEYDOWN, VK_TAB);
    EXPECT_EQ(pPalace->GetCurrentPage(), PALACE_PAGE_TREATIES);
    // Shift goes as a key message of its own, since the Tab message sent here carries no modifier.
    // It counts as held until its key-up below.
    Key(*pPalace, MSG_KEYDOWN, VK_SHIFT);
    Key(*pPalace, MSG_KEYDOWN, VK_TAB);
    EXPECT_EQ(pPalace->GetCurrentPage(), PALACE_PAGE_PERSONS);
    Key(*pPalace, MSG_KEYUP, VK_SHIFT);
    Key(*pPalace, MSG_KEYDOWN, VK_ESCAPE);
    EXPECT_TRUE(pPalace->IsClosing());
}

TEST_F(PalaceFrameTest, LookingDrawsNothing)
{
    // Read before the dialog is built and again after it is destroyed, so draws made in the
    // constructor or the destructor would count too.
    const int nBefore = MATH_GetRandomDrawCount();
    auto pPalace = Open();
    // In the order checked by the test above, five Tabs from the treaties page reach the visit to
    // the emperor, so the opening of its question or message falls within the count.
    for (int i = 0; i < 5; ++i) {
        Key(*pPalace, MSG_KEYDOWN, VK_TAB);
        Key(*pPalace, MSG_KEYDOWN, VK_NEXT);
        Key(*pPalace, MSG_KEYDOWN, VK_RIGHT);
        pPalace->Action();
    }
    pPalace.reset();
    EXPECT_EQ(MATH_GetRandomDrawCount(), nBefore);
}

// The first visible row stays between 0 and the number of rows less twelve, or at 0 for shorter
// lists. With 20 rows the last start is 8, with 13 it is 1, and with 12 nothing scrolls.
TEST_F(PalaceFrameTest, ScrollingKeepsTwelveRowsInView)
{
    struct SCase {
        int nRows;
        int nFirst;
        int nKey;
        int nExpected;
    };
    // The cases stand on both sides of the limits: 13 rows move from 0 to 1 and then stay at 1,
    // while Page Down from 0 and Page Up from 5 are cut off at 8 and 0.
    const SCase cases[] = {
        {20, 0, VK_NEXT, 8},  {20, 0, VK_DOWN, 1}, {13, 0, VK_DOWN, 1}, {13, 1, VK_DOWN, 1},
        {12, 0, VK_DOWN, 0},  {12, 0, VK_NEXT, 0}, {20, 5, VK_PRIOR, 0}, {20, 5, VK_UP, 4},
        {20, 0, VK_UP, 0},
    };
    auto pPalace = Open();
    for (const SCase& c : cases) {
        ListPersons(*pPalace, c.nRows);
        ASSERT_EQ(static_cast<int>(pPalace->m_PersonList.size()), c.nRows);
        // Set after ListPersons, which puts the position back to 0.
        pPalace->m_nFirstVisibleRow = c.nFirst;
        Key(*pPalace, MSG_KEYDOWN, c.nKey);
        EXPECT_EQ(pPalace->m_nFirstVisibleRow, c.nExpected) << c.nRows << " rows from " << c.nFirst << " key " << c.nKey;
        // The key is let go so that it does not count as held in the next case.
        Key(*pPalace, MSG_KEYUP, c.nKey);
    }
}

// A press on the return button leaves no current page while the button is held. The page before it
// has to be remembered, because letting go elsewhere cancels the press and brings that page back.
TEST_F(PalaceFrameTest, ReturnPressedAndReleasedElsewhereGivesThePageBack)
{
    auto pPalace = Open();
    const CDDSprite* pReturn = pPalace->GetSprite(CDDDlgPalace::RETURN_BUTTON_ID);
    ASSERT_NE(pReturn, nullptr);
    // The right end of the button: the last tab may reach into its left part.
    const CPt2i ptReturn(pReturn->GetX() + pReturn->GetWidth() - 3, Centre(*pReturn).y);
    // If the last tab also covered this point, the press could start the visit to the emperor
    // instead of the return.
    ASSERT_FALSE(pPalace->GetSprite(PALACE_PAGE_EMPEROR)->ContainsPoint(ptReturn, true));
    Mouse(*pPalace, MSG_LBUTTONDOWN, ptReturn);
    EXPECT_EQ(pPalace->GetCurrentPage(), PALACE_PAGE_NONE);
    Mouse(*pPalace, MSG_LBUTTONUP, CPt2i(700, 200));
    EXPECT_EQ(pPalace->GetCurrentPage(), PALACE_PAGE_TREATIES);
    EXPECT_FALSE(pPalace->IsClosing());
}

TEST_F(PalaceFrameTest, AMapPressChoosesACityAndEmptyGroundClearsTheLists)
{
    auto pPalace = Open();
    PressTab(*pPalace, PALACE_PAGE_PERSONS);
    ASSERT_EQ(pPalace->GetCurrentPage(), PALACE_PAGE_PERSONS);
    const CCastle* pCity = nullptr;
    // The loop has no break, so the last fitting city is taken. It needs residents, or the check
    // for a filled person list could not hold.
    for (const CCastle* p : m_pMode->GetCampaignData()->m_CastleList)
        if (p && !p->m_Residents.empty() && pPalace->GetSprite(p->m_nId + 204053)) pCity = p;
    ASSERT_NE(pCity, nullptr);
    const CDDSprite* pMarker = pPalace->GetSprite(pCity->m_nId + 204053);
    // GetSprite also returns hidden sprites, so being shown is checked apart from being found.
    ASSERT_FALSE(pMarker->IsHidden());
    Mouse(*pPalace, MSG_LBUTTONDOWN, Centre(*pMarker));
    Mouse(*pPalace, MSG_LBUTTONUP, Centre(*pMarker));
    EXPECT_EQ(pPalace->m_nSelectedCity, pCity->m_nId);
    // Choosing a city also chooses the clan that holds it, so the two selections change together.
    EXPECT_EQ(pPalace->m_nSelectedClan, pCity->GetNationID());
    EXPECT_FALSE(pPalace->m_PersonList.empty());
    for (const CPerson* pPerson : pPalace->m_PersonList.GetFlat()) EXPECT_EQ(pPerson->GetCastle(), pCity);
    // Ground with no marker: the lower right corner of the map's rectangle.
    CPt2i ground(600, 360);
    // The point must be free of sprites for the press to count as empty ground.
    ASSERT_EQ(pPalace->GetSpriteAtPoint(ground, false), nullptr);
    // No release follows: the press alone resets the city to -1 and empties both lists.
    Mouse(*pPalace, MSG_LBUTTONDOWN, ground);
    EXPECT_EQ(pPalace->m_nSelectedCity, -1);
    EXPECT_TRUE(pPalace->m_PersonList.empty());
    EXPECT_TRUE(pPalace->m_CityList.empty());
}

TEST_F(PalaceFrameTest, AnotherClansPersonsShowTheirNamesAndQuestionMarksWhereTheyLiveAndWhatTheyDo)
{
    auto pPalace = Open();
    // A missing text block or a null text comes back as "(none)", so a foreign person without a
    // text fails the comparison with "?" instead of ending in a null access.
    const auto shown = [&](const CPerson& person, int nOffset) {
        const CTextBlock* pText = pPalace->GetText(person.m_nId + nOffset);
        return pText && pText->GetText() ? std::u16string(pText->GetText()) : std::u16string(u"(none)");
    };
    // The clan's own capital: its persons' city and job are named.
    const CCastle* pCapital = ChooseCapital(*pPalace);
    ASSERT_NE(pCapital, nullptr);
    ASSERT_FALSE(pPalace->m_PersonList.empty());
    const CPerson& own = *pPalace->m_PersonList.GetFlat().front();
    // These two offsets are read again below for the foreign person, where both must give "?".
    EXPECT_NE(shown(own, 471737), u"?");
    EXPECT_NE(shown(own, 171731), u"?");
    // A city of another clan: the name only, "?" for the city and everything else.
    const CCastle* pForeign = nullptr;
    for (const CCastle* p : m_pMode->GetCampaignData()->m_CastleList)
        if (p && p->GetNation() != pPalace->m_pPlayerNation && !p->m_Residents.empty() &&
            pPalace->GetSprite(p->m_nId + 204053))
            pForeign = p;
    ASSERT_NE(pForeign, nullptr);
    const CDDSprite* pMarker = pPalace->GetSprite(pForeign->m_nId + 204053);
    Mouse(*pPalace, MSG_LBUTTONDOWN, Centre(*pMarker));
    Mouse(*pPalace, MSG_LBUTTONUP, Centre(*pMarker));
    ASSERT_FALSE(pPalace->m_PersonList.empty());
    CPerson& foreign = *pPalace->m_PersonList.GetFlat().front();
    // Makes sure the list was refilled from the foreign city. A list left over from the capital
    // would hold persons whose details are shown.
    ASSERT_EQ(foreign.GetCastle(), pForeign);
    EXPECT_EQ(shown(foreign, 121730), foreign.GetDisplayName());
    for (int nOffset : {171731, 221732, 421736, 471737}) EXPECT_EQ(shown(foreign, nOffset), u"?") << nOffset;
}

TEST_F(PalaceFrameTest, EachListsTitleStandsTenPixelsRightOfItsLastInnerTab)
{
    auto pPalace = Open();
    // Last inner tab, the list's title: the person list, the city list.
    for (const auto& [nLastTab, nTitle] : {std::pair{6603080, 1082}, std::pair{6603084, 1089}}) {
        const CDDSprite* pTab = pPalace->GetSprite(nLastTab);
        const CTextBlock* pTitle = pPalace->GetText(nTitle);
        ASSERT_NE(pTab, nullptr);
        ASSERT_NE(pTitle, nullptr);
        // The place is derived from the tab: one at x 100 with width 50 puts the title at 160. The
        // height is fixed and the same for both lists.
        EXPECT_EQ(pTitle->GetX(), pTab->GetX() + pTab->GetWidth() + 10) << nTitle;
        EXPECT_EQ(pTitle->GetY(), 385) << nTitle;
    }
}

TEST_F(PalaceFrameTest, ATransferDragShowsOnlyTheClansCityMarkersUntilTheDrop)
{
    auto pPalace = Open();
    const CCastle* pCapital = ChooseCapital(*pPalace);
    ASSERT_NE(pCapital, nullptr);
    const CDDSprite* pRow = nullptr;
    // The test on pRow keeps the first fitting row while the loop runs on. Rows that are hidden or
    // disabled are passed over as a start for the drag.
    for (const CPerson* pPerson : pPalace->m_PersonList.GetFlat())
        if (const CDDSprite* p = pPalace->GetSprite(pPerson->m_nId + 3043); !pRow && p && !p->IsHidden() && !p->IsDisabled())
            pRow = p;
    ASSERT_NE(pRow, nullptr);
    // The shown markers of the other clans' cities, each with whether it is the player's.
    std::vector<std::pair<const CDDSprite*, bool>> markers;
    // These sprite pointers are used again after the press, the move and the drop, so the test
    // relies on the palace hiding and showing the same sprites rather than rebuilding them.
    for (const CCastle* pCity : m_pMode->GetCampaignData()->m_CastleList)
        if (const CDDSprite* p = pPalace->GetSprite(pCity->m_nId + 204053); p && !p->IsHidden())
            markers.emplace_back(p, pCity->GetNation() == pPalace->m_pPlayerNation);
    // Without at least one foreign marker on show, the check for hidden markers would have nothing
    // to find.
    ASSERT_TRUE(std::any_of(markers.begin(), markers.end(), [](const auto& m) { return !m.second; }));
    const CPt2i press = Centre(*pRow);
    Mouse(*pPalace, MSG_LBUTTONDOWN, press);
    // The drag is looked for after a move of ten pixels each way, not after the press itself.
    Mouse(*pPalace, MSG_MOUSEMOVE, CPt2i(press.x + 10, press.y - 10));
    ASSERT_NE(pPalace->m_pDraggedSprite, nullptr);
    for (const auto& [pCityMarker, bOwn] : markers) EXPECT_EQ(pCityMarker->IsHidden(), !bOwn);
    // Let go on no marker: the drag ends and the map shows every marker again.
    Mouse(*pPalace, MSG_LBUTTONUP, CPt2i(600, 360));
    EXPECT_EQ(pPalace->m_pDraggedSprite, nullptr);
    for (const auto& [pCityMarker, bOwn] : markers) EXPECT_FALSE(pCityMarker->IsHidden());
}

TEST_F(PalaceFrameTest, TheMapsBoxShowsTheClansFlagAndItsFiguresIconsByMode)
{
    auto pPalace = Open();
    const CCastle* pCapital = ChooseCapital(*pPalace);
    ASSERT_NE(pCapital, nullptr);
    // A sprite that does not exist counts as not shown, so a mode may either hide its icons or
    // never create them.
    const auto shown = [&](int nId) {
        const CDDSprite* pSprite = pPalace->GetSprite(nId);
        return pSprite && !pSprite->IsHidden();
    };
    // City mode: the city box's flag, no figures. Governor mode: the governor box's flag and the ruler's three
    // figures with their icons. Army mode without an army: no box.
    struct SModeCase {
        int nButton;
        bool bCityFlag;
        bool bGovernorFlag;
        bool bIcons;
    };
    // The modes follow one another on the same dialog, so each case also checks that the box of
    // the mode before it has gone. Button 23 is not pressed, because city mode is already on.
    for (const SModeCase& c : {SModeCase{23, true, false, false}, SModeCase{24, false, true, true},
                               SModeCase{25, false, false, false}}) {
        if (c.nButton != 23) {
            // A point of the button no city marker covers.
            const CDDSprite* pButton = pPalace->GetSprite(c.nButton);
            ASSERT_NE(pButton, nullptr);
            // A negative x means no point found yet. Both loops test it, so the scan stops at the
            // first point, row by row, where the button itself is on top.
            CPt2i pt(-1, -1);
            for (int y = pButton->GetY(); pt.x < 0 && y < pButton->GetY() + pButton->GetHeight(); ++y)
                for (int x = pButton->GetX(); pt.x < 0 && x < pButton->GetX() + pButton->GetWidth(); ++x)
                    if (pPalace->GetSpriteAtPoint(CPt2i(x, y), false) == pButton) pt = CPt2i(x, y);
            ASSERT_GE(pt.x, 0);
            Mouse(*pPalace, MSG_LBUTTONDOWN, pt);
            Mouse(*pPalace, MSG_LBUTTONUP, pt);
        }
        EXPECT_EQ(shown(pCapital->m_nId + 1264697), c.bCityFlag) << c.nButton;
        EXPECT_EQ(shown(pCapital->m_nId + 1265702), c.bGovernorFlag) << c.nButton;
        for (int nIcon : {1265699, 1265700, 1265701}) EXPECT_EQ(shown(nIcon), c.bIcons) << c.nButton;
    }
}

TEST_F(PalaceFrameTest, PanelCountsArmiesWithoutTroopsAndShowsDashesWithoutACapital)
{
    auto pPalace = Open();
    ASSERT_NE(pPalace->m_pPlayerCapital, nullptr);
    const CDDDlgPalace::SInfoFigures before = pPalace->SumInfoFigures();
    CCampaignData& campaign = *m_pMode->GetCampaignData();
    CWorldArmy* pEmpty = campaign.CreateNewWorldArmy(-1);
    // The army is tied to the capital from both sides: it names the castle as its base, and the
    // castle lists it among the armies at home.
    pEmpty->m_pBaseCastle = pPalace->m_pPlayerCapital;
    pPalace->m_pPlayerCapital->m_ArmiesHome.Add(pEmpty);
    const CDDDlgPalace::SInfoFigures after = pPalace->SumInfoFigures();
    EXPECT_EQ(after.nArmies, before.nArmies + 1);
    // An army without troops adds one to the armies and nothing to the units.
    EXPECT_EQ(after.nUnits, before.nUnits);
    // Only the palace's own pointer is cleared; the campaign keeps its capital. The refresh has to
    // cope with null and write dashes in place of figures.
    pPalace->m_pPlayerCapital = nullptr;
    pPalace->RefreshInfoPanel();
    const CTextBlock* pGold = pPalace->GetText(2331465);
    ASSERT_NE(pGold, nullptr);
    EXPECT_EQ(std::u16string(pGold->GetText()), u"--");
}

TEST_F(PalaceFrameTest, TheRulersPortraitCarriesHisTitleStarAndItsRefreshFollowsAChange)
{
    CPerson* pRuler = m_pMode->GetCampaignData()->m_NationList.FindByID(m_pMode->GetPlayerNationID())->m_pRuler;
    ASSERT_NE(pRuler, nullptr);
    // Set before the dialog is built, so the star's first state comes from construction and the
    // later ones from the refresh.
    pRuler->m_Reward.SetTitleRank(2);
    auto pPalace = Open();
    const CDDSprite* pPortrait = pPalace->GetSprite(508066);
    // The star and the badge are numbered from the portrait's own id: 508066 + 303512 = 811578 for
    // the star, and one more for the badge.
    const CDDSprite* pStar = pPalace->GetSprite(508066 + 303512);
    const CDDSprite* pBadge = pPalace->GetSprite(508066 + 303513);
    ASSERT_NE(pPortrait, nullptr);
    ASSERT_NE(pStar, nullptr);
    ASSERT_NE(pBadge, nullptr);
    EXPECT_EQ(pStar->GetParent(), pPortrait);
    EXPECT_EQ(pStar->GetRow(), 1);
    EXPECT_EQ(pBadge->GetImageSet(), pPalace->GetImageSet(153122));
    // A change the campaign reports is drawn at the next frame; a person it does not concern is passed over.
    CCampaignData& campaign = *m_pMode->GetCampaignData();
    // The row agrees with half the rank, rounded down: 2 gives 1, 9 gives 4, 1 gives 0. Rank 0
    // also gives row 0, so being hidden is what sets it apart from rank 1.
    for (const auto& [nRank, nRow, bShown] : {std::tuple{9, 4, true}, std::tuple{0, 0, false}, std::tuple{1, 0, true}}) {
        pRuler->m_Reward.SetTitleRank(nRank);
        campaign.m_ChangedPersons.Add(pRuler);
        // The refresh updates the star in place, since the same pointer is read afterwards, and it
        // empties the campaign's list of changed persons.
        pPalace->SpecificAction();
        EXPECT_EQ(pStar->GetRow(), nRow) << nRank;
        EXPECT_EQ(!pStar->IsHidden(), bShown) << nRank;
        EXPECT_TRUE(campaign.m_ChangedPersons.empty());
    }
}

// A row's sprite id is the person's id + 3043, so without an upper limit it could run into other
// sprites' numbers: person 201017 would get 204060, the marker of city 7.
TEST_F(PalaceFrameTest, APersonBeyondTheIdRangeGetsNoRow)
{
    auto pPalace = Open();
    ListPersons(*pPalace, 3);
    CPerson* pFar = m_pMode->GetCampaignData()->CreateNewPerson(CDDDlgPalace::MAX_PERSON_ID + 7);
    // Put at the front so that the person left out comes before the others, whose rows must still
    // be made.
    pPalace->m_PersonList.AddFront(pFar);
    pPalace->RefreshPersonList(true);
    EXPECT_EQ(pPalace->GetSprite(pFar->m_nId + 3043), nullptr);
    const CPerson* pSecond = pPalace->m_PersonList.GetFlat()[1];
    ASSERT_NE(pPalace->GetSprite(pSecond->m_nId + 3043), nullptr);
    EXPECT_FALSE(pPalace->GetSprite(pSecond->m_nId + 3043)->IsHidden());
}

// The build of the map (with its time on the same line) and of the pages is logged at the level of the log's
// own opening lines, which the threshold the program starts with leaves out.
TEST_F(PalaceFrameTest, TheBuildsOfTheMapAndThePagesAreLoggedAtLevel100)
{
    const std::string path = ::testing::TempDir() + "palace_frame_log.txt";
    // The threshold is global to the program, so it is kept here and put back after the loop.
    const int nThreshold = g_nLogThreshold;
    // The lines must appear at threshold 100 and be gone at 101, which pins their level to exactly
    // 100.
    for (int nLevel : {100, 101}) {
        g_nLogThreshold = nLevel;
        // Both rounds use the same path, so the second one relies on the log starting afresh:
        // lines kept from the first round would be found again.
        ASSERT_EQ(LOG_Open(path.c_str()), 0);
        Open();
        // Closed before the file is read, so that all the text has been written out.
        LOG_Close();
        std::ifstream in(path);
        std::ostringstream read;
        read << in.rdbuf();
        const std::string text = read.str();
        const bool bShown = nLevel == 100;
        // The search stops before the time, which differs from run to run. The next one includes
        // both line breaks, so that text must fill a line by itself.
        EXPECT_EQ(text.find("CDDDlgPalace::InitImagesAndSprites() - InitMapImagesAndSprites - Done after ") !=
                      std::string::npos,
                  bShown) << text;
        EXPECT_EQ(text.find("\nCDDDlgPalace::InitImagesAndSprites() - InitPersonnelImagesAndSprites\n") !=
                      std::string::npos,
                  bShown) << text;
    }
    g_nLogThreshold = nThreshold;
    std::remove(path.c_str());
}

TEST_F(PalaceFrameTest, POpensThePalaceAndItsClosingReturnsToTheMap)
{
    m_pMode->SetQuietMode(true);
    while (m_pMode->GetOpenDialog()) m_pMode->CloseOpenDialog();
    m_pMode->SpecificHandleMessage(nullptr, MSG_CHAR, MSG_WPARAM('p'), 0);
    // The mode owns this palace, unlike those made by Open. The pointer is dead once the mode's
    // Action has removed the closed dialog, so nothing reads it after that.
    CDDDlgPalace* pPalace = m_pMode->GetOpenPalace();
    ASSERT_NE(pPalace, nullptr);
    EXPECT_EQ(pPalace->GetCurrentPage(), PALACE_PAGE_TREATIES);
    pPalace->m_nCastleToShow = pPalace->m_pPlayerCapital ? pPalace->m_pPlayerCapital->m_nId : -1;
    Key(*pPalace, MSG_KEYDOWN, VK_ESCAPE);
    m_pMode->Action();
    EXPECT_EQ(m_pMode->GetOpenPalace(), nullptr);
}

} // namespace
