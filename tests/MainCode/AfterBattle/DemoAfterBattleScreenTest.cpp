// The after-battle screen on the demo data over the memory renderer: the pages behind their tabs, the drawn
// frame, command tree, unit pictures, captions and highlights, a reward star dropped on a general's portrait,
// the person sheet on a right click, and OK.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Engine/DDCmb.h"
#include "Engine/DDImageSet.h"
#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "Graphics/Image.h"
#include "MainCode/BattleSetup/DDModeAfbtVRS.h"
#include "MainCode/BattleSetup/EngagementData.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Dialogs/DDDlgPersonnelInfo.h"
#include "MainCode/Multiplayer/MultiSetupPlayerProfile.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/DebugPrint.h"
#include "MainCode/Shell/DDModeMission.h"
#include "MainCode/Shell/DemoGameHost.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/TextFit.h"
#include "Math/Rect.h"
#include "Platform/Cursor.h"
#include "MainCode/Units/BattleState.h"

namespace {

// The clan flags are pictures of two cells, normal and pressed.
constexpr int FLAG_PRESSED_CELL = 1;

class DemoAfterBattleScreenTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* pszData = std::getenv("TORVASK_DEMO_DATA");
        if (!pszData) GTEST_SKIP() << "TORVASK_DEMO_DATA names no demo data folder";
        m_host.Start(pszData, {24});
        AFBT_RegisterAfterBattleMode();
    }
    void TearDown() override { m_host.Stop(); }

    // A won battle of a local army of a commander and one follower against one hostile division; the
    // local score earns two stars.
    CDDModeAfbt* StartScreen(CPerson*& pFollower)
    {
        auto* pCampaign = new CCampaignData;
        CPerson* pCommander = pCampaign->CreateNewPerson(1);
        pFollower = pCampaign->CreateNewPerson(2);
        CPerson* pEnemy = pCampaign->CreateNewPerson(3);
        pEnemy->m_wstrName = u"Rowan";
        auto pResult = std::make_unique<CBattleResultInfo>();
        pResult->m_nEngagementKind = CEngagementData::KIND_MAIN_MENU;
        pResult->m_bVictory = true;
        pResult->m_pCampaign = pCampaign;
        pResult->m_nLocalCommanderID = 1;
        pResult->m_nEnemyCommanderIDs[0] = 3;
        pResult->m_LocalGenerals.Add(pCommander);
        pResult->m_LocalGenerals.Add(pFollower);
        pResult->m_EnemyGenerals[0].Add(pEnemy);
        pResult->m_nLocalDivGeneralIDs[0] = 1;
        pResult->m_nLocalDivGeneralIDs[1] = 2;
        pResult->m_nEnemyDivGeneralIDs[0][0] = 3;
        pResult->m_LocalDivs.push_back(0);
        pResult->m_LocalDivs.push_back(1);
        pResult->m_EnemyDivs[0].push_back(0);
        pResult->m_LocalResult.m_nScore = 12000;
        for (int n : {0, 1}) pResult->m_LocalResult.m_pDivisions[n] = std::make_unique<CDivisionBattleResults>();
        pResult->m_EnemyResults[0].m_pDivisions[0] = std::make_unique<CDivisionBattleResults>();
        if (GAME_InitMode(MODE_AFTER_BATTLE, std::make_unique<CModeTransition>(std::move(pResult))) != S_OK)
            return nullptr;
        return dynamic_cast<CDDModeAfbt*>(GAME_GetCurrentMode());
    }

    static void Click(CDDMode& mode, uint32_t nDown, uint32_t nUp, const CPt2i& at)
    {
        mode.HandleMessage(nullptr, MSG_MOUSEMOVE, 0, PLAT_MakePointParam(at.x, at.y));
        mode.HandleMessage(nullptr, nDown, 0, PLAT_MakePointParam(at.x, at.y));
        if (nUp) mode.HandleMessage(nullptr, nUp, 0, PLAT_MakePointParam(at.x, at.y));
    }

    static CPt2i Inside(const CDDSprite* pSprite) { return CPt2i(pSprite->GetX() + 5, pSprite->GetY() + 5); }

    // A won battle of a commander and two followers (the second one lost) against one hostile division;
    // the commander's division had two battalions: 12 killed, 3 missing and 25 back; 7 back.
    CDDModeAfbt* StartTreeScreen()
    {
        auto* pCampaign = new CCampaignData;
        auto pResult = std::make_unique<CBattleResultInfo>();
        pResult->m_nEngagementKind = CEngagementData::KIND_MAIN_MENU;
        pResult->m_bVictory = true;
        pResult->m_pCampaign = pCampaign;
        pResult->m_nLocalCommanderID = 1;
        pResult->m_nEnemyCommanderIDs[0] = 9;
        for (int n = 0; n < 3; ++n) {
            pResult->m_LocalGenerals.Add(pCampaign->CreateNewPerson(1 + n));
            pResult->m_nLocalDivGeneralIDs[n] = 1 + n;
            pResult->m_LocalDivs.push_back(n);
            pResult->m_LocalResult.m_pDivisions[n] = std::make_unique<CDivisionBattleResults>();
        }
        pResult->m_LocalResult.m_pDivisions[2]->m_bLeaderKilled = true;
        const int anUnits[2][4] = {{12, 3, 25, 1}, {0, 0, 7, 2}};
        for (int j = 0; j < 2; ++j) {
            auto pBattalion = std::make_unique<CBattleResults>();
            pBattalion->m_nDead = anUnits[j][0];
            pBattalion->m_nLost = anUnits[j][1];
            pBattalion->m_nReturned = anUnits[j][2];
            pBattalion->m_nUnitKind = anUnits[j][3];
            pResult->m_LocalResult.m_pDivisions[0]->m_pBattalions[j] = std::move(pBattalion);
        }
        pResult->m_EnemyGenerals[0].Add(pCampaign->CreateNewPerson(9));
        pResult->m_nEnemyDivGeneralIDs[0][0] = 9;
        pResult->m_EnemyDivs[0].push_back(0);
        pResult->m_EnemyResults[0].m_pDivisions[0] = std::make_unique<CDivisionBattleResults>();
        if (GAME_InitMode(MODE_AFTER_BATTLE, std::make_unique<CModeTransition>(std::move(pResult))) != S_OK)
            return nullptr;
        return dynamic_cast<CDDModeAfbt*>(GAME_GetCurrentMode());
    }

    static bool Shown(const CDDRenderObject* pObject) { return pObject && !pObject->IsHidden(); }

    // The CRC-32 of the frame drawn now.
    uint32_t FrameCrc() const
    {
        EXPECT_EQ(GAME_DrawScene(), S_OK);
        const CMyImage& frame = *m_host.Renderer().GetImageBuffer();
        return BATTLE_Crc32(0, frame.GetPixels(), size_t(frame.GetPitch()) * frame.GetHeight());
    }

    CDemoGameHost m_host;
};

} // namespace

