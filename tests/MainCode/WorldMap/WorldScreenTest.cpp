// Tests of the world map on screen in memory: start-up sprites and ids, overlay levels, pools, the frame
// clock, clouds and seasons, and the game left as headless play makes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Common/DemoDataFolder.h"
#include "Common/DemoShellTexts.h"
#include "Common/DemoTextKeys.h"
#include "Common/MemoryScreen.h"
#include "DataStructures/PathFinder.h"
#include "DataStructures/PathMapInformation.h"
#include "DataStructures/StrToIntMap.h"
#include "Engine/DDDialog.h"
#include "Engine/DDImageSet.h"
#include "Engine/DDScrollScene.h"
#include "Engine/DDSprite.h"
#include "Engine/LocalTextManager.h"
#include "Engine/MemoryRenderer.h"
#include "Engine/TextBlock.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/TextFit.h"
#include "Fonts/FontManager.h"
#include "Graphics/Image.h"
#include "MainCode/Dialogs/DDDlgBattleReport.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Campaign/WrldAnimatedObj.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/ModeTransition.h"
#include "MainCode/Shell/OptionsInfo.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "MainCode/WorldMap/WrldGeography.h"
#include "Math/IntList.h"
#include "Math/RandStream.h"
#include "Math/Rect.h"
#include "Platform/Cursor.h"
#include "Platform/PathResolver.h"
#include "System/Log.h"

namespace {

// Id of the campaign that ReadScreenCampaign picks out of the master list. The tests lean on its
// figures: player clan 12, castle ids from 1 and one cell shared by three armies.
constexpr int SCREEN_CAMPAIGN = 1;

// Reads the whole master list but hands out a single campaign. An unknown id gives a null pointer,
// which NewMode passes on as a null mode, so a caller has to check the result before using it.
std::unique_ptr<CCampaignData> ReadScreenCampaign()
{
    CCampaignDataList list;
    EXPECT_TRUE(list.ReadFile(FILE_MapFileName(FILE_GetFileName(CDDModeWrld::FILEID_MASTER_LIST)).c_str(), nullptr));
    CCampaignData* pCampaign = list.FindByID(SCREEN_CAMPAIGN);
    // The entry leaves the list before the local list is destroyed. The returned pointer then is
    // its one owner; left in the list, the campaign would have two.
    if (pCampaign) list.Remove(pCampaign->m_nCampaignID, false);
    return std::unique_ptr<CCampaignData>(pCampaign);
}

// Builds a mode the way the shell starts one, but does not initialise it: the caller picks Init
// for the screen or the separate steps for headless play. Without arguments it reads a fresh
// campaign, so two calls give two independent games.
std::unique_ptr<CDDModeWrld> NewMode(std::unique_ptr<CCampaignData> pCampaign = ReadScreenCampaign(),
                                     std::unique_ptr<CWrldBattleResult> pResult = nullptr)
{
    if (!pCampaign) return nullptr;
    auto pStart = std::make_unique<CWrldModeStartInfo>();
    // The type is read from pResult before the next line moves it away. After the move the pointer
    // is null, and each start would look like a new game.
    pStart->m_nType = pResult ? WRLD_START_RETURN : WRLD_START_NEW;
    pStart->m_pBattleResult = std::move(pResult);
    pStart->m_Campaigns.push_back(std::move(pCampaign));
    return std::make_unique<CDDModeWrld>(std::make_unique<CModeTransition>(std::move(pStart)));
}

// Holds a running world map on the demo data for each test. Nothing is shared between tests, so a
// test may change armies, cities and flags in the model without putting them back.
class WorldScreenTest : public CDemoDataFolderTest<> {
protected:
    void SetUp() override
    {
        CDemoDataFolderTest<>::SetUp();
        if (IsSkipped()) return;
        // The seed comes before the mode is built, so draws made during start-up are repeatable
        // too. The comparison with headless play seeds with the same 7 before it builds its second
        // mode; the two numbers must stay equal.
        MATH_SeedRandom(RAND_STREAM_MAIN, 7);
        m_pMode = NewMode();
        ASSERT_NE(m_pMode, nullptr);
        ASSERT_EQ(m_pMode->Init(), S_OK);
        ASSERT_FALSE(m_pMode->IsFinished());
    }
    void TearDown() override
    {
        // The mode goes first, while the log and the data folder it was built on are still in
        // place. In a skipped test the pointer is null and the reset does nothing.
        m_pMode.reset();
        LOG_Close();
        CDemoDataFolderTest<>::TearDown();
    }
    CDDScene& Scene() const { return *m_pMode->GetScene(); }
    // Each pass is one step of the map followed by one drawn frame, so n passes move the frame
    // clock by n times FRAME_MS. Tests that count timers rely on this; an extra Draw outside it
    // would shift their frames.
    void ShowFrames(int nFrames) const
    {
        // As the game's loop draws a frame: the scene's render list made anew, then drawn.
        for (int n = 0; n < nFrames; ++n) {
            m_pMode->Action();
            m_pMode->PrepareForRendering();
            m_pMode->Draw();
        }
    }

