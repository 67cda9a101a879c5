// The deployment screen on the demo data over the memory renderer, from the start the briefing gives campaign
// 3's opening battle with a seed: its frame shows the pictures (the field's map, the markers, the buttons).
// With TORVASK_FRAME_OUT and TORVASK_TCTC_SEEDS ("12 13 ...") set, the frame of each seed, with the first-time
// help closed and the pointer at rest, is written there as tctc-SEED.bmp for the end-to-end run, with the
// points it clicks in tctc-SEED.txt; TORVASK_TCTC_STATE, when set, is the main stream's state the briefing
// starts from (the game logs it: campaign 3's briefing draws on from what the menus left) ("NAME X Y" lines: the centres of slots 0 to 2 and of general 1's
// portrait). With TORVASK_TCTC_ROAD_SEED set too, the road's steps on the screen of that seed, played as the same
// mouse and key messages the end-to-end run sends, each step's frame written as road-STEP.bmp, with the points
// it presses in road.txt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/DDBkgnd.h"
#include "Engine/DDCmb.h"
#include "Engine/DDDialog.h"
#include "Engine/DDImageSet.h"
#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "Graphics/Image.h"
#include "MainCode/BattleSetup/DDModeTctcVRS.h"
#include "MainCode/BattleSetup/EngagementData.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DDDlgPersonnelInfo.h"
#include "MainCode/Dialogs/DDDlgSaveTaticForm.h"
#include "MainCode/Shell/BriefingStartInfo.h"
#include "MainCode/Shell/DDModeDebriefMenuVRS.h"
#include "MainCode/Shell/DDModeMission.h"
#include "MainCode/Shell/DemoGameHost.h"
#include "MainCode/Units/ArmyFormation.h"
#include "Math/RandStream.h"
#include "Platform/MessageCodes.h"

namespace {

// The main stream's seed of the formations test: the screen then opens with formation 5, one of the wide
// numbered ones, and pages on through 6, 7 and 8 (formations 1 and 2, the demo battles' own, and the custom
// one drawn from 2 keep the close line the battle runs are made on: their markers stand 5 pixels apart).
constexpr uint32_t FORMATIONS_STREAM_SEED = 2;

// Where the pointer rests while a frame is taken: on the background, on no sprite.
const CPt2i REST_POINT(640, 740);

int s_nSeconds = 0;
int Seconds()
{
    return s_nSeconds;
}

class DemoDeploymentScreenTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_pszData = std::getenv("TORVASK_DEMO_DATA");
        if (!m_pszData) GTEST_SKIP() << "TORVASK_DEMO_DATA names no demo data folder";
        m_host.Start(m_pszData, {24});
        TCTC_RegisterDeploymentMode();
    }
    void TearDown() override { m_host.Stop(); }

    // The opening battle of the campaign as the briefing builds it with the seed, opened in the deployment
    // mode with its first-time help closed as the player's click closes it.
    // With nFacing 0, 90, 180 or 270 every side faces that way from the edge that pairs with it (4, 6, 0 or 2),
    // as the lobby sets two players' sides on some fields.
    CDDModeTctcVRS* Open(int nCampaign, int nSeed, int nFacing = -1)
    {
        auto pStart = std::make_unique<CBriefingStartInfo>();
        const std::string path = std::string(GAME_GetDataPrefix()) + CDDModeMission::MASTER_LIST_PATH;
        const std::set<int> wanted = {0};
        CCampaignDataList list;
        if (!list.ReadFile(path.c_str(), &wanted) || !list.FindByID(0)) return nullptr;
        pStart->m_pCampaign.reset(list.FindByID(0));
        list.Remove(0, false);
        pStart->m_pCampaign->m_nStartChoice = nCampaign;
        s_nSeconds = nSeed;
        CDDModeDebriefMenuVRS::SetSecondsFunction(Seconds);
        // The main stream as the game's briefing found it (its log says), where the run gives it.
        if (const char* pszState = std::getenv("TORVASK_TCTC_STATE"))
            MATH_SeedRandom(RAND_STREAM_MAIN, static_cast<uint32_t>(std::strtoul(pszState, nullptr, 10)));
        std::unique_ptr<CEngagementData> pEngagement;
        {
            CDDModeDebriefMenuVRS briefing(std::make_unique<CModeTransition>(std::move(pStart)));
            if (briefing.GetTransition()) pEngagement = briefing.GetTransition()->TakePayload<CEngagementData>();
        }
        CDDModeDebriefMenuVRS::SetSecondsFunction(nullptr);
        if (pEngagement && nFacing != -1)
            for (int s = 0; s < CEngagementData::SIDE_COUNT; ++s) {
                pEngagement->m_Facings[s].SetAngle(float(nFacing));
                pEngagement->m_nDeployDirs[s] = (nFacing / 45 + 4) % 8;
            }
        if (!pEngagement || GAME_InitMode(MODE_DEPLOYMENT, std::make_unique<CModeTransition>(std::move(pEngagement))) != S_OK)
            return nullptr;
        auto* pMode = dynamic_cast<CDDModeTctcVRS*>(GAME_GetCurrentMode());
        if (pMode && pMode->IsDialogOpen()) pMode->CloseDialog();
        GAME_WindowProc(nullptr, MSG_MOUSEMOVE, 0, PLAT_MakePointParam(REST_POINT.x, REST_POINT.y));
        CDemoGameHost::s_nNow += 40;
        EXPECT_EQ(GAME_Action(), S_OK);
        EXPECT_EQ(GAME_DrawScene(), S_OK);
        return pMode;
    }

    // One frame of the game's loop: the mode's step, then its drawing.
    static void Frame()
    {
        CDemoGameHost::s_nNow += 40;
        EXPECT_EQ(GAME_Action(), S_OK);
        EXPECT_EQ(GAME_DrawScene(), S_OK);
    }
    static void Send(uint32_t nMessage, const CPt2i& at, MSG_WPARAM wParam = 0)
    {
        GAME_WindowProc(nullptr, nMessage, wParam, PLAT_MakePointParam(at.x, at.y));
    }
    // The pointer back at rest, a few frames.
    static void Rest()
    {
        Send(MSG_MOUSEMOVE, REST_POINT);
        for (int i = 0; i < 3; ++i) Frame();
    }
    // The messages a drag with the left button sends: a press, a move halfway and to the end, a release.
    static void Drag(const CPt2i& from, const CPt2i& to)
    {
        Send(MSG_MOUSEMOVE, from);
        Frame();
        Send(MSG_LBUTTONDOWN, from, MK_LBUTTON);
        Frame();
        Send(MSG_MOUSEMOVE, CPt2i((from.x + to.x) / 2, (from.y + to.y) / 2), MK_LBUTTON);
        Send(MSG_MOUSEMOVE, to, MK_LBUTTON);
        Frame();
        Send(MSG_LBUTTONUP, to);
        Rest();
    }
    static void Click(const CPt2i& at, bool bRight = false)
    {
        Send(MSG_MOUSEMOVE, at);
        Frame();
        Send(bRight ? MSG_RBUTTONDOWN : MSG_LBUTTONDOWN, at, bRight ? MK_RBUTTON : MK_LBUTTON);
        Send(bRight ? MSG_RBUTTONUP : MSG_LBUTTONUP, at);
        Frame();
    }
    static CPt2i Centre(const CDDSprite* pSprite)
    {
        return CPt2i(pSprite->GetX() + pSprite->GetWidth() / 2, pSprite->GetY() + pSprite->GetHeight() / 2);
    }
    static bool Overlap(const CRect& a, const CRect& b)
    {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    }
    // Pages with the next formation button to a formation whose slot markers stand apart (the demo battles'
    // own two keep their slots close together); whether it found one.
    static bool PageToMarkersApart(CDDModeTctcVRS& mode)
    {
        const auto apart = [&] {
            for (int a = 0; a < CDDModeTctc::FORMATION_SLOT_COUNT; ++a)
                for (int b = a + 1; b < CDDModeTctc::FORMATION_SLOT_COUNT; ++b)
                    if (Overlap(mode.GetSlot(a).m_rcMarker, mode.GetSlot(b).m_rcMarker)) return false;
            return true;
        };
        const CPt2i next = Centre(mode.GetScene()->GetSprite(CDDModeTctcVRS::NEXT_FORMATION_BUTTON_ID));
        for (int nPage = 0; nPage < 12 && !apart(); ++nPage) {
            Click(next);
            Rest();
        }
        return apart();
    }

    const char* m_pszData = nullptr;
    CDemoGameHost m_host;
};

} // namespace