TEST_F(DemoAfterBattleScreenTest, TabsShowOnePageAtATimeAndAGeneralsPortraitOrNameShowsHisDivision)
{
    CPerson* pFollower = nullptr;
    CDDModeAfbt* pMode = StartScreen(pFollower);
    ASSERT_NE(pMode, nullptr);
    CDDScene& scene = *pMode->GetScene();
    CDDSprite* pLocal = scene.GetSprite(CDDModeAfbt::PortraitID(CDDModeAfbt::PAGE_LOCAL, 1));
    CDDSprite* pEnemy = scene.GetSprite(CDDModeAfbt::PortraitID(CDDModeAfbt::PAGE_ENEMY, 0));
    ASSERT_TRUE(pLocal && pEnemy);
    EXPECT_FALSE(pLocal->IsHidden());
    EXPECT_TRUE(pEnemy->IsHidden());
    // No ally: its tab does not exist.
    EXPECT_EQ(scene.GetSprite(CDDModeAfbt::FIRST_TAB_ID + 1), nullptr);
    // The shown page's tab stays pressed through frame steps with the pointer elsewhere; the other's does not.
    const auto tabColumn = [&](int nPage) {
        return scene.GetSprite(CDDModeAfbt::FIRST_TAB_ID + nPage - CDDModeAfbt::PAGE_LOCAL)->GetCol();
    };
    pMode->HandleMessage(nullptr, MSG_MOUSEMOVE, 0, PLAT_MakePointParam(1000, 400));
    pMode->Action();
    EXPECT_EQ(tabColumn(CDDModeAfbt::PAGE_LOCAL), FLAG_PRESSED_CELL);
    EXPECT_EQ(tabColumn(CDDModeAfbt::PAGE_ENEMY), BUTTON_COLUMN_NORMAL);
    Click(*pMode, MSG_LBUTTONDOWN, MSG_LBUTTONUP, Inside(scene.GetSprite(CDDModeAfbt::FIRST_TAB_ID + 2)));
    EXPECT_EQ(pMode->GetCurrentPage(), CDDModeAfbt::PAGE_ENEMY);
    EXPECT_TRUE(pLocal->IsHidden());
    EXPECT_FALSE(pEnemy->IsHidden());
    pMode->HandleMessage(nullptr, MSG_MOUSEMOVE, 0, PLAT_MakePointParam(1000, 400));
    pMode->Action();
    EXPECT_EQ(tabColumn(CDDModeAfbt::PAGE_ENEMY), FLAG_PRESSED_CELL);
    EXPECT_EQ(tabColumn(CDDModeAfbt::PAGE_LOCAL), BUTTON_COLUMN_NORMAL);
    // Hovering a portrait of the page shows its division's detail, moving off hides it.
    pMode->HandleMessage(nullptr, MSG_MOUSEMOVE, 0, PLAT_MakePointParam(Inside(pEnemy).x, Inside(pEnemy).y));
    EXPECT_EQ(pMode->GetHoverDivision(CDDModeAfbt::PAGE_ENEMY), 0);
    pMode->HandleMessage(nullptr, MSG_MOUSEMOVE, 0, PLAT_MakePointParam(1000, 400));
    EXPECT_EQ(pMode->GetHoverDivision(CDDModeAfbt::PAGE_ENEMY), -1);
    // The name written under the portrait shows it as well.
    const CTextBlock* pName = pEnemy->GetLabel();
    ASSERT_TRUE(pName && pName->GetText() && *pName->GetText());
    const CPt2i onName(pEnemy->GetX() + pName->GetX() + 2, pEnemy->GetY() + pName->GetY() + 3);
    ASSERT_FALSE(pEnemy->ContainsPoint(onName, true));
    pMode->HandleMessage(nullptr, MSG_MOUSEMOVE, 0, PLAT_MakePointParam(onName.x, onName.y));
    EXPECT_EQ(pMode->GetHoverDivision(CDDModeAfbt::PAGE_ENEMY), 0);
}

