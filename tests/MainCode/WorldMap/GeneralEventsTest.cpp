// Tests of the general historical events: the month's one draw, firearms, the alliance, the march, deaths and wars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainCode/Campaign/WorldArmy.h"
#include "WorldEventFixture.h"

namespace {

// Keys are compared in full, so these must match the ones the events raise letter by letter.
const char* const RIFLE_INTRODUCTION = "LOCALTEXT_VRS_EVENTS_GENERAL_INFO_RIFLE_INTRODUCTION";
const char* const RIFLE_FIRST_USED = "LOCALTEXT_VRS_EVENTS_GENERAL_INFO_RIFLE_FIRST_USED";
const char* const SUICIDE = "LOCALTEXT_VRS_EVENTS_GENERAL_INFO_EVIL_FACTOR_SUICIDE";

// Firearms are known already, so that only the event under test raises a dialog.
class GeneralEventsTest : public CWorldEventTest {
protected:
    // The preparation sits here and not in SetUp because tests call StartMode again to get a fresh
    // campaign. Of the two flags, 0x100 stands for the introduction of firearms and 0x200 for
    // their first use.
    void StartMode() override
    {
        CWorldEventTest::StartMode();
        Campaign().m_nGeneralEventFlags = 0x300;
        // The player's army is fed, so that no plundering question comes (its draw still falls).
        for (CWorldArmy* pArmy : Campaign().m_ArmyList) pArmy->m_nSupplies = 1000;
    }

    // Lists the keys in the order they were raised, whether the dialog was shown at once or
    // queued.
    std::vector<std::string> Keys() const
    {
        std::vector<std::string> keys;
        for (const auto& raised : m_Recorder.GetRaised()) keys.push_back(raised.m_strKey);
        return keys;
    }
};

TEST_F(GeneralEventsTest, NewCampaignHearsOfFirearmsAndTheirFirstUseOneNoticeAfterTheOther)
{
    Campaign().m_nGeneralEventFlags = 0;
    MATH_SeedRandom(RAND_STREAM_MAIN, 5);
    // Taken after seeding and used as a base, so the check below counts only the draws made by
    // CheckForGeneralEvents.
    const int nDraws = MATH_GetRandomDrawCount();
    m_pMode->CheckForGeneralEvents();
    EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws + 2)
        << "one draw serves every event of the month; the plundering question draws once for the player's army";
    EXPECT_EQ(Campaign().m_nGeneralEventFlags, 0x300);
    EXPECT_EQ(Keys(), (std::vector<std::string>{RIFLE_INTRODUCTION, RIFLE_FIRST_USED}));
    // The second notice waits for the first instead of replacing it.
    EXPECT_TRUE(m_Recorder.GetRaised()[1].m_bQueued);
    EXPECT_EQ(m_Recorder.GetRaised()[0].m_nEventCategory, 1);
    EXPECT_TRUE(m_Recorder.GetRaised()[0].m_bEventFlag);
    EXPECT_EQ(m_Recorder.AnswerAll(*m_pMode, false, 1), 2);

    // Forgets the first round, so that anything recorded now comes from the second check. The
    // flags are set by then, and neither notice may come again.
    m_Recorder.Clear();
    m_pMode->CheckForGeneralEvents();
    EXPECT_TRUE(m_Recorder.GetRaised().empty());

    Campaign().m_nGeneralEventFlags = 0;
    Campaign().m_nGeneralQuestionFlags = 0x1;   // the conversion was asked before
    // In 1548 only the introduction happens, so the flags end at 0x100 and not at 0x300 as in the
    // first round.
    Campaign().m_CampaignMonth = CDate(1548, 0);
    m_pMode->CheckForGeneralEvents();
    EXPECT_EQ(Keys(), std::vector<std::string>{RIFLE_INTRODUCTION}) << "first use waits for 1549";
    EXPECT_EQ(Campaign().m_nGeneralEventFlags, 0x100);
}