TEST_F(DemoDeploymentScreenTest, TheFrameShowsTheFieldsMapTheMarkersAndTheButtons)
{
    CDDModeTctcVRS* pMode = Open(3, 17);
    ASSERT_NE(pMode, nullptr);
    CDDScene& scene = *pMode->GetScene();
    const CMyImage& frame = *m_host.Renderer().GetImageBuffer();
    CMyImage map;
    ASSERT_TRUE(SUCCEEDED(map.LoadBmp(PLAT_ResolvePath("images\\tctc\\tctc_bttl_data_TerrainData_VRS_River1.bmp").c_str())));
    // The map picture stands at its corner at its own size; every pixel of a bare spot is the picture's.
    const CDDSprite* pMap = scene.GetSprite(CDDModeTctcVRS::MAP_SPRITE_ID);
    ASSERT_NE(pMap, nullptr);
    EXPECT_EQ(CPt2i(pMap->GetX(), pMap->GetY()), CPt2i(CDDModeTctc::MAP_LEFT, CDDModeTctc::MAP_TOP));
    EXPECT_EQ(pMap->GetWidth(), map.GetWidth());
    for (const CPt2i at : {CPt2i(3, 3), CPt2i(61, 121), CPt2i(map.GetWidth() - 4, 7)})
        EXPECT_EQ(frame.GetPixelColour(CDDModeTctc::MAP_LEFT + at.x, CDDModeTctc::MAP_TOP + at.y),
                  map.GetPixelColour(at.x, at.y))
            << at.x << "," << at.y;
    // The headquarters marker is its ring picture, sized as the picture; the lord's small sprite in it.
    const CTctcSlot& hq = pMode->GetSlot(0);
    ASSERT_NE(hq.m_pMarker, nullptr);
    EXPECT_EQ(hq.m_rcMarker.right - hq.m_rcMarker.left, 26);
    EXPECT_NE(hq.m_pOccupant, nullptr);
    // The start button and a detachment arrow drawn from their pictures.
    for (int nId : {CDDModeTctcVRS::START_BUTTON_ID, 10}) {
        const CDDSprite* pSprite = scene.GetSprite(nId);
        ASSERT_NE(pSprite, nullptr) << nId;
        EXPECT_FALSE(pSprite->IsHidden()) << nId;
        EXPECT_GT(pSprite->GetWidth(), 4) << nId;
    }
    // The formation's slots show their unit preview dots.
    EXPECT_FALSE(scene.GetSprite(CDDModeTctc::FIRST_PREVIEW_DOT_ID)->IsHidden());
    // Every general in the list is named under his portrait.
    for (int j = 0; j < 12; ++j) {
        const CDDSprite* pPortrait = scene.GetSprite(CDDModeTctc::FIRST_LIST_ICON_ID + j);
        if (!pPortrait) continue;
        ASSERT_NE(pPortrait->GetLabel(), nullptr) << j;
        const char16_t* pszName = pPortrait->GetLabel()->GetText();
        EXPECT_FALSE(std::u16string(pszName ? pszName : u"").empty()) << "general " << j << " has no name";
    }
}

