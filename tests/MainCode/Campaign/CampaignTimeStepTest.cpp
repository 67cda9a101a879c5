// Tests of the campaign's monthly step (births, coming of age, deaths of old age) and of its
// consistency check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/SpecialItem.h"
#include "DataStructures/StrUtil.h"
#include "Math/RandStream.h"
#include "NationFixture.h"
#include "System/Log.h"

namespace {
// Drives the campaign's monthly checks on a small world and compares people, castles and random
// draws with what each rule should leave. AddPerson places people in a clan's castle, a test sets
// the month and the special cases, and then one check or AdvanceMonths runs. Draw counts matter as
// much as results, since an extra or missing draw shifts the ones that follow. The lines kept here
// come from the log's problem watcher, which the portrait test installs and removes again.
std::vector<std::string> s_logged;
void KeepLogged(int, const char* pszLine) { s_logged.push_back(pszLine); }
class CampaignTimeStepTest : public CNationFixture {
protected:
    // The person becomes a resident of the clan's castle but is not put in its list of generals,
    // even with JOB_GENERAL. Tests of that list rely on this.
    CPerson* AddPerson(int nId, int nClanId, int nBirthYear, int nJob)
    {
        CPerson* pPerson = m_Data.CreateNewPerson(nId);
        pPerson->m_nBirthYear = nBirthYear;
        pPerson->m_nNationId = nClanId;
        pPerson->m_nJob = nJob;
        pPerson->m_nBaseCastleId = CastleOf(nClanId).m_nId;
        pPerson->m_pCastle = &CastleOf(nClanId);
        // A non-empty name keeps the consistency check from warning of a missing portrait.
        pPerson->m_szPortraitFile[0] = 'p';
        CastleOf(nClanId).m_Residents.Add(pPerson);
        return pPerson;
    }
};

TEST_F(CampaignTimeStepTest, MortalityTableInSixtyFourBits)
{
    const struct {
        // Up to age 95 the values listed equal (age - 55)^4 / 256 rounded down: at 70, 15^4 / 256
        // = 50625 / 256 = 197, and at 95, 40^4 / 256 = 10000.
        int nAge;
        long long nChance;
    } cases[] = {{55, 0}, {58, 0}, {59, 1}, {60, 2}, {70, 197}, {80, 1525}, {90, 5861}, {95, 10000}, {160, 474803}};
    for (const auto& c : cases) EXPECT_EQ(CCampaignData::GetNaturalDeathChance(c.nAge), c.nChance) << c.nAge;
    EXPECT_GE(CCampaignData::GetNaturalDeathChance(200), 10000) << "the very old die again";
    // 545^4 is about 88 billion, far beyond 32 bits, so narrower arithmetic could wrap to a small
    // or negative chance here.
    EXPECT_GE(CCampaignData::GetNaturalDeathChance(600), 10000);
}

TEST_F(CampaignTimeStepTest, OldAgeDrawsOnlyAboveFiftyFiveAndTheAgelessPlayerRulerSurvives)
{
    m_Data.m_CampaignMonth = CDate(1550, 5);
    // At 58 the chance is 0 and at 95 it is 10000, so the outcome for both is fixed although each
    // costs a draw. The 55-year-old makes none.
    CPerson* p58 = AddPerson(500, 1, 1550 - 58, JOB_GENERAL);
    AddPerson(503, 1, 1550 - 55, JOB_GENERAL);
    AddPerson(501, 1, 1550 - 95, JOB_GENERAL);
    CPerson* pRuler = AddRuler(2, 502);
    pRuler->m_nBirthYear = 1550 - 99;
    m_Data.m_nPlayerNationID = 2;
    m_Data.m_nSpecialFlags = 0x100;
    const int nBefore = MATH_GetRandomDrawCount();
    m_Data.CheckNaturalDeaths();
    EXPECT_EQ(MATH_GetRandomDrawCount(), nBefore + 2) << "the 58 and the 95-year-old draw";
    EXPECT_TRUE(p58->m_bAlive);
    // Looked up by id, because a person removed from the campaign may no longer be reached through
    // an old pointer.
    EXPECT_FALSE(m_Data.m_PersonList.FindById(501)) << "the dead leave the campaign";
    EXPECT_TRUE(pRuler->m_bAlive);
}

// One month of a campaign holding the frail one, the very old, the ageless player ruler and, when asked, a
// youth of the household who comes of age; the month runs whole or its steps one by one.
class CMonthOfOldAge : public CampaignTimeStepTest {
public:
    // Overrides gtest's pure virtual body, so that a test can create the fixture as a plain object
    // and hold two campaigns side by side.
    void TestBody() override {}
    struct SOutcome {
        int nDraws;
        std::vector<int> living;
    };
    SOutcome Run(bool bYouth, bool bWhole)
    {
        // gtest calls SetUp only for tests it runs itself, so an object made by hand has to call
        // it.
        SetUp();
        m_Data.m_CampaignMonth = CDate(1550, 5);
        AddPerson(126, 1, 1550 - 45, JOB_GENERAL); // the frail one
        // Even ids go to clan 1 and odd ids to clan 2.
        for (int nId = 500; nId < 510; ++nId) AddPerson(nId, 1 + nId % 2, 1550 - 90, JOB_GENERAL);
        AddPerson(510, 2, 1550 - 40, JOB_GENERAL);
        if (bYouth) AddPerson(511, 1, 1550 - 15, JOB_HOUSEHOLD);
        AddRuler(1, 513);
        AddRuler(3, 512)->m_nBirthYear = 1550 - 99;
        m_Data.m_nPlayerNationID = 3;
        m_Data.m_nSpecialFlags = 0x100;
        const int nBefore = MATH_GetRandomDrawCount();
        if (bWhole) {
            m_Data.AdvanceMonths(1);
        } else {
            // The steps AdvanceMonths is expected to take, in its order. The month moves on before
            // births, coming of age and deaths, so these see the new date, and a consistency check
            // stands at each end.
            m_Data.CheckConsistency();
            m_Data.m_CampaignMonth.AdvanceMonth();
            m_Data.CheckNewborns();
            m_Data.CheckComingOfAge();
            m_Data.CheckNaturalDeaths();
            m_Data.CheckConsistency();
        }
        SOutcome outcome{MATH_GetRandomDrawCount() - nBefore, {}};
        // Keeps the list's order, so the comparison of two runs covers order as well as survival.
        for (const CPerson* pPerson : m_Data.m_PersonList) outcome.living.push_back(pPerson->m_nId);
        return outcome;
    }
    int JobOf(int nId) const
    {
        const CPerson* pPerson = m_Data.m_PersonList.FindById(nId);
        return pPerson ? static_cast<int>(pPerson->m_nJob) : -1;
    }
};

TEST(CampaignMonthTest, AWholeMonthDrawsTheDeathsOfOldAgeAsItsStepsOneByOne)
{
    for (const bool bYouth : {false, true}) {
        CMonthOfOldAge whole;
        CMonthOfOldAge steps;
        const CMonthOfOldAge::SOutcome a = whole.Run(bYouth, true);
        const CMonthOfOldAge::SOutcome b = steps.Run(bYouth, false);
        EXPECT_EQ(a.nDraws, b.nDraws) << bYouth;
        EXPECT_EQ(a.living, b.living) << bYouth;
        // Person 126 draws although he is only 45. With the ten aged 90 that makes 11, and the
        // ruler of 99 is not counted. It is a lower bound, as other steps may draw too.
        EXPECT_GE(a.nDraws, 11) << "the frail one and the ten of ninety draw";
        // Fourteen people are added, fifteen with the youth, so a smaller number means that at
        // least one died.
        EXPECT_LT(a.living.size(), bYouth ? 15u : 14u) << "some of the old died";
        EXPECT_NE(std::find(a.living.begin(), a.living.end(), 512), a.living.end()) << "the ageless ruler lives";
        EXPECT_NE(std::find(a.living.begin(), a.living.end(), 510), a.living.end());
        EXPECT_EQ(whole.JobOf(511), bYouth ? JOB_GENERAL : -1) << "the youth came of age";
    }
}

TEST_F(CampaignTimeStepTest, ThreeMonthsFromTheEleventhMonthCrossTheYear)
{
    // Months count from 0, so 10 is the eleventh. Three steps give 11, then 0 of 1551, then 1.
    m_Data.m_CampaignMonth = CDate(1550, 10);
    CPerson* pChild = AddPerson(600, 1, 1551, JOB_HOUSEHOLD);
    pChild->m_nFatherId = 601; // nobody: born with a notice
    m_Data.AdvanceMonths(3);
    EXPECT_EQ(m_Data.m_CampaignMonth.GetYear(), 1551);
    EXPECT_EQ(m_Data.m_CampaignMonth.GetMonth(), 1);
    EXPECT_TRUE(pChild->m_bAlive);
    // Zero months must leave the date as it is.
    m_Data.AdvanceMonths(0);
    EXPECT_EQ(m_Data.m_CampaignMonth.GetMonth(), 1);
}

TEST_F(CampaignTimeStepTest, ARulersChildWaitsAYearWhenTheRulerCannotHaveOne)
{
    // One step from the last month reaches 1551, the birth year of both children.
    m_Data.m_CampaignMonth = CDate(1550, 11);
    CPerson* pRuler = AddRuler(1, 700); // no spouse: no child now
    CPerson* pChild = AddPerson(701, 1, 1551, JOB_HOUSEHOLD);
    pChild->m_nFatherId = pRuler->m_nId;
    CPerson* pOther = AddPerson(702, 1, 1551, JOB_HOUSEHOLD);
    // Father 703 is in the campaign, unlike father 601 of the test above, whose child is kept.
    pOther->m_nFatherId = 703;
    AddPerson(703, 1, 1520, JOB_GENERAL);
    m_Data.AdvanceMonths(1);
    EXPECT_EQ(pChild->m_nBirthYear, 1552);
    EXPECT_TRUE(pChild->m_bAlive);
    EXPECT_FALSE(m_Data.m_PersonList.FindById(702)) << "a newborn of another family with a known father is removed";
}

TEST_F(CampaignTimeStepTest, ComingOfAgeMakesGeneralsAndLogsLateOnes)
{
    m_Data.m_CampaignMonth = CDate(1550, 3);
    AddRuler(1, 800);
    // 1550 - 1534 = 16. The unit type of -1 must become 0 when he turns general.
    CPerson* pSixteen = AddPerson(801, 1, 1534, JOB_HOUSEHOLD);
    pSixteen->m_nUnitType = -1;
    CPerson* pChild = AddPerson(802, 1, 1540, JOB_HOUSEHOLD);
    CPerson* pSpouse = AddPerson(803, 1, 1520, JOB_HOUSEHOLD);
    // At 30 she is well past the age, so only the link to ruler 800 keeps her in the household.
    pSpouse->m_nSpouseId = 800;
    m_Data.CheckComingOfAge();
    EXPECT_EQ(pSixteen->m_nJob, JOB_GENERAL);
    EXPECT_EQ(pSixteen->m_nUnitType, 0);
    EXPECT_TRUE(CastleOf(1).m_Generals.Contains(pSixteen));
    EXPECT_EQ(pChild->m_nJob, JOB_HOUSEHOLD);
    EXPECT_EQ(pSpouse->m_nJob, JOB_HOUSEHOLD) << "the ruler's spouse stays in the household";
}

TEST_F(CampaignTimeStepTest, ConsistencyRepairsTheListedCases)
{
    m_Data.m_nPlayerNationID = 2;
    N(1).m_nColourId = 3;
    N(2).m_nColourId = 3;
    N(3).m_nColourId = 10;
    N(6).m_nColourId = 10;
    N(1).m_ListedPersons.Add(nullptr);
    CastleOf(1).m_Resource.m_nFoodInventory = -50;
    CastleOf(1).m_nGarrisonPolicy = 0x10003;
    AddRuler(1, 900);
    CPerson* pSpouseless = AddPerson(901, 1, 1520, JOB_GENERAL);
    pSpouseless->m_nSpouseId = 0;
    // Both job values combined: the repair must leave the general alone and enter the person in
    // the castle's generals.
    CPerson* pGrownChild = AddPerson(902, 1, 1520, JOB_HOUSEHOLD | JOB_GENERAL);
    CPerson* pOutside = AddPerson(903, 1, 1520, JOB_GENERAL);
    // Leaves a person who is in no resident list and whose army 77 does not exist. The check must
    // bring him back to the castle and clear the army id.
    CastleOf(1).m_Residents.Remove(pOutside, false);
    pOutside->m_nWorldArmyId = 77;
    CPerson* pListed = AddPerson(904, 1, 1520, JOB_GENERAL);
    CastleOf(1).m_Generals.Add(pListed);
    // AddPerson has already listed this person, so he is now a resident twice. He must still enter
    // the generals only once.
    CastleOf(1).m_Residents.Add(pSpouseless);
    auto* pItem = new CSpecialItem();
    pItem->m_nId = 54;
    // No person has this id, so the item has no holder and goes to castle 2 of the player's clan,
    // without a clan of its own.
    pItem->m_nPersonId = 4242;
    pItem->m_nNationId = 1;
    m_Data.m_SpecialItemList.Add(pItem);
    EXPECT_TRUE(m_Data.CheckConsistency());
    EXPECT_EQ(CastleOf(1).m_Resource.m_nFoodInventory, 0);
    EXPECT_EQ(CastleOf(1).m_nGarrisonPolicy, 0x8000);
    EXPECT_TRUE(N(1).m_ListedPersons.empty());
    EXPECT_EQ(pSpouseless->m_nSpouseId, -1);
    EXPECT_EQ(pGrownChild->m_nJob, JOB_GENERAL);
    EXPECT_TRUE(CastleOf(1).m_Generals.Contains(pGrownChild));
    EXPECT_TRUE(CastleOf(1).m_Residents.Contains(pOutside));
    EXPECT_EQ(pOutside->m_nWorldArmyId, -1) << "an army id naming nothing";
    EXPECT_EQ(pItem->m_nCastleId, CastleOf(2).m_nId) << "to the player's capital";
    EXPECT_EQ(pItem->m_nNationId, -1);
    // A second run on repaired data must succeed and must not add the generals again.
    EXPECT_TRUE(m_Data.CheckConsistency());
    const CPersonList& generals = CastleOf(1).m_Generals;
    for (const CPerson* pGeneral : {pSpouseless, pListed})
        EXPECT_EQ(std::count(generals.begin(), generals.end(), pGeneral), 1)
            << pGeneral->m_nId << ": listed once, also when a resident twice and after a second check";
}
// A person's army is found by its id whether the armies' ids lie close together or far apart (one beyond a
// million), and of two armies with one id the first listed counts: an army of the person's own castle
// leaves him be, an army of another castle calls him home (he is marked changed), an id naming no army
// is dropped.
struct SArmyIdCase {
    int nFarId; // an army id far beyond the others, or 0 for none
    // True when the army based at the person's own castle is created, and so listed, before the
    // other one with the same id.
    bool bOwnFirst;
};

class CampaignArmyIdTest : public CampaignTimeStepTest, public testing::WithParamInterface<SArmyIdCase> {};

TEST_P(CampaignArmyIdTest, ConsistencyFindsTheFirstArmyListedWithAPersonsArmyId)
{
    const SArmyIdCase& c = GetParam();
    CCastle& own = CastleOf(1);
    CCastle& other = CastleOf(2);
    const int nId = 7;
    CCastle* const apBases[] = {c.bOwnFirst ? &own : &other, c.bOwnFirst ? &other : &own};
    // Both armies get id 7, so only their order in the list tells which one counts.
    for (CCastle* pBase : apBases) m_Data.CreateNewWorldArmy(nId)->m_pBaseCastle = pBase;
    if (c.nFarId) m_Data.CreateNewWorldArmy(c.nFarId)->m_pBaseCastle = &own;
    CPerson* pSoldier = AddPerson(500, 1, 1520, JOB_GENERAL);
    CPerson* pFar = AddPerson(501, 1, 1520, JOB_GENERAL);
    CPerson* pLost = AddPerson(502, 1, 1520, JOB_GENERAL);
    pSoldier->m_nWorldArmyId = nId;
    // Without a far army he gets 8, which names no army, just like 9 below. Both must end as -1.
    pFar->m_nWorldArmyId = c.nFarId ? c.nFarId : 8;
    pLost->m_nWorldArmyId = 9;
    EXPECT_TRUE(m_Data.CheckConsistency());
    EXPECT_EQ(pSoldier->m_nWorldArmyId, nId);
    // Only a first army based at the other castle marks him as changed. His army id stays 7 either
    // way.
    EXPECT_EQ(m_Data.m_ChangedPersons.Contains(pSoldier), !c.bOwnFirst) << "called home by the first army listed";
    EXPECT_EQ(pFar->m_nWorldArmyId, c.nFarId ? c.nFarId : -1);
    EXPECT_EQ(pLost->m_nWorldArmyId, -1);
    EXPECT_EQ(pSoldier->GetCastle(), &own);
}

// Each order of the two armies runs once with close ids only and once with an army numbered
// 1000001.
INSTANTIATE_TEST_SUITE_P(NearAndFarIds, CampaignArmyIdTest,
                         testing::Values(SArmyIdCase{0, true}, SArmyIdCase{0, false}, SArmyIdCase{1000001, true},
                                         SArmyIdCase{1000001, false}));
// The check reads a person's portrait name in his record once and keeps what it found in his slot until any
// portrait name is written: its warning follows every kind of write, at the first check after it and after.
TEST_F(CampaignTimeStepTest, MissingPortraitIsWarnedOfAfterEveryKindOfWrite)
{
    CPerson* pPerson = AddPerson(905, 1, 1520, JOB_GENERAL);
    const struct {
        const char* pszName;
        // Lambdas without captures convert to a plain function pointer. The writes run in order on
        // one person, so each starts from the name left by the one before.
        void (*write)(CPerson&);
        bool bWarned;
    } writes[] = {
        {"emptied by index", [](CPerson& p) { p.m_szPortraitFile[0] = 0; }, true},
        {"named by a copy", [](CPerson& p) { STR_CopyToBuffer(p.m_szPortraitFile, CPerson::PORTRAIT_SIZE, "a.bmp"); },
         false},
        {"emptied through a text function", [](CPerson& p) { std::strcpy(p.m_szPortraitFile, ""); }, true},
        {"named by index", [](CPerson& p) { p.m_szPortraitFile[0] = 'p'; }, false},
    };
    LOG_SetProblemWatcher(KeepLogged);
    for (const auto& w : writes) {
        w.write(*pPerson);
        // Nothing is written between the two checks, so the second must give the same answer from
        // what the first one kept.
        for (int nCheck = 1; nCheck <= 2; ++nCheck) {
            s_logged.clear();
            m_Data.CheckConsistency();
            const bool bWarned = std::any_of(s_logged.begin(), s_logged.end(), [](const std::string& line) {
                // The space after 905 keeps longer ids that begin with the same digits from
                // matching.
                return line.find("id:905 ") != std::string::npos && line.find("has no portrait") != std::string::npos;
            });
            EXPECT_EQ(bWarned, w.bWarned) << w.pszName << ", check " << nCheck;
        }
    }
    // The watcher is not tied to this test, so it is taken off before other tests log.
    LOG_SetProblemWatcher(nullptr);
    s_logged.clear();
}

} // namespace