// The flags must end as they do with dialogs, because later events depend on them whether or not
// the player saw a notice.
TEST_F(GeneralEventsTest, QuietModeBuildsNoNoticeButTheEventsStillHappen)
{
    Campaign().m_nGeneralEventFlags = 0;
    m_pMode->SetQuietMode(true);
    m_pMode->CheckForGeneralEvents();
    EXPECT_EQ(Campaign().m_nGeneralEventFlags, 0x300);
    EXPECT_TRUE(m_Recorder.GetRaised().empty());
    EXPECT_TRUE(m_pMode->GetMessageQueue().empty());
}

TEST_F(GeneralEventsTest, EvilRulerDrivesAPersonToSuicideEveryMonthTheConditionsHold)
{
    struct Case {
        int nRulerId;
        int nVictimId;
    };
    // Under a known ruler the person close to him dies; otherwise the most moral of the popular.
    for (const Case& c : {Case{90, 92}, Case{192, 529}}) {
        // The previous round has killed a person and set flags, so each ruler gets a fresh
        // campaign.
        StartMode();
        CPerson* pRuler = Person(90);
        if (c.nRulerId != 90) {
            // The old ruler steps down first, in the clan's pointer and in his own job, so that
            // the clan does not end up with two rulers.
            Clan(9)->m_pRuler = nullptr;
            pRuler->m_nJob = JOB_GENERAL;
            pRuler = AddPerson(c.nRulerId, 9, JOB_RULER);
            AddPerson(529, 9, JOB_GENERAL);
        }
        Campaign().m_bEvilFactorEvents = 1;
        pRuler->m_nMorals = 20;
        // Person 92 has the highest morals set here and dies under ruler 90. Under ruler 192 he
        // has the same 90, yet 529 must be the victim, which shows that the ruler's identity
        // decides the choice.
        Person(92)->m_nMorals = 90;
        Person(91)->m_nMorals = 10;
        // SeedForDraw looks for a seed whose draw meets the condition, so the test fixes the range
        // of the month's draw and not a particular seed.
        SeedForDraw([](int r) { return r >= 80; });
        m_pMode->CheckForGeneralEvents();
        const CPerson* pVictim = Person(c.nVictimId);
        // Either outcome counts as death: the person is gone from the campaign, or is still there
        // but no longer alive.
        EXPECT_TRUE(!pVictim || !pVictim->m_bAlive) << c.nRulerId;
        EXPECT_EQ(Keys(), std::vector<std::string>{SUICIDE});
        // The notice outlives its person and holds no pointer to him.
        ASSERT_NE(m_pMode->GetOpenDialog(), nullptr);
        m_Recorder.AnswerAll(*m_pMode, false, 1);
    }
    StartMode();
    Campaign().m_bEvilFactorEvents = 1;
    Person(90)->m_nMorals = 20;
    // The other side of the limit: with a draw below 80 the same evil ruler causes no death.
    SeedForDraw([](int r) { return r < 80; });
    m_pMode->CheckForGeneralEvents();
    EXPECT_TRUE(Person(92)->m_bAlive && Person(91)->m_bAlive);
}

TEST_F(GeneralEventsTest, DisloyalHistoricalGeneralGoesOverToTheStrongestEnemy)
{
    CPerson* pGeneral = Person(92);
    pGeneral->m_nLoyalty = 30;
    pGeneral->m_bHistorical = 1;
    SeedForDraw([](int r) { return r >= 70; });
    m_pMode->CheckForGeneralEvents();
    // Clan 3 is the expected new home, and its capital is read from the clan rather than written
    // as a number.
    EXPECT_EQ(pGeneral->m_nBaseCastleId, Clan(3)->m_nCapitalId);
    EXPECT_EQ(pGeneral->m_nJob, JOB_GENERAL);
    EXPECT_EQ(Keys(), std::vector<std::string>{"LOCALTEXT_VRS_EVENTS_GENERAL_INFO_GENERAL_LEAVING"});

    m_Recorder.AnswerAll(*m_pMode, false, 1);
    m_Recorder.Clear();
    pGeneral->m_nLoyalty = 31;
    SeedForDraw([](int r) { return r >= 70; });
    m_pMode->CheckForGeneralEvents();
    EXPECT_TRUE(m_Recorder.GetRaised().empty());
}

