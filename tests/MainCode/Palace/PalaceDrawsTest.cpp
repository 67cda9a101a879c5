// The main-stream draws of the palace's actions, each pinned: a change in what an action draws shifts
// every later draw of the campaign. The marriage: the other clan's decision, then the treaty its acceptance
// signs; the ninja: the mission carried out at once; the emperor rolls on the campaign's stream.
#include <gtest/gtest.h>

#include <ostream>

#include "MainCode/Campaign/Job.h"
#include "MainCode/Palace/PalaceEmperor.h"
#include "MainCode/Palace/PalaceGovernor.h"
#include "MainCode/Palace/PalaceItems.h"
#include "MainCode/Palace/PalaceMarriage.h"
#include "MainCode/Palace/PalaceNinja.h"
#include "MainCode/Palace/PalaceTransfer.h"
#include "MainCode/Palace/PalaceTreaties.h"
#include "MainCode/Persons/SpecialItem.h"
#include "Math/RandStream.h"
#include "PalaceStepsFixture.h"

namespace {

// Pins how many numbers each palace action takes from the main random stream. The fixture builds
// one small campaign with every person, castle and item the actions name by ID, and a table pairs
// each action with its expected count. The parameterised test runs one action on a freshly built
// campaign and compares the draw counter before and after. Results of the actions are ignored
// here; only the count matters.
class PalaceDrawsTest : public CPalaceStepsFixture {
protected:
    void SetUp() override
    {
        CPalaceStepsFixture::SetUp();
        AddRuler(1, 500)->m_nLoyalty = 200;
        AddRuler(2, 510)->m_nLoyalty = 200;
        AddCastle(6, 5, CPt2i(375, 375), 3000);
        // Castle 20 is the destination that the governor and transfer cases name, so its ID has to
        // match theirs.
        m_pTown = AddCastle(1, 20, CPt2i(75, 225), 100);
        AddPerson(1, CastleOf(1), 601, JOB_GENERAL);
        AddPerson(1, CastleOf(1), 602, JOB_NINJA)->m_nNinjaSpeciality = 0x2000;
        AddPerson(1, CastleOf(1), 603, JOB_NO_POST, true)->m_nTrait3 = 400;
        AddPerson(2, CastleOf(2), 701, JOB_NO_POST, false);
        auto* pItem = new CSpecialItem();
        pItem->m_nId = 1;
        pItem->m_nValue = 100;
        m_Data.m_SpecialItemList.Add(pItem);
        CastleOf(1).m_Resource.m_nGold = 5000;
    }

    CCastle* m_pTown = nullptr;
};

struct SDrawCase {
    const char* pszName;
    // A plain function pointer takes only lambdas without captures, so an action reaches the
    // campaign through its two parameters and names people and castles by ID.
    void (*pAction)(CCampaignData&, CPalaceSink&);
    int nDraws;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SDrawCase; without it, a failure would print the raw bytes of the case.
void PrintTo(const SDrawCase& c, std::ostream* pOut)
{
    *pOut << c.pszName;
}

class PalaceActionDrawsTest : public PalaceDrawsTest, public ::testing::WithParamInterface<SDrawCase> {};

TEST_P(PalaceActionDrawsTest, DrawsItsPinnedCount)
{
    // The counter keeps running, so the test compares a difference and draws made during the
    // set-up do not count.
    const int nBefore = MATH_GetRandomDrawCount();
    GetParam().pAction(m_Data, m_Sink);
    EXPECT_EQ(MATH_GetRandomDrawCount() - nBefore, GetParam().nDraws);
}

const SDrawCase g_drawCases[] = {
    {"governor", [](CCampaignData& d, CPalaceSink& s) { PALACE_AnswerGovernorMove(d, s, 601, 20, 100); }, 0},
    {"transfer", [](CCampaignData& d, CPalaceSink& s) { PALACE_AnswerTransfer(d, s, 20, {601}); }, 0},
    {"item", [](CCampaignData& d, CPalaceSink& s) { PALACE_AnswerItem(d, s, 601, 1); }, 0},
    {"marriage", [](CCampaignData& d, CPalaceSink& s) { PALACE_AnswerMarriage(d, s, 701, 603); }, 3},
    {"ninja", [](CCampaignData& d, CPalaceSink& s) { PALACE_StartNinjaMission(d, s, 602, false, 2, 1); }, 8},
    {"emperor", [](CCampaignData& d, CPalaceSink& s) { PALACE_GiveEmperorGift(d, s); }, 0},
    {"treatyAnswer", [](CCampaignData& d, CPalaceSink& s) { PALACE_AnswerTreaties(d, s, 2, 500, false, false); }, 0},
    {"refusals",
     [](CCampaignData& d, CPalaceSink& s) {
         // With no gold, the ninja call that draws 8 numbers in its own case must draw none. The
         // expected 0 covers all three calls together, so a draw in any one of them fails the
         // case.
         d.m_CastleList.FindByID(1)->m_Resource.m_nGold = 0;
         PALACE_StartNinjaMission(d, s, 602, false, 2, 1);
         PALACE_AnswerGovernorMove(d, s, 601, 20, 100);
         PALACE_CheckEmperorVisit(d);
     },
     0},
};

// The case names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Actions, PalaceActionDrawsTest, ::testing::ValuesIn(g_drawCases),
                         [](const ::testing::TestParamInfo<SDrawCase>& info) { return info.param.pszName; });

} // namespace
