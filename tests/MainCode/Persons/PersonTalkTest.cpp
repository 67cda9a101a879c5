// Talk texts: which line a person picks for a question and a complaint, and the exact draws it takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MainCode/Campaign/CampaignFixture.h"
#include "MainCode/Campaign/CampaignServices.h"

namespace {

std::vector<std::string> g_Keys;

// Every key gets the next index on first sight, so that an index names its key.
int LookUpKey(const char* pszKey)
{
    for (size_t i = 0; i < g_Keys.size(); ++i)
        if (g_Keys[i] == pszKey) return static_cast<int>(i);
    g_Keys.emplace_back(pszKey);
    return static_cast<int>(g_Keys.size()) - 1;
}

std::string KeyOf(int nIndex) { return nIndex < 0 ? std::string() : g_Keys.at(static_cast<size_t>(nIndex)); }

class PersonTalkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FillSmallCampaign(m_campaign);
        CAMPAIGN_SetTextIndexLookup(LookUpKey);
        m_pGeneral = m_campaign.m_PersonList.FindById(92);
        m_pRuler = m_campaign.m_PersonList.FindById(90);
    }
    void TearDown() override { CAMPAIGN_SetTextIndexLookup(nullptr); }

    // The key the question gives and the main-stream draws it took.
    std::pair<std::string, int> Ask(CPerson& person, int nWord, int nContext, uint32_t uSeed = 5)
    {
        MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
        const std::string key = KeyOf(person.GetQuestionTalkText(nWord, nContext));
        return {key, MATH_GetRandomDrawCount()};
    }

    CCampaignData m_campaign;
    CPerson* m_pGeneral = nullptr;
    CPerson* m_pRuler = nullptr;
};

TEST_F(PersonTalkTest, QuestionsPickTheirLineWithoutDrawing)
{
    struct SCase {
        int nWord;
        int nContext;
        const char* pszKey;
    };
    const SCase cases[] = {
        {0x200 | 0x10, 4, "LOCALTEXT_CMN_TALK_Q_CASTLE_ARMY_SUPPLY_TOO_LOW"},
        {0x2000, 4, "LOCALTEXT_CMN_TALK_Q_CASTLE_TRADE_TOO_LOW"},
        {0, 4, "LOCALTEXT_CMN_TALK_A_GENETIC"},
        {0, 2 | 0x40, ""},
        {0x8000, 2 | 0x40, "LOCALTEXT_CMN_TALK_Q_INCOME_TOO_LOW"},
        {0x10000 | 0x20000, 2 | 0x80, "LOCALTEXT_CMN_TALK_Q_CENTRAL_ARMY_WEAK"},
        {0x200000, 2 | 0x20, "LOCALTEXT_CMN_TALK_Q_RULER_LOW_POPULARITY"},
        {0x4000 | 0x800000, 2, "LOCALTEXT_CMN_TALK_Q_RULER_NO_SUCCESSOR"},
        {0x100000 | 0x400000, 2 | 0x800, "LOCALTEXT_CMN_TALK_Q_RULER_SURROUNDED_BY_TRAITOR"},
        {0x4000 | 0x8000, 1, "LOCALTEXT_CMN_TALK_Q_PERSONNEL_POOR_LOYALTY"},
        {0, 1, "LOCALTEXT_CMN_TALK_A_GENETIC"},
        {0x10, 0, "LOCALTEXT_CMN_TALK_Q_PERSONAL_GOOD_DAY"},
    };
    for (const SCase& c : cases) {
        const auto [key, nDraws] = Ask(*m_pGeneral, c.nWord, c.nContext);
        EXPECT_EQ(key, c.pszKey) << std::hex << c.nWord << " " << c.nContext;
        EXPECT_EQ(nDraws, 0) << std::hex << c.nWord << " " << c.nContext;
    }
}

TEST_F(PersonTalkTest, ChildrenAnswerByAgeWhateverTheContext)
{
    struct SCase {
        int nAge;
        const char* pszKey;
    };
    for (const SCase& c : {SCase{2, "LOCALTEXT_CMN_TALK_BABY_INFANT"}, SCase{4, "LOCALTEXT_CMN_TALK_BABY_NON_TEEN"},
                           SCase{12, "LOCALTEXT_CMN_TALK_BABY_NON_TEEN"}, SCase{14, "LOCALTEXT_CMN_TALK_BABY_TEEN"}}) {
        m_pGeneral->m_nBirthYear = 1550 - c.nAge;
        for (int nContext : {1, 2, 4, 0x200})
            EXPECT_EQ(Ask(*m_pGeneral, 0x800, nContext), std::make_pair(std::string(c.pszKey), 0));
    }
}

