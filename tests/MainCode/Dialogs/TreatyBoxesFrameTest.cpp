// The treaty boxes on the demo data as dialoghost shows them, each frame written for the end-to-end test to
// compare (BoxFrameFixture.h); the offer's texts read beside its speaker's portrait and talk bubble.
#include <memory>

#include "BoxFrameFixture.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Dialogs/DDDlgConfirmTreaty.h"
#include "MainCode/Dialogs/DDDlgTreaties.h"
#include "MainCode/Shell/FileDefs.h"
#include "Math/RandStream.h"

namespace {

using DrawnTexts::ExpectReadable;

// Campaign 1 of the demo master list.
class TreatyBoxesFrameTest : public CBoxFrameTest {
protected:
    void SetUp() override
    {
        CBoxFrameTest::SetUp();
        if (!m_bStarted) return;
        ASSERT_TRUE(m_campaigns.ReadFile(FILE_GetFileName(3738).c_str(), nullptr));
        m_pCampaign = m_campaigns.FindByID(1);
        ASSERT_NE(m_pCampaign, nullptr);
    }
    CNation* Clan(int nId) { return m_pCampaign->m_NationList.FindByID(nId); }
    // As `dialoghost treatyoffer`: clan 9's offer to the player's clan, brought by its prime minister.
    std::unique_ptr<CDDDialog> MakeOffer()
    {
        CNation* pOffering = Clan(9);
        return std::make_unique<CDDDlgConfirmTreaty>(
            pOffering->m_pPrimeMinister, pOffering, Clan(m_pCampaign->m_nPlayerNationID), m_pCampaign,
            CPt2i(213, 171), "images\\wrld\\wrld_dlg_bkgnd_treatyOfferWithoutBubble.bmp", CDDDlgConfirm::FILEID_YES,
            CDDDlgConfirm::FILEID_NO, CDDDlgConfirmTreaty::QUESTION_POS, CDDDlgConfirmTreaty::OK_POS,
            CDDDlgConfirmTreaty::CANCEL_POS, "LOCALTEXT_VRS_WRLD_MILITARY_TREATY_OFFER", false);
    }

    CCampaignDataList m_campaigns;
    CCampaignData* m_pCampaign = nullptr;
};

TEST_F(TreatyBoxesFrameTest, WritesTheTreatyOffer)
{
    Compose([this] { return MakeOffer(); }, "treatyoffer");
}

// The prime minister's portrait and talk bubble stand apart from the clans' names, labels and figures.
TEST_F(TreatyBoxesFrameTest, TheTreatyOfferReads)
{
    Compose([this] { return MakeOffer(); }, "treatyoffer-read");
    ExpectReadable(m_texts, "treatyoffer");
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
        "treaties");
}

} // namespace
