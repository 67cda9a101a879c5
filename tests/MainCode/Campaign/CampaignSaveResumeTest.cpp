// Tests that a campaign saved between turns plays on as the one kept in memory: what the turn leaves
// behind must read back the same.
#include <gtest/gtest.h>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "NationFixture.h"
#include "System/File.h"

namespace {
class CampaignSaveResumeTest : public CNationFixture {};

TEST_F(CampaignSaveResumeTest, AJointAttackSurvivesTheClanRecord)
{
    struct {
        int nPartner, nTarget;
    } const cases[] = {{2, 3}, {-1, -1}};
    for (const auto& c : cases) {
        N(1).m_nJointPartnerId = c.nPartner;
        N(1).m_nJointTargetId = c.nTarget;
        CFile out;
        out.OpenMemoryWrite();
        ASSERT_TRUE(N(1).Write(out));
        const std::vector<uint8_t> bytes = out.GetMemory();
        CFile in;
        in.OpenMemory(bytes.data(), bytes.size());
        CNation read;
        ASSERT_TRUE(read.Read(in));
        EXPECT_EQ(read.m_nJointPartnerId, c.nPartner);
        EXPECT_EQ(read.m_nJointTargetId, c.nTarget);
    }
}

TEST_F(CampaignSaveResumeTest, AProjectFinishedLateIsBuiltAtOneHundredAsAfterALoad)
{
    CCastle& castle = CastleOf(1);
    CCastleImprovement& project = castle.m_aImprovements[3];
    project.m_bUnderConstruction = true;
    project.m_StartMonth = CDate(1549, 0);
    project.m_nBuildMonths = 6;
    castle.UpdateConstruction();
    EXPECT_EQ(project.m_nProgress, 100) << "twelve months of six";
    EXPECT_FALSE(project.m_bUnderConstruction);
    EXPECT_EQ(castle.m_Resource.m_nImprovementDone3, 1);
}
} // namespace
