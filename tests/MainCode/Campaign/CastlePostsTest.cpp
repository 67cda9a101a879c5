// Tests of castle posts and moves: persons sent with their families, ninja newcomers, governors kept
// in place, a taken castle's residents and what spies tell a clan.
#include <gtest/gtest.h>

#include <string>

#include "CampaignTestData.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Job.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/NameListFolder.h"
#include "MainCode/Persons/Person.h"
#include "Math/RandStream.h"

namespace {
// Stands for "no target point": the journey is then reckoned from the position of the castle being
// left, and a person already at the target makes none.
const CPt2i NO_POINT(-1000, -1000);

// Clan 4 with its capital (castle 1) and castle 2; clan 6 with its capital (castle 3). No travel
// tables, so every journey takes the days of an unreachable cell.
class CastlePostsTest : public CCampaignTempDir {
protected:
    void SetUp() override
    {
        CCampaignTempDir::SetUp();
        MATH_SeedRandom(RAND_STREAM_MAIN, 11);
        m_Data.m_CampaignMonth = CDate(1550, 6);
        // The clans must exist before the castles, since the loop below looks each one up by its
        // id.
        for (int nClan : {4, 6}) m_Data.CreateNewNation(nClan);
        for (auto [nId, nClan] : {std::pair{1, 4}, {2, 4}, {3, 6}}) {
            auto* pCastle = new CCastle();
            pCastle->m_nId = nId;
            pCastle->m_nCastleType = 1;
            pCastle->m_Position = CPt2i(300 * nId, 300);
            pCastle->m_pCampaign = &m_Data;
            // Castle and clan are linked in both directions, and the clan is stored both as
            // pointer and as id. The three must agree, because persons take their clan from
            // GetNationID while the tests search the clan's side as well.
            pCastle->m_pNation = m_Data.m_NationList.FindByID(nClan);
            pCastle->m_nNationId = nClan;
            pCastle->m_pNation->m_Castles.Add(pCastle);
            m_Data.m_CastleList.Add(pCastle);
        }
        m_Data.m_NationList.FindByID(4)->m_nCapitalId = 1;
        m_Data.m_NationList.FindByID(6)->m_nCapitalId = 3;
    }

    CCastle* Castle(int nId) { return m_Data.m_CastleList.FindByID(nId); }
    CNation* Clan(int nId) { return m_Data.m_NationList.FindByID(nId); }

    // Everyone is born in 1520, so aged 30 in the campaign year 1550, unless a test changes it.
    // Only generals join a second list; for a governor or ruler the test must set the castle's or
    // clan's pointer itself.
    CPerson* Person(int nId, CCastle* pCastle, int nJob, bool bMale = true)
    {
        CPerson* p = m_Data.CreateNewPerson(nId);
        p->m_nJob = nJob;
        p->m_bMale = bMale ? 1 : 0;
        p->m_nBirthYear = 1520;
        p->m_nNationId = pCastle->GetNationID();
        p->m_pCastle = pCastle;
        p->m_nBaseCastleId = pCastle->m_nId;
        // No journey is under way at the start, so any days found later come from the call being
        // tested.
        p->m_nInactiveState = 0;
        p->m_nSatisfaction = 50;
        pCastle->m_Residents.Add(p);
        if (nJob == JOB_GENERAL) pCastle->m_Generals.Add(p);
        return p;
    }

    // Puts the new job at the front of the ninja's list, ahead of older ones, and returns it so
    // that a test can still change its mission type.
    CJob* SpyJob(CPerson* pNinja, int nTarget, uint32_t nResult, CDate date)
    {
        pNinja->m_nNinjaSpeciality = 0x2000;
        CJob* pJob = m_Data.CreateNewJob(pNinja, static_cast<int>(NINJA_ACTION_CASTLE_SPY), nTarget, -1);
        pJob->m_dwResultType = nResult;
        pJob->m_Date = date;
        pNinja->m_Jobs.PushFront(pJob);
        return pJob;
    }

    // Asks the castle for the days instead of writing a number down, so the expectations don't
    // depend on the travel time of an unreachable cell.
    int Days(CCastle* pTo, const CPt2i& from) { return pTo->GetTravelDays(pTo, from); }

    CCampaignData m_Data;
};
} // namespace

