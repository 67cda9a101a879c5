// Tests of life events: marriage, conception, births, wounds, assassination, death and succession.
#include <gtest/gtest.h>

#include "MainCode/Campaign/CampaignListener.h"
#include "DataStructures/UIntMap.h"
#include "NameListFolder.h"
#include "PersonFixture.h"
#include "MainCode/Persons/SpecialItem.h"
#include "MainCode/Campaign/WorldArmy.h"

namespace {

// Runs life events on a small campaign and checks what they change in persons, castles, items and
// the clan. The fixture sets up one nation with two castles and a ruler, and a listener records
// deaths. Where chance decides, a test seeds the main random stream, makes the call, seeds again
// with the same number and repeats the draw through RandInt to work out the expected result. This
// ties those tests to the order and range of the draws inside the tested method. Persons who may
// have been removed are looked up by id, not through their old pointers.
int RandInt(int nLo, int nHi)
{
    return MATH_RandInt(nLo, nHi, RAND_STREAM_MAIN);
}

// Copies id and cause out of the person at the moment of the call, so a test can still compare
// them once that person has left the person list.
class CRecordingListener : public CCampaignListener {
public:
    void OnPersonDied(CPerson* pPerson, int nCause) override { m_Deaths.push_back({pPerson->m_nId, nCause}); }
    void OnPersonComingOfAge(CPerson*) override {}
    void OnBabyBorn(CPerson*) override {}
    void OnWorldArmyRemoved(CWorldArmy*) override {}
    std::vector<std::pair<int, int>> m_Deaths;
};

class PersonLifeTest : public ::testing::Test {
protected:
    // The tests use these ids as literals: nation 1, capital 1, other castle 2 and ruler 10. New
    // persons must take other ids.
    PersonLifeTest()
    {
        m_pNation = m_Campaign.AddNation(1);
        m_pCapital = m_Campaign.AddCastle(1, m_pNation, CPt2i(), true);
        m_pOther = m_Campaign.AddCastle(2, m_pNation, CPt2i(100, 0));
        m_pRuler = m_Campaign.AddRuler(10, m_pNation, 40);
        m_Campaign.m_Data.SetListener(&m_Listener, false);
    }
    // Members are destroyed in reverse order, so m_Listener goes before m_Campaign. Detaching it
    // here keeps the campaign from holding a pointer to a destroyed listener while it is torn
    // down.
    ~PersonLifeTest() override { m_Campaign.m_Data.SetListener(nullptr, false); }

    // A couple living in the capital, married nMonths ago.
    std::pair<CPerson*, CPerson*> Couple(int nWifeAge, int nMonths)
    {
        CPerson* pMan = m_Campaign.AddPerson(20, m_pCapital, JOB_GENERAL, 40);
        CPerson* pWife = m_Campaign.AddPerson(21, m_pCapital, JOB_GENERAL, nWifeAge, false);
        // The link is written by hand on both sides instead of through CPerson::Marry, so neither
        // castle nor job changes. Ids 20 and 21 are taken in tests that call this.
        pMan->m_nSpouseId = 21;
        pWife->m_nSpouseId = 20;
        CDate wedding = m_Campaign.m_Data.m_CampaignMonth;
        // Reaches a past month with forward steps alone: for nMonths = 8 it goes 52 months ahead
        // and then five years (60 months) back, which is 8 months ago. This works up to nMonths =
        // 60; beyond that the loop does not run and the wedding stays five years back.
        for (int i = 0; i < 12 * 5 - nMonths; ++i) wedding.AdvanceMonth();
        wedding.SetYear(wedding.GetYear() - 5);
        pMan->m_dateMarriage = pWife->m_dateMarriage = wedding;
        return {pMan, pWife};
    }

    CSmallCampaign m_Campaign;
    CNation* m_pNation;
    CCastle* m_pCapital;
    CCastle* m_pOther;
    CPerson* m_pRuler;
    CRecordingListener m_Listener;
};

} // namespace