    std::unique_ptr<CDDModeWrld> m_pMode;
};

TEST_F(WorldScreenTest, StartUpBuildsTheMapsSpritesUnderTheirIds)
{
    const auto* pScroll = dynamic_cast<const CDDScrollScene*>(&Scene());
    ASSERT_NE(pScroll, nullptr);
    EXPECT_EQ(m_pMode->GetMapWidth(), pScroll->GetField().GetWidth());
    EXPECT_EQ(m_pMode->GetMapHeight(), pScroll->GetField().GetHeight());
    CCampaignData& campaign = *m_pMode->GetCampaignData();
    for (const CCastle* pCity : campaign.m_CastleList) {
        // A city's sprites are found by adding a fixed base to the city id: 2 for the icon, the
        // CITY_ constants for the others. City 5 therefore has its icon under id 7.
        const CDDSprite* pIcon = Scene().GetSprite(pCity->m_nId + 2);
        ASSERT_NE(pIcon, nullptr) << pCity->m_nId;
        const int n = pCity->GetPopulation();
        // The chain takes the first limit the population lies below. A city of 60000 passes 25000
        // and 50000 and stops at 80000, which gives column 2; exactly 25000 already gives column
        // 1.
        EXPECT_EQ(pIcon->GetCol(), n < 25000 ? 0 : n < 50000 ? 1 : n < 80000 ? 2 : n < 150000 ? 3 : 4);
        for (int nBase : {CDDModeWrld::CITY_FIRE_BASE, CDDModeWrld::CITY_ALARM_BASE, CDDModeWrld::CITY_STATUS_BASE})
            EXPECT_NE(Scene().GetSprite(pCity->m_nId + nBase), nullptr) << pCity->m_nId << " + " << nBase;
    }
    // The pointer marker is hidden; the pools end where their ranges end; ports keep their own range.
    ASSERT_NE(Scene().GetSprite(CDDModeWrld::POINTER_MARKER_ID), nullptr);
    EXPECT_TRUE(Scene().GetSprite(CDDModeWrld::POINTER_MARKER_ID)->IsHidden());
    EXPECT_NE(Scene().GetSprite(CDDModeWrld::RANGE_MARKER_FIRST + CDDModeWrld::RANGE_MARKER_COUNT - 1), nullptr);
    EXPECT_NE(Scene().GetSprite(CDDModeWrld::DEFENCE_MARKER_FIRST + CDDModeWrld::DEFENCE_MARKER_COUNT - 1), nullptr);
    // The id right after the last defence marker must be free. A sprite there would mean that the
    // pool had run past its range into ids that others may use.
    EXPECT_EQ(Scene().GetSprite(CDDModeWrld::DEFENCE_MARKER_FIRST + CDDModeWrld::DEFENCE_MARKER_COUNT), nullptr);
    const size_t nPorts = m_pMode->GetGeography().GetHarbours().size();
    EXPECT_GT(nPorts, 3u);
    EXPECT_NE(Scene().GetSprite(CDDModeWrld::PORT_SPRITE_FIRST + static_cast<int>(nPorts) - 1), nullptr);
    // The panels are built (the status area with its city name label) and the armies placed: the first
    // of the three armies sharing a cell shows their count.
    for (int nId : {81738, 81739, 81740}) EXPECT_NE(Scene().GetSprite(nId), nullptr) << "panel id " << nId;
    // The label must have been filled in during start-up; a lone dash would mean that no city's
    // name had reached it.
    EXPECT_NE(m_pMode->GetSpriteLabelText(1392280), "-");
    int nShared = 0;
    // The armies are grouped by cell, and the count hangs on the first army of the group, under
    // its id plus 50191. The loop asks for groups of exactly three and counts them, so the test
    // also fails when the campaign has none.
    for (const auto& [nCell, pArmies] : campaign.m_ArmiesByCell) {
        if (pArmies->size() != 3) continue;
        ++nShared;
        const CDDSprite* pCount = Scene().GetSprite(pArmies->GetFirst()->m_nId + 50191);
        ASSERT_NE(pCount, nullptr);
        EXPECT_FALSE(pCount->IsHidden());
        EXPECT_EQ(pCount->GetCol(), 1);
    }
    EXPECT_EQ(nShared, 1);
    // Only the player's flag shows in the status area.
    for (const CNation* pClan : campaign.m_NationList) {
        const CDDSprite* pFlag = Scene().GetSprite(CDDModeWrld::STATUS_FLAG_FIRST + pClan->m_nId);
        ASSERT_NE(pFlag, nullptr);
        // Comparing two truth values checks both directions in one line: the player's flag must
        // show, and the flag of each other clan must be hidden.
        EXPECT_EQ(!pFlag->IsHidden(), pClan->m_nId == campaign.m_nPlayerNationID) << pClan->m_nId;
    }
    EXPECT_EQ(campaign.m_AnimatedObjects.size(), 50u) << "a new campaign starts with 50 clouds";
    // Ids just outside the cities' range must give null. Adding the base to them blindly could
    // land on a sprite that belongs to something else.
    EXPECT_EQ(m_pMode->GetCitySprite(38, CDDModeWrld::CITY_FIRE_BASE), nullptr);
    EXPECT_EQ(m_pMode->GetCitySprite(-1, CDDModeWrld::CITY_FIRE_BASE), nullptr);
}

// The army panel's leader portrait is made once and shown again at each click: his name reads as it is
// at the click, not as it was when the portrait was made.
TEST_F(WorldScreenTest, TheLeadersPortraitShowsHisNameAsItIsNow)
{
    CCampaignData& campaign = *m_pMode->GetCampaignData();
    CWorldArmy* pArmy = nullptr;
    // The loop does not break, so the guard on pArmy keeps the first match. Leaders with a
    // negative id are passed over, because the portrait's id is built by adding to the leader's
    // id.
    for (CWorldArmy* p : campaign.m_ArmyList)
        if (!pArmy && p->GetLeader() && p->GetLeader()->m_nId >= 0) pArmy = p;
    ASSERT_NE(pArmy, nullptr);
    CPerson& leader = *pArmy->GetLeader();
    const int nPortrait = leader.m_nId + 342187;
    m_pMode->ShowArmyLeaderPortrait(pArmy);
    ASSERT_NE(Scene().GetSprite(nPortrait), nullptr);
    EXPECT_NE(m_pMode->GetSpriteLabelText(nPortrait), "Renamed");
    // Only the model changes here; the portrait sprite from the first call still exists. The
    // second call therefore has to write the label again instead of just showing the sprite it
    // finds.
    leader.m_wstrName = u"Renamed";
    m_pMode->ShowArmyLeaderPortrait(pArmy);
    EXPECT_EQ(m_pMode->GetSpriteLabelText(nPortrait), "Renamed");
    EXPECT_FALSE(Scene().GetSprite(nPortrait)->IsHidden());

    // His title mark shows on that portrait, also after another portrait of him (the unit-type box's) was
    // decorated meanwhile: the mark moves back to the portrait shown last.
    const int nTitleMark = leader.m_nId + 992215;
    // Rank 3 is expected in column 2 of the mark's picture, one less than the rank.
    leader.m_Reward.SetTitleRank(3);
    m_pMode->ShowArmyLeaderPortrait(pArmy);
    CDDSprite* pMark = Scene().GetSprite(nTitleMark);
    ASSERT_NE(pMark, nullptr);
    EXPECT_EQ(pMark->GetParent(), Scene().GetSprite(nPortrait));
    EXPECT_EQ(pMark->GetCol(), 2);
    EXPECT_FALSE(pMark->IsHidden());
    // A second portrait of the same man needs an id of its own, here his id plus 102909, while his
    // title mark has one id for both. That is why the mark has to change parents rather than exist
    // twice.
    CDDSprite* pOther = Scene().NewSprite1(leader.m_nId + 102909, 1999999, 10, 10, 1);
    ASSERT_NE(pOther, nullptr);
    m_pMode->DecoratePortrait(pOther, &leader);
    EXPECT_EQ(Scene().GetSprite(nTitleMark)->GetParent(), pOther);
    // The portrait exists and was decorated before, yet the mark now hangs on the other one.
    // Showing the portrait again must fetch the mark back, so decorating cannot be limited to the
    // portrait's first showing.
    m_pMode->ShowArmyLeaderPortrait(pArmy);
    EXPECT_EQ(Scene().GetSprite(nTitleMark)->GetParent(), Scene().GetSprite(nPortrait));
    EXPECT_FALSE(Scene().GetSprite(nTitleMark)->IsHidden());
}

TEST_F(WorldScreenTest, OverlayLevelsFollowTheCitysFiguresAndPolicy)
{
    // A city made on the spot does not count as the player's, and the table relies on that: policy
    // flag 1 gives level 3 here, while the same flag gives level 0 for the player's own castle
    // further down.
    CCastle city;
    const int nPlayer = 12;
    struct SCase {
        int nKind, nSupplies, nGold, nFlags, nLevel;
    };
    // Each row sets just the figure its kind reads: kind 0 the supplies, kind 1 the policy flags,
    // kind 2 the gold. In kind 0, 499 gives level 1, 2999 gives 6, and a debt of 600 gives 0. Kind
    // 4 has no level and returns -1.
    const SCase cases[] = {
        {0, 2999, 0, 0, 6}, {0, 499, 0, 0, 1}, {0, 0, 0, 0, 1},   {0, -600, 0, 0, 0},  {2, 0, 1000, 0, 3},
        {2, 0, 99999, 0, 6}, {1, 0, 0, 0x80000, 1}, {1, 0, 0, 1, 3}, {1, 0, 0, 2, 4},    {1, 0, 0, 4, 5},
        {1, 0, 0, 0, 6},     {4, 0, 0, 0, -1},
    };
    for (const SCase& c : cases) {
        city.m_Resource.m_nFoodInventory = c.nSupplies;
        city.m_Resource.m_nGold = c.nGold;
        city.m_nPolicyFlags = c.nFlags;
        EXPECT_EQ(CDDModeWrld::GetOverlayLevel(city, c.nKind, nPlayer), c.nLevel)
            << "kind " << c.nKind << " supplies " << c.nSupplies << " gold " << c.nGold << " flags " << c.nFlags;
    }
    // The player's own city without the special bits shows level 0 of the government bar.
    CCastle* pOwn = m_pMode->GetCampaignData()->m_CastleList.FindByID(1);
    ASSERT_NE(pOwn, nullptr);
    pOwn->m_nPolicyFlags = 1;
    // The castle's own nation is passed as the player, so the city counts as the player's whatever
    // clan holds it in the campaign data.
    EXPECT_EQ(CDDModeWrld::GetOverlayLevel(*pOwn, 1, pOwn->GetNationID()), 0);
    // A city the player's clan does not know shows no bar; the pressed button released hides every bar.
    CDDSprite* pButton = Scene().GetSprite(50179);
    ASSERT_NE(pButton, nullptr);
    // The same button is pressed twice in this test. The first press turns overlay kind 0 on, the
    // second turns it off again, which reads back as kind 4, the kind for which the table above
    // expects no level.
    m_pMode->OnOverlayButton(pButton);
    EXPECT_EQ(m_pMode->GetCityOverlayType(), 0);
    const CNation* pPlayer = m_pMode->GetCampaignData()->m_NationList.FindByID(12);
    for (const CCastle* pCity : m_pMode->GetCampaignData()->m_CastleList)
        EXPECT_EQ(!Scene().GetSprite(pCity->m_nId + CDDModeWrld::CITY_STATUS_BASE)->IsHidden(),
                  pCity->IsKnownToNation(pPlayer))
            << pCity->m_nId;
    m_pMode->OnOverlayButton(pButton);
    EXPECT_EQ(m_pMode->GetCityOverlayType(), 4);
    for (const CCastle* pCity : m_pMode->GetCampaignData()->m_CastleList)
        EXPECT_TRUE(Scene().GetSprite(pCity->m_nId + CDDModeWrld::CITY_STATUS_BASE)->IsHidden()) << pCity->m_nId;
}

TEST_F(WorldScreenTest, RadiusPoolsStopAtTheirEnds)
{
    CWorldArmy* pArmy = m_pMode->GetCampaignData()->m_ArmyList.GetFirst();
    ASSERT_NE(pArmy, nullptr);
    pArmy->m_ReachMap.Clear();
    // The reach gets 1200 cells, numbered 1000 to 2199, at cost 1 each. All of them lie within
    // both radii, so the number shown is limited by the size of the pool and not by the distance.
    for (uint32_t nCell = 0; nCell < 1200; ++nCell) pArmy->m_ReachMap.Set(nCell + 1000, 1);
    pArmy->m_dFortifyProgress = 5.0;
    pArmy->m_bFortified = 0;
    EXPECT_EQ(m_pMode->ShowMovementRadius(pArmy), CDDModeWrld::RANGE_MARKER_COUNT);
    EXPECT_EQ(m_pMode->ShowDefenseRadius(pArmy), CDDModeWrld::DEFENCE_MARKER_COUNT);
    // For a fortified army the call returns 0 but leaves the markers from the earlier call on the
    // screen. A result of 0 therefore does not mean that the pool is hidden.
    pArmy->m_bFortified = 1;
    EXPECT_EQ(m_pMode->ShowMovementRadius(pArmy), 0);
    EXPECT_FALSE(Scene().GetSprite(CDDModeWrld::RANGE_MARKER_FIRST)->IsHidden()) << "a fortified army changes no pool";
    EXPECT_EQ(m_pMode->ShowDefenseRadius(nullptr), 0);
}

// The radii of an army's real reach (the flood's values carry each cell's predecessor): the movement radius
// marks every cell within the army's range, the defence radius the cells within 3.8, each in its own pool, and
// the route's lines leave both alone; switching the defence radius off hides the defence markers only.
TEST_F(WorldScreenTest, RadiiOfTheFloodedReachKeepTheirOwnPools)
{
    CCampaignData& campaign = *m_pMode->GetCampaignData();
    CWorldArmy* pArmy = nullptr;
    for (CWorldArmy* p : campaign.m_ArmyList)
        if (p->m_nKind == CWorldArmy::KIND_LAND && p->m_pGrid && !pArmy) pArmy = p;
    ASSERT_NE(pArmy, nullptr);
    pArmy->m_bFortified = 0;
    pArmy->m_dFortifyProgress = 6.0;
    // The old reach is cleared first, so the counts below rest on this flood alone. The flood gets
    // the same limit of 6.0 that the movement radius is measured by afterwards.
    pArmy->m_ReachMap.Clear();
    m_pMode->GetGeography().GetPathFinder().ComputeCosts(pArmy->m_Position, pArmy->m_dFortifyProgress,
                                                         pArmy->m_ReachMap, *pArmy->m_pGrid);
    int nWithin6 = 0, nWithinDefence = 0, nPacked = 0;
    for (const auto& [nCell, nValue] : pArmy->m_ReachMap) {
        // The cost sits in the low bits and the predecessor above them, so the value must be
        // masked before it is compared. Costs are whole numbers here: a cost of 3 lies within the
        // defence radius of 3.8, a cost of 4 does not, and 6 still lies within 6.0.
        const uint32_t nCost = static_cast<uint32_t>(nValue) & CDDModeWrld::REACH_COST_MASK;
        nWithin6 += nCost <= 6.0;
        nWithinDefence += nCost <= 3.8;
        nPacked += static_cast<uint32_t>(nValue) > CDDModeWrld::REACH_COST_MASK;
    }
    // These three checks guard the test itself. Without packed values a missing mask would go
    // unnoticed, and with equal counts the two radii could be mixed up without a failure.
    ASSERT_GT(nPacked, 0) << "the flood packs predecessors into its values";
    ASSERT_GT(nWithinDefence, 1);
    ASSERT_GT(nWithin6, nWithinDefence);
    EXPECT_EQ(m_pMode->ShowMovementRadius(pArmy), std::min(nWithin6, CDDModeWrld::RANGE_MARKER_COUNT));
    EXPECT_EQ(m_pMode->ShowDefenseRadius(pArmy), std::min(nWithinDefence, CDDModeWrld::DEFENCE_MARKER_COUNT));
    // Three route points on the army's own place are enough, since only the number of lines is
    // checked and not where they run.
    for (int n = 0; n < 3; ++n) pArmy->m_PointsA.push_back(pArmy->m_Position);
    m_pMode->ShowPlannedPath(pArmy);
    EXPECT_EQ(m_pMode->GetPathLineCount(), 3);
    // Counts the sprites of a pool that are visible at the moment. It looks up each id without a
    // null check, so the range passed in must lie wholly within a pool that start-up has built.
    const auto shown = [&](int nFirst, int nCount) {
        int n = 0;
        for (int i = 0; i < nCount; ++i) n += !Scene().GetSprite(nFirst + i)->IsHidden();
        return n;
    };
    EXPECT_EQ(shown(CDDModeWrld::DEFENCE_MARKER_FIRST, CDDModeWrld::DEFENCE_MARKER_COUNT),
              std::min(nWithinDefence, CDDModeWrld::DEFENCE_MARKER_COUNT))
        << "the path leaves the defence radius alone";
    m_pMode->HideRouteMarkers();
    EXPECT_EQ(shown(CDDModeWrld::DEFENCE_MARKER_FIRST, CDDModeWrld::DEFENCE_MARKER_COUNT), 0);
    EXPECT_EQ(shown(CDDModeWrld::RANGE_MARKER_FIRST, CDDModeWrld::RANGE_MARKER_COUNT),
              std::min(nWithin6, CDDModeWrld::RANGE_MARKER_COUNT));
}

// A point of the reach that an enemy reaches is marked as threatened (column 0); the same point is not once
// the clans are at peace.
TEST_F(WorldScreenTest, MovementRadiusMarksThePointsEnemiesReach)
{
    CCampaignData& campaign = *m_pMode->GetCampaignData();
    CWorldArmy* pOwn = nullptr;
    CWorldArmy* pEnemy = nullptr;
    // The conditional chooses which of the two pointers receives the army. There is no break, so
    // the last land army on each side is the one used.
    for (CWorldArmy* p : campaign.m_ArmyList)
        if (p->m_nKind == CWorldArmy::KIND_LAND) (p->GetNationID() == campaign.m_nPlayerNationID ? pOwn : pEnemy) = p;
    ASSERT_NE(pOwn, nullptr);
    ASSERT_NE(pEnemy, nullptr);
    ASSERT_NE(pEnemy->m_pGrid, nullptr);
    const CPathMapInformation& grid = campaign.m_LandPathMap;
    // The cell under the enemy army becomes the whole reach of both armies. The two reaches then
    // surely meet, and exactly one marker has to be judged.
    const auto nCell = static_cast<uint32_t>(grid.GetCellIndex(grid.WorldToCell(pEnemy->m_Position)));
    pEnemy->m_ReachMap.Clear();
    pEnemy->m_ReachMap.Set(nCell, 1);
    pEnemy->m_bFortified = 0;
    pOwn->m_ReachMap.Clear();
    pOwn->m_ReachMap.Set(nCell, 1);
    pOwn->m_dFortifyProgress = 5.0;
    pOwn->m_bFortified = 0;
    CNation* pEnemyClan = campaign.m_NationList.FindByID(pEnemy->GetNationID());
    ASSERT_NE(pEnemyClan, nullptr);
    // Enmity is entered on the enemy clan's side only, in its own set of enemies. The threat must
    // already follow from that entry.
    pEnemyClan->m_Enemies.Insert(campaign.m_nPlayerNationID);
    ASSERT_EQ(m_pMode->ShowMovementRadius(pOwn), 1);
    EXPECT_EQ(Scene().GetSprite(CDDModeWrld::RANGE_MARKER_FIRST)->GetCol(), 0);
    // The reaches stay as they were and only the enmity goes. The change from column 0 to column 9
    // can therefore come from nothing but the relation between the clans.
    pEnemyClan->m_Enemies.Remove(campaign.m_nPlayerNationID);
    ASSERT_EQ(m_pMode->ShowMovementRadius(pOwn), 1);
    EXPECT_EQ(Scene().GetSprite(CDDModeWrld::RANGE_MARKER_FIRST)->GetCol(), 9);
}

// Selecting by id and by object is one selection: the army by id shows its movement radius and the old
// selection's markers go with the next; the city by id or by object moves the ring, an unknown id clears it.
TEST_F(WorldScreenTest, SelectionByIdAndByObjectIsOneSelection)
{
    CWorldArmy* pArmy = m_pMode->GetCampaignData()->m_ArmyList.GetFirst();
    ASSERT_NE(pArmy, nullptr);
    pArmy->m_ReachMap.Clear();
    for (uint32_t nCell = 0; nCell < 3; ++nCell) pArmy->m_ReachMap.Set(nCell + 1000, 1);
    pArmy->m_dFortifyProgress = 5.0;
    pArmy->m_bFortified = 0;
    const auto rangeShown = [&] { return !Scene().GetSprite(CDDModeWrld::RANGE_MARKER_FIRST)->IsHidden(); };
    // Selection by id brings the movement radius with it. The overload that takes the army and
    // five flags shows none when all five are false, and has to clear the markers this call left.
    m_pMode->SelectArmy(pArmy->m_nId);
    EXPECT_EQ(m_pMode->GetSelectedArmy(), pArmy);
    EXPECT_TRUE(rangeShown());
    m_pMode->SelectArmy(pArmy, false, false, false, false, false);
    EXPECT_FALSE(rangeShown()) << "reselecting without the radius clears the old one";
    // MAX_ARMY_ID stands in for an id that no army has. Selecting it must drop the current
    // selection rather than leave the old army selected.
    m_pMode->SelectArmy(CDDModeWrld::MAX_ARMY_ID);
    EXPECT_EQ(m_pMode->GetSelectedArmy(), nullptr);

    // Counts over all six ring sprites instead of testing one, so that a ring left behind at the
    // previous city would show up as a second one.
    const auto shownRings = [&] {
        int nShown = 0;
        for (int j = 0; j < 6; ++j) nShown += !Scene().GetSprite(CDDModeWrld::SELECTION_RING_FIRST + j)->IsHidden();
        return nShown;
    };
    CCastle* pCity = *m_pMode->GetCampaignData()->m_CastleList.begin();
    // A city may already be selected when the map starts, so the test first clears the ring with
    // an unknown id. Only then does a count of 1 prove that the next call set it.
    m_pMode->SelectCity(-5);
    EXPECT_EQ(shownRings(), 0);
    m_pMode->SetSelectedCity(pCity);
    EXPECT_EQ(shownRings(), 1);
    m_pMode->SelectCity(-5);
    EXPECT_EQ(shownRings(), 0);
    m_pMode->SelectCity(pCity->m_nId);
    EXPECT_EQ(shownRings(), 1);
}

// The frame step refreshes every army's sprites on its 20-ms grid: an army moved in the model shows its
// icon moved after the next step, not on a frame drawn before it; the selected army's selection pair
// steps a column once every 150 ms of frames (every 8th frame of 20 ms).
TEST_F(WorldScreenTest, ArmySpritesFollowTheModelOnTheFrameStepsTimers)
{
    CCampaignData& campaign = *m_pMode->GetCampaignData();
    CWorldArmy* pArmy = nullptr;
    for (CWorldArmy* p : campaign.m_ArmyList)
        if (p->m_nKind == CWorldArmy::KIND_LAND && p->GetNationID() == campaign.m_nPlayerNationID) pArmy = p;
    ASSERT_NE(pArmy, nullptr);
    const CDDSprite* pIcon = Scene().GetSprite(pArmy->m_nId + 154);
    ASSERT_NE(pIcon, nullptr);
    const int x0 = pIcon->GetX();
    const int y0 = pIcon->GetY();
    // The position is written straight into the model, and no method is told about it. The icon
    // can follow only if the step compares the army with what its sprites show.
    pArmy->m_Position = pArmy->m_Position + CPt2i(6, -4);
    m_pMode->Draw();
    EXPECT_EQ(pIcon->GetX(), x0) << "no step ran";
    m_pMode->Action();
    EXPECT_EQ(pIcon->GetX(), x0 + 6);
    EXPECT_EQ(pIcon->GetY(), y0 - 4);

    m_pMode->SelectArmy(pArmy, false, false, false, false, false);
    const CDDSprite* pSelect = Scene().GetSprite(pArmy->m_nId + 1442340);   // the player's upper selection sprite
    ASSERT_NE(pSelect, nullptr);
    // The selection picture needs several columns, since the loop below recognises a step by a
    // change of column.
    ASSERT_GT(pSelect->GetImageSet()->GetColumns(), 2);
    std::vector<int> steps;
    int nCol = pSelect->GetCol();
    // At 20 ms a frame, 150 ms are not yet over after 7 frames (140 ms) but are after 8 (160 ms).
    // So 24 frames hold three steps. The first may fall on any of the first eight frames, which is
    // why only the distances between steps are checked.
    for (int nFrame = 1; nFrame <= 24; ++nFrame) {
        ShowFrames(1);
        if (pSelect->GetCol() != nCol) steps.push_back(nFrame);
        nCol = pSelect->GetCol();
        EXPECT_FALSE(pSelect->IsHidden());
    }
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[1] - steps[0], 8);
    EXPECT_EQ(steps[2] - steps[1], 8);
}

