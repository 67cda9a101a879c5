// Tests of what the world map shows a player on the demo data, drawn in memory as the game draws its 2D
// frames: clouds that the map shows through, the selected army ringed on the ground round the soldier, castle
// flags whole to their corners, a castle for every city, small marks the map shows round, and the capital's
// status area from the first frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "Common/DemoShellTexts.h"
#include "Common/MemoryScreen.h"
#include "Engine/DDImageSet.h"
#include "Engine/DDScrollScene.h"
#include "Engine/DDSprite.h"
#include "Engine/LocalTextManager.h"
#include "Engine/TextBlock.h"
#include "Engine/MemoryRenderer.h"
#include "Fonts/FontManager.h"
#include "Fonts/GameFont.h"
#include "Graphics/Image.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Campaign/WrldAnimatedObj.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/OptionsInfo.h"
#include "Math/IntList.h"
#include "Platform/MessageCodes.h"
#include "Platform/WindowMessages.h"
#include "MainCode/WorldMap/DemoWorldModeFixture.h"
#include "MainCode/WorldMap/WrldCastleFlags.h"

namespace {

constexpr int SCREENS_CAMPAIGN = 1;
constexpr int ARMY_ICON_BASE = 154;
constexpr int CASTLE_FLAG_BASE = 78;
constexpr int STATUS_CLAN_FLAG = 1532433;
constexpr int STATUS_FLAG_SET_BASE = 152987;

// A frame: its pixels, 0x00BBGGRR, row by row.
using Frame = std::vector<uint32_t>;

int Channel(uint32_t nColour, int n) { return int((nColour >> (8 * n)) & 0xFF); }

class WorldScreenLookTest : public CDemoWorldModeTest<SCREENS_CAMPAIGN> {
protected:
    void SetUp() override
    {
        m_pRenderer = TEST_SetMemoryScreen();
        ASSERT_NE(m_pRenderer, nullptr);
        // The demo texts and fonts loaded before the map starts, as the shell loads them.
        CDemoDataFolderTest<>::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(DEMO_LoadShellTextsAndFonts());
        // No first help over the map.
        if (COptionsInfo* pOptions = GAME_GetOptions()) pOptions->m_HelpShown[COptionsInfo::HELP_WORLD_MAP] = 1;
        MATH_SeedRandom(RAND_STREAM_MAIN, 7);
        m_pMode = NewDemoWorldMode(SCREENS_CAMPAIGN);
        ASSERT_NE(m_pMode, nullptr);
        ASSERT_EQ(m_pMode->Init(), S_OK);
        ASSERT_FALSE(m_pMode->IsFinished());
    }
    void TearDown() override
    {
        CDemoWorldModeTest<SCREENS_CAMPAIGN>::TearDown();
        g_FontManager.ClearFonts();
        GAME_SetTextManager(nullptr, nullptr);
        GAME_SetRenderer(nullptr);
    }
    CDDScrollScene& Scene() const { return *dynamic_cast<CDDScrollScene*>(m_pMode->GetScene()); }
    void StepFrames(int nFrames) const
    {
        for (int n = 0; n < nFrames; ++n) {
            m_pMode->Action();
            m_pMode->PrepareForRendering();
            m_pMode->Draw();
        }
    }
    // Drawn without a step of the map, so that two frames differ only where the test changed a sprite.
    Frame Drawn() const
    {
        Scene().PrepareForRendering();
        m_pMode->Draw();
        const CMyImage& image = *m_pRenderer->GetImageBuffer();
        Frame frame;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x) frame.push_back(image.GetPixelColour(x, y));
        return frame;
    }
    static uint32_t At(const Frame& frame, int x, int y) { return frame[size_t(y) * GAME_SCREEN_WIDTH + size_t(x)]; }
    // The screen point of a map point.
    CPt2i FieldToScreen(const CPt2i& field) const
    {
        const CRect& view = Scene().GetView();
        const CRect& area = Scene().GetScreenArea();
        return CPt2i(area.left + (field.x - view.left) * area.GetWidth() / view.GetWidth(),
                     area.top + (field.y - view.top) * area.GetHeight() / view.GetHeight());
    }
    double MapZoom() const { return double(Scene().GetScreenArea().GetWidth()) / Scene().GetView().GetWidth(); }
    // No cloud left on the map: each would change the frame as it drifts.
    void ClearTheSky() const
    {
        m_pMode->SetCloudScale(0.004f);
        m_pMode->UpdateClouds();
        ASSERT_EQ(m_pMode->GetCampaignData()->m_AnimatedObjects.size(), 0u);
    }

