// Tests of the decision scope: the armies decide exactly as without it, draws and castle lists included.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../../../bench/BenchCampaign.h"
#include "MainCode/Campaign/ArmyDecisionScope.h"
#include "MainCode/Campaign/NationList.h"

namespace {
// Varies clans and armies by running counters instead of random draws, so those values are the
// same on each call. The comparison test needs this: it builds two campaigns and expects equal
// decisions from them.
std::unique_ptr<CCampaignData> MakeCampaign()
{
    auto pCampaign = std::make_unique<CCampaignData>(0);
    BENCH_FillCampaign(*pCampaign, BENCH_SMALL_CAMPAIGN);
    BENCH_SetUpTravel(*pCampaign);
    int n = 0;
    for (CNation* pClan : pCampaign->m_NationList) {
        pClan->AI_DefineFrontLineAndInnerCities(*pCampaign);
        // Some clans at war both ways, some allied, so that friends, foes and allies meet.
        CNation* pNext = pCampaign->m_NationList.FindByID(pClan->m_nId % 15 + 1);
        // The neighbour's id is the clan's own modulo 15 plus 1, so clan 3 gets 4 and clan 15
        // wraps round to 1. The result is used unchecked, so that neighbour must exist.
        if (n % 3 == 0) pNext->m_Enemies.Insert(pClan->m_nId);
        if (n % 4 == 1) {
            pClan->m_MilitaryTreaties.Insert(pNext->m_nId);
            pNext->m_MilitaryTreaties.Insert(pClan->m_nId);
        }
        ++n;
    }
    n = 0;
    for (CWorldArmy* pArmy : pCampaign->m_ArmyList) {
        // Leaders of every temper and armies of every role, some of them away from home.
        CPerson* pLeader = pArmy->GetLeader();
        // 37 shares no factor with 100, so the values run 0, 37, 74, 11 and so on, repeating only
        // after 100 armies. They stay below 100 and fit the int8_t.
        pLeader->m_nLeadership = static_cast<int8_t>(n * 37 % 100);
        pLeader->m_nLoyalty = n * 53 % 100;
        pArmy->m_nAIFlags = std::vector<int>{1, 2, 4, 0x4000, 0x400}[static_cast<size_t>(n % 5)];
        // The remainder is taken before the addition, so morale lies between 20 and 99; army 3
        // gets 20 + 87 % 80 = 27.
        pArmy->m_nMorale = 20 + n * 29 % 80;
        if (n % 7 == 0) pArmy->m_Position = CPt2i(pArmy->m_Position.x / 2 + 900, pArmy->m_Position.y / 2 + 500);
        ++n;
    }
    return pCampaign;
}

// Flattens a whole turn into one list of ints, so a single comparison covers it. Element 0 is the
// number of random draws, which the test reads by index.
struct SOutcome {
    std::vector<int> values;
    bool operator==(const SOutcome& other) const { return values == other.values; }
};

// Changes the campaign it is given, so each run needs its own copy.
SOutcome Decide(CCampaignData& campaign, bool bScoped)
{
    // Both runs start from the same seed; otherwise they would differ through the dice and not
    // through the scope.
    MATH_SeedRandom(RAND_STREAM_MAIN, 31);
    const int nDraws = MATH_GetRandomDrawCount();
    for (const CNation* pClan : campaign.m_NationList) {
        std::unique_ptr<CArmyDecisionScope> pScope;
        // A new scope opens for each clan and closes at the end of the loop pass, before the next
        // clan decides.
        if (bScoped) pScope = std::make_unique<CArmyDecisionScope>(campaign);
        for (CWorldArmy* pArmy : campaign.m_ArmyList)
            if (pArmy->GetNation() == pClan) pArmy->DecideTurn();
    }
    SOutcome outcome;
    outcome.values.push_back(MATH_GetRandomDrawCount() - nDraws);
    // The delay is stored in thousandths, cut to an int, so smaller differences do not count.
    for (const CWorldArmy* pArmy : campaign.m_ArmyList)
        for (int v : {pArmy->m_ptDestination.x, pArmy->m_ptDestination.y, pArmy->m_ptTarget.x, pArmy->m_ptTarget.y,
                      pArmy->m_nTargetArmyId, pArmy->m_nTargetCastleId, static_cast<int>(pArmy->m_dDelay * 1000),
                      static_cast<int>(pArmy->m_bFortified)})
            outcome.values.push_back(v);
    for (const CCastle* pCastle : campaign.m_CastleList) {
        for (const CWorldArmyList* pList : {&pCastle->m_ArmiesB, &pCastle->m_ArmiesC}) {
            // The -1 marks where a list starts. Without it, army 5 moving from the first list to
            // the second would go unseen: -1, 5, -1 becomes -1, -1, 5.
            outcome.values.push_back(-1);
            for (const CWorldArmy* pArmy : *pList) outcome.values.push_back(pArmy->m_nId);
        }
    }
    return outcome;
}
} // namespace

