// Tests of carrying out ninja missions: chance, result bands, effects, defenders, texts and draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MainCode/Campaign/CampaignServices.h"
#include "MainCode/Campaign/Job.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "Math/RandStream.h"
#include "NationFixture.h"

namespace {
// Checks ninja missions step by step (chance, result, points, effects, losses among the defenders)
// and then as whole missions from fixed seeds. Tests create a job for the ninja, set the fields
// the step reads, seed the main stream and compare the result bits, the number of draws and the
// state of castles and persons. Results run from 2, a great success, over 4, a success, and 8, a
// success whose ninja is caught, to 16, a failure, and 32, a failure whose ninja is caught. Texts
// are read back through this list, which the lookup function fills while a mission runs.
std::vector<std::string> g_textKeys;

// Text index = 1 + the key's position in g_textKeys, so that the tests read the keys back.
int LookUpText(const char* pszKey)
{
    // A key seen before keeps its first index. The list is not cleared between tests, so the
    // numbers depend on which tests ran earlier, but the keys read back do not. Index 0 is never
    // handed out.
    for (size_t i = 0; i < g_textKeys.size(); ++i)
        if (g_textKeys[i] == pszKey) return static_cast<int>(i) + 1;
    g_textKeys.emplace_back(pszKey);
    return static_cast<int>(g_textKeys.size());
}

// The inverse of the lookup: index 1 gives the first key, and 0 or an index past the end gives an
// empty string.
std::string TextKey(int nIndex)
{
    return nIndex >= 1 && nIndex <= static_cast<int>(g_textKeys.size()) ? g_textKeys[nIndex - 1] : "";
}

constexpr const char* KEY = "LOCALTEXT_VRS_NINJA_MISSION_RESULT_";
} // namespace

// Clan 1 sends ninjas from its capital (castle 1) against clan 2: its capital, castle 2, and castle 5.
class CNinjaMissionTest : public CNationFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since the lines after it use the clans and castles it
        // creates.
        CNationFixture::SetUp();
        m_pOther = AddCastle(2, 5, CPt2i(525, 225), 1000);
        m_pNinja = AddPerson(1, CastleOf(1), 100, JOB_NINJA);
        m_pNinja->m_nNinjaSpeciality = 0x2000;
        m_pNinja->m_nCombatSkill = 40;
        CAMPAIGN_SetTextIndexLookup(LookUpText);
    }
    // The lookup is a global setting, so it is taken out again; otherwise it would still be in
    // place for tests that run later in the same program.
    void TearDown() override { CAMPAIGN_SetTextIndexLookup(nullptr); }

    CPerson* AddPerson(int nClan, CCastle& castle, int nId, int nJob)
    {
        CPerson* p = AddResident(nClan, castle, nId, nJob);
        // The sex picks the wording of the result texts (ATTACKER_MALE, DEFENDER_FEMALE), so it is
        // fixed here and changed only where a test wants a woman.
        p->m_bMale = 1;
        return p;
    }
    // Defenders live in castle 2, clan 2's capital, even when the target is castle 5 or an army:
    // the clan's defence comes from its capital, as the expected defender counts and texts below
    // show.
    CPerson* AddDefender(int nId, int nSkill)
    {
        CPerson* p = AddPerson(2, CastleOf(2), nId, JOB_NINJA);
        p->m_nNinjaSpeciality = 0x2000;
        p->m_nCombatSkill = nSkill;
        return p;
    }
    CJob* NewJob(uint32_t dwMission, int nTarget, CPerson* pNinja = nullptr)
    {
        CPerson* p = pNinja ? pNinja : m_pNinja;
        CJob* pJob = m_Data.CreateNewJob(p, static_cast<int>(dwMission), nTarget, -1);
        // Jobs pile up on the same ninja during a test, and the points of his earlier ones count
        // towards his later chances.
        p->m_Jobs.PushFront(pJob);
        return pJob;
    }
    // Draws of the mission from a fresh seed.
    int Execute(CJob* pJob, uint32_t uSeed)
    {
        // Seeding also sets the draw count back to 0, so the count returned is that of the mission
        // alone. Anything that draws during set-up has to happen before this call.
        MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
        pJob->ExecuteMission(static_cast<int>(pJob->m_dwMissionType), pJob->m_nTargetID);
        return MATH_GetRandomDrawCount();
    }
    std::vector<std::string> Texts(const CJob& job) const
    {
        std::vector<std::string> out;
        // Cuts the common prefix by its length, so expected texts are written without it. substr
        // throws if the key is shorter than the prefix, so each index in the job must come from
        // the lookup above.
        for (int n : job.m_Dialogues) out.push_back(TextKey(n).substr(std::string(KEY).size()));
        return out;
    }

    CCastle* m_pOther = nullptr;
    CPerson* m_pNinja = nullptr;
};