TEST_F(CastlePostsTest, APersonSentAwayTravelsAndJoinsTheTargetClanAsAGeneral)
{
    CPerson* pGeneral = Person(40, Castle(2), JOB_GENERAL);
    CPerson* pKin = Person(41, Castle(2), JOB_HOUSEHOLD, false);
    CPerson* pDead = Person(42, Castle(2), JOB_GENERAL);
    // He is a general in the same castle as the first person, so being dead is what keeps him from
    // moving.
    pDead->m_bAlive = 0;
    Castle(2)->SendPersonTo(pGeneral, Castle(3), NO_POINT, false);
    Castle(2)->SendPersonTo(pKin, Castle(3), NO_POINT, false);
    Castle(2)->SendPersonTo(pDead, Castle(3), NO_POINT, false);
    for (CPerson* p : {pGeneral, pKin}) {
        EXPECT_EQ(p->m_nBaseCastleId, 3);
        EXPECT_EQ(p->m_nNationId, 6);
        // The stay in the old castle is remembered as the origin, while home castle and clan
        // already change on departure, before the days of travel have passed.
        EXPECT_EQ(p->m_nOriginCastleId, 2);
        EXPECT_EQ(p->m_nInactiveState, Days(Castle(3), Castle(2)->GetPosition()));
        EXPECT_TRUE(Castle(3)->m_Residents.Contains(p));
        EXPECT_FALSE(Castle(2)->m_Residents.Contains(p));
    }
    EXPECT_EQ(pGeneral->m_nJob, JOB_GENERAL);
    EXPECT_EQ(pKin->m_nJob, JOB_HOUSEHOLD) << "a family member keeps job 128";
    EXPECT_EQ(pDead->m_nBaseCastleId, 2) << "the dead are not moved";

    // The days of the first journey are cleared, as otherwise the 0 expected after the next call
    // could not be told from days left over.
    pGeneral->m_nInactiveState = 0;
    Castle(3)->SendPersonTo(pGeneral, Castle(3), NO_POINT, false);
    EXPECT_EQ(pGeneral->m_nInactiveState, 0) << "already there: no journey";
    // Sender and target are the same castle here, so the point alone causes the journey, and the
    // days are counted from it rather than from the castle.
    const CPt2i point(50, 60);
    Castle(3)->SendPersonTo(pGeneral, Castle(3), point, false);
    EXPECT_EQ(pGeneral->m_nInactiveState, Days(Castle(3), point)) << "a target point means a journey";
}

TEST_F(CastlePostsTest, AGovernorSentToAnotherClanArrivesAsGeneral)
{
    CPerson* pGovernor = Person(40, Castle(2), JOB_GOVERNOR);
    // Person sets only the job, so the post itself is filled here. The move must then clear this
    // pointer as well as change the job, or castle 2 would keep a governor who lives elsewhere.
    Castle(2)->m_pGovernor = pGovernor;
    Castle(2)->SendPersonTo(pGovernor, Castle(3), NO_POINT, false);
    EXPECT_EQ(pGovernor->m_nJob, JOB_GENERAL);
    EXPECT_EQ(Castle(2)->GetGovernor(), nullptr);
    EXPECT_TRUE(Castle(3)->m_Generals.Contains(pGovernor));
}

TEST_F(CastlePostsTest, ANinjaBackFromThisMonthsSpyMissionArrivesTwelveDaysLater)
{
    // The second and third case each change one condition of the first, the month or the kind of
    // mission. The 12 extra days need both to hold.
    const struct {
        CDate date;
        uint32_t nMission;
        int nExtra;
    } cases[] = {{CDate(1550, 6), NINJA_ACTION_CASTLE_SPY, 12},
                 {CDate(1550, 5), NINJA_ACTION_CASTLE_SPY, 0},
                 {CDate(1550, 6), NINJA_ACTION_CASTLE_DAMAGE, 0}};
    int nId = 50;
    for (const auto& c : cases) {
        // Each case uses a new ninja, numbered from 50, so that a job from an earlier case cannot
        // add days to a later one.
        CPerson* pNinja = Person(nId++, Castle(1), JOB_NINJA);
        // The job is created as a spy mission and its type is then overwritten, which turns the
        // third case into a different mission with the same date and result.
        SpyJob(pNinja, 3, JOB_RESULTS_SUCCESS, c.date)->m_dwMissionType = c.nMission;
        Castle(1)->SendPersonTo(pNinja, Castle(2), NO_POINT, false);
        EXPECT_EQ(pNinja->m_nInactiveState, Days(Castle(2), Castle(1)->GetPosition()) + c.nExtra)
            << c.date.GetMonth() << " " << c.nMission;
    }
}