// The personal line and the spouse line each take one draw; the drawn value picks the line.
TEST_F(PersonTalkTest, PersonalAndSpouseLinesFollowTheirDraw)
{
    m_pGeneral->m_nRegion = 3;
    m_pGeneral->GetCastle()->m_nReligion = 2;
    const std::vector<std::string> personal = {
        "", "LOCALTEXT_CMN_TALK_Q_PERSONAL_AT_YOUR_SERVICE", "LOCALTEXT_CMN_TALK_Q_PERSONAL_BORING",
        "LOCALTEXT_CMN_TALK_Q_PERSONAL_GOOD_DAY", "LOCALTEXT_CMN_TALK_Q_PERSONAL_YES",
        "LOCALTEXT_CMN_TALK_Q_PERSONAL_HOST_FESTIVAL", "LOCALTEXT_CMN_TALK_Q_PERSONAL_FROWN",
        "LOCALTEXT_CMN_TALK_Q_PERSONAL_POWERFUL", "LOCALTEXT_CMN_TALK_Q_PERSONAL_NOTHING_NEW",
        "LOCALTEXT_CMN_TALK_GENERAL_PERSIA", "LOCALTEXT_CMN_TALK_PHILOSOPHY_CHRISTIAN",
        "LOCALTEXT_CMN_TALK_Q_PERSONAL_HAVING_FUN_BEING_SINGLE"};
    std::vector<bool> seen(12, false);
    for (uint32_t uSeed = 1; uSeed < 200; ++uSeed) {
        MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
        const int d = MATH_RandInt(1, 12, RAND_STREAM_MAIN);
        seen[static_cast<size_t>(d - 1)] = true;
        // The clan context without a sub-topic and the personal context both speak the personal line.
        for (int nContext : {2 | 0x200, 0x200})
            EXPECT_EQ(Ask(*m_pGeneral, 0x800, nContext, uSeed), std::make_pair(personal[static_cast<size_t>(d - 1)], 1))
                << d;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 12);

    // A married ruler over 60 watches the weather; the spouse speaks her own line, whatever she is asked.
    m_pRuler->m_nBirthYear = 1480;
    m_pRuler->m_nSpouseId = m_pGeneral->m_nId;
    for (uint32_t uSeed = 1; uSeed < 40; ++uSeed) {
        MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
        const int d = MATH_RandInt(1, 5, RAND_STREAM_MAIN);
        EXPECT_EQ(Ask(*m_pGeneral, 0x10, 4, uSeed),
                  std::make_pair("LOCALTEXT_CMN_TALK_SPOUSE_" + std::to_string(d), 1));
    }
    m_pRuler->m_nSpouseId = 95;
    int nSeed = 1;
    while (true) {
        MATH_SeedRandom(RAND_STREAM_MAIN, static_cast<uint32_t>(nSeed));
        if (MATH_RandInt(1, 12, RAND_STREAM_MAIN) == 12) break;
        ++nSeed;
    }
    EXPECT_EQ(Ask(*m_pGeneral, 0, 0x200, static_cast<uint32_t>(nSeed)),
              std::make_pair(std::string("LOCALTEXT_CMN_TALK_Q_PERSONAL_WATCH_THE_WEATHER"), 1));
}

TEST_F(PersonTalkTest, ComplaintsRecordTheFlagTheyName)
{
    struct SCase {
        int nWord;
        const char* pszKey;
        int nRecorded;
    };
    const SCase cases[] = {
        {0x800 | 0x10000000, "LOCALTEXT_VRS_CMN_TALK_C_NOT_ENOUGH_REWARD", 0x800},
        {0x200000 | 0x800, "LOCALTEXT_VRS_EVENTS_GENERAL_INFO_EVIL_FACTOR_COMPLAIN", 0x200000},
        {0x10000000, "LOCALTEXT_CMN_TALK_C_WEAK_RULER", 0x10000000},
        {0x40, "LOCALTEXT_VRS_CMN_TALK_C_GENETIC_COMPLAIN", 0x40},
    };
    for (const SCase& c : cases) {
        m_pGeneral->m_Memory.Reset();
        m_pGeneral->m_Memory.m_nComplaintFlags = c.nWord;
        EXPECT_EQ(KeyOf(m_pGeneral->GetComplaintText(c.nWord)), c.pszKey);
        EXPECT_EQ(m_pGeneral->m_Memory.GetNewComplaintFlags(1), c.nWord & ~c.nRecorded);
    }
}

TEST_F(PersonTalkTest, ProblemPicksFollowTheirOrders)
{
    EXPECT_EQ(CPerson::PickFirstProblemFlag(0), 0);
    EXPECT_EQ(CPerson::PickFirstProblemFlag(0x20 | 0x10000000), 0x10000000);
    EXPECT_EQ(CPerson::PickFirstProblemFlag(0x20 | 0x200000), 0x20);
    EXPECT_EQ(CPerson::PickFirstProblemFlag(0x8000000 | 0x800), 0x800);
    EXPECT_EQ(m_pGeneral->PickTalkProblemFlag(0x800000 | 0x1000, 2 | 4), 0x1000);
    EXPECT_EQ(m_pGeneral->PickTalkProblemFlag(0x800, 1), 0);
    struct SCase {
        int nPolicy;
        int nWord;
        int nFirst;
    };
    // Words without the salaries (tested first by every policy), so that the castle's policy orders the rest.
    const SCase cases[] = {{0, 0xEF0, 0x200}, {1, 0xEF0, 0x10}, {2, 0xEF0, 0x80},    {0, 0xCF0, 0x10},
                           {4, 0xCF0, 0x400}, {1 | 4, 0xCF0, 0x10}, {2 | 4, 0xCF0, 0x400}, {0, 0x1000, 0}};
    for (const SCase& c : cases) {
        m_pGeneral->GetCastle()->m_nPolicyFlags = c.nPolicy;
        EXPECT_EQ(m_pGeneral->PickTalkProblemFlag(c.nWord | 0x100, 4), 0x100);
        EXPECT_EQ(m_pGeneral->PickTalkProblemFlag(c.nWord, 4), c.nFirst) << c.nPolicy << " " << c.nWord;
    }
    EXPECT_EQ(CPerson::GetStrategyTalkText(15), LookUpKey("LOCALTEXT_CMN_TALK_Q_PERSONAL__BACK_TO_WORK"));
    EXPECT_EQ(CPerson::GetStrategyTalkText(14), LookUpKey("LOCALTEXT_CMN_TALK_STRATEGY_RIOTING_USE_ARMY"));
}

} // namespace