TEST_F(CNinjaMissionTest, ResultBandsBelongToTheUpperBandAndPersons611And612AlwaysSucceedGreatly)
{
    // Each limit belongs to the band above it: below 0.2 gives 32, from 0.2 gives 16, from 0.45
    // gives 8, from 0.55 gives 4 and from 0.95 gives 2. Chances above 1 stay in the top band, and
    // for 611 and 612 the chance does not matter.
    struct {
        int nPerson;
        double dChance;
        uint32_t dwResult;
    } const cases[] = {{100, 0.0, 32},   {100, 0.1999, 32}, {100, 0.2, 16},  {100, 0.4499, 16}, {100, 0.45, 8},
                       {100, 0.5499, 8}, {100, 0.55, 4},    {100, 0.9499, 4}, {100, 0.95, 2},    {100, 1.0, 2},
                       {100, 1.5, 2},    {611, 0.0, 2},     {612, 0.3, 2}};
    for (const auto& c : cases) {
        // A bare job on the stack is enough, as the band follows from the person's id and the
        // chance.
        CJob job(c.nPerson, NINJA_ACTION_CASTLE_SPY, 2);
        EXPECT_EQ(job.DetermineResultType(c.dChance), c.dwResult) << c.nPerson << " at " << c.dChance;
    }
}

TEST_F(CNinjaMissionTest, BaseChanceWeighsTheBestAttackerAgainstDefenderAndTargetDefence)
{
    // 25 against nobody and no defence counts 25 against 25.
    CJob* pSpy = NewJob(NINJA_ACTION_CASTLE_SPY, 5);
    m_pNinja->m_nCombatSkill = 25;
    CIntList attackers, none;
    attackers.push_back(m_pNinja->m_nId);
    EXPECT_DOUBLE_EQ(pSpy->CalculateBaseChance(attackers, none), 0.5);

    // 60 with 20 earlier points against a defender of 50 and a governor of political skill 30.
    CJob* pEarlier = NewJob(NINJA_ACTION_CASTLE_SPY, 5);
    // Points from an earlier mission add to the skill, so the attacker counts 60 + 20 = 80.
    pEarlier->m_nPoints = 20;
    m_pNinja->m_nCombatSkill = 60;
    CPerson* pGovernor = AddPerson(2, *m_pOther, 300, JOB_GOVERNOR);
    pGovernor->m_nPoliticalSkill = 30;
    m_pOther->m_pGovernor = pGovernor;
    CPerson* pWeak = AddDefender(201, 20);
    CPerson* pStrong = AddDefender(202, 50);
    CIntList defenders;
    // The strongest defender counts, not the sum, and the unknown 9999 is passed over. 50 plus the
    // governor's 30 makes 80, and 80 / (80 + 80) = 0.5.
    for (int nId : {pWeak->m_nId, 9999, pStrong->m_nId}) defenders.push_back(nId);
    CJob* pJob = NewJob(NINJA_ACTION_CASTLE_RUMOUR, 5);
    EXPECT_DOUBLE_EQ(pJob->CalculateBaseChance(attackers, defenders), 0.5);

    // At the capital the ruler's political skill defends; an attacker of value 0 has no chance.
    AddRuler(2, 210)->m_nPoliticalSkill = 70;
    CJob* pAtCapital = NewJob(NINJA_ACTION_CASTLE_RUMOUR, CastleOf(2).m_nId);
    EXPECT_DOUBLE_EQ(pAtCapital->CalculateBaseChance(attackers, defenders), 80.0 / 200.0);
    CIntList unknown;
    unknown.push_back(9999);
    EXPECT_DOUBLE_EQ(pAtCapital->CalculateBaseChance(unknown, defenders), 0.0);
}

