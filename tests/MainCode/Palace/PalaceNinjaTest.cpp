// Tests of the ninja missions sent from the palace and the ninja list's own orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "MainCode/Campaign/Job.h"
#include "MainCode/Palace/PalaceNinja.h"
#include "MainCode/Persons/PersonList.h"
#include "PalaceStepsFixture.h"

namespace {

// Checks ninja missions from the choice of target to the paid and executed job, and then the ninja
// list's texts and sort orders. The fixture gives clan 1 a ninja and 1000 gold, so a mission fails
// for want of money just where a test lowers the sum. Mission tests read the outcome from the job,
// the city's gold and the recorded messages. List tests build ninjas with AddNinja and compare the
// sorted list with an expected order, for two columns one worked out by a slow model insertion.
class PalaceNinjaTest : public CPalaceStepsFixture {
protected:
    void SetUp() override
    {
        CPalaceStepsFixture::SetUp();
        AddRuler(1, 500);
        AddRuler(2, 510);
        m_pNinja = AddPerson(1, CastleOf(1), 601, JOB_NINJA);
        m_pNinja->m_nNinjaSpeciality = 0x2000;
        CastleOf(1).m_Resource.m_nGold = 1000;
    }

    // A ninja with jobs of the kinds (dated a month apart, the last the latest) and the inactivity counter.
    CPerson* AddNinja(int nId, int nInactive, std::vector<uint32_t> kinds, int nSkill = 0)
    {
        CPerson* pNinja = AddPerson(1, CastleOf(1), nId, JOB_NINJA);
        pNinja->m_nInactiveState = nInactive;
        pNinja->m_nCombatSkill = nSkill;
        int nMonth = 0;
        for (uint32_t dwKind : kinds) {
            CJob* pJob = m_Data.CreateNewJob(pNinja, static_cast<int>(dwKind), 2, -1);
            // Date and position must agree on which job is latest. Kinds {0x1, 0x18} get months 0
            // and 1, and pushing to the front leaves 0x18 first.
            pJob->m_Date = CDate(1549, nMonth++);
            pNinja->m_Jobs.PushFront(pJob);
        }
        return pNinja;
    }