    CMemoryRenderer* m_pRenderer = nullptr;
};

// The screen pixels two frames differ in, and their bounding box.
struct SChange {
    int nCount = 0;
    int nLeft = GAME_SCREEN_WIDTH, nTop = GAME_SCREEN_HEIGHT, nRight = -1, nBottom = -1;
};
SChange Changes(const Frame& a, const Frame& b)
{
    SChange change;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        const int x = int(i % GAME_SCREEN_WIDTH), y = int(i / GAME_SCREEN_WIDTH);
        ++change.nCount;
        change.nLeft = std::min(change.nLeft, x);
        change.nRight = std::max(change.nRight, x);
        change.nTop = std::min(change.nTop, y);
        change.nBottom = std::max(change.nBottom, y);
    }
    return change;
}

// A cloud at half its size (the scale's usual place) over the grass: big enough to read, its edges faded into
// the map and its middle a mix of the cloud's white and the map beneath, never the cloud's colour alone.
// The top box's whose-turn text, in either of its words, ends before the turn emblem drawn beside it.
TEST_F(WorldScreenLookTest, TheTurnTextEndsBeforeTheTurnEmblem)
{
    const CTextBlock* pTurn = Scene().GetText(1250172);
    ASSERT_NE(pTurn, nullptr);
    const CDDSprite* pEmblem = Scene().GetSprite(m_pMode->GetPlayerNationID() + 81742);
    ASSERT_NE(pEmblem, nullptr);
    const CGameFont* pFont = g_FontManager.GetFont(pTurn->GetFont());
    ASSERT_NE(pFont, nullptr);
    for (const char* pszKey :
         {"LOCALTEXT_VRS_WRLD_GAMEMENU_WRLD_GAMEMENU_COMPUTER_TURN", "LOCALTEXT_VRS_WRLD_GAMEMENU_PLAYERS_TURN"}) {
        const CTextBlock* pWords = GAME_GetTextManager()->GetTextBlockByTag(pszKey);
        ASSERT_TRUE(pWords && pWords->GetText() && *pWords->GetText()) << pszKey;
        int nWidth = 0;
        for (const char16_t* p = pWords->GetText(); *p; ++p) nWidth += pFont->GetGlyph(*p).nWidth;
        EXPECT_LE(pTurn->GetX() + nWidth + 2, pEmblem->GetX()) << pszKey << ": " << nWidth << " pixels wide";
    }
}

TEST_F(WorldScreenLookTest, TheMapShowsThroughACloudWhoseEdgesFade)
{
    StepFrames(2);
    CCampaignData& campaign = *m_pMode->GetCampaignData();
    ASSERT_GT(campaign.m_AnimatedObjects.size(), 0u);
    CDDSprite* pCloud = nullptr;
    for (CWrldAnimatedObj* pObject : campaign.m_AnimatedObjects) {
        if (!pObject->m_pSprite) continue;
        if (!pCloud) pCloud = pObject->m_pSprite;
        else pObject->m_pSprite->SetVisible(false);
    }
    ASSERT_NE(pCloud, nullptr);
    constexpr float HALF = 0.5f;
    const CPt2i corner(160, 220);
    pCloud->SetZoom(HALF);
    pCloud->SetPosition(Scene().ScreenToField(corner).x, Scene().ScreenToField(corner).y);
    pCloud->SetVisible(true);
    const Frame with = Drawn();
    pCloud->SetVisible(false);
    const Frame without = Drawn();

    const double dScale = HALF * MapZoom();
    const int nDrawnWidth = int(pCloud->GetWidth() * dScale), nDrawnHeight = int(pCloud->GetHeight() * dScale);
    const SChange change = Changes(with, without);
    EXPECT_GE(change.nRight - change.nLeft, 80) << "a cloud reads at half its size";
    EXPECT_GE(change.nBottom - change.nTop, 30);
    const CPt2i drawn = FieldToScreen(Scene().ScreenToField(corner));
    EXPECT_GT(change.nLeft, drawn.x + 1) << "the cloud's edge fades before the picture's";
    EXPECT_GT(change.nTop, drawn.y + 1);
    EXPECT_LT(change.nRight, drawn.x + nDrawnWidth - 2);
    EXPECT_LT(change.nBottom, drawn.y + nDrawnHeight - 2);

    const int cx = (change.nLeft + change.nRight) / 2, cy = (change.nTop + change.nBottom) / 2;
    const CMyImage& picture = *pCloud->GetImageSet()->GetImage();
    const uint32_t nOwn = picture.GetPixelColour(picture.GetWidth() / 2, picture.GetHeight() / 2);
    EXPECT_NE(At(with, cx, cy), At(without, cx, cy)) << "the cloud covers its middle";
    EXPECT_NE(At(with, cx, cy), nOwn) << "the map shows through the cloud's middle";
    for (int n = 0; n < 3; ++n)
        EXPECT_GE(Channel(At(with, cx, cy), n), Channel(At(without, cx, cy), n)) << "a cloud lightens the map";
}