TEST_F(CNinjaMissionTest, MissionPointsFollowTheMissionAndResult)
{
    AddRuler(2, 210);
    // Killing the ruler brings 27 where another great assassination brings 20 and a plain success
    // 13. A result of 16 gives -1, although the job's stored points stay 0 after the failed
    // missions pinned at the end.
    struct {
        uint32_t dwMission;
        int nTarget;
        uint32_t dwResult;
        int nPoints;
    } const cases[] = {
        {NINJA_ACTION_CASTLE_SPY, 5, 4, 6},
        {NINJA_ACTION_CASTLE_DAMAGE, 5, 4, 10},
        {NINJA_ACTION_CASTLE_DAMAGE, 5, 2, 20},
        {NINJA_ACTION_CASTLE_DAMAGE, 5, 16, -1},
        {NINJA_ACTION_CASTLE_RUMOUR, 5, 2, 8},
        {NINJA_ACTION_CASTLE_ASSASSINATION, 2, 2 | JOB_RESULTS_RULER_KILLED, 27},
        {NINJA_ACTION_CASTLE_ASSASSINATION, 5, 2, 20},
        {NINJA_ACTION_CASTLE_ASSASSINATION, 5, 4, 13},
        {NINJA_ACTION_ARMY_DELAY, 1, 4, 6},
        {NINJA_ACTION_ARMY_FALSE_NEWS, 1, 4, 8},
        {NINJA_ACTION_ARMY_BURN_SUPPLIES, 1, 2, 8},
        {NINJA_ACTION_ARMY_ASSASSINATION, 1, 2, 24},
    };
    for (const auto& c : cases) {
        CJob* pJob = NewJob(c.dwMission, c.nTarget);
        // The points also follow the chance: a spying success brings 6 at 0.8 here, but 4 at
        // 0.4811 among the pinned missions.
        pJob->m_dSuccessChance = 0.8;
        pJob->m_dwResultType = c.dwResult;
        EXPECT_EQ(pJob->GetMissionPoints(), c.nPoints) << std::hex << c.dwMission << " " << c.dwResult;
    }
}

TEST_F(CNinjaMissionTest, ExperienceAbove100BecomesSkill)
{
    struct {
        // Each full step above 100 costs 100 experience and gives one point of skill: 90 + 215 =
        // 305 becomes three points with 5 left over. Exactly 100 is kept as it is, and at the
        // skill ceiling of 100 the experience is spent without any gain.
        int nSkill, nExperience, nPoints, nSkillAfter, nExperienceAfter;
    } const cases[] = {{50, 100, 33, 51, 33}, {100, 100, 33, 100, 33}, {50, 60, 40, 50, 100}, {10, 90, 215, 13, 5}};
    for (const auto& c : cases) {
        m_pNinja->m_nCombatSkill = c.nSkill;
        m_pNinja->m_nCombatExperience = c.nExperience;
        CJob::AddNinjaExperience(*m_pNinja, c.nPoints);
        EXPECT_EQ(m_pNinja->m_nCombatSkill, c.nSkillAfter) << c.nExperience << "+" << c.nPoints;
        EXPECT_EQ(m_pNinja->m_nCombatExperience, c.nExperienceAfter) << c.nExperience << "+" << c.nPoints;
    }
}

TEST_F(CNinjaMissionTest, DefendersDieWhileTheHalvingThresholdBeatsTheDraw)
{
    // Ids of the list: 1 a defender not alive, 2 and 3 living defenders, 0 an id naming nobody.
    struct {
        // The draw comes before the search for a victim, so even an empty list costs one. In the
        // first case the draws against 1000 and 500 kill 2 and 3, and the third, against 250,
        // finds nobody left. The defender who is not alive costs no draw of his own.
        std::vector<int> list;
        double dChance; // n = chance x 50: 20.0 kills at least four in a row, 0.0 never
        std::vector<int> killed;
        int nDraws;
    } const cases[] = {
        {{1, 2, 3}, 20.0, {2, 3}, 3}, // the one not alive is passed over; the list runs out
        {{2, 0, 3}, 20.0, {2}, 2},    // an id naming nobody stops the killing
        {{2, 3}, 0.0, {}, 1},
        {{}, 20.0, {}, 1},
    };
    int nNext = 600;
    for (const auto& c : cases) {
        // Position 0 holds an id that names nobody. The other three ids are new in each case,
        // because killed defenders leave the person list and the survivors stay in it.
        int anIds[4] = {9999, nNext, nNext + 1, nNext + 2};
        nNext += 3;
        AddDefender(anIds[1], 50)->m_bAlive = 0;
        AddDefender(anIds[2], 50);
        AddDefender(anIds[3], 50);
        CJob* pJob = NewJob(NINJA_ACTION_CASTLE_SPY, 2);
        for (int n : c.list) pJob->m_DefendingNinjas.push_back(anIds[n]);
        pJob->m_dSuccessChance = c.dChance;
        MATH_SeedRandom(RAND_STREAM_MAIN, 7);
        pJob->KillDefendingNinjas();
        EXPECT_EQ(pJob->m_nDefendingNinjasKilled, static_cast<int>(c.killed.size()));
        EXPECT_EQ(MATH_GetRandomDrawCount(), c.nDraws);
        for (int n : {2, 3}) {
            const bool bKilled = std::find(c.killed.begin(), c.killed.end(), n) != c.killed.end();
            EXPECT_EQ(m_Data.m_PersonList.FindById(anIds[n]) == nullptr, bKilled) << n;
        }
    }

    // n = 50 at a chance of 1.0: the first draw decides against 50, the next against 25, then 12.
    for (uint32_t uSeed = 1; uSeed <= 40; ++uSeed) {
        // The test first plays the rule itself on this seed, then seeds again so that the job
        // meets the same numbers. Halving is in whole numbers, so 25 is followed by 12.
        MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
        int nExpected = 0;
        for (int n : {50, 25, 12}) {
            if (MATH_RandInt(0, 99, RAND_STREAM_MAIN) >= n) break;
            ++nExpected;
        }
        CJob* pJob = NewJob(NINJA_ACTION_CASTLE_SPY, 2);
        for (int i = 0; i < 3; ++i) pJob->m_DefendingNinjas.push_back(AddDefender(nNext++, 50)->m_nId);
        pJob->m_dSuccessChance = 1.0;
        MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
        pJob->KillDefendingNinjas();
        EXPECT_EQ(pJob->m_nDefendingNinjasKilled, nExpected) << "seed " << uSeed;
        // The extra draw is the one that failed or, after three kills, a fourth one that finds the
        // list exhausted.
        EXPECT_EQ(MATH_GetRandomDrawCount(), nExpected + 1) << "seed " << uSeed;
    }
}