    CPerson* m_pNinja = nullptr;
};

TEST_F(PalaceNinjaTest, TargetsAndTheQuestionsIntroduction)
{
    struct SCase {
        const char* pszName;
        int nClan;
        bool bArmy;
        int nExpected;
        int nIntro;
    };
    // Clan 3 becomes the ally and clan 6 the enemy. Clan 2 gets neither, so the rows called "war
    // target" stand for a clan still at peace.
    N(1).SignMilitaryTreaty(&N(3), 18, 1.0, nullptr, 0.0, false);
    N(1).DeclareWar(&N(6), 28);
    const SCase cases[] = {
        {"own city", 1, false, 3512, 0},       {"own army", 1, true, 3519, 0},
        {"friendly city", 3, false, 0, 3525},  {"friendly army", 3, true, 0, 3527},
        {"war target city", 2, false, 0, 3526}, {"war target army", 2, true, 0, 3528},
        {"city at war", 6, false, 0, 3517},    {"army at war", 6, true, 0, 3524},
    };
    for (const SCase& c : cases) {
        // Reset for each row, because a refused target must leave the introduction at 0.
        int nIntro = 0;
        EXPECT_EQ(PALACE_CheckNinjaTarget(m_Data, &N(c.nClan), c.bArmy, &nIntro), c.nExpected) << c.pszName;
        EXPECT_EQ(nIntro, c.nIntro) << c.pszName;
        // An introduction of 0 must not count as a tag, while any other must be known to the test
        // for its own kind, city or army.
        EXPECT_EQ(c.bArmy ? PALACE_IsNinjaArmyTag(c.nIntro) : PALACE_IsNinjaCityTag(c.nIntro), c.nIntro != 0);
    }
}

TEST(PalaceNinja, MissionKindOfTheOption)
{
    // Options 1 to 4 are valid; 0 and 5 lie just outside and give 0. Each army kind is the city
    // kind shifted left by five bits, for example 0x8 to 0x100.
    const uint32_t city[] = {0, 0x1, 0x2, 0x8, 0x10, 0};
    const uint32_t army[] = {0, 0x20, 0x40, 0x100, 0x200, 0};
    for (int nOption = 0; nOption <= 5; ++nOption) {
        EXPECT_EQ(PALACE_GetNinjaMissionKind(false, nOption), city[nOption]) << nOption;
        EXPECT_EQ(PALACE_GetNinjaMissionKind(true, nOption), army[nOption]) << nOption;
    }
}

TEST_F(PalaceNinjaTest, RefusalsStartNoJob)
{
    struct SCase {
        const char* pszName;
        int nGold;
        bool bArmy;
        int nTarget;
        int nOption;
        std::vector<int> texts;
    };
    CWorldArmy* pArmy = AddArmy(CastleOf(2), AddPerson(2, CastleOf(2), 700, JOB_GENERAL));
    // The delay is there for the third row. The second row aims at the same army, yet must report
    // the missing gold (3997) and not the delay (3625).
    pArmy->m_dDelay = 2.0;
    const SCase cases[] = {
        {"39 gold for a spy", 39, false, 2, 1, {3997}},
        {"199 gold for an assassination", 199, true, pArmy->m_nId, 4, {3997}},
        {"an army already delayed", 1000, true, pArmy->m_nId, 1, {3625}},
        {"an army gone", 1000, true, 9999, 1, {}},
        {"a city gone", 1000, false, 9999, 1, {}},
    };
    const size_t nJobs = m_Data.m_JobList.size();
    for (const SCase& c : cases) {
        // Set anew for each row, so the gold check after the call shows that a refusal costs
        // nothing.
        CastleOf(1).m_Resource.m_nGold = c.nGold;
        m_Sink = CRecordingSink();
        EXPECT_EQ(PALACE_StartNinjaMission(m_Data, m_Sink, 601, c.bArmy, c.nTarget, c.nOption), nullptr) << c.pszName;
        EXPECT_EQ(m_Sink.Texts(), c.texts) << c.pszName;
        EXPECT_EQ(Gold(1), c.nGold) << c.pszName;
    }
    EXPECT_EQ(m_Data.m_JobList.size(), nJobs);
    EXPECT_TRUE(m_pNinja->m_Jobs.empty());
}

TEST_F(PalaceNinjaTest, AMissionIsCarriedOutAtOnceAndPaid)
{
    // One gold more than the 39 that is refused for the same mission, so this is the lowest sum
    // that works.
    CastleOf(1).m_Resource.m_nGold = 40;
    CJob* pJob = PALACE_StartNinjaMission(m_Data, m_Sink, 601, false, 2, 1);
    ASSERT_NE(pJob, nullptr);
    EXPECT_EQ(pJob->m_dwMissionType, NINJA_ACTION_CASTLE_SPY);
    EXPECT_EQ(pJob->m_nTargetID, 2);
    EXPECT_NE(pJob->m_dwResultType, JOB_RESULTS_NONE) << "executed";
    EXPECT_EQ(Gold(1), 40 - pJob->m_nCost);
    ASSERT_EQ(m_Sink.m_Messages.size(), 1u);
    EXPECT_EQ(m_Sink.m_Messages[0].lines, std::vector<int>(pJob->m_Dialogues.begin(), pJob->m_Dialogues.end()));
    // The mission has already been carried out and the ninja may be gone, so he is looked up by id
    // and the check is skipped when he is not found.
    if (CPerson* pNinja = m_Data.m_PersonList.FindById(601)) {
        EXPECT_EQ(pNinja->GetLatestJob(), pJob);
    }
}

TEST_F(PalaceNinjaTest, MissionText)
{
    // He has a job but is not away, so the job must not show: the counter is looked at before the
    // mission.
    CPerson* pIdle = AddNinja(610, 0, {0x1});
    CPerson* pAway = AddNinja(611, 3, {0x1, 0x10 | 0x8});
    CPerson* pAwayWithoutJob = AddNinja(612, 3, {});
    // 0x80 is a kind that no option yields, and it has to give an empty key just as a missing job
    // does.
    CPerson* pOddJob = AddNinja(613, 3, {0x80});
    EXPECT_STREQ(PALACE_GetNinjaMissionKey(*pIdle), "LOCALTEXT_VRS_PALACE_NINJAMODE_CURRENT_MISSION_AVAILABLE");
    EXPECT_STREQ(PALACE_GetNinjaMissionKey(*pAway), "LOCALTEXT_VRS_PALACE_NINJAMODE_CURRENT_MISSION_CASTLE_ASSASSINATION");
    EXPECT_STREQ(PALACE_GetNinjaMissionKey(*pAwayWithoutJob), "");
    EXPECT_STREQ(PALACE_GetNinjaMissionKey(*pOddJob), "");
}

// The ninja list's rule as it is told: each ninja in turn inserted into the emptied list.
std::vector<CPerson*> InsertOneByOne(const std::vector<CPerson*>& ninjas, int nType, bool bAscending)
{
    std::vector<CPerson*> out;
    // The wider signed type keeps -1 for "no job" below every unsigned mission kind.
    auto kind = [](const CPerson* p) -> long long {
        const CJob* pJob = p->GetLatestJob();
        return pJob ? static_cast<long long>(pJob->m_dwMissionType) : -1;
    };
    for (CPerson* pNinja : ninjas) {
        auto at = out.end();
        if (nType == 25) {
            // The strict comparison passes over equals, so a newcomer lands behind them: 40 put
            // into 40, 70 gives 40, 40, 70 and keeps the order of arrival.
            at = std::find_if(out.begin(), out.end(), [&](const CPerson* q) {
                return bAscending ? q->m_nCombatSkill > pNinja->m_nCombatSkill : q->m_nCombatSkill < pNinja->m_nCombatSkill;
            });
        } else {
            const bool bAway = pNinja->m_nInactiveState > 0;
            // Ninjas at home go to the front when ascending, so they end up in reverse order of
            // arrival; descending, they are appended.
            if (!bAway)
                at = bAscending ? out.begin() : out.end();
            else if (kind(pNinja) < 0)
                at = bAscending ? out.end() : out.begin();
            else
                at = std::find_if(out.begin(), out.end(), [&](const CPerson* q) {
                    // Ninjas at home or without a job never mark the place, so the result depends
                    // on the order of arrival and no plain comparison by kind reproduces it.
                    // Ascending, the table's first four give 2nd, 4th, 1st, 3rd. The fifth (0x10)
                    // finds no greater kind and goes to the end, behind the third, who has no job.
                    if (q->m_nInactiveState <= 0 || kind(q) < 0) return false;
                    return bAscending ? kind(q) > kind(pNinja) : kind(q) < kind(pNinja);
                });
        }
        out.insert(at, pNinja);
    }
    return out;
}

TEST_F(PalaceNinjaTest, OwnColumnsSortAsInsertingOneByOne)
{
    // Repeated skills, repeated kinds, ninjas at home and ninjas away without a job are mixed on
    // purpose, since ties and special places are where the orders could differ.
    const struct {
        int nInactive;
        std::vector<uint32_t> kinds;
        int nSkill;
    } ninjas[] = {
        {3, {0x10}, 40}, {0, {0x2}, 10}, {2, {}, 40}, {5, {0x1}, 70}, {1, {0x10}, 10}, {0, {}, 55},
        {4, {0x8, 0x2}, 40}, {6, {}, 70}, {2, {0x200}, 10}, {3, {0x1}, 90}, {0, {0x1}, 40}, {1, {0x10}, 55},
    };
    std::vector<CPerson*> all;
    int nId = 620;
    for (const auto& n : ninjas) all.push_back(AddNinja(nId++, n.nInactive, n.kinds, n.nSkill));
    for (int nType : {25, 27})
        for (bool bAscending : {true, false})
            for (size_t nCount = 0; nCount <= all.size(); ++nCount) {
                // Every length from 0 to 12 is tried, so the empty list is covered and the
                // smallest failing count names the ninja that breaks the order.
                const std::vector<CPerson*> head(all.begin(), all.begin() + static_cast<long>(nCount));
                // A new list each time, because the sorts depend on the order they start from.
                CPersonList list;
                for (CPerson* p : head) list.Add(p);
                if (nType == 25)
                    bAscending ? list.SortByCombatSkillAscending() : list.SortByCombatSkillDescending();
                else
                    bAscending ? list.SortByLatestMissionAscending() : list.SortByLatestMissionDescending();
                EXPECT_EQ(list.GetFlat(), InsertOneByOne(head, nType, bAscending))
                    << "type " << nType << (bAscending ? " ascending, " : " descending, ") << nCount << " ninjas";
            }
}

TEST_F(PalaceNinjaTest, SuccessColumnCountsANinjaWithoutMissionsAsZero)
{
    CPerson* pNone = AddNinja(630, 0, {}, 0);
    // One success in two missions ranks as a half, against 1 of 1 for pAll. pAll's success was a
    // caught one, so it has to count in full for him to stand highest.
    CPerson* pHalf = AddNinja(631, 0, {0x1, 0x2}, 0);
    CPerson* pAll = AddNinja(632, 0, {0x1}, 0);
    (*pHalf->m_Jobs.begin())->m_dwResultType = JOB_RESULTS_GREAT_SUCCESS;
    (*pAll->m_Jobs.begin())->m_dwResultType = JOB_RESULTS_SUCCESS_CAUGHT;
    CPersonList list;
    // Added in an order that matches neither expected result, so a sort that does nothing fails
    // both ways.
    for (CPerson* p : {pAll, pNone, pHalf}) list.Add(p);
    list.SortByMissionSuccessAscending();
    EXPECT_EQ(list.GetFlat(), (std::vector<CPerson*>{pNone, pHalf, pAll}));
    list.SortByMissionSuccessDescending();
    EXPECT_EQ(list.GetFlat(), (std::vector<CPerson*>{pAll, pHalf, pNone}));
}

} // namespace