// The selected army's ring lies on the ground round its soldier, in front of and behind him, and leaves the
// soldier himself to be seen: the figure's pixels above his feet are those of the unselected army.
TEST_F(WorldScreenLookTest, TheSelectedArmyIsRingedRoundItsSoldierWhoStaysInSight)
{
    ClearTheSky();
    CWorldArmy* pArmy = nullptr;
    for (CWorldArmy* pCandidate : m_pMode->GetCampaignData()->m_ArmyList) {
        const CDDSprite* pIcon = Scene().GetSprite(pCandidate->m_nId + ARMY_ICON_BASE);
        if (pCandidate->GetNationID() == m_pMode->GetPlayerNationID() && pIcon && !pIcon->IsHidden()) pArmy = pCandidate;
    }
    ASSERT_NE(pArmy, nullptr);
    if (auto* pScroll = dynamic_cast<CDDScrollScene*>(m_pMode->GetScene())) pScroll->CenterOn(pArmy->GetPosition());
    m_pMode->SelectArmy(pArmy, false, false, false, false, false);
    StepFrames(3);
    const Frame with = Drawn();
    std::vector<CDDSprite*> ring;
    for (int nId = pArmy->m_nId + 1442340; nId < pArmy->m_nId + 1442340 + 4 * 20002; nId += 20002)
        for (int nPart : {0, 1452341 - 1442340})
            if (CDDSprite* pPart = Scene().GetSprite(nId + nPart); pPart && !pPart->IsHidden()) ring.push_back(pPart);
    ASSERT_EQ(ring.size(), 2u) << "the two halves of one standing's ring show";
    for (CDDSprite* pPart : ring) pPart->SetVisible(false);
    const Frame without = Drawn();

    const CDDSprite* pIcon = Scene().GetSprite(pArmy->m_nId + ARMY_ICON_BASE);
    ASSERT_NE(pIcon, nullptr);
    const CDDImageSet& set = *pIcon->GetImageSet();
    const CPt2i soldier = FieldToScreen(pArmy->GetPosition());
    const SChange change = Changes(with, without);
    ASSERT_GT(change.nCount, 0) << "the ring is drawn";
    const int nReach = int(set.GetCellWidth() * MapZoom()) / 2;
    EXPECT_LT(change.nLeft, soldier.x - nReach) << "the ring passes left of the soldier";
    EXPECT_GT(change.nRight, soldier.x + nReach) << "and right of him";
    EXPECT_GT(change.nBottom, soldier.y) << "and in front of him, on the ground";
    // The soldier's own pixels above his feet (his picture's bottom rows are the ground the ring lies on).
    CRect cell;
    ASSERT_TRUE(SUCCEEDED(set.GetSourceRect(pIcon->GetRow(), pIcon->GetCol(), cell)));
    const CPt2i topLeft = FieldToScreen(CPt2i(pIcon->GetX(), pIcon->GetY()));
    const double dZoom = MapZoom();
    int nCovered = 0, nOwn = 0;
    for (int y = 0; y < int(set.GetCellHeight() * dZoom * 3 / 4); ++y)
        for (int x = 0; x < int(set.GetCellWidth() * dZoom); ++x) {
            if (set.PtIsTransparent(cell.left + int(x / dZoom), cell.top + int(y / dZoom))) continue;
            ++nOwn;
            nCovered += At(with, topLeft.x + x, topLeft.y + y) != At(without, topLeft.x + x, topLeft.y + y);
        }
    ASSERT_GT(nOwn, 10);
    EXPECT_EQ(nCovered, 0) << "the ring covers the soldier";
}