TEST_F(CNinjaMissionTest, DamageTakesFromTheDrawnStoreDownToZero)
{
    for (uint32_t dwResult : {4u, 8u, 2u}) {
        for (uint32_t uSeed : {1u, 2u, 3u, 5u, 8u, 13u}) {
            CCastleResource& stores = m_pOther->m_Resource;
            // Refilled in each round, since the round before emptied one store. Ten is less than
            // the damage takes, so the store hit must stop at 0 and not go below.
            stores.m_nFoodInventory = stores.m_nSamuraiInventory = stores.m_nAshigaruInventory = 10;
            stores.m_nArcherInventory = stores.m_nCavalryInventory = stores.m_nRifleInventory = 10;
            CJob* pJob = NewJob(NINJA_ACTION_CASTLE_DAMAGE, 5);
            pJob->m_dSuccessChance = 0.7;
            MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
            EXPECT_EQ(pJob->HandleCastleMissionDamage(dwResult), dwResult);
            EXPECT_EQ(MATH_GetRandomDrawCount(), 1);
            // Filled after the mission has run, because the stock figures are copied into the
            // table at this point.
            const struct {
                uint32_t dwBit;
                int nStore;
            } stored[] = {{JOB_DAMAGE_SUPPLIES, stores.m_nFoodInventory},
                          {JOB_DAMAGE_KSAM, stores.m_nSamuraiInventory},
                          {JOB_DAMAGE_ASHI, stores.m_nAshigaruInventory},
                          {JOB_DAMAGE_ARCHERS, stores.m_nArcherInventory},
                          {JOB_DAMAGE_CAVALRY, stores.m_nCavalryInventory},
                          {JOB_DAMAGE_RIFLEMEN, stores.m_nRifleInventory}};
            int nEmptied = 0;
            for (const auto& s : stored) {
                // The store named by the job's damage bit must be empty and the other five
                // untouched.
                EXPECT_EQ(s.nStore, pJob->m_dwDamageType == s.dwBit ? 0 : 10) << std::hex << s.dwBit;
                nEmptied += s.nStore == 0;
            }
            // Without this count a damage bit that matches none of the six stores would pass the
            // loop above, as all of them would still hold 10.
            EXPECT_EQ(nEmptied, 1);
            const uint32_t dwBit = pJob->m_dwDamageType;
            // A great success hits the cavalry or the rifle store, while results 4 and 8 hit one
            // of the other four.
            const bool bGreatBit = dwBit == JOB_DAMAGE_CAVALRY || dwBit == JOB_DAMAGE_RIFLEMEN;
            EXPECT_EQ(bGreatBit, dwResult == 2u);
            EXPECT_EQ(pJob->m_bAttackingNinjaKilled, dwResult == 8u);
        }
    }
    CJob* pFailed = NewJob(NINJA_ACTION_CASTLE_DAMAGE, 5);
    MATH_SeedRandom(RAND_STREAM_MAIN, 1);
    // A failed mission draws nothing for a store, yet its cost of 100 is entered all the same.
    EXPECT_EQ(pFailed->HandleCastleMissionDamage(16), 16u);
    EXPECT_EQ(MATH_GetRandomDrawCount(), 0);
    EXPECT_EQ(pFailed->m_nCost, 100);
}

