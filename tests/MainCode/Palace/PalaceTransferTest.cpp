// Tests of the transfer of persons to a city from the palace.
#include <gtest/gtest.h>

#include "MainCode/Palace/DDDlgPalace.h"
#include "MainCode/Palace/PalaceKit.h"
#include "MainCode/Palace/PalaceTransfer.h"
#include "MainCode/Persons/PersonList.h"
#include "PalaceStepsFixture.h"

namespace {

// Follows a transfer through its three stages: whether a person's row can be used, what a drop on
// a city carries, and what the answer then does. The fixture gives the player's clan a second
// city, the town with id 20, with one general already in it, while a general, a ninja and a person
// without a post wait in the clan's first city. The stages differ in whom they accept: a person
// without a post is carried by a drop but does not become one of the town's generals.
class PalaceTransferTest : public CPalaceStepsFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the ruler, town and persons are added to the clans
        // it makes.
        CPalaceStepsFixture::SetUp();
        AddRuler(1, 500)->m_nLoyalty = 200;
        m_pTown = AddCastle(1, 20, CPt2i(75, 225), 100);
        m_pGeneral = AddPerson(1, CastleOf(1), 601, JOB_GENERAL);
        m_pNinja = AddPerson(1, CastleOf(1), 602, JOB_NINJA);
        m_pResident = AddPerson(1, *m_pTown, 603, JOB_GENERAL);
        m_pNoPost = AddPerson(1, CastleOf(1), 604, JOB_NO_POST);
    }

    CCastle* m_pTown = nullptr;
    CPerson* m_pGeneral = nullptr;
    CPerson* m_pNinja = nullptr;
    CPerson* m_pResident = nullptr;
    CPerson* m_pNoPost = nullptr;
};

TEST_F(PalaceTransferTest, DropOnACity)
{
    struct SCase {
        const char* pszName;
        bool bOwnCity;
        std::vector<CPerson*> selected;
        int nExpected;
        std::vector<int> carried;
    };
    // The result is 0 or the number of a refusal. 0 does not promise that anyone is carried: a
    // ninja alone gives 0 and an empty list.
    const SCase cases[] = {
        {"another clan's city", false, {m_pGeneral}, 2778, {}},
        {"the available are carried, a ninja is left out", true, {m_pNinja, m_pGeneral, m_pNoPost}, 0, {601, 604}},
        {"one already there stops the drop, after the others too", true, {m_pGeneral, m_pResident}, 3009, {}},
        {"one already there stops the drop, before the others too", true, {m_pResident, m_pGeneral}, 3009, {}},
        {"all already there", true, {m_pResident}, 3009, {}},
        {"nobody available is no refusal", true, {m_pNinja}, 0, {}},
    };
    for (const SCase& c : cases) {
        CPersonList selected;
        for (CPerson* pPerson : c.selected) selected.Add(pPerson);
        // The leftover 42 shows that the call empties the list in every case, refusals included.
        std::vector<int> carried{42};
        EXPECT_EQ(PALACE_CheckTransferDrop(m_Data, c.bOwnCity ? *m_pTown : CastleOf(2), selected, carried),
                  c.nExpected)
            << c.pszName;
        EXPECT_EQ(carried, c.carried) << c.pszName;
    }
}

TEST_F(PalaceTransferTest, AnswerPostsOnlyGeneralsAndSkipsTheVanished)
{
    // Id 9999 belongs to nobody and must not stop the others: 601 is still posted, and nothing is
    // shown.
    EXPECT_EQ(PALACE_AnswerTransfer(m_Data, m_Sink, 20, {601, 604, 9999}), 1);
    EXPECT_TRUE(m_pTown->m_Generals.Contains(m_pGeneral));
    EXPECT_FALSE(m_pTown->m_Generals.Contains(m_pNoPost));
    EXPECT_TRUE(m_Sink.Empty());
    EXPECT_EQ(PALACE_AnswerTransfer(m_Data, m_Sink, 999, {601}), 0) << "the city is gone";
}

TEST_F(PalaceTransferTest, ARowIsEnabledOnlyForAPersonWhoCanBePostedNow)
{
    CPerson* pTravelling = AddPerson(1, CastleOf(1), 605, JOB_GENERAL);
    pTravelling->m_nInactiveState = 90; // on his way to a city
    CPerson* pSoldier = AddPerson(1, CastleOf(1), 606, JOB_GENERAL);
    CPerson* pLeader = AddPerson(1, CastleOf(1), 607, JOB_GENERAL);
    AddArmy(CastleOf(1), pLeader)->AddPerson(pSoldier, false, false);
    CPerson* pStranger = AddPerson(2, CastleOf(2), 608, JOB_GENERAL);
    struct SCase {
        const char* pszName;
        CPerson* pPerson;
        bool bPersonsPage, bItemsPage;
    };
    // The persons page enables only the clan's own general who is at home and in no army. The
    // items page is looser and disables only the ninja among these.
    const SCase cases[] = {
        {"a general at home", m_pGeneral, false, false},
        {"a travelling general", pTravelling, true, false},
        {"an army's member", pSoldier, true, false},
        {"an army's leader", pLeader, true, false},
        {"a general of another clan", pStranger, true, false},
        {"a ninja", m_pNinja, true, true},
        {"a person without a post", m_pNoPost, true, false},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(PALACE_IsPersonRowDisabled(*c.pPerson, &N(1), PALACE_PAGE_PERSONS), c.bPersonsPage) << c.pszName;
        EXPECT_EQ(PALACE_IsPersonRowDisabled(*c.pPerson, &N(1), PALACE_PAGE_ITEMS), c.bItemsPage) << c.pszName;
    }
}

} // namespace