// Building the screen shows the wait cursor; the cursor is the one it was once the screen stands.
TEST_F(DemoAfterBattleScreenTest, BuildingTheScreenShowsTheWaitCursor)
{
    static std::vector<int> s_cursors;
    s_cursors.clear();
    const int nBefore = m_host.Renderer().GetCursorName();
    ASSERT_NE(nBefore, PLAT_CURSOR_WAIT);
    PLAT_SetCursorHandler([](int nCursor, bool) { s_cursors.push_back(nCursor); });
    CPerson* pFollower = nullptr;
    const CDDModeAfbt* pMode = StartScreen(pFollower);
    PLAT_SetCursorHandler(nullptr);
    ASSERT_NE(pMode, nullptr);
    EXPECT_NE(std::find(s_cursors.begin(), s_cursors.end(), PLAT_CURSOR_WAIT), s_cursors.end());
    EXPECT_EQ(m_host.Renderer().GetCursorName(), nBefore);
}

TEST_F(DemoAfterBattleScreenTest, AStarDroppedOnAGeneralPromotesHimOnceAndOkLeadsOn)
{
    CPerson* pFollower = nullptr;
    CDDModeAfbt* pMode = StartScreen(pFollower);
    ASSERT_NE(pMode, nullptr);
    CDDScene& scene = *pMode->GetScene();
    EXPECT_EQ(pMode->GetRewardStars(), 2);
    CDDSprite* pStar = scene.GetSprite(CDDModeAfbt::FIRST_STAR_ID);
    ASSERT_NE(pStar, nullptr);
    ASSERT_NE(scene.GetSprite(CDDModeAfbt::FIRST_STAR_ID + 1), nullptr);
    EXPECT_EQ(scene.GetSprite(CDDModeAfbt::FIRST_STAR_ID + 2), nullptr);
    const CPt2i origin(pStar->GetX(), pStar->GetY());
    const CDDSprite* pPortrait = scene.GetSprite(CDDModeAfbt::PortraitID(CDDModeAfbt::PAGE_LOCAL, 1));
    ASSERT_NE(pPortrait, nullptr);
    const int nRank = pFollower->m_Reward.GetTitleRank();

    // Dropped beside every portrait: back where it was.
    Click(*pMode, MSG_LBUTTONDOWN, 0, Inside(pStar));
    Click(*pMode, MSG_LBUTTONUP, 0, CPt2i(1000, 600));
    EXPECT_EQ(CPt2i(pStar->GetX(), pStar->GetY()), origin);
    EXPECT_FALSE(pMode->IsDialogOpen());

    // On the follower: the question, and yes promotes him; the star is spent.
    Click(*pMode, MSG_LBUTTONDOWN, 0, Inside(pStar));
    Click(*pMode, MSG_LBUTTONUP, 0, Inside(pPortrait));
    auto* pQuestion = dynamic_cast<CDDDlgConfirm*>(pMode->GetDialog());
    ASSERT_NE(pQuestion, nullptr);
    pQuestion->m_bAnswerYes = 1;
    pMode->CloseDialog();
    EXPECT_EQ(pFollower->m_Reward.GetTitleRank(), nRank + 1);
    EXPECT_TRUE(pStar->IsHidden());

    // A right click on a portrait opens the person sheet.
    Click(*pMode, MSG_RBUTTONDOWN, MSG_RBUTTONUP, Inside(pPortrait));
    EXPECT_NE(dynamic_cast<CDDDlgPersonnelInfo*>(pMode->GetDialog()), nullptr);
    pMode->CloseDialog();

    Click(*pMode, MSG_LBUTTONDOWN, MSG_LBUTTONUP, Inside(scene.GetSprite(CDDModeAfbt::OK_BUTTON_ID)));
    EXPECT_TRUE(pMode->IsFinished());
    EXPECT_EQ(pMode->GetTransition()->GetNextMode(), MODE_MAIN_MENU);
}