TEST_F(CNinjaMissionTest, ArmyAssassinationKillsOnlyOnGreatSuccessAndReturnsTheSoldiers)
{
    // A plain success is not enough against a commander: 4 turns into 16, and 8, where the ninja
    // is caught, turns into 32. Unit type 6 has no store, so its commander dies without any stock
    // to check.
    struct {
        uint32_t dwGiven;
        int nUnitType;
        uint32_t dwResult;
        bool bDies;
        int CCastleResource::*pStore;
    } const cases[] = {
        {2, 0, 2, true, &CCastleResource::m_nAshigaruInventory},
        {2, 1, 2, true, &CCastleResource::m_nSamuraiInventory},
        {2, 2, 2, true, &CCastleResource::m_nCavalryInventory},
        {2, 3, 2, true, &CCastleResource::m_nRifleInventory},
        {2, 4, 2, true, &CCastleResource::m_nArcherInventory},
        {2, 6, 2, true, nullptr},
        {4, 1, 16, false, nullptr},
        {8, 1, 32, false, nullptr},
        {16, 1, 16, false, nullptr},
    };
    int nId = 400;
    for (const auto& c : cases) {
        CPerson* pGeneral = AddPerson(2, *m_pOther, nId, JOB_GENERAL);
        pGeneral->m_nUnitType = c.nUnitType;
        pGeneral->m_nSoldiers = 120;
        CWorldArmy* pArmy = AddArmy(*m_pOther, pGeneral);
        if (c.pStore) m_pOther->m_Resource.*(c.pStore) = 5; // the store limits are 0: no ceiling
        CJob* pJob = NewJob(NINJA_ACTION_ARMY_ASSASSINATION, pArmy->m_nId);
        EXPECT_EQ(pJob->HandleArmyMissionAssassination(c.dwGiven), c.dwResult);
        // The id moves on inside the check, so the next case starts with a new general whether or
        // not this one died.
        EXPECT_EQ(m_Data.m_PersonList.FindById(nId++) == nullptr, c.bDies);
        EXPECT_EQ(pJob->m_bAttackingNinjaKilled, c.dwResult == 32u);
        if (c.pStore) {
            // Of the 120 soldiers 119 go back, so a store of 5 ends at 124.
            EXPECT_EQ(m_pOther->m_Resource.*(c.pStore), 5 + 119);
        }
    }
    CPerson* pAway = AddPerson(2, *m_pOther, 480, JOB_GENERAL);
    CWorldArmy* pArmy = AddArmy(*m_pOther, pAway);
    // The link is cut after the army is built, since both helpers work from the castle. Even a
    // great success then ends as 16.
    pAway->m_pCastle = nullptr;
    EXPECT_EQ(NewJob(NINJA_ACTION_ARMY_ASSASSINATION, pArmy->m_nId)->HandleArmyMissionAssassination(2), 16u)
        << "a commander without home castle survives";
    EXPECT_TRUE(pAway->m_bAlive);
}

