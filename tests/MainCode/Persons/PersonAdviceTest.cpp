// Advice texts: the line a person advises for a clan's or a castle's problem, the strategy hints it falls
// back on, and who gives no advice; nothing draws.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MainCode/Campaign/CampaignFixture.h"
#include "MainCode/Campaign/CampaignServices.h"

namespace {

// Asks one person of a prepared campaign for advice and compares the text key of the answer. A
// word of problem bits and a context (2 for the clan, 4 for the castle) go into GetAnswerTalkText,
// and the index that comes back is turned into its key through this table, which LookUpAdviceKey
// fills. SetUp builds the campaign for each test; Check calls Reset before each case, lets the
// case change a few fields and then asks. The table is shared by all tests here and only grows, so
// an index keeps its meaning from one test to the next.
std::vector<std::string> g_AdviceKeys;

// Every key gets the next index on first sight, so that an index names its key.
int LookUpAdviceKey(const char* pszKey)
{
    for (size_t i = 0; i < g_AdviceKeys.size(); ++i)
        if (g_AdviceKeys[i] == pszKey) return static_cast<int>(i);
    g_AdviceKeys.emplace_back(pszKey);
    return static_cast<int>(g_AdviceKeys.size()) - 1;
}

std::string AdviceKeyOf(int nIndex)
{
    // A negative index means that no text was chosen and shows as "-"; at() throws on an index
    // that was never handed out.
    return nIndex < 0 ? std::string("-") : g_AdviceKeys.at(static_cast<size_t>(nIndex));
}

const std::string TALK_A = "LOCALTEXT_CMN_TALK_A_";
// Castle answers carry this longer prefix, but the neutral GENETIC answer has the short one in the
// castle table too.
const std::string TALK_CA = "LOCALTEXT_CMN_TALK_A_CASTLE_";

// Public: the cases' set-up functions reach the fixture through a reference.
class PersonAdviceTest : public ::testing::Test {
public:
    void SetUp() override
    {
        FillSmallCampaign(m_campaign);
        // Must be in place before the first question, because the answers are compared by the
        // indexes this function hands out.
        CAMPAIGN_SetTextIndexLookup(LookUpAdviceKey);
        m_pSpeaker = m_campaign.m_PersonList.FindById(92);
        m_pRuler = m_campaign.m_PersonList.FindById(90);
        m_pClan = m_campaign.m_NationList.FindByID(9);
        m_pCastle = m_pSpeaker->GetCastle();
        m_pCapital = m_pClan->GetCapital();
        // Without strategy hints a question that no rule answers ends in GENETIC, which the tables
        // rely on; tests of the hints fill the list themselves.
        m_campaign.m_RandomOrder.clear();
        // Every cell is next to every city, so the clan's armies stand near their castles.
        m_campaign.m_LandPathMap.Init(600, 450, 150, 150, 2, true, 16);
        m_campaign.m_InfluenceMap.Init(&m_campaign.m_LandPathMap, &m_campaign.m_NationList, &m_campaign.m_CastleList);
        // 600 by 450 in cells of 150 by 150 gives 4 x 3 = 12 cells, hence the inner bound; a
        // change of the map size needs a new one. The costs must be set before the nearest cities
        // are computed from them.
        for (int nCity = 0; nCity < 4; ++nCity)
            for (int nCell = 0; nCell < 12; ++nCell) m_campaign.m_InfluenceMap.SetMoveCostByIndex(nCity, nCell, 0);
        m_campaign.m_InfluenceMap.ComputeNearestCities();
        Reset();
    }
    // The lookup is global, so it is taken out again and does not reach tests outside this
    // fixture.
    void TearDown() override { CAMPAIGN_SetTextIndexLookup(nullptr); }