TEST_F(DemoAfterBattleScreenTest, ThePageDrawsItsFrameTreeUnitsCaptionsAndHighlights)
{
    using VRS = CDDModeAfbtVRS;
    CDDModeAfbt* pMode = StartTreeScreen();
    ASSERT_NE(pMode, nullptr);
    CDDScene& scene = *pMode->GetScene();
    const int nLocal = CDDModeAfbt::PAGE_LOCAL;
    // The local page's frame is shown, the hostile page's hidden.
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(Shown(scene.GetSprite(VRS::FIRST_FRAME_LINE_ID + k))) << k;
        EXPECT_FALSE(Shown(scene.GetSprite(VRS::FIRST_FRAME_LINE_ID + 8 + k))) << k;
    }
    // The tree: the commander's line down; each follower's line up and the bar towards his neighbour only.
    struct SLine {
        int nPlace, k;
        bool bDrawn;
    };
    for (const SLine& line : {SLine{0, 0, true}, SLine{1, 0, true}, SLine{1, 1, false}, SLine{1, 2, true},
                              SLine{2, 0, true}, SLine{2, 1, true}, SLine{2, 2, false}})
        EXPECT_EQ(Shown(scene.GetSprite(VRS::FIRST_TREE_LINE_ID + line.nPlace * 4 + line.k)), line.bDrawn)
            << line.nPlace << "/" << line.k;
    // The armies' captions and the totals' labels from their text blocks; no ally, no caption of his.
    ASSERT_TRUE(Shown(scene.GetText(46)) && Shown(scene.GetText(48)));
    EXPECT_EQ(std::u16string(scene.GetText(46)->GetText()), u"Your army");
    EXPECT_EQ(std::u16string(scene.GetText(2)->GetText()), u"All units");
    EXPECT_EQ(std::u16string(scene.GetText(6)->GetText()), u"Score");
    EXPECT_EQ(scene.GetText(47), nullptr);
    // Without the debug switches their captions stay hidden.
    EXPECT_FALSE(Shown(scene.GetText(VRS::TEXT_WORLD_DEBUG)));
    EXPECT_FALSE(Shown(scene.GetText(VRS::TEXT_BATTLE_DEBUG)));

    // The frame line is drawn in its picture's colour.
    const uint32_t nFirstFrame = FrameCrc();
    const CMyImage& frame = *m_host.Renderer().GetImageBuffer();
    EXPECT_EQ(frame.GetPixelColour(300, 170) & 0xFFFFFF, 0xC0C0C0u);
    EXPECT_NE(frame.GetPixelColour(300, 160) & 0xFFFFFF, 0xC0C0C0u);
    // The whole first frame, pinned: a moved drawing changes it. With TORVASK_FRAME_OUT set it is written there
    // as afbt-tree.bmp, to be looked at.
    EXPECT_EQ(nFirstFrame, 0x2bc805c4u) << std::hex << nFirstFrame;
    if (const char* pszOut = std::getenv("TORVASK_FRAME_OUT")) {
        EXPECT_EQ(m_host.Renderer().SaveImageBuffer((std::string(pszOut) + "/afbt-tree.bmp").c_str()), S_OK);
    }

    // Hovering the commander: his highlight frame lights, his division's unit pictures show: four groups
    // of ten (all killed: the red cross; 2 killed and 3 missing: the black one; then two back) and seven
    // single horsemen.
    CDDSprite* pCommander = scene.GetSprite(CDDModeAfbt::PortraitID(nLocal, 0));
    ASSERT_NE(pCommander, nullptr);
    const int nFrameSide = VRS::FIRST_HIGHLIGHT_ID;
    EXPECT_FALSE(Shown(scene.GetSprite(nFrameSide)));
    pMode->HandleMessage(nullptr, MSG_MOUSEMOVE, 0, PLAT_MakePointParam(Inside(pCommander).x, Inside(pCommander).y));
    EXPECT_TRUE(Shown(scene.GetSprite(nFrameSide)));
    EXPECT_EQ(pMode->GetHoverDivision(nLocal), 0);
    const int anCross[4] = {1, 2, 0, 0};
    for (int k = 0; k < 4; ++k) {
        const int nID = VRS::UnitIconID(nLocal, 0, 0, k);
        EXPECT_TRUE(Shown(scene.GetSprite(nID))) << k;
        CDDSprite* pCross = scene.GetSprite(nID + 1);
        EXPECT_EQ(pCross != nullptr, anCross[k] != 0) << k;
    }
    EXPECT_EQ(scene.GetSprite(VRS::UnitIconID(nLocal, 0, 0, 4)), nullptr);
    for (int k = 0; k < 7; ++k) EXPECT_TRUE(Shown(scene.GetSprite(VRS::UnitIconID(nLocal, 0, 1, k)))) << k;
    EXPECT_EQ(scene.GetSprite(VRS::UnitIconID(nLocal, 0, 1, 7)), nullptr);
    EXPECT_NE(FrameCrc(), nFirstFrame);

    // Off the portrait: the highlight and the panel go, the portrait's own icons stay.
    pMode->HandleMessage(nullptr, MSG_MOUSEMOVE, 0, PLAT_MakePointParam(1000, 740));
    EXPECT_FALSE(Shown(scene.GetSprite(nFrameSide)));
    EXPECT_FALSE(Shown(scene.GetSprite(VRS::UnitIconID(nLocal, 0, 0, 0))));
    for (CDDSprite* pChild : pCommander->GetChildren()) {
        if (!pChild->GetKeepsOwnVisibility()) {
            EXPECT_TRUE(Shown(pChild)) << pChild->GetID();
        }
    }
    EXPECT_EQ(FrameCrc(), nFirstFrame);

    // The lost general's cross lights his portrait.
    CDDSprite* pCross = scene.GetSprite(CDDModeAfbt::FIRST_LOST_MARKER_ID + 2);
    ASSERT_TRUE(Shown(pCross));
    pMode->HandleMessage(nullptr, MSG_MOUSEMOVE, 0, PLAT_MakePointParam(pCross->GetX() + 2, pCross->GetY() + 40));
    EXPECT_EQ(pMode->GetHighlightID(), CDDModeAfbt::FIRST_LOST_MARKER_ID + 2);
    EXPECT_TRUE(Shown(scene.GetSprite(nFrameSide + (CDDModeAfbt::PortraitID(nLocal, 2) - CDDModeAfbt::FIRST_PORTRAIT_ID) * 4)));

    // The hostile page: its frame shows, the local one and the local highlight go.
    Click(*pMode, MSG_LBUTTONDOWN, MSG_LBUTTONUP, Inside(scene.GetSprite(CDDModeAfbt::FIRST_TAB_ID + 2)));
    EXPECT_FALSE(Shown(scene.GetSprite(VRS::FIRST_FRAME_LINE_ID)));
    EXPECT_TRUE(Shown(scene.GetSprite(VRS::FIRST_FRAME_LINE_ID + 8)));
    EXPECT_FALSE(Shown(scene.GetSprite(VRS::FIRST_TREE_LINE_ID)));
}