TEST_F(CNinjaMissionTest, CastleAssassinationKillsNobodyWhenItFindsNobody)
{
    // A great success takes the ruler in the capital, else the governor, else a drawn candidate. A
    // plain success passes over the governor and looks for a candidate. If nobody is found, the
    // result drops to 16.
    struct {
        const char* pszCase;
        bool bCapital;
        bool bGovernor;
        bool bCandidate;
        uint32_t dwGiven;
        uint32_t dwResult;
        int nDraws;
        const char* pszVictim; // "ruler", "governor", "general" or ""
    } const cases[] = {
        // The succession draws for the fallback ruler and for the retainer's new portrait.
        {"capital, great (the succession draws twice)", true, false, false, 2, 2 | JOB_RESULTS_RULER_KILLED, 2, "ruler"},
        {"governed castle, great", false, true, false, 2, 2, 0, "governor"},
        {"no governor, great", false, false, true, 2, 2, 1, "general"},
        {"no governor nor candidate, great: the draw names nobody", false, false, false, 2, 16, 1, ""},
        {"success", false, true, true, 4, 4, 1, "general"},
        {"success without a candidate", false, true, false, 8, 16, 0, ""},
        {"failure", false, true, true, 32, 32, 0, ""},
    };
    int nId = 500;
    for (const auto& c : cases) {
        // Ids are reserved for all three whether or not they are created. One that was never
        // created also counts as gone, hence the extra conditions in the checks below.
        const int nRuler = nId++, nGovernor = nId++, nGeneral = nId++;
        AddRuler(2, nRuler);
        CCastle& castle = c.bCapital ? CastleOf(2) : *m_pOther;
        // Generals left from an earlier case would otherwise remain candidates and change both the
        // victim and the number of draws.
        m_pOther->m_Residents.Clear(false);
        m_pOther->m_pGovernor = nullptr;
        if (c.bGovernor) m_pOther->m_pGovernor = AddPerson(2, *m_pOther, nGovernor, JOB_GOVERNOR);
        AddPerson(2, *m_pOther, nId++, JOB_GENERAL); // not named: never a candidate
        if (c.bCandidate) AddPerson(2, *m_pOther, nGeneral, JOB_GENERAL)->m_bHistorical = 1;
        CJob* pJob = NewJob(NINJA_ACTION_CASTLE_ASSASSINATION, castle.m_nId);
        // Seeded last, so that the count covers the assassination alone.
        MATH_SeedRandom(RAND_STREAM_MAIN, 3);
        EXPECT_EQ(pJob->HandleCastleMissionAssassination(c.dwGiven), c.dwResult) << c.pszCase;
        EXPECT_EQ(MATH_GetRandomDrawCount(), c.nDraws) << c.pszCase;
        const std::string victim = c.pszVictim;
        auto gone = [this](int n) { return m_Data.m_PersonList.FindById(n) == nullptr; };
        EXPECT_EQ(gone(nRuler), victim == "ruler") << c.pszCase;
        EXPECT_EQ(gone(nGovernor), victim == "governor" || !c.bGovernor) << c.pszCase;
        EXPECT_EQ(gone(nGeneral), victim == "general" || !c.bCandidate) << c.pszCase;
        EXPECT_EQ(pJob->m_nCost, 200);
        // Goes by the result handed in and not the one returned: an 8 that finds no candidate
        // comes back as 16, but the ninja is lost all the same.
        EXPECT_EQ(pJob->m_bAttackingNinjaKilled, c.dwGiven == 8u || c.dwGiven == 32u) << c.pszCase;
    }

    // Nobody usable in the capital: a great success kills nobody, not even the ruler.
    CastleOf(2).m_Residents.Clear(false);
    CPerson* pRuler = AddRuler(2, 590);
    // He lives in the capital but is inactive, which rules him out; an active ruler would die
    // here, as in the first case above.
    pRuler->m_nInactiveState = 5;
    CJob* pEmpty = NewJob(NINJA_ACTION_CASTLE_ASSASSINATION, CastleOf(2).m_nId);
    EXPECT_EQ(pEmpty->HandleCastleMissionAssassination(2), 16u);
    EXPECT_TRUE(pRuler->m_bAlive);
}

TEST_F(CNinjaMissionTest, GoneTargetsOwnerlessCastlesAndMissingNinjasAreHandledSafely)
{
    AddDefender(201, 50);
    auto* pWild = new CCastle(); // a castle of no clan
    pWild->m_nId = 7;
    pWild->m_pCampaign = &m_Data;
    m_Data.m_CastleList.Add(pWild);
    // A result of 0 in the table means that it is not checked. The number of texts is a lower
    // limit, except that 0 demands none at all.
    struct {
        const char* pszCase;
        uint32_t dwMission;
        int nTarget;
        int nNinja;
        uint32_t dwResult; // 1: not carried out
        bool bDraws;
        size_t nDefenders;
        size_t nTexts;
    } const cases[] = {
        {"castle gone", NINJA_ACTION_CASTLE_SPY, 99, 100, 1, false, 0, 0},
        {"army gone", NINJA_ACTION_ARMY_DELAY, 99, 100, 1, false, 0, 0},
        {"castle of no clan: no defenders", NINJA_ACTION_CASTLE_RUMOUR, 7, 100, 0, true, 0, 1},
        {"ninja unknown: no texts, nobody sent or killed", NINJA_ACTION_CASTLE_SPY, 5, 9999, 0, true, 1, 0},
        {"capital of clan 2: its ninja defends", NINJA_ACTION_CASTLE_RUMOUR, 2, 100, 0, true, 1, 1},
    };
    int nNextDefender = 202;
    for (const auto& c : cases) {
        bool bDefended = false;
        for (const CPerson* p : CastleOf(2).m_Residents) bDefended = bDefended || p->m_nJob == JOB_NINJA;
        // An earlier mission may have killed the defender, so one is put back to keep the expected
        // count at 1.
        if (!bDefended) AddDefender(nNextDefender++, 50);
        // Built by hand because the usual helper needs a person, and 9999 names none. The campaign
        // pointer and the entry in the job list therefore have to be set here.
        auto* pJob = new CJob(c.nNinja, c.dwMission, c.nTarget);
        pJob->m_pCampaignData = &m_Data;
        m_Data.m_JobList.PushFront(pJob);
        const int nDraws = Execute(pJob, 21);
        EXPECT_EQ(nDraws > 0, c.bDraws) << c.pszCase;
        if (c.dwResult == 1) {
            EXPECT_EQ(pJob->m_dwResultType, 1u) << c.pszCase;
            // Holds because the two cases with a gone target come first; a mission carried out by
            // ninja 100 sets his origin castle.
            EXPECT_EQ(m_pNinja->m_nOriginCastleId, 0) << c.pszCase << ": the ninja stays where he is";
        }
        EXPECT_EQ(pJob->m_DefendingNinjas.size(), c.nDefenders) << c.pszCase;
        EXPECT_GE(pJob->m_Dialogues.size(), c.nTexts) << c.pszCase;
        if (c.nTexts == 0) {
            EXPECT_TRUE(pJob->m_Dialogues.empty()) << c.pszCase;
        }
    }
}