// A side facing east or west keeps its eight detachment markers on the field's map, off the list of generals above
// it and the field's name below: the flanks' rows follow the map's own height.
TEST_F(DemoDeploymentScreenTest, TheDetachmentMarkersOfASideFacingEastOrWestStandOnTheMap)
{
    for (int nFacing : {90, 270}) {
        CDDModeTctcVRS* pMode = Open(3, 12, nFacing);
        ASSERT_NE(pMode, nullptr);
        const CDDSprite* pMap = pMode->GetScene()->GetSprite(CDDModeTctcVRS::MAP_SPRITE_ID);
        ASSERT_NE(pMap, nullptr);
        const CRect map(pMap->GetX(), pMap->GetY(), pMap->GetX() + pMap->GetWidth(), pMap->GetY() + pMap->GetHeight());
        for (int i = CDDModeTctc::FIRST_DETACHMENT_SLOT; i < CDDModeTctc::SLOT_COUNT; ++i) {
            const CRect& rc = pMode->GetSlot(i).m_rcMarker;
            EXPECT_TRUE(rc.left >= map.left && rc.right <= map.right && rc.top >= map.top && rc.bottom <= map.bottom)
                << "facing " << nFacing << ", slot " << i << " at " << rc.left << "," << rc.top << " off the map "
                << map.left << "," << map.top << " to " << map.right << "," << map.bottom;
        }
    }
}

// On the map every slot's marker stands clear of the others, in the formation the screen opens with and in the
// ones the next formation button pages to: a player tells the slots apart and drops a general on the one meant.
// The main stream, from which the screen draws the formation it opens with, is seeded here: the tests run before
// leave it elsewhere, and the formations seen would follow the order the tests run in.
TEST_F(DemoDeploymentScreenTest, TheFormationsSlotsStandApartOnTheMap)
{
    MATH_SeedRandom(RAND_STREAM_MAIN, FORMATIONS_STREAM_SEED);
    CDDModeTctcVRS* pMode = Open(3, 17);
    ASSERT_NE(pMode, nullptr);
    const CDDSprite* pNext = pMode->GetScene()->GetSprite(CDDModeTctcVRS::NEXT_FORMATION_BUTTON_ID);
    ASSERT_NE(pNext, nullptr);
    const CPt2i next = Centre(pNext);
    std::set<int> seen;
    for (int nPage = 0; nPage < 4; ++nPage) {
        const int nFormation = pMode->GetCurrentFormation().m_nId;
        SCOPED_TRACE("army formation " + std::to_string(nFormation));
        seen.insert(nFormation);
        for (int a = 0; a < CDDModeTctc::FORMATION_SLOT_COUNT; ++a)
            for (int b = a + 1; b < CDDModeTctc::FORMATION_SLOT_COUNT; ++b) {
                const CRect& ra = pMode->GetSlot(a).m_rcMarker;
                const CRect& rb = pMode->GetSlot(b).m_rcMarker;
                const bool bApart = ra.right <= rb.left || rb.right <= ra.left || ra.bottom <= rb.top || rb.bottom <= ra.top;
                EXPECT_TRUE(bApart) << "slots " << a << " and " << b << " overlap at (" << ra.left << ", " << ra.top
                                    << ") and (" << rb.left << ", " << rb.top << ")";
            }
        Click(next);
        Rest();
    }
    EXPECT_GE(seen.size(), 2u) << "the next formation button paged to no other formation";
}

TEST_F(DemoDeploymentScreenTest, TheLordsStrengthFrameAndEveryMarkAndChatPictureAreTheDemoPictures)
{
    CDDModeTctcVRS* pMode = Open(3, 17);
    ASSERT_NE(pMode, nullptr);
    CDDScene& scene = *pMode->GetScene();
    const CMyImage& frame = *m_host.Renderer().GetImageBuffer();
    // The frame under the first follower's portrait is drawn where the bar does not cover it (the lord's
    // portrait left the list for headquarters).
    const CDDSprite* pFrame = scene.GetSprite(CDDModeTctcVRS::FIRST_STRENGTH_FRAME_ID + 1);
    ASSERT_NE(pFrame, nullptr);
    CMyImage picture;
    ASSERT_TRUE(SUCCEEDED(picture.LoadBmp(
        PLAT_ResolvePath("images\\bttl\\interface\\bttl_icon_IfcMoraleStrengthPortraitFrame.bmp").c_str())));
    const CPt2i edge(0, picture.GetHeight() - 1);
    EXPECT_EQ(frame.GetPixelColour(pFrame->GetX() + edge.x, pFrame->GetY() + edge.y), picture.GetPixelColour(edge.x, edge.y));
    // The follower's bar shows his strength; the lord's small sprite rests shrunk in headquarters.
    const CDDSprite* pBar = scene.GetSprite(CDDModeTctcVRS::FIRST_STRENGTH_BAR_ID + 1);
    ASSERT_NE(pBar, nullptr);
    EXPECT_FALSE(pBar->IsHidden());
    EXPECT_EQ(pBar->GetRow(), CDDModeTctcVRS::GetStrengthRow(*pMode->GetDivision(1).m_pPerson, 20));
    const CDDSprite* pLord = scene.GetSprite(CDDModeTctc::FIRST_MAP_SPRITE_ID);
    EXPECT_EQ(pLord->GetWidth(),
              static_cast<int>(std::lround(pLord->GetImageSet()->GetCellWidth() * CDDModeTctc::DRAGGED_ZOOM)));
    // Every mark's picture loads at its cell grid (a missing one would be the 4 x 4 stand-in).
    for (int nId : {2107, 2108, 2109, 2110, 2111, 2117, 2118, 2119, 2120, 2137, 2138}) {
        const CDDImageSet* pSet = scene.GetImageSet(nId);
        ASSERT_NE(pSet, nullptr) << nId;
        EXPECT_GT(pSet->GetImage()->GetWidth() * pSet->GetImage()->GetHeight(), 16) << nId;
    }
    for (const char* pszChat : {"Images\\tctc\\tctc_multiplayChatBox.bmp", "images\\tctc\\tctc_btn_multiplayChatEntryBox.bmp"}) {
        CMyImage chat;
        EXPECT_TRUE(SUCCEEDED(chat.LoadBmp(PLAT_ResolvePath(pszChat).c_str()))) << pszChat;
    }
}