TEST_F(PersonLifeTest, MarriageObstacles)
{
    CPerson* pYoung = m_Campaign.AddPerson(20, m_pCapital, JOB_GENERAL, 14, false);
    CPerson* pOld = m_Campaign.AddPerson(21, m_pCapital, JOB_GENERAL, 40);
    // The result is a set of bits. Bit 1 stands alone for a pair with nothing in the way and is
    // absent here, where the girl of 14 raises two obstacle bits at once.
    const int nYoung = pYoung->GetMarriageObstacles(pOld);
    EXPECT_EQ(nYoung & (0x20 | 0x40), 0x20 | 0x40);
    EXPECT_EQ(nYoung & 1, 0);
    CPerson* pMatch = m_Campaign.AddPerson(22, m_pCapital, JOB_GENERAL, 30, false);
    EXPECT_EQ(pOld->GetMarriageObstacles(pMatch), 1);
    EXPECT_NE(pOld->GetMarriageObstacles(pOld) & 8, 0);
    EXPECT_NE(pOld->GetMarriageObstacles(m_pRuler) & 4, 0);
    // Nobody in this test has id 99, so the spouse id alone makes her count as married. The result
    // is then exactly 0x10, with bit 1 gone.
    pMatch->m_nSpouseId = 99;
    EXPECT_EQ(pOld->GetMarriageObstacles(pMatch), 0x10);
    // A missing partner gives the same value as a suitable one, so callers can't use bit 1 to tell
    // that a partner exists.
    EXPECT_EQ(pOld->GetMarriageObstacles(nullptr), 1);
}

TEST_F(PersonLifeTest, WeddingsMoveTheWifeOrTheRulersSpouse)
{
    CPerson* pWoman = m_Campaign.AddPerson(20, m_pOther, JOB_GENERAL, 25, false);
    CPerson::Marry(m_pRuler, pWoman);
    EXPECT_EQ(pWoman->m_nSpouseId, 10);
    // She started in castle 2 as a general. Marrying a ruler brings her to his castle and also
    // turns her into a household member, which takes her off the generals' list.
    EXPECT_EQ(pWoman->m_nBaseCastleId, 1);
    EXPECT_EQ(pWoman->m_nJob, JOB_HOUSEHOLD);
    EXPECT_FALSE(m_pCapital->m_Generals.Contains(pWoman));
    EXPECT_EQ(pWoman->m_dateMarriage.GetYear(), 1550);

    CNation* pOtherClan = m_Campaign.AddNation(2);
    m_Campaign.AddCastle(3, pOtherClan, CPt2i(), true);
    CPerson* pQueen = m_Campaign.AddRuler(11, pOtherClan);
    pQueen->m_bMale = 0;
    // Frees the ruler from the first wedding, so that the -1 expected below comes from the match
    // of two rulers starting unmarried.
    m_pRuler->m_nSpouseId = -1;
    CPerson::Marry(m_pRuler, pQueen);
    EXPECT_EQ(m_pRuler->m_nSpouseId, -1) << "two rulers end up unmarried";
    EXPECT_EQ(pQueen->m_nSpouseId, -1);

    CPerson* pMan = m_Campaign.AddPerson(30, m_pCapital);
    CPerson* pWife = m_Campaign.AddPerson(31, m_pOther, JOB_GENERAL, 30, false);
    // The wife is passed first here, while the first wedding passed the man first. The move
    // therefore has to follow sex, not argument order.
    CPerson::Marry(pWife, pMan);
    EXPECT_EQ(pWife->m_nBaseCastleId, 1) << "the wife goes to her husband";
    // Unlike a ruler's spouse, the wife of an ordinary man keeps her job.
    EXPECT_EQ(pWife->m_nJob, JOB_GENERAL);
}