// The followers' table has its captions left of the first follower's figures; the commander's own figures
// have their labels left of them, clear of the army's totals.
TEST_F(DemoAfterBattleScreenTest, TheDivisionRowsFiguresAreCaptionedAndGoWithTheirPage)
{
    using VRS = CDDModeAfbtVRS;
    CDDModeAfbt* pMode = StartTreeScreen();
    ASSERT_NE(pMode, nullptr);
    CDDScene& scene = *pMode->GetScene();
    const int nLocal = CDDModeAfbt::PAGE_LOCAL;
    // Where a text is drawn: a right-aligned one ends at its width.
    const auto textRect = [&](CTextBlock& text) {
        const CSize2i size = GAME_GetTextSize(text, -1);
        const int x = text.GetAlignment() == TEXT_ALIGN_RIGHT ? text.GetX() + text.GetWidth() - size.width : text.GetX();
        return CRect(x, text.GetY(), x + size.width, text.GetY() + size.height);
    };
    // Score, flags taken, heads taken, the division's own units fallen or missing.
    const char16_t* const captions[4] = {u"Score", u"Flags", u"Heads", u"Fallen+Missing"};
    const struct {
        int n, nFirstCaption;
    } rows[2] = {{1, VRS::RowCaptionID(nLocal, 0)}, {0, VRS::CommanderCaptionID(nLocal, 0)}};
    for (const auto& row : rows) {
        const CTextBlock* pFirstFigure = scene.GetText(VRS::RowTextID(nLocal, row.n, 0));
        ASSERT_NE(pFirstFigure, nullptr);
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(testing::Message() << "division " << row.n << " line " << k);
            CTextBlock* pCaption = scene.GetText(row.nFirstCaption + k);
            ASSERT_TRUE(Shown(pCaption));
            EXPECT_EQ(std::u16string(pCaption->GetText()), captions[k]);
            const CTextBlock* pFigure = scene.GetText(VRS::RowTextID(nLocal, row.n, k));
            ASSERT_NE(pFigure, nullptr);
            EXPECT_EQ(pCaption->GetY(), pFigure->GetY());
            const CSize2i size = GAME_GetTextSize(*pCaption, -1);
            EXPECT_GT(size.width, 0);
            EXPECT_LE(size.width, pCaption->GetWidth());
            EXPECT_LT(pCaption->GetX() + pCaption->GetWidth(), pFirstFigure->GetX());
            EXPECT_EQ(pCaption->GetAlignment(), TEXT_ALIGN_RIGHT);
            for (int nTotal = 2; nTotal <= 11; ++nTotal) {
                if (CTextBlock* pTotal = scene.GetText(nTotal)) {
                    EXPECT_FALSE(textRect(*pCaption).IntersectsWith(textRect(*pTotal))) << "total " << nTotal;
                }
            }
        }
    }
    // Whose units the totals count: the army's own.
    EXPECT_EQ(std::u16string(scene.GetText(3)->GetText()), u"Fallen");
    // The hostile army has its commander alone: no table, no captions of one; its page hides the local ones.
    EXPECT_EQ(scene.GetText(VRS::RowCaptionID(CDDModeAfbt::PAGE_ENEMY, 0)), nullptr);
    Click(*pMode, MSG_LBUTTONDOWN, MSG_LBUTTONUP, Inside(scene.GetSprite(CDDModeAfbt::FIRST_TAB_ID + 2)));
    for (int k = 0; k < 4; ++k) {
        EXPECT_FALSE(Shown(scene.GetText(VRS::RowCaptionID(nLocal, k)))) << k;
        EXPECT_FALSE(Shown(scene.GetText(VRS::CommanderCaptionID(nLocal, k)))) << k;
    }
    EXPECT_TRUE(Shown(scene.GetText(VRS::CommanderCaptionID(CDDModeAfbt::PAGE_ENEMY, 0))));
}

