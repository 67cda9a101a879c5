// Tests of the computer's ninja mission planning: squad size, missions, targets, gold and draws.
#include <gtest/gtest.h>

#include <set>

#include "MainCode/Campaign/Job.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "Math/RandStream.h"
#include "NationFixture.h"

// Clan 1 plans against clan 2, whose capital is castle 2 and who holds castle 5 with a governor, a
// home army there, and an army of clan 1 at castle 5's gates.
class CNinjaPlanningTest : public CNationFixture {
protected:
    void SetUp() override
    {
        CNationFixture::SetUp();
        // Clan 6 is neither the planner nor the target, so missions run between two computer clans
        // until a test makes clan 2 the player.
        m_Data.m_nPlayerNationID = 6;
        m_pOther = AddCastle(2, 5, CPt2i(525, 225), 1000);
        AddRuler(1, 10);
        AddRuler(2, 20);
        m_pOther->m_pGovernor = AddPerson(2, *m_pOther, 21, JOB_GOVERNOR);
        m_pTargetArmy = AddArmy(*m_pOther, AddPerson(2, *m_pOther, 22, JOB_GENERAL));
        CWorldArmy* pOwn = AddArmy(CastleOf(1), AddPerson(1, CastleOf(1), 11, JOB_GENERAL));
        m_pOther->m_ArmiesB.Add(pOwn);
        N(1).m_Assessment.m_nFirstWarTarget = 2;
        CastleOf(1).m_Resource.m_nGold = 5000;
    }

    CPerson* AddPerson(int nClan, CCastle& castle, int nId, int nJob)
    {
        CPerson* p = AddResident(nClan, castle, nId, nJob);
        p->m_nSoldiers = 80;
        p->m_nUnitType = 1;
        return p;
    }
    void AddNinjas(int nCount)
    {
        for (int i = 0; i < nCount; ++i) {
            CPerson* p = AddPerson(1, CastleOf(1), -1, JOB_NINJA);
            p->m_nNinjaSpeciality = 0x2000;
            p->m_nCombatSkill = 60;
        }
    }
    // Jobs the planning launched, and its draws, from a fresh seed.
    int Plan(uint32_t uSeed, CJob** ppReturned = nullptr)
    {
        // Launches are counted as the growth of the job list, so jobs left by earlier plans in the
        // same test do not count.
        const size_t nBefore = m_Data.m_JobList.size();
        // Seeding also restarts the draw counter, which lets the tests compare
        // MATH_GetRandomDrawCount() with fixed numbers after each plan.
        MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
        CJob* pJob = N(1).AI_HandleNinjaMissions();
        if (ppReturned) *ppReturned = pJob;
        return static_cast<int>(m_Data.m_JobList.size() - nBefore);
    }

    CCastle* m_pOther = nullptr;
    CWorldArmy* m_pTargetArmy = nullptr;
};

TEST_F(CNinjaPlanningTest, NoWarTargetOrTooFewNinjasSendNobody)
{
    AddNinjas(3);
    N(1).m_Assessment.m_nFirstWarTarget = -1;
    EXPECT_EQ(Plan(1), 0);
    EXPECT_EQ(MATH_GetRandomDrawCount(), 0);
    N(1).m_Assessment.m_nFirstWarTarget = 17; // no such clan
    EXPECT_EQ(Plan(1), 0);
    EXPECT_EQ(MATH_GetRandomDrawCount(), 0);

}

