// Tests that the clans' family queries give the same persons in the same order through the family
// index as through a scan of all persons.
#include <gtest/gtest.h>

#include <map>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/FamilyIndex.h"
#include "MainCode/Persons/Person.h"
#include "NationFixture.h"

namespace {
class FamilyIndexTest : public CNationFixture {
protected:
    CPerson* Add(int nId, int nClanId, int nBirthYear, int nFather, int nMother, int nSpouse)
    {
        CPerson* pPerson = m_Data.CreateNewPerson(nId);
        pPerson->m_nNationId = nClanId;
        pPerson->m_nJob = JOB_GENERAL;
        pPerson->m_nBirthYear = nBirthYear;
        pPerson->m_nFatherId = nFather;
        pPerson->m_nMotherId = nMother;
        pPerson->m_nSpouseId = nSpouse;
        pPerson->m_nBaseCastleId = CastleOf(nClanId).m_nId;
        pPerson->m_pCastle = &CastleOf(nClanId);
        CastleOf(nClanId).m_Residents.Add(pPerson);
        return pPerson;
    }
};

TEST_F(FamilyIndexTest, RoyalFamilyAndMarriageTiesMatchTheScan)
{
    CPerson* pRuler = AddRuler(1, 10);
    pRuler->m_nFatherId = 1;
    pRuler->m_nMotherId = 2;
    pRuler->m_nSpouseId = 20;
    Add(1, 1, 1470, -1, -1, 2);    // father
    Add(2, 2, 1475, -1, -1, 1);    // mother, served clan 2
    Add(20, 3, 1505, -1, -1, 10);  // wife from clan 3
    Add(11, 1, 1500, 1, -1, 30);   // half-brother (same father), wed into clan 6
    Add(30, 6, 1502, -1, -1, 11);
    Add(12, 2, 1500, -1, 2, -1);   // half-sister by the mother, same age as the brother
    Add(13, 1, 1530, 10, 20, -1);  // son
    Add(14, 1, 1545, 10, 20, -1);  // child
    Add(15, 3, 1532, -1, 10, 40);  // a child by a mother id equal to the ruler's
    Add(40, 3, 1531, -1, -1, 15);
    Add(16, 1, 1520, 99, 98, 10);  // names the ruler as spouse
    Add(17, 1, 1520, 0, 0, 0);     // no ties (zero ids)
    Add(13, 6, 1490, -1, -1, -1);  // a second person with a listed id: the first one counts
    const CFamilyIndex index(m_Data.m_PersonList);
    for (int nMask = 0; nMask < 16; ++nMask) {
        CPersonList scanned;
        CPersonList indexed;
        const bool abFlags[4] = {(nMask & 1) != 0, (nMask & 2) != 0, (nMask & 4) != 0, (nMask & 8) != 0};
        N(1).GetRoyalFamily(abFlags[0], 0, scanned, abFlags[1], abFlags[2], abFlags[3]);
        N(1).GetRoyalFamily(abFlags[0], 0, indexed, abFlags[1], abFlags[2], abFlags[3], &index);
        ASSERT_EQ(scanned.size(), indexed.size()) << nMask;
        auto it = indexed.begin();
        for (CPerson* pPerson : scanned) EXPECT_EQ(pPerson, *it++) << nMask;
    }
    const std::map<int, int> ties = N(1).CountMarriageTiesWithAll();
    EXPECT_EQ(N(1).CountMarriageTiesWithAll(&index), ties);
    EXPECT_FALSE(ties.empty());
    EXPECT_EQ(index.FindById(13)->m_nNationId, 1);
    EXPECT_EQ(index.FindById(12345), nullptr);
}
} // namespace