// Each step turns the army's icon to the compass point of the step; the fortified picture lasts as long
// as the fortification, and the army then faces its last step again.
TEST_F(WorldScreenTest, AWalkingArmyFacesItsStepsAndAgainOutOfItsFortification)
{
    CCampaignData& campaign = *m_pMode->GetCampaignData();
    CWorldArmy* pArmy = nullptr;
    for (CWorldArmy* p : campaign.m_ArmyList)
        if (p->m_nKind == CWorldArmy::KIND_LAND && p->GetNationID() == campaign.m_nPlayerNationID) pArmy = p;
    ASSERT_NE(pArmy, nullptr);
    ASSERT_NE(pArmy->m_pGrid, nullptr);
    const CDDSprite* pIcon = Scene().GetSprite(pArmy->m_nId + 154);
    ASSERT_NE(pIcon, nullptr);
    const CPathMapInformation& grid = *pArmy->m_pGrid;
    // The army starts from the centre of its cell because each path point below is a cell centre
    // too. The direction of a step is then exactly the one in the table, with no slant from an
    // off-centre start.
    pArmy->SetPosition(grid.CellToWorld(grid.WorldToCell(pArmy->m_Position)));   // its cell's centre
    pArmy->m_bFortified = 0;
    pArmy->m_nStoredA = 1;   // on the player's orders: no share of its points kept
    pArmy->m_dDelay = 0.0;
    struct SCase {
        CPt2i cells;   // the step, in cells
        int nRow;
    };
    // The rows run clockwise from 0 for north, with y growing southwards: {0, -1} is north and row
    // 0, {1, 0} is east and row 2, {0, 1} is south and row 4, {-1, 1} is row 5 and {-1, -1} row 7.
    // Row 8 is the fortified picture.
    const SCase cases[] = {{{1, 0}, 2}, {{0, 1}, 4}, {{-1, -1}, 7}, {{0, -1}, 0}, {{-1, 1}, 5}};
    for (const SCase& c : cases) {
        pArmy->m_Path.clear();
        // The path holds one point next to where the army stands now. It is worked out anew in
        // each round, since the step before may have moved the army.
        pArmy->m_Path.push_back(grid.CellToWorld(grid.WorldToCell(pArmy->m_Position) + c.cells));
        // Refilled for each case, so that no step fails for want of points whatever the ground
        // costs.
        pArmy->m_dFortifyProgress = 1000.0;
        // The flag starts as true on purpose. The check after the call then passes only if
        // StepArmy itself has reported that the army is not finished.
        bool bFinished = true, bDrawn = false;
        m_pMode->StepArmy(pArmy, bFinished, bDrawn);
        ASSERT_FALSE(bFinished) << c.nRow;
        EXPECT_EQ(pIcon->GetRow(), c.nRow);
        pArmy->m_bFortified = 1;
        ShowFrames(2);
        EXPECT_EQ(pIcon->GetRow(), 8) << c.nRow;
        // Nothing here tells the icon which way to face. The row must come back from the army's
        // last step, so fortifying must not overwrite the direction that was kept.
        pArmy->m_bFortified = 0;
        ShowFrames(2);
        EXPECT_EQ(pIcon->GetRow(), c.nRow) << "out of its fortification";
    }
}

