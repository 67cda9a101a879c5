// Tests of the persons' monthly step on the world map: persons not yet born whose father is unknown.
#include <gtest/gtest.h>

#include "MainCode/Persons/Person.h"
#include "WorldTurnFixture.h"

namespace {

class WrldPeopleStepTest : public CWorldTurnFixture {};

struct SUnbornCase {
    int nId;
    int nYearsToBirth;
    int nFatherId;
    bool bStays;
};

} // namespace

// Only a person not yet born whose father is not among the campaign's persons leaves the campaign.
TEST_F(WrldPeopleStepTest, OnlyTheUnbornWithoutAKnownFatherDie)
{
    const SUnbornCase cases[] = {
        {32, 5, 999, false}, // unborn, father unknown
        {92, 5, 90, true},   // unborn, father listed
        {31, 0, 999, true},  // born this year, father unknown
        {91, 3, -1, true},   // unborn without a father
    };
    const int nYear = Campaign().GetYear();
    for (const SUnbornCase& c : cases) {
        CPerson* pPerson = Person(c.nId);
        ASSERT_NE(pPerson, nullptr) << c.nId;
        pPerson->m_nBirthYear = nYear + c.nYearsToBirth;
        pPerson->m_nFatherId = c.nFatherId;
    }
    m_pMode->AI_MainPeople();
    for (const SUnbornCase& c : cases) {
        const CPerson* pPerson = Person(c.nId);
        EXPECT_EQ(pPerson != nullptr && pPerson->m_bAlive, c.bStays) << c.nId;
    }
}