TEST_F(PersonLifeTest, ConceptionNeedsNineMonthsAndAFreeMother)
{
    auto [pMan, pWife] = Couple(35, 8);
    // At a chance of 0.4, fifty refusals in a row would come up by luck about once in 10^11 runs,
    // so this shows that the marriage is still too short.
    for (int i = 0; i < 50; ++i) EXPECT_FALSE(pMan->WillConceive());
    pMan->m_dateMarriage = pWife->m_dateMarriage = CDate(1549, 3); // 9 months
    MATH_SeedRandom(RAND_STREAM_MAIN, 77);
    const bool bConceives = pMan->WillConceive();
    MATH_SeedRandom(RAND_STREAM_MAIN, 77);
    // The comparison is strict: a draw of 39999 conceives and 40000 does not. It holds only while
    // WillConceive takes this draw first after seeding.
    EXPECT_EQ(bConceives, 40000 > RandInt(1, 100000)) << "chance 0.4 at 35";
    // One year more takes the wife from 35 to 36, just over the age at which the chance halves.
    pWife->m_nBirthYear -= 1;
    MATH_SeedRandom(RAND_STREAM_MAIN, 77);
    const bool bOlder = pMan->WillConceive();
    MATH_SeedRandom(RAND_STREAM_MAIN, 77);
    EXPECT_EQ(bOlder, 20000 > RandInt(1, 100000)) << "chance 0.2 at 36";

    CPerson* pBaby = m_Campaign.AddPerson(40, m_pCapital, JOB_HOUSEHOLD, 1);
    pBaby->m_nMotherId = 21;
    // The draw count must not move: the refusal has to come before any random number is taken, or
    // later results from the stream would shift. Both partners are asked, since either can be the
    // caller.
    const int nDraws = MATH_GetRandomDrawCount();
    EXPECT_FALSE(pMan->WillConceive()) << "the mother has a child younger than 2";
    EXPECT_FALSE(pWife->WillConceive());
    EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws);
}

TEST_F(PersonLifeTest, ChildrenInheritFromBothParents)
{
    CNameListFolder names;
    m_pCapital->m_nRegion = 9;
    auto [pMan, pWife] = Couple(30, 20);
    pMan->m_nRegion = 9;
    pMan->SetFamilyName("Hara");
    pMan->m_nCombatSkill = 80;
    pWife->m_nCombatSkill = 40;
    CPerson* pChild = pMan->CreateChild(0);
    ASSERT_NE(pChild, nullptr);
    EXPECT_EQ(pChild->m_nFatherId, 20);
    EXPECT_EQ(pChild->m_nMotherId, 21);
    EXPECT_EQ(pChild->m_nJob, JOB_HOUSEHOLD);
    EXPECT_STREQ(pChild->m_szFamilyName, "Hara");
    // The parents' mean is (80 + 40) / 2 = 60, so the child may differ from it by up to five
    // points either way.
    EXPECT_GE(pChild->m_nCombatSkill, 55);
    EXPECT_LE(pChild->m_nCombatSkill, 65);
    // A household child lives in the castle without counting among its generals.
    EXPECT_TRUE(m_pCapital->m_Residents.Contains(pChild));
    EXPECT_FALSE(m_pCapital->m_Generals.Contains(pChild));
    EXPECT_EQ(pChild->m_nNationId, 1);
    // No person has id 999, so the wife's link leads nowhere. The call must then return null
    // instead of making a child with one parent.
    pWife->m_nSpouseId = 999;
    EXPECT_EQ(pWife->CreateChild(0), nullptr) << "no spouse found";
}