    // A middling speaker, a clan at 10 % tax without ministers, a castle at 10 % local tax whose market,
    // arena and library are built and funded, with loyalty 50, no policy, no security army and no gold.
    void Reset()
    {
        CPerson& p = *m_pSpeaker;
        // 40 lies below the limits near 50 that the cases probe, so a case raises only the values
        // its rule needs. Fields not set in Reset, such as the army policy, keep what an earlier
        // case of the same test gave them.
        p.m_nTrait5 = p.m_nTrait3 = p.m_nSteadiness = p.m_nAmbition = p.m_nTrait6 = 40;
        p.m_nLoyalty = 50;
        p.m_nPoliticalSkill = 85;
        p.m_nSoldiers = 200;
        m_pClan->m_dTaxRate = 0.1;
        // The clan is at war by default; cases that need peace remove enemy 3 again.
        m_pClan->m_Enemies.Insert(3);
        m_pCapital->m_Resource.m_nAshigaruInventory = 0;
        m_pClan->m_pPrimeMinister = m_pClan->m_pEconomicMinister = m_pClan->m_pCultureMinister = nullptr;
        m_pClan->m_Assessment.m_FirstArmies.Clear(false);
        m_pClan->m_ArmyList.Clear(false);
        CCastle& c = *m_pCastle;
        c.m_dTaxShare = 0.1;
        c.m_nLoyalty = 50;
        c.m_nPolicyFlags = 0;
        c.m_Resource.m_nGold = 0;
        // Project 1 is the market, 3 the arena and 4 the library, as the BUILD_ answers of the
        // castle table show.
        for (int nProject : {1, 3, 4}) Build(nProject, 500);
    }
    void Build(int nProject, int nLevel)
    {
        CCastleImprovement& project = m_pCastle->m_aImprovements[nProject];
        // A progress of 100 counts as built. The level is the funding and is weighed against the
        // maximum of 500, so Build(1, 449) is a built market with 89.8 % of its budget.
        project.m_nProgress = 100;
        project.m_nCurLevel = nLevel;
        project.m_nCurMaxLevel = 500;
    }
    CPerson& Me() { return *m_pSpeaker; }
    // Only the progress drops to 0; the level stays, so the answer must come from the missing
    // building and not from its budget.
    void Unbuild(int nProject) { m_pCastle->m_aImprovements[nProject].m_nProgress = 0; }
    // The clan's army (the speaker's) at 2500 strength or more.
    void StrongArmy()
    {
        CWorldArmy* pArmy = m_campaign.m_ArmyList.GetFirst();
        // The soldiers are raised before the strength is measured; Reset puts them back to 200 and
        // empties the army list.
        m_pSpeaker->m_nSoldiers = 100000;
        m_pClan->m_ArmyList.Add(pArmy);
        // Guards the set-up itself: a failed ASSERT leaves only this function, so the case would
        // still run and report its own mismatch as well.
        ASSERT_GE(m_pClan->m_ArmyList.GetTotalStrength(true, true), 2500);
    }
    // Uses the campaign's first army, the same one StrongArmy takes, but puts it into the list
    // that the security rule looks at.
    void AddSecurity() { m_pClan->m_Assessment.m_FirstArmies.Add(m_campaign.m_ArmyList.GetFirst()); }
    CPerson* Minister(int nId, int nSkill, bool bMale)
    {
        CPerson* pMinister = m_campaign.m_PersonList.FindById(nId);
        // Changes the person himself. Reset clears the clan's minister pointers but not these
        // values, so each case states the skill and sex it needs.
        pMinister->m_nPoliticalSkill = nSkill;
        pMinister->m_bMale = bMale;
        return pMinister;
    }
    // The ruler (90) as prime minister, the governor (91) as economic or culture minister.
    void Pm(int nSkill, bool bMale) { m_pClan->m_pPrimeMinister = Minister(90, nSkill, bMale); }
    void Em(int nSkill, bool bMale) { m_pClan->m_pEconomicMinister = Minister(91, nSkill, bMale); }
    // Shares person 91 with Em, so a case that set both would leave both offices with the skill
    // given last.
    void Cm(int nSkill, bool bMale) { m_pClan->m_pCultureMinister = Minister(91, nSkill, bMale); }