// The castle formations (the defenders' on a castle field, as the joiner of a two-player castle battle opens
// with) stand their slots apart on the map too, each marker some pixels clear of every other.
TEST_F(DemoDeploymentScreenTest, TheCastleFormationsSlotsStandApartOnTheMap)
{
    constexpr int GAP = 4;
    CDDModeTctcVRS* pMode = Open(3, 17);
    ASSERT_NE(pMode, nullptr);
    int nCastles = 0;
    for (int nId = 38; nId <= 49; ++nId) {
        if (!CArmyFormation::IsSpecialLayoutId(nId) || !pMode->GetFormationSet().GetArmyFormations().FindFirstById(nId))
            continue;
        ++nCastles;
        pMode->LayOutFormation(nId);
        ASSERT_EQ(pMode->GetCurrentFormation().m_nId, nId);
        for (int a = 0; a < CDDModeTctc::FORMATION_SLOT_COUNT; ++a)
            for (int b = a + 1; b < CDDModeTctc::FORMATION_SLOT_COUNT; ++b) {
                const CRect& ra = pMode->GetSlot(a).m_rcMarker;
                const CRect& rb = pMode->GetSlot(b).m_rcMarker;
                const CRect grown(ra.left - GAP, ra.top - GAP, ra.right + GAP, ra.bottom + GAP);
                EXPECT_FALSE(Overlap(grown, rb)) << "castle formation " << nId << ": slots " << a << " and " << b
                                                 << " at (" << ra.left << ", " << ra.top << ") and (" << rb.left
                                                 << ", " << rb.top << ")";
            }
    }
    EXPECT_EQ(nCastles, 11);
}

// The battlefield's name lettered into the map picture stands clear of every detachment marker, whichever way
// the side faces (the flanks' rows stand along the map's top and bottom edges, or turned along its sides).
TEST_F(DemoDeploymentScreenTest, TheFieldsNameOnTheMapStandsClearOfTheDetachmentMarkers)
{
    for (int nFacing : {0, 90, 180, 270}) {
        CDDModeTctcVRS* pMode = Open(3, 17, nFacing);
        ASSERT_NE(pMode, nullptr);
        const CDDSprite* pMap = pMode->GetScene()->GetSprite(CDDModeTctcVRS::MAP_SPRITE_ID);
        ASSERT_NE(pMap, nullptr);
        CMyImage map;
        ASSERT_TRUE(SUCCEEDED(map.LoadBmp(PLAT_ResolvePath(CDDModeTctcVRS::GetMapPicture(pMode->GetEngagement().m_strBattlefieldName.GetBuffer()).c_str()).c_str())));
        // The name's box: the light lettering's pixels inside the picture's frame.
        CRect name(map.GetWidth(), map.GetHeight(), -1, -1);
        for (int y = 2; y < map.GetHeight() - 2; ++y)
            for (int x = 2; x < map.GetWidth() - 2; ++x) {
                const uint32_t c = map.GetPixelColour(x, y);
                if ((c & 0xFF) < 0xC0 || (c >> 8 & 0xFF) < 0xC0 || (c >> 16 & 0xFF) < 0xC0) continue;
                name = CRect(std::min<int>(name.left, x), std::min<int>(name.top, y), std::max<int>(name.right, x + 1),
                             std::max<int>(name.bottom, y + 1));
            }
        ASSERT_LT(name.left, name.right) << "the map picture shows no name";
        const CRect onScreen(pMap->GetX() + name.left, pMap->GetY() + name.top, pMap->GetX() + name.right,
                             pMap->GetY() + name.bottom);
        for (int i = CDDModeTctc::FIRST_DETACHMENT_SLOT; i < CDDModeTctc::SLOT_COUNT; ++i) {
            const CRect& rc = pMode->GetSlot(i).m_rcMarker;
            EXPECT_FALSE(Overlap(rc, onScreen)) << "facing " << nFacing << ": marker " << i << " at (" << rc.left
                                                << ", " << rc.top << ") over the name from (" << onScreen.left << ", "
                                                << onScreen.top << ") to (" << onScreen.right << ", "
                                                << onScreen.bottom << ")";
        }
    }
}

// Each numbered army formation's icon draws its layout under its name: the headquarters and the other slots
// in the colours of their markers on the map.
TEST_F(DemoDeploymentScreenTest, EachFormationIconDrawsItsSlotsInTheMarkersColours)
{
    CDDModeTctcVRS* pMode = Open(3, 17);
    ASSERT_NE(pMode, nullptr);
    const CDDScene& scene = *pMode->GetScene();
    // A point of the ring of a slot marker (set 2096) and of the headquarters' (2097).
    const auto ringColour = [&](int nSet) {
        const CDDImageSet* pSet = scene.GetImageSet(nSet);
        return pSet && pSet->GetImage() ? pSet->GetImage()->GetRawPixel(12, 1) : 0u;
    };
    const uint32_t nSlot = ringColour(2096), nHeadquarters = ringColour(2097);
    ASSERT_NE(nSlot, nHeadquarters);
    // Where each icon draws its slots: no two formations share a picture.
    std::vector<std::vector<bool>> layouts;
    // Sets 2121 to 2132 are the numbered formations' icons, 2134 the castle formations' (2133 the custom one's
    // shows its name alone).
    for (int nSet : {2121, 2122, 2123, 2124, 2125, 2126, 2127, 2128, 2129, 2130, 2131, 2132, 2134}) {
        const CDDImageSet* pIcon = scene.GetImageSet(nSet);
        ASSERT_TRUE(pIcon && pIcon->GetImage()) << nSet;
        const CMyImage& picture = *pIcon->GetImage();
        int nSlotPixels = 0, nHeadquartersPixels = 0;
        std::vector<bool> layout;
        for (int y = 0; y < picture.GetHeight(); ++y)
            for (int x = 0; x < picture.GetWidth(); ++x) {
                const uint32_t n = picture.GetRawPixel(x, y);
                nSlotPixels += n == nSlot;
                nHeadquartersPixels += n == nHeadquarters;
                layout.push_back(n == nSlot || n == nHeadquarters);
            }
        EXPECT_GT(nHeadquartersPixels, 10) << "formation " << nSet - 2120;
        // Ten plain slots of a few pixels each (two more are the reserves).
        EXPECT_GT(nSlotPixels, 100) << "formation " << nSet - 2120;
        for (size_t n = 0; n < layouts.size(); ++n)
            EXPECT_NE(layout, layouts[n]) << "formation " << nSet - 2120 << " is drawn as formation " << n + 1;
        layouts.push_back(layout);
    }
}

