// Tests of clan 22's event chain: the seaport, the succession conflict and the questions the city transfer raises.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChainEventFixture.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/WorldMap/WrldEventForms.h"
#include "MainCode/WorldMap/WrldEventKeys.h"

namespace {

const std::string Q = "LOCALTEXT_VRS_EVENTS_DUVANE_QUESTION_";
const std::string A = "LOCALTEXT_VRS_EVENTS_DUVANE_ANSWER_";
const char* const NAMES[] = {"SHELTER_FALLEN_RULER", "LORD_ASKS_HELP", "REVITALIZING_SEAPORT_KASHIWAZAKI",
                             "ALLIANCE_AGAINST_CLAN_12", "ADOPT_ELDER_SON", "ADOPT_YOUNGER_SON"};

class DuvaneChainTest : public CChainEventTest {
protected:
    void SetUp() override
    {
        CChainEventTest::SetUp();
        UseChainTexts(Q, A, NAMES);
        AddClan(22);
        Campaign().m_nPlayerNationID = 22;
        AddPerson(495, 22, 1490);
        AddRuler(400, 22, 1520)->m_nFatherId = 495;
        AddPerson(293, 22, 1530)->m_nFatherId = 495;
        AddPerson(505, 22, 1532)->m_nFatherId = 495;
        SetDate(1550, 0);
    }
};

TEST_F(DuvaneChainTest, TheSeaportWithExactlyTheCostInTheCapitalComesAndItsYesLeavesNothing)
{
    Campaign().m_nClanEventFlagsB = 0x80 | 0x200;
    CCastle* pCapital = Clan(22)->GetCapital();
    pCapital->m_Resource.m_nGold = 999;
    SetDate(1562, 0);
    m_pMode->CheckForDuvaneClanEvents();
    EXPECT_EQ(m_Recorder.JoinKeys(), "-");
    pCapital->m_Resource.m_nGold = 1000;
    m_pMode->CheckForDuvaneClanEvents();
    ASSERT_EQ(m_Recorder.JoinKeys(), Q + "REVITALIZING_SEAPORT_KASHIWAZAKI");
    const int nRifles = pCapital->m_Resource.m_nRifleInventory;
    Answer(true);
    EXPECT_EQ(pCapital->m_Resource.m_nGold, 0);
    EXPECT_EQ(pCapital->m_Resource.m_nRifleInventory, nRifles + 80);
    EXPECT_EQ(Campaign().m_nClanEventFlagsB & 0x8, 0x8);
}

TEST_F(DuvaneChainTest, TheSuccessionConflictRaisesTheElderSonAsRivalAndCostsTheLordsLoyalty)
{
    Campaign().m_nClanEventFlagsB = 0x80;
    Person(400)->m_nPopularity = 900;
    auto* pCastle = new CCastle();
    pCastle->m_nId = 140;
    pCastle->m_pCampaign = &Campaign();
    pCastle->m_pNation = Clan(22);
    pCastle->m_nNationId = 22;
    Clan(22)->m_Castles.Add(pCastle);
    Campaign().m_CastleList.Add(pCastle);
    CPerson* pLord = AddPerson(600, 22, 1510, true, JOB_GOVERNOR);
    pCastle->m_pGovernor = pLord;
    pLord->m_nLoyalty = 80;
    pLord->m_nSteadiness = 70;
    m_pMode->CheckForDuvaneClanEvents();
    ASSERT_EQ(m_Recorder.JoinKeys(), "LOCALTEXT_VRS_EVENTS_DUVANE_INFO_SUCCESSOR_CONFLICT");
    EXPECT_TRUE(m_Recorder.GetRaised()[0].m_bEventFlag);
    EXPECT_EQ(Person(293)->m_nLoyalty, 25);
    EXPECT_NE(Person(505)->m_nLoyalty, 25);
    EXPECT_EQ(pLord->m_nLoyalty, 50);
    EXPECT_EQ(Campaign().m_nClanEventFlagsB, 0x80 | 0x200);
}

TEST_F(DuvaneChainTest, TheFallenRulerShelteredComesToTheCapitalAndTheFounderTakesHisName)
{
    AddClan(16);
    CPerson* pFallen = AddRuler(387, 16);
    pFallen->m_nIdentity = 3;
    m_pMode->ShowEventDialog(WRLD_NewEventQuestion(WRLD_FILEID_DUVANE_SHELTER_QUESTION,
                                                   WRLD_KEY_DUVANE_SHELTER_QUESTION, WRLD_EVENT_CATEGORY_DUVANE),
                             WRLD_KEY_DUVANE_SHELTER_QUESTION);
    Answer(true);
    EXPECT_EQ(pFallen->GetCastle(), Clan(22)->GetCapital());
    EXPECT_EQ(pFallen->m_nIdentity, 7);
    EXPECT_EQ(Person(495)->m_nIdentity, 3);
    EXPECT_EQ(Person(495)->m_nFatherId, 387);
    EXPECT_TRUE(Raised(WRLD_KEY_DUVANE_SHELTER_YES));
}

} // namespace