// The frame's refresh passes over an army at rest whose look is the one it last placed; every change of
// what its sprites show reaches them all the same, and so does its undoing.
TEST_F(WorldScreenTest, ArmiesAtRestShowEveryChangeOfWhatTheyShow)
{
    CCampaignData& campaign = *m_pMode->GetCampaignData();
    // Gives the list of armies in the army's cell, or null when the cell has no entry. The caller
    // has to test for null before asking for the size.
    const auto cellOf = [&campaign](const CWorldArmy& army) {
        const auto it = campaign.m_ArmiesByCell.find(army.GetCellIndex());
        return it == campaign.m_ArmiesByCell.end() ? nullptr : it->second.get();
    };
    CWorldArmy* pArmy = nullptr;
    CWorldArmy* pOther = nullptr;
    for (CWorldArmy* p : campaign.m_ArmyList) {
        // Only armies alone in their cell are taken. One that shares its cell may have its icon
        // hidden behind the group, and the probes would then see nothing change.
        if (p->m_nKind != CWorldArmy::KIND_LAND || !cellOf(*p) || cellOf(*p)->size() != 1) continue;
        // The first fitting army of the player becomes pArmy; the next one from another cell, of
        // any clan, becomes pOther. They must stand apart at first, or the case that joins them
        // would change nothing.
        if (!pArmy && p->GetNationID() == campaign.m_nPlayerNationID)
            pArmy = p;
        else if (!pOther && cellOf(*p) != (pArmy ? cellOf(*pArmy) : nullptr))
            pOther = p;
    }
    ASSERT_NE(pArmy, nullptr);
    ASSERT_NE(pOther, nullptr);
    const auto sprite = [&](int nBase) {
        const CDDSprite* pSprite = Scene().GetSprite(pArmy->m_nId + nBase);
        EXPECT_NE(pSprite, nullptr) << nBase;
        return pSprite;
    };
    const CDDSprite* pIcon = sprite(154);
    const CPt2i otherHome = pOther->m_Position;
    // The order matters: the army leaves its old cell's list while its position still belongs to
    // that cell, and joins the new list only after the move. Otherwise the lists and the positions
    // would disagree.
    const auto moveOther = [&](const CPt2i& to) {
        campaign.RemoveArmyFromCell(pOther, -1);
        pOther->m_Position = to;
        campaign.AddArmyToCell(pOther, -1);
    };
    const auto setGround = [&](int nCode) {
        campaign.m_InfluenceMap.SetCellCode(campaign.m_LandPathMap.WorldToCell(pArmy->m_Position), nCode);
    };
    // A case changes one thing in the model, undoes it, and reads through its probe the sprite
    // values that ought to follow. The probe returns numbers, so that places, columns and hidden
    // flags can be compared in the same way.
    struct SCase {
        const char* pszName;
        std::function<void()> change, undo;
        std::function<std::vector<int>()> probe;
        // False where undoing need not bring the old picture back. That is so for the waiting
        // army, whose undo is run but whose probe is not compared afterwards.
        bool bUndoShows;
    };
    // Each case starts from what the one before left, so every undo has to restore the model.
    // Morale shows how: it starts at 60, the change takes off 100 and the undo adds 60, which
    // leads back to 60 only because the fall stops at 0.
    const SCase cases[] = {
        {"moved", [&] { pArmy->m_Position = pArmy->m_Position + CPt2i(6, -4); },
         [&] { pArmy->m_Position = pArmy->m_Position - CPt2i(6, -4); },
         [&] { return std::vector<int>{pIcon->GetX(), pIcon->GetY(), sprite(70195)->GetX()}; }, true},
        // Out of its fortification the army faces the way it faced before.
        {"fortified", [&] { pArmy->m_bFortified = 1; }, [&] { pArmy->m_bFortified = 0; },
         [&] { return std::vector<int>{pIcon->GetRow()}; }, true},
        {"automatic", [&] { pArmy->m_bAutomatic = !pArmy->m_bAutomatic; },
         [&] { pArmy->m_bAutomatic = !pArmy->m_bAutomatic; },
         [&] { return std::vector<int>{sprite(60192)->IsHidden()}; }, true},
        {"disheartened", [&] { pArmy->AddMorale(-100); }, [&] { pArmy->AddMorale(60); },
         [&] { return std::vector<int>{sprite(10155)->GetCol()}; }, true},
        {"joined", [&] { moveOther(pArmy->m_Position); }, [&] { moveOther(otherHome); },
         [&] { return std::vector<int>{pIcon->IsHidden(), sprite(10155)->IsHidden()}; }, true},
        {"waiting", [&] { pArmy->m_dDelay = 2.0; }, [&] { pArmy->m_dDelay = 0.0; },
         [&] { return std::vector<int>{sprite(1432339)->GetX(), sprite(1432339)->GetY()}; }, false},
        {"its city selected", [&] { m_pMode->SelectCity(pArmy->m_pBaseCastle->m_nId); },
         [&] { m_pMode->SelectCity(-1); }, [&] { return std::vector<int>{sprite(1522349)->IsHidden()}; }, true},
        // The ground under it is read again when the map's codes change, not only when it moves.
        {"ground turned to sea", [&] { setGround(55); }, [&] { setGround(0); },
         [&] { return std::vector<int>{pIcon->IsHidden(), sprite(20156)->IsHidden()}; }, true},
    };
    // The undo of the morale case adds exactly this value. If the campaign's figure changes, that
    // case must change with it.
    ASSERT_EQ(pArmy->GetMorale(), 60);
    // At rest: no city selected (the capital is at the start), no army selected.
    m_pMode->SelectCity(-1);
    // A few frames let the refresh place each army once. The test is about armies whose look has
    // already been placed, so the first change must not meet an army still waiting for its first
    // refresh.
    ShowFrames(4);
    ASSERT_EQ(m_pMode->GetSelectedArmy(), nullptr);
    ASSERT_TRUE(sprite(1522349)->IsHidden());
    for (const SCase& c : cases) {
        // The probe is read before the change, after it and after the undo. The first comparison
        // shows that the refresh does not pass over the change, the second that it does not keep
        // the changed look.
        const std::vector<int> before = c.probe();
        c.change();
        ShowFrames(3);
        EXPECT_NE(c.probe(), before) << c.pszName;
        c.undo();
        ShowFrames(3);
        if (c.bUndoShows) {
            EXPECT_EQ(c.probe(), before) << c.pszName << " undone";
        }
    }
}