// Each castle's flag, drawn on the map, shows its own colours out to its top-left corner (the picture's
// colour-key pixel is no part of a flag the map draws without a key).
TEST_F(WorldScreenLookTest, CastleFlagsShowTheirColoursToTheirCorners)
{
    ClearTheSky();
    StepFrames(1);
    const Frame frame = Drawn();
    const CRect& area = Scene().GetScreenArea();
    int nSeen = 0;
    for (const CCastle* pCity : m_pMode->GetCampaignData()->m_CastleList) {
        const CDDSprite* pFlag = Scene().GetSprite(pCity->m_nId + CASTLE_FLAG_BASE);
        if (!pFlag || pFlag->IsHidden()) continue;
        const CPt2i corner = FieldToScreen(CPt2i(pFlag->GetX(), pFlag->GetY()));
        if (corner.x < area.left || corner.y < area.top || corner.x + 2 >= area.right || corner.y + 2 >= area.bottom)
            continue;
        const uint32_t nCorner = At(frame, corner.x, corner.y);
        EXPECT_NE(nCorner, 0u) << "city " << pCity->m_nId << "'s flag has a black corner";
        EXPECT_EQ(nCorner, At(frame, corner.x + 1, corner.y + 1)) << "city " << pCity->m_nId;
        ++nSeen;
    }
    EXPECT_GT(nSeen, 0) << "no castle flag in the start view";
}

// Every city in the start view stands as a castle the player sees at the map's zoom: hidden, its icon takes
// hundreds of pixels off the frame, not a mark of a few dozen.
TEST_F(WorldScreenLookTest, EveryCityInTheStartViewShowsItsCastle)
{
    ClearTheSky();
    StepFrames(1);
    const CRect& area = Scene().GetScreenArea();
    int nSeen = 0;
    for (const CCastle* pCity : m_pMode->GetCampaignData()->m_CastleList) {
        CDDSprite* pIcon = Scene().GetSprite(pCity->m_nId + CWrldCastleFlags::ICON_BASE);
        ASSERT_NE(pIcon, nullptr) << "city " << pCity->m_nId << " has no icon";
        const CPt2i corner = FieldToScreen(CPt2i(pIcon->GetX(), pIcon->GetY()));
        const CPt2i far = FieldToScreen(CPt2i(pIcon->GetX() + pIcon->GetWidth(), pIcon->GetY() + pIcon->GetHeight()));
        if (pIcon->IsHidden() || corner.x < area.left || corner.y < area.top || far.x >= area.right || far.y >= area.bottom)
            continue;
        const Frame with = Drawn();
        pIcon->SetVisible(false);
        const Frame without = Drawn();
        pIcon->SetVisible(true);
        EXPECT_GE(Changes(with, without).nCount, 300) << "city " << pCity->m_nId << "'s castle is too small to read";
        ++nSeen;
    }
    EXPECT_GT(nSeen, 0) << "no city in the start view";
}

// The map's small marks in the start view (the arrow over the capital's armies, the alarm over a city, the armies'
// count and the computer's mark, the mark under the selected city) are shapes the map shows round: each changes
// the pixels of its shape when it shows, and the map stays seen at each corner of its cell.
TEST_F(WorldScreenLookTest, TheMapsSmallMarksLetTheMapShowRoundThem)
{
    ClearTheSky();
    StepFrames(20);   // the marks show on the map's animation steps
    constexpr int ARROW_SET = 153059, ALARM_SET = 2866, COUNT_SET = 2369, COMPUTER_SET = 2370, CITY_MARK_SETS = 2870;
    const auto kindOf = [](int nSet) { return nSet >= CITY_MARK_SETS && nSet < CITY_MARK_SETS + 6 ? CITY_MARK_SETS : nSet; };
    const std::set<int> kinds = {ARROW_SET, ALARM_SET, COUNT_SET, COMPUTER_SET, CITY_MARK_SETS};
    // Marks of one kind in one place (the armies of one cell each have theirs) show and hide together.
    std::map<std::tuple<int, int, int>, std::vector<CDDSprite*>> places;
    for (const auto& [nId, pSprite] : Scene().GetSprites())
        if (pSprite && !pSprite->IsHidden() && pSprite->GetImageSet() && kinds.count(kindOf(pSprite->GetImageSet()->GetID())))
            places[{kindOf(pSprite->GetImageSet()->GetID()), pSprite->GetX(), pSprite->GetY()}].push_back(pSprite.get());
    const CRect& area = Scene().GetScreenArea();
    std::set<int> seen;
    for (const auto& [place, marks] : places) {
        const CDDSprite* pMark = marks.front();
        const double dScale = pMark->GetZoom() * MapZoom();
        const CPt2i corner = FieldToScreen(CPt2i(pMark->GetX(), pMark->GetY()));
        const int w = int(pMark->GetWidth() * dScale), h = int(pMark->GetHeight() * dScale);
        if (corner.x < area.left || corner.y < area.top || corner.x + w >= area.right || corner.y + h >= area.bottom)
            continue;
        const Frame with = Drawn();
        for (CDDSprite* pSame : marks) pSame->SetVisible(false);
        const Frame without = Drawn();
        for (CDDSprite* pSame : marks) pSame->SetVisible(true);
        const int nKind = kindOf(pMark->GetImageSet()->GetID());
        EXPECT_GE(Changes(with, without).nCount, 15) << "mark " << pMark->GetID() << " of set " << nKind << " reads";
        // In each 2 x 2 block at the cell's corners, a pixel of the map.
        for (const CPt2i& block : {corner, CPt2i(corner.x + w - 2, corner.y), CPt2i(corner.x, corner.y + h - 2),
                                   CPt2i(corner.x + w - 2, corner.y + h - 2)}) {
            int nMap = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    nMap += At(with, block.x + dx, block.y + dy) == At(without, block.x + dx, block.y + dy);
            EXPECT_GE(nMap, 1) << "mark " << pMark->GetID() << " of set " << nKind << " covers the map at its corner ("
                               << block.x << ", " << block.y << ")";
        }
        seen.insert(nKind);
    }
    EXPECT_EQ(seen, kinds) << "a kind of mark missing from the start view";
}