// One mission carried out in full from a fixed seed: the ninja of skill 70 against two defenders
// (a woman of 45, a man of 30) in clan 2's capital, whose ruler has political skill 40; castle 5 and
// the army of castle 5 (leader of leadership 40) are the other targets.
struct SPinnedMission {
    int nNinja; // 100, or 611 who always succeeds greatly
    uint32_t dwMission;
    uint32_t uSeed;
    double dChance; // to four places
    // The result after the mission's own rules, which may differ from the band of the chance. An
    // army assassination at 0.7346 is a success by its band but ends as 16, and one at 0.4811
    // turns from 8 into 32. Spying at 0.4811 ends as 4, with the ninja alive.
    uint32_t dwResult;
    // Spying takes 8 draws here. Damage adds one for the store, and a killed defender one more:
    // mission 0x2 takes 8 + 1 = 9 on seed 12 and 8 + 1 + 1 = 10 on seed 11.
    int nDraws;
    int nKilled;
    int nPoints;
    const char* pszTexts;
};

class CNinjaMissionPinned : public CNinjaMissionTest, public ::testing::WithParamInterface<SPinnedMission> {};

TEST_P(CNinjaMissionPinned, ResultDrawsAndTextsArePinned)
{
    const SPinnedMission& c = GetParam();
    CPerson* pLeader = AddPerson(2, *m_pOther, 260, JOB_GENERAL);
    pLeader->m_nLeadership = 40;
    CWorldArmy* pArmy = AddArmy(*m_pOther, pLeader);
    AddRuler(2, 210)->m_nPoliticalSkill = 40;
    AddDefender(201, 45)->m_bMale = 0;
    AddDefender(202, 30);
    // Against the best defender's 45 and the ruler's 40 the base chance in the capital is 70 /
    // 155, about 0.45; against castle 5, which has no governor, it is 70 / 115, about 0.61. The
    // draws then move it, down on seed 11 and up on seed 12.
    m_pNinja->m_nCombatSkill = 70;
    if (c.nNinja != m_pNinja->m_nId) {
        m_pNinja = AddPerson(1, CastleOf(1), c.nNinja, JOB_NINJA);
        m_pNinja->m_nNinjaSpeciality = 0x2000;
        m_pNinja->m_nCombatSkill = 70;
    }
    // Army missions go against the army, spying (1) against the capital and the other castle
    // missions against castle 5.
    const int nTarget = (c.dwMission & NINJA_ACTION_ARMY_MISSION) ? pArmy->m_nId : c.dwMission == 1 ? 2 : 5;
    CJob* pJob = NewJob(c.dwMission, nTarget);
    const int nDraws = Execute(pJob, c.uSeed);
    std::string texts;
    for (const std::string& s : Texts(*pJob)) texts += (texts.empty() ? "" : " ") + s;
    // Half a unit of the fourth decimal place, matching the precision of the table.
    EXPECT_NEAR(pJob->m_dSuccessChance, c.dChance, 0.00005);
    EXPECT_EQ(pJob->m_dwResultType, c.dwResult);
    EXPECT_EQ(nDraws, c.nDraws);
    EXPECT_EQ(pJob->m_nDefendingNinjasKilled, c.nKilled);
    EXPECT_EQ(pJob->m_nPoints, c.nPoints);
    EXPECT_EQ(texts, c.pszTexts);
    // Looked up again by id, because a caught ninja is removed and the old pointer must not be
    // used after the mission.
    const CPerson* pNinja = m_Data.m_PersonList.FindById(c.nNinja);
    if (c.dwResult & JOB_ATTACKER_KILLED) {
        EXPECT_EQ(pNinja, nullptr) << "a caught ninja dies";
    } else {
        ASSERT_NE(pNinja, nullptr);
        EXPECT_EQ(pNinja->m_nOriginCastleId, CastleOf(1).m_nId) << "sent home by his capital";
        EXPECT_EQ(pNinja->m_nJob, JOB_NINJA);
    }
    // The mission enters its cost in the job but takes no gold from the ninja's capital.
    EXPECT_EQ(CastleOf(1).m_Resource.m_nGold, 0) << "the caller pays";
}