TEST_F(DemoAfterBattleScreenTest, TheDebugCaptionsFollowTheirSwitches)
{
    for (int nSwitch : {GAME_DEBUG_PRINT_WORLD, GAME_DEBUG_PRINT_BATTLE}) {
        SCOPED_TRACE(nSwitch);
        GAME_SetDebugPrint(nSwitch, true);
        CPerson* pFollower = nullptr;
        CDDModeAfbt* pMode = StartScreen(pFollower);
        ASSERT_NE(pMode, nullptr);
        const CDDScene& scene = *pMode->GetScene();
        EXPECT_EQ(Shown(scene.GetText(CDDModeAfbtVRS::TEXT_WORLD_DEBUG)), nSwitch == GAME_DEBUG_PRINT_WORLD);
        EXPECT_EQ(Shown(scene.GetText(CDDModeAfbtVRS::TEXT_BATTLE_DEBUG)), nSwitch == GAME_DEBUG_PRINT_BATTLE);
        GAME_SetDebugPrint(nSwitch, false);
    }
}

// Nothing on the page overprints: the commander's figures clear his tree line and the page's frame, both
// totals columns stand wholly on the screen at one height, and the background's big word keeps off the
// place of the generals' rows.
TEST_F(DemoAfterBattleScreenTest, FiguresLinesAndTheBackgroundsWordDoNotOverprint)
{
    using VRS = CDDModeAfbtVRS;
    CDDModeAfbt* pMode = StartTreeScreen();
    ASSERT_NE(pMode, nullptr);
    CDDScene& scene = *pMode->GetScene();
    const auto textRect = [&](int nID) {
        CTextBlock* pText = scene.GetText(nID);
        EXPECT_NE(pText, nullptr) << nID;
        if (!pText) return CRect();
        const CSize2i size = GAME_GetTextSize(*pText, -1);
        return CRect(pText->GetX(), pText->GetY(), pText->GetX() + size.width, pText->GetY() + size.height);
    };
    std::vector<CRect> lines;
    for (int nID = VRS::FIRST_FRAME_LINE_ID; nID < VRS::FIRST_TREE_LINE_ID + 100; ++nID)
        if (const CDDSprite* pLine = scene.GetSprite(nID); Shown(pLine))
            lines.emplace_back(pLine->GetX(), pLine->GetY(), pLine->GetX() + pLine->GetWidth(),
                               pLine->GetY() + pLine->GetHeight());
    ASSERT_GT(lines.size(), 4u);
    for (int n = 0; n < 3; ++n)
        for (int k = 0; k < 4; ++k) {
            const CRect figure = textRect(VRS::RowTextID(CDDModeAfbt::PAGE_LOCAL, n, k));
            for (const CRect& line : lines)
                EXPECT_FALSE(figure.IntersectsWith(line)) << "division " << n << " figure " << k;
        }
    // The totals: labels 2 and 22 head the local and the hostile column.
    const CRect local = textRect(2), hostile = textRect(22);
    EXPECT_GE(hostile.top, 20);
    EXPECT_EQ(hostile.top, local.top);

    CMyImage background;
    ASSERT_TRUE(SUCCEEDED(background.LoadJpg(FILE_MapFileName(FILE_GetFileName(218)).c_str())));
    int nBright = 0;
    for (int y = 40; y < 400; ++y)
        for (int x = 60; x < 960; ++x) {
            const uint32_t c = background.GetPixelColour(x, y);
            if ((c & 0xFF) + (c >> 8 & 0xFF) + (c >> 16 & 0xFF) > 450) ++nBright;
        }
    EXPECT_EQ(nBright, 0) << "the victory picture's word lies where the generals stand";
}