TEST_F(WorldScreenTest, EveryTimerReadsOneClockOfFramesShownAlsoUnderAModalDialog)
{
    const uint32_t nStart = CDDModeWrld::GetFrameClock();
    ShowFrames(10);
    EXPECT_EQ(CDDModeWrld::GetFrameClock() - nStart, 10u * CDDModeWrld::FRAME_MS);
    // The step comes first in a frame and the clock moves on when the frame is shown. After ten
    // frames the clock stands ten frames on, while the last step has read nine; the logical time
    // is one FRAME_MS behind.
    EXPECT_EQ(static_cast<uint32_t>(m_pMode->GetLogicalTime()) + CDDModeWrld::FRAME_MS, CDDModeWrld::GetFrameClock())
        << "the step reads the clock before its frame is shown";
    EXPECT_EQ(CDDMode::Now(), CDDModeWrld::GetFrameClock());
    const int nTicks = m_pMode->GetAnimationTicks();
    auto pModal = std::make_unique<CDDDialog>(CPt2i(0, 0), 990, false);
    // The modal flag is set before the dialog is handed over. From then on Action must leave the
    // animation ticks alone, while each drawn frame still counts for the clock: 10 frames before
    // and 5 now make 15.
    pModal->SetModal(true);
    m_pMode->NewDialog(std::move(pModal));
    ShowFrames(5);
    EXPECT_EQ(m_pMode->GetAnimationTicks(), nTicks) << "the modal dialog holds the step";
    EXPECT_EQ(CDDModeWrld::GetFrameClock() - nStart, 15u * CDDModeWrld::FRAME_MS) << "but not the clock";
}

TEST_F(WorldScreenTest, LookingChangesNoGameTheMainStreamMatchesHeadlessPlay)
{
    // The player's turn ends and the season plays to the player's next turn, on screen and headless.
    const auto playTurn = [](CDDModeWrld& mode, bool bShow) {
        // Quiet play and the hold are set before the turn ends, so that they already apply when
        // the computer's turn begins. The hold gives both games the same stopping point, the start
        // of the player's next turn.
        mode.SetQuietMode(true);
        mode.SetHoldAtPlayerTurn(true);
        mode.ProceddEndTurn();
        // Open dialogs are closed before each step, because a modal one would stop the play. The
        // limit of 20000 steps turns a turn that does not end into a failed check instead of an
        // endless loop.
        for (int n = 0; n < 20000 && !mode.IsHeldAtPlayerTurn(); ++n) {
            while (mode.GetOpenDialog()) mode.CloseOpenDialog();
            mode.Action();
            if (bShow) mode.Draw();
        }
        EXPECT_TRUE(mode.IsHeldAtPlayerTurn());
    };
    // Five frames before the turn ends, matched by five calls of SpecificAction in the headless
    // game. The two numbers have to stay equal, so that both games have made the same steps when
    // the turn ends.
    ShowFrames(5);
    playTurn(*m_pMode, true);
    // The count and the state are read here, before the stream is seeded again for the second
    // game. After that the same stream belongs to the headless run.
    const int nOnScreen = MATH_GetRandomDrawCount();
    const uint32_t nState = g_MainRandStream.GetState();
    MATH_SeedRandom(RAND_STREAM_MAIN, 7);
    std::unique_ptr<CDDModeWrld> pHeadless = NewMode();
    // Init is not used here; the data, the events and the rest are set up by separate calls, and
    // no sprites or clouds are made. Each is needed before SpecificAction can run the game's
    // steps.
    ASSERT_TRUE(pHeadless->InitData());
    pHeadless->InitEvents();
    pHeadless->InitMisc();
    for (int n = 0; n < 5; ++n) pHeadless->SpecificAction();
    playTurn(*pHeadless, false);
    // The turn must have drawn many numbers. Two games that drew hardly any would agree without
    // proving anything.
    EXPECT_GT(nOnScreen, 1000);
    EXPECT_EQ(MATH_GetRandomDrawCount(), nOnScreen);
    // Equal counts alone could hide a draw moved to another place or made with another seed, so
    // the state of the stream is compared as well.
    EXPECT_EQ(g_MainRandStream.GetState(), nState);
    EXPECT_EQ(pHeadless->GetCampaignData()->m_AnimatedObjects.size(), 0u) << "no clouds without a screen";
}

// The clouds are drawn at the cloud scale as it drifts, the pointer marker at a quarter and the radius
// markers at 0.4 of their size, each centred on its point by the size it is drawn at.
TEST_F(WorldScreenTest, CloudsAndMarkersAreDrawnAtTheirScale)
{
    ShowFrames(3);
    CCampaignData& campaign = *m_pMode->GetCampaignData();
    ASSERT_GT(campaign.m_AnimatedObjects.size(), 0u);
    EXPECT_LT(m_pMode->GetCloudScale(), 1.0f);
    for (const CWrldAnimatedObj* pCloud : campaign.m_AnimatedObjects) {
        ASSERT_NE(pCloud->m_pSprite, nullptr);
        // The sprite and the cloud each keep the scale, and both must follow the drift. They are
        // compared exactly, since the value is copied and not worked out again.
        EXPECT_EQ(pCloud->m_pSprite->GetZoom(), m_pMode->GetCloudScale());
        EXPECT_EQ(pCloud->m_fZoom, m_pMode->GetCloudScale());
    }
    EXPECT_EQ(Scene().GetSprite(CDDModeWrld::POINTER_MARKER_ID)->GetZoom(), CDDModeWrld::OVERLAY_ZOOM);
    CWorldArmy* pArmy = campaign.m_ArmyList.GetFirst();
    ASSERT_NE(pArmy, nullptr);
    const CPathMapInformation& grid = campaign.m_LandPathMap;
    // A reach of one cell, the one under the army, gives exactly one marker, the first of the
    // pool. Its place can then be checked against the centre of that cell.
    const auto nCell = static_cast<uint32_t>(grid.GetCellIndex(grid.WorldToCell(pArmy->m_Position)));
    pArmy->m_ReachMap.Clear();
    pArmy->m_ReachMap.Set(nCell, 1);
    pArmy->m_dFortifyProgress = 5.0;
    pArmy->m_bFortified = 0;
    ASSERT_EQ(m_pMode->ShowMovementRadius(pArmy), 1);
    const CDDSprite* pMarker = Scene().GetSprite(CDDModeWrld::RANGE_MARKER_FIRST);
    EXPECT_EQ(pMarker->GetZoom(), CDDModeWrld::MARKER_ZOOM);
    const CPt2i centre = grid.CellIndexToWorld(static_cast<int>(nCell));
    // The marker is centred by the width it is drawn at, not by that of its picture. A picture 50
    // pixels wide is drawn 20 wide at 0.4, so its left edge lies 10 pixels left of the centre;
    // using the full width would put it 25 to the left.
    const int nDrawnWidth = static_cast<int>(std::lround(pMarker->GetWidth() * CDDModeWrld::MARKER_ZOOM));
    EXPECT_EQ(pMarker->GetX() + nDrawnWidth / 2, centre.x);
    EXPECT_EQ(Scene().GetSprite(CDDModeWrld::DEFENCE_MARKER_FIRST)->GetZoom(), CDDModeWrld::MARKER_ZOOM);
}