// Person 611 shows the forced great success: at 0.2543, a failure for others, he kills the army's
// leader. His castle assassination still ends as 16, because castle 5 has no governor and its one
// general is not marked historical, so the draw names nobody.
INSTANTIATE_TEST_SUITE_P(Missions, CNinjaMissionPinned,
                         ::testing::Values(
                             SPinnedMission{100, 0x1, 11, 0.2543, 16, 8, 0, 0,
                                            "CASTLE_SPY_FAILURE ATTACKER_MALE_DEFENDER_FEMALE_FAILURE"},
                             SPinnedMission{100, 0x1, 12, 0.4811, 4, 8, 0, 4,
                                            "CASTLE_SPY_SUCCESS"},
                             SPinnedMission{100, 0x2, 11, 0.4679, 8, 10, 1, 0,
                                            "CASTLE_DAMAGE_INVENTORY_ARCHERS DEFENDING_NINJA_KILLED_ONE "
                                            "ATTACKER_MALE_CAUGHT_AFTER_COMPLETION_OF_MISSION "
                                            "ATTACKER_MALE_DEFENDER_FEMALE_SUCCESS"},
                             SPinnedMission{100, 0x2, 12, 0.6297, 4, 9, 0, 8,
                                            "CASTLE_DAMAGE_INVENTORY_ASHI ATTACKER_MALE_DEFENDER_FEMALE_SUCCESS"},
                             SPinnedMission{100, 0x8, 11, 0.4679, 8, 8, 0, 0,
                                            "CASTLE_RUMOUR_SUCCESS ATTACKER_MALE_CAUGHT_AFTER_COMPLETION_OF_MISSION "
                                            "ATTACKER_MALE_DEFENDER_FEMALE_SUCCESS"},
                             SPinnedMission{100, 0x8, 12, 0.6297, 4, 8, 0, 6,
                                            "CASTLE_RUMOUR_SUCCESS"},
                             SPinnedMission{100, 0x10, 12, 0.6297, 16, 8, 0, 0,
                                            "CASTLE_ASSASSINATION_FAILURE"},
                             SPinnedMission{611, 0x10, 11, 0.4679, 16, 10, 1, 0,
                                            "CASTLE_ASSASSINATION_FAILURE DEFENDING_NINJA_KILLED_ONE "
                                            "ATTACKER_MALE_DEFENDER_FEMALE_FAILURE"},
                             SPinnedMission{100, 0x20, 11, 0.2543, 16, 8, 0, 0,
                                            "ARMY_ARMY_DELAY_FAILURE ATTACKER_MALE_DEFENDER_FEMALE_FAILURE"},
                             SPinnedMission{100, 0x40, 11, 0.2543, 16, 8, 0, 0,
                                            "ARMY_RUMOUR_FAILURE ATTACKER_MALE_DEFENDER_FEMALE_FAILURE"},
                             SPinnedMission{100, 0x100, 11, 0.2543, 16, 8, 0, 0,
                                            "ARMY_BURN_SUPPLIES_FAILURE ATTACKER_MALE_DEFENDER_FEMALE_FAILURE"},
                             SPinnedMission{611, 0x100, 12, 0.4811, 2, 8, 0, 5,
                                            "ARMY_BURN_SUPPLIES_GREAT_SUCCESS"},
                             SPinnedMission{100, 0x200, 13, 0.7346, 16, 14, 0, 0,
                                            "ARMY_ASSASSINATION_FAILURE ATTACKER_MALE_DEFENDER_FEMALE_FAILURE"},
                             SPinnedMission{100, 0x200, 12, 0.4811, 32, 8, 0, 0,
                                            "ARMY_ASSASSINATION_FAILURE "
                                            "ATTACKER_MALE_CAUGHT_BEFORE_COMPLETION_OF_MISSION"},
                             SPinnedMission{611, 0x200, 11, 0.2543, 2, 8, 0, 8,
                                            "ARMY_ASSASSINATION_KILLED_MARSHALL "
                                            "ATTACKER_MALE_DEFENDER_FEMALE_SUCCESS"}));