// Every mark a general's portrait may carry (the grade badges, the title stars, the four family crests) and
// the reward star are drawn pictures: each cell holds more than a flat colour. The OK button and the flag tabs
// show one whole cell of their two-cell pictures.
TEST_F(DemoAfterBattleScreenTest, TheMarksAreDrawnPicturesAndTheButtonsShowAWholeCell)
{
    CPerson* pFollower = nullptr;
    CDDModeAfbt* pMode = StartScreen(pFollower);
    ASSERT_NE(pMode, nullptr);
    const CDDScene& scene = *pMode->GetScene();
    // The sets: reward star 530, grade badges 531, title stars 532, ruler, spouse, child and other relative 535
    // to 538.
    for (int nSet : {530, 531, 532, 535, 536, 537, 538}) {
        const CDDImageSet* pSet = scene.GetImageSet(nSet);
        ASSERT_TRUE(pSet && pSet->GetImage()) << nSet;
        const CMyImage& picture = *pSet->GetImage();
        const uint32_t nKey = picture.GetRawPixel(0, 0);
        const int w = pSet->GetCellWidth(), h = picture.GetHeight() / pSet->GetRows();
        for (int r = 0; r < pSet->GetRows(); ++r)
            for (int c = 0; c < pSet->GetColumns(); ++c) {
                std::set<uint32_t> colours;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        if (const uint32_t n = picture.GetRawPixel(c * w + x, r * h + y); n != nKey) colours.insert(n);
                EXPECT_GE(colours.size(), 3u) << "set " << nSet << " cell (" << c << ", " << r << ")";
            }
    }
    for (int nID : {CDDModeAfbt::OK_BUTTON_ID, CDDModeAfbt::FIRST_TAB_ID, CDDModeAfbt::FIRST_TAB_ID + 2}) {
        const CDDSprite* pButton = scene.GetSprite(nID);
        ASSERT_TRUE(pButton && pButton->GetImageSet()) << nID;
        EXPECT_EQ(pButton->GetWidth() * 2, pButton->GetImageSet()->GetImage()->GetWidth()) << nID;
    }
}