TEST_F(GeneralEventsTest, SuccessionDisputeRaisesAnHeirAndUnsettlesTheGovernors)
{
    AddClan(22, {40, 41});
    CPerson* pRuler = AddPerson(220, 22, JOB_RULER);
    // Persons 220, 293 and 505 share father 495, which makes the last two brothers of the ruler.
    // Of these, 293 is added first and is the one who must be raised.
    pRuler->m_nFatherId = 495;
    CPerson* pHeir = AddPerson(293, 22, JOB_GENERAL);
    pHeir->m_nFatherId = 495;
    AddPerson(505, 22, JOB_GENERAL)->m_nFatherId = 495;
    CPerson* pGovernor = AddPerson(221, 22, JOB_GOVERNOR, 41);
    Castle(41)->m_pGovernor = pGovernor;
    pGovernor->m_nSteadiness = 41;
    pGovernor->m_nSatisfaction = 80;
    // The heir must end with this same 3000, so the value is set on the ruler alone.
    pRuler->m_nPopularity = 3000;
    m_pMode->CheckForGeneralEvents();
    // This event is marked in m_nClanEventFlagsB and not in m_nGeneralEventFlags.
    EXPECT_EQ(Campaign().m_nClanEventFlagsB, 0x200);
    EXPECT_EQ(pHeir->m_nPopularity, 3000);
    EXPECT_EQ(pHeir->m_nLoyalty, 25);
    EXPECT_EQ(Person(505)->m_nLoyalty, 60) << "only the first heir takes part";
    // Only the direction of the change is checked, so the exact loss may vary.
    EXPECT_LT(pGovernor->m_nSatisfaction, 80);
    EXPECT_TRUE(m_Recorder.GetRaised().empty());
}

TEST_F(GeneralEventsTest, ClanTwentyTwosHeirTakesClanFifteensCastlesAndAlliesWithClanFourteen)
{
    AddClan(22, {40});
    AddClan(15, {41, 29});
    AddPerson(220, 22, JOB_RULER);
    AddClan(14, {42});
    // The war is entered in both clans' enemy lists, so that the alliance has a real war to end on
    // either side.
    Clan(14)->m_Enemies.Insert(22);
    Clan(22)->m_Enemies.Insert(14);
    SeedForDraw([](int r) { return r >= 50; });
    m_pMode->CheckForGeneralEvents();
    EXPECT_EQ(Campaign().m_nGeneralEventFlags & 0x80000, 0x80000);
    EXPECT_EQ(Castle(41)->GetNationID(), 22);
    EXPECT_EQ(Castle(29)->GetNationID(), 22);
    // Clan 22 started with castle 40 alone; its capital must move to one of the castles it has
    // just taken.
    EXPECT_EQ(Clan(22)->m_nCapitalId, 29);
    EXPECT_TRUE(Clan(22)->IsMilitaryAlly(Clan(14)));
    EXPECT_FALSE(Clan(22)->IsAtWarWith(Clan(14)));
    // Only the last key is compared, so notices of other events raised earlier in the same check
    // do no harm.
    EXPECT_EQ(Keys().back(), "LOCALTEXT_VRS_EVENTS_GENERAL_INFO_DUVANE_HEIR_WON");
}