TEST_F(PersonLifeTest, WoundsCostSoldiersAndMayKill)
{
    CPerson* p = m_Campaign.AddPerson(20, m_pCapital);
    p->m_nSoldiers = 500;
    p->m_nHealth = 60;
    MATH_SeedRandom(RAND_STREAM_MAIN, 5);
    const bool bStands = p->TakeDamage(1.0, false);
    MATH_SeedRandom(RAND_STREAM_MAIN, 5);
    // Survival needs a draw strictly below the health: at 60, a draw of 59 leaves one soldier and
    // a draw of 60 leaves none.
    const bool bSurvives = RandInt(1, 100) < 60;
    EXPECT_EQ(p->m_nSoldiers, bSurvives ? 1 : 0);
    EXPECT_TRUE(bStands) << "without bKill the person is not killed";

    CPerson* pDoomed = m_Campaign.AddPerson(21, m_pCapital);
    pDoomed->m_nSoldiers = 5;
    // The lowest draw is 1, which is not below a health of 1, so he falls whatever the stream
    // holds and no seed is needed.
    pDoomed->m_nHealth = 1;
    EXPECT_FALSE(pDoomed->TakeDamage(1.0, true));
    EXPECT_EQ(m_Campaign.m_Data.m_PersonList.FindById(21), nullptr) << "he died in battle and is gone";
    // Exactly one death also shows that the first person, hit without bKill, was never reported as
    // dead.
    ASSERT_EQ(m_Listener.m_Deaths.size(), 1u);
    EXPECT_EQ(m_Listener.m_Deaths[0], (std::pair<int, int>{21, 9}));
}

TEST_F(PersonLifeTest, InactivityDeathAndReleasedItems)
{
    CPerson* p = m_Campaign.AddPerson(20, m_pCapital);
    // With cause 0 the call only sets the inactive state; the person stays alive and listed.
    p->Die(0, 2, true);
    EXPECT_EQ(p->m_nInactiveState, 2);
    EXPECT_TRUE(p->m_bAlive);
    EXPECT_TRUE(m_Campaign.m_Data.m_PersonList.Contains(p));

    auto* pItem = new CSpecialItem();
    pItem->m_nId = 5;
    pItem->m_pCampaign = &m_Campaign.m_Data;
    m_Campaign.m_Data.m_SpecialItemList.Add(pItem);
    pItem->GiveToPerson(p, false);
    CPerson* pWife = m_Campaign.AddPerson(21, m_pCapital, JOB_GENERAL, 30, false);
    p->m_nSpouseId = 21;
    pWife->m_nSpouseId = 20;
    p->Die(3, 2, true); // a cause 1..12 always kills
    EXPECT_EQ(m_Campaign.m_Data.m_PersonList.FindById(20), nullptr);
    EXPECT_EQ(pWife->m_nSpouseId, -1);
    EXPECT_TRUE(pItem->IsUnowned());
    // The dead man's item loses its owner but stays in castle 1, where he lived.
    EXPECT_EQ(pItem->m_nCastleId, 1);
    EXPECT_EQ(m_Listener.m_Deaths.back(), (std::pair<int, int>{20, 3}));
}

TEST_F(PersonLifeTest, ARulersDeathHandsTheClanToHisSonAndTakesTheHouseholdSpouse)
{
    CPerson* pQueen = m_Campaign.AddPerson(20, m_pCapital, JOB_HOUSEHOLD, 38, false);
    m_pRuler->m_nSpouseId = 20;
    pQueen->m_nSpouseId = 10;
    CPerson* pElder = m_Campaign.AddPerson(21, m_pCapital, JOB_GENERAL, 20);
    CPerson* pYounger = m_Campaign.AddPerson(22, m_pCapital, JOB_GENERAL, 18);
    pElder->m_nFatherId = pYounger->m_nFatherId = 10;
    // The second bit is a control: the ruler's death must clear 0x80 and leave 0x2 as it was.
    m_Campaign.m_Data.m_EventWords[1] = 0x80 | 0x2;
    m_pRuler->Die(7, -1, true);
    EXPECT_EQ(m_pNation->m_pRuler, pYounger) << "the last son in the oldest-first family list";
    EXPECT_EQ(pYounger->m_nJob, JOB_RULER);
    EXPECT_EQ(m_Campaign.m_Data.m_PersonList.FindById(20), nullptr) << "the household spouse is removed";
    EXPECT_EQ(m_Campaign.m_Data.m_PersonList.FindById(10), nullptr) << "a computer clan's ruler is removed";
    EXPECT_EQ(m_Campaign.m_Data.m_EventWords[1], 0x2);
    (void)pElder;
}