TEST(ArmyDecisionScopeTest, DecisionsAreTheSameWithAndWithoutTheScope)
{
    auto pPlain = MakeCampaign();
    auto pScoped = MakeCampaign();
    const SOutcome plain = Decide(*pPlain, false);
    const SOutcome scoped = Decide(*pScoped, true);
    EXPECT_TRUE(plain == scoped);
    // Guards against an empty comparison: two runs that never drew would agree on the draw count
    // for no good reason.
    EXPECT_GT(plain.values[0], static_cast<int>(pPlain->m_ArmyList.size())) << "the decisions drew";
    int nOrdered = 0;
    for (const CWorldArmy* pArmy : pPlain->m_ArmyList)
        if (pArmy->m_nTargetArmyId != -1 || pArmy->m_nTargetCastleId != -1) ++nOrdered;
    EXPECT_GT(nOrdered, 20) << "armies were sent against armies and castles";
}

TEST(ArmyDecisionScopeTest, AnInnerScopeLeavesTheOuterOneOpen)
{
    CCampaignData campaign(0);
    CNation* pClan = campaign.CreateNewNation(1);
    pClan->m_pCampaign = &campaign;
    // Null is the answer when no scope is open. The test creates no army, so the non-null answer
    // further down shows an open scope and not that enemies were found.
    EXPECT_EQ(CArmyDecisionScope::FindArmiesAtWarWith(*pClan), nullptr);
    {
        CArmyDecisionScope outer(campaign);
        { CArmyDecisionScope inner(campaign); }
        EXPECT_NE(CArmyDecisionScope::FindArmiesAtWarWith(*pClan), nullptr);
    }
    EXPECT_EQ(CArmyDecisionScope::FindArmiesAtWarWith(*pClan), nullptr);
}

TEST(ArmyDecisionScopeTest, TheArmyOfAPersonFollowsThePersonWithinTheScope)
{
    auto pCampaign = MakeCampaign();
    CWorldArmy* pFirst = pCampaign->m_ArmyList.GetNth(1);
    CWorldArmy* pSecond = pCampaign->m_ArmyList.GetNth(2);
    CPerson* pPerson = pFirst->GetLeader();
    const int nId = pPerson->m_nId;
    // A second person keeps the first army standing when the leader leaves it.
    pFirst->AddPerson(pCampaign->CreateNewPerson(-1), false, false);
    const CArmyDecisionScope scope(*pCampaign);
    // The steps build on each other and must keep their order: the person has to leave the first
    // army before joining the second. The lambdas capture nothing, which lets them convert to
    // plain function pointers.
    struct SStep {
        const char* pszStep;
        void (*fnChange)(CWorldArmy& first, CWorldArmy& second, CPerson& person);
        int nExpected; // 1 the first army, 2 the second, 0 none
    };
    const SStep steps[] = {
        {"found", [](CWorldArmy&, CWorldArmy&, CPerson&) {}, 1},
        {"asked again", [](CWorldArmy&, CWorldArmy&, CPerson&) {}, 1},
        {"left the army", [](CWorldArmy& first, CWorldArmy&, CPerson& person) { first.RemovePerson(&person, false); }, 0},
        {"joined another", [](CWorldArmy&, CWorldArmy& second, CPerson& person) { second.AddPerson(&person, false, false); }, 2},
    };
    for (const SStep& step : steps) {
        step.fnChange(*pFirst, *pSecond, *pPerson);
        CWorldArmy* const apArmies[] = {nullptr, pFirst, pSecond};
        // The scope was opened before the changes, so an answer remembered from an earlier step
        // would fail here. The army list's own search must agree at each step.
        EXPECT_EQ(CArmyDecisionScope::FindArmyOfPerson(*pCampaign, nId), apArmies[step.nExpected]) << step.pszStep;
        EXPECT_EQ(pCampaign->m_ArmyList.FindByPerson(nId), apArmies[step.nExpected]) << step.pszStep;
    }
}
