// Tests of a rising on the demo campaign's map: the rebellion check lets a governor in unrest rise, and
// his report is the next box the map shows.
#include <gtest/gtest.h>

#include <cstdint>

#include "DemoWorldModeFixture.h"
#include "Engine/DDBkgnd.h"
#include "Engine/DDDialog.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Dialogs/DlgRebellion.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "Math/RandStream.h"

namespace {

constexpr int RISING_BOX_CAMPAIGN = 1;

class WrldRebellionBoxTest : public CDemoWorldModeTest<RISING_BOX_CAMPAIGN> {
protected:
    // Everyone loyal but the governor of the first castle whose lord candidate governs it and rules no
    // clan: he is disloyal, unsteady and rash. Null when the campaign has no such castle.
    CCastle* StirUpOneGovernor()
    {
        CCampaignData& campaign = *m_pMode->GetCampaignData();
        for (CPerson* pPerson : campaign.m_PersonList) pPerson->m_nLoyalty = 100;
        for (CCastle* pCastle : campaign.m_CastleList) {
            CPerson* pLord = pCastle ? pCastle->ChooseBestGovernorCandidate() : nullptr;
            if (!pLord || pLord->IsRuler() || pLord->GetCastle() != pCastle || !pLord->CheckGovernorJob()) continue;
            pLord->m_nLoyalty = 10;
            pLord->m_nSteadiness = 50;
            pLord->m_nTrait5 = 10;
            m_pRebel = pLord;
            return pCastle;
        }
        return nullptr;
    }

    CPerson* m_pRebel = nullptr;
};

TEST_F(WrldRebellionBoxTest, AGovernorInUnrestRisesAndHisReportIsShownOnTheMap)
{
    CCastle* pCastle = StirUpOneGovernor();
    ASSERT_NE(pCastle, nullptr);
    const int nOldClan = pCastle->GetNationID();
    // A month without a rising changes nothing but the stream: the next seed is tried on the same map.
    bool bRose = false;
    for (uint32_t uSeed = 1; uSeed < 200 && !bRose; ++uSeed) {
        MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
        m_pMode->CheckForRebellions();
        bRose = m_pMode->GetRebellionCount() == 1;
    }
    ASSERT_TRUE(bRose);
    EXPECT_NE(pCastle->GetNationID(), nOldClan) << "the castle goes over with its governor";
    // Whatever the month queued before the rising is shown first; the rising's report then opens.
    const CDlgRebellion* pBox = nullptr;
    for (int n = 0; n < 20 && !pBox; ++n) {
        if (m_pMode->GetOpenDialog()) m_pMode->CloseOpenDialog();
        if (!m_pMode->ShowNextQueuedDialog()) break;
        pBox = dynamic_cast<const CDlgRebellion*>(m_pMode->GetOpenDialog());
    }
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->m_nRebelId, m_pRebel->m_nId);
    ASSERT_NE(pBox->GetBackground(), nullptr);
    EXPECT_GT(pBox->GetBackground()->GetWidth(), 0) << "its picture is read";
    EXPECT_EQ(pBox->m_ShownKeys.At(1001), pBox->m_strMessageKey);
    EXPECT_EQ(pBox->m_strCityName, pCastle->GetName().GetText());
    m_pMode->CloseOpenDialog();
    EXPECT_EQ(m_pMode->GetOpenDialog(), nullptr);
}

} // namespace