// The capital the map starts on is the selected city: from the first frame its status area shows its figures
// with their captions, its ruler's portrait and its clan's flag, and 'a' manages its armies. A click on the open
// map leaves the plain frame, with nothing of the city it no longer shows, and no city for 'a'.
TEST_F(WorldScreenLookTest, TheCapitalsStatusShowsFromTheFirstFrameUntilAClickOnTheMap)
{
    ClearTheSky();
    StepFrames(1);
    const CCastle* pCapital = m_pMode->GetCampaignData()->m_CastleList.FindByID(m_pMode->GetSelectedCityId());
    ASSERT_NE(pCapital, nullptr);
    ASSERT_TRUE(pCapital->IsCapital());
    const auto shown = [&](int nId) {
        const CDDSprite* pSprite = Scene().GetSprite(nId);
        return pSprite && !pSprite->IsHidden();
    };
    for (int nId = 92054; nId <= 92075; ++nId) {
        EXPECT_TRUE(shown(nId)) << nId;
        if (nId >= 92065) {
            EXPECT_FALSE(m_pMode->GetSpriteLabelText(nId).empty()) << nId;
        }
    }
    EXPECT_NE(m_pMode->GetCityPortraitSpriteId(), -1);
    EXPECT_TRUE(shown(m_pMode->GetCityPortraitSpriteId())) << "the ruler's portrait";
    ASSERT_TRUE(shown(STATUS_CLAN_FLAG)) << "the clan's flag";
    const CNation* pClan = pCapital->GetNation();
    ASSERT_NE(pClan, nullptr);
    EXPECT_EQ(Scene().GetSprite(STATUS_CLAN_FLAG)->GetImageSet()->GetID(),
              STATUS_FLAG_SET_BASE + std::max(pClan->m_nFlagNumber, 0));
    EXPECT_GE(Scene().GetSprite(STATUS_CLAN_FLAG)->GetWidth(), 24) << "a flag that reads beside the figures";

    // 'a' raises the capital's army management and lowers it again.
    const auto key = [&](char c) { m_pMode->SpecificHandleMessage(nullptr, MSG_CHAR, static_cast<MSG_WPARAM>(c), 0); };
    const auto slide = [&](bool (CDDModeWrld::*done)() const) {
        for (int n = 0; n < 60 && !(m_pMode.get()->*done)(); ++n) StepFrames(1);
        ASSERT_TRUE((m_pMode.get()->*done)());
    };
    key('a');
    slide(&CDDModeWrld::IsArmyPanelActive);
    key('a');
    slide(&CDDModeWrld::IsNoPanelActive);

    const int nPortrait = m_pMode->GetCityPortraitSpriteId();
    const CPt2i grass(200, 200);   // open grass in the start view
    m_pMode->SpecificHandleMessage(nullptr, MSG_LBUTTONDOWN, 0, PLAT_MakePointParam(grass.x, grass.y));
    m_pMode->SpecificHandleMessage(nullptr, MSG_LBUTTONUP, 0, PLAT_MakePointParam(grass.x, grass.y));
    StepFrames(1);
    for (int nId : {92054, 92065, 92066, 92070, STATUS_CLAN_FLAG, nPortrait}) EXPECT_FALSE(shown(nId)) << nId;
    EXPECT_TRUE(shown(CDDModeWrld::STATUS_AREA_ID)) << "the frame stays";
    // No city is chosen any more: 'a' has no city's army to manage.
    key('a');
    StepFrames(2);
    EXPECT_FALSE(m_pMode->IsArmyPanelOpen()) << "'a' opened the army management of a city no longer chosen";
}

} // namespace
