// The after-battle screen on the demo data over the memory renderer: the pages behind their tabs, a reward
// star dropped on a general's portrait, the person sheet on a right click, and OK.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "MainCode/BattleSetup/DDModeAfbtVRS.h"
#include "MainCode/BattleSetup/EngagementData.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Dialogs/DDDlgPersonnelInfo.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/DemoGameHost.h"

namespace {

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

    CDemoGameHost m_host;
};

} // namespace

TEST_F(DemoAfterBattleScreenTest, TabsShowOnePageAtATime)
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
    Click(*pMode, MSG_LBUTTONDOWN, MSG_LBUTTONUP, Inside(scene.GetSprite(CDDModeAfbt::FIRST_TAB_ID + 2)));
    EXPECT_EQ(pMode->GetCurrentPage(), CDDModeAfbt::PAGE_ENEMY);
    EXPECT_TRUE(pLocal->IsHidden());
    EXPECT_FALSE(pEnemy->IsHidden());
    // Hovering a portrait of the page shows its division's detail, moving off hides it.
    pMode->HandleMessage(nullptr, MSG_MOUSEMOVE, 0, PLAT_MakePointParam(Inside(pEnemy).x, Inside(pEnemy).y));
    EXPECT_EQ(pMode->GetHoverDivision(CDDModeAfbt::PAGE_ENEMY), 0);
    pMode->HandleMessage(nullptr, MSG_MOUSEMOVE, 0, PLAT_MakePointParam(1000, 400));
    EXPECT_EQ(pMode->GetHoverDivision(CDDModeAfbt::PAGE_ENEMY), -1);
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