// A general dropped into a slot by hand and those the automatic deployment places rest alike: each small
// sprite shrunk inside its own marker, clear of every other slot's marker and sprite (the headquarters' too),
// also before the pointer moves off the automatic button.
TEST_F(DemoDeploymentScreenTest, GeneralsPlacedByHandAndByAutoRestAlikeInsideTheirMarkers)
{
    CDDModeTctcVRS* pMode = Open(3, 17);
    ASSERT_NE(pMode, nullptr);
    CDDScene& scene = *pMode->GetScene();
    const auto slotCentre = [&](int nSlot) {
        const CRect& rc = pMode->GetSlot(nSlot).m_rcMarker;
        return CPt2i((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    };
    ASSERT_TRUE(PageToMarkersApart(*pMode));
    Drag(Centre(scene.GetSprite(CDDModeTctc::FIRST_LIST_ICON_ID + 1)), slotCentre(1));
    ASSERT_EQ(pMode->GetSlot(1).m_nDivision, 1);
    const CPt2i autoButton = Centre(scene.GetSprite(CDDModeTctcVRS::AUTO_DEPLOY_BUTTON_ID));
    Click(autoButton);
    ASSERT_GT(pMode->CountPlacedDivisions(), 3);
    const CDDSprite* pByHand = pMode->GetSlot(1).m_pOccupant;
    ASSERT_NE(pByHand, nullptr);
    const auto rectOf = [](const CDDSprite* p) {
        return CRect(p->GetX(), p->GetY(), p->GetX() + p->GetWidth(), p->GetY() + p->GetHeight());
    };
    for (int a = 0; a < CDDModeTctc::FORMATION_SLOT_COUNT; ++a) {
        const CDDSprite* pSprite = pMode->GetSlot(a).m_pOccupant;
        if (!pSprite) continue;
        SCOPED_TRACE("slot " + std::to_string(a));
        EXPECT_EQ(CPt2i(pSprite->GetWidth(), pSprite->GetHeight()), CPt2i(pByHand->GetWidth(), pByHand->GetHeight()));
        const CRect own = rectOf(pSprite);
        for (int b = 0; b < CDDModeTctc::FORMATION_SLOT_COUNT; ++b) {
            if (b == a) continue;
            EXPECT_FALSE(Overlap(own, pMode->GetSlot(b).m_rcMarker)) << "covers the marker of slot " << b;
            if (const CDDSprite* pOther = pMode->GetSlot(b).m_pOccupant) {
                EXPECT_FALSE(Overlap(own, rectOf(pOther))) << "covers the general of slot " << b;
            }
        }
    }
}

// The delete button stands shrunk while a formation of the game is shown unchanged, and a click on it then
// opens nothing; a change by hand brings it back to its whole size.
TEST_F(DemoDeploymentScreenTest, TheDeleteButtonShrinksWhileTheFormationIsABuiltInOne)
{
    CDDModeTctcVRS* pMode = Open(3, 17);
    ASSERT_NE(pMode, nullptr);
    CDDScene& scene = *pMode->GetScene();
    const CMyImage& frame = *m_host.Renderer().GetImageBuffer();
    const CDDSprite* pDelete = scene.GetSprite(CDDModeTctcVRS::DELETE_BUTTON_ID);
    ASSERT_NE(pDelete, nullptr);
    ASSERT_FALSE(pMode->IsDeleteButtonEnabled());
    // A point of the button's right edge when drawn whole; its picture's pixel there.
    const CPt2i edge(pDelete->GetWidth() - 1, pDelete->GetHeight() / 2);
    const uint32_t nEdge = pDelete->GetImageSet()->GetImage()->GetPixelColour(edge.x, edge.y);
    EXPECT_NE(frame.GetPixelColour(pDelete->GetX() + edge.x, pDelete->GetY() + edge.y), nEdge);
    Click(CPt2i(pDelete->GetX() + 4, pDelete->GetY() + 4));
    Rest();
    EXPECT_EQ(pMode->GetDialog(), nullptr) << "a click on the shrunk delete button opened a box";
    // Slot 2 turned by its handle: the button is whole again.
    const CRect& rc = pMode->GetSlot(2).m_rcMarker;
    Click(CPt2i((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2), true);
    ASSERT_NE(pMode->GetHandleSlot(), -1);
    Click(Centre(scene.GetSprite(CDDModeTctc::ROTATE_HANDLE_ID)));
    Rest();
    ASSERT_TRUE(pMode->IsFormationChanged());
    EXPECT_EQ(frame.GetPixelColour(pDelete->GetX() + edge.x, pDelete->GetY() + edge.y), nEdge);
}

// A right click on a general's portrait opens his sheet, whose troop and battle record symbols are drawings
// on the colour key, each its own shape (not squares of one colour told apart by their tooltips alone).
TEST_F(DemoDeploymentScreenTest, TheGeneralsSheetDrawsEachTroopAndRecordSymbolAsItsOwnShape)
{
    CDDModeTctcVRS* pMode = Open(3, 17);
    ASSERT_NE(pMode, nullptr);
    Click(Centre(pMode->GetScene()->GetSprite(CDDModeTctc::FIRST_LIST_ICON_ID + 1)), true);
    ASSERT_NE(dynamic_cast<CDDDlgPersonnelInfo*>(pMode->GetDialog()), nullptr);
    std::vector<std::vector<bool>> shapes;
    for (const char* pszName :
         {"cavalry", "Linfantry", "Hinfantry", "archer", "rifle", "battlefield", "bravery", "flag", "head"}) {
        SCOPED_TRACE(pszName);
        CMyImage picture;
        const std::string path = std::string("images\\wrld\\wrld_icon_symbol_") + pszName + ".BMP";
        ASSERT_TRUE(SUCCEEDED(picture.LoadBmp(PLAT_ResolvePath(path.c_str()).c_str())));
        const uint32_t nKey = picture.GetRawPixel(0, 0);
        std::vector<bool> shape;
        int nDrawn = 0;
        for (int y = 0; y < picture.GetHeight(); ++y)
            for (int x = 0; x < picture.GetWidth(); ++x) {
                shape.push_back(picture.GetRawPixel(x, y) != nKey);
                nDrawn += shape.back();
            }
        const int nAll = picture.GetWidth() * picture.GetHeight();
        EXPECT_GT(nDrawn, nAll / 8) << "too little is drawn";
        EXPECT_LT(nDrawn, nAll * 7 / 8) << "the symbol fills its square";
        for (const std::vector<bool>& other : shapes) EXPECT_NE(shape, other) << "the shape of another symbol";
        shapes.push_back(shape);
    }
}

// A right click on a slot shows its four handles, each with its own sign (turn, move, next and previous
// division formation); pressing the move handle and dragging takes the slot along: the formation is then the
// player's own.
TEST_F(DemoDeploymentScreenTest, TheSlotHandlesShowTheirSignsAndTheMoveHandleDragsTheSlot)
{
    CDDModeTctcVRS* pMode = Open(3, 17);
    ASSERT_NE(pMode, nullptr);
    CDDScene& scene = *pMode->GetScene();
    // A formation whose slots stand apart: a right click finds the slot meant.
    ASSERT_TRUE(PageToMarkersApart(*pMode));
    const auto slotCentre = [&](int nSlot) {
        const CRect& rc = pMode->GetSlot(nSlot).m_rcMarker;
        return CPt2i((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    };
    const CPt2i before = slotCentre(3);
    Click(before, true);
    ASSERT_EQ(pMode->GetHandleSlot(), 3);
    std::vector<std::vector<bool>> signs;
    for (int nId : {CDDModeTctc::ROTATE_HANDLE_ID, CDDModeTctc::MOVE_HANDLE_ID, CDDModeTctc::PREV_DIV_FORMATION_HANDLE_ID,
                    CDDModeTctc::NEXT_DIV_FORMATION_HANDLE_ID}) {
        const CDDSprite* pHandle = scene.GetSprite(nId);
        ASSERT_TRUE(pHandle && pHandle->GetImageSet() && pHandle->GetImageSet()->GetImage()) << nId;
        EXPECT_FALSE(pHandle->IsHidden()) << nId;
        // The handle's face colour is its most common one; the sign is what differs from it inside the frame.
        const CMyImage& picture = *pHandle->GetImageSet()->GetImage();
        const uint32_t nFace = picture.GetRawPixel(picture.GetWidth() - 2, picture.GetHeight() / 2);
        std::vector<bool> sign;
        int nSignPixels = 0;
        for (int y = 1; y + 1 < picture.GetHeight(); ++y)
            for (int x = 1; x + 1 < picture.GetWidth(); ++x) {
                sign.push_back(picture.GetRawPixel(x, y) != nFace);
                nSignPixels += sign.back();
            }
        EXPECT_GT(nSignPixels, 6) << "handle " << nId << " shows no sign";
        for (const std::vector<bool>& other : signs) EXPECT_NE(sign, other) << "handle " << nId << " has another's sign";
        signs.push_back(sign);
    }
    // Dragged halfway towards the headquarters, inside the formation: the slot goes as far as the pointer, and
    // its move handle is still under the pointer.
    const CDDSprite* pMove = scene.GetSprite(CDDModeTctc::MOVE_HANDLE_ID);
    const CPt2i from = Centre(pMove);
    const CPt2i to(from.x + (slotCentre(0).x - before.x) / 2, from.y + (slotCentre(0).y - before.y) / 2);
    Send(MSG_MOUSEMOVE, from);
    Send(MSG_LBUTTONDOWN, from, MK_LBUTTON);
    Send(MSG_MOUSEMOVE, CPt2i((from.x + to.x) / 2, (from.y + to.y) / 2), MK_LBUTTON);
    Send(MSG_MOUSEMOVE, to, MK_LBUTTON);
    EXPECT_LE(std::abs(Centre(pMove).x - to.x), 2);
    EXPECT_LE(std::abs(Centre(pMove).y - to.y), 2);
    Send(MSG_LBUTTONUP, to);
    Rest();
    EXPECT_TRUE(pMode->IsFormationChanged());
    const CPt2i after = slotCentre(3);
    EXPECT_LE(std::abs(after.x - (before.x + to.x - from.x)), 2) << "the slot went to " << after.x << "," << after.y;
    EXPECT_LE(std::abs(after.y - (before.y + to.y - from.y)), 2) << "the slot went to " << after.x << "," << after.y;
}

// The handles of each slot of the numbered formations the player may choose stand clear of every other slot's
// marker, for a side facing north and one facing south (whose formation is turned about); the tooltip of the turn
// handle leaves the other three in sight.
TEST_F(DemoDeploymentScreenTest, TheSlotHandlesAndTheirTooltipLeaveTheOtherSlotsAndHandlesInSight)
{
    const auto rectOf = [](const CDDSprite* p) {
        return CRect(p->GetX(), p->GetY(), p->GetX() + p->GetWidth(), p->GetY() + p->GetHeight());
    };
    const int handles[] = {CDDModeTctc::ROTATE_HANDLE_ID, CDDModeTctc::MOVE_HANDLE_ID,
                           CDDModeTctc::PREV_DIV_FORMATION_HANDLE_ID, CDDModeTctc::NEXT_DIV_FORMATION_HANDLE_ID};
    CDDModeTctcVRS* pMode = nullptr;
    for (int nFacing : {180, 0}) {
        pMode = Open(3, 17, nFacing);
        ASSERT_NE(pMode, nullptr);
        // Formations 1 and 2 keep their slots close together (the demo battles' own line).
        for (int nFormation = 3; nFormation <= 12; ++nFormation) {
            pMode->LayOutFormation(nFormation);
            for (int nSlot = 0; nSlot < CDDModeTctc::FORMATION_SLOT_COUNT; ++nSlot) {
                pMode->ShowSlotHandles(nSlot);
                for (int nHandle : handles) {
                    const CRect handle = rectOf(pMode->GetScene()->GetSprite(nHandle));
                    for (int b = 0; b < CDDModeTctc::SLOT_COUNT; ++b)
                        if (b != nSlot) {
                            EXPECT_FALSE(Overlap(handle, pMode->GetSlot(b).m_rcMarker))
                                << "facing " << nFacing << ", formation " << nFormation << ": handle " << nHandle
                                << " of slot " << nSlot << " covers slot " << b;
                        }
                }
            }
        }
    }
    CDDScene& scene = *pMode->GetScene();
    pMode->HideSlotHandles();
    pMode->LayOutFormation(4);
    Rest();
    Click(Centre(scene.GetSprite(CDDModeTctc::FIRST_FORMATION_MARKER_ID + 2)), true);
    ASSERT_EQ(pMode->GetHandleSlot(), 2);
    Send(MSG_MOUSEMOVE, Centre(scene.GetSprite(CDDModeTctc::ROTATE_HANDLE_ID)));
    for (int i = 0; i < 30; ++i) Frame();
    const CDDSprite* pTooltip = scene.GetTooltipSprite();
    ASSERT_TRUE(pTooltip && !pTooltip->IsHidden()) << "the turn handle shows no tooltip";
    for (int nHandle : handles)
        if (nHandle != CDDModeTctc::ROTATE_HANDLE_ID) {
            EXPECT_FALSE(Overlap(rectOf(pTooltip), rectOf(scene.GetSprite(nHandle)))) << "covers handle " << nHandle;
        }
}

// The question whether to keep a formation changed by hand shows its OK and cancel buttons inside its frame.
TEST_F(DemoDeploymentScreenTest, TheSaveQuestionsButtonsStandInsideItsFrame)
{
    CDDModeTctcVRS* pMode = Open(3, 17);
    ASSERT_NE(pMode, nullptr);
    pMode->RotateSlot(2);
    pMode->RaiseSaveQuestion(CDDModeTctc::EQuestionSource::NEXT_FORMATION);
    pMode->NewDialog(std::make_unique<CDDDlgSaveTaticForm>(CPt2i(213, 171)));
    Frame();
    const auto* pQuestion = dynamic_cast<const CDDDlgSaveTaticForm*>(pMode->GetDialog());
    ASSERT_TRUE(pQuestion && pQuestion->GetBackground());
    const CRect& at = pQuestion->GetRect();
    const CRect frame(at.left, at.top, at.left + pQuestion->GetBackground()->GetWidth(),
                      at.top + pQuestion->GetBackground()->GetHeight());
    for (const CDDCmb* pButton : {pQuestion->m_pOkButton, pQuestion->m_pCancelButton}) {
        ASSERT_NE(pButton, nullptr);
        const CRect rc = pButton->GetRect();
        EXPECT_TRUE(rc.left >= frame.left && rc.right <= frame.right && rc.top >= frame.top && rc.bottom <= frame.bottom)
            << "button at " << rc.left << "," << rc.top << " to " << rc.right << "," << rc.bottom << " off the frame "
            << frame.left << "," << frame.top << " to " << frame.right << "," << frame.bottom;
    }
}

TEST_F(DemoDeploymentScreenTest, WritesTheFrameOfEachSeed)
{
    const char* pszOut = std::getenv("TORVASK_FRAME_OUT");
    const char* pszSeeds = std::getenv("TORVASK_TCTC_SEEDS");
    if (!pszOut || !pszSeeds) GTEST_SKIP() << "TORVASK_FRAME_OUT and TORVASK_TCTC_SEEDS are not set";
    std::istringstream seeds(pszSeeds);
    for (int nSeed = 0; seeds >> nSeed;) {
        CDDModeTctcVRS* pMode = Open(3, nSeed);
        ASSERT_NE(pMode, nullptr) << nSeed;
        const std::string stem = std::string(pszOut) + "/tctc-" + std::to_string(nSeed);
        ASSERT_EQ(m_host.Renderer().SaveImageBuffer((stem + ".bmp").c_str()), S_OK) << stem;
        std::ofstream points(stem + ".txt");
        for (int nSlot = 0; nSlot < 3; ++nSlot) {
            const CRect& rc = pMode->GetSlot(nSlot).m_rcMarker;
            points << "slot" << nSlot << ' ' << (rc.left + rc.right) / 2 << ' ' << (rc.top + rc.bottom) / 2 << '\n';
        }
        const CDDSprite* pPortrait = pMode->GetScene()->GetSprite(CDDModeTctc::FIRST_LIST_ICON_ID + 1);
        ASSERT_NE(pPortrait, nullptr);
        points << "general1 " << pPortrait->GetX() + pPortrait->GetWidth() / 2 << ' '
               << pPortrait->GetY() + pPortrait->GetHeight() / 2 << '\n';
    }
}

TEST_F(DemoDeploymentScreenTest, WritesTheFramesOfTheRoadsSteps)
{
    const char* pszOut = std::getenv("TORVASK_FRAME_OUT");
    const char* pszSeeds = std::getenv("TORVASK_TCTC_SEEDS");
    const char* pszSeed = std::getenv("TORVASK_TCTC_ROAD_SEED");
    if (!pszOut || !pszSeeds || !pszSeed)
        GTEST_SKIP() << "TORVASK_FRAME_OUT, TORVASK_TCTC_SEEDS and TORVASK_TCTC_ROAD_SEED are not set";
    // The screens of the seeds before it are opened first, in order, as the frames of each seed were composed:
    // what the main stream holds when the briefing starts depends on them.
    const int nRoadSeed = std::atoi(pszSeed);
    std::istringstream seeds(pszSeeds);
    CDDModeTctcVRS* pMode = nullptr;
    for (int nSeed = 0; !pMode && seeds >> nSeed;) {
        CDDModeTctcVRS* pOpened = Open(3, nSeed);
        ASSERT_NE(pOpened, nullptr) << nSeed;
        if (nSeed == nRoadSeed) pMode = pOpened;
    }
    ASSERT_NE(pMode, nullptr) << "seed " << nRoadSeed << " is not among " << pszSeeds;
    CDDScene& scene = *pMode->GetScene();
    // The slots' points are taken in the formation the road starts with, where the run presses them: step 6 shows
    // the next formation, whose slots may stand elsewhere.
    CPt2i slots[3];
    for (int nSlot = 0; nSlot < 3; ++nSlot) {
        const CRect& rc = pMode->GetSlot(nSlot).m_rcMarker;
        slots[nSlot] = CPt2i((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    }
    const auto slot = [&slots](int nSlot) { return slots[nSlot]; };
    const CPt2i away(1000, 400);
    const CPt2i boxClick(500, 300);
    const CPt2i general1 = Centre(scene.GetSprite(CDDModeTctc::FIRST_LIST_ICON_ID + 1));
    const CPt2i autoButton = Centre(scene.GetSprite(CDDModeTctcVRS::AUTO_DEPLOY_BUTTON_ID));
    const CPt2i nextButton = Centre(scene.GetSprite(CDDModeTctcVRS::NEXT_FORMATION_BUTTON_ID));
    int nStep = 0;
    auto write = [&] {
        const std::string path = std::string(pszOut) + "/road-" + std::to_string(++nStep) + ".bmp";
        ASSERT_EQ(m_host.Renderer().SaveImageBuffer(path.c_str()), S_OK) << path;
    };
    // 1: the lord out of headquarters, back to the list.
    Drag(slot(0), away);
    EXPECT_EQ(pMode->GetSlot(0).m_nDivision, -1);
    write();
    // 2: a follower onto headquarters: the box saying only the lord commands there, closed by a click.
    Drag(general1, slot(0));
    const auto* pBox = dynamic_cast<const CDDDlgClickableImage*>(pMode->GetDialog());
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->m_strTextKey, "LOCALTEXT_VRS_TCTC_MARSHAL_MUST_BE_HQ");
    Click(boxClick);
    Rest();
    EXPECT_EQ(pMode->GetDialog(), nullptr);
    write();
    // 3: that follower into slot 1.
    Drag(general1, slot(1));
    EXPECT_EQ(pMode->GetSlot(1).m_nDivision, 1);
    write();
    // 4: automatic deployment places every general, the lord at headquarters.
    Click(autoButton);
    Rest();
    EXPECT_EQ(pMode->CountPlacedDivisions(), pMode->GetNumGenerals());
    EXPECT_EQ(pMode->GetSlot(0).m_nDivision, 0);
    write();
    // 5: slot 2 turned by its handle.
    Click(slot(2), true);
    ASSERT_NE(pMode->GetHandleSlot(), -1);
    const int nTurned = pMode->GetHandleSlot();
    const CPt2i rotate = Centre(scene.GetSprite(CDDModeTctc::ROTATE_HANDLE_ID));
    Click(rotate);
    Rest();
    EXPECT_TRUE(pMode->IsFormationChanged());
    write();
    // 6: the next formation asks whether to keep the turned one: yes stores it.
    const int nCustom = pMode->GetCustomFormations().GetCount();
    Click(nextButton);
    ASSERT_NE(dynamic_cast<CDDDlgSaveTaticForm*>(pMode->GetDialog()), nullptr);
    GAME_WindowProc(nullptr, MSG_KEYDOWN, 'Y', 1);
    GAME_WindowProc(nullptr, MSG_CHAR, 'y', 1);
    Rest();
    EXPECT_EQ(pMode->GetDialog(), nullptr);
    EXPECT_EQ(pMode->GetCustomFormations().GetCount(), nCustom + 1);
    write();
    std::ofstream points(std::string(pszOut) + "/road.txt");
    for (int nSlot = 0; nSlot < 3; ++nSlot) points << "slot" << nSlot << ' ' << slot(nSlot).x << ' ' << slot(nSlot).y << '\n';
    const std::pair<const char*, CPt2i> named[] = {{"away", away},   {"box", boxClick},   {"general1", general1},
                                                   {"auto", autoButton}, {"rotate", rotate}, {"next", nextButton}};
    for (const auto& [pszName, at] : named) points << pszName << ' ' << at.x << ' ' << at.y << '\n';
    points << "turned " << nTurned << '\n';
}