    // One question and its expected key. An empty prepare asks with the state Reset leaves, and a
    // key is always given in full, prefix included.
    struct SCase {
        int nWord;
        int nContext;
        std::function<void(PersonAdviceTest&)> prepare;
        std::string key;
    };
    void Check(const std::vector<SCase>& cases)
    {
        for (size_t i = 0; i < cases.size(); ++i) {
            const SCase& c = cases[i];
            // Reset has to come before prepare, or it would wipe out the case's changes.
            Reset();
            if (c.prepare) c.prepare(*this);
            MATH_SeedRandom(RAND_STREAM_MAIN, 3);
            EXPECT_EQ(AdviceKeyOf(m_pSpeaker->GetAnswerTalkText(c.nWord, c.nContext)), c.key)
                << "case " << i << std::hex << ": word 0x" << c.nWord << " context 0x" << c.nContext;
            // Advice must follow from the state alone. A draw in here would shift the main random
            // stream for whatever uses it next.
            EXPECT_EQ(MATH_GetRandomDrawCount(), 0) << "case " << i;
        }
    }

    CCampaignData m_campaign;
    // These pointers refer to objects of m_campaign and are looked up anew in SetUp, since each
    // test gets its own fixture.
    CPerson* m_pSpeaker = nullptr;
    CPerson* m_pRuler = nullptr;
    CNation* m_pClan = nullptr;
    CCastle* m_pCastle = nullptr;
    CCastle* m_pCapital = nullptr;
};

TEST_F(PersonAdviceTest, ClanAdviceTakesTheFirstRuleThatApplies)
{
    // Check runs its cases before it returns, so the cases below may capture these two helpers by
    // reference.
    const auto peace = [](auto& t) { t.m_pClan->m_Enemies.Remove(3); };
    // With 5000 in the capital's stores the advice is to build armies; with empty stores, or once
    // the clan's army is strong, it is to raise the tax.
    const auto stores = [](auto& t) {
        t.m_pCapital->m_nArmyPolicy = 0;
        t.m_pCapital->m_Resource.m_nAshigaruInventory = 5000;
    };
    // The values sit on both sides of each limit. With trait 5 at 31 the word 0x800 calls the
    // local armies; at 30 that rule no longer applies, and the answer comes from 0x1000 in the
    // same word. In 0x2000 | 0x4000 the supplies win over the personnel. For 0x8000 a trait 5 of
    // 30 leads to the tax and 29 to the market budget, and a tax already at 5 % is left alone.
    // 0x80000 ends in GENETIC even though 0x100000, set beside it, has advice of its own.
    Check({
        {0x800, 2, [](auto& t) { t.Me().m_nTrait5 = 31; }, TALK_A + "CALL_LOCAL_ARMIES_TO_HELP_CAPITAL"},
        {0x800 | 0x1000, 2, [](auto& t) { t.Me().m_nTrait5 = 30; }, TALK_A + "SEND_ARMIES_TO_STOP_REVOLTING"},
        {0x2000 | 0x4000, 2, nullptr, TALK_A + "INCREASE_ARMY_SUPPLIES"},
        {0x4000, 2, [](auto& t) { t.Me().m_nTrait3 = t.Me().m_nSteadiness = 50; },
         TALK_A + "TRY_TO_SATISFY_PERSONNEL_DEMANDS"},
        {0x4000, 2, [](auto& t) { t.Me().m_nTrait5 = 50; }, TALK_A + "GIVE_GIFT_FOR_TEMP_LOYALTY"},
        {0x4000, 2, [](auto& t) { t.Me().m_nTrait3 = t.Me().m_nTrait5 = 49; },
         TALK_A + "EXECUTE_UNLOYAL_PERSONS"},
        {0x8000, 2, [](auto& t) { t.Me().m_nTrait5 = 30, t.Me().m_nTrait3 = 51; }, TALK_A + "REDUCE_NATIONAL_TAX"},
        {0x8000, 2, [](auto& t) { t.Me().m_nTrait5 = 30, t.Me().m_nTrait3 = 51, t.m_pClan->m_dTaxRate = 0.05; },
         TALK_A + "LEAVE_GOLD_FOR_PEOPLE_TO_INVEST"},
        {0x8000, 2, [](auto& t) { t.Me().m_nTrait5 = 29, t.Me().m_nTrait3 = 51; },
         TALK_A + "INCREASE_BUDGET_IN_MARKET"},
        {0x10000, 2, [](auto& t) { t.Me().m_nTrait5 = 49; }, TALK_A + "REDUCE_NATIONAL_TAX"},
        {0x10000, 2, [](auto& t) { t.m_pClan->m_dTaxRate = 0.05; }, TALK_A + "ASK_CASTLES_TO_BUILD_MORE_ARMY"},
        {0x10000, 2, [](auto& t) { t.Me().m_nTrait5 = 50; }, TALK_A + "ASK_CASTLES_TO_BUILD_MORE_ARMY"},
        {0x20000, 2, nullptr, TALK_A + "RAISE_NATIONAL_TAX"},   // the capital's stores are empty
        {0x20000, 2, stores, TALK_A + "BUILD_MORE_IMPERIAL_ARMIES"},
        {0x20000, 2, [&](auto& t) { stores(t), t.StrongArmy(); }, TALK_A + "RAISE_NATIONAL_TAX"},
        {0x40000, 2, nullptr, TALK_A + "GENETIC"},
        {0x80000 | 0x100000, 2, nullptr, TALK_A + "GENETIC"},
        {0x100000, 2, [](auto& t) { t.Me().m_nAmbition = 50, t.Me().m_nTrait6 = 50; },
         TALK_A + "ASK_CASTLES_TO_BUILD_MORE_ARMY"},
        {0x100000, 2, [](auto& t) { t.Me().m_nAmbition = 50, t.Me().m_nTrait6 = 51; },
         TALK_A + "CHANGE_TO_A_HAPPIER_PHILOSOPHY"},
        {0x100000, 2, [](auto& t) { t.Me().m_nAmbition = 49; }, TALK_A + "MAKE_MORE_ARENA"},
        {0x200000, 2, nullptr, TALK_A + "ASK_RULE_TO_LEAD_AN_ARMY"},
        {0x400000, 2, nullptr, TALK_A + "EXECUTE_UNLOYAL_PALACE_PERSONNEL"},
        {0x200000, 2, [&](auto& t) { peace(t), t.Me().m_nSteadiness = 50; }, TALK_A + "GENETIC"},
        {0x4000000, 2, nullptr, TALK_A + "GENETIC"},
        {0, 2 | 0x800, nullptr, TALK_A + "GENETIC"},
        {0, 2 | 0x40, nullptr, TALK_A + "GENETIC"},   // the strategy hints are used up
    });
}

// At peace an unsteady adviser names the clan's most popular person, unless that one is more loyal than he.
TEST_F(PersonAdviceTest, TheUnpopularRulersAdviserNamesTheMostPopularPerson)
{
    // Makes the ruler the most popular person, so his sex and loyalty decide the answer. Reset
    // does not touch popularity, so setting it once is enough.
    m_pRuler->m_nPopularity = 10000;
    const auto ask = [&](bool bMale, int nLoyalty) {
        // Reset brings back the enemy and sets the speaker's loyalty to 50, so peace and the
        // steadiness of 49 must follow it.
        Reset();
        m_pClan->m_Enemies.Remove(3);
        m_pSpeaker->m_nSteadiness = 49;
        m_pRuler->m_bMale = bMale;
        m_pRuler->m_nLoyalty = nLoyalty;
        MATH_SeedRandom(RAND_STREAM_MAIN, 3);
        const std::string key = AdviceKeyOf(m_pSpeaker->GetAnswerTalkText(0x200000, 2));
        EXPECT_EQ(MATH_GetRandomDrawCount(), 0);
        return key;
    };
    // The limit is the speaker's own loyalty of 50: a ruler at 50 is still named, one at 51 is
    // not.
    EXPECT_EQ(ask(true, 50), TALK_A + "KILL_THE_POPULAR_GUY");
    EXPECT_EQ(ask(false, 10), TALK_A + "KILL_THE_POPULAR_FEMALE");
    EXPECT_EQ(ask(true, 51), TALK_A + "GENETIC");
}

TEST_F(PersonAdviceTest, CastleAdviceWeighsTaxesBuildingsBudgetsAndMinisters)
{
    // The low taxes leave room to raise the local one; the case adds a loyalty of 51.
    const auto untaxed = [](auto& t) { t.m_pCastle->m_dTaxShare = 0.0, t.m_pClan->m_dTaxRate = 0.05; };
    // Bits are not taken in numeric order here: 0x200 (food) is answered before 0x10. Within a
    // problem the case must clear the earlier rules to reach a later one: food passes the taxes at
    // 10 % each, then asks for a security army, then a library, and last the faith. Gold of 901
    // allows a market where 900 leads to cutting expenses. A market level of 449 out of 500
    // (0.898) calls for more budget, while 450 (0.9) is enough and leads to trade.
    Check({
        // Food: the local tax, the clan's tax, the security army, the library, the faith.
        {0x200 | 0x10, 4, [](auto& t) { t.m_pCastle->m_dTaxShare = 0.16; }, TALK_CA + "REDUCE_LOCAL_TAX"},
        {0x200, 4, [](auto& t) { t.m_pCastle->m_dTaxShare = 0.16, t.m_pClan->m_dTaxRate = 0.16; },
         TALK_CA + "REDUCE_NATIONAL_TAX"},
        {0x200, 4, nullptr, TALK_CA + "INCREASE_SECURITY_ARMY"},
        {0x200, 4, [](auto& t) { t.AddSecurity(), t.Unbuild(4); }, TALK_CA + "BUILD_LIBRARY_FOR_PRODUCTION"},
        {0x200 | 0x10, 4, [](auto& t) { t.AddSecurity(); }, TALK_CA + "CHANGE_PHILOSOPHY_FOR_PRODUCTION"},
        {0x10 | 0x20, 4, nullptr, TALK_CA + "INCREASE_SUPPLY"},
        {0x20 | 0x100, 4, nullptr, TALK_CA + "INCREASE_RESERVE"},
        // Salaries: a tax of 0.2 in all is still tolerated (0.95), one of 0.26 is not.
        {0x100, 4, nullptr, TALK_CA + "INCREASE_LOCAL_TAX"},
        {0x100, 4, [](auto& t) { t.m_pCastle->m_dTaxShare = 0.16; }, TALK_CA + "ASK_AID_FROM_CAPITAL"},
        // Income.
        {0x80, 4, [&](auto& t) { untaxed(t), t.m_pCastle->m_nLoyalty = 51; }, TALK_CA + "INCREASE_LOCAL_TAX"},
        {0x80, 4, [](auto& t) { t.Unbuild(1), t.m_pCastle->m_Resource.m_nGold = 901; }, TALK_CA + "BUILD_MARKET"},
        {0x80, 4, [](auto& t) { t.Unbuild(1), t.m_pCastle->m_Resource.m_nGold = 900; }, TALK_CA + "REDUCE_EXPENSE"},
        {0x80, 4, nullptr, TALK_CA + "INCREASE_TRADE"},
        {0x80, 4, [](auto& t) { t.Pm(84, true); }, TALK_CA + "ASK_REPLACE_PM"},
        {0x80, 4, [](auto& t) { t.Pm(84, false); }, TALK_CA + "ASK_REPLACE_PM_FEMALE"},
        {0x80, 4,
         [](auto& t) {
             // The prime minister is checked before the economic one. At 84 he would be the answer
             // himself; 85 passes, so the economic minister's 49 is reached.
             t.Pm(85, true);
             t.Em(49, true);
         },
         TALK_CA + "ASK_REPLACE_EM"},
        {0x80, 4, [](auto& t) { t.Em(49, false); }, TALK_CA + "ASK_REPLACE_EM_FEMALE"},
        {0x80, 4, [](auto& t) { t.Em(50, true), t.Build(1, 449); },
         TALK_CA + "INCREASE_MARKET_BUDGET"},
        {0x80, 4, [](auto& t) { t.Em(50, true), t.Build(1, 450); },
         TALK_CA + "INCREASE_TRADE"},
        // Entertainment: the arena, its budget, then order or the faith by the adviser's temper and policy.
        {0x400, 4, [](auto& t) { t.Unbuild(3); }, TALK_CA + "BUILD_ARENA"},
        {0x400, 4, [](auto& t) { t.Build(3, 0); }, TALK_CA + "INCREASE_ARENA_BUDGET"},
        {0x400, 4, [](auto& t) { t.m_pCastle->m_nLoyalty = 49; }, TALK_CA + "INCREASE_SECURITY_ARMY"},
        {0x400 | 0x800, 4, [](auto& t) { t.m_pCastle->m_nPolicyFlags = 1; }, TALK_A + "GENETIC"},
        {0x400, 4, [](auto& t) { t.Me().m_nTrait3 = 51, t.Unbuild(4); }, TALK_CA + "BUILD_LIBRARY_FOR_SPIRITUAL"},
        {0x400, 4, [](auto& t) { t.m_pCastle->m_nPolicyFlags = 4; }, TALK_CA + "CHANGE_PHILOSOPHY_FOR_SPIRITUAL"},
        // Spiritual care.
        {0x800, 4, [](auto& t) { t.Unbuild(4); }, TALK_CA + "BUILD_LIBRARY_FOR_SPIRITUAL"},
        {0x800, 4, nullptr, TALK_CA + "CHANGE_PHILOSOPHY_FOR_SPIRITUAL"},
        {0x800, 4, [](auto& t) { t.m_pCastle->m_nPolicyFlags = 1, t.m_pCastle->m_nLoyalty = 49; },
         TALK_CA + "INCREASE_SECURITY_ARMY"},
        // Culture, then trade.
        {0x1000, 4, [](auto& t) { t.Unbuild(4); }, TALK_CA + "BUILD_LIBRARY_FOR_CULTURE"},
        {0x1000, 4, [](auto& t) { t.Build(4, 449); }, TALK_CA + "INCREASE_LIBRARY_BUDGET"},
        {0x1000, 4, [](auto& t) { t.Pm(84, true); }, TALK_CA + "ASK_REPLACE_PM"},
        {0x1000, 4, [](auto& t) { t.Cm(49, false); }, TALK_CA + "ASK_REPLACE_CM_FEMALE"},
        {0x1000 | 0x2000, 4, [](auto& t) { t.Cm(50, true); }, TALK_CA + "INCREASE_TRADE"},
        {0x2000, 4, [](auto& t) { t.Unbuild(1); }, TALK_CA + "BUILD_MARKET"},
        {0x2000, 4, [](auto& t) { t.Build(1, 0); }, TALK_CA + "INCREASE_MARKET_BUDGET"},
        {0x40, 4, nullptr, TALK_A + "GENETIC"},
        // An empty word takes the castle's own problem: with loyalty 40, gold and a heavy tax, the food.
        {0, 4,
         [](auto& t) {
             // The local tax of 0.3 stands against a clan tax of 0.1, so the food rule picks the
             // local tax, as it does for 0.16 in the first case.
             t.m_pCastle->m_nLoyalty = 40, t.m_pCastle->m_Resource.m_nGold = 1000, t.m_pCastle->m_dTaxShare = 0.3;
             // The government part is the lowest of the three at 0.7, against 0.9 for order and
             // faith.
             t.m_pCastle->m_dLoyaltyGovernment = 0.7, t.m_pCastle->m_dLoyaltyOrder = 0.9;
             t.m_pCastle->m_dLoyaltyFaith = 0.9;
         },
         TALK_CA + "REDUCE_LOCAL_TAX"},
        {0x200, 1 | 0x200, nullptr, TALK_A + "GENETIC"},   // neither the clan nor the castle
    });
}

// Without advice the person gives the campaign's strategy hints in their order until none are left.
TEST_F(PersonAdviceTest, StrategyHintsAreTakenInTurnThenTheNeutralAnswer)
{
    // Three hints for four questions. Topic 99 yields the BACK_TO_WORK line in place of a strategy
    // text.
    for (int nTopic : {14, 3, 99}) m_campaign.m_RandomOrder.push_back(nTopic);
    const std::vector<std::string> expected = {
        "LOCALTEXT_CMN_TALK_STRATEGY_RIOTING_USE_ARMY", "LOCALTEXT_CMN_TALK_STRATEGY_REBELS_SELF_GOVERNING",
        "LOCALTEXT_CMN_TALK_Q_PERSONAL__BACK_TO_WORK", TALK_A + "GENETIC"};
    // Pairs of word and context. Clan, castle and neither of them all draw on the same list: the
    // castle's 0x40, which gives GENETIC in the table above, takes the second hint here.
    const std::pair<int, int> asks[] = {{0, 2 | 0x80}, {0x40, 4}, {0x800, 1}, {0, 2 | 0x20}};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(AdviceKeyOf(m_pSpeaker->GetAnswerTalkText(asks[i].first, asks[i].second)), expected[i]) << i;
    // Each of the first three answers removed its hint, and the fourth found none.
    EXPECT_TRUE(m_campaign.m_RandomOrder.empty());
}

TEST_F(PersonAdviceTest, ChildrenTheRulersSpouseAndPersonsWithoutClanGiveNoAdvice)
{
    // This hint must survive the whole test. Those who do advise are answered by the clan rule for
    // 0x1000, so they do not take it either.
    m_campaign.m_RandomOrder.push_back(1);
    const int nYear = m_campaign.m_CampaignMonth.GetYear();
    struct SCase {
        int nId;
        int nAge;
        bool bSpouse;
        int nClan;
        bool bAdvises;
    };
    // Person 92 advises from the age of 15, while id 72 may do so from 9. The last two rows are of
    // full age and are turned away as the ruler's spouse and for having no clan (-1).
    const SCase cases[] = {
        {92, 14, false, 9, false}, {92, 15, false, 9, true},  {72, 8, false, 9, false},
        {72, 9, false, 9, true},   {92, 40, true, 9, false},  {92, 40, false, -1, false},
    };
    for (const SCase& c : cases) {
        CPerson& person = *m_pSpeaker;
        // One person plays all the rows: his id is changed in place, and the birth year is counted
        // back from the campaign's year.
        person.m_nId = c.nId;
        person.m_nBirthYear = nYear - c.nAge;
        // 0 stands for no spouse and undoes the row before; the other fields are likewise written
        // anew for each row.
        m_pRuler->m_nSpouseId = c.bSpouse ? c.nId : 0;
        person.m_nNationId = c.nClan;
        const int nText = person.GetAnswerTalkText(0x1000, 2);
        EXPECT_EQ(nText >= 0, c.bAdvises) << c.nId << " aged " << c.nAge;
        if (c.bAdvises) {
            EXPECT_EQ(AdviceKeyOf(nText), TALK_A + "SEND_ARMIES_TO_STOP_REVOLTING");
        }
    }
    // Gives the speaker back the id under which SetUp found him.
    m_pSpeaker->m_nId = 92;
    EXPECT_EQ(m_campaign.m_RandomOrder.size(), 1u) << "no hint is taken by a person who gives no advice";
}

} // namespace
