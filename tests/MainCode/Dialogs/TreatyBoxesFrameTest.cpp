// The treaty boxes on the demo data as dialoghost shows them (a bare mode over a blank scene, the box its
// child), composed over the in-memory renderer and written as the screenshot the host saves; the end-to-end
// test compares the host's screenshots with them. Runs only when TORVASK_DEMO_DATA names a demo game folder
// and TORVASK_FRAME_OUT a folder for the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Engine/DDDialog.h"
#include "Engine/DDStaticScene.h"
#include "Engine/MemoryRenderer.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Dialogs/DDDlgConfirmTreaty.h"
#include "MainCode/Dialogs/DDDlgTreaties.h"
#include "MainCode/Shell/DDMode.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/ModeTransition.h"
#include "Math/IntList.h"
#include "Math/RandStream.h"
#include "Platform/MessageBox.h"
#include "Platform/MessageCodes.h"
#include "Platform/MessageQueue.h"
#include "Platform/PathResolver.h"
#include "Platform/TempFolder.h"

namespace {

constexpr int TREATY_FRAME_MODE = 99;

// dialoghost's bare mode: a blank scene and the dialog as its child.
class CTreatyFrameMode : public CDDMode {
public:
    explicit CTreatyFrameMode(std::unique_ptr<CDDDialog> pDialog) : m_pStart(std::move(pDialog))
    {
        SetModeID(TREATY_FRAME_MODE);
        SetEscapeAllowed(false);
    }
    ~CTreatyFrameMode() override { CTreatyFrameMode::Release(); }
    HRESULT Init() override
    {
        SetScene(std::make_unique<CDDStaticScene>());
        NewDialog(std::move(m_pStart));
        return S_OK;
    }
    void Release() override { ReleaseScene(); }

private:
    std::unique_ptr<CDDDialog> m_pStart;
};

class TreatyBoxesFrameTest : public testing::Test {
protected:
    static inline uint32_t s_nNow = 5000;
    static uint32_t Now() { return s_nNow; }

    void SetUp() override
    {
        const char* pszData = std::getenv("TORVASK_DEMO_DATA");
        const char* pszOut = std::getenv("TORVASK_FRAME_OUT");
        if (!pszData || !pszOut) GTEST_SKIP() << "TORVASK_DEMO_DATA and TORVASK_FRAME_OUT are not set";
        m_outFolder = pszOut;
        std::filesystem::copy(pszData, m_folder.Path(), std::filesystem::copy_options::recursive);
        m_folder.EnterFolder();
        m_bStarted = true;
        PLAT_ForgetFolders();
        PLAT_EnableMessageBoxes(false);
        CDDMode::SetClock(Now);
        CDDDialog::SetClock(Now);
        auto pRenderer = std::make_unique<CMemoryRenderer>();
        CIntList depths;
        for (int nDepth : {24, 32, 16}) depths.push_back(nDepth);
        ASSERT_TRUE(SUCCEEDED(pRenderer->Init(&depths, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, true)));
        m_pRenderer = pRenderer.get();
        GAME_SetRenderer(std::move(pRenderer));
        GAME_LoadFontFileNames();
        ASSERT_TRUE(m_campaigns.ReadFile(FILE_GetFileName(3738).c_str(), nullptr));
        m_pCampaign = m_campaigns.FindByID(1);
        ASSERT_NE(m_pCampaign, nullptr);
    }
    void TearDown() override
    {
        if (!m_bStarted) return;
        GAME_Release();
        PLAT_ClearMessages();
        CDDMode::SetClock(nullptr);
        CDDDialog::SetClock(nullptr);
        m_folder.LeaveFolder();
    }
    // Starts the bare mode with the dialog made once the game's texts are loaded, lets it rest with the
    // pointer where the end-to-end test leaves it, and writes the frame.
    void Compose(const std::function<std::unique_ptr<CDDDialog>()>& make, const char* pszName)
    {
        GAME_RegisterMode(TREATY_FRAME_MODE, [&](std::unique_ptr<CModeTransition>) -> std::unique_ptr<CDDMode> {
            return std::make_unique<CTreatyFrameMode>(make());
        });
        ASSERT_EQ(GAME_Init(std::make_unique<CModeTransition>(), TREATY_FRAME_MODE), S_OK);
        GAME_WindowProc(nullptr, MSG_MOUSEMOVE, 0, PLAT_MakePointParam(900, 80));
        for (int i = 0; i < 3; ++i) {
            s_nNow += 400;
            ASSERT_EQ(GAME_Action(), S_OK);
            ASSERT_EQ(GAME_DrawScene(), S_OK);
        }
        const std::string path = m_outFolder + "/" + pszName;
        ASSERT_EQ(m_pRenderer->SaveImageBuffer(path.c_str()), S_OK) << path;
    }
    CNation* Clan(int nId) { return m_pCampaign->m_NationList.FindByID(nId); }

    CTempFolder m_folder;
    CMemoryRenderer* m_pRenderer = nullptr;
    bool m_bStarted = false;
    std::string m_outFolder;
    CCampaignDataList m_campaigns;
    CCampaignData* m_pCampaign = nullptr;
};

// As `dialoghost treatyoffer`: clan 9's offer to the player's clan, brought by its prime minister.
TEST_F(TreatyBoxesFrameTest, WritesTheTreatyOffer)
{
    Compose(
        [this] {
            CNation* pOffering = Clan(9);
            return std::make_unique<CDDDlgConfirmTreaty>(
                pOffering->m_pPrimeMinister, pOffering, Clan(m_pCampaign->m_nPlayerNationID), m_pCampaign,
                CPt2i(213, 171), "images\\wrld\\wrld_dlg_bkgnd_treatyOfferWithoutBubble.bmp",
                CDDDlgConfirm::FILEID_YES, CDDDlgConfirm::FILEID_NO, CDDDlgConfirmTreaty::QUESTION_POS,
                CDDDlgConfirmTreaty::OK_POS, CDDDlgConfirmTreaty::CANCEL_POS,
                "LOCALTEXT_VRS_WRLD_MILITARY_TREATY_OFFER", false);
        },
        "treatyoffer.bmp");
}

// As `dialoghost treaties other=23`: the player's negotiation with the clan at war with him one way.
TEST_F(TreatyBoxesFrameTest, WritesTheTreatiesOptions)
{
    Compose(
        [this] {
            CNation* pPlayer = Clan(m_pCampaign->m_nPlayerNationID);
            MATH_SeedRandom(RAND_STREAM_MAIN, 1);
            CPerson* pRuler = pPlayer->m_pRuler;
            return std::make_unique<CDDDlgTreaties>(pPlayer, Clan(23), pRuler, m_pCampaign, nullptr, true, true,
                                                    CPt2i(-1, -1));
        },
        "treaties.bmp");
}

} // namespace