TEST_F(CastlePostsTest, WifeAndChildrenFollowAndTheRulersWifeGivesUpHerPosts)
{
    CPerson* pRuler = Person(10, Castle(1), JOB_RULER);
    Clan(4)->m_pRuler = pRuler;
    CPerson* pWife = Person(11, Castle(2), JOB_GENERAL, false);
    // The marriage is entered on both sides, her spouse id here and his below.
    pWife->m_nSpouseId = 10;
    pRuler->m_nSpouseId = 11;
    CPerson* pChild = Person(12, Castle(1), JOB_HOUSEHOLD);
    // Born in 1545, the child is 5 in the campaign year. The grown son keeps 1520, so the two sons
    // of the same father differ in age and in job.
    pChild->m_nBirthYear = 1545;
    pChild->m_nFatherId = 10;
    CPerson* pGrownSon = Person(13, Castle(1), JOB_GENERAL);
    pGrownSon->m_nFatherId = 10;
    // The wife already lives in the target castle, so this first move tests the loss of her post
    // without a journey of her own.
    Castle(1)->SendPersonTo(pRuler, Castle(2), NO_POINT, false);
    EXPECT_EQ(pWife->m_nJob, JOB_HOUSEHOLD) << "the ruler's wife gives up her post";
    EXPECT_FALSE(Castle(2)->m_Generals.Contains(pWife));
    EXPECT_EQ(pRuler->m_nBaseCastleId, 2);
    EXPECT_EQ(pChild->m_nBaseCastleId, 2) << "a child follows";
    EXPECT_EQ(pChild->m_nJob, JOB_HOUSEHOLD);
    EXPECT_EQ(pGrownSon->m_nBaseCastleId, 1) << "an adult son stays";

    // On the way back she is in the household and lives where he departs, so now she travels with
    // him.
    Castle(2)->SendPersonTo(pRuler, Castle(1), NO_POINT, false);
    EXPECT_EQ(pWife->m_nBaseCastleId, 1) << "a household wife follows her husband";
    EXPECT_EQ(pWife->m_nJob, JOB_HOUSEHOLD);
    EXPECT_EQ(pChild->m_nBaseCastleId, 1);
}

TEST_F(CastlePostsTest, SpiesReportForTwelveMonthsAndOnlyAfterSuccess)
{
    CPerson* pNinja = Person(60, Castle(3), JOB_NINJA);
    EXPECT_TRUE(Castle(2)->IsKnownToNation(Clan(4))) << "its own clan";
    EXPECT_FALSE(Castle(2)->IsKnownToNation(Clan(6)));
    // The failed job comes first, so that the successes added later are what turns the answer to
    // true.
    SpyJob(pNinja, 2, JOB_RESULTS_FAILURE, CDate(1550, 6));
    EXPECT_FALSE(Castle(2)->HasSpyFromNation(Clan(6))) << "a failed spy job never counts";
    // June to June is exactly 12 months by the month numbers used here, which still counts, and a
    // spy who succeeded but was caught counts as well.
    SpyJob(pNinja, 2, JOB_RESULTS_SUCCESS_CAUGHT, CDate(1549, 6));
    EXPECT_TRUE(Castle(2)->HasSpyFromNation(Clan(6))) << "12 months ago";
    EXPECT_TRUE(Castle(2)->IsKnownToNation(Clan(6)));
    EXPECT_FALSE(Castle(1)->HasSpyFromNation(Clan(6))) << "another castle";
    // Moving the calendar on by one month ages the same job from 12 to 13 months, with no new job
    // needed.
    m_Data.m_CampaignMonth = CDate(1550, 7);
    EXPECT_FALSE(Castle(2)->HasSpyFromNation(Clan(6))) << "13 months ago";
    // The spy's report has just run out, so the treaty is the one thing that changes the answer
    // back to true. It is entered on the owner's side.
    Clan(4)->m_MilitaryTreaties.Insert(6);
    EXPECT_TRUE(Castle(2)->IsKnownToNation(Clan(6))) << "the owner's military ally";
}

TEST_F(CastlePostsTest, ACastleWithoutGovernorGetsItsBestCandidate)
{
    CPerson* pGeneral = Person(40, Castle(2), JOB_GENERAL);
    Castle(1)->EnsureGovernor();
    EXPECT_EQ(Castle(1)->GetGovernor(), nullptr) << "the capital has none";
    // The general is the sole resident of castle 2 and its post is empty, so he is chosen. Job and
    // governor pointer must change together.
    Castle(2)->EnsureGovernor();
    EXPECT_EQ(Castle(2)->GetGovernor(), pGeneral);
    EXPECT_EQ(pGeneral->m_nJob, JOB_GOVERNOR);
    EXPECT_EQ(pGeneral->m_nBaseCastleId, 2) << "he lives there already";
}

