// Tests of the clan-wide consequences of choices made on the world map.
#include <gtest/gtest.h>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "Math/RandStream.h"
#include "NationFixture.h"

namespace {
using NationDecisionsTest = CNationFixture;

TEST_F(NationDecisionsTest, MoraleHalvesWithinItsRangeAndChoicesTouchTheRightPersons)
{
    m_Data.m_nPlayerNationID = 1;
    CPerson* pRuler = AddRuler(1, 100);
    // The two values sit at the ends: 1 would halve to 0 but is held at 1, while 99 halves to 49,
    // rounded down.
    pRuler->m_nMorals = 1;
    CPerson* pOther = m_Data.CreateNewPerson(101);
    pOther->m_nNationId = 1;
    pOther->m_nMorals = 99;
    N(1).HalveMorale(0, 0);
    EXPECT_EQ(pRuler->m_nMorals, 1);
    EXPECT_EQ(pOther->m_nMorals, 49);
    const bool bOffended = N(1).m_bGovernorsOffended;
    // False leaves the flag as it was instead of clearing it, so the earlier value is kept for
    // comparison.
    N(1).OffendGovernors(false);
    EXPECT_EQ(N(1).m_bGovernorsOffended, bOffended);
    N(1).OffendGovernors(true);
    EXPECT_TRUE(N(1).m_bGovernorsOffended);
    // Kept without an army: the supply draw is made all the same.
    CPerson* pJudged = m_Data.CreateNewPerson(102);
    pJudged->m_nNationId = 1;
    const int nBefore = MATH_GetRandomDrawCount();
    N(1).ResolvePersonDecision(pJudged, false);
    EXPECT_EQ(MATH_GetRandomDrawCount(), nBefore + 1);
    // The gift costs at least these 400, and the treasury stops at 0 rather than going negative.
    CastleOf(1).m_Resource.m_nGold = 400;
    N(1).ApplyGiftDecision(true);
    EXPECT_EQ(CastleOf(1).m_Resource.m_nGold, 0) << "the gift leaves no debt";
}
} // namespace