// A battle between two players reads its generals for the battle alone, outside the campaign: each tab shows
// the clan of its side's commander, and for a commander without a clan the clan the profile keeps for that side.
TEST_F(DemoAfterBattleScreenTest, ATwoPlayerBattlesTabsShowTheClansOfTheirSides)
{
    CCampaignDataList list;
    const std::set<int> wanted = {0};
    ASSERT_TRUE(list.ReadFile(CDDModeMission::MASTER_LIST_PATH, &wanted));
    ASSERT_NE(list.FindByID(0), nullptr);
    std::vector<const CNation*> clans;
    for (const CNation* pClan : list.FindByID(0)->m_NationList)
        if (pClan->m_nSecondBannerId > 0) clans.push_back(pClan);
    ASSERT_GE(clans.size(), 3u);
    CMultiSetupPlayerProfile profile;
    profile.m_nClan = clans[1]->m_nId;
    profile.m_OpponentClans.push_back(clans[2]->m_nId);
    ASSERT_TRUE(profile.Save());

    CPerson local(true), enemy(true);
    local.m_nId = 1;
    local.m_nNationId = clans[0]->m_nId;
    enemy.m_nId = 2;
    enemy.m_nNationId = -1;
    auto pResult = std::make_unique<CBattleResultInfo>();
    pResult->m_nEngagementKind = CEngagementData::KIND_MULTIPLAYER;
    pResult->m_bVictory = true;
    pResult->m_nLocalCommanderID = 1;
    pResult->m_nEnemyCommanderIDs[0] = 2;
    pResult->m_LocalGenerals.Add(&local);
    pResult->m_EnemyGenerals[0].Add(&enemy);
    pResult->m_nLocalDivGeneralIDs[0] = 1;
    pResult->m_nEnemyDivGeneralIDs[0][0] = 2;
    pResult->m_LocalDivs.push_back(0);
    pResult->m_EnemyDivs[0].push_back(0);
    pResult->m_LocalResult.m_pDivisions[0] = std::make_unique<CDivisionBattleResults>();
    pResult->m_EnemyResults[0].m_pDivisions[0] = std::make_unique<CDivisionBattleResults>();
    ASSERT_EQ(GAME_InitMode(MODE_AFTER_BATTLE, std::make_unique<CModeTransition>(std::move(pResult))), S_OK);
    auto* pMode = dynamic_cast<CDDModeAfbtVRS*>(GAME_GetCurrentMode());
    ASSERT_NE(pMode, nullptr);
    EXPECT_EQ(pMode->GetFlagNumber(CDDModeAfbt::PAGE_LOCAL), clans[0]->m_nSecondBannerId);
    EXPECT_EQ(pMode->GetFlagNumber(CDDModeAfbt::PAGE_ENEMY), clans[2]->m_nSecondBannerId);
}