TEST_F(CastlePostsTest, EveryChangeOfGovernorCostsTheCastleFiveLoyalty)
{
    CPerson* pGeneral = Person(40, Castle(2), JOB_GENERAL);
    Castle(2)->m_nLoyalty = 50;
    // The return value tells whether the post changed hands: 1 with loyalty going from 50 to 45, 0
    // when nothing happens.
    EXPECT_EQ(Castle(2)->AppointGovernor(pGeneral, JOB_GENERAL, JOB_GENERAL, Castle(2)), 1);
    EXPECT_EQ(Castle(2)->m_nLoyalty, 45);
    EXPECT_EQ(Castle(2)->AppointGovernor(pGeneral, JOB_GOVERNOR, JOB_GENERAL, Castle(2)), 0);
    EXPECT_EQ(Castle(2)->m_nLoyalty, 45) << "the same governor again changes nothing";
    // 3 less 5 would be -2, so this start value shows that loyalty is held at 0. A null person
    // empties the post.
    Castle(2)->m_nLoyalty = 3;
    EXPECT_EQ(Castle(2)->AppointGovernor(nullptr, 0, JOB_GENERAL, Castle(2)), 1);
    EXPECT_EQ(Castle(2)->GetGovernor(), nullptr);
    EXPECT_EQ(Castle(2)->m_nLoyalty, 0) << "emptying the post costs as much, down to 0";
}

TEST_F(CastlePostsTest, ATakenCastlesOfficialsLoseMoreSatisfactionAndItsRulerGovernsIt)
{
    CPerson* pRuler = Person(10, Castle(1), JOB_RULER);
    Clan(4)->m_pRuler = pRuler;
    CPerson* pGovernor = Person(40, Castle(2), JOB_GOVERNOR);
    Castle(2)->m_pGovernor = pGovernor;
    CPerson* pGeneral = Person(41, Castle(2), JOB_GENERAL);
    // Everyone starts at satisfaction 50: the governor loses 10 and ends at 40, the general loses
    // 5 and ends at 45.
    Castle(2)->SpareResidents();
    EXPECT_EQ(pGovernor->m_nSatisfaction, 40);
    EXPECT_EQ(pGeneral->m_nSatisfaction, 45);
    // The ruler counts among the officials here and loses 10 like a governor, not 5 like a
    // general.
    Castle(1)->SpareResidents();
    EXPECT_EQ(pRuler->m_nSatisfaction, 40);
    EXPECT_EQ(Clan(4)->GetCapital(), Castle(1));
}

TEST_F(CastlePostsTest, NinjaVisitorsAreTrainedNewcomersAndNinjasOnlyByChanceAtTheCapital)
{
    CNameListFolder names;
    for (int nId : {1, 2}) Castle(nId)->m_nRegion = 53; // the japanese list
    // The count is taken before the first visitor, so the later check shows that creating him drew
    // random numbers.
    const int nDraws = MATH_GetRandomDrawCount();
    CPerson* pVisitor = Castle(2)->CreateNinjaVisitor(100, "data\\cmn", "");
    // An assertion that ends the test is needed because the pointer is dereferenced right after
    // it.
    ASSERT_NE(pVisitor, nullptr);
    EXPECT_EQ(pVisitor->m_nJob, JOB_UNAFFILIATED) << "only the capital may take a ninja";
    EXPECT_EQ(pVisitor->m_nNinjaSpeciality, 0x2000);
    // The skill is checked as a range from 65 to 90, both ends included, rather than as one value.
    EXPECT_GE(pVisitor->m_nCombatSkill, 65);
    EXPECT_LE(pVisitor->m_nCombatSkill, 90);
    EXPECT_EQ(pVisitor->m_nBaseCastleId, 2);
    EXPECT_EQ(pVisitor->m_nNationId, 4);
    EXPECT_TRUE(Castle(2)->m_Residents.Contains(pVisitor));
    EXPECT_GT(MATH_GetRandomDrawCount(), nDraws);
    // The name lists lie in the data folder, the portraits below the game's folder, where they are drawn from.
    EXPECT_EQ(std::string(pVisitor->m_szPortraitFile).rfind("images\\cmn\\portraits\\", 0), 0u)
        << pVisitor->m_szPortraitFile;

    CPerson* pNinja = Castle(1)->CreateNinjaVisitor(100, "data\\cmn", "");
    ASSERT_NE(pNinja, nullptr);
    EXPECT_EQ(pNinja->m_nJob, JOB_UNAFFILIATED) << "he leaves service after the draw";
}