// The mission cap is a share of the ninjas at home, cut to a whole number: 5 x 0.4 gives 2, and 5
// x 0.6 gives 3 under policy 0x100. A single ninja gives 0 with either share, and three with one
// away give 2 x 0.4 = 0.8, also 0. The pinned draw counts show a change in the random decisions
// even when the number of missions stays the same.
TEST_F(CNinjaPlanningTest, SquadSizeAndPolicyGiveTheMissionsAndThePinnedDraws)
{
    struct {
        int nNinjas;
        int nInactive; // of them away
        int nPolicy;
        int nGold;
        uint32_t uSeed;
        int nMaxJobs; // truncation of 0.4 or 0.6 x the ninjas at home
        int nJobs;
        int nDraws;
    } const cases[] = {
        {1, 0, 0, 5000, 3, 0, 0, 0},          {1, 0, 0x100, 5000, 3, 0, 0, 0},
        {3, 1, 0, 5000, 3, 0, 0, 0},          {3, 0, 0, 5000, 3, 1, 1, 13},
        {3, 0, 0x80000, 5000, 3, 1, 1, 13},   {5, 0, 0, 5000, 4, 2, 2, 24},
        {5, 0, 0x100, 5000, 4, 3, 3, 37},     {5, 0, 0x100, 0, 4, 3, 0, 12}, // no gold: ninjas spent, no mission
    };
    int nCase = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(nCase++);
        // Walks a copy of the residents, so that a death which changes the castle's own list
        // cannot upset the iteration.
        for (CPerson* p : CPersonList(CastleOf(1).m_Residents))
            if (p->m_nJob == JOB_NINJA) p->Die(0, -1, false);
        AddNinjas(c.nNinjas);
        int nAway = c.nInactive;
        // The countdown is reached for ninjas alone, because the job is tested first; other
        // residents do not use it up.
        for (CPerson* p : CastleOf(1).m_Residents)
            if (p->m_nJob == JOB_NINJA && nAway-- > 0) p->m_nInactiveState = 9;
        N(1).m_nPolicyFlags = c.nPolicy;
        CastleOf(1).m_Resource.m_nGold = c.nGold;
        int nCost = 0;
        const int nJobs = Plan(c.uSeed);
        const int nDraws = MATH_GetRandomDrawCount();
        // New jobs stand at the front of the list, so its first nJobs entries are those of this
        // plan, ahead of the jobs from earlier cases.
        auto it = m_Data.m_JobList.begin();
        for (int i = 0; i < nJobs; ++i, ++it) nCost += (*it)->m_nCost;
        EXPECT_LE(nJobs, c.nMaxJobs);
        EXPECT_EQ(nJobs, c.nJobs);
        EXPECT_EQ(nDraws, c.nDraws);
        EXPECT_EQ(CastleOf(1).m_Resource.m_nGold, c.nGold - nCost) << "the capital pays each mission";
    }
}

// Five ninjas under policy 0x100 could carry three missions, yet against the player's clan the
// planning stops after the first one and hands that job back to the caller.
TEST_F(CNinjaPlanningTest, TheFirstMissionAgainstThePlayerEndsThePlanningAndIsReturned)
{
    AddNinjas(5);
    N(1).m_nPolicyFlags = 0x100;
    CJob* pReturned = nullptr;
    EXPECT_GE(Plan(4, &pReturned), 1);
    EXPECT_EQ(pReturned, nullptr) << "missions against a computer clan are not reported";

    m_Data.m_nPlayerNationID = 2;
    for (uint32_t uSeed = 1; uSeed <= 10; ++uSeed) {
        const int nJobs = Plan(uSeed, &pReturned);
        // The squad is not refilled between seeds, so a later plan may find too few ninjas; such
        // seeds prove nothing and are passed over.
        if (nJobs == 0) continue;
        EXPECT_EQ(nJobs, 1) << "seed " << uSeed;
        EXPECT_EQ(pReturned, *m_Data.m_JobList.begin()) << "seed " << uSeed;
        EXPECT_EQ(pReturned->GetTargetNationID(), 2) << "seed " << uSeed;
    }
}

// A kind that is missing over 80 seeds could also mean that the army was never considered. The
// test therefore demands a supply-burning mission too, which shows that the army remained a
// target.
TEST_F(CNinjaPlanningTest, TheArmyOfThePlayersRulerIsNeverAssassinated)
{
    // The player's ruler leads clan 2's only army; clan 2 has no governor and no besieged castle.
    m_Data.m_nPlayerNationID = 2;
    m_pOther->m_pGovernor = nullptr;
    m_pOther->m_ArmiesB.Clear(false);
    // Vacates the lead held by general 22, so that the ruler can take it in the AddPerson call
    // below.
    m_pTargetArmy->m_nLeaderId = -1;
    CPerson* pRuler = N(2).m_pRuler;
    m_pTargetArmy->AddPerson(pRuler, true, false);
    std::set<uint32_t> kinds;
    for (uint32_t uSeed = 1; uSeed <= 80; ++uSeed) {
        int nAtHome = 0;
        for (const CPerson* p : CastleOf(1).m_Residents) nAtHome += p->m_nJob == JOB_NINJA;
        // Tops the squad up to three, since earlier seeds may have used ninjas up; with fewer than
        // three the default share allows no mission.
        AddNinjas(3 - nAtHome);
        CJob* pJob = nullptr;
        if (Plan(uSeed, &pJob) == 0) continue;
        ASSERT_NE(pJob, nullptr);
        kinds.insert(pJob->m_dwMissionType);
        ASSERT_NE(m_Data.m_PersonList.FindById(20), nullptr) << "the ruler was killed, seed " << uSeed;
    }
    EXPECT_EQ(kinds.count(NINJA_ACTION_ARMY_ASSASSINATION), 0u);
    EXPECT_EQ(kinds.count(NINJA_ACTION_ARMY_BURN_SUPPLIES), 1u);
}