TEST_F(GeneralEventsTest, RetainerOfClanTenFoundsAClanOnceItsRulerIsGone)
{
    AddClan(10, {20, 14, 21});
    AddPerson(100, 10, JOB_RULER);
    AddPerson(242, 10, JOB_GOVERNOR, 14);
    // The castle's pointer to its governor is set separately from the person's job, as in the
    // dispute test above.
    Castle(14)->m_pGovernor = Person(242);
    m_pMode->CheckForGeneralEvents();
    // The new clan gets its number when it is founded, so the test looks it up by name and takes
    // the number from there.
    const CNation* pFounded = Campaign().m_NationList.FindByName("Sorrel");
    ASSERT_NE(pFounded, nullptr);
    EXPECT_EQ(pFounded->m_pRuler, Person(242));
    EXPECT_EQ(Castle(14)->GetNationID(), pFounded->m_nId);
    // The founder's clan starts on the best of terms with the player's clan 9.
    EXPECT_EQ(Clan(9)->GetRelation(pFounded), 100);
}

TEST_F(GeneralEventsTest, ThreeClansAllyWithOneAnotherOnAHighDraw)
{
    Campaign().m_CampaignMonth = CDate(1555, 0);
    AddClan(10, {20, 21});
    AddClan(11, {22, 23});
    AddClan(12, {24});
    // Clans 10 and 11 start at war, so the test also shows that the alliance ends a war between
    // its members.
    Clan(10)->m_Enemies.Insert(11);
    Clan(11)->m_Enemies.Insert(10);
    SeedForDraw([](int r) { return r > 96; });
    m_pMode->CheckForGeneralEvents();
    EXPECT_EQ(Campaign().m_nGeneralEventFlags & 0x8, 0x8);
    // Three clans make three pairs, and the ring 10-11, 11-12, 12-10 covers each of them once.
    for (auto [a, b] : {std::pair{10, 11}, std::pair{11, 12}, std::pair{12, 10}}) {
        EXPECT_TRUE(Clan(a)->IsMilitaryAlly(Clan(b))) << a << "-" << b;
        EXPECT_FALSE(Clan(a)->IsAtWarWith(Clan(b))) << a << "-" << b;
    }
    EXPECT_EQ(m_Recorder.GetRaised().size(), 1u);

    // Starts over with the same clans and date, so only the draw differs: 97 allies them and 96
    // does not.
    StartMode();
    Campaign().m_CampaignMonth = CDate(1555, 0);
    AddClan(10, {20, 21});
    AddClan(11, {22, 23});
    AddClan(12, {24});
    SeedForDraw([](int r) { return r <= 96; });
    m_pMode->CheckForGeneralEvents();
    EXPECT_EQ(Campaign().m_nGeneralEventFlags & 0x8, 0);
}

// Clan 10 of five castles under person 266 with an army of his own, allied with 11 and 12; clan 14
// holds the capital city 5 and castle 6 on its road.
class MarchEventTest : public GeneralEventsTest {
protected:
    void StartMode() override
    {
        GeneralEventsTest::StartMode();
        // The player moves from clan 9 to clan 3, because the battle at the march's end does not
        // happen when he leads clan 9.
        Campaign().m_nPlayerNationID = 3;
        Campaign().m_CampaignMonth = CDate(1557, 0);
        AddClan(10, {20, 21, 22, 23, 24});
        AddClan(11, {25});
        AddClan(12, {26});
        AddClan(14, {5, 6});
        CPerson* pRuler = AddPerson(266, 10, JOB_RULER);
        // An army is known from several sides: it holds its base castle and position, while the
        // castle's home list and the clan's army list point back to it. All are filled in here by
        // hand.
        CWorldArmy* pArmy = Campaign().CreateNewWorldArmy(-1);
        pArmy->m_pBaseCastle = Castle(20);
        pArmy->m_Position = Castle(20)->GetPosition();
        pArmy->AddPerson(pRuler, true, false);
        Castle(20)->m_ArmiesHome.Add(pArmy);
        Clan(10)->m_ArmyList.Add(pArmy);
        // Three treaties in a ring ally each clan with both of the others.
        for (auto [a, b] : {std::pair{10, 12}, std::pair{12, 11}, std::pair{11, 10}})
            Clan(a)->SignMilitaryTreaty(Clan(b), 15, 1.0, nullptr, 0.0, false);
    }
};

