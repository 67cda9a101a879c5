// Tests of the ruler's spouse made with a first child: a household member, kept out of every castle's generals.
#include <gtest/gtest.h>

#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "WorldTurnFixture.h"

namespace {

using WrldRulerSpouseTest = CWorldTurnFixture;

// A loaded save drops household members from the generals; a spouse left there made a resumed game
// differ from the one that went on.
TEST_F(WrldRulerSpouseTest, AChildlessRulersNewSpouseIsHouseholdAndNoGeneral)
{
    CPerson* pRuler = Clan(3)->m_pRuler;
    ASSERT_NE(pRuler, nullptr);
    pRuler->m_nSpouseId = -1;
    m_pMode->AI_CheckRulerOffspring(Clan(3));
    const CPerson* pSpouse = Person(pRuler->m_nSpouseId);
    ASSERT_NE(pSpouse, nullptr);
    EXPECT_EQ(pSpouse->m_nJob, JOB_HOUSEHOLD);
    for (const CCastle* pCastle : Campaign().m_CastleList)
        EXPECT_FALSE(pCastle->m_Generals.Contains(pSpouse)) << "castle " << pCastle->m_nId;
}

} // namespace