TEST_F(PersonLifeTest, ThePlayersDeadRulerStaysRecorded)
{
    // This makes the clan the player's, the condition that keeps the dead ruler in the list
    // instead of removing him as in the test before.
    m_Campaign.m_Data.m_nPlayerNationID = 1;
    CPerson* pSon = m_Campaign.AddPerson(21, m_pCapital, JOB_GENERAL, 20);
    pSon->m_nFatherId = 10;
    m_pRuler->Die(7, -1, true);
    EXPECT_EQ(m_Campaign.m_Data.m_nPendingDeathID, 10);
    // An assertion that stops the test, because the lines below read through m_pRuler, which would
    // dangle if he had been removed.
    ASSERT_EQ(m_Campaign.m_Data.m_PersonList.FindById(10), m_pRuler);
    EXPECT_FALSE(m_pRuler->m_bAlive);
    EXPECT_EQ(m_pRuler->m_nCauseOfDeath, 7);
    EXPECT_EQ(m_pRuler->m_nDeathYear, 1550);
    EXPECT_EQ(m_pNation->m_pRuler, pSon);
}

TEST_F(PersonLifeTest, AssassinationOutcomes)
{
    CNation* pEnemy = m_Campaign.AddNation(2);
    CCastle* pEnemyCastle = m_Campaign.AddCastle(3, pEnemy, CPt2i(), true);
    CPerson* pEnemyRuler = m_Campaign.AddRuler(11, pEnemy);
    CPerson* pNinja = m_Campaign.AddPerson(30, pEnemyCastle, JOB_NINJA);
    // With these two values at 0, the first draw after seeding decides between caught and success.
    // Raising both to 100 below leads to another outcome.
    pNinja->m_nTrait3 = 0;
    pNinja->m_nPoliticalSkill = 0;
    CPerson* pTarget = m_Campaign.AddPerson(31, m_pCapital);
    pTarget->m_nTrait5 = 50;
    pNinja->m_nCombatSkill = 50;
    pTarget->m_nCombatSkill = 50;
    const int nSteadiness = pEnemyRuler->m_nSteadiness;
    CUIntMap outcomes;
    MATH_SeedRandom(RAND_STREAM_MAIN, 12);
    const int nResult = pNinja->TryToAssassinateThisPerson(pTarget, &outcomes);
    MATH_SeedRandom(RAND_STREAM_MAIN, 12);
    const bool bCaught = RandInt(1, 100) <= 50;
    EXPECT_EQ(nResult, 0x80 | (bCaught ? 0x20 : 1));
    int nOutcome = 0;
    // The map is keyed by the person affected: the ninja (30) with 4 if he is caught, the target
    // (31) with 2 if he succeeds.
    EXPECT_TRUE(outcomes.Lookup(bCaught ? 30 : 31, nOutcome));
    EXPECT_EQ(nOutcome, bCaught ? 4 : 2);
    // The loss of 2, the ninja's grudge against his own ruler and the relation of 0 are expected
    // whichever way the draw falls.
    EXPECT_EQ(pEnemyRuler->m_nSteadiness, nSteadiness - 2);
    EXPECT_TRUE(pNinja->m_Memory.m_DisfavouredIds.Contains(11));
    EXPECT_EQ(m_pNation->GetRelation(pEnemy), 0);

    pNinja->m_nPoliticalSkill = 100;
    pNinja->m_nTrait3 = 100;
    CUIntMap seduced;
    // No seed is set, so these bits must come up whatever is drawn. 0x61 joins 0x20 and 1, which
    // excluded each other in the first attempt, with 0x40; the mask leaves other bits open.
    EXPECT_EQ(pNinja->TryToAssassinateThisPerson(pTarget, &seduced) & 0x61, 0x61);
}