TEST_F(MarchEventTest, ClanTenMarchesOnTheCapitalCityAtWarWithTheClansOnItsRoad)
{
    m_pMode->CheckForGeneralEvents();
    EXPECT_EQ(Campaign().m_nGeneralEventFlags & 0x10, 0x10);
    EXPECT_TRUE(Clan(10)->IsAtWarWith(Clan(14)));
    EXPECT_TRUE(Clan(14)->IsAtWarWith(Clan(10)));
    const CWorldArmy* pArmy = Campaign().m_ArmyList.FindByPerson(266);
    ASSERT_NE(pArmy, nullptr);
    // The campaign must remember this very army, since the battle later finds it by the stored
    // number.
    EXPECT_EQ(Campaign().m_nMarchArmyId, pArmy->m_nId);
    EXPECT_EQ(Keys(), std::vector<std::string>{"LOCALTEXT_VRS_EVENTS_GENERAL_INFO_TALVERN_RULER_CAMPAIGN_TO_KYOTO"});
}

TEST_F(MarchEventTest, BattleAtTheMarchsEndDisbandsClanTensArmiesAndKillsItsRuler)
{
    // Flag and army number together are the state the march event leaves behind, so the battle can
    // be tested without running the march first.
    Campaign().m_nGeneralEventFlags |= 0x10;
    // The number has to be read before the check, while the ruler still lives and leads the army.
    Campaign().m_nMarchArmyId = Campaign().m_ArmyList.FindByPerson(266)->m_nId;
    // Above 100, so that the battle does not hang on a percent draw.
    Campaign().m_nOkehazamaChance = 101;
    m_pMode->CheckForGeneralEvents();
    const CPerson* pRuler = Person(266);
    EXPECT_TRUE(!pRuler || !pRuler->m_bAlive);
    // The campaign still holds the number, but no army answers to it any more.
    EXPECT_EQ(Campaign().m_ArmyList.FindByID(Campaign().m_nMarchArmyId), nullptr);
    // The ruler's own death notice comes first: he dies before the battle's notice is built.
    EXPECT_EQ(Keys(), (std::vector<std::string>{"LOCALTEXT_VRS_WRLD_DEATH_DLG_BATTLE",
                                                "LOCALTEXT_VRS_EVENTS_GENERAL_INFO_BATTLE_OF_OKEHASAMA"}));
}

TEST_F(MarchEventTest, NoBattleWhenThePlayerLeadsClanNine)
{
    // All else is as in the battle test above, so the player's clan alone must keep the ruler
    // alive.
    Campaign().m_nPlayerNationID = 9;
    Campaign().m_nGeneralEventFlags |= 0x10;
    Campaign().m_nMarchArmyId = Campaign().m_ArmyList.FindByPerson(266)->m_nId;
    Campaign().m_nOkehazamaChance = 101;
    m_pMode->CheckForGeneralEvents();
    EXPECT_TRUE(Person(266)->m_bAlive);
}

TEST_F(GeneralEventsTest, ReligiousClanWarsOnAChristianPlayerOnce)
{
    AddClan(2, {30});
    Campaign().m_nGeneralEventFlags |= 0x1;
    // Person 90 rules the player's clan, and his religion is what draws clan 2 into the war.
    Person(90)->m_nReligion = 2;
    m_pMode->CheckForGeneralEvents();
    EXPECT_EQ(Campaign().m_nGeneralEventFlags & 0x40000, 0x40000);
    EXPECT_TRUE(Clan(2)->IsAtWarWith(Clan(9)));
    EXPECT_TRUE(Clan(9)->IsAtWarWith(Clan(2)));
    // front() on an empty vector is undefined, so the test stops here if nothing was raised.
    ASSERT_FALSE(Keys().empty());
    EXPECT_EQ(Keys().front(), "LOCALTEXT_VRS_EVENTS_GENERAL_INFO_IKKO_IKKI") << "before the questions that follow E11";
}

} // namespace