TEST_F(WorldScreenTest, CloudsDriftOffTheMapAndSeasonsReloadTheTerrainOnlyWhenTheySwitch)
{
    CCampaignData& campaign = *m_pMode->GetCampaignData();
    CWrldAnimatedObj* pFirst = *campaign.m_AnimatedObjects.begin();
    ASSERT_NE(pFirst->m_pSprite, nullptr);
    // Puts the cloud's left edge its own width and 5 pixels more to the left of the map, so that
    // no part of it can still be seen.
    pFirst->m_fX = -static_cast<float>(pFirst->m_pSprite->GetWidth()) - 5.0f;
    m_pMode->UpdateClouds();
    // The old cloud is only compared by its address here and not read, because the update may have
    // deleted it.
    for (const CWrldAnimatedObj* pCloud : campaign.m_AnimatedObjects) EXPECT_NE(pCloud, pFirst);
    EXPECT_LE(campaign.m_AnimatedObjects.size(), 50u);
    // A scale just outside each end shows the limits of the drift: 0.004 comes back as 0.005, and
    // further down 0.86 comes back as at most 0.85.
    m_pMode->SetCloudScale(0.004f);
    m_pMode->DriftCloudCover();
    EXPECT_FLOAT_EQ(m_pMode->GetCloudScale(), 0.005f);
    m_pMode->UpdateClouds();
    EXPECT_EQ(campaign.m_AnimatedObjects.size(), 0u) << "clouds too small to see go and none come";
    m_pMode->SetCloudScale(0.86f);
    m_pMode->DriftCloudCover();
    EXPECT_LE(m_pMode->GetCloudScale(), 0.85f);

    // Start-up may have loaded the terrain already, so the test counts reloads from here.
    const int nBefore = m_pMode->GetTerrainReloads();
    struct SMonth {
        int nMonth, nReloads, nShown;
    };
    // The reloads are running totals. Month 0 needs none, as the map already shows that terrain;
    // month 3 makes the first; months 6 and 9 keep the same terrain; going back to month 0 makes
    // the second. The small season picture, in contrast, changes with each of these months.
    const SMonth months[] = {{0, 0, 1392282}, {3, 1, 1392283}, {6, 1, 1392284}, {9, 1, 1392281}, {0, 2, 1392282}};
    for (const SMonth& m : months) {
        campaign.m_CampaignMonth.SetMonth(m.nMonth);
        m_pMode->UpdateDateDisplay();
        EXPECT_EQ(m_pMode->GetTerrainReloads() - nBefore, m.nReloads) << "month " << m.nMonth;
        for (int nId = 1392281; nId <= 1392284; ++nId)
            EXPECT_EQ(!Scene().GetSprite(nId)->IsHidden(), nId == m.nShown) << "month " << m.nMonth << " " << nId;
    }
}

// Every city's name plate is a row of its own picture: two cities' plates differ, and each carries more
// than a plain face (its name's letters).
TEST_F(WorldScreenTest, EveryCityHasANamePlateOfItsOwn)
{
    const CDDImageSet* pSet = Scene().GetImageSet(153058);
    ASSERT_NE(pSet, nullptr);
    ASSERT_NE(pSet->GetImage(), nullptr);
    const CMyImage& plates = *pSet->GetImage();
    // The sheet holds 37 plates below one another, so its height divided by 37 is the height of
    // one. City ids start at 1, hence city 1 has row 0 and city 3 begins at twice that height.
    const int nWidth = pSet->GetCellWidth(), nHeight = plates.GetHeight() / 37;
    ASSERT_GT(nWidth, 40) << "a plate holds a name";
    const auto rowPixels = [&](int nCity) {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < nHeight; ++y)
            for (int x = 0; x < nWidth; ++x) pixels.push_back(plates.GetPixelColour(x, (nCity - 1) * nHeight + y));
        return pixels;
    };
    for (const CCastle* pCity : m_pMode->GetCampaignData()->m_CastleList) {
        const std::vector<uint32_t> pixels = rowPixels(pCity->m_nId);
        // One pixel halfway through the plate, near its right edge when the height is even, is
        // taken as the face colour: on a plate of 100 by 20 it is number 998, which is x 98 in row
        // 9. A plate where that colour fills nine tenths or more has no letters worth the name.
        const size_t nFace = static_cast<size_t>(std::count(pixels.begin(), pixels.end(), pixels[pixels.size() / 2 - 2]));
        EXPECT_LT(nFace, pixels.size() * 9 / 10) << "city " << pCity->m_nId << " shows no name";
        ASSERT_NE(Scene().GetSprite(pCity->m_nId + CDDModeWrld::CITY_NAME_BASE), nullptr);
    }
    EXPECT_NE(rowPixels(1), rowPixels(2));
}

// The harbours' marks lie above the map's other pictures: none of them is drawn over a city's name.
TEST_F(WorldScreenTest, NoHarbourMarkCoversACityName)
{
    const auto rectOf = [](const CDDSprite& sprite) {
        return CRect(sprite.GetX(), sprite.GetY(), sprite.GetX() + sprite.GetWidth(), sprite.GetY() + sprite.GetHeight());
    };
    const size_t nPorts = m_pMode->GetGeography().GetHarbours().size();
    for (const CCastle* pCity : m_pMode->GetCampaignData()->m_CastleList) {
        const CDDSprite* pName = Scene().GetSprite(pCity->m_nId + CDDModeWrld::CITY_NAME_BASE);
        ASSERT_NE(pName, nullptr);
        const CRect name = rectOf(*pName);
        for (int n = 0; n < static_cast<int>(nPorts); ++n) {
            const CDDSprite* pPort = Scene().GetSprite(CDDModeWrld::PORT_SPRITE_FIRST + n);
            // A harbour on the same layer as the name or below it is passed over, since only a
            // higher one can be drawn over the name by its layer.
            if (!pPort || pPort->GetLayer() <= pName->GetLayer()) continue;
            const CRect port = rectOf(*pPort);
            // The comparisons are strict, so pictures that merely touch do not count: a harbour
            // beginning at x 100 is clear of a name whose right edge is 100.
            const bool bOver = port.left < name.right && name.left < port.right && port.top < name.bottom &&
                               name.top < port.bottom;
            EXPECT_FALSE(bOver) << "harbour " << n << " over the name of city " << pCity->m_nId;
        }
    }
}

// A castle that changes hands shows its new owner's colour on every harbour that serves it, as the map's start
// gives each harbour its castle owner's colour.
TEST_F(WorldScreenTest, TheHarboursOfACastleTakeItsNewOwnersColour)
{
    CCampaignData& campaign = *m_pMode->GetCampaignData();
    const std::vector<CWrldSite>& harbours = m_pMode->GetGeography().GetHarbours();
    CCastle* pPort = nullptr;
    // A port site id of -1 marks a castle without a harbour. The first castle that has one is
    // taken.
    for (CCastle* pCity : campaign.m_CastleList)
        if (pCity->m_nPortSiteId != -1 && !pPort) pPort = pCity;
    ASSERT_NE(pPort, nullptr);
    const int nOldColour = m_pMode->GetClanColorIndex(pPort->GetNationID());
    const CNation* pNew = nullptr;
    // The new owner needs a colour other than the old one, or an unchanged harbour would pass. It
    // must also hold a castle, so that it is a clan still in play.
    for (const CNation* pClan : campaign.m_NationList)
        if (!pNew && m_pMode->GetClanColorIndex(pClan->m_nId) != nOldColour && !pClan->m_Castles.empty()) pNew = pClan;
    ASSERT_NE(pNew, nullptr);
    m_pMode->ChangeCityClan(pPort, pNew->m_nId, false, true, nullptr);
    ASSERT_EQ(pPort->GetNationID(), pNew->m_nId);
    int nServed = 0;
    for (const CWrldSite& harbour : harbours) {
        // The harbours are matched by the castle they serve, not by the castle's own port site,
        // since one castle may be served by several.
        if (harbour.m_nCastleId != pPort->m_nId) continue;
        ++nServed;
        const CDDSprite* pSprite = Scene().GetSprite(CDDModeWrld::PORT_SPRITE_FIRST + harbour.m_nId);
        ASSERT_NE(pSprite, nullptr) << harbour.m_nId;
        // The harbour's column is the clan's colour index plus one: colour 3 is shown by column 4.
        EXPECT_EQ(pSprite->GetCol(), m_pMode->GetClanColorIndex(pNew->m_nId) + 1) << "harbour " << harbour.m_nId;
    }
    // If no harbour served the castle, the loop would check nothing and still pass; this count
    // prevents that.
    EXPECT_GT(nServed, 0);
}

// A name still reads at the middle zoom, where the map shows its plates smaller: its letters stand at least
// 8 pixels tall there.
TEST_F(WorldScreenTest, CityNamesReadAtTheMiddleZoom)
{
    const CDDImageSet* pSet = Scene().GetImageSet(153058);
    ASSERT_TRUE(pSet && pSet->GetImage());
    const CMyImage& plates = *pSet->GetImage();
    const int nWidth = pSet->GetCellWidth(), nHeight = plates.GetHeight() / 37;
    const auto* pMap = dynamic_cast<const CDDScrollScene*>(&Scene());
    ASSERT_NE(pMap, nullptr);
    // The middle zoom is halfway between the two ends: limits of 0.5 and 1.0, for instance, would
    // give 0.75.
    const double dMiddle = (pMap->GetSmallestZoom() + pMap->GetLargestZoom()) / 2.0;
    const CCastle* pCity = m_pMode->GetCampaignData()->m_CastleList.FindByID(1);
    ASSERT_NE(pCity, nullptr);
    // The letters are the plate's lightest pixels.
    int nTop = nHeight, nBottom = -1;
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x) {
            const uint32_t c = plates.GetPixelColour(x, (pCity->m_nId - 1) * nHeight + y);
            // Adds up the three colour channels and passes over pixels below 480, which is 160 a
            // channel on average. Letters drawn in a darker colour would be missed, and the limit
            // would have to follow them.
            if ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) < 3 * 0xA0) continue;
            nTop = std::min(nTop, y);
            nBottom = std::max(nBottom, y);
        }
    // The search starts with the top below the plate and the bottom at -1. If no pixel is light
    // enough they stay crossed, and the test stops here rather than measuring a negative height.
    ASSERT_GE(nBottom, nTop) << "the plate shows no letters";
    // Both end rows count, hence the plus one. Letters from row 5 to row 15 are 11 pixels tall,
    // which at a zoom of 0.75 leaves 8.25 and passes; 10 pixels would leave 7.5 and fail.
    EXPECT_GE((nBottom - nTop + 1) * dMiddle, 8.0) << "letters " << nBottom - nTop + 1 << " pixels at zoom " << dMiddle;
}

