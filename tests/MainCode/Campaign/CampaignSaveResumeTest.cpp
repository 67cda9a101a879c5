// Tests that a campaign saved between turns plays on as the one kept in memory: what the turn leaves
// behind must read back the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "CampaignFixture.h"
#include "MainCode/Persons/Person.h"
#include "NationFixture.h"
#include "System/File.h"
#include "System/Log.h"

namespace {
class CampaignSaveResumeTest : public CNationFixture {};

TEST_F(CampaignSaveResumeTest, AJointAttackSurvivesTheClanRecord)
{
    struct {
        int nPartner, nTarget;
        CDate date;
    } const cases[] = {{2, 3, CDate(1551, 6)}, {-1, -1, CDate()}, {-1, -1, CDate(1, 3)}};
    for (const auto& c : cases) {
        N(1).m_nJointPartnerId = c.nPartner;
        N(1).m_nJointTargetId = c.nTarget;
        N(1).m_JointTargetDate = c.date;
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
        EXPECT_EQ(read.m_JointTargetDate.GetYear(), c.date.GetYear()) << "the clan AI waits twelve months from it";
        EXPECT_EQ(read.m_JointTargetDate.GetMonth(), c.date.GetMonth());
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

namespace {
std::vector<int> Ids(const CPersonList& persons)
{
    std::vector<int> ids;
    for (const CPerson* p : persons) ids.push_back(p->m_nId);
    return ids;
}

std::vector<int> Ids(const CCastleList& castles)
{
    std::vector<int> ids;
    for (const CCastle* p : castles) ids.push_back(p->m_nId);
    return ids;
}

// The turn draws over a castle's residents and a clan's castles in their order and reads the clan's
// front-line and inner castles before it draws them anew, so a loaded campaign must list them as the saved
// one did. A listed id of a person living elsewhere or of nobody is passed over.
TEST(CampaignResumeOrderTest, ResidentsAndAClansCastleListsComeBackInTheirOrder)
{
    CCampaignData campaign(4);
    FillSmallCampaign(campaign);
    CCastle& castle = *campaign.m_CastleList.FindByID(2);
    CPerson* pGovernor = campaign.m_PersonList.FindById(31);
    CPerson* pGeneral = campaign.m_PersonList.FindById(32);
    CPerson* pElsewhere = campaign.m_PersonList.FindById(90);
    CPerson nobody(true);
    nobody.m_nId = 999;
    castle.m_Residents.Clear(false);
    for (CPerson* p : {pGeneral, pElsewhere, &nobody, pGovernor}) castle.m_Residents.Add(p);
    CNation& clan = *campaign.m_NationList.FindByID(3);
    clan.m_Castles.Clear(false);
    for (int nId : {2, 1}) clan.m_Castles.Add(campaign.m_CastleList.FindByID(nId));
    clan.m_FrontLineCastles.Add(campaign.m_CastleList.FindByID(2));
    clan.m_InnerCastles.Add(campaign.m_CastleList.FindByID(1));
    CFile out;
    out.OpenMemoryWrite();
    ASSERT_TRUE(campaign.Write(out));
    castle.m_Residents.Remove(&nobody, false);
    const std::vector<uint8_t> bytes = out.GetMemory();
    CFile in;
    in.OpenMemory(bytes.data(), bytes.size());
    CCampaignData read(0);
    ASSERT_TRUE(read.Read(in));
    EXPECT_EQ(Ids(read.m_CastleList.FindByID(2)->m_Residents), (std::vector<int>{32, 31}));
    EXPECT_EQ(Ids(read.m_CastleList.FindByID(3)->m_Residents), (std::vector<int>{90}));
    EXPECT_EQ(Ids(read.m_NationList.FindByID(3)->m_Castles), (std::vector<int>{2, 1}));
    EXPECT_EQ(Ids(read.m_NationList.FindByID(9)->m_Castles), (std::vector<int>{3, 4}));
    EXPECT_EQ(Ids(read.m_NationList.FindByID(3)->m_FrontLineCastles), (std::vector<int>{2}));
    EXPECT_EQ(Ids(read.m_NationList.FindByID(3)->m_InnerCastles), (std::vector<int>{1}));
}
} // namespace

namespace {
std::vector<std::string> s_resumeLogged;
void KeepResumeLogged(int, const char* pszLine) { s_resumeLogged.emplace_back(pszLine); }

std::vector<int> ArmyIds(const CWorldArmyList& armies)
{
    std::vector<int> ids;
    for (const CWorldArmy* p : armies) ids.push_back(p->m_nId);
    return ids;
}

// The turns of the other clans read a castle's hostile armies near and own armies coming before its owner's
// turn lists them anew: a loaded campaign links them again in their order. An army the record lists that
// the campaign lacks is dropped with a logged line, and the load goes on. The count of armies made is kept.
TEST(CampaignResumeOrderTest, ACastlesArmiesNearAndComingAndTheArmiesMadeComeBack)
{
    CCampaignData campaign(4);
    FillSmallCampaign(campaign);
    CWorldArmy* pArmy = campaign.m_ArmyList.GetFirst();
    ASSERT_NE(pArmy, nullptr);
    CWorldArmy stray;
    stray.m_nId = 77;
    CCastle& north = *campaign.m_CastleList.FindByID(2);
    north.m_ArmiesB.Add(&stray);
    north.m_ArmiesB.Add(pArmy);
    campaign.m_CastleList.FindByID(4)->m_ArmiesC.Add(pArmy);
    campaign.m_nArmiesMade = 6;
    CFile out;
    out.OpenMemoryWrite();
    ASSERT_TRUE(campaign.Write(out));
    north.m_ArmiesB.Remove(&stray);
    const std::vector<uint8_t> bytes = out.GetMemory();
    CFile in;
    in.OpenMemory(bytes.data(), bytes.size());
    CCampaignData read(0);
    s_resumeLogged.clear();
    LOG_SetProblemWatcher(KeepResumeLogged);
    const bool bRead = read.Read(in);
    LOG_SetProblemWatcher(nullptr);
    ASSERT_TRUE(bRead);
    EXPECT_EQ(std::count_if(s_resumeLogged.begin(), s_resumeLogged.end(),
                            [](const std::string& line) { return line.find("army 77 ") != std::string::npos; }),
              1);
    CWorldArmy* pRead = read.m_ArmyList.GetFirst();
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(ArmyIds(read.m_CastleList.FindByID(2)->m_ArmiesB), (std::vector<int>{pArmy->m_nId}));
    EXPECT_EQ(read.m_CastleList.FindByID(2)->m_ArmiesB.GetFirst(), pRead);
    EXPECT_EQ(read.m_CastleList.FindByID(4)->m_ArmiesC.GetFirst(), pRead);
    EXPECT_TRUE(read.m_CastleList.FindByID(4)->m_ArmiesB.empty());
    EXPECT_EQ(read.m_nArmiesMade, 6);
}
} // namespace