// The status area drawn by the renderer: each value's letters land in the value's column of the area
// (a label's place is an offset inside its sprite, not a second copy of the sprite's place).
class WorldScreenDrawnTest : public WorldScreenTest {
protected:
    void SetUp() override
    {
        // The memory renderer is put in place before the base set-up, so that the mode is
        // initialised with it and the sprites can be drawn on it. The help flag is set before that
        // too, because the help would otherwise open over the map.
        m_pRenderer = TEST_SetMemoryScreen();
        ASSERT_NE(m_pRenderer, nullptr);
        // No first help over the map.
        if (COptionsInfo* pOptions = GAME_GetOptions()) pOptions->m_HelpShown[COptionsInfo::HELP_WORLD_MAP] = 1;
        WorldScreenTest::SetUp();
        if (IsSkipped()) return;
        // The demo texts and fonts, as the shell loads them.
        ASSERT_TRUE(DEMO_LoadShellTextsAndFonts());
    }
    void TearDown() override
    {
        // The reverse of the set-up: the mode with its sprites and labels goes first, and only
        // then the fonts, texts and renderer that they use.
        WorldScreenTest::TearDown();
        g_FontManager.ClearFonts();
        GAME_SetTextManager(nullptr, nullptr);
        GAME_SetRenderer(nullptr);
    }
    // Returns the drawn frame row by row, so the pixel at x, y has the index y times the width
    // plus x. The status test turns an index back into a place by that rule.
    std::vector<uint32_t> DrawnFrame() const
    {
        // Drawn without a step of the map, so that only the label differs between two frames.
        Scene().PrepareForRendering();
        m_pMode->Draw();
        const CMyImage& frame = *m_pRenderer->GetImageBuffer();
        std::vector<uint32_t> pixels;
        for (int y = 0; y < frame.GetHeight(); ++y)
            for (int x = 0; x < frame.GetWidth(); ++x) pixels.push_back(frame.GetPixelColour(x, y));
        return pixels;
    }
    // Points to the renderer that the game uses and is not freed here. TearDown takes the renderer
    // away from the game, so the pointer is for use within a test only.
    CMemoryRenderer* m_pRenderer = nullptr;
};

// Ending the turn puts the computer's turn on the screen before the economic step (under its wait cursor) runs:
// the player does not look at his own turn through it.
TEST_F(WorldScreenDrawnTest, TheComputersTurnIsOnScreenBeforeItsEconomicStepRuns)
{
    if (IsSkipped()) return;
    while (m_pMode->GetOpenDialog()) m_pMode->CloseOpenDialog();
    const std::vector<uint32_t> players = DrawnFrame();
    // The cursor handler is a plain function pointer, so the lambda cannot capture anything and
    // passes its findings through statics. They outlive the test and are therefore set anew before
    // each use.
    static CMemoryRenderer* s_pRenderer = nullptr;
    static int s_nPresents = -1;
    static std::vector<uint32_t> s_shown;
    s_pRenderer = m_pRenderer;
    s_nPresents = -1;
    s_shown.clear();
    const int nBefore = m_pRenderer->GetPresentCount();
    PLAT_SetCursorHandler([](int nCursor, bool) {
        // Only the first wait cursor is recorded: once the number of presents is stored, later
        // calls return at once. What is kept is the screen as it stood when the economic step was
        // about to begin.
        if (nCursor != PLAT_CURSOR_WAIT || s_nPresents >= 0) return;
        s_nPresents = s_pRenderer->GetPresentCount();
        const CMyImage& frame = *s_pRenderer->GetImageBuffer();
        for (int y = 0; y < frame.GetHeight(); ++y)
            for (int x = 0; x < frame.GetWidth(); ++x) s_shown.push_back(frame.GetPixelColour(x, y));
    });
    m_pMode->ProceddEndTurn();
    // The handler is taken away as soon as the turn has been started, because it reads through a
    // pointer to a renderer that goes with this test.
    PLAT_SetCursorHandler(nullptr);
    // The number is still -1 if the wait cursor never came, so this check fails in that case as
    // well. A larger number than before means that a frame was really presented and not merely
    // drawn into the buffer.
    EXPECT_GT(s_nPresents, nBefore) << "presented before the wait cursor";
    EXPECT_NE(s_shown, players) << "the turn's words changed on it";
}

TEST_F(WorldScreenDrawnTest, StatusValuesAreDrawnInTheirColumnOfTheArea)
{
    if (IsSkipped()) return;
    CCastle* pCapital = m_pMode->GetCampaignData()->m_CastleList.FindByID(1);
    ASSERT_NE(pCapital, nullptr);
    m_pMode->SetCityStatusArea(pCapital);
    m_pMode->ShowCityStatus(pCapital);
    ShowFrames(2);
    const CDDSprite* pArea = Scene().GetSprite(CDDModeWrld::STATUS_AREA_ID);
    ASSERT_NE(pArea, nullptr);
    // The values stand in a column 120 pixels wide that starts 249 pixels from the left edge of
    // the area, so offsets 249 to 368 are inside it.
    constexpr int VALUE_COLUMN = 249, VALUE_WIDTH = 120;
    for (int nId : {92065, 92066, 92067, 92068, 92069, 92070}) {
        CDDSprite* pLabel = Scene().GetSprite(nId);
        ASSERT_NE(pLabel, nullptr);
        ASSERT_NE(pLabel->GetLabel(), nullptr);
        const std::u16string text = pLabel->GetLabel()->GetText() ? pLabel->GetLabel()->GetText() : u"";
        ASSERT_FALSE(text.empty()) << nId;
        // Each label is found by difference: one frame with its text and one without it. Whatever
        // pixels differ are its letters, so the test needs no knowledge of the font or of the
        // words.
        const std::vector<uint32_t> with = DrawnFrame();
        pLabel->GetLabel()->SetText(u"");
        const std::vector<uint32_t> without = DrawnFrame();
        // The text is put back before the next label is tried. The area is then complete again,
        // and the next pair of frames differs in that label alone.
        pLabel->GetLabel()->SetText(text.c_str());
        int nChanged = 0, nOutside = 0;
        for (size_t i = 0; i < with.size(); ++i) {
            if (with[i] == without[i]) continue;
            // Turns the index back into a place. On a screen 1000 pixels wide, index 2010 would be
            // x 10 in row 2.
            const int x = static_cast<int>(i) % GAME_SCREEN_WIDTH, y = static_cast<int>(i) / GAME_SCREEN_WIDTH;
            const int nLeft = pArea->GetX() + VALUE_COLUMN;
            ++nChanged;
            if (x < nLeft || x >= nLeft + VALUE_WIDTH || y < pArea->GetY() || y >= pArea->GetY() + pArea->GetHeight())
                ++nOutside;
        }
        // A label without any changed pixel would also have none outside its column, so the check
        // below means something only together with this one.
        EXPECT_GT(nChanged, 10) << "label " << nId << " is drawn nowhere on the screen";
        EXPECT_EQ(nOutside, 0) << "label " << nId << " is drawn outside its column";
    }
}

TEST(WorldScreenReturnTest, BackFromABattleReportsItWithNoLossForASideThatStartedWithNothing)
{
    // This test builds a mode with a battle result and so cannot use the fixture, whose set-up
    // starts a new game. It finds the demo folder and changes into it by itself, and is skipped
    // when the variable is not set.
    const char* pszFolder = std::getenv("TORVASK_DEMO_DATA");
    if (!pszFolder) GTEST_SKIP() << "TORVASK_DEMO_DATA names no demo data folder";
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(pszFolder);
    // The folders are forgotten after each change of the current folder, here and at the end, so
    // that file names are resolved from the new place and not from one found earlier.
    PLAT_ForgetFolders();
    std::unique_ptr<CCampaignData> pCampaign = ReadScreenCampaign();
    ASSERT_NE(pCampaign, nullptr);
    const CCampaignData& campaign = *pCampaign;
    const CWorldArmy* pOwn = nullptr;
    const CWorldArmy* pOther = nullptr;
    // Takes the first army with a leader on the player's side and the first on any other side.
    // Armies without a leader are no use, since the result lists the sides by their leaders' ids.
    for (const CWorldArmy* pArmy : campaign.m_ArmyList) {
        if (!pArmy->GetLeader()) continue;
        if (pArmy->GetNationID() == campaign.m_nPlayerNationID && !pOwn) pOwn = pArmy;
        if (pArmy->GetNationID() != campaign.m_nPlayerNationID && !pOther) pOther = pArmy;
    }
    ASSERT_TRUE(pOwn && pOther);
    auto pResult = std::make_unique<CWrldBattleResult>();
    pResult->m_nValueA = pOwn->GetLeader()->m_nId;
    pResult->m_ListA.push_back(pOwn->GetLeader()->m_nId);
    pResult->m_ListB.push_back(pOther->GetLeader()->m_nId);
    // The result records the strength before the battle, and the campaign holds the strength now.
    // With 500 soldiers left, 540 are entered, so the report must find 40 lost.
    pResult->m_MapB.Set(static_cast<uint32_t>(pOwn->m_nId), pOwn->GetSoldierTotal() + 40);
    pResult->m_nValueE = -1;
    // The id is kept now because the campaign passes to the mode in the next statement, and the
    // check after the battle needs only the number.
    const int nOwnId = pOwn->m_nId;
    std::unique_ptr<CDDModeWrld> pMode = NewMode(std::move(pCampaign), std::move(pResult));
    CDDModeWrld& mode = *pMode;
    ASSERT_EQ(mode.Init(), S_OK);
    const auto* pReport = dynamic_cast<const CDDDlgBattleReport*>(mode.GetDialog());
    ASSERT_NE(pReport, nullptr);
    EXPECT_EQ(pReport->m_nBackgroundFileId, 10096 + 2 + 1) << "a battle lost in the field";
    // The result was given no overall strength for the player's side. The share lost must then
    // come out as exactly 0.0 rather than as the outcome of a division by zero.
    EXPECT_EQ(pReport->m_dPlayerLoss, 0.0) << "no strength at the start: no loss";
    int32_t nLost = 0;
    EXPECT_TRUE(pReport->m_TroopsLost.Lookup(static_cast<uint32_t>(nOwnId), nLost));
    EXPECT_EQ(nLost, 40);
    // The mode is closed before the log and before the folder changes back, the same order that
    // the fixture keeps.
    pMode.reset();
    LOG_Close();
    std::filesystem::current_path(previous);
    PLAT_ForgetFolders();
}

} // namespace

namespace {

// The season pictures beside the date tell the seasons apart: no two are alike and none is one colour.
TEST_F(WorldScreenTest, TheFourSeasonPicturesDiffer)
{
    const char* const files[] = {"images\\wrld\\wrld_icon_winter_snow.bmp", "images\\wrld\\wrld_icon_spring_sakura.bmp",
                                 "images\\wrld\\wrld_icon_summer_fireworks.bmp", "images\\wrld\\wrld_icon_fall_leaves.bmp"};
    std::vector<std::vector<uint32_t>> pixels;
    for (const char* pszFile : files) {
        CMyImage picture;
        ASSERT_FALSE(FAILED(picture.LoadBmp(FILE_MapFileName(pszFile).c_str()))) << pszFile;
        std::vector<uint32_t> all;
        for (int y = 0; y < picture.GetHeight(); ++y)
            for (int x = 0; x < picture.GetWidth(); ++x) all.push_back(picture.GetPixelColour(x, y));
        // A set keeps each colour once, so its size is the number of different colours. At least
        // three are asked for, which also rules out a picture of a single shape on a plain ground.
        const size_t nDistinct = std::set<uint32_t>(all.begin(), all.end()).size();
        EXPECT_GE(nDistinct, 3u) << pszFile << " is a flat square";
        // Each picture is compared with those read before it, and is added to them only
        // afterwards. Four pictures give six comparisons, and none is compared with itself.
        for (const std::vector<uint32_t>& other : pixels) EXPECT_NE(all, other) << pszFile;
        pixels.push_back(std::move(all));
    }
}

} // namespace

namespace {

// Gives the text shown under an id, or an empty string when there is no such text block or it
// holds no text. A missing label thus fails a comparison instead of crashing the test.
std::u16string ShownText(const CDDScene& scene, int nId)
{
    const CTextBlock* pText = scene.GetText(nId);
    return pText && pText->GetText() ? std::u16string(pText->GetText()) : std::u16string();
}

// Looks a text up by its key in the loaded texts. A missing manager, an unknown key and an empty
// block all give an empty string, so two keys that are both missing look equal.
std::u16string KeyText(const char* pszKey)
{
    CLocalTextManager* pTexts = GAME_GetTextManager();
    const CTextBlock* pBlock = pTexts ? pTexts->GetTextBlockByTag(pszKey) : nullptr;
    return pBlock && pBlock->GetText() ? std::u16string(pBlock->GetText()) : std::u16string();
}

// Ending the turn shows the computer's turn, each clan's emblem as its turn runs, then the player's turn again
// with the season three months on.
TEST_F(WorldScreenTest, TheTurnAndTheSeasonChangeOnScreenAsTheComputerPlays)
{
    constexpr int TURN_TEXT = 1250172, STATUS_FLAG_FIRST = 81742;
    const char* const PLAYERS_TURN = "LOCALTEXT_VRS_WRLD_GAMEMENU_PLAYERS_TURN";
    const char* const COMPUTERS_TURN = "LOCALTEXT_VRS_WRLD_GAMEMENU_WRLD_GAMEMENU_COMPUTER_TURN";
    CCampaignData& campaign = *m_pMode->GetCampaignData();
    // The demo's texts, as the game reads them at its start.
    auto pKeys = std::make_unique<CStrToIntMap>();
    // The order is fixed: first the map of keys, then the manager that is to look names up in it,
    // then the fonts, and last the texts, which name their fonts as they are read.
    ASSERT_TRUE(DEMO_ReadTextKeyMap(*pKeys));
    auto pTexts = std::make_unique<CLocalTextManager>(GAME_TEXT_BLOCK_COUNT);
    pTexts->SetTagMap(pKeys.get());
    // The fonts by name before the texts name theirs: the date is measured.
    GAME_RegisterFontNames();
    GAME_LoadFontFileNames();
    ASSERT_TRUE(SUCCEEDED(pTexts->Read(FILE_GetFileName(FILEID_LOCAL_TEXT).c_str(), 0)));
    // The manager holds only a plain pointer to the map of keys, so both are handed over together
    // and the map lives as long as the manager does.
    GAME_SetTextManager(std::move(pTexts), std::move(pKeys));
    // Clears the fonts and texts when the test ends, including when a failed assertion returns
    // early, so that later tests do not find them loaded.
    struct SForget {
        ~SForget()
        {
            g_FontManager.ClearFonts();
            GAME_SetTextManager(nullptr, nullptr);
        }
    } forget;
    m_pMode->UpdateDateDisplay();
    // Makes sure that the texts were really loaded: without them both keys would give an empty
    // string, and the checks on the turn text below would prove nothing.
    ASSERT_NE(KeyText(PLAYERS_TURN), KeyText(COMPUTERS_TURN));
    // The date, era and year, ends before the turn text begins.
    const std::u16string year = u"1548";
    const std::u16string date = ShownText(Scene(), 11);
    // Without this check a date shorter than the year would make the subtraction below wrap round,
    // and substr would throw.
    ASSERT_GE(date.size(), year.size());
    EXPECT_EQ(date.substr(date.size() - year.size()), year);
    EXPECT_TRUE(ShownText(Scene(), 10).empty());
    CTextBlock& dateText = *Scene().GetText(11);
    const int nDateWidth = GAME_GetTextSize(dateText, 1000).width;
    EXPECT_GT(nDateWidth, 0);
    EXPECT_LT(dateText.GetX() + nDateWidth, Scene().GetText(TURN_TEXT)->GetX());
    EXPECT_EQ(ShownText(Scene(), TURN_TEXT), KeyText(PLAYERS_TURN));
    const int nMonth = campaign.m_CampaignMonth.GetMonth();
    // Gives the id of the first season picture that is visible, or -1 when all four are hidden.
    const auto shownSeason = [&] {
        for (int nId = CDDModeWrld::SEASON_SPRITE_FIRST; nId < CDDModeWrld::SEASON_SPRITE_FIRST + 4; ++nId)
            if (!Scene().GetSprite(nId)->IsHidden()) return nId;
        return -1;
    };
    const int nSeasonBefore = shownSeason();
    while (m_pMode->GetOpenDialog()) m_pMode->CloseOpenDialog();
    m_pMode->ProceddEndTurn();
    ASSERT_TRUE(m_pMode->IsComputerTurnStarted());
    EXPECT_EQ(ShownText(Scene(), TURN_TEXT), KeyText(COMPUTERS_TURN));
    std::set<int> emblems;
    // Plays until the computer's turn is over or 20000 steps have passed, closing dialogs on the
    // way because a modal one would hold the step. The assertion after the loop tells the two
    // endings apart.
    for (int n = 0; n < 20000 && m_pMode->IsComputerTurnStarted(); ++n) {
        while (m_pMode->GetOpenDialog()) m_pMode->CloseOpenDialog();
        // The flags are read before each step, so a clan is noted if its emblem is visible between
        // any two steps. The set keeps each clan once, however long its emblem stays.
        for (const CNation* pClan : campaign.m_NationList)
            if (const CDDSprite* pFlag = Scene().GetSprite(STATUS_FLAG_FIRST + pClan->m_nId); pFlag && !pFlag->IsHidden())
                emblems.insert(pClan->m_nId);
        m_pMode->Action();
    }
    ASSERT_FALSE(m_pMode->IsComputerTurnStarted());
    EXPECT_GE(emblems.size(), 2u) << "the emblem follows the clans' turns";
    EXPECT_EQ(ShownText(Scene(), TURN_TEXT), KeyText(PLAYERS_TURN));
    // The months run from 0 to 11, so the season after month 9 begins in month 0: 9 and 3 make 12,
    // which leaves 0.
    EXPECT_EQ(campaign.m_CampaignMonth.GetMonth(), (nMonth + 3) % 12);
    EXPECT_NE(shownSeason(), nSeasonBefore);
    EXPECT_FALSE(Scene().GetSprite(STATUS_FLAG_FIRST + campaign.m_nPlayerNationID)->IsHidden());
}

} // namespace
